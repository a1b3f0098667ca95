#pragma once
// Document-wide state: counts, focus, view position and zoom, page size and appearance, pages,
// grid, slideshow settings and per-page slide times. Saved as a raw 684-byte little-endian image
// right after the stream signature (layout in RecordCodec.h); undo snapshots carry it too.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ObjectRecord.h"

namespace tessaro {

inline constexpr int kMaxPages = 100;
inline constexpr int kSlideshowEndMessageSize = 97;  // 96 bytes of text and a NUL

// Settings of the slideshow (120 bytes of the header image, at 0x094).
struct SlideshowSettings {
    std::uint16_t MenuDisplay = 0;    // corner menu: 0 hidden at start, 1 always, 2..10 seconds
    std::array<char, kSlideshowEndMessageSize> EndMessage{};  // CP932, "@" is a line break
    std::uint16_t BellMode = 0;       // 0 off, 1 sound, 2 screen, 3 both
    std::uint16_t BellTime = 0;       // seconds from the start
    std::uint16_t EndNoticeMode = 0;  // 0 off, 1 sound, 2 screen, 3 both
    std::uint16_t EndNoticeTime = 0;  // presentation time, seconds
    std::uint16_t Repeat = 0;         // 0 repeat continuously, 1 play once
    std::uint16_t ShowTimer = 0;      // timer window during automatic rehearsal
    std::int32_t NoMagnify = 0;       // 1: small slides shown at 100 %
    std::int32_t AutoSwitch = 0;      // 1: the portable slideshow switches automatically

    // The end message up to its NUL.
    std::string EndMessageString() const;
    // Stores at most 96 bytes of `text` (cut on a character boundary) and the NUL.
    void SetEndMessage(std::string_view text);

    friend bool operator==(const SlideshowSettings&, const SlideshowSettings&) = default;
};

// Focused-item encoding of `FocusedObject`: -1 none, 0..9,999 an object, 10,000 + t table t.
inline constexpr std::int32_t kFocusedTableBase = 10000;

struct DocumentHeader {
    std::int32_t ObjectCount = 0;         // 0..10,000
    std::int32_t FocusedObject = 0;       // see kFocusedTableBase
    std::int32_t FocusedPart = 0;         // arc part: -1 none, 0/9 an end, 1..8 handle or joint
    Point SavedScrollPos;           // canvas scroll position at the last save
    float ZoomFactor = 0.0f;              // 1.0 = 100 %
    Point ZoomConsolePos;           // client pixels
    std::int32_t ZoomConsoleShown = 0;
    std::int32_t PageWidth = 0;
    std::int32_t PageHeight = 0;
    std::int32_t PageBackgroundType = 0;  // GradationType; -1 plain PageColor
    std::array<std::int32_t, kGradationColorCount> PageBackgroundColors{};
    std::int32_t PageColor = 0;
    std::int32_t PageFrameColor = 0;      // -1: PageColor
    std::int32_t PageCount = 0;           // 1..100
    std::int32_t CurrentPage = 0;         // 0 .. PageCount - 1
    std::int32_t PageListBackColor = 0;
    std::int32_t GridMode = 0;            // -1 none; 1..4 every mode*30-20 units; 5 centre cross
    std::int32_t TableCount = 0;          // 0..100
    std::int32_t PlusObjectCount = 0;     // 0..100
    tessaro::SlideshowSettings SlideshowSettings;
    std::array<std::uint16_t, kMaxPages> SlideTimes{};        // seconds per page
    std::array<std::uint16_t, kMaxPages> SlideTransitions{};  // transition per page
    std::int32_t TablesInFront = 0;       // 1: tables drawn after the objects
    std::int32_t PageListFrameColor = 0;  // -1: derived from PageListBackColor

    friend bool operator==(const DocumentHeader&, const DocumentHeader&) = default;
};

// Writes the new-document values into `header`. The per-page slide times and transitions are
// kept (they survive a new document). The end message is message 30453 of the message table.
void ResetHeaderForNewDocument(DocumentHeader& header);

}  // namespace tessaro
