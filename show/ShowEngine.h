#pragma once
// The full-screen slideshow, headless: which slide shows, how the next one comes in, the end
// screen, the rehearsal clock with its automatic switching, bell and end notice, the corner
// menu, the slide lists, the pointer stick and the pen.
//
// The engine composes the whole screen in an image surface (Frame). A thin window hosts it:
// it copies the frame's invalidated pixels to the screen, forwards keys, mouse and timer ticks
// (ShowHost::SetTimer), and supplies what needs a desktop (sound, cursor, colour dialog, hint
// popup, tool tip). A transition advances one step per tick of kTimerTransition, so the window
// never waits inside a handler. Slides come from a SlideSource: the editor renders pages, the
// player decodes pictures. Nothing here knows a toolkit or the editor's document.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageSurface.h"
#include "platform/Painter.h"
#include "show/ShowImage.h"
#include "show/ShowMenu.h"
#include "show/ShowSettings.h"
#include "show/SlideLayout.h"
#include "show/Transitions.h"

namespace tessaro::show {

// Kinds of show.
inline constexpr int kModeFromFirst = 1;       // from the first slide
inline constexpr int kModeFromCurrent = 2;     // from the page being edited
inline constexpr int kModeRehearsal = 3;       // measures the time spent on each slide
inline constexpr int kModeAutoRehearsal = 4;   // switches by the stored slide times
inline constexpr int kModeResultOnly = 9;      // only the rehearsal result dialog

// Timers the host runs for the engine (periodic, as window timers are, until killed).
inline constexpr int kTimerMenu = 1;        // hides the corner menu once
inline constexpr int kTimerClock = 2;       // the one-second clock
inline constexpr int kTimerTransition = 4;  // one transition step per tick

// Sounds of the automatic rehearsal.
inline constexpr int kSoundBell = 387;
inline constexpr int kSoundNotice = 381;

// The pen colour when nothing else is set: orange.
inline constexpr ColorRef kDefaultPenColor = 33535;

enum class ShowFlavor {
    Editor,  // slide area images, bell and notice, end message in modes 1, 2 and 4
    Player,  // whole-screen images, a slide area per picture, no bell; mode 1 only
};

enum class ShowCommand { Next, Previous, ClearPen, StickLarger, StickSmaller, End };

// Keys the show knows, as the host reports them.
enum class ShowKey { N, P, C, Delete, Left, Right, Up, Down, NumpadPlus, NumpadMinus, Enter, Escape, Other };
// The show's accelerators: next = N, Shift+P, Right, Enter; previous = P, Shift+N, Left; clear
// the pen = C, Delete; stick larger = numeric-pad plus, Up; smaller = numeric-pad minus, Down;
// Escape ends the show.
std::optional<ShowCommand> CommandForKey(ShowKey key, bool shift);

// What the timer window shows after a clock tick.
struct ClockState {
    std::string text;       // FormatClock of the elapsed seconds
    int slideElapsed = 0;   // automatic rehearsal: seconds on the current slide
    int slideAllotted = 0;  // automatic rehearsal: the current slide's time
};

class SlideSource {
public:
    virtual ~SlideSource() = default;
    virtual int SlideCount() const = 0;
    // The size of a slide at 100 %: the page size in the editor, the picture's size in the player.
    virtual PaintRect SlideBounds(int index) const = 0;
    // Draws the slide into `area` (area.scale pixels per unit), the painter's origin moved to
    // the area's top-left corner and its clip set to the area. False when it cannot be drawn.
    virtual bool DrawSlide(int index, Painter& painter, const SlideArea& area) = 0;
};

class ShowHost {
public:
    virtual ~ShowHost() = default;
    // These frame pixels changed: copy them to the screen (at the latest on UpdateNow).
    virtual void Invalidate(const PaintRect& rect) = 0;
    // Paints what was invalidated now: each transition step is seen before the next.
    virtual void UpdateNow() {}
    virtual void SetTimer(int id, int milliseconds) = 0;
    virtual void KillTimer(int id) = 0;
    // The show is over: close the window (the engine does nothing more but Shutdown).
    virtual void EndShow() = 0;
    // Where the mouse is, in screen pixels.
    virtual PaintPoint CursorPosition() = 0;

    virtual void PlaySound(int sound) {}
    virtual void SetCursorVisible(bool visible) {}
    // The colour dialog; nothing when cancelled.
    virtual std::optional<ColorRef> ChooseColor(ColorRef current) { return std::nullopt; }
    // Runs the hint popup at the mouse position, modally.
    virtual void RunHintPopup(int x, int y) {}
    virtual void ShowTooltip(const std::string& text) {}
    virtual void HideTooltip() {}
    // The rehearsal's timer window.
    virtual void ShowTimerWindow(bool shown) {}
    virtual void ClockChanged(const ClockState& clock) {}
    // The rehearsal result dialog, modal; it may change the seconds and store them itself.
    virtual void RunResultDialog(int mode, bool timesChanged, std::vector<int>& seconds) {}
};

struct ShowConfig {
    int mode = kModeFromFirst;
    ShowFlavor flavor = ShowFlavor::Editor;
    int screenWidth = 0;
    int screenHeight = 0;
    int screenDepth = 32;  // bits per pixel; transitions run at 16, 24 and 32
    ShowSettings settings;
    std::vector<int> slideTimes;        // seconds per slide (missing entries count 0)
    std::vector<int> slideTransitions;  // transition value per slide (missing entries count 0)
    int startSlide = 0;                 // mode 2: the page being edited
    ColorRef penColor = kDefaultPenColor;
    int timeNotation = 1;               // the clock's format (ShowClock.h)
    // Seeds the sparkles' random numbers; the current time when not set.
    std::function<std::uint32_t()> sparkleSeed;
};

class ShowEngine {
public:
    ShowEngine(ShowConfig config, SlideSource& source, ShowHost& host);
    ~ShowEngine();
    ShowEngine(const ShowEngine&) = delete;
    ShowEngine& operator=(const ShowEngine&) = delete;

    // Start-up: images, menu, timers, the first slide. False when the show is already over
    // (images could not be made - after message 30001 - an unknown mode, or mode 9 after its
    // result dialog); the host has then been told to end.
    bool Start();
    // The window goes: every timer is killed and the cursor shown again.
    void Shutdown();

    // The composed screen.
    const ImageSurface& Frame() const { return frame_; }

    // ---- input ---------------------------------------------------------------------------
    void OnCommand(ShowCommand command);
    // True when the key is one of the show's.
    bool OnKey(ShowKey key, bool shift);
    void OnLeftDown(int x, int y);
    void OnLeftDoubleClick(int x, int y);
    void OnRightDown(int x, int y);
    void OnRightUp(int x, int y);
    void OnRightDoubleClick(int x, int y);
    void OnMouseMove(int x, int y, bool rightButtonHeld);
    // delta < 0: the wheel turned towards the user.
    void OnWheel(int delta);
    void OnTimer(int id);
    // The timer window pauses and resumes the clock.
    void PauseClock();
    void ResumeClock();
    bool ClockRunning() const { return clockRunning_; }
    // The timer window chose the clock's notation: the next tick shows it.
    void SetTimeNotation(int notation) { config_.timeNotation = notation; }

    // ---- state -------------------------------------------------------------------------
    int Mode() const { return config_.mode; }
    int SlideCount() const { return slideCount_; }
    int SlideIndex() const { return slideIndex_; }
    bool OnEndScreen() const { return slideIndex_ >= slideCount_; }
    bool Ended() const { return ended_; }
    int ElapsedSeconds() const { return elapsed_; }
    const std::vector<int>& SlideSeconds() const { return slideSeconds_; }
    const SlideArea& Area() const { return area_; }
    const MenuGeometry& Menu() const { return menu_; }
    bool MenuVisible() const { return menuVisible_; }
    bool MouseInMenu() const { return mouseInMenu_; }
    int HoveredButton() const { return hovered_; }
    const SlideList& List() const { return list_; }
    bool PointerMode() const { return pointerMode_; }
    int StickSize() const { return stickSize_; }
    ColorRef PenColor() const { return penColor_; }
    bool StrokeActive() const { return strokeActive_; }
    bool BellVisible() const { return bell_.visible; }
    bool NoticeVisible() const { return notice_.visible; }
    PaintRect NoticeIconRect() const { return noticeIconRect_; }
    bool TransitionRunning() const { return transition_ != nullptr; }
    const Transition* RunningTransition() const { return transition_.get(); }
    const ShowImage& CurrentImage() const { return current_; }
    const ClockState& Clock() const { return clock_; }

private:
    struct Blink {
        int countdown = 0;
        bool active = false;
        bool visible = false;
    };

    int TransitionOf(int index) const;
    int SecondsOf(int index) const;
    bool CreateImages();
    void ShowSlide();
    void RenderSlide(int index);
    void PlayTransition(int index);
    void StartTransition(std::unique_ptr<Transition> t);
    void StepTransition();
    void FinishTransition();
    void CutTransitionShort();
    void AfterSlideChange();
    void GoToSlide(bool next);
    void JumpTo(int index);
    void EndShow();

    void Repaint(const PaintRect& rect, bool background);
    void RepaintAll(bool background) { Repaint(PaintRect{0, 0, config_.screenWidth, config_.screenHeight}, background); }
    void ShowStep();
    PaintRect ImageRect() const;
    void PaintEndScreen(const PaintRect& clip);
    void PaintMenu(const PaintRect& clip);
    void FillBlack(const PaintRect& rect);

    bool HitTestMenu(int x, int y);
    void PressButton(int button);
    void ShowSlideList();
    void ShowSubList(int group);
    void CloseList();
    void DrawList();
    void HighlightListItem(int x, int y);
    void TogglePointerMode();
    void ChoosePenColor();

    void DrawStick(bool rightHeld, int x, int y);
    void DrawSparkle(int left, int top);
    void RestoreStickArea();
    void ForgetStickArea() { dirty_ = PaintRect{}; }
    void ClearStickFromScreen();
    void ChangeStickSize(int delta);

    void ClockTick();
    void AutoSwitch();
    void StartBlink(Blink& b, int mode, int sound, int countdown);
    void TickBlink(Blink& b);

    ShowConfig config_;
    SlideSource& source_;
    ShowHost& host_;

    SlideArea area_;
    ShowImage current_;
    ShowImage previous_;
    ImageSurface frame_;
    ImageSurface stickSave_;
    PaintRect dirty_{};  // the stick's square, whose pixels stickSave_ holds; empty for none

    int slideCount_ = 0;
    int slideIndex_ = 0;
    std::vector<int> slideSeconds_;
    int elapsed_ = 0;
    ClockState clock_;
    bool clockRunning_ = false;
    bool started_ = false;
    bool ended_ = false;

    std::unique_ptr<Transition> transition_;
    int pendingRender_ = -1;      // after a fade-out: the slide to render and fade in
    bool stickAfterChange_ = false;

    MenuGeometry menu_;
    bool menuVisible_ = false;
    bool mouseInMenu_ = false;
    int hovered_ = -1;
    SlideList list_;

    bool pointerMode_ = false;
    int stickSize_ = 1;
    bool sparkle_ = false;
    ColorRef penColor_ = kDefaultPenColor;
    bool strokeActive_ = false;
    PaintPoint strokeLast_;

    Blink bell_;
    Blink notice_;
    PaintRect noticeIconRect_;
    std::vector<std::string> endLines_;  // UTF-8
};

}  // namespace tessaro::show
