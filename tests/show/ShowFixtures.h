#pragma once
// A host that records what the show asks of its window, and slides of one plain colour each.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "show/ShowEngine.h"

namespace tessaro::show::test {

// Slide i is filled with SlideColor(i).
inline ColorRef SlideColor(int i) { return MakeColorRef(40 + 20 * (i % 10), 90 + 7 * (i / 10), 200 - 3 * i); }

class PlainSlides : public SlideSource {
public:
    // Slides share one size, so SlideBounds can ignore its index.
    explicit PlainSlides(int count, int width = 400, int height = 300) : count_(count), width_(width), height_(height) {}
    int SlideCount() const override { return count_; }
    PaintRect SlideBounds(int) const override { return PaintRect{0, 0, width_, height_}; }
    bool DrawSlide(int index, Painter& p, const SlideArea& area) override {
        // Repeated draws are logged again, so the vector also shows order and redraws.
        drawn.push_back(index);
        // The fill starts at 0, 0 and takes just the area's size. Slide 12 gets (80, 97, 164);
        // blue stays non-negative up to slide 66.
        p.FillRect(PaintRect{0, 0, area.Width(), area.Height()}, SlideColor(index));
        return true;
    }
    std::vector<int> drawn;

private:
    int count_, width_, height_;
};

class RecordingHost : public ShowHost {
public:
    void Invalidate(const PaintRect&) override { ++invalidations; }
    // Setting a running timer again replaces its interval.
    void SetTimer(int id, int ms) override { timers[id] = ms; }
    void KillTimer(int id) override { timers.erase(id); }
    void EndShow() override { ++ends; }
    PaintPoint CursorPosition() override { return cursor; }
    void PlaySound(int sound) override { sounds.push_back(sound); }
    void SetCursorVisible(bool visible) override { cursorVisible = visible; }
    std::optional<ColorRef> ChooseColor(ColorRef) override { return chosenColor; }
    void RunHintPopup(int x, int y) override { popups.push_back(PaintPoint{x, y}); }
    void ShowTooltip(const std::string& text) override { tooltip = text; }
    void HideTooltip() override { tooltip.clear(); }
    void ShowTimerWindow(bool shown) override { timerWindow = shown; }
    void ClockChanged(const ClockState& c) override { clock = c; }
    void RunResultDialog(int mode, bool changed, std::vector<int>& seconds) override {
        // The seconds are copied, and the caller's vector is left unchanged.
        results.push_back(Result{mode, changed, seconds});
    }

    bool HasTimer(int id) const { return timers.count(id) != 0; }

    struct Result {
        int mode;
        bool changed;
        std::vector<int> seconds;
    };
    std::map<int, int> timers;
    int invalidations = 0;
    int ends = 0;
    PaintPoint cursor{100, 100};
    std::vector<int> sounds;
    bool cursorVisible = true;
    std::optional<ColorRef> chosenColor;
    std::vector<PaintPoint> popups;
    std::string tooltip;
    // Empty until the first call, which tells "never asked" from "asked to hide".
    std::optional<bool> timerWindow;
    ClockState clock;
    std::vector<Result> results;
};

// Runs the transition in progress to its end, tick by tick; returns the number of steps.
inline int RunTransition(ShowEngine& show, RecordingHost& host) {
    int steps = 0;
    // A killed timer ends the loop too, and the cap keeps a transition that never finishes from
    // hanging the test.
    while (show.TransitionRunning() && host.HasTimer(kTimerTransition) && steps < 10000) {
        show.OnTimer(kTimerTransition);
        ++steps;
    }
    return steps;
}

inline ShowConfig SmallScreen(int mode = kModeFromFirst) {
    ShowConfig c;
    c.mode = mode;
    c.screenWidth = 640;
    c.screenHeight = 480;
    c.screenDepth = 32;
    c.settings.menuDisplay = 0;
    c.settings.repeat = 1;
    // A fixed seed makes runs repeatable.
    c.sparkleSeed = [] { return 12345u; };
    return c;
}

}  // namespace tessaro::show::test
