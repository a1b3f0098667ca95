#pragma once
// Cell attributes written into a range of cells, and the font text of the pane's font items.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/TableRecord.h"
#include "diagram/CTableSub.h"

namespace tessaro {

// A selected cell range of a table: columns first..last and rows first..last; -1 when unset.
struct CellRange {
    int table = -1;
    int firstColumn = -1;
    int lastColumn = -1;
    int firstRow = -1;
    int lastRow = -1;
    bool IsSet() const { return table >= 0 && firstColumn >= 0 && lastColumn >= 0 && firstRow >= 0 && lastRow >= 0; }
};

// A face and a size from the pane's font text "face(points)": the face before the last "(",
// cut on a character boundary to fit the 32-byte field with its terminator (CP932); the size
// is the number before the next ")", clamped to 8..72. Nothing when either mark is missing or
// no number stands there.
struct FontChoice {
    std::string face;  // CP932, at most 31 bytes
    int points = 0;
};
std::optional<FontChoice> ParseFontText(std::string_view cp932);
// The font text of a face (CP932) and a size: "face(points)".
std::string FormatFontText(std::string_view face, int points);

// Cell attribute codes.
enum CellCode : int {
    kCellBackColor = 1,
    kCellDiagonalColor = 10, kCellRightColor = 11, kCellBottomColor = 12,
    kCellDiagonalWidth = 20, kCellRightWidth = 21, kCellBottomWidth = 22,
    kCellDiagonalStyle = 30, kCellRightStyle = 31, kCellBottomStyle = 32,
    kCellMarginLeft = 40, kCellMarginTop = 41, kCellMarginRight = 42, kCellMarginBottom = 43,
    kCellAlignH = 50, kCellAlignV = 51, kCellLineSpacing = 52,
    kCellTextColor = 60,
    kCellFont = 70,
    kCellBold = 80,
};

// The value of a cell edit: the integer (widths, styles, margins, alignment, spacing, bold),
// the colour, or the font text (CP932 "face(points)"), as the code needs.
struct CellValue {
    int number = 0;
    std::int32_t color = 0;
    std::string fontText;
};

// Stores the value in every cell of the range (the range is first kept within the table's
// columns and rows). Inside a block merged over several columns the right-edge codes write
// the right edge of the block's last column; inside a block merged over several rows the
// bottom-edge codes write the bottom edge of its last row, so the joins inside the block stay.
// True when any cell changed. No undo snapshot: the caller's transaction takes it.
bool ApplyPropertyToCellRange(TableRecord& table, const CellRange& range, int code, const CellValue& value);

}  // namespace tessaro
