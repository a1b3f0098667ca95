/*
 * Checks small helpers for colours, fonts, text, time, files, points and clipboard text, mostly by
 * running tables of inputs against expected results. The tables concentrate on limits: clamping,
 * rounding, integer overflow and double-byte characters. What would vary between runs is passed in
 * by the test, such as the random generator, the current time and the function that shows a
 * folder, so results are repeatable. The folder tests share one global list, which must be cleared
 * before its contents are compared; the file size test creates and removes its own directory.
 */
#include "app/Utility.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

// Colours hold red in the low byte, then green, then blue. The amount k is subtracted from each
// channel, so a negative k lightens: 0x123456 with -0x10 gives 0x224466.
TEST(UtilityColorTest, DarkenColor) {
    struct Case {
        std::uint32_t color;
        int k;
        std::uint32_t expected;
    };
    // Grey replaces black or white only when k pushes further in that direction; k = 0 leaves
    // black alone. With INT_MIN the subtraction does not fit in an int, yet the channels must
    // still end at 255.
    const Case cases[] = {
        {0x102030, 32, 0x000010},  // red 0x30 - 32 = 0x10, green and blue clamp at 0
        {0x000000, 10, 0x808080},  // black cannot darken: middle grey
        {0x000000, -10, 0x0A0A0A},
        {0xFFFFFF, -10, 0x808080},  // white cannot lighten: middle grey
        {0xFFFFFF, 10, 0xF5F5F5},
        {0x000000, 0, 0x000000},
        {0x123456, -0x10, 0x224466},
        {0x808080, INT_MAX, 0x000000},
        {0x808080, INT_MIN, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color << " by " << std::dec << c.k);
        EXPECT_EQ(DarkenColor(c.color, c.k), c.expected);
    }
}

TEST(UtilityColorTest, RandomColorFollowsTheGeneratorSequence) {
    // The generator seeded with 1 yields 41, 18467, 6334, 26500, then 19169, 15724, 11478,
    // 29358: channels 240, 224, 200 with green pinned, then 240, 216, 200 with red pinned.
    MsvcRandom rng(1);
    // The expected channels fit 248 - 8 * (value % 8): 41 gives 240, 18467 gives 224 and 6334
    // gives 200. The fourth value modulo 3 fits the pinned channel: 26500 gives 1, green, and
    // 29358 gives 0, red. Each call uses up four values, so these two lines depend on their order.
    EXPECT_EQ(MakeRandomColor(0, rng), 0xC800F0u);
    EXPECT_EQ(MakeRandomColor(255, rng), 0xC8D8FFu);

    // Reseeding with the same id gives the same colours again.
    MsvcRandom a(4711), b(4711);
    // Two separate generators advance in step, so the order in which the arguments are evaluated
    // does not matter.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(MakeRandomColor(0, a), MakeRandomColor(0, b));
}

TEST(UtilityColorTest, RandomColorChannelsAreLightExceptThePinnedOne) {
    // Both pin values lie outside 192 to 248, so a channel equal to the pin cannot be an ordinary
    // light one.
    for (int pin : {0, 255}) {
        MsvcRandom rng(7);
        int pinned_seen[3] = {};
        for (int i = 0; i < 300; ++i) {
            const std::uint32_t c = MakeRandomColor(pin, rng);
            ASSERT_EQ(c >> 24, 0u);
            int pinned = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const int v = static_cast<int>((c >> (8 * ch)) & 0xFF);
                if (v == pin) {
                    ++pinned;
                    ++pinned_seen[ch];
                } else {
                    EXPECT_GE(v, 192);
                    EXPECT_LE(v, 248);
                    EXPECT_EQ(v % 8, 0);
                }
            }
            EXPECT_EQ(pinned, 1) << std::hex << c;
        }
        // Each channel must have been pinned at least once in 300 draws. The seed is fixed, so
        // this cannot fail by chance.
        for (int ch = 0; ch < 3; ++ch) EXPECT_GT(pinned_seen[ch], 0) << "channel " << ch;
    }
}

TEST(UtilityFontTest, MakeFontSpec) {
    struct Case {
        const char* face;
        int points;
        int dpi;
        const char* expected_face;
        int expected_height;
    };
    // The height is points * dpi / 72, rounded and negated; on Windows a negative font height
    // means character height rather than cell height. One point is raised to two first: 2 * 96 /
    // 72 = 2.67, hence -3. An empty face selects the default font.
    const Case cases[] = {
        {"", 10, 96, "Meiryo UI", -13},     // 13.33 rounds down
        {"MS Gothic", 9, 96, "MS Gothic", -12},
        {"", 11, 96, "Meiryo UI", -15},     // 14.67 rounds up
        {"", 1, 96, "Meiryo UI", -3},       // below 2 points: drawn at 2
        {"", -5, 96, "Meiryo UI", -3},
        {"", 12, 72, "Meiryo UI", -12},
        {"", 10, 300, "Meiryo UI", -42},    // a printer: 41.67
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.points << "pt at " << c.dpi);
        const FontSpec f = MakeFontSpec(c.face, c.points, false, false, false, 0, false, c.dpi);
        EXPECT_EQ(f.face, c.expected_face);
        EXPECT_EQ(f.height, c.expected_height);
        EXPECT_EQ(f.weight, 400);
    }

    // The angle goes in as degrees and comes out in tenths of a degree, so 45 becomes 450 and the
    // sign is kept.
    const FontSpec styled = MakeFontSpec("メイリオ", 10, true, true, true, 45, true);
    EXPECT_EQ(styled.face, "メイリオ");
    EXPECT_EQ(styled.weight, 700);
    EXPECT_TRUE(styled.italic);
    EXPECT_TRUE(styled.strikeout);
    EXPECT_TRUE(styled.underline);
    EXPECT_EQ(styled.escapement, 450);
    EXPECT_EQ(MakeFontSpec("", 10, false, false, false, -90, false).escapement, -900);
}

// The product needs more than 32 bits even when the quotient fits, as with three times INT_MAX. A
// zero divisor or a quotient that is too large gives -1, which a caller cannot tell from a genuine
// result of -1.
TEST(UtilityFontTest, MulDivRoundsHalvesAwayFromZeroAndFlagsFailures) {
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(3, -1, -2), 2);
    EXPECT_EQ(MulDiv(10, 96, 72), 13);
    EXPECT_EQ(MulDiv(INT_MAX, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(MulDiv(5, 1, 0), -1);
    EXPECT_EQ(MulDiv(INT_MAX, 2, 1), -1);
}

TEST(UtilityTextTest, AddThousandsSeparators) {
    // Grouping stops at nine digits; a ten-digit string comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"123", "123"},
        {"1234", "1,234"},
        {"123456", "123,456"},
        {"1234567", "1,234,567"},
        {"123456789", "123,456,789"},
        {"1234567890", "1234567890"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(AddThousandsSeparators(in), out) << in;
}

TEST(UtilityTextTest, FormatSeconds) {
    // The hours field appears only from 3600 seconds on. It does not wrap at a day and may exceed
    // two digits: 360000 / 3600 = 100.
    const std::pair<int, const char*> cases[] = {
        {0, "00:00"},       {59, "00:59"},         {61, "01:01"},
        {3599, "59:59"},    {3600, "01:00:00"},    {3661, "01:01:01"},
        {86399, "23:59:59"}, {360000, "100:00:00"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(FormatSeconds(in), out) << in;
}

TEST(UtilityTextTest, BinaryStringToInt) {
    struct Case {
        int n;
        std::string text;
        int expected;
    };
    // The first n characters are read with the highest bit first, and any character other than '1'
    // counts as 0. So "0101xx" gives 0101 = 5 for n = 4, and 010100 = 20 for n = 6. A zero or
    // negative n gives 0.
    const Case cases[] = {
        {4, "0101xx", 5},
        {6, "0101xx", 20},
        {6, "1111", 60},  // positions past the end count as 0
        {0, "1", 0},
        {-3, "111", 0},
        {3, "2a1", 1},
        {32, "1" + std::string(31, '0'), INT_MIN},
        {33, "1" + std::string(32, '0'), 0},  // shifted out above 32 bits
        {INT_MAX, "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " of " << c.text);
        EXPECT_EQ(BinaryStringToInt(c.n, c.text), c.expected);
    }
}

TEST(UtilityTextTest, StripLineBreaks) {
    EXPECT_EQ(StripLineBreaks("a\r\nb\rc\nd\n\r"), "abcd");
    EXPECT_EQ(StripLineBreaks(""), "");
    // Shift-JIS trail bytes start at 0x40, so removing 0x0D and 0x0A byte by byte cannot split a
    // double-byte character.
    EXPECT_EQ(StripLineBreaks("\x95\x5C\r\n\x82\xA0"), "\x95\x5C\x82\xA0");
}

TEST(UtilityTextTest, FindForbiddenFileNameChar) {
    // An empty result means that no forbidden character was found. The order of checking decides,
    // not the position in the name, so "a|b<c" reports "<". Lead bytes must be skipped together
    // with their trail byte, without reading past the end when the trail is missing.
    const std::pair<std::string, std::string> cases[] = {
        {"dictionary", ""},
        {"", ""},
        {"what?/now", "/"},  // "/" comes before "?" in the order of checking
        {"a|b<c", "<"},
        {"x\"y", "\""},
        {"a:b*c", ":"},
        {"back\\slash", "\\"},
        // "表" and "ソ" end in 0x5C: a trail byte, not a backslash.
        {"\x95\x5C.txt", ""},
        {"\x83\x5C\x83\x74\x83\x67", ""},
        {"\x95\x5C\\", "\\"},
        {"ab\x95", ""},  // a lead byte cut off at the end
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FindForbiddenFileNameChar(name), expected);
    }
}

TEST(UtilityTimeTest, MakeTimeOfDayKeepsTodayAndSetsTheClock) {
    std::tm base{};
    base.tm_year = 2024 - 1900;
    base.tm_mon = 2;
    base.tm_mday = 15;
    base.tm_hour = 18;
    // A value of -1 lets mktime work out daylight saving itself; 0 would claim standard time.
    base.tm_isdst = -1;
    const std::time_t now = std::mktime(&base);

    // The argument counts seconds from midnight: 3661 is 1 hour, 1 minute and 1 second. It
    // replaces the 18:00 of the base time while the date stays.
    const std::tm t = MakeTimeOfDay(3661, now);
    EXPECT_EQ(t.tm_year, 2024 - 1900);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 15);
    EXPECT_EQ(t.tm_hour, 1);
    EXPECT_EQ(t.tm_min, 1);
    EXPECT_EQ(t.tm_sec, 1);

    const std::tm u = MakeTimeOfDay(59, now);
    EXPECT_EQ(u.tm_hour, 0);
    EXPECT_EQ(u.tm_min, 0);
    EXPECT_EQ(u.tm_sec, 59);
}

TEST(UtilityFileTest, GetFileSizeByName) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "tessaro_utility_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "sized.bin";
    {
        // The enclosing block closes the stream, which flushes it; measured earlier, the file
        // could still lack buffered bytes.
        std::ofstream out(file, std::ios::binary);
        out << std::string(1234, 'x');
    }
    const std::filesystem::path empty = dir / "empty.bin";
    std::ofstream(empty, std::ios::binary).close();

    // A result of 0 is a real empty file, so failure needs the separate value -1.
    EXPECT_EQ(GetFileSizeByName(file.string()), 1234);
    EXPECT_EQ(GetFileSizeByName(empty.string()), 0);
    EXPECT_EQ(GetFileSizeByName((dir / "missing.bin").string()), -1);
    EXPECT_EQ(GetFileSizeByName(dir.string()), -1);  // a folder is not a file
    EXPECT_EQ(GetFileSizeByName(""), -1);
    std::filesystem::remove_all(dir);
}

// Plain functions have no object to record into, so both fakes append the folder they receive to
// this global.
std::vector<std::string> g_shown_folders;
bool FakeShowFolder(const std::string& folder) {
    g_shown_folders.push_back(folder);
    return true;
}
bool FailingShowFolder(const std::string& folder) {
    g_shown_folders.push_back(folder);
    return false;
}

TEST(UtilityFileTest, OpenFolderInExplorerShowsTheFolderOfThePath) {
    test::ScopedRecordingSink sink;
    g_shown_folders.clear();
    EXPECT_TRUE(OpenFolderInExplorer("/home/user/図面/a.tqn", FakeShowFolder));
    EXPECT_TRUE(OpenFolderInExplorer("/home/user/folder/", FakeShowFolder));
    EXPECT_TRUE(OpenFolderInExplorer("/a.tqn", FakeShowFolder));
    EXPECT_TRUE(OpenFolderInExplorer("a.tqn", FakeShowFolder));
    // The path is cut at its last slash. A trailing slash therefore keeps the whole folder, a file
    // in the root gives "/" rather than an empty string, and a bare name gives the current folder.
    EXPECT_EQ(g_shown_folders, (std::vector<std::string>{"/home/user/図面", "/home/user/folder",
                                                         "/", "."}));
    EXPECT_TRUE(sink.shown.empty());
}

TEST(UtilityFileTest, OpenFolderInExplorerReportsAFailedLaunch) {
    // The sink has to exist before the call so that it records the error message.
    test::ScopedRecordingSink sink;
    EXPECT_FALSE(OpenFolderInExplorer("/tmp/x.tqn", FailingShowFolder));
    // This must stop the test on failure, since the next lines index the first message.
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "エクスプローラの起動に失敗しました");
    EXPECT_EQ(sink.shown[0].type, MB_ICONERROR);
}

TEST(UtilityPointTest, ThreePointsEqual) {
    const Point p{10, 20};
    const Point q{10, 21};
    const std::vector<Point> pts{p, p, p, q, p, p};
    // The three points are consecutive, counted from the given index, and all must equal p.
    EXPECT_TRUE(ThreePointsEqual(pts, 0, p));
    EXPECT_FALSE(ThreePointsEqual(pts, 0, q));
    EXPECT_FALSE(ThreePointsEqual(pts, 1, p));  // the third is q
    EXPECT_FALSE(ThreePointsEqual(pts, 4, p));  // only two left: never read past the end
    EXPECT_FALSE(ThreePointsEqual(pts, -1, p));
    // Adding to this index would overflow an int, so the bounds check has to hold without that
    // sum.
    EXPECT_FALSE(ThreePointsEqual(pts, INT_MAX, p));
    EXPECT_FALSE(ThreePointsEqual({}, 0, p));
}

TEST(UtilityClipboardTest, MemoryClipboardText) {
    MemoryClipboardText clip;
    EXPECT_EQ(clip.Get(), "");

    clip.has_other_formats = true;
    // The second argument says whether other formats on the clipboard survive: true keeps them,
    // false drops them.
    EXPECT_TRUE(clip.Set("kept", true));
    EXPECT_TRUE(clip.has_other_formats);
    EXPECT_EQ(clip.Get(), "kept");

    EXPECT_TRUE(clip.Set("alone", false));
    EXPECT_FALSE(clip.has_other_formats);
    EXPECT_EQ(clip.Get(), "alone");

    // The text format ends at its terminator.
    EXPECT_TRUE(clip.Set(std::string("ab\0cd", 5), false));
    EXPECT_EQ(clip.Get(), "ab");

    // While locked, Set reports failure but Get returns an empty string, the same as for an empty
    // clipboard. Reading again after unlocking shows that the old text survived.
    clip.locked = true;
    EXPECT_FALSE(clip.Set("refused", false));
    EXPECT_EQ(clip.Get(), "");
    clip.locked = false;
    EXPECT_EQ(clip.Get(), "ab");  // a refused Set changed nothing
}

}  // namespace
}  // namespace tessaro
