/*
 * Pins the arithmetic and the drawn images behind zooming: the limits of the zoom factor, scroll
 * ranges and steps, the round zoom console with its digits and ring, and the canvas cursors. The
 * functions take plain numbers or images, so no window or document is needed. The console tests
 * share one geometry: hit testing, digit places and the rendered image must agree on it, so a
 * change to the console's size or digit spacing touches several of them.
 */
#include "view/Zoom.h"

#include <gtest/gtest.h>

#include "view/Cursors.h"

namespace tessaro {
namespace {

TEST(ClampZoom, RangeAndPageSizeLimit) {
    struct Case {
        float z;
        int w, h;
        float expected;
    };
    // Two limits meet here: the factor stays within 0.08 to 4, and factor times page size may not
    // exceed 5000 pixels. 9 becomes 4 by the range alone, as 4 x 1000 is under 5000.
    const Case cases[] = {
        {4.0f, 2000, 1000, 2.5f},               // width limit: 5000 / 2000
        {4.0f, 1000, 1500, 5000.0f / 1500.0f},  // height limit: 3.333
        {4.0f, 2000, 2500, 2.0f},               // both exceeded: the height rule wins
        {9.0f, 1000, 1000, 4.0f},
        {0.01f, 1000, 1000, 0.08f},
        {1.5f, 1000, 1000, 1.5f},
        {4.0f, 1250, 1250, 4.0f},               // exactly 5000 pixels is allowed
        {2.0f, 0, 0, 2.0f},                     // a damaged page size takes no part
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ClampZoom(c.z, c.w, c.h), c.expected) << c.z << " " << c.w << "x" << c.h;
    EXPECT_NEAR(ClampZoom(4.0f, 1000, 1500), 3.333f, 0.001f);
}

TEST(ClampZoom, StepsAndFit) {
    // The minus sign at the smallest zoom stays there.
    const float z = ZoomAfterStep(0.08f, -1, 1000, 1000);
    // The step is in hundredths: 0.08 - 0.01 falls below the range and is clamped back, and 3.95 +
    // 0.10 ends at 4.
    EXPECT_FLOAT_EQ(z, 0.08f);
    EXPECT_FLOAT_EQ(ZoomAfterStep(1.0f, 10, 1000, 1000), 1.1f);
    EXPECT_FLOAT_EQ(ZoomAfterStep(3.95f, 10, 1000, 1000), 4.0f);

    // The smaller ratio decides: 800 / 1000 = 0.8 against 600 / 1000 = 0.6. In the next case the
    // width alone would allow 2.
    EXPECT_FLOAT_EQ(FitZoom(800, 600, 1000, 1000), 0.6f);
    EXPECT_FLOAT_EQ(FitZoom(800, 600, 400, 1000), 0.6f);
    EXPECT_FLOAT_EQ(FitZoom(800, 600, 0, 1000), 1.0f);  // no divide by a damaged page size

    EXPECT_FLOAT_EQ(ZoomOfCommand(kCmdZoom25), 0.25f);
    EXPECT_FLOAT_EQ(ZoomOfCommand(kCmdZoom400), 4.0f);
    // Zero lies outside the zoom range, so a caller can tell the fit command from a fixed zoom.
    EXPECT_EQ(ZoomOfCommand(kCmdZoomFit), 0.0f);
}

TEST(ScrollSizes, PageSizePlusMarginTimesZoom) {
    const ScrollSizes s = ComputeScrollSizes(1000, 700, 1.5);
    // The margin is 50 units each way: (1000 + 50) x 1.5 = 1575 and (700 + 50) x 1.5 = 1125. A
    // page step is a tenth of that and a line step a hundredth, both truncated.
    EXPECT_EQ(s.total, (Size{1575, 1125}));
    EXPECT_EQ(s.page, (Size{157, 112}));
    EXPECT_EQ(s.line, (Size{15, 11}));

    // Steps, ends and the clamp at both ends of the range.
    EXPECT_EQ(ScrollPositionAfter(ScrollAction::LineDown, 0, 0, 1125, 600, 112, 11), 11);
    // The furthest position is total less client, 1125 - 600 = 525, so 500 + 112 stops there.
    EXPECT_EQ(ScrollPositionAfter(ScrollAction::PageDown, 500, 0, 1125, 600, 112, 11), 525);
    EXPECT_EQ(ScrollPositionAfter(ScrollAction::PageUp, 50, 0, 1125, 600, 112, 11), 0);
    EXPECT_EQ(ScrollPositionAfter(ScrollAction::Bottom, 0, 0, 1125, 600, 112, 11), 525);
    EXPECT_EQ(ScrollPositionAfter(ScrollAction::Track, 0, 300, 1125, 600, 112, 11), 300);
    EXPECT_EQ(ScrollPositionAfter(ScrollAction::LineDown, 0, 0, 500, 600, 50, 5), 0);  // fits: no scroll
}

TEST(ZoomConsole, HitTestSignsAndDigits) {
    const Point c{200, 200};
    struct Case {
        bool withSigns;
        int x, y;
        int expected;
    };
    // 135 is 200 - 65, the left and top edge of the console's box, so the added numbers are
    // offsets inside its image. The same point is minus or plain body depending on withSigns, and
    // the body ends at 65 from the centre.
    const Case cases[] = {
        {true, 200, 200, kConsoleBody},
        {true, 200, 135 + 20, kConsolePlus},   // vertical bar of the plus sign
        {true, 135 + 52, 135 + 20, kConsolePlus},  // its horizontal bar
        {true, 200, 135 + 110, kConsoleMinus},
        {false, 200, 135 + 110, kConsoleBody},
        {true, 200 + 66, 200, kConsoleMiss},
        {true, 200 + 65, 200, kConsoleBody},
    };
    for (const Case& k : cases)
        EXPECT_EQ(HitTestZoomConsole(c, k.withSigns, k.x, k.y), k.expected) << k.x << "," << k.y;
    // The ring has a test of its own: 70 from the centre is on it, although the body test already
    // misses at 66.
    EXPECT_TRUE(HitTestZoomConsoleRing(c, 200 + 70, 200));
    EXPECT_FALSE(HitTestZoomConsoleRing(c, 200 + 60, 200));

    // The arguments are the number of digits and the index of one. Neighbours are 34 apart, and
    // the first start moves left as digits are added, which keeps the number centred.
    EXPECT_EQ(ZoomConsoleDigitX(1, 0), 49);
    EXPECT_EQ(ZoomConsoleDigitX(2, 1), 31 + 34);
    EXPECT_EQ(ZoomConsoleDigitX(3, 2), 15 + 68);
}

TEST(ZoomConsole, PercentIsRoundedToWholePercent) {
    // 0.08 in float is a hair below 0.08: truncated it would read 7 at the smallest zoom.
    const struct {
        float zoom;
        const char* text;
    } cases[] = {{0.08f, "8"}, {0.1f, "10"}, {0.999f, "100"}, {1.0f, "100"}, {1.234f, "123"}, {4.0f, "400"}};
    for (const auto& c : cases) EXPECT_EQ(ZoomConsoleText(c.zoom), c.text) << c.zoom;
}

TEST(ZoomConsole, CentreKeptInsideTheClient) {
    const Rect client{0, 0, 400, 300};
    EXPECT_EQ(ClampZoomConsoleCentre(client, {79, 79}), (Point{79, 79}));
    // The centre stays 70 from each edge, enough for the ring's radius of 69: 400 - 70 = 330 and
    // 300 - 70 = 230.
    EXPECT_EQ(ClampZoomConsoleCentre(client, {10, 10}), (Point{70, 70}));
    EXPECT_EQ(ClampZoomConsoleCentre(client, {900, 900}), (Point{330, 230}));
}

TEST(ZoomConsole, ImageHasTransparentCornersAndDrawsTheDigits) {
    const ImageSurface bg = MakeZoomConsoleBackground();
    const ImageSurface digits = MakeZoomDigitStrip();
    ASSERT_TRUE(bg.IsValid());
    ASSERT_TRUE(digits.IsValid());
    // Ten digit cells of 32 pixels.
    EXPECT_EQ(digits.Width(), 320);
    EXPECT_EQ(bg.GetAlpha(0, 0), 0);      // the old key colour is alpha now
    EXPECT_EQ(bg.GetAlpha(65, 65), 255);
    EXPECT_EQ(digits.GetAlpha(1, 1), 0);  // the digit cells' key colour too

    const ImageSurface one = RenderZoomConsoleImage(bg, digits, 1.0f);    // "100"
    const ImageSurface eight = RenderZoomConsoleImage(bg, digits, 0.08f);  // "8"
    ASSERT_TRUE(one.IsValid());
    EXPECT_EQ(one.GetAlpha(0, 0), 0);
    // The first of three digits starts at 15; a single digit leaves that place bare.
    auto litIn = [](const ImageSurface& s, int left, int right) {
        // Counts pure white pixels only, in the rows where digits are drawn; the column ranges
        // used below are one 32 pixel cell wide.
        int lit = 0;
        for (int y = 40; y < 90; ++y)
            for (int x = left; x < right; ++x) lit += s.GetPixel(x, y) == 0xFFFFFF;
        return lit;
    };
    EXPECT_GT(litIn(one, 15, 47), 20);
    EXPECT_EQ(litIn(eight, 15, 47), 0);
    EXPECT_GT(litIn(eight, 49, 81), 20);
}

TEST(ZoomConsole, RingRunsFromDarkToLightYellow) {
    const auto dots = ZoomConsoleRingDots({100, 100});
    EXPECT_EQ(dots.front().color, MakeColorRef(100, 100, 0));
    EXPECT_EQ(dots.back().color, MakeColorRef(234, 234, 0));
    for (const RingDot& d : dots) {
        const int dx = d.at.x - 100, dy = d.at.y - 100;
        // Truncating both components shifts the squared radius by at most about 2 x 69 x 1.42 =
        // 196, within the 276 allowed.
        EXPECT_NEAR(dx * dx + dy * dy, 69 * 69, 4 * 69);  // both components truncated
    }
}

TEST(Cursors, ResizeSlotByDirection) {
    // The eight slots cover half a turn and then repeat, since a resize arrow points both ways: 11
    // and 191 both give 3. Neighbouring angles such as 33 and 34 pin the borders between slots.
    const std::pair<int, int> cases[] = {{0, 2},   {180, 2}, {360, 2}, {45, 4},  {90, 6},  {135, 0},
                                         {10, 2},  {11, 3},  {33, 3},  {34, 4},  {123, 7}, {124, 0},
                                         {146, 1}, {168, 1}, {169, 2}, {190, 2}, {191, 3}, {213, 3},
                                         {214, 4}, {258, 5}, {259, 6}, {303, 7}, {304, 0}, {326, 1},
                                         {348, 1}, {349, 2}};
    for (const auto& [deg, slot] : cases) EXPECT_EQ(GetResizeCursorIndex(deg), slot) << deg;
}

TEST(Cursors, OwnPicturesAndSystemOnes) {
    int drawn = 0;
    for (int c = 0; c < kCanvasCursorCount; ++c) {
        const CursorImage img = MakeCursorImage(c);
        // A cursor taken from the system must have no picture of its own; the others must have one
        // that is not blank.
        if (SystemCursorOf(c) != SystemCursor::None) {
            EXPECT_FALSE(img.image.IsValid()) << c;
            continue;
        }
        ASSERT_TRUE(img.image.IsValid()) << c;
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) opaque += img.image.GetAlpha(x, y) > 0;
        EXPECT_GT(opaque, 20) << "cursor " << c << " is blank";
        ++drawn;
    }
    // Fixes how many cursors are drawn here, so moving one to or from the system set changes this
    // number.
    EXPECT_EQ(drawn, 22);
}

}  // namespace
}  // namespace tessaro
