/*
 * Saves a page as a picture file in each kind of format and checks the bytes that reach the disk:
 * header fields, sizes, pixel transparency and the format itself. The fixture's Save draws its
 * document through a PageRenderer, lets SavePageImage write into a temporary folder and reads the
 * file back, so the tests look at the real output and not at what the encoder reports. The tests
 * of names need no document or folder, since they only map paths and filter numbers to formats,
 * extensions and proposed names.
 */
#include "output/PageImageSave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/DocumentData.h"
#include "view/DrawPage.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Every test starts with one page of 1000 x 1000, which keeps the expected sizes easy to work out
// by hand.
struct PageImageSaveTest : ::testing::Test {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the name, so TearDown must remove the folder or the next test would find old files.
    fs::path dir = fs::temp_directory_path() / ("tessaro-pageimage-" + std::to_string(getpid()));
    std::unique_ptr<DocumentData> doc = std::make_unique<DocumentData>();

    void SetUp() override {
        fs::create_directories(dir);
        doc->ResetToNewDocument();
        doc->DocumentHeader.PageWidth = 1000;
        doc->DocumentHeader.PageHeight = 1000;
        doc->DocumentHeader.PageCount = 1;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the bytes of the saved file. A failed save is reported but does not stop the test,
    // and a file that cannot be opened gives an empty vector, so callers check the size or the
    // decode result before reading further.
    std::vector<std::uint8_t> Save(int filter, double zoom, const std::string& name) {
        PageRenderer renderer(*doc);
        PageImageRequest r;
        r.filterIndex = filter;
        r.zoom = zoom;
        r.path = (dir / name).string();
        EXPECT_EQ(SavePageImage(renderer, r), CodecStatus::Ok);
        std::ifstream in(r.path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// Reads four bytes, lowest first: 36 00 00 00 in hex gives 54. The top byte is made unsigned
// before the shift because a byte of 0x80 or more would otherwise move into the sign bit of an
// int. The caller makes sure that at + 3 is inside the data.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST_F(PageImageSaveTest, BmpSizesFollowTheBitCount) {
    const auto bmp24 = Save(7, 1.0, "p24.bmp");
    // A row is 1000 x 3 = 3000 bytes, already a multiple of four, so no padding is added; 1000
    // rows give 3000000.
    ASSERT_EQ(bmp24.size(), 14u + 40u + 3000000u);
    EXPECT_EQ(Le32(bmp24, 2), bmp24.size());
    EXPECT_EQ(Le32(bmp24, 10), 54u);  // pixels right after the 40-byte info block
    EXPECT_EQ(Le32(bmp24, 18), 1000u);
    const auto mono = Save(1, 1.0, "p1.bmp");
    // 48 is the 40-byte info block and two palette entries of 4 bytes. A row of 1000 bits takes
    // 125 bytes, padded to 128.
    EXPECT_EQ(mono.size(), 14u + 48u + 128u * 1000u);  // rows of 128 bytes at width 1000
    const auto bmp32 = Save(8, 1.0, "p32.bmp");
    EXPECT_EQ(bmp32.size(), 14u + 52u + 4000000u);
    const auto rle8 = Save(5, 1.0, "p8r.bmp");  // a plain page compresses far below its raw size
    // 1064 is the 40-byte info block and 256 palette entries of 4 bytes. The assertion also
    // guarantees that the field at offset 30 can be read below.
    ASSERT_GT(rle8.size(), 14u + 1064u);
    EXPECT_LT(rle8.size(), 14u + 1064u + 1000000u);
    // Offset 30 holds the BMP compression field, where 1 means 8-bit run-length coding.
    EXPECT_EQ(Le32(rle8, 30), 1u);
}

TEST_F(PageImageSaveTest, ZoomedOrFullSizeAsTheUserAnswers) {
    // Yes keeps the current zoom of 150 %, No saves at 100 %.
    const ImageSize yes = PageImageSize(1000, 1000, 1.5, true);
    EXPECT_EQ(yes.width, 1500);
    EXPECT_EQ(PageImageSize(1000, 1000, 1.5, false).height, 1000);
    // 333 x 1.5 = 499.5: the fraction is cut off, not rounded up.
    EXPECT_EQ(PageImageSize(333, 333, 1.5, true).width, 499);
    // Both passes write z.png, so the second also shows that a save replaces an existing file: a
    // leftover of the first would decode as 1500 wide.
    for (const auto& [zoom, side] : {std::pair{1.5, 1500}, std::pair{1.0, 1000}}) {
        const auto png = Save(11, zoom, "z.png");
        DecodedImage image;
        ASSERT_EQ(DecodeImage(png.data(), png.size(), image), CodecStatus::Ok);
        EXPECT_EQ(image.info.width, side);
        EXPECT_EQ(image.info.height, side);
    }
}

TEST_F(PageImageSaveTest, TransparentVariantsDrawAPlainWhiteBackground) {
    DocumentHeader& h = doc->DocumentHeader;
    h.PageColor = 0x2040C0;
    h.PageBackgroundType = 0;  // a gradation
    h.PageWidth = 200;
    h.PageHeight = 100;
    // A copy, while h refers to the live document: the comparison after the save shows that
    // drawing the plain background left the page's own settings as they were.
    const DocumentHeader before = h;
    const auto png = Save(15, 1.0, "t.png");
    EXPECT_EQ(h.PageColor, before.PageColor);
    EXPECT_EQ(h.PageBackgroundType, before.PageBackgroundType);
    DecodedImage image;
    ASSERT_EQ(DecodeImage(png.data(), png.size(), image), CodecStatus::Ok);
    // The first corner, the middle and the last pixel of the 200 x 100 page; the top byte of a
    // pixel is its alpha, and 0 is fully transparent.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{100, 50}, std::pair{199, 99}})
        EXPECT_EQ(image.raster.At(x, y) >> 24, 0u) << x << "," << y;
    // The opaque variant keeps the page colour.
    const auto opaque = Save(11, 1.0, "o.png");
    ASSERT_EQ(DecodeImage(opaque.data(), opaque.size(), image), CodecStatus::Ok);
    EXPECT_EQ(image.raster.At(100, 50) >> 24, 0xFFu);
}

TEST_F(PageImageSaveTest, FailedSaveLeavesNoFile) {
    PageRenderer renderer(*doc);
    PageImageRequest r;
    r.filterIndex = 7;
    r.path = (dir / "missing" / "p.bmp").string();
    // The folder does not exist, so the file cannot be created. Only failure is required, not a
    // particular status.
    EXPECT_NE(SavePageImage(renderer, r), CodecStatus::Ok);
    r.path = (dir / "p.bmp").string();
    r.filterIndex = 17;
    EXPECT_EQ(SavePageImage(renderer, r), CodecStatus::BadArgument);
    r.filterIndex = 7;
    // Pages count from 0, so 1 is already past the end of a one-page document.
    r.page = 1;  // the document has one page
    EXPECT_EQ(SavePageImage(renderer, r), CodecStatus::BadArgument);
    // Holds for all three refusals: the two with bad arguments had a writable path and still
    // created nothing.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(PageImageNames, TheExtensionDecidesTheFormat) {
    struct Case {
        const char* path;
        int filter;
        ImageFormat format;
        // 24 unless the result is a BMP whose filter sets another depth: 8 from filter 4, 32 from
        // the transparent filter 15.
        int bmpBits;
        bool transparent;
    } cases[] = {
        {"/d/page.png", kImageFilterJpeg, ImageFormat::Png, 24, false},  // the JPEG filter, a PNG name
        {"/d/page.jpg", 11, ImageFormat::Jpeg, 24, false},
        {"/d/page.JPEG", 1, ImageFormat::Jpeg, 24, false},              // a BMP filter, a JPEG name
        {"/d/page.tif", 10, ImageFormat::Tiff, 24, false},
        {"/d/page.bmp", 4, ImageFormat::Bmp, 8, false},                 // BMP depth from a BMP filter
        {"/d/page.bmp", 11, ImageFormat::Bmp, 24, false},
        {"/d/page.bmp", 15, ImageFormat::Bmp, 32, true},                // with an alpha channel
        {"/d/page.gif", 14, ImageFormat::Gif, 24, true},
        {"/d/page.png", 16, ImageFormat::Png, 24, true},
    };
    for (const Case& c : cases) {
        const std::optional<ImageSaveFormat> f = ImageSaveFormatOf(c.path, c.filter);
        ASSERT_TRUE(f.has_value()) << c.path << " " << c.filter;
        EXPECT_EQ(f->format, c.format) << c.path << " " << c.filter;
        EXPECT_EQ(f->bmpBits, c.bmpBits) << c.path << " " << c.filter;
        EXPECT_EQ(f->transparent, c.transparent) << c.path << " " << c.filter;
    }
    // An unknown extension gives no format instead of falling back to the filter, and a filter
    // number of 0 is refused even when the extension is known.
    EXPECT_FALSE(ImageSaveFormatOf("/d/page.v2", 11).has_value());
    EXPECT_FALSE(ImageSaveFormatOf("/d/page.png", 0).has_value());
}

TEST_F(PageImageSaveTest, APngNameGetsPngBytesWhateverTheFilter) {
    const auto png = Save(kImageFilterJpeg, 1.0, "page.png");
    ASSERT_GE(png.size(), 8u);
    // The format is detected from the bytes, so a file that merely carries the right name would
    // not pass.
    EXPECT_EQ(DetectImageFormat(png.data(), png.size()), ImageFormat::Png);
    const auto jpeg = Save(11, 1.0, "page.jpg");
    EXPECT_EQ(DetectImageFormat(jpeg.data(), jpeg.size()), ImageFormat::Jpeg);
    const auto bmp = Save(kImageFilterJpeg, 1.0, "page.bmp");
    EXPECT_EQ(DetectImageFormat(bmp.data(), bmp.size()), ImageFormat::Bmp);
}

TEST(PageImageNames, FilterExtensionAndProposedName) {
    struct Case {
        const char* path;
        int filter;
        const char* complete;
    } cases[] = {
        {"/d/page", 9, "/d/page.jpeg"},
        {"/d/page.", 11, "/d/page.png"},
        {"/d/page.gif", 7, "/d/page.gif"},       // an extension the user typed stays
        {"/d/page.JPG", 11, "/d/page.JPG"},
        {"/d/page.v2", 11, "/d/page.v2.png"},    // one that names no format gets the filter's
        {"/d.v2/page", 7, "/d.v2/page.bmp"},     // a '.' in a folder is no extension
        {"/d/page", 16, "/d/page.tiff"},
        {"/d/page", 99, "/d/page"},
    };
    // The last row has a filter number that does not exist: there is no extension to add, and the
    // path comes back unchanged.
    for (const Case& c : cases) EXPECT_EQ(CompleteImagePath(c.path, c.filter), c.complete) << c.path;
    EXPECT_EQ(ProposedImageName("/home/u/plan.tsr"), "/home/u/plan");
    EXPECT_EQ(ProposedImageName("/home/u.old/plan"), "/home/u.old/plan");
    // Line breaks are dropped from the name as well as the extension.
    EXPECT_EQ(ProposedImageName("/home/u/pl\r\nan.tsr"), "/home/u/plan");
    EXPECT_EQ(ProposedImageName(""), "");
    ASSERT_NE(ImageFilterAt(13), nullptr);
    // Filters 12 and 13 lie on either side of the step from opaque to transparent; numbering
    // starts at 1, so 0 has no entry.
    EXPECT_TRUE(ImageFilterAt(13)->transparent);
    EXPECT_FALSE(ImageFilterAt(12)->transparent);
    EXPECT_EQ(ImageFilterAt(0), nullptr);
    const std::string wildcard = ImageFilterWildcard();
    // rfind from position 0 can match only at the very start, so this checks that the one-bit BMP,
    // filter 1, comes first in the list.
    EXPECT_EQ(wildcard.rfind("モノクロ BITMAPファイル(*.bmp)|*.bmp|", 0), 0u);
    EXPECT_NE(wildcard.find("透過TIFFファイル(*.tiff)|*.tiff"), std::string::npos);
}

}  // namespace
}  // namespace tessaro
