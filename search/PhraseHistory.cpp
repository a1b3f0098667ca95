/*
 * Keeps a phrase history as numbered profile values and holds no copy of its own: saving reads the
 * stored entries, reorders them and writes them back, and loading reads them again.
 */
#include "search/PhraseHistory.h"

#include <algorithm>

namespace tessaro {

int PhraseHistoryLength(const Profile& profile) {
    return std::clamp(profile.GetInt("KanSet", "SaveCnt", 20), 5, 100);
}

std::string PhraseHistoryKey(int history, int position) {
    return std::string("Goku") + (history == kSearchPhraseHistory ? "1" : "2") + "_" + std::to_string(position);
}

std::vector<std::string> LoadPhraseHistory(const Profile& profile, int history) {
    const int n = PhraseHistoryLength(profile);
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) entries.push_back(profile.GetString("Search", PhraseHistoryKey(history, i), ""));
    return entries;
}

void SavePhraseHistory(Profile& profile, int history, const std::string& phrase) {
    const int n = PhraseHistoryLength(profile);
    std::vector<std::string> older;
    older.reserve(static_cast<std::size_t>(n - 1));
    // The older entries are all read before the first write, which would overwrite position 1.
    // With N = 5 and A B C D E stored, saving C gives C A B D E; saving F stops after four and
    // drops E.
    for (int i = 1; i <= n && static_cast<int>(older.size()) < n - 1; ++i) {
        std::string value = profile.GetString("Search", PhraseHistoryKey(history, i), "");
        if (value != phrase) older.push_back(std::move(value));
    }
    profile.WriteString("Search", PhraseHistoryKey(history, 1), phrase);
    for (std::size_t k = 0; k < older.size() && !older[k].empty(); ++k)
        profile.WriteString("Search", PhraseHistoryKey(history, static_cast<int>(k) + 2), older[k]);
}

}  // namespace tessaro
