// The text rules of search: normalisation, the case rule, character-aware matching and
// replacing, hit lines and reading an object id back from one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/ObjectTextDraw.h"
#include "search/SearchEngine.h"
#include "search/SearchText.h"
#include "SearchFixtures.h"

namespace tessaro {
namespace {

using test::Sj;

struct MatchCase {
    const char* text;    // UTF-8
    const char* phrase;  // UTF-8
    bool matchCase;
    bool hit;
};

// Whether the search lists a one-object document holding `text` for `phrase`. A dictionary
// pass, which keeps its prepared texts and filters them by their byte pairs, must agree.
bool SearchHits(const std::string& textCp932, const std::string& phraseCp932, bool matchCase) {
    auto doc = test::NewSearchDocument();
    test::AddText(*doc, textCp932);
    const MatchOptions options{kScopeAllPages, matchCase};
    const bool listed = SearchDocument(*doc, phraseCp932, options).hits == 1;
    const bool applied = ApplyDictionary(*doc, {{phraseCp932, phraseCp932}}, false, options).hits == 1;
    EXPECT_EQ(listed, applied);
    return listed;
}

TEST(SearchText, TrailBytesAreNeverLettersAndTheCaseRuleMatchesTheHighlight) {
    const std::vector<MatchCase> cases = {
        // ア is 0x83 0x41: its second byte is no "A", with the case rule or without.
        {"ア", "A", false, false},
        {"ア", "a", false, false},
        {"ア", "A", true, false},
        // Lower-casing must not touch a trail byte either: ア would become ヂ (0x83 0x61).
        {"ア", "ヂ", false, false},
        {"ヂ", "ア", false, false},
        // メ is 0x83 0x81: followed by "@" it is no full-width blank (0x81 0x40).
        {"メ@", "メ@", false, true},
        {"メ@", "@", true, true},
        // Full-width letters follow the case rule like ASCII ones.
        {"ＡＢＣ", "ａｂｃ", false, true},
        {"ＡＢＣ", "ａｂｃ", true, false},
        {"ABC", "abc", false, true},
        {"ABC", "abc", true, false},
        {"abc", "ABC", false, true},
        // Blanks of the text are ignored, blanks of the phrase never match.
        {"a b\tc　d", "abcd", false, true},
        {"a b", "a b", false, false},
        {"a　b", "a　b", false, false},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.phrase + (c.matchCase ? " exact" : " any case"));
        const std::string text = Sj(c.text);
        const std::string phrase = Sj(c.phrase);
        EXPECT_EQ(SearchHits(text, phrase, c.matchCase), c.hit);
        // The canvas highlights exactly the texts the search lists.
        EXPECT_EQ(LineHoldsSearchPhrase(text, phrase, c.matchCase), c.hit);
    }
    // A phrase ending in a lone lead byte never takes the first half of a character.
    EXPECT_FALSE(SearchHits(Sj("ア"), "\x83", true));
    EXPECT_TRUE(SearchHits("a\x83", "\x83", true));
}

TEST(SearchText, NormalisationKeepsWholeCharacters) {
    EXPECT_EQ(NormaliseSearchText(Sj("メ@")), Sj("メ@"));
    EXPECT_EQ(NormaliseSearchText(Sj("a　b c\r\nd\te")), "abcde");
    // A lead byte at the end stays.
    EXPECT_EQ(NormaliseSearchText(std::string("a \x83", 3)), std::string("a\x83", 2));
}

TEST(SearchText, ReplaceIsExactLeftToRightAndCharacterAware) {
    std::string t = "aaaa";
    EXPECT_EQ(ReplaceAllOccurrences(t, "aa", "b"), 2u);
    EXPECT_EQ(t, "bb");
    t = Sj("アA");  // the trail byte of ア is 0x41
    EXPECT_EQ(ReplaceAllOccurrences(t, "A", "x"), 1u);
    EXPECT_EQ(t, Sj("アx"));
    t = "ABC";
    EXPECT_EQ(ReplaceAllOccurrences(t, "abc", "x"), 0u);
    EXPECT_EQ(t, "ABC");
    t = "abc";
    EXPECT_EQ(ReplaceAllOccurrences(t, "", "x"), 0u);
    EXPECT_EQ(t, "abc");
}

TEST(SearchText, HitLinesAreCutWithoutSplittingACharacterAndNameTheirObject) {
    const std::string ascii(150, 'x');
    EXPECT_EQ(SearchHitLine(ascii, 7), std::string(100, 'x') + "(7)");
    // 99 single bytes and a double-byte character across the 100th byte: 99 bytes are kept.
    const std::string split = std::string(99, 'x') + Sj("ア") + "yz";
    EXPECT_EQ(SearchHitLine(split, 8), std::string(99, 'x') + "(8)");
    // Line breaks stay.
    EXPECT_EQ(SearchHitLine("a\r\nb", 9), "a\r\nb(9)");

    EXPECT_EQ(ObjectIdOfHitLine("f(x)=1(17)"), 17);
    EXPECT_EQ(ObjectIdOfHitLine(SearchHitLine("f(x)=1", 17)), 17);
    EXPECT_EQ(ObjectIdOfHitLine("no id"), std::nullopt);
    EXPECT_EQ(ObjectIdOfHitLine("open(12"), std::nullopt);
    EXPECT_EQ(ObjectIdOfHitLine("word(abc)"), std::nullopt);
}

}  // namespace
}  // namespace tessaro
