// The canvas's wheel, keys and format commands in the main window under a real X server: a
// wheel notch over the rotation circle of the selected node turns it, Ctrl+N turns to the next
// page while the canvas has the focus, a node's menu copies its frame line to the other
// selected node, and F2 switches the guide off with a notice that goes by itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MainStatusBar.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::Pump;

// Types `keys` into the canvas's context menu once it is open: each key waits for the menu (or
// the submenu the key before opened) to be shown, so that no key goes astray on a slow
// machine. A menu still open long after its last key is closed, so the test fails, not hangs.
class MenuTyper {
public:
    MenuTyper(wxWindow* canvas, wxUIActionSimulator& ui, std::vector<int> keys)
        : canvas_(canvas), ui_(ui), keys_(std::move(keys)) {
        canvas_->Bind(wxEVT_MENU_OPEN, &MenuTyper::OnOpen, this);
        timer_.Bind(wxEVT_TIMER, &MenuTyper::OnTick, this);
        timer_.Start(150);
    }
    ~MenuTyper() {
        timer_.Stop();
        canvas_->Unbind(wxEVT_MENU_OPEN, &MenuTyper::OnOpen, this);
    }
    bool Done() const { return typed_ == keys_.size(); }

private:
    void OnOpen(wxMenuEvent& event) {
        ++opened_;
        event.Skip();
    }
    void OnTick(wxTimerEvent&) {
        ++ticks_;
        // A key is typed once as many menus opened as keys were typed (a submenu that sends no
        // notice of its own gets a second after the key that opened it).
        const bool ready = opened_ > typed_ || (typed_ > 0 && opened_ >= 1 && ticks_ - lastTick_ >= 7);
        if (typed_ < keys_.size() && ready && ticks_ - lastTick_ >= 2) {
            ui_.Char(keys_[typed_++]);
            lastTick_ = ticks_;
        } else if (ticks_ > 200) {
            ui_.Char(WXK_ESCAPE);
            ticks_ = 150;
        }
    }
    wxWindow* canvas_;
    wxUIActionSimulator& ui_;
    std::vector<int> keys_;
    wxTimer timer_;
    std::size_t typed_ = 0;
    int opened_ = 0;
    int ticks_ = 0;
    int lastTick_ = 0;
};


template <class Pred>
bool PumpUntil(Pred done) {
    for (int i = 0; i < 150 && !done(); ++i) Pump(20);
    return done();
}

class CanvasWheelAndKeysWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-wheel-wtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::FromIniFile((dir_ / "Tessaro.ini").string()));
        path_ = (dir_ / "plan.tqn").string();
        // Two rectangles on page 1 of two pages.
        DocumentData data;
        data.ResetToNewDocument();
        const Point centres[] = {{300, 250}, {600, 300}};
        for (std::size_t i = 0; i < 2; ++i) {
            ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
            r.ObjectId = static_cast<int>(i) + 1;
            r.NodeKind = 2;
            r.PointCount = 4;
            r.Centre = centres[i];
            r.HalfSize = {50, 40};
            r.LineWidth = 1;
            data.ObjectArray[i] = r;
        }
        data.DocumentHeader.ObjectCount = 2;
        data.DocumentHeader.PageCount = 2;
        ASSERT_TRUE(SaveDocumentFile(path_, data));
        ASSERT_TRUE(theApp.InitInstance(host_, path_));
        frame_ = host_.Frame();
        ASSERT_NE(frame_, nullptr);
        frame_->Raise();
        theApp.DspRound = 1;
        Pump(400);
    }
    void TearDown() override {
        if (frame_) {
            theApp.Doc().SetModifiedFlag(false);
            frame_->Close(true);
            for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
        }
        SetAppProfile(Profile::InMemory());
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ObjectRecord& Rec(int i) { return theApp.Document().ObjectArray[static_cast<std::size_t>(i)]; }
    void ClickAt(wxPoint client, int button = wxMOUSE_BTN_LEFT) {
        ui_.MouseMove(frame_->Canvas()->ClientToScreen(client));
        Pump(60);
        ui_.MouseClick(button);
        Pump(150);
    }

    std::filesystem::path dir_;
    std::string path_;
    test::ScopedRecordingSink sink_;
    WxStartupHost host_;
    CMainFrame* frame_ = nullptr;
    wxUIActionSimulator ui_;
};

TEST_F(CanvasWheelAndKeysWindowTest, AWheelNotchOverTheRotationCircleTurnsTheSelectedNode) {
    ClickAt({300, 250});
    ASSERT_EQ(theApp.Document().DocumentHeader.FocusedObject, 0);
    // The wheel as the window system delivers it: one notch towards the user, on the circle
    // 50 pixels right of the node's centre.
    wxWindow* canvas = frame_->Canvas();
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(canvas);
    wheel.m_x = 350;
    wheel.m_y = 250;
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    canvas->GetEventHandler()->ProcessEvent(wheel);
    Pump(100);
    EXPECT_NEAR(Rec(0).Angle, 6.283185307 - 0.1745329, 1e-6);
    EXPECT_TRUE(theApp.Doc().IsModified());
    // Away from every circle the wheel leaves the objects alone.
    wheel.m_x = 450;
    wheel.m_y = 420;
    canvas->GetEventHandler()->ProcessEvent(wheel);
    Pump(100);
    EXPECT_NEAR(Rec(0).Angle, 6.283185307 - 0.1745329, 1e-6);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(CanvasWheelAndKeysWindowTest, CtrlNOnTheCanvasTurnsToTheNextPage) {
    ClickAt({700, 420});  // the empty page: the canvas takes the focus
    ui_.Char('n', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.CurrentPage == 1; }));
    ui_.Char(WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.CurrentPage == 0; }));
    EXPECT_TRUE(sink_.empty());
}

TEST_F(CanvasWheelAndKeysWindowTest, TheNodeMenuCopiesTheFrameLineToTheOtherSelectedNode) {
    Rec(0).LineWidth = 7;
    ClickAt({600, 300});
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(300, 250)));
    Pump(60);
    ui_.KeyDown(WXK_CONTROL);
    ui_.MouseClick();
    ui_.KeyUp(WXK_CONTROL);
    Pump(150);
    ASSERT_EQ(theApp.Document().DocumentHeader.FocusedObject, 0);
    // "他の選択ノードに適用(&M)" -> "枠線(&L)", typed while the menu is open.
    MenuTyper keys(frame_->Canvas(), ui_, {'m', 'l'});
    ui_.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return Rec(1).LineWidth == 7; }));
    EXPECT_TRUE(theApp.Doc().IsModified());
    EXPECT_TRUE(sink_.empty());
}

TEST_F(CanvasWheelAndKeysWindowTest, F2SwitchesTheGuideOffAndItsNoticeGoesByItself) {
    theApp.DspGuide = 1;
    ClickAt({700, 420});
    ui_.Char(WXK_F2);
    ASSERT_TRUE(PumpUntil([] { return theApp.DspGuide == 0; }));
    auto* bar = frame_->MainStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Information(), "ステータスバーに操作ガイドを表示しないように設定しました");
    // The window keeps working while the notice is shown, and the notice goes after a second.
    ASSERT_TRUE(PumpUntil([&] { return bar->Information().empty(); }));
    EXPECT_FALSE(theApp.Doc().IsModified());
}

}  // namespace
}  // namespace tessaro::frame
