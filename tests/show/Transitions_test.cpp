// The transitions as step generators: how many steps each takes, what every step shows, and
// that each ends on the exact new slide.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "show/Transitions.h"

namespace tessaro::show {
namespace {

// Pixel x, y of an image of the given depth as one number (colour bits only).
std::uint32_t Pixel(ShowImage& img, int x, int y) {
    const PixelView v = img.View();
    const std::uint8_t* p = v.Row(y) + x * v.BytesPerPixel();
    if (v.depth == 16) return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
    // The fourth byte of a 32-bit pixel is left out, so comparisons do not depend on what a
    // transition puts there.
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
}

void SetPixel(ShowImage& img, int x, int y, std::uint32_t value) {
    const PixelView v = img.View();
    std::uint8_t* p = v.Row(y) + x * v.BytesPerPixel();
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    if (v.depth != 16) p[2] = static_cast<std::uint8_t>(value >> 16);
    // The bytes were written through the view, so the image has to be told that they changed.
    img.MarkDirty();
}

// Every pixel gets its own value, from `seed`.
ShowImage Patterned(int w, int h, int depth, std::uint32_t seed) {
    ShowImage img = ShowImage::Create(w, h, depth);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned multiplication wraps, so the values are the same on each run. The
            // multiplier is odd: seeds 1 and 2 differ in the lowest bit at each position, so old
            // and new slide never agree on a pixel and a mix-up cannot go unnoticed.
            const std::uint32_t v = (seed * 2654435761u) ^ static_cast<std::uint32_t>(y * 7919 + x * 104729);
            // The mask keeps just the bits that Pixel reads back.
            SetPixel(img, x, y, depth == 16 ? (v & 0xFFFF) : (v & 0xFFFFFF));
        }
    return img;
}

std::vector<std::uint32_t> Pixels(ShowImage& img) {
    // Row by row without padding: pixel x, y is at y * width + x, the index the tests use.
    std::vector<std::uint32_t> out;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) out.push_back(Pixel(img, x, y));
    return out;
}

struct Pair {
    ShowImage current;   // holds the new slide when a transition starts
    ShowImage previous;  // the slide before
    // Copies of both slides, taken before the transition starts, because it draws its steps into
    // `current`.
    std::vector<std::uint32_t> fresh, old;
};

Pair MakePair(int w, int h, int depth) {
    Pair p{Patterned(w, h, depth, 1), Patterned(w, h, depth, 2), {}, {}};
    p.fresh = Pixels(p.current);
    p.old = Pixels(p.previous);
    return p;
}

TEST(CrossFade, StepCountByDepthAndEveryStepShowsTheDissolvePattern) {
    // 37 x 5 pixels: the numbering of pixels runs on across rows, which a width that is not a
    // multiple of the step count puts to the test.
    for (const auto& [depth, steps] : {std::pair{16, 64}, std::pair{24, 32}, std::pair{32, 32}}) {
        SCOPED_TRACE(depth);
        Pair p = MakePair(37, 5, depth);
        auto t = MakeTransition(kTransitionCrossFade, p.current, p.previous);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->StepCount(), steps);
        EXPECT_EQ(t->Show(), StepShow::CopyToScreen);
        for (int s = 0; s < steps; ++s) {
            ASSERT_TRUE(t->Step());
            const std::vector<std::uint32_t> shown = Pixels(p.current);
            for (std::size_t k = 0; k < shown.size(); ++k) {
                // The first and last steps show the whole new slide. In between, pixel k is old
                // until step k % steps. At 32 bits, pixel 40 (column 3 of the second row) has
                // remainder 8, so it is old in steps 1 to 7 and new from step 8.
                const bool old = s != 0 && s != steps - 1 && static_cast<int>(k % steps) > s;
                ASSERT_EQ(shown[k], old ? p.old[k] : p.fresh[k]) << "step " << s << " pixel " << k;
            }
        }
        // A step past the end reports false, which is what the `while (t->Step())` loops below
        // rely on.
        EXPECT_FALSE(t->Step());
        EXPECT_TRUE(t->Done());
        EXPECT_TRUE(t->RepaintAtEnd());
    }
}

TEST(Wipe, EndsWithTheWholeNewSlideWhenTheSideIsNoMultipleOfItsGroup) {
    struct Case {
        int value;
        int w, h;
        int steps;  // shown every 8 rows or 10 columns, then once complete
    };
    const Case cases[] = {
        {kTransitionWipeTop, 9, 21, 3 + 1},
        {kTransitionWipeBottom, 9, 21, 3 + 1},
        {kTransitionWipeLeft, 23, 6, 3 + 1},
        {kTransitionWipeRight, 23, 6, 3 + 1},
        {kTransitionWipeTop, 9, 16, 2 + 1},
        {kTransitionWipeTop, 9, 1, 1 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.w << "x" << c.h);
        Pair p = MakePair(c.w, c.h, 32);
        auto t = MakeTransition(c.value, p.current, p.previous);
        ASSERT_NE(t, nullptr);
        // With 21 rows the steps show 1, 9 and 17 rows and then the whole slide, 4 in all. A side
        // of 16 shows 1 and 9 rows first, which is why an exact multiple still needs the extra
        // step.
        EXPECT_EQ(t->StepCount(), c.steps);
        // The first step shows the old slide with only the first line of the new one.
        ASSERT_TRUE(t->Step());
        const std::vector<std::uint32_t> first = Pixels(p.current);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool line = c.value == kTransitionWipeTop      ? y == 0
                                  : c.value == kTransitionWipeBottom ? y == c.h - 1
                                  : c.value == kTransitionWipeLeft   ? x == 0
                                                                     : x == c.w - 1;
                const std::size_t k = static_cast<std::size_t>(y * c.w + x);
                ASSERT_EQ(first[k], line ? p.fresh[k] : p.old[k]) << x << "," << y;
            }
        // Runs the remaining steps, so the comparison below sees the finished image.
        while (t->Step()) {
        }
        EXPECT_EQ(Pixels(p.current), p.fresh);
    }
}

TEST(Wipe, SecondStepHoldsNineRows) {
    Pair p = MakePair(4, 30, 32);
    auto t = MakeTransition(kTransitionWipeTop, p.current, p.previous);
    t->Step();
    t->Step();
    const std::vector<std::uint32_t> shown = Pixels(p.current);
    // The first step brings one row and the second 8 more, rows 0 to 8. One pixel per row is
    // enough, since a wipe from the top changes whole rows.
    for (int y = 0; y < 30; ++y) EXPECT_EQ(shown[static_cast<std::size_t>(y * 4)], y <= 8 ? p.fresh[y * 4] : p.old[y * 4]) << y;
}

TEST(Fade, OutDarkensToBlackAndInBrightensToTheExactSlide) {
    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        Pair p = MakePair(11, 3, depth);
        auto out = MakeFadeOut(p.current, p.previous);
        ASSERT_NE(out, nullptr);
        // 32 steps of 8 take off 256, enough to bring a byte of 255 to black.
        EXPECT_EQ(out->StepCount(), 32);
        out->Step();
        if (depth == 32) {
            // One step: every colour byte of the previous slide less 8.
            const std::uint32_t was = p.old[5], now = Pixel(p.current, 5, 0);
            for (int b = 0; b < 3; ++b) {
                const int v = static_cast<int>((was >> (8 * b)) & 0xFF);
                EXPECT_EQ(static_cast<int>((now >> (8 * b)) & 0xFF), std::max(v - 8, 0));
            }
        }
        while (out->Step()) {
        }
        // Completing a fade that has already run out must leave it black.
        out->Complete();
        for (std::uint32_t v : Pixels(p.current)) ASSERT_EQ(v, 0u);

        // The new slide is rendered into the current image; then it fades in.
        Pair q = MakePair(11, 3, depth);
        auto in = MakeFadeIn(q.current, q.previous);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->StepCount(), 32);
        in->Step();
        if (depth == 16) {
            const std::uint32_t w = q.fresh[7], shown = Pixel(q.current, 7, 0);
            // The first of 32 steps shows a thirty-second of each component, rounded down: red of
            // at most 31 gives 0, and green gives 1 from 32 upwards.
            EXPECT_EQ((shown >> 11) & 31, ((w >> 11) & 31) / 32);
            EXPECT_EQ((shown >> 5) & 63, ((w >> 5) & 63) / 32);
        } else {
            const std::uint32_t v = q.fresh[7], shown = Pixel(q.current, 7, 0);
            // At 32 bits the fade subtracts instead of scaling: after the first step 255 shows as
            // 7, and values up to 248 are still black.
            EXPECT_EQ(shown & 0xFF, static_cast<std::uint32_t>(std::max(static_cast<int>(v & 0xFF) - 248, 0)));
        }
        // Starts at 1 because the first step was taken above.
        int steps = 1;
        while (in->Step()) ++steps;
        EXPECT_EQ(steps, 32);
        EXPECT_EQ(Pixels(q.current), q.fresh);
        EXPECT_TRUE(in->RepaintAtEnd());
    }
}

TEST(Fade, PlayerTakesThreeStepsEachWayAt16Bits) {
    Pair p = MakePair(5, 2, 16);
    EXPECT_EQ(MakeFadeOut(p.current, p.previous, TransitionStyle::Player)->StepCount(), 3);
    EXPECT_EQ(MakeFadeIn(p.current, p.previous, TransitionStyle::Player)->StepCount(), 3);
    EXPECT_EQ(MakeTransition(kTransitionInterlace, p.current, p.previous, TransitionStyle::Player)->StepCount(), 2);
    Pair q = MakePair(5, 2, 32);
    // The shorter fade belongs to 16 bits; at 32 bits the Player style keeps the full 32 steps.
    EXPECT_EQ(MakeFadeIn(q.current, q.previous, TransitionStyle::Player)->StepCount(), 32);
}

// One colour component of a pixel value: 0 blue, 1 green, 2 red.
std::uint32_t Component(std::uint32_t v, int depth, int c) {
    if (depth != 16) return (v >> (8 * c)) & 0xFF;
    // Sixteen-bit pixels are 5-6-5: blue in the low five bits, green in the middle six, red in the
    // top five.
    return c == 0 ? (v & 31) : c == 1 ? ((v >> 5) & 63) : ((v >> 11) & 31);
}

TEST(Interlace, BlocksRefineFrom16To1AndTheSlideEndsExact) {
    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        // 37 x 19: blocks of every size cross the right and the bottom edge.
        Pair p = MakePair(37, 19, depth);
        auto t = MakeTransition(kTransitionInterlace, p.current, p.previous);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->StepCount(), 16);
        EXPECT_EQ(t->DelayAfterStepMs(), depth == 16 ? 0 : 30);
        // One step per block size, so the loop also accounts for the 16 steps.
        for (int b = 16; b >= 1; --b) {
            ASSERT_TRUE(t->Step());
            // The block at the bottom-right corner: clipped, averaged over b x b all the same.
            const int bx = (36 / b) * b, by = (18 / b) * b;
            for (int c = 0; c < 3; ++c) {
                // For b = 16 the corner block starts at 32, 16 and holds 5 x 3 = 15 pixels, yet
                // the sum is divided by 256, so clipped blocks come out darker than their true
                // average.
                std::uint32_t sum = 0;
                for (int y = by; y < std::min(by + b, 19); ++y)
                    for (int x = bx; x < std::min(bx + b, 37); ++x)
                        sum += Component(p.fresh[static_cast<std::size_t>(y * 37 + x)], depth, c);
                EXPECT_EQ(Component(Pixel(p.current, 36, 18), depth, c), sum / static_cast<std::uint32_t>(b * b))
                    << "block " << b << " component " << c;
            }
            // The block is one flat colour, so its top-left pixel must match its bottom-right one.
            EXPECT_EQ(Pixel(p.current, bx, by), Pixel(p.current, 36, 18)) << b;
        }
        // With b = 1 each pixel is its own average, so the last step restores the slide, and
        // completing afterwards changes nothing.
        EXPECT_EQ(Pixels(p.current), p.fresh);
        t->Complete();
        EXPECT_EQ(Pixels(p.current), p.fresh);
    }
}

TEST(Transitions, ValuesWithoutAnEffectAndUnknownDepthsShowTheSlideAtOnce) {
    Pair p = MakePair(8, 8, 32);
    // A null result means that there is nothing to step through, so callers must check before
    // using it.
    for (int value : {kTransitionDirect, 3, 14, 21, 65535}) EXPECT_EQ(MakeTransition(value, p.current, p.previous), nullptr) << value;
    EXPECT_EQ(TransitionName(3), "");
    EXPECT_EQ(TransitionName(kTransitionInterlace), "インターレス");

    ShowImage a = ShowImage::Create(8, 8, 8), b = ShowImage::Create(8, 8, 8);
    EXPECT_EQ(MakeTransition(kTransitionCrossFade, a, b), nullptr);
    EXPECT_EQ(MakeFadeOut(a, b), nullptr);
    ShowImage c = ShowImage::Create(9, 8, 32);
    // Both images must have the same size: 8 and 9 pixels wide do not go together.
    EXPECT_EQ(MakeTransition(kTransitionWipeTop, p.current, c), nullptr);
}

TEST(Transitions, CompletingEarlyLeavesTheFinalImage) {
    for (int value : {kTransitionCrossFade, kTransitionWipeLeft, kTransitionInterlace}) {
        Pair p = MakePair(13, 7, 32);
        auto t = MakeTransition(value, p.current, p.previous);
        t->Step();
        t->Step();
        // Two steps leave a partial picture, so Complete has to produce the final one itself.
        t->Complete();
        EXPECT_EQ(Pixels(p.current), p.fresh) << value;
    }
    // Fading out is tested apart because its final image is black and not the new slide.
    Pair p = MakePair(13, 7, 32);
    auto out = MakeFadeOut(p.current, p.previous);
    out->Step();
    out->Complete();
    for (std::uint32_t v : Pixels(p.current)) ASSERT_EQ(v, 0u);
}

}  // namespace
}  // namespace tessaro::show
