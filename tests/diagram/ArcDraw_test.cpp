/*
 * Tests arc drawing in two ways: helpers for labels, wave pieces, bands, arrow heads and end boxes
 * are called directly and their numbers compared, while whole arcs are painted into memory
 * surfaces and read back pixel by pixel. The painting tests build a TestDoc, take a View of it,
 * compute routes for one target and then draw for that same target, with the results kept per
 * target in the ObjectWork entries. Canvas tests add an ArcViewState for focus and attachment. The
 * gallery lays out each kind between two nodes, once for a pixel check and once, on request, for a
 * picture file.
 */
#include "diagram/ArcDraw.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/MathSub.h"
#include "app/NameTables.h"
#include "app/Utility.h"
#include "diagram/ArcKinds.h"
#include "diagram/ArcRouting.h"
#include "diagram/CArcSub.h"
#include "diagram/CNodeSub.h"
#include "diagram/NodeShapeParams.h"
#include "platform/ImageSurface.h"
#include "platform/Painter.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlue = 0xFF0000;   // 0x00BBGGRR
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kBlack = 0x000000;

// The white fill is the reference for the pixel checks: any other colour found later must have
// been painted.
ImageSurface WhiteSurface(int w, int h) {
    ImageSurface s = ImageSurface::Create(w, h);
    s.Fill(kWhite);
    return s;
}

// The mask drops the top byte, so that comparisons see the three colour channels alone.
ColorRef Px(const ImageSurface& s, int x, int y) { return s.GetPixel(x, y) & 0xFFFFFFu; }

// Within a few steps of the colour per channel (antialiased curves rarely hit it exactly).
bool Near(ColorRef c, ColorRef want) {
    // Each pass compares one channel. A difference of 24 still passes: against 0xFF a channel of
    // 0xE7 (231) is near and 0xE6 (230) is not. The casts to int keep the difference signed for
    // std::abs.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 24) return false;
    return true;
}

// Holds the records and work entries of a small document. Both vectors grow together in Push, so
// one index serves for either; an index is not an ObjectId, which the caller picks freely.
struct TestDoc {
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;
    double zoom = 1.0;

    int AddNode(std::int32_t id, Point centre, Point half) {
        ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
        r.ObjectId = id;
        r.NodeKind = 2;
        r.Centre = centre;
        r.HalfSize = half;
        r.FillColor = 0xF0E8D8;
        r.LineColor = 0x604020;
        r.LineWidth = 1;
        r.LineStyle = 0;
        r.ShadowColor = -1;
        r.Gradation.Type = -1;
        r.FillKind = 1;
        // The two colours are set once more after this call, so the node keeps them whatever the
        // call writes into the record.
        InitNodeShapeParams(r, 0, 0, false, {});
        r.FillColor = 0xF0E8D8;
        r.LineColor = 0x604020;
        return Push(r);
    }
    // With the default ids of -1 both ends are free; pass an ObjectId and a connection to hang an
    // end on another object.
    int AddArc(std::int32_t id, int kind, Point s, Point e, std::int32_t startId = -1, int startConn = -2,
               std::int32_t endId = -1, int endConn = -2) {
        ObjectRecord r;
        r.ObjectType = kObjectTypeArc;
        r.ObjectId = id;
        r.ArcKind = kind;
        r.StartPoint = s;
        r.EndPoint = e;
        r.StartObjectId = startId;
        r.StartConnection = startConn;
        r.EndObjectId = endId;
        r.EndConnection = endConn;
        r.LineColor = static_cast<std::int32_t>(kBlue);
        r.LineWidth = 3;
        r.FillColor = -1;
        r.DialRadius = 30;
        r.StartArcEnd = ArcEnd{0, 3, 2, 0, -1, 1, 0};
        r.EndArcEnd = r.StartArcEnd;
        // Has to follow the kind and the end points, since the control points of the curve kinds
        // are derived from them. A test that wants other KindParams overwrites them after AddArc.
        SetArcKindDefaults(r);
        return Push(r);
    }
    int Push(const ObjectRecord& r) {
        records.push_back(r);
        work.emplace_back();
        return static_cast<int>(records.size()) - 1;
    }
    ObjectRecord& R(int i) { return records[static_cast<std::size_t>(i)]; }
    // The view refers to the vectors instead of copying them: tests change records through R()
    // after taking it and read back what the engine wrote into work. Add all objects first,
    // because a later push can move the storage that the view points to.
    ArcDocument View() {
        ArcDocument d;
        d.records = records;
        d.work = work;
        d.zoom = zoom;
        d.pageWidth = 4000;
        d.pageHeight = 4000;
        return d;
    }
};

// A fill and a frame of -1 make the shape invisible while it keeps its size, which lets a test
// look at the line's end alone.
ArcEnd Shape(int kind, std::int32_t fill, std::int32_t frame = -1) { return ArcEnd{kind, 3, 2, fill, frame, 1, 0}; }

// ---- labels --------------------------------------------------------------------------------

TEST(ArcDrawText, DialShowsTheRemainingTurnInDegrees) {
    // The label is 360 degrees less the angle. The default of 2.7925 radians is 160 degrees and
    // gives 200, a right angle gives 270, and an angle of zero reads 0 and not 360.
    EXPECT_EQ(DialAngleText(LightningDefaultAngle()), "200");
    EXPECT_EQ(DialAngleText(2.792526803190927), "200");
    EXPECT_EQ(DialAngleText(0.0), "0");
    EXPECT_EQ(DialAngleText(std::atan(1.0) * 2.0), "270");
    // Damaged angles still give a number.
    EXPECT_FALSE(DialAngleText(1e300).empty());
    EXPECT_EQ(DialAngleText(std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST(ArcDrawText, CoordinateLabelIsInPageUnits) {
    // Device coordinates are divided by the zoom: 20 / 0.5 = 40 and 31 / 0.5 = 62.
    EXPECT_EQ(CoordinateLabelText(0.5, 20, 31), "40, 62");
    // Fractions are cut off, not rounded: 100 / 1.5 = 66.67 gives 66 and 7 / 1.5 = 4.67 gives 4.
    EXPECT_EQ(CoordinateLabelText(1.5, 100, 7), "66, 4");
}

// ---- pieces of the decorated lines ------------------------------------------------------------

std::array<std::int32_t, kKindParamCount> WaveParams(int length, int height, int flat) {
    // Parameters after the first three stay zero.
    std::array<std::int32_t, kKindParamCount> p{};
    p[0] = length;
    p[1] = height;
    p[2] = flat;
    return p;
}

TEST(ArcWaves, MountainPeaksAlternateSidesAndEndOnTheEndPoint) {
    const WavePieces m = MountainLinePieces(arc_kind::kMountain, WaveParams(30, 30, 3), 1.0, {0, 0}, {100, 0});
    ASSERT_FALSE(m.pieces.empty());
    EXPECT_EQ(m.pieces.front().points[0], (Point{0, 0}));
    EXPECT_EQ(m.pieces.back().points[1], (Point{100, 0}));
    for (std::size_t i = 1; i < m.pieces.size(); ++i)
        EXPECT_EQ(m.pieces[i].points[0], m.pieces[i - 1].points[1]) << i;  // one connected line
    // The first peak stands on the start's side only as far as the start (its foot lies
    // behind the start), the next peak the full height on the other side.
    ASSERT_TRUE(m.firstPeak.has_value());
    // With a length of 30 the peaks stand at x 15 and 45. The first reaches 15, half of the height
    // of 30, and the second all 30; y grows downwards, so -15 lies above the chord.
    EXPECT_NEAR(m.firstPeak->x, 15, 1);
    EXPECT_NEAR(m.firstPeak->y, -15, 1);
    EXPECT_NEAR(m.pieces[2].points[1].x, 45, 1);
    EXPECT_NEAR(m.pieces[2].points[1].y, 30, 1);
    EXPECT_FALSE(m.firstFlat.has_value());

    // The jagged kind adds flat runs between its peaks. The first one lies on the chord itself,
    // beyond the first peak, and the plain kind above reports none.
    const WavePieces j = MountainLinePieces(arc_kind::kJaggedMountain, WaveParams(30, 30, 3), 1.0, {0, 0}, {300, 0});
    ASSERT_TRUE(j.firstFlat.has_value());
    EXPECT_EQ(j.firstFlat->y, 0);
    EXPECT_GT(j.firstFlat->x, j.firstPeak->x);
}

TEST(ArcWaves, DrawingStoresTheFirstPeakAndFlatRunAsHandles) {
    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kJaggedWave, {10, 50}, {290, 50});
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, a, kTargetOutput);
    // Computing the route only resets this handle. The real position is known after DrawArc has
    // run, so code that reads it in between must expect kNoPoint.
    EXPECT_EQ(d.work[0].ArcHandles[kTargetOutput][0], kNoPoint);
    ImageSurface s = WhiteSurface(300, 100);
    {
        Painter painter(s);
        engine.DrawArc(doc, a, painter, kTargetOutput);
    }
    // The expected handles come from the same piece function, called with the record's parameters
    // and a zoom of 1 like that of the view: slot 0 is the first peak, slot 1 the first flat run.
    const WavePieces w = WaveLinePieces(arc_kind::kJaggedWave, d.R(a).KindParams, 1.0, {10, 50}, {290, 50});
    EXPECT_EQ(d.work[0].ArcHandles[kTargetOutput][0], *w.firstPeak);
    EXPECT_EQ(d.work[0].ArcHandles[kTargetOutput][1], *w.firstFlat);
    EXPECT_EQ(d.work[0].ArcHandles[kTargetCanvas][0], (Point{0, 0}));  // the other target untouched
}

TEST(ArcWaves, WaveShorterThanOneStepDrawsOnlyTheFinalPiece) {
    // The chord of 10 is shorter than the wave length of 30, so no full wave fits and a single
    // piece of four points spans it. No peak exists then, which is why firstPeak has to be tested
    // before it is used.
    const WavePieces w = WaveLinePieces(arc_kind::kWave, WaveParams(30, 30, 3), 1.0, {0, 0}, {10, 0});
    ASSERT_EQ(w.pieces.size(), 1u);
    EXPECT_EQ(w.pieces[0].count, 4);
    EXPECT_EQ(w.pieces[0].points[0], (Point{0, 0}));
    EXPECT_EQ(w.pieces[0].points[3], (Point{10, 0}));
    EXPECT_FALSE(w.firstPeak.has_value());

    const WavePieces longer = WaveLinePieces(arc_kind::kJaggedWave, WaveParams(30, 30, 3), 1.0, {0, 0}, {200, 0});
    EXPECT_GT(longer.pieces.size(), 4u);
    // Pieces carry their own point count, so the last point is found through count and not at a
    // fixed index.
    EXPECT_EQ(longer.pieces.back().points[longer.pieces.back().count - 1], (Point{200, 0}));
    EXPECT_TRUE(longer.firstFlat.has_value());
}

TEST(ArcWaves, DamagedParametersCannotMakeTheLoopRunAway) {
    // A step of nothing over a chord of millions of units.
    const auto start = std::chrono::steady_clock::now();
    // A length of 0 gives the loop no progress of its own, and the chord of 4000000000 units is
    // more than a signed 32 bit integer can hold.
    const WavePieces m = MountainLinePieces(arc_kind::kJaggedMountain, WaveParams(0, 5, -2000000000), 1.0,
                                            {-2000000000, 0}, {2000000000, 0});
    const WavePieces w = WaveLinePieces(arc_kind::kJaggedWave, WaveParams(0, 5, 2000000000), 1.0, {0, 0},
                                        {2000000000, 5});
    // The limit allows three pieces for each of kMaxWaveSteps steps and one closing piece.
    EXPECT_LE(m.pieces.size(), static_cast<std::size_t>(3 * kMaxWaveSteps + 1));
    EXPECT_LE(w.pieces.size(), static_cast<std::size_t>(3 * kMaxWaveSteps + 1));
    // A wide margin: this is meant to catch a loop that hardly ends, not to measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(ArcWideCurve, SideAKeepsToOneSideAlongTheWholeBand) {
    // A straight centre line with every stored point on it: the band is the line widened by
    // the interpolated widths, side A all on one side.
    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kWideCurve, {0, 200}, {600, 200});
    auto& p = d.R(a).KindParams;
    // Parameters 0 to 9 hold five points as x, y pairs, here at x 100, 200, 300, 400 and 500, all
    // on the line y = 200.
    for (int k = 0; k < 5; ++k) {
        p[static_cast<std::size_t>(2 * k)] = 100 * (k + 1);
        p[static_cast<std::size_t>(2 * k + 1)] = 200;
    }
    // These widths are measured from the centre line to each side: 10 at the start puts side A at
    // y 210, and 40 at the end puts it at y 240.
    p[10] = 10;
    p[11] = 40;
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, a, kTargetOutput);
    const auto& route = d.work[0].Outline[kTargetOutput];
    // Takes the first ten route points, and apart from them the first, third and fifth stored
    // points.
    const std::array<Point, 25> band = WideCurveOutline(p, 1.0, std::span<const Point, 10>(route.data(), 10),
                                                        {100, 200}, {300, 200}, {500, 200});
    // Side A (points 0..10) on the right of the way from start to end, side B (11..22) on the
    // left, then the closing cap.
    for (int i = 0; i <= 10; ++i) EXPECT_GT(band[static_cast<std::size_t>(i)].y, 200) << i;
    for (int i = 11; i <= 22; ++i) EXPECT_LT(band[static_cast<std::size_t>(i)].y, 200) << i;
    EXPECT_EQ(band[0], (Point{0, 210}));        // start width 10
    EXPECT_EQ(band[9], (Point{600, 240}));      // end width 40
    EXPECT_EQ(band[3], (Point{200, 220}));      // a third of the way: 10 + 30 / 3
    // Side B runs back from the end to the start, so point 18 faces point 3: both at x 200, each
    // 20 away from the line.
    EXPECT_EQ(band[18], (Point{200, 180}));
    // The last point repeats the first, which closes the outline.
    EXPECT_EQ(band[24], band[0]);
}

// ---- end shapes --------------------------------------------------------------------------------

TEST(ArcEnds, ArrowHeadGeometry) {
    // The tip comes third among the arguments and the middle of the base fourth. The result runs
    // from one base corner over the tip to the other corner and back to the first, so the outline
    // is closed; here the corners lie 3 to either side of the base.
    const auto head = ArrowHeadPoints(2, 1.0, {0, 0}, {14, 0});
    ASSERT_TRUE(head.has_value());
    EXPECT_EQ(*head, (std::array<Point, 4>{Point{14, -3}, Point{0, 0}, Point{14, 3}, Point{14, -3}}));
    // A head whose base is its tip has no direction and is not drawn.
    EXPECT_FALSE(ArrowHeadPoints(2, 1.0, {5, 5}, {5, 5}).has_value());
    // The drawing function has to cope with the missing head as well, so the whole surface is
    // searched for stray paint.
    ImageSurface s = WhiteSurface(40, 40);
    {
        Painter painter(s);
        DrawArrowHead(painter, Shape(1, 0, 0), 1.0, {20, 20}, {20, 20});
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(Px(s, x, y), kWhite);
}

TEST(ArcEnds, EndBoxesStayUprightOnADiagonal) {
    ArcEnd square = Shape(arc_end::kSquare, static_cast<std::int32_t>(kRed));
    square.Width = 5;
    square.Length = 2;
    // The box reaches 8 sideways and 5 up and down from its centre. At zoom 2 this becomes 16 and
    // 10 while the centre stays, as it is already in zoomed coordinates.
    EXPECT_EQ(EndBoxRect(square, 1.0, {50, 50}), (Rect{42, 45, 58, 55}));
    EXPECT_EQ(EndBoxRect(square, 2.0, {50, 50}), (Rect{34, 40, 66, 60}));

    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kStraight, {50, 50}, {150, 150});
    d.R(a).StartArcEnd = square;
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, a, kTargetOutput);
    ImageSurface s = WhiteSurface(200, 200);
    {
        Painter painter(s);
        engine.DrawArc(doc, a, painter, kTargetOutput);
    }
    // The corners of the upright box are filled; a box turned with the line would miss them.
    EXPECT_EQ(Px(s, 44, 53), kRed);
    EXPECT_EQ(Px(s, 56, 46), kRed);
    // Just past the right edge at x 58 and away from the diagonal line, so neither may colour it.
    EXPECT_EQ(Px(s, 60, 50), kWhite);
}

TEST(ArcEnds, StraightLineWithArrowsTipsOnTheRouteEndsLineBetweenShortenedPoints) {
    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kStraight, {20, 50}, {180, 50});
    // Invisible heads first: what remains is the line alone.
    d.R(a).StartArcEnd = Shape(arc_end::kArrow, -1, -1);
    // The invisible heads still shorten the line, since their kind and size count and not their
    // colours.
    d.R(a).EndArcEnd = Shape(arc_end::kArrow, -1, -1);
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, a, kTargetOutput);
    const ObjectWork& w = d.work[0];
    EXPECT_EQ(w.Outline[kTargetOutput][0], (Point{20, 50}));
    // The end of a straight route is at index 2, not 1.
    EXPECT_EQ(w.Outline[kTargetOutput][2], (Point{180, 50}));
    // The line stops where the base of the head lies: 20 + 14 = 34 at the start and 180 - 14 = 166
    // at the end.
    EXPECT_EQ(w.ArcEndPoints[kTargetOutput][0], (Point{34, 50}));
    EXPECT_EQ(w.ArcEndPoints[kTargetOutput][1], (Point{166, 50}));
    EXPECT_EQ((*ArrowHeadPoints(2, 1.0, {20, 50}, {34, 50}))[1], (Point{20, 50}));

    ImageSurface bare = WhiteSurface(200, 100);
    {
        Painter painter(bare);
        engine.DrawArc(doc, a, painter, kTargetOutput);
    }
    EXPECT_EQ(Px(bare, 100, 50), kBlue);
    // Sampled 4 pixels inside the shortened ends at 34 and 166, clear of the edge itself.
    EXPECT_EQ(Px(bare, 38, 50), kBlue);
    EXPECT_EQ(Px(bare, 162, 50), kBlue);
    EXPECT_EQ(Px(bare, 28, 50), kWhite);   // under the head the line is not drawn
    EXPECT_EQ(Px(bare, 172, 50), kWhite);

    // Filled heads: their tips reach the route's ends.
    d.R(a).StartArcEnd = Shape(arc_end::kArrow, static_cast<std::int32_t>(kBlack));
    // Only the fill differs from before; kind and size are the same, so the computed points still
    // fit and the route is not computed again.
    d.R(a).EndArcEnd = Shape(arc_end::kArrow, static_cast<std::int32_t>(kBlack));
    ImageSurface filled = WhiteSurface(200, 100);
    {
        Painter painter(filled);
        engine.DrawArc(doc, a, painter, kTargetOutput);
    }
    EXPECT_EQ(Px(filled, 24, 50), kBlack);
    EXPECT_EQ(Px(filled, 176, 50), kBlack);
    // Three pixels beyond the route's ends, to show that the heads do not overshoot them.
    EXPECT_EQ(Px(filled, 17, 50), kWhite);
    EXPECT_EQ(Px(filled, 183, 50), kWhite);
}

TEST(ArcEnds, StraddleLineStartsItsFirstPieceByTheStartShape) {
    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kStraddle, {20, 50}, {180, 50});
    CArcSub engine;
    ArcDocument doc = d.View();
    // Computes the route anew on each call, because the start shape decides where the line begins.
    auto draw = [&](ArcEnd start) {
        d.R(a).StartArcEnd = start;
        engine.ComputeArcRoute(doc, a, kTargetOutput);
        ImageSurface s = WhiteSurface(200, 100);
        Painter painter(s);
        engine.DrawArc(doc, a, painter, kTargetOutput);
        // The painter is still alive when the surface is returned, so its output has to be flushed
        // before that.
        painter.Flush();
        return s;
    };
    const ImageSurface circle = draw(Shape(arc_end::kCircle, -1, -1));
    // The circle leaves the line visible 4 pixels from the route's start; the arrow below keeps it
    // back beyond x 28.
    EXPECT_EQ(Px(circle, 24, 50), kBlue);
    const ImageSurface arrow = draw(Shape(arc_end::kArrow, -1, -1));
    EXPECT_EQ(Px(arrow, 28, 50), kWhite);
    EXPECT_EQ(Px(arrow, 40, 50), kBlue);
}

TEST(ArcEnds, StraddleBridgePassesOverItsTopHandleOnEitherSide) {
    for (int side : {70, 71}) {
        TestDoc d;
        const int a = d.AddArc(1, arc_kind::kStraddle, {20, 100}, {180, 100});
        d.R(a).KindParams[2] = side;
        CArcSub engine;
        ArcDocument doc = d.View();
        engine.ComputeArcRoute(doc, a, kTargetOutput);
        // The expected side is read from the handle itself, so the same checks serve for both
        // parameter values.
        const Point top = d.work[0].ArcHandles[kTargetOutput][3];
        // Mirrors the handle in the chord at y 100: a top at y 80, say, would give 120.
        const Point below{top.x, 200 - top.y};  // the same point on the other side
        ImageSurface s = WhiteSurface(200, 200);
        {
            Painter painter(s);
            engine.DrawArc(doc, a, painter, kTargetOutput);
        }
        // The bridge is curved and its edge blended, hence Near here and exact white for the empty
        // places.
        EXPECT_TRUE(Near(Px(s, top.x, top.y), kBlue)) << side;
        EXPECT_EQ(Px(s, below.x, below.y), kWhite) << side;
        EXPECT_EQ(Px(s, 100, 100), kWhite) << side;  // the gap under the bridge
    }
}

// ---- canvas decorations --------------------------------------------------------------------------

TEST(ArcCanvas, FocusedEndMarkerIsGreenOthersByFocusAndShapeByAttachment) {
    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kStraight, {40, 40}, {160, 40});
    const int b = d.AddArc(2, arc_kind::kStraight, {40, 120}, {160, 120});
    // The attachment names the ObjectId 2, which belongs to b although b's index is 1. Its joint 2
    // is the end of a straight arc.
    d.AddArc(3, arc_kind::kStraight, {100, 180}, {10, 190}, 2, 2);  // holds b's end joint
    d.work[static_cast<std::size_t>(a)].Selected = 1;
    d.work[static_cast<std::size_t>(b)].Selected = 1;
    CArcSub engine;
    ArcDocument doc = d.View();
    // All routes are computed together, since the third arc hangs on a joint of the second.
    engine.ComputeAllArcRoutes(doc, kTargetCanvas);
    ArcViewState view;
    // An index into the records, not an ObjectId.
    view.focusedObject = b;
    view.focusedPart = 0;
    ImageSurface s = WhiteSurface(240, 240);
    {
        Painter painter(s);
        engine.DrawArc(doc, a, painter, kTargetCanvas, view);
        engine.DrawArc(doc, b, painter, kTargetCanvas, view);
    }
    // Start markers: green whatever arc has the focus.
    EXPECT_EQ(Px(s, 40, 40), 0x007B00u);
    EXPECT_EQ(Px(s, 40, 120), 0x007B00u);
    // End markers: red on the other arc, blue on the focused one.
    EXPECT_EQ(Px(s, 160, 40), kRed);
    EXPECT_EQ(Px(s, 160, 120), 0x7B0000u);
    // A free end is round (its box corner stays white), a held one square.
    EXPECT_EQ(Px(s, 155, 35), kWhite);
    // Only 4 pixels in from the marker's centre at (160, 120), in a corner that a round marker
    // would leave white.
    EXPECT_EQ(Px(s, 156, 116), 0x7B0000u);
    // The green marker carries the page coordinates to its right.
    bool labelled = false;
    // The strip starts right of the marker at (40, 40) and ends well before the one at x 160. The
    // line crosses it at y 40, so its blue is left out, and any other ink counts as the label.
    for (int y = 38; y < 60 && !labelled; ++y)
        for (int x = 46; x < 100 && !labelled; ++x) labelled = Px(s, x, y) != kWhite && Px(s, x, y) != kBlue;
    EXPECT_TRUE(labelled);
}

TEST(ArcCanvas, JointsAreMarkedWhileAnEndLooksForAPlace) {
    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kVertical2, {40, 40}, {200, 160});  // joints at S, bends, E
    // With the line hidden, paint close to a joint can come only from the markers.
    d.R(a).LineColor = -1;
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, a, kTargetCanvas);
    ArcViewState view;
    // A candidate is the index of the arc and the number of its joint, here the second bend.
    view.attach[0] = AttachCandidate{a, 2};
    ImageSurface s = WhiteSurface(240, 200);
    {
        Painter painter(s);
        engine.DrawArc(doc, a, painter, kTargetCanvas, view);
    }
    const auto& route = d.work[0].Outline[kTargetCanvas];
    // The chosen joint gets the highlighted marker, the others the plain one.
    EXPECT_EQ(Px(s, route[2].x + 5, route[2].y), 0x00FFFFu);
    for (int j : {0, 1, 3}) EXPECT_EQ(Px(s, route[static_cast<std::size_t>(j)].x, route[static_cast<std::size_t>(j)].y), kWhite) << j;
    EXPECT_NE(Px(s, route[1].x + 5, route[1].y), kWhite);
    // Not offered: no markers at all.
    ImageSurface none = WhiteSurface(240, 200);
    {
        Painter painter(none);
        // A default view state holds no candidate, and so no joint is offered.
        engine.DrawArc(doc, a, painter, kTargetCanvas, ArcViewState{});
    }
    EXPECT_EQ(Px(none, route[1].x + 5, route[1].y), kWhite);
}

TEST(ArcCanvas, HugeDialRadiusStaysBounded) {
    ImageSurface s = WhiteSurface(100, 100);
    const auto start = std::chrono::steady_clock::now();
    {
        Painter painter(s);
        // Work that grew with the radius would take far too long here; the negative radius in the
        // next call must be survived too.
        DrawAngleDial(painter, {50, 50}, std::numeric_limits<int>::max(), 1.0, true);
        DrawAngleDial(painter, {50, 50}, -5, 1.0, false);
    }
    // The time is taken after the painter's scope has closed, so that work done at its end counts
    // as well.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(ArcCanvas, DamagedChainCountsAreClamped) {
    TestDoc d;
    const int a = d.AddArc(1, arc_kind::kBeads, {10, 10}, {300, 300});
    CArcSub engine;
    ArcDocument doc = d.View();
    engine.ComputeArcRoute(doc, a, kTargetOutput);
    ImageSurface s = WhiteSurface(320, 320);
    Painter painter(s);
    // The route is computed once and used for all nine draws; only the kind and the count change
    // between them.
    for (int kind : {20, 21, 22}) {
        for (int count : {std::numeric_limits<int>::max(), 0, -3}) {
            d.R(a).ArcKind = kind;
            d.R(a).KindParams[11] = count;
            d.R(a).KindParams[12] = 3;
            engine.DrawArc(doc, a, painter, kTargetOutput);
        }
    }
    // Nothing is asserted about the picture. The test passes when each draw has returned, whatever
    // the count.
    SUCCEED();
}

// ---- every kind, every end shape ---------------------------------------------------------------

// One arc of every kind between two nodes, ends cycling through the four shapes; three arcs are
// selected so that handles, markers, the coordinate label and the angle dials show.
struct Gallery {
    static constexpr int kColumns = 4;
    static constexpr int kCellW = 300;
    static constexpr int kCellH = 190;
    TestDoc doc;
    std::vector<int> arcs;
    CNodeSub nodes;
    // Receives the address of nodes, which is therefore declared first: members are built in the
    // order of declaration.
    CArcSub engine{&nodes};

    Gallery() {
        std::int32_t id = 1;
        for (int kind = 0; kind <= arc_kind::kLast; ++kind) {
            // Cells fill row by row. Kind 5 falls in column 1 of row 1, so its corner is (300,
            // 190) and its nodes are centred at (350, 250) and (545, 330).
            const int x = (kind % kColumns) * kCellW, y = (kind / kColumns) * kCellH;
            const Point left{x + 50, y + 60}, right{x + 245, y + 140};
            // Each kind uses up three ids: 1 and 2 for the nodes of kind 0, 3 for its arc, and so
            // on.
            const std::int32_t l = id++, r = id++;
            doc.AddNode(l, left, {34, 20});
            doc.AddNode(r, right, {34, 20});
            const int a = doc.AddArc(id++, kind, left, right, l, kAutoConnection, r, kAutoConnection);
            ObjectRecord& arc = doc.R(a);
            arc.LineColor = 0x8B3A1A;
            arc.LineWidth = kind >= 20 ? 1 : 2;
            arc.FillColor = 0x60C0F0;
            // The end is one shape ahead of the start: kind 3 starts with shape 3 and ends with
            // shape 0.
            arc.StartArcEnd = Shape(kind % 4, 0x2050E0, 0x202020);
            arc.EndArcEnd = Shape((kind + 1) % 4, 0x20A040, 0x202020);
            if (kind == arc_kind::kWideCurve) arc.LineWidth = 1;
            arcs.push_back(a);
        }
        // The loop above adds one arc per kind from 0 upwards, so arcs can be indexed by kind.
        for (int kind : {10, 11, 15}) doc.work[static_cast<std::size_t>(arcs[static_cast<std::size_t>(kind)])].Selected = 1;
    }

    ImageSurface Draw() {
        ArcDocument view = doc.View();
        // Has to come before the drawing below, and for the same target.
        engine.LayoutObjects(view, kTargetCanvas);
        // Rounds up, so a partly filled last row gets its space: a last kind of 23 would give 27 /
        // 4 = 6 rows for 24 cells.
        const int rows = (arc_kind::kLast + kColumns) / kColumns;
        ImageSurface s = WhiteSurface(kColumns * kCellW, rows * kCellH);
        Painter painter(s);
        NodeDocument nd{doc.records, doc.work, {}};
        NodeRenderParams np;
        // Nodes are painted before the arcs, so arc ends and markers lie on top of them.
        for (std::size_t i = 0; i < doc.records.size(); ++i)
            if (doc.records[i].IsNode()) nodes.DrawNode(nd, static_cast<int>(i), painter, np);
        ArcViewState vs;
        vs.focusedObject = arcs[15];
        vs.focusedPart = 2;
        for (int a : arcs) engine.DrawArc(view, a, painter, kTargetCanvas, vs);
        painter.SetFont(MakeFontSpec(kDefaultFontName, 9, false, false, false, 0, false));
        painter.SetTextColor(0x404040);
        for (int kind = 0; kind <= arc_kind::kLast; ++kind) {
            const int x = (kind % kColumns) * kCellW, y = (kind / kColumns) * kCellH;
            // The name table is in Shift_JIS and is converted to UTF-8 for the painter.
            const std::string name = std::to_string(kind) + " " + sjis::ToUtf8(ArcKindNames[static_cast<std::size_t>(kind)]);
            painter.DrawTextInRect(PaintRect{x + 8, y + 4, x + kCellW - 8, y + 24}, name, kDtSingleLine);
            painter.FrameRect(PaintRect{x, y, x + kCellW, y + kCellH}, 0xE0E0E0);
        }
        // The surface is returned while the painter still exists, so pending output is flushed
        // first.
        painter.Flush();
        return s;
    }
};

TEST(ArcGallery, EveryKindDrawsBetweenItsNodes) {
    Gallery g;
    const ImageSurface s = g.Draw();
    // Something of the arc's own colours lies between the two nodes of every kind that has a
    // route (kind 0 has none).
    for (int kind = 1; kind <= arc_kind::kLast; ++kind) {
        const int x0 = (kind % Gallery::kColumns) * Gallery::kCellW, y0 = (kind / Gallery::kColumns) * Gallery::kCellH;
        int ink = 0;
        // The searched area starts below the caption, which ends at y 24, and spans x 90 to 204.
        // The nodes reach from 16 to 84 and from 211 to 279, so their pixels stay out of the
        // count.
        for (int y = y0 + 30; y < y0 + Gallery::kCellH; ++y)
            for (int x = x0 + 90; x < x0 + 205; ++x) {
                const ColorRef c = Px(s, x, y);
                if (c == 0x8B3A1Au || c == 0x60C0F0u) ++ink;
            }
        EXPECT_GT(ink, 10) << "kind " << kind;
    }
}

TEST(ArcGallery, WritesTheDocumentationPicture) {
    const char* env = std::getenv("TESSARO_WRITE_DOCS");
    // The null test has to come first, as a std::string must not be built from a null pointer. Any
    // value other than 1 skips the test too, so an ordinary run writes nothing into the source
    // tree.
    if (env == nullptr || std::string(env) != "1") GTEST_SKIP() << "set TESSARO_WRITE_DOCS=1";
    Gallery g;
    const ImageSurface s = g.Draw();
    EXPECT_TRUE(s.WritePng(std::string(TESSARO_SOURCE_DIR) + "/docs/arc-kinds.png"));
}

}  // namespace
}  // namespace tessaro
