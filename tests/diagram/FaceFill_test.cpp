/*
 * Checks the colours a node's faces are painted with, first as plain values and then as pixels.
 * The first tests look at a gradation's mesh: which of its control colours a type uses, where its
 * vertices fall and what it paints, and then at the derived side shade and the seeded random
 * colour. The fixture tests paint whole faces through FillShapeFace on a small image and read
 * single pixels back. One of them also records the same drawing as vector operations and compares
 * its replay with the direct picture.
 */
#include "diagram/FaceFill.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>

#include <cstdlib>
#include <set>
#include <vector>

#include "platform/ImageSurface.h"
#include "platform/Painter.h"

namespace tessaro {
namespace {

// Every surface starts in this colour, so a pixel that still has it was not painted.
constexpr ColorRef kGreen = 0x00FF00;

using Colours = std::array<std::int32_t, kGradationColorCount>;

// Gives each control point its own colour. The modulo keeps the grey part at 0xE0 or less, so
// nothing overflows 24 bits: k = 14 gives 0xE0E0E0 + 0x1C0 = 0xE0E2A0. The low byte is always a
// multiple of 16, so no entry equals the 0x0000FF that a test swaps in.
Colours DistinctColours() {
    Colours c{};
    for (int k = 0; k < kGradationColorCount; ++k) c[static_cast<std::size_t>(k)] = 0x101010 * (k % 15) + 0x20 * k;
    return c;
}

// Collects the control points a type's mesh refers to. A rectangle names only two opposite
// corners, so the colours at its other two corners do not count as used.
std::set<int> UsedVertices(int type) {
    const GradientMesh m = GradientMeshOf(type);
    std::set<int> used;
    for (const auto& r : m.rects) used.insert({r.upperLeft, r.lowerRight});
    for (const auto& t : m.triangles) used.insert({t.a, t.b, t.c});
    return used;
}

ImageSurface Render(const Colours& colours, int type) {
    ImageSurface s = ImageSurface::Create(64, 48, PixelFormat::Rgb24);
    s.Fill(kGreen);
    Painter p(s);
    RenderGradient(p, colours, type, 0, 0, 64, 48);
    return s;
}

// Allows two steps of rounding in each channel.
bool Near(ColorRef a, ColorRef b) {
    return std::abs(ColorRefRed(a) - ColorRefRed(b)) <= 2 && std::abs(ColorRefGreen(a) - ColorRefGreen(b)) <= 2 &&
           std::abs(ColorRefBlue(a) - ColorRefBlue(b)) <= 2;
}

// Both images must have the same size, because the loops take their bounds from the first.
bool SamePixels(const ImageSurface& a, const ImageSurface& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
}

TEST(Gradation, EachTypeUsesOnlyItsOwnControlColours) {
    EXPECT_EQ(UsedVertices(2), (std::set<int>{0, 6, 4, 2}));
    EXPECT_EQ(UsedVertices(13).size(), 9u);
    EXPECT_EQ(UsedVertices(16).size(), 17u);
    for (int type : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16}) {
        SCOPED_TRACE(type);
        const Colours base = DistinctColours();
        const ImageSurface reference = Render(base, type);
        const std::set<int> used = UsedVertices(type);
        for (int k = 0; k < kGradationColorCount; ++k) {
            // One colour is replaced at a time. The picture must change if the mesh uses that
            // colour and stay identical if not, so both a missed and a stray dependency fail.
            Colours changed = base;
            changed[static_cast<std::size_t>(k)] = 0x0000FF;
            const bool same = SamePixels(reference, Render(changed, type));
            EXPECT_EQ(same, used.count(k) == 0) << "colour " << k;
        }
    }
}

TEST(Gradation, TypesWithoutMeshPaintNothing) {
    for (int type : {-1, 7, 8, 9, 17, 1000}) {
        EXPECT_TRUE(GradientMeshOf(type).Empty());
        const ImageSurface s = Render(DistinctColours(), type);
        EXPECT_EQ(s.GetPixel(32, 24), kGreen) << type;
    }
}

TEST(Gradation, VerticesFollowTheTruncatingQuarters) {
    // The size 7 does not divide by 4, which exposes the rounding. Three quarters is multiplied
    // first, 21/4 = 5, giving x = 15; 3 * (7/4) would give 13.
    const auto v = GradientVertices(DistinctColours(), 10, 20, 17, 27);  // W = H = 7
    EXPECT_EQ(v[8].x, 13);   // x1 + 7/2
    EXPECT_EQ(v[9].x, 11);   // x1 + 7/4
    EXPECT_EQ(v[10].x, 15);  // x1 + (7*3)/4
    EXPECT_EQ(v[12].y, 25);
    EXPECT_EQ(v[5].color, static_cast<ColorRef>(DistinctColours()[5]));
}

TEST(Gradation, HorizontalRunGoesFromColourZeroToColourTwo) {
    Colours c{};
    c[0] = 0x0000FF;  // red
    c[2] = 0xFF0000;  // blue
    // The two end pixels are read on different rows, so the run must be purely horizontal as well
    // as exact at its ends.
    const ImageSurface s = Render(c, 0);
    EXPECT_EQ(s.GetPixel(0, 10), 0x0000FFu);
    EXPECT_EQ(s.GetPixel(63, 40), 0xFF0000u);
    const ColorRef mid = s.GetPixel(32, 24);
    EXPECT_GT(ColorRefRed(mid), 80);
    EXPECT_GT(ColorRefBlue(mid), 80);
}

// An own colour of -1 asks for a derived one. The expected values fit taking 0x40 off each channel
// and stopping at zero: 0x3040A0 gives 0x60 from 0xA0 and zero from 0x40 and 0x30. Black and "no
// colour" both give mid grey instead.
TEST(SideShade, DerivedFromTheFaceColour) {
    struct Case { std::int32_t own; ColorRef base; ColorRef expected; };
    const Case cases[] = {
        {-1, 0x000000, 0x808080},
        {-1, 0x3040A0, 0x000060},
        {-1, kColorRefNone, 0x808080},
        {-1, 0xFFFFFF, 0xBFBFBF},
        {0x123456, 0x3040A0, 0x123456},  // the record's own shading colour wins
    };
    for (const Case& c : cases) EXPECT_EQ(SideShadeColor(c.own, c.base), c.expected);
}

TEST(RandomFill, ReseededWithTheObjectId) {
    const ColorRef seven = NodeRandomColor(7, true);
    EXPECT_EQ(NodeRandomColor(7, true), seven);
    EXPECT_NE(NodeRandomColor(8, true), seven);
    // The dark variant is recognised by having at least one channel at zero.
    const ColorRef dark = NodeRandomColor(7, false);
    EXPECT_TRUE(ColorRefRed(dark) == 0 || ColorRefGreen(dark) == 0 || ColorRefBlue(dark) == 0);
}

// ---- faces on a surface ----------------------------------------------------------------------

class FaceFillPaint : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so changes to the record or surface do not
    // carry over.
    ImageSurface surface = ImageSurface::Create(200, 200, PixelFormat::Rgb24);
    ObjectRecord record;
    std::vector<Point> square = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    void SetUp() override {
        surface.Fill(kGreen);
        record.ObjectType = kObjectTypeNode;
        record.NodeKind = 2;
        record.ObjectId = 7;
        record.FillColor = 0x3040A0;
        record.SideShadeColor = -1;
    }
    // The painter lives only for this call, so it is gone before a test reads pixels. The result
    // is 1 for a painted face and 0 for a refused one. The call may also write to the record, as
    // the unset gradation type shows.
    int Fill(bool side, std::span<const Point> pts, bool bezier = false) {
        Painter p(surface);
        return FillShapeFace(side, record, p, pts, bezier);
    }
    ColorRef At(int x, int y) const { return surface.GetPixel(x, y); }
};

TEST_F(FaceFillPaint, RandomFillIsTheSameOnEveryPaint) {
    record.FillKind = kFillBrightRandom;
    ASSERT_EQ(Fill(false, square), 1);
    const ColorRef first = At(100, 100);
    EXPECT_EQ(first, NodeRandomColor(7, true));
    // Wiping the surface proves that the second paint produced the colour, not the first one's
    // leftovers.
    surface.Fill(kGreen);
    Fill(false, square);
    EXPECT_EQ(At(100, 100), first);
    // Its side faces take the shading of that colour.
    Fill(true, square);
    EXPECT_EQ(At(100, 100), SideShadeColor(-1, first));
}

TEST_F(FaceFillPaint, SolidAndSideFaces) {
    record.FillKind = kFillSolid;
    Fill(false, square);
    EXPECT_EQ(At(100, 100), 0x3040A0u);
    // The right edge is exclusive: a face from 50 to 150 covers the pixels 50 to 149.
    EXPECT_EQ(At(150, 100), kGreen);
    record.FillKind = kFillGradation;  // a gradation's side faces are solid shading
    // The shade comes from FillColor here, not from the gradation's colours.
    Fill(true, square);
    EXPECT_EQ(At(100, 100), 0x000060u);
}

TEST_F(FaceFillPaint, UnsetGradationTypeIsDrawnAsTypeZeroAndStored) {
    record.FillKind = kFillGradation;
    record.Gradation.Type = -1;
    record.Gradation.Colors[0] = 0x0000FF;
    record.Gradation.Colors[2] = 0xFF0000;
    ASSERT_EQ(Fill(false, square), 1);
    EXPECT_EQ(record.Gradation.Type, 0);
    // Exact end colours at 50 and 149 show that the run spans the face, not the whole surface.
    EXPECT_EQ(At(50, 100), 0x0000FFu);   // left edge: colour 0
    EXPECT_EQ(At(149, 100), 0xFF0000u);  // right edge: colour 2
    EXPECT_EQ(At(151, 100), kGreen);
}

TEST_F(FaceFillPaint, GradationOverAFlatFaceIsNotFilled) {
    record.FillKind = kFillGradation;
    // All three points share y = 50, so the face has no height to spread a gradation over.
    const std::vector<Point> flat = {{50, 50}, {150, 50}, {100, 50}};
    EXPECT_EQ(Fill(false, flat), 0);
    EXPECT_EQ(Fill(false, std::span<const Point>(square.data(), 1)), 0);
}

TEST_F(FaceFillPaint, RotatedGradationTurnsWithTheNodeOnlyWhenAsked) {
    record.FillKind = kFillGradation;
    record.Gradation.Type = 1;  // top colour 0 to bottom colour 2
    record.Gradation.Colors[0] = 0x0000FF;
    record.Gradation.Colors[2] = 0xFF0000;
    record.Angle = 1.5707963;  // a quarter turn, counter-clockwise on the screen
    record.Gradation.RotateWithObject = 1;
    Fill(false, square);
    // Top-to-bottom turned a quarter counter-clockwise runs left to right.
    EXPECT_GT(ColorRefRed(At(52, 100)), 200);
    EXPECT_GT(ColorRefBlue(At(148, 100)), 200);
    // After the quarter turn a column has one colour from top to bottom; without the turn, below,
    // a row does.
    EXPECT_TRUE(Near(At(55, 60), At(55, 140)));
    // Nothing of the page shows through anywhere inside the face.
    for (int y = 50; y < 150; y += 3)
        for (int x = 50; x < 150; x += 3) ASSERT_NE(At(x, y), kGreen) << x << "," << y;

    record.Gradation.RotateWithObject = 0;
    surface.Fill(kGreen);
    Fill(false, square);
    EXPECT_TRUE(Near(At(60, 55), At(140, 55)));
    EXPECT_GT(ColorRefRed(At(100, 55)), ColorRefRed(At(100, 145)));
}

TEST_F(FaceFillPaint, RotatedTriangleGradationTurnsItsCorners) {
    record.FillKind = kFillGradation;
    record.Gradation.Type = 11;  // split along the top-left to bottom-right diagonal
    record.Gradation.Colors.fill(0xFF0000);
    record.Gradation.Colors[0] = 0x0000FF;  // the top-left corner red
    record.Angle = 1.57079632675;
    record.Gradation.RotateWithObject = 1;
    Fill(false, square);
    // The node's top-left corner turned a quarter counter-clockwise sits at the bottom left.
    EXPECT_GT(ColorRefRed(At(52, 147)), 180);
    EXPECT_GT(ColorRefBlue(At(147, 52)), 180);
    EXPECT_GT(ColorRefBlue(At(52, 52)), ColorRefRed(At(52, 52)));
    // A turned mesh that did not reach the face's corners would leave background pixels here.
    for (int y = 50; y < 150; y += 7)
        for (int x = 50; x < 150; x += 7) ASSERT_NE(At(x, y), kGreen) << x << "," << y;
    EXPECT_EQ(At(49, 100), kGreen);
    EXPECT_EQ(At(150, 100), kGreen);

    record.Gradation.RotateWithObject = 0;
    surface.Fill(kGreen);
    Fill(false, square);
    EXPECT_GT(ColorRefRed(At(52, 52)), 180);
    EXPECT_GT(ColorRefBlue(At(52, 147)), ColorRefRed(At(52, 147)));
}

// Vector targets (PDF, print) get the painter's own gradients through a clip; image
// surfaces get a shaded tile. Both must show the same gradation.
TEST_F(FaceFillPaint, VectorTargetsShowTheSameGradation) {
    record.FillKind = kFillGradation;
    record.Gradation.Colors = DistinctColours();
    // Slanted edges make the face differ from its bounding box, so the gradation has to be cut to
    // the outline.
    const std::vector<Point> quad = {{40, 60}, {150, 30}, {170, 140}, {60, 170}};
    for (int type : {0, 3, 6, 10, 13, 16}) {
        for (double angle : {0.0, 0.6}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " angle " << angle);
            record.Gradation.Type = type;
            record.Angle = angle;
            record.Gradation.RotateWithObject = 1;
            surface.Fill(kGreen);
            Fill(false, quad);

            // A recording surface keeps drawing operations instead of pixels, which makes the
            // painter take its vector path. The null extents leave it unbounded.
            cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
            {
                cairo_t* cr = cairo_create(rec);
                {
                    // The inner block ends the painter before the context it draws on is
                    // destroyed.
                    Painter vector(cr);
                    FillShapeFace(false, record, vector, quad, false);
                }
                cairo_destroy(cr);
            }
            ImageSurface replay = ImageSurface::Create(200, 200, PixelFormat::Rgb24);
            replay.Fill(kGreen);
            {
                // Replaying onto an image of the same size and background makes the two results
                // comparable pixel by pixel.
                Painter p(replay);
                cairo_set_source_surface(p.Cairo(), rec, 0, 0);
                cairo_paint(p.Cairo());
            }
            cairo_surface_destroy(rec);

            // Where two rectangles of a mesh meet the colour jumps; on a turned face the two
            // paths may put a pixel of that seam on either side. Everywhere else they agree.
            int compared = 0, differing = 0;
            for (int y = 30; y < 170; ++y)
                for (int x = 40; x < 170; ++x) {
                    const ColorRef a = At(x, y), b = replay.GetPixel(x, y);
                    if (a == kGreen || b == kGreen) continue;  // outside, or the anti-aliased rim
                    ++compared;
                    // The largest difference in any one channel decides, so an error in a single
                    // channel is not averaged away.
                    const int d = std::max({std::abs(ColorRefRed(a) - ColorRefRed(b)),
                                            std::abs(ColorRefGreen(a) - ColorRefGreen(b)),
                                            std::abs(ColorRefBlue(a) - ColorRefBlue(b))});
                    if (d > 6) ++differing;
                }
            // Guards against an empty comparison, which would pass the next check with 0 <= 0. The
            // quad's area is 12700 pixels, so the limit leaves room for its rim.
            EXPECT_GT(compared, 10000);
            // At most 2 percent may differ, about 250 pixels here, enough for the seams.
            EXPECT_LE(differing, compared / 50);
        }
    }
}

TEST_F(FaceFillPaint, BezierFaceIsFilledAlongTheCurve) {
    record.FillKind = kFillSolid;
    // A closed curve bulging to the right of the segment (50,50)-(50,150).
    const std::vector<Point> lens = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    // A start point and then three points per segment: two controls and an end. The second segment
    // runs straight back to the start.
    const std::vector<Point> bezier = {lens[0], lens[1], lens[2], lens[3], {50, 100}, {50, 100}, lens[0]};
    ASSERT_EQ(Fill(false, bezier, true), 1);
    // Halfway along, the curve reaches x = (50 + 3*150 + 3*150 + 50) / 8 = 125 at y = 100, so 110
    // lies inside.
    EXPECT_EQ(At(110, 100), 0x3040A0u);
    EXPECT_EQ(At(145, 55), kGreen);  // the corner of the control polygon stays outside
    // Six points are not one plus a multiple of three, so the face is refused.
    EXPECT_EQ(Fill(false, std::span<const Point>(bezier.data(), 6), true), 0);
}

}  // namespace
}  // namespace tessaro
