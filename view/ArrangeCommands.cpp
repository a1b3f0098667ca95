/*
 * Lines up, centres, spaces out, resizes and swaps the selected nodes, free arcs, separated texts
 * and tables of the current page. An edit gathers its items and their page-unit extents once,
 * works out a distance or size from the focused item, the page or the items' own spread, and
 * writes the records directly. One focus number serves both kinds: below kMaxObjects it is an
 * object index, and kMaxObjects plus t stands for table t. Moved or resized shapes are touched in
 * the caller's transaction, and the boolean result says whether there was something to change. The
 * pair swap opens a transaction of its own.
 */
#include "view/ArrangeCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "diagram/ArcKinds.h"
#include "diagram/CArcSub.h"
#include "diagram/ObjectTextLayout.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/PageClamps.h"
#include "view/StackingOrder.h"
#include "view/TableEditing.h"
#include "view/interaction/MoveObjects.h"

namespace tessaro {
namespace {

// The smaller of the two counts, so that an index below it is valid for the objects in use and for
// the work array that IsSelected reads.
int ObjectCount(EditorCore& core) { return std::min(core.Document().ObjectsInUse(), static_cast<int>(core.Work().size())); }
ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }
bool IsSelected(EditorCore& core, int i) { return core.Work()[static_cast<std::size_t>(i)].Selected != 0; }

Point Add(Point p, Point d) { return {SatAdd(p.x, d.x), SatAdd(p.y, d.y)}; }
Rect Add(const Rect& r, Point d) { return {SatAdd(r.left, d.x), SatAdd(r.top, d.y), SatAdd(r.right, d.x), SatAdd(r.bottom, d.y)}; }

// The bounding rectangle of a w x h box centred on (cx, cy) turned by the angle, rounded.
Rect TurnedBoxBounds(double cx, double cy, double hw, double hh, double angle) {
    // The angle goes straight into cos and sin, so it is in radians. With half sizes 10 and 5
    // around (0, 0) and a quarter turn, the corner (-10, -5) lands on (5, -10), and the bounds
    // come out as -5, -10, 5, 10.
    const double c = std::cos(angle), s = std::sin(angle);
    double minX = cx, maxX = cx, minY = cy, maxY = cy;
    bool first = true;
    for (const auto& [dx, dy] : {std::pair{-hw, -hh}, std::pair{hw, -hh}, std::pair{hw, hh}, std::pair{-hw, hh}}) {
        const double x = cx + dx * c - dy * s, y = cy + dx * s + dy * c;
        if (first) {
            minX = maxX = x;
            minY = maxY = y;
            first = false;
        }
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // The limits fit a 32-bit int and a 32-bit long, so the narrowing cast cannot overflow after
    // the clamp.
    auto r = [](double v) { return static_cast<int>(std::clamp(std::lround(v), -2000000000L, 2000000000L)); };
    return {r(minX), r(minY), r(maxX), r(maxY)};
}

// When this holds, the commands measure, move and size the object's text rectangle in place of its
// shape. Callers therefore test it before they ask whether the object is a node or an arc.
bool IsTextItem(EditorCore& core, const ObjectRecord& r) {
    return core.Canvas().TextMode && r.HasText() && r.TextSeparated != 0;
}

Rect TextRectBounds(const ObjectRecord& r) {
    // The edges are turned into doubles before they are added or subtracted, so far-apart
    // coordinates cannot overflow an int on the way to the centre and half sizes.
    const Rect& t = r.TextRect;
    return TurnedBoxBounds((static_cast<double>(t.left) + t.right) / 2.0, (static_cast<double>(t.top) + t.bottom) / 2.0,
                           (static_cast<double>(t.right) - t.left) / 2.0, (static_cast<double>(t.bottom) - t.top) / 2.0,
                           r.TextRectAngle);
}

// The arc's bounds in page units: the canvas polyline's bounds divided by the zoom. A free
// straight arc is measured by its end points, so that it lines up exactly at every zoom.
Rect ArcBounds(EditorCore& core, int i, bool free) {
    const ObjectRecord& r = Rec(core, i);
    // Going through the canvas would round twice, once to pixels and once back to page units; the
    // end points are already exact page units.
    if (free && r.ArcKind == arc_kind::kStraight) {
        return {std::min(r.StartPoint.x, r.EndPoint.x), std::min(r.StartPoint.y, r.EndPoint.y),
                std::max(r.StartPoint.x, r.EndPoint.x), std::max(r.StartPoint.y, r.EndPoint.y)};
    }
    const double zoom = core.Canvas().Zoom();
    const Rect b = GetArcBounds(core, i);
    // Left beyond right marks bounds without any extent. The arc then counts as a single point at
    // its start, so the callers still get an ordered rectangle.
    if (b.left > b.right) return {r.StartPoint.x, r.StartPoint.y, r.StartPoint.x, r.StartPoint.y};
    auto p = [zoom](int v) { return static_cast<int>(std::lround(v / zoom)); };
    return {p(b.left), p(b.top), p(b.right), p(b.bottom)};
}

// One thing to arrange. The index points into the table array or the object array depending on the
// flag, and the extent is a copy taken at collection time that does not follow later moves.
struct Item {
    bool table = false;
    int index = 0;
    Rect extent;
    // The leading edge along the axis: top when vertical, left otherwise. Distributing sorts by it
    // and measures its gaps from it.
    int Key(bool vertical) const { return vertical ? extent.top : extent.left; }
    int Size(bool vertical) const { return vertical ? extent.bottom - extent.top : extent.right - extent.left; }
};

// The arrange items of the current page: tables first, then objects in array order.
std::vector<Item> CollectItems(EditorCore& core) {
    std::vector<Item> items;
    const int page = core.Header().CurrentPage;
    TableDocument tables = CoreTableDocument(core);
    for (int t = 0; t < tables.TableCount(); ++t)
        if (tables.Work(t).Selected != 0 && tables.Table(t).Page == page) items.push_back({true, t, tables.Table(t).Rect});
    // The arc document is needed to ask whether an arc is free. An arc that is attached is left
    // out here, unless its separated text is what text mode arranges.
    ArcDocument arcs = MakeArcDocument(core.Document(), core.Work());
    for (int i = 0; i < ObjectCount(core); ++i) {
        const ObjectRecord& r = Rec(core, i);
        if (!IsSelected(core, i) || r.Page != page) continue;
        if (IsTextItem(core, r) || r.IsNode() || (r.IsArc() && core.Arcs().IsArcFree(arcs, i) != 0))
            items.push_back({false, i, ArrangeExtent(core, i)});
    }
    return items;
}

// Shifts one item's record by d. The item's extent is left as it was, so a caller has to work out
// its distances from the collected extents and not re-read them after a move.
void MoveItem(EditorCore& core, EditTransaction& tx, const Item& item, Point d) {
    if (d.x == 0 && d.y == 0) return;
    const DocumentHeader& h = core.Header();
    if (item.table) {
        TableRecord& t = core.Document().TableArray[static_cast<std::size_t>(item.index)];
        t.Rect = Add(t.Rect, d);
        return;
    }
    ObjectRecord& r = Rec(core, item.index);
    const bool separated = r.HasText() && r.TextSeparated != 0;
    // Only the text rectangle moves here; the shape stays put, so the object is not touched in the
    // transaction. The page clamp runs at scale 1.0 because the record is in page units, and it
    // can make the move shorter than d.
    if (IsTextItem(core, r)) {
        r.TextRect = Add(r.TextRect, d);
        ClampTextRectToPage(r, 1.0, h.PageWidth, h.PageHeight);
        return;
    }
    if (r.IsNode()) {
        r.Centre = Add(r.Centre, d);
    } else {
        r.StartPoint = Add(r.StartPoint, d);
        r.EndPoint = Add(r.EndPoint, d);
        // A curve's control points are page points too: they go with its ends.
        const int points = StoredArcPointCount(r.ArcKind);
        for (int k = 0; k < points; ++k) {
            // Control points are stored as alternating x and y: point 0 uses slots 0 and 1, point
            // 1 uses slots 2 and 3.
            auto& x = r.KindParams[static_cast<std::size_t>(2 * k)];
            auto& y = r.KindParams[static_cast<std::size_t>(2 * k + 1)];
            x = SatAdd(x, d.x);
            y = SatAdd(y, d.y);
        }
    }
    // The text rectangle travels with its node or arc whether or not it is separated, so the two
    // keep their relative place. Only a separated one is then held on the page.
    r.TextRect = Add(r.TextRect, d);
    if (separated) ClampTextRectToPage(r, 1.0, h.PageWidth, h.PageHeight);
    tx.Touch(item.index);
}

// A negative value means no focus. The two tests below split the other values at kMaxObjects and
// also check them against the present counts, so a number past the end is taken as neither kind.
int Focused(EditorCore& core) { return core.Header().FocusedObject; }
bool FocusIsTable(EditorCore& core) {
    const int f = Focused(core);
    return f >= kMaxObjects && f - kMaxObjects < CoreTableDocument(core).TableCount();
}
bool FocusIsObject(EditorCore& core) {
    const int f = Focused(core);
    return f >= 0 && f < ObjectCount(core);
}

// The focused item's extent, or nothing when the focus names neither.
std::optional<Rect> FocusExtent(EditorCore& core) {
    // The table number is what remains after taking off kMaxObjects, and FocusIsTable has just
    // checked it against the table count.
    if (FocusIsTable(core)) return core.Document().TableArray[static_cast<std::size_t>(Focused(core) - kMaxObjects)].Rect;
    if (FocusIsObject(core)) return ArrangeExtent(core, Focused(core));
    return std::nullopt;
}

// The reference item is usually selected too and so turns up among the collected items; aligning
// and sizing use this to leave it alone.
bool IsFocusedItem(EditorCore& core, const Item& item) {
    return item.table ? Focused(core) == kMaxObjects + item.index : Focused(core) == item.index;
}

}  // namespace

int CountSelectedObjects(EditorCore& core) {
    int n = 0;
    for (int i = 0; i < ObjectCount(core); ++i) n += IsSelected(core, i) ? 1 : 0;
    return n;
}

int CountSelectedTables(EditorCore& core) {
    TableDocument tables = CoreTableDocument(core);
    int n = 0;
    for (int t = 0; t < tables.TableCount(); ++t) n += tables.Work(t).Selected != 0 ? 1 : 0;
    return n;
}

int CountSelectedItems(EditorCore& core) { return CountSelectedObjects(core) + CountSelectedTables(core); }

Rect ArrangeExtent(EditorCore& core, int i) {
    const ObjectRecord& r = Rec(core, i);
    // The text test has to come first: in text mode a node with separated text is measured by that
    // text, in keeping with what MoveItem will shift.
    if (IsTextItem(core, r)) return TextRectBounds(r);
    if (r.IsNode()) return TurnedBoxBounds(r.Centre.x, r.Centre.y, r.HalfSize.x, r.HalfSize.y, r.Angle);
    ArcDocument arcs = MakeArcDocument(core.Document(), core.Work());
    return ArcBounds(core, i, core.Arcs().IsArcFree(arcs, i) != 0);
}

// The reference extent is read once before anything moves. With the focused left edge at 100 and
// an item's at 130, left alignment moves that item by -30; the other axis keeps its zero.
bool AlignSelection(EditorCore& core, EditTransaction& tx, AlignSide side) {
    const std::optional<Rect> ref = FocusExtent(core);
    if (!ref) return false;
    bool changed = false;
    for (const Item& item : CollectItems(core)) {
        if (IsFocusedItem(core, item)) continue;
        Point d;
        switch (side) {
            case AlignSide::Left: d.x = ref->left - item.extent.left; break;
            case AlignSide::Right: d.x = ref->right - item.extent.right; break;
            case AlignSide::Top: d.y = ref->top - item.extent.top; break;
            case AlignSide::Bottom: d.y = ref->bottom - item.extent.bottom; break;
        }
        // Judged by the distance asked for, before MoveItem clamps a text rectangle to the page.
        changed |= d.x != 0 || d.y != 0;
        MoveItem(core, tx, item, d);
    }
    return changed;
}

// Finds the span from the lowest to the highest edge of all items and gives them one common shift,
// which keeps their places relative to each other. A focus is required although its position plays
// no part.
bool CentreSelection(EditorCore& core, EditTransaction& tx, bool vertical) {
    if (Focused(core) < 0) return false;
    const std::vector<Item> items = CollectItems(core);
    if (items.empty()) return false;
    long long lo = items.front().Key(vertical), hi = lo;
    for (const Item& item : items) {
        lo = std::min<long long>(lo, vertical ? item.extent.top : item.extent.left);
        hi = std::max<long long>(hi, vertical ? item.extent.bottom : item.extent.right);
    }
    const long long page = vertical ? core.Header().PageHeight : core.Header().PageWidth;
    // On a page 1000 wide, a group from 100 to 300 gets (1000 + 100 - 300) / 2 - 100 = 300 and
    // ends up from 400 to 600. The sum is done in long long so that extreme coordinates do not
    // overflow.
    const int shift = static_cast<int>(std::clamp((page + lo - hi) / 2 - lo, -2000000000LL, 2000000000LL));
    if (shift == 0) return false;
    for (const Item& item : items) MoveItem(core, tx, item, vertical ? Point{0, shift} : Point{shift, 0});
    return true;
}

// Sorts the items by leading edge and sets those in between one after another with the same gap.
// The last item is the one that starts furthest along, even if an earlier one reaches beyond it.
bool DistributeSelection(EditorCore& core, EditTransaction& tx, bool vertical) {
    std::vector<Item> items = CollectItems(core);
    const std::size_t n = items.size();
    if (n < 3) return false;
    // Equal keys keep tables before objects and lower indices first: the collected order.
    std::stable_sort(items.begin(), items.end(),
                     [vertical](const Item& a, const Item& b) { return a.Key(vertical) < b.Key(vertical); });
    long long sum = 0;
    for (const Item& item : items) sum += item.Size(vertical);
    // The room left between the first start and the last end once all sizes are taken off. For
    // 0-10, 50-70 and 90-100 that is 100 - 40 = 60, so the gap is 30 and the middle item moves
    // from 50 to 40. Overlapping items give a negative gap.
    const long long free = static_cast<long long>(items.back().Key(vertical)) + items.back().Size(vertical) -
                           items.front().Key(vertical) - sum;
    // The division drops the remainder, which stays in front of the last item: with 61 free units
    // and three items the gaps are 30 and 31.
    const long long gap = free / static_cast<long long>(n - 1);
    std::vector<long long> moves(n, 0);
    long long farEdge = static_cast<long long>(items[0].Key(vertical)) + items[0].Size(vertical);
    // farEdge follows the planned end of the previous item, not its present one, so the gaps add
    // up along the row. The first and last entries of moves stay zero.
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const long long key = farEdge + gap;
        moves[k] = key - items[k].Key(vertical);
        farEdge = key + items[k].Size(vertical);
    }
    bool changed = false;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const int m = static_cast<int>(std::clamp(moves[k], -2000000000LL, 2000000000LL));
        changed |= m != 0;
        MoveItem(core, tx, items[k], vertical ? Point{0, m} : Point{m, 0});
    }
    return changed;
}

// Takes the reference size from the focused record itself and not from its extent, so a turned
// node passes on its unturned width and height. For an arc the size is end minus start and may be
// negative.
bool SameSizeSelection(EditorCore& core, EditTransaction& tx, bool width, bool both) {
    Point size;  // the reference width and height
    const int f = Focused(core);
    if (FocusIsTable(core)) {
        const Rect& t = core.Document().TableArray[static_cast<std::size_t>(f - kMaxObjects)].Rect;
        size = {t.right - t.left, t.bottom - t.top};
    } else if (FocusIsObject(core)) {
        const ObjectRecord& r = Rec(core, f);
        if (IsTextItem(core, r))
            size = {r.TextRect.right - r.TextRect.left, r.TextRect.bottom - r.TextRect.top};
        else if (r.IsNode())
            size = {SatAdd(r.HalfSize.x, r.HalfSize.x), SatAdd(r.HalfSize.y, r.HalfSize.y)};
        else
            size = {r.EndPoint.x - r.StartPoint.x, r.EndPoint.y - r.StartPoint.y};
    } else {
        return false;
    }
    // Three commands share two flags: width alone is (true, false), height alone is (false,
    // false), and both sizes need only the second flag set.
    const bool setW = both || width, setH = both || !width;
    const DocumentHeader& h = core.Header();
    bool changed = false;
    TableDocument tables = CoreTableDocument(core);
    const Point boxSize{std::abs(size.x), std::abs(size.y)};  // boxes take no negative size
    for (const Item& item : CollectItems(core)) {
        if (IsFocusedItem(core, item)) continue;
        if (item.table) {
            TableRecord& t = tables.Table(item.index);
            const Rect before = t.Rect;
            // A table keeps at least one unit in each direction that is set, even when the
            // reference has no size there. The comparison comes after the page clamp, so a table
            // pushed back to its old rectangle does not count as changed.
            if (setW) t.Rect.right = SatAdd(t.Rect.left, std::max(boxSize.x, 1));
            if (setH) t.Rect.bottom = SatAdd(t.Rect.top, std::max(boxSize.y, 1));
            TableEngine(core).ClampTableToPage(tables, item.index);
            changed |= !(before == t.Rect);
            continue;
        }
        ObjectRecord& r = Rec(core, item.index);
        const ObjectRecord before = r;
        if (IsTextItem(core, r)) {
            if (setW) r.TextRect.right = SatAdd(r.TextRect.left, boxSize.x);
            if (setH) r.TextRect.bottom = SatAdd(r.TextRect.top, boxSize.y);
            ClampTextRectToPage(r, 1.0, h.PageWidth, h.PageHeight);
        } else if (r.IsNode()) {
            // The corner must be worked out before the half size is overwritten. For centre 100,
            // half width 20 and a reference width of 61, the left edge stays at 80, the half width
            // becomes 30 and the centre 110; the odd unit is lost.
            const Point topLeft{r.Centre.x - r.HalfSize.x, r.Centre.y - r.HalfSize.y};
            if (setW) r.HalfSize.x = boxSize.x / 2;
            if (setH) r.HalfSize.y = boxSize.y / 2;
            r.Centre = Add(topLeft, r.HalfSize);
        } else {
            // The start point stays and the signed size is applied, so the arc takes over the
            // reference arc's direction as well as its length along the axis.
            if (setW) r.EndPoint.x = SatAdd(r.StartPoint.x, size.x);
            if (setH) r.EndPoint.y = SatAdd(r.StartPoint.y, size.y);
        }
        // These are the fields the three branches above can write. An object that already had the
        // size keeps its text layout and is not touched.
        if (r.Centre == before.Centre && r.HalfSize == before.HalfSize && r.EndPoint == before.EndPoint &&
            r.TextRect == before.TextRect)
            continue;
        changed = true;
        if (r.HasText()) ResetTextLayoutCache(core.Work(), item.index);
        tx.Touch(item.index);
    }
    return changed;
}

// Selection is counted over all pages but the pair is picked from the current one, so two selected
// objects on different pages end in false. With two objects and two tables selected, the objects
// are exchanged.
bool SwapSelectedPair(EditorCore& core) {
    const int objects = CountSelectedObjects(core), tableCount = CountSelectedTables(core);
    if (objects != 2 && tableCount != 2) return false;
    const int page = core.Header().CurrentPage;
    std::vector<int> pair;
    if (objects == 2) {
        for (int i = 0; i < ObjectCount(core) && pair.size() < 2; ++i)
            if (IsSelected(core, i) && Rec(core, i).Page == page) pair.push_back(i);
    } else {
        TableDocument tables = CoreTableDocument(core);
        for (int t = 0; t < tables.TableCount() && pair.size() < 2; ++t)
            if (tables.Work(t).Selected != 0 && tables.Table(t).Page == page) pair.push_back(t);
    }
    if (pair.size() != 2) return false;
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    int& focus = core.Header().FocusedObject;
    // Turns pair indices into focus numbers: tables 3 and 7 are compared with, and written as,
    // kMaxObjects + 3 and kMaxObjects + 7.
    const int base = objects == 2 ? 0 : kMaxObjects;
    if (objects == 2) {
        std::swap(core.Document().ObjectArray[static_cast<std::size_t>(pair[0])],
                  core.Document().ObjectArray[static_cast<std::size_t>(pair[1])]);
        // The work entry has to move along with its record, or the selection flag and cached text
        // layout would end up on the other object.
        std::swap(core.Work()[static_cast<std::size_t>(pair[0])], core.Work()[static_cast<std::size_t>(pair[1])]);
    } else {
        TableDocument tables = CoreTableDocument(core);
        std::swap(tables.Table(pair[0]), tables.Table(pair[1]));
        std::swap(tables.Work(pair[0]), tables.Work(pair[1]));
    }
    // The focus stays on the record it named.
    if (focus == base + pair[0])
        focus = base + pair[1];
    else if (focus == base + pair[1])
        focus = base + pair[0];
    tx.SetChange(kChangeObjects | kChangeSelection);
    tx.Commit();
    return true;
}

void RegisterArrangeCommands(CommandTable& table, EditorCore& core) {
    // Builds an enable rule that needs a focus and at least n selected items. The inner lambda
    // copies n, since it outlives this call, but keeps a reference to the core, which must live as
    // long as the table. The count spans all pages, so an enabled command can still find too few
    // items on the current page.
    auto atLeast = [&core](int n) {
        return [&core, n] { return core.Header().FocusedObject >= 0 && CountSelectedItems(core) >= n; };
    };
    using S = EditTransaction::Snapshot;
    const std::pair<int, AlignSide> aligns[] = {{kCmdAlignLeft, AlignSide::Left},
                                                {kCmdAlignRight, AlignSide::Right},
                                                {kCmdAlignTop, AlignSide::Top},
                                                {kCmdAlignBottom, AlignSide::Bottom}};
    // (Plain copies for the lambdas: structured bindings cannot be captured by every compiler.)
    for (const auto& align : aligns) {
        const AlignSide side = align.second;
        RegisterEdit(table, core, align.first, S::Take,
                     [&core, side](EditTransaction& tx) { return AlignSelection(core, tx, side); }, atLeast(2));
    }
    for (const auto& centre : {std::pair{kCmdCentreV, true}, std::pair{kCmdCentreH, false}}) {
        const bool vertical = centre.second;
        RegisterEdit(table, core, centre.first, S::Take,
                     [&core, vertical](EditTransaction& tx) { return CentreSelection(core, tx, vertical); }, atLeast(1));
    }
    for (const auto& spread : {std::pair{kCmdDistributeH, false}, std::pair{kCmdDistributeV, true}}) {
        const bool vertical = spread.second;
        RegisterEdit(table, core, spread.first, S::Take,
                     [&core, vertical](EditTransaction& tx) { return DistributeSelection(core, tx, vertical); },
                     atLeast(3));
    }
    // The inner pair is (width, both) in the parameter order of SameSizeSelection.
    const std::pair<int, std::pair<bool, bool>> sizes[] = {
        {kCmdSameWidth, {true, false}}, {kCmdSameHeight, {false, false}}, {kCmdSameSize, {true, true}}};
    for (const auto& size : sizes) {
        const bool w = size.second.first, b = size.second.second;
        RegisterEdit(table, core, size.first, S::Take,
                     [&core, w, b](EditTransaction& tx) { return SameSizeSelection(core, tx, w, b); }, atLeast(2));
    }

    // The stacking order takes no undo step.
    auto objectFocused = [&core] {
        // A focused table has a number of kMaxObjects or more and so leaves the two stacking
        // commands disabled.
        const int f = core.Header().FocusedObject;
        return f >= 0 && f < kMaxObjects;
    };
    table.Register(Command{kCmdToFront, [&core] { ChangeZOrder(core, true); }, objectFocused, {}, false});
    table.Register(Command{kCmdToBack, [&core] { ChangeZOrder(core, false); }, objectFocused, {}, false});
    // Registered directly and not through RegisterEdit, because SwapSelectedPair opens and commits
    // its own transaction.
    table.Register(Command{kCmdSwapPair, [&core] { SwapSelectedPair(core); },
                           [&core] { return CountSelectedObjects(core) == 2 || CountSelectedTables(core) == 2; }, {},
                           false});
}

}  // namespace tessaro
