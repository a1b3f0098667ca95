// Cell attributes written into a cell range (merged blocks keep their joins) and the font text
// of the pane.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "properties/CellProperties.h"

namespace tessaro {
namespace {

// Fills the record's whole cell array, not just columns times rows, so that cells outside the
// table hold known values to compare with.
TableRecord Table(int columns, int rows) {
    TableRecord t;
    t.Columns = columns;
    t.Rows = rows;
    for (TableCell& c : t.Cells) c = MakeDefaultTableCell();
    return t;
}

// A join is marked by -1 in the edge colour. Writing over it would split the merged block, so the
// value has to land on the block's outer edge.
TEST(CellProperties, ARightEdgeOverABlockMergedAcrossColumnsColoursItsLastColumn) {
    TableRecord t = Table(6, 2);
    // Columns 2..4 of row 0 are one block: their inner right edges are joins (-1).
    t.Cell(2, 0).RightColor = -1;
    t.Cell(3, 0).RightColor = -1;
    // Table 0, columns 1 to 4, rows 0 to 1, both ends included. In row 0 that is the single cell 1
    // and the block 2..4, so cells 1 and 4 take the colour while 2 and 3 keep their joins.
    const CellRange range{0, 1, 4, 0, 1};
    ASSERT_TRUE(ApplyPropertyToCellRange(t, range, kCellRightColor, CellValue{0, 0x0000FF, {}}));
    EXPECT_EQ(t.Cell(4, 0).RightColor, 0x0000FF);
    EXPECT_EQ(t.Cell(2, 0).RightColor, -1);
    EXPECT_EQ(t.Cell(3, 0).RightColor, -1);
    // Row 1 has no joins, so each cell of the range takes the value itself.
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(t.Cell(c, 1).RightColor, 0x0000FF) << c;
    EXPECT_EQ(t.Cell(1, 0).RightColor, 0x0000FF);
    EXPECT_NE(t.Cell(0, 0).RightColor, 0x0000FF);
    EXPECT_NE(t.Cell(5, 0).RightColor, 0x0000FF);
    // Widths and styles follow the same rule; other attributes go into every cell.
    ASSERT_TRUE(ApplyPropertyToCellRange(t, range, kCellRightWidth, CellValue{3, 0, {}}));
    EXPECT_EQ(t.Cell(4, 0).RightWidth, 3);
    EXPECT_NE(t.Cell(2, 0).RightWidth, 3);
    ASSERT_TRUE(ApplyPropertyToCellRange(t, range, kCellBackColor, CellValue{0, 0x00FFFF, {}}));
    EXPECT_EQ(t.Cell(3, 0).BackColor, 0x00FFFF);
}

TEST(CellProperties, ABottomEdgeOverABlockMergedAcrossRowsGoesToItsLastRow) {
    TableRecord t = Table(2, 4);
    t.Cell(0, 1).BottomColor = -1;  // rows 1..2 of column 0 are one block
    // A style is written here, but the join is still recognised by the colour of the edge: row 1
    // is passed over and row 2, the block's last, gets style 5.
    ASSERT_TRUE(ApplyPropertyToCellRange(t, CellRange{0, 0, 0, 1, 2}, kCellBottomStyle, CellValue{5, 0, {}}));
    EXPECT_EQ(t.Cell(0, 2).BottomStyle, 5);
    EXPECT_EQ(t.Cell(0, 1).BottomColor, -1);
    EXPECT_NE(t.Cell(0, 1).BottomStyle, 5);
}

TEST(CellProperties, NothingIsWrittenWithoutARangeOrWhenNothingDiffers) {
    TableRecord t = Table(3, 3);
    // A default range names no cells, so there is nothing to write and the call reports no change.
    EXPECT_FALSE(ApplyPropertyToCellRange(t, CellRange{}, kCellBackColor, CellValue{0, 0xFF, {}}));
    const CellRange all{0, 0, 2, 0, 2};
    // The result says whether a cell changed, not whether the call was valid: bold set once gives
    // true, and the same value again gives false, as does the unknown code 99.
    EXPECT_TRUE(ApplyPropertyToCellRange(t, all, kCellBold, CellValue{1, 0, {}}));
    EXPECT_FALSE(ApplyPropertyToCellRange(t, all, kCellBold, CellValue{1, 0, {}}));
    EXPECT_FALSE(ApplyPropertyToCellRange(t, all, 99, CellValue{1, 0, {}}));
}

TEST(CellProperties, ARangeFromBeforeTheTableShrankStaysInsideIt) {
    TableRecord t = Table(3, 2);
    const TableRecord before = t;
    // The range still reaches column and row 19 of a 3 by 2 table. It is cut to columns 1..2 of
    // row 1, and the write still counts as a change.
    EXPECT_TRUE(ApplyPropertyToCellRange(t, CellRange{0, 1, 19, 1, 19}, kCellTextColor, CellValue{0, 0xFF, {}}));
    EXPECT_EQ(t.Cell(2, 1).TextColor, 0xFF);
    // Cells outside the table's columns and rows are untouched.
    EXPECT_EQ(t.Cell(3, 1), before.Cell(3, 1));
    EXPECT_EQ(t.Cell(1, 2), before.Cell(1, 2));
}

TEST(CellProperties, FontTextGivesTheFaceAndTheClampedSize) {
    // A face may take 31 bytes. Here 29 + 2 = 31 fits whole, while 30 + 2 = 32 is cut to 30,
    // because stopping at 31 would keep half a character. The second byte, 0x41, is also the
    // letter A, so the cut has to go by characters.
    const std::string dbcs31 = std::string(29, 'a') + "\x83\x41";     // 31 bytes ending in a double-byte character
    const std::string dbcs32 = std::string(30, 'a') + "\x83\x41";     // one byte too long: the last character goes
    struct Case {
        std::string text;
        std::optional<std::string> face;
        int points;
    } cases[] = {
        {"Meiryo UI(100)", "Meiryo UI", 72},
        {"Meiryo UI(6)", "Meiryo UI", 8},
        {"Meiryo UI(12)", "Meiryo UI", 12},
        {"Face (A)(14)", "Face (A)", 14},  // the last "(" separates the size
        {"Meiryo UI(99999999999999999999)", "Meiryo UI", 72},
        {dbcs31 + "(10)", dbcs31, 10},
        {dbcs32 + "(10)", std::string(30, 'a'), 10},
        {"Meiryo UI", std::nullopt, 0},
        {"Meiryo UI(12", std::nullopt, 0},
        {"Meiryo UI()", std::nullopt, 0},
    };
    // The size with twenty nines is beyond 64 bits and must still end at 72, without wrapping to a
    // small or negative number. Texts without a closed, filled size give no result at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<FontChoice> f = ParseFontText(c.text);
        // An ASSERT, because the lines below dereference both optionals once one of them is known
        // to hold a value.
        ASSERT_EQ(f.has_value(), c.face.has_value());
        if (!f) continue;
        EXPECT_EQ(f->face, *c.face);
        EXPECT_EQ(f->points, c.points);
    }
    EXPECT_EQ(FormatFontText("Meiryo UI", 10), "Meiryo UI(10)");
}

TEST(CellProperties, TheFontCodeStoresFaceAndSizeInEveryCell) {
    TableRecord t = Table(2, 1);
    const CellRange all{0, 0, 1, 0, 0};
    ASSERT_TRUE(ApplyPropertyToCellRange(t, all, kCellFont, CellValue{0, 0, "Noto Sans(100)"}));
    EXPECT_EQ(t.Cell(1, 0).FontNameString(), "Noto Sans");
    EXPECT_EQ(t.Cell(1, 0).FontSize, 72);
    // The comparison is with the stored, clamped size: 100 was kept as 72, so asking for 72
    // changes nothing.
    EXPECT_FALSE(ApplyPropertyToCellRange(t, all, kCellFont, CellValue{0, 0, "Noto Sans(72)"}));
    EXPECT_FALSE(ApplyPropertyToCellRange(t, all, kCellFont, CellValue{0, 0, "no size"}));
}

}  // namespace
}  // namespace tessaro
