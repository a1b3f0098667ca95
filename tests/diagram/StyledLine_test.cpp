/*
 * Checks styled lines at two levels: first the plan, an ordered list of strokes from the widest,
 * painted first, to the innermost, then the pixels that result when the strokes are painted over
 * each other. The plan tests go through small helpers that reduce a plan to its widths, colours or
 * visible bands. The painting tests share a fixture whose surface is refilled before each test,
 * and they read single pixels back. Style numbers select the stroke pattern, while width and zoom
 * together set its size.
 */
#include "diagram/StyledLine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ImageSurface.h"
#include "platform/Painter.h"

namespace tessaro {
namespace {

constexpr ColorRef kLine = 0x202020;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlue = 0xFF0000;   // 0x00BBGGRR
// Background of the painting tests. No line or fill is drawn in green there, so a green pixel
// means nothing was painted on it.
constexpr ColorRef kGreen = 0x00FF00;

// Every call starts a new generator with the same seed, so two plans with equal arguments are
// equal even for styles that draw random colours. The fixed white argument is the colour that
// shows up in the gaps between the line-coloured strokes.
StrokePlan Plan(int style, int width, double zoom, int shape = 4, ColorRef line = kLine) {
    MsvcRandom random(1);
    return PlanStyledLine(shape, style, width, zoom, line, kWhite, random);
}

std::vector<int> Widths(const StrokePlan& p) {
    std::vector<int> w;
    for (const auto& s : p.Strokes()) w.push_back(s.width);
    return w;
}

std::vector<ColorRef> Colours(const StrokePlan& p) {
    std::vector<ColorRef> c;
    for (const auto& s : p.Strokes()) c.push_back(s.color);
    return c;
}

// Band widths across a stack of concentric strokes: from the outside in, half the difference
// of each pair of neighbouring strokes, then the innermost stroke, then back out.
std::vector<int> Bands(const StrokePlan& p) {
    // Widths {13, 11, 9} give halves {1, 1} and so the bands 1, 1, 9, 1, 1. The plan must hold at
    // least one stroke, because the innermost width is read with back().
    const auto w = Widths(p);
    std::vector<int> half;
    // Writing i + 1 < size instead of i < size - 1 keeps the unsigned size from wrapping when
    // there are no strokes.
    for (std::size_t i = 0; i + 1 < w.size(); ++i) half.push_back((w[i] - w[i + 1]) / 2);
    std::vector<int> bands(half);
    bands.push_back(w.back());
    bands.insert(bands.end(), half.rbegin(), half.rend());
    return bands;
}

TEST(StyledLinePlan, FiguresOfTheMultipleStyles) {
    struct Case {
        int style, width;
        std::vector<int> widths;
        std::vector<ColorRef> colours;
    };
    // Both lists run from the outer stroke to the inner one. In the last row the widths 26, 6, 2
    // leave bands of 10, 2, 2, 2, 10, which is 5-1-1-1-5 times the unit of 2.
    const std::vector<Case> cases = {
        {0, 3, {3}, {kLine}},
        {5, 1, {3, 1}, {kLine, kWhite}},              // double line: 3 px with a white core
        {9, 8, {2 + 8, 2}, {kLine, kWhite}},          // u = 2, half = 4
        {14, 4, {5, 3, 1}, {kLine, kWhite, kLine}},   // triple
        {15, 4, {7, 5, 3, 1}, {kLine, kWhite, kLine, kWhite}},
        {18, 4, {13, 11, 9, 7, 5, 3, 1}, {kLine, kWhite, kLine, kWhite, kLine, kWhite, kLine}},
        {23, 4, {13, 11, 9}, {kLine, kWhite, kLine}},  // 11911
        {37, 8, {26, 6, 2}, {kLine, kWhite, kLine}},   // 51115 with u = 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const StrokePlan p = Plan(c.style, c.width, 1.0);
        EXPECT_EQ(Widths(p), c.widths);
        EXPECT_EQ(Colours(p), c.colours);
    }
}

TEST(StyledLinePlan, StripedStylesHaveTheBandsOfTheirNames) {
    const char* names[] = {"11911", "12721", "13531", "14341", "15151", "21712", "22522", "23332",
                           "24142", "31513", "32323", "33133", "41314", "42124", "51115"};
    // The names are in style order, so style 23 reads entry 0 and style 37 entry 14. Width 4 makes
    // the unit one pixel, which lets each digit be compared directly with a band width. The digits
    // of every name add up to 13, the width of the outer stroke.
    for (int style = 23; style <= 37; ++style) {
        const StrokePlan p = Plan(style, 4, 1.0);
        std::vector<int> expected;
        for (const char* d = names[style - 23]; *d != '\0'; ++d) expected.push_back(*d - '0');
        EXPECT_EQ(Bands(p), expected) << "style " << style;
        for (const auto& s : p.Strokes()) EXPECT_FALSE(s.withFill);
    }
}

TEST(StyledLinePlan, DashedStylesPutTheDashOnTheRightStroke) {
    const StrokePlan outerDashed = Plan(6, 4, 1.0);
    EXPECT_EQ(outerDashed.strokes[0].penStyle, PenStyle::Dash);
    EXPECT_EQ(outerDashed.strokes[1].penStyle, PenStyle::Solid);
    const StrokePlan innerDotted = Plan(11, 4, 1.0);
    EXPECT_EQ(innerDotted.strokes[0].penStyle, PenStyle::Solid);
    EXPECT_EQ(innerDotted.strokes[1].penStyle, PenStyle::Dot);
    EXPECT_EQ(Plan(4, 2, 1.0).strokes[0].penStyle, PenStyle::DashDotDot);
    // Values past the table draw one solid stroke.
    const StrokePlan unknown = Plan(45, 3, 1.0);
    // Stops the test here if the count is wrong, before the stroke is looked at.
    ASSERT_EQ(unknown.count, 1);
    EXPECT_EQ(unknown.strokes[0].penStyle, PenStyle::Solid);
}

TEST(StyledLinePlan, ZoomedFarOutStrokesKeepOnePixelAndCoresVanish) {
    for (int style = 0; style < 40; ++style) {
        const StrokePlan near = Plan(style, 1, 1.0);
        const StrokePlan far = Plan(style, 1, 0.1);
        for (const auto& s : far.Strokes()) EXPECT_GE(s.width, 1) << "style " << style;
        // Single lines (0 to 4) and striped styles (23 to 37) keep all their strokes at any zoom
        // tested here. The others lose exactly the innermost one: style 5 at width 1 goes from {3,
        // 1} to a single stroke.
        const bool hasCore = (style >= 5 && style <= 22) || style >= 38;
        EXPECT_EQ(far.count, near.count - (hasCore ? 1 : 0)) << "style " << style;
    }
}

TEST(StyledLinePlan, CoresOfEllipsesAndOpenCurvesCarryNoFill) {
    for (int shape : {kShapeEllipse, kShapeQuad, kShapeBezier13}) {
        const StrokePlan p = Plan(14, 4, 1.0, shape);
        EXPECT_TRUE(p.strokes[0].withFill);
        EXPECT_FALSE(p.strokes[p.count - 1].withFill) << "shape " << shape;
    }
    // For an ordinary closed shape the core, here the last of three strokes, does carry the fill.
    EXPECT_TRUE(Plan(14, 4, 1.0, 5).strokes[2].withFill);
}

TEST(StyledLinePlan, RimStylesShadeStepByStep) {
    const StrokePlan light = Plan(19, 4, 1.0, 4, 0x808080);
    ASSERT_EQ(light.count, 7);
    // Both ends fit a step of 0x10 per stroke: 0x80 - 0x10 = 0x70 on the outside and 0x80 - 7 *
    // 0x10 = 0x10 at the core. Style 20 below steps upwards in the same way, to 0xF0.
    EXPECT_EQ(light.strokes[0].color, 0x707070u);
    EXPECT_EQ(light.strokes[6].color, 0x101010u);  // the core is the darkest
    EXPECT_EQ(Widths(light), (std::vector<int>{13, 11, 9, 7, 5, 3, 1}));
    EXPECT_FALSE(light.strokes[0].withFill);
    EXPECT_TRUE(light.strokes[6].withFill);
    const StrokePlan dark = Plan(20, 4, 1.0, 4, 0x808080);
    EXPECT_EQ(dark.strokes[0].color, 0x909090u);
    EXPECT_EQ(dark.strokes[6].color, 0xF0F0F0u);
}

TEST(StyledLinePlan, RainbowAndRandomColours) {
    // The colours are in 0x00BBGGRR order, so the outer stroke 0x0000FF is red, not blue.
    EXPECT_EQ(Colours(Plan(21, 4, 1.0)),
              (std::vector<ColorRef>{0x0000FF, 0x0080FF, 0x00FFFF, 0x008000, 0xFF8000, 0x804000, 0xFF00FF}));
    EXPECT_EQ(Plan(22, 4, 1.0).strokes[6].color, 0xCDA7CFu);

    // The random styles take the next colour of the generator for every stroke: the same seed
    // gives the same line, the following paint another one.
    MsvcRandom a(42), b(42);
    // This call moves generator a forward while b stays at the seed. The two comparisons below
    // depend on that: b repeats this plan, a continues after it.
    const StrokePlan first = PlanStyledLine(4, 39, 4, 1.0, kLine, kWhite, a);
    EXPECT_EQ(Colours(first), Colours(PlanStyledLine(4, 39, 4, 1.0, kLine, kWhite, b)));
    EXPECT_NE(Colours(first), Colours(PlanStyledLine(4, 39, 4, 1.0, kLine, kWhite, a)));
    for (const auto& s : first.Strokes()) {
        // Each comparison counts as 0 or 1, so the sum is the number of channels at full strength.
        const int pinned = (ColorRefRed(s.color) == 255) + (ColorRefGreen(s.color) == 255) +
                           (ColorRefBlue(s.color) == 255);
        EXPECT_GE(pinned, 1);
    }
}

TEST(StyledLinePlan, NoLineFillsOnlyAndWideLinesSaturate) {
    // Without a line colour the three strokes of style 14 shrink to one that only carries the
    // fill.
    const StrokePlan fillOnly = Plan(14, 4, 1.0, 4, kColorRefNone);
    ASSERT_EQ(fillOnly.count, 1);
    EXPECT_EQ(fillOnly.strokes[0].color, kColorRefNone);
    EXPECT_TRUE(fillOnly.strokes[0].withFill);

    // A hostile width must not wrap around to a thin outer stroke under a wide core.
    const StrokePlan wide = Plan(18, 65535, 4.0);
    // Neighbouring strokes may be equal, since several can reach the 65535 limit at once.
    for (int i = 1; i < wide.count; ++i) EXPECT_LE(wide.strokes[i].width, wide.strokes[i - 1].width);
    EXPECT_EQ(wide.strokes[0].width, 65535);
}

// ---- painting ------------------------------------------------------------------------------

class StyledLinePaint : public ::testing::Test {
protected:
    ImageSurface surface = ImageSurface::Create(200, 120, PixelFormat::Rgb24);
    void SetUp() override { surface.Fill(kGreen); }
    ColorRef At(int x, int y) const { return surface.GetPixel(x, y); }
    // The painter lives only inside this helper, so it is gone before a test reads pixels. A
    // failing assertion leaves the helper but not the calling test, which goes on to its own
    // checks.
    void Segment(int style, int width, double zoom, ColorRef line, int y = 60) {
        Painter painter(surface);
        const Point pts[2] = {{20, y}, {180, y}};
        ASSERT_TRUE(DrawStyledLine(painter, kShapeSegment, pts, kColorRefNone, line,
                                   static_cast<std::uint16_t>(style),
                                   static_cast<std::uint16_t>(width), 0, 0, zoom));
    }
};

TEST_F(StyledLinePaint, StripedLineShowsItsBandsAcrossTheLine) {
    Segment(23, 4, 1.0, kBlue);  // 11911: 13 px centred on row 60
    std::vector<ColorRef> column;
    // Rows 54 to 66 hold the line; one more row on each side proves that it is not wider. Column
    // 100 is far from both ends, so caps play no part.
    for (int y = 53; y <= 67; ++y) column.push_back(At(100, y));
    std::vector<ColorRef> expected = {kGreen, kBlue, kWhite};
    expected.insert(expected.end(), 9, kBlue);
    expected.insert(expected.end(), {kWhite, kBlue, kGreen});
    EXPECT_EQ(column, expected);
}

TEST_F(StyledLinePaint, DoubleLineCoreAndItsDisappearanceWhenZoomedOut) {
    Segment(5, 1, 1.0, kBlue, 30);
    EXPECT_EQ(At(100, 29), kBlue);
    EXPECT_EQ(At(100, 30), kWhite);
    EXPECT_EQ(At(100, 31), kBlue);
    EXPECT_EQ(At(100, 32), kGreen);
    // Row 90 keeps this line clear of the one already drawn at row 30.
    Segment(5, 1, 0.1, kBlue, 90);
    EXPECT_EQ(At(100, 89), kGreen);
    EXPECT_EQ(At(100, 90), kBlue);  // 1 px, no white core
    EXPECT_EQ(At(100, 91), kGreen);
}

TEST_F(StyledLinePaint, WhiteDoubleLineShowsThePageInItsGap) {
    surface.Fill(kBlue);
    Segment(5, 4, 1.0, kWhite);  // outer 1 + 2*2 = 5 px, core 1 px
    // A white core on a white line would leave a solid bar. Row 60 must therefore show the blue
    // page between the white rows.
    EXPECT_EQ(At(100, 58), kWhite);
    EXPECT_EQ(At(100, 60), kBlue);
    EXPECT_EQ(At(100, 62), kWhite);
}

// The dash lengths scale with the width: dash 3 widths, gap 1 width (round caps included).
TEST_F(StyledLinePaint, DashLengthsScaleWithTheWidth) {
    struct Case { int width, y, dash, gap; };
    for (const Case c : {Case{2, 30, 6, 2}, Case{4, 80, 12, 4}}) {
        SCOPED_TRACE(c.width);
        Segment(1, c.width, 1.0, kBlue, c.y);
        // For width 2 the period is 6 + 2 = 8: the first dash covers x = 19 to 24, the gap 25 and
        // 26, and the next dash starts at 27.
        const int period = c.dash + c.gap;
        // The first dash starts half a width before the start point (its round cap).
        const int start = 20 - c.width / 2;
        for (int k = 0; k < 3; ++k) {
            const int d = start + k * period;
            // A dash is tested only at its middle, but a gap at every pixel, so a dash that runs
            // too long is caught.
            EXPECT_EQ(At(d + c.dash / 2, c.y), kBlue) << "dash " << k;
            for (int x = d + c.dash; x < d + period; ++x) EXPECT_EQ(At(x, c.y), kGreen) << "gap at " << x;
        }
    }
}

TEST_F(StyledLinePaint, NoLineColourFillsWithoutOutline) {
    Painter painter(surface);
    const Point quad[4] = {{20, 20}, {120, 20}, {120, 100}, {20, 100}};
    DrawStyledLine(painter, 4, quad, kBlue, kColorRefNone, 14, 8, 0, 0, 1.0);
    EXPECT_EQ(At(20, 20), kBlue);
    EXPECT_EQ(At(70, 60), kBlue);
    EXPECT_EQ(At(119, 99), kBlue);
    // An outline of width 8 centred on x = 120 would cover this pixel; green shows that none was
    // drawn.
    EXPECT_EQ(At(121, 60), kGreen);
}

TEST_F(StyledLinePaint, ArcDirectionPicksTheComplementaryArc) {
    // Centre, end, start: the arc runs counter-clockwise from the start (left) to the end (right).
    const Point arc[3] = {{60, 60}, {90, 60}, {30, 60}};
    {
        Painter painter(surface);
        DrawStyledLine(painter, kShapeArc, arc, kBlue, kBlue, 0, 1, 30, 0, 1.0);
    }
    // y grows downwards, so (60, 80) lies below the centre, on the side a counter-clockwise arc
    // from left to right passes through.
    EXPECT_EQ(At(60, 80), kBlue);   // lower half filled
    EXPECT_EQ(At(60, 40), kGreen);
    // Without this refill the lower half would still be blue from the first arc and the last check
    // on it would fail.
    surface.Fill(kGreen);
    {
        Painter painter(surface);
        // Only the argument before the zoom differs from the first call, 1 instead of 0, and it
        // alone moves the fill to the upper half.
        DrawStyledLine(painter, kShapeArc, arc, kBlue, kBlue, 0, 1, 30, 1, 1.0);
    }
    EXPECT_EQ(At(60, 40), kBlue);
    EXPECT_EQ(At(60, 80), kGreen);
    EXPECT_EQ(arc[1].x, 90);  // the caller's points are left alone
}

TEST_F(StyledLinePaint, TooFewPointsDrawNothing) {
    Painter painter(surface);
    const Point two[2] = {{10, 10}, {50, 50}};
    EXPECT_FALSE(DrawStyledLine(painter, 5, two, kBlue, kBlue, 0, 1, 0, 0, 1.0));
    EXPECT_FALSE(DrawStyledLine(painter, kShapeClosedBezier25, two, kBlue, kBlue, 0, 1, 0, 0, 1.0));
    // A shape number far below the valid ones is refused in the same way as a shape with too few
    // points.
    EXPECT_FALSE(DrawStyledLine(painter, -1000000, two, kBlue, kBlue, 0, 1, 0, 0, 1.0));
    // (30, 30) is the middle of the two points, where a line joining them would have left blue.
    EXPECT_EQ(At(30, 30), kGreen);
}

}  // namespace
}  // namespace tessaro
