// One canvas paint of a crowded document: 10,000 nodes on 100 pages (100 a page), a client
// area of 1920 x 1080. A paint lays out every object of every page for the canvas and renders
// the current page into the composed frame, then copies it to a window-sized surface.
#include <benchmark/benchmark.h>

#include <memory>

#include "CrowdedDocument.h"
#include "view/CanvasController.h"

namespace tessaro {
namespace {

constexpr int kPages = 100;
constexpr int kPerPage = 100;

std::unique_ptr<DocumentData> CrowdedDocument(bool withText, bool mixedKinds = true) {
    auto doc = bench::CrowdedDocument(kPages, kPerPage, withText, mixedKinds);
    doc->DocumentHeader.CurrentPage = 37;
    return doc;
}

void Paint(benchmark::State& state, bool withText, bool mixedKinds = true) {
    auto doc = CrowdedDocument(withText, mixedKinds);
    CanvasController view(*doc);
    view.SetClientSize(1920, 1080);
    ImageSurface window = ImageSurface::Create(1920, 1080, PixelFormat::Rgb24);
    for (auto _ : state) {
        view.InvalidateFrame();  // as after an edit: everything is laid out and drawn again
        Painter p(window);
        view.Paint(p);
        p.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kPages * kPerPage);
}

void BM_CanvasPaint(benchmark::State& state) { Paint(state, false); }
void BM_CanvasPaintWithTexts(benchmark::State& state) { Paint(state, true); }
// Rectangles only: the same paint with the cheapest shape, to tell layout and page overhead
// from the drawing cost of the shapes.
void BM_CanvasPaintRectangles(benchmark::State& state) { Paint(state, false, false); }
BENCHMARK(BM_CanvasPaintRectangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPaintWithTexts)->Unit(benchmark::kMillisecond);

// A paint that only moves drag feedback: the composed frame is reused.
void BM_FeedbackOnlyPaint(benchmark::State& state) {
    auto doc = CrowdedDocument(true);
    CanvasController view(*doc);
    view.SetClientSize(1920, 1080);
    ImageSurface window = ImageSurface::Create(1920, 1080, PixelFormat::Rgb24);
    int x = 0;
    for (auto _ : state) {
        x = (x + 7) % 1800;
        view.SetDragFeedback(Rect{x, 100, x + 100, 200}, [x](Painter& p) {
            p.SetPen(Pen::Cosmetic(0, PenStyle::Dot));
            p.SetBrush(Brush::None());
            p.Rectangle(x, 100, x + 100, 200);
        });
        Painter p(window);
        view.Paint(p);
        p.Flush();
    }
}
BENCHMARK(BM_FeedbackOnlyPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro

namespace tessaro {
namespace {
// The layout pass alone (every object of every page).
void BM_LayoutAll(benchmark::State& state) {
    auto doc = CrowdedDocument(true);
    CanvasController view(*doc);
    view.SetClientSize(1920, 1080);
    const PageRenderParams params = view.CanvasParams();
    for (auto _ : state) view.Renderer().LayoutAll(params);
}
BENCHMARK(BM_LayoutAll)->Unit(benchmark::kMillisecond);
}  // namespace
}  // namespace tessaro
