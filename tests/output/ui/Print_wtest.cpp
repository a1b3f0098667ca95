// The print dialog as the user works it: Ctrl+P's command opens it, the margins are shown and
// the top margin line is dragged on the preview to its end, a range of sheets that ends
// before it starts is refused, and the dialog is closed with 中止. Saving the page as an
// image through the command of the ribbon's save list: the file and its format come from a stand-in for the
// platform's save dialog, the quality dialog and the zoom question are answered, and the
// written PNG and JPEG files are read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "output/PageImageSave.h"
#include "output/ui/PrintWindows.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using test::Pump;

template <class T>
std::vector<T*> Children(wxWindow* parent) {
    std::vector<T*> out;
    for (wxWindow* w : parent->GetChildren())
        if (auto* t = dynamic_cast<T*>(w)) out.push_back(t);
    return out;
}

template <class Pred>
bool PumpUntil(Pred done) {
    for (int i = 0; i < 250 && !done(); ++i) Pump(20);
    return done();
}

wxDialog* DialogTitled(const char* title) {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxDialog*>(w); d != nullptr && d->IsShown() && d->GetTitle() == wxString::FromUTF8(title))
            return d;
    return nullptr;
}

void Press(wxWindow* button) {
    wxCommandEvent ev(wxEVT_BUTTON, button->GetId());
    ev.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(ev);
}

void Mouse(wxWindow* w, wxEventType type, int x, int y) {
    wxMouseEvent ev(type);
    ev.SetPosition(wxPoint(x, y));
    ev.SetLeftDown(type != wxEVT_LEFT_UP);
    ev.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(ev);
}

class PrintWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tessaro-print-wtest-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::InMemory());
        ASSERT_TRUE(theApp.InitInstance(host_, ""));
        frame_ = host_.Frame();
        ASSERT_NE(frame_, nullptr);
        Pump(200);
    }
    void TearDown() override {
        SetImageFileChoiceDialog({});
        if (frame_ != nullptr) {
            frame_->Close(true);
            for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
        }
        SetAppProfile(Profile::InMemory());
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // イメージとして保存 from the ribbon's 名前を付けて保存 list: the list sends its choice to the
    // main window as a menu command.
    void ChooseSaveAsImage() {
        wxCommandEvent ev(wxEVT_MENU, kCmdFileSaveImage);
        ev.SetEventObject(frame_);
        frame_->GetEventHandler()->ProcessEvent(ev);
    }

    fs::path dir_;
    frame::WxStartupHost host_;
    frame::CMainFrame* frame_ = nullptr;
    test::ScopedRecordingSink sink_;
};

TEST_F(PrintWindowTest, TopMarginDraggedToItsEndAndABackwardRangeRefused) {
    theApp.Document().DocumentHeader.PageCount = 5;
    int topAfterDrag = -1, sheetsOfTwo = -1;
    bool done = false;
    wxTheApp->CallAfter([&] {
        wxDialog* dlg = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d != nullptr && d->GetTitle() == wxString::FromUTF8("印刷"))
                dlg = d;
        ASSERT_NE(dlg, nullptr);
        auto boxes = Children<wxCheckBox>(dlg);
        auto spins = Children<wxSpinCtrl>(dlg);  // top, bottom, left, right, from, to, preview
        auto radios = Children<wxRadioBox>(dlg);  // per sheet, order, range
        ASSERT_EQ(boxes.size(), 2u);
        ASSERT_EQ(spins.size(), 7u);
        ASSERT_EQ(radios.size(), 3u);
        // 余白を表示 on.
        boxes[1]->SetValue(true);
        wxCommandEvent toggle(wxEVT_CHECKBOX, boxes[1]->GetId());
        toggle.SetEventObject(boxes[1]);
        toggle.SetInt(1);
        boxes[1]->GetEventHandler()->ProcessEvent(toggle);
        // The preview's A4 sheet and its top margin line (25 mm by default).
        wxWindow* preview = dlg->FindWindow("printPreview");
        ASSERT_NE(preview, nullptr);
        const wxSize s = preview->GetClientSize();
        const int aw = s.x - 28, ah = s.y - 28;
        int pw = aw, ph = static_cast<int>(aw * (297.0 / 210.0));
        if (ph >= ah) {
            pw = static_cast<int>(ah / (297.0 / 210.0));
            ph = ah;
        }
        const int paperY = (s.y - ph) / 2;
        const int lineY = paperY + static_cast<int>(25 * (pw / 210.0));
        const int x = s.x / 2;
        Mouse(preview, wxEVT_MOTION, x, lineY);
        Mouse(preview, wxEVT_LEFT_DOWN, x, lineY);
        Mouse(preview, wxEVT_MOTION, x, lineY + 40);
        Mouse(preview, wxEVT_MOTION, x, paperY + ph / 2);  // far past 50 mm
        Mouse(preview, wxEVT_LEFT_UP, x, paperY + ph / 2);
        topAfterDrag = spins[0]->GetValue();

        // Two pages a sheet: 3 sheets for 5 pages.
        radios[0]->SetSelection(1);
        wxCommandEvent per(wxEVT_RADIOBOX, radios[0]->GetId());
        per.SetEventObject(radios[0]);
        per.SetInt(1);
        radios[0]->GetEventHandler()->ProcessEvent(per);
        sheetsOfTwo = spins[5]->GetValue();

        // A range from 3 to 2 is refused and the dialog stays.
        radios[2]->SetSelection(2);
        spins[4]->SetValue(3);
        spins[5]->SetValue(2);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(dlg->FindWindow(wxID_OK));
        dlg->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
        EXPECT_TRUE(dlg->IsModal());
        dlg->EndModal(wxID_CANCEL);
        done = true;
    });
    wxCommandEvent ev(wxEVT_MENU, kCmdFilePrint);
    ev.SetEventObject(frame_);
    frame_->GetEventHandler()->ProcessEvent(ev);
    ASSERT_TRUE(done);
    EXPECT_EQ(topAfterDrag, 50);
    EXPECT_EQ(sheetsOfTwo, 3);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.shown[0].text, MessageText(30186));
    EXPECT_EQ(AppProfile().GetInt("Insatu", "DspYohaku", 0), 1);
}

TEST_F(PrintWindowTest, SaveAsImageWritesAPngAtTheZoomAndAJpegAtFullSize) {
    DocumentData& doc = theApp.Document();
    DocumentHeader& h = doc.DocumentHeader;
    h.PageWidth = 400;
    h.PageHeight = 300;
    h.ZoomFactor = 1.5f;
    test::AddNode(doc, 0, 2, Point{200, 150}, Point{100, 60}, 0x0000FF);  // a red rectangle

    std::vector<int> preselectedFilters;
    int qualityShown = -1;
    auto answer = [&](const fs::path& path, int filter) {
        SetImageFileChoiceDialog([&, path, filter](wxWindow*, const std::string&, int preselected) {
            preselectedFilters.push_back(preselected);
            if (filter == kImageFilterJpeg)
                wxTheApp->CallAfter([&] {
                    // 画質設定: the 50 button, then 決定.
                    wxDialog* dlg = DialogTitled("画質設定");
                    ASSERT_NE(dlg, nullptr);
                    for (wxWindow* w : dlg->GetChildren())
                        if (auto* b = dynamic_cast<wxButton*>(w); b != nullptr && b->GetLabel() == "50") Press(b);
                    if (auto slider = Children<wxSlider>(dlg); !slider.empty()) qualityShown = slider[0]->GetValue();
                    Press(dlg->FindWindow(wxID_OK));
                });
            return std::optional<ImageFileChoice>(ImageFileChoice{path.string(), filter});
        });
    };

    // A PNG without its extension, at the current zoom (Yes), folder not shown (No).
    const fs::path png = dir_ / "page one";
    answer(png, 11);
    ASSERT_EQ(std::string(ImageFilterAt(11)->extension), "png");
    sink_.Answer({IDYES, IDNO});
    ChooseSaveAsImage();
    ASSERT_TRUE(PumpUntil([&] { return sink_.count() == 2u; }));
    EXPECT_EQ(sink_.shown[0].text, MessageText(30032));
    EXPECT_EQ(sink_.shown[1].text, MessageText(30069));
    wxImage written;
    ASSERT_TRUE(written.LoadFile(wxString::FromUTF8(png.string() + ".png"), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(written.GetWidth(), 600);
    EXPECT_EQ(written.GetHeight(), 450);
    EXPECT_EQ(written.GetRed(300, 225), 255);  // the rectangle, drawn zoomed
    EXPECT_EQ(written.GetGreen(300, 225), 0);
    EXPECT_EQ(written.GetRed(20, 20), 255);  // the white page outside it
    EXPECT_EQ(written.GetGreen(20, 20), 255);

    // A JPEG at quality 50, at 100 % (No).
    const fs::path jpeg = dir_ / "page.jpeg";
    answer(jpeg, kImageFilterJpeg);
    sink_.Answer({IDNO, IDNO});
    ChooseSaveAsImage();
    ASSERT_TRUE(PumpUntil([&] { return sink_.count() == 4u; }));
    EXPECT_EQ(sink_.shown[2].text, MessageText(30032));
    EXPECT_EQ(qualityShown, 50);
    EXPECT_EQ(AppProfile().GetInt("Last", "Quality", 0), 50);
    ASSERT_TRUE(written.LoadFile(wxString::FromUTF8(jpeg.string()), wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(written.GetWidth(), 400);
    EXPECT_EQ(written.GetHeight(), 300);
    EXPECT_GT(written.GetRed(200, 150), 200);
    EXPECT_LT(written.GetGreen(200, 150), 60);

    EXPECT_EQ(preselectedFilters, (std::vector<int>{kImageFilterJpeg, kImageFilterJpeg}));
}

}  // namespace
}  // namespace tessaro
