#pragma once
// Slide transitions: the ways a new slide replaces the previous one on the screen. Each is a
// step generator over the show's two images - `current` (what the slide area shows; it holds
// the new slide when the transition starts) and `previous` (the slide before) - that writes
// one step's image into `current` per call of Step, so the show window can paint each step
// and go back to its event loop between two steps.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "show/ShowImage.h"

namespace tessaro::show {

// Transition values as pages store them. Any other value shows the slide at once.
inline constexpr int kTransitionDirect = 0;
inline constexpr int kTransitionFade = 1;
inline constexpr int kTransitionCrossFade = 2;
inline constexpr int kTransitionWipeTop = 10;
inline constexpr int kTransitionWipeBottom = 11;
inline constexpr int kTransitionWipeLeft = 12;
inline constexpr int kTransitionWipeRight = 13;
inline constexpr int kTransitionInterlace = 20;

// The name shown in lists of slides (UTF-8); empty for values without one.
std::string_view TransitionName(int value);

// The editor and the player play the same transitions except on 16-bit screens, where the
// player's fades and interlace take fewer, larger steps.
enum class TransitionStyle { Editor, Player };

// How the image of a step reaches the screen.
enum class StepShow {
    Repaint,       // the whole window is painted again, without the black screen fill first
    CopyToScreen,  // only the slide area is copied to the screen
};

class Transition {
public:
    virtual ~Transition() = default;

    // Writes the next step's image into `current`; false when no step is left.
    bool Step();
    bool Done() const { return stepsDone_ >= stepCount_; }
    int StepCount() const { return stepCount_; }
    int StepsDone() const { return stepsDone_; }
    StepShow Show() const { return show_; }
    // The part of the image the last step changed (image coordinates); the rest of the screen
    // already shows what a repaint would give it.
    PaintRect Changed() const { return changed_; }
    // Milliseconds the show waits after a step before the next one.
    int DelayAfterStepMs() const { return delayMs_; }
    // Whether the whole window (black fill included) is painted again once the last step
    // was shown.
    bool RepaintAtEnd() const { return repaintAtEnd_; }

    // Writes the image the transition ends with into `current` (the new slide, or black after
    // a fade-out): called after the last step, or at once to cut a running transition short.
    void Complete();

protected:
    Transition(ShowImage& current, int stepCount, StepShow show, bool repaintAtEnd, int delayMs);
    virtual void DoStep(int step) = 0;
    // allStepsDone: every step ran, so only what follows the last step is left to write.
    virtual void DoComplete(bool allStepsDone) = 0;

    ShowImage& current_;
    PaintRect changed_;  // set by DoStep; the whole image unless it says less

private:
    int stepCount_;
    int stepsDone_ = 0;
    StepShow show_;
    bool repaintAtEnd_;
    int delayMs_;
    bool completed_ = false;
};

// The transition that brings the new slide in `current` on screen for `value`, or null when
// the slide simply appears: a value without an effect, a fade (whose fade-in is MakeFadeIn),
// a depth the transitions do not know, images of different shapes, or no memory for the work
// buffers.
std::unique_ptr<Transition> MakeTransition(int value, ShowImage& current, ShowImage& previous,
                                           TransitionStyle style = TransitionStyle::Editor);
// The first half of a fade, played before the new slide is rendered: `previous` darkens to
// black in `current`.
std::unique_ptr<Transition> MakeFadeOut(ShowImage& current, ShowImage& previous,
                                        TransitionStyle style = TransitionStyle::Editor);
// The second half: the new slide in `current` brightens from black.
std::unique_ptr<Transition> MakeFadeIn(ShowImage& current, ShowImage& previous,
                                       TransitionStyle style = TransitionStyle::Editor);

// The pixel work of the steps, on raw views (exposed for the tests and the benchmark).
namespace pixels {
// One darkening step of a fade-out at the view's depth, in place.
void DarkenStep(const PixelView& v, TransitionStyle style);
// Step s of a fade-in of `steps` steps: `out` = `slide` brightened.
void BrightenStep(const PixelView& slide, const PixelView& out, int s, int steps);
// Step s of a cross-fade of n steps, given that `out` shows step s - 1 (step 0: the new slide).
void CrossFadeStep(const PixelView& fresh, const PixelView& old, const PixelView& out, int s, int n);
// Every pixel of `out` = the average of its b x b block of `slide` (blocks from the top left,
// clipped at the right and bottom edges; the divisor is b x b).
void BlockAverage(const PixelView& slide, const PixelView& out, int b);
}  // namespace pixels

}  // namespace tessaro::show
