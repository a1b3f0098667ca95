// The canvas's wheel, keys and format commands in the main window under a real X server: a
// wheel notch over the rotation circle of the selected node turns it, Ctrl+N turns to the next
// page while the canvas has the focus, a node's menu copies its frame line to the other
// selected node, and F2 switches the guide off with a notice that goes by itself.
#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MainStatusBar.h"
#include "support/MainWindowFixture.h"
#include "support/MenuTyper.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::MenuTyper;
using test::Pump;
using test::PumpUntil;

class CanvasWheelAndKeysWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("wheel");
        // Two rectangles on page 1 of two pages.
        DocumentData data;
        test::MakeRectangles(data, {{300, 250}, {600, 300}});
        for (std::size_t i = 0; i < 2; ++i) data.ObjectArray[i].LineWidth = 1;
        data.DocumentHeader.PageCount = 2;
        ASSERT_NO_FATAL_FAILURE(Start(&data, "plan.tqn", 0));
        theApp.DspRound = 1;
        Pump(400);
    }
    ObjectRecord& Rec(int i) { return theApp.Document().ObjectArray[static_cast<std::size_t>(i)]; }
    void ClickAt(wxPoint client, int button = wxMOUSE_BTN_LEFT) {
        ui_.MouseMove(frame_->Canvas()->ClientToScreen(client));
        Pump(60);
        ui_.MouseClick(button);
        Pump(150);
    }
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
