#pragma once
// What the drawing engines computed from an object record: the selection flag, the node
// outline or arc polyline, handles, the rotated box, the text rectangle's corners and the
// text layout. Never saved; rebuilt from the records whenever a page is drawn.
//
// Entry i of the work array always belongs to object record i: whoever moves, inserts,
// deletes or copies records does the same to their work entries.
//
// Most geometry exists once per render target: kTargetCanvas (the editing view, whose slots
// the hit tests read) and kTargetOutput (thumbnails, printing, exports, the slideshow). A
// routine laying out an object for one target writes only that target's slots, so drawing a
// thumbnail never disturbs what the canvas's hit tests use.
#include <array>
#include <cstdint>

#include "app/DocumentData.h"
#include "app/Geometry.h"
#include "app/LazyArray.h"

namespace tessaro {

inline constexpr int kTargetCanvas = 0;
inline constexpr int kTargetOutput = 1;
inline constexpr int kRenderTargetCount = 2;

inline constexpr int kOutlineCapacity = 241;   // outline / polyline points per target
inline constexpr int kMaxTextLines = 100;      // laid-out text lines per target

// The end mark of point lists: entries past the last point hold it.
inline constexpr Point kNoPoint{-1, -1};

// Clamps a render target taken from a caller to one of the two slots.
constexpr int ClampTarget(int target) { return target == kTargetCanvas ? kTargetCanvas : kTargetOutput; }

struct ObjectWork {
    using PointRow241 = std::array<Point, kOutlineCapacity>;

    std::int32_t Selected = 0;  // non-zero while the object is selected
    // Node outline or arc polyline; ends at the first kNoPoint.
    std::array<PointRow241, kRenderTargetCount> Outline{};
    // Arc bend and control point handles; unused entries kNoPoint.
    std::array<std::array<Point, 6>, kRenderTargetCount> ArcHandles{};
    // The two mark segments of the omission and straddle arcs (two points each).
    std::array<std::array<Point, 4>, kRenderTargetCount> ArcEndSegments{};
    // An arc's start and end point as drawn, after shortening behind an end shape.
    std::array<std::array<Point, 2>, kRenderTargetCount> ArcEndPoints{};
    // Points 0-3 the node's rotated, flipped box corners (top-left, top-right, bottom-right,
    // bottom-left before rotation and flips); 4-7 the side handle points.
    std::array<std::array<Point, 8>, kRenderTargetCount> BoxCorners{};
    // Corners and handle points of the object's text rectangle.
    std::array<std::array<Point, 8>, kRenderTargetCount> TextRectCorners{};
    // The hyperlink icon last drawn on the canvas.
    Rect LinkIconRect;
    // Laid-out line count (0 forces a new layout before the text is drawn).
    std::array<std::int32_t, kRenderTargetCount> TextLayoutValid{};
    // 1 when the target's layout holds only what a paint of the text shows (see
    // LayoutObjectText): the lines before the first one shown carry their source byte counts
    // alone, the lines after the last one shown nothing.
    std::array<std::uint8_t, kRenderTargetCount> TextLayoutShownOnly{};
    // Names the version of the object's text the layouts were made for: a number that no other
    // object or version ever had, renewed by every ResetTextLayout (0: none given yet). Laid-out
    // texts kept apart from this entry are valid only while it stays the same.
    std::uint64_t TextLayoutStamp = 0;
    std::array<std::int32_t, kRenderTargetCount> TextLineHeight{};
    std::array<std::array<std::uint16_t, kMaxTextLines>, kRenderTargetCount> LineSourceLength{};
    std::array<std::array<std::uint16_t, kMaxTextLines>, kRenderTargetCount> LineLength{};
    std::array<std::array<std::uint16_t, kMaxTextLines>, kRenderTargetCount> LineWidth{};
    // Rectangle covered by the drawn text (empty when none).
    std::array<Rect, kRenderTargetCount> TextExtent{};

    // Number of points of the target's outline before the first end mark.
    int OutlineCount(int target) const;
    // Sets the target's outline to end marks only.
    void ClearOutline(int target);
    // Forces a new text layout for both targets (and gives the text a new stamp).
    void ResetTextLayout();

    friend bool operator==(const ObjectWork&, const ObjectWork&) = default;
};

// A text layout stamp never handed out before (thread-safe).
std::uint64_t NextTextLayoutStamp();

// The work array, parallel to the object array and of the same capacity. A work record's
// default is all zero bytes, so the slots of objects that do not exist cost nothing.
using ObjectWorkArray = LazyArray<ObjectWork, kObjectArraySize>;

}  // namespace tessaro
