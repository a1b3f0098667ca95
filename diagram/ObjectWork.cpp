#include "diagram/ObjectWork.h"

namespace tessaro {

int ObjectWork::OutlineCount(int target) const {
    const auto& row = Outline[static_cast<std::size_t>(ClampTarget(target))];
    int n = 0;
    while (n < kOutlineCapacity && !(row[static_cast<std::size_t>(n)] == kNoPoint)) ++n;
    return n;
}

void ObjectWork::ClearOutline(int target) {
    Outline[static_cast<std::size_t>(ClampTarget(target))].fill(kNoPoint);
}

}  // namespace tessaro
