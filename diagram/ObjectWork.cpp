/*
 * Reads and resets the slots of a work record; resetting the text zeroes both targets' line counts
 * and takes a new stamp from one process-wide counter.
 */
#include "diagram/ObjectWork.h"

#include <atomic>

namespace tessaro {

int ObjectWork::OutlineCount(int target) const {
    const auto& row = Outline[static_cast<std::size_t>(ClampTarget(target))];
    int n = 0;
    while (n < kOutlineCapacity && !(row[static_cast<std::size_t>(n)] == kNoPoint)) ++n;
    return n;
}

void ObjectWork::ResetTextLayout() {
    TextLayoutValid = {0, 0};
    TextLayoutStamp = NextTextLayoutStamp();
}

std::uint64_t NextTextLayoutStamp() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: the numbers need only be distinct, and no other data is published
    // through them.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void ObjectWork::ClearOutline(int target) {
    Outline[static_cast<std::size_t>(ClampTarget(target))].fill(kNoPoint);
}

}  // namespace tessaro
