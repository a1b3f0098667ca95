#pragma once
// One user-drawn shape of the document's plus-object library, drawn by node kinds 1000 + n.
// Saved as a raw 2,096-byte little-endian image (layout in RecordCodec.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ObjectRecord.h"

namespace tessaro {

// The name area of the stored record: a name of up to 20 bytes; the terminating zero of a
// 20-byte name goes in the first of the four spare bytes that follow the area.
inline constexpr int kPlusObjectNameSize = 20;
inline constexpr int kPlusObjectMaxBlocks = 30;
inline constexpr int kPlusObjectMaxPoints = 240;
inline constexpr int kPlusObjectPaletteSize = 7;

struct PlusObjectDef {
    std::array<char, kPlusObjectNameSize + 1> Name{};  // NUL-terminated CP932, at most 20 bytes
    // Per block: 0 not filled, 1..7 filled with that colour of `Palette`.
    std::array<std::int32_t, kPlusObjectMaxBlocks> BlockFill{};
    std::int32_t PointCount = 0;  // points in use, at most 240
    // On a 0..999 grid: closed cubic Bezier blocks one after another, each of 3n + 1 points whose
    // last equals its first, followed by two more copies of that first point.
    std::array<Point, kPlusObjectMaxPoints> Points{};
    std::array<std::int32_t, kPlusObjectPaletteSize> Palette{};  // -1 drawn as grey

    std::string NameString() const;
    // Stores at most 20 bytes of `name`, cut on a character boundary.
    void SetName(std::string_view name);

    friend bool operator==(const PlusObjectDef&, const PlusObjectDef&) = default;
};

}  // namespace tessaro
