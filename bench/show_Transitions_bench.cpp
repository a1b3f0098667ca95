// One transition step on a 3840 x 2160 screen, as the show window runs it: the step's pixel
// work on the slide images and the copy of the result into the composed screen.
#include <benchmark/benchmark.h>

#include "show/ShowEngine.h"

namespace tessaro::show {
namespace {

constexpr int kW = 3840;
constexpr int kH = 2160;

class Slides : public SlideSource {
public:
    int SlideCount() const override { return 2; }
    PaintRect SlideBounds(int) const override { return PaintRect{0, 0, kW, kH}; }
    bool DrawSlide(int index, Painter& p, const SlideArea& area) override {
        // Something more than a plain fill, so the pixel work sees varied bytes.
        p.FillRect(PaintRect{0, 0, area.Width(), area.Height()}, index ? 0x3060C0 : 0xC08040);
        p.SetPen(Pen::Solid(index ? 0xFFFFFF : 0x000000, 9));
        for (int x = 0; x < area.Width(); x += 97) p.Line(x, 0, area.Width() - x, area.Height());
        return true;
    }
};

class Host : public ShowHost {
public:
    void Invalidate(const PaintRect&) override {}
    void SetTimer(int id, int) override { running = running || id == kTimerTransition; }
    void KillTimer(int id) override {
        if (id == kTimerTransition) running = false;
    }
    void EndShow() override {}
    PaintPoint CursorPosition() override { return {}; }
    bool running = false;
};

void TransitionStep(benchmark::State& state) {
    const int value = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    ShowConfig c;
    c.screenWidth = kW;
    c.screenHeight = kH;
    c.screenDepth = depth;
    c.slideTransitions = {value, value};
    Slides slides;
    Host host;
    ShowEngine show(c, slides, host);
    if (!show.Start()) {
        state.SkipWithError("show did not start");
        return;
    }
    long steps = 0;
    for (auto _ : state) {
        if (!show.TransitionRunning()) {
            state.PauseTiming();
            // Back and forth between the two slides; rendering is not what is measured here.
            show.OnCommand(show.SlideIndex() == 0 ? ShowCommand::Next : ShowCommand::Previous);
            state.ResumeTiming();
        }
        show.OnTimer(kTimerTransition);
        ++steps;
    }
    state.SetItemsProcessed(steps);
}

BENCHMARK(TransitionStep)
    ->ArgNames({"value", "depth"})
    ->Args({kTransitionFade, 32})
    ->Args({kTransitionCrossFade, 32})
    ->Args({kTransitionWipeTop, 32})
    ->Args({kTransitionWipeLeft, 32})
    ->Args({kTransitionInterlace, 32})
    ->Args({kTransitionCrossFade, 16})
    ->Args({kTransitionInterlace, 16})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro::show
