#include "platform/FontFaces.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct FaceCase {
    const char* face;
    const char* firstFamily;
};

// Every face name documents commonly carry, in English and in Japanese, lands on an installed
// family of the same kind (fixed/proportional gothic, mincho, Latin sans/serif/mono).
TEST(FontFaces, KnownFacesMapToInstalledFamilies) {
    const FaceCase cases[] = {
        {"Meiryo UI", "Noto Sans CJK JP"},   {"Meiryo", "Noto Sans CJK JP"},
        {"メイリオ", "Noto Sans CJK JP"},     {"MS Gothic", "IPAGothic"},
        {"ＭＳ ゴシック", "IPAGothic"},       {"MS PGothic", "IPAPGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},     {"MS UI Gothic", "IPAPGothic"},
        {"MS Mincho", "IPAMincho"},          {"ＭＳ 明朝", "IPAMincho"},
        {"MS PMincho", "IPAPMincho"},        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"Yu Gothic", "Noto Sans CJK JP"},   {"游ゴシック", "Noto Sans CJK JP"},
        {"Yu Mincho", "Noto Serif CJK JP"},  {"游明朝", "Noto Serif CJK JP"},
        {"Arial", "DejaVu Sans"},            {"Times New Roman", "DejaVu Serif"},
        {"Courier New", "DejaVu Sans Mono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        const FontFaceMapping m = MapFontFace(c.face);
        EXPECT_TRUE(m.known);
        EXPECT_FALSE(m.vertical);
        EXPECT_EQ(m.families.substr(0, m.families.find(',')), c.firstFamily);
        // Japanese text always finds glyphs, whatever the first family lacks.
        EXPECT_NE(m.families.find(kJapaneseFallbackFamily), std::string::npos);
    }
}

TEST(FontFaces, NameVariantsMatchTheSameEntry) {
    const std::string gothic = FontFamiliesFor("MS Gothic");
    for (const char* variant : {"ms gothic", "  MS Gothic ", "MSGothic", "ＭＳ　ゴシック", "ＭＳゴシック"})
        EXPECT_EQ(FontFamiliesFor(variant), gothic) << variant;
    // The proportional face is another entry, not a loose match of the fixed one.
    EXPECT_NE(FontFamiliesFor("MS PGothic"), gothic);
}

TEST(FontFaces, AtPrefixSelectsVerticalSetting) {
    const FontFaceMapping m = MapFontFace("@ＭＳ 明朝");
    EXPECT_TRUE(m.vertical);
    EXPECT_TRUE(m.known);
    EXPECT_EQ(m.families, FontFamiliesFor("MS Mincho"));
}

TEST(FontFaces, EmptyNameIsMeiryoUi) {
    EXPECT_EQ(FontFamiliesFor(""), FontFamiliesFor("Meiryo UI"));
    EXPECT_EQ(FontFamiliesFor("@"), FontFamiliesFor("Meiryo UI"));
}

TEST(FontFaces, UnknownNamesPassThroughWithJapaneseFallback) {
    const FontFaceMapping m = MapFontFace("IPAexGothic");
    EXPECT_FALSE(m.known);
    EXPECT_EQ(m.families, "IPAexGothic,Noto Sans CJK JP");
    // A comma would split the name into two families.
    EXPECT_EQ(FontFamiliesFor("Foo, Bar"), "Foo Bar,Noto Sans CJK JP");
    EXPECT_EQ(FontFamiliesFor(","), "Noto Sans CJK JP");
    // Naming the fallback itself does not repeat it.
    EXPECT_EQ(FontFamiliesFor("Noto Sans CJK JP"), "Noto Sans CJK JP");
    // Broken UTF-8 is carried, not a crash.
    EXPECT_FALSE(FontFamiliesFor("\xE3\x81").empty());
}

}  // namespace
}  // namespace tessaro
