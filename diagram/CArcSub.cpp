/*
 * Computes the routes of a document's arcs, keeps arc ends on the objects they hang on, answers
 * attachment questions and draws the arcs. A layout call builds a Pass, which holds the id lookup
 * and the state of each object, and RouteInPass uses it to resolve both ends, run the pure
 * geometry functions and store the result in the arc's work entry. GetObjectPoint reads joints
 * back from records and work entries, and UpdateEnds writes them into the stored ends of the arcs
 * attached there. Drawing computes no routes itself, so a target has to be routed before DrawArc
 * is called for it.
 */
#include "diagram/CArcSub.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "app/MathSub.h"
#include "diagram/ArcDraw.h"
#include "diagram/ArcRouting.h"
#include "diagram/FaceFill.h"
#include "diagram/StyledLine.h"

namespace tessaro {

namespace {

constexpr ColorRef kHandlePen = 0x7B7B7B;
constexpr ColorRef kFocusedMarker = 0x007B00;
constexpr ColorRef kFocusedArcMarker = 0x7B0000;
constexpr ColorRef kArcMarker = 0x0000FF;
constexpr ColorRef kHandleBrush = 0x7BFFFF;

// The records and work entries the engine may touch: as many as both arrays hold.
ArcDocument Trimmed(const ArcDocument& doc) {
    // The copy holds views of the same arrays, so what the engine writes through it reaches the
    // caller's document. Cutting both spans to one length lets a single checked index serve
    // records and work alike.
    ArcDocument d = doc;
    const std::size_t n = std::min(doc.records.size(), doc.work.size());
    d.records = doc.records.first(n);
    d.work = doc.work.first(n);
    return d;
}

bool InRange(const ArcDocument& doc, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < doc.records.size() &&
           static_cast<std::size_t>(index) < doc.work.size();
}

// Kinds 10..23 offer their two ends as joints 0 and 1 whatever their joint count says.
bool HasEndJointsOnly(int kind) { return kind >= arc_kind::kLightning && kind <= arc_kind::kLast; }

// The node's connection points in the target: its outline, as far as both the outline and the
// record's point count reach.
std::span<const Point> NodeOutline(const ArcDocument& doc, int index, int target) {
    // The smaller count wins: a record claiming 8 points over an outline with 5 computed ones
    // yields 5. A negative PointCount becomes 0 and gives an empty span.
    const ObjectRecord& node = doc.records[static_cast<std::size_t>(index)];
    const ObjectWork& work = doc.work[static_cast<std::size_t>(index)];
    const int n = std::min(std::clamp(node.PointCount, 0, kOutlineCapacity), work.OutlineCount(target));
    return {work.Outline[static_cast<std::size_t>(target)].data(), static_cast<std::size_t>(n)};
}

// Sets the entries from `from` on to end marks. The marks are all-ones bytes, so this is one
// memset instead of a store per entry (writing the tails is much of a layout pass's time over
// a full document).
void ClearRouteTail(ObjectWork::PointRow241& outline, int from) {
    // The assertion guards the byte fill: if Point had padding or kNoPoint were not all ones,
    // memset would no longer write valid end marks. `from` must not exceed kOutlineCapacity, since
    // a negative difference would turn into a huge size; equal to it, nothing is written.
    static_assert(sizeof(Point) == 2 * sizeof(int) && kNoPoint.x == -1 && kNoPoint.y == -1);
    std::memset(static_cast<void*>(outline.data() + from), 0xFF,
                static_cast<std::size_t>(kOutlineCapacity - from) * sizeof(Point));
}

// Does reading this point of the object need its computed geometry?
bool NeedsGeometry(const ObjectRecord& target, int connection) {
    // An arc's first and last joints are read from its record, so just the joints between them
    // depend on the route. With 5 joints, connections 1 to 3 need it, while 0 and 4 do not.
    if (target.IsNode()) return connection >= -1;  // an automatic end searches the outline
    if (!target.IsArc() || HasEndJointsOnly(target.ArcKind)) return false;
    return connection > 0 && connection < ArcJointCount(target) - 1;
}

int TruncDiv(int v, double zoom) { return TruncToInt(static_cast<double>(v) / zoom); }

void FillMarker(Painter& painter, ColorRef brush, Point p, int half, bool round) {
    // A damaged record can put a joint anywhere in the int range; nothing that far off is visible.
    constexpr int kFar = 1 << 24;
    // The limit also keeps the corner arithmetic within int: the largest value formed is 2^24 +
    // 2^24 + 1. Without it a coordinate near the top of the range would overflow when half is
    // added.
    p = {std::clamp(p.x, -kFar, kFar), std::clamp(p.y, -kFar, kFar)};
    half = std::clamp(half, 0, kFar);
    painter.Save();
    painter.SetPen(Pen::Solid(kHandlePen, 1));
    painter.SetBrush(Brush::Solid(brush));
    // The box is 2 x half + 1 wide and so has a middle unit: with half 5 at x = 100 it runs from
    // 95 to 106.
    if (round)
        painter.Ellipse(p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
    else
        painter.Rectangle(p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
    painter.Restore();
}

}  // namespace

// Builds the engine's view of a document: nothing is copied from the arrays, so data and work must
// outlive the result. Objects beyond the shorter of the two arrays are left out.
ArcDocument MakeArcDocument(DocumentData& data, ObjectWorkArray& work) {
    ArcDocument doc;
    const std::size_t n = std::min(static_cast<std::size_t>(data.ObjectsInUse()), work.size());
    doc.records = data.ObjectArray.first(n);
    doc.work = work.first(n);
    doc.plusObjects = data.PlusObjectDefArray.first(static_cast<std::size_t>(data.PlusObjectsInUse()));
    const DocumentHeader& h = data.DocumentHeader;
    doc.zoom = static_cast<double>(h.ZoomFactor);
    doc.pageWidth = h.PageWidth;
    doc.pageHeight = h.PageHeight;
    doc.currentPage = h.CurrentPage;
    return doc;
}

// ---- the layout pass ---------------------------------------------------------------------

class CArcSub::Pass {
public:
    // One state per object index, shared by nodes and arcs. A node goes straight from kUnknown to
    // kDone. An arc passes through kInProgress while its targets are being routed, and that is how
    // a cycle is recognised.
    enum : std::uint8_t { kUnknown = 0, kInProgress = 1, kDone = 2 };

    // One end of an arc, filed under the id of the object it hangs on; whichEnd is 0 for the start
    // and 1 for the end.
    struct Attached {
        std::int32_t id;
        int arcIndex;
        int whichEnd;
        int connection;
    };

    // Keeps references to the engine and the document, so both must outlive the pass, and the
    // records must not change their ids meanwhile because the lookup is built once here. With
    // linear lookup the tables stay empty and Find scans the records instead.
    Pass(CArcSub& engine, ArcDocument& doc, int target)
        : engine(engine), doc(doc), target(ClampTarget(target)), state(doc.records.size(), kUnknown) {
        if (engine.linearLookup_ || doc.records.empty()) return;
        // Ids are normally the numbers 1..n handed out in turn, so a table indexed by id is the
        // fastest map; ids spread far wider than the document (possible only in a damaged
        // file) fall back to a sorted list. Either way the first object with an id wins, as
        // with a scan of the array.
        std::int64_t lo = doc.records[0].ObjectId, hi = lo;
        // The bounds are 64-bit because the distance between two 32-bit ids can exceed the 32-bit
        // range.
        for (const ObjectRecord& r : doc.records) {
            lo = std::min<std::int64_t>(lo, r.ObjectId);
            hi = std::max<std::int64_t>(hi, r.ObjectId);
        }
        // With 100 records the limit is 4 x 100 + 1024 = 1424: ids 1 to 1000 get the table, while
        // ids 1 and 5000 in one document lead to the sorted list. This keeps the table's memory in
        // proportion to the document.
        if (hi - lo < 4 * static_cast<std::int64_t>(doc.records.size()) + 1024) {
            denseBase = lo;
            dense.assign(static_cast<std::size_t>(hi - lo + 1), -1);
            // Filling from the back lets the lowest index overwrite later ones, which is what
            // makes the first object with a duplicate id win.
            for (std::size_t i = doc.records.size(); i-- > 0;)
                dense[static_cast<std::size_t>(doc.records[i].ObjectId - lo)] = static_cast<int>(i);
            return;
        }
        ids.reserve(doc.records.size());
        for (std::size_t i = 0; i < doc.records.size(); ++i)
            ids.emplace_back(doc.records[i].ObjectId, static_cast<int>(i));
        // Stability keeps equal ids in array order, so the lower bound in Find lands on the first
        // of them.
        std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    int Find(std::int32_t id) const {
        // -1 means that nothing is attached. It is refused before any lookup so that a record
        // which itself carries id -1 is not taken for a target.
        if (id == -1) return -1;
        if (engine.linearLookup_) return engine.FindObjectIndex(doc, id);
        if (!dense.empty()) {
            const std::int64_t k = static_cast<std::int64_t>(id) - denseBase;
            return k >= 0 && k < static_cast<std::int64_t>(dense.size()) ? dense[static_cast<std::size_t>(k)] : -1;
        }
        const auto it = std::lower_bound(ids.begin(), ids.end(), id,
                                         [](const auto& e, std::int32_t v) { return e.first < v; });
        return it != ids.end() && it->first == id ? it->second : -1;
    }

    // The arc ends of the current page attached to the id, in array order.
    std::span<const Attached> AttachedTo(std::int32_t id) {
        // The list is built on the first request and then kept for the pass. That holds because
        // UpdateEnds changes stored points but no target ids or connections; code that re-attaches
        // arcs needs a new pass.
        if (!attachedBuilt) {
            for (std::size_t i = 0; i < doc.records.size(); ++i) {
                const ObjectRecord& r = doc.records[i];
                if (!r.IsArc() || r.Page != doc.currentPage) continue;
                // An arc gives two entries, start before end, so one with both ends on the same
                // object is found twice under that id.
                attached.push_back({r.StartObjectId, static_cast<int>(i), 0, r.StartConnection});
                attached.push_back({r.EndObjectId, static_cast<int>(i), 1, r.EndConnection});
            }
            std::stable_sort(attached.begin(), attached.end(),
                             [](const Attached& a, const Attached& b) { return a.id < b.id; });
            attachedBuilt = true;
        }
        const auto lo = std::lower_bound(attached.begin(), attached.end(), id,
                                         [](const Attached& a, std::int32_t v) { return a.id < v; });
        auto hi = lo;
        while (hi != attached.end() && hi->id == id) ++hi;
        return {lo, hi};
    }

    // A node's outline, computed once per pass.
    void EnsureNode(int index) {
        // Marked done before the computation, so later calls in the pass return at once. Without a
        // node engine the outline already in the work entry is used as it is.
        std::uint8_t& s = state[static_cast<std::size_t>(index)];
        if (s != kUnknown) return;
        s = kDone;
        if (engine.nodes_ == nullptr) return;
        NodeDocument nd{doc.records, doc.work, doc.plusObjects};
        NodeRenderParams params;
        params.zoom = doc.zoom;
        params.target = target;
        engine.nodes_->ComputeNodeOutline(nd, index, params);
    }

    // An arc whose inner joint is wanted and that this pass has not routed yet.
    bool ArcPending(int index) const { return state[static_cast<std::size_t>(index)] == kUnknown; }

    CArcSub& engine;
    ArcDocument& doc;
    const int target;
    std::vector<std::uint8_t> state;
    std::vector<int> dense;  // index by id - denseBase, -1 for none
    std::int64_t denseBase = 0;
    std::vector<std::pair<std::int32_t, int>> ids;  // sorted by id, when ids are spread wide
    std::vector<Attached> attached;
    bool attachedBuilt = false;

    // The routing stack, kept for the whole pass so that routing an arc allocates nothing.
    struct Frame {
        int index;
        // False until the arc's targets have been pushed; true on the second visit, when they are
        // finished and the arc itself can be routed.
        bool expanded;
    };
    std::vector<Frame> stack;
};

// Routes one arc, after any arcs whose inner joints it needs, and stores the result in the work
// entries. The records are left alone: moving the stored ends is the task of UpdateEnds.
void CArcSub::RouteInPass(Pass& pass, int root) {
    ArcDocument& doc = pass.doc;
    if (!InRange(doc, root) || !doc.records[static_cast<std::size_t>(root)].IsArc()) return;

    // The arcs whose inner joints an end uses are routed first. Depth-first with an explicit
    // stack: a long chain of arcs hanging on each other cannot exhaust the call stack, and an
    // arc met again while it is being routed closes a cycle, which is cut there.
    std::vector<Pass::Frame>& stack = pass.stack;
    stack.clear();
    stack.push_back({root, false});
    // The root is routed again even if this pass has already done it as a target of another arc,
    // since its stored ends may have moved since. Targets already done are reused.
    pass.state[static_cast<std::size_t>(root)] = Pass::kUnknown;
    while (!stack.empty()) {
        Pass::Frame& top = stack.back();
        const int a = top.index;
        ObjectRecord& arc = doc.records[static_cast<std::size_t>(a)];
        if (!top.expanded) {
            // An arc can be on the stack twice. If both ends of A use inner joints of B, B is
            // pushed twice; the first copy is routed and the second is dropped here.
            if (pass.state[static_cast<std::size_t>(a)] != Pass::kUnknown) {
                stack.pop_back();
                continue;
            }
            // This must be set before the pushes below, because they may reallocate the stack and
            // leave `top` dangling. The index was copied to `a` for the same reason.
            top.expanded = true;
            pass.state[static_cast<std::size_t>(a)] = Pass::kInProgress;
            const std::array<std::pair<std::int32_t, std::int32_t>, 2> ends = {
                std::pair{arc.StartObjectId, arc.StartConnection}, std::pair{arc.EndObjectId, arc.EndConnection}};
            for (const auto& [id, connection] : ends) {
                const int j = pass.Find(id);
                if (j < 0) continue;
                const ObjectRecord& t = doc.records[static_cast<std::size_t>(j)];
                // Targets read straight from their record, such as the first joint of another arc,
                // need no routing beforehand.
                if (!NeedsGeometry(t, connection)) continue;
                if (t.IsNode())
                    pass.EnsureNode(j);
                else if (pass.ArcPending(j))
                    stack.push_back({j, false});
            }
            continue;
        }
        stack.pop_back();

        // Everything this arc depends on is now as current as it can be.
        const double zoom = doc.zoom;
        // Turns one stored end into device units. The stored point is the fallback, and it is
        // replaced when the target exists and can supply the wanted point.
        auto resolve = [&](std::int32_t id, std::int32_t connection, Point stored) {
            AutoEndInput end;
            end.reference = ZoomPoint(stored, zoom);
            const int j = pass.Find(id);
            if (j < 0) return end;
            const ObjectRecord& t = doc.records[static_cast<std::size_t>(j)];
            if (connection == kAutoConnection) {
                // Only a node has an outline to find the crossing on; an arc target offers no
                // automatic point, so such an end stays where it was stored.
                if (!t.IsNode()) return end;
                pass.EnsureNode(j);
                end.automatic = true;
                // The node's centre is the aiming point of the search, and the final position
                // comes from the outline. The stored point of such an end is therefore not used
                // for the route.
                end.reference = ZoomPoint(t.Centre, zoom);
                end.outline = NodeOutline(doc, j, pass.target);
                return end;
            }
            if (t.IsNode()) pass.EnsureNode(j);
            // A joint of an arc still being routed (a cycle) is not known yet: the end stays
            // where it was stored, as does an end whose target has no such point.
            if (NeedsGeometry(t, connection) && pass.state[static_cast<std::size_t>(j)] == Pass::kInProgress) return end;
            if (const auto p = GetObjectPoint(doc, j, pass.target, connection, false)) end.reference = *p;
            return end;
        };
        const AutoEndInput start = resolve(arc.StartObjectId, arc.StartConnection, arc.StartPoint);
        const AutoEndInput end = resolve(arc.EndObjectId, arc.EndConnection, arc.EndPoint);

        ArcRouteInput in;
        in.kind = arc.ArcKind;
        in.params = arc.KindParams;
        in.angle = arc.Angle;
        in.zoom = zoom;
        in.pageWidth = ZoomUnits(doc.pageWidth, zoom);
        in.pageHeight = ZoomUnits(doc.pageHeight, zoom);
        in.startEnd = arc.StartArcEnd;
        in.endEnd = arc.EndArcEnd;
        // The search receives both ends as separate arguments, and in.start and in.end are filled
        // from its answer. BuildArcRoute must come after that, since the whole route is derived
        // from these two points.
        const ResolvedEnds ends = ResolveAutomaticEnds(in, start, end);
        in.start = ends.start;
        in.end = ends.end;
        const ArcRoute route = BuildArcRoute(in);

        ObjectWork& work = doc.work[static_cast<std::size_t>(a)];
        const auto t = static_cast<std::size_t>(pass.target);
        auto& outline = work.Outline[t];
        std::copy_n(route.polyline.begin(), route.count, outline.begin());
        // Wipes what a longer earlier route left behind: when 4 points replace 10, entries 4 to 9
        // would otherwise still follow the new end. An empty route clears the whole row.
        ClearRouteTail(outline, route.count);
        work.ArcHandles[t] = route.handles;
        work.ArcEndSegments[t] = route.endSegments;
        work.ArcEndPoints[t] = route.endPoints;
        // Set after all the stores, because from here on other arcs may read this one's inner
        // joints.
        pass.state[static_cast<std::size_t>(a)] = Pass::kDone;
    }
}

// A null node engine is accepted; EnsureNode then leaves the outlines as it finds them.
CArcSub::CArcSub(CNodeSub* nodeEngine) : nodes_(nodeEngine) {}
CArcSub::~CArcSub() = default;

// ---- kinds -------------------------------------------------------------------------------

void CArcSub::SetArcKindDefaults(ArcDocument& doc, int arcIndex) const {
    if (!InRange(doc, arcIndex)) return;
    // The namespace must be written out: inside the member, the plain name would find the member
    // itself and hide the free function that takes a record.
    tessaro::SetArcKindDefaults(doc.records[static_cast<std::size_t>(arcIndex)]);
}

int CArcSub::IsFreeHandleArcKind(const ArcDocument& doc, int arcIndex) const {
    if (!InRange(doc, arcIndex)) return 0;
    return tessaro::IsFreeHandleArcKind(doc.records[static_cast<std::size_t>(arcIndex)].ArcKind) ? 1 : 0;
}

int CArcSub::IsMultiPointCurveKind(const ArcDocument& doc, int arcIndex) const {
    if (!InRange(doc, arcIndex)) return 0;
    return tessaro::IsMultiPointCurveKind(doc.records[static_cast<std::size_t>(arcIndex)].ArcKind) ? 1 : 0;
}

// ---- attachment queries ------------------------------------------------------------------

int CArcSub::FindObjectIndex(const ArcDocument& doc, std::int32_t objectId) const {
    // The same rule as in Pass::Find, so that both lookups agree: -1 finds nothing, and the lowest
    // index wins among equal ids.
    if (objectId == -1) return -1;
    for (std::size_t i = 0; i < doc.records.size(); ++i)
        if (doc.records[i].ObjectId == objectId) return static_cast<int>(i);
    return -1;
}

int CArcSub::IsArcEndOnNodeOrInnerJoint(const ArcDocument& doc, int arcIndex, std::int32_t targetId,
                                        int end) const {
    if (!InRange(doc, arcIndex)) return 0;
    const int j = FindObjectIndex(doc, targetId);
    if (j < 0) return 0;
    const ObjectRecord& target = doc.records[static_cast<std::size_t>(j)];
    if (target.IsNode()) return 1;
    const ObjectRecord& arc = doc.records[static_cast<std::size_t>(arcIndex)];
    const int connection = end == 0 ? arc.StartConnection : arc.EndConnection;
    // The connection is read against the joints of the target: with 5 joints, 2 gives 1, while 0
    // and 4 give 0. The arc's own target id is not compared with targetId, so the caller passes
    // the id this end hangs on.
    return connection != 0 && connection != ArcJointCount(target) - 1 ? 1 : 0;
}

int CArcSub::IsArcJointConnected(const ArcDocument& doc, int joint, int arcIndex) const {
    if (!InRange(doc, arcIndex)) return 0;
    const ObjectRecord& arc = doc.records[static_cast<std::size_t>(arcIndex)];
    // For the arc's own two ends the stored id alone decides, without a lookup. IsArcFree differs
    // here: it counts an own end as attached when the id belongs to an existing object.
    if (joint == 0 && arc.StartObjectId >= 0) return 1;
    if (joint == ArcJointCount(arc) - 1 && arc.EndObjectId >= 0) return 1;
    return FindArcsAttachedTo(doc, arc.ObjectId, joint).empty() ? 0 : 1;
}

int CArcSub::IsArcFree(const ArcDocument& doc, int objectIndex) const {
    if (!InRange(doc, objectIndex)) return 0;
    const ObjectRecord& arc = doc.records[static_cast<std::size_t>(objectIndex)];
    if (!arc.IsArc()) return 0;
    // An arc without points counts as free before its attachments are looked at.
    if (arc.PointCount <= 0) return 1;
    if (FindObjectIndex(doc, arc.StartObjectId) >= 0 || FindObjectIndex(doc, arc.EndObjectId) >= 0) return 0;
    // One scan for all joints instead of one per joint: the same answer.
    const int joints = ArcJointCount(arc);
    for (const ObjectRecord& r : doc.records) {
        if (!r.IsArc() || r.Page != doc.currentPage) continue;
        // A connection below 0 is no joint, so an end stored with -1 does not hold this arc.
        if (r.StartObjectId == arc.ObjectId && r.StartConnection >= 0 && r.StartConnection < joints) return 0;
        if (r.EndObjectId == arc.ObjectId && r.EndConnection >= 0 && r.EndConnection < joints) return 0;
    }
    return 1;
}

std::vector<ArcAttachment> CArcSub::FindArcsAttachedTo(const ArcDocument& doc, std::int32_t objectId,
                                                       int connection) const {
    std::vector<ArcAttachment> out;
    for (std::size_t i = 0; i < doc.records.size(); ++i) {
        const ObjectRecord& r = doc.records[i];
        if (!r.IsArc() || r.Page != doc.currentPage) continue;
        // Both ends are tested independently: an arc with start and end on the same point is
        // reported twice, start first.
        if (r.StartObjectId == objectId && r.StartConnection == connection) out.push_back({static_cast<int>(i), 0});
        if (r.EndObjectId == objectId && r.EndConnection == connection) out.push_back({static_cast<int>(i), 1});
    }
    return out;
}

// Returns one connection point, taken from the record for a node's centre and an arc's ends, and
// from the work entry for outline points and inner joints. The latter need the target to be laid
// out first. The result is empty when the object has no such point.
std::optional<Point> CArcSub::GetObjectPoint(const ArcDocument& doc, int objectIndex, int target,
                                             int pointIndex, bool inPageUnits) const {
    if (!InRange(doc, objectIndex)) return std::nullopt;
    const int t = ClampTarget(target);
    const ObjectRecord& r = doc.records[static_cast<std::size_t>(objectIndex)];
    const ObjectWork& w = doc.work[static_cast<std::size_t>(objectIndex)];
    const double zoom = doc.zoom;
    auto routePoint = [&](int k) -> std::optional<Point> {
        if (k < 0 || k >= w.OutlineCount(t)) return std::nullopt;
        const Point p = w.Outline[static_cast<std::size_t>(t)][static_cast<std::size_t>(k)];
        if (!inPageUnits) return p;
        // Going through device units can lose a unit: 7 at zoom 1.5 is stored as 10, and 10 / 1.5
        // comes back as 6. Points held in the record are handed out directly in page units and
        // avoid this.
        return Point{TruncDiv(p.x, zoom), TruncDiv(p.y, zoom)};
    };
    auto recordPoint = [&](Point p) { return inPageUnits ? p : ZoomPoint(p, zoom); };

    if (r.IsNode()) {
        if (pointIndex == -1) return recordPoint(r.Centre);
        return routePoint(pointIndex);
    }
    if (!r.IsArc()) return std::nullopt;
    if (pointIndex == 0) return recordPoint(r.StartPoint);
    if (HasEndJointsOnly(r.ArcKind)) {
        if (pointIndex == 1) return recordPoint(r.EndPoint);
        return std::nullopt;
    }
    // With 4 joints, 0 is the stored start, 3 the stored end, and 1 and 2 are the route points of
    // the same number.
    const int last = ArcJointCount(r) - 1;
    if (pointIndex == last) return recordPoint(r.EndPoint);
    if (pointIndex > 0 && pointIndex < last) return routePoint(pointIndex);
    return std::nullopt;
}

// Writes the current positions of an object's points into the stored ends of the arcs attached
// there. It reads the canvas row, so that must be up to date, and it does not re-route the arcs it
// moves. A null pass makes it scan the records instead of using the shared list.
void CArcSub::UpdateEnds(Pass* pass, ArcDocument& doc, int objectIndex) {
    if (!InRange(doc, objectIndex)) return;
    const ObjectRecord& object = doc.records[static_cast<std::size_t>(objectIndex)];
    if (!object.IsNode() && !object.IsArc()) return;
    const std::int32_t id = object.ObjectId;
    const int count = object.IsNode() ? std::clamp(object.PointCount, 0, kOutlineCapacity) : ArcJointCount(object);

    struct End {
        int arcIndex;
        int whichEnd;
        int connection;
    };
    // A separate list is needed because it is sorted by connection below, while the pass's own
    // list has to stay in id order for its binary search.
    std::vector<End> ends;
    if (pass != nullptr) {
        for (const auto& a : pass->AttachedTo(id)) ends.push_back({a.arcIndex, a.whichEnd, a.connection});
    } else {
        for (std::size_t i = 0; i < doc.records.size(); ++i) {
            const ObjectRecord& r = doc.records[i];
            if (!r.IsArc() || r.Page != doc.currentPage) continue;
            if (r.StartObjectId == id) ends.push_back({static_cast<int>(i), 0, r.StartConnection});
            if (r.EndObjectId == id) ends.push_back({static_cast<int>(i), 1, r.EndConnection});
        }
    }
    // Point by point from -1 up, each in array order: an arc hanging on its own joints then
    // ends up exactly as when every point is looked up in turn.
    std::stable_sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.connection < b.connection; });
    for (const End& e : ends) {
        // -1 is let through: on a node it yields the centre, so that is what an automatic end gets
        // as its stored point. On an arc GetObjectPoint returns nothing for it and the end stays
        // put.
        if (e.connection < -1 || e.connection >= count) continue;
        const auto p = GetObjectPoint(doc, objectIndex, kTargetCanvas, e.connection, true);
        if (!p) continue;
        // This may be the very record `object` refers to, when an arc hangs on itself. The point
        // is therefore fetched anew in each round rather than gathered beforehand.
        ObjectRecord& arc = doc.records[static_cast<std::size_t>(e.arcIndex)];
        (e.whichEnd == 0 ? arc.StartPoint : arc.EndPoint) = *p;
    }
}

void CArcSub::UpdateAttachedArcEnds(ArcDocument& document, int objectIndex) {
    ArcDocument doc = Trimmed(document);
    try {
        UpdateEnds(nullptr, doc, objectIndex);
    } catch (const std::bad_alloc&) {
        // Nothing stored; the next update tries again.
    }
}

void CArcSub::UpdateAttachedArcEnds(ArcDocument& document, std::span<const int> objects) {
    if (objects.empty()) return;
    // For a single object one scan of the records is enough, without building the id table and the
    // sorted list of a pass.
    if (objects.size() == 1) {
        UpdateAttachedArcEnds(document, objects.front());
        return;
    }
    ArcDocument doc = Trimmed(document);
    try {
        // The pass is used for its shared list of attached ends and computes no outlines or routes
        // here. The objects are handled in the order given, so a later one sees the ends moved by
        // an earlier one.
        Pass pass(*this, doc, kTargetCanvas);
        for (int i : objects) UpdateEnds(&pass, doc, i);
    } catch (const std::bad_alloc&) {
        // Nothing stored; the next update tries again.
    }
}

void CArcSub::RecalcAllArcs(ArcDocument& document) {
    ArcDocument doc = Trimmed(document);
    try {
        Pass pass(*this, doc, kTargetCanvas);
        // Kept apart from the pass's state, which also marks arcs routed merely as somebody's
        // target; this one records the arcs that the loop below chose itself.
        std::vector<std::uint8_t> done(doc.records.size(), 0);
        for (std::size_t i = 0; i < doc.records.size(); ++i)
            if (doc.records[i].IsNode()) pass.EnsureNode(static_cast<int>(i));

        for (std::size_t ui = 0; ui < doc.records.size(); ++ui) {
            const int i = static_cast<int>(ui);
            const ObjectRecord& arc = doc.records[ui];
            if (!arc.IsArc() || arc.Page != doc.currentPage) continue;
            // Arcs later in the array that this one hangs on are routed before it.
            const int repeats = ArcJointCount(arc) + 2;
            // Suppose arc 2 starts on arc 5 and ends on arc 7, neither done. The first round
            // routes 7, the second 5, and the third finds nothing waiting, routes 2 and leaves.
            // The limit on rounds bounds the loop in any case.
            for (int n = 0; n < repeats; ++n) {
                int j = i;
                const int s = pass.Find(arc.StartObjectId);
                if (s >= i && doc.records[static_cast<std::size_t>(s)].IsArc() && done[static_cast<std::size_t>(s)] == 0) j = s;
                const int e = pass.Find(arc.EndObjectId);
                if (e >= j && doc.records[static_cast<std::size_t>(e)].IsArc() && done[static_cast<std::size_t>(e)] == 0) j = e;
                RouteInPass(pass, j);
                done[static_cast<std::size_t>(j)] = 1;
                if (j == i) break;
            }
            // This has to happen before the later arcs take their turn. An arc on the first joint
            // of B reads B's stored start, which is right only once the object B hangs on has
            // moved it.
            UpdateEnds(&pass, doc, i);
        }
    } catch (const std::bad_alloc&) {
        // Without working storage the routes stay as they were.
    }
}

// ---- routing -----------------------------------------------------------------------------

void CArcSub::ComputeArcRoute(ArcDocument& document, int arcIndex, int target) {
    ArcDocument doc = Trimmed(document);
    if (!InRange(doc, arcIndex)) return;
    try {
        // A fresh pass knows nothing as computed, so the node outlines and the arcs this one
        // depends on are worked out again along with it.
        Pass pass(*this, doc, target);
        RouteInPass(pass, arcIndex);
    } catch (const std::bad_alloc&) {
    }
}

void CArcSub::ComputeAllArcRoutes(ArcDocument& document, int target) {
    ArcDocument doc = Trimmed(document);
    try {
        Pass pass(*this, doc, target);
        // Declaring the nodes done stops EnsureNode from recomputing them. Their outlines for this
        // target must therefore be valid already; LayoutObjects is the variant that computes them
        // too.
        for (std::size_t i = 0; i < doc.records.size(); ++i)
            if (doc.records[i].IsNode()) pass.state[i] = Pass::kDone;
        for (std::size_t i = 0; i < doc.records.size(); ++i)
            if (doc.records[i].IsArc()) RouteInPass(pass, static_cast<int>(i));
    } catch (const std::bad_alloc&) {
    }
}

void CArcSub::LayoutObjects(ArcDocument& document, int target) {
    ArcDocument doc = Trimmed(document);
    try {
        Pass pass(*this, doc, target);
        // Unlike RecalcAllArcs, this covers the arcs of every page and leaves the stored ends in
        // the records unchanged.
        for (std::size_t i = 0; i < doc.records.size(); ++i)
            if (doc.records[i].IsNode()) pass.EnsureNode(static_cast<int>(i));
        for (std::size_t i = 0; i < doc.records.size(); ++i)
            if (doc.records[i].IsArc()) RouteInPass(pass, static_cast<int>(i));
    } catch (const std::bad_alloc&) {
    }
}

// ---- drawing -----------------------------------------------------------------------------

void CArcSub::DrawArc(ArcDocument& doc, int arcIndex, Painter& painter, int target, const ArcViewState& view) {
    if (!InRange(doc, arcIndex)) return;
    const ObjectRecord& arc = doc.records[static_cast<std::size_t>(arcIndex)];
    if (!arc.IsArc()) return;
    ObjectWork& work = doc.work[static_cast<std::size_t>(arcIndex)];
    const int t = ClampTarget(target);
    const auto ts = static_cast<std::size_t>(t);
    const double zoom = doc.zoom;
    const int kind = arc.ArcKind;

    const auto& route = work.Outline[ts];
    const int n = std::min(work.OutlineCount(t), kOutlineCapacity - 1);
    // A copy, because the line's ends are pulled back under arrow heads below, while the end
    // shapes still need the original tips from `route`.
    std::array<Point, kOutlineCapacity> pts = route;
    const auto& drawnEnds = work.ArcEndPoints[ts];
    const bool startArrow = arc.StartArcEnd.Kind == arc_end::kArrow;
    const bool endArrow = arc.EndArcEnd.Kind == arc_end::kArrow;

    // The broken line of the omission and straddle lines, then their marks.
    if ((kind == arc_kind::kOmission || kind == arc_kind::kStraddle) && n >= 4) {
        // These lines are drawn before the general shortening of pts, so the drawn ends are put in
        // here. Points 1 and 2 border the gap, which is left open for the marks.
        const std::array<Point, 2> first = {startArrow ? drawnEnds[0] : pts[0], pts[1]};
        const std::array<Point, 2> second = {pts[2], endArrow ? drawnEnds[1] : pts[3]};
        DrawArcStroke(painter, arc, zoom, kShapeSegment, first);
        DrawArcStroke(painter, arc, zoom, kShapeSegment, second);
        const auto& marks = work.ArcEndSegments[ts];
        if (kind == arc_kind::kOmission) {
            DrawArcStroke(painter, arc, zoom, kShapeSegment, std::span<const Point>(marks.data(), 2));
            DrawArcStroke(painter, arc, zoom, kShapeSegment, std::span<const Point>(marks.data() + 2, 2));
        } else {
            const std::array<Point, 3> bridge = {CMathSub::MidPoint(pts[1], pts[2]), marks[0], marks[3]};
            DrawArcStroke(painter, arc, zoom, kShapeArc, bridge, kColorRefNone,
                          ZoomUnits(arc.KindParams[1], zoom), arc.KindParams[2] % 2 == 1 ? 1 : 0);
        }
    }

    if (n > 0) {
        // An arrow of length 6 at zoom 2 moves the line's end (2 x 6 + 8) x 2 = 40 units back from
        // the tip, so the stroke does not show through the head's point.
        if (startArrow) pts[0] = drawnEnds[0];
        if (endArrow) pts[static_cast<std::size_t>(n - 1)] = drawnEnds[1];
    }

    switch (kind) {
        case arc_kind::kStraight:
            if (n >= 3) {
                const std::array<Point, 2> seg = {pts[0], pts[2]};
                DrawArcStroke(painter, arc, zoom, kShapeSegment, seg);
            }
            break;
        case arc_kind::kCurve1:
        case arc_kind::kCurve2:
        case arc_kind::kCurve3:
            // The negated point count takes the place of the shape code: a route of 4 points
            // passes -4.
            if (n >= 4) DrawArcStroke(painter, arc, zoom, -n, std::span<const Point>(pts.data(), static_cast<std::size_t>(n)));
            break;
        case arc_kind::kMountain:
        case arc_kind::kJaggedMountain:
        case arc_kind::kWave:
        case arc_kind::kJaggedWave: {
            const bool mountain = kind == arc_kind::kMountain || kind == arc_kind::kJaggedMountain;
            const WavePieces wave = mountain ? DrawMountainLine(painter, arc, zoom, drawnEnds[0], drawnEnds[1])
                                             : DrawWaveLine(painter, arc, zoom, drawnEnds[0], drawnEnds[1]);
            // The handle editing reads the wave's first peak and flat run back from here. Only a
            // change is written: a page drawn in bands on several threads draws it repeatedly.
            auto& handles = work.ArcHandles[ts];
            // Routing replaces the whole handle row, so these two values are there once the arc
            // has been drawn after it. They are stored before the decorations further down, which
            // read the handles in the same call.
            if (wave.firstPeak && !(handles[0] == *wave.firstPeak)) handles[0] = *wave.firstPeak;
            if (wave.firstFlat && !(handles[1] == *wave.firstFlat)) handles[1] = *wave.firstFlat;
            break;
        }
        case arc_kind::kTrain:
        case arc_kind::kRail:
        case arc_kind::kBeads:
            // The fixed-size span requires ten valid points; with fewer, nothing is drawn.
            if (n >= 10) DrawRailArc(painter, arc, zoom, std::span<const Point, 10>(pts.data(), 10));
            break;
        case arc_kind::kWideCurve:
            if (n >= 10) {
                const auto& p = arc.KindParams;
                // The parameters hold points in page units, unlike the route, and have to be
                // scaled before the two are combined.
                DrawWideCurve(painter, arc, zoom, std::span<const Point, 10>(pts.data(), 10),
                              ZoomPoint({p[0], p[1]}, zoom), ZoomPoint({p[4], p[5]}, zoom),
                              ZoomPoint({p[8], p[9]}, zoom));
            }
            break;
        case arc_kind::kOmission:
        case arc_kind::kStraddle:
            break;
        default:
            for (int k = 1; k < n; ++k)
                DrawArcStroke(painter, arc, zoom, kShapeSegment,
                              std::span<const Point>(pts.data() + k - 1, 2));
            break;
    }

    // End shapes, start first; a route without points has nowhere to put them.
    if (n > 0) {
        const std::array<const ArcEnd*, 2> shapes = {&arc.StartArcEnd, &arc.EndArcEnd};
        // The tips come from the unshortened route. An arrow head is drawn between the tip and the
        // pulled-back line end, while circles and squares sit on the tip itself.
        const std::array<Point, 2> tips = {route[0], route[static_cast<std::size_t>(n - 1)]};
        for (std::size_t e = 0; e < 2; ++e) {
            const ArcEnd& shape = *shapes[e];
            if (shape.Kind == arc_end::kArrow)
                DrawArrowHead(painter, shape, zoom, tips[e], drawnEnds[e]);
            else if (shape.Kind == arc_end::kCircle || shape.Kind == arc_end::kSquare)
                DrawEndBox(painter, shape, zoom, tips[e]);
        }
    }

    // Markers and handles are editing aids, so the other targets get the arc alone.
    if (t == kTargetCanvas) DrawCanvasDecorations(doc, arcIndex, painter, view);
}

// Relies on DrawArc for the index check and for the object being an arc.
void CArcSub::DrawCanvasDecorations(ArcDocument& doc, int arcIndex, Painter& painter, const ArcViewState& view) {
    const ObjectRecord& arc = doc.records[static_cast<std::size_t>(arcIndex)];
    const ObjectWork& work = doc.work[static_cast<std::size_t>(arcIndex)];
    const double zoom = doc.zoom;
    const int joints = ArcJointCount(arc);

    // Attach markers on the joints while a dragged arc end is over this arc.
    for (std::size_t c = 0; c < view.attach.size(); ++c) {
        const AttachCandidate& cand = view.attach[c];
        if (cand.object != arcIndex) continue;
        // When both candidates name this arc and the second has no joint, drawing it would paint
        // plain markers over the one the first has highlighted.
        if (c == 1 && view.attach[0].object == cand.object && cand.connection == kFreeConnection) continue;
        for (int j = joints - 1; j >= 0; --j)
            if (const auto p = GetObjectPoint(doc, arcIndex, kTargetCanvas, j, false))
                DrawConnectionMarker(painter, p->x, p->y, j == cand.connection);
    }

    // Attach markers are shown above even on an unselected arc, as it may be the target of a drag;
    // the handles from here on belong to the selection.
    if (work.Selected == 0 || view.textMode) return;
    const auto& route = work.Outline[kTargetCanvas];
    const int n = work.OutlineCount(kTargetCanvas);
    const auto& handles = work.ArcHandles[kTargetCanvas];
    const auto& drawnEnds = work.ArcEndPoints[kTargetCanvas];
    int handleCount = 0;
    while (handleCount < 5 && !(handles[static_cast<std::size_t>(handleCount)] == kNoPoint)) ++handleCount;

    // The control polygon of the curves.
    if (IsCurveArcKind(arc.ArcKind)) {
        std::vector<Point> poly;
        poly.push_back(drawnEnds[0]);
        for (int k = 0; k < handleCount; ++k) poly.push_back(handles[static_cast<std::size_t>(k)]);
        poly.push_back(drawnEnds[1]);
        for (std::size_t k = 1; k < poly.size(); ++k)
            DrawStyledLine(painter, kShapeSegment, std::span<const Point>(poly.data() + k - 1, 2), kColorRefNone,
                           kHandlePen, 2, 1, 0, 1, zoom);
    }

    // The end markers at the route's own ends: round while nothing holds that end.
    if (n > 0) {
        const std::array<Point, 2> at = {route[0], route[static_cast<std::size_t>(n - 1)]};
        const std::array<std::int32_t, 2> ids = {arc.StartObjectId, arc.EndObjectId};
        const std::array<int, 2> joint = {0, joints - 1};
        // Part 0 is the start and 9 the end. The handles below use 1 to 5, so one number
        // identifies the focused part.
        const std::array<int, 2> focusPart = {0, 9};
        for (std::size_t e = 0; e < 2; ++e) {
            const bool focused = view.focusedPart == focusPart[e];
            const ColorRef brush = focused ? kFocusedMarker
                                           : (arcIndex == view.focusedObject ? kFocusedArcMarker : kArcMarker);
            // An end is held either by its own target, if that object exists, or by another arc
            // hanging on the same joint; either one turns the marker square.
            const bool free = FindObjectIndex(doc, ids[e]) < 0 && FindArcsAttachedTo(doc, arc.ObjectId, joint[e]).empty();
            FillMarker(painter, brush, at[e], 5, free);
            if (focused) DrawCoordinateLabel(painter, zoom, at[e].x, at[e].y);
        }
    }

    for (int k = 0; k < handleCount; ++k) {
        const Point h = handles[static_cast<std::size_t>(k)];
        if (k + 1 == view.focusedPart) {
            FillMarker(painter, kFocusedMarker, h, 5, true);
            DrawCoordinateLabel(painter, zoom, h.x, h.y);
        } else {
            FillMarker(painter, kHandleBrush, h, 4, true);
        }
    }

    // The dial is placed at the first handle and edits the angle that shapes these two kinds. Its
    // highlight follows the focused object, not the focused part.
    if (arc.ArcKind == arc_kind::kLightning || arc.ArcKind == arc_kind::kOmission)
        DrawAngleDial(painter, handles[0], arc.DialRadius, arc.Angle, arcIndex == view.focusedObject);
}

}  // namespace tessaro
