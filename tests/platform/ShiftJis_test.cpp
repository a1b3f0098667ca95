#include "platform/ShiftJis.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro::sjis {
namespace {

// "あ" 0x82A0, "表" 0x955C (its trail byte is a backslash), "ｱ" 0xB1 (half-width, one byte).
const std::string kA = "\x82\xA0";
const std::string kHyo = "\x95\x5C";
const std::string kHalfA = "\xB1";

TEST(ShiftJisStepping, CharLengthAndNextChar) {
    const std::string s = "a" + kA + kHalfA + kHyo + "\x81";  // ends with a lone lead byte
    EXPECT_EQ(CharLength(s, 0), 1u);
    EXPECT_EQ(CharLength(s, 1), 2u);
    EXPECT_EQ(CharLength(s, 3), 1u);  // half-width katakana is a single byte
    EXPECT_EQ(CharLength(s, 4), 2u);
    EXPECT_EQ(CharLength(s, 6), 1u);  // lead byte with nothing after it
    EXPECT_EQ(CharLength(s, 7), 0u);
    EXPECT_EQ(CharLength(s, 100), 0u);

    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); i = NextChar(s, i)) ++count;
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(NextChar(s, 6), s.size());
    EXPECT_EQ(NextChar(s, 100), s.size());
}

TEST(ShiftJisStepping, CutBytesNeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {"ab" + kA, 3, "ab"},
        {"ab" + kA, 4, "ab" + kA},
        {"ab" + kA, 100, "ab" + kA},
        {kA + kHyo, 1, ""},
        {kA + kHyo, 3, kA},
        {kHalfA + kHalfA + kA, 2, kHalfA + kHalfA},
        {"abc", 0, ""},
        {"", 5, ""},
        {"a\x81", 2, "a\x81"},  // a dangling lead byte is one character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(CutBytes(c.text, c.max)), c.expected) << "max " << c.max;
    }
}

TEST(ShiftJisConversion, RoundTripsJapaneseAsCodePage932Does) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"ABC", "ABC"},
        {"\x93\xFA\x96\x7B\x8C\xEA", "日本語"},
        {kHyo + "\x8E\xA6", "表示"},
        {"\xB1\xB2\xB3\xDF", "ｱｲｳﾟ"},  // half-width katakana, single bytes
        {"\x87\x40", "①"},                  // NEC special character
        {"\x81\x60", "～"},                  // U+FF5E, not the wave dash
        {"\xFA\x40", "ⅰ"},                  // IBM extension
        {"\x81\xCA", "￢"},
        {"\x81\x7C", "－"},                  // glibc reads it as U+FF0D
        {"\x81\x5F", "＼"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(c.cp932), c.utf8);
        const auto back = FromUtf8(c.utf8);
        ASSERT_TRUE(back.has_value()) << c.utf8;
        EXPECT_EQ(*back, c.cp932) << c.utf8;
    }
}

TEST(ShiftJisConversion, UnicodeVariantsMapLikeCodePage932) {
    // Characters with several Unicode spellings take the code page's preferred bytes.
    EXPECT_EQ(FromUtf8("〜"), std::optional<std::string>("\x81\x60"));  // wave dash U+301C
    EXPECT_EQ(ToUtf8("\xED\x40"), "纊");                                // NEC-selected IBM extension
    EXPECT_EQ(FromUtf8("纊"), std::optional<std::string>("\xFA\x5C"));   // comes back as IBM's
    EXPECT_EQ(ToUtf8("\x87\x90"), "≒");                                // NEC duplicate of 0x81E0
    EXPECT_EQ(FromUtf8("≒"), std::optional<std::string>("\x81\xE0"));
    EXPECT_EQ(FromUtf8("−"), std::optional<std::string>("\x81\x7C"));  // minus sign U+2212
}

TEST(ShiftJisConversion, ToUtf8ReplacesBadBytesAndKeepsGoing) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"a\x81", "a\xEF\xBF\xBD"},                          // lead byte cut off at the end
        {"\x85\x40x", "\xEF\xBF\xBD" "x"},                   // unassigned pair: one replacement
        {"\x81\x20x", "\xEF\xBF\xBD x"},                     // lead byte before a non-trail byte
        {"\xFF" + kA, "\xEF\xBF\xBD" "あ"},
        {"\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToUtf8(c.cp932), c.utf8);
}

TEST(ShiftJisConversion, FromUtf8RefusesWhatCodePage932CannotHold) {
    const std::string refused[] = {
        "abc😀",            // outside the BMP
        "한국어",            // Hangul
        "a\xFF" "b",        // not UTF-8
        "\xC0\xAF",         // overlong slash
        "\xED\xA0\x80",     // surrogate
        "\xE3\x81",         // truncated sequence
    };
    for (const std::string& s : refused) EXPECT_FALSE(FromUtf8(s).has_value()) << s;
    EXPECT_EQ(FromUtf8(""), std::optional<std::string>(""));
}

TEST(ShiftJisConversion, FromUtf8LossyReplacesOnlyWhatIsMissing) {
    EXPECT_EQ(FromUtf8Lossy("図😀表.tqn"), "\x90\x7D?" + kHyo + ".tqn");
    EXPECT_EQ(FromUtf8Lossy("한a"), "?a");
    EXPECT_EQ(FromUtf8Lossy("a\xFF\xFE" "b"), "a??b");
    EXPECT_EQ(FromUtf8Lossy("ｱ①"), "\xB1\x87\x40");
}

}  // namespace
}  // namespace tessaro::sjis
