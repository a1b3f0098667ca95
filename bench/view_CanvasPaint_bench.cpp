// One canvas paint of a crowded document: 10,000 nodes on 100 pages (100 a page), a client
// area of 1920 x 1080. A paint lays out every object of every page for the canvas and renders
// the current page into the composed frame, then copies it to a window-sized surface.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/DocumentData.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "platform/MsvcRandom.h"
#include "view/CanvasController.h"

namespace tessaro {
namespace {

constexpr int kPages = 100;
constexpr int kPerPage = 100;

std::unique_ptr<DocumentData> CrowdedDocument(bool withText, bool mixedKinds = true) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 1900;
    h.PageHeight = 1060;
    h.PageCount = kPages;
    h.GridMode = 2;
    MsvcRandom random(4321);
    const int kinds[] = {2, 3, 4, 5, 6, 7, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32};
    for (int i = 0; i < kPages * kPerPage; ++i) {
        ObjectRecord r;
        r.Page = i / kPerPage;
        r.ObjectType = kObjectTypeNode;
        r.ObjectId = i + 1;
        r.NodeKind = mixedKinds ? kinds[i % 18] : 2;
        InitNodeShapeParams(r, 0, 0, false, {});
        r.Centre = {60 + random.Next() % 1780, 60 + random.Next() % 940};
        r.HalfSize = {20 + random.Next() % 50, 20 + random.Next() % 40};
        r.FillKind = i % 7 == 0 ? kFillGradation : kFillSolid;
        r.FillColor = 0xF0CAA6;
        r.Gradation.Type = i % 14;
        r.Gradation.Colors.fill(0xC0E0FF);
        r.SideShadeColor = -1;
        r.ShadowColor = i % 4 == 0 ? 0x808080 : -1;
        r.ShadowOffset = {5, 5};
        r.LineColor = 0;
        r.LineWidth = 1;
        r.StartObjectId = r.EndObjectId = -1;
        r.AlignH = r.AlignV = 1;
        r.FontSize = 10;
        r.SetFontName("Meiryo UI");
        r.TextColor = 0;
        r.TextBackColor = -1;
        if (withText && i % 5 == 0) r.Text = "Node " + std::to_string(i);
        doc->ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    }
    h.ObjectCount = kPages * kPerPage;
    h.CurrentPage = 37;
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
