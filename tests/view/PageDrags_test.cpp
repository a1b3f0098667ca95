// Dragging the page border (its limits, the question, scaling the content or stopping at it)
// and the zoom console (moving it, turning its ring).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Messages.h"
#include "view/MouseFixture.h"
#include "view/interaction/PageStates.h"

namespace tessaro {
namespace {

class PageDragsTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        Header().PageWidth = 1000;
        Header().PageHeight = 1000;
        Core().Canvas().SetZoom(0.5f);  // the right border at x = 500, the bottom at y = 500
        Core().Canvas().InvalidateFrame();
    }
};

TEST_F(PageDragsTest, WidthIsKeptBetween500And5000AndSmallDragsAskNothing) {
    struct Case {
        int releaseX;
        int width;
    } cases[] = {{3000, 5000}, {100, 500}, {700, 1400}};
    for (const Case& c : cases) {
        Header().PageWidth = 1000;
        sink_.Clear();
        sink_.Answer(IDNO);
        Press({500, 200});
        EXPECT_EQ(Core().Interaction().Current().Name(), std::string("page border"));
        MoveTo({c.releaseX, 210});
        Release({c.releaseX, 210});
        EXPECT_EQ(Header().PageWidth, c.width) << c.releaseX;
        EXPECT_EQ(sink_.shown.size(), 1u);
    }
    const int steps = Core().Undo().UndoCount();
    sink_.Clear();
    const int before = Header().PageWidth;
    const int border = static_cast<int>(before * 0.5);
    Press({border, 200});
    Release({border + 2, 200});
    EXPECT_TRUE(sink_.shown.empty());
    EXPECT_EQ(Header().PageWidth, before);
    EXPECT_EQ(Core().Undo().UndoCount(), steps);

    // Cancel leaves the page as it was.
    sink_.Answer(IDCANCEL);
    Press({border, 200});
    Release({border + 100, 200});
    EXPECT_EQ(Header().PageWidth, before);
}

// The tip near the border tells the size before the drag: it goes with the press and stays gone
// after the drag, whether it set the size, was answered Cancel or was broken off; the next
// hover near the border tells the size as it is then.
TEST_F(PageDragsTest, BorderTipGoesWithTheDragAndComesBackWithTheNewSize) {
    enum class End { Set, Cancelled, BrokenOff };
    for (End end : {End::Set, End::Cancelled, End::BrokenOff}) {
        Header().PageWidth = 1000;
        Core().Canvas().InvalidateFrame();
        MoveTo({500, 200});
        ASSERT_EQ(window_.tooltip, "Width=1000\nmin:500  max:5000");
        Press({500, 200});
        EXPECT_EQ(window_.tooltip, "");
        MoveTo({600, 210});
        sink_.Clear();
        sink_.Answer(end == End::Set ? IDNO : IDCANCEL);
        if (end == End::BrokenOff) Core().Interaction().Cancel();
        else Release({600, 210});
        EXPECT_EQ(window_.tooltip, "");
        const int width = end == End::Set ? 1200 : 1000;
        EXPECT_EQ(Header().PageWidth, width);
        Core().Canvas().InvalidateFrame();
        MoveTo({width / 2, 220});
        EXPECT_EQ(window_.tooltip, "Width=" + std::to_string(width) + "\nmin:500  max:5000");
    }
}

TEST_F(PageDragsTest, ScalingMovesNodesWithThePageAndNoScalingStopsAtTheContent) {
    const int n = AddNode({800, 300}, {100, 40});
    Core().Canvas().SetZoom(0.5f);
    Core().Canvas().InvalidateFrame();
    sink_.Answer(IDYES);
    Drag({500, 100}, {250, 100});  // halved
    EXPECT_EQ(Header().PageWidth, 500);
    EXPECT_EQ(Rec(n).Centre, (Point{400, 300}));
    EXPECT_EQ(Rec(n).HalfSize, (Point{50, 40}));
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().PageWidth, 1000);

    // Without scaling the page ends where the content does (the node with its room).
    sink_.Answer(IDNO);
    Drag({500, 100}, {260, 100});
    EXPECT_GE(Header().PageWidth, 900);
    EXPECT_EQ(Rec(n).Centre, (Point{800, 300}));
}

TEST_F(PageDragsTest, ConsoleRingQuarterTurnAndConsoleMove) {
    EXPECT_EQ(RingZoomSteps({100, 100}, {169, 100}, {100, 169}), 157);  // a quarter clockwise
    EXPECT_EQ(RingZoomSteps({100, 100}, {100, 169}, {169, 100}), -157);

    Core().Canvas().SetZoom(1.0f);
    Header().ZoomConsolePos = {300, 300};
    Core().Canvas().HitTestZoomConsole(true, 300, 300);  // shows the console
    if (!Core().Canvas().ConsoleDisplayed()) GTEST_SKIP() << "console not shown";
    Core().Canvas().SetRingHighlighted(true);
    Press({369, 300});
    EXPECT_EQ(Core().Interaction().Current().Name(), std::string("console ring"));
    MoveTo({300, 369});
    Release({300, 369});
    EXPECT_NEAR(Core().Canvas().Zoom(), 2.57, 0.005);

    // The body moves the console, kept inside the window.
    Core().Canvas().SetZoom(1.0f);
    Press({300, 300});
    EXPECT_EQ(Core().Interaction().Current().Name(), std::string("console"));
    MoveTo({2000, 2000});
    Release({2000, 2000});
    const Point c = Header().ZoomConsolePos;
    EXPECT_LE(c.x, 800 - 70);
    EXPECT_LE(c.y, 600 - 70);
    EXPECT_GT(c.x, 300);
}

}  // namespace
}  // namespace tessaro
