// The canvas window under a real X server: it paints the opened sample document, zooms by the
// zoom commands and scrolls and zooms from the keyboard. Writes the two screenshots of the
// documentation (docs/canvas-100.png, docs/canvas-200.png) when TESSARO_WRITE_SCREENSHOTS is set.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "view/ViewCommands.h"
#include "view/ui/CZ90417View.h"
#include "view/ui/CommandBinding.h"
#include "support/WxTestApp.h"

namespace tessaro {
namespace {

using test::Pump;

bool PixelIs(const wxImage& img, int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    return img.GetRed(x, y) == r && img.GetGreen(x, y) == g && img.GetBlue(x, y) == b;
}

void SendKey(wxWindow* w, int code, bool ctrl = false) {
    wxKeyEvent ev(wxEVT_KEY_DOWN);
    ev.m_keyCode = code;
    ev.SetControlDown(ctrl);
    ev.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(ev);
}

class CanvasViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-view-wtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::InMemory());
    }
    void TearDown() override {
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_F(CanvasViewTest, PaintsTheOpenedPageZoomsAndScrolls) {
    CZ90417App app;
    EditorCore core(app);
    CommandTable commands;
    RegisterViewCommands(commands, core);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxDefaultPosition, wxDefaultSize);
    BindCommandTable(*frame, commands);
    wxWindow* window = CreateCanvasView(frame, core);
    auto* view = dynamic_cast<CZ90417View*>(window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(app.TheView, view);
    frame->SetClientSize(1024, 720);
    frame->Show();
    Pump(300);

    ASSERT_TRUE(app.Doc().OnOpenDocument(std::string(TESSARO_TEST_DATA) + "/view/sample.tqn"));
    core.OnDocumentLoaded(true);
    Pump(300);
    CanvasController& c = view->Controller();
    EXPECT_GT(c.Renderer().DrawPageCount(), 0);
    EXPECT_EQ(c.ClientSize().cx, view->GetClientSize().x);

    // The page as the screen shows it: the first rectangle's face, the page frame, white
    // beside the page.
    wxImage shot = test::GrabClientArea(view);
    const int w = shot.GetWidth();
    EXPECT_TRUE(PixelIs(shot, 160, 140, 0xE0, 0x40, 0x40)) << int(shot.GetRed(160, 140)) << ","
                                                         << int(shot.GetGreen(160, 140)) << ","
                                                         << int(shot.GetBlue(160, 140));
    EXPECT_TRUE(PixelIs(shot, 0, 170, 0x48, 0x5A, 0x7B));
    EXPECT_TRUE(PixelIs(shot, std::min(w - 1, 1010), 300, 0xFF, 0xFF, 0xFF));
    test::WriteDocsPicture(shot, "canvas-100.png");

    // 200 % by its command, as the zoom menu and the ribbon send it (the frame runs it).
    const long renders = c.FrameRenderCount();
    wxCommandEvent zoom(wxEVT_MENU, kCmdZoom200);
    view->GetEventHandler()->ProcessEvent(zoom);
    Pump(300);
    EXPECT_GT(c.FrameRenderCount(), renders);
    EXPECT_FLOAT_EQ(app.Document().DocumentHeader.ZoomFactor, 2.0f);
    EXPECT_TRUE(app.Doc().IsModified());
    EXPECT_EQ(view->GetVirtualSize().x, 2100);
    shot = test::GrabClientArea(view);
    EXPECT_TRUE(PixelIs(shot, 300, 260, 0xE0, 0x40, 0x40));  // the rectangle, twice as large
    test::WriteDocsPicture(shot, "canvas-200.png");

    // Keyboard: a page down scrolls by a tenth of the scroll area, End to the bottom; Ctrl+plus
    // zooms in by 10 %.
    SendKey(view, WXK_PAGEDOWN);
    Pump(100);
    EXPECT_EQ(c.ScrollPosition().y, 150);
    EXPECT_EQ(view->GetViewStart().y, 150);
    SendKey(view, WXK_END);
    Pump(100);
    EXPECT_EQ(c.ScrollPosition().y, 1500 - view->GetClientSize().y);
    SendKey(view, '+', true);
    Pump(100);
    EXPECT_FLOAT_EQ(app.Document().DocumentHeader.ZoomFactor, 2.1f);
    wxCommandEvent fit(wxEVT_MENU, kCmdZoomFit);
    view->GetEventHandler()->ProcessEvent(fit);
    Pump(200);
    EXPECT_LT(app.Document().DocumentHeader.ZoomFactor, 1.1f);

    frame->Destroy();
    Pump(200);
    EXPECT_EQ(app.TheView, nullptr);
}

}  // namespace
}  // namespace tessaro
