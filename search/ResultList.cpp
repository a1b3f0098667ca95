/*
 * Stores the text lines of a result list with one selected line, and works out which hit a command
 * means. The lines hold all there is to know of a hit: its object id is parsed back out of the
 * text. Lines are only appended or all cleared, and clearing drops the selection, so a selection
 * stays within the list.
 */
#include "search/ResultList.h"

#include <charconv>

#include "search/SearchText.h"

namespace tessaro {

void ResultList::Select(int line) { selection_ = (line >= 0 && line < LineCount()) ? line : -1; }

void ResultList::Clear() {
    lines_.clear();
    selection_ = -1;
}

void ResultList::Append(std::string line) { lines_.push_back(std::move(line)); }

bool ResultList::IsHitLine(int line) const { return LineCount() > 2 && line > 0 && line < LineCount() - 1; }

int ResultList::GetHitIndex(int direction) const {
    const int n = LineCount();
    const int s = selection_;
    if (!IsHitLine(s)) return -1;
    if (direction == kHitCurrent) return s;
    // Three lines mean a single hit. With five, hits are 1 to 3: next from 3 gives 1, previous
    // from 1 gives 3.
    if (n == 3) return -1;
    if (direction == kHitNext) return s + 1 == n - 1 ? 1 : s + 1;
    if (direction == kHitPrevious) return s - 1 == 0 ? n - 2 : s - 1;
    return -1;
}

std::optional<int> ResultList::HitObjectId(int direction) const {
    const int i = GetHitIndex(direction);
    if (i < 0) return std::nullopt;
    return ObjectIdOfHitLine(lines_[static_cast<std::size_t>(i)]);
}

bool ResultList::IsCommandEnabled(int command) const {
    switch (command) {
        case kCmdShowCurrentHit:
        case kCmdShowHitInFront: return IsHitLine(selection_);
        case kCmdShowNextHit:
        case kCmdShowPreviousHit: return IsHitLine(selection_) && LineCount() > 3;
        case kCmdClearList:
        case kCmdClearAllLists: return true;
        default: return false;
    }
}

// A refused line leaves the earlier selection in place.
bool ResultList::SelectForContextMenu(int line) {
    if (!IsHitLine(line)) return false;
    selection_ = line;
    return true;
}

int ListIndexFromTabTitle(std::string_view titleUtf8) {
    constexpr std::string_view kPrefix = "結果";
    if (titleUtf8.substr(0, kPrefix.size()) != kPrefix) return -1;
    const std::string_view digits = titleUtf8.substr(kPrefix.size());
    int number = 0;
    // Parsing stops at the first non-digit. "結果10" gives 9; 0, 11 and a missing or overflowing
    // number give -1.
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (r.ec != std::errc() || number < 1 || number > kResultListCount) return -1;
    return number - 1;
}

std::string ResultTabTitle(int index) { return "結果" + std::to_string(index + 1); }

}  // namespace tessaro
