// The phrase histories of the search pane's two boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/PhraseHistory.h"

namespace tessaro {
namespace {

using Strings = std::vector<std::string>;

Strings Stored(const Profile& p, int history, int n) {
    Strings s;
    for (int i = 1; i <= n; ++i) s.push_back(p.GetString("Search", PhraseHistoryKey(history, i), ""));
    return s;
}

TEST(PhraseHistory, ThePhraseMovesToTheFrontWithoutDuplicates) {
    auto profile = Profile::InMemory();
    profile->WriteInt("KanSet", "SaveCnt", 5);
    const Strings start = {"A", "B", "C", "D", "E"};
    auto reset = [&] {
        for (int i = 0; i < 5; ++i) profile->WriteString("Search", PhraseHistoryKey(1, i + 1), start[i]);
    };
    reset();
    SavePhraseHistory(*profile, 1, "F");
    EXPECT_EQ(Stored(*profile, 1, 5), (Strings{"F", "A", "B", "C", "D"}));
    reset();
    SavePhraseHistory(*profile, 1, "C");
    EXPECT_EQ(Stored(*profile, 1, 5), (Strings{"C", "A", "B", "D", "E"}));

    // The two histories are kept apart; an empty history fills from the front.
    SavePhraseHistory(*profile, 2, "x");
    SavePhraseHistory(*profile, 2, "y");
    EXPECT_EQ(Stored(*profile, 2, 5), (Strings{"y", "x", "", "", ""}));
    EXPECT_EQ(Stored(*profile, 1, 1), (Strings{"C"}));
    EXPECT_EQ(PhraseHistoryKey(2, 1), "Goku2_1");
}

TEST(PhraseHistory, LengthIsKeptBetween5And100AndLoadingShowsEveryPosition) {
    auto profile = Profile::InMemory();
    EXPECT_EQ(PhraseHistoryLength(*profile), 20);
    const std::vector<std::pair<int, int>> cases = {{3, 5}, {5, 5}, {42, 42}, {100, 100}, {500, 100}, {-1, 5}};
    for (const auto& [stored, used] : cases) {
        profile->WriteInt("KanSet", "SaveCnt", stored);
        EXPECT_EQ(PhraseHistoryLength(*profile), used) << stored;
    }
    profile->WriteInt("KanSet", "SaveCnt", 3);
    SavePhraseHistory(*profile, 1, "only");
    // Fewer phrases than N: the list still holds N entries, the rest empty.
    EXPECT_EQ(LoadPhraseHistory(*profile, 1), (Strings{"only", "", "", "", ""}));
}

}  // namespace
}  // namespace tessaro
