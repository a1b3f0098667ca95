// Runs the table engine over a table whose every field comes from the input, as a damaged
// document may hold it: drawing on both targets, the hit tests, the border and frame commits,
// the cell range and every cell operation, fitting rows to texts and the in-place cell edit.
// Nothing may read or write outside the grid, overflow or divide by nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "diagram/CTableSub.h"

// Pango and fontconfig keep their font caches until the process ends; not leaks of ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this hook up by its exact name and reads one "leak:" pattern per line.
    return "leak:libfontconfig.so\nleak:libpangoft2-1.0.so\n";
}

namespace {

// Measures without any real font, so a layout depends on the input alone and not on the fonts
// installed: a text of 10 bytes is always 70 wide.
class FixedMeasurer : public tessaro::TextMeasurer {
public:
    bool SelectFont(const tessaro::FontSpec&) override { return true; }
    int TextWidth(std::string_view s) override { return static_cast<int>(s.size()) * 7; }
    int LineHeight() override { return height; }
    int height = 13;
};

}  // namespace

// Fills the header and up to three tables from the input, draws them, runs a random sequence of
// engine calls and draws once more. Results are not compared with anything; a failure shows as a
// crash, a hang or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaro;
    // These three outlive the call, so whatever an input does not rewrite is still there for the
    // next one.
    static auto doc = std::make_unique<DocumentData>();
    static TableWorkArray work(kTableArraySize);
    static ImageSurface surface = ImageSurface::Create(160, 120, PixelFormat::Rgb24);
    FuzzedDataProvider in(data, size);

    DocumentHeader& h = doc->DocumentHeader;
    h.PageCount = 2;
    // Zero and negative page sizes are wanted here, as a damaged header may hold them.
    h.PageWidth = in.ConsumeIntegralInRange(-10, 6000);
    h.PageHeight = in.ConsumeIntegralInRange(-10, 6000);
    h.TableCount = in.ConsumeIntegralInRange(0, 3);
    h.FocusedObject = kFocusedTableBase;
    for (int t = 0; t < h.TableCount; ++t) {
        TableRecord& r = doc->TableArray[static_cast<std::size_t>(t)];
        // Clears what the previous input left in this record. Records from TableCount upwards keep
        // their old contents.
        r = TableRecord{};
        r.Page = in.ConsumeIntegralInRange(0, 1);
        r.Rect = {in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>(),
                  in.ConsumeIntegral<int>()};
        // The counts may be negative or huge, while the cells filled below lie at indexes 0 to 19,
        // so the engine can't take the counts as grid bounds.
        r.Columns = in.ConsumeIntegral<int>();
        r.Rows = in.ConsumeIntegral<int>();
        // Full-range sizes make sums overflow unless the engine guards them: two widths of
        // 2000000000 already exceed a 32-bit int.
        for (auto& w : r.ColumnWidths) w = in.ConsumeIntegral<int>();
        for (auto& w : r.RowHeights) w = in.ConsumeIntegral<int>();
        r.FrameColor = in.ConsumeIntegral<int>();
        r.FrameWidth = in.ConsumeIntegralInRange(-5, 300);
        r.FrameStyle = in.ConsumeIntegralInRange(0, 39);
        // Every cell starts from the default, then up to 12 picks are altered; a cell picked twice
        // keeps the later values.
        r.Cells.fill(MakeDefaultTableCell());
        const int cells = in.ConsumeIntegralInRange(0, 12);
        for (int k = 0; k < cells; ++k) {
            TableCell& c = r.Cell(in.ConsumeIntegralInRange(0, 19), in.ConsumeIntegralInRange(0, 19));
            c.BackColor = in.ConsumeIntegral<int>();
            c.DiagonalColor = in.ConsumeBool() ? -1 : in.ConsumeIntegral<int>();
            c.RightColor = in.ConsumeBool() ? -1 : 0;
            c.BottomColor = in.ConsumeBool() ? -1 : 0;
            c.DiagonalWidth = in.ConsumeIntegralInRange(-5, 300);
            c.RightWidth = in.ConsumeIntegralInRange(-5, 300);
            c.BottomWidth = in.ConsumeIntegralInRange(-5, 300);
            c.RightStyle = in.ConsumeIntegralInRange(0, 39);
            c.BottomStyle = in.ConsumeIntegralInRange(0, 39);
            c.SetText(in.ConsumeRandomLengthString(120));
            for (auto& m : c.Margins) m = in.ConsumeIntegral<int>();
            c.AlignH = in.ConsumeIntegral<int>();
            c.AlignV = in.ConsumeIntegral<int>();
            c.LineSpacing = in.ConsumeIntegral<int>();
            c.FontSize = in.ConsumeIntegralInRange(-5, 500);
        }
    }
    // The work array is static too; without this reset a selection from an earlier input would
    // carry over, and a failure could not be reproduced from its input alone.
    for (TableWork& w : work) w = TableWork{};

    CTableSub engine;
    TableDocument d;
    d.data = doc.get();
    d.work = work;
    // Zoom 0 is in the range on purpose, to catch divisions by it.
    d.zoom = in.ConsumeFloatingPointInRange(0.0, 4.0);
    d.currentPage = 0;
    {
        Painter p(surface);
        engine.DrawTables(d, p, TableRenderParams{0, d.zoom, 0, h.FocusedObject});
        engine.DrawTables(d, p, TableRenderParams{1, d.zoom * 0.5, 1, -1});
    }
    // Without a table there is nothing to select, so no input byte is spent on it.
    if (h.TableCount > 0) work[0].Selected = in.ConsumeBool();

    FixedMeasurer measurer;
    // Height 0 is included, so fitting rows has to cope with lines that take no space.
    measurer.height = in.ConsumeIntegralInRange(0, 40);
    // Stops once the bytes run out, because the provider would then return only the lowest value
    // of each range and repeat the same call.
    for (int step = 0; step < 24 && in.remaining_bytes() > 0; ++step) {
        const int x = in.ConsumeIntegralInRange(-100, 2000), y = in.ConsumeIntegralInRange(-100, 2000);
        // At most three tables exist, so -1 and 3 never name one, and 1 or 2 may not either.
        const int table = in.ConsumeIntegralInRange(-1, 3);
        switch (in.ConsumeIntegralInRange(0, 15)) {
            case 0: engine.HitTestTable(d, x, y); break;
            case 1: engine.HitTestTableHandle(d, {x, y}); break;
            case 2: engine.TrackCellRangeSelection(d, {in.ConsumeIntegralInRange(-100, 2000), in.ConsumeIntegralInRange(-100, 2000)}, x, y); break;
            case 3: engine.MergeCells(d); break;
            case 4: engine.CopyCellText(d); break;
            case 5: engine.PasteCellText(d); break;
            case 6: engine.DeleteCellText(d); break;
            case 7: engine.DeleteColumnOrRow(d, in.ConsumeBool()); break;
            case 8: engine.InsertColumnOrRow(d, in.ConsumeBool(), in.ConsumeBool()); break;
            case 9: engine.LayoutCellTexts(d, measurer); break;
            // The difference gives drags both ways, from -2100 (x -100, y 2000) to 2100.
            case 10: engine.EndTableBorderDrag(d, table, in.ConsumeBool(), in.ConsumeIntegralInRange(-2, 21), x - y); break;
            case 11: engine.EndTableResize(d, table, Rect{x, y, in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>()}); break;
            case 12: engine.OffsetSelection(d, {x - 1000, y - 1000}, in.ConsumeBool()); break;
            case 13:
                // The edit is ended only if it could begin; the column and row may lie outside the
                // grid, which begin has to refuse.
                if (engine.BeginCellEdit(d, table, in.ConsumeIntegralInRange(-1, 21), in.ConsumeIntegralInRange(-1, 21)))
                    engine.EndCellEdit(d, table, in.ConsumeRandomLengthString(150));
                break;
            case 14:
                engine.TrackTableResize(d, table, in.ConsumeIntegralInRange(-1, 8), {x, y});
                // Swapping the coordinates gives a second point without using up input: (100, 300)
                // is paired with (300, 100).
                engine.TrackTableMove(d, table, {x, y}, {y, x});
                engine.TrackTableBorder(d, table, in.ConsumeBool(), in.ConsumeIntegralInRange(-2, 21), x);
                break;
            default:
                // Drawn for the value 15. The range is written straight into the engine, so it may
                // be reversed, such as first column 15 and last 3, or name a missing table; later
                // steps then work on it.
                engine.RangeTable = table;
                engine.RangeFirstColumn = in.ConsumeIntegralInRange(-1, 21);
                engine.RangeLastColumn = in.ConsumeIntegralInRange(-1, 21);
                engine.RangeFirstRow = in.ConsumeIntegralInRange(-1, 21);
                engine.RangeLastRow = in.ConsumeIntegralInRange(-1, 21);
                break;
        }
    }
    {
        Painter p(surface);
        // Set by hand so that this last drawing meets a pending layout whichever steps ran before
        // it.
        engine.LayoutPending = 1;
        engine.DrawTables(d, p, TableRenderParams{0, d.zoom, 0, h.FocusedObject});
    }
    return 0;
}
