// The wheel over the canvas: a notch over a rotation circle turns the selection (10 degrees,
// 1 with Ctrl, the other way with Ctrl+Shift or the right button held) as one undo step; with
// Ctrl over a node's text it steps the font size; over the zoom console's ring it zooms and
// elsewhere it scrolls, by a step the keys held choose; the arrow keys move the console whose
// ring the pointer highlights.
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

TEST_F(CanvasWheelTest, OverTheZoomRingAndWhileScrollingTheKeysChooseTheStepAndTheAxis) {
    const Point ring{Header().ZoomConsolePos.x + 70, Header().ZoomConsolePos.y};
    ASSERT_TRUE(Core().Canvas().ConsoleDisplayed());
    auto notch = [&](Point at, bool down, bool ctrl, bool shift, bool right) {
        WheelEvent e;
        e.client = at;
        e.down = down;
        e.modifiers.ctrl = ctrl;
        e.modifiers.shift = shift;
        e.rightHeld = right;
        WheelOnCanvas(Core(), e);
    };
    struct Case {
        bool down, ctrl, shift, right;
        int zoom;  // the step: hundredths of zoom over the ring, pixels of scrolling elsewhere
        bool across;
    } cases[] = {
        {true, false, false, false, 10, false},  {false, false, false, false, -10, false},
        {true, true, false, false, 1, false},    {true, true, true, false, -1, true},
        {false, true, true, false, 1, true},     {true, false, false, true, -10, true},
        {true, false, true, false, 10, true},    {true, true, false, true, 10, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.down ? "down" : "up") + (c.ctrl ? " ctrl" : "") + (c.shift ? " shift" : "") +
                                 (c.right ? " right" : "");
        // The ring's notch: from the top left of the page, away from the node's circle.
        Core().Canvas().SetZoom(1.0f);
        Core().Canvas().ScrollTo({0, 0});
        notch(ring, c.down, c.ctrl, c.shift, c.right);
        EXPECT_NEAR(Header().ZoomFactor, 1.0f + c.zoom / 100.0f, 1e-4) << what;
        Core().Canvas().SetZoom(1.0f);
        Core().Canvas().ScrollTo({100, 200});
        notch({400, 400}, c.down, c.ctrl, c.shift, c.right);
        // The scrolling moves by the step alone, on one axis.
        const int moved = c.zoom;
        EXPECT_EQ(Core().Canvas().ScrollPosition(), (c.across ? Point{100 + moved, 200} : Point{100, 200 + moved})) << what;
    }
}

TEST_F(CanvasWheelTest, TheArrowKeysMoveTheConsoleWhoseRingThePointerHighlights) {
    const Point pos = Header().ZoomConsolePos;
    MoveTo({pos.x + 70, pos.y});
    ASSERT_TRUE(Core().Canvas().RingHighlighted());
    const Point centre = Rec(node_).Centre;
    EXPECT_TRUE(Key(CanvasKeyCode::Right));
    EXPECT_TRUE(Key(CanvasKeyCode::Down, true));
    EXPECT_EQ(Header().ZoomConsolePos, (Point{pos.x + 10, pos.y + 1}));
    EXPECT_EQ(Rec(node_).Centre, centre);  // the focused node stays
    EXPECT_FALSE(Core().CanUndo());
    // Away from the ring the arrows move the node again.
    MoveTo({600, 500});
    ASSERT_FALSE(Core().Canvas().RingHighlighted());
    EXPECT_TRUE(Key(CanvasKeyCode::Right));
    EXPECT_EQ(Header().ZoomConsolePos, (Point{pos.x + 10, pos.y + 1}));
    EXPECT_EQ(Rec(node_).Centre, (Point{centre.x + 10, centre.y}));
}

}  // namespace
}  // namespace tessaro
