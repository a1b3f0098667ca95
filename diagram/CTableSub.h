#pragma once
// The table engine: lays out and draws the tables of a page, answers the hit tests of tables,
// borders, cells and handles, and carries every edit of a table (insertion, moving, resizing,
// border drags) and of its cells (range selection, merging, cell texts, inserting and deleting
// columns and rows, in-place editing of a cell).
//
// The records hold the data (TableRecord, TableCell); the engine holds only the cell range
// and the cell being edited, and draws through Painter. Merged cells are not stored as such:
// a cell whose right (bottom) colour is -1 is joined with its right (lower) neighbour, and a
// merged block is the rectangle of cells joined that way.
//
// Everything the editing needs from the canvas around it - undo snapshot, deselecting objects,
// redraw, modified flag, status bar, property pane - goes through TableEditHost, so each
// operation runs headless in the tests with a recorder in its place.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "app/DocumentData.h"
#include "app/Geometry.h"
#include "app/TableRecord.h"
#include "diagram/ObjectTextMeasurer.h"
#include "diagram/TableWork.h"
#include "platform/Messages.h"
#include "platform/Painter.h"

namespace tessaro {

// The insert kinds of the four table buttons: plain, header row, header column, both.
inline constexpr int kInsertTablePlain = 66;
inline constexpr int kInsertTableHeaderRow = 67;
inline constexpr int kInsertTableHeaderColumn = 68;
inline constexpr int kInsertTableHeaderBoth = 69;
inline constexpr std::int32_t kTableHeaderBackColor = 0xF5EEE9;

// Messages of table editing.
inline constexpr int kMsgTableLimit = 30052;
inline constexpr int kMsgCannotAddMore = 30053;
inline constexpr int kMsgCannotDeleteMore = 30054;
inline constexpr int kMsgCannotDeleteAll = 30055;

// How near (in pixels, exclusive) a point must come to a frame, border or handle to hit it.
inline constexpr int kTableHitSlop = 5;

// What the table editing asks of the canvas around it. Every call may be left out.
class TableEditHost {
public:
    virtual ~TableEditHost() = default;
    // The whole document into the undo history, before a change.
    virtual void SaveUndoSnapshot() {}
    // Clears the selection of every object (the engine clears the tables and the cell range).
    virtual void DeselectObjects() {}
    // Moves the selected nodes and arcs of the current page by a page-unit delta.
    virtual void OffsetSelectedObjects(int dx, int dy) {}
    virtual void Redraw() {}
    virtual void MarkModified() {}
    virtual void UpdateStatusBar() {}
    // The property pane shows the focused item's set (10,000 + t for table t).
    virtual void ShowPropertiesFor(int focused) {}
    // A page's thumbnail is out of date (a table left it).
    virtual void RefreshThumbnail(int page) {}
    // Owner window of message boxes.
    virtual MessageOwner Owner() { return nullptr; }
};

// The document as the table engine sees it: the records, the work entries (index for index)
// and the view's zoom and current page.
struct TableDocument {
    DocumentData* data = nullptr;
    std::span<TableWork> work;
    double zoom = 1.0;
    int currentPage = 0;
    TableEditHost* host = nullptr;

    int TableCount() const;  // tables in use, limited to the records and work entries present
    bool IsTable(int t) const { return t >= 0 && t < TableCount(); }
    TableRecord& Table(int t) { return data->TableArray[static_cast<std::size_t>(t)]; }
    const TableRecord& Table(int t) const { return data->TableArray[static_cast<std::size_t>(t)]; }
    TableWork& Work(int t) { return work[static_cast<std::size_t>(t)]; }
    const TableWork& Work(int t) const { return work[static_cast<std::size_t>(t)]; }
};

// ---- geometry ------------------------------------------------------------------------------

// Columns and rows of a record kept to 1..20 (a damaged record never indexes past the grid).
int TableColumns(const TableRecord& table);
int TableRows(const TableRecord& table);
// The columns and rows of a table inserted by dragging a rectangle of width x height page
// units: a column per 40 units and a row per 20, 1 to 20 each.
int DraggedTableColumns(std::int64_t width);
int DraggedTableRows(std::int64_t height);

// A merged block of cells, first and last column and row inclusive.
struct CellSpan {
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
    bool Contains(int c, int r) const {
        return c >= firstColumn && c <= lastColumn && r >= firstRow && r <= lastRow;
    }
    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// The merged block holding cell (c, r): walked outward along the cell's own row and column
// only (blocks are rectangles).
CellSpan GetMergedCellSpan(const TableRecord& table, int column, int row);

// The table as drawn at a zoom: its rectangle in device pixels of the zoomed page and the
// column and row boundaries. Boundaries fall on whole percents of the size.
struct TableGeometry {
    Rect rect;
    int columns = 1;
    int rows = 1;
    std::array<int, kTableBoundaryCount> x{};
    std::array<int, kTableBoundaryCount> y{};
    Rect Block(const CellSpan& s) const {
        return {x[static_cast<std::size_t>(s.firstColumn)], y[static_cast<std::size_t>(s.firstRow)],
                x[static_cast<std::size_t>(s.lastColumn + 1)], y[static_cast<std::size_t>(s.lastRow + 1)]};
    }
};
TableGeometry ComputeTableGeometry(const TableRecord& table, double zoom);

// Shares of n columns or rows in thousandths: every entry but the first 1000 / n, the first the
// rest to 1000.
void SetEqualShares(std::span<std::int32_t> shares, int n);

// The background of a cell inside the selected range: grey for none or black, otherwise each
// channel 64 darker.
ColorRef SelectedCellColor(std::int32_t backColor);

// ---- cell texts ----------------------------------------------------------------------------

// The font a cell's text is drawn in at a zoom.
FontSpec CellFont(const TableCell& cell, double zoom);

// A cell's text cut at each line feed and each piece wrapped to the width (a character wider
// than the width still takes a line of its own). CP932 lines with their widths.
struct CellTextLines {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineHeight = 0;
};
CellTextLines WrapCellText(TextMeasurer& measurer, std::string_view text, int width);

// Where the lines of a cell go in its inner rectangle: all of them when they fit, otherwise as
// many whole lines as fit, chosen by the vertical alignment, or "..." when none fits.
struct PlacedCellLine {
    Point at;           // top-left of the line's text cell
    std::string bytes;  // CP932
    bool ellipsis = false;  // the "..." of a cell too low for a line: see PlaceCellEllipsis
};
std::vector<PlacedCellLine> PlaceCellText(const CellTextLines& text, int spacing, const Rect& inner,
                                          int alignH, int alignV, int ellipsisWidth);

// Where the "..." of a cell too low for a whole line goes (top-left of its text cell): across,
// by the alignment in the inner rectangle; up and down, its dots (which sit on the baseline)
// in the middle of the cell's block. A line is taller than such a cell, so placed at the top
// of the text area its dots would land in the row below; the caller clips it to the block.
// `block` and `inner` in the same coordinates; `width` and `ascent` those of the "..." line.
Point PlaceCellEllipsis(const Rect& block, const Rect& inner, int alignH, int width, int ascent);

// Height the lines take: n lines and the spacing between them.
int CellTextHeight(int lineCount, int lineHeight, int spacing);

// ---- hit tests -----------------------------------------------------------------------------

struct TableHit {
    int table = -1;
    int columnBorder = -1;  // border k: the right edge of column k
    int rowBorder = -1;
    int column = -1;
    int row = -1;
    int onFrame = 0;        // 1: the outer frame of an unselected table
    friend bool operator==(const TableHit&, const TableHit&) = default;
};

struct TableHandleHit {
    int table = -1;
    int handle = -1;
    int cursorKind = -1;  // 0 handles 0 and 2, 4 handles 1 and 3, 2 handles 4 and 6, 6 handles 5 and 7
};

// What a paint of the tables needs besides the records.
struct TableRenderParams {
    int page = 0;
    double zoom = 1.0;
    int target = 0;            // 0 the canvas, 1 every other output
    int focusedObject = -1;    // 10,000 + t: table t has the focus (canvas)
};

class CTableSub {
public:
    CTableSub();

    // ---- state -------------------------------------------------------------------------
    int EditColumn = -1;  // the cell open in the in-place editor
    int EditRow = -1;
    int RangeTable = -1;  // the table holding the selected cell range
    int RangeFirstColumn = -1;
    int RangeLastColumn = -1;
    int RangeFirstRow = -1;
    int RangeLastRow = -1;
    int LayoutPending = 0;  // 1: fit the range table's rows to their texts at the next paint
    std::string CopiedCells;  // CP932: cells of a row tab-ended, rows line-feed-ended

    void ClearRange();
    // The range with every bound set, inside the range table's columns and rows.
    std::optional<CellSpan> FullRange(const TableDocument& doc) const;
    bool InRange(int table, int column, int row) const;
    // A press on a cell of the selected range: the hit must be a cell of the range's own table
    // (the same column and row of another table are not in the range).
    bool HitIsInRange(const TableHit& hit) const {
        return hit.table >= 0 && hit.column >= 0 && hit.row >= 0 && InRange(hit.table, hit.column, hit.row);
    }

    // ---- layout and drawing -------------------------------------------------------------
    // Every table of params.page in array order; on the canvas the range table is fitted first
    // when LayoutPending is set.
    void DrawTables(TableDocument& doc, Painter& painter, const TableRenderParams& params);
    // One table; on the canvas its TableWork is stored and a selected table gets its handles.
    void DrawTable(TableDocument& doc, int table, Painter& painter, const TableRenderParams& params);
    static void DrawTableHandles(const TableWork& work, bool focused, Painter& painter);
    // Fits the heights of the range's rows to their texts (each row grows once, by the
    // tallest text that does not fit) and keeps the table on the page. 1 when it changed.
    int LayoutCellTexts(TableDocument& doc, TextMeasurer& measurer);

    // ---- tables as a whole ----------------------------------------------------------------
    // A new table at the page-unit rectangle (x2 = y2 = -1: a click at (x1, y1), 100 x 80 with
    // 4 x 4 cells). 0 with message 30052 when the document holds 100 tables.
    int InsertTable(TableDocument& doc, int insertKind, int x1, int y1, int x2, int y2);
    static int ShowTableLimitMessage(MessageOwner owner);
    // Zoomed page pixels; the topmost table of the current page under the point.
    TableHit HitTestTable(const TableDocument& doc, int x, int y) const;
    // A handle of a selected table of the current page; the last such table wins.
    TableHandleHit HitTestTableHandle(const TableDocument& doc, Point p) const;

    // Mouse-move feedback geometry (zoomed page pixels); the canvas draws it.
    // The table's rectangle with the dragged handle's edges at the point (kept on the page and
    // at least 100 x 80 page units).
    Rect TrackTableResize(const TableDocument& doc, int table, int handle, Point p) const;
    // The table's outline (grown by its frame width) centred on the point minus the grab
    // offset, kept inside the page.
    Rect TrackTableMove(const TableDocument& doc, int table, Point p, Point grabOffset) const;
    // The position the dragged border may take: at least 10 pixels from its neighbours; the
    // last border up to the page's edge.
    int TrackTableBorder(const TableDocument& doc, int table, bool isColumn, int border, int position) const;

    // The feedback the canvas draws while a table is resized (a one-pixel frame), moved (its
    // outline three times, wide and light to narrow) or a border dragged (the border line
    // the same way, across the table), in window pixels.
    static void DrawTableResizeFeedback(Painter& painter, const Rect& rect);
    static void DrawTableMoveFeedback(Painter& painter, const Rect& rect);
    static void DrawTableBorderFeedback(Painter& painter, bool isColumn, int position, const Rect& tableRect);

    // Mouse-up commits. 1 when the table changed.
    int EndTableResize(TableDocument& doc, int table, const Rect& zoomedRect);
    int EndTableBorderDrag(TableDocument& doc, int table, bool isColumn, int border, int delta);
    // Moves the selected tables (and, unless tablesOnly, the selected objects) by a device
    // delta; nothing within 3 pixels. Tables of other pages come to the current page.
    int OffsetSelection(TableDocument& doc, Point deviceDelta, bool tablesOnly);
    void ClampTableToPage(TableDocument& doc, int table);
    // Clears the selection of every table and the cell range.
    void DeselectTables(TableDocument& doc);

    // ---- cells ---------------------------------------------------------------------------
    // Grows the range from the cell under the drag start to the cell at the point (zoomed
    // page pixels), to whole merged blocks. 1 when the range changed.
    int TrackCellRangeSelection(TableDocument& doc, Point dragStart, int x, int y);
    int MergeCells(TableDocument& doc);
    int CopyCellText(const TableDocument& doc);
    int DeleteCellText(TableDocument& doc);
    int PasteCellText(TableDocument& doc);
    int DeleteColumnOrRow(TableDocument& doc, bool isRow);
    int InsertColumnOrRow(TableDocument& doc, bool isRow, bool after);

    // Opens cell (c, r) of the table for editing: the edit cell becomes the top-left cell of
    // its block, and the editor's rectangle (zoomed page pixels, 2 inside the block) is
    // returned. Nothing for a cell the table does not have.
    std::optional<Rect> BeginCellEdit(TableDocument& doc, int table, int column, int row);
    // Stores the edited text (CP932, line feeds; tabs are dropped, cut to 100 bytes) when it
    // differs and closes the edit cell. 1 when the cell's text changed.
    int EndCellEdit(TableDocument& doc, int table, std::string_view text);

    // Forgets the remembered cell texts (they are checked against the cells anyway).
    void ClearTextCache();

private:
    struct CellTextEntry;
    struct CellTextCache;
    void DrawCellTexts(int index, const TableRecord& table, const TableGeometry& g, Painter& painter, double zoom,
                       int target);

    // Per render target and table, the shaped lines of each cell as last drawn: a repaint of
    // an unchanged cell measures and shapes nothing.
    std::array<std::vector<std::shared_ptr<CellTextCache>>, 2> textCache_;
    std::vector<ShapedTextPlacement> placements_;
    // The "..." of cells too low for a line, each drawn clipped to its cell's block.
    std::vector<std::pair<ShapedTextPlacement, Rect>> clippedPlacements_;
};

}  // namespace tessaro
