// The shape editor's model: opening, closing, the undo history, block queries and the point
// and block commands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "editors/ObjectEditor.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A block through the drawing points given (straight segments, control points a third of the
// way), closed and terminated.
std::vector<Point> BlockThrough(std::vector<Point> corners) {
    std::vector<Point> out{corners[0]};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point a = corners[i], b = corners[(i + 1) % corners.size()];
        out.push_back({a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3});
        out.push_back({a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3});
        out.push_back(b);
    }
    out.push_back(corners[0]);
    out.push_back(corners[0]);
    return out;
}

class ObjectEditorTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppProfile(Profile::InMemory()); }
    void TearDown() override { SetAppProfile(Profile::InMemory()); }

    // An opened editor holding the blocks, one after another.
    void Load(std::initializer_list<std::vector<Point>> blocks) {
        ed.PointCount = 0;
        for (const auto& b : blocks)
            for (const Point& p : b) ed.Points[static_cast<std::size_t>(ed.PointCount++)] = p;
        ed.Open();
    }
    std::vector<Point> Pts() const { return {ed.Points.begin(), ed.Points.begin() + ed.PointCount}; }

    ObjectEditor ed;
    test::ScopedRecordingSink sink;
};

TEST_F(ObjectEditorTest, OpensWithTheTeardropOrItsOwnPointsAndTheProfileSettings) {
    AppProfile().WriteInt("ObjEdit", "Futosa", 4);
    AppProfile().WriteInt("ObjEdit", "PosR", 99);  // held to 3..10
    AppProfile().WriteInt("ObjEdit", "Expand", 2);
    AppProfile().WriteString("ObjEdit", "refLine", "255");
    ed.Open();
    EXPECT_THAT(Pts(), ElementsAre(Point{500, 500}, Point{600, 600}, Point{400, 600}, Point{500, 500}, Point{500, 500},
                                   Point{500, 500}));
    EXPECT_EQ(ed.CurrentPoint, 0);
    EXPECT_EQ(ed.Selected[0], 1);
    EXPECT_EQ(ed.SelectedBlock, -1);
    EXPECT_EQ(ed.LineWidth, 4);
    EXPECT_EQ(ed.PointSize, 10);
    EXPECT_EQ(ed.Expand, ExpandMode::Height);
    EXPECT_EQ(ed.LineColor, 255);

    const auto square = BlockThrough({{100, 100}, {200, 100}, {200, 200}});
    Load({square});
    EXPECT_EQ(Pts(), square);
    EXPECT_EQ(ed.CountBlocks(), 1);
}

TEST_F(ObjectEditorTest, BlockQueriesCountOnlyTerminatedBlocks) {
    const auto a = BlockThrough({{100, 100}, {200, 100}, {200, 200}});
    auto b = BlockThrough({{500, 500}, {600, 500}, {600, 600}});
    b.pop_back();  // the last block lacks one terminator point
    Load({a, b});
    EXPECT_EQ(ed.CountBlocks(), 1);
    EXPECT_TRUE(ed.IsPointIndex(8));
    EXPECT_FALSE(ed.IsPointIndex(9));  // the closing point starts the terminator
    EXPECT_FALSE(ed.IsPointIndex(14));  // outside any complete block
    EXPECT_EQ(ed.BlockIndexOfStart(0), 0);
    EXPECT_EQ(ed.BlockIndexOfStart(13), -1);
    EXPECT_EQ(ed.BlockLastControl(0), 8);
    EXPECT_TRUE(ed.GetBlockPoints(-1).empty());
    EXPECT_EQ(ed.GetBlockPoints(0), a);
}

TEST_F(ObjectEditorTest, NamesAreMeasuredInBytesUpToTwenty) {
    const std::string twenty = *sjis::FromUtf8("あいうえおかきくけこ");  // ten double-byte characters
    ASSERT_EQ(twenty.size(), 20u);
    EXPECT_TRUE(ed.AcceptName(twenty));
    EXPECT_EQ(ed.Name, twenty);
    EXPECT_FALSE(ed.AcceptName(twenty + "a"));
    EXPECT_TRUE(sink.ShowedId(30315));
    EXPECT_EQ(sink.last().text.rfind("最大長 20バイト\n", 0), 0u);
    EXPECT_FALSE(ed.AcceptName(""));
    EXPECT_TRUE(sink.ShowedId(30311));
    EXPECT_EQ(ed.Name, twenty);
}

TEST_F(ObjectEditorTest, ANameIsRefusedForACharacterItCannotHoldOrASlash) {
    // A character Shift-JIS cannot hold is a character problem, shown with the character.
    sink.Clear();
    EXPECT_FALSE(ed.AcceptNameText("ab😀c"));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.last().text, std::string("😀\n") + MessageText(30319));
    // The name becomes the exported file's name: a "/" would make it a path.
    sink.Clear();
    EXPECT_FALSE(ed.AcceptNameText("a/b"));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.last().text, std::string("/\n") + MessageText(30316));
    EXPECT_TRUE(ed.AcceptNameText("リボン"));
    EXPECT_EQ(ed.Name, *sjis::FromUtf8("リボン"));
}

TEST_F(ObjectEditorTest, UndoKeepsNineStepsAndAnyNewStepClearsRedo) {
    ed.Open();
    std::vector<std::vector<Point>> states;
    for (int k = 0; k < 10; ++k) {
        states.push_back(Pts());
        ed.SaveEditorUndo();
        ed.Points[1].x = 700 + k;
    }
    EXPECT_EQ(ed.UndoCount(), 9);
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(ed.StepEditorUndo(true));
    EXPECT_FALSE(ed.StepEditorUndo(true));
    EXPECT_EQ(Pts(), states[1]);  // the state before the second edit
    EXPECT_EQ(ed.RedoCount(), 9);
    EXPECT_TRUE(ed.StepEditorUndo(false));
    EXPECT_EQ(Pts(), states[2]);
    ed.SaveEditorUndo();
    EXPECT_EQ(ed.RedoCount(), 0);
    EXPECT_FALSE(ed.StepEditorUndo(false));
}

TEST_F(ObjectEditorTest, UndoToAShorterListClearsSelectionsPastItsEnd) {
    Load({BlockThrough({{100, 100}, {200, 100}, {200, 200}})});
    ed.AddStockBlock(StockBlock::Square);
    ed.SelectAll();
    ed.CurrentPoint = 20;
    ed.SelectedBlock = 1;
    ASSERT_TRUE(ed.StepEditorUndo(true));
    EXPECT_EQ(ed.PointCount, 12);
    EXPECT_EQ(ed.CurrentPoint, -1);
    EXPECT_EQ(ed.SelectedBlock, -1);
    EXPECT_EQ(ed.Selected[11], 1);
    EXPECT_EQ(ed.Selected[12], 0);
}

TEST_F(ObjectEditorTest, CancelAsksOnlyAfterRecordedSteps) {
    ed.Open();
    ed.SetPaletteEntry(0, 0x123456);  // no undo step
    EXPECT_EQ(ed.AskCancel(), IDCANCEL);
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(AppProfile().GetString("ObjEdit", "refMen1", ""), std::to_string(0x123456));
    ed.MovePointsByKey(1, 0, false);  // no undo step either
    EXPECT_EQ(ed.AskCancel(), IDCANCEL);
    ed.FlipShape(true);
    for (auto [answer, result] : {std::pair{IDYES, IDOK}, {IDNO, IDCANCEL}, {IDCANCEL, 0}}) {
        sink.Answer(answer);
        EXPECT_EQ(ed.AskCancel(), result);
    }
    EXPECT_TRUE(sink.ShowedId(30113));
}

TEST_F(ObjectEditorTest, InsertingPointsAfterAndBeforeKeepsBlocksClosed) {
    const auto square = BlockThrough({{100, 100}, {400, 100}, {400, 400}, {100, 400}});
    // After the last control point: the new points lie between it and the closing point.
    Load({square});
    ed.CurrentPoint = 11;
    ed.InsertSegmentPoints(true);
    EXPECT_EQ(ed.PointCount, 18);
    const Point last = square[11], close = square[12];
    EXPECT_EQ(ed.Points[12], (Point{last.x + (close.x - last.x) / 4, last.y + (close.y - last.y) / 4}));
    EXPECT_EQ(ed.Points[15], close);
    EXPECT_EQ(ed.CountBlocks(), 1);
    EXPECT_EQ(ed.CurrentPoint, 11);

    // Before a block start: inserted before the closing point, R, 75 %, 50 %, 25 %, closing.
    Load({square});
    ed.CurrentPoint = 0;
    ed.InsertSegmentPoints(false);
    EXPECT_EQ(ed.PointCount, 18);
    const Point r = square[11], c = square[0];
    EXPECT_EQ(ed.Points[11], r);
    EXPECT_EQ(ed.Points[12], (Point{c.x + (r.x - c.x) * 3 / 4, c.y + (r.y - c.y) * 3 / 4}));
    EXPECT_EQ(ed.Points[14], (Point{c.x + (r.x - c.x) / 4, c.y + (r.y - c.y) / 4}));
    EXPECT_EQ(ed.Points[15], c);
    EXPECT_EQ(ed.CountBlocks(), 1);

    // Refusals: no current point, too many points.
    ed.CurrentPoint = -1;
    ed.InsertSegmentPoints(true);
    EXPECT_TRUE(sink.ShowedId(30044));
    ed.CurrentPoint = 0;
    ed.PointCount = 238;
    const int undo = ed.UndoCount();
    ed.InsertSegmentPoints(true);
    EXPECT_TRUE(sink.ShowedId(30039));
    EXPECT_EQ(ed.UndoCount(), undo);
}

TEST_F(ObjectEditorTest, DeletingDrawingPointsRebuildsEachBlock) {
    const auto square = BlockThrough({{100, 100}, {400, 100}, {400, 400}, {100, 400}});
    Load({square});
    // Deleting the start: the next drawing point becomes the start and the block stays closed.
    ed.Selected.fill(0);
    ed.Selected[0] = 1;
    ed.CurrentPoint = 0;
    ed.DeleteDrawingPoints();
    EXPECT_EQ(ed.PointCount, 12);
    EXPECT_EQ(ed.Points[0], (Point{400, 100}));
    EXPECT_EQ(ed.Points[1], square[4]);
    EXPECT_EQ(ed.Points[8], square[2]);  // the deleted start's incoming control closes the merged segment
    EXPECT_THAT(std::vector<Point>(ed.Points.begin() + 9, ed.Points.begin() + 12),
                ElementsAre(Point{400, 100}, Point{400, 100}, Point{400, 100}));
    EXPECT_EQ(ed.CountBlocks(), 1);

    // A block that would keep no drawing point is refused and nothing changes.
    Load({square});
    for (int i : {0, 3, 6, 9}) ed.Selected[static_cast<std::size_t>(i)] = 1;
    const auto before = Pts();
    ed.DeleteDrawingPoints();
    EXPECT_TRUE(sink.ShowedId(30046));
    EXPECT_EQ(Pts(), before);
    EXPECT_EQ(ed.UndoCount(), 0);
}

TEST_F(ObjectEditorTest, DeletingAndReorderingBlocksMovesTheirFillIndices) {
    const auto a = BlockThrough({{100, 100}, {200, 100}, {200, 200}});
    const auto b = BlockThrough({{300, 300}, {400, 300}, {400, 400}});
    const auto c = BlockThrough({{600, 600}, {700, 600}, {700, 700}});
    Load({a, b, c});
    ed.BlockFill[0] = 1, ed.BlockFill[1] = 2, ed.BlockFill[2] = 3;
    ed.SelectedBlock = 1;
    ed.DeleteKey();
    EXPECT_EQ(ed.CountBlocks(), 2);
    EXPECT_EQ(ed.GetBlockPoints(1), c);
    EXPECT_EQ(ed.BlockFill[0], 1);
    EXPECT_EQ(ed.BlockFill[1], 3);
    EXPECT_EQ(ed.SelectedBlock, -1);
    EXPECT_EQ(ed.CurrentPoint, -1);

    ed.SelectedBlock = 0;
    ed.MoveBlockToEnd(true);
    EXPECT_EQ(ed.GetBlockPoints(1), a);
    EXPECT_EQ(ed.BlockFill[0], 3);
    EXPECT_EQ(ed.BlockFill[1], 1);

    // The only block is never deleted.
    Load({a});
    ed.SelectedBlock = 0;
    ed.DeleteSelectedBlock();
    EXPECT_EQ(ed.CountBlocks(), 1);
}

TEST_F(ObjectEditorTest, PastedBlockLiesThreeUnitsOffAndStopsAt999) {
    const auto edge = BlockThrough({{100, 100}, {998, 100}, {998, 997}});
    Load({edge});
    ed.BlockFill[0] = 5;
    ed.SelectedBlock = 0;
    ed.CopyBlock();
    ed.PasteBlock();
    ASSERT_EQ(ed.CountBlocks(), 2);
    const auto pasted = ed.GetBlockPoints(1);
    EXPECT_EQ(pasted[0], (Point{103, 103}));
    EXPECT_EQ(pasted[3], (Point{999, 103}));
    EXPECT_EQ(pasted[6], (Point{999, 999}));
    EXPECT_EQ(ed.BlockFill[1], 5);
    EXPECT_EQ(ed.SelectedBlock, 1);
    EXPECT_EQ(ed.CurrentPoint, 12);
}

TEST_F(ObjectEditorTest, AddingBlocksRespectsThe30BlockAnd240PointLimits) {
    Load({BlockThrough({{100, 100}, {200, 100}, {200, 200}})});
    ed.AddStockBlock(StockBlock::Minimal);
    EXPECT_THAT(ed.GetBlockPoints(1), ElementsAre(Point{200, 100}, Point{300, 200}, Point{100, 200}, Point{200, 100},
                                                  Point{200, 100}, Point{200, 100}));
    EXPECT_EQ(ed.CurrentPoint, 13);  // the new block's first control point
    while (ed.CountBlocks() < 30) ed.AddStockBlock(StockBlock::Minimal);
    const int undo = ed.UndoCount();
    ed.AddStockBlock(StockBlock::Minimal);
    EXPECT_TRUE(sink.ShowedId(30326));
    EXPECT_EQ(ed.CountBlocks(), 30);
    EXPECT_EQ(ed.UndoCount(), undo);

    Load({BlockThrough({{100, 100}, {200, 100}, {200, 200}})});
    ed.PointCount = 0;
    while (ed.PointCount + 15 < 240) ed.AddStockBlock(StockBlock::Square);
    ASSERT_EQ(ed.PointCount, 225);
    ed.AddStockBlock(StockBlock::Ellipse);
    EXPECT_EQ(ed.PointCount, 240);
    ed.AddStockBlock(StockBlock::Minimal);
    EXPECT_TRUE(sink.ShowedId(30073));
    EXPECT_EQ(sink.last().text.rfind("246 >= 240(max)\n", 0), 0u);
}

TEST_F(ObjectEditorTest, TabWalksDrawingAndControlPointsSkippingTerminators) {
    const auto a = BlockThrough({{100, 100}, {200, 100}, {200, 200}});
    const auto b = BlockThrough({{500, 500}, {600, 500}, {600, 600}});
    Load({a, b});
    ed.CurrentPoint = 8;  // last control point of block 0
    ed.NextPoint();
    EXPECT_EQ(ed.CurrentPoint, 12);  // start of block 1, the terminator skipped
    EXPECT_TRUE(ed.PointButtonsEnabled);
    ed.CurrentPoint = 20;  // last control point of the last block
    ed.NextPoint();
    EXPECT_EQ(ed.CurrentPoint, 0);
    ed.PreviousPoint();
    EXPECT_EQ(ed.CurrentPoint, 20);
    EXPECT_FALSE(ed.PointButtonsEnabled);  // a control point
    ed.CurrentPoint = 12;
    ed.PreviousPoint();
    EXPECT_EQ(ed.CurrentPoint, 8);
}

TEST_F(ObjectEditorTest, AlignCommandsMoveTheSelectionAndCarryTerminators) {
    const auto a = BlockThrough({{100, 100}, {300, 150}, {200, 400}});
    Load({a});
    ed.Selected.fill(0);
    ed.Selected[0] = ed.Selected[3] = 1;
    ed.CurrentPoint = 3;
    ed.AlignToCurrentPoint(true);  // y of the selection := y of the current point
    EXPECT_EQ(ed.Points[0], (Point{100, 150}));
    EXPECT_EQ(ed.Points[10], (Point{100, 150}));  // terminator follows the start
    EXPECT_EQ(ed.CountBlocks(), 1);

    // Straight line: points between the two extremes go onto the line between them.
    Load({a});
    ed.Selected.fill(0);
    for (int i : {0, 3, 6}) ed.Selected[static_cast<std::size_t>(i)] = 1;
    ed.AlignOnStraightLine();  // wider than high? 100..300 x 100..400: along y
    const Point lo = a[0], hi = a[6], mid = ed.Points[3];
    // The middle point lies on the segment from (100,100) to (200,400).
    EXPECT_NEAR((mid.x - lo.x) * (hi.y - lo.y) - (mid.y - lo.y) * (hi.x - lo.x), 0, 400);
    EXPECT_EQ(ed.Points[0], lo);
    EXPECT_EQ(ed.Points[6], hi);
}

TEST_F(ObjectEditorTest, ArrowKeysMoveSelectedPointsWithinTheGridWithoutUndo) {
    Load({BlockThrough({{5, 100}, {200, 100}, {200, 200}})});
    ed.Selected.fill(0);
    ed.Selected[0] = 1;
    ed.CurrentPoint = 0;
    ed.MovePointsByKey(-1, 0, false);
    EXPECT_EQ(ed.Points[0], (Point{0, 100}));
    EXPECT_EQ(ed.Points[11], (Point{0, 100}));
    ed.MovePointsByKey(0, 1, true);
    EXPECT_EQ(ed.Points[0], (Point{0, 101}));
    EXPECT_EQ(ed.UndoCount(), 0);
}

}  // namespace
}  // namespace tessaro
