// Dragging a balloon's tail by its tip through the canvas's neutral events: the hover over the
// tip, the drag that changes nothing until the release, the release that stores the tip as one
// undo step without moving the balloon, and the drags that store nothing (Esc, a click).
#include <gtest/gtest.h>

#include <string>

#include "diagram/NodeShapeParams.h"
#include "view/CommandIds.h"
#include "view/CommandTable.h"
#include "view/ViewCommands.h"
#include "view/Cursors.h"
#include "view/MouseFixture.h"
#include "view/interaction/GuideTexts.h"

namespace tessaro {
namespace {

class BalloonTailDragTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        App().DspGuide = 1;
        // 100 x 80 at (300, 200): bottom edge y = 240, mouth from x = 294 to 305 (centre 299,
        // as the outline truncates); the default tip lies 100 left of it and 100 below.
        balloon_ = AddNode({300, 200}, {50, 40}, node_kind::kBalloon);
    }
    // The tail tip as the canvas drew it (zoomed page point).
    Point Tip() {
        Core().Canvas().EnsureHitGeometry();
        return Core().Work()[static_cast<std::size_t>(balloon_)].Outline[kTargetCanvas][21];
    }
    std::int32_t P(int k) { return Rec(balloon_).KindParams[static_cast<std::size_t>(k)]; }
    int balloon_ = -1;
};

TEST_F(BalloonTailDragTest, DragStoresTheTipAsOneUndoStepAndLeavesTheBoxWhereItWas) {
    ASSERT_EQ(Tip(), (Point{200, 340}));
    Click({300, 200});
    ASSERT_TRUE(IsSelected(balloon_));

    // Over the balloon: the move cursor and the node's hint; over the tip: the handle cursor,
    // and the move hint goes.
    MoveTo({300, 200});
    EXPECT_EQ(window_.cursor, kCursorMove);
    EXPECT_EQ(status_.information, guide::kNodeEven);
    MoveTo(Tip());
    EXPECT_EQ(window_.cursor, kCursorOverHandle);
    EXPECT_EQ(status_.information, "");

    Press({202, 338});  // within 4 pixels of the tip
    EXPECT_EQ(Core().Interaction().Current().Name(), std::string("balloon tail"));
    EXPECT_TRUE(window_.grabbed);
    MoveTo({230, 380});
    MoveTo({250, 400});
    EXPECT_NE(Core().Canvas().DirtyRect(), (Rect{}));
    EXPECT_EQ(P(kParamTailAlong), -100);  // only the feedback follows
    Release({250, 400});

    EXPECT_TRUE(Core().Interaction().InStandby());
    EXPECT_FALSE(window_.grabbed);
    EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
    // 49 left of the mouth centre, 160 below the bottom edge: where it was dropped, to the
    // pixel the outline's truncations allow.
    EXPECT_EQ(P(kParamTailAlong), -49);
    EXPECT_EQ(P(kParamTailAway), 160);
    EXPECT_NEAR(Tip().x, 250, 1);
    EXPECT_NEAR(Tip().y, 400, 1);
    EXPECT_EQ(Rec(balloon_).Centre, (Point{300, 200}));
    EXPECT_EQ(Rec(balloon_).HalfSize, (Point{50, 40}));
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    EXPECT_TRUE(App().Doc().IsModified());

    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(P(kParamTailAlong), -100);
    EXPECT_EQ(P(kParamTailAway), 100);
}

TEST_F(BalloonTailDragTest, EscAndAClickStoreNothing) {
    Click({300, 200});
    CommandTable commands;
    RegisterViewCommands(commands, Core());
    struct Case {
        const char* name;
        Point release;
        bool escape;
    } cases[] = {
        {"Esc during the drag", {250, 400}, true},
        {"a click on the tip", {201, 341}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click({300, 200});
        Press(Tip());
        MoveTo({250, 400});
        if (c.escape) {
            ASSERT_TRUE(commands.Execute(kCmdCancelMode));
            EXPECT_TRUE(Core().Interaction().InStandby());
            EXPECT_EQ(Core().Canvas().DirtyRect(), (Rect{}));
            EXPECT_FALSE(window_.grabbed);
        }
        Release(c.release);
        EXPECT_EQ(P(kParamTailAlong), -100);
        EXPECT_EQ(P(kParamTailAway), 100);
        EXPECT_EQ(Core().Undo().UndoCount(), 0);
        EXPECT_EQ(Rec(balloon_).Centre, (Point{300, 200}));
    }
}

TEST_F(BalloonTailDragTest, TheTipOfAnySelectedBalloonDragsItsOwnTail) {
    const int rect = AddNode({600, 200});
    const Point tip = Tip();
    // Unselected, the tip is no handle but part of the balloon: the press selects the balloon
    // to move it.
    Press(tip);
    EXPECT_EQ(Core().Interaction().Current().Name(), std::string("move"));
    Release(tip);
    EXPECT_TRUE(IsSelected(balloon_));
    EXPECT_EQ(P(kParamTailAlong), -100);

    // The rectangle focused, the balloon selected with it: the balloon's tip takes the press and
    // the focus, and only its tail changes.
    Click({300, 200});
    Click({600, 200}, {true, false, false});
    ASSERT_EQ(Header().FocusedObject, rect);
    Drag(tip, {350, 420});
    EXPECT_EQ(Header().FocusedObject, balloon_);
    EXPECT_EQ(P(kParamTailAlong), 51);
    EXPECT_EQ(P(kParamTailAway), 180);
    EXPECT_EQ(Rec(rect).Centre, (Point{600, 200}));
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
}

}  // namespace
}  // namespace tessaro
