// Image files in and out of the document, and the picture services under them: loading with
// the transparent colour found and repaired, the stored forms (JPEG, keyed 32-bit BMP),
// writing bitmaps, re-encoding, the clipboard bitmap, tinting, colour scans and picture blobs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "platform/BmpCodec.h"
#include "platform/ImageCodec.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Every test gets a fresh folder under the system temp path, with the application's temp root
// moved inside it, so runs don't share files. The helpers write inputs there and read results
// back; sink_ records the messages shown, so a test can demand one or demand silence. Colours come
// in two orders: raster pixels are 0xAARRGGBB, while colour keys and surface pixels are
// 0x00BBGGRR, so the same red reads 0xFFFF0000 in one and 0x0000FF in the other.
class ImageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // string and not a literal. The pointer it returns is into this buffer, and assigning it
        // to dir_ makes a copy that outlives the function.
        std::string tmpl = (fs::temp_directory_path() / "tessaro-imagefiles-XXXXXX").string();
        dir_ = ::mkdtemp(tmpl.data());
        // The root lies inside dir_, so whatever a test leaves there goes away with the remove_all
        // in TearDown.
        TempFolder::SetRootForTesting(dir_ + "/tmproot");
        fs::create_directories(dir_ + "/tmproot");
    }
    void TearDown() override {
        // The process folder goes first, while the root that holds it still exists. The error_code
        // overload below keeps a failed delete from throwing out of TearDown.
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }

    // Returns the full path so that a call can stand directly as the argument of a loader.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::string path = File(name);
        // The stream is a temporary that dies at the semicolon, which flushes and closes the file
        // before the path is handed on. A named stream would still be open at the return
        // statement.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // EXPECT is used here and in the other helpers that return a value, because a fatal ASSERT
    // needs a function returning void. After a failed encode the test therefore carries on with
    // whatever bytes there are.
    std::string WriteImage(const std::string& name, const Raster& r, ImageFormat f) const {
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(EncodeImage(r, f, bytes), CodecStatus::Ok);
        return Write(name, bytes);
    }
    static std::vector<std::uint8_t> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Decodes the stored bytes again, so a test sees what was really encoded. The pointer is
    // dereferenced without a check: assert that the picture is not null before calling this or
    // FormatOf.
    static Raster Decode(const PicturePtr& p) {
        DecodedImage d;
        EXPECT_EQ(DecodeImage(p->Encoded().data(), p->Encoded().size(), d), CodecStatus::Ok);
        return d.raster;
    }
    // Judges by the bytes themselves, so it shows which form the picture was stored in whatever
    // the source file was called.
    static ImageFormat FormatOf(const PicturePtr& p) {
        return DetectImageFormat(p->Encoded().data(), p->Encoded().size());
    }

    std::string dir_;
    test::ScopedRecordingSink sink_;
};

// The colour is 0xAARRGGBB, so a top byte of FF gives an opaque raster and 00 a fully transparent
// one.
Raster Filled(int w, int h, std::uint32_t argb) {
    Raster r;
    MakeRaster(r, w, h, argb);
    return r;
}

std::string Data(const std::string& name) { return std::string(TESSARO_TEST_DATA) + "/images/" + name; }

// ---- names and temporary files ----------------------------------------------------------------

TEST(ImageTypeFromExtension, NamesTheType) {
    // Besides upper and lower case and the two spellings of jpeg and tiff, the table pins the
    // edges: a dot in a folder name doesn't count as an extension, and a trailing dot or an empty
    // path gives an empty type.
    const std::pair<const char*, const char*> cases[] = {
        {"photo.JPG", "jpeg"}, {"a/b.jpeg", "jpeg"}, {"scan.tif", "tiff"}, {"x.TIFF", "tiff"},
        {"p.png", "png"},      {"g.Gif", "gif"},     {"b.bmp", "bmp"},     {"notes.txt", ""},
        {"noext", ""},         {"dir.png/file", ""}, {"trailing.", ""},    {"", ""}};
    for (const auto& [path, type] : cases) EXPECT_EQ(ImageTypeFromExtension(path), type) << path;
}

TEST_F(ImageFilesTest, TempFolderAndPrivateNames) {
    const std::string folder = GetAppTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string grade = GetAppTempFolder("Grade");
    EXPECT_EQ(grade, folder + "/Grade");
    EXPECT_TRUE(fs::is_directory(grade));
    EXPECT_TRUE(sink_.empty());

    // Two calls with the same arguments must give different paths. The call creates the file as
    // well as naming it, as the exists check below shows.
    const std::string a = MakeTempFileWithSuffix("tmp", ".bmp");
    const std::string b = MakeTempFileWithSuffix("tmp", ".bmp");
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path().string(), folder);
    EXPECT_EQ(fs::path(a).extension(), ".bmp");
    EXPECT_TRUE(fs::exists(a));
    // rfind with start position 0 can match at the very beginning and nowhere else, so a result of
    // 0 means that the name starts with TQN.
    EXPECT_EQ(fs::path(MakeTempFileName()).filename().string().rfind("TQN", 0), 0u);

    // A subfolder name that climbs out of the temp folder is refused with an empty path and a
    // message. The sink was empty up to the checks above, so the message belongs to this call.
    EXPECT_EQ(GetAppTempFolder("../escape"), "");
    EXPECT_TRUE(sink_.ShowedId(30002));
}

// ---- picture blobs ----------------------------------------------------------------------------

TEST_F(ImageFilesTest, PictureBlobsRoundTripWithTheirLength) {
    std::vector<std::uint8_t> png;
    ASSERT_EQ(EncodePng(Filled(3, 2, 0xFF102030u), png), CodecStatus::Ok);
    const PicturePtr pic = Picture::FromEncoded(png);

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // With the flag set, four length bytes, high byte first, precede the picture bytes.
    ASSERT_TRUE(WritePictureToFile(f, true, pic));
    EXPECT_FALSE(WritePictureToFile(f, true, Picture::FromEncoded({})));  // nothing to write
    EXPECT_FALSE(WritePictureToFile(f, true, nullptr));
    // The two refused writes must not leave a stray length behind, so the position is still that
    // of one record: 4 bytes plus the PNG.
    EXPECT_EQ(std::ftell(f), static_cast<long>(4 + png.size()));
    std::rewind(f);
    std::uint8_t len[4];
    ASSERT_EQ(std::fread(len, 1, 4, f), 4u);
    // The first byte is widened before its shift, since a value of 128 or more moved up 24 bits
    // would not fit a signed int. Bytes 0, 0, 1, 2 give 256 + 2 = 258.
    const std::size_t n = (std::size_t(len[0]) << 24) | (len[1] << 16) | (len[2] << 8) | len[3];
    EXPECT_EQ(n, png.size());
    std::vector<std::uint8_t> back(n);
    ASSERT_EQ(std::fread(back.data(), 1, n, f), n);
    EXPECT_EQ(back, png);
    std::fclose(f);

    std::vector<std::uint8_t> blob;
    // Without the flag the blob is the bare picture bytes, with no length in front.
    ASSERT_TRUE(AppendPictureBytes(blob, false, pic));
    EXPECT_EQ(blob, png);
    EXPECT_EQ(GetPictureDataSize(pic), png.size());
    EXPECT_EQ(GetPictureDataSize(nullptr), 0u);
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
    EXPECT_EQ(PictureFromBytes(junk.data(), junk.size()), nullptr);
}

TEST_F(ImageFilesTest, LoadPictureFileKeepsTheBytesAndMeasures) {
    const std::string path = WriteImage("p.gif", Filled(17, 9, 0xFF00FF00u), ImageFormat::Gif);
    // Starting at -1 makes it visible that both sizes are written.
    int w = -1, h = -1;
    const PicturePtr pic = LoadPictureFile(path, &w, &h);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->Encoded(), Read(path));
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 9);
    const PictureSize size = GetPictureSizePixels(pic);
    EXPECT_EQ(size.width, 17);
    EXPECT_EQ(GetPictureSizePixels(nullptr).width, 0);
    // A failed load sets the size to 0 instead of leaving the 17 of the previous load, and stays
    // silent.
    EXPECT_EQ(LoadPictureFile(File("missing.png"), &w, &h), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(sink_.empty());
}

// ---- loading with the transparent colour -----------------------------------------------------

TEST_F(ImageFilesTest, OpaqueImageIsKeptAsJpegOfTheSameSize) {
    const std::string path = WriteImage("opaque.png", Filled(30, 20, 0xFF336699u), ImageFormat::Png);
    int w = 0, h = 0;
    // -1 stands for no transparent colour. An opaque image leaves it so, and with nothing to key
    // out the picture can be stored as JPEG, which has no alpha.
    std::int32_t key = -1;
    const PicturePtr pic = LoadImageAsPicture(path, "png", &w, &h, &key);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(FormatOf(pic), ImageFormat::Jpeg);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(key, -1);
    EXPECT_EQ(pic->Width(), 30);
}

TEST_F(ImageFilesTest, JpegFileIsKeptAsItIs) {
    const std::string path = WriteImage("photo.jpg", Filled(8, 8, 0xFF808080u), ImageFormat::Jpeg);
    std::int32_t key = 0x123456;  // the node's colour passes through untouched
    int w = 0, h = 0;
    const PicturePtr pic = LoadImageAsPicture(path, ImageTypeFromExtension(path), &w, &h, &key);
    ASSERT_NE(pic, nullptr);
    // Comparing whole files proves that the JPEG was not decoded and encoded again, which would
    // lose quality a second time.
    EXPECT_EQ(pic->Encoded(), Read(path));
    EXPECT_EQ(w, 8);
    EXPECT_EQ(key, 0x123456);
}

TEST_F(ImageFilesTest, WhiteKeyFromTheFirstTransparentPixelNudgesOpaqueWhite) {
    Raster r = Filled(4, 2, 0xFFFFFFFFu);  // opaque white ...
    r.At(1, 0) = 0x00FFFFFFu;               // ... and a transparent white pixel
    r.At(2, 0) = 0xFF102030u;
    const std::string path = WriteImage("white.png", r, ImageFormat::Png);
    // The key is already white here, so a 16-bit screen, which moves other keys to white, must
    // give the same result as a 32-bit one.
    for (const int screen : {32, 16}) {
        SCOPED_TRACE(screen);
        std::int32_t key = -1;
        const PicturePtr pic = LoadImageAsPicture(path, "png", nullptr, nullptr, &key, screen);
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(key, 0xFFFFFF);
        EXPECT_EQ(FormatOf(pic), ImageFormat::Bmp);
        // Offset 28 of a BMP file is the low byte of its bit count: 14 bytes of file header, then
        // 14 into the info header.
        EXPECT_EQ(pic->Encoded()[28], 32);  // a 32-bit bitmap
        const Raster back = Decode(pic);
        // An opaque pixel of exactly the key colour would vanish wherever the key is drawn as
        // transparent, so it is moved slightly off: green 0xFF - 8 = 0xF7.
        EXPECT_EQ(back.At(0, 0), 0xFFFFF7FFu);  // green lowered by 8
        EXPECT_EQ(back.At(1, 0), 0x00FFFFFFu);  // the key, marked in the fourth byte
        EXPECT_EQ(back.At(2, 0), 0xFF102030u);
    }
}

TEST_F(ImageFilesTest, HalfTransparentPixelIsBlendedWithTheKey) {
    Raster r = Filled(3, 1, 0xFF00FF00u);
    r.At(0, 0) = 0x00000000u;  // transparent black: the key
    r.At(1, 0) = MakeArgb(128, 200, 0, 0);
    r.At(2, 0) = 0xFF000000u;  // opaque black equals the key: green raised by 8
    const std::string path = WriteImage("half.tiff", r, ImageFormat::Tiff);
    std::int32_t key = -1;
    const PicturePtr pic = LoadImageAsPicture(path, "tiff", nullptr, nullptr, &key);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(key, 0);
    const Raster back = Decode(pic);
    // The key is black and adds nothing, so the blend is 200 * 128 / 255 = 100.4, stored as 100.
    EXPECT_EQ(RedOf(back.At(1, 0)), 100u);
    // Green is already 0 and can't go down as it does for white, so the step of 8 goes upwards.
    EXPECT_EQ(back.At(2, 0), 0xFF000800u);
    EXPECT_EQ(back.At(0, 0), 0x00000000u);
}

TEST_F(ImageFilesTest, PngKeyColourReplacesTheColourOfTransparentPixels) {
    // Palette red, green, blue with alpha 255, 255, 0: blue pixels are the transparent ones.
    std::int32_t key = -1;
    int w = 0;
    const PicturePtr pic = LoadImageAsPicture(Data("key-palette-trns.png"), "png", &w, nullptr, &key);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(key, 0xFF0000);  // blue as 0x00BBGGRR
    EXPECT_EQ(w, 4);
    const Raster back = Decode(pic);
    // The same blue as the key, now in raster order, with the fourth byte at 0 to mark it
    // transparent.
    EXPECT_EQ(back.At(3, 0), 0x000000FFu);

    // RGBA without a background chunk: white becomes the key even though the transparent
    // pixel's own colour differs.
    key = -1;
    // The key was set back to -1 first, so the value found below can't be left over from the
    // palette image.
    const PicturePtr rgba = LoadImageAsPicture(Data("key-rgba-nobkgd.png"), "png", nullptr, nullptr, &key);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(key, 0xFFFFFF);
    EXPECT_EQ(Decode(rgba).At(1, 0), 0x00FFFFFFu);
}

TEST_F(ImageFilesTest, LowColourScreenMovesOtherKeysToWhite) {
    Raster r = Filled(3, 1, 0xFFFFFFFFu);
    r.At(0, 0) = 0x00FF0000u;  // transparent red: the key on a true-colour screen
    r.At(2, 0) = 0xFF0000FFu;
    const std::string path = WriteImage("red.gif", r, ImageFormat::Gif);
    std::int32_t key = -1;
    ASSERT_NE(LoadImageAsPicture(path, "gif", nullptr, nullptr, &key, 32), nullptr);
    // Red in key order: the raster's 0xFF0000 has its red byte at the top, the key has it at the
    // bottom.
    EXPECT_EQ(key, 0x0000FF);
    key = -1;
    // Moving the key to white has two consequences, checked below: the transparent pixel is
    // rewritten to white, and the opaque white beside it, harmless while the key was red, must now
    // step aside. Blue matches neither key and stays.
    const PicturePtr pic = LoadImageAsPicture(path, "gif", nullptr, nullptr, &key, 16);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(key, 0xFFFFFF);
    const Raster back = Decode(pic);
    EXPECT_EQ(back.At(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(back.At(1, 0), 0xFFFFF7FFu);
    EXPECT_EQ(back.At(2, 0), 0xFF0000FFu);
}

// Uncompressed 32-bit form, in which the fourth byte of a pixel carries the raster's alpha byte as
// it is.
std::vector<std::uint8_t> Bmp32(const Raster& r) {
    std::vector<std::uint8_t> bmp;
    EXPECT_EQ(EncodeBmp(r, 32, BmpCompression::None, bmp), CodecStatus::Ok);
    return bmp;
}

TEST_F(ImageFilesTest, BmpKeyComesFromTheFourthBytesInFileOrder) {
    Raster r = Filled(2, 2, 0xFF112233u);
    r.At(0, 0) = 0xED445566u;  // fourth byte 237, top row (last in file order)
    r.At(1, 1) = 0x00778899u;  // fourth byte 0, bottom row (first in file order)
    std::int32_t key = -1;
    ASSERT_TRUE(FindBmpTransparentColor(Write("k.bmp", Bmp32(r)), key));
    // The two marked pixels differ in colour, so the key tells which one was taken: 0x778899
    // reversed is 0x998877, while the top row's pixel would have given 0x665544.
    EXPECT_EQ(key, 0x998877);

    // Loaded, the bitmap keeps its pixels as they are.
    key = -1;
    const PicturePtr pic = LoadImageAsPicture(File("k.bmp"), "bmp", nullptr, nullptr, &key);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(key, 0x998877);
    // Fourth byte 237 comes back as it was, neither blended with the key nor rounded to 0 or 255.
    EXPECT_EQ(Decode(pic).At(0, 0), 0xED445566u);

    // Fourth bytes all zero: the file does not use them, so nothing is keyed out.
    Raster plain = Filled(2, 2, 0x00112233u);
    key = -1;
    // The return value says that the file could be read, not that a key was found. Here the scan
    // succeeds and the key stays -1, so callers must look at both.
    ASSERT_TRUE(FindBmpTransparentColor(Write("plain.bmp", Bmp32(plain)), key));
    EXPECT_EQ(key, -1);
    const PicturePtr opaque = LoadImageAsPicture(File("plain.bmp"), "bmp", nullptr, nullptr, &key);
    ASSERT_NE(opaque, nullptr);
    // With no key the bitmap takes the same way as an opaque PNG and ends up as JPEG.
    EXPECT_EQ(FormatOf(opaque), ImageFormat::Jpeg);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(ImageFilesTest, BmpCheckReportsEachFailingStep) {
    std::vector<std::uint8_t> cut = Bmp32(Filled(50, 50, 0xFF000000u));
    // The pixels alone take 50 * 50 * 4 = 10000 bytes, so half the file still holds the complete
    // header. The check gets past the format and fails while reading data.
    cut.resize(cut.size() / 2);
    // Just the eight signature bytes of a PNG, stored under a .bmp name: the content decides, not
    // the extension.
    const std::vector<std::uint8_t> png = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    // One case for each step in the order the check takes them: opening, recognising the format,
    // reading the data.
    const std::pair<std::string, const char*> cases[] = {
        {File("none.bmp"), "ファイルオープンエラー\n"},
        {Write("png.bmp", png), "形式判別エラー\n"},
        {Write("cut.bmp", cut), "データ読込みエラー\n"},
    };
    for (const auto& [path, prefix] : cases) {
        sink_.Clear();
        std::int32_t key = -1;
        EXPECT_FALSE(FindBmpTransparentColor(path, key));
        ASSERT_EQ(sink_.count(), 1u) << prefix;
        // The text is a line naming the failed step, followed by the message shared by the three
        // failures.
        EXPECT_EQ(sink_.last().text, std::string(prefix) + MessageText(30011));
        EXPECT_EQ(key, -1);
    }
    // The truncated file is refused by the loader too.
    sink_.Clear();
    CodecStatus st = CodecStatus::Ok;
    // Uses cut.bmp, which the table above wrote, so this part depends on that setup having run.
    EXPECT_EQ(LoadImageAsPicture(File("cut.bmp"), "bmp", nullptr, nullptr, nullptr, 32, &st), nullptr);
    EXPECT_EQ(st, CodecStatus::Damaged);
}

TEST_F(ImageFilesTest, HostileFilesGiveNoPictureAndNoMessage) {
    std::vector<std::uint8_t> png;
    ASSERT_EQ(EncodePng(Filled(64, 64, 0xFF00FF00u), png), CodecStatus::Ok);
    // A PNG ends with a 12-byte IEND chunk, so cutting 20 bytes also bites into the chunk before
    // it.
    png.resize(png.size() - 20);
    CodecStatus st = CodecStatus::Ok;
    // Starts at a value the image doesn't have, so the 0 below shows that a failed load resets it.
    int w = 5;
    EXPECT_EQ(LoadImageAsPicture(Write("cut.png", png), "png", &w, nullptr, nullptr, 32, &st), nullptr);
    EXPECT_EQ(st, CodecStatus::Damaged);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(LoadImageAsPicture(Data("key-trns-past-end.png"), "png", nullptr, nullptr, nullptr, 32, &st),
              nullptr);
    EXPECT_EQ(LoadImageAsPicture(File("nothing.png"), "png", nullptr, nullptr, nullptr, 32, &st), nullptr);
    // A file that can't be opened is told apart from one with bad contents by the status alone, as
    // no message is shown for either.
    EXPECT_EQ(st, CodecStatus::IoError);
    EXPECT_TRUE(sink_.empty());
    // More alpha values than palette entries: no key, and the decoder ignores the list.
    std::int32_t key = -1;
    EXPECT_NE(LoadImageAsPicture(Data("key-trns-too-long.png"), "png", nullptr, nullptr, &key), nullptr);
    EXPECT_EQ(key, -1);
}

// ---- writing ----------------------------------------------------------------------------------

TEST_F(ImageFilesTest, SaveBitmapPlacesFlipsAndKeepsAlphaWhereNeeded) {
    Raster r = Filled(4, 3, 0xFF0000FFu);
    r.At(0, 0) = 0xFFFF0000u;
    const std::string path = File("out.png");
    // The target is 5 wide but the bitmap 4, and it is placed without stretching, so column 4
    // stays uncovered. Flipping sends row 0 to row 3 - 1 - 0 = 2. The uncovered column is why the
    // result has alpha although the bitmap is opaque.
    ASSERT_TRUE(SaveBitmapToImageFile(r, 5, 3, path, "png", 100, true));
    DecodedImage d;
    ASSERT_EQ(DecodeImageFile(path, d), CodecStatus::Ok);
    EXPECT_EQ(d.raster.width, 5);
    EXPECT_EQ(d.raster.At(0, 2), 0xFFFF0000u);  // flipped to the bottom row
    EXPECT_EQ(d.raster.At(4, 0), 0x00000000u);  // outside the bitmap: transparent
    EXPECT_TRUE(d.info.hasAlpha);

    // The upper-case type is accepted too. Target and bitmap are the same size, so nothing is
    // uncovered and no alpha is needed.
    ASSERT_TRUE(SaveBitmapToImageFile(r, 4, 3, File("out.bmp"), "BMP", 100, false));
    EXPECT_EQ(Read(File("out.bmp"))[28], 24);  // opaque: 24 bits
    EXPECT_TRUE(sink_.empty());
}

TEST_F(ImageFilesTest, SaveBitmapFailsQuietlyForUnknownTypesAndUnwritablePaths) {
    const Raster r = Filled(4, 4, 0xFF00FF00u);
    EXPECT_FALSE(SaveBitmapToImageFile(r, 4, 4, File("x.webp"), "webp", 100, false));
    // The folder doesn't exist, and saving doesn't create it.
    EXPECT_FALSE(SaveBitmapToImageFile(r, 4, 4, File("missing/x.png"), "png", 100, false));
    EXPECT_FALSE(SaveBitmapToImageFile(Raster{}, 4, 4, File("e.png"), "png", 100, false));
    EXPECT_TRUE(sink_.empty());
    // An unknown type must not leave an empty file behind.
    EXPECT_FALSE(fs::exists(File("x.webp")));
}

TEST_F(ImageFilesTest, TransparentSaveKeysOneColourInEveryFormat) {
    Raster r = Filled(6, 2, 0xFFFFFFFFu);
    r.At(1, 1) = 0xFF123456u;
    // JPEG is absent because it can't hold transparency.
    for (const char* type : {"png", "tiff", "bmp", "gif"}) {
        SCOPED_TRACE(type);
        const std::string path = File(std::string("t.") + type);
        ASSERT_TRUE(SaveBitmapToTransparentImageFile(r, 6, 2, 0xFFFFFF, path, type));
        DecodedImage d;
        ASSERT_EQ(DecodeImageFile(path, d), CodecStatus::Ok);
        EXPECT_TRUE(d.info.hasAlpha);
        // For keyed pixels just the alpha is compared; the colour kept beneath it is left open.
        // The other pixel must survive exactly, in the GIF palette as well.
        EXPECT_EQ(AlphaOf(d.raster.At(0, 0)), 0u);
        EXPECT_EQ(d.raster.At(1, 1), 0xFF123456u);
    }
    // Nothing to key out: the alpha channel is still there.
    const std::string path = File("none.png");
    ASSERT_TRUE(SaveBitmapToTransparentImageFile(r, 6, 2, 0x010203, path, "png"));
    DecodedImage d;
    ASSERT_EQ(DecodeImageFile(path, d), CodecStatus::Ok);
    EXPECT_TRUE(d.info.hasAlpha);
    EXPECT_TRUE(sink_.empty());

    // Unlike SaveBitmapToImageFile, which fails silently on a bad path, this function shows a
    // message. Callers need not add one of their own.
    EXPECT_FALSE(SaveBitmapToTransparentImageFile(r, 6, 2, 0xFFFFFF, File("no/t.png"), "png"));
    EXPECT_TRUE(sink_.ShowedId(30001));
}

TEST_F(ImageFilesTest, SurfaceOverloadsWriteWhatTheSurfaceShows) {
    ImageSurface s = ImageSurface::Create(3, 2, PixelFormat::Rgb24);
    ASSERT_TRUE(s.IsValid());
    s.Fill(0x00FF00);  // green as a colour value
    // White at one corner is the key passed below, so that pixel must turn transparent while the
    // green ones stay opaque.
    s.SetPixel(0, 0, 0xFFFFFF);
    ASSERT_TRUE(SaveBitmapToTransparentImageFile(s, 3, 2, 0xFFFFFF, File("s.png"), "png"));
    DecodedImage d;
    ASSERT_EQ(DecodeImageFile(File("s.png"), d), CodecStatus::Ok);
    EXPECT_EQ(AlphaOf(d.raster.At(0, 0)), 0u);
    EXPECT_EQ(d.raster.At(2, 1), 0xFF00FF00u);
    ASSERT_TRUE(SaveBitmapToImageFile(s, 3, 2, File("s.jpeg"), "jpeg", 90, false));
}

TEST_F(ImageFilesTest, ClipboardBitmapSavedOrReported) {
    const Raster r = Filled(5, 5, 0x00808080u);  // clipboard bitmaps carry no alpha
    // With the first argument false there is nothing to do: the call returns false and shows
    // nothing. With it true, a null bitmap counts as a failed fetch and is reported.
    EXPECT_FALSE(SaveClipboardImageToFile(false, nullptr, File("c.jpeg"), "JPEG"));
    EXPECT_TRUE(sink_.empty());

    EXPECT_FALSE(SaveClipboardImageToFile(true, nullptr, File("c.jpeg"), "JPEG"));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, std::string("クリップボードからの取得エラー\n") + MessageText(30027));

    // Cleared between steps so that a count of 1 proves one message for this call alone.
    sink_.Clear();
    EXPECT_FALSE(SaveClipboardImageToFile(true, &r, File("none/c.jpeg"), "JPEG"));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, std::string("セーブエラー\n") + MessageText(30027));

    sink_.Clear();
    ASSERT_TRUE(SaveClipboardImageToFile(true, &r, File("c.jpeg"), "JPEG"));
    DecodedImage d;
    ASSERT_EQ(DecodeImageFile(File("c.jpeg"), d), CodecStatus::Ok);
    EXPECT_EQ(d.info.format, ImageFormat::Jpeg);
    // JPEG is lossy, so grey 0x80 = 128 may come back one off. The cast keeps the subtraction
    // signed. A grey result also shows that the zero alpha of the source was not treated as
    // transparency.
    EXPECT_LE(std::abs(int(RedOf(d.raster.At(2, 2))) - 128), 1);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(ImageFilesTest, ReencodeMakesANewPictureAndLeavesTheOld) {
    Raster r = Filled(10, 10, 0xFF2040F0u);
    r.At(3, 3) = 0x00FFFFFFu;  // a keyed pixel
    std::vector<std::uint8_t> bmp;
    ASSERT_EQ(EncodeBmp(r, 32, BmpCompression::None, bmp), CodecStatus::Ok);
    const PicturePtr old = Picture::FromEncoded(bmp);

    // The last argument keeps the keyed form: true gives a 32-bit BMP, false a JPEG, as the
    // smaller copy below shows.
    const PicturePtr big = ReencodePicture(20, 20, old, true);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(FormatOf(big), ImageFormat::Bmp);
    const Raster back = Decode(big);
    // Doubling the size sends source pixel 3 to 6 and 7. A smoothing filter would mix the key with
    // its neighbours and give colours that no longer match it. Pixel 9 comes from source 4 and
    // keeps the plain colour.
    EXPECT_EQ(back.At(6, 6), 0x00FFFFFFu);  // exact key pixels, nearest neighbour
    EXPECT_EQ(back.At(7, 7), 0x00FFFFFFu);
    EXPECT_EQ(back.At(9, 9), 0xFF2040F0u);

    // 10 by 10 becomes 5 by 4, so width and height are scaled independently and the proportions
    // are not kept.
    const PicturePtr small = ReencodePicture(5, 4, old, false);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(FormatOf(small), ImageFormat::Jpeg);
    EXPECT_EQ(small->Width(), 5);
    EXPECT_EQ(small->Height(), 4);
    // Both copies were made from the same picture, whose bytes must still be those it was created
    // with.
    EXPECT_EQ(old->Encoded(), bmp);
    EXPECT_TRUE(sink_.empty());

    EXPECT_EQ(ReencodePicture(5, 5, Picture::FromEncoded({1, 2, 3}), false), nullptr);
    EXPECT_TRUE(sink_.ShowedId(30001));
}

// ---- tinting ----------------------------------------------------------------------------------

TEST(ApplyChannelGamma, RaisesOnlyTheTintedChannels) {
    // A level is divided by 255 before the power is taken, so 0 and 255 map to themselves for a
    // positive exponent and middle greys move. That is why the row holds grey, white and black.
    Raster r = Filled(3, 1, 0xFF808080u);
    r.At(1, 0) = 0xFFFFFFFFu;  // white stays
    r.At(2, 0) = 0x80000000u;  // black stays black, alpha kept
    Raster same = r;
    // A tint of zero in all channels must change nothing, checked over the whole pixel array.
    ApplyChannelGamma(same, 0, 0, 0);
    EXPECT_EQ(same.argb, r.argb);

    ApplyChannelGamma(r, 255, 0, 0);
    EXPECT_EQ(r.At(0, 0), MakeArgb(255, 211, 128, 128));
    EXPECT_EQ(r.At(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(r.At(2, 0), 0x80000000u);

    Raster g = Filled(1, 1, 0xFF808080u);
    ApplyChannelGamma(g, 0, 100, 0);  // exponent 0.6: 255 * (128/255)^0.6 = 168.1
    EXPECT_EQ(GreenOf(g.At(0, 0)), 168u);
}

TEST(ApplyChannelGamma, SurfaceOfOpaquePixels) {
    ImageSurface s = ImageSurface::Create(2, 1, PixelFormat::Rgb24);
    ASSERT_TRUE(s.IsValid());
    s.Fill(0x808080);
    s.SetPixel(1, 0, 0xFFFFFF);
    ApplyChannelGamma(s, 255, 0, 0);
    // 211 is 0xD3, the same result the raster version gives for this grey and tint.
    EXPECT_EQ(s.GetPixel(0, 0), 0x8080D3u);  // red 211 as 0x00BBGGRR
    EXPECT_EQ(s.GetPixel(1, 0), 0xFFFFFFu);
}

// ---- colour scans -----------------------------------------------------------------------------

PicturePtr PngPicture(const Raster& r) {
    std::vector<std::uint8_t> png;
    EXPECT_EQ(EncodePng(r, png), CodecStatus::Ok);
    return Picture::FromEncoded(png);
}

// Makes n different colours, for n up to 256 so that both channels stay within a byte. The second
// row repeats the first, so a scan that counted duplicates would report twice as many.
Raster Colors(int n) {
    Raster r;
    MakeRaster(r, n, 2);
    for (int i = 0; i < n; ++i) {
        r.At(i, 0) = MakeArgb(255, i, 0, 255 - i);
        r.At(i, 1) = r.At(i, 0);
    }
    return r;
}

TEST(CollectPictureColors, OverflowAtTheTwoHundredFiftySixthColour) {
    std::vector<std::int32_t> colors;
    // Starts as true so that the false below proves the scan writes it.
    bool overflow = true;
    PictureSize size;
    ASSERT_TRUE(CollectPictureColors(PngPicture(Colors(255)), colors, overflow, &size));
    EXPECT_FALSE(overflow);
    EXPECT_EQ(colors.size(), 255u);
    // Column 1 is red 1, green 0, blue 254, which in key order reads FE, 00, 01.
    EXPECT_EQ(colors[1], 0xFE0001);  // scan order, 0x00BBGGRR
    EXPECT_EQ(size.width, 255);

    colors.clear();
    ASSERT_TRUE(CollectPictureColors(PngPicture(Colors(256)), colors, overflow));
    // The call still returns true: too many colours is a result, not a failure, so callers have to
    // check the flag separately.
    EXPECT_TRUE(overflow);

    // Drawn on white: a transparent pixel counts as white.
    Raster t = Filled(2, 1, 0xFF000000u);
    t.At(1, 0) = 0x00123456u;
    colors.clear();
    ASSERT_TRUE(CollectPictureColors(PngPicture(t), colors, overflow));
    EXPECT_EQ(colors, (std::vector<std::int32_t>{0x000000, 0xFFFFFF}));
    // Two bytes that are no image make the scan itself fail, which is what the return value is
    // for.
    EXPECT_FALSE(CollectPictureColors(Picture::FromEncoded({9, 9}), colors, overflow));
}

TEST(FindNearestPictureColor, KeepsAColourThatOccursElseTakesTheNearest) {
    Raster r = Filled(3, 1, 0xFF000000u);
    r.At(0, 0) = 0xFF0A0000u;
    r.At(1, 0) = 0xFF00000Au;
    r.At(2, 0) = 0xFF646464u;
    const PicturePtr pic = PngPicture(r);
    std::int32_t c = 0x646464;
    ASSERT_TRUE(FindNearestPictureColor(pic, c));
    EXPECT_EQ(c, 0x646464);
    // The colour is both input and output. Red 10 is met first and reads 0x00000A in key order;
    // blue 10, equally far away, would read 0x0A0000, so the result shows which one won.
    c = 0x000000;  // both first pixels are 10 away: the first in scan order wins
    ASSERT_TRUE(FindNearestPictureColor(pic, c));
    EXPECT_EQ(c, 0x00000A);
}

TEST_F(ImageFilesTest, BitmapPicturesKeepTheirKeyedColours) {
    Raster r = Filled(3, 3, 0xFF445566u);
    r.At(0, 0) = 0x00FFFFFFu;
    // A transparent pixel in the raster leads to the BMP form here, which can carry the mark in
    // its fourth byte.
    const PicturePtr pic = PictureFromBitmap(r);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(FormatOf(pic), ImageFormat::Bmp);
    // The keyed pixel keeps its colour for the scans, whatever its fourth byte says.
    std::vector<std::int32_t> colors;
    bool overflow = false;
    ASSERT_TRUE(CollectPictureColors(pic, colors, overflow));
    // Scan order again: the keyed white at the top left comes first, then 0x445566 with its bytes
    // reversed, listed once for its eight pixels.
    EXPECT_EQ(colors, (std::vector<std::int32_t>{0xFFFFFF, 0x665544}));

}

}  // namespace
}  // namespace tessaro
