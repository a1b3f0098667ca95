/*
 * Converts between a font choice and text such as "Arial(12)", and applies one property to a range
 * of table cells, reporting whether anything changed. ApplyPropertyToCellRange limits the range to
 * the table, parses a font once, and picks the cell that holds the property, which for the borders
 * of merged cells lies at the far edge. WriteCell then maps the code to a field, and Store
 * compares before writing, which yields the result.
 */
#include "properties/CellProperties.h"

#include <algorithm>
#include <charconv>

#include "platform/ShiftJis.h"

namespace tessaro {

// Splitting at the last bracket lets a face contain brackets itself: "Gothic(P)(12)" gives the
// face "Gothic(P)" and 12 points. Text after the number is ignored, but without a closing bracket
// or a leading number there is no result.
std::optional<FontChoice> ParseFontText(std::string_view text) {
    // The last "(" that starts a character (a trail byte may be 0x28 in no CP932 pair, but
    // stepping by characters keeps this honest).
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i = sjis::NextChar(text, i))
        if (text[i] == '(') open = i;
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = text.find(')', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view digits = text.substr(open + 1, close - open - 1);
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    long long points = 0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), points);
    // A number too long for the type still counts as very large or very small: it gives 72, or 0,
    // which the clamp below raises to 8.
    if (r.ec == std::errc::result_out_of_range) {
        points = (!digits.empty() && digits.front() == '-') ? 0 : 72;
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    FontChoice choice;
    choice.face = std::string(sjis::CutBytes(text.substr(0, open), 31));
    // Sizes outside the range are moved to its nearer end, not refused: 5 becomes 8 and 100
    // becomes 72.
    choice.points = static_cast<int>(std::clamp<long long>(points, 8, 72));
    return choice;
}

std::string FormatFontText(std::string_view face, int points) {
    return std::string(face) + "(" + std::to_string(points) + ")";
}

namespace {

bool IsRightEdgeCode(int code) { return code == kCellRightColor || code == kCellRightWidth || code == kCellRightStyle; }
bool IsBottomEdgeCode(int code) {
    return code == kCellBottomColor || code == kCellBottomWidth || code == kCellBottomStyle;
}

template <class T>
bool Store(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

bool WriteCell(TableCell& c, int code, const CellValue& v, const std::optional<FontChoice>& font) {
    switch (code) {
        case kCellBackColor: return Store(c.BackColor, v.color);
        case kCellDiagonalColor: return Store(c.DiagonalColor, v.color);
        case kCellRightColor: return Store(c.RightColor, v.color);
        case kCellBottomColor: return Store(c.BottomColor, v.color);
        case kCellDiagonalWidth: return Store(c.DiagonalWidth, v.number);
        case kCellRightWidth: return Store(c.RightWidth, v.number);
        case kCellBottomWidth: return Store(c.BottomWidth, v.number);
        case kCellDiagonalStyle: return Store(c.DiagonalStyle, v.number);
        case kCellRightStyle: return Store(c.RightStyle, v.number);
        case kCellBottomStyle: return Store(c.BottomStyle, v.number);
        case kCellMarginLeft: return Store(c.Margins[0], v.number);
        case kCellMarginTop: return Store(c.Margins[1], v.number);
        case kCellMarginRight: return Store(c.Margins[2], v.number);
        case kCellMarginBottom: return Store(c.Margins[3], v.number);
        case kCellAlignH: return Store(c.AlignH, v.number);
        case kCellAlignV: return Store(c.AlignV, v.number);
        case kCellLineSpacing: return Store(c.LineSpacing, v.number);
        case kCellTextColor: return Store(c.TextColor, v.color);
        case kCellBold: return Store(c.Bold, v.number);
        case kCellFont: {
            // Face and size are compared together, so a difference in either rewrites both and
            // counts as one change.
            if (!font || (c.FontNameString() == font->face && c.FontSize == font->points)) return false;
            c.SetFontName(font->face);
            c.FontSize = font->points;
            return true;
        }
        default: return false;
    }
}

}  // namespace

bool ApplyPropertyToCellRange(TableRecord& t, const CellRange& range, int code, const CellValue& value) {
    if (!range.IsSet()) return false;
    // The stored counts are limited first, so that a table claiming 0 columns still has a last
    // index of 0.
    const int columns = std::clamp(t.Columns, 1, kTableMaxColumns);
    const int rows = std::clamp(t.Rows, 1, kTableMaxRows);
    // In a table of 4 columns, a range of 2 to 9 becomes 2 to 3, and one of 6 to 9 shrinks to the
    // last column, 3.
    const int c0 = std::min(range.firstColumn, columns - 1), c1 = std::min(range.lastColumn, columns - 1);
    const int r0 = std::min(range.firstRow, rows - 1), r1 = std::min(range.lastRow, rows - 1);
    std::optional<FontChoice> font;
    if (code == kCellFont) {
        font = ParseFontText(value.fontText);
        // Unreadable font text is refused before the loop, so no cell has been touched.
        if (!font) return false;
    }
    bool changed = false;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const CellSpan s = GetMergedCellSpan(t, c, r);
            // The right border of a merged cell is kept in its last column: with columns 1 to 3
            // merged, a right colour set on column 1 is written to column 3, even if that lies
            // outside the range. Bottom borders go to the last row likewise.
            if (s.lastColumn > s.firstColumn && IsRightEdgeCode(code)) {
                changed |= WriteCell(t.Cell(s.lastColumn, r), code, value, font);
            } else if (s.lastRow > s.firstRow && IsBottomEdgeCode(code)) {
                changed |= WriteCell(t.Cell(c, s.lastRow), code, value, font);
            } else {
                // The |= evaluates WriteCell for each cell; a short-circuiting || would stop
                // writing after the first change.
                changed |= WriteCell(t.Cell(c, r), code, value, font);
            }
        }
    }
    return changed;
}

}  // namespace tessaro
