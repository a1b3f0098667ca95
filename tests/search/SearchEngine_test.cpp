// The match pass and the operations on it: listing hits, replacing, applying dictionaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/SearchEngine.h"
#include "SearchFixtures.h"

namespace tessaro {
namespace {

using test::AddText;
using test::Sj;

const MatchOptions kAnyCase{kScopeAllPages, false};

TEST(SearchEngine, ALineBreakHitsButIsNotReplaced) {
    auto doc = test::NewSearchDocument();
    AddText(*doc, "a\r\nb");
    AddText(*doc, "xaby");
    EXPECT_EQ(SearchDocument(*doc, "ab", kAnyCase).hits, 2);

    const ReplaceResult r = ReplaceInDocument(*doc, "ab", "Z", kAnyCase);
    EXPECT_EQ(r.hits, 2);
    EXPECT_EQ(r.replacements, 1);
    EXPECT_EQ(doc->ObjectArray[0].Text, "a\r\nb");
    EXPECT_EQ(doc->ObjectArray[1].Text, "xZy");

    // A hit that came from the case rule alone is counted and left as it is.
    auto upper = test::NewSearchDocument();
    AddText(*upper, "ABC");
    const ReplaceResult u = ReplaceInDocument(*upper, "abc", "x", kAnyCase);
    EXPECT_EQ(u.hits, 1);
    EXPECT_EQ(u.replacements, 0);
    EXPECT_EQ(upper->ObjectArray[0].Text, "ABC");
}

TEST(SearchEngine, ScopeAndObjectsWithoutText) {
    auto doc = test::NewSearchDocument(3);
    AddText(*doc, "cat", 0);
    AddText(*doc, "cat", 1);
    AddText(*doc, "", 1);
    AddText(*doc, "dog", 1);
    doc->DocumentHeader.CurrentPage = 1;

    const SearchResult all = SearchDocument(*doc, "cat", kAnyCase);
    EXPECT_EQ(all.searched, 3);
    EXPECT_EQ(all.hitObjects, (std::vector<int>{0, 1}));

    const SearchResult page = SearchDocument(*doc, "cat", MatchOptions{kScopeCurrentPage, false});
    EXPECT_EQ(page.searched, 2);
    EXPECT_EQ(page.hitObjects, (std::vector<int>{1}));
}

TEST(SearchEngine, APassEndsAtItsThousandthHitAfterActingOnIt) {
    auto doc = test::NewSearchDocument();
    for (int i = 0; i < 1200; ++i) AddText(*doc, "ab");
    const SearchResult s = SearchDocument(*doc, "a", kAnyCase);
    EXPECT_EQ(s.hits, 1000);
    EXPECT_EQ(s.hitObjects.size(), 1000u);
    EXPECT_TRUE(s.limitReached);

    const ReplaceResult r = ReplaceInDocument(*doc, "a", "x", kAnyCase);
    EXPECT_EQ(r.replacements, 1000);
    EXPECT_TRUE(r.limitReached);
    EXPECT_EQ(doc->ObjectArray[999].Text, "xb");
    EXPECT_EQ(doc->ObjectArray[1000].Text, "ab");

    // Exactly 999 hits stay under the limit.
    auto few = test::NewSearchDocument();
    for (int i = 0; i < 999; ++i) AddText(*few, "ab");
    EXPECT_FALSE(SearchDocument(*few, "a", kAnyCase).limitReached);
}

TEST(SearchEngine, AReplacementThatEmptiesATextLeavesNoText) {
    auto doc = test::NewSearchDocument();
    AddText(*doc, "abc");
    AddText(*doc, "abcabc d");
    const ReplaceResult r = ReplaceInDocument(*doc, "abc", "", kAnyCase);
    EXPECT_EQ(r.replacements, 3);
    EXPECT_FALSE(doc->ObjectArray[0].HasText());
    EXPECT_EQ(doc->ObjectArray[1].Text, " d");
    // The emptied object is no longer searched.
    EXPECT_EQ(SearchDocument(*doc, "d", kAnyCase).searched, 1);
}

TEST(SearchEngine, DictionaryPairsApplyInOrderWithALimitEach) {
    const std::vector<PhrasePair> chain = {{"a", "b"}, {"b", "c"}};
    auto doc = test::NewSearchDocument();
    AddText(*doc, "a");
    ReplaceResult r = ApplyDictionary(*doc, chain, false, kAnyCase);
    EXPECT_EQ(doc->ObjectArray[0].Text, "c");
    EXPECT_EQ(r.passes, 2);
    EXPECT_EQ(r.replacements, 2);

    // Reverse: after phrases are replaced by before phrases.
    // c -> b by the second pair; the first (b -> a) ran before it and found no b.
    r = ApplyDictionary(*doc, chain, true, kAnyCase);
    EXPECT_EQ(doc->ObjectArray[0].Text, "b");
    EXPECT_EQ(r.passes, 2);

    // Each pair gets its own 1,000 hits: the second pair still reaches every object.
    auto many = test::NewSearchDocument();
    for (int i = 0; i < 1500; ++i) AddText(*many, "xy");
    r = ApplyDictionary(*many, {{"x", "1"}, {"y", "2"}}, false, kAnyCase);
    EXPECT_TRUE(r.limitReached);
    EXPECT_EQ(r.replacements, 2000);
    EXPECT_EQ(many->ObjectArray[0].Text, "12");
    EXPECT_EQ(many->ObjectArray[1200].Text, "xy");

    // A pair whose phrase to search for is empty is skipped; no pair changes nothing.
    auto one = test::NewSearchDocument();
    AddText(*one, "abc");
    r = ApplyDictionary(*one, {{"", "x"}, {"b", "B"}}, false, kAnyCase);
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(one->ObjectArray[0].Text, "aBc");
    r = ApplyDictionary(*one, {}, false, kAnyCase);
    EXPECT_EQ(r.passes, 0);
    EXPECT_EQ(r.searched, 0);
}

TEST(SearchEngine, JapanesePhrasesAcrossBlanks) {
    auto doc = test::NewSearchDocument();
    AddText(*doc, Sj("東京　都庁"));
    AddText(*doc, Sj("京都府"));
    EXPECT_EQ(SearchDocument(*doc, Sj("京都"), kAnyCase).hitObjects, (std::vector<int>{0, 1}));
    const ReplaceResult r = ApplyDictionary(*doc, {{Sj("東京都"), Sj("東京")}, {Sj("京都"), Sj("京")}}, false, kAnyCase);
    // The first text holds 東京都 only across its full-width blank: counted, not replaced.
    EXPECT_EQ(doc->ObjectArray[0].Text, Sj("東京　都庁"));
    EXPECT_EQ(doc->ObjectArray[1].Text, Sj("京府"));
    EXPECT_EQ(r.replacements, 1);
}

}  // namespace
}  // namespace tessaro
