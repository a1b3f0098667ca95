// The GIF transparency helpers: marking a GIF palette colour transparent, the
// 256-colour reduction and nearest colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/PictureServices.h"
#include "diagram/Transparency.h"
#include "platform/ImageCodec.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A GIF as our writer lays it out, with a four-entry global table given by the test.
std::vector<std::uint8_t> SmallGif(const std::vector<std::uint32_t>& colors) {
    Raster r;
    MakeRaster(r, 4, 1);
    for (int i = 0; i < 4; ++i) r.argb[i] = 0xFF000000u | colors[i];
    std::vector<std::uint8_t> gif;
    EXPECT_EQ(EncodeGif(r, gif), CodecStatus::Ok);
    return gif;
}

// ---- the GIF patch ---------------------------------------------------------------------------

TEST(PatchGifTransparentColor, MarksTheNearestEntryAndTheFirstOfATie) {
    // Entries (in first-seen order): 0x000010, 0x100000, 0xFFFFFF, 0x808080 as RGB.
    std::vector<std::uint8_t> gif = SmallGif({0x000010, 0x100000, 0xFFFFFF, 0x808080});
    const std::size_t g = 13 + 3 * 4;
    ASSERT_EQ(gif[g], 0x21);
    // Black is 16 away from both blue 16 and red 16: the first entry wins.
    ASSERT_TRUE(PatchGifTransparentColor(gif, 0x000000));
    EXPECT_EQ(gif[g + 3] & 1, 1);
    EXPECT_EQ(gif[g + 6], 0);
    ASSERT_TRUE(PatchGifTransparentColor(gif, 0xF0F0F0));
    EXPECT_EQ(gif[g + 6], 2);
    // The patched file decodes with that entry transparent.
    DecodedImage d;
    ASSERT_EQ(DecodeImage(gif.data(), gif.size(), d), CodecStatus::Ok);
    EXPECT_EQ(AlphaOf(d.raster.At(2, 0)), 0u);
    EXPECT_EQ(AlphaOf(d.raster.At(0, 0)), 255u);
}

TEST(PatchGifTransparentColor, RefusesOtherLayoutsWithoutWriting) {
    // A GIF whose extension does not follow the colour table (here: moved behind a comment).
    std::vector<std::uint8_t> gif = SmallGif({0x000010, 0x100000, 0xFFFFFF, 0x808080});
    const std::size_t g = 13 + 3 * 4;
    std::vector<std::uint8_t> moved(gif.begin(), gif.begin() + g);
    moved.insert(moved.end(), {0x21, 0xFE, 2, 'h', 'i', 0});
    moved.insert(moved.end(), gif.begin() + g, gif.end());
    std::vector<std::uint8_t> before = moved;
    EXPECT_FALSE(PatchGifTransparentColor(moved, 0xFFFFFF));
    EXPECT_EQ(moved, before);

    // A colour table that runs past the end of the data.
    std::vector<std::uint8_t> cut(gif.begin(), gif.begin() + 20);
    before = cut;
    EXPECT_FALSE(PatchGifTransparentColor(cut, 0));
    EXPECT_EQ(cut, before);

    std::vector<std::uint8_t> notGif = {'G', 'I', 'F'};
    EXPECT_FALSE(PatchGifTransparentColor(notGif, 0));
}

TEST(PatchGifTransparentColor, WithoutGlobalTableUsesTheLocalOne) {
    // Header, screen without a table, extension at 13, image descriptor at 21 with a local
    // table of two entries at 31.
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x00, 0, 0,
                                     0x21, 0xF9, 4, 0x04, 0, 0, 0, 0,
                                     0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x80,
                                     10, 10, 10, 250, 250, 250,
                                     2, 2, 0x44, 0x01, 0, 0x3B};
    ASSERT_TRUE(PatchGifTransparentColor(gif, 0xFFFFFF));
    EXPECT_EQ(gif[16], 0x05);  // flag set, other bits kept
    EXPECT_EQ(gif[19], 1);
    gif[30] = 0x00;  // no local table either: nothing to mark
    EXPECT_FALSE(PatchGifTransparentColor(gif, 0xFFFFFF));
}

TEST(SetGifTransparentColor, RewritesTheFileOrLeavesIt) {
    const std::string dir = (fs::temp_directory_path() / "tessaro-gifpatch").string();
    fs::create_directories(dir);
    const std::string path = dir + "/t.gif";
    const std::vector<std::uint8_t> gif = SmallGif({0x000010, 0x100000, 0xFFFFFF, 0x808080});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()), gif.size());
    ASSERT_TRUE(SetGifTransparentColor(path, 0xFFFFFF));
    EXPECT_EQ(ReadBytes(path)[13 + 12 + 6], 2);
    EXPECT_FALSE(SetGifTransparentColor(dir + "/missing.gif", 0));
    EXPECT_FALSE(fs::exists(dir + "/missing.gif"));
    fs::remove_all(dir);
}

// ---- nearest colours and the reduction ----------------------------------------------------------

TEST(FindNearestColor, ExactThenNearestThenFirstOfATie) {
    const std::int32_t list[] = {0x000010, 0x100000, 0x808080};
    EXPECT_EQ(FindNearestColor(0x808080, list, 3), 0x808080);
    EXPECT_EQ(FindNearestColor(0x000000, list, 3), 0x000010);
    EXPECT_EQ(FindNearestColor(0x707070, list, 3), 0x808080);
    EXPECT_EQ(FindNearestColor(0x123456, list, 0), -1);
    EXPECT_EQ(FindNearestColor(0x123456, nullptr, 3), -1);
}

PicturePtr PngPicture(const Raster& r) {
    std::vector<std::uint8_t> png;
    EXPECT_EQ(EncodePng(r, png), CodecStatus::Ok);
    return Picture::FromEncoded(png);
}

TEST(ReducePictureTo256Colors, RichPictureBecomesAGifAndTheKeyMovesToItsPalette) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 64, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) r.At(x, y) = MakeArgb(255, x * 4, y * 4, (x * y) & 0xFF);
    PicturePtr pic = PngPicture(r);
    std::int32_t key = 0x0102FF;  // not in the picture
    ASSERT_TRUE(ReducePictureTo256Colors(pic, key));
    ASSERT_EQ(DetectImageFormat(pic->Encoded().data(), pic->Encoded().size()), ImageFormat::Gif);
    EXPECT_EQ(pic->Width(), 64);
    std::vector<std::int32_t> colors;
    bool overflow = true;
    ASSERT_TRUE(CollectPictureColors(pic, colors, overflow));
    EXPECT_LE(colors.size(), 256u);
    EXPECT_NE(std::find(colors.begin(), colors.end(), key), colors.end());
}

TEST(ReducePictureTo256Colors, FewColoursAndTheirKeyStayExact) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 10, 10, 0xFF2468ACu));
    r.At(5, 5) = 0xFFFF00FFu;  // magenta key
    // A keyed bitmap: the key pixel carries alpha 0 but keeps its colour.
    r.At(5, 5) &= 0x00FFFFFFu;
    PicturePtr pic = PictureFromBitmap(r);
    std::int32_t key = 0xFF00FF;
    ASSERT_TRUE(ReducePictureTo256Colors(pic, key));
    EXPECT_EQ(key, 0xFF00FF);
    DecodedImage d;
    ASSERT_EQ(DecodeImage(pic->Encoded().data(), pic->Encoded().size(), d), CodecStatus::Ok);
    EXPECT_EQ(d.raster.At(5, 5), 0xFFFF00FFu);
    EXPECT_EQ(d.raster.At(0, 0), 0xFF2468ACu);
}

TEST(ReducePictureTo256Colors, FailureLeavesPictureAndKey) {
    PicturePtr pic = Picture::FromEncoded({1, 2, 3});
    const PicturePtr before = pic;
    std::int32_t key = 0x123456;
    EXPECT_FALSE(ReducePictureTo256Colors(pic, key));
    EXPECT_EQ(pic, before);
    EXPECT_EQ(key, 0x123456);
    PicturePtr none;
    EXPECT_FALSE(ReducePictureTo256Colors(none, key));
}

}  // namespace
}  // namespace tessaro
