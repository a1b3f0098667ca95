// The comets on the canvas: they start over an unselected, unlocked object in standby, stay while
// the pointer stays on it, and stop on a press, over a selected object, over nothing, or when
// the setting switches them off; each tick draws them as the overlay only.
#include "view/HoverAnimator.h"

#include <gtest/gtest.h>

#include "view/EditorFixture.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

class HoverAnimatorTest : public test::EditorFixture {
protected:
    PointerEvent Move(int x, int y) {
        const Point s = Core().Canvas().ScrollPosition();
        PointerEvent e;
        e.action = PointerEvent::Action::Move;
        e.client = {x - s.x, y - s.y};
        return e;
    }
};

TEST_F(HoverAnimatorTest, CometsCircleAnUnselectedObjectUntilThePointerLeavesOrPresses) {
    const int a = test::AddNode(Doc(), 0, 2, {200, 200}, {40, 20}, 0xFFFFFF, 0);
    const int b = test::AddNode(Doc(), 0, 2, {400, 200}, {40, 20}, 0xFFFFFF, 0);
    App().PlayAnime = 3;
    App().SpeedAnime = 2;
    HoverAnimator hover(Core());
    hover.Seed = [] { return 7u; };
    EXPECT_EQ(hover.IntervalMs(), 25);

    hover.OnPointer(Move(200, 200));
    ASSERT_TRUE(hover.Running());
    EXPECT_EQ(hover.Object(), a);
    hover.Tick();
    const Rect drawn = Core().Canvas().DirtyRect();
    EXPECT_LT(drawn.left, drawn.right);
    hover.OnPointer(Move(205, 201));  // still on it: the same comets go on
    EXPECT_EQ(hover.Object(), a);
    EXPECT_FALSE(App().Doc().IsModified());

    hover.OnPointer(Move(400, 200));
    EXPECT_EQ(hover.Object(), b);
    hover.OnPointer(Move(700, 600));
    EXPECT_FALSE(hover.Running());

    // A press stops them; a selected or locked object, or the setting 0, never starts them.
    hover.OnPointer(Move(200, 200));
    PointerEvent press = Move(200, 200);
    press.action = PointerEvent::Action::Down;
    hover.OnPointer(press);
    EXPECT_FALSE(hover.Running());
    Core().Work()[static_cast<std::size_t>(a)].Selected = 1;
    hover.OnPointer(Move(200, 200));
    EXPECT_FALSE(hover.Running());
    Doc().ObjectArray[static_cast<std::size_t>(b)].Locked = 1;
    hover.OnPointer(Move(400, 200));
    EXPECT_FALSE(hover.Running());
    Doc().ObjectArray[static_cast<std::size_t>(b)].Locked = 0;
    App().PlayAnime = 0;
    hover.OnPointer(Move(400, 200));
    EXPECT_FALSE(hover.Running());
}

}  // namespace
}  // namespace tessaro
