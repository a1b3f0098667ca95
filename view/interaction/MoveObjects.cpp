/*
 * Moves the selected objects for a mouse drop, an arrow key or a dragged table. The pointer and
 * key movers choose an anchor, work out a pixel delta, convert it to page units and only then open
 * an EditTransaction, so an early false leaves the records untouched and makes no undo step.
 * Inside the transaction, tables, nodes and arcs are shifted by their own helpers, and objects
 * from other pages are brought to the current one. The pages they left are gathered in MoveEffects
 * and refreshed before the commit. Arcs need the most care, because their ends may hang on nodes
 * or on other arcs.
 */
#include "view/interaction/MoveObjects.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/MathSub.h"
#include "diagram/ArcKinds.h"
#include "diagram/ArcRouting.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/PageClamps.h"
#include "view/TableEditing.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

// The smaller of the two counts, so that an index below it is valid in both the record array and
// the work array.
int ObjectCount(EditorCore& core) { return std::min(core.Document().ObjectsInUse(), static_cast<int>(core.Work().size())); }
ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }
bool Selected(EditorCore& core, int i) { return core.Work()[static_cast<std::size_t>(i)].Selected != 0; }

Point Add(Point p, Point d) { return {SatAdd(p.x, d.x), SatAdd(p.y, d.y)}; }
Rect Add(const Rect& r, Point d) { return {SatAdd(r.left, d.x), SatAdd(r.top, d.y), SatAdd(r.right, d.x), SatAdd(r.bottom, d.y)}; }

ArcDocument ArcDoc(EditorCore& core) { return MakeArcDocument(core.Document(), core.Work()); }

// A focus index that is negative or past the objects in use counts as no focus.
int FocusedObjectIndex(EditorCore& core) {
    const int f = core.Header().FocusedObject;
    return f >= 0 && f < ObjectCount(core) ? f : -1;
}

// The first selected object of the type (lowest index), or -1.
int FirstSelectedOfType(EditorCore& core, std::int32_t type) {
    for (int i = 0; i < ObjectCount(core); ++i)
        if (Selected(core, i) && Rec(core, i).ObjectType == type) return i;
    return -1;
}

bool AnySelectedOfType(EditorCore& core, std::int32_t type) { return FirstSelectedOfType(core, type) >= 0; }

// What one move did besides the records: pages objects left (their thumbnails are stale).
struct MoveEffects {
    std::set<int> formerPages;
};

// Point k lies at KindParams[2k] and [2k + 1]; kind 14 has three points, so entries 0 to 5 shift.
// Kinds without stored points are left alone, because their parameters are not positions.
void MoveStoredArcPoints(ObjectRecord& arc, Point d) {
    const int points = StoredArcPointCount(arc.ArcKind);
    for (int k = 0; k < points; ++k) {
        std::int32_t& x = arc.KindParams[static_cast<std::size_t>(2 * k)];
        std::int32_t& y = arc.KindParams[static_cast<std::size_t>(2 * k + 1)];
        x = SatAdd(x, d.x);
        y = SatAdd(y, d.y);
    }
}

// The selected tables move with the selection, kept in the page; tables of other pages come
// to the current page.
void OffsetSelectedTables(EditorCore& core, Point d, MoveEffects& effects) {
    TableDocument doc = CoreTableDocument(core);
    CTableSub& engine = TableEngine(core);
    for (int t = 0; t < doc.TableCount(); ++t) {
        if (doc.Work(t).Selected == 0) continue;
        TableRecord& table = doc.Table(t);
        table.Rect = Add(table.Rect, d);
        // Each table is clamped on its own, so one that meets the page edge can move less than the
        // others.
        engine.ClampTableToPage(doc, t);
        if (table.Page != doc.currentPage) {
            // The old page must be noted before the next line overwrites it.
            effects.formerPages.insert(table.Page);
            table.Page = doc.currentPage;
        }
    }
}

void MoveNodes(EditorCore& core, EditTransaction& tx, Point d, MoveEffects& effects) {
    DocumentHeader& h = core.Header();
    const double zoom = core.Canvas().Zoom();
    // The automatically attached ends of the page's arcs, by the id they hang on. A selected
    // arc moves whole with the selection: its ends must not move a second time here.
    std::unordered_map<std::int32_t, std::vector<std::pair<int, int>>> autoEnds;
    for (int i = 0; i < ObjectCount(core); ++i) {
        const ObjectRecord& r = Rec(core, i);
        if (!r.IsArc() || r.Page != h.CurrentPage || Selected(core, i)) continue;
        // Connection -1 marks an automatic attachment. An arc with both ends on the same node is
        // listed twice, once per end, so both ends follow it.
        if (r.StartConnection == -1) autoEnds[r.StartObjectId].push_back({i, 0});
        if (r.EndConnection == -1) autoEnds[r.EndObjectId].push_back({i, 1});
    }
    for (int i = 0; i < ObjectCount(core); ++i) {
        ObjectRecord& r = Rec(core, i);
        if (!Selected(core, i) || !r.IsNode()) continue;
        r.Centre = Add(r.Centre, d);
        KeepNodeInsidePage(r, zoom, h.PageWidth, h.PageHeight, true);
        r.TextRect = Add(r.TextRect, d);
        // Only separated text is clamped by itself; other text just takes the node's delta.
        if (r.HasText() && r.TextSeparated != 0) ClampTextRectToPage(r, zoom, h.PageWidth, h.PageHeight);
        if (auto it = autoEnds.find(r.ObjectId); it != autoEnds.end()) {
            for (const auto& [arc, end] : it->second) {
                ObjectRecord& a = Rec(core, arc);
                Point& p = end == 0 ? a.StartPoint : a.EndPoint;
                p = Add(p, d);
            }
        }
        if (r.Page != h.CurrentPage) {
            effects.formerPages.insert(r.Page);
            r.Page = h.CurrentPage;
        }
        tx.Touch(i);
    }
}

Point LimitToPageImpl(EditorCore& core, int arc, Point delta) {
    const Rect b = GetArcBounds(core, arc);
    // GetArcBounds returns left > right when it found no points; there is nothing to keep inside
    // the page then, so the delta passes unchanged.
    if (b.left > b.right || b.top > b.bottom) return delta;
    const DocumentHeader& h = core.Header();
    const double zoom = core.Canvas().Zoom();
    const int pw = ZoomUnits(h.PageWidth, zoom), ph = ZoomUnits(h.PageHeight, zoom);
    // The lower bound wins when the two cross. An arc from 30 to 180 on a page 200 wide may move
    // by -30 to 20, so 50 becomes 20. One from 0 to 250 does not fit; its bounds are 0 and -50,
    // and it stays with its left edge at 0.
    auto limit = [](int d, int lo, int hi) { return std::max(lo, std::min(d, hi)); };
    return {limit(delta.x, SatSub(0, b.left), SatSub(pw, b.right)), limit(delta.y, SatSub(0, b.top), SatSub(ph, b.bottom))};
}

// Moves by `d`; `pixels` serves only to measure whether a held arc was dragged far enough to come
// free. With anything else selected, every selected arc shifts whole and keeps its attachment
// fields. Alone, the anchor follows the rules for held ends.
void MoveArcs(EditorCore& core, int anchor, Point pixels, Point d, MoveEffects& effects) {
    DocumentHeader& h = core.Header();
    bool others = false;
    // Nodes count here as well as arcs; selected tables do not.
    for (int i = 0; i < ObjectCount(core) && !others; ++i) others = i != anchor && Selected(core, i);
    if (others) {
        for (int i = 0; i < ObjectCount(core); ++i) {
            ObjectRecord& a = Rec(core, i);
            if (!Selected(core, i) || !a.IsArc()) continue;
            a.StartPoint = Add(a.StartPoint, d);
            a.EndPoint = Add(a.EndPoint, d);
            a.TextRect = Add(a.TextRect, d);
            MoveStoredArcPoints(a, d);
            if (a.Page != h.CurrentPage) {
                effects.formerPages.insert(a.Page);
                a.Page = h.CurrentPage;
            }
            ClampArcToPage(a, h.PageWidth, h.PageHeight, false);
        }
        return;
    }
    ObjectRecord& a = Rec(core, anchor);
    if (a.Page != h.CurrentPage) {
        effects.formerPages.insert(a.Page);
        a.Page = h.CurrentPage;
        // The anchor is the only selected object here, so whatever it hung on stays on the old
        // page and the arc has to come free.
        DetachArc(core, anchor, d);
    } else {
        // Both ends are tested before anything changes, because detaching or moving would alter
        // the answers.
        const bool held[2] = {ArcEndHeld(core, anchor, 0), ArcEndHeld(core, anchor, 1)};
        // Exactly 100 pixels along one axis keeps the attachments, 101 frees them. An arc with no
        // end held takes the other branch at any distance, and both its ends move there.
        if ((held[0] || held[1]) && CMathSub::Distance(0, 0, pixels.x, pixels.y) > kDetachDistance) {
            DetachArc(core, anchor, d);
        } else {
            MoveArcsOnJoints(core, anchor, d);
            // A held end stays on what holds it, so a short drag shifts only the free end together
            // with the text and control points.
            if (!held[0]) a.StartPoint = Add(a.StartPoint, d);
            if (!held[1]) a.EndPoint = Add(a.EndPoint, d);
        }
    }
    // Shared by all paths of the single arc: DetachArc and the branch above move only the end
    // points.
    a.TextRect = Add(a.TextRect, d);
    MoveStoredArcPoints(a, d);
}

// After an arc was dropped, each of its ends that lies on another object's centre, connection
// point or joint is attached there.
void AttachDroppedArcEnds(EditorCore& core, int anchor) {
    // The arc's records have just changed, so the frame is invalidated before a hit scene is made.
    core.Canvas().InvalidateFrame();
    HitScene scene = MakeHitScene(core);
    scene.arcDrag = true;
    ArcDocument ad = ArcDoc(core);
    const double zoom = scene.zoom;
    for (int end = 0; end < 2; ++end) {
        ObjectRecord& a = Rec(core, anchor);
        const Point z = ZoomPoint(end == 0 ? a.StartPoint : a.EndPoint, zoom);
        // Goes from the highest index down. The first object hit settles this end, even when it
        // offers nothing to attach to; objects below it are not tried.
        for (int i = scene.Count() - 1; i >= 0; --i) {
            if (i == anchor || !scene.OnPage(i)) continue;
            const ObjectHit hit = HitTestObjectPart(scene, i, true, z);
            if (!hit.Hit()) continue;
            // Connection -2 means no attachment, the same value DetachArc stores for a freed end.
            // The hit may also name the dragged arc itself, which must not be attached to itself.
            if (hit.connection == -2 || hit.index == anchor) break;
            const auto p = core.Arcs().GetObjectPoint(ad, hit.index, kTargetCanvas, hit.connection, true);
            if (!p) break;
            ObjectRecord& b = Rec(core, anchor);
            (end == 0 ? b.StartObjectId : b.EndObjectId) = Rec(core, hit.index).ObjectId;
            (end == 0 ? b.StartConnection : b.EndConnection) = hit.connection;
            (end == 0 ? b.StartPoint : b.EndPoint) = *p;
            break;
        }
    }
}

void RefreshFormerPages(EditorCore& core, const MoveEffects& effects) {
    if (effects.formerPages.empty()) return;
    // Attachments between objects now on different pages are cut.
    core.Canvas().Renderer().DetachCrossPageArcEnds();
    // Without a page list there are no thumbnails to refresh.
    if (PageListWindow* list = core.App().ThePageList)
        for (int page : effects.formerPages) list->RefreshThumbnail(page);
}

void ResetAttachCandidates(EditorCore& core) { core.Canvas().AttachCandidates = {AttachCandidate{}, AttachCandidate{}}; }

}  // namespace

Point LimitArcDeltaToPage(EditorCore& core, int arc, Point pixels) { return LimitToPageImpl(core, arc, pixels); }

// At zoom 2 a pointer delta of 3 gives 1 unit and a delta of 1 gives 0; from the keyboard, 1 gives
// 1 and -1 gives -1. The exception applies only where the division came to 0, so at zoom 0.5 a
// one-pixel key step still moves 2 units.
int PageDelta(int pixels, double zoom, bool keyboard) {
    int d = zoom > 0.0 ? TruncToInt(pixels / zoom) : pixels;
    if (keyboard && d == 0 && (pixels == 1 || pixels == -1)) d = pixels;
    return d;
}

int StoredArcPointCount(int kind) {
    if (kind == 13) return 1;
    if (kind == 14) return 3;
    if (kind == 15 || (kind >= 20 && kind <= 23)) return 5;
    return 0;
}

Rect GetArcBounds(EditorCore& core, int arc) {
    Rect b{INT_MAX, INT_MAX, 0, 0};
    if (arc < 0 || arc >= ObjectCount(core) || !Rec(core, arc).IsArc()) return b;
    // The outline read below belongs to the hit geometry, so that has to be up to date first.
    core.Canvas().EnsureHitGeometry();
    const ObjectRecord& r = Rec(core, arc);
    const ObjectWork& w = core.Work()[static_cast<std::size_t>(arc)];
    const int n = w.OutlineCount(kTargetCanvas);
    const double zoom = core.Canvas().Zoom();
    ArcDocument ad = ArcDoc(core);
    auto autoCentre = [&](std::int32_t id, std::int32_t connection) -> std::optional<Point> {
        if (connection != -1) return std::nullopt;
        const int j = core.Arcs().FindObjectIndex(ad, id);
        if (j < 0) return std::nullopt;
        const ObjectRecord& t = Rec(core, j);
        // For an arc as the target, the midpoint between its two end points stands in for the
        // centre.
        return ZoomPoint(t.IsArc() ? CMathSub::MidPoint(t.StartPoint, t.EndPoint) : t.Centre, zoom);
    };
    for (int k = 0; k < n; ++k) {
        Point p = w.Outline[kTargetCanvas][static_cast<std::size_t>(k)];
        // Only the first and last outline points can be replaced; the points between count as
        // drawn. If the attached object is not found, the outline point stays.
        if (k == 0)
            if (auto c = autoCentre(r.StartObjectId, r.StartConnection)) p = *c;
        if (k == n - 1)
            if (auto c = autoCentre(r.EndObjectId, r.EndConnection)) p = *c;
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

bool ArcEndHeld(EditorCore& core, int arc, int end) {
    ArcDocument ad = ArcDoc(core);
    const ObjectRecord& r = Rec(core, arc);
    // An id that no longer matches an object does not hold the end.
    if (core.Arcs().FindObjectIndex(ad, end == 0 ? r.StartObjectId : r.EndObjectId) >= 0) return true;
    // The start is joint 0 and the end is the last joint. For an arc with a single joint, or none,
    // both ends map to joint 0.
    const int joint = end == 0 ? 0 : std::max(ArcJointCount(r) - 1, 0);
    return !core.Arcs().FindArcsAttachedTo(ad, r.ObjectId, joint).empty();
}

void DetachArc(EditorCore& core, int arc, Point d) {
    ObjectRecord& r = Rec(core, arc);
    // A free end is the pair id -1 and connection -2; the two are set together.
    if (r.StartObjectId != -1) {
        r.StartObjectId = -1;
        r.StartConnection = -2;
    }
    if (r.EndObjectId != -1) {
        r.EndObjectId = -1;
        r.EndConnection = -2;
    }
    r.StartPoint = Add(r.StartPoint, d);
    r.EndPoint = Add(r.EndPoint, d);
    ArcDocument ad = ArcDoc(core);
    const int joints = ArcJointCount(r);
    for (int j = 0; j < joints; ++j) {
        // Looked up afresh for each joint, after earlier joints have freed their arcs.
        const std::vector<ArcAttachment> on = core.Arcs().FindArcsAttachedTo(ad, r.ObjectId, j);
        if (on.empty()) continue;
        ObjectRecord& b = Rec(core, on.front().arcIndex);
        (on.front().whichEnd == 0 ? b.StartObjectId : b.EndObjectId) = -1;
        (on.front().whichEnd == 0 ? b.StartConnection : b.EndConnection) = -2;
    }
}

// Works through a growing queue of (arc, joint) pairs. Arcs found on a joint have the attached end
// moved, and that end's joint is queued in turn. The set of moved arcs starts with the given one,
// so a ring of arcs ends the walk instead of looping, and the given arc's own points are left to
// the caller.
void MoveArcsOnJoints(EditorCore& core, int arc, Point d) {
    ArcDocument ad = ArcDoc(core);
    std::set<int> moved{arc};
    // (arc, joint) whose attached arcs move next.
    std::vector<std::pair<int, int>> pending;
    for (int j = ArcJointCount(Rec(core, arc)) - 1; j >= 0; --j) pending.push_back({arc, j});
    // The joints were pushed from last to first; this puts joint 0 at the front.
    std::reverse(pending.begin(), pending.end());
    for (std::size_t k = 0; k < pending.size(); ++k) {
        // Copied rather than referenced, since push_back below may reallocate the queue.
        const auto [a, joint] = pending[k];
        for (const ArcAttachment& at : core.Arcs().FindArcsAttachedTo(ad, Rec(core, a).ObjectId, joint)) {
            if (!moved.insert(at.arcIndex).second) continue;
            ObjectRecord& b = Rec(core, at.arcIndex);
            const int joints = ArcJointCount(b);
            // An arc with one joint is always moved by its start, whichever end the attachment
            // names.
            const bool start = at.whichEnd == 0 || joints == 1;
            Point& p = start ? b.StartPoint : b.EndPoint;
            p = Add(p, d);
            // Only the joint at the moved end is followed; the arc's other end stays, and so do
            // arcs hanging there.
            pending.push_back({at.arcIndex, start ? 0 : std::max(joints - 1, 0)});
        }
    }
}

bool MoveSelectedNodes(EditorCore& core, const MoveInput& in) {
    // Without a focused object nothing moves, even if nodes are selected. A focus on something
    // other than a node falls back to the first selected node.
    if (core.Header().FocusedObject < 0) return false;
    const int f = FocusedObjectIndex(core);
    const int anchor = f >= 0 && Rec(core, f).IsNode() ? f : FirstSelectedOfType(core, kObjectTypeNode);
    if (anchor < 0) return false;
    const double zoom = core.Canvas().Zoom();
    Point pixels = in.keyDelta;
    if (!in.Keyboard()) {
        const Point c = ZoomPoint(Rec(core, anchor).Centre, zoom);
        // The grab offset is taken off so the node does not jump to the pointer. With the centre
        // at 200, a press 5 to its right and a drop at 260, the delta is 55 pixels, or 27 units at
        // zoom 2.
        pixels = {SatSub(SatSub(in.drop.x, in.grabOffset.x), c.x), SatSub(SatSub(in.drop.y, in.grabOffset.y), c.y)};
        if (std::abs(pixels.x) < kMoveDeadZone && std::abs(pixels.y) < kMoveDeadZone) return false;
    }
    const Point d{PageDelta(pixels.x, zoom, in.Keyboard()), PageDelta(pixels.y, zoom, in.Keyboard())};
    EditTransaction tx(core);
    MoveEffects effects;
    OffsetSelectedTables(core, d, effects);
    // The arcs get their own delta, limited so that the first of them stays in the page; near an
    // edge they can therefore move less than the nodes.
    if (const int arc = FirstSelectedOfType(core, kObjectTypeArc); arc >= 0) {
        // The arcs of the selection, anchored on the first of them, by the same pixels.
        const Point limited = LimitToPageImpl(core, arc, pixels);
        MoveArcs(core, arc, limited,
                 {PageDelta(limited.x, zoom, in.Keyboard()), PageDelta(limited.y, zoom, in.Keyboard())}, effects);
    }
    MoveNodes(core, tx, d, effects);
    RefreshFormerPages(core, effects);
    tx.Commit();
    return true;
}

bool MoveSelectedArcs(EditorCore& core, const MoveInput& in) {
    const int f = core.Header().FocusedObject;
    int anchor = -1;
    if (f >= 0 && f < ObjectCount(core) && Rec(core, f).IsArc()) anchor = f;
    else if (f >= 0) anchor = FirstSelectedOfType(core, kObjectTypeArc);
    if (anchor < 0) return false;
    const double zoom = core.Canvas().Zoom();
    Point pixels = in.keyDelta;
    if (!in.Keyboard()) {
        // The reference point is the top left of the arc's bounds, not a centre, so the grab
        // offset must have been measured from that same corner.
        const Rect b = GetArcBounds(core, anchor);
        pixels = {SatSub(SatSub(in.drop.x, in.grabOffset.x), b.left), SatSub(SatSub(in.drop.y, in.grabOffset.y), b.top)};
        if (std::abs(pixels.x) < kMoveDeadZone && std::abs(pixels.y) < kMoveDeadZone) {
            // A drop too short to move still ends the drag, so the attach candidates are cleared
            // and the canvas is redrawn without them.
            ResetAttachCandidates(core);
            core.Canvas().Redraw();
            return false;
        }
    }
    // Limited before the conversion, so tables and nodes that go along take the arc's limited
    // delta too.
    pixels = LimitToPageImpl(core, anchor, pixels);
    const Point d{PageDelta(pixels.x, zoom, in.Keyboard()), PageDelta(pixels.y, zoom, in.Keyboard())};
    EditTransaction tx(core);
    MoveEffects effects;
    OffsetSelectedTables(core, d, effects);
    if (AnySelectedOfType(core, kObjectTypeNode)) MoveNodes(core, tx, d, effects);
    MoveArcs(core, anchor, pixels, d, effects);
    // Runs after the arc has its new position and before the commit, so moving and attaching form
    // one undo step. Arrow keys never attach an arc.
    if (!in.Keyboard()) AttachDroppedArcEnds(core, anchor);
    RefreshFormerPages(core, effects);
    ResetAttachCandidates(core);
    tx.Commit();
    return true;
}

bool MoveSelectedTexts(EditorCore& core, const MoveInput& in) {
    const int f = FocusedObjectIndex(core);
    if (f < 0) return false;
    const double zoom = core.Canvas().Zoom();
    Point pixels = in.keyDelta;
    if (!in.Keyboard()) {
        const Rect& t = Rec(core, f).TextRect;
        // The anchor is the middle of the focused object's text rectangle, compared with the drop
        // in zoomed pixels.
        const Point c = ZoomPoint(CMathSub::MidPoint(Point{t.left, t.top}, Point{t.right, t.bottom}), zoom);
        pixels = {SatSub(SatSub(in.drop.x, in.grabOffset.x), c.x), SatSub(SatSub(in.drop.y, in.grabOffset.y), c.y)};
        if (std::abs(pixels.x) < kMoveDeadZone && std::abs(pixels.y) < kMoveDeadZone) return false;
    }
    const Point d{PageDelta(pixels.x, zoom, in.Keyboard()), PageDelta(pixels.y, zoom, in.Keyboard())};
    const DocumentHeader& h = core.Header();
    EditTransaction tx(core);
    for (int i = 0; i < ObjectCount(core); ++i) {
        ObjectRecord& r = Rec(core, i);
        // Text that is not separated belongs to its object and is skipped, as are selected objects
        // on other pages.
        if (!Selected(core, i) || r.Page != h.CurrentPage || r.TextSeparated == 0) continue;
        r.TextRect = Add(r.TextRect, d);
        ClampTextRectToPage(r, zoom, h.PageWidth, h.PageHeight);
    }
    tx.Commit();
    return true;
}

// The first type found decides the path: nodes, then arcs, then tables alone. The node and arc
// movers shift the selected tables themselves, so the code below runs only when neither type is
// selected.
bool OffsetSelection(EditorCore& core, Point keyDelta) {
    const MoveInput key = MoveInput::Key(keyDelta.x, keyDelta.y);
    if (AnySelectedOfType(core, kObjectTypeNode)) return MoveSelectedNodes(core, key);
    if (AnySelectedOfType(core, kObjectTypeArc)) return MoveSelectedArcs(core, key);
    bool tables = false;
    const int n = std::min(core.Document().TablesInUse(), static_cast<int>(core.TableWorks().size()));
    // One selected table on the current page is enough to start; OffsetSelectedTables then moves
    // all selected tables, including those of other pages.
    for (int t = 0; t < n && !tables; ++t)
        tables = core.TableWorks()[static_cast<std::size_t>(t)].Selected != 0 &&
                 core.Document().TableArray[static_cast<std::size_t>(t)].Page == core.Header().CurrentPage;
    if (!tables) return false;
    const double zoom = core.Canvas().Zoom();
    EditTransaction tx(core);
    MoveEffects effects;
    OffsetSelectedTables(core, {PageDelta(keyDelta.x, zoom, true), PageDelta(keyDelta.y, zoom, true)}, effects);
    RefreshFormerPages(core, effects);
    tx.Commit();
    return true;
}

void MoveSelectedObjectsBy(EditorCore& core, EditTransaction& tx, Point d) {
    // A zero delta must change nothing, not even the page of an object selected elsewhere.
    if (d.x == 0 && d.y == 0) return;
    const double zoom = core.Canvas().Zoom();
    MoveEffects effects;
    if (const int arc = FirstSelectedOfType(core, kObjectTypeArc); arc >= 0) {
        // Turned back into pixels only for the detach distance: 60 units at zoom 2 are 120 pixels,
        // enough to free a held arc selected alone. Unlike the pointer moves, the delta is not
        // limited to the page beforehand.
        const Point pixels{TruncToInt(d.x * zoom), TruncToInt(d.y * zoom)};
        MoveArcs(core, arc, pixels, d, effects);
    }
    if (AnySelectedOfType(core, kObjectTypeNode)) MoveNodes(core, tx, d, effects);
    RefreshFormerPages(core, effects);
}

void LinkFocusedObjectTo(EditorCore& core, int target) {
    const int f = FocusedObjectIndex(core);
    if (f < 0 || target < 0 || target >= ObjectCount(core)) return;
    EditTransaction tx(core);
    // The link stores the object's id, not its index: focusing the object with id 12 gives
    // "link:12". Any link the target had is overwritten.
    Rec(core, target).Link = "link:" + std::to_string(Rec(core, f).ObjectId);
    tx.Commit();
}

}  // namespace tessaro
