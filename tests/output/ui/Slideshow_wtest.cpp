// The slideshow and its dialogs under a real X server, reached as the user reaches them, through
// the main window's commands: a show of a three-page document driven by the keys, the settings
// dialog filled in and stored or cancelled, and the hint popup. With
// TESSARO_WRITE_SCREENSHOTS set they write docs/slideshow-end.png and docs/slideshow-settings.png.
#include <gtest/gtest.h>

#include <cstdlib>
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

namespace tessaro {
namespace {

using test::Pump;
using test::TopLevel;
using test::SendCommand;

// What the screen shows at (x, y) of the window.
wxColour ScreenPixel(wxWindow* w, int x, int y) {
    wxBitmap bitmap(1, 1, 24);
    wxMemoryDC memory(bitmap);
    wxClientDC client(w);
    memory.Blit(0, 0, 1, 1, &client, x, y);
    memory.SelectObject(wxNullBitmap);
    const wxImage img = bitmap.ConvertToImage();
    return wxColour(img.GetRed(0, 0), img.GetGreen(0, 0), img.GetBlue(0, 0));
}

using test::WriteClientScreenshot;

void Key(wxWindow* w, int code, bool shift = false) {
    wxKeyEvent ev(wxEVT_CHAR_HOOK);
    ev.m_keyCode = code;
    ev.SetShiftDown(shift);
    ev.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(ev);
}

// Runs `steps` one after the other while a modal window runs, `pause` milliseconds apart.
class Script {
public:
    Script(std::vector<std::function<void()>> steps, int pause) : steps_(std::move(steps)), pause_(pause) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Next(); });
        timer_.StartOnce(pause_);
    }
    bool Finished() const { return next_ >= steps_.size(); }

private:
    void Next() {
        if (next_ < steps_.size()) steps_[next_++]();
        if (next_ < steps_.size()) timer_.StartOnce(pause_);
    }
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    int pause_;
    wxTimer timer_;
};

constexpr std::int32_t kPageColours[] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue pages

// The main window started on a new document, as the program starts it.
class MainWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("show", false);
        ASSERT_NO_FATAL_FAILURE(Start(nullptr, "", 200));
    }

};

TEST_F(MainWindowTest, TheShowPlaysAThreePageDocumentStepByStepByKeysUntilEscape) {
    DocumentData& doc = theApp.Document();
    // An empty document has nothing to show: the command is not offered.
    EXPECT_FALSE(frame_->Commands().IsEnabled(kCmdShowStart));
    doc.DocumentHeader.PageCount = 3;
    doc.DocumentHeader.SlideshowSettings.NoMagnify = 0;
    doc.DocumentHeader.SlideTransitions[2] = 10;  // a wipe before the last page
    for (int page = 0; page < 3; ++page)
        test::AddNode(doc, page, 2, Point{500, 500}, Point{490, 490}, kPageColours[page]);
    const DocumentHeader before = doc.DocumentHeader;
    EXPECT_TRUE(frame_->Commands().IsEnabled(kCmdShowStart));

    CShowDlg* show = nullptr;
    std::vector<int> slides;
    std::vector<wxColour> seen;
    // What the slide in the middle of the screen shows, once the window has painted it (and any
    // transition is over).
    auto look = [&] {
        if (show == nullptr) show = TopLevel<CShowDlg>();
        ASSERT_NE(show, nullptr);
        for (int i = 0; i < 500 && show->Engine().TransitionRunning(); ++i) Pump(10);
        Pump(150);
        slides.push_back(show->Engine().SlideIndex());
        const wxSize size = show->GetClientSize();
        seen.push_back(ScreenPixel(show, size.x / 2, size.y / 2));
    };
    Script script({look,
                   [&] { Key(show, WXK_RIGHT); },
                   look,
                   [&] { Key(show, 'N'); },
                   look,
                   [&] { Key(show, WXK_RETURN); },
                   look,
                   [&] { WriteClientScreenshot(show, "slideshow-end.png"); },
                   [&] { Key(show, WXK_ESCAPE); }},
                  150);
    SendCommand(frame_, kCmdShowStart);  // runs until the show ends
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(TopLevel<CShowDlg>(), nullptr);
    EXPECT_EQ(slides, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], wxColour(255, 0, 0));
    EXPECT_EQ(seen[1], wxColour(0, 255, 0));
    EXPECT_EQ(seen[2], wxColour(0, 0, 255));
    EXPECT_EQ(seen[3], wxColour(0, 0, 0));  // the end screen
    // The show changes nothing of the document.
    EXPECT_EQ(doc.DocumentHeader, before);
}

TEST_F(MainWindowTest, SettingsDialogStoresWhatIsTypedAndChosen) {
    test::AddNode(theApp.Document(), 0, 2, Point{500, 500}, Point{100, 100}, 0x0000FF);
    theApp.Doc().SetModifiedFlag(false);
    std::string counter;
    bool filled = false;
    wxTheApp->CallAfter([&] {
        auto* dlg = TopLevel<CShowSet>();
        ASSERT_NE(dlg, nullptr);
        // A bell at 19:00:00 on the screen and by sound.
        auto* bell = static_cast<wxCheckBox*>(dlg->Control(1056));
        bell->SetValue(true);
        wxCommandEvent click(wxEVT_CHECKBOX, 1056);
        click.SetEventObject(bell);
        click.SetInt(1);
        bell->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(dlg->Control(1027)->IsEnabled());
        static_cast<wxTimePickerCtrl*>(dlg->Control(1027))->SetTime(19, 0, 0);
        // 120 pasted bytes and the end message on.
        static_cast<wxCheckBox*>(dlg->Control(1054))->SetValue(true);
        static_cast<wxTextCtrl*>(dlg->Control(1009))->SetValue(wxString(std::string(120, 'y')));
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
        CMesDlg popup(owner, 120, 90);
        wxPoint at;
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
    owner->Destroy();
    Pump(50);
}

void Mouse(wxWindow* w, wxEventType type, int x, int y) {
    wxMouseEvent ev(type);
    ev.m_x = x;
    ev.m_y = y;
    ev.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
    ev.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(ev);
}

TEST_F(MainWindowTest, SlideTimesChartDragsABarAndSavesTheTimesIntoTheDocument) {
    DocumentData& doc = theApp.Document();
    doc.DocumentHeader.PageCount = 3;
    for (int page = 0; page < 3; ++page)
        test::AddNode(doc, page, 2, Point{500, 500}, Point{490, 490}, kPageColours[page]);
    doc.DocumentHeader.SlideTimes[0] = 600;
    doc.DocumentHeader.SlideTimes[1] = 300;
    doc.DocumentHeader.SlideTimes[2] = 300;
    theApp.Doc().SetModifiedFlag(false);

    CResultDlg* chart = nullptr;
    int expected = 0;
    Script script({[&] {
                       chart = TopLevel<CResultDlg>();
                       ASSERT_NE(chart, nullptr);
                       Pump(100);
                   },
                   [&] {
                       // The user drags the first bar's right border 30 pixels to the right.
                       const wxSize size = chart->GetClientSize();
                       const PaintRect border = chart->Chart().Strip(size.x, size.y).borders[0];
                       const int x = (border.left + border.right) / 2, y = (border.top + border.bottom) / 2;
                       expected = show::DraggedSeconds(600, 1200, size.x, 30);
                       Mouse(chart, wxEVT_LEFT_DOWN, x, y);
                       Mouse(chart, wxEVT_MOTION, x + 15, y);
                       Mouse(chart, wxEVT_MOTION, x + 30, y);
                       Mouse(chart, wxEVT_LEFT_UP, x + 30, y);
                       // Only the save button writes the document.
                       EXPECT_EQ(theApp.Document().DocumentHeader.SlideTimes[0], 600);
                   },
                   [&] {
                       const wxSize size = chart->GetClientSize();
                       const PaintRect save = chart->Chart().ButtonRect(show::ChartButton::Save, size.x, size.y);
                       Mouse(chart, wxEVT_LEFT_DOWN, save.left + 5, save.top + 5);
                       Mouse(chart, wxEVT_LEFT_UP, save.left + 5, save.top + 5);
                   },
                   [&] {
                       WriteClientScreenshot(chart, "slide-times.png");
                       const wxSize size = chart->GetClientSize();
                       const PaintRect close = chart->Chart().ButtonRect(show::ChartButton::Close, size.x, size.y);
                       Mouse(chart, wxEVT_LEFT_DOWN, close.left + 5, close.top + 5);
                   }},
                  150);
    SendCommand(frame_, kCmdShowAutoSettings);  // runs until the chart closes
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(TopLevel<CResultDlg>(), nullptr);
    EXPECT_GT(expected, 600);
    EXPECT_EQ(doc.DocumentHeader.SlideTimes[0], expected);
    EXPECT_EQ(doc.DocumentHeader.SlideTimes[1], 300);
    EXPECT_TRUE(theApp.Doc().IsModified());
    // Saved, then closed: the close asked nothing.
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_NE(sink_.shown[0].text.find("保存しました"), std::string::npos);
    // One undo step brings the times back.
    SendCommand(frame_, kCmdUndo);
    EXPECT_EQ(doc.DocumentHeader.SlideTimes[0], 600);
}

TEST_F(MainWindowTest, RehearsalTimerWindowPausesTheClockGreenOnADoubleClick) {
    test::AddNode(theApp.Document(), 0, 2, Point{500, 500}, Point{490, 490}, kPageColours[0]);
    bool pausedGreen = false;
    int heldAt = -1, later = -1;
    CShowDlg* show = nullptr;
    Script script({[&] {
                       show = TopLevel<CShowDlg>();
                       ASSERT_NE(show, nullptr);
                       ASSERT_NE(show->TimerWindow(), nullptr);
                       EXPECT_TRUE(show->TimerWindow()->IsShown());
                       Mouse(show->TimerWindow(), wxEVT_LEFT_DCLICK, 10, 10);
                       heldAt = show->Engine().ElapsedSeconds();
                   },
                   [&] {
                       Pump(1300);
                       later = show->Engine().ElapsedSeconds();
                       pausedGreen = show->TimerWindow()->State().paused &&
                                     show->TimerWindow()->State().Background() == show::kTimerPausedGreen;
                       Mouse(show->TimerWindow(), wxEVT_LEFT_DCLICK, 10, 10);
                       EXPECT_TRUE(show->Engine().ClockRunning());
                   },
                   [&] { Key(show, WXK_ESCAPE); }},
                  300);
    SendCommand(frame_, kCmdRehearseTimed);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(later, heldAt);
    EXPECT_TRUE(pausedGreen);
}

}  // namespace
}  // namespace tessaro
