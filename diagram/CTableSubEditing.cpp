// Tables as a whole: insertion, hit tests, moving, resizing, border drags and keeping a table
// on its page.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "diagram/CTableSub.h"

namespace tessaro {

namespace {

// Device coordinates stay within plus or minus 2^24, so the sum or difference of two of them is
// far inside the int range.
constexpr int kCoordLimit = 1 << 24;
int ClampCoord(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit)); }
int Zoomed(double v, double zoom) { return ClampCoord(TruncToInt(v * zoom)); }

// The zoomed page's size in device pixels.
Size ZoomedPage(const TableDocument& doc) {
    const DocumentHeader& h = doc.data->DocumentHeader;
    return {Zoomed(h.PageWidth, doc.zoom), Zoomed(h.PageHeight, doc.zoom)};
}

// The subtraction is done in 64 bits because two far-apart ints could overflow. The limit is
// strict: a distance of exactly kTableHitSlop is a miss.
bool Near(int a, int b) { return std::abs(static_cast<std::int64_t>(a) - b) < kTableHitSlop; }

// A document may have no host, in which case the call does nothing. It takes void members without
// arguments; host calls that pass or return something test doc.host at the place of use.
void Host(TableDocument& doc, void (TableEditHost::*call)()) {
    if (doc.host) (doc.host->*call)();
}

// The end of an edit: redraw, modified, status bar.
void Refresh(TableDocument& doc) {
    Host(doc, &TableEditHost::Redraw);
    Host(doc, &TableEditHost::MarkModified);
    Host(doc, &TableEditHost::UpdateStatusBar);
}

}  // namespace

int CTableSub::ShowTableLimitMessage(MessageOwner owner) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "表の最大数 : %d個\n", kMaxTables);
    ShowMessage(kMsgTableLimit, owner, prefix, MB_OK | MB_ICONERROR);
    return 0;
}

// Walks the whole work list rather than just the tables in use, so a slot beyond the count can't
// bring an old selection flag with it when a table is put there.
void CTableSub::DeselectTables(TableDocument& doc) {
    for (TableWork& w : doc.work) w.Selected = 0;
    ClearRange();
}

// Returns 1 when a table was added, and 0 without document data or when there is no room. The new
// table ends up as the sole selected table and as the focused object.
int CTableSub::InsertTable(TableDocument& doc, int insertKind, int x1, int y1, int x2, int y2) {
    if (doc.data == nullptr) return 0;
    DocumentHeader& h = doc.data->DocumentHeader;
    // The new table takes the slot just past the last one, so the index has to fit both the work
    // list and the record array, besides the limit of kMaxTables.
    const int index = doc.TableCount();
    if (h.TableCount >= kMaxTables || index >= static_cast<int>(doc.work.size()) ||
        index >= static_cast<int>(doc.data->TableArray.size())) {
        ShowTableLimitMessage(doc.host ? doc.host->Owner() : nullptr);
        return 0;
    }
    Host(doc, &TableEditHost::DeselectObjects);
    DeselectTables(doc);
    // The snapshot is requested before the record, the focus or the count change, so that it can
    // hold the state without the new table.
    Host(doc, &TableEditHost::SaveUndoSnapshot);

    TableRecord t;
    t.Page = doc.currentPage;
    // Both end coordinates at -1 mean a single point was given, not a dragged rectangle. The table
    // is then 100 by 80 units centred on that point: (200, 100) gives 150, 60, 250, 140.
    if (x2 == -1 && y2 == -1) {
        t.Rect = {SatSub(x1, 50), SatSub(y1, 40), SatAdd(x1, 50), SatAdd(y1, 40)};
        t.Columns = 4;
        t.Rows = 4;
    } else {
        t.Rect = {x1, y1, x2, y2};
        t.Columns = DraggedTableColumns(static_cast<std::int64_t>(x2) - x1);
        t.Rows = DraggedTableRows(static_cast<std::int64_t>(y2) - y1);
    }
    SetEqualShares(t.ColumnWidths, t.Columns);
    SetEqualShares(t.RowHeights, t.Rows);
    t.FrameColor = 0;
    t.FrameWidth = 3;
    t.FrameStyle = 0;
    // All cell slots are filled, not just those inside Columns by Rows. The header loops below
    // likewise run to the maximum counts, so slots outside the present grid carry the same style
    // as their header row or column.
    t.Cells.fill(MakeDefaultTableCell());
    // The "both" kind sets both flags, so its corner cell gets the bottom line from the row loop
    // and the right line from the column loop.
    const bool headerRow = insertKind == kInsertTableHeaderRow || insertKind == kInsertTableHeaderBoth;
    const bool headerColumn = insertKind == kInsertTableHeaderColumn || insertKind == kInsertTableHeaderBoth;
    if (headerRow) {
        for (int c = 0; c < kTableMaxColumns; ++c) {
            t.Cell(c, 0).BackColor = kTableHeaderBackColor;
            t.Cell(c, 0).BottomWidth = 2;
        }
    }
    if (headerColumn) {
        for (int r = 0; r < kTableMaxRows; ++r) {
            t.Cell(0, r).BackColor = kTableHeaderBackColor;
            t.Cell(0, r).RightWidth = 2;
        }
    }
    if (insertKind == kInsertTableHeaderBoth) t.Cell(0, 0).DiagonalColor = 0;

    doc.data->TableArray[static_cast<std::size_t>(index)] = t;
    doc.Work(index) = TableWork{};
    h.FocusedObject = kFocusedTableBase + index;
    doc.Work(index).Selected = 1;
    // The count is raised before the clamping, since ClampTableToPage returns early for an index
    // that IsTable rejects.
    h.TableCount = index + 1;
    ClampTableToPage(doc, index);
    Refresh(doc);
    if (doc.host) doc.host->ShowPropertiesFor(h.FocusedObject);
    return 1;
}

// Works in two steps on the record itself: a table larger than the page is first cut to the page,
// then the rectangle is shifted inside without changing its size. It neither saves an undo state
// nor redraws; that is up to the caller.
void CTableSub::ClampTableToPage(TableDocument& doc, int table) {
    if (!doc.IsTable(table)) return;
    const DocumentHeader& h = doc.data->DocumentHeader;
    Rect& r = doc.Table(table).Rect;
    const std::int64_t pw = h.PageWidth, ph = h.PageHeight;
    // Cutting to size comes first so that the shift below can succeed. On a page 800 wide, a table
    // from -50 to 900 becomes 0 to 799.
    if (static_cast<std::int64_t>(r.right) - r.left > pw) {
        r.left = 0;
        r.right = ClampToInt(pw - 1);
    }
    if (static_cast<std::int64_t>(r.bottom) - r.top > ph) {
        r.top = 0;
        r.bottom = ClampToInt(ph - 1);
    }
    // With the width no larger than the page, at most one side can hang over, so one branch per
    // axis is enough. On a page 800 wide, 700 to 900 gets dx = -100 and becomes 600 to 800.
    std::int64_t dx = 0, dy = 0;
    if (r.right > pw)
        dx = pw - r.right;
    else if (r.left < 0)
        dx = -static_cast<std::int64_t>(r.left);
    if (r.bottom > ph)
        dy = ph - r.bottom;
    else if (r.top < 0)
        dy = -static_cast<std::int64_t>(r.top);
    r = {ClampToInt(r.left + dx), ClampToInt(r.top + dy), ClampToInt(r.right + dx), ClampToInt(r.bottom + dy)};
}

// Tests tables from last to first, so the later one wins where two overlap. The frame is computed
// afresh from the record, but borders and cells come from ColumnX and RowY in the work entry,
// which must already match the current zoom.
TableHit CTableSub::HitTestTable(const TableDocument& doc, int x, int y) const {
    for (int t = doc.TableCount() - 1; t >= 0; --t) {
        const TableRecord& rec = doc.Table(t);
        if (rec.Page != doc.currentPage) continue;
        const TableWork& w = doc.Work(t);
        const Rect r = ComputeTableGeometry(rec, doc.zoom).rect;
        TableHit hit;
        hit.table = t;
        // The outline of an unselected table counts as a frame hit, with no row or column filled
        // in. On a selected table this test is skipped, so the same place can report the outer
        // border instead.
        if (w.Selected == 0) {
            const bool onSide = (Near(x, r.left) || Near(x, r.right)) && y >= r.top && y <= r.bottom;
            const bool onTopOrBottom = (Near(y, r.top) || Near(y, r.bottom)) && x >= r.left && x <= r.right;
            if (onSide || onTopOrBottom) {
                hit.onFrame = 1;
                return hit;
            }
        }
        const int columns = TableColumns(rec), rows = TableRows(rec);
        for (int k = 1; k <= columns && hit.columnBorder < 0; ++k)
            if (Near(w.ColumnX[static_cast<std::size_t>(k)], x)) hit.columnBorder = k - 1;
        // Both ends are inclusive, so a point exactly on a shared line belongs to the column on
        // its left, which is met first.
        for (int c = 0; c < columns && hit.column < 0; ++c)
            if (w.ColumnX[static_cast<std::size_t>(c)] <= x && x <= w.ColumnX[static_cast<std::size_t>(c + 1)]) hit.column = c;
        for (int k = 1; k <= rows && hit.rowBorder < 0; ++k)
            if (Near(w.RowY[static_cast<std::size_t>(k)], y)) hit.rowBorder = k - 1;
        for (int r2 = 0; r2 < rows && hit.row < 0; ++r2)
            if (w.RowY[static_cast<std::size_t>(r2)] <= y && y <= w.RowY[static_cast<std::size_t>(r2 + 1)]) hit.row = r2;
        // A border counts just where the point also lies within the table along the other axis;
        // otherwise the line would be hit far above or beside the table. If nothing matches, the
        // search goes on with the table before this one.
        if ((hit.columnBorder >= 0 && hit.row >= 0) || (hit.rowBorder >= 0 && hit.column >= 0) ||
            (hit.column >= 0 && hit.row >= 0))
            return hit;
    }
    return TableHit{};
}

// The break leaves the inner loop alone, so a later selected table replaces an earlier hit, which
// agrees with the precedence in HitTestTable. Within one table the lowest handle number wins.
TableHandleHit CTableSub::HitTestTableHandle(const TableDocument& doc, Point p) const {
    // Opposite handles share a cursor number: 0 and 2, 1 and 3, 4 and 6, 5 and 7.
    static constexpr int kCursorOfHandle[kTableHandleCount] = {0, 4, 0, 4, 2, 6, 2, 6};
    TableHandleHit hit;
    // Only the handles the canvas shows: those of the selected tables of the current page.
    for (int t = 0; t < doc.TableCount(); ++t) {
        const TableWork& w = doc.Work(t);
        if (w.Selected == 0 || doc.Table(t).Page != doc.currentPage) continue;
        for (int k = 0; k < kTableHandleCount; ++k) {
            const Point h = w.Handles[static_cast<std::size_t>(k)];
            if (p.x >= SatSub(h.x, kTableHitSlop) && p.x < SatAdd(h.x, kTableHitSlop) &&
                p.y >= SatSub(h.y, kTableHitSlop) && p.y < SatAdd(h.y, kTableHitSlop)) {
                hit = {t, k, kCursorOfHandle[k]};
                break;
            }
        }
    }
    return hit;
}

// Builds the outline from the stored record on each call, so the result depends on the current
// point and not on earlier steps of the drag. The record stays unchanged until EndTableResize gets
// the final rectangle.
Rect CTableSub::TrackTableResize(const TableDocument& doc, int table, int handle, Point p) const {
    if (!doc.IsTable(table)) return {};
    const Size page = ZoomedPage(doc);
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    p.x = std::clamp(p.x, 0, std::max(page.cx, 0));
    p.y = std::clamp(p.y, 0, std::max(page.cy, 0));
    Rect r = ComputeTableGeometry(doc.Table(table), doc.zoom).rect;
    const int minW = Zoomed(100, doc.zoom), minH = Zoomed(80, doc.zoom);
    // Handles 0 to 3 are the corners clockwise from the top left; 4 to 7 are the middles of the
    // top, right, bottom and left sides. A corner sets two of these flags, a side one.
    const bool left = handle == 0 || handle == 3 || handle == 7;
    const bool right = handle == 1 || handle == 2 || handle == 5;
    const bool top = handle == 0 || handle == 1 || handle == 4;
    const bool bottom = handle == 2 || handle == 3 || handle == 6;
    // The edge opposite the handle stays fixed and the dragged one stops at the minimum size. At
    // zoom 1, with a table from 100 to 300, pulling the left edge to 250 gives min(250, 200) =
    // 200.
    if (left) r.left = std::min(p.x, SatSub(r.right, minW));
    if (right) r.right = std::max(p.x, SatAdd(r.left, minW));
    if (top) r.top = std::min(p.y, SatSub(r.bottom, minH));
    if (bottom) r.bottom = std::max(p.y, SatAdd(r.top, minH));
    return r;
}

namespace {

// Three strokes, wide and light to narrow and darker, along a closed or open polyline.
void ThreeStrokes(Painter& painter, const PaintPoint* points, int count) {
    static constexpr struct {
        int width;
        ColorRef color;
    } kStrokes[3] = {{3, 0xFAF7F3}, {2, 0xF2EBE5}, {1, 0xEADFD7}};
    painter.Save();
    painter.SetBrush(Brush::None());
    for (const auto& s : kStrokes) {
        painter.SetPen(Pen::Solid(s.color, s.width));
        painter.Polyline(points, count);
    }
    painter.Restore();
}

}  // namespace

void CTableSub::DrawTableResizeFeedback(Painter& painter, const Rect& r) {
    painter.FrameRect(PaintRect{r.left, r.top, r.right, r.bottom}, 0xB46464);
}

void CTableSub::DrawTableMoveFeedback(Painter& painter, const Rect& r) {
    // The first corner is repeated as the fifth point because a polyline does not close itself.
    const PaintPoint outline[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom},
                                   {r.left, r.top}};
    ThreeStrokes(painter, outline, 5);
}

void CTableSub::DrawTableBorderFeedback(Painter& painter, bool isColumn, int position, const Rect& t) {
    const PaintPoint line[2] = {isColumn ? PaintPoint{position, t.top} : PaintPoint{t.left, position},
                                isColumn ? PaintPoint{position, t.bottom} : PaintPoint{t.right, position}};
    ThreeStrokes(painter, line, 2);
}

// Takes the rectangle in zoomed pixels, as TrackTableResize returns it, and stores it in page
// units. An empty or reversed rectangle is refused before the undo snapshot; the negated zoom test
// also refuses NaN.
int CTableSub::EndTableResize(TableDocument& doc, int table, const Rect& z) {
    if (!doc.IsTable(table) || z.right <= z.left || z.bottom <= z.top || !(doc.zoom > 0.0)) return 0;
    Host(doc, &TableEditHost::SaveUndoSnapshot);
    const double zoom = doc.zoom;
    Rect& r = doc.Table(table).Rect;
    r.left = TruncToInt(z.left / zoom);
    r.top = TruncToInt(z.top / zoom);
    // The width is converted by itself rather than as a difference of two rounded edges, so it
    // doesn't vary with the position. At zoom 1.5, 100 to 251 gives left 66 and width 100, hence
    // right 166; converting the right edge directly would give 167.
    r.right = SatAdd(r.left, TruncToInt((static_cast<double>(z.right) - z.left) / zoom));
    r.bottom = SatAdd(r.top, TruncToInt((static_cast<double>(z.bottom) - z.top) / zoom));
    Refresh(doc);
    return 1;
}

// The point minus grab is the wanted centre of the outline, so grab is the offset from the table's
// centre at which it was taken hold of.
Rect CTableSub::TrackTableMove(const TableDocument& doc, int table, Point p, Point grab) const {
    if (!doc.IsTable(table)) return {};
    const TableRecord& t = doc.Table(table);
    Rect r = ComputeTableGeometry(t, doc.zoom).rect;
    // The outline is widened by the zoomed frame width on each side, so the page limits below
    // apply to the table with its frame.
    const int grow = Zoomed(t.FrameWidth, doc.zoom);
    r = {SatSub(r.left, grow), SatSub(r.top, grow), SatAdd(r.right, grow), SatAdd(r.bottom, grow)};
    const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left;
    const std::int64_t h = static_cast<std::int64_t>(r.bottom) - r.top;
    const Size page = ZoomedPage(doc);
    std::int64_t cx = static_cast<std::int64_t>(p.x) - grab.x;
    std::int64_t cy = static_cast<std::int64_t>(p.y) - grab.y;
    // Centred on the point, the centre kept where the whole outline stays on the page (a
    // table larger than the page keeps its top-left corner on it).
    cx = std::max(std::min(cx, page.cx - (w - w / 2)), w / 2);
    cy = std::max(std::min(cy, page.cy - (h - h / 2)), h / 2);
    const int left = ClampCoord(cx - w / 2), top = ClampCoord(cy - h / 2);
    return {left, top, ClampCoord(left + w), ClampCoord(top + h)};
}

// Border k is the line b[k + 1], kept 10 device pixels away from the lines on either side. With
// lines at 0, 50 and 100, border 0 may go from 10 to 90. The last border has no following line and
// is limited by the page edge instead.
int CTableSub::TrackTableBorder(const TableDocument& doc, int table, bool isColumn, int border, int position) const {
    if (!doc.IsTable(table)) return position;
    const TableRecord& t = doc.Table(table);
    const TableWork& w = doc.Work(table);
    const int count = isColumn ? TableColumns(t) : TableRows(t);
    if (border < 0 || border >= count) return position;
    const auto& b = isColumn ? w.ColumnX : w.RowY;
    const Size page = ZoomedPage(doc);
    const int low = SatAdd(b[static_cast<std::size_t>(border)], 10);
    const int high = border + 1 < count ? SatSub(b[static_cast<std::size_t>(border + 2)], 10) : (isColumn ? page.cx : page.cy);
    // The max is applied last, so the lower limit wins when the neighbouring lines are too close
    // to leave room for both margins.
    return std::max(std::min(position, high), low);
}

// Dragging a border resizes its column or row and the table with it, while the others keep their
// pixel size. As shares are thousandths of the table, they are all worked out again. Two columns
// of 50 at zoom 1 with border 0 moved by 25: the total is 125, the other share 400 and the dragged
// one 600, or 75 pixels. A move of 2 pixels or less is ignored.
int CTableSub::EndTableBorderDrag(TableDocument& doc, int table, bool isColumn, int border, int delta) {
    if (!doc.IsTable(table) || border < 0 || std::abs(static_cast<std::int64_t>(delta)) <= 2 || !(doc.zoom > 0.0))
        return 0;
    TableRecord& t = doc.Table(table);
    const TableWork& w = doc.Work(table);
    const int count = isColumn ? TableColumns(t) : TableRows(t);
    if (border >= count) return 0;
    const double zoom = doc.zoom;
    const auto& b = isColumn ? w.ColumnX : w.RowY;
    const double size = isColumn ? static_cast<double>(t.Rect.right) - t.Rect.left
                                 : static_cast<double>(t.Rect.bottom) - t.Rect.top;
    const std::int64_t total = static_cast<std::int64_t>(Zoomed(size, zoom)) + delta;
    // A table drawn with no size (or a damaged one) has no widths to share out.
    if (total <= 0) return 0;
    // Requested after the last refusal, so a drag that changes nothing asks for no undo state.
    Host(doc, &TableEditHost::SaveUndoSnapshot);

    auto& shares = isColumn ? t.ColumnWidths : t.RowHeights;
    std::int64_t sum = 0;
    for (int k = 0; k < count; ++k) {
        if (k == border) continue;
        const std::int64_t pixels = static_cast<std::int64_t>(b[static_cast<std::size_t>(k + 1)]) - b[static_cast<std::size_t>(k)];
        const std::int32_t share = ClampToInt(pixels * 1000 / total);
        shares[static_cast<std::size_t>(k)] = share;
        sum += share;
    }
    // The dragged share takes the remainder, so the sum stays 1000 although the divisions above
    // round down. Three columns of 100 with border 0 moved by 30: the others get 303 each and this
    // one 394.
    shares[static_cast<std::size_t>(border)] = ClampToInt(1000 - sum);
    const int move = TruncToInt(delta / zoom);
    if (isColumn)
        t.Rect.right = SatAdd(t.Rect.right, move);
    else
        t.Rect.bottom = SatAdd(t.Rect.bottom, move);
    ClampTableToPage(doc, table);
    Refresh(doc);
    return 1;
}

// Moves the selected tables by a distance in device pixels, ignoring it when both axes stay under
// 4. With tablesOnly set, no undo state is requested, the host's objects stay put and no refresh
// follows, so a caller that needs these must see to them.
int CTableSub::OffsetSelection(TableDocument& doc, Point d, bool tablesOnly) {
    if (doc.data == nullptr) return 0;
    if (std::abs(static_cast<std::int64_t>(d.x)) < 4 && std::abs(static_cast<std::int64_t>(d.y)) < 4) return 0;
    if (!(doc.zoom > 0.0)) return 0;
    // Each axis is converted separately: at zoom 4, a move of (8, 1) becomes (2, 1), as the 1
    // would otherwise be cut to 0.
    auto pageDelta = [&](int v) {
        const int p = TruncToInt(v / doc.zoom);
        // A one-pixel nudge at a high zoom still moves by one unit.
        if (p == 0 && (v == 1 || v == -1)) return v;
        return p;
    };
    const int dx = pageDelta(d.x), dy = pageDelta(d.y);
    if (!tablesOnly) {
        Host(doc, &TableEditHost::SaveUndoSnapshot);
        if (doc.host) doc.host->OffsetSelectedObjects(dx, dy);
    }
    for (int t = 0; t < doc.TableCount(); ++t) {
        if (doc.Work(t).Selected == 0) continue;
        TableRecord& rec = doc.Table(t);
        rec.Rect = {SatAdd(rec.Rect.left, dx), SatAdd(rec.Rect.top, dy), SatAdd(rec.Rect.right, dx),
                    SatAdd(rec.Rect.bottom, dy)};
        // Each table is clamped by itself, so tables moved together can change their distance from
        // one another when one of them reaches the page edge.
        ClampTableToPage(doc, t);
        // A table selected on another page is brought to the current one. The old page number is
        // kept first, because the thumbnail to refresh is that of the page it left.
        if (rec.Page != doc.currentPage) {
            const int former = rec.Page;
            rec.Page = doc.currentPage;
            if (doc.host) doc.host->RefreshThumbnail(former);
        }
    }
    if (!tablesOnly) Refresh(doc);
    return 1;
}

}  // namespace tessaro
