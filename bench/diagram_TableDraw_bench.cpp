// Layout and drawing of a page of tables: 100 tables of 20 x 20 cells (the most a table has)
// side by side on a page of 4,800 x 4,400, every cell with a short Japanese text that fits it
// (8 points in cells of 24 x 22), drawn as the canvas draws them, onto a surface the size of the
// page. The first paint of a page measures and shapes the texts; the figure that matters is
// every paint after it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <memory>

#include "diagram/CTableSub.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

struct BenchTables {
    std::unique_ptr<DocumentData> data = std::make_unique<DocumentData>();
    TableWorkArray work = TableWorkArray(kTableArraySize);
    CTableSub engine;
    ImageSurface surface = ImageSurface::Create(4800, 4400, PixelFormat::Rgb24);

    explicit BenchTables(bool mergeSome) {
        data->ResetToNewDocument();
        DocumentHeader& h = data->DocumentHeader;
        h.PageWidth = 4800;
        h.PageHeight = 4400;
        h.PageCount = 1;
        TableDocument d = Doc();
        const std::string cell = sjis::FromUtf8("表").value();
        for (int t = 0; t < kMaxTables; ++t) {
            const int left = (t % 10) * 480, top = (t / 10) * 440;
            engine.InsertTable(d, kInsertTableHeaderBoth, left, top, left + 480, top + 440);
            TableRecord& r = data->TableArray[static_cast<std::size_t>(t)];
            for (int c = 0; c < kTableMaxColumns; ++c) {
                for (int row = 0; row < kTableMaxRows; ++row) {
                    TableCell& tc = r.Cell(c, row);
                    tc.SetText(cell + std::to_string((c + row) % 10));
                    tc.FontSize = 8;
                    tc.Margins = {1, 1, 1, 1};
                }
            }
            if (mergeSome) {
                engine.RangeTable = t;
                engine.RangeFirstColumn = 2;
                engine.RangeLastColumn = 5;
                engine.RangeFirstRow = 3;
                engine.RangeLastRow = 6;
                engine.MergeCells(d);
            }
        }
        engine.ClearRange();
    }

    TableDocument Doc() {
        TableDocument d;
        d.data = data.get();
        d.work = work;
        d.zoom = 1.0;
        d.currentPage = 0;
        return d;
    }
};

void DrawPageOfTables(benchmark::State& state) {
    BenchTables b(state.range(0) != 0);
    TableDocument d = b.Doc();
    const TableRenderParams params{0, 1.0, 0, -1};
    {
        Painter p(b.surface);
        b.engine.DrawTables(d, p, params);  // the first paint measures every text
    }
    for (auto _ : state) {
        Painter p(b.surface);
        b.engine.DrawTables(d, p, params);
        p.Flush();
    }
}
BENCHMARK(DrawPageOfTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first paint: every text is wrapped and measured.
void FirstPaintOfTables(benchmark::State& state) {
    BenchTables b(false);
    TableDocument d = b.Doc();
    const TableRenderParams params{0, 1.0, 0, -1};
    for (auto _ : state) {
        b.engine.ClearTextCache();
        Painter p(b.surface);
        b.engine.DrawTables(d, p, params);
        p.Flush();
    }
}
BENCHMARK(FirstPaintOfTables)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tessaro
