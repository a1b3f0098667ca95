/*
 * Draws the show's pictures in memory and copies parts of them onto other surfaces. ShowArt::Get
 * builds the set once and keeps it; a Make function may hand back an invalid surface, and
 * ShowArt::IsValid is where such a failure shows. The stick and the bell are painted on a key
 * colour that CopyPixelsKeyed leaves out, while the menu is copied whole with CopyPixels. Both
 * copies first let CopyBounds trim the request to the clip and the two surfaces, so their row
 * loops need no range checks of their own.
 */
#include "show/ShowArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "show/ShowMenu.h"

namespace tessaro::show {
namespace {

constexpr ColorRef kPanel = MakeColorRef(58, 58, 62);
constexpr ColorRef kPanelEdge = MakeColorRef(120, 120, 128);
constexpr ColorRef kIconGrey = MakeColorRef(196, 196, 200);
constexpr ColorRef kHighlight = MakeColorRef(32, 110, 210);
constexpr ColorRef kIconLit = MakeColorRef(255, 255, 240);

PaintPoint P(double x, double y) { return PaintPoint{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))}; }

// Rotates the seven outline points around (cx, cy) and fills them without an outline pen. As y
// grows downwards, a positive angle turns the arrow clockwise, and -M_PI / 4 in Icon points it up
// and to the right.
void Arrow(Painter& p, int cx, int cy, double angle, ColorRef c) {
    // A block arrow pointing along `angle` (radians, 0 = right, y down).
    const double pts[][2] = {{-12, -4}, {2, -4}, {2, -11}, {13, 0}, {2, 11}, {2, 4}, {-12, 4}};
    PaintPoint out[7];
    for (int i = 0; i < 7; ++i) {
        const double x = pts[i][0], y = pts[i][1];
        out[i] = P(cx + x * std::cos(angle) - y * std::sin(angle), cy + x * std::sin(angle) + y * std::cos(angle));
    }
    p.SetPen(Pen::None());
    p.SetBrush(Brush::Solid(c));
    p.Polygon(out, 7);
}

void Icon(Painter& p, int i, int cx, int cy, ColorRef c) {
    switch (i) {
        case kButtonNext: Arrow(p, cx, cy, 0.0, c); break;
        case kButtonPrevious: Arrow(p, cx, cy, M_PI, c); break;
        case kButtonSlideList: Arrow(p, cx, cy, -M_PI / 4, c); break;
        case kButtonPointer: {
            p.SetPen(Pen::Solid(c, 4));
            p.Line(cx - 10, cy - 10, cx + 9, cy + 9);
            p.SetPen(Pen::None());
            p.SetBrush(Brush::Solid(c));
            p.Ellipse(cx + 5, cy + 5, cx + 14, cy + 14);
            break;
        }
        case kButtonClear: {
            const PaintPoint body[] = {P(cx - 12, cy + 4), P(cx + 2, cy - 10), P(cx + 12, cy), P(cx - 2, cy + 14)};
            p.SetPen(Pen::Solid(c, 2));
            p.SetBrush(Brush::None());
            p.Polygon(body, 4);
            const PaintPoint tip[] = {P(cx - 12, cy + 4), P(cx - 5, cy - 3), P(cx + 5, cy + 7), P(cx - 2, cy + 14)};
            p.SetPen(Pen::None());
            p.SetBrush(Brush::Solid(c));
            p.Polygon(tip, 4);
            break;
        }
        case kButtonPenColor: {
            const ColorRef wheel[] = {MakeColorRef(230, 40, 40), MakeColorRef(240, 200, 30), MakeColorRef(60, 190, 60),
                                      MakeColorRef(40, 190, 220), MakeColorRef(50, 80, 230), MakeColorRef(200, 60, 200)};
            const PaintRect box{cx - 13, cy - 13, cx + 13, cy + 13};
            p.SetPen(Pen::None());
            for (int k = 0; k < 6; ++k) {
                // The minus before the sine makes the angles run counter-clockwise on a y-down
                // screen. A wedge starts at the same angle where the one before it ended, so the
                // six of 60 degrees close the circle.
                const double a0 = k * M_PI / 3, a1 = (k + 1) * M_PI / 3;
                p.SetBrush(Brush::Solid(wheel[k]));
                p.Pie(box, static_cast<int>(cx + 20 * std::cos(a0)), static_cast<int>(cy - 20 * std::sin(a0)),
                      static_cast<int>(cx + 20 * std::cos(a1)), static_cast<int>(cy - 20 * std::sin(a1)));
            }
            p.SetPen(Pen::Solid(c, 2));
            p.SetBrush(Brush::None());
            p.Ellipse(box);
            break;
        }
        case kButtonEnd: {
            p.SetPen(Pen::Solid(c, 5));
            p.Line(cx - 10, cy - 10, cx + 10, cy + 10);
            p.Line(cx - 10, cy + 10, cx + 10, cy - 10);
            break;
        }
        default: break;
    }
}

ImageSurface MakeMenu() {
    ImageSurface s = ImageSurface::Create(kMenuBitmapWidth, kMenuBitmapHeight, PixelFormat::Rgb24);
    if (!s.IsValid()) return s;
    Painter p(s);
    for (int half = 0; half < 2; ++half) {
        const int top = half * 50;
        p.FillRect(PaintRect{0, top, kMenuBitmapWidth, top + 50}, kPanel);
        p.FrameRect(PaintRect{0, top, kMenuBitmapWidth, top + 50}, kPanelEdge);
    }
    for (int i = 0; i < kMenuButtonCount; ++i) {
        // The icon sits in the middle of its button: 26 pixels from the block's left edge.
        const int cx = kMenuHighlightBlock * i + 26;
        Icon(p, i, cx, 75, kIconGrey);
        const int bx = kMenuHighlightBlock * i + 2;
        p.SetPen(Pen::None());
        p.SetBrush(Brush::Solid(kHighlight));
        p.RoundRect(bx + 1, 1, bx + kMenuHighlightBlock - 1, kMenuHighlightBlock - 1, 10, 10);
        // The lit icon is centred at row 24 and the plain one at row 75, which is row 25 of the
        // lower half. ShowEngine::PaintMenu puts a lit block one pixel below the menu's top, so 24
        // + 1 = 25 and the icon does not jump when its button is hovered.
        Icon(p, i, cx, 24, kIconLit);
    }
    p.Flush();
    return s;
}

// The tip stays at (10, 10) for each size while the widths grow with the side: for 122, k is 2 and
// half is 5. ShowEngine::DrawStick relies on the fixed tip when it places the picture at the
// cursor minus 10.
ImageSurface MakeStick(int side) {
    ImageSurface s = ImageSurface::Create(side, side, PixelFormat::Rgb24);
    if (!s.IsValid()) return s;
    Painter p(s);
    // Exact pixels: a blended edge would mix with the key colour around it.
    p.SetAntialias(false);
    p.FillRect(PaintRect{0, 0, side, side}, kStickKey);
    const double k = side / 61.0;
    const double tip = 10.0, end = side - 4.0;
    const double half = 2.5 * k;
    // The shaft along the diagonal, widening a little towards the grip.
    auto along = [&](double t, double w) {
        // Gives the two edge points at fraction t of the way from tip to end, w away from the
        // diagonal in x and in y. The polygons below list one edge forwards and the other
        // backwards, so the outline does not cross itself.
        const double c = tip + (end - tip) * t;
        return std::array<PaintPoint, 2>{P(c - w, c + w), P(c + w, c - w)};
    };
    const auto a = along(0.12, half * 0.6), b = along(0.72, half), g1 = along(0.72, half * 1.5), g2 = along(1.0, half * 1.5);
    const PaintPoint shaft[] = {a[0], b[0], b[1], a[1]};
    const PaintPoint grip[] = {g1[0], g2[0], g2[1], g1[1]};
    p.SetPen(Pen::None());
    p.SetBrush(Brush::Solid(MakeColorRef(214, 170, 92)));
    p.Polygon(shaft, 4);
    p.SetBrush(Brush::Solid(MakeColorRef(96, 52, 28)));
    p.Polygon(grip, 4);
    const auto t0 = along(0.12, half * 0.6);
    const PaintPoint point[] = {P(tip, tip), t0[0], t0[1]};
    p.SetBrush(Brush::Solid(MakeColorRef(220, 30, 30)));
    p.Polygon(point, 3);
    p.Flush();
    return s;
}

ImageSurface MakeBell() {
    ImageSurface s = ImageSurface::Create(kBellWidth, kBellHeight, PixelFormat::Rgb24);
    if (!s.IsValid()) return s;
    Painter p(s);
    p.SetAntialias(false);
    p.FillRect(PaintRect{0, 0, kBellWidth, kBellHeight}, kBellKey);
    const ColorRef gold = MakeColorRef(244, 190, 24), edge = MakeColorRef(120, 72, 0);
    p.SetPen(Pen::Solid(edge, 2));
    p.SetBrush(Brush::Solid(gold));
    // Crown, flaring body and rim.
    p.Ellipse(41, 4, 54, 14);
    const PaintPoint body[] = {P(33, 16), P(62, 16), P(68, 40), P(80, 58), P(15, 58), P(27, 40)};
    p.Polygon(body, 6);
    p.Ellipse(28, 10, 67, 30);
    p.Rectangle(10, 56, 85, 63);
    p.SetBrush(Brush::Solid(MakeColorRef(150, 96, 10)));
    p.Ellipse(40, 60, 55, 72);
    // Ringing marks.
    p.SetPen(Pen::Solid(MakeColorRef(200, 40, 40), 3));
    p.Line(4, 20, 14, 26);
    p.Line(2, 36, 13, 36);
    p.Line(91, 20, 81, 26);
    p.Line(93, 36, 82, 36);
    p.Flush();
    return s;
}

// Narrows r in place and tells whether anything is left. Right and bottom are exclusive, so
// rectangles that only touch count as empty; after false, r may have crossed edges and must not be
// used.
bool Clip(PaintRect& r, const PaintRect& by) {
    r.left = std::max(r.left, by.left);
    r.top = std::max(r.top, by.top);
    r.right = std::min(r.right, by.right);
    r.bottom = std::min(r.bottom, by.bottom);
    return r.right > r.left && r.bottom > r.top;
}

// The destination rectangle of a copy, clipped to the clip, the target and the source.
bool CopyBounds(const ImageSurface& dst, int dx, int dy, const ImageSurface& src, const PaintRect& source,
                const PaintRect& clip, PaintRect& out) {
    if (!dst.IsValid() || !src.IsValid() || dst.Format() != PixelFormat::Rgb24) return false;
    PaintRect s = source;
    // The source is cut first and the cut is carried over to the destination, so pixels keep their
    // place: with source.left -5 and dx 100, s.left becomes 0 and out.left 105.
    if (!Clip(s, PaintRect{0, 0, src.Width(), src.Height()})) return false;
    out = PaintRect{dx + (s.left - source.left), dy + (s.top - source.top), dx + (s.right - source.left),
                    dy + (s.bottom - source.top)};
    return Clip(out, clip) && Clip(out, PaintRect{0, 0, dst.Width(), dst.Height()});
}

}  // namespace

bool ShowArt::IsValid() const {
    if (!menu.IsValid() || !bell.IsValid()) return false;
    return std::all_of(sticks.begin(), sticks.end(), [](const ImageSurface& s) { return s.IsValid(); });
}

const ShowArt& ShowArt::Get() {
    // The static is initialised on the first call, and the language makes concurrent callers wait
    // for it. A failed surface is kept as well, so a later call does not try again.
    static const ShowArt art = [] {
        ShowArt a;
        a.menu = MakeMenu();
        for (std::size_t i = 0; i < kStickSides.size(); ++i) a.sticks[i] = MakeStick(kStickSides[i]);
        a.bell = MakeBell();
        return a;
    }();
    return art;
}

void CopyPixels(ImageSurface& dst, int dx, int dy, const ImageSurface& src, const PaintRect& source,
                const PaintRect& clip) {
    PaintRect d;
    if (!CopyBounds(dst, dx, dy, src, source, clip, d)) return;
    // Maps the clipped corner back to the source: if the clip cuts 30 columns off the left of the
    // destination, reading starts 30 columns further in.
    const int sx = source.left + (d.left - dx), sy = source.top + (d.top - dy);
    const std::size_t bytes = static_cast<std::size_t>(d.right - d.left) * 4;
    for (int y = d.top; y < d.bottom; ++y)
        std::memcpy(dst.Row(y) + 4 * d.left, src.Row(sy + y - d.top) + 4 * sx, bytes);
    dst.MarkDirty();
}

void CopyPixelsKeyed(ImageSurface& dst, int dx, int dy, const ImageSurface& src, const PaintRect& source,
                     ColorRef key, const PaintRect& clip) {
    PaintRect d;
    if (!CopyBounds(dst, dx, dy, src, source, clip, d)) return;
    const int sx = source.left + (d.left - dx), sy = source.top + (d.top - dy);
    // Pixels lie in memory as blue, green, red and a fourth byte. The fourth is copied but not
    // compared, and the match on the other three is exact, so kStickKey skips only pixels of blue
    // 255, green 0 and red 0.
    const std::uint8_t kb = static_cast<std::uint8_t>(ColorRefBlue(key)), kg = static_cast<std::uint8_t>(ColorRefGreen(key)),
                       kr = static_cast<std::uint8_t>(ColorRefRed(key));
    for (int y = d.top; y < d.bottom; ++y) {
        const std::uint8_t* s = src.Row(sy + y - d.top) + 4 * sx;
        std::uint8_t* t = dst.Row(y) + 4 * d.left;
        for (int x = d.left; x < d.right; ++x, s += 4, t += 4)
            if (s[0] != kb || s[1] != kg || s[2] != kr) std::memcpy(t, s, 4);
    }
    dst.MarkDirty();
}

}  // namespace tessaro::show
