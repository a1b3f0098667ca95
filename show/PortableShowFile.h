#pragma once
// The portable show file: a copy of the player program followed by a data block (the show
// settings, then per slide its time, transition and JPEG bytes) and an 8-byte trailer that says
// where the data block starts. The editor writes it, the player reads it; both use this file so
// the two sides cannot drift apart.
//
//   player copy         offset 0, P bytes
//   data block          offset P:
//     0   BE32 slide count (0..100)
//     4   BE32 menu display (0 none, 1 always, 2..10 seconds)
//     8   BE32 repeat (0 loop, 1 once)
//     12  '1' / '0' no magnification
//     13  '1' / '0' automatic switching
//     14  97 bytes end message (CP932, zero-terminated, '@' breaks a line)
//     111 per slide: BE32 seconds, BE32 transition, BE32 L, L bytes of JPEG
//   trailer             last 8 bytes: BE32 0x054627C0, BE32 P
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "show/ShowSettings.h"

namespace tessaro::show {

inline constexpr std::uint32_t kShowFileMagic = 0x054627C0u;
inline constexpr std::size_t kShowTrailerSize = 8;
inline constexpr std::size_t kShowHeaderSize = 111;
inline constexpr std::size_t kShowSlideRecordSize = 12;  // before the JPEG bytes
inline constexpr int kMaxShowSlides = 100;

// What the data block says before its slides.
struct ShowFileHeader {
    std::uint32_t slideCount = 0;
    std::uint32_t menuDisplay = 0;
    std::uint32_t repeat = 0;
    bool noMagnify = false;
    bool autoSwitch = false;
    // The stored field: the text, its zero byte, and zeros after it.
    std::array<char, kEndMessageFieldSize> endMessage{};
};

// ---- writing -------------------------------------------------------------------------------

// The stored end message field of `text` (CP932): its first 96 bytes, cut on a character
// boundary and ending at the first zero byte, then zeros to the end of the field.
std::array<char, kEndMessageFieldSize> EndMessageField(std::string_view text);

// The header of the data block.
void AppendShowHeader(std::vector<std::uint8_t>& out, const ShowFileHeader& header);
// One slide record: its time, its transition and its JPEG bytes.
void AppendShowSlide(std::vector<std::uint8_t>& out, std::uint32_t seconds, std::uint32_t transition,
                     std::span<const std::uint8_t> jpeg);
// The trailer of a file whose data block starts at `dataOffset`.
std::array<std::uint8_t, kShowTrailerSize> MakeShowTrailer(std::uint32_t dataOffset);

// ---- reading -------------------------------------------------------------------------------

enum class ShowFileStatus {
    Ok,
    NoShow,   // no trailer with the magic number: a player without a show, or another file
    Damaged,  // the trailer is there but the data block does not hold together
    Unreadable,  // the file could not be read where the data block says it goes on
};

// One slide as the data block holds it: where its JPEG bytes lie in the block.
struct ShowFileSlide {
    std::uint16_t seconds = 0;     // the low 16 bits of the stored value
    std::uint16_t transition = 0;  // the low 16 bits of the stored value
    std::size_t offset = 0;        // of the JPEG bytes, from the start of the data block
    std::size_t length = 0;
};

struct ShowFileContents {
    ShowFileHeader header;
    std::vector<ShowFileSlide> slides;

    // The settings the show plays with: the menu display as stored (read as a signed number),
    // the end message up to its zero byte (never more than 96 bytes).
    ShowSettings Settings() const;
};

// Where the data block of a file of `fileSize` bytes lies, from the file's last 8 bytes. The
// block must leave room for the 111-byte header and may not start before byte 8 (the player
// precedes it). Sizes are 64-bit so nothing wraps.
ShowFileStatus LocateShowData(std::uint64_t fileSize, std::span<const std::uint8_t, kShowTrailerSize> trailer,
                              std::uint64_t& dataOffset);

// Reads `size` bytes at `offset` from the start of the data block; false when they cannot be had.
using ShowBlockReader = std::function<bool(std::uint64_t offset, std::uint8_t* data, std::size_t size)>;

// Parses a data block of `blockSize` bytes (from the data offset up to the trailer), reading
// only its header and the 12 bytes in front of each slide, never the pictures. At most 100
// slides; every record lies inside the block, holds at least one JPEG byte, and the last one
// ends exactly where the block does. `out` is only written on success.
ShowFileStatus ParseShowTable(std::uint64_t blockSize, const ShowBlockReader& read, ShowFileContents& out);

// The same on a data block in memory.
ShowFileStatus ParseShowData(std::span<const std::uint8_t> block, ShowFileContents& out);

// A whole file in memory: LocateShowData, then ParseShowData on its block; `dataOffset` tells
// where the block starts (slide offsets are from there).
ShowFileStatus ParseShowFile(std::span<const std::uint8_t> file, ShowFileContents& out, std::uint64_t& dataOffset);

}  // namespace tessaro::show
