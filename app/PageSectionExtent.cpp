/*
 * Measures a page section by walking it from front to back: two big-endian counts, the object
 * records, the pictures, texts and links they announce, then the tables. Each step is checked
 * against the bytes left before `pos` moves, so `pos` never passes `size`.
 */
#include "app/PageSectionExtent.h"

#include <vector>

#include "app/RecordCodec.h"
#include "platform/ByteOrder.h"

namespace tessaro {

std::optional<std::uint64_t> PageSectionExtent(std::span<const std::uint8_t> bytes) {
    const std::uint64_t size = bytes.size();
    if (size < 8) return std::nullopt;
    const std::uint64_t n = LoadBe32(bytes.data());
    const std::uint64_t t = LoadBe32(bytes.data() + 4);
    std::uint64_t pos = 8;
    // Dividing the bytes left keeps the count within what the input can hold before memory is
    // reserved for it. Two objects need 2 * 608 bytes and move `pos` from 8 to 1224.
    if (n > (size - pos) / codec::kObjectRecordSize) return std::nullopt;
    std::vector<codec::ObjectImageSlots> slots(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < slots.size(); ++i)
        slots[i] = codec::ReadObjectImageSlots(
            codec::ConstObjectImage(bytes.data() + pos + i * codec::kObjectRecordSize, codec::kObjectRecordSize));
    pos += n * codec::kObjectRecordSize;
    // The pictures (a length, then its bytes), then the texts, then the links.
    for (const codec::ObjectImageSlots& s : slots) {
        if (!s.HasPicture) continue;
        if (size - pos < 4) return std::nullopt;
        const std::uint64_t length = LoadBe32(bytes.data() + pos);
        pos += 4;
        if (length > size - pos) return std::nullopt;
        pos += length;
    }
    for (const auto length : {&codec::ObjectImageSlots::TextLength, &codec::ObjectImageSlots::LinkLength}) {
        for (const codec::ObjectImageSlots& s : slots) {
            // The sign is tested first, as a negative length would turn into a huge unsigned one.
            if (s.*length < 0 || static_cast<std::uint64_t>(s.*length) > size - pos) return std::nullopt;
            pos += static_cast<std::uint64_t>(s.*length);
        }
    }
    if (t > (size - pos) / codec::kTableRecordSize) return std::nullopt;
    return pos + t * codec::kTableRecordSize;
}

}  // namespace tessaro
