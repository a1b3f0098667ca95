// Feeds arbitrary bytes to the reader of saved gradation slots. What it accepts must be written
// back and read again to the same gradation, with a type and colours the editor can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editors/GradationSlots.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > tessaro::kMaxGradationSlotFileBytes) return 0;
    const auto slot = tessaro::ParseGradationSlot(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!slot) return 0;
    if (slot->type < 0 || slot->type > 16) std::abort();
    for (std::int32_t c : slot->colors)
        if (c < -1 || c > 0xFFFFFF) std::abort();
    const auto again = tessaro::ParseGradationSlot(tessaro::FormatGradationSlot(*slot));
    if (!again || !(*again == *slot)) std::abort();
    return 0;
}
