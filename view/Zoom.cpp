/*
 * Holds the arithmetic of zooming and scrolling and the geometry, hit tests and drawing of the
 * zoom console. The zoom and scroll functions are pure: they take sizes and positions and return
 * clamped results for the caller to store. The console is built in layers, with a background and a
 * digit strip made once and then combined into an image for a given zoom. Hit testing and drawing
 * use the same sign rectangles in the 130 x 130 square, so both must change together.
 */
#include "view/Zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/MathSub.h"

namespace tessaro {

float ZoomOfCommand(int commandId) {
    switch (commandId) {
        case kCmdZoom10: return 0.1f;
        case kCmdZoom25: return 0.25f;
        case kCmdZoom50: return 0.5f;
        case kCmdZoom100: return 1.0f;
        case kCmdZoom200: return 2.0f;
        case kCmdZoom300: return 3.0f;
        case kCmdZoom400: return 4.0f;
        default: return 0.0f;
    }
}

// The size rule comes last and wins over kMinZoom. A 1500-unit side at zoom 4 would need 6000
// pixels, so 5000 / 1500, about 3.33, is returned; a 100000-unit side ends at 0.05.
float ClampZoom(float z, int pageWidth, int pageHeight) {
    // NaN fails both comparisons below and would otherwise pass through unclamped.
    if (std::isnan(z)) z = 1.0f;
    float zc = z;
    if (z > kMaxZoom) zc = kMaxZoom;
    else if (z < kMinZoom) zc = kMinZoom;
    // Products in double: the figures at the limit (5000 / 1500) must not be lost to float
    // rounding of the product.
    if (pageHeight > 0 && TruncToInt(static_cast<double>(pageHeight) * zc) > kMaxZoomedPageSide)
        return static_cast<float>(static_cast<double>(kMaxZoomedPageSide) / pageHeight);
    if (pageWidth > 0 && TruncToInt(static_cast<double>(pageWidth) * zc) > kMaxZoomedPageSide)
        return static_cast<float>(static_cast<double>(kMaxZoomedPageSide) / pageWidth);
    return zc;
}

// A step of 25 from zoom 1.0 gives 1.25, and negative steps zoom out; the sum then goes through
// the same limits as any other zoom.
float ZoomAfterStep(float current, int step, int pageWidth, int pageHeight) {
    const double z = static_cast<double>(step) / 100.0 + static_cast<double>(current);
    return ClampZoom(static_cast<float>(z), pageWidth, pageHeight);
}

// The smaller ratio wins so that both sides fit: a 1000 x 600 client and a 2000 x 1000 page give
// 0.5 and 0.6, hence 0.5. The result may lie outside the zoom limits, so the caller has to clamp
// it.
float FitZoom(int clientWidth, int clientHeight, int pageWidth, int pageHeight) {
    if (pageWidth <= 0 || pageHeight <= 0) return 1.0f;
    const double zx = static_cast<double>(clientWidth) / pageWidth;
    const double zy = static_cast<double>(clientHeight) / pageHeight;
    return static_cast<float>(std::min(zx, zy));
}

int ZoomedLength(int units, double zoom) { return TruncToInt(static_cast<double>(units) * zoom); }

// A 1000-unit side at zoom 1 gives a total of 1050, a page step of 105 and a line step of 10.
ScrollSizes ComputeScrollSizes(int pageWidth, int pageHeight, double zoom) {
    ScrollSizes s;
    s.total.cx = std::max(0, ZoomedLength(SatAdd(pageWidth, kScrollMargin), zoom));
    s.total.cy = std::max(0, ZoomedLength(SatAdd(pageHeight, kScrollMargin), zoom));
    s.page = {s.total.cx / 10, s.total.cy / 10};
    // The minimum of 1 keeps line scrolling moving when the total is under 100 pixels.
    s.line = {std::max(1, s.page.cx / 10), std::max(1, s.page.cy / 10)};
    return s;
}

int ClampScrollPosition(int position, int total, int client) {
    // When the client is larger than the total the upper limit is 0, so the position becomes 0;
    // std::clamp also needs its upper bound not below the lower one.
    const int maxPos = std::max(0, SatSub(total, client));
    return std::clamp(position, 0, maxPos);
}

int ScrollPositionAfter(ScrollAction action, int position, int trackPosition, int total,
                        int client, int pageStep, int lineStep) {
    int p = position;
    switch (action) {
        case ScrollAction::LineUp: p = SatSub(position, lineStep); break;
        case ScrollAction::LineDown: p = SatAdd(position, lineStep); break;
        case ScrollAction::PageUp: p = SatSub(position, pageStep); break;
        case ScrollAction::PageDown: p = SatAdd(position, pageStep); break;
        case ScrollAction::Top: p = 0; break;
        // Deliberately too far: the clamp below brings it back to total - client.
        case ScrollAction::Bottom: p = total; break;
        case ScrollAction::Track: p = trackPosition; break;
    }
    return ClampScrollPosition(p, total, client);
}

// ---- console ------------------------------------------------------------------------------

int ZoomPercent(float zoom) { return TruncToInt(std::round(static_cast<double>(zoom) * 100.0)); }

std::string ZoomConsoleText(float zoom) { return std::to_string(ZoomPercent(zoom)); }

// The starts roughly centre the text in the 130-pixel square. Three digits sit at 15, 49 and 83,
// and the last ends at 115, leaving 15 pixels on both sides.
int ZoomConsoleDigitX(int digitCount, int digitIndex) {
    const int first = digitCount == 1 ? 49 : digitCount == 2 ? 31 : 15;
    return first + 34 * digitIndex;
}

namespace {

// Left and top belong to the rectangle, right and bottom do not, so adjoining rectangles never
// share a pixel.
bool InRect(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }

bool OnPlusSign(int x, int y) { return InRect(x, y, 59, 5, 71, 35) || InRect(x, y, 50, 14, 80, 26); }
bool OnMinusSign(int x, int y) { return InRect(x, y, 50, 104, 80, 116); }

constexpr ColorRef kConsoleFace = 0x3F3F3F;
constexpr ColorRef kConsoleRim = 0x202020;
constexpr ColorRef kConsoleSign = 0xF0F0F0;
// This and the next colour fill a surface before drawing and are made transparent afterwards, so
// no visible part may be painted in them.
constexpr ColorRef kDigitKey = 0x808000;
constexpr ColorRef kConsoleKey = 0xFFF7FF;

// Seven-segment cells: which of a..g are lit for each digit.
constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// The digit indexes a ten-entry table and must be 0 to 9.
void DrawDigitCell(Painter& p, int left, int digit) {
    const unsigned bits = kSegments[digit];
    const ColorRef on = 0xFFFFFF;
    // The strokes leave 5 pixels free at the left and right of the 32-pixel cell and 4 above and
    // below in its 50-pixel height.
    const int l = left + 5, r = left + 27, t = 4, m = 25, b = 46, w = 5;
    // a, b, c, d, e, f, g as rectangles
    const PaintRect seg[7] = {
        {l + 2, t, r - 2, t + w},         // a top
        {r - w, t + 2, r, m - 1},         // b upper right
        {r - w, m + 1, r, b - 2},         // c lower right
        {l + 2, b - w, r - 2, b},         // d bottom
        {l, m + 1, l + w, b - 2},         // e lower left
        {l, t + 2, l + w, m - 1},         // f upper left
        {l + 2, m - w / 2, r - 2, m + w - w / 2},  // g middle
    };
    // Bit s of the entry lights seg[s], so the rectangles must stay in the order a to g.
    for (int s = 0; s < 7; ++s)
        if (bits & (1u << s)) p.FillRect(seg[s], on);
}

}  // namespace

int HitTestZoomConsole(Point c, bool withSigns, int x, int y) {
    if (CMathSub::Distance(x, y, c.x, c.y) > kConsoleRadius) return kConsoleMiss;
    if (!withSigns) return kConsoleBody;
    // Moves the point into the console's own square, where the centre is (65, 65). A point 50
    // pixels above the centre becomes (65, 15), which is on the plus sign.
    const int lx = SatAdd(SatSub(x, c.x), kConsoleRadius);
    const int ly = SatAdd(SatSub(y, c.y), kConsoleRadius);
    if (OnPlusSign(lx, ly)) return kConsolePlus;
    if (OnMinusSign(lx, ly)) return kConsoleMinus;
    return kConsoleBody;
}

bool HitTestZoomConsoleRing(Point c, int x, int y) {
    const int d = CMathSub::Distance(x, y, c.x, c.y);
    // At a distance of exactly 65 the console body hits as well, so the order in which a caller
    // asks decides.
    return d >= 65 && d <= 73;
}

// The lower bound is applied last, so in a client too small for the console the left and top edges
// win. With a width of 100 from 0, x is first limited to 30 and then raised to 70.
Point ClampZoomConsoleCentre(const Rect& client, Point centre) {
    const Rect r{client.left + 5, client.top + 5, client.right - 5, client.bottom - 5};
    Point p = centre;
    p.x = std::min(p.x, r.right - kConsoleRadius);
    p.x = std::max(p.x, r.left + kConsoleRadius);
    p.y = std::min(p.y, r.bottom - kConsoleRadius);
    p.y = std::max(p.y, r.top + kConsoleRadius);
    return p;
}

ImageSurface MakeZoomConsoleBackground() {
    ImageSurface s = ImageSurface::Create(kConsoleSize, kConsoleSize, PixelFormat::Argb32);
    if (!s.IsValid()) return s;
    // The whole square gets the key colour first; what the disc does not cover turns transparent
    // at the end.
    s.Fill(kConsoleKey);
    {
        Painter p(s);
        p.SetAntialias(false);  // the key colour must survive exactly around the disc
        p.SetPen(Pen::Solid(kConsoleRim, 3));
        p.SetBrush(Brush::Solid(kConsoleFace));
        p.Ellipse(1, 1, kConsoleSize - 1, kConsoleSize - 1);
        p.FillRect(PaintRect{59, 5, 71, 35}, kConsoleSign);
        p.FillRect(PaintRect{50, 14, 80, 26}, kConsoleSign);
        p.FillRect(PaintRect{50, 104, 80, 116}, kConsoleSign);
        p.Flush();
    }
    // Keying comes after the flush and the end of the painter, when all drawing has reached the
    // pixels.
    s.ApplyColorKey(kConsoleKey);
    return s;
}

ImageSurface MakeZoomDigitStrip() {
    ImageSurface s = ImageSurface::Create(kDigitWidth * 10, kDigitHeight, PixelFormat::Argb32);
    if (!s.IsValid()) return s;
    s.Fill(kDigitKey);
    {
        Painter p(s);
        // Smoothed edges would mix white with the key colour, and such pixels would not be keyed
        // out.
        p.SetAntialias(false);
        for (int d = 0; d < 10; ++d) DrawDigitCell(p, d * kDigitWidth, d);
        p.Flush();
    }
    s.ApplyColorKey(kDigitKey);
    return s;
}

// An invalid background or digit strip only leaves its part out; the image is still returned.
ImageSurface RenderZoomConsoleImage(const ImageSurface& background, const ImageSurface& digits,
                                    float zoom) {
    ImageSurface s = ImageSurface::Create(kConsoleSize, kConsoleSize, PixelFormat::Argb32);
    if (!s.IsValid()) return s;
    Painter p(s);
    if (background.IsValid())
        p.DrawImage(background, PaintRect{0, 0, kConsoleSize, kConsoleSize}, ImageFilter::Nearest);
    const std::string text = ZoomConsoleText(zoom);
    const int n = static_cast<int>(text.size());
    if (digits.IsValid()) {
        for (int i = 0; i < n; ++i) {
            const char ch = text[static_cast<std::size_t>(i)];
            if (ch < '0' || ch > '9') continue;
            const int cell = ch - '0';
            // At 75 % the 7 is copied from strip columns 224 to 256 to x 31, and the 5 from 160 to
            // 192 to x 65.
            const int x = ZoomConsoleDigitX(n, i);
            p.DrawImage(digits, PaintRect{cell * kDigitWidth, 0, (cell + 1) * kDigitWidth, kDigitHeight},
                        PaintRect{x, kZoomConsoleDigitY, x + kDigitWidth, kZoomConsoleDigitY + kDigitHeight},
                        ImageFilter::Nearest);
        }
    }
    p.Flush();
    return s;
}

// The circle is divided into 69 steps and each pass stores the point of the pass before, so 69
// points yield 68 dots. They lie at 1/69 to 68/69 of a turn, which leaves a gap at angle 0.
std::array<RingDot, 68> ZoomConsoleRingDots(Point c) {
    std::array<RingDot, 68> dots{};
    Point prev{};
    for (int e = 0; e <= 68; ++e) {
        const double a = static_cast<double>(e + 1) / kConsoleRingRadius * kFullTurn;
        const Point pe{SatAdd(c.x, TruncToInt(std::cos(a) * kConsoleRingRadius)),
                       SatAdd(c.y, TruncToInt(std::sin(a) * kConsoleRingRadius))};
        if (e > 0) {
            // Runs from 100 for the first dot to 234 for the last, used for red and green alike.
            const int d = 98 + 2 * e;
            dots[static_cast<std::size_t>(e - 1)] = RingDot{prev, MakeColorRef(d, d, 0)};
        }
        prev = pe;
    }
    return dots;
}

void DrawZoomConsoleRing(Painter& painter, Point centre) {
    painter.Save();
    painter.SetPen(Pen::None());
    for (const RingDot& dot : ZoomConsoleRingDots(centre)) {
        painter.SetBrush(Brush::Solid(dot.color));
        // The right and bottom bounds reach one further than the left and top, which makes a
        // 5-pixel box around the point.
        painter.Ellipse(dot.at.x - 2, dot.at.y - 2, dot.at.x + 3, dot.at.y + 3);
    }
    painter.Restore();
}

}  // namespace tessaro
