/*
 * Paints small documents into memory surfaces and checks the result by single pixels, by pixel
 * counts and by the geometry a paint leaves in the renderer's work array. A test fills in records,
 * builds a PageRenderer over the document and calls Render with either canvas or output
 * parameters; the work array means something for a target once that target has been painted. Where
 * exact colours are hard to state, the reference is a second drawing: lines stroked one by one for
 * the grid, a newly built renderer for remembered layouts. The last test feeds in random damaged
 * records and asks just that painting returns.
 */
#include "view/DrawPage.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <climits>
#include <functional>
#include <cmath>
#include <numbers>

#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

using test::AddArc;
using test::AddNode;

// Colours carry red in the low byte and blue in the high one, so 0x0000FF is red.
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kGreen = 0x00C000;
constexpr ColorRef kFrame = 0x7B5A48;

// At drops the top byte, so a pixel compares equal to a plain 24-bit colour whatever the surface
// keeps there.
struct Rendered {
    ImageSurface surface;
    ColorRef At(int x, int y) const { return surface.GetPixel(x, y) & 0xFFFFFF; }
};

// The default surface is 100 pixels larger than the 1000 pixel page at zoom 1, which lets tests
// look just outside the page; the white fill makes untouched pixels recognisable. The flush has to
// come before the pixels are read.
Rendered Render(PageRenderer& renderer, const PageRenderParams& params, int w = 1100, int h = 1100) {
    Rendered r{ImageSurface::Create(w, h, PixelFormat::Rgb24)};
    r.surface.Fill(0xFFFFFF);
    Painter p(r.surface);
    renderer.DrawPage(p, params);
    p.Flush();
    return r;
}

// The frame gets a colour that no node or grid line here uses, so a frame pixel can't be mistaken
// for something else.
PageRenderParams Canvas(double zoom = 1.0, int page = 0) {
    PageRenderParams p;
    p.page = page;
    p.zoom = zoom;
    p.frameColor = kFrame;
    p.target = kTargetCanvas;
    return p;
}

TEST(DrawPage, WholePageInBothModes) {
    auto doc = test::NewDocument(2);
    // Centre and half size: this box covers x 100..300 and y 90..210, which is where the probes at
    // (101, 91) and (99, 150) come from.
    AddNode(*doc, 0, node_kind::kRectangle, {200, 150}, {100, 60}, kRed);
    AddNode(*doc, 0, node_kind::kEllipse, {600, 500}, {80, 80}, kGreen, 0);
    AddNode(*doc, 1, node_kind::kRectangle, {500, 500}, {100, 100}, kGreen);
    doc->DocumentHeader.GridMode = 2;  // every 40 pixels, canvas only
    PageRenderer renderer(*doc);

    const Rendered canvas = Render(renderer, Canvas());
    EXPECT_EQ(canvas.At(200, 150), kRed);
    EXPECT_EQ(canvas.At(101, 91), kRed);      // just inside the box's top-left corner
    EXPECT_EQ(canvas.At(99, 150), 0xFFFFFFu);  // just left of it
    EXPECT_EQ(canvas.At(600, 500), kGreen);
    EXPECT_EQ(canvas.At(0, 300), kFrame);     // the page frame
    EXPECT_EQ(canvas.At(999, 300), kFrame);
    EXPECT_NE(canvas.At(1000, 300), 0xFFFFFFu);  // the last grid line lies on the page's edge
    EXPECT_EQ(canvas.At(1001, 300), 0xFFFFFFu);
    // x = 420 lies between the vertical lines at 400 and 440, so a coloured pixel here can come
    // from the horizontal line alone.
    EXPECT_NE(canvas.At(420, 40), 0xFFFFFFu);    // a grid line at y = 40
    EXPECT_EQ(canvas.At(420, 41), 0xFFFFFFu);

    // The same page for an output at half size without a frame: no grid, objects scaled.
    const Rendered out = Render(renderer, OutputRenderParams(0, 0.5, doc->DocumentHeader.PageColor));
    // Page positions are halved: the red centre (200, 150) is now at (100, 75) and the green one
    // (600, 500) at (300, 250).
    EXPECT_EQ(out.At(100, 75), kRed);
    EXPECT_EQ(out.At(300, 250), kGreen);
    EXPECT_EQ(out.At(0, 200), 0xFFFFFFu);
    // This is page point (400, 40), where two grid lines would cross, the vertical one being a
    // solid tenth line. White here therefore rules out the grid and not just a gap between dots.
    EXPECT_EQ(out.At(200, 20), 0xFFFFFFu);    // 40 pixels: no grid outside the canvas
    EXPECT_EQ(out.At(200, 300), 0xFFFFFFu);

    // Any page, without touching the header's current page.
    const Rendered second = Render(renderer, OutputRenderParams(1, 1.0, -1));
    EXPECT_EQ(second.At(500, 500), kGreen);
    EXPECT_EQ(second.At(200, 150), 0xFFFFFFu);
    EXPECT_EQ(doc->DocumentHeader.CurrentPage, 0);
}

TEST(DrawPage, OutputsLeaveTheCanvasGeometryAlone) {
    auto doc = test::NewDocument();
    AddNode(*doc, 0, node_kind::kRectangle, {200, 150}, {100, 60}, kRed);
    PageRenderer renderer(*doc);
    Render(renderer, Canvas(1.0));
    // A copy, not a reference: the next paint works on the same entry and would otherwise change
    // both sides of the comparison.
    const ObjectWork before = renderer.Work()[0];
    EXPECT_EQ(before.BoxCorners[kTargetCanvas][0], (Point{100, 90}));

    Render(renderer, OutputRenderParams(0, 0.5, -1));
    const ObjectWork& after = renderer.Work()[0];
    EXPECT_EQ(after.BoxCorners[kTargetCanvas], before.BoxCorners[kTargetCanvas]);
    EXPECT_EQ(after.Outline[kTargetCanvas], before.Outline[kTargetCanvas]);
    // The output has its own slot in the work entry. Its corner is the canvas corner (200 - 100,
    // 150 - 60) = (100, 90) at half size, while the canvas slot keeps the full-size values that
    // belong to what is on the screen.
    EXPECT_EQ(after.BoxCorners[kTargetOutput][0], (Point{50, 45}));
}

TEST(DrawPage, GradationBackgroundHasNoFrame) {
    auto doc = test::NewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageBackgroundType = 0;
    // With all colours alike the gradation is one flat green, so the expected pixel doesn't depend
    // on how the colours are blended.
    h.PageBackgroundColors.fill(0x00FF00);
    PageRenderer renderer(*doc);
    const Rendered r = Render(renderer, Canvas());
    EXPECT_EQ(r.At(500, 500), 0x00FF00u);
    EXPECT_NE(r.At(0, 500), kFrame);
    EXPECT_EQ(r.At(1000, 500), 0xFFFFFFu);
}

TEST(DrawGrid, SpacingIsInPixelsWhateverTheZoom) {
    auto doc = test::NewDocument();
    doc->DocumentHeader.GridMode = 1;
    PageRenderer renderer(*doc);
    // At zoom 2 the page is 2000 pixels wide, yet the lines stay 10 pixels apart; if the spacing
    // were zoomed, the first line would be at x = 20 and column 10 would be empty.
    const Rendered r = Render(renderer, Canvas(2.0), 700, 700);
    const GridColors c = GridColorsOf(0xFFFFFF);
    EXPECT_EQ(c.dotted, 0xBFBFBFu);
    EXPECT_EQ(c.strong, 0x7F7F7Fu);
    // Counts the pixels of one colour down a column. Rows that are multiples of 10 are left out
    // because horizontal lines run there and would colour any column, even one between two
    // vertical lines.
    auto countIn = [&](int x, ColorRef colour) {
        int n = 0;
        for (int y = 1; y < 600; ++y)
            if (y % 10 != 0) n += r.At(x, y) == colour;  // off the horizontal lines
        return n;
    };
    // Every 10 pixels, dotted; every fifth line dashed and darker; every tenth solid.
    EXPECT_GT(countIn(10, c.dotted), 100);
    // A solid line would give 540, so the upper bound tells dots from a solid line and the lower
    // one shows that the line is there.
    EXPECT_LT(countIn(10, c.dotted), 500);
    EXPECT_EQ(countIn(15, c.dotted) + countIn(15, c.strong), 0);
    EXPECT_GT(countIn(50, c.strong), 100);
    EXPECT_LT(countIn(50, c.strong), 500);
    // Rows 1..599 without the 59 multiples of 10 leave 540, and a solid line fills them all.
    EXPECT_EQ(countIn(100, c.strong), 599 - 59);  // solid

    // Grid modes: the spacing table, none for -1 and for damaged values, the centre cross.
    EXPECT_EQ(GridSpacing(1), 10);
    EXPECT_EQ(GridSpacing(2), 40);
    EXPECT_EQ(GridSpacing(4), 100);
    EXPECT_EQ(GridSpacing(0), 0);
    EXPECT_EQ(GridSpacing(-1), 0);
}

// The grid is written as patterned strips (straight into the pixels where the target allows
// it); it must give exactly the pixels of stroking every line with the 1-pixel dotted, dashed
// and solid pens: scrolled or not, on either pixel format, inside a clip of several rectangles.
TEST(DrawGrid, SamePixelsAsStrokedLines) {
    // The header is copied out of a document that is gone after this statement. DrawGrid takes the
    // header directly, so no renderer is needed.
    DocumentHeader h = test::NewDocument()->DocumentHeader;
    // At zoom 1.5 the page is 600 x 450, larger than the 500 x 400 surface even when scrolled by
    // (37, 23), so the lines run off its edges instead of ending inside it.
    h.PageWidth = 400;
    h.PageHeight = 300;
    h.PageColor = 0xC0E0FF;
    const GridColors c = GridColorsOf(h.PageColor);
    enum class Clip { None, Rects };
    struct Case {
        PixelFormat format;
        Clip clip;
    };
    const Case cases[] = {{PixelFormat::Rgb24, Clip::None}, {PixelFormat::Argb32, Clip::None},
                          {PixelFormat::Rgb24, Clip::Rects}, {PixelFormat::Argb32, Clip::Rects}};
    // Four surface and clip cases, three spacings and two scroll positions give 24 comparisons.
    for (const Case& k : cases) {
        for (int mode : {1, 2, 3}) {
            for (Point scroll : {Point{0, 0}, Point{37, 23}}) {
                h.GridMode = mode;
                const double zoom = 1.5;
                const int w = TruncToInt(h.PageWidth * zoom), hh = TruncToInt(h.PageHeight * zoom);
                auto make = [&] {
                    ImageSurface s = ImageSurface::Create(500, 400, k.format);
                    s.Fill(0xFFFFFF);
                    return s;
                };
                // Clips in page coordinates, after the scroll.
                auto clip = [&](Painter& p) {
                    cairo_t* cr = p.Cairo();
                    // The two rectangles don't touch, so the clip can't be reduced to one
                    // rectangle: the strips must leave out the space between them too. The painter
                    // is already translated here, and both drawings get the clip the same way.
                    if (k.clip == Clip::Rects) {
                        cairo_rectangle(cr, 33, 17, 201, 150);
                        cairo_rectangle(cr, 250, 190, 131, 97);
                        cairo_clip(cr);
                    }
                };
                ImageSurface ours = make(), reference = make();
                {
                    Painter p(ours);
                    p.Translate(-scroll.x, -scroll.y);
                    clip(p);
                    // The visible area is given in page coordinates, hence the scroll added to the
                    // surface's corners.
                    DrawGrid(p, h, zoom, Rect{scroll.x, scroll.y, scroll.x + 500, scroll.y + 400});
                    p.Flush();
                }
                {
                    Painter p(reference);
                    p.Translate(-scroll.x, -scroll.y);
                    clip(p);
                    // Without antialiasing a 1-pixel line colours whole pixels, which an exact
                    // comparison needs.
                    p.SetAntialias(false);
                    const int s = GridSpacing(mode);
                    const Pen pens[3] = {Pen::Cosmetic(c.dotted, PenStyle::Dot), Pen::Cosmetic(c.strong, PenStyle::Dash),
                                         Pen::Cosmetic(c.strong, PenStyle::Solid)};
                    // Dotted lines go first, then dashed, then solid, because the last one drawn
                    // wins where lines cross. Drawing by position instead would let a dotted line
                    // cut through a solid one.
                    for (int pen = 0; pen < 3; ++pen) {
                        p.SetPen(pens[pen]);
                        auto kind = [](int i) { return i % 10 == 0 ? 2 : i % 5 == 0 ? 1 : 0; };
                        for (int i = 1; i * s <= w && i < w; ++i)
                            if (kind(i) == pen) p.Line(i * s, 0, i * s, hh);
                        for (int i = 1; i * s <= hh && i < hh; ++i)
                            if (kind(i) == pen) p.Line(0, i * s, w, i * s);
                    }
                    p.Flush();
                }
                int differ = 0;
                for (int y = 0; y < 400; ++y)
                    for (int x = 0; x < 500; ++x) differ += ours.GetPixel(x, y) != reference.GetPixel(x, y);
                EXPECT_EQ(differ, 0) << "format " << static_cast<int>(k.format) << " clip "
                                     << static_cast<int>(k.clip) << " mode " << mode << " scroll " << scroll.x;
            }
        }
    }
}

TEST(DrawGrid, BlackPageGetsGreyLinesAndModeFiveTheCross) {
    auto doc = test::NewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageColor = 0;
    h.GridMode = 4;
    PageRenderer renderer(*doc);
    const Rendered r = Render(renderer, Canvas());
    EXPECT_EQ(r.At(500, 400), 0x808080u);  // the fifth line (x = 500) is dashed: the dash starts at y = 0
    EXPECT_EQ(r.At(1000 - 1, 550), kFrame);
    // x = 100 is the first line and dotted, so a part of the 998 rows is enough. Grey is needed
    // because a darker shade of black would not show.
    int grey = 0;
    for (int y = 1; y < 999; ++y) grey += r.At(100, y) == 0x808080;
    EXPECT_GT(grey, 300);

    // The renderer reads the header through the document at each paint, so editing it between
    // paints is enough and no new renderer is built.
    h.PageColor = 0xFFFFFF;
    h.GridMode = 5;
    const Rendered cross = Render(renderer, Canvas());
    // Column 500 is the cross's vertical arm. Column 100 would carry a line in mode 4 but can meet
    // just the horizontal arm here.
    int onCross = 0, elsewhere = 0;
    for (int y = 1; y < 999; ++y) {
        onCross += cross.At(500, y) != 0xFFFFFF;
        elsewhere += cross.At(100, y) != 0xFFFFFF;
    }
    EXPECT_GT(onCross, 300);
    EXPECT_LE(elsewhere, 1);  // at most where the dotted horizontal arm crosses

    h.GridMode = -1;
    const Rendered none = Render(renderer, Canvas());
    EXPECT_EQ(none.At(500, 200), 0xFFFFFFu);
}

TEST(DrawGrid, InFrontOrBehindTheObjects) {
    auto doc = test::NewDocument();
    doc->DocumentHeader.GridMode = 1;
    AddNode(*doc, 0, node_kind::kRectangle, {200, 200}, {150, 150}, kRed);
    PageRenderer renderer(*doc);
    PageRenderParams p = Canvas();
    EXPECT_EQ(Render(renderer, p).At(100, 123), kRed);  // on the solid tenth line
    p.gridInFront = true;
    EXPECT_EQ(Render(renderer, p).At(100, 123), 0x7F7F7Fu);
}

TEST(DrawPage, DamagedHeaderStillPaintsQuickly) {
    auto doc = test::NewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    // Page size times zoom 4 is far beyond the int range, and so is the selected node's ring
    // radius. The visible rectangle limits what has to be painted.
    h.PageWidth = INT_MAX;
    h.PageHeight = INT_MAX;
    h.GridMode = 1;
    const int i = AddNode(*doc, 0, node_kind::kRectangle, {300, 300}, {50, 50}, kRed);
    doc->ObjectArray[0].DialRadius = INT_MAX;
    PageRenderer renderer(*doc);
    renderer.Work()[static_cast<std::size_t>(i)].Selected = 1;
    PageRenderParams p = Canvas(4.0);
    p.visible = Rect{0, 0, 800, 600};
    const Rendered r = Render(renderer, p, 800, 600);  // returns: the loops are bounded
    EXPECT_NE(r.At(5, 5), 0u);

    h.GridMode = 7;  // past the table: every 5 pixels
    EXPECT_EQ(GridSpacing(h.GridMode), 5);
}

TEST(RotationCircle, LabelAndCanvasOnly) {
    // The label runs against the stored angle: pi / 2 is 90 degrees and shows as 360 - 90 = 270. A
    // full turn wraps round to 0 instead of showing 360.
    EXPECT_EQ(RotationLabel(0.0), "0");
    EXPECT_EQ(RotationLabel(std::numbers::pi / 2), "270");  // a quarter turn shows 270
    EXPECT_EQ(RotationLabel(std::numbers::pi), "180");
    EXPECT_EQ(RotationLabel(2 * std::numbers::pi), "0");

    auto doc = test::NewDocument();
    const int i = AddNode(*doc, 0, node_kind::kRectangle, {300, 300}, {40, 40}, kRed);
    doc->ObjectArray[static_cast<std::size_t>(i)].DialRadius = 80;
    PageRenderer renderer(*doc);
    renderer.Work()[static_cast<std::size_t>(i)].Selected = 1;
    // Counts coloured pixels more than 75 from the node's centre. The node's corners are about 57
    // away (40 each way) and the ring is at 80, so the node itself is left out and the ring
    // counted.
    auto ringPixels = [](const Rendered& r) {
        int n = 0;
        for (int y = 200; y < 400; ++y)
            for (int x = 200; x < 400; ++x) {
                const ColorRef c = r.At(x, y);
                const int dx = x - 300, dy = y - 300;
                if (dx * dx + dy * dy > 75 * 75 && c != 0xFFFFFF) ++n;
            }
        return n;
    };
    PageRenderParams p = Canvas();
    EXPECT_GT(ringPixels(Render(renderer, p)), 200);
    p.showRotationCircle = false;
    EXPECT_EQ(ringPixels(Render(renderer, p)), 0);
    EXPECT_EQ(ringPixels(Render(renderer, OutputRenderParams(0, 1.0, -1))), 0);
    doc->ObjectArray[static_cast<std::size_t>(i)].Locked = 1;
    // Takes new parameters, because p still has the circle switched off and would give 0 whether
    // the lock worked or not.
    EXPECT_EQ(ringPixels(Render(renderer, Canvas())), 0);
}

TEST(DrawObjects, MirroredBoxIsNumberedFromTheTopLeftAgain) {
    auto doc = test::NewDocument();
    const int a = AddNode(*doc, 0, node_kind::kRectangle, {200, 200}, {50, 30}, kRed);
    const int b = AddNode(*doc, 0, node_kind::kRectangle, {500, 500}, {50, 30}, kRed);
    doc->ObjectArray[static_cast<std::size_t>(a)].FlipH = 1;
    doc->ObjectArray[static_cast<std::size_t>(b)].FlipH = 1;
    doc->ObjectArray[static_cast<std::size_t>(b)].FlipV = 1;
    PageRenderer renderer(*doc);
    Render(renderer, Canvas());
    // Mirroring swaps left and right, and FlipV top and bottom. After the paint corner 0 must
    // again be top left, with 1 top right, 2 bottom right and 3 bottom left, so that code using a
    // corner by its number finds it on the expected side.
    for (int i : {a, b}) {
        const auto& box = renderer.Work()[static_cast<std::size_t>(i)].BoxCorners[kTargetCanvas];
        EXPECT_LT(box[0].x, box[1].x) << i;
        EXPECT_LT(box[0].y, box[3].y) << i;
        EXPECT_EQ(box[2].x, box[1].x) << i;
    }
}

TEST(DrawObjects, TextConnectorLeavesFromTheOutline) {
    auto doc = test::NewDocument();
    const int i = AddNode(*doc, 0, node_kind::kRectangle, {200, 200}, {50, 50}, kRed);
    ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(i)];
    r.Text = "A";
    r.TextSeparated = 1;
    r.ShowTextLink = 1;
    // The node ends at x = 250 and the text box starts at 400, both centred on y = 200. The
    // connector runs level through the gap, and x = 320 probes it clear of both.
    r.TextRect = Rect{400, 170, 500, 230};
    r.TextRectFillColor = 0xFFFFFF;
    r.TextRectLineColor = 0;
    PageRenderer renderer(*doc);
    const Rendered out = Render(renderer, OutputRenderParams(0, 1.0, -1));
    const ColorRef between = out.At(320, 200);
    EXPECT_NE(between, 0xFFFFFFu);                      // the connector between the two
    EXPECT_GT(ColorRefBlue(between), ColorRefRed(between));  // in its blue-grey
    EXPECT_EQ(out.At(225, 200), kRed);                  // not drawn over the node
    EXPECT_EQ(out.At(320, 190), 0xFFFFFFu);
}

TEST(DetachCrossPageArcEnds, FreesEndsOnOtherPages) {
    auto doc = test::NewDocument(2);
    const int a = AddNode(*doc, 0, node_kind::kRectangle, {100, 100}, {20, 20}, kRed);
    const int b = AddNode(*doc, 1, node_kind::kRectangle, {300, 100}, {20, 20}, kRed);
    // Ends refer to objects by index + 1, and -1 means a free end. This arc lies on page 0 and
    // ends at a node on page 1.
    const int arc = AddArc(*doc, 0, a + 1, b + 1);
    const int hanging = AddArc(*doc, 1, arc + 1, -1);  // on the arc's joint 1, from page 1
    doc->ObjectArray[static_cast<std::size_t>(hanging)].StartConnection = 1;
    const int same = AddArc(*doc, 0, arc + 1, a + 1);  // on the same page: kept
    doc->ObjectArray[static_cast<std::size_t>(same)].StartConnection = 0;
    PageRenderer renderer(*doc);

    // Two ends are freed: the first arc's end on b, and the start of the arc hanging on it from
    // page 1. A freed end gets object -1 and connection -2 together; the first arc's other end
    // keeps its node.
    EXPECT_EQ(renderer.DetachCrossPageArcEnds(), 2);
    const auto& arcRec = doc->ObjectArray[static_cast<std::size_t>(arc)];
    EXPECT_EQ(arcRec.StartObjectId, a + 1);
    EXPECT_EQ(arcRec.EndObjectId, -1);
    EXPECT_EQ(arcRec.EndConnection, -2);
    EXPECT_EQ(doc->ObjectArray[static_cast<std::size_t>(hanging)].StartObjectId, -1);
    EXPECT_EQ(doc->ObjectArray[static_cast<std::size_t>(hanging)].StartConnection, -2);
    EXPECT_EQ(doc->ObjectArray[static_cast<std::size_t>(same)].StartObjectId, arc + 1);
    // Nothing crosses pages any more, so a second call changes nothing.
    EXPECT_EQ(renderer.DetachCrossPageArcEnds(), 0);
}

}  // namespace
}  // namespace tessaro

namespace tessaro {
namespace {

// Layouts are remembered between paints; every paint must still look as if everything had been
// laid out afresh, and a changed record must be laid out again.
TEST(LayoutCache, RepeatedPaintsMatchAFreshRenderer) {
    auto doc = test::NewDocument(2);
    const int flipped = AddNode(*doc, 0, node_kind::kStar, {200, 200}, {80, 60}, kRed, 0);
    doc->ObjectArray[static_cast<std::size_t>(flipped)].FlipH = 1;
    doc->ObjectArray[static_cast<std::size_t>(flipped)].Angle = 0.5;
    const int moved = AddNode(*doc, 0, node_kind::kArrow, {600, 300}, {100, 50}, kGreen, 0);
    AddNode(*doc, 1, node_kind::kEllipse, {300, 300}, {50, 50}, kGreen, 0);
    PageRenderer cached(*doc);
    // Compares every third pixel both ways, 367 * 367 = 134689 of them, which keeps whole-page
    // comparisons short.
    auto same = [](const Rendered& a, const Rendered& b) {
        for (int y = 0; y < 1100; y += 3)
            for (int x = 0; x < 1100; x += 3)
                if (a.At(x, y) != b.At(x, y)) return false;
        return true;
    };
    const Rendered first = Render(cached, Canvas());
    Render(cached, OutputRenderParams(1, 0.5, -1));  // another page and target in between
    const Rendered second = Render(cached, Canvas());
    EXPECT_TRUE(same(first, second));
    // Kept as a copy to show later that the edit really changed the outline. Without that check,
    // two equal but unchanged outlines would pass as well.
    const ObjectWork workAfterTwo = cached.Work()[static_cast<std::size_t>(flipped)];

    doc->ObjectArray[static_cast<std::size_t>(moved)].Centre = {650, 420};
    doc->ObjectArray[static_cast<std::size_t>(flipped)].KindParams[kParamCornerCount] = 7;
    const Rendered changed = Render(cached, Canvas());
    // A new renderer remembers nothing, so its paint shows what a complete layout of the edited
    // records gives.
    PageRenderer fresh(*doc);
    const Rendered expected = Render(fresh, Canvas());
    EXPECT_TRUE(same(changed, expected));
    EXPECT_EQ(cached.Work()[static_cast<std::size_t>(moved)].BoxCorners[kTargetCanvas],
              fresh.Work()[static_cast<std::size_t>(moved)].BoxCorners[kTargetCanvas]);
    EXPECT_EQ(cached.Work()[static_cast<std::size_t>(flipped)].Outline[kTargetCanvas],
              fresh.Work()[static_cast<std::size_t>(flipped)].Outline[kTargetCanvas]);
    EXPECT_NE(cached.Work()[static_cast<std::size_t>(flipped)].Outline[kTargetCanvas],
              workAfterTwo.Outline[kTargetCanvas]);

    // A work entry cleared behind the renderer's back (records moved, say) is filled again.
    cached.Work()[static_cast<std::size_t>(moved)].ClearOutline(kTargetCanvas);
    // The record and zoom are the same as at the last canvas paint. The renderer must notice the
    // emptied outline and not skip the node because nothing else has changed.
    Render(cached, Canvas());
    EXPECT_EQ(cached.Work()[static_cast<std::size_t>(moved)].Outline[kTargetCanvas],
              fresh.Work()[static_cast<std::size_t>(moved)].Outline[kTargetCanvas]);
}

// Whatever a renderer remembers between paints, a paint after an edit of a gradation node
// (its colours, size or angle, on a node whose gradation turns with it and on one whose
// gradation stays upright) must equal a fresh renderer's paint pixel for pixel, with the same
// geometry in the work array.
TEST(LayoutCache, GradationEditsPaintAsAFreshRenderer) {
    auto doc = test::NewDocument();
    auto gradation = [&](int kind, Point centre, Point half, int type, double angle, bool turns) {
        const int i = AddNode(*doc, 0, kind, centre, half, kRed, 0);
        ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(i)];
        r.FillKind = kFillGradation;
        r.Gradation.Type = type;
        // The multiplier gives the entries different colours, so a gradation left over from before
        // an edit shows up in the pixels.
        for (int k = 0; k < kGradationColorCount; ++k) r.Gradation.Colors[static_cast<std::size_t>(k)] = 0x102030 * (k + 1);
        r.Gradation.RotateWithObject = turns ? 1 : 0;
        r.Angle = angle;
        // The shadow is painted too, so the comparison also covers what is kept for it.
        r.ShadowColor = 0x808080;
        r.ShadowOffset = {6, 4};
        return i;
    };
    // Three combinations: not turned, turned together with its gradation, and turned under a
    // gradation that stays upright.
    const int upright = gradation(node_kind::kRectangle, {200, 200}, {90, 60}, 4, 0.0, false);
    const int turning = gradation(node_kind::kEllipse, {520, 300}, {110, 70}, 16, 0.6, true);
    const int fixed = gradation(node_kind::kStar, {300, 520}, {80, 80}, 13, 0.9, false);

    struct Edit {
        const char* what;
        std::function<void(ObjectRecord&)> apply;
    };
    // The edits add up, since they are applied to the same records one after another. The first
    // size edit takes the rectangle from half size {90, 60} to {113, 49}; the type edit turns 4
    // into 11 and the other two types into 2.
    const Edit edits[] = {
        {"colour", [](ObjectRecord& r) { r.Gradation.Colors[8] = 0x00FFFF; r.Gradation.Colors[0] = 0xFF0000; }},
        {"size", [](ObjectRecord& r) { r.HalfSize = {r.HalfSize.x + 23, r.HalfSize.y - 11}; }},
        {"angle", [](ObjectRecord& r) { r.Angle += 0.35; }},
        {"type", [](ObjectRecord& r) { r.Gradation.Type = r.Gradation.Type == 4 ? 11 : 2; }},
    };
    PageRenderer cached(*doc);
    Render(cached, Canvas(), 800, 700);
    Render(cached, OutputRenderParams(0, 0.5, -1));  // the other target in between
    for (const Edit& e : edits) {
        for (int i : {upright, turning, fixed}) e.apply(doc->ObjectArray[static_cast<std::size_t>(i)]);
        // The paint before the edit was at the same zoom: everything remembered is reusable.
        const Rendered ours = Render(cached, Canvas(), 800, 700);
        // Built anew after each edit, or the reference itself would carry something over from the
        // one before.
        PageRenderer fresh(*doc);
        const Rendered expected = Render(fresh, Canvas(), 800, 700);
        int differ = 0;
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < 800; ++x) differ += ours.At(x, y) != expected.At(x, y);
        EXPECT_EQ(differ, 0) << e.what;
        for (int i : {upright, turning, fixed}) {
            const ObjectWork& a = cached.Work()[static_cast<std::size_t>(i)];
            const ObjectWork& b = fresh.Work()[static_cast<std::size_t>(i)];
            EXPECT_EQ(a.Outline[kTargetCanvas], b.Outline[kTargetCanvas]) << e.what;
            EXPECT_EQ(a.BoxCorners[kTargetCanvas], b.BoxCorners[kTargetCanvas]) << e.what;
        }
        // Paints the other target again, so that the next edit also follows a paint at another
        // size.
        Render(cached, OutputRenderParams(0, 0.5, -1));
    }
}

}  // namespace
}  // namespace tessaro

namespace tessaro {
namespace {

TEST(GetObjectPoint, NodesAndArcs) {
    auto doc = test::NewDocument();
    const int n = AddNode(*doc, 0, node_kind::kRectangle, {200, 100}, {50, 20}, kRed);
    const int a = AddArc(*doc, 0, -1, -1);
    ObjectRecord& arc = doc->ObjectArray[static_cast<std::size_t>(a)];
    arc.StartPoint = {10, 20};
    arc.EndPoint = {110, 220};
    arc.ArcKind = 12;
    PageRenderer renderer(*doc);
    // The points for a node come from the work entry, so the output has to be painted first, at
    // the same zoom 2 that the calls below pass.
    Render(renderer, OutputRenderParams(0, 2.0, -1));
    const ObjectRecord& node = doc->ObjectArray[static_cast<std::size_t>(n)];
    const ObjectWork& w = renderer.Work()[static_cast<std::size_t>(n)];
    // Index -1 is the centre and indices from 0 are outline points. The flag chooses the units:
    // false gives target pixels, (200, 100) * 2 = (400, 200), and true divides by the zoom again.
    EXPECT_EQ(GetObjectPoint(node, w, kTargetOutput, -1, false, 2.0), (Point{400, 200}));
    EXPECT_EQ(GetObjectPoint(node, w, kTargetOutput, -1, true, 2.0), (Point{200, 100}));
    // The top left corner: ((200 - 50) * 2, (100 - 20) * 2) = (300, 160).
    EXPECT_EQ(GetObjectPoint(node, w, kTargetOutput, 0, false, 2.0), (Point{300, 160}));
    const Point p2 = w.Outline[kTargetOutput][2];
    EXPECT_EQ(GetObjectPoint(node, w, kTargetOutput, 2, true, 2.0), (Point{p2.x / 2, p2.y / 2}));
    EXPECT_FALSE(GetObjectPoint(node, w, kTargetOutput, 99, true, 2.0).has_value());
    // An arc's ends are read from its record, so an empty work entry will do: (110, 220) * 2 =
    // (220, 440). This kind has no point 2, and asking for it gives no value, as index 99 does for
    // the node.
    EXPECT_EQ(GetObjectPoint(arc, ObjectWork{}, kTargetOutput, 1, false, 2.0), (Point{220, 440}));
    EXPECT_FALSE(GetObjectPoint(arc, ObjectWork{}, kTargetOutput, 2, false, 2.0).has_value());
    // An arc's anchor is the middle of its ends, ((10 + 110) / 2, (20 + 220) / 2) = (60, 120); a
    // node's is its centre.
    EXPECT_EQ(GetObjectAnchorPoint(arc, true, 2.0), (Point{60, 120}));
    EXPECT_EQ(GetObjectAnchorPoint(node, false, 0.5), (Point{100, 50}));
}

}  // namespace
}  // namespace tessaro

namespace tessaro {
namespace {

TEST(DrawObjects, ArcsBetweenNodesInBothModes) {
    auto doc = test::NewDocument();
    const int a = AddNode(*doc, 0, node_kind::kRectangle, {100, 300}, {40, 40}, kRed);
    const int b = AddNode(*doc, 0, node_kind::kRectangle, {500, 300}, {40, 40}, kRed);
    const int arc = AddArc(*doc, 0, a + 1, b + 1);
    ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(arc)];
    r.LineColor = 0x000000;
    r.LineWidth = 3;
    r.LineStyle = 0;
    r.StartArcEnd.Kind = 0;
    r.EndArcEnd.Kind = 0;
    r.StartPoint = {100, 300};
    r.EndPoint = {500, 300};
    PageRenderer renderer(*doc);
    // The nodes leave x 140..460 free, so the middle of the line at x = 300 is seen without either
    // of them. At half size the same point is (150, 150).
    EXPECT_EQ(Render(renderer, Canvas()).At(300, 300), 0u);
    EXPECT_EQ(Render(renderer, OutputRenderParams(0, 0.5, -1)).At(150, 150), 0u);
    EXPECT_EQ(Render(renderer, OutputRenderParams(0, 0.5, -1)).At(150, 140), 0xFFFFFFu);
}

}  // namespace
}  // namespace tessaro

#include "platform/MsvcRandom.h"

namespace tessaro {
namespace {

// Records as a damaged file may hold them: any kind, any size, any count, any angle. Both
// modes must paint them and come back.
TEST(DrawPage, DamagedRecordsPaintAndReturn) {
    auto doc = test::NewDocument(3);
    // A fixed seed gives the same records on each run, so a failure can be repeated.
    MsvcRandom random(7);
    // Half of the draws give INT32_MAX, INT32_MIN or -1, the values most likely to overflow or to
    // be taken for an index. The rest fall into -1000..2999, around the page.
    auto any = [&]() -> std::int32_t {
        const int pick = random.Next() % 6;
        if (pick == 0) return INT32_MAX;
        if (pick == 1) return INT32_MIN;
        if (pick == 2) return -1;
        return (random.Next() << 16 | random.Next()) % 4000 - 1000;
    };
    for (int i = 0; i < 120; ++i) {
        const int k = test::AddNode(*doc, random.Next() % 3, random.Next() % 40, {any(), any()}, {any(), any()},
                                    any(), any());
        ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(k)];
        // Turns 40 of the 120 records into arcs. Their object ids run up to 129 and down to -5, so
        // some name no record, and others may name the arc itself or another arc.
        if (i % 3 == 0) {
            r.ObjectType = kObjectTypeArc;
            r.ArcKind = random.Next() % 30 - 2;
            r.StartObjectId = random.Next() % 130;
            r.EndObjectId = random.Next() % 130 - 5;
            r.StartConnection = random.Next() % 300 - 3;
            r.EndConnection = random.Next() % 300 - 3;
            r.StartPoint = {any(), any()};
            r.EndPoint = {any(), any()};
        }
        r.PointCount = any();
        r.DialRadius = any();
        r.LineWidth = any();
        r.LineStyle = any();
        r.ShadowColor = i % 2 ? 0x808080 : -1;
        r.ShadowOffset = {any(), any()};
        r.ShadowLight = any();
        // NaN makes ordinary comparisons false, so range checks on the angle can't be relied on to
        // catch it; 24 records get it.
        r.Angle = i % 5 == 0 ? std::numeric_limits<double>::quiet_NaN() : any() / 100.0;
        r.FlipH = i % 2;
        r.FlipV = i % 3 == 0;
        for (auto& p : r.KindParams) p = any();
        r.TextSeparated = i % 4 == 0;
        r.ShowTextLink = 1;
        r.TextRect = {any(), any(), any(), any()};
        if (i % 7 == 0) r.Text = "x";
        // The remainder keeps the size within -299..299 but lets negative ones through: INT32_MIN
        // gives -248.
        r.FontSize = any() % 300;
    }
    doc->DocumentHeader.GridMode = 1;
    PageRenderer renderer(*doc);
    // Selects 30 records, so that handles and rings are drawn from damaged boxes and radii as
    // well.
    for (int k = 0; k < 120; k += 4) renderer.Work()[static_cast<std::size_t>(k)].Selected = 1;
    for (int page = 0; page < 3; ++page) {
        PageRenderParams p = Canvas(1.0, page);
        p.focusedObject = 5;
        Render(renderer, p, 400, 300);
        Render(renderer, OutputRenderParams(page, 0.3, -1), 400, 300);
    }
    renderer.DetachCrossPageArcEnds();
    // Coming back without a crash or an endless loop is the whole check; no pixel is compared.
    SUCCEED();
}

}  // namespace
}  // namespace tessaro
