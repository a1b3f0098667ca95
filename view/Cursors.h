#pragma once
// The canvas's 28 mouse cursors: which one each situation shows, the slot of the rotated resize
// cursor for a handle direction, and the pictures of the program's own cursors (the system
// ones - arrow, the four sizing arrows and the text beam - come from the toolkit).
#include "app/Geometry.h"
#include "platform/ImageSurface.h"

namespace tessaro {

enum CanvasCursor : int {
    kCursorArrow = 0,        // normal (system)
    kCursorOverObject,       // over an object
    kCursorResize0,          // eight rotated resize cursors, slots 0..7
    kCursorResize7 = kCursorResize0 + 7,
    kCursorNotAllowed,       // outside the page
    kCursorOverArc,          // over an arc line
    kCursorOverHandle,       // over a handle or point
    kCursorPageWidth,        // page width drag
    kCursorPageHeight,       // page height drag
    kCursorMove,
    kCursorRotate,
    kCursorRadius,           // radius knob
    kCursorZoomIn,
    kCursorZoomOut,
    kCursorColorPick,
    kCursorSizeWE,           // system
    kCursorSizeNS,           // system
    kCursorSizeNESW,         // system
    kCursorSizeNWSE,         // system
    kCursorInsert,
    kCursorHyperlink,
    kCursorIBeam,            // system
    kCanvasCursorCount
};
static_assert(kCanvasCursorCount == 28);

// Slot 0..7 of the resize cursor for a handle direction in whole degrees (0..360); directions
// half a turn apart share a slot. Degrees outside 0..360 are brought into it first.
int GetResizeCursorIndex(int degrees);

// The system cursor a slot stands for.
enum class SystemCursor { None, Arrow, SizeWE, SizeNS, SizeNESW, SizeNWSE, IBeam };
SystemCursor SystemCursorOf(int cursor);

// The picture of one of the program's own cursors: 32 x 32 with alpha, and its hot spot.
// An invalid surface for the system cursors.
struct CursorImage {
    ImageSurface image;
    Point hotSpot;
};
CursorImage MakeCursorImage(int cursor);

}  // namespace tessaro
