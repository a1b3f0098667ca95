// A document whose image nodes hold JPEG, PNG, GIF and BMP pictures - as a file made elsewhere
// stores them, and as the image loader keeps them when they are inserted - shows every picture
// after a save and an open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DocumentFile.h"
#include "app/ImageFiles.h"
#include "platform/ImageCodec.h"
#include "platform/SafeFile.h"
#include "view/DrawPage.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Checks that pictures of four formats survive a save and an open, by drawing the reopened
// document and reading its pixels. Each sample is a two-coloured bitmap that is encoded once per
// row: the first row wraps the bytes directly, the second goes through a file and the image
// loader, which may also set a key colour. All eight nodes go into one document, and the working
// folder is deleted before drawing, so the pixels can come only from what was opened.
struct Sample {
    ImageFormat format;
    std::uint32_t left, right;  // ARGB of the picture's left and right halves
};

// Every format has its own pair of colours, so a picture that ends up on another node is noticed.
const Sample kSamples[] = {{ImageFormat::Jpeg, 0xFFD02020u, 0xFF2020D0u},
                           {ImageFormat::Png, 0xFF20A020u, 0xFFE0C020u},
                           {ImageFormat::Gif, 0xFFA020A0u, 0xFF20C0C0u},
                           {ImageFormat::Bmp, 0xFF806040u, 0xFF4080F0u}};

std::vector<std::uint8_t> Encoded(const Sample& s) {
    Raster r;
    MakeRaster(r, 60, 40);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) r.At(x, y) = x < 30 ? s.left : s.right;
    std::vector<std::uint8_t> bytes;
    EncodeOptions o;
    // Full quality keeps the loss of JPEG small enough for the tolerance in Near.
    o.jpegQuality = 100;
    EXPECT_EQ(EncodeImage(r, s.format, bytes, o), CodecStatus::Ok);
    return bytes;
}

bool Near(ColorRef c, std::uint32_t argb) {
    // Converted first, because the two colour types order their channels differently. A wanted red
    // of 208 then accepts 200 to 216.
    const ColorRef want = static_cast<ColorRef>(ColorRefFromArgb(argb));
    return std::abs(ColorRefRed(c) - ColorRefRed(want)) <= 8 && std::abs(ColorRefGreen(c) - ColorRefGreen(want)) <= 8 &&
           std::abs(ColorRefBlue(c) - ColorRefBlue(want)) <= 8;
}

TEST(PictureDocument, JpegPngGifAndBmpPicturesAllShowAfterSaveAndOpen) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tessaro-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto doc = test::NewDocument(1);
    doc->DocumentHeader.PageWidth = 800;
    doc->DocumentHeader.PageHeight = 400;
    // Row 0: the bytes as a document from elsewhere keeps them; row 1: the same files inserted
    // through the image loader.
    for (int row = 0; row < 2; ++row) {
        for (std::size_t k = 0; k < std::size(kSamples); ++k) {
            const Sample& s = kSamples[k];
            const std::vector<std::uint8_t> bytes = Encoded(s);
            PicturePtr picture;
            // Stays -1 in row 0; in row 1 the loader receives its address and may replace it.
            std::int32_t key = -1;
            if (row == 0) {
                picture = Picture::FromEncoded(bytes);
            } else {
                const std::string path = (dir / (std::string("picture.") + ImageTypeName(s.format))).string();
                ASSERT_EQ(WriteFileSafely(path, bytes), SafeWriteStatus::Ok);
                picture = LoadImageAsPicture(path, ImageTypeFromExtension(path), nullptr, nullptr, &key);
            }
            ASSERT_TRUE(picture) << ImageTypeName(s.format);
            // The half size of 60 x 40 makes the node 120 x 80, twice the picture in each
            // direction, so the seam between the colours lies on the node's centre.
            const int i = test::AddNode(*doc, 0, node_kind::kImage, {100 + static_cast<int>(k) * 200, 100 + row * 200},
                                        {60, 40}, -1);
            ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(i)];
            r.Picture = picture;
            r.PictureTransparentColor = key;
        }
    }
    const std::string file = (dir / "pictures.tqn").string();
    ASSERT_TRUE(SaveDocumentFile(file, *doc));
    auto opened = test::NewDocument(1);
    ASSERT_EQ(OpenDocumentFile(file, *opened).ok, true);
    // Removed before drawing, so a picture that still depended on its source file could not be
    // shown.
    fs::remove_all(dir);

    PageRenderer renderer(*opened);
    ImageSurface page = ImageSurface::Create(800, 400, PixelFormat::Rgb24);
    {
        // The painter ends with this block, before any pixel is read.
        Painter painter(page);
        renderer.DrawPage(painter, OutputRenderParams(0, 1.0, -1));
    }
    for (int row = 0; row < 2; ++row)
        for (std::size_t k = 0; k < std::size(kSamples); ++k) {
            const int cx = 100 + static_cast<int>(k) * 200, cy = 100 + row * 200;
            SCOPED_TRACE(testing::Message() << ImageTypeName(kSamples[k].format) << " row " << row);
            // 30 pixels from the centre is the middle of a 60 pixel half, well away from the seam,
            // where scaling or JPEG could blend the two colours.
            EXPECT_TRUE(Near(page.GetPixel(cx - 30, cy), kSamples[k].left)) << std::hex << page.GetPixel(cx - 30, cy);
            EXPECT_TRUE(Near(page.GetPixel(cx + 30, cy), kSamples[k].right)) << std::hex << page.GetPixel(cx + 30, cy);
        }
}

}  // namespace
}  // namespace tessaro
