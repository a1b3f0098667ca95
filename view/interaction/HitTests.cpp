/*
 * Decides which node, arc, text rectangle, handle or dial a zoomed pointer position falls on.
 * MakeHitScene brings the canvas geometry up to date and gathers pointers and view state into a
 * HitScene for the tests to read. HitTestObject settles the order of the objects and hands each to
 * HitTestObjectPart, which goes on to NodePart or ArcPart; there the order of the checks decides
 * between overlapping targets. The dial and knob tests share one search, FindDial, and differ in
 * the predicates they pass. Results carry record indexes, so they hold only while the object array
 * keeps its order.
 */
#include "view/interaction/HitTests.h"

#include <algorithm>
#include <cstdlib>

#include "app/MathSub.h"
#include "diagram/ArcKinds.h"
#include "diagram/ArcRouting.h"
#include "view/Cursors.h"
#include "view/EditorCore.h"

namespace tessaro {
namespace {

// The bounds are inclusive, unlike the "less than" tests for points and circles. The subtraction
// is done in long long because a knob's centre may have been saturated near the int limits, where
// an int difference could overflow.
bool InSquare(Point p, Point centre, int reach) {
    return std::abs(static_cast<long long>(p.x) - centre.x) <= reach &&
           std::abs(static_cast<long long>(p.y) - centre.y) <= reach;
}

// Block arrows have no centre to attach to.
bool HasCentrePoint(int nodeKind) { return !((nodeKind >= 11 && nodeKind <= 16) || nodeKind == 18); }

bool HasArcOn(const HitScene& s, const ObjectRecord& r, int connection) {
    ArcDocument ad = MakeArcDocument(*s.doc, *s.work);
    ad.currentPage = s.page;
    return !s.arcs->FindArcsAttachedTo(ad, r.ObjectId, connection).empty();
}

bool IsAttachCandidate(const HitScene& s, int index) {
    return s.attach[0].object == index || s.attach[1].object == index;
}

// The pointer snaps onto a point of an attach candidate while an arc end is dragged.
void MaybeSnap(const HitScene& s, int index, Point p, Point z, ObjectHit& hit) {
    // NodePart calls this only after its reach test of less than 10, so a snap belongs to the
    // outer edge of that reach; a nearer pointer still hits the point but gets no snap. A drag of
    // an arc's line or inner joint (part 99) never snaps.
    if (s.arcDrag && s.focusedPart != 99 && IsAttachCandidate(s, index) && CMathSub::Distance(p, z) == kSnapDistance)
        hit.snap = p;
}

// Checks the centre, then the outline points, then the interior, so a point wins over the body it
// lies on. Among several outline points in reach the lowest index wins, not the nearest one.
ObjectHit NodePart(const HitScene& s, int i, Point z) {
    ObjectHit hit;
    const ObjectRecord& r = s.Record(i);
    const ObjectWork& w = s.Work(i);
    if (HasCentrePoint(r.NodeKind)) {
        const Point c = ZoomPoint(r.Centre, s.zoom);
        if (CMathSub::Distance(c, z) < kNodePointReach) {
            hit.result = 1;
            hit.index = i;
            hit.connection = -1;
            MaybeSnap(s, i, c, z, hit);
            return hit;
        }
    }
    const int n = std::min(w.OutlineCount(kTargetCanvas), kOutlineCapacity - 1);
    const auto& outline = w.Outline[kTargetCanvas];
    for (int k = 0; k < n; ++k) {
        const Point p = outline[static_cast<std::size_t>(k)];
        if (CMathSub::Distance(p, z) >= kNodePointReach) continue;
        // Outside an arc drag a point that already holds an arc is not a place to press; the
        // press goes on to the node's body.
        if (!s.arcDrag && HasArcOn(s, r, k)) continue;
        hit.result = 1;
        hit.index = i;
        hit.connection = k;
        MaybeSnap(s, i, p, z, hit);
        return hit;
    }
    // Fewer than three points enclose nothing. A hit here leaves connection at its default of -2,
    // which callers read as the body.
    if (n >= 3 && CMathSub::PointInPolygon(std::span<const Point>(outline.data(), static_cast<std::size_t>(n)), z.x, z.y)) {
        hit.result = 1;
        hit.index = i;
    }
    return hit;
}

// Runs four stages from the most specific target to the least: joints, polyline points, marks,
// line. Only the joint stage fills in connection; a hit from a later stage keeps -2 there and
// tells its place through arcPart alone.
ObjectHit ArcPart(const HitScene& s, int i, Point z) {
    ObjectHit hit;
    const ObjectRecord& r = s.Record(i);
    const ObjectWork& w = s.Work(i);
    const auto& outline = w.Outline[kTargetCanvas];
    const int routeCount = w.OutlineCount(kTargetCanvas);
    const bool endJointsOnly = r.ArcKind >= 10 && r.ArcKind <= 23;
    const int joints = endJointsOnly ? 2 : ArcJointCount(r);
    // With 4 joints, indexes 0, 1, 2, 3 map to parts 0, 99, 99, 9; with 2 joints only 0 and 9
    // occur.
    auto partOf = [joints](int j) { return j == 0 ? 0 : (j == joints - 1 ? 9 : 99); };

    // 1. Joints.
    for (int j = 0; j < joints; ++j) {
        Point p;
        // The two end joints come from the record in page units and are zoomed here. Inner joints
        // come from the laid out route, which is already zoomed, and are skipped when the route is
        // too short to hold them.
        if (j == 0) p = ZoomPoint(r.StartPoint, s.zoom);
        else if (j == joints - 1) p = ZoomPoint(r.EndPoint, s.zoom);
        else if (j < routeCount) p = outline[static_cast<std::size_t>(j)];
        else continue;
        if (CMathSub::Distance(p, z) >= kArcPointReach) continue;
        // The focused arc takes its own joint before other arcs or automatic attachments are
        // considered, so its attached ends can still be grabbed.
        if (i == s.focused) {
            hit = ObjectHit{2, i, j, partOf(j), false, {}};
            return hit;
        }
        // Other arcs ending on this joint take the press: the focused one among them, else the
        // first.
        ArcDocument ad = MakeArcDocument(*s.doc, *s.work);
        ad.currentPage = s.page;
        const std::vector<ArcAttachment> others = s.arcs->FindArcsAttachedTo(ad, r.ObjectId, j);
        if (!others.empty()) {
            ArcAttachment pick = others.front();
            for (const ArcAttachment& a : others)
                if (a.arcIndex == s.focused) {
                    pick = a;
                    break;
                }
            const ObjectRecord& other = s.Record(pick.arcIndex);
            const int otherJoints = other.ArcKind >= 10 && other.ArcKind <= 23 ? 2 : ArcJointCount(other);
            // The hit names the other arc, so the joint index must be counted in that arc: its end
            // is the last joint, 3 for an arc with 4 joints. The lower limit of 0 keeps an arc
            // without joints from yielding -1, which would mean a node's centre.
            if (pick.whichEnd == 1) hit = ObjectHit{2, pick.arcIndex, std::max(otherJoints - 1, 0), 9, false, {}};
            else hit = ObjectHit{2, pick.arcIndex, 0, 0, false, {}};
            return hit;
        }
        // An end attached automatically is part of the line, not a joint to grab.
        if (j == 0 && r.StartConnection == -1) continue;
        // Skipping the joint does not make the end unreachable: the later stages can still hit the
        // same spot, but then without a joint index.
        if (j == joints - 1 && r.EndConnection == -1) continue;
        return ObjectHit{2, i, j, partOf(j), false, {}};
    }
    // 2. Polyline points.
    for (int k = 0; k < routeCount; ++k) {
        if (CMathSub::Distance(outline[static_cast<std::size_t>(k)], z) >= kArcPointReach) continue;
        // The last point is checked before the first, so a route of a single point counts as the
        // end.
        const int part = k == routeCount - 1 ? 9 : (k == 0 ? 0 : 99);
        hit.result = 2;
        hit.index = i;
        hit.arcPart = part;
        return hit;
    }
    // The tolerance grows with the drawn width: width 3 at zoom 1.5 gives 4.5, cut to 4, plus 1
    // makes 5. The added 1 leaves even a hairline something to hit.
    const int tol = TruncToInt(static_cast<double>(r.LineWidth) * s.zoom) + 1;
    // 3. The marks of the omission and straddle lines.
    if (r.ArcKind == 11 || r.ArcKind == 12) {
        // The four points form two separate segments, 0-1 and 2-3; nothing is tested between
        // points 1 and 2.
        const auto& seg = w.ArcEndSegments[kTargetCanvas];
        if (CMathSub::PointNearSegment(tol, z, seg[0], seg[1]) || CMathSub::PointNearSegment(tol, z, seg[2], seg[3])) {
            hit.result = 2;
            hit.index = i;
            hit.arcPart = 99;
            return hit;
        }
    }
    // 4. The line.
    for (int k = 0; k + 1 < routeCount; ++k) {
        if (!CMathSub::PointNearSegment(tol, z, outline[static_cast<std::size_t>(k)], outline[static_cast<std::size_t>(k + 1)]))
            continue;
        hit.result = 2;
        hit.index = i;
        hit.arcPart = 99;
        return hit;
    }
    return hit;
}

Point TextRectCentre(const ObjectRecord& r, double zoom) {
    return ZoomPoint(CMathSub::MidPoint(Point{r.TextRect.left, r.TextRect.top}, Point{r.TextRect.right, r.TextRect.bottom}), zoom);
}

// The radius is in screen pixels and is not zoomed, while the centre is. For radius 60, distances
// above 54 and below 66 count, so the inside of the circle stays free for other tests.
bool OnCircle(Point centre, int radius, Point z) {
    return std::abs(CMathSub::Distance(centre, z) - radius) < kCircleReach;
}

bool HasSeparatedText(const ObjectRecord& r) { return r.HasText() && r.TextSeparated != 0; }

// Selected objects of the page from the top that `eligible` admits, the first whose circle
// (centre, radius) passes the test.
template <class Eligible, class Centre, class Test>
DialHit FindDial(const HitScene& s, Eligible eligible, Centre centreOf, Test test) {
    // Eligibility is checked before the centre is computed, so centreOf runs only for records the
    // predicate admits. When no circle passes, the default DialHit with index -1 is returned.
    for (int i = s.Count() - 1; i >= 0; --i) {
        const ObjectRecord& r = s.Record(i);
        if (!s.OnPage(i) || s.Work(i).Selected == 0 || !eligible(r, i)) continue;
        const Point c = centreOf(r, i);
        if (test(c, r.DialRadius)) return DialHit{i, c};
    }
    return {};
}

// Used for both the rotation circle and its knob, so the two become available under the same
// conditions.
bool NodeDialEligible(const HitScene& s, const ObjectRecord& r) {
    return !s.textMode && s.focused >= 0 && r.IsNode() && r.Locked == 0;
}

// This point comes from the canvas geometry and is already zoomed; passing it through ZoomPoint,
// as is done for node and text centres, would scale it twice.
Point ArcDialCentre(const HitScene& s, int i) { return s.Work(i).ArcHandles[kTargetCanvas][0]; }

}  // namespace

// Takes the shorter of the two arrays so that an index below Count is valid for both Record and
// Work.
int HitScene::Count() const { return std::min(doc->ObjectsInUse(), static_cast<int>(work->size())); }

// The scene points into the core's document and work data but copies zoom, page, focus and mode,
// so a new one is needed after any of these change. arcDrag stays false here; a caller that drags
// an arc end has to set it.
HitScene MakeHitScene(EditorCore& core) {
    CanvasController& canvas = core.Canvas();
    canvas.EnsureHitGeometry();
    HitScene s;
    s.doc = &core.Document();
    s.work = &core.Work();
    s.arcs = &core.Arcs();
    s.zoom = canvas.Zoom();
    const DocumentHeader& h = core.Header();
    s.page = h.CurrentPage;
    s.focused = h.FocusedObject;
    s.focusedPart = h.FocusedPart;
    s.textMode = canvas.TextMode;
    s.attach = canvas.AttachCandidates;
    return s;
}

// Uses only the corners 0-3, which must run round the box in order: the point has to lie between
// sides 0-1 and 2-3 and also between sides 1-2 and 3-0. This works at any angle, without turning
// the point back.
bool PointInQuad(const std::array<Point, 8>& c, Point z) {
    return CMathSub::PointBetweenLines(z, c[0], c[1], c[2], c[3]) && CMathSub::PointBetweenLines(z, c[1], c[2], c[3], c[0]);
}

ObjectHit HitTestObjectPart(const HitScene& s, int i, bool textRectsOff, Point z) {
    if (i < 0 || i >= s.Count()) return {};
    const ObjectRecord& r = s.Record(i);
    // A separated text is tested before its object's own shape and wins where they overlap. The
    // hit carries the object's type as its result and leaves connection and arcPart at their
    // defaults, so callers must look at textHit.
    if (!textRectsOff && HasSeparatedText(r) && PointInQuad(s.Work(i).TextRectCorners[kTargetCanvas], z)) {
        ObjectHit hit;
        hit.result = r.ObjectType;
        hit.index = i;
        hit.textHit = true;
        return hit;
    }
    if (r.IsNode()) return NodePart(s, i, z);
    if (r.IsArc()) return ArcPart(s, i, z);
    return {};
}

ObjectHit HitTestObject(const HitScene& s, bool preferFocusedOff, bool textRectsOff, Point z) {
    const int n = s.Count();
    const int f = s.focused;
    // The focus may be -1 or past the end of the records; this check has to come before Record(f)
    // is read.
    const bool focusedIsObject = f >= 0 && f < n;
    // A locked focused object is not preferred but still found in its place.
    const bool testedFirst = !preferFocusedOff && focusedIsObject && s.Record(f).Locked == 0 && s.OnPage(f);
    if (testedFirst) {
        const ObjectHit hit = HitTestObjectPart(s, f, textRectsOff, z);
        if (hit.Hit()) return hit;
    }
    for (int i = n - 1; i >= 0; --i) {
        // With preferFocusedOff the focused object is left out altogether, not merely denied its
        // first turn.
        if (i == f && (testedFirst || preferFocusedOff)) continue;
        if (!s.OnPage(i)) continue;
        const ObjectHit hit = HitTestObjectPart(s, i, textRectsOff, z);
        if (hit.Hit()) return hit;
    }
    return {};
}

int HitTestNodeAt(const HitScene& s, bool excludeFocused, Point z) {
    const std::span<const PlusObjectDef> plus(s.doc->PlusObjectDefArray.data(),
                                              static_cast<std::size_t>(s.doc->PlusObjectsInUse()));
    for (int i = s.Count() - 1; i >= 0; --i) {
        const ObjectRecord& r = s.Record(i);
        if (!r.IsNode() || !s.OnPage(i) || (excludeFocused && i == s.focused)) continue;
        // A plus object whose definition is missing has no outline to test.
        const int count = NodeOutlinePointCount(r, plus);
        if (count < 0) continue;
        const ObjectWork& w = s.Work(i);
        // The definition's point count and the laid out count may differ; the smaller one keeps
        // the test within points that both cover.
        const int n = std::min(count, w.OutlineCount(kTargetCanvas));
        if (n >= 3 && CMathSub::PointInPolygon(std::span<const Point>(w.Outline[kTargetCanvas].data(), static_cast<std::size_t>(n)), z.x, z.y))
            return i;
    }
    return -1;
}

int HitTestLinkIcon(const HitScene& s, Point z) {
    for (int i = s.Count() - 1; i >= 0; --i) {
        const ObjectRecord& r = s.Record(i);
        if (!r.IsNode() || !s.OnPage(i) || !r.HasLink()) continue;
        const Rect& b = s.Work(i).LinkIconRect;
        // Left and top edges count, right and bottom do not, so a rectangle without width or
        // height holds no point.
        if (b.right > b.left && z.x >= b.left && z.x < b.right && z.y >= b.top && z.y < b.bottom) return i;
    }
    return -1;
}

// Accepts any node text, whether separated or not, whereas HitTestObjectPart looks at the
// rectangle only when the text is separated.
int HitTestNodeTextArea(const HitScene& s, Point z) {
    for (int i = s.Count() - 1; i >= 0; --i) {
        const ObjectRecord& r = s.Record(i);
        if (!r.IsNode() || !s.OnPage(i) || !r.HasText()) continue;
        if (PointInQuad(s.Work(i).TextRectCorners[kTargetCanvas], z)) return i;
    }
    return -1;
}

// Searches from the lowest index up, so where handles of two selected objects overlap, the lower
// object gets the press.
ResizeHandleHit HitTestResizeHandle(const HitScene& s, Point z) {
    // Direction of each handle in eighths of a turn.
    static constexpr int kDirection[8] = {7, 1, 3, 5, 8, 2, 4, 6};
    const int n = s.Count();
    for (int i = 0; i < n; ++i) {
        const ObjectRecord& r = s.Record(i);
        if (!s.OnPage(i) || s.Work(i).Selected == 0) continue;
        double theta = 0.0;
        const std::array<Point, 8>* points = nullptr;
        if (s.textMode) {
            if (!HasSeparatedText(r)) continue;
            points = &s.Work(i).TextRectCorners[kTargetCanvas];
            theta = r.TextRectAngle;
        } else {
            if (!r.IsNode() || r.Locked != 0) continue;
            points = &s.Work(i).BoxCorners[kTargetCanvas];
            theta = r.Angle;
            // Each flip mirrors the direction, and two flips cancel out: half a turn minus (half a
            // turn minus theta) is theta again. The loops below then bring the angle into the
            // range from 0 to less than a full turn.
            if (r.FlipH != 0) theta = kHalfTurn - theta;
            if (r.FlipV != 0) theta = kHalfTurn - theta;
            while (theta < 0.0) theta += kFullTurn;
            while (theta >= kFullTurn) theta -= kFullTurn;
        }
        // Corners come before sides, so on a box so small that the squares overlap, a corner
        // handle wins.
        for (int h = 0; h < 8; ++h) {
            if (!InSquare(z, (*points)[static_cast<std::size_t>(h)], kHandleReach)) continue;
            // Turns the handle's fixed direction by the box's angle. Handle 5 has direction 2, or
            // 90 degrees; on a node turned by 120 it gives about -30, which becomes 330. Handle 4
            // of an unturned box gives 360, not 0.
            int degrees = TruncToInt(kDirection[h] * 45.0 - CMathSub::RadiansToDegrees(theta));
            if (degrees < 0) degrees += 360;
            return ResizeHandleHit{i, h, GetResizeCursorIndex(degrees), !s.textMode};
        }
    }
    return {};
}

DialHit HitTestNodeDialArc(const HitScene& s, Point z) {
    return FindDial(
        s, [&s](const ObjectRecord& r, int) { return NodeDialEligible(s, r); },
        [&s](const ObjectRecord& r, int) { return ZoomPoint(r.Centre, s.zoom); },
        [z](Point c, int radius) { return OnCircle(c, radius, z); });
}

// Needs text mode, while the node circle needs it off, so for one scene at most one of these two
// tests can hit.
DialHit HitTestTextDialArc(const HitScene& s, Point z) {
    return FindDial(
        s, [&s](const ObjectRecord& r, int) { return s.textMode && HasSeparatedText(r); },
        [&s](const ObjectRecord& r, int) { return TextRectCentre(r, s.zoom); },
        [z](Point c, int radius) { return OnCircle(c, radius, z); });
}

// Asks for neither a focused object nor an unlocked arc; the matching knob test does require that
// something is focused.
DialHit HitTestArcDialArc(const HitScene& s, Point z) {
    return FindDial(
        s, [](const ObjectRecord& r, int) { return r.IsArc() && (r.ArcKind == 10 || r.ArcKind == 11); },
        [&s](const ObjectRecord&, int i) { return ArcDialCentre(s, i); },
        [z](Point c, int radius) { return OnCircle(c, radius, z); });
}

// The knob sits on the circle itself, so HitTestNodeDialArc also hits there; a caller that wants
// the radius drag to win has to ask for the knob first. With the centre at x 200 and radius 60,
// the knob covers x 255 to 265. SatAdd keeps the sum from overflowing for a centre far out.
DialHit HitTestNodeDialKnob(const HitScene& s, Point z) {
    return FindDial(
        s, [&s](const ObjectRecord& r, int) { return NodeDialEligible(s, r); },
        [&s](const ObjectRecord& r, int) { return ZoomPoint(r.Centre, s.zoom); },
        [z](Point c, int radius) { return InSquare(z, Point{SatAdd(c.x, radius), c.y}, kHandleReach); });
}

DialHit HitTestTextDialKnob(const HitScene& s, Point z) {
    return FindDial(
        s, [&s](const ObjectRecord& r, int) { return s.textMode && HasSeparatedText(r); },
        [&s](const ObjectRecord& r, int) { return TextRectCentre(r, s.zoom); },
        [z](Point c, int radius) { return InSquare(z, Point{SatAdd(c.x, radius), c.y}, kHandleReach); });
}

DialHit HitTestArcDialKnob(const HitScene& s, Point z) {
    return FindDial(
        s, [&s](const ObjectRecord& r, int) { return s.focused >= 0 && r.IsArc() && (r.ArcKind == 10 || r.ArcKind == 11); },
        [&s](const ObjectRecord&, int i) { return ArcDialCentre(s, i); },
        [z](Point c, int radius) { return InSquare(z, Point{SatAdd(c.x, radius), c.y}, kHandleReach); });
}

}  // namespace tessaro
