#include "app/MultibyteText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/MathSub.h"

namespace tessaro {
namespace {

// CP932 bytes: "あ" (0x82 0xA0) and the full-width space (0x81 0x40), whose trail byte is "@".
const std::string kA = "\x82\xA0";
const std::string kWideSpace = "\x81\x40";

// A stand-in for the selected font: 10 pixels per byte, so a double-byte character is 20.
// It records what it was asked to measure, so a split character would show.
struct FakeFont {
    std::vector<std::string> measured;
    TextExtentFn Extent() {
        return [this](std::string_view s) {
            measured.emplace_back(s);
            return static_cast<int>(s.size()) * 10;
        };
    }
};

TEST(MultibyteText, GetNthMbcsChar) {
    const std::string text = "a" + kA + "b";
    struct Case { int n; std::string out; };
    const Case cases[] = {{0, "a"}, {1, kA}, {2, "b"}, {3, ""}, {4, ""}, {-1, ""}};
    for (const Case& c : cases) EXPECT_EQ(GetNthMbcsChar(text, c.n), c.out) << c.n;

    // A lead byte cut off at the end is a character of its own, never read past.
    EXPECT_EQ(GetNthMbcsChar("a\x82", 1), "\x82");
    EXPECT_EQ(GetNthMbcsChar("a\x82", 2), "");
    EXPECT_EQ(CMathSub::GetNthMbcsChar("", 0), "");
}

TEST(MultibyteText, CountWrappedLines) {
    struct Case { std::string text; int width; int lines; };
    const Case cases[] = {
        {"", 100, 1},
        {"abc", 30, 1},
        {"abcd", 30, 2},
        {kA, 15, 2},            // first character wider than the width: empty first line
        {"ab", 5, 3},           // every character too wide on its own
        {"a" + kA, 20, 2},      // the double-byte character moves whole
        {"a\nb", 20, 2},        // a line feed is measured like any character
        {"abcdefg", 20, 4},
    };
    for (const Case& c : cases) {
        FakeFont font;
        EXPECT_EQ(CountWrappedLines(font.Extent(), c.text, c.width), c.lines)
            << c.text << " @" << c.width;
    }
    FakeFont font;
    EXPECT_EQ(CountWrappedLines(font.Extent(), "ab" + kA + "c", 1000), 1);
    EXPECT_EQ(font.measured, (std::vector<std::string>{"a", "ab", "ab" + kA, "ab" + kA + "c"}));
}

TEST(MultibyteText, FitTextToWidth) {
    struct Case { std::string text; int width; int bytes; };
    const Case cases[] = {
        {"", 100, 0},
        {"abc", 30, 3},            // fits entirely
        {"abc", 29, 2},
        {"a" + kA + "b", 25, 1},   // the double-byte character would reach 30
        {"a" + kA + "b", 30, 3},
        {"abc", -1, 0},
    };
    for (const Case& c : cases) {
        FakeFont font;
        EXPECT_EQ(FitTextToWidth(font.Extent(), c.text, c.width), c.bytes)
            << c.text << " @" << c.width;
    }
}

TEST(MultibyteText, WrapTextByLengthNeverCutsACharacter) {
    struct Case { std::string text; int maxBytes; std::string out; };
    const Case cases[] = {
        {"ab" + kA, 3, "ab"},
        {"ab" + kA, 4, "ab" + kA},
        {"ab" + kA, 100, "ab" + kA},
        {"ab" + kA, 0, ""},
        {"ab" + kA, -5, ""},
        {kA + kA, 3, kA},
        {"ab\x82", 3, "ab\x82"},   // a dangling lead byte is one byte long
    };
    for (const Case& c : cases) EXPECT_EQ(WrapTextByLength(c.text, c.maxBytes), c.out) << c.maxBytes;
}

TEST(MultibyteText, GetField) {
    struct Case { std::string text; int n; std::string separator; std::string out; };
    const Case cases[] = {
        {"a@b@c", 1, "@", "a"},
        {"a@b@c", 2, "@", "b"},
        {"a@b@c", 3, "@", "c"},
        {"a@b@c", 4, "@", ""},
        {"a@b@c", 0, "@", ""},
        {"a@b@c", -1, "@", ""},
        {"@@x", 1, "@", ""},
        {"@@x", 3, "@", "x"},
        {"a@", 2, "@", ""},
        {"", 1, "@", ""},
        {"x\ty", 2, "\t", "y"},
        {"line1\nline2", 2, "\n", "line2"},
        // The full-width space ends in 0x40 but is one character: no split.
        {"a" + kWideSpace + "b@c", 1, "@", "a" + kWideSpace + "b"},
        {"a" + kWideSpace + "b@c", 2, "@", "c"},
        {kWideSpace, 2, "@", ""},
        // A longer separator is skipped whole.
        {"a::b", 2, "::", "b"},
        // An empty separator leaves the text in one piece.
        {"abc", 1, "", "abc"},
        {"abc", 2, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetField(c.text, c.n, c.separator), c.out) << c.text << " #" << c.n;
    }
}

}  // namespace
}  // namespace tessaro
