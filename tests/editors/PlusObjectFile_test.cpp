// Plus-object bodies and .plus files: decoding, the adjustment of counts that are not a
// multiple of 3, refusals, and the round trip through export and import.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DocumentData.h"
#include "editors/PlusBlocks.h"
#include "editors/PlusCatalog.h"
#include "editors/PlusObjectFile.h"
#include "platform/ImageSurface.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

// Tests the text form of plus objects through its three ways in: catalogue entries,
// AddPlusObjectFromText and .plus files. A body is put together from Pt for the points, Fill30 for
// the 30 fill digits and Colours for the seven colours, in that order. The adding calls return 1
// or 0 and append to the document, where Last finds the newest definition; refusals and questions
// show up in the recording sink. Answers to a question must be queued before the call that asks
// it.
std::string Fill30(char d = '1') { return std::string(30, d); }
// A colour is nine digits, three components in the order blue, green, red, so the default is pure
// red. Seven of them give the 63 digits that end a body.
std::string Colours(const std::string& one = "000000255") {
    std::string s;
    for (int k = 0; k < 7; ++k) s += one;
    return s;
}
// Zero padding keeps a point at six digits: (5, 5) becomes "005005". Coordinates must stay within
// 0 to 999, as a wider number would shift the fields after it.
std::string Pt(int x, int y) {
    char b[8];
    std::snprintf(b, sizeof b, "%03d%03d", x, y);
    return b;
}

class PlusObjectFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetAppProfile(Profile::InMemory());
        // The process id keeps test programs running side by side out of each other's files;
        // within one process TearDown empties the place for the next test.
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-plus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // At least one definition must exist: with a count of 0 the index would be -1 converted to a
    // huge unsigned number. That is why callers assert a successful addition first.
    const PlusObjectDef& Last() const {
        return doc->PlusObjectDefArray[static_cast<std::size_t>(doc->DocumentHeader.PlusObjectCount - 1)];
    }

    std::filesystem::path dir_;
    std::unique_ptr<DocumentData> doc = std::make_unique<DocumentData>();
    test::ScopedRecordingSink sink;
};

TEST_F(PlusObjectFileTest, TheOneHeartEntryDecodesToItsPointsFillAndPalette) {
    // Category C, entry 03.
    const std::string_view entry = CatalogEntry(1, 2);
    ASSERT_EQ(entry.substr(0, 3), "C03");
    EXPECT_EQ(CatalogDisplayName(entry), "ハート1個");
    const std::string_view body = entry.substr(entry.find(',') + 1);
    // 3 count digits + 21 x 6 point digits + 93 for fills and colours = 222.
    EXPECT_EQ(body.size(), 222u);
    ASSERT_EQ(AddCatalogEntry(*doc, 1, nullptr, 2), 1);
    const PlusObjectDef& d = Last();
    EXPECT_EQ(d.PointCount, 21);
    EXPECT_EQ(d.Points[0], (Point{499, 998}));
    EXPECT_EQ(d.Points[18], (Point{499, 998}));
    EXPECT_EQ(d.Points[20], (Point{499, 998}));
    // Six segments of three points and the closing triple at 18 to 20 make up the 21 points, and
    // that one triple ends the only block.
    EXPECT_EQ(CountBlocks(std::span<const Point>(d.Points.data(), 21)), 1);
    // Fill numbers start at 1, so fill 2 points to Palette[1].
    EXPECT_EQ(d.BlockFill[0], 2);
    EXPECT_EQ(d.Palette[1], 0x0000FF);
    EXPECT_EQ(d.NameString(), *sjis::FromUtf8("ハート1個"));
    EXPECT_EQ(CheckPlusObjectDef(d), "");
}

TEST_F(PlusObjectFileTest, FillDigitsEightAndNineAreNoneAndColourFieldsKeepTheirLowByte) {
    // Only the first colour is replaced; dropping nine digits from the default list keeps the
    // total at 63.
    const std::string body = Pt(1, 1) + Pt(2, 2) + Pt(1, 1) + "9812345670" + std::string(20, '0') + "300000001" +
                             Colours().substr(9);
    ASSERT_EQ(AddPlusObjectFromText(*doc, nullptr, "x", 3, body), 1);
    EXPECT_EQ(Last().BlockFill[0], 0);
    EXPECT_EQ(Last().BlockFill[1], 0);
    EXPECT_EQ(Last().BlockFill[2], 1);
    EXPECT_EQ(Last().BlockFill[8], 7);
    // The fields 300, 000, 001 are blue, green and red. 300 does not fit a byte and keeps 300 -
    // 256 = 44, without being refused or held at 255.
    EXPECT_EQ(Last().Palette[0], static_cast<std::int32_t>(MakeColorRef(1, 0, 44)));  // blue 300 reads 44
}

TEST_F(PlusObjectFileTest, CountsNotAMultipleOfThreeAreCutAndClosedOnRequest) {
    // Points 3, 4, 5 equal: the cut list already ends a block, nothing is asked.
    const std::string closed = Pt(10, 10) + Pt(20, 20) + Pt(30, 10) + Pt(10, 10) + Pt(10, 10) + Pt(10, 10) + Pt(5, 5);
    ASSERT_EQ(AddPlusObjectFromText(*doc, nullptr, "a", 7, closed + Fill30() + Colours()), 1);
    // Seven points are cut to the next lower multiple of 3, which drops (5, 5).
    EXPECT_EQ(Last().PointCount, 6);
    EXPECT_TRUE(sink.empty());

    // They differ: 30041; No adds nothing, Yes closes the last block with three copies of its start.
    const std::string body = Pt(10, 10) + Pt(20, 20) + Pt(30, 10) + Pt(10, 10) + Pt(15, 15) + Pt(25, 25) + Pt(0, 0);
    sink.Answer(IDNO);
    EXPECT_EQ(AddPlusObjectFromText(*doc, nullptr, "b", 7, body + Fill30() + Colours()), 0);
    EXPECT_TRUE(sink.ShowedId(30041));
    EXPECT_EQ(doc->DocumentHeader.PlusObjectCount, 1);
    sink.Answer(IDYES);
    ASSERT_EQ(AddPlusObjectFromText(*doc, nullptr, "c", 7, body + Fill30() + Colours()), 1);
    // The cut leaves 6 points whose last three differ, and the closing triple brings them to 9.
    EXPECT_EQ(Last().PointCount, 9);
    for (int i = 6; i < 9; ++i) EXPECT_EQ(Last().Points[static_cast<std::size_t>(i)], (Point{10, 10}));
}

TEST_F(PlusObjectFileTest, CountsAndBlocksBeyondTheRecordAreRefused) {
    std::string many;
    // 31 blocks of 6 points are 186 points, a multiple of 3 and below 240, so the limit of 30
    // blocks is the only reason to refuse them.
    for (int b = 0; b < 31; ++b) many += Pt(b, 1) + Pt(b, 2) + Pt(b, 3) + Pt(b, 1) + Pt(b, 1) + Pt(b, 1);
    struct Case {
        const char* what;
        int count;
        std::string body;
    } cases[] = {{"negative", -3, ""}, {"over 240", 241, std::string(6 * 241, '1')}, {"31 blocks", 186, many}};
    // 241 would come down to 240 if it were cut to a multiple of 3 first; the refusal shows that
    // the limit applies to the count as given.
    for (const Case& c : cases) {
        sink.Clear();
        EXPECT_EQ(AddPlusObjectFromText(*doc, nullptr, "bad", c.count, c.body + Fill30() + Colours()), 0) << c.what;
        EXPECT_TRUE(sink.ShowedId(30071)) << c.what;
        // Finding the text at position 0 means that the message starts with the object's name on a
        // line of its own.
        EXPECT_EQ(sink.last().text.rfind("bad\n", 0), 0u) << c.what;
    }
    EXPECT_EQ(doc->DocumentHeader.PlusObjectCount, 0);
}

TEST_F(PlusObjectFileTest, FilesImportWithTheirNameAndRefuseWhatIsNoPlusFile) {
    // "PLUS000": a definition without points, no fills and a random light palette.
    ASSERT_EQ(ImportPlusObjectFile(*doc, Write("empty.plus", "PLUS000"), "empty"), 1);
    EXPECT_EQ(Last().PointCount, 0);
    EXPECT_EQ(Last().BlockFill[0], 0);
    const ColorRef c = static_cast<ColorRef>(Last().Palette[0]);
    // The colours are random, so the test can only ask for what makes them light: one component at
    // its full 255.
    EXPECT_TRUE(ColorRefRed(c) == 255 || ColorRefGreen(c) == 255 || ColorRefBlue(c) == 255);

    EXPECT_EQ(ImportPlusObjectFile(*doc, Write("x.plus", "PLAS000"), "x"), 0);
    EXPECT_TRUE(sink.ShowedId(30071));
    EXPECT_EQ(ImportPlusObjectFile(*doc, Write("big.plus", "PLUS240" + std::string(5000, '0')), "big"), 0);
    EXPECT_EQ(ImportPlusObjectFile(*doc, (dir_ / "missing.plus").string(), "m"), 0);
    // A file that cannot be opened has its own message, apart from 30071 for unusable contents.
    EXPECT_TRUE(sink.ShowedId(30026));
    EXPECT_EQ(doc->DocumentHeader.PlusObjectCount, 1);

    EXPECT_EQ(PlusNameFromPath("/home/u/ハート.plus"), *sjis::FromUtf8("ハート"));
    EXPECT_FALSE(PlusNameFromPath("/home/u/noext").has_value());
    // The name is what stands between the last directory separator and the extension, so a bare
    // file name yields none, just like a path without an extension.
    EXPECT_FALSE(PlusNameFromPath("name.plus").has_value());
}

TEST_F(PlusObjectFileTest, ExportThenImportGivesTheSameDefinitionBarPaletteNoneAndOddFills) {
    PlusObjectDef d;
    d.SetName("round");
    d.PointCount = 6;
    const Point pts[] = {{0, 500}, {999, 0}, {999, 999}, {0, 500}, {0, 500}, {0, 500}};
    std::copy(std::begin(pts), std::end(pts), d.Points.begin());
    d.BlockFill[0] = 3;
    d.BlockFill[1] = 12;  // outside 0..7
    // The three components differ within a colour, so swapping red and blue on either side would
    // be noticed.
    for (int k = 0; k < 7; ++k) d.Palette[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(MakeColorRef(k, 10 * k, 255 - k));
    d.Palette[6] = -1;
    const std::string path = (dir_ / "round.plus").string();
    sink.Answer(IDNO);
    ASSERT_TRUE(ExportPlusObjectFile(d, path));
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // "PLUS006" is 7 bytes, six points take 36, and fills and colours 93, 136 in total with no
    // line end.
    EXPECT_EQ(text.size(), 7u + 36u + 93u);
    EXPECT_EQ(text.substr(0, 13), "PLUS006000500");

    ASSERT_EQ(ImportPlusObjectFile(*doc, path, *PlusNameFromPath(path)), 1);
    PlusObjectDef expected = d;
    // A fill is written as one digit, so 12 cannot be kept and comes back as 0, no fill. A palette
    // entry of -1 has no text form either and returns as white.
    expected.BlockFill[1] = 0;
    expected.Palette[6] = 0xFFFFFF;
    EXPECT_EQ(Last(), expected);
}

TEST_F(PlusObjectFileTest, LongNamesAreCutOnCharacterBoundaries) {
    // 19 single bytes then a double-byte character over bytes 20 and 21: cut to 19 bytes.
    const std::string name = std::string(19, 'a') + *sjis::FromUtf8("漢") + "b";
    ASSERT_EQ(name.size(), 22u);
    // A count of 0 with an empty body is accepted, which lets the test look at the name alone.
    ASSERT_EQ(AddPlusObjectFromText(*doc, nullptr, name, 0, ""), 1);
    EXPECT_EQ(Last().NameString(), std::string(19, 'a'));
}

}  // namespace
}  // namespace tessaro
