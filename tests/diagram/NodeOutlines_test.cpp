#include "diagram/NodeOutlines.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MathSub.h"
#include "app/NameTables.h"
#include "diagram/FaceFill.h"
#include "diagram/outlines/ArrowOutlines.h"
#include "diagram/outlines/BalloonOutlines.h"
#include "diagram/outlines/FlatOutlines.h"
#include "diagram/outlines/SolidOutlines.h"
#include "diagram/outlines/SymbolOutlines.h"
#include "platform/ImageSurface.h"
#include "platform/MsvcRandom.h"
#include "platform/Painter.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

constexpr ColorRef kPage = 0xFFFFFF;
constexpr ColorRef kFace = 0x3040A0;
constexpr ColorRef kFaceShade = 0x000060;  // kFace with 64 taken from each channel

// An unrotated box (left, top)-(right, bottom) as P0..P3.
BoxQuad Box(int left, int top, int right, int bottom) {
    return {Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}};
}

ObjectRecord MakeNode(int kind, Point centre, Point half, int insertKind = 0) {
    ObjectRecord r;
    r.ObjectType = kObjectTypeNode;
    r.ObjectId = 1;
    r.NodeKind = kind;
    r.Centre = centre;
    r.HalfSize = half;
    r.FillKind = kFillSolid;
    r.FillColor = static_cast<std::int32_t>(kFace);
    r.SideShadeColor = -1;
    r.ShadowColor = -1;
    r.LineColor = 0;
    r.LineWidth = 1;
    r.KindParams = DefaultNodeShapeParams(kind, insertKind, 0, false);
    return r;
}

KindOutlineInput InputFor(int kind, const BoxQuad& box, int insertKind = 0) {
    KindOutlineInput in;
    in.kind = kind;
    in.params = DefaultNodeShapeParams(kind, insertKind, 0, false);
    in.corners = box;
    return in;
}

std::vector<Point> Outline(const KindOutlineInput& in) {
    std::vector<Point> out(kOutlineCapacity, kNoPoint);
    const int n = ComputeKindOutline(in, out);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

// A small document on the engine with every kind's routines installed.
class NodeOutlines : public ::testing::Test {
protected:
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;
    std::vector<PlusObjectDef> plus;
    NodeDocument doc;
    CNodeSub engine;
    ImageSurface surface = ImageSurface::Create(700, 400, PixelFormat::Rgb24);

    void SetUp() override {
        InstallNodeOutlines(engine);
        surface.Fill(kPage);
    }

    int Add(const ObjectRecord& r) {
        records.push_back(r);
        work.emplace_back();
        doc = NodeDocument{records, work, plus};
        return static_cast<int>(records.size()) - 1;
    }
    int Layout(int i, double zoom = 1.0, int target = kTargetCanvas) {
        NodeRenderParams p;
        p.target = target;
        p.zoom = zoom;
        return engine.ComputeNodeOutline(doc, i, p);
    }
    std::vector<Point> Stored(int i, int target = kTargetCanvas) const {
        const ObjectWork& w = work[static_cast<std::size_t>(i)];
        const auto& row = w.Outline[static_cast<std::size_t>(target)];
        return {row.begin(), row.begin() + w.OutlineCount(target)};
    }
    void Draw(int i, const NodeRenderParams& p) {
        engine.ComputeNodeOutline(doc, i, p);
        Painter painter(surface);
        engine.DrawNode(doc, i, painter, p);
    }
    void Draw(int i) { Draw(i, NodeRenderParams{}); }
    ColorRef At(int x, int y) const { return surface.GetPixel(x, y) & 0xFFFFFF; }
};

// ---- every kind through the engine ------------------------------------------------------------

TEST_F(NodeOutlines, EveryKindStoresThePointCountOfItsKind) {
    // The engine copies as many points as the kind's table says; a builder that writes fewer
    // leaves end marks in the outline, one that disagrees shifts every arc attachment.
    for (int kind = 1; kind <= node_kind::kLastBuiltIn; ++kind) {
        const int i = Add(MakeNode(kind, {300, 200}, {150, 100}));
        ASSERT_EQ(Layout(i), 1) << "kind " << kind;
        const int expected = NodePointCountOf(kind, records[static_cast<std::size_t>(i)].KindParams);
        EXPECT_EQ(work[static_cast<std::size_t>(i)].OutlineCount(kTargetCanvas), expected) << "kind " << kind;
    }
}

TEST(NodeOutlineCounts, BlockArrowsHaveTheirPointCounts) {
    const int kinds[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    const int counts[] = {9, 10, 153, 31, 82, 70, 70, 43, 58, 55, 85, 55};
    // The insert variants switch extra heads on; the count must not change with them.
    const int variants[] = {102, 0, 0, 124, 130, 131, 132, 121, 133, 122, 140, 123};
    for (std::size_t n = 0; n < std::size(kinds); ++n) {
        for (int insert : {0, variants[n]}) {
            const KindOutlineInput in = InputFor(kinds[n], Box(0, 0, 500, 300), insert);
            EXPECT_EQ(static_cast<int>(Outline(in).size()), counts[n]) << "kind " << kinds[n];
            EXPECT_EQ(ArrowOutlinePointCount(kinds[n]), counts[n]);
        }
    }
}

TEST(NodeOutlineCounts, ArrowOutlineNeedsRoomAndOtherKindsAreNoArrows) {
    std::array<Point, 100> small{};
    EXPECT_EQ(BuildArrowKindOutline(9, Box(0, 0, 400, 200), DefaultNodeShapeParams(9, 0, 0, false), small), 0);
    std::array<Point, kOutlineCapacity> out{};
    EXPECT_EQ(BuildArrowKindOutline(6, Box(0, 0, 400, 200), DefaultNodeShapeParams(6, 0, 0, false), out), 0);
    KindOutlineInput in = InputFor(17, Box(0, 0, 400, 200));
    std::array<Point, 20> tooSmall{};
    EXPECT_EQ(ComputeKindOutline(in, tooSmall), -1);
}

TEST_F(NodeOutlines, OutlinesTurnWithTheBox) {
    // Built on the turned box, every kind's connection points are the unturned ones turned
    // about the centre, up to the pixels the integer moves lose and the pixel or two the turned
    // box is smaller. A builder that takes a wrong corner or measures along the wrong edge
    // fails here.
    constexpr double kAngle = 0.5;
    for (int kind = 2; kind <= node_kind::kLastBuiltIn; ++kind) {
        ObjectRecord r = MakeNode(kind, {350, 200}, {120, 80});
        const int flat = Add(r);
        r.Angle = kAngle;
        const int turned = Add(r);
        ASSERT_EQ(Layout(flat), 1);
        ASSERT_EQ(Layout(turned), 1);
        const std::vector<Point> a = Stored(flat);
        const std::vector<Point> b = Stored(turned);
        ASSERT_EQ(a.size(), b.size()) << "kind " << kind;
        for (std::size_t k = 0; k < a.size(); ++k) {
            const Point expect = CMathSub::RotatePoint(false, {350, 200}, a[k], kFullTurn - kAngle);
            EXPECT_LE(CMathSub::Distance(expect, b[k]), 6) << "kind " << kind << " point " << k;
        }
    }
}

TEST_F(NodeOutlines, HostileParametersNeitherCrashNorHang) {
    // Kind parameters, sizes and zooms straight from a damaged document: corner counts of 0
    // or 1,000, percentages of +-2^31, random draws per star corner of 2^31 - 1.
    const std::int32_t values[] = {INT_MIN, -1000, -1, 0, 1, 1000, INT_MAX};
    plus.resize(1);
    plus[0].PointCount = 1000;
    for (int kind = 1; kind <= node_kind::kLastBuiltIn + 1; ++kind) {
        const int k = kind <= node_kind::kLastBuiltIn ? kind : kPlusObjectKindBase;
        for (std::int32_t v : values) {
            ObjectRecord r = MakeNode(k, {300, 200}, {100, 60});
            for (auto& p : r.KindParams) p = v;
            r.KindParams[kParamCountH] = 1;
            r.KindParams[kParamCountV] = 1;
            r.ShadowColor = 0x808080;
            r.ShadowOffset = {5, 5};
            r.Angle = v == 1 ? 1.0 : 0.0;
            const int i = Add(r);
            Draw(i);
            EXPECT_LE(work[static_cast<std::size_t>(i)].OutlineCount(kTargetCanvas), kOutlineCapacity);
        }
        for (Point half : {Point{INT_MAX / 2, 40}, Point{0, 0}, Point{-50, 30}}) {
            const int i = Add(MakeNode(k, {300, 200}, half));
            Draw(i);
        }
        NodeRenderParams huge;
        huge.zoom = 1e12;
        Draw(Add(MakeNode(k, {300, 200}, {100, 60})), huge);
    }
}

// ---- polygon and star -------------------------------------------------------------------------

TEST_F(NodeOutlines, TriangleLosesItsOnePixelSteps) {
    ObjectRecord r = MakeNode(node_kind::kPolygon, {300, 200}, {100, 50});
    r.KindParams[kParamCornerCount] = 3;
    const int i = Add(r);
    ASSERT_EQ(Layout(i), 1);
    EXPECT_EQ(Stored(i), (std::vector<Point>{{300, 150}, {386, 225}, {214, 225}}));
    // Built from centre and half size: flips leave it alone.
    r.FlipH = r.FlipV = 1;
    const int flipped = Add(r);
    ASSERT_EQ(Layout(flipped), 1);
    EXPECT_EQ(Stored(flipped), Stored(i));
}

TEST(RegularShapes, CornerCountsAreClampedToTheOutline) {
    std::array<Point, kOutlineCapacity> out{};
    RegularShapeInput in;
    in.centre = {100, 100};
    in.halfSize = {50, 50};
    const struct {
        int corners;
        int polygonPoints;
        int starPoints;
    } rows[] = {{0, 0, 0}, {-7, 0, 0}, {1, 1, 2}, {5, 5, 10}, {80, 80, 160}, {1000, 240, 240}, {INT_MAX, 240, 240}};
    for (const auto& row : rows) {
        in.corners = row.corners;
        EXPECT_EQ(BuildPolygonOutline(in, out), row.polygonPoints) << row.corners;
        EXPECT_EQ(BuildStarOutline(in, out), row.starPoints) << row.corners;
    }
    std::array<Point, 9> small{};
    in.corners = 5;
    EXPECT_EQ(BuildStarOutline(in, small), 0);
}

TEST(RegularShapes, IrregularStarDrawsTheGeneratorsNumbersPerCorner) {
    RegularShapeInput in;
    in.centre = {200, 200};
    in.halfSize = {100, 100};
    in.corners = 6;
    in.innerPercent = 50;
    in.objectId = 7;
    std::array<Point, kOutlineCapacity> out{};

    // What the generator gives when drawn one number at a time: every corner draws
    // `irregular` numbers and keeps the last.
    for (int irregular : {1, 3}) {
        in.irregular = irregular;
        ASSERT_EQ(BuildStarOutline(in, out), 12);
        MsvcRandom rng(7);
        for (int c = 0; c < 6; ++c) {
            int draw = 0;
            for (int d = 0; d < irregular; ++d) draw = rng.Next();
            const int r = 100 - draw % 50;
            const Point expect = CMathSub::RotatePoint(false, {200, 200}, {200, 200 - r}, c * (kFullTurn / 6));
            EXPECT_EQ(out[static_cast<std::size_t>(2 * c)], expect) << "irregular " << irregular << " corner " << c;
        }
    }
    // The same id gives the same star; another id another one.
    std::array<Point, kOutlineCapacity> again{};
    BuildStarOutline(in, again);
    EXPECT_EQ(out, again);
    in.objectId = 8;
    BuildStarOutline(in, again);
    EXPECT_NE(out, again);

    // An outer radius below 20 pixels stays regular.
    in.halfSize = {19, 19};
    in.irregular = 1;
    BuildStarOutline(in, out);
    in.irregular = 0;
    BuildStarOutline(in, again);
    EXPECT_EQ(out, again);
}

TEST(RegularShapes, AdvancingTheGeneratorMatchesDrawing) {
    for (std::uint64_t steps : {0u, 1u, 2u, 17u, 1000u}) {
        MsvcRandom stepped(12345);
        for (std::uint64_t s = 0; s < steps; ++s) stepped.Next();
        MsvcRandom jumped(AdvanceRandomState(12345, steps));
        EXPECT_EQ(stepped.Next(), jumped.Next()) << steps;
    }
}

// ---- flat shapes ------------------------------------------------------------------------------
// Figures use boxes with sides of powers of two where a move's ratio must come out exact.

TEST(FlatShapes, RoundnessZeroReducesTheRectangleToCornersAndMidpoints) {
    const BoxQuad box = Box(100, 50, 301, 151);
    const auto b = BuildRoundedRectOutline(box, 0);
    for (int k : {0, 1, 2, 3}) EXPECT_EQ(b[static_cast<std::size_t>(k)], box[0]);
    EXPECT_EQ(RectangleConnectionPoints(b),
              (std::array<Point, 12>{{{100, 50}, {100, 50}, {200, 50}, {301, 50}, {301, 50}, {301, 100},
                                      {301, 151}, {301, 151}, {200, 151}, {100, 151}, {100, 151}, {100, 100}}}));
    // Rounded by 40 percent of the half sides.
    const auto r = BuildRoundedRectOutline(Box(0, 0, 200, 100), 40);
    EXPECT_EQ(r[3], (Point{40, 0}));
    EXPECT_EQ(r[9], (Point{200, 20}));
    EXPECT_EQ(r[0], r[24]);
}

TEST(FlatShapes, EllipseRoundnessMovesTheControlPoints) {
    const BoxQuad box = Box(0, 0, 200, 100);
    const auto diamond = BuildEllipsePoints(box, 20);
    EXPECT_EQ(diamond[1], diamond[0]);  // every control point on a side midpoint
    EXPECT_EQ(diamond[2], diamond[3]);
    const auto clover = BuildEllipsePoints(box, 46);
    EXPECT_NEAR(clover[1].x, -30, 1);  // 2.3 times past the midpoints: outside the box
    EXPECT_NEAR(clover[2].y, 115, 1);
    const auto round = BuildEllipsePoints(box, 7);
    EXPECT_NEAR(round[1].x, 165, 1);  // 0.35 of the way from P1 to the top midpoint
    EXPECT_EQ(round[1].y, 0);
    EXPECT_EQ(EllipseConnectionPoints(box)[1], CMathSub::PointAtDistance(100, {100, 50}, {200, 0}));
}

TEST(FlatShapes, MemoPaperFoldsTheBottomRightCorner) {
    const auto m = BuildMemoPaperOutline(Box(0, 0, 200, 100), 30);
    EXPECT_EQ(m[2], (Point{200, 85}));  // 15 percent up the right edge
    EXPECT_EQ(m[3], (Point{170, 100}));
    EXPECT_EQ(MemoPaperConnectionPoints(m)[1], (Point{100, 0}));
}

TEST_F(NodeOutlines, FlippedMemoPaperFoldsTheMirroredCorner) {
    ObjectRecord r = MakeNode(node_kind::kMemoPaper, {300, 200}, {100, 50});
    const int plain = Add(r);
    r.FlipH = 1;
    const int flipped = Add(r);
    Layout(plain);
    Layout(flipped);
    EXPECT_EQ(Stored(plain)[3], (Point{400, 235}));    // fold on the right edge
    EXPECT_EQ(Stored(flipped)[3], (Point{200, 235}));  // mirrored: on the left edge
}

TEST(FlatShapes, ButtonProcessAndParallelogramUseTheirRatesPlusOne) {
    const BoxQuad box = Box(0, 0, 256, 128);
    const auto button = BuildButtonOutline(box, 0, 0);
    EXPECT_EQ(button[4], (Point{1, 0}));  // rates 0 still inset by one percent of the half width
    const auto bevelled = BuildButtonOutline(box, 20, 20);
    EXPECT_EQ(bevelled[4], (Point{26, 13}));
    EXPECT_EQ(bevelled[6], (Point{230, 115}));
    EXPECT_EQ(BuildProcessOutline(box, 20)[4], (Point{26, 0}));
    EXPECT_EQ(BuildParallelogramOutline(box, 30), (std::array<Point, 4>{{{79, 0}, {256, 0}, {177, 128}, {0, 128}}}));
    EXPECT_EQ(BoxConnectionPoints(box)[5], (Point{128, 128}));
}

// ---- block arrows -----------------------------------------------------------------------------

TEST(BlockArrows, HeadNumbersSitOnTheHeadTips) {
    // Each number marks a tip that stands three times in the list (the first point's copies
    // are the last two).
    for (int kind = 8; kind <= 18; ++kind) {
        if (kind == 9) continue;
        for (int insert : {0, 124, 130, 131, 132, 121, 133, 122, 140, 123}) {
            const std::vector<Point> o = Outline(InputFor(kind, Box(0, 0, 500, 300), insert));
            for (int at : ArrowHeadNumberPoints(kind)) {
                if (at < 0) continue;
                const std::size_t i = static_cast<std::size_t>(at);
                if (kind == 8) {
                    EXPECT_EQ(o[i], (at == 4 ? Point{500, 150} : Point{0, 150}));
                } else if (at == 0) {
                    EXPECT_EQ(o[0], o[o.size() - 1]) << kind;
                    EXPECT_EQ(o[0], o[o.size() - 2]) << kind;
                } else {
                    EXPECT_EQ(o[i - 1], o[i]) << "kind " << kind << " point " << at;
                    EXPECT_EQ(o[i + 1], o[i]) << "kind " << kind << " point " << at;
                }
            }
        }
    }
    EXPECT_EQ(ArrowHeadNumberPoints(7)[0], -1);
    EXPECT_EQ(ArrowHeadNumberPoints(9)[0], -1);
}

TEST(BlockArrows, HeadTipsLieWhereTheHeadsPoint) {
    const BoxQuad box = Box(0, 0, 500, 300);
    const struct {
        int kind;
        int insert;
        int head;
        char edge;  // the box edge the tip lies on
    } rows[] = {{11, 130, 0, 'R'}, {11, 130, 1, 'R'}, {11, 130, 2, 'R'}, {12, 131, 2, 'B'}, {13, 132, 0, 'L'},
                {13, 132, 1, 'R'}, {13, 132, 2, 'L'}, {14, 121, 1, 'B'}, {15, 133, 1, 'R'}, {15, 133, 2, 'B'},
                {17, 140, 0, 'L'}, {17, 140, 1, 'T'}, {17, 140, 2, 'R'}, {17, 140, 3, 'B'}, {10, 124, 1, 'L'}};
    for (const auto& row : rows) {
        const std::vector<Point> o = Outline(InputFor(row.kind, box, row.insert));
        const Point tip = o[static_cast<std::size_t>(ArrowHeadNumberPoints(row.kind)[static_cast<std::size_t>(row.head)])];
        switch (row.edge) {
            case 'L': EXPECT_EQ(tip.x, 0) << row.kind; break;
            case 'R': EXPECT_EQ(tip.x, 500) << row.kind; break;
            case 'T': EXPECT_EQ(tip.y, 0) << row.kind; break;
            default: EXPECT_EQ(tip.y, 300) << row.kind; break;
        }
    }
}

TEST(BlockArrows, SimpleArrowFigures) {
    // Box 512 x 256: L' = 409; shaft 41 percent of the height (104), o = 76.
    const BoxQuad box = Box(0, 0, 512, 256);
    const std::vector<Point> a = Outline(InputFor(7, box));
    // Head 60 percent of L' (245), turn position at half the length, back end as wide as
    // the shaft.
    EXPECT_EQ(a, (std::vector<Point>{{0, 76}, {256, 76}, {267, 76}, {267, 0}, {512, 128}, {267, 256}, {267, 180},
                                     {256, 180}, {0, 180}}));
    // Insert variant 102: the back end narrows to (nearly) a point.
    const std::vector<Point> taper = Outline(InputFor(7, box, 102));
    EXPECT_EQ(taper[0], (Point{0, 127}));
    EXPECT_EQ(taper[8], (Point{0, 129}));
    const std::vector<Point> d = Outline(InputFor(8, box));
    EXPECT_EQ(d, (std::vector<Point>{{163, 0}, {163, 76}, {349, 76}, {349, 0}, {512, 128}, {349, 256}, {349, 180},
                                     {163, 180}, {163, 256}, {0, 128}}));
}

TEST(BlockArrows, RoundnessZeroLeavesThePlainPolygonWithRepeatedPoints) {
    KindOutlineInput in = InputFor(16, Box(0, 0, 500, 300), 122);
    in.params[0] = 0;
    const std::vector<Point> o = Outline(in);
    ASSERT_EQ(o.size(), 55u);
    std::vector<Point> corners;
    for (const Point& p : o)
        if (corners.empty() || corners.back() != p) corners.push_back(p);
    corners.pop_back();  // the closing copy of the first point
    EXPECT_EQ(corners.size(), 14u);  // the U arrow's fourteen vertices
}

TEST(BlockArrows, OverlappingArmsKeepTheirCornerDirections) {
    // F arrow with both upper heads, turn position 40 and a wide box: the first arm reaches
    // below the top of the middle arm. Sizes: L' 480, H' 160, w1 = 81, w3 = 244, shaft 100,
    // r 40, D = -9, C = 72, x = 172, c = 80.
    const std::vector<Point> o = Outline(InputFor(12, Box(0, 0, 600, 200), 131));
    ASSERT_EQ(o.size(), 70u);
    EXPECT_NEAR(o[22].y, 90, 1);              // (x, w1 - D), below the next corner
    EXPECT_NEAR(o[28].y, 30, 1);              // (x, c - s)
    EXPECT_NEAR(o[24].y - o[22].y, 40, 1);    // its exit: r further toward the bottom edge
    EXPECT_NEAR(o[28].y - o[26].y, 40, 1);    // the next corner's entry: r toward the top edge
    EXPECT_NEAR(o[22].x, 172, 1);
    EXPECT_EQ(o[24].x, o[22].x);
    EXPECT_EQ(o[26].x, o[22].x);
}

TEST_F(NodeOutlines, SelfCrossingArrowFillsByWinding) {
    ObjectRecord r = MakeNode(12, {300, 100}, {300, 100}, 131);
    r.LineColor = -1;
    const int i = Add(r);
    Draw(i);
    // Covered by the first and the middle arm, both turning the same way.
    EXPECT_EQ(At(300, 60), kFace);
    EXPECT_EQ(At(300, 160), kPage);  // below the middle arm
}

TEST(BlockArrows, DashesCoverTheTailBand) {
    KindOutlineInput in = InputFor(9, Box(0, 0, 512, 256));
    in.params[10] = 0;  // no gaps
    const std::vector<Point> o = Outline(in);
    ASSERT_EQ(o.size(), 153u);
    auto dash = [&](int k) { return 28 + (4 - k) * 25; };  // dash k from the tail end
    // Corner C (index 1) of a dash is corner A (index 7) of the next one toward the head.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(o[static_cast<std::size_t>(dash(k) + 1)], o[static_cast<std::size_t>(dash(k + 1) + 7)]) << k;
    // The tail end starts at the right edge; the head end meets the solid shaft (point 10).
    const Point tailTop{512, (256 - 256 * 41 / 100) / 2};
    EXPECT_EQ(o[static_cast<std::size_t>(dash(0) + 7)], tailTop);
    EXPECT_LE(CMathSub::Distance(o[static_cast<std::size_t>(dash(4) + 1)], o[10]), 1);

    // Gap rate 99: each dash keeps one percent of its step.
    in.params[10] = 99;
    const std::vector<Point> g = Outline(in);
    const int band = CMathSub::Distance(g[10], tailTop);
    for (int k = 0; k < 5; ++k) {
        const int len = CMathSub::Distance(g[static_cast<std::size_t>(dash(k) + 1)], g[static_cast<std::size_t>(dash(k) + 7)]);
        EXPECT_LE(len, band * 34 / 10000 + 1) << k;
    }
}

// ---- solids -----------------------------------------------------------------------------------

TEST(Solids, CubeFrontFaceFollowsItsRates) {
    const BoxQuad box = Box(0, 0, 512, 256);
    const auto half = BuildCubeOutline(box, 99, 99);
    EXPECT_EQ(half[0], (Point{0, 128}));
    EXPECT_EQ(half[6], (Point{256, 128}));
    EXPECT_EQ(half[4], (Point{256, 256}));
    const auto defaults = BuildCubeOutline(box, 80, 50);
    EXPECT_EQ(defaults[6], (Point{207, 191}));  // about 40 percent wide, a quarter high
}

TEST(Solids, LoopDatabaseAndHemispheres) {
    const BoxQuad box = Box(0, 0, 512, 256);
    // Side height 0 and bottom width 0: nearly a triangle pointing down.
    const auto loop = BuildLoopOutline(box, 0, 0);
    EXPECT_EQ(loop[2], (Point{512, 2}));
    EXPECT_EQ(loop[3], (Point{259, 256}));
    EXPECT_EQ(loop[4], (Point{253, 256}));

    // Width 100: the ellipse is 101 percent of the box, its control points just outside.
    const auto db = BuildDatabaseOutline(box, 100, 50);
    EXPECT_EQ(db[1].x, -2);
    EXPECT_EQ(db[2].x, 514);
    EXPECT_EQ(DatabaseConnectionPoints(db)[0], (Point{256, 0}));

    // Viewing angle 0: the dome's base lies on the bottom edge.
    const auto dome = BuildUpperHemisphereOutline(box, 0);
    for (int k : {0, 3, 4, 5, 6}) EXPECT_EQ(dome[static_cast<std::size_t>(k)].y, 256) << k;
    const auto tilted = BuildUpperHemisphereOutline(box, 50);
    EXPECT_EQ(tilted[0], (Point{0, 192}));

    const auto bowl = BuildLowerHemisphereOutline(box, 50);
    EXPECT_EQ(bowl[5], (Point{0, 126}));  // the rim is 49 percent of the height
    EXPECT_EQ(LowerHemisphereConnectionPoints(bowl)[2], (Point{256, 256}));
}

TEST(Solids, DomeShadeFallsBackToTheBaseWhenNoSampleQualifies) {
    EXPECT_FALSE(BuildHemisphereArc({5, 5}, {5, 5}, {5, 5}, {5, 5}, {9, 9}, {9, 9}));
    const std::array<Point, 7> flat = {Point{5, 5}, Point{5, 5}, Point{5, 5}, Point{5, 5}, Point{5, 5}, Point{5, 5}, Point{5, 5}};
    EXPECT_EQ(UpperHemisphereShade(flat, 50)[3], (Point{5, 5}));

    const auto dome = BuildUpperHemisphereOutline(Box(0, 0, 400, 200), 50);
    const auto hit = BuildHemisphereArc(dome[0], dome[1], dome[2], dome[3], CMathSub::MidPoint(dome[0], dome[2]), dome[2]);
    ASSERT_TRUE(hit);
    EXPECT_GT(hit->index, 0);
    EXPECT_EQ(UpperHemisphereShade(dome, 50)[3], hit->point);
}

TEST(Solids, BridgeLinesLeaveTheMiddleGap) {
    const auto b = BuildBridgeOutline(Box(0, 0, 512, 256), 20, 80, 40);
    // gap m = 21% of 128 = 26, thickness 81% of 64 = 51, turn at 40% of 256 = 102,
    // l = (256 - 102 - 26) / 2 = 64, u = (256 - 26) / 2 = 115.
    EXPECT_EQ(b[1], (Point{102, 64}));
    EXPECT_EQ(b[6], (Point{102, 115}));
    EXPECT_EQ(b[9], (Point{102, 141}));
    EXPECT_EQ(b[12], (Point{512, 256}));
    EXPECT_EQ(BridgeConnectionPoints(b)[6], CMathSub::MidPoint(b[5], b[10]));
}

// ---- balloons ---------------------------------------------------------------------------------

TEST_F(NodeOutlines, BalloonTailIndicesHoldMouthAndTip) {
    // Box (44, 72)-(556, 328): mouth centre at 50 percent = (300, 328), mouth 21 percent of
    // the half width (53), so its ends lie 26 to either side.
    const struct {
        int kind;
        int mouthA, tip, mouthB;
        int mouthY;  // the cloud's mouth lies on the bottom line raised by the bump depth
    } rows[] = {{28, 18, 21, 24, 328}, {29, 21, 24, 27, 328 - 80 * (256 / 6) / 100}, {30, 9, 12, 15, 328}};
    for (const auto& row : rows) {
        const int i = Add(MakeNode(row.kind, {300, 200}, {256, 128}));
        ASSERT_EQ(Layout(i), 1);
        const std::vector<Point> o = Stored(i);
        const auto tail = BalloonTailOf(row.kind);
        ASSERT_TRUE(tail);
        EXPECT_EQ(tail->mouthA, row.mouthA);
        EXPECT_EQ(tail->tip, row.tip);
        EXPECT_EQ(tail->mouthB, row.mouthB);
        EXPECT_EQ(o[static_cast<std::size_t>(row.tip)], (Point{200, 428})) << row.kind;
        EXPECT_EQ(o[static_cast<std::size_t>(row.mouthA)], (Point{326, row.mouthY})) << row.kind;
        EXPECT_EQ(o[static_cast<std::size_t>(row.mouthB)], (Point{274, row.mouthY})) << row.kind;
        // The control points around the tip are shared by both tail segments.
        EXPECT_EQ(o[static_cast<std::size_t>(row.tip - 1)], o[static_cast<std::size_t>(row.tip + 1)]);
    }
}

TEST_F(NodeOutlines, BalloonTipFollowsTheFlips) {
    const struct {
        int flipH, flipV;
        Point tip;
    } rows[] = {{0, 0, {200, 400}}, {1, 0, {400, 400}}, {0, 1, {200, 0}}, {1, 1, {400, 0}}};
    for (const auto& row : rows) {
        ObjectRecord r = MakeNode(28, {300, 200}, {200, 100});
        r.FlipH = row.flipH;
        r.FlipV = row.flipV;
        const int i = Add(r);
        ASSERT_EQ(Layout(i), 1);
        EXPECT_EQ(Stored(i)[21], row.tip) << row.flipH << row.flipV;
    }
    // At zoom 0.5 the offsets shrink with the box.
    const int z = Add(MakeNode(28, {300, 200}, {200, 100}));
    ASSERT_EQ(Layout(z, 0.5), 1);
    EXPECT_EQ(Stored(z)[21], (Point{100, 200}));
}

TEST(Balloons, TailBendsAroundItsReference) {
    const BoxQuad box = Box(100, 100, 500, 300);
    // Default tail: the reference K lies 100 below the mouth centre; C is the middle of the
    // points 51 percent of the way from M and from the tip toward it.
    BalloonTailGeometry t = BuildBalloonTail(box, false, false, 200, 50, -100, 100);
    EXPECT_EQ(t.mouthCentre, (Point{300, 300}));
    EXPECT_EQ(t.tip, (Point{200, 400}));
    EXPECT_EQ(t.control, (Point{275, 375}));
    // A negative offset away from the edge puts the tip inside while the tail still bends out.
    t = BuildBalloonTail(box, false, false, 200, 50, -100, -60);
    EXPECT_EQ(t.tip, (Point{200, 240}));
    EXPECT_GT(t.control.y, 240);
}

TEST(Balloons, TipWithoutAlongOffsetStandsSquareToTheMouth) {
    // The drag of the tip stores 0 along the edge for a tip straight below the mouth centre;
    // the outline must show the tip there, not collapse the tail onto the mouth.
    const BoxQuad box = Box(100, 100, 500, 300);
    EXPECT_EQ(BuildBalloonTail(box, false, false, 200, 50, 0, 100).tip, (Point{300, 400}));
    EXPECT_EQ(BuildBalloonTail(box, false, false, 200, 50, 0, -50).tip, (Point{300, 250}));
}

TEST(Balloons, RoundnessZeroGivesSquareCorners) {
    const BoxQuad box = Box(0, 0, 400, 200);
    const auto b = BuildBalloonOutline(0, box, false, false, 20, 50, 50, -100, 100);
    for (int k : {0, 1, 2, 3, 33}) EXPECT_EQ(b[static_cast<std::size_t>(k)], box[0]) << k;
    for (int k : {28, 29, 30, 31, 32}) EXPECT_EQ(b[static_cast<std::size_t>(k)], box[3]) << k;
    // The cloud flattens when its bumps have no depth.
    const auto flat = BuildCloudBalloonOutline(box, false, false, 0, 20, 50, 50, -100, 100);
    EXPECT_EQ(flat[3].y, 0);
    EXPECT_EQ(flat[12].x, 400);
}

// ---- paper, scale, cross and plus objects -----------------------------------------------------

TEST(Symbols, PaperScaleAndCrossFigures) {
    const BoxQuad box = Box(0, 0, 512, 256);
    const auto straight = BuildPaperOutline(box, 0);
    for (int k : {0, 1, 2, 3, 4, 11, 12, 13, 14, 15}) EXPECT_EQ(straight[static_cast<std::size_t>(k)].y, 256) << k;
    const auto wavy = BuildPaperOutline(box, 30);
    EXPECT_EQ(wavy[13], (Point{512, 180}));  // twice 30 percent of the half height up the right edge
    EXPECT_EQ(wavy[3], (Point{0, 237}));
    EXPECT_EQ(wavy[1], (Point{128, 256}));

    const auto flat = BuildScaleOutline(box, 0);
    for (int k : {0, 3, 6, 9, 12, 24}) EXPECT_EQ(flat[static_cast<std::size_t>(k)].y, 0) << k;
    const auto ticks = BuildScaleOutline(box, 20);
    EXPECT_EQ(ticks[0], (Point{0, -102}));   // end ticks 0.4 of the height
    EXPECT_EQ(ticks[6], (Point{256, -68}));  // middle tick two thirds of that
    EXPECT_EQ(ticks[3], (Point{128, -34}));  // quarter ticks a third
    EXPECT_EQ(ScaleBody(ticks)[14], box[3]);

    const auto cross = BuildCrossOutline(box, 20, 50, 20, 50);
    EXPECT_EQ(cross[0], (Point{261, 0}));    // 51 percent of the width
    EXPECT_EQ(cross[4], (Point{261, 256}));
    EXPECT_EQ(cross[2], (Point{512, 130}));  // 51 percent of the height
    EXPECT_EQ(cross[6], (Point{0, 130}));
    EXPECT_NEAR(cross[1].x, 261 + 53, 1);    // inner corners half a bar width off the centre lines
    EXPECT_NEAR(cross[1].y, 130 - 26, 1);
    const auto variant = BuildCrossOutline(box, 15, 50, 15, 60);
    EXPECT_EQ(variant[2].y, 156);  // 61 percent: the upper arm is the longer one
    EXPECT_EQ(variant[6].y, 156);
}

TEST(Symbols, PlusObjectGridMapsIntoTheBox) {
    const BoxQuad box = Box(0, 0, 1000, 500);
    std::array<Point, kOutlineCapacity> out{};
    out.fill(kNoPoint);
    // A block of three points and its separator.
    const std::vector<Point> def = {{999, 999}, {0, 0}, {505, 250}, {999, 999}, {999, 999}, {999, 999}};
    EXPECT_EQ(BuildPlusObjectOutline(6, box, def, out), 6);
    EXPECT_EQ(out[0], (Point{990, 495}));  // 0.99 of the box, not the corner
    EXPECT_EQ(out[1], (Point{0, 0}));
    EXPECT_EQ(out[2], (Point{500, 125}));
    EXPECT_EQ(out[3], out[0]);
    EXPECT_EQ(out[4], (Point{991, 496}));
    EXPECT_EQ(out[5], (Point{992, 497}));

    // A separator that does not start at a multiple of three is mapped as ordinary points,
    // and the loop leaves the last two alone.
    out.fill(kNoPoint);
    const std::vector<Point> odd = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {0, 0}, {0, 0}};
    EXPECT_EQ(BuildPlusObjectOutline(7, box, odd, out), 7);
    EXPECT_EQ(out[4], (Point{0, 0}));
    EXPECT_EQ(out[5], kNoPoint);

    // Counts from a damaged definition are clamped to what exists.
    EXPECT_EQ(BuildPlusObjectOutline(1000, box, def, out), 6);
    EXPECT_EQ(BuildPlusObjectOutline(-3, box, def, out), 0);
}

TEST_F(NodeOutlines, PlusObjectNodesTakeTheirDefinitionsOutline) {
    plus.resize(1);
    plus[0].PointCount = 4;
    plus[0].Points[0] = {0, 0};
    plus[0].Points[1] = {999, 0};
    plus[0].Points[2] = {999, 999};
    plus[0].Points[3] = {0, 999};
    const int i = Add(MakeNode(kPlusObjectKindBase, {300, 200}, {100, 50}));
    records[0].KindParams = DefaultNodeShapeParams(kPlusObjectKindBase, 0, 0, false);
    ASSERT_EQ(Layout(i), 1);
    // The last two points belong to the final separator the loop never reaches.
    EXPECT_EQ(Stored(i), (std::vector<Point>{{200, 150}, {398, 150}}));
    // A node naming a definition that is not there gets no outline.
    const int missing = Add(MakeNode(kPlusObjectKindBase + 3, {300, 200}, {100, 50}));
    EXPECT_EQ(Layout(missing), 0);
}

// ---- drawing ----------------------------------------------------------------------------------

TEST_F(NodeOutlines, SideFacesTakeTheShadingColourEvenWithoutFill) {
    ObjectRecord r = MakeNode(20, {200, 150}, {150, 100});  // cube
    r.FillKind = kFillNone;
    r.LineColor = -1;
    const int i = Add(r);
    Draw(i);
    EXPECT_EQ(At(100, 220), kFaceShade);  // front face
    EXPECT_EQ(At(330, 95), kFaceShade);   // right face
    EXPECT_EQ(At(230, 100), kPage);       // the top face keeps the (absent) fill
}

TEST_F(NodeOutlines, DatabaseBodyIsShadedWhileItsTopKeepsTheFill) {
    ObjectRecord r = MakeNode(23, {200, 150}, {150, 100});
    r.LineColor = -1;
    const int i = Add(r);
    Draw(i);
    EXPECT_EQ(At(200, 200), kFaceShade);  // body in side mode
    EXPECT_EQ(At(200, 80), kFace);        // top ellipse
    records[static_cast<std::size_t>(i)].KindParams[kParamSideShading] = 0;
    surface.Fill(kPage);
    Draw(i);
    EXPECT_EQ(At(200, 200), kFace);
}

TEST_F(NodeOutlines, UnfilledShadowAtCentreLightFollowsTheKind) {
    // A cube shows its unfilled shadow for the centre light, a rectangle does not.
    for (int kind : {20, 2}) {
        ObjectRecord r = MakeNode(kind, {200, 150}, {100, 80});
        r.TextRect = {150, 110, 250, 190};  // the centre light spreads from its middle
        r.FillKind = kFillNone;
        r.LineColor = 0x000000;
        r.ShadowColor = 0x0000FF;
        r.ShadowOffset = {10, 10};
        r.ShadowLight = 4;
        r.KindParams[kParamSideShading] = 0;
        surface.Fill(kPage);
        Draw(Add(r));
        EXPECT_EQ(At(90, 220), kind == 20 ? 0x0000FFu : kPage) << kind;  // 10 left of the left edge
    }
}

TEST_F(NodeOutlines, HeadNumbersOnlyForTheFocusedArrowOnTheCanvas) {
    ObjectRecord r = MakeNode(11, {300, 200}, {250, 150}, 130);
    r.FillKind = kFillNone;
    const int i = Add(r);
    auto render = [&](int target, int focused) {
        surface.Fill(kPage);
        NodeRenderParams p;
        p.target = target;
        p.focusedObject = focused;
        Draw(i, p);
        return surface.ToPixelImage().pixels;
    };
    EXPECT_NE(render(kTargetCanvas, i), render(kTargetCanvas, -1));
    EXPECT_EQ(render(kTargetOutput, i), render(kTargetOutput, -1));
}

// ---- the picture of every kind (TESSARO_WRITE_DOCS=1) -----------------------------------------

bool WriteDocs() {
    const char* v = std::getenv("TESSARO_WRITE_DOCS");
    return v != nullptr && std::string(v) == "1";
}

void Label(Painter& painter, int x, int y, const std::string& utf8) {
    FontSpec font;
    font.face = "Meiryo UI";
    font.height = -12;
    painter.SetFont(font);
    painter.SetTextColor(0x000000);
    painter.SetBackgroundMode(BackgroundMode::Transparent);
    painter.TextOut(x, y, utf8);
}

TEST_F(NodeOutlines, WriteNodeOutlinesPicture) {
    if (!WriteDocs()) GTEST_SKIP() << "set TESSARO_WRITE_DOCS=1 to write docs/node-outlines.png";
    // Each kind with its default parameters, unrotated and turned, the connection points marked.
    constexpr int kCols = 4, kCellW = 420, kCellH = 250;
    constexpr double kZoom = 0.5;
    const int rows = (33 + kCols - 1) / kCols;
    surface = ImageSurface::Create(kCols * kCellW, rows * kCellH, PixelFormat::Rgb24);
    surface.Fill(0xFFFFFF);
    for (int kind = 1; kind <= 33; ++kind) {
        const int col = (kind - 1) % kCols, row = (kind - 1) / kCols;
        for (int turned = 0; turned < 2; ++turned) {
            const int cx = col * kCellW + 105 + turned * 200;
            const int cy = row * kCellH + 95;
            ObjectRecord r = MakeNode(kind, {TruncToInt(cx / kZoom), TruncToInt(cy / kZoom)}, {150, 100});
            r.ObjectId = kind;
            r.Angle = turned ? 0.45 : 0.0;
            r.FillColor = 0xF0D8B0;
            r.SideShadeColor = -1;
            r.LineWidth = 2;
            const int i = Add(r);
            NodeRenderParams p;
            p.target = kTargetOutput;
            p.zoom = kZoom;
            engine.ComputeNodeOutline(doc, i, p);
            Painter painter(surface);
            engine.DrawNode(doc, i, painter, p);
            const std::vector<Point> o = Stored(i, kTargetOutput);
            if (kind == node_kind::kImage) {
                painter.SetPen(Pen::Styled(0x808080, 1, PenStyle::Dash));
                painter.SetBrush(Brush::None());
                const auto pts = ToPaintPoints(o.data(), static_cast<int>(o.size()));
                painter.Polygon(pts.data(), static_cast<int>(pts.size()));
            }
            painter.SetPen(Pen::None());
            painter.SetBrush(Brush::Solid(0x0000E0));
            for (const Point& q : o) painter.Ellipse(q.x - 2, q.y - 2, q.x + 3, q.y + 3);
        }
        Painter painter(surface);
        Label(painter, col * kCellW + 10, row * kCellH + kCellH - 24,
              std::to_string(kind) + " " + sjis::ToUtf8(NodeKindName(kind)));
    }
    const std::string out = std::string(TESSARO_SOURCE_DIR) + "/docs/node-outlines.png";
    std::filesystem::create_directories(std::string(TESSARO_SOURCE_DIR) + "/docs");
    ASSERT_TRUE(surface.WritePng(out));
}

}  // namespace
}  // namespace tessaro
