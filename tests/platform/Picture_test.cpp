// A picture keeps its bytes exactly, reports its size from the header and decodes on demand.
#include <gtest/gtest.h>

#include "platform/ImageCodec.h"
#include "platform/Picture.h"

namespace tessaro {
namespace {

TEST(Picture, KeepsBytesAndDecodesToPremultipliedPixels) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 5, 3, 0xFF204060u));
    // The last of the 15 pixels: row 2 times width 5 plus column 4 is index 14, read back below as
    // p[14].
    r.At(4, 2) = 0x80C86432u;  // half transparent
    std::vector<std::uint8_t> png;
    ASSERT_EQ(EncodePng(r, png), CodecStatus::Ok);

    const PicturePtr pic = Picture::FromEncoded(png);
    EXPECT_EQ(pic->Encoded(), png);
    EXPECT_EQ(pic->Width(), 5);
    EXPECT_EQ(pic->Height(), 3);
    const auto pixels = pic->Pixels();
    ASSERT_NE(pixels, nullptr);
    // Five pixels of four bytes with no padding, which is what lets the flat index p[y * 5 + x]
    // work.
    ASSERT_EQ(pixels->stride, 20);
    const auto* p = reinterpret_cast<const std::uint32_t*>(pixels->pixels.data());
    EXPECT_EQ(p[0], 0xFF204060u);
    // Each colour is scaled by alpha 0x80 = 128: 200 * 128 / 255 gives 100, 100 gives 50 and 50
    // gives 25.
    EXPECT_EQ(p[14], MakeArgb(0x80, 100, 50, 25));
    EXPECT_EQ(pic->Pixels(), pixels);  // cached
}

TEST(Picture, ABitmapShowsEveryPixelInItsStoredColour) {
    // The bitmaps of keyed pictures mark the key's pixels with a fourth byte of 0; a PNG keeps
    // its transparency.
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 2, 1, 0xFF204060u));
    r.At(1, 0) = 0x00FFFFFFu;
    std::vector<std::uint8_t> bmp, png;
    EncodeOptions o;
    o.bmpBits = 32;
    ASSERT_EQ(EncodeImage(r, ImageFormat::Bmp, bmp, o), CodecStatus::Ok);
    ASSERT_EQ(EncodePng(r, png), CodecStatus::Ok);
    const auto bitmap = Picture::FromEncoded(bmp)->Pixels();
    ASSERT_NE(bitmap, nullptr);
    const auto* p = reinterpret_cast<const std::uint32_t*>(bitmap->pixels.data());
    EXPECT_EQ(p[0], 0xFF204060u);
    // The zero fourth byte is ignored and the pixel comes out opaque white. The PNG below honours
    // it, and white premultiplied by alpha 0 is plain 0.
    EXPECT_EQ(p[1], 0xFFFFFFFFu);
    const auto pixels = Picture::FromEncoded(png)->Pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(pixels->pixels.data())[1], 0u);
}

TEST(Picture, UndecodableBytesStayAndGiveNoPixels) {
    // Starts with the bitmap signature but ends inside the file header, so recognising the format
    // is not enough to get a size.
    const std::vector<std::uint8_t> junk = {'B', 'M', 1, 2, 3};
    const PicturePtr pic = Picture::FromEncoded(junk);
    EXPECT_EQ(pic->Encoded(), junk);
    EXPECT_EQ(pic->Width(), 0);
    EXPECT_EQ(pic->Height(), 0);
    EXPECT_EQ(pic->Pixels(), nullptr);

    const PicturePtr empty = Picture::FromEncoded({});
    EXPECT_EQ(empty->Width(), 0);
    EXPECT_EQ(empty->Pixels(), nullptr);
}

TEST(Picture, SizeComesFromTheHeaderOfEveryFormat) {
    Raster r;
    // Unequal sides expose a swapped width and height. Only the size is compared, since JPEG does
    // not keep pixels exactly.
    ASSERT_TRUE(MakeRaster(r, 13, 7, 0xFF00FF00u));
    for (const ImageFormat f : {ImageFormat::Bmp, ImageFormat::Jpeg, ImageFormat::Gif,
                                ImageFormat::Png, ImageFormat::Tiff}) {
        std::vector<std::uint8_t> bytes;
        ASSERT_EQ(EncodeImage(r, f, bytes), CodecStatus::Ok);
        const PicturePtr pic = Picture::FromEncoded(bytes);
        EXPECT_EQ(pic->Width(), 13) << ImageTypeName(f);
        EXPECT_EQ(pic->Height(), 7) << ImageTypeName(f);
    }
}

}  // namespace
}  // namespace tessaro
