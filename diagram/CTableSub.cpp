// The table engine: state, geometry, cell texts and drawing. Editing of tables is in
// CTableSubEditing.cpp, the cell operations in CTableSubCells.cpp.
#include "diagram/CTableSub.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <cairo.h>

#include "app/Utility.h"
#include "diagram/NodePaint.h"
#include "diagram/ObjectTextDraw.h"
#include "diagram/ObjectTextLayout.h"
#include "diagram/StyledLine.h"
#include "platform/MsvcRandom.h"
#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

// Device coordinates stay within +-2^24 pixels, as everywhere in the page renderer: sums and
// differences of a damaged record's coordinates can never overflow.
constexpr int kCoordLimit = 1 << 24;

// Takes 64 bits so that callers can form their sums and differences there first; the clamp then
// makes the narrowing cast lossless.
int ClampCoord(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit)); }

// Scales and then drops the fraction: 15 at zoom 1.5 is 22.5 and gives 22. Sizes and positions
// both pass through here, so they follow the same rounding.
int Zoomed(double v, double zoom) { return ClampCoord(TruncToInt(v * zoom)); }

// The test for -1 has to come before the mask, which would turn -1 into 0xFFFFFF, an ordinary
// colour.
ColorRef RecordColor(std::int32_t c) { return c == -1 ? kColorRefNone : static_cast<ColorRef>(c) & 0xFFFFFFu; }

// Boundaries from the shares: boundary k lies at the whole percent the first k shares reach.
void Boundaries(std::array<int, kTableBoundaryCount>& out, int first, int last, int count,
                const std::array<std::int32_t, kTableMaxColumns>& shares) {
    const float size = static_cast<float>(static_cast<std::int64_t>(last) - first);
    // Entries past the last boundary hold the far edge too, so a reader of the whole array finds
    // no stale coordinates.
    out.fill(last);
    out[0] = first;
    std::int64_t sum = 0;
    for (int k = 1; k < count; ++k) {
        // Shares are thousandths of the size. With 334, 333, 333 over 300 pixels the sums 334 and
        // 667 become 33 and 66 percent, so the boundaries are 0, 99, 198 and 300. The last share
        // is never read: the last column or row takes what is left, here 102 pixels.
        sum += shares[static_cast<std::size_t>(k - 1)];
        const std::int64_t percent = sum / 10;
        // In single precision, as the boundaries have always been placed: 33 % of 300 is 99.
        const float at = static_cast<float>(percent) / 100.0f * size;
        out[static_cast<std::size_t>(k)] = ClampCoord(static_cast<std::int64_t>(first) + TruncToInt(at));
    }
    out[static_cast<std::size_t>(count)] = last;
}

struct Segment {
    Point a;
    Point b;
};

}  // namespace

// What shaped glyphs depend on besides the font: the kind of surface and the scale they are
// drawn at.
struct ShapeContext {
    int surfaceType = -1;
    double xx = 1, yx = 0, xy = 0, yy = 1;
    // The scale factors are compared exactly, so the smallest change of scale makes cached glyphs
    // count as different.
    friend bool operator==(const ShapeContext&, const ShapeContext&) = default;
};

namespace {

ShapeContext CurrentShapeContext(Painter& painter) {
    ShapeContext c;
    cairo_t* cr = painter.Cairo();
    // Without a cairo context the defaults stand: surface type -1 and the identity scale.
    if (cr == nullptr) return c;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    c.surfaceType = static_cast<int>(cairo_surface_get_type(cairo_get_target(cr)));
    // The translation of the matrix is left out on purpose: moving the page under the same scale
    // leaves the shaped glyphs usable.
    c.xx = m.xx;
    c.yx = m.yx;
    c.xy = m.xy;
    c.yy = m.yy;
    return c;
}

// A plain solid rule can be drawn as one stroke with its collinear neighbours of the same
// look: a table's grid then costs a stroke per line instead of one per cell side.
bool Joinable(int style) { return style == 0; }

// Measures by shaping, and keeps what it shaped: the lines of a cell are shaped once, for
// measuring and drawing alike.
class ShapingMeasurer final : public TextMeasurer {
public:
    // Remembers the painter's font, which SelectFont replaces and the destructor puts back. The
    // painter must outlive this object, since only a reference is kept.
    explicit ShapingMeasurer(Painter& painter) : painter_(painter), previous_(painter.GetFont()) {}
    ~ShapingMeasurer() override { painter_.SetFont(previous_); }
    ShapingMeasurer(const ShapingMeasurer&) = delete;
    ShapingMeasurer& operator=(const ShapingMeasurer&) = delete;

    bool SelectFont(const FontSpec& font) override {
        // The kept shapes belong to the font selected before, and Shape looks them up by text
        // alone, so they have to go with every change of font.
        shapes_.clear();
        if (!painter_.IsValid()) return false;
        painter_.SetFont(font);
        lineHeight_ = painter_.FontMetrics().height;
        // A font without a positive line height counts as a failure, and callers then skip the
        // cell instead of laying it out with unusable metrics.
        return lineHeight_ > 0;
    }
    int TextWidth(std::string_view cp932) override {
        if (cp932.empty()) return 0;
        // The raw pointer outlives the temporary shared_ptr because shapes_ holds its own
        // reference to the same text.
        const ShapedText* s = Shape(cp932).get();
        return s != nullptr ? ShapedTextExtent(*s).width : 0;
    }
    int LineHeight() override { return lineHeight_; }

    // Returns the kept shape of the same bytes or makes one. A null result is kept as well, so a
    // text that cannot be shaped is tried once per selected font. The list is short, being the
    // strings measured for one cell, and is searched in order.
    std::shared_ptr<const ShapedText> Shape(std::string_view cp932) {
        for (const auto& [text, shaped] : shapes_)
            if (text == cp932) return shaped;
        auto shaped = painter_.ShapeText(sjis::ToUtf8(cp932));
        // The key is a copy because the view points into the caller's text, which need not last as
        // long as this list.
        shapes_.emplace_back(std::string(cp932), shaped);
        return shaped;
    }

private:
    Painter& painter_;
    FontSpec previous_;
    int lineHeight_ = 0;
    std::vector<std::pair<std::string, std::shared_ptr<const ShapedText>>> shapes_;
};

}  // namespace

// ---- document view -------------------------------------------------------------------------

int TableDocument::TableCount() const {
    // The smallest of the count in use, the array size and the number of work entries, so an index
    // below the result is valid in both arrays even when the record's count is too large.
    if (data == nullptr) return 0;
    const int n = data->TablesInUse();
    return std::min({n, static_cast<int>(data->TableArray.size()), static_cast<int>(work.size())});
}

// ---- geometry ------------------------------------------------------------------------------

int TableColumns(const TableRecord& t) { return std::clamp<int>(t.Columns, 1, kTableMaxColumns); }
// At least 1 even when the record says 0 or less, so the loops, the last index and the boundaries
// always have a row to work with.
int TableRows(const TableRecord& t) { return std::clamp<int>(t.Rows, 1, kTableMaxRows); }
// One column for each full 40 units of the dragged width: 130 gives 3. Anything narrower than 80,
// a negative width included, gives 1.
int DraggedTableColumns(std::int64_t width) { return static_cast<int>(std::clamp<std::int64_t>(width / 40, 1, kTableMaxColumns)); }
int DraggedTableRows(std::int64_t height) { return static_cast<int>(std::clamp<std::int64_t>(height / 20, 1, kTableMaxRows)); }

// Returns the merged block around a cell, first and last indices inclusive. A side colour of -1
// means that the cell is joined to its neighbour across that side. The search goes only along row
// r and column c, so a block of several rows and columns needs -1 on all its inner sides for each
// of its cells to report the same span. Callers recognise the cell that speaks for the block by
// its being the first column and first row.
CellSpan GetMergedCellSpan(const TableRecord& t, int c, int r) {
    const int columns = TableColumns(t), rows = TableRows(t);
    // An index outside the table is answered with the span of the nearest cell.
    c = std::clamp(c, 0, columns - 1);
    r = std::clamp(r, 0, rows - 1);
    CellSpan s{c, r, c, r};
    while (s.firstColumn > 0 && t.Cell(s.firstColumn - 1, r).RightColor == -1) --s.firstColumn;
    while (s.lastColumn < columns - 1 && t.Cell(s.lastColumn, r).RightColor == -1) ++s.lastColumn;
    while (s.firstRow > 0 && t.Cell(c, s.firstRow - 1).BottomColor == -1) --s.firstRow;
    while (s.lastRow < rows - 1 && t.Cell(c, s.lastRow).BottomColor == -1) ++s.lastRow;
    return s;
}

TableGeometry ComputeTableGeometry(const TableRecord& t, double zoom) {
    TableGeometry g;
    g.columns = TableColumns(t);
    g.rows = TableRows(t);
    const double width = static_cast<double>(t.Rect.right) - t.Rect.left;
    const double height = static_cast<double>(t.Rect.bottom) - t.Rect.top;
    g.rect.left = Zoomed(t.Rect.left, zoom);
    g.rect.top = Zoomed(t.Rect.top, zoom);
    // The width is scaled by itself and added to the scaled left edge, so a table keeps its pixel
    // size wherever it stands. From 3 to 6 at zoom 1.5, left becomes 4 and the width 4, so right
    // is 8, where scaling the right edge directly would give 9.
    g.rect.right = ClampCoord(static_cast<std::int64_t>(g.rect.left) + Zoomed(width, zoom));
    g.rect.bottom = ClampCoord(static_cast<std::int64_t>(g.rect.top) + Zoomed(height, zoom));
    Boundaries(g.x, g.rect.left, g.rect.right, g.columns, t.ColumnWidths);
    Boundaries(g.y, g.rect.top, g.rect.bottom, g.rows, t.RowHeights);
    return g;
}

// Writes only the first n shares and leaves the rest alone; with n at 0 or below it writes
// nothing, which also keeps the division valid.
void SetEqualShares(std::span<std::int32_t> shares, int n) {
    n = std::clamp(n, 0, static_cast<int>(shares.size()));
    if (n <= 0) return;
    const std::int32_t each = 1000 / n;
    for (int k = 1; k < n; ++k) shares[static_cast<std::size_t>(k)] = each;
    // The first share takes the remainder so that the sum is exactly 1000: for n = 7 the others
    // get 142 and the first 148.
    shares[0] = 1000 - each * (n - 1);
}

// Darkens each channel by 64, stopping at 0, so 0xFFFFFF becomes 0xBFBFBF. No colour and pure
// black have nothing to darken and get a grey instead, so that the selection still shows on them.
ColorRef SelectedCellColor(std::int32_t c) {
    if (c == -1 || c == 0) return 0x808080;
    const ColorRef v = static_cast<ColorRef>(c) & 0xFFFFFFu;
    return MakeColorRef(std::max(ColorRefRed(v) - 64, 0), std::max(ColorRefGreen(v) - 64, 0),
                        std::max(ColorRefBlue(v) - 64, 0));
}

// ---- cell texts ----------------------------------------------------------------------------

FontSpec CellFont(const TableCell& cell, double zoom) {
    std::string face = sjis::ToUtf8(cell.FontNameString());
    if (face.empty()) face = kDefaultFontName;
    // The zoom goes into the font size itself and the fraction is dropped, size 10 at 1.25 giving
    // 12. Text widths therefore do not grow in exact proportion to the zoom, and lines must be
    // wrapped anew for each zoom.
    const int points = TruncToInt(static_cast<double>(cell.FontSize) * zoom);
    return MakeFontSpec(face, points, false, false, false, 0, cell.Bold != 0);
}

// Splits the text at line feeds and wraps each piece to the width. Lines and widths are filled in
// step, one width per line, which PlaceCellText relies on. There is always at least one line: an
// empty text gives one empty line. The measurer must already have the cell's font selected.
CellTextLines WrapCellText(TextMeasurer& measurer, std::string_view text, int width) {
    CellTextLines out;
    out.lineHeight = measurer.LineHeight();
    std::size_t start = 0;
    while (true) {
        // A line feed byte is never the second byte of a double-byte character.
        const std::size_t end = text.find('\n', start);
        std::string_view piece = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Most cell texts fit on one line: one measurement settles it.
        int w = measurer.TextWidth(piece);
        // The test for an empty piece matters when margins make the width negative: the wrapping
        // loop below would add nothing for it, and a blank line would vanish.
        if (w <= width || piece.empty()) {
            out.lines.emplace_back(piece);
            out.widths.push_back(w);
        } else {
            while (!piece.empty()) {
                std::size_t take = static_cast<std::size_t>(FitTextPrefix(measurer, piece, width));
                // A character wider than the cell still takes a line: the text always advances.
                if (take == 0) take = sjis::CharLength(piece, 0);
                const std::string_view line = piece.substr(0, take);
                out.lines.emplace_back(line);
                // The line is measured again because the prefix search yields only a byte count,
                // and alignment needs the width of exactly these bytes.
                out.widths.push_back(measurer.TextWidth(line));
                piece.remove_prefix(take);
            }
        }
        if (end == std::string_view::npos) break;
        // After a trailing line feed start equals the text's length, which find and substr both
        // accept; the next round then adds the final empty line.
        start = end + 1;
    }
    return out;
}

// Spacing stands only between lines: 3 lines of 12 with spacing 2 take 40, not 42.
int CellTextHeight(int lineCount, int lineHeight, int spacing) {
    if (lineCount <= 0) return 0;
    const std::int64_t h = static_cast<std::int64_t>(lineCount) * lineHeight +
                           static_cast<std::int64_t>(lineCount - 1) * spacing;
    return ClampCoord(h);
}

std::vector<PlacedCellLine> PlaceCellText(const CellTextLines& text, int spacing, const Rect& inner,
                                          int alignH, int alignV, int ellipsisWidth) {
    std::vector<PlacedCellLine> out;
    const int n = static_cast<int>(text.lines.size());
    if (n == 0) return out;
    const int lh = text.lineHeight;
    const std::int64_t innerW = static_cast<std::int64_t>(inner.right) - inner.left;
    const std::int64_t innerH = static_cast<std::int64_t>(inner.bottom) - inner.top;
    const std::int64_t pitch = static_cast<std::int64_t>(lh) + spacing;
    // A line wider than the rectangle makes the difference negative, so a centred line sticks out
    // on both sides and a right-aligned one on the left.
    auto xFor = [&](int w) {
        if (alignH == 1) return ClampCoord(inner.left + (innerW - w) / 2);
        if (alignH == 2) return ClampCoord(static_cast<std::int64_t>(inner.right) - w);
        return inner.left;
    };

    const std::int64_t total = CellTextHeight(n, lh, spacing);
    int first = 0, count = n;
    std::int64_t y = inner.top;
    if (total <= innerH) {
        if (alignV == 1)
            y += (innerH - total) / 2;
        else if (alignV == 2)
            y += innerH - total;
    } else {
        // A line height and spacing that add up to nothing fit no line at all (and are never
        // divided by).
        count = pitch > 0 && innerH > 0 ? static_cast<int>(std::min<std::int64_t>(innerH / pitch, n)) : 0;
        // Not one line fits, so the dots stand for the whole text. The flag tells DrawCellTexts to
        // work out their position again with PlaceCellEllipsis, which needs the ascent that is not
        // known here.
        if (count == 0) {
            out.push_back(PlacedCellLine{{xFor(ellipsisWidth), inner.top}, "...", true});
            return out;
        }
        if (alignV == 1)
            first = (n - count) / 2;
        else if (alignV == 2)
            first = n - count;
    }
    for (int k = 0; k < count; ++k) {
        const std::size_t i = static_cast<std::size_t>(first + k);
        out.push_back(PlacedCellLine{{xFor(text.widths[i]), ClampCoord(y)}, text.lines[i]});
        y += pitch;
    }
    return out;
}

// Horizontally the dots follow the alignment inside the margins; vertically they are centred in
// the whole block, since the inner rectangle may have no height left. The result is the top-left
// corner of the text, not the baseline.
Point PlaceCellEllipsis(const Rect& block, const Rect& inner, int alignH, int width, int ascent) {
    const std::int64_t innerW = static_cast<std::int64_t>(inner.right) - inner.left;
    std::int64_t x = inner.left;
    if (alignH == 1)
        x += (innerW - width) / 2;
    else if (alignH == 2)
        x = static_cast<std::int64_t>(inner.right) - width;
    // The dots stand about a tenth of the ascent above the baseline.
    const std::int64_t dots = std::max(1, ascent / 10);
    const std::int64_t blockH = std::max<std::int64_t>(0, static_cast<std::int64_t>(block.bottom) - block.top);
    // Centres the dots rather than the line of text: with a block from 0 to 20 and an ascent of
    // 30, dots is 3, the baseline 11 and the top -19. The text box may thus begin above the block,
    // and the caller clips it.
    const std::int64_t baseline = block.top + (blockH + dots) / 2;
    return Point{ClampCoord(x), ClampCoord(baseline - ascent)};
}

// ---- engine state --------------------------------------------------------------------------

CTableSub::CTableSub() = default;

// -1 in every field means no range; FullRange then returns nothing and InRange matches no cell.
void CTableSub::ClearRange() {
    RangeTable = RangeFirstColumn = RangeLastColumn = RangeFirstRow = RangeLastRow = -1;
}

// The range as a span with its ends in ascending order and inside the table, or nothing when there
// is no usable range. Columns 5 to 2 in a table of 4 columns come back as 2 to 3.
std::optional<CellSpan> CTableSub::FullRange(const TableDocument& doc) const {
    if (!doc.IsTable(RangeTable)) return std::nullopt;
    if (RangeFirstColumn < 0 || RangeLastColumn < 0 || RangeFirstRow < 0 || RangeLastRow < 0) return std::nullopt;
    const TableRecord& t = doc.Table(RangeTable);
    const int columns = TableColumns(t), rows = TableRows(t);
    CellSpan s{std::min(RangeFirstColumn, RangeLastColumn), std::min(RangeFirstRow, RangeLastRow),
               std::max(RangeFirstColumn, RangeLastColumn), std::max(RangeFirstRow, RangeLastRow)};
    // A range left from before the table lost columns or rows covers what is still there.
    if (s.firstColumn >= columns || s.firstRow >= rows) return std::nullopt;
    s.lastColumn = std::min(s.lastColumn, columns - 1);
    s.lastRow = std::min(s.lastRow, rows - 1);
    return s;
}

// Compares the fields as they stand, without the sorting FullRange does, so first must not exceed
// last for a cell to match.
bool CTableSub::InRange(int table, int c, int r) const {
    return table == RangeTable && RangeTable >= 0 && c >= RangeFirstColumn && c <= RangeLastColumn &&
           r >= RangeFirstRow && r <= RangeLastRow;
}

// ---- drawing -------------------------------------------------------------------------------

void CTableSub::DrawTables(TableDocument& doc, Painter& painter, const TableRenderParams& params) {
    const bool canvas = params.target == 0;
    if (canvas && LayoutPending != 0) {
        // The request is cleared before the work, so it is used up even when no table holds the
        // range. Layout runs ahead of all drawing because it changes the table's rectangle and row
        // heights. Other targets leave the request for the next canvas paint.
        LayoutPending = 0;
        if (doc.IsTable(RangeTable)) {
            PainterTextMeasurer measurer(painter);
            LayoutCellTexts(doc, measurer);
        }
    }
    const int n = doc.TableCount();
    for (int t = 0; t < n; ++t)
        if (doc.Table(t).Page == params.page) DrawTable(doc, t, painter, params);
}

// Paints in layers: backgrounds, diagonals and inner rules, the frame, then the texts on top. On
// the canvas it finally stores the coordinates in the work entry and draws the handles. All the
// styled lines share one random generator, so changing the order of the calls can change the
// colours that random styles receive.
void CTableSub::DrawTable(TableDocument& doc, int index, Painter& painter, const TableRenderParams& params) {
    if (!doc.IsTable(index)) return;
    const TableRecord& t = doc.Table(index);
    const double zoom = params.zoom;
    const TableGeometry g = ComputeTableGeometry(t, zoom);
    const int columns = g.columns, rows = g.rows;
    // Line styles with random colours look the same on every paint.
    MsvcRandom random(static_cast<std::uint32_t>(index + 1));

    painter.Save();
    // Backgrounds of the blocks, rows outer; neighbours of one colour and height in one fill.
    struct Fill {
        PaintRect rect;
        ColorRef color;
    };
    // The fill not yet painted. It is held back so that the next block to the right can still
    // widen it.
    std::optional<Fill> pending;
    auto flush = [&] {
        if (pending) painter.FillRect(pending->rect, pending->color);
        pending.reset();
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const CellSpan s = GetMergedCellSpan(t, c, r);
            // Only the top-left cell of a merged block paints, and with its own colour; the
            // covered cells would paint over the same area again.
            if (s.firstColumn != c || s.firstRow != r) continue;
            const TableCell& cell = t.Cell(c, r);
            ColorRef color = RecordColor(cell.BackColor);
            // The range is a mark of the canvas; outputs show the page alone.
            if (params.target == 0 && InRange(index, c, r)) color = SelectedCellColor(cell.BackColor);
            if (color == kColorRefNone) {
                flush();
                continue;
            }
            const Rect b = g.Block(s);
            const PaintRect rect{b.left, b.top, b.right, b.bottom};
            // Joining needs equal top and bottom as well as touching edges: a block two rows high
            // beside a cell of one row stays a separate fill, because one rectangle could not
            // cover both.
            if (pending && pending->color == color && pending->rect.right == rect.left &&
                pending->rect.top == rect.top && pending->rect.bottom == rect.bottom) {
                pending->rect.right = rect.right;
                continue;
            }
            flush();
            pending = Fill{rect, color};
        }
        flush();
    }

    // Rules. Plain solid sides join their collinear neighbours of the same colour and width;
    // every other style is drawn side by side in cell order.
    struct Run {
        bool open = false;
        Segment seg;
        std::int32_t color = 0;
        std::int32_t width = 0;
    };
    std::array<Run, kTableMaxColumns> vertical{};    // per column: its right side
    std::array<Run, kTableMaxRows> horizontal{};     // per row: its bottom side
    // Draws the collected stroke and closes it, so a second call does nothing. The style passed is
    // 0, the only one Joinable lets into a run.
    auto strokeRun = [&](Run& run) {
        if (!run.open) return;
        const Point pts[2] = {run.seg.a, run.seg.b};
        DrawStyledLine(painter, kShapeSegment, pts, kColorRefNone, RecordColor(run.color), 0,
                       RecordLineWidth(run.width), 0, 0, zoom, &random);
        run.open = false;
    };
    auto addRun = [&](Run& run, Segment seg, std::int32_t color, std::int32_t width) {
        // The new side must begin exactly where the run ends. With a column edge at x = 100 and
        // rows at 0, 20 and 45, the sides 0 to 20 and 20 to 45 become one stroke from 0 to 45.
        // Anything else closes the run and starts a new one.
        if (run.open && run.color == color && run.width == width && run.seg.b == seg.a) {
            run.seg.b = seg.b;
            return;
        }
        strokeRun(run);
        run = Run{true, seg, color, width};
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const TableCell& cell = t.Cell(c, r);
            const CellSpan s = GetMergedCellSpan(t, c, r);
            const std::size_t cu = static_cast<std::size_t>(c), ru = static_cast<std::size_t>(r);
            // Drawn once per block, from the top-left to the bottom-right corner of the whole
            // merged area, using the first cell's settings.
            if (s.firstColumn == c && s.firstRow == r && cell.DiagonalColor != -1) {
                const Rect b = g.Block(s);
                const Point pts[2] = {{b.left, b.top}, {b.right, b.bottom}};
                DrawStyledLine(painter, kShapeSegment, pts, kColorRefNone, RecordColor(cell.DiagonalColor),
                               RecordLineStyle(cell.DiagonalStyle), RecordLineWidth(cell.DiagonalWidth), 0, 0,
                               zoom, &random);
            }
            // Each cell draws only its right and bottom sides, so a shared side is drawn once. The
            // last column is left out because the frame stands there.
            if (c < columns - 1 && cell.RightColor != -1) {
                const Segment seg{{g.x[cu + 1], g.y[ru]}, {g.x[cu + 1], g.y[ru + 1]}};
                if (Joinable(cell.RightStyle)) {
                    addRun(vertical[cu], seg, cell.RightColor, cell.RightWidth);
                } else {
                    // The plain run above has to end here; otherwise a later plain side could not
                    // be told from a continuation until addRun compared the points, and the run
                    // would be painted after this line instead of before it.
                    strokeRun(vertical[cu]);
                    const Point pts[2] = {seg.a, seg.b};
                    DrawStyledLine(painter, kShapeSegment, pts, kColorRefNone, RecordColor(cell.RightColor),
                                   RecordLineStyle(cell.RightStyle), RecordLineWidth(cell.RightWidth), 0, 0,
                                   zoom, &random);
                }
            } else if (c < columns - 1) {
                // The cell is merged with its right neighbour, so the rule is interrupted for this
                // row and what was collected above it is drawn.
                strokeRun(vertical[cu]);
            }
            if (r < rows - 1 && cell.BottomColor != -1) {
                const Segment seg{{g.x[cu], g.y[ru + 1]}, {g.x[cu + 1], g.y[ru + 1]}};
                if (Joinable(cell.BottomStyle)) {
                    addRun(horizontal[ru], seg, cell.BottomColor, cell.BottomWidth);
                } else {
                    strokeRun(horizontal[ru]);
                    const Point pts[2] = {seg.a, seg.b};
                    DrawStyledLine(painter, kShapeSegment, pts, kColorRefNone, RecordColor(cell.BottomColor),
                                   RecordLineStyle(cell.BottomStyle), RecordLineWidth(cell.BottomWidth), 0, 0,
                                   zoom, &random);
                }
            } else if (r < rows - 1) {
                strokeRun(horizontal[ru]);
            }
        }
        // A row's bottom rule is complete at the end of the row.
        strokeRun(horizontal[static_cast<std::size_t>(r)]);
    }
    // Vertical runs grow from row to row and can be complete only now; they must be drawn before
    // the frame, which goes over their ends.
    for (Run& run : vertical) strokeRun(run);

    // The outer frame stands where the last column's right and the last row's bottom would be.
    const Point frame[4] = {{g.rect.left, g.rect.top}, {g.rect.right, g.rect.top},
                            {g.rect.right, g.rect.bottom}, {g.rect.left, g.rect.bottom}};
    DrawStyledLine(painter, 4, frame, kColorRefNone, RecordColor(t.FrameColor), RecordLineStyle(t.FrameStyle),
                   RecordLineWidth(t.FrameWidth), 0, 0, zoom, &random);

    DrawCellTexts(index, t, g, painter, zoom, params.target);
    painter.Restore();

    // Only the canvas writes its coordinates back: another target has its own zoom, and its values
    // would replace the positions that belong to the screen.
    if (params.target == 0 && static_cast<std::size_t>(index) < doc.work.size()) {
        TableWork& w = doc.Work(index);
        w.ColumnX = g.x;
        w.RowY = g.y;
        const Rect& r = g.rect;
        const int mx = ClampCoord((static_cast<std::int64_t>(r.left) + r.right) / 2);
        const int my = ClampCoord((static_cast<std::int64_t>(r.top) + r.bottom) / 2);
        // Corners 0 to 3 run clockwise from the top left, side points 4 to 7 run top, right,
        // bottom, left. DrawTableHandles tells the two groups apart by number, so the order must
        // stay.
        w.Handles = {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom},
                     Point{mx, r.top},     Point{r.right, my},    Point{mx, r.bottom},      Point{r.left, my}};
        if (w.Selected != 0)
            DrawTableHandles(w, params.focusedObject == kFocusedTableBase + index, painter);
    }
}

// What a cell's shaped lines were made from. A cell whose text, font, size, alignment or
// spacing changed, or that is drawn at another zoom, size or kind of surface, is shaped again.
struct CTableSub::CellTextEntry {
    // Set last, after every other field is filled in, so an entry whose font could not be selected
    // stays invalid and is tried again on the next paint.
    bool valid = false;
    std::array<char, kTableCellTextSize> text{};
    std::array<char, 32> face{};
    std::int32_t size = 0;
    std::int32_t bold = 0;
    std::int32_t alignH = 0;
    std::int32_t alignV = 0;
    std::int32_t spacing = 0;
    double zoom = 0.0;
    int width = 0;
    int height = 0;
    ShapeContext context;
    struct Line {
        Point at;  // relative to the inner rectangle's top-left
        // Shared ownership lets the glyphs outlive the measurer that shaped them.
        std::shared_ptr<const ShapedText> shaped;
        bool ellipsis = false;  // placed by PlaceCellEllipsis when drawn
    };
    std::vector<Line> lines;

    // Everything that affects shaping or line placement has to be compared here and stored in
    // DrawCellTexts. The text colour and the cell's position are absent because both are applied
    // at drawing time, so recolouring or moving a table reuses the lines.
    bool Matches(const TableCell& c, double z, int w, int h, const ShapeContext& ctx) const {
        return valid && size == c.FontSize && bold == c.Bold && alignH == c.AlignH && alignV == c.AlignV &&
               spacing == c.LineSpacing && zoom == z && width == w && height == h && context == ctx &&
               text == c.Text && face == c.FontName;
    }
};

struct CTableSub::CellTextCache {
    // Sized for the largest table and indexed by column times kTableMaxRows plus row, so a cell
    // keeps its entry when the table gains or loses columns or rows.
    std::array<CellTextEntry, kTableMaxColumns * kTableMaxRows> cells;
};

void CTableSub::ClearTextCache() {
    for (auto& target : textCache_) target.clear();
}

void CTableSub::DrawCellTexts(int index, const TableRecord& t, const TableGeometry& g, Painter& painter, double zoom,
                              int target) {
    // One cache for the canvas and one shared by all other targets, so an output at a different
    // zoom does not displace the lines the screen will need next.
    auto& tables = textCache_[target == 0 ? 0 : 1];
    if (tables.size() <= static_cast<std::size_t>(index)) tables.resize(static_cast<std::size_t>(index) + 1);
    auto& cache = tables[static_cast<std::size_t>(index)];
    const ShapeContext context = CurrentShapeContext(painter);
    // Created only when a cell has to be shaped, so a paint served wholly from the cache never
    // touches the painter's font.
    std::optional<ShapingMeasurer> measurer;
    placements_.clear();
    clippedPlacements_.clear();
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            const TableCell& cell = t.Cell(c, r);
            if (cell.Text[0] == '\0') continue;
            const CellSpan s = GetMergedCellSpan(t, c, r);
            if (s.firstColumn != c || s.firstRow != r) continue;
            const Rect b = g.Block(s);
            // Margins are left, top, right, bottom, each scaled separately. They can exceed the
            // block and make w or h negative; wrapping then puts one character on each line, and a
            // height of 0 or less leads to the dots.
            const Rect inner{ClampCoord(static_cast<std::int64_t>(b.left) + Zoomed(cell.Margins[0], zoom)),
                             ClampCoord(static_cast<std::int64_t>(b.top) + Zoomed(cell.Margins[1], zoom)),
                             ClampCoord(static_cast<std::int64_t>(b.right) - Zoomed(cell.Margins[2], zoom)),
                             ClampCoord(static_cast<std::int64_t>(b.bottom) - Zoomed(cell.Margins[3], zoom))};
            const int w = ClampCoord(static_cast<std::int64_t>(inner.right) - inner.left);
            const int h = ClampCoord(static_cast<std::int64_t>(inner.bottom) - inner.top);
            if (!cache) cache = std::make_shared<CellTextCache>();
            CellTextEntry& e = cache->cells[static_cast<std::size_t>(c * kTableMaxRows + r)];
            if (!e.Matches(cell, zoom, w, h, context)) {
                if (!measurer) measurer.emplace(painter);
                // Emptied before the font is selected: if that fails, the old lines are gone and
                // cannot be drawn for changed text.
                e = CellTextEntry{};
                if (!measurer->SelectFont(CellFont(cell, zoom))) continue;
                const CellTextLines lines = WrapCellText(*measurer, cell.TextString(), w);
                const int ellipsis = measurer->TextWidth("...");
                // Placed in a rectangle starting at 0, 0, so the stored points are offsets and
                // stay right wherever the table moves.
                for (const PlacedCellLine& line : PlaceCellText(lines, Zoomed(cell.LineSpacing, zoom), Rect{0, 0, w, h},
                                                                cell.AlignH, cell.AlignV, ellipsis))
                    e.lines.push_back({line.at, measurer->Shape(line.bytes), line.ellipsis});
                e.text = cell.Text;
                e.face = cell.FontName;
                e.size = cell.FontSize;
                e.bold = cell.Bold;
                e.alignH = cell.AlignH;
                e.alignV = cell.AlignV;
                e.spacing = cell.LineSpacing;
                e.zoom = zoom;
                e.width = w;
                e.height = h;
                e.context = context;
                e.valid = true;
            }
            const ColorRef color = DrawnTextColor(cell.TextColor);
            for (const CellTextEntry::Line& line : e.lines) {
                if (!line.shaped) continue;
                if (line.ellipsis) {
                    const TextExtent x = ShapedTextExtent(*line.shaped);
                    const Point at = PlaceCellEllipsis(b, inner, cell.AlignH, x.width, x.ascent);
                    // The placement holds a bare pointer to glyphs owned by the cache entry. Each
                    // entry is visited once per call, so the pointers stay good until the drawing
                    // below; the lists are cleared at the start of the next call.
                    clippedPlacements_.push_back({{at.x, at.y, line.shaped.get(), color}, b});
                    continue;
                }
                placements_.push_back({ClampCoord(static_cast<std::int64_t>(inner.left) + line.at.x),
                                       ClampCoord(static_cast<std::int64_t>(inner.top) + line.at.y),
                                       line.shaped.get(), color});
            }
        }
    }
    // Ordinary lines go out in one batch without a clip. The dots follow one at a time, because
    // each needs the clip of its own block.
    painter.DrawShapedTexts(placements_.data(), static_cast<int>(placements_.size()));
    for (const auto& [placement, block] : clippedPlacements_) {
        painter.PushClipRect(PaintRect{block.left, block.top, block.right, block.bottom});
        painter.DrawShapedTexts(&placement, 1);
        painter.PopClip();
    }
}

void CTableSub::DrawTableHandles(const TableWork& w, bool focused, Painter& painter) {
    painter.Save();
    painter.SetPen(Pen::Solid(focused ? 0x7B0000 : 0x0000FF, 1));
    painter.SetBrush(Brush::Solid(0xFFFFFF));
    for (int k = 0; k < kTableHandleCount; ++k) {
        const Point p = w.Handles[static_cast<std::size_t>(k)];
        // Corner handles have radius 5, side handles 3.
        const int r = k < 4 ? 5 : 3;
        painter.Ellipse(SatSub(p.x, r), SatSub(p.y, r), SatAdd(p.x, r), SatAdd(p.y, r));
    }
    painter.Restore();
}

// Makes the rows of the selected range tall enough for their texts and stores the result in the
// record. Returns 1 when the rectangle and row heights were rewritten and 0 when nothing changed.
// It measures at the document's zoom, works in pixels and converts back to record units at the
// end.
int CTableSub::LayoutCellTexts(TableDocument& doc, TextMeasurer& measurer) {
    const auto range = FullRange(doc);
    const double zoom = doc.zoom;
    // Written as a negated comparison so that a NaN zoom is refused too; the zoom is a divisor
    // further down.
    if (!range || !(zoom > 0.0)) return 0;
    TableRecord& t = doc.Table(RangeTable);
    TableGeometry g = ComputeTableGeometry(t, zoom);

    // The tallest text that does not fit, per row: a row grows once, by that height, however
    // many of its cells overflow.
    std::array<std::int64_t, kTableMaxRows> grow{};
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        for (int c = range->firstColumn; c <= range->lastColumn; ++c) {
            const TableCell& cell = t.Cell(c, r);
            // A cell within a merged block is measured with its own text against the whole block,
            // but any growth goes to the cell's own row.
            const Rect b = g.Block(GetMergedCellSpan(t, c, r));
            const std::int64_t innerW = static_cast<std::int64_t>(b.right) - b.left -
                                        Zoomed(cell.Margins[0], zoom) - Zoomed(cell.Margins[2], zoom);
            const std::int64_t innerH = static_cast<std::int64_t>(b.bottom) - b.top -
                                        Zoomed(cell.Margins[1], zoom) - Zoomed(cell.Margins[3], zoom);
            if (!measurer.SelectFont(CellFont(cell, zoom))) continue;
            const CellTextLines lines = WrapCellText(measurer, cell.TextString(), ClampCoord(innerW));
            const int n = std::max<int>(static_cast<int>(lines.lines.size()), 1);
            const std::int64_t total = CellTextHeight(n, lines.lineHeight, Zoomed(cell.LineSpacing, zoom));
            if (total > innerH) grow[static_cast<std::size_t>(r)] = std::max(grow[static_cast<std::size_t>(r)], total);
        }
    }
    std::int64_t shift = 0;
    for (int k = 1; k <= g.rows; ++k) {
        // The growth of each row pushes down every boundary below it, while boundary 0 stays.
        // Boundaries 0, 20, 40, 60 with 40 added to the middle row become 0, 20, 80, 100.
        shift += grow[static_cast<std::size_t>(k - 1)];
        g.y[static_cast<std::size_t>(k)] = ClampCoord(g.y[static_cast<std::size_t>(k)] + shift);
    }
    // Nothing overflowed, so the record is left untouched and its shares are not rounded anew.
    if (shift == 0) return 0;

    const std::int32_t pageHeight = doc.data->DocumentHeader.PageHeight;
    // Back from pixels to record units, and at least 1 because the shares below divide by it.
    const int newHeight = std::max(TruncToInt((static_cast<double>(g.y[static_cast<std::size_t>(g.rows)]) - g.y[0]) / zoom), 1);
    t.Rect.bottom = SatAdd(t.Rect.top, newHeight);
    if (t.Rect.bottom > pageHeight) {
        // A table that would run past the page moves up by the excess. On a page of 1000, top 900
        // with height 150 becomes 850 to 1000. If it is taller than the page, the top stops at 0
        // and the rectangle is cut.
        const int up = SatSub(t.Rect.bottom, pageHeight);
        t.Rect.top = SatSub(t.Rect.top, up);
        t.Rect.bottom = pageHeight;
        if (t.Rect.top < 0) t.Rect.top = 0;
    }
    // Shares of the height the rows need (the rect may have been cut to the page).
    const double height = newHeight;
    std::int64_t sum = 0;
    // Starts at the second row because truncation makes the shares fall short; the first row takes
    // the rest so that the sum is 1000. Rows of 20, 60 and 20 at zoom 1 give 600 and 200 here and
    // leave 200 for the first.
    for (int k = 1; k < g.rows; ++k) {
        const std::int64_t pixels = static_cast<std::int64_t>(g.y[static_cast<std::size_t>(k + 1)]) - g.y[static_cast<std::size_t>(k)];
        const int units = TruncToInt(static_cast<double>(pixels) / zoom);
        const std::int32_t share = TruncToInt(units * 1000.0 / height);
        t.RowHeights[static_cast<std::size_t>(k)] = share;
        sum += share;
    }
    t.RowHeights[0] = ClampToInt(1000 - sum);
    return 1;
}

}  // namespace tessaro
