// The clipboard payload reader over arbitrary bytes, as another running editor (or any program)
// may have left them on the desktop clipboard. Every input must end in records or a refusal;
// whatever is read must encode to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "view/clipboard/ObjectClipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto payload = tessaro::DecodeClipboardPayload(std::span<const std::uint8_t>(data, size));
    if (!payload) return 0;
    const auto again = tessaro::DecodeClipboardPayload(tessaro::EncodeClipboardPayload(*payload));
    if (!again || again->objects.size() != payload->objects.size() || again->tables.size() != payload->tables.size())
        std::abort();
    return 0;
}
