// Shape transforms of the editor: flips, quarter turns, fitting, step and ratio scaling, the
// circle arrangement, and block resizing and rotation.
#include <gtest/gtest.h>

#include <vector>

#include "editors/ObjectEditor.h"
#include "platform/Profile.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

class ShapeTransformsTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppProfile(Profile::InMemory()); }

    void Load(const std::vector<Point>& pts) {
        ed.PointCount = static_cast<int>(pts.size());
        std::copy(pts.begin(), pts.end(), ed.Points.begin());
        ed.Open();
        ed.CanvasRect = {0, 0, 999, 999};  // one pixel per grid unit
    }
    std::vector<Point> Pts() const { return {ed.Points.begin(), ed.Points.begin() + ed.PointCount}; }

    ObjectEditor ed;
    test::ScopedRecordingSink sink;
};

// One straight-edged block through (100,100) (201,100) (201,300) (100,300).
const std::vector<Point> kBox{{100, 100}, {134, 100}, {167, 100}, {201, 100}, {201, 166}, {201, 233},
                              {201, 300}, {167, 300}, {134, 300}, {100, 300}, {100, 233}, {100, 166},
                              {100, 100}, {100, 100}, {100, 100}};

TEST_F(ShapeTransformsTest, HorizontalFlipOfABlockMirrorsAboutItsHalvedMiddle) {
    Load(kBox);
    ed.SelectedBlock = 0;
    ed.FlipShape(true);
    EXPECT_EQ(ed.Points[0].x, 200);
    EXPECT_EQ(ed.Points[3].x, 99);
    EXPECT_EQ(ed.Points[12].x, 200);
    EXPECT_EQ(ed.Points[4].y, 166);
    // The whole shape flips about the grid: 999 - y.
    ed.SelectedBlock = -1;
    ed.FlipShape(false);
    EXPECT_EQ(ed.Points[0].y, 899);
    EXPECT_EQ(ed.UndoCount(), 2);
}

TEST_F(ShapeTransformsTest, QuarterTurnsReturnToTheStart) {
    const std::vector<Point> square{{100, 100}, {200, 100}, {300, 100}, {300, 300}, {300, 300}, {300, 300},
                                    {300, 300}, {100, 300}, {100, 300}, {100, 100}, {100, 100}, {100, 100}};
    Load(square);
    ed.SelectedBlock = 0;
    ed.RotateShapeQuarter(90);
    EXPECT_EQ(ed.Points[0], (Point{300, 100}));
    for (int k = 0; k < 3; ++k) ed.RotateShapeQuarter(90);
    EXPECT_EQ(Pts(), square);
    Load(kBox);
    ed.RotateShapeQuarter(90);
    EXPECT_EQ(ed.Points[0], (Point{899, 100}));
    ed.RotateShapeQuarter(270);
    EXPECT_EQ(Pts(), kBox);
    ed.RotateShapeQuarter(180);
    EXPECT_EQ(ed.Points[0], (Point{899, 899}));
}

TEST_F(ShapeTransformsTest, FitStretchesOverTheGridAndTakesNoStepWhenNothingChanges) {
    Load(kBox);
    ed.FitShapeToGrid(ExpandMode::Width);
    EXPECT_EQ(ed.Points[0], (Point{0, 100}));
    EXPECT_EQ(ed.Points[3], (Point{999, 100}));
    ed.FitShapeToGrid(ExpandMode::Whole);
    EXPECT_EQ(ed.Points[6], (Point{999, 999}));
    const int undo = ed.UndoCount();
    ed.FitShapeToGrid(ExpandMode::Whole);
    EXPECT_EQ(ed.UndoCount(), undo);

    // A shape without height keeps its y and still stretches in x.
    Load({{100, 500}, {200, 500}, {300, 500}, {100, 500}, {100, 500}, {100, 500}});
    ed.FitShapeToGrid(ExpandMode::Whole);
    EXPECT_EQ(ed.Points[2], (Point{999, 500}));
}

TEST_F(ShapeTransformsTest, StepGrowthStopsAt999AndRatioScalingDoesNotClamp) {
    Load({{500, 500}, {995, 500}, {500, 995}, {500, 500}, {500, 500}, {500, 500}});
    ed.ScaleByStep(ExpandMode::Whole, true);
    EXPECT_EQ(ed.Points[1].x, 999);  // 747 + trunc(248 x 1.1) = 1019, held to 999
    EXPECT_EQ(ed.Points[2].y, 999);
    Load({{500, 500}, {995, 500}, {500, 995}, {500, 500}, {500, 500}, {500, 500}});
    ed.ScaleShapeByRatio(9.9f, 1.0f);
    EXPECT_GT(ed.Points[1].x, 999);
    EXPECT_LT(ed.Points[0].x, 0);
    // Width-only growth leaves y alone.
    Load(kBox);
    ed.ScaleByStep(ExpandMode::Width, false);
    EXPECT_EQ(ed.Points[6].y, 300);
    EXPECT_EQ(ed.Points[3].x, 150 + static_cast<int>(51 * 0.9f));
}

TEST_F(ShapeTransformsTest, RatioTextsAreAcceptedStrictlyBetweenZeroAndTen) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"0", false}, {"10", false}, {"abc", false}, {"-1", false}, {"", false},
                 {"0.01", true}, {"9.99", true}, {" 2.5", true}, {"1.5x", true}};
    for (const Case& c : cases) {
        sink.Clear();
        const auto r = AcceptRatioText(c.text);
        EXPECT_EQ(r.has_value(), c.accepted) << c.text;
        EXPECT_EQ(sink.ShowedId(30074), !c.accepted) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(sink.last().text.rfind(std::string(c.text) + "\n", 0), 0u);
        }
    }
    EXPECT_FLOAT_EQ(*AcceptRatioText("0.01"), 0.01f);
}

TEST_F(ShapeTransformsTest, OneSegmentBlockOnACircleStartsAtTheTop) {
    Load({{400, 400}, {600, 400}, {500, 600}, {400, 400}, {400, 400}, {400, 400}});
    ed.SelectedBlock = 0;
    ed.ArrangeBlockOnCircle();
    // Centre (500, 500) of the pixel box; radius = the farthest point, trunc(sqrt(100^2+100^2)) = 141.
    EXPECT_EQ(ed.Points[0], (Point{500, 359}));
    EXPECT_EQ(ed.Points[3], ed.Points[0]);
    EXPECT_EQ(ed.Points[5], ed.Points[0]);
    // 120 and 240 degrees further clockwise on the screen.
    EXPECT_GT(ed.Points[1].x, 500);
    EXPECT_GT(ed.Points[1].y, 500);
    EXPECT_LT(ed.Points[2].x, 500);
    EXPECT_EQ(ed.Points[1].y, ed.Points[2].y);
}

TEST_F(ShapeTransformsTest, ResizingScalesOnlyAxesWithExtent) {
    // A vertical line block: no width, so a corner drag scales its height only (no division
    // by zero, no coordinates at the end of the int range).
    Load({{300, 100}, {300, 200}, {300, 300}, {300, 400}, {300, 300}, {300, 200}, {300, 100}, {300, 100}, {300, 100}});
    ed.SelectedBlock = 0;
    ed.ResizeSelectedBlock(2, Rect{300, 100, 400, 700});
    EXPECT_EQ(ed.Points[0], (Point{300, 100}));
    EXPECT_EQ(ed.Points[3], (Point{300, 700}));
    EXPECT_EQ(ed.Points[8], (Point{300, 100}));

    Load(kBox);
    ed.SelectedBlock = 0;
    ed.ResizeSelectedBlock(0, Rect{0, 0, 201, 300});  // top-left dragged: the bottom-right stays
    EXPECT_EQ(ed.Points[6], (Point{201, 300}));
    EXPECT_EQ(ed.Points[0], (Point{0, 0}));
    EXPECT_EQ(ed.Points[14], (Point{0, 0}));
}

}  // namespace
}  // namespace tessaro
