/*
 * Gives each canvas cursor its shape: a system cursor where SystemCursorOf names one, otherwise a
 * 32 x 32 picture that MakeCursorImage draws from lines and polygons. The resize cursors hang
 * together by slot: GetResizeCursorIndex turns a handle direction into slot 0..7, and
 * MakeCursorImage turns that slot back into the angle of a double arrow, so the two mappings have
 * to change together. Pictures are not kept here, so each call draws a new one.
 */
#include "view/Cursors.h"

#include <cmath>

#include "platform/Painter.h"

namespace tessaro {

// Each slot covers about 22.5 degrees, with slot 2 at 0 and slot 6 at 90. For example, 45 falls in
// 34..55 and gives slot 4, while -30 becomes 330, then 150 in the second half, and gives slot 1.
int GetResizeCursorIndex(int degrees) {
    int d = degrees % 360;
    if (d < 0) d += 360;
    // The remainder has turned a full turn into 0; putting 360 back sends it through the second
    // half as 180, which ends in slot 2 just as 0 does.
    if (degrees == 360) d = 360;
    // Both halves of the turn map alike; 180 itself belongs to the horizontal slot.
    auto slotOfHalf = [](int a) {
        if (a <= 10) return 2;
        if (a <= 33) return 3;
        if (a <= 55) return 4;
        if (a <= 78) return 5;
        if (a <= 100) return 6;
        if (a <= 123) return 7;
        if (a <= 145) return 0;
        if (a <= 168) return 1;
        return 2;  // 169..180
    };
    if (d <= 190) return d <= 180 ? slotOfHalf(d) : 2;
    return slotOfHalf(d - 180);
}

SystemCursor SystemCursorOf(int cursor) {
    switch (cursor) {
        case kCursorArrow: return SystemCursor::Arrow;
        case kCursorSizeWE: return SystemCursor::SizeWE;
        case kCursorSizeNS: return SystemCursor::SizeNS;
        case kCursorSizeNESW: return SystemCursor::SizeNESW;
        case kCursorSizeNWSE: return SystemCursor::SizeNWSE;
        case kCursorIBeam: return SystemCursor::IBeam;
        // None covers both the numbers drawn by MakeCursorImage and numbers that are no cursor at
        // all; the range check there tells them apart.
        default: return SystemCursor::None;
    }
}

namespace {

constexpr ColorRef kInk = 0x000000;
constexpr ColorRef kPaper = 0xFFFFFF;

// Rounds to the nearest pixel; cutting off instead would pull rotated shapes towards the top left.
PaintPoint P(double x, double y) { return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}; }

// The usual pointer arrow with its tip at (0, 0).
void DrawPointer(Painter& p) {
    const PaintPoint arrow[] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};
    p.SetPen(Pen::Solid(kInk, 1));
    p.SetBrush(Brush::Solid(kPaper));
    p.Polygon(arrow, 7);
}

// A double-headed arrow through (16, 16) at the angle (degrees, y downward).
void DrawDoubleArrow(Painter& p, double degrees, int half = 12) {
    const double a = degrees * 3.14159265358979 / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // Turns a position along and across the shaft about the centre (16, 16). At 90 degrees with
    // half 12, the tip (12, 0) lands on (16, 28).
    auto at = [&](double along, double across) { return P(16 + along * c - across * s, 16 + along * s + across * c); };
    const PaintPoint shape[] = {at(-half, 0),      at(-half + 5, -5), at(-half + 5, -2), at(half - 5, -2),
                                at(half - 5, -5),  at(half, 0),       at(half - 5, 5),   at(half - 5, 2),
                                at(-half + 5, 2),  at(-half + 5, 5)};
    p.SetPen(Pen::Solid(kPaper, 1));
    p.SetBrush(Brush::Solid(kInk));
    p.Polygon(shape, 10);
}

void DrawMagnifier(Painter& p, bool plus) {
    p.SetPen(Pen::Solid(kInk, 2));
    p.SetBrush(Brush::Solid(kPaper));
    p.Ellipse(2, 2, 20, 20);
    p.SetPen(Pen::Solid(kInk, 4));
    p.Line(18, 18, 28, 28);
    p.SetPen(Pen::Solid(kInk, 2));
    // Both zoom cursors share this bar, which alone reads as a minus; the vertical line makes it a
    // plus.
    p.Line(6, 11, 16, 11);
    if (plus) p.Line(11, 6, 11, 16);
}

}  // namespace

CursorImage MakeCursorImage(int cursor) {
    CursorImage out;
    if (cursor < 0 || cursor >= kCanvasCursorCount || SystemCursorOf(cursor) != SystemCursor::None)
        return out;
    out.image = ImageSurface::Create(32, 32, PixelFormat::Argb32);
    if (!out.image.IsValid()) return out;
    out.image.Clear();
    Painter p(out.image);
    out.hotSpot = {16, 16};
    if (cursor >= kCursorResize0 && cursor <= kCursorResize7) {
        const int slot = cursor - kCursorResize0;
        // Adding 6 modulo 8 takes 2 off the slot without going negative: slot 2 gives 0 degrees,
        // slot 4 gives 45 and slot 0 gives 135.
        DrawDoubleArrow(p, ((slot + 6) % 8) * 22.5);
    } else {
        switch (cursor) {
            case kCursorOverObject:
            case kCursorOverArc:
            case kCursorOverHandle:
            case kCursorHyperlink: {
                out.hotSpot = {0, 0};
                DrawPointer(p);
                p.SetPen(Pen::Solid(kInk, 1));
                if (cursor == kCursorOverObject) {
                    p.SetBrush(Brush::Solid(0xF0CAA6));
                    p.Rectangle(14, 18, 26, 28);
                } else if (cursor == kCursorOverArc) {
                    p.SetPen(Pen::Solid(0xC00000, 2));
                    p.Line(12, 28, 28, 16);
                } else if (cursor == kCursorOverHandle) {
                    p.SetBrush(Brush::Solid(kPaper));
                    p.SetPen(Pen::Solid(0x7B0000, 1));
                    p.Ellipse(17, 17, 27, 27);
                } else {
                    p.SetBrush(Brush::None());
                    p.SetPen(Pen::Solid(0xC06000, 2));
                    p.RoundRect(13, 16, 22, 24, 5, 5);
                    p.RoundRect(18, 21, 27, 29, 5, 5);
                }
                break;
            }
            case kCursorNotAllowed:
                p.SetPen(Pen::Solid(0x0000C0, 3));
                p.SetBrush(Brush::None());
                p.Ellipse(5, 5, 28, 28);
                p.Line(9, 24, 24, 9);
                break;
            case kCursorPageWidth:
                DrawDoubleArrow(p, 0);
                p.FillRect(PaintRect{15, 4, 17, 28}, kInk);
                break;
            case kCursorPageHeight:
                DrawDoubleArrow(p, 90);
                p.FillRect(PaintRect{4, 15, 28, 17}, kInk);
                break;
            case kCursorMove:
                DrawDoubleArrow(p, 0, 14);
                DrawDoubleArrow(p, 90, 14);
                break;
            case kCursorRotate:
                p.SetPen(Pen::Solid(kInk, 3));
                p.SetBrush(Brush::None());
                p.Arc(PaintRect{6, 6, 27, 27}, 27, 16, 16, 27);
                {
                    const PaintPoint head[] = {{10, 21}, {20, 27}, {12, 31}};
                    p.SetPen(Pen::Solid(kInk, 1));
                    p.SetBrush(Brush::Solid(kInk));
                    p.Polygon(head, 3);
                }
                break;
            case kCursorRadius:
                p.SetPen(Pen::Solid(kInk, 1));
                p.SetBrush(Brush::Solid(0x00C0FF));
                p.Ellipse(10, 10, 23, 23);
                // Drawn after the knob, which would otherwise hide the middle of the arrow.
                DrawDoubleArrow(p, 45, 15);
                break;
            case kCursorZoomIn:
            case kCursorZoomOut:
                // The centre of the lens, which fills the box 2..20, so a click lands on what the
                // glass surrounds.
                out.hotSpot = {11, 11};
                DrawMagnifier(p, cursor == kCursorZoomIn);
                break;
            case kCursorColorPick: {
                out.hotSpot = {1, 30};
                p.SetPen(Pen::Solid(kInk, 1));
                p.SetBrush(Brush::Solid(kPaper));
                const PaintPoint tube[] = {{1, 30}, {3, 24}, {18, 9}, {22, 13}, {7, 28}};
                p.Polygon(tube, 5);
                p.SetBrush(Brush::Solid(kInk));
                p.Ellipse(19, 3, 29, 13);
                break;
            }
            case kCursorInsert:
                // The wide light cross goes first and leaves a margin around the thin dark one,
                // which keeps the cursor visible on dark ground.
                p.SetPen(Pen::Solid(kPaper, 3));
                p.Line(16, 3, 16, 30);
                p.Line(3, 16, 30, 16);
                p.SetPen(Pen::Solid(kInk, 1));
                p.Line(16, 3, 16, 30);
                p.Line(3, 16, 30, 16);
                break;
            default: break;
        }
    }
    p.Flush();
    return out;
}

}  // namespace tessaro
