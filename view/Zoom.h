#pragma once
// The zoom rule, the scroll sizes and the zoom console of the canvas.
//
// The zoom factor is a float in the document header; every product with it that decides a
// pixel count is taken in double, so 0.08 shows as 7 % and a 1500-unit page at the limit zoom
// is exactly 5000 pixels.
//
// The zoom console is a 130 x 130 round control over the canvas: a plus sign at the top, a
// minus sign at the bottom and the zoom percentage in big digits in the middle; its ring
// (65..73 pixels from the centre) is dragged to zoom.
#include <array>
#include <string>

#include "app/Geometry.h"
#include "platform/ImageSurface.h"
#include "platform/Painter.h"
#include "view/CommandIds.h"

namespace tessaro {

inline constexpr float kMinZoom = 0.08f;
inline constexpr float kMaxZoom = 4.0f;
// The zoomed page is never larger than this in its limiting direction.
inline constexpr int kMaxZoomedPageSide = 5000;
// Scroll area beyond the page, in page units, right and below.
inline constexpr int kScrollMargin = 50;

// The absolute zoom of a fixed-step command, or 0 for any other id.
float ZoomOfCommand(int commandId);

// Clamps to 0.08..4, then keeps the zoomed page within 5000 pixels (the height rule first).
// NaN counts as 1. A page side of 0 or less takes no part in the size rule.
float ClampZoom(float z, int pageWidth, int pageHeight);
// The zoom after a relative step of `step` hundredths.
float ZoomAfterStep(float current, int step, int pageWidth, int pageHeight);
// The largest zoom at which the whole page fits the client area (before clamping).
float FitZoom(int clientWidth, int clientHeight, int pageWidth, int pageHeight);

// (int)(units x zoom), in double, saturating.
int ZoomedLength(int units, double zoom);

// Scroll area and steps of the canvas, in client pixels.
struct ScrollSizes {
    Size total;  // (page + 50 units) x zoom
    Size page;   // a page step: a tenth of the total
    Size line;   // a line step: a tenth of a page step (at least 1)
};
ScrollSizes ComputeScrollSizes(int pageWidth, int pageHeight, double zoom);

// Scroll actions of a scroll bar or of the keyboard.
enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Top, Bottom, Track };
// The new position along one axis: stepped, then kept within 0 .. total - client.
int ScrollPositionAfter(ScrollAction action, int position, int trackPosition, int total,
                        int client, int pageStep, int lineStep);
// A position kept within 0 .. max(0, total - client).
int ClampScrollPosition(int position, int total, int client);

// ---- zoom console ---------------------------------------------------------------------------
inline constexpr int kConsoleSize = 130;
inline constexpr int kConsoleRadius = 65;
inline constexpr int kConsoleRingRadius = 69;
inline constexpr int kDigitWidth = 32;
inline constexpr int kDigitHeight = 50;
inline constexpr Point kConsoleTopLeftPos{79, 79};

// The zoom in whole percent, rounded (the float 0.08 is a hair below 0.08 and still reads 8):
// what the console and the status pane show.
int ZoomPercent(float zoom);
// The percentage as the console draws it ("%d").
std::string ZoomConsoleText(float zoom);
// Left edge of each digit of the text in the console square: 49 for one digit, 31 for two,
// 15 for three, 34 pixels apart. Texts longer than three digits start at 15 as well.
int ZoomConsoleDigitX(int digitCount, int digitIndex);
inline constexpr int kZoomConsoleDigitY = 40;

// Where the console hits: -1 outside, 1 on the console, 2 on the plus sign, 3 on the minus sign
// (only with `withSigns`; otherwise 1 anywhere on it).
enum ZoomConsoleHit : int { kConsoleMiss = -1, kConsoleBody = 1, kConsolePlus = 2, kConsoleMinus = 3 };
int HitTestZoomConsole(Point consoleCentre, bool withSigns, int x, int y);
// True when (x, y) lies on the ring (65..73 pixels from the centre).
bool HitTestZoomConsoleRing(Point consoleCentre, int x, int y);

// Keeps the console fully inside the client area shrunk by 5 pixels on each side.
Point ClampZoomConsoleCentre(const Rect& client, Point centre);

// The console without digits: a disc with its plus and minus signs; outside the disc the
// pixels are transparent (the old key colour 0xFFF7FF keyed out).
ImageSurface MakeZoomConsoleBackground();
// The ten digits 0-9, 32 x 50 each, left to right (320 x 50); the key colour 0x808000 of the
// cells is alpha 0.
ImageSurface MakeZoomDigitStrip();
// The console image of a zoom: the background with the percentage. `background` and `digits`
// are the two surfaces above (made once by the caller).
ImageSurface RenderZoomConsoleImage(const ImageSurface& background, const ImageSurface& digits,
                                    float zoom);

// The highlighted ring around the console: 68 dots from dark to light yellow.
struct RingDot {
    Point at;
    ColorRef color = 0;
};
std::array<RingDot, 68> ZoomConsoleRingDots(Point centre);
void DrawZoomConsoleRing(Painter& painter, Point centre);

}  // namespace tessaro
