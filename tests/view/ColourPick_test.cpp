// Picking an image node's transparent colour with the next press on the canvas.
#include <gtest/gtest.h>

#include "app/PictureServices.h"
#include "diagram/NodeShapeParams.h"
#include "view/ColourPick.h"
#include "view/MouseFixture.h"

namespace tessaro::test {
namespace {

// The tests share one sequence: add and paint an image node, arm the pick mode, press on the
// picture. The press ends the mode, on a cancelled question too, so a second pick has to arm
// again.
class ColourPickTest : public MouseFixture {
protected:
    // An image node centred at (300, 300) showing `raster`; focused.
    int AddImage(const Raster& raster) {
        std::vector<std::uint8_t> png;
        EXPECT_EQ(EncodeImage(raster, ImageFormat::Png, png), CodecStatus::Ok);
        NewObject o;
        o.kind = node_kind::kImage;
        o.picture = PictureFromBytes(png.data(), png.size());
        o.width = raster.width;
        o.height = raster.height;
        o.centre = {300, 300};
        EXPECT_TRUE(CreateObjectRecord(Core(), o));
        const int i = Settle();
        Header().FocusedObject = i;
        Core().Work()[i].Selected = 1;
        Core().Canvas().ComposedFrame();
        return i;
    }
    static Raster TwoColours(int w, int h) {
        Raster r;
        EXPECT_TRUE(MakeRaster(r, w, h, 0xFFFF0000u));  // red, the left half blue
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x) r.At(x, y) = 0xFF0000FFu;
        return r;
    }
    static Raster ManyColours(int w, int h) {
        Raster r;
        EXPECT_TRUE(MakeRaster(r, w, h));
        // The colour depends on x and y modulo 256 alone, so a 400 x 400 raster holds 256 * 256 =
        // 65536 different colours.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) r.At(x, y) = MakeArgb(255, x & 0xFF, y & 0xFF, (x + y) & 0xFF);
        return r;
    }
    void Arm() { Core().Canvas().ColourPickMode = true; }
};

TEST_F(ColourPickTest, FewColoursAreReducedAfterAnUndoSnapshotAndPickedAgainWithoutAsking) {
    const int i = AddImage(TwoColours(40, 40));
    const PicturePtr original = Object(i).Picture;
    Arm();
    // The 40 pixel wide picture spans x 280..320, so x = 310 is about column 30, past the blue
    // columns 0..19.
    Click({310, 300});  // right half: red
    EXPECT_FALSE(Core().Canvas().ColourPickMode);
    EXPECT_EQ(Object(i).PictureFormat, 2);
    // The record keeps red in the low byte, while the raster's ARGB value has it in the third:
    // 0xFFFF0000 there is 0x0000FF here.
    EXPECT_EQ(Object(i).PictureTransparentColor, 0x0000FF);
    EXPECT_NE(Object(i).Picture, original);
    EXPECT_TRUE(sink_.empty());

    Arm();
    Click({290, 300});  // left half: blue, from the reduced picture, no question
    EXPECT_EQ(Object(i).PictureTransparentColor, 0xFF0000);
    EXPECT_TRUE(sink_.empty());

    // One undo for each pick brings back the state before the first, with no transparent colour
    // (-1) and format 0.
    ASSERT_TRUE(Core().UndoRedo(true));
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Object(i).PictureTransparentColor, -1);
    EXPECT_EQ(Object(i).PictureFormat, 0);
}

TEST_F(ColourPickTest, LargePhotoAsksAndCancelChangesNothing) {
    const int i = AddImage(ManyColours(400, 400));
    const PicturePtr original = Object(i).Picture;
    const int undos = Core().Undo().UndoCount();
    Arm();
    // The answer is queued before the click, because the question comes up while the press is
    // being handled.
    sink_.Answer(IDCANCEL);
    Click({300, 300});
    EXPECT_TRUE(sink_.ShowedId(kMsgPictureGrows));
    EXPECT_FALSE(Core().Canvas().ColourPickMode);
    EXPECT_EQ(Object(i).Picture, original);
    EXPECT_EQ(Object(i).PictureTransparentColor, -1);
    EXPECT_EQ(Core().Undo().UndoCount(), undos);

    Arm();
    sink_.Answer(IDYES);  // keep full colour
    Click({300, 300});
    // Format 1 keeps the very same picture object and stores just a colour beside it; the reduced
    // picture above had format 2 and a new object.
    EXPECT_EQ(Object(i).PictureFormat, 1);
    EXPECT_EQ(Object(i).Picture, original);
    EXPECT_NE(Object(i).PictureTransparentColor, -1);
}

}  // namespace
}  // namespace tessaro::test
