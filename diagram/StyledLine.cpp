#include "diagram/StyledLine.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "app/Utility.h"

namespace tessaro {

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;

// Widths, in units u, of the three strokes of the striped styles 23..37: the names give the
// five bands across the line (line, gap, line, gap, line); the strokes are the whole width,
// the gap colour inside the outer bands, and the middle band.
struct StripeDigits {
    int outer;   // a: first digit
    int middle;  // c: middle digit
};
constexpr std::array<StripeDigits, 15> kStripes = {{
    {1, 9}, {1, 7}, {1, 5}, {1, 3}, {1, 1},  // 11911 12721 13531 14341 15151
    {2, 7}, {2, 5}, {2, 3}, {2, 1},          // 21712 22522 23332 24142
    {3, 5}, {3, 3}, {3, 1},                  // 31513 32323 33133
    {4, 3}, {4, 1},                          // 41314 42124
    {5, 1},                                  // 51115
}};

constexpr std::array<ColorRef, 7> kRainbow = {0x0000FF, 0x0080FF, 0x00FFFF, 0x008000,
                                              0xFF8000, 0x804000, 0xFF00FF};
constexpr std::array<ColorRef, 7> kPaleRainbow = {0x90B0F5, 0xA1D7FC, 0xB1F9FF, 0xADD4A5,
                                                  0xE2BCA3, 0xCA9AA5, 0xCDA7CF};

class PlanBuilder {
public:
    PlanBuilder(double zoom, StrokePlan& plan) : zoom_(zoom), plan_(plan) {}

    // An ordinary stroke: never thinner than one pixel.
    void Add(int pageWidth, ColorRef color, PenStyle style, bool fill) {
        Push(std::max(ZoomedStrokeWidth(pageWidth, zoom_), 1), color, style, fill);
    }
    // The innermost stroke of a multiple style: it disappears when it comes out 0 pixels
    // wide, so a zoomed-out double line becomes a plain line instead of a solid smear.
    void AddCore(int pageWidth, ColorRef color, PenStyle style, bool fill) {
        const int w = ZoomedStrokeWidth(pageWidth, zoom_);
        if (w > 0) Push(w, color, style, fill);
    }

private:
    void Push(int width, ColorRef color, PenStyle style, bool fill) {
        if (plan_.count >= static_cast<int>(plan_.strokes.size())) return;
        plan_.strokes[static_cast<std::size_t>(plan_.count++)] = PlannedStroke{width, color, style, fill};
    }
    double zoom_;
    StrokePlan& plan_;
};

PenStyle PenStyleOf(int value) {
    switch (value) {
        case 1: return PenStyle::Dash;
        case 2: return PenStyle::Dot;
        case 3: return PenStyle::DashDot;
        case 4: return PenStyle::DashDotDot;
        default: return PenStyle::Solid;
    }
}

// Shapes whose innermost stroke of the multiple styles is not filled again.
bool CoreWithoutFill(int shape) { return shape == kShapeBezier13 || shape == kShapeQuad || shape == kShapeEllipse; }

// Widths are in 16 bits, as the record field is; larger products are saturated rather than
// wrapped so a wide style at a high zoom never turns into a hairline.
int Mul(int units, int factor) {
    const long long v = static_cast<long long>(units) * factor;
    return static_cast<int>(std::min<long long>(v, 65535));
}

}  // namespace

int ShapePointCount(int shape) {
    switch (shape) {
        case kShapeArc: return 3;
        case kShapeSegment: return 2;
        case kShapeEllipse: return 2;
        case kShapeClosedBezier25: return 25;
        case kShapeQuad: return 4;
        case kShapeBezier13: return 13;
        default: break;
    }
    if (shape >= 3) return shape;
    if (shape <= -4) return shape == INT_MIN ? 0 : -shape;
    return 0;
}

int ZoomedStrokeWidth(int pageUnits, double zoom) {
    const int w = TruncToInt(static_cast<double>(pageUnits) * zoom);
    return std::clamp(w, 0, 65535);
}

StrokePlan PlanStyledLine(int shape, int style, int width, double zoom, ColorRef line,
                          ColorRef inner, MsvcRandom& random) {
    StrokePlan plan;
    PlanBuilder b(zoom, plan);
    width = std::clamp(width, 0, 65535);

    if (line == kColorRefNone) {
        // Fill only: one stroke with an invisible pen.
        b.Add(width, kColorRefNone, PenStyleOf(style), true);
        return plan;
    }

    const int u = std::max(width / 4, 1);
    const bool coreFill = !CoreWithoutFill(shape);

    if (style >= 5 && style <= 9) {
        const int half = std::max(width / 2, 1);
        b.Add(u + 2 * half, line, PenStyleOf(style - 5), true);
        b.AddCore(u, inner, PenStyle::Solid, coreFill);
    } else if (style >= 10 && style <= 13) {
        const int half = std::max(width / 2, 1);
        b.Add(u + 2 * half, line, PenStyle::Solid, true);
        b.AddCore(u, inner, PenStyleOf(style - 9), coreFill);
    } else if (style >= 14 && style <= 18) {
        const int n = style - 11;  // 3 .. 7 lines
        bool lineColour = true;
        for (int k = 2 * n - 1; k >= 3; k -= 2) {
            b.Add(Mul(u, k), lineColour ? line : inner, PenStyle::Solid, true);
            lineColour = !lineColour;
        }
        b.AddCore(u, (n % 2 != 0) ? line : inner, PenStyle::Solid, coreFill);
    } else if (style == 19 || style == 20) {
        const int k = style == 19 ? 16 : -16;
        ColorRef c = line;
        for (int m = 13; m >= 3; m -= 2) {
            c = DarkenColor(c, k);
            b.Add(Mul(u, m), c, PenStyle::Solid, false);
        }
        c = DarkenColor(c, k);
        b.AddCore(u, c, PenStyle::Solid, true);
    } else if (style == 21 || style == 22 || style == 38 || style == 39) {
        const auto& table = style == 22 ? kPaleRainbow : kRainbow;
        for (int i = 0; i < 7; ++i) {
            ColorRef c = table[static_cast<std::size_t>(i)];
            if (style == 38) c = MakeRandomColor(0, random);
            if (style == 39) c = MakeRandomColor(255, random);
            if (i < 6)
                b.Add(Mul(u, 13 - 2 * i), c, PenStyle::Solid, true);
            else
                b.AddCore(u, c, PenStyle::Solid, true);
        }
    } else if (style >= 23 && style <= 37) {
        const StripeDigits d = kStripes[static_cast<std::size_t>(style - 23)];
        b.Add(Mul(u, 13), line, PenStyle::Solid, false);
        b.Add(Mul(u, 13 - 2 * d.outer), inner, PenStyle::Solid, false);
        b.Add(Mul(u, d.middle), line, PenStyle::Solid, false);
    } else {
        // 0..4 and anything past the table: one stroke. Unknown values draw solid, where a
        // pen of an invalid style would have left the line to chance.
        b.Add(width, line, PenStyleOf(style), true);
    }
    return plan;
}

MsvcRandom& SharedLineRandom() {
    // One per thread: a page drawn in bands on several threads sets each thread's generator
    // to where the one paint of the page has it before each object.
    thread_local MsvcRandom random(1);
    return random;
}

void DrawPenPrimitive(Painter& painter, ColorRef pen, int penWidth, PenStyle penStyle,
                      std::span<const Point> points, int shape, ColorRef fill,
                      const PaintRect& arcRect) {
    const int need = ShapePointCount(shape);
    if (need == 0 || static_cast<int>(points.size()) < need) return;
    const bool bezier = shape == kShapeClosedBezier25 || shape == kShapeBezier13 || shape <= -4;
    if (bezier && (need - 1) % 3 != 0) return;  // not a chain of cubic segments

    const Brush brush = fill == kColorRefNone ? Brush::None() : Brush::Solid(fill & 0xFFFFFFu);
    Pen stroke = Pen::None();
    if (pen != kColorRefNone) {
        stroke = Pen::Styled(pen & 0xFFFFFFu, std::max(penWidth, 1), penStyle);
        stroke.cap = LineCap::Round;
        stroke.join = LineJoin::Round;
    }
    const auto pts = ToPaintPoints(points.data(), need);

    if (shape == kShapeArc) {
        // The chord area of the arc is filled, then the arc alone is stroked.
        const PaintPoint end = pts[1], start = pts[2];
        if (fill != kColorRefNone) {
            painter.SetPen(Pen::None());
            painter.SetBrush(brush);
            painter.Chord(arcRect, start.x, start.y, end.x, end.y);
        }
        if (stroke.IsVisible()) {
            painter.SetPen(stroke);
            painter.Arc(arcRect, start.x, start.y, end.x, end.y);
        }
        return;
    }
    painter.SetPen(stroke);
    painter.SetBrush(brush);
    if (shape == kShapeSegment) {
        if (stroke.IsVisible()) painter.Line(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    } else if (shape == kShapeEllipse) {
        painter.Ellipse(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    } else if (bezier) {
        if (fill != kColorRefNone) {
            painter.SetPen(Pen::None());
            painter.FillPolyBezier(pts.data(), need);
            painter.SetPen(stroke);
        }
        if (stroke.IsVisible()) painter.PolyBezier(pts.data(), need);
    } else {
        painter.Polygon(pts.data(), need);
    }
}

bool DrawStyledLine(Painter& painter, int shape, std::span<const Point> points, ColorRef fill,
                    ColorRef line, std::uint16_t style, std::uint16_t width, int inflate,
                    int direction, double zoom, MsvcRandom* random) {
    const int need = ShapePointCount(shape);
    if (need == 0 || static_cast<int>(points.size()) < need) return false;

    // The arc takes its end points in the other order when asked for the other side; the
    // caller's points stay as they are.
    std::array<Point, 3> arcPoints{};
    PaintRect arcRect;
    if (shape == kShapeArc) {
        arcPoints = {points[0], points[1], points[2]};
        if (direction != 0) std::swap(arcPoints[1], arcPoints[2]);
        points = arcPoints;
        const int r = std::clamp(inflate, 0, 1 << 20);
        arcRect = PaintRect{SatSub(arcPoints[0].x, r), SatSub(arcPoints[0].y, r),
                            SatAdd(arcPoints[0].x, r), SatAdd(arcPoints[0].y, r)};
    }

    // The gaps of a white multiple line show what lies under it.
    ColorRef inner = kWhite;
    if (line != kColorRefNone && (line & 0xFFFFFFu) == kWhite) inner = painter.GetPixel(points[0].x, points[0].y);

    const StrokePlan plan = PlanStyledLine(shape, style, width, zoom, line, inner,
                                           random != nullptr ? *random : SharedLineRandom());
    const Pen oldPen = painter.GetPen();
    const Brush oldBrush = painter.GetBrush();
    const FillMode oldMode = painter.GetFillMode();
    painter.SetFillMode(FillMode::Winding);
    for (const PlannedStroke& s : plan.Strokes())
        DrawPenPrimitive(painter, s.color, s.width, s.penStyle, points, shape,
                         s.withFill ? fill : kColorRefNone, arcRect);
    painter.SetFillMode(oldMode);
    painter.SetBrush(oldBrush);
    painter.SetPen(oldPen);
    return true;
}

}  // namespace tessaro
