/*
 * Places an object's laid-out text in device pixels and paints it with line backgrounds, shadows
 * and the frame of a separated text rectangle. EnsureLayout fills the line tables in ObjectWork
 * from a remembered, stored or new layout; PlanObjectText reads them and works out every position
 * without painting; PaintObjectTextPlan draws the finished plan. The layout must therefore be
 * current for the same target before a plan is made, an order DrawObjectTextStep keeps.
 * DrawObjectText also writes the text rectangle's corners and the text extent back to ObjectWork.
 */
#include "diagram/ObjectTextDraw.h"

#include <algorithm>
#include <cmath>

#include "app/MathSub.h"
#include "diagram/CNodeSub.h"
#include "diagram/NodePaint.h"
#include "diagram/StyledLine.h"
#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

// Bound for coordinates passed through ClampCoord. At about 16.7 million either way, several of
// them can be added or subtracted in an int without overflow.
constexpr int kCoordLimit = 1 << 24;

// The -1 test has to come before the mask, which would otherwise turn "no colour" into white,
// 0xFFFFFF.
ColorRef RecordColor(std::int32_t c) {
    return c == -1 ? kColorRefNone : static_cast<ColorRef>(c) & 0xFFFFFFu;
}

int ClampCoord(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit)); }

// Returns the length in bytes of the character at pos, not the character itself. A lead byte that
// ends the text counts as one byte, so scanning loops neither read past the end nor stall. The
// position must be inside the text.
std::size_t CharAt(std::string_view text, std::size_t pos) {
    return sjis::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

// The zoomed node centre, or the zoomed midpoint of an arc's ends.
Point AnchorPoint(const ObjectRecord& record, double zoom) {
    const Point p = record.IsArc() ? CMathSub::MidPoint(record.StartPoint, record.EndPoint) : record.Centre;
    return {ClampCoord(TruncToInt(p.x * zoom)), ClampCoord(TruncToInt(p.y * zoom))};
}

// The closed 25-point Bezier of a rounded rectangle on four (turned) corners: each corner
// rounded at itself, each side straight with both control points at its middle; a roundness
// of 0 gives the plain box.
std::array<Point, 25> RoundedFrame(const std::array<Point, 4>& p, std::int32_t roundness) {
    // Roundness is a percentage of half the side: a side of 200 with roundness 50 gives 200 / 2 *
    // 50 / 100 = 50. At 100 the curves reach the middle of the side. The product is formed in 64
    // bits because roundness comes unchecked from the record.
    auto radius = [&](Point a, Point b) {
        return ClampToInt(static_cast<std::int64_t>(roundness) * (CMathSub::Distance(a, b) / 2) / 100);
    };
    // Each direction has its own radius, so a 200 by 100 box with roundness 50 gets 50 along the
    // long sides and 25 along the short ones. Opposite sides share a radius, which relies on the
    // corners forming a rectangle.
    const int r1 = radius(p[0], p[1]);
    const int r2 = radius(p[0], p[3]);
    auto along = [](int d, Point a, Point b) { return CMathSub::PointAtDistance(d, a, b); };
    std::array<Point, 25> b{};
    // Points at multiples of 3 are on the curve and the two between them are control points,
    // giving eight segments: corner, side, corner and so on. Both controls of a corner segment sit
    // on the corner itself.
    b[1] = b[2] = p[0];
    b[7] = b[8] = p[1];
    b[13] = b[14] = p[2];
    b[19] = b[20] = p[3];
    b[4] = b[5] = CMathSub::MidPoint(p[0], p[1]);
    b[10] = b[11] = CMathSub::MidPoint(p[1], p[2]);
    b[16] = b[17] = CMathSub::MidPoint(p[2], p[3]);
    b[22] = b[23] = CMathSub::MidPoint(p[3], p[0]);
    b[3] = along(r1, p[0], p[1]);
    b[6] = along(r1, p[1], p[0]);
    b[9] = along(r2, p[1], p[2]);
    b[12] = along(r2, p[2], p[1]);
    b[15] = along(r1, p[2], p[3]);
    b[18] = along(r1, p[3], p[2]);
    b[21] = along(r2, p[3], p[0]);
    // The path starts on the side from P0 to P3 and must end on the same point to be closed.
    b[0] = b[24] = along(r2, p[0], p[3]);
    return b;
}

// Bounds of a w x h text cell whose top-left corner is at (x, y), turned counter-clockwise by
// the escapement (tenths of a degree) about that corner, as the painter places text.
Rect TurnedCell(Point at, int w, int h, int escapement) {
    // 1800 tenths of a degree make pi. The y axis points down, hence the minus sign before the
    // sine in py: at 900 a 100 by 20 cell at (0, 0) covers x 0 to 20 and y -100 to 0.
    const double angle = escapement / 1800.0 * 3.14159265358979323846;
    const double c = std::cos(angle), s = std::sin(angle);
    const double corners[4][2] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const double px = at.x + corners[i][0] * c + corners[i][1] * s;
        const double py = at.y - corners[i][0] * s + corners[i][1] * c;
        // The first corner seeds the bounds; starting from the zeros above would pull the page
        // origin into every cell.
        if (i == 0) {
            minX = maxX = px;
            minY = maxY = py;
        }
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    // Rounds outwards to whole pixels. The small allowance absorbs floating-point residue, such as
    // the cosine of 90 degrees not being exactly 0, which would otherwise widen the cell by a
    // pixel.
    return Rect{TruncToInt(std::floor(minX + 1e-6)), TruncToInt(std::floor(minY + 1e-6)),
                TruncToInt(std::ceil(maxX - 1e-6)), TruncToInt(std::ceil(maxY - 1e-6))};
}

bool EmptyRect(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

// An empty rectangle contributes nothing, so a line without width cannot stretch the extent
// towards its position.
Rect Union(const Rect& a, const Rect& b) {
    if (EmptyRect(a)) return b;
    if (EmptyRect(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Everything the line painters share for one object.
struct LineContext {
    // The members are references to the caller's objects, among them local variables of
    // PlanObjectText, so a context must not outlive the call that builds it.
    const ObjectRecord& record;
    const ObjectWork& work;
    std::size_t target;
    const TextRenderParams& params;
    const ObjectTextView& view;
    const std::string& text;  // TABs as blanks, LFs removed
    const TextArea& area;
    int escapement;
};

// Background of one line: the search highlight on the canvas, else the text's own background.
ColorRef LineBackground(const LineContext& ctx, std::string_view line, bool& hit) {
    hit = false;
    const ColorRef own = RecordColor(ctx.record.TextBackColor);
    if (ctx.target == kTargetCanvas && !ctx.view.searchPhrase.empty() &&
        LineHoldsSearchPhrase(line, ctx.view.searchPhrase, ctx.view.searchMatchCase)) {
        hit = true;
        // An object whose own background already has the highlight colour gets the alternative,
        // since the hit would not stand out otherwise.
        return ctx.record.TextBackColor == static_cast<std::int32_t>(kSearchHitBackground)
                   ? kSearchHitAlternative
                   : kSearchHitBackground;
    }
    return own;
}

// The lines of a text along the box corners P0..P3 (horizontal lines or vertical columns).
TextPass PlanLines(const LineContext& ctx, const std::array<Point, 4>& p, ColorRef color) {
    // Works on the turned box throughout: each slot offset is measured along two opposite sides,
    // the two points span the line's reference edge, and the alignment shift runs along that edge.
    // Rotation thus needs no separate treatment here.
    TextPass pass;
    pass.color = color;
    const ObjectRecord& r = ctx.record;
    const int direction = r.TextDirection;
    const bool vertical = IsVerticalText(r);
    // TextLayoutValid carries the number of laid-out lines, not just a flag; 0 yields an empty
    // pass.
    const int lineCount = std::clamp<int>(ctx.work.TextLayoutValid[ctx.target], 0, kMaxTextLines);
    const int h = ctx.work.TextLineHeight[ctx.target];
    // Across the lines: the available height for horizontal text, the width for columns.
    const int across = vertical ? ctx.area.availableWidth : ctx.area.availableHeight;
    const int along = vertical ? ctx.area.availableHeight : ctx.area.availableWidth;
    const TextSlots slots = PlanTextSlots(lineCount, h, r.LineSpacing, ctx.params.zoom, across,
                                          vertical ? r.AlignH : r.AlignV, vertical ? direction : kTextHorizontal);
    // No usable pitch or no room for a line: the pass keeps its colour and has no lines.
    if (slots.offsets.empty()) return pass;

    // Two lengths per line: the source length moves the offset on to the next line, the drawn
    // length says how many bytes are shown. Using the drawn length for both would shift every
    // later line whenever the two differ.
    const auto& source = ctx.work.LineSourceLength[ctx.target];
    const auto& drawn = ctx.work.LineLength[ctx.target];
    const auto& widths = ctx.work.LineWidth[ctx.target];
    const std::size_t size = ctx.text.size();
    std::size_t offset = 0;
    // Lines scrolled out before the first visible one still occupy bytes in the text, so their
    // source lengths are added up first.
    for (int k = 0; k < slots.first; ++k) offset += source[static_cast<std::size_t>(k)];
    const int alongAlign = vertical ? r.AlignV : r.AlignH;

    for (std::size_t j = 0; j < slots.offsets.size(); ++j) {
        const int k = slots.first + static_cast<int>(j);
        const std::size_t ku = static_cast<std::size_t>(k);
        const int d = slots.offsets[j];
        Point start, end;
        // The first line lies against the P0-P1 side for horizontal text, P1-P2 for columns from
        // right to left and P0-P3 for columns from left to right. Following lines move towards the
        // opposite side.
        if (!vertical) {
            start = CMathSub::PointAtDistance(d, p[0], p[3]);
            end = CMathSub::PointAtDistance(d, p[1], p[2]);
        } else if (direction == kTextVerticalRightToLeft) {
            start = CMathSub::PointAtDistance(d, p[1], p[0]);
            end = CMathSub::PointAtDistance(d, p[2], p[3]);
        } else {
            start = CMathSub::PointAtDistance(d, p[0], p[1]);
            end = CMathSub::PointAtDistance(d, p[3], p[2]);
        }
        const int width = widths[ku];
        // With 200 pixels along the line and a width of 80, alignment 1 shifts by 60 and alignment
        // 2 by 120; other values start at the edge.
        int shift = 0;
        if (alongAlign == 1)
            shift = (along - width) / 2;
        else if (alongAlign == 2)
            shift = along - width;
        const Point at = CMathSub::PointAtDistance(shift, start, end);

        // The bytes of the line, kept inside the text and whole characters.
        const std::size_t from = std::min(offset, size);
        // Because from never exceeds the text size, substr cannot throw when the line tables reach
        // further than the prepared text.
        const std::string_view bytes = sjis::CutBytes(std::string_view(ctx.text).substr(from), drawn[ku]);
        offset += source[ku];

        PlannedTextLine line;
        line.line = k;
        line.at = at;
        line.bytes = std::string(bytes);
        line.background = LineBackground(ctx, bytes, line.searchHit);
        line.cell = TurnedCell(at, width, h, ctx.escapement);
        pass.extent = Union(pass.extent, line.cell);
        pass.lines.push_back(std::move(line));
    }
    return pass;
}

}  // namespace

// Black becomes 0x000100, one step of green away, and the transparent key colour becomes 0. Both
// tests look at the incoming colour, so a key colour turned into 0 is not moved on to 0x000100.
// Only the main text goes through here; shadow passes use RecordColor.
ColorRef DrawnTextColor(std::int32_t textColor) {
    if (textColor == -1) return kColorRefNone;
    const ColorRef c = static_cast<ColorRef>(textColor) & 0xFFFFFFu;
    if (c == 0) return 0x000100;
    if (c == kTransparentKeyColor) return 0;
    return c;
}

std::string LowerCaseCp932(std::string_view cp932) {
    std::string out(cp932);
    for (std::size_t pos = 0; pos < out.size();) {
        // Stepping by whole characters matters because the second byte of a double-byte character
        // can have the value of an ASCII capital and must not be altered.
        const std::size_t len = CharAt(out, pos);
        auto& b0 = reinterpret_cast<unsigned char&>(out[pos]);
        if (len == 1) {
            if (b0 >= 'A' && b0 <= 'Z') b0 = static_cast<unsigned char>(b0 + ('a' - 'A'));
        } else {
            auto& b1 = reinterpret_cast<unsigned char&>(out[pos + 1]);
            // Full-width A-Z (0x8260-0x8279) -> full-width a-z (0x8281-0x829A).
            if (b0 == 0x82 && b1 >= 0x60 && b1 <= 0x79) b1 = static_cast<unsigned char>(b1 + 0x21);
        }
        pos += len;
    }
    return out;
}

// Blanks are taken out of the line before comparing, so a match may span them: "AB C" becomes
// "ABC" and, without case matching, holds "bc" from its second character on.
bool LineHoldsSearchPhrase(std::string_view line, std::string_view phrase, bool matchCase) {
    if (phrase.empty()) return false;
    // The line without blanks, full-width blanks, CR, LF and TAB, and where its characters
    // start.
    std::string packed;
    // These offsets point into packed and stay valid after the case folding below, since
    // LowerCaseCp932 never changes a length.
    std::vector<std::size_t> starts;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t len = CharAt(line, pos);
        const std::string_view ch = line.substr(pos, len);
        const bool blank = ch == " " || ch == "\r" || ch == "\n" || ch == "\t" || ch == "\x81\x40";
        if (!blank) {
            starts.push_back(packed.size());
            packed.append(ch);
        }
        pos += len;
    }
    std::string needle(phrase);
    if (!matchCase) {
        packed = LowerCaseCp932(packed);
        needle = LowerCaseCp932(needle);
    }
    for (const std::size_t s : starts) {
        // Compare character by character so a lead byte at the phrase's end never matches
        // the first half of a double-byte character.
        std::size_t a = s, b = 0;
        while (b < needle.size() && a < packed.size()) {
            const std::size_t la = CharAt(packed, a), lb = CharAt(needle, b);
            if (la != lb || packed.compare(a, la, needle, b, lb) != 0) break;
            a += la;
            b += lb;
        }
        // True only when the whole phrase was consumed. If the line runs out first, b stays short
        // of the end and the next start is tried.
        if (b == needle.size()) return true;
    }
    return false;
}

TextSlots PlanTextSlots(int lineCount, int lineHeight, int lineSpacing, double zoom, int across,
                        int align, int direction) {
    TextSlots s;
    const int h = lineHeight;
    // A line spacing of 5 leaves the line height unchanged. At zoom 1 and height 20, spacing 8
    // gives a pitch of 23 and spacing 3 gives 18.
    const int p = SatSub(h, TruncToInt((5.0 - static_cast<double>(lineSpacing)) * zoom));
    s.pitch = p;
    // Returns before the division by the pitch; a strongly negative spacing can bring the pitch to
    // zero or below.
    if (p <= 0 || lineCount <= 0) return s;
    int m = across / p;
    // A line that does not quite fit is still shown when more than half its height is available:
    // with height and pitch 20, 12 pixels give one slot and 10 give none.
    if (m == 0 && across > h / 2) m = 1;
    s.slots = m;
    const int L = std::min(lineCount, kMaxTextLines);

    const TextSlotAnchor anchor = SlotAnchorOf(align, direction);
    const bool centre = anchor == TextSlotAnchor::Centre;
    const bool atEnd = anchor == TextSlotAnchor::End;

    // At most one of the two becomes nonzero: first skips lines when there are too many, blank
    // skips slots when there are too few. Start alignment leaves both at 0, so surplus lines drop
    // off the end.
    int first = 0, blank = 0;
    if (centre) {
        if (m < L)
            first = (L - m) / 2;
        else
            blank = (m - L) / 2;
    } else if (atEnd) {
        if (m < L)
            first = L - m;
        else
            blank = m - L;
    }
    s.first = first;
    for (int j = 0; j < m && first + j < L; ++j) {
        std::int64_t off = static_cast<std::int64_t>(blank + j) * p;
        // One or two lines are placed exactly rather than on slot boundaries.
        if (L == 1 && centre) off = (static_cast<std::int64_t>(across) - h) / 2;
        // One line uses its height, two lines use the pitch. With 110 pixels and both at 20, a
        // single centred line goes to 45 instead of slot offset 40, and two lines at the end go to
        // 70 and 90 instead of 60 and 80.
        if (L == 1 && atEnd) off = static_cast<std::int64_t>(across) - h;
        if (L == 2 && centre) off = (static_cast<std::int64_t>(across) - 2LL * p) / 2 + static_cast<std::int64_t>(j) * p;
        if (L == 2 && atEnd) off = static_cast<std::int64_t>(across) - 2LL * p + static_cast<std::int64_t>(j) * p;
        // A column's reference point is its right side.
        if (direction == kTextVerticalLeftToRight) off += p;
        s.offsets.push_back(ClampCoord(off));
    }
    return s;
}

Rect ObjectTextBox(const ObjectRecord& record, double zoom) {
    const TextArea ta = ComputeTextArea(record, zoom);
    const std::int64_t W = ta.width, H = ta.height;
    const std::int64_t lZ = ta.margins[0], tZ = ta.margins[1], rZ = ta.margins[2];

    // The text box keeps the left and top margins inside it (the right one for columns right
    // to left); the others are kept through the line length.
    const std::int64_t bw = record.TextDirection == kTextVerticalRightToLeft ? W - 2 * rZ : W - 2 * lZ;
    // Example for horizontal text: width 200, height 100, left margin 10, top margin 5, centre
    // (300, 300). Then bw is 180 and bh is 90, and the box runs from 210 to 400 and from 255 to
    // 350, so it begins inside the left and top margins and reaches the far edges of the area.
    const std::int64_t bh = H - 2 * tZ;
    Point c;
    // Separated text is centred in its own rectangle; attached text follows the node's centre or
    // the middle of the arc.
    if (record.TextSeparated != 0)
        c = {ClampCoord((static_cast<std::int64_t>(ta.area.left) + ta.area.right) / 2),
             ClampCoord((static_cast<std::int64_t>(ta.area.top) + ta.area.bottom) / 2)};
    else
        c = AnchorPoint(record, zoom);
    Rect box;
    box.top = ClampCoord(c.y - bh / 2);
    box.bottom = ClampCoord(c.y - bh / 2 + bh + tZ);
    // For columns from right to left the margin is kept on the right, where the first column
    // stands, and the box extends to the left edge instead.
    if (record.TextDirection == kTextVerticalRightToLeft) {
        box.left = ClampCoord(c.x + bw / 2 - bw - rZ);
        box.right = ClampCoord(c.x + bw / 2);
    } else {
        box.left = ClampCoord(c.x - bw / 2);
        box.right = ClampCoord(c.x - bw / 2 + bw + lZ);
    }
    return box;
}

// Two rectangles are turned by the same angle: the text box carries the lines, the full area
// carries the frame and is later stored in the work object. The work object is only read, so
// planning the same object again changes nothing.
ObjectTextPlan PlanObjectText(const ObjectRecord& record, const ObjectWork& work,
                              const TextRenderParams& params, const ObjectTextView& view) {
    ObjectTextPlan plan;
    const std::size_t t = static_cast<std::size_t>(ClampTarget(params.target));
    const double zoom = params.zoom;
    plan.angle = ObjectTextAngle(record);
    plan.font = ObjectTextFont(record, params, true);
    const TextArea ta = ComputeTextArea(record, zoom);
    const Rect box = ObjectTextBox(record, zoom);

    std::array<Point, 5> corners{};
    Rect bounds;
    // Returning here leaves drawable unset, and the painting functions then do nothing with the
    // plan.
    if (!RotateRectCorners(corners, bounds, plan.angle, box)) return plan;
    std::copy_n(corners.begin(), 4, plan.box.begin());
    if (!RotateRectCorners(corners, bounds, plan.angle, ta.area)) return plan;
    std::copy_n(corners.begin(), 4, plan.area.begin());
    plan.drawable = true;
    plan.frame = RoundedFrame(plan.area, record.TextRectRoundness);

    // The lines take their bytes from the start of the text up to where the last laid-out
    // line ends; nothing after that is ever drawn, so nothing after it is prepared.
    std::size_t needed = 0;
    {
        const int lines = std::clamp<int>(work.TextLayoutValid[t], 0, kMaxTextLines);
        std::size_t offset = 0;
        for (int k = 0; k < lines; ++k) {
            // The line's end is its start, summed from source lengths, plus its drawn length. With
            // source lengths 6 and 4 and drawn lengths 5 and 4, the need is max(5, 6 + 4) = 10
            // bytes.
            needed = std::max(needed, offset + work.LineLength[t][static_cast<std::size_t>(k)]);
            offset += work.LineSourceLength[t][static_cast<std::size_t>(k)];
        }
    }
    const std::string text = ObjectDrawText(record.Text, needed);
    const LineContext ctx{record, work, t, params, view, text, ta, plan.font.escapement};

    // Moves the corners of the text box, not of the area, so that a shadow pass lays out its lines
    // exactly like the main pass, only displaced.
    auto shifted = [&](bool nodeShadow) {
        std::array<Point, 4> moved{};
        OffsetShadowPoints(record, nodeShadow, zoom, plan.box, moved);
        return moved;
    };

    // An unfilled rectangle lets its text throw the shadow. Light 4 is left out because it spreads
    // the corners apart instead of displacing them together, and the lines would no longer match
    // the main text.
    if (record.TextRectShadowColor != -1 && record.TextRectFillColor == -1 && record.TextRectLight != 4)
        plan.rectShadowText = PlanLines(ctx, shifted(false), RecordColor(record.TextRectShadowColor));

    if (record.TextSeparated != 0) {
        plan.separated = true;
        plan.frameShadowColor = RecordColor(record.TextRectShadowColor);
        plan.frameFillColor = RecordColor(record.TextRectFillColor);
        plan.frameLineColor = RecordColor(record.TextRectLineColor);
        plan.frameLineStyle = record.TextRectLineStyle;
        plan.frameLineWidth = record.TextRectLineWidth;
        // The counterpart for a filled rectangle: its frame throws the shadow, light 4 included,
        // since an outline can be enlarged all round.
        if (record.TextRectShadowColor != -1 && record.TextRectFillColor != -1) {
            std::array<Point, 25> moved{};
            OffsetShadowPoints(record, false, zoom, plan.frame, moved);
            plan.frameShadow = moved;
        }
    } else if (record.ShadowColor != -1 && record.FillColor == -1 && record.ShadowLight != 4) {
        // Attached text takes part in the node's shadow only when the node has no fill.
        plan.nodeShadowText = PlanLines(ctx, shifted(true), RecordColor(record.ShadowColor));
    }

    plan.text = PlanLines(ctx, plan.box, DrawnTextColor(record.TextColor));
    return plan;
}

// The order is the stacking order: each step covers the ones before it, and the main text comes
// last. Save and Restore enclose the whole, so the font, alignment and colours set here do not
// reach later drawing.
void PaintObjectTextPlan(Painter& painter, const ObjectTextPlan& plan, double zoom) {
    if (!plan.drawable) return;
    painter.Save();
    painter.SetFont(plan.font);
    painter.SetTextAlign(TextHAlign::Left, TextVAlign::Top);
    auto paintPass = [&](const TextPass& pass) {
        painter.SetTextColor(pass.color);
        for (const PlannedTextLine& line : pass.lines) {
            // Set anew for each line, because a search hit can give one line a background while
            // its neighbours have none.
            if (line.background == kColorRefNone) {
                painter.SetBackgroundMode(BackgroundMode::Transparent);
            } else {
                painter.SetBackgroundMode(BackgroundMode::Opaque);
                painter.SetBackgroundColor(line.background);
            }
            painter.TextOut(line.at.x, line.at.y, sjis::ToUtf8(line.bytes));
        }
        painter.SetBackgroundMode(BackgroundMode::Transparent);
    };

    if (plan.rectShadowText) paintPass(*plan.rectShadowText);
    if (plan.separated) {
        if (plan.frameShadow)
            DrawStyledLine(painter, kShapeClosedBezier25, *plan.frameShadow, plan.frameShadowColor,
                           plan.frameShadowColor, 0, 1, 0, 0, zoom);
        // Fill and outline are drawn by separate calls because either colour may be absent; the
        // outline follows so that the fill does not cover it.
        if (plan.frameFillColor != kColorRefNone)
            DrawStyledLine(painter, kShapeClosedBezier25, plan.frame, plan.frameFillColor,
                           plan.frameFillColor, 0, 1, 0, 0, zoom);
        if (plan.frameLineColor != kColorRefNone)
            DrawStyledLine(painter, kShapeClosedBezier25, plan.frame, plan.frameFillColor,
                           plan.frameLineColor, RecordLineStyle(plan.frameLineStyle),
                           RecordLineWidth(plan.frameLineWidth), 0, 0, zoom);
    }
    if (plan.nodeShadowText) paintPass(*plan.nodeShadowText);
    paintPass(plan.text);
    painter.Restore();
}

// Returns 1 only when the text was painted. The object being edited in place on the canvas returns
// 0 after its edit frame, and its stored corners and extent stay untouched.
int DrawObjectText(Painter& painter, const ObjectRecord& record, ObjectWork& work, int index,
                   const TextRenderParams& params, const ObjectTextView& view) {
    const std::size_t t = static_cast<std::size_t>(ClampTarget(params.target));
    const bool canvas = t == kTargetCanvas;
    if (canvas && index == view.editedObject) {
        if (view.drawInPlaceEditFrame) view.drawInPlaceEditFrame(painter);
        return 0;
    }
    const ObjectTextPlan plan = PlanObjectText(record, work, params, view);
    if (!plan.drawable) return 0;
    // A page drawn in bands on several threads draws an object once per band it reaches, each
    // time with the same result: only a change is written, so the other times merely read.
    for (std::size_t k = 0; k < 4; ++k)
        if (!(work.TextRectCorners[t][k] == plan.area[k])) work.TextRectCorners[t][k] = plan.area[k];
    PaintObjectTextPlan(painter, plan, params.zoom);
    // The extent comes from the main pass alone; shadow copies and the frame are not part of it.
    if (!(work.TextExtent[t] == plan.text.extent)) work.TextExtent[t] = plan.text.extent;

    // Handles belong to text that has its own rectangle and is selected in text mode; other
    // targets do not get them.
    if (canvas && view.textMode && record.TextSeparated != 0 && work.Selected != 0) {
        DrawSelectionHandles(painter, record, work, index == view.focusedObject, view.textMode,
                             false, params.zoom);
        if (view.showRotationCircle && view.drawTextRotationCircle)
            view.drawTextRotationCircle(painter, index);
    }
    return 1;
}

// Tries the cheapest source first: the memo, which finds the tables in the work object still
// current, then the store, which fills them from a kept layout, and last a new layout. Returns 0
// only if that last step fails; nothing is kept or remembered then, so the next call tries again.
int ObjectTextEngine::EnsureLayout(TextMeasurer& measurer, const ObjectRecord& record,
                                   ObjectWork& work, int index, const TextRenderParams& params) {
    const int t = ClampTarget(params.target);
    // An object without a stamp receives one before the work object is used for the key and the
    // memo check.
    if (work.TextLayoutStamp == 0) work.TextLayoutStamp = NextTextLayoutStamp();
    const TextLayoutKey key = MakeTextLayoutKey(record, work, params, measurer.MeasureContext());
    if (memo_.IsCurrent(index, t, key, work)) return 1;
    TextLayoutKey made;
    // The store reports the key of the entry it delivered, and that key is remembered rather than
    // the requested one, so the memo describes what the tables really hold.
    if (store_.Fetch(key, work, t, &made)) {
        memo_.Remember(index, t, made);
        return 1;
    }
    if (LayoutObjectText(measurer, record, work, params) == 0) return 0;
    made = key;
    // A text whose every line shows was laid out whole.
    made.shownOnly = work.TextLayoutShownOnly[static_cast<std::size_t>(t)] != 0;
    store_.Keep(made, work, t);
    memo_.Remember(index, t, made);
    return 1;
}

// Asks for a layout of the shown lines only, through a copy of the parameters, and then draws with
// the parameters as passed. Both use the same target, so the drawing reads the tables just
// ensured.
int ObjectTextEngine::DrawObjectTextStep(Painter& painter, TextMeasurer& measurer,
                                         const ObjectRecord& record, ObjectWork& work, int index,
                                         const TextRenderParams& params,
                                         const ObjectTextView& view) {
    if (!record.HasText()) return 0;
    TextRenderParams shown = params;
    shown.shownOnly = true;
    if (EnsureLayout(measurer, record, work, index, shown) == 0) return 0;
    return DrawObjectText(painter, record, work, index, params, view);
}

int ObjectTextEngine::DrawObjectTextStep(Painter& painter, const ObjectRecord& record,
                                         ObjectWork& work, int index,
                                         const TextRenderParams& params,
                                         const ObjectTextView& view) {
    if (!record.HasText()) return 0;
    // The measurer lives for this call only, while widths_ belongs to the engine and is handed to
    // every measurer made here. The text check above avoids creating one for an object without
    // text.
    PainterTextMeasurer measurer(painter, &widths_);
    return DrawObjectTextStep(painter, measurer, record, work, index, params, view);
}

}  // namespace tessaro
