// The image codecs: every writer checked by an independent reader (ImageMagick, run as a
// subprocess on a temporary file), our readers checked against it on foreign files, the BMP
// layout facts, the colour reduction, and hostile input refused without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/BmpCodec.h"
#include "platform/ColorQuantizer.h"
#include "platform/ImageCodec.h"
#include "support/PeakMemory.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// ---- helpers ---------------------------------------------------------------------------------

std::string Run(const std::string& command) {
    // Collects the command's whole standard output. Appending by count instead of as a C string
    // keeps zero bytes, which raw pixel data is full of. If the pipe cannot be opened the result
    // is empty, so callers notice a failed command by the missing output.
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Owns one fresh directory for the length of a test: created in the constructor, removed with all
// its contents in the destructor, even when an ASSERT leaves the test early.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the unique name over the six X characters in place, so the template must
        // be a modifiable string that lives until the result is copied into path_.
        std::string tmpl = (fs::temp_directory_path() / "tessaro-codec-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing on a filesystem error, which
        // inside a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Only joins the names, creating nothing, so it also serves for paths that are meant not to
    // exist.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file, so another process can read it as soon as the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    // A file that cannot be opened yields an empty vector instead of an error; tests that depend
    // on a stored file assert that the result is not empty.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// ImageMagick's view of a file: a few identify fields and its RGBA pixels.
struct Oracle {
    // Stays zero when identify prints nothing, so an unreadable file fails the size comparison
    // instead of passing by chance.
    int width = 0;
    int height = 0;
    std::string compression;
    std::string channels;  // "srgb", "srgba", "gray", ...
    std::string type;      // "Bilevel", "Palette", "TrueColor", "TrueColorAlpha", ...
    int quality = 0;
    // Four bytes per pixel in the order R, G, B, A, rows from the top, without padding.
    std::vector<std::uint8_t> rgba;

    // Asks ImageMagick twice: identify for the fields, convert for the pixels. The "[0]" suffix
    // limits both to the first frame; without it a file of several frames would run their fields
    // and pixels together.
    static Oracle Of(const std::string& path) {
        Oracle o;
        std::istringstream in(Run("identify -format '%w %h %C %[channels] %[type] %Q' '" + path +
                                  "[0]' 2>/dev/null"));
        in >> o.width >> o.height >> o.compression >> o.channels >> o.type >> o.quality;
        // Depth 8 fixes one byte per channel whatever the file holds, so the size should be width
        // * height * 4, which MaxDifference checks before it reads a pixel.
        const std::string raw = Run("convert '" + path + "[0]' -depth 8 rgba:- 2>/dev/null");
        o.rgba.assign(raw.begin(), raw.end());
        return o;
    }
    // Needs x and y inside the image, as nothing is checked here. In a picture 61 wide, pixel (7,
    // 5) starts at byte (5 * 61 + 7) * 4 = 1248. The alpha byte comes last in the data but goes
    // first into the packed value.
    std::uint32_t Pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return MakeArgb(rgba[i + 3], rgba[i], rgba[i + 1], rgba[i + 2]);
    }
};

// Largest channel difference between the oracle's pixels and ours; alpha always compared,
// colour only where the pixel is not fully transparent (readers disagree on hidden colour).
int MaxDifference(const Oracle& o, const Raster& r) {
    // A size mismatch returns 1000, more than the 255 two channels can differ by, so no tolerance
    // in these tests accepts it. Leaving here also keeps Pixel from indexing past a short or empty
    // buffer.
    if (o.width != r.width || o.height != r.height ||
        o.rgba.size() != static_cast<std::size_t>(r.width) * r.height * 4)
        return 1000;
    int worst = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const std::uint32_t a = o.Pixel(x, y), b = r.At(x, y);
            worst = std::max(worst, std::abs(int(AlphaOf(a)) - int(AlphaOf(b))));
            // Colour is skipped only when both sides are fully transparent. If just one is, the
            // alpha difference has already been counted and the colours are compared as well.
            if (AlphaOf(a) == 0 && AlphaOf(b) == 0) continue;
            worst = std::max({worst, std::abs(int(RedOf(a)) - int(RedOf(b))),
                              std::abs(int(GreenOf(a)) - int(GreenOf(b))),
                              std::abs(int(BlueOf(a)) - int(BlueOf(b)))});
        }
    return worst;
}

// An opaque picture with many colours. Both sides must be at least 2, because the ramps divide by
// w - 1 and h - 1. Blue wraps at 256 and so jumps sharply: at (40, 10) of a 61 x 37 image red is
// 40 * 255 / 60 = 170 and blue is 310 & 0xFF = 54.
Raster Gradient(int w, int h) {
    Raster r;
    MakeRaster(r, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.At(x, y) = MakeArgb(255, x * 255 / (w - 1), y * 255 / (h - 1), (x * 7 + y * 3) & 0xFF);
    return r;
}

// Like Gradient but without the wrapping blue: x + y reaches at most w + h - 2, so blue climbs
// once from 0 to 255 along the diagonal. With no sharp edges, a lossy JPEG stays within a small
// tolerance.
Raster Smooth(int w, int h) {
    Raster r;
    MakeRaster(r, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.At(x, y) = MakeArgb(255, x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2));
    return r;
}

// Blocks of the 16 standard colours: survives 4- and 8-bit writers exactly.
Raster Blocks16(int w, int h) {
    Raster r;
    MakeRaster(r, w, h);
    const auto& pal = StandardPalette16();
    // Blocks are 5 wide and 3 high; one block right adds 1 to the colour index, one block down
    // adds 3. Pixel (11, 7) gives 2 + 2 * 3 = 8. The equal neighbours give the run-length writers
    // real runs to encode.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.At(x, y) = pal[((x / 5) + (y / 3) * 3) % 16];
    return r;
}

Raster BlackWhite(int w, int h) {
    Raster r;
    MakeRaster(r, w, h);
    // Every third pixel of a row is black, and the pattern shifts by one column every two rows.
    // Two colours are all that a 1-bit file can hold, so the comparison can be exact.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.At(x, y) = ((x + y / 2) % 3 == 0) ? 0xFF000000u : 0xFFFFFFFFu;
    return r;
}

// Colours whose channels are 0 or 255: exact through 5- and 6-bit channels.
Raster Primaries(int w, int h) {
    Raster r;
    MakeRaster(r, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // k runs through 0 to 7 and each of its bits switches one channel, giving all eight
            // corner colours. At (9, 4) k is 2 + 4 = 6: no red, full green, full blue.
            const int k = (x / 4 + y) % 8;
            r.At(x, y) = MakeArgb(255, (k & 1) ? 255 : 0, (k & 2) ? 255 : 0, (k & 4) ? 255 : 0);
        }
    return r;
}

// Three-quarters opaque gradient with a transparent band and a half-transparent band.
Raster WithAlpha(int w, int h) {
    Raster r = Gradient(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The bands are cut from the top. For a height of 37, rows 0 to 8 get alpha 0, rows 9
            // to 17 get alpha 0x80 and rows 18 to 36 stay opaque. Only the alpha byte is replaced,
            // so the transparent rows still carry hidden colour.
            if (y < h / 4) r.At(x, y) &= 0x00FFFFFFu;
            else if (y < h / 2) r.At(x, y) = (r.At(x, y) & 0x00FFFFFFu) | 0x80000000u;
        }
    return r;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened to unsigned before its shift: as an int, a byte of 0x80 or more
    // moved up by 24 would reach the sign bit. The caller must make sure that at + 3 lies inside
    // the buffer.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// ---- writers against ImageMagick ----------------------------------------------------------

struct WriterCase {
    const char* name;
    ImageFormat format;
    // Passed to the encoder, and used again to work out the expected length of the BMP info block.
    EncodeOptions options;
    // Makes the test picture. It is paired with the format so that its colours survive to within
    // the case's tolerance; a many-coloured gradient in a 4-bit file could not.
    Raster (*make)(int, int);
    std::string compression;  // as identify names it
    std::string type;         // identify's %[type], empty: not checked
    int tolerance;            // largest channel difference allowed
    int bmpBits;              // the file's bit count, 0 when not a BMP
};

// Holds no state of its own; each case builds its own picture and directory, so cases can run
// alone or in any order.
class WriterRoundTrip : public ::testing::TestWithParam<WriterCase> {};

// Checks a triangle: the source picture against ImageMagick's reading of the file, and that
// reading against our decoder's. A mistake made alike by our writer and our reader would pass a
// plain round trip, but not the first comparison.
TEST_P(WriterRoundTrip, IndependentReaderSeesWhatWasWritten) {
    const WriterCase& c = GetParam();
    TempDir dir;
    const Raster raster = c.make(61, 37);  // odd sizes exercise row padding and RLE ends
    const std::string path = dir.File(std::string("out.") + ImageTypeName(c.format));
    // ASSERT instead of EXPECT, because everything below reads the file and indexes into its
    // bytes.
    ASSERT_EQ(EncodeImageFile(raster, c.format, path, c.options), CodecStatus::Ok);

    const Oracle o = Oracle::Of(path);
    EXPECT_EQ(o.width, 61);
    EXPECT_EQ(o.height, 37);
    EXPECT_EQ(o.compression, c.compression);
    // The 16-bit cases leave the type empty, so it is not compared for them.
    if (!c.type.empty()) {
        EXPECT_EQ(o.type, c.type);
    }
    EXPECT_LE(MaxDifference(o, raster), c.tolerance);

    const std::vector<std::uint8_t> bytes = ReadBytes(path);
    if (c.bmpBits) {
        // Byte 28 of a BMP is the bit count: 14 bytes of file header, then 14 into the info
        // header.
        EXPECT_EQ(Le16(bytes, 28), c.bmpBits);
        EXPECT_EQ(Le32(bytes, 2), bytes.size());  // the header's file length
        // Byte 10 says where the pixels start, which is after the 14-byte file header and the info
        // block with its palette or masks. A 24-bit file has neither, so it is 14 + 40 = 54.
        EXPECT_EQ(Le32(bytes, 10), 14u + BmpInfoBlockLength(c.bmpBits, c.options.bmpCompression));
    }
    // Our own reader agrees with the independent one.
    DecodedImage back;
    // Our reading is compared with ImageMagick's and not with the source picture, so what a lossy
    // format threw away is missing from both sides and the limit can be far tighter than
    // c.tolerance.
    ASSERT_EQ(DecodeImage(bytes.data(), bytes.size(), back), CodecStatus::Ok);
    // Readers may round the widening of 5- and 6-bit channels and the colour conversion of
    // JPEG differently.
    EXPECT_LE(MaxDifference(o, back.raster), c.format == ImageFormat::Jpeg ? 2 : c.bmpBits == 16 ? 1 : 0);
}

// Builds the options for a BMP case; the other fields keep their defaults.
EncodeOptions Bmp(int bits, BmpCompression c = BmpCompression::None) {
    EncodeOptions o;
    o.bmpBits = bits;
    o.bmpCompression = c;
    return o;
}
EncodeOptions Jpeg(int q) {
    EncodeOptions o;
    o.jpegQuality = q;
    return o;
}

// Lossless cases demand a difference of 0. The two 16-bit cases differ by picture: Primaries uses
// only 0 and 255, which narrow channels hold exactly, while Gradient needs a tolerance of 8
// because a 5-bit channel moves in steps of about 255 / 31. The "Undefined" entries are the word
// expected from identify for bit-field files. The last argument names each test after its case, so
// names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Writers, WriterRoundTrip,
    ::testing::Values(
        WriterCase{"bmp1", ImageFormat::Bmp, Bmp(1), BlackWhite, "None", "Bilevel", 0, 1},
        WriterCase{"bmp4", ImageFormat::Bmp, Bmp(4), Blocks16, "None", "Palette", 0, 4},
        WriterCase{"bmp4rle", ImageFormat::Bmp, Bmp(4, BmpCompression::Rle), Blocks16, "RLE", "Palette", 0, 4},
        WriterCase{"bmp8", ImageFormat::Bmp, Bmp(8), Blocks16, "None", "Palette", 0, 8},
        WriterCase{"bmp8rle", ImageFormat::Bmp, Bmp(8, BmpCompression::Rle), Blocks16, "RLE", "Palette", 0, 8},
        WriterCase{"bmp16", ImageFormat::Bmp, Bmp(16), Primaries, "None", "", 0, 16},
        WriterCase{"bmp16fields", ImageFormat::Bmp, Bmp(16, BmpCompression::BitFields), Gradient, "Undefined", "", 8, 16},
        WriterCase{"bmp24", ImageFormat::Bmp, Bmp(24), Gradient, "None", "TrueColor", 0, 24},
        WriterCase{"bmp32", ImageFormat::Bmp, Bmp(32), WithAlpha, "None", "TrueColorAlpha", 0, 32},
        WriterCase{"bmp32fields", ImageFormat::Bmp, Bmp(32, BmpCompression::BitFields), Gradient, "Undefined", "TrueColor", 0, 32},
        WriterCase{"png", ImageFormat::Png, {}, Gradient, "Zip", "TrueColor", 0, 0},
        WriterCase{"pngAlpha", ImageFormat::Png, {}, WithAlpha, "Zip", "TrueColorAlpha", 0, 0},
        WriterCase{"gif", ImageFormat::Gif, {}, Blocks16, "LZW", "Palette", 0, 0},
        WriterCase{"tiff", ImageFormat::Tiff, {}, Gradient, "LZW", "TrueColor", 0, 0},
        WriterCase{"tiffAlpha", ImageFormat::Tiff, {}, WithAlpha, "LZW", "TrueColorAlpha", 0, 0},
        WriterCase{"jpeg", ImageFormat::Jpeg, Jpeg(100), Smooth, "JPEG", "TrueColor", 12, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A JPEG stores no quality number. ImageMagick estimates it from the quantisation tables, so
// getting the same number back shows that the option shaped those tables.
TEST(JpegWriter, QualityReachesTheFile) {
    TempDir dir;
    for (const int q : {30, 75, 100}) {
        const std::string path = dir.File("q" + std::to_string(q) + ".jpeg");
        ASSERT_EQ(EncodeImageFile(Gradient(64, 64), ImageFormat::Jpeg, path, Jpeg(q)), CodecStatus::Ok);
        EXPECT_EQ(Oracle::Of(path).quality, q);
    }
}

TEST(GifWriter, TransparentPixelsShareOneIndexNamedInTheControlExtension) {
    TempDir dir;
    Raster r = Blocks16(40, 20);
    // Row 5 is made transparent with a white colour underneath. White may also occur as an opaque
    // colour in the blocks, so the writer has to keep the two apart by index.
    for (int x = 0; x < 40; ++x) r.At(x, 5) = 0x00FFFFFFu;  // a transparent white row
    std::vector<std::uint8_t> gif;
    ASSERT_EQ(EncodeGif(r, gif), CodecStatus::Ok);
    // The top bit of byte 10 says that a global colour table follows the 13 bytes of header and
    // screen descriptor. The offsets below hold only if it does.
    ASSERT_TRUE(gif[10] & 0x80);
    // The low three bits hold n for a table of 2 << n entries. With n = 4 that is 32 entries of
    // three bytes, and the next block starts at 13 + 96 = 109.
    const std::size_t entries = std::size_t{2} << (gif[10] & 7);
    const std::size_t g = 13 + 3 * entries;
    // The control extension takes eight bytes from g, so this guards all the reads that follow.
    ASSERT_GT(gif.size(), g + 8);
    // 0x21 0xF9 introduces a graphic control extension and 4 is the length of its data. Bit 0 of
    // the next byte says that a transparent index is given, and the index itself follows the two
    // delay bytes, at g + 6.
    EXPECT_EQ(gif[g], 0x21);
    EXPECT_EQ(gif[g + 1], 0xF9);
    EXPECT_EQ(gif[g + 2], 4);
    EXPECT_EQ(gif[g + 3] & 1, 1);
    const int index = gif[g + 6];
    // The transparent entry keeps the colour of the transparent pixels.
    EXPECT_EQ(gif[13 + 3 * index], 255);
    EXPECT_EQ(gif[14 + 3 * index], 255);
    EXPECT_EQ(gif[15 + 3 * index], 255);

    const std::string path = dir.File("t.gif");
    WriteBytes(path, gif);
    const Oracle o = Oracle::Of(path);
    // Two neighbours in the same column: (7, 5) lies in the transparent row, (7, 6) just below it
    // must stay opaque.
    EXPECT_EQ(AlphaOf(o.Pixel(7, 5)), 0u);
    EXPECT_EQ(AlphaOf(o.Pixel(7, 6)), 255u);
    EXPECT_EQ(MaxDifference(o, r), 0);
}

TEST(GifWriter, OpaqueImageStillCarriesTheExtensionWithTheFlagClear) {
    std::vector<std::uint8_t> gif;
    ASSERT_EQ(EncodeGif(Primaries(9, 9), gif), CodecStatus::Ok);
    // The same offset computation as in the test above: the extension is expected directly after
    // the colour table.
    const std::size_t g = 13 + 3 * (std::size_t{2} << (gif[10] & 7));
    EXPECT_EQ(gif[g], 0x21);
    EXPECT_EQ(gif[g + 1], 0xF9);
    EXPECT_EQ(gif[g + 3] & 1, 0);
}

TEST(PngWriter, AlphaChannelCanBeForcedOnAnOpaqueImage) {
    TempDir dir;
    EncodeOptions o;
    // The picture is fully opaque, so only this option can account for the alpha channel that
    // identify must report.
    o.alphaChannel = true;
    const std::string path = dir.File("a.png");
    ASSERT_EQ(EncodeImageFile(Gradient(8, 8), ImageFormat::Png, path, o), CodecStatus::Ok);
    EXPECT_EQ(Oracle::Of(path).channels, "srgba");
}

// An image of several pieces, its rows handed in out of order by four threads in bands that
// cross the pieces' edges or are whole pieces, is the very file the rows in order give, and
// another reader sees every pixel (keyed transparency included) of every piece. Rows given
// twice are refused.
TEST(PngWriter, RowsFromSeveralThreadsInAnyOrderGiveTheSameFile) {
    constexpr int kWidth = 1500;
    // The number of rows in a piece depends on the width, so it is asked for instead of being
    // written down here.
    const int pieceRows = PngPieceRows(kWidth);
    // Two whole pieces and a third of only 40 rows, so the shorter last piece is covered too.
    const int height = 2 * pieceRows + 40;
    Raster r = Gradient(kWidth, height);
    // White pixels on the first row of the second piece. White is the key colour given to the
    // writer, so transparency occurs away from the first piece and right at an edge.
    for (int x = 0; x < kWidth; x += 3) r.At(x, pieceRows) = 0xFFFFFFFFu;  // keyed out below
    const auto* pixels = reinterpret_cast<const std::uint8_t*>(r.argb.data());
    const std::size_t stride = static_cast<std::size_t>(kWidth) * 4;
    // Each run takes a new writer, because a writer remembers which rows it has been given and
    // refuses them a second time.
    auto writer = [&] {
        std::unique_ptr<ImageRowWriter> w;
        EXPECT_EQ(MakeImageRowWriter(ImageFormat::Png, kWidth, height, RowAlpha::Opaque, {}, 0xFFFFFF, w), CodecStatus::Ok);
        return w;
    };
    std::vector<std::uint8_t> inOrder, anyOrder;
    {
        auto w = writer();
        // WriteRowsAt with rows out of order is only meaningful for a writer that says it accepts
        // them.
        ASSERT_TRUE(w->TakesRowsInAnyOrder());
        ASSERT_EQ(w->WriteRows(pixels, stride, height), CodecStatus::Ok);
        ASSERT_EQ(w->Finish(inOrder), CodecStatus::Ok);
    }
    for (const int kBand : {97, pieceRows}) {
        SCOPED_TRACE("bands of " + std::to_string(kBand) + " rows");
        anyOrder.clear();
        auto w = writer();
        std::vector<int> tops;
        for (int top = 0; top < height; top += kBand) tops.push_back(top);
        // The bands are handed out from the bottom up, so the order is wrong even if one thread
        // happens to do all the work.
        std::reverse(tops.begin(), tops.end());
        // Shared by the threads as a queue position. The atomic increment gives each index to
        // exactly one thread, so no band is written twice or left out.
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                // Fetching and testing are one step: a thread takes the next index and stops when
                // it is past the end. Each thread overshoots once, which leaves the counter at
                // tops.size() + 4 and does no harm.
                for (std::size_t i; (i = next++) < tops.size();) {
                    const int top = tops[i];
                    // The last band is cut to the rows that remain. EXPECT is used because an
                    // ASSERT would only return from the lambda, not from the test.
                    EXPECT_EQ(w->WriteRowsAt(top, pixels + static_cast<std::size_t>(top) * stride, stride,
                                             std::min(kBand, height - top)),
                              CodecStatus::Ok);
                }
            });
        // Finish needs all the rows, and the threads use w, tops and next by reference, so they
        // must be joined before either the finish or the end of this loop pass.
        for (std::thread& t : threads) t.join();
        ASSERT_EQ(w->Finish(anyOrder), CodecStatus::Ok);
        EXPECT_EQ(anyOrder, inOrder);
    }
    // Repeated rows are tried in two states: after a complete piece has been handed in, and after
    // only 5 rows of it, where the second call overlaps the first in part.
    for (const int rows : {pieceRows, 5}) {
        auto w = writer();
        ASSERT_EQ(w->WriteRowsAt(0, pixels, stride, rows), CodecStatus::Ok);
        EXPECT_EQ(w->WriteRowsAt(0, pixels, stride, pieceRows), CodecStatus::BadArgument);
    }

    TempDir dir;
    const std::string path = dir.File("pieces.png");
    WriteBytes(path, inOrder);
    // The expected picture now gets alpha 0 where the key applied. This must come after all the
    // encoding, since pixels points into the same raster and the writers need to have seen opaque
    // white.
    for (int x = 0; x < kWidth; x += 3) r.At(x, pieceRows) = 0x00FFFFFFu;
    EXPECT_EQ(MaxDifference(Oracle::Of(path), r), 0);
}

// ---- BMP layout ----------------------------------------------------------------------------

TEST(BmpWriter, RowsArePaddedToFourBytes) {
    Raster page;
    ASSERT_TRUE(MakeRaster(page, 1000, 1000, 0xFFFFFFFFu));
    std::vector<std::uint8_t> bmp;
    ASSERT_EQ(EncodeBmp(page, 24, BmpCompression::None, bmp), CodecStatus::Ok);
    // 1000 pixels of 3 bytes make 3000, already a multiple of four, so no padding is added. The
    // 1-bit row below is the case that needs it: 1000 bits are 125 bytes, padded to 128.
    EXPECT_EQ(BmpRowBytes(24, 1000), 3000u);
    EXPECT_EQ(bmp.size(), 14u + 40u + 3000000u);
    EXPECT_EQ(Le32(bmp, 14), 40u);          // info header size
    EXPECT_EQ(Le32(bmp, 34), 3000000u);     // image size
    EXPECT_EQ(Le32(bmp, 10), 54u);

    ASSERT_EQ(EncodeBmp(page, 1, BmpCompression::None, bmp), CodecStatus::Ok);
    EXPECT_EQ(BmpRowBytes(1, 1000), 128u);
    // The info block is now 48 bytes: the 40-byte header and two palette entries of four bytes.
    EXPECT_EQ(bmp.size(), 14u + 48u + 128u * 1000u);
}

TEST(BmpWriter, InfoBlockLengthsAndCompressionCodes) {
    struct Row {
        int bits;
        BmpCompression compression;
        int info;
        std::uint32_t code;
    };
    // The lengths are 40 for the header plus four bytes per palette colour (40 + 16 * 4 = 104, 40
    // + 256 * 4 = 1064) or 12 for three colour masks. The 8-bit palette is written at full length
    // although the picture has at most 16 colours.
    for (const Row& row : {Row{1, BmpCompression::None, 48, 0}, Row{4, BmpCompression::None, 104, 0},
                           Row{4, BmpCompression::Rle, 104, 2}, Row{8, BmpCompression::None, 1064, 0},
                           Row{8, BmpCompression::Rle, 1064, 1}, Row{16, BmpCompression::BitFields, 52, 3},
                           Row{24, BmpCompression::None, 40, 0}, Row{32, BmpCompression::BitFields, 52, 3}}) {
        std::vector<std::uint8_t> bmp;
        ASSERT_EQ(EncodeBmp(Blocks16(33, 7), row.bits, row.compression, bmp), CodecStatus::Ok);
        EXPECT_EQ(BmpInfoBlockLength(row.bits, row.compression), row.info) << row.bits;
        EXPECT_EQ(Le32(bmp, 10), 14u + row.info) << row.bits;
        EXPECT_EQ(Le32(bmp, 30), row.code) << row.bits;
        // Holds for the run-length files as well, where the size cannot be derived from width and
        // height and the header has to give the real compressed length.
        EXPECT_EQ(Le32(bmp, 34), bmp.size() - 14 - row.info) << row.bits;  // image size
    }
}

TEST(BmpWriter, RefusesImpossibleCombinations) {
    std::vector<std::uint8_t> bmp;
    const Raster r = Blocks16(4, 4);
    // BMP run-length coding exists only for 4 and 8 bits, and bit fields only for 16 and 32. The
    // last two calls cover an unsupported depth and a raster without pixels.
    EXPECT_EQ(EncodeBmp(r, 24, BmpCompression::Rle, bmp), CodecStatus::BadArgument);
    EXPECT_EQ(EncodeBmp(r, 8, BmpCompression::BitFields, bmp), CodecStatus::BadArgument);
    EXPECT_EQ(EncodeBmp(r, 2, BmpCompression::None, bmp), CodecStatus::BadArgument);
    EXPECT_EQ(EncodeBmp(Raster{}, 24, BmpCompression::None, bmp), CodecStatus::BadArgument);
}

TEST(BmpReader, PlainThirtyTwoBitFileWithZeroFourthBytesIsOpaque) {
    std::vector<std::uint8_t> bmp;
    Raster r = Primaries(5, 3);
    // All the pixels get a zero fourth byte. Read as alpha that would make the whole picture
    // invisible, so the reader must take it as unused and report no alpha.
    for (auto& p : r.argb) p &= 0x00FFFFFFu;  // a writer that leaves the X byte at zero
    ASSERT_EQ(EncodeBmp(r, 32, BmpCompression::None, bmp), CodecStatus::Ok);
    DecodedImage d;
    ASSERT_EQ(DecodeImage(bmp.data(), bmp.size(), d), CodecStatus::Ok);
    EXPECT_FALSE(d.info.hasAlpha);
    for (const auto p : d.raster.argb) EXPECT_EQ(AlphaOf(p), 255u);
}

// The file is put together by hand because the cursor move it tests is a choice an encoder need
// not make.
TEST(BmpReader, RleDeltaAndEarlyEndLeaveTheRestAtColourZero) {
    // 4 x 3, 8 bits RLE: bottom row "1 1", then a move of (1, 1), a run of two 2s, end of bitmap.
    std::vector<std::uint8_t> bmp = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Appends a value in little-endian order, the byte order of BMP fields.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Header length, width and height. A positive height means that the rows are stored from the
    // bottom up.
    put32(40); put32(4); put32(3);
    // Two 16-bit fields: one plane, 8 bits per pixel.
    bmp.push_back(1); bmp.push_back(0); bmp.push_back(8); bmp.push_back(0);
    // Compression 1 is 8-bit run-length coding. An image size and resolution of 0 are allowed, 3
    // is the number of palette colours present, and the last 0 counts the important ones.
    put32(1); put32(0); put32(0); put32(0); put32(3); put32(0);
    // Palette entries are stored blue, green, red, unused, so in little-endian form 0x0000FF puts
    // FF in the blue byte.
    put32(0x000000); put32(0x0000FF); put32(0x00FF00);  // black, blue, green
    const std::uint32_t offset = static_cast<std::uint32_t>(bmp.size());
    // The pixel offset can be filled in only now that the header and palette are complete: 14 + 40
    // + 3 * 4 = 66.
    for (int i = 0; i < 4; ++i) bmp[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    // In pairs: 2,1 draws two pixels of colour 1 and leaves the cursor at column 2 of the bottom
    // row. 0,2 then 1,1 moves it one right and one up, to column 3. 2,2 draws colour 2 there, with
    // just one column left in that row. 0,1 ends the bitmap with the top row untouched.
    for (std::uint8_t b : {2, 1, 0, 2, 1, 1, 2, 2, 0, 1}) bmp.push_back(b);
    DecodedImage d;
    ASSERT_EQ(DecodeImage(bmp.data(), bmp.size(), d), CodecStatus::Ok);
    // Raster rows count from the top, so the bottom row of three is y = 2.
    EXPECT_EQ(d.raster.At(0, 2), 0xFF0000FFu);  // bottom row, blue
    EXPECT_EQ(d.raster.At(1, 2), 0xFF0000FFu);
    EXPECT_EQ(d.raster.At(2, 2), 0xFF000000u);
    EXPECT_EQ(d.raster.At(3, 1), 0xFF00FF00u);  // after the move: (3,1) from the bottom
    EXPECT_EQ(d.raster.At(0, 0), 0xFF000000u);
}

// ---- readers against ImageMagick on foreign files -----------------------------------------

TEST(Readers, AgreeWithImageMagickOnForeignFiles) {
    const fs::path data = fs::path(TESSARO_TEST_DATA) / "images";
    ASSERT_TRUE(fs::exists(data));
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        // rfind with a start position of 0 can match only at the beginning, which makes it a
        // prefix test. Other files in the folder are passed over.
        if (name.rfind("foreign-", 0) != 0) continue;
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path().string());
        DecodedImage d;
        ASSERT_EQ(DecodeImage(bytes.data(), bytes.size(), d), CodecStatus::Ok);
        ImageInfo info;
        // Probing reports the size separately from decoding, so the two must agree on the same
        // bytes.
        ASSERT_EQ(ProbeImage(bytes.data(), bytes.size(), info), CodecStatus::Ok);
        EXPECT_EQ(info.width, d.raster.width);
        EXPECT_EQ(info.height, d.raster.height);
        // Readers round differently when they narrow 16-bit samples, undo premultiplied alpha
        // or convert JPEG colours.
        const int tolerance = d.info.format == ImageFormat::Jpeg ? 3 : 1;
        EXPECT_LE(MaxDifference(Oracle::Of(entry.path().string()), d.raster), tolerance);
        ++checked;
    }
    // Without a minimum count the loop would also pass if the folder had lost its files.
    EXPECT_GE(checked, 8);
}

// ---- colour reduction ------------------------------------------------------------------------

TEST(ColorQuantizer, KeepsUpTo256ColoursExactly) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 64, 4));
    // 64 * 4 is exactly 256 pixels, and red alone is different in each, so there are exactly 256
    // colours. For i = 10 the pixel is red 10, green 245, blue 370 & 0xFF = 114.
    for (int i = 0; i < 256; ++i) r.argb[i] = MakeArgb(255, i, 255 - i, (i * 37) & 0xFF);
    IndexedImage out;
    ASSERT_TRUE(QuantizeRaster(r, 256, false, out));
    ASSERT_EQ(out.palette.size(), 256u);
    for (std::size_t i = 0; i < r.argb.size(); ++i)
        ASSERT_EQ(out.palette[out.indices[i]], r.argb[i]) << i;
    // A count equal to the limit is returned as it is, so a caller can tell "exactly 256" from
    // "more than 256", which would come back as 257.
    EXPECT_EQ(CountColors(r, 256), 256);
    EXPECT_EQ(CountColors(r, 255), 256);  // over the limit: limit + 1
}

TEST(ColorQuantizer, RichImageFitsThePaletteWithSmallError) {
    const Raster r = Gradient(256, 256);
    IndexedImage out;
    ASSERT_TRUE(QuantizeRaster(r, 256, false, out));
    EXPECT_LE(out.palette.size(), 256u);
    double total = 0;
    for (std::size_t i = 0; i < r.argb.size(); ++i) {
        const std::uint32_t a = r.argb[i], b = out.palette[out.indices[i]];
        // Adds up the three channel differences of a pixel, so the limit of 30 corresponds to
        // about 10 per channel on average.
        total += std::abs(int(RedOf(a)) - int(RedOf(b))) + std::abs(int(GreenOf(a)) - int(GreenOf(b))) +
                 std::abs(int(BlueOf(a)) - int(BlueOf(b)));
    }
    EXPECT_LT(total / r.argb.size(), 30.0);  // mean of the summed channel errors
}

TEST(ColorQuantizer, TransparentPixelsTakeOneEntryWithinTheLimit) {
    Raster r = Gradient(100, 100);
    r.At(3, 3) = 0x10ABCDEFu;  // alpha below 128
    IndexedImage out;
    // The third argument asks for a transparent entry. It has to fit inside the 256, although the
    // opaque gradient alone has more colours than that.
    ASSERT_TRUE(QuantizeRaster(r, 256, true, out));
    ASSERT_LE(out.palette.size(), 256u);
    ASSERT_GE(out.transparentIndex, 0);
    EXPECT_EQ(out.indices[3 * 100 + 3], out.transparentIndex);
    // The palette entry keeps the pixel's colour but is opaque; transparency is expressed by the
    // index alone.
    EXPECT_EQ(out.palette[out.transparentIndex], 0xFFABCDEFu);
    // No opaque pixel may be given the transparent index, or it would vanish from the picture. 303
    // is the position of pixel (3, 3) in a width of 100.
    for (std::size_t i = 0; i < out.indices.size(); ++i)
        if (i != 303) {
            ASSERT_NE(out.indices[i], out.transparentIndex) << i;
        }
}

// ---- hostile input ---------------------------------------------------------------------------

std::vector<std::uint8_t> Encoded(ImageFormat f, const Raster& r, EncodeOptions o = {}) {
    // Encodes a picture as raw material for the damaged files below. A failure is recorded here,
    // but the possibly empty bytes are still returned.
    std::vector<std::uint8_t> out;
    EXPECT_EQ(EncodeImage(r, f, out, o), CodecStatus::Ok);
    return out;
}

TEST(Readers, TruncatedFilesAreReportedDamaged) {
    const Raster r = Gradient(40, 30);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> files = {
        {"bmp24", Encoded(ImageFormat::Bmp, r)},
        {"bmp8rle", Encoded(ImageFormat::Bmp, Blocks16(40, 30), Bmp(8, BmpCompression::Rle))},
        {"jpeg", Encoded(ImageFormat::Jpeg, r)},
        {"png", Encoded(ImageFormat::Png, r)},
        {"gif", Encoded(ImageFormat::Gif, r)},
        {"tiff", Encoded(ImageFormat::Tiff, r)},
    };
    for (const auto& [name, bytes] : files) {
        // Three depths of damage: half of the file, which normally falls within the pixel data; 40
        // bytes, which for a BMP ends inside the 54 bytes of headers; and 9 bytes, barely past a
        // PNG signature. Each file must be at least 40 bytes long for the copy to be valid.
        for (const std::size_t keep : {bytes.size() / 2, std::size_t{40}, std::size_t{9}}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
            const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + keep);
            DecodedImage d;
            d.raster.width = 77;  // must stay as it was
            const CodecStatus st = DecodeImage(cut.data(), cut.size(), d);
            // Any refusal is accepted, since different cuts may fail in different ways. What
            // matters besides is that the output raster is left alone on failure.
            EXPECT_NE(st, CodecStatus::Ok);
            EXPECT_EQ(d.raster.width, 77);
        }
    }
}

// The CRC-32 that PNG uses, computed bit by bit. It lets the tests alter a chunk and still give it
// a matching checksum.
std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

TEST(Readers, HugeDeclaredSizesAreRefusedBeforeAllocating) {
    // PNG: a valid header chunk claiming 100000 x 100000.
    std::vector<std::uint8_t> png = Encoded(ImageFormat::Png, Gradient(4, 4));
    // 100000 is 0x000186A0, written twice in PNG's big-endian order.
    const std::uint8_t dims[8] = {0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0};
    // Width and height start at byte 16: 8 bytes of signature, 4 of chunk length, 4 of chunk type.
    std::copy(dims, dims + 8, png.begin() + 16);
    // The checksum covers the chunk's type and its 13 data bytes, 17 in all from byte 12, and is
    // stored at byte 29. If it were left stale, the file could be refused for the checksum and the
    // size limit would go untested.
    const std::uint32_t crc = Crc32(&png[12], 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    // BMP: 50000 x 50000 at 24 bits.
    std::vector<std::uint8_t> bmp = Encoded(ImageFormat::Bmp, Gradient(4, 4));
    // 50000 is 0xC350, low byte first. The upper two bytes of both fields are already zero,
    // because the original sides are 4.
    bmp[18] = 0x50; bmp[19] = 0xC3; bmp[22] = 0x50; bmp[23] = 0xC3;
    // GIF: a 65535 x 65535 screen and frame.
    std::vector<std::uint8_t> gif = Encoded(ImageFormat::Gif, Primaries(4, 4));
    // Bytes 6 to 9 of a GIF are the screen's width and height, two bytes each.
    gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;
    // JPEG: the frame header says 65000 x 65000.
    std::vector<std::uint8_t> jpeg = Encoded(ImageFormat::Jpeg, Gradient(16, 16));
    // Looks for the baseline frame marker after the two-byte start marker. The bound keeps the
    // bytes patched below inside the file.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // After the marker come two bytes of length and one of precision, then height at 5 and
            // width at 7, big-endian: 0xFDE8 is 65000.
            jpeg[i + 5] = jpeg[i + 7] = 0xFD;
            jpeg[i + 6] = jpeg[i + 8] = 0xE8;
            break;
        }
    // TIFF: width and height tags rewritten to 100000.
    std::vector<std::uint8_t> tiff = Encoded(ImageFormat::Tiff, Gradient(4, 4));
    // The header's bytes 4 to 7 give the position of the first tag directory. The patch assumes a
    // little-endian file, as read by Le32 and Le16.
    const std::uint32_t ifd = Le32(tiff, 4);
    const int entries = Le16(tiff, ifd);
    for (int e = 0; e < entries; ++e) {
        // The directory starts with a two-byte count, followed by entries of 12 bytes: tag, type,
        // count and value at offsets 0, 2, 4 and 8.
        const std::size_t at = ifd + 2 + 12 * e;
        const int tag = Le16(tiff, at);
        if (tag == 256 || tag == 257) {
            // The type has to become the 32-bit one, since 100000 does not fit in 16 bits and
            // would otherwise be read as 34464.
            tiff[at + 2] = 4;  // LONG
            tiff[at + 3] = 0;
            tiff[at + 8] = 0xA0; tiff[at + 9] = 0x86; tiff[at + 10] = 1; tiff[at + 11] = 0;
        }
    }
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::vector<std::uint8_t>>>{
             {"png", png}, {"bmp", bmp}, {"gif", gif}, {"jpeg", jpeg}, {"tiff", tiff}}) {
        SCOPED_TRACE(name);
        DecodedImage d;
        EXPECT_EQ(DecodeImage(bytes.data(), bytes.size(), d), CodecStatus::TooLarge);
    }
    // A lower cap refuses an ordinary image.
    DecodeLimits small;
    // 20 * 20 is 400 pixels, above this cap but far below the sizes refused above.
    small.maxPixels = 100;
    const std::vector<std::uint8_t> ok = Encoded(ImageFormat::Png, Gradient(20, 20));
    DecodedImage d;
    EXPECT_EQ(DecodeImage(ok.data(), ok.size(), d, small), CodecStatus::TooLarge);
}

// PNG chunks as bytes: length, type, data, CRC.
std::vector<std::uint8_t> PngChunk(const char* type, const std::vector<std::uint8_t>& data,
                                   std::uint32_t declared) {
    // The length field comes from declared and not from data.size(), so a chunk can claim more
    // than it carries.
    std::vector<std::uint8_t> c = {static_cast<std::uint8_t>(declared >> 24), static_cast<std::uint8_t>(declared >> 16),
                                   static_cast<std::uint8_t>(declared >> 8), static_cast<std::uint8_t>(declared)};
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), data.begin(), data.end());
    // PNG's checksum leaves out the four length bytes, hence the start at 4. It matches even when
    // the length is false, so the length is the only thing wrong with such a chunk.
    const std::uint32_t crc = Crc32(c.data() + 4, c.size() - 4);
    for (int i = 0; i < 4; ++i) c.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
    return c;
}

// `chunk` placed right after IHDR of a small valid PNG.
std::vector<std::uint8_t> PngWith(const std::vector<std::uint8_t>& chunk) {
    std::vector<std::uint8_t> png = Encoded(ImageFormat::Png, Gradient(6, 5));
    // 33 is the end of the IHDR chunk: 8 bytes of signature, then 4 + 4 + 13 + 4 for length, type,
    // data and checksum.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

TEST(Readers, PngChunksAreCheckedAgainstTheFileBeforeLibpngSeesThem) {
    // The two files a fuzzer found: a text chunk declaring 1.0 and 1.6 GB in a file of a few
    // hundred bytes made libpng allocate and clear that much before it failed.
    for (const char* name : {"png-text-chunk-172.png", "png-text-chunk-364.png"}) {
        SCOPED_TRACE(name);
        const auto bytes =
            ReadBytes((fs::path(TESSARO_SOURCE_DIR) / "fuzz/corpus/platform_ImageCodec" / name).string());
        // A missing file would read as empty and be refused for the wrong reason.
        ASSERT_FALSE(bytes.empty());
        DecodedImage d;
        ImageInfo info;
        // Refused from the chunk lengths alone: nothing near the declared size is ever filled.
        // (Measured first, in a child, before this process has touched any memory for it.)
        const long long grown = test::PeakMemoryGrowth([&] { DecodeImage(bytes.data(), bytes.size(), d); });
        // A negative growth would slip under the upper limit without proving anything, so it is
        // ruled out first.
        EXPECT_GE(grown, 0);
        EXPECT_LT(grown, 64ll << 20);
        // Decoded once more here, because the measured call drops its status.
        EXPECT_EQ(DecodeImage(bytes.data(), bytes.size(), d), CodecStatus::Damaged);
        EXPECT_EQ(ProbeImage(bytes.data(), bytes.size(), info), CodecStatus::Damaged);
    }

    const std::vector<std::uint8_t> text(200000, 'a');
    const Raster expected = Gradient(6, 5);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        CodecStatus status;
    };
    const Case cases[] = {
        // Chunks we do not use are skipped whole, however large, when the file holds them.
        {"large text chunk", PngWith(PngChunk("tEXt", text, static_cast<std::uint32_t>(text.size()))), CodecStatus::Ok},
        {"profile and private chunk", PngWith(PngChunk("iCCP", {'x', 0, 0, 1, 2, 3}, 6)), CodecStatus::Ok},
        {"private chunk", PngWith(PngChunk("prVt", {1, 2, 3}, 3)), CodecStatus::Ok},
        // A length past the end is damage, whatever the chunk is.
        {"unknown chunk past the end", PngWith(PngChunk("zzZz", {1, 2}, 0x7FFFFF00u)), CodecStatus::Damaged},
        {"length beyond the format's limit", PngWith(PngChunk("tEXt", {1}, 0x80000001u)), CodecStatus::Damaged},
        {"type that is not letters", PngWith(PngChunk("t3Xt", {1}, 1)), CodecStatus::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedImage d;
        ASSERT_EQ(DecodeImage(c.bytes.data(), c.bytes.size(), d), c.status);
        // A skipped chunk must leave no trace: the pixels have to be those of the same picture
        // without it.
        if (c.status == CodecStatus::Ok) {
            EXPECT_EQ(d.raster.argb, expected.argb);
        }
    }
}

TEST(Readers, JpegOfManyScansMustHoldItsBlocks) {
    // A progressive file keeps all coefficients in memory; a header declaring a large image
    // over a few bytes of scans is refused before that memory is claimed.
    const std::vector<std::uint8_t> tiny = ReadBytes((fs::path(TESSARO_SOURCE_DIR) / "fuzz/corpus/platform_ImageCodec/prog.jpg").string());
    ASSERT_FALSE(tiny.empty());
    std::vector<std::uint8_t> big = tiny;
    bool patched = false;
    for (std::size_t i = 2; i + 9 < big.size(); ++i)
        if (big[i] == 0xFF && big[i + 1] == 0xC2) {  // progressive frame header: 4000 x 4000
            big[i + 5] = big[i + 7] = 0x0F;
            big[i + 6] = big[i + 8] = 0xA0;
            patched = true;
            break;
        }
    ASSERT_TRUE(patched);
    DecodedImage d;
    // Neither the 64 MB raster nor the 96 MB of coefficients is claimed.
    const long long grown = test::PeakMemoryGrowth([&] { DecodeImage(big.data(), big.size(), d); });
    EXPECT_GE(grown, 0);
    // 4000 * 4000 pixels take 64 MB at four bytes each, and 96 MB as two-byte coefficients of
    // three components. A limit of 32 MiB lies below either one.
    EXPECT_LT(grown, 32ll << 20);
    EXPECT_EQ(DecodeImage(big.data(), big.size(), d), CodecStatus::Damaged);
    // The unpatched file must still decode, which ties the refusal to the declared size and not to
    // the progressive format.
    ASSERT_EQ(DecodeImage(tiny.data(), tiny.size(), d), CodecStatus::Ok);
}

TEST(Readers, ForeignBytesAreNotAnImage) {
    const std::string text = "just some text, not a picture";
    DecodedImage d;
    ImageInfo info;
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    EXPECT_EQ(DecodeImage(p, text.size(), d), CodecStatus::Unsupported);
    EXPECT_EQ(ProbeImage(p, text.size(), info), CodecStatus::Unsupported);
    // A null pointer with length zero is a valid call and is answered like any other unrecognised
    // data.
    EXPECT_EQ(DecodeImage(nullptr, 0, d), CodecStatus::Unsupported);
}

// ---- files and conversions -------------------------------------------------------------------

TEST(Files, WriteGoesThroughTheSafeWriterAndReadsAreCapped) {
    TempDir dir;
    const std::string path = dir.File("keep.png");
    ASSERT_EQ(EncodeImageFile(Gradient(4, 4), ImageFormat::Png, path), CodecStatus::Ok);
    DecodedImage d;
    ASSERT_EQ(DecodeImageFile(path, d), CodecStatus::Ok);
    EXPECT_EQ(d.raster.argb, Gradient(4, 4).argb);
    // A folder that does not exist: nothing is written and nothing is left behind.
    EXPECT_EQ(EncodeImageFile(Gradient(4, 4), ImageFormat::Png, dir.File("missing/x.png")), CodecStatus::IoError);
    // Counts what the two writes left in the directory. Only keep.png may be there, so a leftover
    // temporary file from either write would show.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.File(""))) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    std::vector<std::uint8_t> read;
    EXPECT_EQ(ReadFileBytes(dir.File("nothing.bin"), read), CodecStatus::IoError);
    // The file exists and can be read, so a cap of 2 bytes is the only reason for the refusal.
    EXPECT_EQ(ReadFileBytes(path, read, 2), CodecStatus::TooLarge);
}

TEST(Conversions, PremultiplyRoundTripAndFlatten) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 3, 1));
    // Three cases in one row: an opaque pixel, one of alpha 0x80 with colour 200, 100, 50, and a
    // fully transparent one with hidden colour.
    r.argb = {0xFFFF8000u, 0x80C86432u, 0x00123456u};
    PixelImage img;
    ASSERT_TRUE(PixelImageFromRaster(img, r));
    const auto* px = reinterpret_cast<const std::uint32_t*>(img.pixels.data());
    EXPECT_EQ(px[0], 0xFFFF8000u);
    // Premultiplying scales by 128 / 255: 200 becomes 100, 100 becomes 50, 50 becomes 25 after
    // rounding. The transparent pixel becomes 0 altogether, so its hidden colour cannot be
    // recovered.
    EXPECT_EQ(px[1], MakeArgb(0x80, 100, 50, 25));
    EXPECT_EQ(px[2], 0u);
    Raster back;
    ASSERT_TRUE(RasterFromPixelImage(back, img));
    EXPECT_EQ(back.argb[0], 0xFFFF8000u);
    // Going back, 100 * 255 / 128 is about 199, so the rounding may cost one step. Opaque pixels
    // have to return unchanged.
    EXPECT_LE(std::abs(int(RedOf(back.argb[1])) - 200), 1);

    Raster flat = r;
    FlattenOnto(flat, 0xFFFFFFFFu);
    EXPECT_EQ(flat.argb[0], 0xFFFF8000u);
    // A fully transparent pixel takes the background exactly, whatever colour was hidden in it.
    EXPECT_EQ(flat.argb[2], 0xFFFFFFFFu);
    EXPECT_EQ(AlphaOf(flat.argb[1]), 255u);
}

TEST(Conversions, ResizeNearestKeepsExactColours) {
    const Raster r = Blocks16(20, 12);
    Raster big, small;
    ASSERT_TRUE(ResizeRaster(r, 40, 24, true, big));
    // At twice the size each source pixel covers a 2 x 2 square, so (11, 7) comes from (5, 3).
    EXPECT_EQ(big.At(11, 7), r.At(5, 3));
    ASSERT_TRUE(ResizeRaster(r, 7, 5, false, small));
    EXPECT_EQ(small.width, 7);
    EXPECT_EQ(small.height, 5);
    Raster flat;
    ASSERT_TRUE(MakeRaster(flat, 10, 10, 0xFF336699u));
    // Without the nearest mode pixels may be blended, but blending equal colours must give that
    // same colour, even when one side grows and the other shrinks.
    ASSERT_TRUE(ResizeRaster(flat, 23, 4, false, small));
    for (const auto p : small.argb) ASSERT_EQ(p, 0xFF336699u);
    EXPECT_FALSE(ResizeRaster(r, 0, 5, false, small));
}


TEST(Readers, ReducedJpegDecodeCoversTheAskedSizeAndKeepsTheColours) {
    // Four flat quadrants: a reduced decode must keep them where they are.
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 400, 240));
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            r.At(x, y) = x < 200 ? (y < 120 ? 0xFFC03020u : 0xFF2040C0u) : (y < 120 ? 0xFF20A040u : 0xFFE0E0E0u);
    std::vector<std::uint8_t> jpeg;
    ASSERT_EQ(EncodeJpeg(r, 95, jpeg), CodecStatus::Ok);
    struct Case { int minW, minH, w, h; };
    // The results are the picture at 1/8, 1/4, 1/2 or full size, and the smallest that covers both
    // asked sides is chosen. 50 x 30 is exactly 1/8; asking for 51 needs 100 x 60. Requests larger
    // than the picture give full size without enlarging, and zero or negative ones give the
    // smallest.
    const Case cases[] = {{50, 30, 50, 30}, {51, 30, 100, 60}, {100, 31, 100, 60},
                          {101, 10, 200, 120}, {201, 1, 400, 240}, {5000, 5000, 400, 240}, {0, -3, 50, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minW << " x " << c.minH);
        DecodedImage d;
        ASSERT_EQ(DecodeImageReduced(jpeg.data(), jpeg.size(), c.minW, c.minH, d), CodecStatus::Ok);
        EXPECT_EQ(d.raster.width, c.w);
        EXPECT_EQ(d.raster.height, c.h);
        // The info describes the reduced picture that was returned, not the size stored in the
        // file.
        EXPECT_EQ(d.info.width, c.w);
        // Compares all four bytes, alpha included, and allows 12 per channel for the JPEG loss.
        const auto near = [](std::uint32_t a, std::uint32_t b) {
            for (int s = 0; s < 32; s += 8)
                if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 12) return false;
            return true;
        };
        // A quarter and three quarters of each side are the middles of the top left and bottom
        // right quadrants, far from the borders where colours may bleed.
        EXPECT_TRUE(near(d.raster.At(c.w / 4, c.h / 4), 0xFFC03020u));
        EXPECT_TRUE(near(d.raster.At(c.w * 3 / 4, c.h * 3 / 4), 0xFFE0E0E0u));
    }
    // Other formats come whole; damaged and oversized JPEGs are refused as by the full decode.
    std::vector<std::uint8_t> png;
    ASSERT_EQ(EncodePng(r, png), CodecStatus::Ok);
    DecodedImage d;
    ASSERT_EQ(DecodeImageReduced(png.data(), png.size(), 10, 10, d), CodecStatus::Ok);
    EXPECT_EQ(d.raster.width, 400);
    std::vector<std::uint8_t> cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2));
    EXPECT_EQ(DecodeImageReduced(cut.data(), cut.size(), 10, 10, d), CodecStatus::Damaged);
    DecodeLimits small;
    // One pixel less than the full picture. The reduced result would fit easily, so this shows
    // that the limit applies to the size the file declares.
    small.maxPixels = 400 * 240 - 1;
    EXPECT_EQ(DecodeImageReduced(jpeg.data(), jpeg.size(), 10, 10, d, small), CodecStatus::TooLarge);
}

}  // namespace
}  // namespace tessaro
