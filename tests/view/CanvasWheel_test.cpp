// The wheel over the canvas: a notch over a rotation circle turns the selection (10 degrees,
// 1 with Ctrl, the other way with Ctrl+Shift or the right button held) as one undo step; with
// Ctrl over a node's text it steps the font size; elsewhere it is left to scrolling and zoom.
#include "view/CanvasWheel.h"
#include "view/TextCommands.h"

#include <gtest/gtest.h>

#include "view/MouseFixture.h"

namespace tessaro {
namespace {

class CanvasWheelTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        App().DspRound = 1;
        node_ = AddNode({300, 250});
        Rec(node_).Angle = 1.0;
        Core().Work()[static_cast<std::size_t>(node_)].Selected = 1;
        Header().FocusedObject = node_;
        Core().Canvas().InvalidateFrame();
    }
    bool Wheel(Point client, bool down, bool ctrl = false, bool shift = false, bool right = false) {
        WheelEvent e;
        e.client = client;
        e.down = down;
        e.modifiers.ctrl = ctrl;
        e.modifiers.shift = shift;
        e.rightHeld = right;
        return HandleCanvasWheel(Core(), e);
    }
    // A point on the node's rotation circle (radius 50 around its centre).
    static constexpr Point kOnCircle{350, 250};
    int node_ = -1;
};

TEST_F(CanvasWheelTest, ANotchOverTheRotationCircleTurnsTheNodeByItsStep) {
    // The step handed to the rotation: positive towards the user. A positive step turns the
    // node clockwise on the screen, which lowers its stored angle.
    struct Case {
        bool down, ctrl, shift, right;
        double step;
    };
    const Case cases[] = {
        {true, false, false, false, 0.1745329},   // towards the user: +10 degrees
        {true, true, false, false, 0.0174533},    // Ctrl: +1 degree
        {true, true, true, false, -0.0174533},    // Ctrl+Shift: -1 degree
        {false, false, false, false, -0.1745329}, // away from the user: -10 degrees
        {true, false, false, true, -0.1745329},   // right button held: the other way
    };
    for (const Case& c : cases) {
        Rec(node_).Angle = 1.0;
        const bool couldUndo = Core().CanUndo();
        ASSERT_TRUE(Wheel(kOnCircle, c.down, c.ctrl, c.shift, c.right));
        EXPECT_NEAR(Rec(node_).Angle, 1.0 - c.step, 1e-9) << c.step;
        EXPECT_TRUE(Core().CanUndo());
        EXPECT_TRUE(App().Doc().IsModified());
        if (!couldUndo) {
            Core().UndoRedo(true);
            EXPECT_DOUBLE_EQ(Rec(node_).Angle, 1.0);
            Core().Work()[static_cast<std::size_t>(node_)].Selected = 1;
            Header().FocusedObject = node_;
        }
    }
}

TEST_F(CanvasWheelTest, WithoutCirclesOrAwayFromThemTheWheelIsLeftToScrolling) {
    EXPECT_FALSE(Wheel({300, 250}, true));  // the node's middle
    EXPECT_FALSE(Wheel({600, 500}, true));  // the empty page
    App().DspRound = 0;
    EXPECT_FALSE(Wheel(kOnCircle, true));
    EXPECT_DOUBLE_EQ(Rec(node_).Angle, 1.0);
    EXPECT_FALSE(Core().CanUndo());
}

TEST_F(CanvasWheelTest, CtrlOverANodeTextStepsTheFontOfTheSelectedTexts) {
    Rec(node_).Text = "abc";
    Rec(node_).FontSize = 12;
    const int plain = AddNode({600, 450});  // selected, without text: not touched
    Rec(plain).FontSize = 12;
    Core().Work()[static_cast<std::size_t>(node_)].Selected = 1;
    Core().Work()[static_cast<std::size_t>(plain)].Selected = 1;
    Header().FocusedObject = node_;
    Core().Canvas().InvalidateFrame();

    ASSERT_TRUE(Wheel({300, 250}, false, true));  // away from the user: larger
    EXPECT_EQ(Rec(node_).FontSize, 13);
    ASSERT_TRUE(Wheel({300, 250}, true, true));
    EXPECT_EQ(Rec(node_).FontSize, 12);
    EXPECT_EQ(Rec(plain).FontSize, 12);
    EXPECT_FALSE(Core().CanUndo());  // no undo step for the font step
    EXPECT_FALSE(Wheel({300, 250}, true));  // without Ctrl: scrolling

    // Never past the largest size the steps give.
    Rec(node_).FontSize = kMaxStepFontSize;
    EXPECT_FALSE(Wheel({300, 250}, false, true) && Rec(node_).FontSize != kMaxStepFontSize);
    EXPECT_EQ(Rec(node_).FontSize, kMaxStepFontSize);
}

}  // namespace
}  // namespace tessaro
