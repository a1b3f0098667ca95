// The hover comets: tracks, their stepping, and when none start.
#include "view/HoverAnimation.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

bool Hidden(Point p) { return p.x == -1 && p.y == -1; }

TEST(HoverAnimationTest, TracksComeOutInSixteenStepsPerQuarterAndHideBehindTheObject) {
    const Rect region{80, 80, 120, 120};
    const auto track = BuildAnimationTrack(Rect{40, 60, 160, 140}, region, 0.0);
    ASSERT_TRUE(track);
    // 4 x 15 ring points of the 16 steps, starting at the right end of the axis.
    EXPECT_EQ(track->ring[0], (Point{160, 100}));
    int hidden = 0;
    for (const Point& p : track->ring) {
        if (Hidden(p)) {
            ++hidden;
            continue;
        }
        EXPECT_GE(p.x, 40);
        EXPECT_LE(p.x, 160);
        EXPECT_GE(p.y, 60);
        EXPECT_LE(p.y, 140);
        EXPECT_FALSE(p.x > 100 && p.x >= 80 && p.x < 120 && p.y >= 80 && p.y < 120) << p.x << "," << p.y;
    }
    EXPECT_EQ(hidden, 0);  // this orbit passes outside the object everywhere
    const auto behind = BuildAnimationTrack(Rect{70, 90, 130, 110}, region, 0.0);
    ASSERT_TRUE(behind);
    hidden = 0;
    for (const Point& p : behind->ring) hidden += Hidden(p);
    EXPECT_GT(hidden, 0);

    // Axes of 1 pixel or tiny ellipses that do not take 16 steps make no track.
    EXPECT_FALSE(BuildAnimationTrack(Rect{0, 0, 2, 50}, region, 0.0));
    EXPECT_FALSE(BuildAnimationTrack(Rect{0, 0, 6, 6}, region, 0.0));
}

TEST(HoverAnimationTest, StartsOnlyWithCometsAndAZoomOfAtLeastATenth) {
    HoverAnimation anim;
    const Rect region{100, 100, 160, 140};
    EXPECT_FALSE(anim.Start(region, Point{130, 120}, 1.0, 0, 1));
    EXPECT_FALSE(anim.Start(region, Point{130, 120}, 0.09, 3, 1));
    EXPECT_FALSE(anim.Running());
    ASSERT_TRUE(anim.Start(region, Point{130, 120}, 0.1, 3, 1));
    EXPECT_EQ(anim.Tracks().size(), 3u);
    ASSERT_TRUE(anim.Start(region, Point{130, 120}, 1.0, 25, 7));
    EXPECT_EQ(anim.Tracks().size(), 10u);
    EXPECT_EQ(anim.PenWidth(), 4);
    anim.Stop();
    EXPECT_FALSE(anim.Running());
    EXPECT_EQ(HoverAnimation::IntervalMs(0), 5);
    EXPECT_EQ(HoverAnimation::IntervalMs(4), 45);
}

TEST(HoverAnimationTest, EachTickDrawsAnEightDotTrailAndWrapsAfterSixtySteps) {
    HoverAnimation anim;
    ASSERT_TRUE(anim.Start(Rect{0, 0, 40, 40}, Point{20, 20}, 1.0, 1, 3));
    const HoverTrack first = anim.Tracks()[0];
    for (int tick = 0; tick < 60; ++tick) {
        const auto dots = anim.Step();
        int visible = 0;
        for (int j = 0; j < 8; ++j) visible += !Hidden(first.ring[static_cast<size_t>(((tick - 7 + j) % 60 + 60) % 60)]);
        ASSERT_EQ(static_cast<int>(dots.size()), visible) << tick;
        for (const HoverDot& d : dots) {
            EXPECT_GE(d.at.x, anim.Bounds().left);
            EXPECT_LE(d.at.x, anim.Bounds().right);
        }
    }
    EXPECT_EQ(anim.Tracks()[0].phase, 0);
    EXPECT_EQ(HoverAnimation::DotColour(0, 0), 0xFFC0C0u);
    EXPECT_EQ(HoverAnimation::DotColour(0, 7), 0xC78888u);
    EXPECT_EQ(HoverAnimation::DotColour(6, 7), 0xC74343u);

    // A large object is circled in the 100 x 100 square around its centre.
    EXPECT_EQ(HoverAnimation::ClampRegion(Rect{0, 0, 400, 300}), (Rect{150, 100, 250, 200}));
    EXPECT_EQ(HoverAnimation::ClampRegion(Rect{0, 0, 400, 60}), (Rect{0, 0, 400, 60}));
}

}  // namespace
}  // namespace tessaro
