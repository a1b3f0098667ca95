// The slideshow and its windows under a real X server without a window manager, reached as the
// user reaches them: a show of a three-page document driven by real keys, the rehearsal's timer
// window paused by a double click, the rehearsal chart dragged, saved and closed with Esc, the
// settings dialog filled in and stored or cancelled, and the hint popup. With
// TESSARO_WRITE_SCREENSHOTS set they write docs/slideshow-end.png, docs/slideshow-settings.png
// and docs/slide-times.png. Slideshow_dtest.cpp runs the show's scenarios with a window manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/wx.h>

#include <unistd.h>

#include <filesystem>

#include "app/CZ90417App.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "output/ui/CMesDlg.h"
#include "output/ui/CResultDlg.h"
#include "output/ui/CTimeDlg.h"
#include "output/ui/CShowDlg.h"
#include "output/ui/CShowSet.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/TempFolder.h"
#include "show/SlideTimes.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "view/CommandIds.h"
#include "support/WxTestApp.h"
#include "view/ViewFixtures.h"
#include "output/ui/ShowWindowTest.h"

namespace tessaro {
namespace {

using test::Pump;
using test::TopLevel;
using test::PumpUntil;
using test::SendCommand;

using test::WriteClientScreenshot;
using test::ShowWindowTest;

// Runs `steps` one after the other while a modal window runs, `pause` milliseconds apart.
class Script {
public:
    // Arms the first shot only, since Next() arms each later one. The handler captures this, so
    // the script has to stay in scope until the modal window has returned.
    Script(std::vector<std::function<void()>> steps, int pause) : steps_(std::move(steps)), pause_(pause) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Next(); });
        timer_.StartOnce(pause_);
    }
    // Turns true when the last step is taken from the list, which is before that step has run to
    // its end. An empty list counts as finished from the start.
    bool Finished() const { return next_ >= steps_.size(); }

private:
    // The index moves on before the step is called and the timer is armed again after it returns,
    // so a slow step cannot be started twice or overlap the next. With two steps, the first shot
    // runs step 0 and arms the timer, the second runs step 1 and leaves it off.
    void Next() {
        if (next_ < steps_.size()) steps_[next_++]();
        if (next_ < steps_.size()) timer_.StartOnce(pause_);
    }
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    int pause_;
    // Declared last and so destroyed first, which stops the timer before the steps its handler
    // reads are gone.
    wxTimer timer_;
};

// The main window started on a new document, as the program starts it.
class MainWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("show", false);
        // A fatal failure inside Start() returns from Start() alone; this wrapper makes it end
        // SetUp too, and the test body is then skipped.
        ASSERT_NO_FATAL_FAILURE(Start(nullptr, "", 200));
    }

};

TEST_F(ShowWindowTest, TheShowStartedFromTheRibbonStepsByRealKeysAndEndsOnEscape) {
    // A copy, because a reference would compare the header with itself after the show.
    const DocumentHeader before = theApp.Document().DocumentHeader;
    PlayTheShowByKeys();
    // The show changes nothing of the document.
    EXPECT_EQ(theApp.Document().DocumentHeader, before);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(ShowWindowTest, TheEndScreenShowsTheEndMessage) {
    std::strcpy(theApp.Document().DocumentHeader.SlideshowSettings.EndMessage.data(), "Thank you@for watching");
    bool ended = false;
    test::WhenShown<CShowDlg> scenario([&](CShowDlg* show) {
        // Three presses take the three pages from the first one past the last to the end screen.
        // The comma keeps the pause inside the loop, so each key is handled before the next.
        for (int i = 0; i < 3; ++i) ui_.Char(WXK_RIGHT), Pump(150);
        // The message's letters in their colour on the black screen.
        ended = PumpUntil([&] {
            // The engine being on the end screen does not prove that the text is painted yet, so
            // the pixels are looked for again on each poll.
            if (!show->Engine().OnEndScreen()) return false;
            const wxImage screen = test::GrabScreen(show->Screen()->GetScreenRect());
            // The middle third of the height is enough: on a screen 600 pixels high, rows 200 to
            // 399. One pixel of the exact colour counts as the message.
            for (int y = screen.GetHeight() / 3; y < 2 * screen.GetHeight() / 3; ++y)
                for (int x = 0; x < screen.GetWidth(); ++x)
                    if (screen.GetRed(x, y) == 0xF7 && screen.GetGreen(x, y) == 0xF7 && screen.GetBlue(x, y) == 0xDE)
                        return true;
            return false;
        });
        WriteClientScreenshot(show->Screen(), "slideshow-end.png");
        ui_.Char(WXK_ESCAPE);
        // Ends the show from code when Escape did not close it in time, so that the test can go on
        // and report.
        if (!PumpUntil([&] { return !show->IsShown(); })) show->EndShow();
    });
    StartShow("本番開始");
    // Starts as false, so this also fails when the scenario never ran.
    EXPECT_TRUE(ended);
}

TEST_F(ShowWindowTest, TheRehearsalTimerWindowShowsItsClockAndADoubleClickPausesIt) { RehearseWithTheTimerWindow(); }

TEST_F(ShowWindowTest, TheChartOpenedFromTheRibbonClosesOnEscape) { CloseTheChartWithEscape(); }

TEST_F(MainWindowTest, SettingsDialogStoresWhatIsTypedAndChosen) {
    test::AddNode(theApp.Document(), 0, 2, Point{500, 500}, Point{100, 100}, 0x0000FF);
    // Adding the node may have marked the document; clearing the flag leaves the check at the end
    // to speak for the dialog alone.
    theApp.Doc().SetModifiedFlag(false);
    std::string counter;
    bool filled = false;
    // Queued before the command is sent, because the modal dialog holds SendCommand until it
    // closes. The queued call runs in the dialog's own event loop, while the captured locals are
    // still alive.
    wxTheApp->CallAfter([&] {
        auto* dlg = TopLevel<CShowSet>();
        ASSERT_NE(dlg, nullptr);
        // A bell at 19:00:00 on the screen and by sound.
        auto* bell = static_cast<wxCheckBox*>(dlg->Control(1056));
        // SetValue sends no event, so the click is built by hand below to let the dialog react;
        // the enabled time field is the sign that it did.
        bell->SetValue(true);
        wxCommandEvent click(wxEVT_CHECKBOX, 1056);
        click.SetEventObject(bell);
        click.SetInt(1);
        bell->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(dlg->Control(1027)->IsEnabled());
        static_cast<wxTimePickerCtrl*>(dlg->Control(1027))->SetTime(19, 0, 0);
        // 120 pasted bytes and the end message on.
        static_cast<wxCheckBox*>(dlg->Control(1054))->SetValue(true);
        // Unlike the check box, a text control does send its change event from SetValue, so the
        // length limit and the counter follow without a hand-made event.
        static_cast<wxTextCtrl*>(dlg->Control(1009))->SetValue(wxString(std::string(120, 'y')));
        // Taken while the dialog is open, since its controls cannot be asked once the command has
        // returned.
        counter = static_cast<wxStaticText*>(dlg->Control(328))->GetLabel().utf8_string();
        Pump(200);
        WriteClientScreenshot(dlg, "slideshow-settings.png");
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        press.SetEventObject(dlg->Control(wxID_OK));
        dlg->Control(wxID_OK)->GetEventHandler()->ProcessEvent(press);
        filled = true;
    });
    SendCommand(frame_, kCmdShowSettings);
    EXPECT_TRUE(filled);
    EXPECT_EQ(counter, "[96 / 96]");
    const SlideshowSettings& s = theApp.Document().DocumentHeader.SlideshowSettings;
    EXPECT_EQ(s.BellMode, 3);
    // 19:00:00 is 68400 seconds, more than 16 bits hold. The stored time stops at the largest
    // value, 65535, where a plain cut would have wrapped round to 2864.
    EXPECT_EQ(s.BellTime, 65535);
    EXPECT_EQ(s.EndMessageString(), std::string(96, 'y'));
    EXPECT_TRUE(theApp.Doc().IsModified());
    EXPECT_TRUE(sink_.empty());
}

TEST_F(MainWindowTest, SettingsDialogCancelChangesNothing) {
    test::AddNode(theApp.Document(), 0, 2, Point{500, 500}, Point{100, 100}, 0x0000FF);
    theApp.Doc().SetModifiedFlag(false);
    const SlideshowSettings before = theApp.Document().DocumentHeader.SlideshowSettings;
    wxTheApp->CallAfter([&] {
        if (auto* dlg = TopLevel<CShowSet>()) {
            // Something must differ from the stored settings before the cancel, or a dialog that
            // stored them anyway would go unnoticed.
            static_cast<wxCheckBox*>(dlg->Control(1053))->SetValue(false);
            dlg->EndModal(wxID_CANCEL);
        }
    });
    SendCommand(frame_, kCmdShowSettings);
    EXPECT_EQ(theApp.Document().DocumentHeader.SlideshowSettings, before);
    EXPECT_FALSE(theApp.Doc().IsModified());
}

TEST(HintPopupWindow, OpensWhereTheButtonWasReleasedAndALeftClickClosesIt) {
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(0, 0), wxSize(400, 300));
    owner->Show();
    Pump(100);
    {
        // The inner scope destroys the popup before the owner window it was given is destroyed.
        CMesDlg popup(owner, 120, 90);
        wxPoint at;
        // Started ahead of ShowModal, which does not return until the popup closes. The position
        // is read in the first step, while the popup is still open.
        Script script({[&] { at = popup.GetScreenPosition(); },
                       [&] {
                           wxMouseEvent down(wxEVT_LEFT_DOWN);
                           down.SetEventObject(&popup);
                           popup.GetEventHandler()->ProcessEvent(down);
                       }},
                      100);
        popup.ShowModal();
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(at, wxPoint(120, 90));
        EXPECT_TRUE(popup.Popup().Closed());
    }
    // A top-level window is deleted later, from the event loop, so the pump gives that deletion
    // its turn.
    owner->Destroy();
    Pump(50);
}

TEST_F(ShowWindowTest, TheChartDragsABarWithThePointerAndSavesTheTimesIntoTheDocument) {
    DocumentData& doc = theApp.Document();
    // The three times add up to 1200 seconds, the total used for the expected drag result below.
    doc.DocumentHeader.SlideTimes[0] = 600;
    doc.DocumentHeader.SlideTimes[1] = 300;
    doc.DocumentHeader.SlideTimes[2] = 300;

    int expected = 0;
    bool closed = false;
    test::WhenShown<CResultDlg> scenario([&](CResultDlg* chart) {
        Pump(300);
        wxWindow* surface = chart->Surface();
        // Gives the centre of a chart rectangle in screen coordinates, which the real pointer
        // needs.
        auto at = [&](const PaintRect& r) {
            return surface->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        };
        // The user drags the first bar's right border 30 pixels to the right.
        const wxSize size = surface->GetClientSize();
        const wxPoint from = at(chart->Chart().Strip(size.x, size.y).borders[0]);
        // Computed from the actual width, because the seconds that 30 pixels stand for depend on
        // how wide the surface came out.
        expected = show::DraggedSeconds(600, 1200, size.x, 30);
        ui_.MouseMove(from);
        Pump(100);
        ui_.MouseDown();
        Pump(50);
        // The pointer passes 10 and 20 pixels and ends at 30, the distance the expected value was
        // computed for.
        for (int k = 1; k <= 3; ++k) {
            ui_.MouseMove(from + wxPoint(10 * k, 0));
            Pump(50);
        }
        ui_.MouseUp();
        PumpUntil([&] { return chart->Chart().TimesChanged(); });
        // Only the save button writes the document.
        EXPECT_EQ(theApp.Document().DocumentHeader.SlideTimes[0], 600);
        ClickAtScreen(at(chart->Chart().ButtonRect(show::ChartButton::Save, size.x, size.y)));
        PumpUntil([&] { return !chart->Chart().TimesChanged(); });
        WriteClientScreenshot(surface, "slide-times.png");
        // Saved, then closed: the close asks nothing.
        ClickAtScreen(at(chart->Chart().ButtonRect(show::ChartButton::Close, size.x, size.y)));
        closed = PumpUntil([&] { return !chart->IsShown(); });
        // A question on closing would keep the chart open; ending it here lets the wait below
        // finish and the test fail on the flag.
        if (!closed) chart->EndModal(wxID_CANCEL);
    });
    ClickRibbonButton(kCmdShowAutoSettings);
    ASSERT_TRUE(PumpUntil([&] { return scenario.Ran() && TopLevel<CResultDlg>() == nullptr; }));
    EXPECT_TRUE(closed);
    // Guards the next check: had the drag been worth nothing, an unchanged 600 would pass as the
    // expected time.
    EXPECT_GT(expected, 600);
    EXPECT_EQ(doc.DocumentHeader.SlideTimes[0], expected);
    EXPECT_EQ(doc.DocumentHeader.SlideTimes[1], 300);
    EXPECT_TRUE(theApp.Doc().IsModified());
    // Exactly one message, the one about saving. It is an assertion because the next line reads
    // the first entry.
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_NE(sink_.shown[0].text.find("保存しました"), std::string::npos);
    // One undo step brings the times back.
    SendCommand(frame_, kCmdUndo);
    EXPECT_EQ(doc.DocumentHeader.SlideTimes[0], 600);
}

}  // namespace
}  // namespace tessaro
