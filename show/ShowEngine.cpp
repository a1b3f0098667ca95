/*
 * Runs the slide show: input and timer events from the host change slideIndex_, RenderSlide draws
 * the slide into current_, a transition plays from previous_ to it, and the result lands in
 * frame_, whose changed rectangles are reported to the host. Start has to come first, since it
 * makes the images and sets the geometry that painting uses. Pen strokes, slide lists and the
 * stick are drawn straight into frame_, so a Repaint over them removes them. dirty_ and stickSave_
 * hold what lies under the stick; painting there makes them stale, so the stick must be lifted or
 * forgotten first.
 */
#include "show/ShowEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <cstring>

#include "platform/Messages.h"
#include "platform/MsvcRandom.h"
#include "platform/ShiftJis.h"
#include "show/ShowArt.h"
#include "show/ShowClock.h"
#include "show/ShowFonts.h"

namespace tessaro::show {
namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kEndMessageColor = 0xDEF7F7;
constexpr ColorRef kListPen = 0x5A2100;
constexpr ColorRef kListCell = 0xBD824A;
constexpr ColorRef kListCurrent = 0x084ADE;
// Colours are written blue, green, red from the high byte down: 0x00FFFF is yellow and 0xFF0000 is
// blue.
constexpr ColorRef kListHover = 0x00FFFF;
constexpr ColorRef kSparkleYellow = 0x00FFFF;
constexpr ColorRef kSparkleBlue = 0xFF0000;
constexpr int kPenWidth = 5;
// Has to hold the largest stick square, which is 3 * 61 = 183 pixels a side in DrawStick.
constexpr int kStickSaveSide = 184;
constexpr int kBellCountdown = 6;
constexpr int kNoticeCountdown = 20;

bool Intersect(PaintRect& r, const PaintRect& by) {
    r.left = std::max(r.left, by.left);
    r.top = std::max(r.top, by.top);
    r.right = std::min(r.right, by.right);
    r.bottom = std::min(r.bottom, by.bottom);
    return r.right > r.left && r.bottom > r.top;
}

bool Overlaps(const PaintRect& a, const PaintRect& b) {
    PaintRect r = a;
    return Intersect(r, b);
}

bool ContainsRect(const PaintRect& outer, const PaintRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// An empty rectangle is left out rather than merged; otherwise an empty one at (0, 0) would
// stretch the result to the screen corner.
PaintRect Union(const PaintRect& a, const PaintRect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return PaintRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                     std::max(a.bottom, b.bottom)};
}

bool KnownMode(int mode) {
    return mode == kModeFromFirst || mode == kModeFromCurrent || mode == kModeRehearsal ||
           mode == kModeAutoRehearsal || mode == kModeResultOnly;
}

}  // namespace

// The first switch takes the keys that work with or without Shift, where N and P swap their
// directions. After it Shift turns the remaining keys off, so Shift+Right gives no command while
// Shift+Enter still means Next.
std::optional<ShowCommand> CommandForKey(ShowKey key, bool shift) {
    switch (key) {
        case ShowKey::N: return shift ? ShowCommand::Previous : ShowCommand::Next;
        case ShowKey::P: return shift ? ShowCommand::Next : ShowCommand::Previous;
        case ShowKey::Enter: return ShowCommand::Next;
        case ShowKey::Escape: return ShowCommand::End;
        default: break;
    }
    if (shift) return std::nullopt;
    switch (key) {
        case ShowKey::Right: return ShowCommand::Next;
        case ShowKey::Left: return ShowCommand::Previous;
        case ShowKey::C:
        case ShowKey::Delete: return ShowCommand::ClearPen;
        case ShowKey::Up:
        case ShowKey::NumpadPlus: return ShowCommand::StickLarger;
        case ShowKey::Down:
        case ShowKey::NumpadMinus: return ShowCommand::StickSmaller;
        default: return std::nullopt;
    }
}

ShowEngine::ShowEngine(ShowConfig config, SlideSource& source, ShowHost& host)
    : config_(std::move(config)), source_(source), host_(host) {
    config_.screenWidth = std::max(config_.screenWidth, 1);
    config_.screenHeight = std::max(config_.screenHeight, 1);
    // The player has no modes: it always plays from the first slide.
    if (config_.flavor == ShowFlavor::Player) config_.mode = kModeFromFirst;
}

ShowEngine::~ShowEngine() = default;

int ShowEngine::TransitionOf(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= config_.slideTransitions.size()) return kTransitionDirect;
    return config_.slideTransitions[static_cast<std::size_t>(index)];
}

int ShowEngine::SecondsOf(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= config_.slideTimes.size()) return 0;
    return std::max(config_.slideTimes[static_cast<std::size_t>(index)], 0);
}

// ---- start and end ---------------------------------------------------------------------------

bool ShowEngine::Start() {
    // Set before the early returns, so Shutdown shows the cursor again even after a failed start.
    started_ = true;
    const int mode = config_.mode;
    if (!KnownMode(mode)) {
        EndShow();
        return false;
    }
    const int W = config_.screenWidth, H = config_.screenHeight;
    const bool editor = config_.flavor == ShowFlavor::Editor;
    slideCount_ = std::max(source_.SlideCount(), 0);
    penColor_ = config_.penColor;

    if (editor) {
        // The editor fits the first slide's page to the screen and keeps that area for the whole
        // show. The player takes the full screen here and fits each slide on its own in
        // RenderSlide.
        const PaintRect page = slideCount_ > 0 ? source_.SlideBounds(0) : PaintRect{0, 0, W, H};
        area_ = ComputeSlideArea(page.Width(), page.Height(), W, H, config_.settings.noMagnify != 0);
    } else {
        area_ = SlideArea{1.0, PaintRect{0, 0, W, H}};
    }
    if (!CreateImages()) {
        ShowMessage(30001, nullptr, {}, MB_OK | MB_ICONERROR);
        EndShow();
        return false;
    }

    menu_ = MenuGeometry::ForScreen(W, H);
    noticeIconRect_ = PaintRect{20, H - 94, 115, H - 20};
    pointerMode_ = false;
    list_ = SlideList{};
    bell_ = notice_ = Blink{};
    strokeActive_ = sparkle_ = false;
    // Only 2..10 start the hiding timer below: any other positive value keeps the menu shown.
    menuVisible_ = config_.settings.menuDisplay > 0;
    {
        // The byte limit counts Shift-JIS bytes, so the cut comes before the conversion to UTF-8.
        // Lines are appended, and neither elapsed_ nor ended_ is reset in Start, so one engine
        // serves one show.
        const std::string message = ReplaceInvalidCp932(sjis::CutBytes(config_.settings.endMessage, kEndMessageMaxBytes));
        for (const std::string& line : EndMessageLines(message)) endLines_.push_back(sjis::ToUtf8(line));
    }

    // Rehearsal counts these up from 0 in ClockTick; the cases that call copyTimes start from the
    // configured times instead.
    slideSeconds_.assign(static_cast<std::size_t>(slideCount_), 0);
    auto copyTimes = [this] {
        for (int i = 0; i < slideCount_; ++i) slideSeconds_[static_cast<std::size_t>(i)] = SecondsOf(i);
    };
    slideIndex_ = 0;
    if (!editor) {
        copyTimes();
    } else {
        switch (mode) {
            case kModeFromFirst: host_.ShowTimerWindow(false); break;
            case kModeFromCurrent:
                // The inner max keeps the upper bound at 0 when there are no slides; std::clamp
                // with an upper bound of -1 below a lower bound of 0 is undefined.
                slideIndex_ = std::clamp(config_.startSlide, 0, std::max(slideCount_ - 1, 0));
                host_.ShowTimerWindow(false);
                break;
            case kModeRehearsal: host_.ShowTimerWindow(true); break;
            case kModeAutoRehearsal:
                host_.ShowTimerWindow(config_.settings.showTimer != 0);
                copyTimes();
                break;
            case kModeResultOnly:
                host_.ShowTimerWindow(false);
                copyTimes();
                host_.RunResultDialog(kModeResultOnly, false, slideSeconds_);
                EndShow();
                return false;
            default: break;
        }
    }

    ShowSlide();
    stickSize_ = 1;
    const int menuDisplay = config_.settings.menuDisplay;
    if (menuDisplay >= 2 && menuDisplay <= 10) host_.SetTimer(kTimerMenu, menuDisplay * 1000);
    if (editor || config_.settings.autoSwitch != 0) {
        host_.SetTimer(kTimerClock, 1000);
        clockRunning_ = true;
    }
    return true;
}

// Needs area_, which sizes current_ and previous_: the whole screen in the player, just the page
// area in the editor. The checks run from left to right, so ShowArt::Get is asked only after the
// engine's own surfaces turned out valid.
bool ShowEngine::CreateImages() {
    const int W = config_.screenWidth, H = config_.screenHeight;
    current_ = ShowImage::Create(area_.Width(), area_.Height(), config_.screenDepth);
    previous_ = ShowImage::Create(area_.Width(), area_.Height(), config_.screenDepth);
    frame_ = ImageSurface::Create(W, H, PixelFormat::Rgb24);
    // Every page of the screen image is touched now rather than during the first transition.
    if (frame_.IsValid()) frame_.Fill(kBlack);
    stickSave_ = ImageSurface::Create(kStickSaveSide, kStickSaveSide, PixelFormat::Rgb24);
    return current_.IsValid() && previous_.IsValid() && frame_.IsValid() && stickSave_.IsValid() &&
           ShowArt::Get().IsValid();
}

// Drops a running transition without completing it and leaves the frame as it is. The cursor is
// shown again because pointer mode may have hidden it.
void ShowEngine::Shutdown() {
    host_.KillTimer(kTimerMenu);
    host_.KillTimer(kTimerClock);
    host_.KillTimer(kTimerTransition);
    clockRunning_ = false;
    transition_.reset();
    pendingRender_ = -1;
    ForgetStickArea();
    if (started_) host_.SetCursorVisible(true);
}

void ShowEngine::EndShow() {
    // The flag is set before the host is told, so the host hears of the end once even if its
    // handler calls back into the engine. The input and timer handlers test the same flag and then
    // do nothing.
    if (ended_) return;
    ended_ = true;
    host_.EndShow();
}

// ---- slides and transitions ------------------------------------------------------------------

void ShowEngine::ShowSlide() {
    // A running transition is finished first, so that current_ holds a complete slide when it is
    // copied to previous_ below.
    CutTransitionShort();
    if (OnEndScreen()) {
        RepaintAll(true);
        AfterSlideChange();
        return;
    }
    previous_.CopyFrom(current_);
    if (TransitionOf(slideIndex_) == kTransitionFade) {
        // A fade runs in two halves. During the fade-out current_ still belongs to the old slide,
        // so the rendering waits in pendingRender_ until FinishTransition. Slide 0 skips this
        // half, and if no fade-out can be made the new slide is rendered at once.
        if (slideIndex_ > 0) {
            if (auto fade = MakeFadeOut(current_, previous_, config_.flavor == ShowFlavor::Player
                                                                 ? TransitionStyle::Player
                                                                 : TransitionStyle::Editor)) {
                pendingRender_ = slideIndex_;
                StartTransition(std::move(fade));
                return;
            }
        } else {
            RepaintAll(true);
        }
    }
    RenderSlide(slideIndex_);
    PlayTransition(slideIndex_);
}

void ShowEngine::RenderSlide(int index) {
    SlideArea target;
    if (config_.flavor == ShowFlavor::Editor) {
        // In the editor the image is just as large as area_, so the slide starts at its corner,
        // and ImageRect adds the screen offset when the image is copied to the frame.
        target = SlideArea{area_.scale, PaintRect{0, 0, area_.Width(), area_.Height()}};
    } else {
        // Every picture gets its own area on the black screen.
        const PaintRect b = source_.SlideBounds(index);
        target = ComputeSlideArea(b.Width(), b.Height(), config_.screenWidth, config_.screenHeight,
                                  config_.settings.noMagnify != 0);
    }
    current_.FillBlack();
    current_.Draw([&](Painter& p) {
        p.PushClipRect(target.rect);
        p.Translate(target.rect.left, target.rect.top);
        source_.DrawSlide(index, p, target);
    });
}

void ShowEngine::PlayTransition(int index) {
    const int value = TransitionOf(index);
    const TransitionStyle style =
        config_.flavor == ShowFlavor::Player ? TransitionStyle::Player : TransitionStyle::Editor;
    std::unique_ptr<Transition> t = value == kTransitionFade ? MakeFadeIn(current_, previous_, style)
                                                             : MakeTransition(value, current_, previous_, style);
    // With no transition object the slide appears at once, and the follow-up that FinishTransition
    // would otherwise do has to happen here.
    if (!t) {
        RepaintAll(true);
        AfterSlideChange();
        return;
    }
    StartTransition(std::move(t));
}

void ShowEngine::StartTransition(std::unique_ptr<Transition> t) {
    transition_ = std::move(t);
    host_.SetTimer(kTimerTransition, transition_->DelayAfterStepMs());
}

void ShowEngine::StepTransition() {
    if (!transition_) {
        host_.KillTimer(kTimerTransition);
        return;
    }
    transition_->Step();
    ShowStep();
    if (transition_->Done()) FinishTransition();
}

void ShowEngine::ShowStep() {
    const PaintRect img = ImageRect();
    // Changed counts from the image's corner. With an editor area starting at x = 100, columns 10
    // to 20 become screen columns 110 to 120.
    const PaintRect c = transition_->Changed();
    // Only what the step changed goes to the screen again: a wipe moves a few lines per step.
    const PaintRect changed{img.left + c.left, img.top + c.top, img.left + c.right, img.top + c.bottom};
    if (IsEmpty(changed)) return;
    // A plain copy brings slide pixels only, so it has to drop the saved stick pixels itself. The
    // other way goes through Repaint, which deals with the stick and paints the menu and the bell
    // on top.
    if (transition_->Show() == StepShow::CopyToScreen) {
        BlitShowImage(frame_, current_, img.left, img.top, changed);
        if (Overlaps(dirty_, changed)) ForgetStickArea();
        host_.Invalidate(changed);
    } else {
        Repaint(changed, false);
    }
    host_.UpdateNow();
}

void ShowEngine::FinishTransition() {
    host_.KillTimer(kTimerTransition);
    // Taken out of the member before anything else: PlayTransition below may put the fade-in into
    // transition_, and that one must survive this call.
    std::unique_ptr<Transition> t = std::move(transition_);
    t->Complete();
    if (t->RepaintAtEnd()) RepaintAll(true);
    if (pendingRender_ >= 0) {
        // The fade-out is over: the slide is rendered and fades in.
        const int index = pendingRender_;
        pendingRender_ = -1;
        RenderSlide(index);
        PlayTransition(index);
        return;
    }
    AfterSlideChange();
}

// Like FinishTransition, but without painting the frame and without AfterSlideChange, since the
// callers show a new picture right after. A waiting slide is still rendered, so that current_
// holds the slide the viewer was about to see.
void ShowEngine::CutTransitionShort() {
    if (!transition_) return;
    host_.KillTimer(kTimerTransition);
    std::unique_ptr<Transition> t = std::move(transition_);
    t->Complete();
    if (pendingRender_ >= 0) {
        const int index = pendingRender_;
        pendingRender_ = -1;
        RenderSlide(index);
    }
}

void ShowEngine::AfterSlideChange() {
    if (!stickAfterChange_) return;
    stickAfterChange_ = false;
    if (!pointerMode_) return;
    // The saved pixels come from the old slide. Forgetting them keeps DrawStick from putting them
    // back onto the new one.
    ForgetStickArea();
    const PaintPoint at = host_.CursorPosition();
    DrawStick(false, at.x, at.y);
}

void ShowEngine::GoToSlide(bool next) {
    if (next) {
        if (OnEndScreen()) return;
        // One step past the last slide leads to the end screen, and Next goes no further.
        // AutoSwitch gets there by setting slideIndex_ to slideCount_.
        ++slideIndex_;
    } else {
        if (slideIndex_ <= 0) return;
        --slideIndex_;
    }
    if (pointerMode_) stickAfterChange_ = true;
    ShowSlide();
    if (config_.mode == kModeRehearsal && OnEndScreen()) {
        // A rehearsal finishes as soon as it reaches the end screen. The clock stops before the
        // dialog so that no time is counted behind it, and the cursor is shown because pointer
        // mode may have hidden it.
        host_.KillTimer(kTimerClock);
        clockRunning_ = false;
        host_.ShowTimerWindow(false);
        mouseInMenu_ = false;
        Repaint(menu_.menu, true);
        host_.SetCursorVisible(true);
        host_.RunResultDialog(kModeRehearsal, true, slideSeconds_);
        EndShow();
    }
}

void ShowEngine::JumpTo(int index) {
    // The end screen cannot be reached this way: AutoSwitch asks for slideIndex_ + 1, and on the
    // last slide that request is dropped.
    if (index < 0 || index >= slideCount_) return;
    slideIndex_ = index;
    ShowSlide();
}

// ---- painting --------------------------------------------------------------------------------

PaintRect ShowEngine::ImageRect() const {
    return config_.flavor == ShowFlavor::Editor ? area_.rect
                                                : PaintRect{0, 0, config_.screenWidth, config_.screenHeight};
}

// The rectangle must lie inside the frame and have no crossed edges, as its width is turned into
// an unsigned size. Repaint clips before it calls.
void ShowEngine::FillBlack(const PaintRect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        std::memset(frame_.Row(y) + 4 * r.left, 0, static_cast<std::size_t>(r.right - r.left) * 4);
    frame_.MarkDirty();
}

// Rebuilds one rectangle of the frame from back to front: black, slide or end message, menu, bell,
// with r as the clip. Pen strokes and the slide list are not painted again, which is how ClearPen
// wipes the pen with a full repaint. Transition steps pass false for background and so leave out
// the black fill.
void ShowEngine::Repaint(const PaintRect& rect, bool background) {
    if (!frame_.IsValid()) return;
    PaintRect r = rect;
    if (!Intersect(r, PaintRect{0, 0, config_.screenWidth, config_.screenHeight})) return;
    // The stick's saved pixels are out of date once anything under it is painted again: where
    // the repaint covers it all it is simply gone, otherwise what it covered comes back first.
    if (!IsEmpty(dirty_) && Overlaps(dirty_, r)) {
        if (!ContainsRect(r, dirty_)) RestoreStickArea();
        ForgetStickArea();
    }
    const bool editor = config_.flavor == ShowFlavor::Editor;
    // The player draws nothing at all while it has no slides.
    if (!editor && slideCount_ == 0) {
        FillBlack(r);
        host_.Invalidate(r);
        return;
    }
    if (background) FillBlack(r);
    const bool endScreen = OnEndScreen();
    const bool endScreenMenu = endScreen && config_.mode != kModeRehearsal;
    if (!endScreen) {
        const PaintRect img = ImageRect();
        BlitShowImage(frame_, current_, img.left, img.top, r);
    } else if (endScreenMenu) {
        PaintEndScreen(r);
    }
    // On the end screen the menu shows even after its timer has hidden it, except in rehearsal,
    // which goes on to the result dialog.
    if (menuVisible_ || mouseInMenu_ || endScreenMenu) PaintMenu(r);
    if (editor && (bell_.visible || notice_.visible)) {
        CopyPixelsKeyed(frame_, noticeIconRect_.left, noticeIconRect_.top, ShowArt::Get().bell,
                        PaintRect{0, 0, kBellWidth, kBellHeight}, kBellKey, r);
    }
    host_.Invalidate(r);
}

void ShowEngine::PaintEndScreen(const PaintRect& clip) {
    if (endLines_.empty()) return;
    const int W = config_.screenWidth, H = config_.screenHeight;
    Painter p(frame_);
    p.PushClipRect(clip);
    p.SetFont(ShowFont(38));
    p.SetTextColor(kEndMessageColor);
    p.SetBackgroundMode(BackgroundMode::Transparent);
    const unsigned flags = kDtCenter | kDtVCenter | kDtSingleLine;
    if (endLines_.size() == 1) {
        p.DrawTextInRect(PaintRect{0, 0, W, H}, endLines_.front(), flags);
    } else {
        const int lineHeight = p.MeasureText("dummy").height;
        const int n = static_cast<int>(endLines_.size());
        // Centres the block of lines: with H 768 and three lines of 40 pixels, top is 384 - 60 =
        // 324 and the last line ends at 444.
        int top = H / 2 - n * lineHeight / 2;
        for (const std::string& line : endLines_) {
            p.DrawTextInRect(PaintRect{0, top, W, top + lineHeight}, line, flags);
            top += lineHeight;
        }
    }
    p.Flush();
}

void ShowEngine::PaintMenu(const PaintRect& clip) {
    const ImageSurface& art = ShowArt::Get().menu;
    CopyPixels(frame_, menu_.menu.left, menu_.menu.top, art, PaintRect{0, 50, kMenuBitmapWidth, 100}, clip);
    // The value is -1 while no button is lit. The lit block comes from the upper half of the
    // picture and lands at the same horizontal offset it was drawn at.
    if (hovered_ >= 0 && hovered_ < kMenuButtonCount) {
        const int bx = kMenuHighlightBlock * hovered_ + 2;
        CopyPixels(frame_, menu_.menu.left + bx, menu_.menu.top + 1, art,
                   PaintRect{bx, 0, bx + kMenuHighlightBlock, kMenuHighlightBlock}, clip);
    }
}

// ---- input -----------------------------------------------------------------------------------

void ShowEngine::OnCommand(ShowCommand command) {
    if (ended_) return;
    switch (command) {
        case ShowCommand::Next: GoToSlide(true); break;
        case ShowCommand::Previous: GoToSlide(false); break;
        case ShowCommand::ClearPen: RepaintAll(true); break;
        case ShowCommand::StickLarger:
            if (pointerMode_) ChangeStickSize(1);
            break;
        case ShowCommand::StickSmaller:
            if (pointerMode_) ChangeStickSize(-1);
            break;
        case ShowCommand::End: EndShow(); break;
    }
}

bool ShowEngine::OnKey(ShowKey key, bool shift) {
    const std::optional<ShowCommand> command = CommandForKey(key, shift);
    if (!command) return false;
    OnCommand(*command);
    return true;
}

void ShowEngine::OnLeftDown(int x, int y) {
    if (ended_) return;
    if (!HitTestMenu(x, y)) GoToSlide(true);
}

void ShowEngine::OnLeftDoubleClick(int, int) {
    if (ended_) return;
    if (OnEndScreen()) EndShow();
}

void ShowEngine::OnRightDown(int x, int y) {
    if (ended_ || HitTestMenu(x, y)) return;
    if (pointerMode_) {
        // Drawing with rightHeld false shows the sparkle right at the press. The first move with
        // the button held sets strokeActive_, and from then on the sparkle gives way to the pen
        // line.
        sparkle_ = true;
        ClearStickFromScreen();
        DrawStick(false, x, y);
    }
}

void ShowEngine::OnRightUp(int x, int y) {
    if (ended_) return;
    if (pointerMode_) {
        sparkle_ = false;
        ClearStickFromScreen();
        DrawStick(false, x, y);
    } else if (!menuVisible_ && !mouseInMenu_ && !OnEndScreen()) {
        host_.RunHintPopup(x, y);
    }
}

void ShowEngine::OnRightDoubleClick(int, int) {
    if (ended_) return;
    RepaintAll(true);
}

void ShowEngine::OnMouseMove(int x, int y, bool rightButtonHeld) {
    if (ended_) return;
    // The order matters: the list and the menu are painted while the stick is off the frame, and
    // DrawStick at the end saves the fresh picture under it. A stick left in place would later put
    // old pixels back over a new highlight.
    if (list_.Shown()) {
        if (Contains(list_.HoverZone(), x, y)) {
            ClearStickFromScreen();
            HighlightListItem(x, y);
        } else {
            CloseList();
        }
    }
    if (mouseInMenu_) {
        if (!Contains(menu_.menu, x, y)) {
            host_.HideTooltip();
            mouseInMenu_ = false;
            hovered_ = -1;
            ClearStickFromScreen();
            Repaint(menu_.Extended(), true);
        } else {
            const int b = menu_.ButtonAt(x, y);
            // Off the buttons b is negative and the last button stays lit. HitTestMenu goes by
            // hovered_ and not by the position, so a click there still presses that button.
            if (b >= 0 && b != hovered_) {
                host_.HideTooltip();
                host_.ShowTooltip(std::string(ButtonTooltip(b)));
                hovered_ = b;
                ClearStickFromScreen();
                Repaint(menu_.Extended(), true);
            }
        }
    } else if (Contains(menu_.menu, x, y)) {
        mouseInMenu_ = true;
        hovered_ = -1;
        ClearStickFromScreen();
        Repaint(menu_.menu, true);
    }
    if (pointerMode_) DrawStick(rightButtonHeld, x, y);
}

void ShowEngine::OnWheel(int delta) {
    if (ended_ || !pointerMode_ || delta == 0) return;
    // A negative delta enlarges the stick. How large delta is does not matter: an event is one
    // step.
    ChangeStickSize(delta < 0 ? 1 : -1);
}

void ShowEngine::OnTimer(int id) {
    if (ended_) return;
    switch (id) {
        case kTimerMenu:
            // Fires once. After this the menu is hidden on the slides and comes back while the
            // mouse is over it.
            host_.KillTimer(kTimerMenu);
            menuVisible_ = false;
            Repaint(menu_.menu, true);
            break;
        case kTimerClock: ClockTick(); break;
        case kTimerTransition: StepTransition(); break;
        default: break;
    }
}

// The elapsed time is kept, so a pause is not counted; ResumeClock starts with a new full second.
void ShowEngine::PauseClock() {
    if (!clockRunning_) return;
    host_.KillTimer(kTimerClock);
    clockRunning_ = false;
}

void ShowEngine::ResumeClock() {
    if (clockRunning_ || ended_) return;
    host_.SetTimer(kTimerClock, 1000);
    clockRunning_ = true;
}

// ---- corner menu and slide lists ---------------------------------------------------------------

bool ShowEngine::HitTestMenu(int x, int y) {
    if (list_.Shown()) {
        const int cell = list_.CellAt(x, y);
        if (cell >= 0) {
            // Copied because CloseList resets list_, while its kind and groupBase are still needed
            // to find the slide.
            const SlideList chosen = list_;
            // The list goes before the slide changes, so the new slide is never drawn over it.
            CloseList();
            switch (chosen.kind) {
                case SlideListKind::Sub: JumpTo(chosen.groupBase + cell); break;
                case SlideListKind::Groups: ShowSubList(cell); break;
                // The flat list runs backwards: with 12 slides, cell 0 is slide index 11.
                case SlideListKind::Flat: JumpTo(slideCount_ - 1 - cell); break;
                case SlideListKind::None: break;
            }
            return true;
        }
    }
    if (hovered_ >= 0) {
        PressButton(hovered_);
        return true;
    }
    return false;
}

void ShowEngine::PressButton(int button) {
    switch (button) {
        case kButtonNext: GoToSlide(true); break;
        case kButtonPrevious: GoToSlide(false); break;
        case kButtonSlideList: ShowSlideList(); break;
        case kButtonPointer: TogglePointerMode(); break;
        case kButtonClear: RepaintAll(true); break;
        case kButtonPenColor: ChoosePenColor(); break;
        case kButtonEnd: EndShow(); break;
        default: break;
    }
}

void ShowEngine::CloseList() {
    if (!list_.Shown()) return;
    const PaintRect r = list_.rect;
    list_ = SlideList{};
    ClearStickFromScreen();
    Repaint(r, true);
}

void ShowEngine::ShowSlideList() {
    // The new list overwrites list_ and with it the old rectangle, so a group list or sub list has
    // to be cleared from the screen before that.
    if (list_.kind == SlideListKind::Groups || list_.kind == SlideListKind::Sub) CloseList();
    list_ = MakeSlideList(menu_, slideCount_, slideIndex_);
    DrawList();
}

void ShowEngine::ShowSubList(int group) {
    list_ = MakeSubList(menu_, slideCount_, slideIndex_, group);
    DrawList();
}

void ShowEngine::DrawList() {
    if (list_.cells.empty()) return;
    Painter p(frame_);
    p.SetAntialias(false);
    p.SetFont(ShowFont(11));
    p.SetTextColor(kEndMessageColor);
    p.SetBackgroundMode(BackgroundMode::Transparent);
    p.SetPen(Pen::Cosmetic(kListPen));
    for (const SlideListCell& c : list_.cells) {
        p.SetBrush(Brush::Solid(c.highlighted ? kListCurrent : kListCell));
        p.Rectangle(c.rect);
        p.DrawTextInRect(c.rect, c.label, kDtCenter | kDtVCenter | kDtSingleLine);
    }
    p.Flush();
    host_.Invalidate(list_.rect);
}

void ShowEngine::HighlightListItem(int x, int y) {
    if (list_.cells.empty()) return;
    Painter p(frame_);
    p.SetAntialias(false);
    // A cell's frame lies two pixels inside its edge. Cells not under the mouse get theirs in
    // kListCell, which paints over the previous hover frame without a repaint.
    for (const SlideListCell& c : list_.cells)
        p.FrameRect(Inflate(c.rect, -2, -2, -2, -2), Contains(c.rect, x, y) ? kListHover : kListCell);
    p.Flush();
    host_.Invalidate(list_.rect);
}

void ShowEngine::TogglePointerMode() {
    if (!pointerMode_) {
        pointerMode_ = true;
        strokeActive_ = false;
        host_.SetCursorVisible(false);
    } else {
        pointerMode_ = false;
        // The stick leaves with the mode.
        ClearStickFromScreen();
        host_.SetCursorVisible(true);
    }
    Repaint(menu_.Extended(), true);
}

void ShowEngine::ChoosePenColor() {
    if (pointerMode_) {
        Repaint(menu_.Extended(), true);
        // The dialog needs the system cursor, which pointer mode hides. If no colour is chosen,
        // the old one stays.
        host_.SetCursorVisible(true);
    }
    if (const std::optional<ColorRef> c = host_.ChooseColor(penColor_)) penColor_ = *c;
    if (pointerMode_) host_.SetCursorVisible(false);
}

// ---- pointer stick, pen and sparkles ---------------------------------------------------------

void ShowEngine::RestoreStickArea() {
    if (IsEmpty(dirty_)) return;
    CopyPixels(frame_, dirty_.left, dirty_.top, stickSave_, PaintRect{0, 0, dirty_.Width(), dirty_.Height()},
               PaintRect{0, 0, frame_.Width(), frame_.Height()});
    host_.Invalidate(dirty_);
}

void ShowEngine::ClearStickFromScreen() {
    RestoreStickArea();
    ForgetStickArea();
}

// Moves the stick to (x, y). The order decides what lasts: the old pixels come back, a pen line
// goes into the bare picture and so stays, then the area is saved, and sparkle and stick are drawn
// on top, to vanish at the next restore. changed starts as the old stick area so that the place it
// left is refreshed too.
void ShowEngine::DrawStick(bool rightHeld, int x, int y) {
    const PaintRect screen{0, 0, frame_.Width(), frame_.Height()};
    PaintRect changed = dirty_;
    RestoreStickArea();
    if (rightHeld) {
        if (strokeActive_) {
            Painter p(frame_);
            p.SetPen(Pen::Solid(penColor_, kPenWidth));
            p.Line(strokeLast_.x, strokeLast_.y, x, y);
            p.Flush();
            // The margin covers the pen's thickness, with one more at right and bottom because
            // those edges are exclusive: a line from (100, 100) to (110, 104) gives {95, 95, 116,
            // 110}.
            changed = Union(changed, PaintRect{std::min(strokeLast_.x, x) - kPenWidth, std::min(strokeLast_.y, y) - kPenWidth,
                                               std::max(strokeLast_.x, x) + kPenWidth + 1,
                                               std::max(strokeLast_.y, y) + kPenWidth + 1});
        } else {
            strokeActive_ = true;
        }
        strokeLast_ = PaintPoint{x, y};
    } else {
        strokeActive_ = false;
    }
    const int index = std::clamp(stickSize_, 1, 3) - 1;
    const int size = stickSize_ * 61;
    // Subtracting 10 puts the tip at the cursor. Near a screen edge the saved part is smaller than
    // the square: at (5, 5) with size 61 the square is {-5, -5, 56, 56} and the saved part {0, 0,
    // 56, 56}.
    const PaintRect square{x - 10, y - 10, x - 10 + size, y - 10 + size};
    PaintRect saved = square;
    if (Intersect(saved, screen)) {
        CopyPixels(stickSave_, 0, 0, frame_, saved, PaintRect{0, 0, stickSave_.Width(), stickSave_.Height()});
        dirty_ = saved;
    } else {
        dirty_ = PaintRect{};
    }
    if (sparkle_ && !strokeActive_) DrawSparkle(x - 10, y - 10);
    const ImageSurface& stick = ShowArt::Get().sticks[static_cast<std::size_t>(index)];
    CopyPixelsKeyed(frame_, square.left, square.top, stick, PaintRect{0, 0, size, size}, kStickKey, screen);
    changed = Union(changed, square);
    if (Intersect(changed, screen)) host_.Invalidate(changed);
}

// Scatters small crosses in a circle of radius 20, centred 20 pixels in from left and top. Their
// pixels stay between 1 and 38 pixels from those edges, inside even the smallest stick square of
// 61, so the saved pixels cover them. Seeded by the time, redraws within one second start from the
// same seed.
void ShowEngine::DrawSparkle(int left, int top) {
    const std::uint32_t seed =
        config_.sparkleSeed ? config_.sparkleSeed() : static_cast<std::uint32_t>(std::time(nullptr));
    MsvcRandom rng(seed);
    const int r = 20;
    const int cx = left + r, cy = top + r;
    for (int attempt = 0; attempt < 600; ++attempt) {
        const int px = rng.Next() % 36 + left + 2;
        const int py = rng.Next() % 36 + top + 2;
        // Cut to a whole number, as are the limits it is held against: 20 / 3 = 6, then 40 / 3 =
        // 13, then 20.
        const int d = static_cast<int>(std::sqrt(static_cast<double>((px - cx) * (px - cx) + (py - cy) * (py - cy))));
        // The first 300 tries land near the tip, the next 200 a little further, the rest anywhere
        // in the circle.
        if (d > r || (attempt < 300 && d > r / 3) || (attempt < 500 && d > 2 * r / 3)) continue;
        const ColorRef under = frame_.GetPixel(px, py);
        if (under == kColorRefNone) continue;
        const int R = ColorRefRed(under), G = ColorRefGreen(under), B = ColorRefBlue(under);
        // Measures how far the pixel is from blue and from yellow and takes the farther colour, so
        // the cross stands out. White gives 510 and 255, hence blue; black gives 255 and 510,
        // hence yellow.
        const int toBlue = std::abs(B - 255) + G + R;
        const int toYellow = std::abs(R - 255) + std::abs(G - 255) + B;
        const ColorRef c = toBlue <= toYellow ? kSparkleYellow : kSparkleBlue;
        frame_.SetPixel(px, py - 1, c);
        frame_.SetPixel(px - 1, py, c);
        frame_.SetPixel(px, py, c);
        frame_.SetPixel(px + 1, py, c);
        frame_.SetPixel(px, py + 1, c);
    }
}

void ShowEngine::ChangeStickSize(int delta) {
    stickSize_ = std::clamp(stickSize_ + delta, 1, 3);
    ClearStickFromScreen();
    const PaintPoint at = host_.CursorPosition();
    // Passing false ends a pen line in progress; the next move with the button held begins a new
    // one.
    DrawStick(false, at.x, at.y);
}

// ---- the clock -------------------------------------------------------------------------------

void ShowEngine::ClockTick() {
    ++elapsed_;
    const bool editor = config_.flavor == ShowFlavor::Editor;
    const bool autoSwitching = editor ? config_.mode == kModeAutoRehearsal : config_.settings.autoSwitch != 0;
    if (editor) {
        clock_.text = FormatClock(elapsed_, config_.timeNotation);
        if (config_.mode == kModeAutoRehearsal && !OnEndScreen()) {
            // Finds the time used on the current slide: with times 10 and 20 and elapsed_ 15 on
            // the second slide, 5 of 20 seconds. This comes before AutoSwitch, so the tick that
            // ends a slide still reports that slide.
            long long before = 0;
            for (int i = 0; i < slideIndex_; ++i) before += slideSeconds_[static_cast<std::size_t>(i)];
            clock_.slideElapsed = static_cast<int>(elapsed_ - before);
            clock_.slideAllotted = slideSeconds_[static_cast<std::size_t>(slideIndex_)];
        } else {
            clock_.slideElapsed = clock_.slideAllotted = 0;
        }
        host_.ClockChanged(clock_);
        if (config_.mode == kModeRehearsal && !OnEndScreen()) ++slideSeconds_[static_cast<std::size_t>(slideIndex_)];
    }
    if (!autoSwitching) return;
    AutoSwitch();
    if (!editor) return;
    const ShowSettings& s = config_.settings;
    // A time of 0 is never reached: the first tick counts 1.
    if (s.bellMode > 0 && s.bellTime > 0 && elapsed_ == s.bellTime) StartBlink(bell_, s.bellMode, kSoundBell, kBellCountdown);
    if (s.endNoticeMode > 0 && s.endNoticeTime > 0 && elapsed_ == s.endNoticeTime)
        StartBlink(notice_, s.endNoticeMode, kSoundNotice, kNoticeCountdown);
    TickBlink(bell_);
    TickBlink(notice_);
    Repaint(noticeIconRect_, true);
}

void ShowEngine::AutoSwitch() {
    long long total = 0;
    for (int v : slideSeconds_) total += v;
    // At the total, repeat 1 leads to the end screen and other values start over. If the times add
    // up to 0, the first tick is already past the total and nothing switches.
    if (elapsed_ == total) {
        if (config_.settings.repeat == 1) {
            // A transition left running would go on painting slide pixels over the end screen.
            CutTransitionShort();
            slideIndex_ = slideCount_;
            RepaintAll(true);
        } else {
            elapsed_ = 0;
            slideIndex_ = 0;
            bell_ = notice_ = Blink{};
            if (slideCount_ > 0) ShowSlide();
        }
        return;
    }
    if (elapsed_ > total) return;
    // Every slide whose time runs out on this tick moves the show one slide on, so a slide of
    // 0 seconds passes on the same tick as the one before it.
    long long running = 0;
    for (int i = 0; i < slideCount_; ++i) {
        running += slideSeconds_[static_cast<std::size_t>(i)];
        // With times 5, 0 and 7, tick 5 matches at i = 0 and i = 1, so the show goes from slide 0
        // to 1 and on to 2, and the second jump cuts the first one's transition short. The jump is
        // relative, so a slide change made by hand is not undone.
        if (running == elapsed_) JumpTo(slideIndex_ + 1);
    }
}

// Mode 1 plays the sound, 2 blinks the picture and 3 does both.
void ShowEngine::StartBlink(Blink& b, int mode, int sound, int countdown) {
    if (mode == 1 || mode == 3) host_.PlaySound(sound);
    if (mode == 2 || mode == 3) {
        b.active = true;
        b.countdown = countdown;
    }
}

// The picture shows on odd counts. ClockTick calls this on the same tick as StartBlink, so a
// countdown of 6 becomes 5 and shows at once, then again at 3 and 1.
void ShowEngine::TickBlink(Blink& b) {
    if (!b.active) return;
    --b.countdown;
    if (b.countdown <= 0) {
        b.active = false;
        b.visible = false;
    } else {
        b.visible = b.countdown % 2 == 1;
    }
}

}  // namespace tessaro::show
