#pragma once
// The histories of the search pane's two phrase boxes: the phrases used before, most recent
// first and without duplicates, kept in the profile section `Search` as "Goku1_<n>" (search
// phrases) and "Goku2_<n>" (replacement phrases), n = 1 .. N. N is `KanSet`/`SaveCnt`
// (default 20), kept to 5 .. 100 each time it is read; the program never writes it.
// Phrases are stored as UTF-8, as the profile holds every string.
#include <string>
#include <vector>

#include "platform/Profile.h"

namespace tessaro {

inline constexpr int kSearchPhraseHistory = 1;
inline constexpr int kReplacePhraseHistory = 2;

// N: `KanSet`/`SaveCnt` kept to 5 .. 100.
int PhraseHistoryLength(const Profile& profile);

// The profile value name of a position: "Goku1_3". History 1 is the search phrases, any other
// value the replacement phrases.
std::string PhraseHistoryKey(int history, int position);

// The N entries of a history in order, empty ones included (the drop-down list shows them).
std::vector<std::string> LoadPhraseHistory(const Profile& profile, int history);

// Makes `phrase` the most recent entry: it moves to the front, an earlier copy of it goes,
// the others move back by one and the oldest falls out of a full history. The collected older
// entries are written up to the first empty one; positions after that keep their values.
void SavePhraseHistory(Profile& profile, int history, const std::string& phrase);

}  // namespace tessaro
