/*
 * Draws on small in-memory surfaces through Painter and judges the result by reading pixels back.
 * Small helpers reduce a surface to the bounds of its ink, the number of pixels of one exact
 * colour, or a comparison with a tolerance. Drawing usually sits in an inner block, so that the
 * Painter is gone before the surface is inspected; a test that counts pixels while its Painter is
 * alive calls Flush first. Other tests hand the Painter a cairo context, to check what it leaves
 * behind there and that it works on a PDF page. The text tests depend on the installed fonts and
 * so mostly compare measures and extents instead of exact pixels.
 */
#include "platform/Painter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

// Pango and fontconfig keep their font caches (partly filled on a worker thread) until the
// process ends; they are not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its plain C name, hence the C linkage. Each line of
    // the text is one suppression, matched against the modules on a leak's stack.
    return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\n";
}

namespace tessaro {
namespace {

// A ColorRef holds red in the lowest byte, then green, then blue, so 0x0000FF is red, the reverse
// of the usual web notation.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kBlue = 0xFF0000;
constexpr ColorRef kGreen = 0x00FF00;

// One rectangle of the gradient mesh, from its upper-left to its lower-right vertex.
void FillOneGradientRect(Painter& p, const GradientVertex& a, const GradientVertex& b, GradientDirection direction) {
    const GradientVertex v[2] = {a, b};
    // The two numbers are places in v: the upper-left corner first, then the lower-right one.
    const GradientRectIndex r{0, 1};
    p.GradientFillRects(v, 2, &r, 1, direction);
}

ImageSurface WhiteSurface(int w, int h) {
    // Rgb24 is opaque, so a pixel nobody touched compares equal to kWhite exactly.
    ImageSurface s = ImageSurface::Create(w, h, PixelFormat::Rgb24);
    s.Fill(kWhite);
    return s;
}

// The smallest rectangle (right and bottom exclusive) holding every pixel that is not the
// background; empty (all 0) when nothing was drawn.
PaintRect InkBounds(const ImageSurface& s, ColorRef background = kWhite) {
    // Starts inside out, with left and top at their largest and right and bottom at 0, so the
    // first ink pixel sets all four sides. A single pixel at (3, 4) gives {3, 4, 4, 5}.
    PaintRect r{s.Width(), s.Height(), 0, 0};
    bool any = false;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.GetPixel(x, y) != background) {
                any = true;
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    // Without the flag a blank surface would return the inside-out start value, whose width is
    // negative.
    return any ? r : PaintRect{};
}

// Counts exact matches only. A pixel blended by antialiasing is not counted, so an exact total
// also proves that the edges are sharp.
int CountPixels(const ImageSurface& s, ColorRef color) {
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) n += s.GetPixel(x, y) == color;
    return n;
}

// Compares channel by channel with an inclusive tolerance; a plain difference of the two numbers
// would weigh blue far more than red.
bool Near(ColorRef a, ColorRef b, int tolerance) {
    return std::abs(ColorRefRed(a) - ColorRefRed(b)) <= tolerance &&
           std::abs(ColorRefGreen(a) - ColorRefGreen(b)) <= tolerance &&
           std::abs(ColorRefBlue(a) - ColorRefBlue(b)) <= tolerance;
}

// ---- pixel placement ------------------------------------------------------------------------

TEST(PainterPixels, FilledRectangleCoversLeftTopInRightBottomOut) {
    // The same pixels whichever way the fill is asked for: FillRect, a pen-less Rectangle, a
    // pen-less polygon through the four corners.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        ImageSurface s = WhiteSurface(10, 10);
        {
            Painter p(s);
            // Rectangle and Polygon use the selected pen and brush, while FillRect is given its
            // colour. Without a pen there is no outline to widen the shape.
            p.SetPen(Pen::None());
            p.SetBrush(Brush::Solid(kRed));
            const PaintPoint quad[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}};
            if (way == 0) p.FillRect(PaintRect{1, 1, 6, 6}, kRed);
            if (way == 1) p.Rectangle(1, 1, 6, 6);
            if (way == 2) p.Polygon(quad, 4);
        }
        EXPECT_EQ(InkBounds(s).left, 1);
        EXPECT_EQ(InkBounds(s).right, 6);
        EXPECT_EQ(InkBounds(s).top, 1);
        EXPECT_EQ(InkBounds(s).bottom, 6);
        // Columns 1 to 5 times rows 1 to 5 make 25 pixels, all of the pure colour.
        EXPECT_EQ(CountPixels(s, kRed), 25);  // no partly covered pixels
    }
}

TEST(PainterPixels, OnePixelLinesLandOnTheirRowOrColumn) {
    struct Case {
        Pen pen;
        int last;  // the last pixel covered along the line
    };
    // A geometric pen reaches its end points; a cosmetic pen covers its first pixel and stops
    // before its last, as a Windows line does.
    const Case cases[] = {{Pen::Solid(kBlue, 1), 12}, {Pen::Cosmetic(kBlue), 11}};
    for (const Case& c : cases) {
        ImageSurface s = WhiteSurface(16, 16);
        {
            Painter p(s);
            p.SetPen(c.pen);
            p.Line(2, 4, 12, 4);  // horizontal on row 4
            // This line starts at row 7 to stay clear of rows 3 to 5, where the loop below expects
            // nothing but the horizontal line.
            p.MoveTo(8, 2 + 5);
            p.LineTo(8, 12 + 2);  // vertical on column 8, from row 7 to row 14
        }
        for (int x = 0; x < 16; ++x) {
            // White rows on both sides show that the line is one pixel thick and not spread over
            // two half-covered rows.
            EXPECT_EQ(s.GetPixel(x, 3), kWhite) << x;
            EXPECT_EQ(s.GetPixel(x, 5), kWhite) << x;
            EXPECT_EQ(s.GetPixel(x, 4), x >= 2 && x <= c.last ? kBlue : kWhite) << x;
        }
        for (int y = 0; y < 16; ++y) {
            // Row 4 belongs to the horizontal line, which crosses columns 7 to 9.
            if (y == 4) continue;
            // The vertical line ends at 14, two further than the horizontal one at 12, hence last
            // + 2: row 14 for the geometric pen and row 13 for the cosmetic one.
            EXPECT_EQ(s.GetPixel(8, y), y >= 7 && y <= c.last + 2 ? kBlue : kWhite) << y;
            EXPECT_EQ(s.GetPixel(7, y), kWhite) << y;
            EXPECT_EQ(s.GetPixel(9, y), kWhite) << y;
        }
    }
}

TEST(PainterPixels, ShapeOutlinesStayInsideTheirBoundingRectangle) {
    // Right and bottom are exclusive: a 1-pixel outline of (2, 3)-(12, 10) lies on columns 2
    // and 11 and rows 3 and 9, for rectangles, ellipses and round rectangles alike.
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        ImageSurface s = WhiteSurface(16, 16);
        {
            Painter p(s);
            p.SetPen(Pen::Solid(kBlue, 1));
            p.SetBrush(Brush::None());
            if (shape == 0) p.Rectangle(2, 3, 12, 10);
            if (shape == 1) p.Ellipse(2, 3, 12, 10);
            if (shape == 2) p.RoundRect(2, 3, 12, 10, 4, 4);
        }
        const PaintRect ink = InkBounds(s);
        EXPECT_EQ(ink.left, 2);
        EXPECT_EQ(ink.top, 3);
        EXPECT_EQ(ink.right, 12);
        EXPECT_EQ(ink.bottom, 10);
        // Exact pixels are checked for the plain rectangle only; curved outlines have blended
        // pixels whose number is not fixed here.
        if (shape == 0) {
            EXPECT_EQ(s.GetPixel(11, 5), kBlue);
            EXPECT_EQ(s.GetPixel(5, 9), kBlue);
            EXPECT_EQ(s.GetPixel(5, 5), kWhite);  // null brush: the inside stays
            // The outline is 10 wide and 7 high: two full rows of 10, and two columns with the 5
            // pixels left between those rows, 30 in all.
            EXPECT_EQ(CountPixels(s, kBlue), 2 * 10 + 2 * 5);
        }
    }
}

TEST(PainterPixels, RectangleWithPenAndBrushFillsInsideTheOutline) {
    ImageSurface s = WhiteSurface(12, 12);
    {
        Painter p(s);
        p.SetPen(Pen::Solid(kBlue, 1));
        p.SetBrush(Brush::Solid(kGreen));
        p.Rectangle(1, 1, 9, 9);
    }
    // The shape covers 8 x 8 = 64 pixels. Its outline takes 28 and the inner 6 x 6 = 36 are
    // filled; as the two add up to 64, no pixel between them is blended or left out.
    EXPECT_EQ(CountPixels(s, kBlue), 28);
    EXPECT_EQ(CountPixels(s, kGreen), 36);
    EXPECT_EQ(InkBounds(s).right, 9);
}

TEST(PainterPixels, AntialiasOffLeavesOnlyPureColours) {
    ImageSurface s = WhiteSurface(40, 40);
    {
        Painter p(s);
        p.SetAntialias(false);
        p.SetPen(Pen::Solid(kRed, 3));
        p.Line(3, 5, 35, 31);
        p.SetBrush(Brush::Solid(kBlue));
        p.SetPen(Pen::None());
        p.Ellipse(5, 20, 25, 38);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const ColorRef c = s.GetPixel(x, y);
            // With antialiasing on, the slanted line and the ellipse would have edge pixels mixed
            // with white, which match none of the three colours.
            EXPECT_TRUE(c == kWhite || c == kRed || c == kBlue) << x << "," << y;
        }
    // A blank surface would pass the loop above, so this makes sure that the line was drawn; it
    // crosses 32 columns with a pen 3 wide.
    EXPECT_GT(CountPixels(s, kRed), 60);
}

// ---- fills ----------------------------------------------------------------------------------

TEST(PainterFills, WindingFillsTheCentreOfAStarAndAlternateLeavesIt) {
    // A five-pointed star drawn in one stroke crosses itself; its centre pentagon is wound
    // twice.
    const PaintPoint star[] = {{50, 5}, {76, 85}, {8, 35}, {92, 35}, {24, 85}};
    for (FillMode mode : {FillMode::Winding, FillMode::Alternate}) {
        ImageSurface s = WhiteSurface(100, 100);
        {
            Painter p(s);
            p.SetPen(Pen::None());
            p.SetBrush(Brush::Solid(kRed));
            p.SetFillMode(mode);
            p.Polygon(star, 5);
        }
        // The winding number at the centre is 2: not zero, so Winding fills it, but even, so
        // Alternate leaves a hole.
        EXPECT_EQ(s.GetPixel(50, 50), mode == FillMode::Winding ? kRed : kWhite);
        EXPECT_EQ(s.GetPixel(50, 20), kRed);  // a point of the star is filled either way
    }
}

TEST(PainterFills, NullPenAndNullBrushDrawNothing) {
    ImageSurface s = WhiteSurface(60, 60);
    {
        Painter p(s);
        const PaintPoint tri[] = {{5, 5}, {50, 10}, {20, 50}};
        const PaintPoint bez[] = {{5, 5}, {50, 0}, {0, 50}, {55, 55}};
        // Both ways of asking for nothing go through every call below, each of which would leave a
        // mark with a visible pen or brush.
        for (int variant = 0; variant < 2; ++variant) {
            // The null styles, and a visible style whose colour is "none".
            p.SetPen(variant == 0 ? Pen::None() : Pen::Solid(kColorRefNone, 3));
            p.SetBrush(variant == 0 ? Brush::None() : Brush::Solid(kColorRefNone));
            p.Rectangle(2, 2, 40, 40);
            p.Ellipse(2, 2, 40, 40);
            p.RoundRect(2, 2, 40, 40, 9, 9);
            p.Polygon(tri, 3);
            p.FillPolygon(tri, 3);
            p.Polyline(tri, 3);
            p.PolyBezier(bez, 4);
            p.FillPolyBezier(bez, 4);
            p.Line(0, 0, 59, 59);
            p.Arc(PaintRect{5, 5, 50, 50}, 50, 5, 5, 5);
            p.Pie(PaintRect{5, 5, 50, 50}, 50, 5, 5, 5);
            p.Chord(PaintRect{5, 5, 50, 50}, 50, 5, 5, 5);
            p.FillRect(PaintRect{0, 0, 60, 60}, kColorRefNone);
        }
    }
    // All 3600 pixels must still be white, so even one faint blended pixel fails the test.
    EXPECT_EQ(CountPixels(s, kWhite), 60 * 60);
}

TEST(PainterFills, ArcsRunCounterClockwiseFromStartRayToEndRay) {
    // A quarter pie from the ray to the right to the ray upwards fills the top-right quarter
    // only; swapping the rays gives the other three quarters.
    for (bool swapped : {false, true}) {
        ImageSurface s = WhiteSurface(42, 42);
        {
            Painter p(s);
            p.SetPen(Pen::None());
            p.SetBrush(Brush::Solid(kRed));
            // The centre is (21, 21), so the point (40, 21) gives the ray to the right and (21, 0)
            // the ray upwards. Only the direction counts: neither point has to lie on the ellipse.
            const PaintRect box{1, 1, 41, 41};
            if (!swapped)
                p.Pie(box, 40, 21, 21, 0);
            else
                p.Pie(box, 21, 0, 40, 21);
        }
        const ColorRef filled = kRed;
        // Each probe lies 9 pixels across and 9 down or up from the centre, about 12.7 away and so
        // well within the radius of 20.
        EXPECT_EQ(s.GetPixel(30, 12), swapped ? kWhite : filled);           // top right
        EXPECT_EQ(s.GetPixel(12, 12), swapped ? filled : kWhite);           // top left
        EXPECT_EQ(s.GetPixel(12, 30), swapped ? filled : kWhite);           // bottom left
        EXPECT_EQ(s.GetPixel(30, 30), swapped ? filled : kWhite);           // bottom right
    }
}

TEST(PainterFills, GradientRectangleEndsShowTheirVertexColours) {
    for (GradientDirection dir : {GradientDirection::Horizontal, GradientDirection::Vertical}) {
        ImageSurface s = WhiteSurface(80, 80);
        // The second vertex is exclusive: the last column painted is 69 and the last row 59, and
        // those pixels must already show its colour.
        const GradientVertex a{10, 20, 0x2080F0}, b{70, 60, 0xF04010};
        {
            Painter p(s);
            FillOneGradientRect(p, a, b, dir);
        }
        // Across the gradient's direction the colour stays constant, so a corner on the starting
        // side still has the first colour at its far end.
        const bool h = dir == GradientDirection::Horizontal;
        // First and last pixel of the run, and the rectangle's extent.
        EXPECT_TRUE(Near(s.GetPixel(10, 20), a.color, 1));
        EXPECT_TRUE(Near(h ? s.GetPixel(69, 20) : s.GetPixel(10, 59), b.color, 1));
        EXPECT_TRUE(Near(h ? s.GetPixel(10, 59) : s.GetPixel(69, 20), a.color, 1)) << "across";
        const PaintRect ink = InkBounds(s);
        EXPECT_EQ(ink.left, 10);
        EXPECT_EQ(ink.top, 20);
        EXPECT_EQ(ink.right, 70);
        EXPECT_EQ(ink.bottom, 60);
        // The middle is a blend.
        const ColorRef mid = h ? s.GetPixel(40, 40) : s.GetPixel(40, 40);
        // The middle has to be away from both ends. In red the ends are 240 and 16, so halfway is
        // about 128, some 112 from either, well over the tolerance of 40.
        EXPECT_FALSE(Near(mid, a.color, 40));
        EXPECT_FALSE(Near(mid, b.color, 40));
    }
}

TEST(PainterFills, GradientMeshOfRectanglesSkipsBadIndices) {
    ImageSurface s = WhiteSurface(40, 10);
    // Both vertices of a rectangle have the same colour, which makes each gradient flat, so its 20
    // x 10 = 200 pixels can be counted exactly.
    const GradientVertex v[] = {{0, 0, kRed}, {20, 10, kRed}, {20, 0, kBlue}, {40, 10, kBlue}};
    // Index 9 lies past the four vertices and -1 before them. Such an entry is dropped by itself,
    // and the two good rectangles are still painted.
    const GradientRectIndex rects[] = {{0, 1}, {2, 3}, {0, 9}, {-1, 2}};
    {
        Painter p(s);
        p.GradientFillRects(v, 4, rects, 4, GradientDirection::Horizontal);
    }
    EXPECT_EQ(CountPixels(s, kRed), 200);
    EXPECT_EQ(CountPixels(s, kBlue), 200);
}

TEST(PainterFills, TriangleGradientCornersTakeTheirVertexColours) {
    // A rectangle split along a diagonal into two Gouraud triangles.
    ImageSurface s = WhiteSurface(100, 100);
    const GradientVertex v[] = {
        {10, 10, 0x0000FF}, {90, 10, 0x00FF00}, {90, 90, 0xFF0000}, {10, 90, 0x00FFFF}};
    // Both triangles contain the edge from vertex 1 at (90, 10) to vertex 3 at (10, 90), where x +
    // y = 100; the seam check below walks along it.
    const GradientTriangleIndex tris[] = {{0, 1, 3}, {2, 1, 3}};
    {
        Painter p(s);
        p.GradientFillTriangles(v, 4, tris, 2);
    }
    // The probes lie just inside the corners, as column 89 and row 89 are the last ones painted. A
    // pixel there is already slightly blended, hence the tolerance of 8.
    EXPECT_TRUE(Near(s.GetPixel(10, 10), v[0].color, 8)) << std::hex << s.GetPixel(10, 10);
    EXPECT_TRUE(Near(s.GetPixel(89, 10), v[1].color, 8)) << std::hex << s.GetPixel(89, 10);
    EXPECT_TRUE(Near(s.GetPixel(89, 89), v[2].color, 8)) << std::hex << s.GetPixel(89, 89);
    EXPECT_TRUE(Near(s.GetPixel(10, 89), v[3].color, 8)) << std::hex << s.GetPixel(10, 89);
    // Inside the triangles the colours blend; outside nothing is painted.
    EXPECT_EQ(s.GetPixel(5, 5), kWhite);
    EXPECT_EQ(s.GetPixel(95, 50), kWhite);
    const ColorRef centre = s.GetPixel(50, 50);
    // The centre lies halfway between vertices 1 and 3, so it is about half red and full green,
    // roughly 127 away in red from each of those two.
    for (const auto& vx : v) EXPECT_FALSE(Near(centre, vx.color, 60));
    // No seam along the shared diagonal: its pixels are as opaque as their neighbours.
    for (int i = 20; i < 80; i += 7) {
        const ColorRef on = s.GetPixel(100 - i, i), next = s.GetPixel(100 - i + 1, i);
        // If each triangle were antialiased on its own, a pixel on the diagonal would be covered
        // by one half and then half of the rest, 3/4 in all. The white showing through would add
        // about 64 to blue, far over 12.
        EXPECT_TRUE(Near(on, next, 12)) << i;
    }
}

TEST(PainterFills, HatchAndPatternBrushesTileFromTheDeviceOrigin) {
    ImageSurface s = WhiteSurface(32, 32);
    // The tile is 2 x 2 with blue in its upper-left pixel, so blue is expected where both device
    // coordinates are even.
    auto tile = std::make_shared<ImageSurface>(ImageSurface::Create(2, 2, PixelFormat::Rgb24));
    tile->Fill(kRed);
    tile->SetPixel(0, 0, kBlue);
    {
        Painter p(s);
        p.FillRect(PaintRect{0, 0, 16, 16}, Brush::Hatched(HatchStyle::Cross, kGreen));
        // Shifts the filled area by one column but not the pattern. Pixel (18, 18) tells the two
        // apart: it has an even device column and is blue, but its shifted column 17 would make it
        // red.
        p.Translate(1, 0);  // the tiles stay where the device puts them
        p.FillRect(PaintRect{16, 16, 30, 30}, Brush::Tiled(tile));
    }
    EXPECT_EQ(s.GetPixel(3, 1), kGreen);   // vertical hatch line
    EXPECT_EQ(s.GetPixel(6, 3), kGreen);   // horizontal hatch line
    EXPECT_EQ(s.GetPixel(5, 5), kWhite);   // gap, transparent background
    EXPECT_EQ(s.GetPixel(18, 18), kBlue);
    EXPECT_EQ(s.GetPixel(19, 18), kRed);
    EXPECT_EQ(s.GetPixel(20, 20), kBlue);
}

TEST(PainterFills, DashedPenLeavesGapsAlongTheLine) {
    for (PenStyle style : {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot}) {
        for (int width : {1, 3}) {
            ImageSurface s = WhiteSurface(120, 12);
            {
                Painter p(s);
                p.SetPen(Pen::Styled(kBlue, width, style));
                p.Line(5, 6, 115, 6);
            }
            int on = 0, off = 0;
            // The conditional picks one of the two counters and the ++ then raises it. The 100
            // columns sampled keep 5 pixels away from both ends, so caps play no part.
            for (int x = 10; x < 110; ++x) (s.GetPixel(x, 6) == kWhite ? off : on)++;
            EXPECT_GT(on, 10) << int(style) << " w" << width;
            EXPECT_GT(off, 10) << int(style) << " w" << width;
            // Pixel 5 is on, 6 off, 7 on and so forth. An offset of half a pixel would turn all of
            // them into an even blend, which the counts above would not notice.
            if (style == PenStyle::Dot && width == 1) {
                // One-pixel dots fall on whole pixels: on, off, on, ... from the first point.
                for (int x = 5; x < 40; ++x)
                    EXPECT_EQ(s.GetPixel(x, 6), (x - 5) % 2 == 0 ? kBlue : kWhite) << x;
            }
        }
    }
}

// ---- clip, state, transforms ----------------------------------------------------------------

TEST(PainterState, ClipPushAndPop) {
    ImageSurface s = WhiteSurface(20, 20);
    {
        Painter p(s);
        p.PushClipRect(PaintRect{5, 5, 10, 10});
        p.SetBrush(Brush::Solid(kGreen));  // reverts with the pop
        // Asks for the whole surface, but the clip leaves columns and rows 5 to 9, the 25 red
        // pixels counted below.
        p.FillRect(PaintRect{0, 0, 20, 20}, kRed);
        p.PopClip();
        // White is the colour of the brush that was selected before the push: the pop restores
        // drawing state along with the clip.
        EXPECT_EQ(p.GetBrush().color, kWhite);
        // At row 16 this triangle reaches from about column 6 to column 14, so the blue band shows
        // at column 10 and not at column 1.
        const PaintPoint tri[] = {{0, 10}, {20, 10}, {10, 20}};
        p.PushClipPolygon(tri, 3);
        p.FillRect(PaintRect{0, 15, 20, 20}, kBlue);
        p.PopClip();
        // A Bezier lens from (0, 0) to (20, 0) bulging down to y = 7.5 at the middle.
        const PaintPoint lens[] = {{0, 0}, {5, 10}, {15, 10}, {20, 0}};
        p.PushClipPolyBezier(lens, 4);
        p.FillRect(PaintRect{0, 0, 20, 3}, kBlue);
        p.PopClip();
        p.PopClip();  // one too many: ignored
        // Four green pixels show that no clip is left and that the surplus pop did no harm to the
        // state.
        p.FillRect(PaintRect{0, 0, 2, 2}, kGreen);
    }
    EXPECT_EQ(CountPixels(s, kRed), 25);
    EXPECT_EQ(s.GetPixel(10, 16), kBlue);
    EXPECT_EQ(s.GetPixel(1, 16), kWhite);
    EXPECT_EQ(CountPixels(s, kGreen), 4);
    EXPECT_EQ(s.GetPixel(10, 1), kBlue);
    // The lens leaves its tip with slope 2, so at column 0 it is only about one pixel deep and row
    // 2 lies below it.
    EXPECT_EQ(s.GetPixel(0, 2), kWhite);  // outside the lens near its tip
}

TEST(PainterState, BorrowedContextIsLeftAsItWasGiven) {
    ImageSurface s = WhiteSurface(20, 20);
    // The context belongs to the test, which destroys it further down. A Painter only borrows it
    // and must hand it back with the caller's translation and nothing else.
    cairo_t* cr = cairo_create(s.CairoSurface());
    cairo_translate(cr, 3, 4);
    {
        Painter p(cr);
        p.Save();
        p.Translate(5, 5);
        p.Rotate(0.3);
        p.PushClipRect(PaintRect{0, 0, 1, 1});
        // Unbalanced on purpose: the destructor unwinds.
    }
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The offset must be the caller's (3, 4) alone. A scale entry of exactly 1 shows that the
    // rotation is gone too.
    EXPECT_EQ(m.x0, 3);
    EXPECT_EQ(m.y0, 4);
    EXPECT_EQ(m.xx, 1);
    {
        Painter p(cr);
        // The clip left open above was 1 x 1, so a leftover would cut this square down to a single
        // pixel.
        p.FillRect(PaintRect{0, 0, 2, 2}, kRed);  // not clipped any more
        EXPECT_EQ(p.GetPixel(0, 0), kRed);        // read back through the translation
        EXPECT_EQ(p.GetPixel(-3, -4), kWhite);
        // Painter coordinates are shifted by (3, 4): (-3, -4) is device pixel (0, 0) and still
        // readable, while (-4, -4) falls on column -1.
        EXPECT_EQ(p.GetPixel(-4, -4), kColorRefNone);
        EXPECT_EQ(p.GetPixel(100, 0), kColorRefNone);
    }
    cairo_destroy(cr);
    EXPECT_EQ(s.GetPixel(3, 4), kRed);
    // The square covers device columns 3 and 4 and rows 4 and 5, so (5, 6) is the first pixel
    // diagonally beyond it.
    EXPECT_EQ(s.GetPixel(5, 6), kWhite);
}

TEST(PainterState, InvalidTargetsAreHarmless) {
    // A default surface has no pixels. A Painter on it is usable but idle: drawing does nothing,
    // and queries return a neutral value such as width 0 or kColorRefNone.
    ImageSurface none;
    Painter p(none);
    EXPECT_FALSE(p.IsValid());
    p.SetPen(Pen::Solid(kRed, 2));
    p.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(p.GetPixel(0, 0), kColorRefNone);
    EXPECT_EQ(p.MeasureText("abc").width, 0);
    Painter q(static_cast<cairo_t*>(nullptr));
    EXPECT_FALSE(q.IsValid());
}

TEST(PainterState, DrawsOnAVectorSurface) {
    // The print and PDF paths: the same calls on a PDF surface, including a picture whose
    // pixels are freed before the page is finished.
    std::string pdf;
    // The lambda captures nothing, because cairo takes a plain C function; the output string
    // reaches it through the closure pointer. The string has to live until the surface is
    // finished.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &pdf, 200, 200);
    cairo_t* cr = cairo_create(surface);
    {
        Painter p(cr);
        EXPECT_TRUE(p.IsValid());
        p.SetPen(Pen::Styled(kBlue, 2, PenStyle::DashDot));
        p.Ellipse(10, 10, 100, 60);
        {
            // The image dies at the end of this block, long before the page is written, so the PDF
            // must hold its own copy of the pixels.
            PixelImage img;
            img.width = img.height = 2;
            img.stride = 8;
            img.pixels.assign(16, 0xFF);
            EXPECT_TRUE(p.DrawImage(img, PaintRect{20, 80, 60, 120}, ImageFilter::Nearest));
        }
        FontSpec f;
        f.face = "MS Mincho";
        p.SetFont(f);
        p.TextOut(10, 150, "印刷 print");
        EXPECT_EQ(p.GetPixel(20, 20), kColorRefNone);  // no pixels to read on paper
    }
    cairo_destroy(cr);
    // Finishing writes the rest of the document through the callback, so it has to come before the
    // string is checked.
    cairo_surface_finish(surface);
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    // With position 0, rfind can match at the very start only, so this tests that the output
    // begins with the PDF signature.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_GT(pdf.size(), 1000u);
}

// ---- images ---------------------------------------------------------------------------------

PixelImage Checker2x2() {
    PixelImage img;
    img.width = 2;
    img.height = 2;
    // Two pixels of four bytes each. As colours are premultiplied by alpha, the transparent pixel
    // has to be zero in all four bytes.
    img.stride = 8;
    // B, G, R, A per pixel, premultiplied: red, green / blue, transparent.
    img.pixels = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0};
    return img;
}

// What the ink recorder notes holds every pixel the drawing changed, for each kind of drawing,
// turned and scaled too, and whatever the clip: a page drawn in bands leaves out of a band the
// objects whose recorded ink misses it.
TEST(PainterInk, RecordedInkHoldsEveryChangedPixel) {
    using Draw = void (*)(Painter&);
    // Each case is a function without captures, because it runs twice: clipped with the recorder
    // on, then unclipped on a second surface for the true extent. It must set up all the state it
    // needs, as each run gets a new Painter.
    const struct {
        const char* name;
        Draw draw;
    } cases[] = {
        {"rectangle with a thick mitred pen",
         [](Painter& p) {
             Pen pen = Pen::Solid(kRed, 9);
             pen.join = LineJoin::Miter;
             p.SetPen(pen);
             p.SetBrush(Brush::Solid(kBlue));
             p.Rectangle(40, 40, 90, 70);
         }},
        {"sharp polyline with square ends",
         [](Painter& p) {
             Pen pen = Pen::Solid(kGreen, 7);
             pen.cap = LineCap::Square;
             pen.join = LineJoin::Miter;
             p.SetPen(pen);
             // The middle point is sharp: its sides go 30 across for 110 down, a half angle of
             // about 15 degrees. A full miter of this pen rises some 13 pixels above row 40, which
             // bounds taken from the points alone would miss.
             const PaintPoint pts[3] = {{30, 150}, {60, 40}, {90, 150}};
             p.Polyline(pts, 3);
         }},
        {"ellipse, dashed",
         [](Painter& p) {
             p.SetPen(Pen::Styled(kRed, 3, PenStyle::DashDot));
             p.Ellipse(20, 30, 140, 90);
         }},
        {"turned and scaled bezier",
         [](Painter& p) {
             // Ink is compared in device pixels, so the recorder has to take the shift, turn and
             // scale into account, including what they do to the pen's width.
             p.Translate(80, 80);
             p.Rotate(0.7);
             p.Scale(1.5, 0.8);
             p.SetPen(Pen::Solid(kBlue, 5));
             const PaintPoint pts[4] = {{-40, 0}, {-20, -60}, {20, 60}, {40, 0}};
             p.PolyBezier(pts, 4);
         }},
        {"hatched fill and a frame",
         [](Painter& p) {
             // In opaque mode the gaps of the hatch are painted too, so the ink is the whole
             // rectangle and not just the hatch lines.
             p.SetBackgroundMode(BackgroundMode::Opaque);
             p.FillRect(PaintRect{10, 10, 70, 50}, Brush::Hatched(HatchStyle::DiagCross, kRed));
             p.FrameRect(PaintRect{100, 100, 150, 130}, kBlue);
         }},
        {"gradients",
         [](Painter& p) {
             FillOneGradientRect(p, {20, 20, kRed}, {90, 60, kBlue}, GradientDirection::Horizontal);
             const GradientVertex v[3] = {{100, 100, kRed}, {150, 120, kGreen}, {110, 150, kBlue}};
             const GradientTriangleIndex t{0, 1, 2};
             p.GradientFillTriangles(v, 3, &t, 1);
         }},
        {"scaled image",
         [](Painter& p) {
             ImageSurface img = ImageSurface::Create(4, 3, PixelFormat::Rgb24);
             img.Fill(kGreen);
             p.DrawImage(img, PaintRect{33, 47, 101, 88});
         }},
        {"turned text with a background",
         [](Painter& p) {
             FontSpec f;
             f.face = "Meiryo UI";
             f.height = -22;
             f.weight = 700;
             f.italic = true;
             // Tenths of a degree, counter-clockwise: 450 turns the line by 45 degrees, so its
             // upright bounds are much larger than the unturned cell.
             f.escapement = 450;
             p.SetFont(f);
             p.SetBackgroundMode(BackgroundMode::Opaque);
             p.SetBackgroundColor(0xC0FFFF);
             p.SetTextColor(kRed);
             p.TextOut(60, 120, "Ink 文字 gy");
         }},
        {"text in a rectangle, vertical",
         [](Painter& p) {
             FontSpec f;
             f.face = "@MS Gothic";
             f.height = -18;
             f.escapement = 2700;
             p.SetFont(f);
             p.SetTextColor(kBlue);
             // Without clipping the text may run out of the rectangle, so the recorded ink cannot
             // simply be the rectangle.
             p.DrawTextInRect(PaintRect{20, 20, 160, 160}, "縦書き\n二行目", kDtCenter | kDtNoClip);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageSurface s = WhiteSurface(180, 180);
        // Declared outside the block because the Painter writes to it through a pointer and it is
        // read after the Painter is gone.
        PaintInk ink;
        {
            Painter p(s);
            // A clip that hides most of the drawing does not shrink what is noted.
            p.PushClipRect(PaintRect{0, 0, 180, 12});
            // The clip is already in force here and leaves only the top 12 rows visible; a
            // recorder that followed the clip would report far too little.
            p.SetInkRecorder(&ink);
            c.draw(p);
            p.PopClip();
        }
        // The same drawing without a clip gives the real ink to compare with.
        ImageSurface full = WhiteSurface(180, 180);
        {
            Painter p(full);
            c.draw(p);
        }
        // Ends the test if nothing was noted, since the sides of an empty record mean nothing.
        ASSERT_TRUE(ink.any);
        const PaintRect drawn = InkBounds(full);
        ASSERT_GT(drawn.Width(), 0);
        EXPECT_LE(ink.left, drawn.left);
        EXPECT_LE(ink.top, drawn.top);
        EXPECT_GE(ink.right, drawn.right);
        EXPECT_GE(ink.bottom, drawn.bottom);
        // Not wildly larger than what was drawn (a turned box is held by a larger upright one).
        EXPECT_LT(ink.right - ink.left, 2 * drawn.Width() + 30);
        // The record may be generous but not useless: ink 50 high allows a record up to 129 high.
        // A record of the whole page would fit the checks above and defeat their purpose.
        EXPECT_LT(ink.bottom - ink.top, 2 * drawn.Height() + 30);
    }
}

TEST(PainterImages, NearestFilterKeepsEveryPixelsExactColour) {
    const PixelImage img = Checker2x2();
    // Takes both ways in: the pixel image directly, then a surface made from it. They must give
    // the same picture.
    for (int source = 0; source < 2; ++source) {
        ImageSurface s = WhiteSurface(40, 40);
        {
            Painter p(s);
            const PaintRect dst{10, 10, 30, 30};
            if (source == 0)
                EXPECT_TRUE(p.DrawImage(img, dst, ImageFilter::Nearest));
            else
                EXPECT_TRUE(p.DrawImage(ImageSurface::FromPixelImage(img), dst, ImageFilter::Nearest));
        }
        // Two pixels stretched over 20 make blocks of 10 x 10, so each colour has 100 pixels; a
        // smoothing filter would blend the borders and lower the counts.
        EXPECT_EQ(CountPixels(s, kRed), 100);
        EXPECT_EQ(CountPixels(s, kGreen), 100);
        EXPECT_EQ(CountPixels(s, kBlue), 100);
        EXPECT_EQ(s.GetPixel(25, 25), kWhite);  // the transparent pixel shows what lies below
        EXPECT_EQ(InkBounds(s).left, 10);
        EXPECT_EQ(InkBounds(s).bottom, 30);
    }
}

TEST(PainterImages, ColourKeyBecomesTransparentAndMirroredBlits) {
    ImageSurface img = ImageSurface::Create(3, 1);
    img.SetPixel(0, 0, kRed);
    img.SetPixel(1, 0, 0xFFF7FF);
    img.SetPixel(2, 0, kBlue);
    // The result is the number of pixels that matched the key and became transparent, here just
    // the middle one.
    EXPECT_EQ(img.ApplyColorKey(0xFFF7FF), 1);
    EXPECT_EQ(img.GetAlpha(1, 0), 0);
    ImageSurface s = WhiteSurface(3, 2);
    {
        Painter p(s);
        EXPECT_TRUE(p.DrawImage(img, PaintRect{0, 0, 3, 1}, ImageFilter::Nearest));
        // Right to left: a mirrored copy.
        EXPECT_TRUE(p.DrawImage(img, PaintRect{3, 1, 0, 2}, ImageFilter::Nearest));
        // A source rectangle outside the image is refused.
        EXPECT_FALSE(p.DrawImage(img, PaintRect{2, 0, 4, 1}, PaintRect{0, 0, 3, 2}));
        // An image without pixels is refused with false, like the bad source rectangle above.
        EXPECT_FALSE(p.DrawImage(ImageSurface{}, PaintRect{0, 0, 3, 2}));
    }
    EXPECT_EQ(s.GetPixel(0, 0), kRed);
    EXPECT_EQ(s.GetPixel(1, 0), kWhite);
    EXPECT_EQ(s.GetPixel(2, 0), kBlue);
    // The second row was drawn with left 3 and right 0, which swaps the ends: blue comes first and
    // red last.
    EXPECT_EQ(s.GetPixel(0, 1), kBlue);
    EXPECT_EQ(s.GetPixel(2, 1), kRed);
}

TEST(PainterImages, MalformedPixelImagesAreRefused) {
    PixelImage img = Checker2x2();
    // Two rows with a stride of 8 need 16 bytes. Accepting 12 would mean reading past the end of
    // the buffer.
    img.pixels.resize(12);  // one row and a half
    EXPECT_FALSE(ImageSurface::FromPixelImage(img).IsValid());
    ImageSurface s = WhiteSurface(4, 4);
    Painter p(s);
    EXPECT_FALSE(p.DrawImage(img, PaintRect{0, 0, 4, 4}));
    PixelImage narrow = Checker2x2();
    narrow.stride = 4;  // shorter than a row
    EXPECT_FALSE(ImageSurface::FromPixelImage(narrow).IsValid());
    PixelImage huge = Checker2x2();
    // A row this wide needs 4 MiB, while the stride still says 8 bytes, so the width must be
    // checked against the stride and not taken at its word.
    huge.width = 1 << 20;
    EXPECT_FALSE(ImageSurface::FromPixelImage(huge).IsValid());
}

TEST(ImageSurfaceTest, PixelAccessAndFormats) {
    EXPECT_FALSE(ImageSurface::Create(0, 5).IsValid());
    EXPECT_FALSE(ImageSurface::Create(5, ImageSurface::kMaxSide + 1).IsValid());
    ImageSurface s = ImageSurface::Create(5, 3, PixelFormat::Rgb24);
    ASSERT_TRUE(s.IsValid());
    // Five pixels of four bytes need 20; the stride may be larger because rows can be padded, so
    // rows have to be reached through Row or Stride.
    EXPECT_GE(s.Stride(), 20);
    s.Fill(0x123456);
    // Pixel 4 starts at byte 4 * 4 = 16 of its row. Blue is AB, the top byte of the colour, so
    // bytes 16 to 18 read AB, CD, EF.
    s.SetPixel(4, 2, 0xABCDEF);
    s.SetPixel(5, 2, 0);  // outside: ignored
    EXPECT_EQ(s.GetPixel(0, 0), 0x123456u);
    EXPECT_EQ(s.GetPixel(4, 2), 0xABCDEFu);
    EXPECT_EQ(s.GetPixel(-1, 0), kColorRefNone);
    EXPECT_EQ(s.GetAlpha(0, 0), 255);
    // Memory order B, G, R.
    EXPECT_EQ(s.Row(2)[16], 0xAB);
    EXPECT_EQ(s.Row(2)[17], 0xCD);
    EXPECT_EQ(s.Row(2)[18], 0xEF);
    EXPECT_EQ(s.Row(3), nullptr);
    const PixelImage px = s.ToPixelImage();
    // Pixel 14 is the last one, 2 * 5 + 4. Its fourth byte must be a full alpha, although the
    // Rgb24 source keeps no alpha of its own.
    EXPECT_EQ(px.pixels[4 * 14 + 3], 0xFF);
    ImageSurface back = ImageSurface::FromPixelImage(px);
    EXPECT_EQ(back.GetPixel(4, 2), 0xABCDEFu);
    // The clone has pixels of its own, so blackening a pixel of s afterwards does not show in it.
    ImageSurface copy = s.Clone();
    s.SetPixel(0, 0, 0);
    EXPECT_EQ(copy.GetPixel(0, 0), 0x123456u);
    // Moving takes the pixels along and leaves the source invalid instead of sharing them.
    ImageSurface moved = std::move(copy);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(moved.Width(), 5);
    const std::string path = std::string(TESSARO_BINARY_DIR) + "/painter_surface_test.png";
    EXPECT_TRUE(moved.WritePng(path));
    std::remove(path.c_str());
    EXPECT_FALSE(ImageSurface{}.WritePng(path));
}

// ---- text -----------------------------------------------------------------------------------

const std::set<std::string>& JapaneseFamilies() {
    // Built once, on first use. At least one of these families has to be installed for the
    // Japanese text tests to pass.
    static const std::set<std::string> families{
        "IPAGothic", "IPAPGothic", "IPAMincho", "IPAPMincho", "Noto Sans CJK JP",
        "Noto Serif CJK JP", "Noto Sans Mono CJK JP"};
    return families;
}

TEST(PainterText, JapaneseTextRendersWithRealGlyphs) {
    // The last two names test the fallback: Arial has no Japanese glyphs and NoSuchFace does not
    // exist, yet both must end up with a Japanese family.
    for (const char* face : {"MS Gothic", "ＭＳ 明朝", "Meiryo UI", "Arial", "NoSuchFace"}) {
        SCOPED_TRACE(face);
        ImageSurface s = WhiteSurface(200, 60);
        Painter p(s);
        FontSpec f;
        f.face = face;
        f.height = -24;
        p.SetFont(f);
        const TextExtent e = p.MeasureText("日本語");
        // Three full-width characters of 24 pixels would take 72; the lower limit of 54 leaves
        // room for faces with narrower characters.
        EXPECT_GT(e.width, 3 * 18);
        EXPECT_GE(e.height, 24);
        EXPECT_GT(e.ascent, 0);
        EXPECT_LT(e.ascent, e.height);
        // Counts characters no font could supply, which would show as placeholder boxes and still
        // pass the width and ink checks.
        EXPECT_EQ(p.UnknownGlyphCount("日本語"), 0);
        const auto families = p.TextFontFamilies("日本語");
        ASSERT_FALSE(families.empty());
        for (const auto& fam : families) EXPECT_TRUE(JapaneseFamilies().count(fam)) << fam;
        p.TextOut(10, 10, "日本語");
        // The Painter is still alive here, so pending drawing has to reach the surface before its
        // pixels are counted.
        p.Flush();
        EXPECT_GT(200 * 60 - CountPixels(s, kWhite), 100);
    }
}

TEST(PainterText, FaceChoosesTheMappedFamily) {
    ImageSurface s = WhiteSurface(10, 10);
    Painter p(s);
    FontSpec f;
    f.face = "MS Gothic";
    p.SetFont(f);
    EXPECT_EQ(p.TextFontFamilies("日本語").front(), "IPAGothic");
    // The same kind of name in full-width letters; the extra Ｐ must lead to the proportional
    // family and not to the fixed-width one.
    f.face = "ＭＳ Ｐ明朝";
    p.SetFont(f);
    EXPECT_EQ(p.TextFontFamilies("日本語").front(), "IPAPMincho");
}

TEST(PainterText, HeightSignSelectsCharacterOrCellHeight) {
    ImageSurface s = WhiteSurface(10, 10);
    Painter p(s);
    FontSpec f;
    f.face = "Meiryo UI";
    f.height = -20;  // character height: the cell is taller
    p.SetFont(f);
    const TextExtent em = p.FontMetrics();
    EXPECT_GT(em.height, 20);
    f.height = 20;  // cell height
    p.SetFont(f);
    EXPECT_NEAR(p.FontMetrics().height, 20, 1);
    f.height = -100000;  // absurd sizes are bounded, not overflowed
    p.SetFont(f);
    EXPECT_GT(p.MeasureText("a").width, 0);
}

// A context scaled to other units (a print context in points drawing 600 dpi pixels) gets
// the font's figures in its own units, as they are drawn.
TEST(PainterText, MetricsAreInTheUnitsOfAScaledContext) {
    ImageSurface s = WhiteSurface(50, 50);
    FontSpec f;
    f.face = "MS Gothic";
    f.height = -108;
    TextExtent plain, scaled;
    {
        Painter p(s);
        p.SetFont(f);
        plain = p.FontMetrics();
    }
    cairo_t* cr = cairo_create(s.CairoSurface());
    // 0.12 is 72 / 600, points per pixel at 600 dpi. A height of 108 covers only about 13 device
    // units here, so figures given in device units would be far from the 108 expected below.
    cairo_scale(cr, 0.12, 0.12);
    {
        Painter p(cr);
        p.SetFont(f);
        scaled = p.FontMetrics();
        EXPECT_NEAR(p.MeasureText("1").height, plain.height, 2);
    }
    cairo_destroy(cr);
    EXPECT_GE(plain.height, 108);
    // The tolerance of 2 allows for rounding, as the font is measured at two very different real
    // sizes.
    EXPECT_NEAR(scaled.height, plain.height, 2);
    EXPECT_NEAR(scaled.ascent, plain.ascent, 2);
}

TEST(PainterText, EscapementTurnsTheTextAboutItsReferencePoint) {
    struct Case {
        int escapement;
        bool vertical;
    };
    // Escapement counts tenths of a degree counter-clockwise: 900 runs up the page and 2700 down
    // it. The last case adds the @ face, which sets the characters upright in the column.
    for (const Case c : {Case{0, false}, Case{900, false}, Case{2700, true}}) {
        SCOPED_TRACE(c.escapement);
        ImageSurface s = WhiteSurface(240, 240);
        PaintRect cell;
        {
            Painter p(s);
            FontSpec f;
            f.face = c.vertical ? "@MS Gothic" : "MS Gothic";
            f.height = -20;
            f.escapement = c.escapement;
            p.SetFont(f);
            cell = p.TextOut(120, 120, "日本語テキスト");
        }
        const PaintRect ink = InkBounds(s);
        ASSERT_GT(ink.Width(), 0);
        if (c.escapement == 0) {
            EXPECT_GT(ink.Width(), ink.Height());
            EXPECT_GE(ink.left, 120);
            EXPECT_GE(ink.top, 120);
        } else {
            // Seven characters of 20 pixels make a line about 140 long and little more than 20
            // wide, so a turned line is clearly more than twice as high as wide.
            EXPECT_GT(ink.Height(), 2 * ink.Width());
            EXPECT_GT(cell.Height(), 2 * cell.Width());
            if (c.escapement == 900) {
                // Counter-clockwise: the line runs up from the point, the cell lies right.
                EXPECT_LE(ink.bottom, 121);
                // The limits are one pixel looser than the reference point at 120, to allow for a
                // blended edge.
                EXPECT_GE(ink.left, 119);
            } else {
                // Vertical column: runs down from the point, the cell lies left.
                EXPECT_GE(ink.top, 119);
                EXPECT_LE(ink.right, 121);
            }
        }
        // The returned cell holds the ink.
        EXPECT_LE(cell.left, ink.left);
        EXPECT_LE(cell.top, ink.top);
        EXPECT_GE(cell.right, ink.right);
        EXPECT_GE(cell.bottom, ink.bottom);
    }
}

TEST(PainterText, VerticalSettingKeepsCjkUprightAndTurnsLatin) {
    // In a vertical column each upright CJK character advances by a full em down the page; a
    // Latin letter lies on its side, so a run of them advances by their narrow widths.
    ImageSurface s = WhiteSurface(10, 10);
    Painter p(s);
    FontSpec f;
    f.face = "@MS Gothic";
    f.height = -20;
    f.escapement = 2700;
    p.SetFont(f);
    // Only the returned cells are used, so it does not matter that the text lies outside the 10 x
    // 10 surface.
    const PaintRect cjk = p.TextOut(100, 0, "日本語日本語");
    const PaintRect latin = p.TextOut(100, 0, "iiiiii");
    // Six characters advancing 20 pixels each give 120; the allowance of 3 covers rounding.
    EXPECT_NEAR(cjk.Height(), 6 * 20, 3);
    EXPECT_LE(latin.Height(), cjk.Height() / 2 + 1);
}

TEST(PainterText, AlignmentBackgroundAndColours) {
    ImageSurface s = WhiteSurface(200, 60);
    {
        Painter p(s);
        FontSpec f;
        f.face = "Arial";
        f.height = -16;
        p.SetFont(f);
        const TextExtent e = p.MeasureText("Tessaro");
        p.SetTextColor(kBlue);
        p.SetBackgroundMode(BackgroundMode::Opaque);
        p.SetBackgroundColor(kGreen);
        // The reference point now is the lower-right corner of the cell, right and bottom
        // exclusive: the cell's last pixel is (149, 49), which the check after the block expects
        // in green.
        p.SetTextAlign(TextHAlign::Right, TextVAlign::Bottom);
        const PaintRect cell = p.TextOut(150, 50, "Tessaro");
        EXPECT_EQ(cell.right, 150);
        EXPECT_EQ(cell.bottom, 50);
        EXPECT_EQ(cell.Width(), e.width);
        EXPECT_EQ(cell.Height(), e.height);
        p.SetTextAlign(TextHAlign::Center, TextVAlign::Baseline);
        const PaintRect centred = p.TextOut(100, 20, "Tessaro");
        // Half the width is rounded down before it is subtracted: a width of 51 would put the left
        // side at 75.
        EXPECT_EQ(centred.left, 100 - e.width / 2);
        // With baseline alignment the point's height is the baseline, so the top of the cell lies
        // one ascent above it.
        EXPECT_EQ(centred.top, 20 - e.ascent);
    }
    EXPECT_EQ(s.GetPixel(151, 45), kWhite);
    EXPECT_EQ(s.GetPixel(150 - 1, 50 - 1), kGreen);  // the opaque cell reaches the corner
    EXPECT_GT(CountPixels(s, kBlue), 10);
}

TEST(PainterText, DrawTextInRectAlignsAndClips) {
    ImageSurface s = WhiteSurface(100, 60);
    int h = 0;
    FontSpec f;
    f.face = "Meiryo UI";
    f.height = -12;
    {
        Painter p(s);
        p.SetFont(f);
        p.SetTextColor(kRed);
        h = p.DrawTextInRect(PaintRect{10, 10, 50, 50}, "360", kDtCenter | kDtVCenter | kDtSingleLine);
    }
    // This new Painter selects no font, so the line holds only while the default font is as high
    // as the one in f.
    EXPECT_EQ(h, Painter(s).FontMetrics().height);  // the same font, same metrics
    PaintRect ink = InkBounds(s);
    // The rectangle runs from 10 to 50, so its middle is 30 both ways. The ink of the digits does
    // not fill their cell evenly, hence the tolerance.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 30, 2);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 3);

    ImageSurface wrapped = WhiteSurface(100, 100);
    {
        Painter p(wrapped);
        p.SetFont(f);
        // The height of one line is the yardstick: the result of the wrapped call must come to
        // about two lines or more, which shows that the text was broken.
        const int oneLine = p.FontMetrics().height;
        h = p.DrawTextInRect(PaintRect{0, 0, 40, 30}, "日本語の長い行を折り返して表示する",
                             kDtWordBreak);
        EXPECT_GT(h, 2 * oneLine - 2);
    }
    ink = InkBounds(wrapped);
    EXPECT_LE(ink.right, 40);
    EXPECT_LE(ink.bottom, 30);  // clipped to the rectangle
}

TEST(PainterText, BrokenUtf8AndControlCharactersAreSafe) {
    ImageSurface s = WhiteSurface(100, 30);
    Painter p(s);
    // Holds a three-byte sequence cut after two bytes, control characters in the middle, and 0xFF,
    // a byte that never occurs in UTF-8.
    const std::string bad = std::string("a\xE3\x81") + "\r\n\tb\xFF";
    EXPECT_GT(p.MeasureText(bad).width, 0);
    p.TextOut(0, 0, bad);
    // A line break at the end adds no width, so it is neither measured as a character nor shown as
    // a box.
    EXPECT_EQ(p.MeasureText("ab\r\n").width, p.MeasureText("ab").width);
    EXPECT_EQ(p.MeasureText("").width, 0);
}

// ---- sample for the documentation -----------------------------------------------------------

TEST(PainterSample, WritesTheDocumentationPicture) {
    const char* env = std::getenv("TESSARO_WRITE_DOCS");
    // Skipped unless asked for, because the test writes into the source tree and would replace the
    // picture there on every run.
    if (env == nullptr || std::string(env) != "1") GTEST_SKIP() << "set TESSARO_WRITE_DOCS=1";
    ImageSurface s = WhiteSurface(640, 400);
    {
        Painter p(s);
        // Gradients: a horizontal rectangle run and a triangle mesh.
        FillOneGradientRect(p, GradientVertex{10, 10, 0xF0A020}, GradientVertex{210, 60, 0x2040C0},
                            GradientDirection::Horizontal);
        const GradientVertex v[] = {{230, 10, 0x0000FF}, {420, 10, 0x00FF00},
                                    {420, 120, 0xFF0000}, {230, 120, 0x00FFFF},
                                    {325, 65, 0xFFFFFF}};
        // Four triangles around vertex 4, the white centre at (325, 65); each takes one side of
        // the rectangle as its base.
        const GradientTriangleIndex t[] = {{0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 0}};
        p.GradientFillTriangles(v, 5, t, 4);
        // Pens: styles, widths, caps.
        const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot,
                                   PenStyle::DashDot, PenStyle::DashDotDot};
        for (int i = 0; i < 5; ++i) {
            // The widths run 1, 3, 5, 7, 9, and the lines lie 22 apart, so even the widest stays
            // clear of its neighbour.
            p.SetPen(Pen::Styled(0x404040, 1 + 2 * i, styles[i]));
            p.Line(440, 15 + 22 * i, 630, 15 + 22 * i);
        }
        // Shapes with pen and brush.
        p.SetPen(Pen::Solid(0x602000, 3));
        p.SetBrush(Brush::Solid(0x80E0FF));
        p.Rectangle(10, 80, 90, 150);
        p.Ellipse(100, 80, 200, 150);
        p.RoundRect(10, 160, 90, 230, 24, 24);
        p.SetBrush(Brush::Hatched(HatchStyle::DiagCross, 0x008000));
        p.Pie(PaintRect{100, 160, 200, 260}, 200, 210, 150, 160);
        p.SetBrush(Brush::Solid(0xC0C0FF));
        p.Chord(PaintRect{210, 140, 310, 240}, 310, 190, 210, 190);
        const PaintPoint star[] = {{370, 135}, {396, 215}, {328, 165}, {412, 165}, {344, 215}};
        p.SetFillMode(FillMode::Winding);
        p.SetBrush(Brush::Solid(0x30C0F0));
        p.Polygon(star, 5);
        p.SetFillMode(FillMode::Alternate);
        // The first star moved 100 to the right. Drawn with Alternate it keeps an open centre,
        // next to the filled one.
        const PaintPoint star2[] = {{470, 135}, {496, 215}, {428, 165}, {512, 165}, {444, 215}};
        p.Polygon(star2, 5);
        // Seven points make two joined curves: one start point, then two control points and an end
        // point for each. The fourth point ends the first curve and starts the second.
        const PaintPoint bez[] = {{530, 140}, {560, 100}, {600, 240}, {630, 150},
                                  {640, 120}, {560, 250}, {530, 220}};
        p.SetPen(Pen::Solid(0x0000C0, 2));
        p.PolyBezier(bez, 7);
        // An image with a colour key, drawn scaled with the nearest filter.
        ImageSurface icon = ImageSurface::Create(8, 8);
        icon.Fill(0xFFF7FF);
        // Draws two crossing diagonals over the key colour. The key is applied afterwards, so that
        // just the cross stays visible.
        for (int i = 0; i < 8; ++i) {
            icon.SetPixel(i, i, 0x0000FF);
            icon.SetPixel(7 - i, i, 0xFF0000);
        }
        icon.ApplyColorKey(0xFFF7FF);
        p.DrawImage(icon, PaintRect{560, 260, 624, 324}, ImageFilter::Nearest);
        // Text: faces, attributes, escapement, vertical setting.
        FontSpec f;
        f.face = "MS Gothic";
        f.height = -20;
        p.SetFont(f);
        p.SetTextColor(0x000100);
        p.TextOut(10, 270, "ＭＳ ゴシック: 日本語テキスト ABC");
        f.face = "ＭＳ 明朝";
        f.underline = true;
        p.SetFont(f);
        p.TextOut(10, 300, "明朝 下線付き Mincho");
        f.face = "Meiryo UI";
        f.underline = false;
        f.weight = 700;
        f.italic = true;
        f.strikeout = true;
        p.SetFont(f);
        p.SetBackgroundMode(BackgroundMode::Opaque);
        p.SetBackgroundColor(0xC0FFC0);
        p.TextOut(10, 330, "メイリオ 太字 斜体 取り消し線");
        p.SetBackgroundMode(BackgroundMode::Transparent);
        // Starts from a fresh spec, so that the weight, italic and strikeout set above do not
        // carry over to the turned text.
        f = FontSpec{};
        f.face = "Meiryo UI";
        f.height = -18;
        // 30 degrees, in tenths, as the text itself says.
        f.escapement = 300;
        p.SetFont(f);
        p.SetTextColor(0x0000A0);
        p.TextOut(330, 380, "30度回転 rotated");
        f.face = "@MS Mincho";
        f.escapement = 2700;
        f.height = -20;
        p.SetFont(f);
        p.SetTextColor(0x600000);
        p.TextOut(545, 228, "縦書き「日本」ABC。");
    }
    EXPECT_TRUE(s.WritePng(std::string(TESSARO_SOURCE_DIR) + "/docs/painter-sample.png"));
}

}  // namespace
}  // namespace tessaro
