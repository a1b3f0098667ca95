// The table engine: geometry, insertion, hit tests, border and frame drags, cell operations,
// fitting rows to texts, drawing, and a table surviving a save and reopen unchanged.
#include "diagram/CTableSub.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentFile.h"
#include "app/DocumentStream.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

// Every byte 8 pixels wide, lines 16 high: the rules, not the fonts.
class FixedMeasurer : public TextMeasurer {
public:
    bool SelectFont(const FontSpec&) override { return true; }
    int TextWidth(std::string_view s) override { return static_cast<int>(s.size()) * 8; }
    int LineHeight() override { return lineHeight; }
    int lineHeight = 16;
};

// What the engine asked of the canvas, in order.
class RecordingHost : public TableEditHost {
public:
    void SaveUndoSnapshot() override { calls += "S"; }
    void DeselectObjects() override { calls += "D"; }
    void OffsetSelectedObjects(int dx, int dy) override { calls += "O"; }
    void Redraw() override { calls += "R"; }
    void MarkModified() override { calls += "M"; }
    void UpdateStatusBar() override { calls += "U"; }
    void ShowPropertiesFor(int focused) override { calls += "P"; }
    void RefreshThumbnail(int page) override { thumbnails.push_back(page); }
    std::string calls;
    std::vector<int> thumbnails;
};

std::string Sj(const char* utf8) { return sjis::FromUtf8(utf8).value(); }

struct Fixture {
    std::unique_ptr<DocumentData> data = std::make_unique<DocumentData>();
    TableWorkArray work = TableWorkArray(kTableArraySize);
    RecordingHost host;
    CTableSub engine;

    Fixture() {
        data->ResetToNewDocument();
        data->DocumentHeader.PageCount = 2;
        data->DocumentHeader.PageWidth = 1000;
        data->DocumentHeader.PageHeight = 1000;
    }
    TableDocument Doc(double zoom = 1.0, int page = 0) {
        TableDocument d;
        d.data = data.get();
        d.work = work;
        d.zoom = zoom;
        d.currentPage = page;
        d.host = &host;
        return d;
    }
    // A table by dragging, then its boundaries as a canvas paint stores them.
    int Insert(Rect r, int kind = kInsertTablePlain, int page = 0) {
        TableDocument d = Doc(1.0, page);
        EXPECT_EQ(engine.InsertTable(d, kind, r.left, r.top, r.right, r.bottom), 1);
        const int t = data->DocumentHeader.TableCount - 1;
        Store(t);
        host.calls.clear();
        return t;
    }
    void Store(int t, double zoom = 1.0) {
        const TableGeometry g = ComputeTableGeometry(Table(t), zoom);
        work[static_cast<std::size_t>(t)].ColumnX = g.x;
        work[static_cast<std::size_t>(t)].RowY = g.y;
        const Rect& r = g.rect;
        work[static_cast<std::size_t>(t)].Handles = {Point{r.left, r.top}, Point{r.right, r.top},
                                                     Point{r.right, r.bottom}, Point{r.left, r.bottom},
                                                     Point{(r.left + r.right) / 2, r.top}, Point{r.right, (r.top + r.bottom) / 2},
                                                     Point{(r.left + r.right) / 2, r.bottom}, Point{r.left, (r.top + r.bottom) / 2}};
    }
    TableRecord& Table(int t) { return data->TableArray[static_cast<std::size_t>(t)]; }
    void Range(int t, int c1, int r1, int c2, int r2) {
        engine.RangeTable = t;
        engine.RangeFirstColumn = c1;
        engine.RangeFirstRow = r1;
        engine.RangeLastColumn = c2;
        engine.RangeLastRow = r2;
    }
};

std::vector<int> Shares(const std::array<std::int32_t, 20>& s, int n) { return std::vector<int>(s.begin(), s.begin() + n); }

// ---- geometry ------------------------------------------------------------------------------

TEST(TableGeometry, BoundariesFallOnWholePercents) {
    struct Case {
        std::vector<int> widths;
        int width;
        double zoom;
        std::vector<int> inner;  // boundaries 1 .. n-1, relative to the left edge
    };
    const Case cases[] = {
        {{334, 333, 333}, 300, 1.0, {99, 198}},  // 33 % and 66 %, not 100 and 200
        {{250, 250, 250, 250}, 100, 1.0, {25, 50, 75}},
        {{148, 142, 142, 142, 142, 142, 142}, 300, 1.0, {42, 87, 129, 171, 213, 255}},
        {{500, 500}, 300, 0.5, {75}},
    };
    for (const Case& c : cases) {
        TableRecord t;
        t.Rect = {10, 0, 10 + c.width, 100};
        t.Columns = static_cast<int>(c.widths.size());
        t.Rows = 1;
        for (std::size_t k = 0; k < c.widths.size(); ++k) t.ColumnWidths[k] = c.widths[k];
        const TableGeometry g = ComputeTableGeometry(t, c.zoom);
        const int left = static_cast<int>(10 * c.zoom);
        EXPECT_EQ(g.x[0], left);
        EXPECT_EQ(g.x[static_cast<std::size_t>(t.Columns)], left + static_cast<int>(c.width * c.zoom));
        for (std::size_t k = 0; k < c.inner.size(); ++k)
            EXPECT_EQ(g.x[k + 1] - left, c.inner[k]) << "boundary " << k + 1 << " of " << c.widths.size();
    }
}

TEST(TableGeometry, DamagedSharesAndCountsStayInTheGrid) {
    TableRecord t;
    t.Rect = {0, 0, 2000000000, 100};
    t.Columns = 99;
    t.Rows = -3;
    t.ColumnWidths.fill(2000000000);
    const TableGeometry g = ComputeTableGeometry(t, 4.0);
    EXPECT_EQ(g.columns, 20);
    EXPECT_EQ(g.rows, 1);
    for (int x : g.x) EXPECT_LE(std::abs(x), 1 << 24);
}

TEST(TableGeometry, MergedBlockWalksItsRowAndColumn) {
    TableRecord t;
    t.Columns = 4;
    t.Rows = 4;
    t.Cells.fill(MakeDefaultTableCell());
    // Block of columns 1..2, rows 1..3.
    for (int r = 1; r <= 3; ++r) t.Cell(1, r).RightColor = -1;
    for (int c = 1; c <= 2; ++c) t.Cell(c, 1).BottomColor = t.Cell(c, 2).BottomColor = -1;
    EXPECT_EQ(GetMergedCellSpan(t, 2, 2), (CellSpan{1, 1, 2, 3}));
    EXPECT_EQ(GetMergedCellSpan(t, 1, 1), (CellSpan{1, 1, 2, 3}));
    EXPECT_EQ(GetMergedCellSpan(t, 0, 0), (CellSpan{0, 0, 0, 0}));
    // The last column's missing right line joins nothing.
    t.Cell(3, 0).RightColor = -1;
    EXPECT_EQ(GetMergedCellSpan(t, 3, 0), (CellSpan{3, 0, 3, 0}));
}

TEST(TableGeometry, SelectedCellsAreShownDarker) {
    EXPECT_EQ(SelectedCellColor(0xFFFFFF), 0xBFBFBFu);
    EXPECT_EQ(SelectedCellColor(-1), 0x808080u);
    EXPECT_EQ(SelectedCellColor(0), 0x808080u);
    EXPECT_EQ(SelectedCellColor(0x203040), 0x000000u);
}

// ---- cell texts ----------------------------------------------------------------------------

TEST(CellText, WrapsAtLineFeedsAndWidth) {
    FixedMeasurer m;
    const CellTextLines a = WrapCellText(m, "abcdef\nxy\n", 32);  // 4 bytes a line
    EXPECT_EQ(a.lines, (std::vector<std::string>{"abcd", "ef", "xy", ""}));
    EXPECT_EQ(a.widths, (std::vector<int>{32, 16, 16, 0}));
    // A double-byte character is never split; one wider than the cell still takes a line.
    const std::string kanji = Sj("日本語");
    const CellTextLines b = WrapCellText(m, kanji, 8);
    ASSERT_EQ(b.lines.size(), 3u);
    EXPECT_EQ(b.lines[1], kanji.substr(2, 2));
}

TEST(CellText, PlacementByAlignmentAndOverflow) {
    CellTextLines t;
    t.lineHeight = 10;
    t.lines = {"a", "b", "c", "d"};
    t.widths = {8, 8, 8, 8};
    const Rect inner{0, 0, 100, 60};
    struct Case {
        int alignH, alignV, spacing;
        std::vector<int> ys;
        std::string first;
        int x;
    };
    const Case cases[] = {
        {0, 0, 5, {0, 15, 30, 45}, "a", 0},      // fits (55 of 60): top
        {1, 1, 5, {2, 17, 32, 47}, "a", 46},     // centred both ways
        {2, 2, 5, {5, 20, 35, 50}, "a", 92},     // bottom right
        {0, 0, 15, {0, 25}, "a", 0},             // 85 > 60: two whole lines, from the top
        {0, 1, 15, {0, 25}, "b", 0},             // from line (4 - 2) / 2
        {0, 2, 15, {0, 25}, "c", 0},             // the last two
    };
    for (const Case& c : cases) {
        const auto placed = PlaceCellText(t, c.spacing, inner, c.alignH, c.alignV, 24);
        ASSERT_EQ(placed.size(), c.ys.size());
        EXPECT_EQ(placed[0].bytes, c.first);
        EXPECT_EQ(placed[0].at.x, c.x);
        for (std::size_t k = 0; k < c.ys.size(); ++k) EXPECT_EQ(placed[k].at.y, c.ys[k]);
    }
}

TEST(CellText, NoLineFitsShowsEllipsisAndNeverDividesByNothing) {
    CellTextLines t;
    t.lineHeight = 16;
    t.lines = {"abc"};
    t.widths = {24};
    for (const int spacing : {0, -16, -40}) {  // a pitch of 16, 0 and below
        const auto placed = PlaceCellText(t, spacing, Rect{0, 0, 50, 10}, 1, 1, 24);
        ASSERT_EQ(placed.size(), 1u) << spacing;
        EXPECT_EQ(placed[0].bytes, "...");
        EXPECT_TRUE(placed[0].ellipsis);
        EXPECT_EQ(placed[0].at, (Point{13, 0}));
    }
    // A line height of 0 with two lines that do not fit: no division either.
    t.lineHeight = 0;
    t.lines = {"a", "b"};
    t.widths = {8, 8};
    EXPECT_EQ(PlaceCellText(t, 0, Rect{0, 0, 50, -5}, 0, 0, 24).size(), 1u);
}

TEST(CellText, TheEllipsisOfALowCellShowsItsDotsInsideTheCell) {
    // A 20-pixel row with margins of 5 and a line 21 high (ascent 18): the dots, which stand
    // on the baseline, land in the middle of the row, not in the row below.
    struct Case {
        Rect block;
        int alignH;
        int ascent;
        Point at;
    };
    const Case cases[] = {
        {{100, 200, 140, 220}, 1, 18, {100 + 5 + (30 - 12) / 2, 200 + (20 + 1) / 2 - 18}},
        {{100, 200, 140, 220}, 0, 18, {105, 192}},
        {{100, 200, 140, 220}, 2, 18, {135 - 12, 192}},
        {{0, 0, 40, 6}, 0, 30, {5, (6 + 3) / 2 - 30}},    // lower than the margins
        {{0, 10, 40, 10}, 0, 5, {5, 10 + 0 - 5}},          // no height at all
    };
    for (const Case& c : cases) {
        const Rect inner{c.block.left + 5, c.block.top + 5, c.block.right - 5, c.block.bottom - 5};
        const Point at = PlaceCellEllipsis(c.block, inner, c.alignH, 12, c.ascent);
        EXPECT_EQ(at, c.at);
        // The baseline, under the dots, lies within the block.
        EXPECT_GE(at.y + c.ascent, c.block.top);
        EXPECT_LE(at.y + c.ascent, c.block.bottom);
    }
}

// ---- insertion -----------------------------------------------------------------------------

TEST(TableInsert, ClickAndDragGiveTheirGrids) {
    Fixture f;
    TableDocument d = f.Doc();
    ASSERT_EQ(f.engine.InsertTable(d, kInsertTablePlain, 300, 200, -1, -1), 1);
    const TableRecord& click = f.Table(0);
    EXPECT_EQ(click.Rect, (Rect{250, 160, 350, 240}));  // 100 x 80 centred on the click
    EXPECT_EQ(click.Columns, 4);
    EXPECT_EQ(click.Rows, 4);
    EXPECT_EQ(Shares(click.ColumnWidths, 4), (std::vector<int>{250, 250, 250, 250}));
    EXPECT_EQ(Shares(click.RowHeights, 4), (std::vector<int>{250, 250, 250, 250}));
    EXPECT_EQ(f.host.calls, "DSRMUP");  // deselect, snapshot, then the common refresh and the pane
    EXPECT_EQ(f.data->DocumentHeader.FocusedObject, kFocusedTableBase + 0);
    EXPECT_NE(f.work[0].Selected, 0);

    ASSERT_EQ(f.engine.InsertTable(d, kInsertTablePlain, 100, 100, 400, 200), 1);
    const TableRecord& drag = f.Table(1);
    EXPECT_EQ(drag.Columns, 7);
    EXPECT_EQ(Shares(drag.ColumnWidths, 7), (std::vector<int>{148, 142, 142, 142, 142, 142, 142}));
    EXPECT_EQ(drag.Rows, 5);
    EXPECT_EQ(Shares(drag.RowHeights, 5), (std::vector<int>{200, 200, 200, 200, 200}));
    EXPECT_EQ(f.work[0].Selected, 0);  // the earlier table lost its selection

    ASSERT_EQ(f.engine.InsertTable(d, kInsertTablePlain, 100, 100, 110, 110), 1);
    EXPECT_EQ(f.Table(2).Columns, 1);
    EXPECT_EQ(f.Table(2).RowHeights[0], 1000);
    EXPECT_EQ(f.data->DocumentHeader.TableCount, 3);
}

TEST(TableInsert, HeaderKindsShadeTheirFirstRowOrColumn) {
    Fixture f;
    const int row = f.Insert({0, 0, 200, 100}, kInsertTableHeaderRow);
    const int col = f.Insert({0, 0, 200, 100}, kInsertTableHeaderColumn);
    const int both = f.Insert({0, 0, 200, 100}, kInsertTableHeaderBoth);
    EXPECT_EQ(f.Table(row).Cell(3, 0).BackColor, kTableHeaderBackColor);
    EXPECT_EQ(f.Table(row).Cell(3, 0).BottomWidth, 2);
    EXPECT_EQ(f.Table(row).Cell(0, 1).BackColor, 0xFFFFFF);
    EXPECT_EQ(f.Table(col).Cell(0, 3).RightWidth, 2);
    EXPECT_EQ(f.Table(col).Cell(1, 0).BackColor, 0xFFFFFF);
    EXPECT_EQ(f.Table(both).Cell(0, 0).DiagonalColor, 0);
    EXPECT_EQ(f.Table(both).Cell(1, 0).DiagonalColor, -1);
    EXPECT_EQ(f.Table(row).Cell(0, 0).DiagonalColor, -1);
}

TEST(TableInsert, HundredTablesIsTheLimit) {
    Fixture f;
    f.data->DocumentHeader.TableCount = kMaxTables;
    test::ScopedRecordingSink sink;
    TableDocument d = f.Doc();
    EXPECT_EQ(f.engine.InsertTable(d, kInsertTablePlain, 300, 200, -1, -1), 0);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_TRUE(sink.ShowedId(kMsgTableLimit));
    EXPECT_EQ(sink.last().text.rfind("表の最大数 : 100個\n", 0), 0u);
    EXPECT_EQ(f.data->DocumentHeader.TableCount, kMaxTables);
    EXPECT_EQ(f.host.calls, "");  // no snapshot, nothing deselected
}

TEST(TableInsert, TablesStayOnThePage) {
    Fixture f;
    const int t = f.Insert({900, 950, 1100, 1010});
    EXPECT_EQ(f.Table(t).Rect, (Rect{800, 940, 1000, 1000}));
    f.Table(t).Rect = {-50, 10, 1500, 60};  // wider than the page
    TableDocument d = f.Doc();
    f.engine.ClampTableToPage(d, t);
    EXPECT_EQ(f.Table(t).Rect, (Rect{0, 10, 999, 60}));
}

// ---- hit tests -----------------------------------------------------------------------------

TEST(TableHitTest, FrameBordersCellsAndOverlap) {
    Fixture f;
    const int t = f.Insert({100, 100, 400, 200});  // 7 x 5
    f.work[static_cast<std::size_t>(t)].Selected = 0;
    TableDocument d = f.Doc();
    // Within 4 pixels of the frame of an unselected table: the table itself.
    TableHit h = f.engine.HitTestTable(d, 104, 150);
    EXPECT_EQ(h.table, t);
    EXPECT_EQ(h.onFrame, 1);
    EXPECT_EQ(f.engine.HitTestTable(d, 95, 150).table, -1);  // 5 away: nothing
    // Selected: the same point is a cell; a boundary is a border.
    f.work[static_cast<std::size_t>(t)].Selected = 1;
    h = f.engine.HitTestTable(d, 104, 150);
    EXPECT_EQ(h.onFrame, 0);
    EXPECT_EQ(h.column, 0);
    EXPECT_EQ(h.row, 2);
    h = f.engine.HitTestTable(d, f.work[0].ColumnX[2] + 3, 150);
    EXPECT_EQ(h.columnBorder, 1);
    h = f.engine.HitTestTable(d, 250, f.work[0].RowY[1] - 4);
    EXPECT_EQ(h.rowBorder, 0);
    // Another page: not there.
    EXPECT_EQ(f.engine.HitTestTable(f.Doc(1.0, 1), 250, 150).table, -1);
    // Of two overlapping tables the later one is hit first.
    const int later = f.Insert({200, 120, 500, 220});
    EXPECT_EQ(f.engine.HitTestTable(d, 300, 170).table, later);
}

TEST(TableHitTest, RangeBelongsToItsOwnTable) {
    Fixture f;
    const int a = f.Insert({100, 100, 260, 180});
    const int b = f.Insert({400, 100, 560, 180});
    f.Range(a, 1, 1, 2, 2);
    TableDocument d = f.Doc();
    EXPECT_TRUE(f.engine.HitIsInRange(f.engine.HitTestTable(d, 190, 135)));
    // The same column and row of the other table are not in the range.
    const TableHit other = f.engine.HitTestTable(d, 490, 135);
    ASSERT_EQ(other.table, b);
    EXPECT_EQ(other.column, 2);
    EXPECT_FALSE(f.engine.HitIsInRange(other));
    EXPECT_FALSE(f.engine.HitIsInRange(f.engine.HitTestTable(d, 110, 110)));
}

TEST(TableHitTest, HandlesOfSelectedTablesOfThePageOnly) {
    Fixture f;
    const int a = f.Insert({100, 100, 300, 200});
    const int b = f.Insert({100, 100, 300, 200});
    TableDocument d = f.Doc();
    // Both selected: the later wins, with the cursor kind of its handle.
    f.work[static_cast<std::size_t>(a)].Selected = 1;
    TableHandleHit h = f.engine.HitTestTableHandle(d, {304, 204});
    EXPECT_EQ(h.table, b);
    EXPECT_EQ(h.handle, 2);
    EXPECT_EQ(h.cursorKind, 0);
    EXPECT_EQ(f.engine.HitTestTableHandle(d, {305, 200}).table, -1);  // right edge of the box excluded
    EXPECT_EQ(f.engine.HitTestTableHandle(d, {200, 96}).cursorKind, 2);
    // An unselected table's handles are not there to grab, nor those of another page.
    f.work[static_cast<std::size_t>(b)].Selected = 0;
    EXPECT_EQ(f.engine.HitTestTableHandle(d, {300, 200}).table, a);
    f.Table(a).Page = 1;
    EXPECT_EQ(f.engine.HitTestTableHandle(d, {300, 200}).table, -1);
}

// ---- drags ---------------------------------------------------------------------------------

TEST(TableDrag, BorderDragResharesAndMovesTheEdge) {
    Fixture f;
    const int t = f.Insert({100, 100, 400, 200});  // 300 wide, 7 columns
    TableDocument d = f.Doc();
    // Two pixels or less: nothing, not even a snapshot.
    EXPECT_EQ(f.engine.EndTableBorderDrag(d, t, true, 0, 2), 0);
    EXPECT_EQ(f.engine.EndTableBorderDrag(d, t, true, 0, -2), 0);
    EXPECT_EQ(f.host.calls, "");

    ASSERT_EQ(f.engine.EndTableBorderDrag(d, t, true, 0, 60), 1);
    EXPECT_EQ(f.host.calls, "SRMU");
    EXPECT_EQ(f.Table(t).Rect.right, 460);
    // The other columns keep their pixels (45, 42, 42, 42, 42, 45 of 360), column 0 takes
    // the rest.
    EXPECT_EQ(Shares(f.Table(t).ColumnWidths, 7), (std::vector<int>{286, 125, 116, 116, 116, 116, 125}));

    // A border may come no closer than 10 pixels to its neighbours; the last one may reach
    // the page's edge.
    f.Store(t);
    const auto& x = f.work[static_cast<std::size_t>(t)].ColumnX;
    EXPECT_EQ(f.engine.TrackTableBorder(d, t, true, 1, 0), x[1] + 10);
    EXPECT_EQ(f.engine.TrackTableBorder(d, t, true, 1, 5000), x[3] - 10);
    EXPECT_EQ(f.engine.TrackTableBorder(d, t, true, 6, 5000), 1000);
}

TEST(TableDrag, ResizeKeepsTheMinimumAndCommitsInPageUnits) {
    Fixture f;
    const int t = f.Insert({100, 100, 400, 300});
    TableDocument d = f.Doc(2.0);
    // Bottom-right dragged past the top-left: 100 x 80 page units at zoom 2.
    EXPECT_EQ(f.engine.TrackTableResize(d, t, 2, {0, 0}), (Rect{200, 200, 400, 360}));
    // Off the page: the point stops at the page's edge.
    EXPECT_EQ(f.engine.TrackTableResize(d, t, 5, {9999, 0}).right, 2000);
    ASSERT_EQ(f.engine.EndTableResize(d, t, Rect{201, 203, 601, 405}), 1);
    EXPECT_EQ(f.Table(t).Rect, (Rect{100, 101, 300, 202}));
    EXPECT_EQ(f.engine.EndTableResize(d, t, Rect{}), 0);
}

TEST(TableDrag, OffsetMovesSelectedTablesToTheCurrentPage) {
    Fixture f;
    const int a = f.Insert({100, 100, 200, 200});
    const int b = f.Insert({100, 100, 200, 200}, kInsertTablePlain, 1);
    f.work[static_cast<std::size_t>(a)].Selected = 1;
    TableDocument d = f.Doc(2.0, 0);
    EXPECT_EQ(f.engine.OffsetSelection(d, {3, -3}, false), 0);  // the dead zone
    ASSERT_EQ(f.engine.OffsetSelection(d, {21, 1}, false), 1);
    EXPECT_EQ(f.Table(a).Rect, (Rect{110, 101, 210, 201}));  // 21 / 2 = 10; a 1-pixel nudge is 1
    EXPECT_EQ(f.Table(b).Page, 0);
    EXPECT_EQ(f.host.thumbnails, (std::vector<int>{1}));
    EXPECT_EQ(f.host.calls, "SORMU");
}

// ---- cells ---------------------------------------------------------------------------------

TEST(TableCells, MergeJoinsTextsAndRemovesInnerRules) {
    Fixture f;
    const int t = f.Insert({100, 100, 260, 180});  // 4 x 4
    TableRecord& r = f.Table(t);
    r.Cell(1, 1).SetText("A");
    r.Cell(2, 1).SetText("B");
    r.Cell(1, 2).SetText("C");
    r.Cell(2, 2).SetText("D");
    r.Cell(2, 2).DiagonalColor = 0;
    f.Range(t, 1, 1, 2, 2);
    TableDocument d = f.Doc();
    ASSERT_EQ(f.engine.MergeCells(d), 1);
    EXPECT_EQ(f.host.calls, "SRMU");
    EXPECT_EQ(r.Cell(1, 1).TextString(), "\nA\nB\nC\nD");
    EXPECT_EQ(r.Cell(2, 2).TextString(), "");
    EXPECT_EQ(r.Cell(1, 1).RightColor, -1);
    EXPECT_EQ(r.Cell(1, 1).BottomColor, -1);
    EXPECT_EQ(r.Cell(2, 2).RightColor, 0);   // the block's own edges stay
    EXPECT_EQ(r.Cell(2, 2).DiagonalColor, -1);
    EXPECT_EQ(GetMergedCellSpan(r, 2, 2), (CellSpan{1, 1, 2, 2}));
    // Merged texts are cut to what a cell holds, on a character boundary.
    r.Cell(0, 0).SetText(std::string(61, 'x'));
    r.Cell(0, 1).SetText(Sj("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ"));
    f.Range(t, 0, 0, 0, 1);
    f.engine.MergeCells(d);
    const std::string merged = r.Cell(0, 0).TextString();
    EXPECT_LE(merged.size(), 100u);
    EXPECT_EQ(merged.size(), 99u);  // "\n" + 61 + "\n" + 36 of the 37 bytes left: whole characters
}

TEST(TableCells, CopyAndPasteTexts) {
    Fixture f;
    const int t = f.Insert({0, 0, 160, 80});  // 4 x 4
    TableRecord& r = f.Table(t);
    r.Cell(0, 0).SetText("a");
    r.Cell(1, 0).SetText("b\nB");
    r.Cell(0, 1).SetText(Sj("空"));  // the word "empty" is a text like any other
    r.Cell(1, 1).SetText("d");
    f.Range(t, 0, 0, 1, 1);
    TableDocument d = f.Doc();
    ASSERT_EQ(f.engine.CopyCellText(d), 1);
    EXPECT_EQ(f.engine.CopiedCells, "a\tb|@B\t\n" + Sj("空") + "\td\t\n");

    f.Range(t, 2, 2, 2, 2);
    ASSERT_EQ(f.engine.PasteCellText(d), 1);
    EXPECT_EQ(r.Cell(2, 2).TextString(), "a");
    EXPECT_EQ(r.Cell(3, 2).TextString(), "b\nB");
    EXPECT_EQ(r.Cell(2, 3).TextString(), Sj("空"));
    EXPECT_EQ(r.Cell(3, 3).TextString(), "d");
    // At the last column only what fits is written.
    f.Range(t, 3, 0, 3, 0);
    f.engine.PasteCellText(d);
    EXPECT_EQ(r.Cell(3, 0).TextString(), "a");
    EXPECT_EQ(r.Cell(3, 1).TextString(), Sj("空"));
    EXPECT_EQ(r.Cell(2, 0).TextString(), "");

    // Deleting texts of a range without any does nothing; with some, it is an edit.
    f.host.calls.clear();
    f.Range(t, 0, 2, 1, 3);
    EXPECT_EQ(f.engine.DeleteCellText(d), 0);
    EXPECT_EQ(f.host.calls, "");
    f.Range(t, 2, 2, 3, 3);
    EXPECT_EQ(f.engine.DeleteCellText(d), 1);
    EXPECT_EQ(f.host.calls, "SRMU");
    EXPECT_EQ(r.Cell(3, 3).TextString(), "");
}

TEST(TableCells, DeleteAndInsertRowsAndColumns) {
    Fixture f;
    test::ScopedRecordingSink sink;
    TableDocument d = f.Doc();

    // The middle row of 334 / 333 / 333: 501 / 499; the row above takes the deleted row's
    // bottom edge.
    const int three = f.Insert({0, 0, 100, 60});  // 2 x 3
    TableRecord& a = f.Table(three);
    a.Cell(0, 2).SetText("last");
    a.Cell(0, 1).BottomWidth = 4;
    f.Range(three, 0, 1, 1, 1);
    ASSERT_EQ(f.engine.DeleteColumnOrRow(d, true), 1);
    EXPECT_EQ(a.Rows, 2);
    EXPECT_EQ(Shares(a.RowHeights, 2), (std::vector<int>{501, 499}));
    EXPECT_EQ(a.Cell(0, 1).TextString(), "last");
    EXPECT_EQ(a.Cell(0, 0).BottomWidth, 4);
    EXPECT_EQ(f.engine.RangeTable, -1);
    EXPECT_EQ(f.host.calls, "SRMU");

    // Deleting every row is refused.
    f.Range(three, 0, 0, 1, 1);
    f.host.calls.clear();
    EXPECT_EQ(f.engine.DeleteColumnOrRow(d, true), 0);
    EXPECT_TRUE(sink.ShowedId(kMsgCannotDeleteAll));
    EXPECT_EQ(f.host.calls, "");

    // Below a row of 200 in five: two of 100, the others unchanged.
    const int five = f.Insert({0, 0, 100, 100});  // 2 x 5
    TableRecord& b = f.Table(five);
    b.Cell(1, 2).SetText("x");
    f.Range(five, 1, 2, 1, 2);
    ASSERT_EQ(f.engine.InsertColumnOrRow(d, true, true), 1);
    EXPECT_EQ(b.Rows, 6);
    EXPECT_EQ(Shares(b.RowHeights, 6), (std::vector<int>{200, 200, 100, 100, 200, 200}));
    EXPECT_EQ(b.Cell(1, 2).TextString(), "x");
    EXPECT_EQ(b.Cell(1, 3).TextString(), "");
    // Above: the new empty row is the selected one.
    f.Range(five, 1, 2, 1, 2);
    f.engine.InsertColumnOrRow(d, true, false);
    EXPECT_EQ(b.Cell(1, 2).TextString(), "");
    EXPECT_EQ(b.Cell(1, 3).TextString(), "x");

    // A column at 20 columns: refused.
    sink.Clear();
    const int wide = f.Insert({0, 0, 800, 20});  // 20 x 1
    f.Range(wide, 4, 0, 4, 0);
    EXPECT_EQ(f.engine.InsertColumnOrRow(d, false, true), 0);
    EXPECT_TRUE(sink.ShowedId(kMsgCannotAddMore));
    EXPECT_EQ(f.Table(wide).Columns, 20);

    // Several rows selected: no row is added; the blocks between them are split.
    const int m = f.Insert({0, 0, 80, 60});  // 2 x 3
    f.Range(m, 0, 0, 1, 2);
    f.engine.MergeCells(d);
    f.Range(m, 0, 0, 1, 2);
    ASSERT_EQ(f.engine.InsertColumnOrRow(d, true, true), 1);
    EXPECT_EQ(f.Table(m).Rows, 3);
    EXPECT_EQ(GetMergedCellSpan(f.Table(m), 0, 0), (CellSpan{0, 0, 1, 0}));
}

TEST(TableCells, SharesLeftAtNothingAreNotDividedBy) {
    Fixture f;
    const int t = f.Insert({0, 0, 40, 80});  // 1 x 4
    f.Table(t).RowHeights = {};
    f.Range(t, 0, 0, 0, 0);
    TableDocument d = f.Doc();
    ASSERT_EQ(f.engine.DeleteColumnOrRow(d, true), 1);
    EXPECT_EQ(Shares(f.Table(t).RowHeights, 3), (std::vector<int>{334, 333, 333}));
}

TEST(TableCells, RangeSelectionGrowsToWholeBlocks) {
    Fixture f;
    const int t = f.Insert({0, 0, 160, 80});  // 4 x 4, 40 x 20 cells
    // A block of columns 1..2 in rows 2..3.
    f.Range(t, 1, 2, 2, 3);
    TableDocument d = f.Doc();
    f.engine.MergeCells(d);
    f.work[static_cast<std::size_t>(t)].Selected = 1;
    f.engine.ClearRange();
    f.host.calls.clear();
    // From cell (0, 1) to cell (1, 2): the block pulls in column 2 and row 3.
    ASSERT_EQ(f.engine.TrackCellRangeSelection(d, {20, 30}, 50, 50), 1);
    EXPECT_EQ(f.engine.RangeTable, t);
    EXPECT_EQ((std::array<int, 4>{f.engine.RangeFirstColumn, f.engine.RangeFirstRow, f.engine.RangeLastColumn,
                                  f.engine.RangeLastRow}),
              (std::array<int, 4>{0, 1, 2, 3}));
    EXPECT_EQ(f.host.calls, "RU");
    // The same range again: no redraw. Beyond the table: the last column and row.
    EXPECT_EQ(f.engine.TrackCellRangeSelection(d, {20, 30}, 55, 52), 0);
    f.engine.TrackCellRangeSelection(d, {20, 30}, 900, 900);
    EXPECT_EQ(f.engine.RangeLastColumn, 3);
    EXPECT_EQ(f.engine.RangeLastRow, 3);
}

TEST(TableCells, CellEditStoresTheTextOfTheBlock) {
    Fixture f;
    const int t = f.Insert({0, 0, 160, 80});
    f.Range(t, 1, 1, 2, 1);
    TableDocument d = f.Doc();
    f.engine.MergeCells(d);
    f.host.calls.clear();
    const auto rect = f.engine.BeginCellEdit(d, t, 2, 1);
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, (Rect{42, 22, 118, 38}));  // the block, 2 inside
    EXPECT_EQ(f.engine.EditColumn, 1);
    EXPECT_EQ(f.engine.EditRow, 1);
    EXPECT_FALSE(f.engine.BeginCellEdit(d, t, 4, 0));

    // Unchanged text: no snapshot; tabs are dropped; long texts are cut.
    f.host.calls.clear();
    EXPECT_EQ(f.engine.EndCellEdit(d, t, ""), 0);
    EXPECT_EQ(f.host.calls, "RMU");
    EXPECT_EQ(f.engine.EditColumn, -1);
    f.engine.BeginCellEdit(d, t, 1, 1);
    f.host.calls.clear();
    EXPECT_EQ(f.engine.EndCellEdit(d, t, "a\tb\nc" + std::string(200, 'z')), 1);
    EXPECT_EQ(f.host.calls, "SRMU");
    EXPECT_EQ(f.Table(t).Cell(1, 1).TextString(), "ab\nc" + std::string(96, 'z'));
    // Without an edit cell nothing is stored.
    EXPECT_EQ(f.engine.EndCellEdit(d, t, "lost"), 0);
}

// ---- fitting rows to texts -----------------------------------------------------------------

TEST(TableLayout, EachRowGrowsOnceByTheTallestText) {
    Fixture f;
    const int t = f.Insert({0, 0, 200, 100});  // 5 x 5 cells of 40 x 20
    TableRecord& r = f.Table(t);
    for (auto& cell : r.Cells) cell.Margins = {0, 0, 0, 0};
    // Row 1: one cell of 2 lines (16 + 5 + 16 = 37) and one of 3 lines (58): grows by 58 once.
    r.Cell(0, 1).SetText("a\nb");
    r.Cell(3, 1).SetText("a\nb\nc");
    // Row 3: a single line fits in 20.
    r.Cell(2, 3).SetText("ok");
    f.Range(t, 0, 0, 4, 4);
    FixedMeasurer m;
    TableDocument d = f.Doc();
    ASSERT_EQ(f.engine.LayoutCellTexts(d, m), 1);
    EXPECT_EQ(r.Rect, (Rect{0, 0, 200, 158}));
    EXPECT_EQ(Shares(r.RowHeights, 5), (std::vector<int>{129, 493, 126, 126, 126}));
    // Fitted rows leave nothing to grow.
    f.Store(t);
    EXPECT_EQ(f.engine.LayoutCellTexts(d, m), 0);
}

TEST(TableLayout, GrownTableStaysOnThePage) {
    Fixture f;
    const int t = f.Insert({0, 900, 40, 980});  // 1 x 4, rows of 20
    TableRecord& r = f.Table(t);
    for (auto& cell : r.Cells) cell.Margins = {0, 0, 0, 0};
    r.Cell(0, 0).SetText("1\n2\n3\n4\n5");
    f.Range(t, 0, 0, 0, 3);
    FixedMeasurer m;
    TableDocument d = f.Doc();
    ASSERT_EQ(f.engine.LayoutCellTexts(d, m), 1);
    EXPECT_EQ(r.Rect.bottom, 1000);
    EXPECT_EQ(r.Rect.bottom - r.Rect.top, 80 + 16 * 5 + 5 * 4);
}

// ---- save and reopen -----------------------------------------------------------------------

TEST(TableFile, MergedCellsAndTextsSurviveSaveAndReopen) {
    SetAppProfile(Profile::InMemory());
    AppProfile().WriteInt("SYS", "MakeBackup", 0);
    Fixture f;
    f.data->DocumentHeader.ZoomFactor = 1.0f;
    const int t = f.Insert({50, 60, 450, 260}, kInsertTableHeaderBoth);
    TableRecord& r = f.Table(t);
    r.Cell(0, 0).SetText(Sj("見出し"));
    r.Cell(1, 1).SetText("A");
    r.Cell(2, 2).SetText(Sj("日本語のセル"));
    f.Range(t, 1, 1, 3, 2);
    TableDocument d = f.Doc();
    ASSERT_EQ(f.engine.MergeCells(d), 1);
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(WriteDocumentData(*f.data, before));

    std::string folder = "/tmp/tessaro-table-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/table.tqn";
    ASSERT_TRUE(SaveDocumentFile(path, *f.data));
    auto reopened = std::make_unique<DocumentData>();
    ASSERT_TRUE(OpenDocumentFile(path, *reopened).ok);
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(WriteDocumentData(*reopened, after));
    EXPECT_EQ(before, after);
    EXPECT_EQ(reopened->TableArray[0].Cell(1, 1).TextString(), "\nA\n" + Sj("日本語のセル"));
    EXPECT_EQ(GetMergedCellSpan(reopened->TableArray[0], 3, 2), (CellSpan{1, 1, 3, 2}));
    std::remove(path.c_str());
    rmdir(folder.c_str());
}

// ---- drawing -------------------------------------------------------------------------------

struct Canvas {
    ImageSurface surface = ImageSurface::Create(500, 400, PixelFormat::Rgb24);
    Canvas() { surface.Fill(0x00FF00); }
    ColorRef At(int x, int y) const { return surface.GetPixel(x, y) & 0xFFFFFF; }
};

TEST(TableDraw, BackgroundsRulesRangeAndWork) {
    Fixture f;
    const int t = f.Insert({100, 100, 260, 180});  // 4 x 4, 40 x 20 cells
    TableRecord& r = f.Table(t);
    r.Cell(3, 3).BackColor = -1;
    f.Range(t, 1, 1, 2, 2);
    TableDocument d = f.Doc();
    f.engine.MergeCells(d);
    f.work[static_cast<std::size_t>(t)] = TableWork{};
    f.work[static_cast<std::size_t>(t)].Selected = 1;

    // A thumbnail neither stores the table's geometry nor shows handles.
    Canvas thumb;
    {
        Painter p(thumb.surface);
        f.engine.DrawTables(d, p, TableRenderParams{0, 1.0, 1, -1});
    }
    EXPECT_EQ(f.work[static_cast<std::size_t>(t)].ColumnX[1], 0);
    EXPECT_EQ(thumb.At(100, 140), 0u);  // the frame
    EXPECT_EQ(thumb.At(180, 130), 0xFFFFFFu);  // no inner rules inside the merged block
    EXPECT_EQ(thumb.At(160, 140), 0xFFFFFFu);
    EXPECT_EQ(thumb.At(160, 120), 0u);         // the rule above it
    EXPECT_EQ(thumb.At(258, 182), 0x00FF00u);  // no handle

    f.Range(t, 1, 1, 2, 2);
    Canvas c;
    {
        Painter p(c.surface);
        f.engine.DrawTables(d, p, TableRenderParams{0, 1.0, 0, kFocusedTableBase + t});
    }
    EXPECT_EQ(c.At(150, 135), 0xBFBFBFu);  // white cells of the range
    EXPECT_EQ(c.At(125, 150), 0xFFFFFFu);
    EXPECT_EQ(c.At(235, 170), 0x00FF00u);  // no background: what lies under shows
    EXPECT_EQ(f.work[static_cast<std::size_t>(t)].ColumnX[1], 140);
    EXPECT_EQ(f.work[static_cast<std::size_t>(t)].Handles[5], (Point{260, 140}));
    EXPECT_EQ(c.At(258, 182), 0xFFFFFFu);  // inside the bottom-right handle
    // Another page draws nothing.
    Canvas other;
    {
        Painter p(other.surface);
        f.engine.DrawTables(d, p, TableRenderParams{1, 1.0, 1, -1});
    }
    EXPECT_EQ(other.At(100, 140), 0x00FF00u);
}

TEST(TableDraw, CellTextIsDrawnInsideItsBlock) {
    Fixture f;
    const int t = f.Insert({0, 0, 400, 200});
    TableRecord& r = f.Table(t);
    r.Columns = 2;
    r.Rows = 1;
    SetEqualShares(r.ColumnWidths, 2);
    SetEqualShares(r.RowHeights, 1);
    r.Cell(0, 0).SetText(Sj("表"));
    r.Cell(0, 0).AlignH = 0;
    r.Cell(0, 0).AlignV = 0;
    r.Cell(0, 0).TextColor = 0x0000FF;
    TableDocument d = f.Doc();
    Canvas c;
    {
        Painter p(c.surface);
        f.engine.DrawTables(d, p, TableRenderParams{0, 1.0, 1, -1});
    }
    int red = 0, redRight = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if (c.At(x, y) == 0x0000FF) ++(x < 200 ? red : redRight);
    EXPECT_GT(red, 20);
    EXPECT_EQ(redRight, 0);
}

// Red text on white, smoothed at its edges.
bool Reddish(ColorRef c) { return (c & 0xFF) > 180 && ((c >> 8) & 0xFF) < 150 && ((c >> 16) & 0xFF) < 150; }

TEST(TableDraw, TheEllipsisOfARowTooLowForALineStaysInItsRow) {
    // A dragged table: 40 x 20 cells, too low for a line of 12 points. Every typed cell shows
    // its "..." in its own row, none of it in the row below or beside.
    Fixture f;
    const int t = f.Insert({0, 0, 160, 100});
    ASSERT_EQ(f.Table(t).Rows, 5);
    TableRecord& r = f.Table(t);
    for (int c = 0; c < 4; ++c) {
        r.Cell(c, 1).SetText("abc");
        r.Cell(c, 1).TextColor = 0x0000FF;
        r.Cell(c, 1).AlignH = c % 3;
    }
    TableDocument d = f.Doc();
    Canvas c;
    {
        Painter p(c.surface);
        f.engine.DrawTables(d, p, TableRenderParams{0, 1.0, 1, -1});
    }
    for (int column = 0; column < 4; ++column) {
        int inRow = 0, outside = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 40 * column; x < 40 * column + 40; ++x)
                if (Reddish(c.At(x, y))) ++(y > 20 && y < 40 ? inRow : outside);
        EXPECT_GT(inRow, 2) << column;
        EXPECT_EQ(outside, 0) << column;
    }
}

TEST(TableDraw, SamplePicture) {
    const char* write = std::getenv("TESSARO_WRITE_DOCS");
    if (write == nullptr || std::string(write) != "1") GTEST_SKIP() << "TESSARO_WRITE_DOCS=1 writes the picture";
    Fixture f;
    const int t = f.Insert({10, 10, 490, 250}, kInsertTableHeaderBoth);  // 12 x 12, cut to 6 x 5 below
    TableRecord& r = f.Table(t);
    r.Columns = 6;
    r.Rows = 5;
    SetEqualShares(r.ColumnWidths, 6);
    SetEqualShares(r.RowHeights, 5);
    const char* heads[] = {"", "月", "火", "水", "木", "金"};
    for (int c = 1; c < 6; ++c) r.Cell(c, 0).SetText(Sj(heads[c]));
    const char* times[] = {"", "1限", "2限", "3限", "4限"};
    for (int row = 1; row < 5; ++row) r.Cell(0, row).SetText(Sj(times[row]));
    r.Cell(1, 1).SetText(Sj("国語"));
    r.Cell(3, 1).SetText(Sj("左寄せ"));
    r.Cell(3, 1).AlignH = 0;
    r.Cell(4, 1).SetText(Sj("右下"));
    r.Cell(4, 1).AlignH = r.Cell(4, 1).AlignV = 2;
    r.Cell(5, 1).SetText(Sj("長いテキストは幅で折り返されます"));
    r.Cell(1, 3).SetText(Sj("合併したセル"));
    r.Cell(2, 2).BackColor = 0xDDF5FF;
    r.Cell(4, 3).SetText(Sj("赤い文字"));
    r.Cell(4, 3).TextColor = 0x0000CC;
    r.Cell(4, 3).Bold = 1;
    for (int row = 1; row < 5; ++row) r.Cell(2, row).RightStyle = 1;  // dashed
    f.Range(t, 1, 3, 3, 4);
    TableDocument d = f.Doc();
    f.engine.MergeCells(d);
    r.Cell(1, 3).SetText(Sj("合併したセル"));
    f.Range(t, 4, 2, 5, 2);  // shown as the selected range

    ImageSurface s = ImageSurface::Create(500, 260, PixelFormat::Rgb24);
    s.Fill(0xFFFFFF);
    {
        Painter p(s);
        f.work[static_cast<std::size_t>(t)].Selected = 1;
        f.engine.DrawTables(d, p, TableRenderParams{0, 1.0, 0, kFocusedTableBase + t});
    }
    ASSERT_TRUE(s.WritePng(std::string(TESSARO_SOURCE_DIR) + "/docs/table.png"));
}

}  // namespace
}  // namespace tessaro
