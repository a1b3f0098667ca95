// The image and node dialog's sums: same-aspect size, preview placement, trimming, revert.
#include "editors/NodePictureModel.h"

#include <gtest/gtest.h>

#include "platform/Picture.h"

namespace tessaro::editors {
namespace {

TEST(NodePictureModelTest, SameAspectSizeKeepsTheBasisSide) {
    const Size node{200, 200};
    const auto wide = SameAspectSize({400, 100}, node, AspectBasis::Width);
    ASSERT_TRUE(wide);
    EXPECT_EQ(*wide, (Size{200, 50}));
    const auto tall = SameAspectSize({800, 200}, node, AspectBasis::Height);
    ASSERT_TRUE(tall);
    EXPECT_EQ(*tall, (Size{800, 200}));
    // Already in proportion, or nothing to measure: no change.
    EXPECT_FALSE(SameAspectSize({400, 100}, {200, 50}, AspectBasis::Width));
    EXPECT_FALSE(SameAspectSize({0, 100}, node, AspectBasis::Width));
    EXPECT_FALSE(SameAspectSize({400, 100}, {0, 0}, AspectBasis::Height));
}

TEST(NodePictureModelTest, TrimmingMapsPreviewPixelsBackThroughTheScale) {
    // A 400 x 300 picture in a 200 x 200 area: scale 0.5, centred vertically.
    const auto placed = PlacePreview(Rect{10, 20, 210, 220}, Size{400, 300});
    ASSERT_TRUE(placed);
    EXPECT_FLOAT_EQ(placed->scale, 0.5f);
    EXPECT_EQ(placed->rect, (Rect{10, 45, 210, 195}));

    // 60 x 40 preview pixels at 0.5 are 120 x 80 picture pixels.
    const Rect sel{placed->rect.left + 30, placed->rect.top + 10, placed->rect.left + 90, placed->rect.top + 50};
    const auto src = TrimSourceRect(sel, *placed, Size{400, 300});
    ASSERT_TRUE(src);
    EXPECT_EQ(*src, (Rect{60, 20, 180, 100}));

    // A small picture is shown unscaled; a selection past its edge is cut to the picture.
    const auto small = PlacePreview(Rect{0, 0, 200, 200}, Size{50, 40});
    ASSERT_TRUE(small);
    EXPECT_EQ(small->rect, (Rect{75, 80, 125, 120}));
    EXPECT_EQ(*TrimSourceRect(Rect{100, 100, 300, 300}, *small, Size{50, 40}), (Rect{25, 20, 50, 40}));
    EXPECT_FALSE(TrimSourceRect(Rect{200, 200, 300, 300}, *small, Size{50, 40}));
    EXPECT_FALSE(PlacePreview(Rect{0, 0, 0, 10}, Size{5, 5}));
}

TEST(NodePictureModelTest, OnlyTheLatestOperationCanBeRevertedAndOnlyOnce) {
    const auto before = std::make_shared<const Picture>(std::vector<std::uint8_t>{1, 2, 3});
    const auto later = std::make_shared<const Picture>(std::vector<std::uint8_t>{4, 5, 6});
    PictureRevert revert;
    EXPECT_FALSE(revert.CanRevert(PictureRevert::Operation::Resample));
    revert.Keep(PictureRevert::Operation::Resample, before, 0);
    EXPECT_TRUE(revert.CanRevert(PictureRevert::Operation::Resample));
    revert.Keep(PictureRevert::Operation::Reduce, later, 1);
    EXPECT_FALSE(revert.CanRevert(PictureRevert::Operation::Resample));
    EXPECT_EQ(revert.Take(PictureRevert::Operation::Resample), nullptr);
    short format = -1;
    EXPECT_EQ(revert.Take(PictureRevert::Operation::Reduce, &format), later);
    EXPECT_EQ(format, 1);
    EXPECT_FALSE(revert.CanRevert(PictureRevert::Operation::Reduce));
    EXPECT_EQ(revert.Take(PictureRevert::Operation::Reduce), nullptr);
}

TEST(NodePictureModelTest, TrimBandIsShownFromTenPixelsInAColourThatStandsOut) {
    EXPECT_FALSE(TrimBandShown({20, 20}, {29, 29}));
    EXPECT_TRUE(TrimBandShown({20, 20}, {30, 21}));
    EXPECT_TRUE(TrimBandShown({20, 20}, {19, 10}));  // dragged up and left

    struct Case {
        ColorRef under, band;
    };
    const Case cases[] = {
        {MakeColorRef(0, 255, 0), MakeColorRef(255, 0, 255)},      // the inverse
        {MakeColorRef(0, 0, 0), MakeColorRef(255, 255, 255)},
        {MakeColorRef(250, 240, 10), MakeColorRef(5, 15, 245)},
        {MakeColorRef(128, 128, 128), MakeColorRef(0, 0, 0)},  // middle greys: their inverses are
        {MakeColorRef(100, 100, 100), MakeColorRef(255, 255, 255)},  // about the same grey
        {MakeColorRef(128, 128, 250), MakeColorRef(127, 127, 5)},    // one strong channel is enough
    };
    for (const Case& c : cases) EXPECT_EQ(TrimBandColor(c.under), c.band) << std::hex << c.under;
}

}  // namespace
}  // namespace tessaro::editors
