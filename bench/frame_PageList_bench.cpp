// The page list of the largest document: 100 pages of 100 nodes each (10,000 objects, every
// fifth with a text) in a pane 150 pixels high. RefreshAfterEdit renders every thumbnail again
// after an edit that may touch several pages; the splitter drag moves the pane through 40
// heights and then stops, and the counter "builds" tells how often the strip was rendered
// whole during it (the list renders it once, after the size stayed put).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "CrowdedDocument.h"
#include "app/CZ90417App.h"
#include "frame/PageListController.h"
#include "platform/Profile.h"
#include "view/EditorCore.h"

namespace {

using namespace tessaro;

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

struct Editor {
    CZ90417App app;
    std::unique_ptr<EditorCore> core;
    std::unique_ptr<frame::PageListController> list;
    std::unique_ptr<WindowSlot<PageListWindow>> slot;

    Editor() {
        SetAppProfile(Profile::InMemory());
        app.Document() = std::move(*bench::CrowdedDocument(100, 100, true));
        core = std::make_unique<EditorCore>(app);
        list = std::make_unique<frame::PageListController>(*core);
        slot = std::make_unique<WindowSlot<PageListWindow>>(app.ThePageList, list.get());
        list->SetSize(1600, 150, 150);
        list->EnsureThumbnails();
    }
    ~Editor() {
        slot.reset();
        list.reset();
        core.reset();
    }
};

void BM_RefreshAfterEdit(benchmark::State& state) {
    Editor e;
    if (e.list->ThumbnailCount() != 100) state.SkipWithError("thumbnails missing");
    for (auto _ : state) e.core->RefreshAfterEdit();
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RefreshAfterEdit)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ComputeStatistics("min", Fastest);

void BM_SplitterDrag(benchmark::State& state) {
    Editor e;
    ImageSurface window = ImageSurface::Create(1600, 300, PixelFormat::Rgb24);
    long builds = 0;
    for (auto _ : state) {
        const long before = e.list->ThumbnailBuildCount();
        // The splitter moves: a size and a paint per step, each showing the old pictures.
        for (int k = 0; k < 40; ++k) {
            const int h = 150 + (k % 2 == 0 ? k : -k) * 3;
            e.list->SetSize(1600, h, h);
            Painter p(window);
            e.list->Paint(p);
            p.Flush();
        }
        // It stops: the size stays put, the settle timer fires and the next paint renders.
        e.list->SetSize(1600, 200, 200);
        e.list->OnResizeSettled();
        Painter p(window);
        e.list->Paint(p);
        p.Flush();
        builds = e.list->ThumbnailBuildCount() - before;
        e.list->SetSize(1600, 150, 150);  // back for the next round (rendered at its first paint)
        e.list->EnsureThumbnails();
    }
    state.counters["builds"] = static_cast<double>(builds);
}
BENCHMARK(BM_SplitterDrag)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
