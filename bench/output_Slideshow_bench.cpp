// One slide of a crowded document on a 1920 x 1080 screen: 10,000 nodes on 100 pages. Showing
// a slide lays out every object of the document for the output and draws the page's objects
// at the show's scale, then composes the screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "CrowdedDocument.h"
#include "output/PageSlideSource.h"
#include "output/ShowSetup.h"

namespace tessaro {
namespace {

class Host : public show::ShowHost {
public:
    void Invalidate(const PaintRect&) override {}
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
    void EndShow() override {}
    PaintPoint CursorPosition() override { return {}; }
};

// Slide after slide, as the presenter presses Next: render, then compose the screen.
void ShowSlides(benchmark::State& state, int pages, int perPage) {
    auto doc = bench::CrowdedDocument(pages, perPage, true);
    PageRenderer renderer(*doc);
    PageSlideSource source(*doc, renderer);
    Host host;
    auto profile = Profile::InMemory();
    show::ShowEngine show(MakeShowConfig(doc->DocumentHeader, show::kModeFromFirst, 1920, 1080, 32, *profile),
                          source, host);
    show.Start();
    for (auto _ : state) {
        if (show.SlideIndex() + 1 >= pages) {
            state.PauseTiming();
            while (show.SlideIndex() > 0) show.OnCommand(show::ShowCommand::Previous);
            state.ResumeTiming();
        }
        show.OnCommand(show::ShowCommand::Next);
    }
}

void BM_SlideOfTenThousandObjects(benchmark::State& state) { ShowSlides(state, 100, 100); }
// The worst page: all 10,000 objects on the slides shown.
void BM_SlideOfTenThousandObjectsOnOnePage(benchmark::State& state) { ShowSlides(state, 2, 5000); }
BENCHMARK(BM_SlideOfTenThousandObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlideOfTenThousandObjectsOnOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
