// The table set: the table's outer frame ("表") and the selected cells ("セル").
#include <algorithm>
#include <string>

#include "app/NameTables.h"
#include "platform/ShiftJis.h"
#include "properties/CellProperties.h"
#include "properties/PropertySets.h"
#include "properties/RowHelpers.h"

namespace tessaro {

using namespace rows;

// Adds the group only when the pane's object is a table. The values shown are read from t now, but
// the callbacks capture nothing and take the table from RowEdit when a commit comes, so they hold
// no pointer to a record. Each compares before it writes and reports Unchanged for a value already
// stored.
void AddTableProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out) {
    const TableRecord* t = ctx.Table();
    if (t == nullptr) return;
    PropertyGroup g{"table", "表", {}};
    g.rows.push_back(Color("table.frame", "外周線色", t->FrameColor, "外周線なし", "表の外周線の色を指定します。",
                           [](RowEdit& e, const PropertyInput& in) {
                               const std::int32_t c = ColorValue(in);
                               if (e.Table().FrameColor == c) return RowResult::Unchanged;
                               e.Table().FrameColor = c;
                               return RowResult::Changed;
                           }));
    // The spin offers the usual widths; a typed width may be thinner (0: no frame) or wider.
    g.rows.push_back(Number("table.framewidth", "外周線の太さ", t->FrameWidth, 1, 20,
                            "表の外周線の太さを指定します。\n(1～20ピクセル)", [](RowEdit& e, const PropertyInput& in) {
                                // Typing 35 stores 35, beyond what the spin offers; 250 becomes
                                // 100 and -3 becomes 0.
                                const std::int32_t v = Clamp(in.number, 0, 100);
                                if (e.Table().FrameWidth == v) return RowResult::Unchanged;
                                e.Table().FrameWidth = v;
                                return RowResult::Changed;
                            }));
    // The clamp gives a stored style outside the name table a valid option to show. It changes the
    // row only; the record keeps its value until a commit.
    g.rows.push_back(ImageChoice("table.framestyle", "外周線の種類", std::clamp(t->FrameStyle, 0, kLineStyleCount - 1),
                                 Options(LineStyleNames), PropertyImageList::LineStyles, "表の枠線の種類を指定します。",
                                 [](RowEdit& e, const PropertyInput& in) {
                                     const std::int32_t v = ChoiceIndex(in, kLineStyleCount - 1);
                                     if (e.Table().FrameStyle == v) return RowResult::Unchanged;
                                     e.Table().FrameStyle = v;
                                     return RowResult::Changed;
                                 }));
    out.push_back(std::move(g));
}

namespace {

// A cell row: the value made from the input, written into every cell of the selected range.
RowApply CellRow(int code, std::function<CellValue(const PropertyInput&)> make) {
    // The range is asked for at commit time, since the selection may have changed after the row
    // was built. A range in another table must not be used: its cell positions would be applied to
    // the wrong table. The value is made once from the input, so all cells of the range receive
    // the same one.
    return [code, make = std::move(make)](RowEdit& e, const PropertyInput& in) {
        const CellRange range = e.Model().SelectedCellRange ? e.Model().SelectedCellRange() : CellRange{};
        if (!range.IsSet() || range.table != e.TableIndex()) return RowResult::Unchanged;
        return ApplyPropertyToCellRange(e.Table(), range, code, make(in)) ? RowResult::Changed : RowResult::Unchanged;
    };
}
// Returns the maker with its bounds captured by value, so it can outlive this call: with -20 and
// 20, a typed 35 becomes 20.
std::function<CellValue(const PropertyInput&)> CellNumber(int min, int max) {
    return [min, max](const PropertyInput& in) {
        CellValue v;
        v.number = Clamp(in.number, min, max);
        return v;
    };
}
// Colours travel in their own field of CellValue, not in number; -1, the automatic choice, passes
// through unchanged.
CellValue CellColor(const PropertyInput& in) {
    CellValue v;
    v.color = ColorValue(in);
    return v;
}
// A missing choice, index -1, becomes style 0, and the upper limit keeps the result inside the
// line style names.
std::function<CellValue(const PropertyInput&)> CellStyle() {
    return [](const PropertyInput& in) {
        CellValue v;
        v.number = ChoiceIndex(in, kLineStyleCount - 1);
        return v;
    };
}
// Maps the option's text to the stored code through f. The position in the list plays no part, so
// f must compare with the same strings the row offers.
std::function<CellValue(const PropertyInput&)> CellText(std::function<int(const std::string&)> f) {
    return [f = std::move(f)](const PropertyInput& in) {
        CellValue v;
        v.number = f(in.text);
        return v;
    };
}

}  // namespace

// Adds the group only when a range is set in the table the pane shows. Each row displays the value
// of one sample cell, while a commit writes to the whole range; cells with differing values
// therefore become alike in the edited property only.
void AddCellProperties(PropertyBuildContext& ctx, std::vector<PropertyGroup>& out) {
    const TableRecord* t = ctx.Table();
    if (t == nullptr || !ctx.Model().SelectedCellRange) return;
    const CellRange range = ctx.Model().SelectedCellRange();
    if (!range.IsSet() || range.table != ctx.TableIndex()) return;
    // The counts are limited first so that columns - 1 and rowCount - 1 are valid last positions,
    // at least 0. With 3 columns, a range over columns 1 to 5 is then read as 1 to 2. Only the
    // upper ends are limited, so a set range has to start at 0 or above.
    const int columns = std::clamp(t->Columns, 1, kTableMaxColumns);
    const int rowCount = std::clamp(t->Rows, 1, kTableMaxRows);
    const int c0 = std::min(range.firstColumn, columns - 1), c1 = std::min(range.lastColumn, columns - 1);
    const int r0 = std::min(range.firstRow, rowCount - 1), r1 = std::min(range.lastRow, rowCount - 1);
    // The right edge is read from the last column and the bottom edge from the last row, where the
    // outer sides of the selection lie. For columns 1 to 3 and rows 2 to 4 the samples are cells
    // (1,2), (3,2) and (1,4), column first.
    const TableCell& first = t->Cell(c0, r0);
    const TableCell& right = t->Cell(c1, r0);
    const TableCell& bottom = t->Cell(c0, r1);

    PropertyGroup g{"cell", "セル", {}};
    g.rows.push_back(Color("cell.back", "内面色", first.BackColor, "内面色なし", "表の内面色を指定します。",
                           CellRow(kCellBackColor, CellColor)));
    // Member pointers let one loop read the three sets of edge fields. The order of the entries
    // matters: the loop adds i to kCellDiagonalWidth and kCellDiagonalStyle, so it must follow the
    // order of those codes. The colour codes are given per entry and do not depend on it.
    struct Edge {
        const char* key;
        const char* name;
        const TableCell& cell;
        std::int32_t TableCell::*color;
        std::int32_t TableCell::*width;
        std::int32_t TableCell::*style;
        int colorCode;
    } edges[] = {
        {"diagonal", "斜線", first, &TableCell::DiagonalColor, &TableCell::DiagonalWidth, &TableCell::DiagonalStyle,
         kCellDiagonalColor},
        {"right", "右辺", right, &TableCell::RightColor, &TableCell::RightWidth, &TableCell::RightStyle, kCellRightColor},
        {"bottom", "下辺", bottom, &TableCell::BottomColor, &TableCell::BottomWidth, &TableCell::BottomStyle,
         kCellBottomColor},
    };
    for (int i = 0; i < 3; ++i) {
        const Edge& e = edges[i];
        // The row names come from this prefix, for example "cell.right.color"; the grid finds its
        // items by them.
        const std::string key = std::string("cell.") + e.key;
        const std::string name = e.name;
        g.rows.push_back(Color(key + ".color", name + "の色", e.cell.*e.color, "線なし", name + "の線色を指定します。",
                               CellRow(e.colorCode, CellColor)));
        // Edge widths are kept to the widths an object's line may have.
        g.rows.push_back(Number(key + ".width", name + "の太さ", e.cell.*e.width, 1, 20,
                                name + "の線の太さを指定します。\n(1～20ピクセル)",
                                CellRow(kCellDiagonalWidth + i, CellNumber(1, 20))));
        g.rows.push_back(ImageChoice(key + ".style", name + "の線種", std::clamp(e.cell.*e.style, 0, kLineStyleCount - 1),
                                     Options(LineStyleNames), PropertyImageList::LineStyles,
                                     name + "の線の種類を指定します。", CellRow(kCellDiagonalStyle + i, CellStyle())));
    }
    // The position in this list is also the index into Margins and the offset from
    // kCellMarginLeft, so left, top, right, bottom must stay in this order.
    static const char* const kMargins[4][3] = {{"cell.marginleft", "左余白", "左側の余白を指定します。\n"},
                                               {"cell.margintop", "上余白", "上側の余白を指定します。\n"},
                                               {"cell.marginright", "右余白", "右側の余白を指定します。\n"},
                                               {"cell.marginbottom", "下余白", "下側の余白を指定します。\n"}};
    for (int i = 0; i < 4; ++i)
        g.rows.push_back(Number(kMargins[i][0], kMargins[i][1], first.Margins[static_cast<std::size_t>(i)], 0, 100,
                                kMargins[i][2] + PixelRange(0, 100), CellRow(kCellMarginLeft + i, CellNumber(0, 100))));
    // Code 0 is left, 2 is right and anything else is shown as centred. The callback makes the
    // same mapping backwards, storing 1 for the centre and for a text it does not know.
    g.rows.push_back(TextChoice("cell.alignh", "水平配置", first.AlignH == 0 ? "左" : first.AlignH == 2 ? "右" : "中央",
                                {"左", "中央", "右"}, "テキストの水平配置を指定します。\n次のうちのどれかです。 : 左, 中央, 右",
                                CellRow(kCellAlignH, CellText([](const std::string& t) {
                                            return t == "左" ? 0 : t == "右" ? 2 : 1;
                                        }))));
    // Same scheme as the horizontal row: 0 top, 2 bottom, the rest centred.
    g.rows.push_back(TextChoice("cell.alignv", "垂直配置", first.AlignV == 0 ? "上" : first.AlignV == 2 ? "下" : "中央",
                                {"上", "中央", "下"}, "テキストの垂直配置を指定します。\n次のうちのどれかです。 : 上, 中央, 下",
                                CellRow(kCellAlignV, CellText([](const std::string& t) {
                                            return t == "上" ? 0 : t == "下" ? 2 : 1;
                                        }))));
    g.rows.push_back(Number("cell.spacing", "行間", first.LineSpacing, -20, 20, "行間を指定します。\n" + PixelRange(-20, 20),
                            CellRow(kCellLineSpacing, CellNumber(-20, 20))));
    // The empty label leaves out the automatic choice that the back and edge colours offer.
    g.rows.push_back(Color("cell.textcolor", "文字色", first.TextColor, {}, "文字の色を指定します。",
                           CellRow(kCellTextColor, CellColor)));
    // Filled by hand, as RowHelpers has no builder for fonts. Name and size are shown and edited
    // as one text.
    PropertyRow font;
    font.name = "cell.font";
    font.label = "フォント";
    font.kind = PropertyKind::Font;
    font.text = Utf8(FormatFontText(first.FontNameString(), first.FontSize));
    font.description = "フォントを指定します。";
    font.apply = CellRow(kCellFont, [](const PropertyInput& in) {
        CellValue v;
        // The records hold CP932, so the edited text is converted back before it is applied to the
        // cells.
        v.fontText = sjis::FromUtf8Lossy(in.text);
        return v;
    });
    g.rows.push_back(std::move(font));
    g.rows.push_back(Check("cell.bold", "太字", first.Bold, "フォントを太字にするかどうかを指定します。",
                           CellRow(kCellBold, [](const PropertyInput& in) {
                               // The row shows 0 or 1, while the cells get 0 or -1 from
                               // CheckValue.
                               CellValue v;
                               v.number = CheckValue(in);
                               return v;
                           })));
    out.push_back(std::move(g));
}

}  // namespace tessaro
