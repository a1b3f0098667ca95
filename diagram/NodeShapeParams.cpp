/*
 * Gives a node its starting parameters and outline point count, and converts between a mouse
 * position and the two stored tail parameters of a balloon. InitNodeShapeParams computes the
 * defaults first and the count second, because a polygon or star takes its count from the corner
 * number just set. The tail functions read the canvas outline and box corners in ObjectWork, so
 * these must be built before a hit test or drag can give a result. While a tip is dragged,
 * BalloonTailFeedback yields a preview curve and leaves the record alone; EndBalloonTailDrag then
 * writes the parameters.
 */
#include "diagram/NodeShapeParams.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/MathSub.h"

namespace tessaro {

namespace {

// Outline points by kind 1..33 (index kind - 1); polygon and star depend on their corners.
constexpr std::array<int, node_kind::kLastBuiltIn> kPointCounts = {
    4,   12, 8,  0,  0,  7,  9,  10, 153, 31, 82,  // 1..11
    70,  70, 43, 58, 55, 85, 55, 8,  7,   8,  6,   // 12..22
    6,   4,  7,  4,  16, 34, 37, 19, 16,  25, 8,   // 23..33
};

// Writes p[i] = v for each (i, v) pair.
void Set(KindParams& p, std::initializer_list<std::pair<int, int>> values) {
    // Indices are not range-checked, so each must lie inside KindParams. A later Set on the same
    // array keeps what it does not name, which lets the button-specific calls below fill slots
    // that the first call left at 0.
    for (const auto& [i, v] : values) p[static_cast<std::size_t>(i)] = v;
}

}  // namespace

// Builds the array in layers: zeros, the three common values, then the values of the kind. The low
// slots mean different things from kind to kind: index 7 is the corner count for kinds 4 and 5 but
// holds other values such as 50 for kind 10, so it must not be read without knowing the kind.
KindParams DefaultNodeShapeParams(int kind, int insertKind, int corners, bool irregularStar) {
    KindParams p{};
    p[kParamCountH] = 1;
    p[kParamCountV] = 1;
    p[kParamSideShading] = 1;
    // Plus objects get -1 rather than 0 in slots 0 to 14 and skip the switch. The repeat counts
    // and side shading keep the 1 set above, since their indices lie past 14.
    if (IsPlusObjectKind(kind)) {
        for (int i = 0; i <= 14; ++i) p[static_cast<std::size_t>(i)] = -1;
        return p;
    }
    // Only 0 is replaced by 5; every other corner count goes into the array as given.
    const int cornerCount = corners == 0 ? 5 : corners;
    switch (kind) {
        case 3:
            p[0] = insertKind == 201 ? 46 : insertKind == 202 ? 20 : 7;
            break;
        case 4:
            p[kParamCornerCount] = cornerCount;
            break;
        case 5:
            Set(p, {{kParamCornerCount, cornerCount}, {8, 50}, {9, irregularStar ? 1 : 0}});
            break;
        case 6:
        case 24:
            p[0] = 30;
            break;
        case 7:
            Set(p, {{2, 40}, {3, 60}, {4, insertKind == 102 ? 0 : 40}, {5, 50}});
            break;
        case 8:
            Set(p, {{2, 40}, {3, 40}, {6, 40}});
            break;
        case 9:
            Set(p, {{0, 0}, {2, 40}, {3, 50}, {4, 40}, {5, 50}, {10, 30}});
            break;
        case 10:
            Set(p, {{2, 40}, {6, 40}, {7, 50}});
            if (insertKind == 124) Set(p, {{3, 40}, {4, 50}});
            break;
        case 11:
            Set(p, {{0, 40}, {2, 40}, {5, 40}, {6, 40}, {7, 50}});
            if (insertKind == 130) Set(p, {{3, 40}, {4, 50}, {8, 40}, {9, 50}});
            break;
        case 12:
            Set(p, {{0, 40}, {2, 40}, {5, 40}, {8, 40}, {9, 50}});
            if (insertKind == 131) Set(p, {{3, 40}, {4, 50}, {6, 40}, {7, 50}});
            break;
        case 13:
            Set(p, {{0, 40}, {2, 40}, {5, 50}, {6, 40}, {7, 40}});
            if (insertKind == 132) Set(p, {{3, 40}, {4, 40}, {8, 40}, {9, 40}});
            break;
        case 14:
            Set(p, {{0, 40}, {2, 40}, {3, 50}, {4, 50}});
            if (insertKind == 121) Set(p, {{6, 50}, {7, 50}});
            break;
        case 15:
            Set(p, {{0, 40}, {2, 40}, {5, 50}, {8, 40}, {9, 50}});
            if (insertKind == 133) Set(p, {{3, 40}, {4, 50}, {6, 40}, {7, 50}});
            break;
        case 16:
            Set(p, {{0, 40}, {2, 50}, {3, 50}, {4, 70}});
            if (insertKind == 122) Set(p, {{6, 50}, {7, 50}});
            break;
        case 17:
            Set(p, {{0, 0}, {2, 40}, {5, 50}, {12, 50}, {13, 40}, {14, 40}});
            if (insertKind == 140) Set(p, {{3, 40}, {4, 40}, {6, 40}, {7, 40}, {8, 40}, {9, 40}});
            break;
        case 18:
            Set(p, {{0, 40}, {2, 40}, {5, 50}, {6, 40}, {7, 40}});
            if (insertKind == 123) Set(p, {{3, 40}, {4, 40}});
            break;
        case 19:
            Set(p, {{10, 20}, {11, 20}});
            break;
        case 20:
            Set(p, {{2, 50}, {4, 80}});
            break;
        case 21:
            p[4] = 20;
            break;
        case 22:
            // Button 40 clears p2 and button 41 clears p4. Any other button, and a kind change
            // (0), leaves both at 60.
            Set(p, {{2, insertKind == 40 ? 0 : 60}, {4, insertKind == 41 ? 0 : 60}});
            break;
        case 23:
            Set(p, {{2, 50}, {4, 100}});
            break;
        case 25:
            Set(p, {{5, 50}, {12, 50}});
            break;
        case 26:
            p[2] = 50;
            break;
        case 27:
            Set(p, {{2, 80}, {4, 20}, {5, 40}});
            break;
        case 28:
        case 29:
            // Kinds 28 and 29 differ only in p0. The tail values are in unzoomed page units with a
            // sign for the side, the same form ComputeBalloonTailParams produces, so a later drag
            // simply replaces them.
            Set(p, {{0, kind == 28 ? 40 : 80}, {4, 20}, {5, 50}, {12, 50},
                    {kParamTailAlong, -100}, {kParamTailAway, 100}});
            break;
        case 30:
            Set(p, {{0, 30}, {2, 60}, {4, 20}, {5, 50}, {12, 50},
                    {kParamTailAlong, -100}, {kParamTailAway, 100}});
            break;
        case 31:
            p[12] = 30;
            break;
        case 32:
            p[3] = 20;
            break;
        case 33:
            if (insertKind == 206)
                Set(p, {{4, 15}, {5, 50}, {7, 15}, {12, 60}});
            else
                Set(p, {{4, 20}, {5, 50}, {7, 20}, {12, 50}});
            break;
        default:
            break;  // image, rectangle and unknown kinds: the common values only
    }
    return p;
}

// Polygon and star are answered before the table is read, because their table entries are 0
// placeholders. The range test then keeps the index kind - 1 between 0 and 32.
int NodePointCountOf(int kind, const KindParams& params) {
    if (kind == node_kind::kPolygon) return params[kParamCornerCount];
    // A star has an outer and an inner point per corner, so 5 corners give 10 points. The doubling
    // is done in 64 bits and clamped, because a large p7 would overflow an int.
    if (kind == node_kind::kStar) return static_cast<int>(std::clamp<long long>(2LL * params[kParamCornerCount], INT_MIN, INT_MAX));
    if (kind < 1 || kind > node_kind::kLastBuiltIn) return 0;
    return kPointCounts[static_cast<std::size_t>(kind - 1)];
}

// The parameters are written before the plus-object definition is looked up, so a false result
// still leaves the record with new KindParams beside its old point count and colours.
bool InitNodeShapeParams(ObjectRecord& record, int insertKind, int corners, bool irregularStar,
                         std::span<const PlusObjectDef> plusObjects,
                         const NodeColorDefaults& colors) {
    const int kind = record.NodeKind;
    const KindParams p = DefaultNodeShapeParams(kind, insertKind, corners, irregularStar);
    record.KindParams = p;

    int count = 0;
    if (IsPlusObjectKind(kind)) {
        // The distance from the base kind is the index into plusObjects: base + 2 selects the
        // third definition. It is held in 64 bits so that the comparison with the size is a signed
        // one.
        const long long n = static_cast<long long>(kind) - kPlusObjectKindBase;
        if (n < 0 || n >= static_cast<long long>(plusObjects.size())) return false;
        // The definition's own count is limited to 0..kPlusObjectMaxPoints before it reaches the
        // record.
        count = std::clamp(plusObjects[static_cast<std::size_t>(n)].PointCount, 0, kPlusObjectMaxPoints);
    } else {
        count = NodePointCountOf(kind, p);
    }
    record.PointCount = count;

    // Applies only to a kind change on a node with neither fill nor line. If either colour is set,
    // both stay as they are, including the one that is -1.
    if (insertKind == 0 && record.FillColor == -1 && record.LineColor == -1) {
        record.FillColor = colors.fillColor;
        record.LineColor = colors.lineColor;
    }
    return true;
}

// Each triple addresses a run of seven outline points with the tip in the middle, for example 18,
// 21 and 24, matching the order A, K, K, T, K, K, B that BalloonTailFeedback returns. The indices
// must stay below the kind's entry in kPointCounts and move along with any change to the outline's
// point order.
std::optional<BalloonTail> BalloonTailOf(int kind) {
    switch (kind) {
        case node_kind::kBalloon: return BalloonTail{18, 24, 21};
        case node_kind::kCloudBalloon: return BalloonTail{21, 27, 24};
        case node_kind::kFaceBalloon: return BalloonTail{9, 15, 12};
        default: return std::nullopt;
    }
}

namespace {

// Point `index` of the canvas outline, or nothing when the outline ends before it.
std::optional<Point> CanvasOutlinePoint(const ObjectWork& work, int index) {
    if (index < 0 || index >= kOutlineCapacity) return std::nullopt;
    // The first kNoPoint ends the outline, so the loop checks every slot up to the index and not
    // just the slot itself. A value lying behind the terminator is therefore not taken for a
    // point.
    const auto& row = work.Outline[kTargetCanvas];
    for (int i = 0; i <= index; ++i)
        if (row[static_cast<std::size_t>(i)] == kNoPoint) return std::nullopt;
    return row[static_cast<std::size_t>(index)];
}

}  // namespace

// Objects are tried in index order and the first match is returned, even when a later tip lies
// closer to the mouse. A balloon whose canvas outline is too short or not built is passed over.
int HitTestBalloonTail(std::span<const ObjectRecord> records, std::span<const ObjectWork> work,
                       int page, int x, int y) {
    // The shorter span sets the limit, so an index valid for one span is valid for the other.
    const std::size_t n = std::min(records.size(), work.size());
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectRecord& r = records[i];
        if (r.Page != page || !r.IsNode() || work[i].Selected == 0) continue;
        const auto tail = BalloonTailOf(r.NodeKind);
        if (!tail) continue;
        const auto tip = CanvasOutlinePoint(work[i], tail->tip);
        if (tip && CMathSub::Distance(x, y, tip->x, tip->y) < 5) return static_cast<int>(i);
    }
    return -1;
}

// Drops a perpendicular from the tip onto the bottom edge: the foot's distance from the mouth's
// middle becomes along, the tip's distance from the foot becomes away. With zoom 2, a mouth middle
// at (200, 300) on a level bottom edge and the tip at (100, 400), the foot is (100, 300) and both
// magnitudes are 100 / 2 = 50. The signs are settled separately.
std::optional<BalloonTailParams> ComputeBalloonTailParams(const ObjectRecord& record,
                                                          const ObjectWork& work, double zoom,
                                                          int pageWidth, int pageHeight, int x,
                                                          int y) {
    const auto tail = BalloonTailOf(record.NodeKind);
    // Written as !(zoom > 0.0) so that NaN is rejected together with zero and negative values;
    // isfinite then excludes infinity. The divisions by zoom below depend on this.
    if (!tail || !record.IsNode() || !(zoom > 0.0) || !std::isfinite(zoom)) return std::nullopt;
    const auto a = CanvasOutlinePoint(work, tail->mouthA);
    const auto b = CanvasOutlinePoint(work, tail->mouthB);
    if (!a || !b) return std::nullopt;

    // The lower bound of 0 keeps the limits in order, since std::clamp requires that its upper
    // limit is not below its lower one.
    const int maxX = std::max(0, TruncToInt(pageWidth * zoom));
    const int maxY = std::max(0, TruncToInt(pageHeight * zoom));
    const Point t{std::clamp(x, 0, maxX), std::clamp(y, 0, maxY)};

    const auto& box = work.BoxCorners[kTargetCanvas];
    const Point m = CMathSub::MidPoint(*a, *b);
    Point f1 = CMathSub::PerpendicularFoot(t, box[2], box[3]);
    Point f0 = CMathSub::PerpendicularFoot(t, box[1], box[0]);
    // In a vertically flipped node the opposite box edge plays the part of the bottom edge, so the
    // two feet change roles before anything is measured.
    if (record.FlipV != 0) std::swap(f1, f0);

    BalloonTailParams out;
    out.along = TruncToInt(CMathSub::Distance(m, f1) / zoom);
    // Distance carries no sign, so PointBetween supplies the side of the mouth on which the foot
    // lies.
    if (!CMathSub::PointBetween(m, box[3], f1)) out.along = -out.along;
    // Applied after the side test, so the same screen position gives the opposite sign in a
    // horizontally flipped node.
    if (record.FlipH != 0) out.along = -out.along;
    out.away = TruncToInt(CMathSub::Distance(t, f1) / zoom);
    if (!CMathSub::PointBetween(f1, t, f0)) out.away = -out.away;
    return out;
}

// Uses the same guards, clamping and flip swap as ComputeBalloonTailParams, so the preview appears
// exactly when a drop would store something. Changes to either function's guards belong in both.
std::optional<std::array<Point, 7>> BalloonTailFeedback(const ObjectRecord& record,
                                                        const ObjectWork& work, double zoom,
                                                        int pageWidth, int pageHeight, int x, int y) {
    const auto tail = BalloonTailOf(record.NodeKind);
    if (!tail || !record.IsNode() || !(zoom > 0.0) || !std::isfinite(zoom)) return std::nullopt;
    const auto a = CanvasOutlinePoint(work, tail->mouthA);
    const auto b = CanvasOutlinePoint(work, tail->mouthB);
    if (!a || !b) return std::nullopt;
    const int maxX = std::max(0, TruncToInt(pageWidth * zoom));
    const int maxY = std::max(0, TruncToInt(pageHeight * zoom));
    const Point t{std::clamp(x, 0, maxX), std::clamp(y, 0, maxY)};

    const auto& box = work.BoxCorners[kTargetCanvas];
    const Point m = CMathSub::MidPoint(*a, *b);
    Point bottomFoot = CMathSub::PerpendicularFoot(t, box[2], box[3]);
    Point topFoot = CMathSub::PerpendicularFoot(t, box[1], box[0]);
    if (record.FlipV != 0) std::swap(bottomFoot, topFoot);
    // C: as far from the mouth, square to the bottom edge, as the tip is from that edge, on
    // the tip's side of it (inside the box when the tip lies between the two edges).
    const int d = CMathSub::Distance(t, bottomFoot);
    Point c = m;
    // With the tip on the edge there is no distance to set off, and C stays at the mouth's middle.
    if (d > 0) {
        const Point along = m == box[3] ? box[2] : box[3];  // any other point of the bottom edge
        // The two candidates lie on opposite sides of the edge, and the one nearer the tip is
        // kept. This works for any rotation or flip without knowing which side the third argument
        // selects.
        const Point one = CMathSub::PerpendicularOffsetPoint(d, 1, along, m);
        const Point other = CMathSub::PerpendicularOffsetPoint(d, 0, along, m);
        c = CMathSub::Distance(one, t) <= CMathSub::Distance(other, t) ? one : other;
    }
    // Share of the way towards C, from p12: 49 gives 0.5. With M (200, 300), T (100, 400) and C
    // (200, 400), p1 is (200, 350), p2 is (150, 400) and K is (175, 375). A share of 0 would put K
    // midway between M and T, a straight tail; p12 = 99 gives 1 and puts K on C, the strongest
    // bend towards it.
    const float j = static_cast<float>(record.KindParams[12] + 1) / 100.0f;
    const Point p1 = {SatAdd(m.x, TruncToInt(static_cast<double>(static_cast<float>(c.x - m.x) * j))),
                      SatAdd(m.y, TruncToInt(static_cast<double>(static_cast<float>(c.y - m.y) * j)))};
    const Point p2 = {SatAdd(t.x, TruncToInt(static_cast<double>(static_cast<float>(c.x - t.x) * j))),
                      SatAdd(t.y, TruncToInt(static_cast<double>(static_cast<float>(c.y - t.y) * j)))};
    const Point k = CMathSub::MidPoint(p1, p2);
    // K stands for both control points of both curves, so the two sides of the tail bend the same
    // way and meet at the tip.
    return std::array<Point, 7>{*a, k, k, t, k, k, *b};
}

// Both parameters are written together or neither is. The work object is const here, so its
// outline still shows the old tip until it is rebuilt.
bool EndBalloonTailDrag(ObjectRecord& record, const ObjectWork& work, double zoom, int pageWidth,
                        int pageHeight, int x, int y) {
    const auto params = ComputeBalloonTailParams(record, work, zoom, pageWidth, pageHeight, x, y);
    if (!params) return false;
    record.KindParams[kParamTailAlong] = params->along;
    record.KindParams[kParamTailAway] = params->away;
    return true;
}

}  // namespace tessaro
