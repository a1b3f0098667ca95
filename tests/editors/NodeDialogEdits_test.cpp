// The image and node dialog's edits on a real node of the editing core: the size and angle
// steps, the picture's actual size and information, and the picture operations with their one
// revert, each written to the document at once.
#include "editors/NodeDialogEdits.h"

#include <gtest/gtest.h>

#include <numbers>

#include "app/PictureServices.h"
#include "view/EditorFixture.h"
#include "view/ViewFixtures.h"

namespace tessaro::editors {
namespace {

using Op = PictureRevert::Operation;

// A picture of w x h pixels: left half red, right half blue.
PicturePtr TwoColourPicture(int w, int h) {
    Raster r;
    EXPECT_TRUE(MakeRaster(r, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.At(x, y) = x < w / 2 ? 0xFFFF0000u : 0xFF0000FFu;
    return PictureFromBitmap(r);
}

class NodeDialogEditsTest : public test::EditorFixture {
protected:
    int ImageNode(Size half, PicturePtr picture) {
        const int i = test::AddNode(Doc(), 0, 1, {400, 400}, {half.cx, half.cy}, 0xFFFFFF);
        ObjectRecord& r = Doc().ObjectArray[static_cast<std::size_t>(i)];
        r.Picture = std::move(picture);
        r.PictureTransparentColor = -1;
        r.PictureFormat = 0;
        Header().FocusedObject = i;
        return i;
    }
};

TEST_F(NodeDialogEditsTest, APictureNodeShowsItsSizeAndRatiosAndTakesTheActualSize) {
    const int n = ImageNode({80, 60}, TwoColourPicture(320, 240));
    NodeDialogEdits edits(Core(), n);
    ASSERT_TRUE(edits.Valid());
    EXPECT_EQ(edits.PictureSizeText(), "320 × 240");
    EXPECT_EQ(edits.RatioText(true), "50 %");
    EXPECT_EQ(edits.RatioText(false), "50 %");
    EXPECT_TRUE(edits.CanUseActualSize());
    EXPECT_FALSE(edits.CanMakeSameAspect());  // 160 x 120 already has the picture's ratio
    EXPECT_EQ(edits.DataSizeText().substr(edits.DataSizeText().size() - 4), "byte");

    ASSERT_TRUE(edits.MakeActualSize());
    EXPECT_EQ(edits.NodeSize(), (Size{320, 240}));
    EXPECT_FALSE(edits.CanUseActualSize());
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_FALSE(Core().CanUndo());  // the opening command took the undo step, not the dialog
}

TEST_F(NodeDialogEditsTest, SizeStepsNudgesAndTheAngleWrapAround) {
    const int n = test::AddNode(Doc(), 0, 2, {300, 300}, {50, 40}, 0xFFFFFF);
    Header().FocusedObject = n;
    NodeDialogEdits edits(Core(), n);
    EXPECT_FALSE(edits.HasPicture());
    EXPECT_FALSE(edits.MakeActualSize());
    edits.SetWidth(151);
    edits.SetHeight(60);
    EXPECT_EQ(Object(n).HalfSize, (Point{75, 30}));
    edits.Nudge(-1, 0);
    edits.Nudge(0, 1);
    EXPECT_EQ(Object(n).Centre, (Point{299, 301}));
    EXPECT_FALSE(Core().CanUndo());

    // 0 stepping down shows 359 and turns the node to 1 degree; 359 up shows 0, angle 0.
    EXPECT_EQ(edits.AnglePosition(), 0);
    EXPECT_EQ(edits.StepAngle(0, -1), 359);
    EXPECT_NEAR(Object(n).Angle, std::numbers::pi / 180, 1e-9);
    EXPECT_EQ(edits.AnglePosition(), 359);
    EXPECT_TRUE(Core().CanUndo());  // each angle step is an undo step
    EXPECT_EQ(edits.StepAngle(359, 1), 0);
    EXPECT_EQ(Object(n).Angle, 0.0);
}

TEST_F(NodeDialogEditsTest, PictureOperationsSwapInANewPictureAndOnlyTheLatestReverts) {
    const PicturePtr original = TwoColourPicture(400, 300);
    const int n = ImageNode({100, 100}, original);
    NodeDialogEdits edits(Core(), n);

    // Same aspect on the width basis: 200 x 200 with 400 x 300 -> 200 x 150; resampled to it.
    ASSERT_TRUE(edits.ResampleToNode(AspectBasis::Width, false));
    EXPECT_EQ(edits.PictureSize(), (Size{200, 150}));
    EXPECT_EQ(edits.NodeSize(), (Size{200, 150}));
    EXPECT_TRUE(edits.CanRevert(Op::Resample));
    const PicturePtr resampled = Object(n).Picture;

    // Trimming 60 x 40 preview pixels at scale 0.5 takes 120 x 80 picture pixels.
    const auto placed = PlacePreview(Rect{0, 0, 100, 100}, edits.PictureSize());
    ASSERT_TRUE(placed);
    ASSERT_FLOAT_EQ(placed->scale, 0.5f);
    const Rect band{placed->rect.left, placed->rect.top, placed->rect.left + 60, placed->rect.top + 40};
    ASSERT_TRUE(edits.Trim(band, *placed));
    EXPECT_EQ(edits.PictureSize(), (Size{120, 80}));
    // The trim's revert replaced the resampling's.
    EXPECT_FALSE(edits.CanRevert(Op::Resample));
    EXPECT_FALSE(edits.Revert(Op::Resample));
    ASSERT_TRUE(edits.Revert(Op::Trim));
    EXPECT_EQ(Object(n).Picture, resampled);
    EXPECT_FALSE(edits.Revert(Op::Trim));  // once

    // The 256-colour reduction stores a GIF and remembers the format for its revert.
    ASSERT_TRUE(edits.CanReduce());
    ASSERT_TRUE(edits.ReduceTo256Colors());
    EXPECT_EQ(Object(n).PictureFormat, 2);
    EXPECT_EQ(Object(n).Picture->Encoded()[0], 'G');
    EXPECT_FALSE(edits.CanReduce());
    ASSERT_TRUE(edits.Revert(Op::Reduce));
    EXPECT_EQ(Object(n).PictureFormat, 0);
    EXPECT_EQ(Object(n).Picture, resampled);

    // A band outside the picture trims nothing and keeps the picture.
    EXPECT_FALSE(edits.Trim(Rect{500, 500, 560, 540}, *placed));
    EXPECT_EQ(Object(n).Picture, resampled);
}

}  // namespace
}  // namespace tessaro::editors
