#pragma once
// The search pane's ten result lists and the rules for stepping through their hits.
//
// A filled list holds the search's description on line 0, one hit line per hit ("text(id)")
// and the summary on its last line; only the lines between are hits. Lines are UTF-8, as the
// list shows them. A list keeps its lines until it is cleared; a line may name an object
// deleted since, and showing it then does nothing.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/CommandIds.h"

namespace tessaro {

inline constexpr int kResultListCount = 10;

// Directions of GetHitIndex and ShowHit.
inline constexpr int kHitCurrent = 0;
inline constexpr int kHitNext = 1;
inline constexpr int kHitPrevious = -1;


class ResultList {
public:
    const std::vector<std::string>& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // -1: none.
    int Selection() const { return selection_; }
    void Select(int line);
    void Clear();
    void Append(std::string line);

    // True when `line` is a hit line (neither the first nor the last line).
    bool IsHitLine(int line) const;
    // The line a command acts on: the selection (kHitCurrent), the hit below it, back to the
    // first from the last (kHitNext), or the hit above it, round to the last from the first
    // (kHitPrevious). -1 without a selected hit line, and for next or previous with a single hit.
    int GetHitIndex(int direction) const;
    // The object id the hit line of `direction` names; nullopt when there is none.
    std::optional<int> HitObjectId(int direction) const;

    // Enabling of the commands 324..329 on this list.
    bool IsCommandEnabled(int command) const;

    // A right-click on `line`: the description and summary lines (and lines past the end) open
    // no menu; any other line becomes the selection. True when the menu opens.
    bool SelectForContextMenu(int line);

private:
    std::vector<std::string> lines_;
    int selection_ = -1;
};

// The list a tab shows, read from its title: the number after "結果" minus 1, -1 when the
// title names no list 1..10 (tabs can be moved, so their order says nothing).
int ListIndexFromTabTitle(std::string_view titleUtf8);
// The title of the tab of list `index`: "結果<index + 1>".
std::string ResultTabTitle(int index);

using ResultLists = std::array<ResultList, kResultListCount>;

}  // namespace tessaro
