#pragma once
// A table on a page: a head (page, rectangle, columns and rows with their shares, outer frame)
// and a fixed 20 x 20 grid of cells stored column by column. Saved as a raw 86,600-byte
// little-endian image (layout in RecordCodec.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ObjectRecord.h"

namespace tessaro {

inline constexpr int kTableMaxColumns = 20;
inline constexpr int kTableMaxRows = 20;
inline constexpr int kTableCellTextSize = 101;  // 100 bytes of text and a NUL

// One cell (216 bytes in the image). A right or bottom colour of -1 means no line there and
// joins the cell with its neighbour into one merged cell.
struct TableCell {
    std::int32_t BackColor = 0;      // -1: none
    std::int32_t DiagonalColor = 0;  // top-left to bottom-right; -1: none
    std::int32_t RightColor = 0;
    std::int32_t BottomColor = 0;
    std::int32_t DiagonalWidth = 0;
    std::int32_t RightWidth = 0;
    std::int32_t BottomWidth = 0;
    std::int32_t DiagonalStyle = 0;  // LineStyle
    std::int32_t RightStyle = 0;
    std::int32_t BottomStyle = 0;
    std::array<char, kTableCellTextSize> Text{};  // NUL-terminated CP932
    std::array<std::int32_t, 4> Margins{};         // left, top, right, bottom
    std::int32_t AlignH = 0;         // 0 left, 1 centre, 2 right
    std::int32_t AlignV = 0;         // 0 top, 1 centre, 2 bottom
    std::int32_t LineSpacing = 0;
    std::int32_t TextColor = 0;
    std::array<char, 32> FontName{};  // NUL-terminated CP932
    std::int32_t FontSize = 0;
    std::int32_t Bold = 0;

    std::string TextString() const;
    // Stores at most 100 bytes of `text`, cut on a character boundary.
    void SetText(std::string_view text);
    std::string FontNameString() const;
    // A name of 32 bytes or more is replaced by "Meiryo UI".
    void SetFontName(std::string_view name);

    friend bool operator==(const TableCell&, const TableCell&) = default;
};

struct TableRecord {
    std::int32_t Page = 0;
    tessaro::Rect Rect;                 // page units
    std::int32_t Columns = 0;         // 1..20 in use
    std::int32_t Rows = 0;            // 1..20 in use
    std::array<std::int32_t, kTableMaxColumns> ColumnWidths{};  // thousandths of the width
    std::array<std::int32_t, kTableMaxRows> RowHeights{};       // thousandths of the height
    std::int32_t FrameColor = 0;
    std::int32_t FrameWidth = 0;
    std::int32_t FrameStyle = 0;      // LineStyle
    // Column by column: cell (column c, row r) is Cells[c * kTableMaxRows + r].
    std::array<TableCell, kTableMaxColumns * kTableMaxRows> Cells{};

    TableCell& Cell(int column, int row) { return Cells[column * kTableMaxRows + row]; }
    const TableCell& Cell(int column, int row) const { return Cells[column * kTableMaxRows + row]; }

    friend bool operator==(const TableRecord&, const TableRecord&) = default;
};

// The cell a new table starts with (white background, black 1-wide lines, no diagonal, empty
// text, margins 5, centred, spacing 5, black "Meiryo UI" 12 points).
TableCell MakeDefaultTableCell();

}  // namespace tessaro
