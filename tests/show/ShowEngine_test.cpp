// The show as the presenter drives it: slide changes and transitions tick by tick, the end
// screen, the automatic rehearsal with its bell, the corner menu, slide lists, stick and pen.
#include <gtest/gtest.h>

#include <set>

#include "show/ShowArt.h"
#include "show/ShowEngine.h"
#include "show/ShowFixtures.h"
#include "support/RecordingMessageSink.h"

namespace tessaro::show {
namespace {

using test::PlainSlides;
using test::RecordingHost;
using test::RunTransition;
using test::SlideColor;
using test::SmallScreen;

// One running show for a test: slides to draw from, a host that records what it is asked to do,
// and the engine between them. Members are constructed in declaration order and the engine is
// built from source and host, so both must stay declared before it. Tests feed the engine keys,
// mouse moves and timer ticks by hand after Start, then read the outcome from the engine's state,
// its frame and the recordings, so no real time passes.
struct Show {
    explicit Show(ShowConfig config, int slides = 3) : source(slides), engine(std::move(config), source, host) {}
    PlainSlides source;
    RecordingHost host;
    ShowEngine engine;

    // Samples the middle of the slide area in the composed frame rather than the slide's own
    // image, so a comparison with SlideColor tells what is really on screen, including a
    // half-finished transition or a black fade.
    ColorRef Centre() const {
        const SlideArea& a = engine.Area();
        return engine.Frame().GetPixel((a.rect.left + a.rect.right) / 2, (a.rect.top + a.rect.bottom) / 2);
    }
    // Each call delivers one clock tick straight to the engine. The clock timer is set to 1000 ms,
    // so n ticks stand for n seconds of the show.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) engine.OnTimer(kTimerClock);
    }
    // Moves into the menu onto a button and clicks it.
    void Press(int button) {
        // The rectangle is copied before the mouse moves, so the position stays fixed even if
        // entering the menu changes the engine's state. The click lands on the same point as the
        // second move, which is what makes the button the hovered one.
        const PaintRect b = engine.Menu().buttons[static_cast<std::size_t>(button)];
        // The first move enters the menu, the next one finds the button.
        engine.OnMouseMove(b.left + 4, b.top + 4, false);
        engine.OnMouseMove(b.left + 5, b.top + 5, false);
        engine.OnLeftDown(b.left + 5, b.top + 5);
    }
};

// times holds seconds per slide. With repeat 1 the show stops on the end screen once the total is
// used up; with 0 it starts over from slide 0.
ShowConfig AutoRehearsal(std::vector<int> times, int repeat) {
    ShowConfig c = SmallScreen(kModeAutoRehearsal);
    c.slideTimes = std::move(times);
    c.settings.repeat = repeat;
    return c;
}

TEST(ShowEngine, KeysStepThroughTheSlidesToTheEndScreenAndEscapeEnds) {
    Show s(SmallScreen());
    ASSERT_TRUE(s.engine.Start());
    EXPECT_EQ(s.Centre(), SlideColor(0));
    EXPECT_TRUE(s.host.HasTimer(kTimerClock));
    // timerWindow is an optional, and an empty optional is unequal to false. This passes only if
    // the engine explicitly told the host to keep the window hidden.
    EXPECT_EQ(s.host.timerWindow, false);
    EXPECT_TRUE(s.engine.OnKey(ShowKey::Right, false));
    EXPECT_EQ(s.Centre(), SlideColor(1));
    s.engine.OnKey(ShowKey::P, true);  // Shift+P: next
    s.engine.OnKey(ShowKey::N, false);
    EXPECT_TRUE(s.engine.OnEndScreen());
    s.engine.OnKey(ShowKey::Enter, false);  // next on the end screen does nothing
    // The end screen has the index one past the last slide, so three slides give 3. A further Next
    // must not push it to 4, or the following Left would land on the end screen again instead of
    // slide 2.
    EXPECT_EQ(s.engine.SlideIndex(), 3);
    s.engine.OnKey(ShowKey::Left, false);
    EXPECT_EQ(s.Centre(), SlideColor(2));
    // Two of the five steps lead from slide 2 to slide 0; the other three test the lower limit.
    for (int i = 0; i < 5; ++i) s.engine.OnKey(ShowKey::P, false);
    EXPECT_EQ(s.engine.SlideIndex(), 0);  // previous on slide 0 does nothing
    EXPECT_FALSE(s.engine.OnKey(ShowKey::Other, false));
    EXPECT_EQ(s.host.ends, 0);
    s.engine.OnKey(ShowKey::Escape, false);
    EXPECT_EQ(s.host.ends, 1);
    EXPECT_TRUE(s.engine.Ended());
}

TEST(ShowEngine, AcceleratorsMapAsTheMenuTipsSay) {
    EXPECT_EQ(CommandForKey(ShowKey::N, false), ShowCommand::Next);
    EXPECT_EQ(CommandForKey(ShowKey::N, true), ShowCommand::Previous);
    EXPECT_EQ(CommandForKey(ShowKey::P, false), ShowCommand::Previous);
    EXPECT_EQ(CommandForKey(ShowKey::Delete, false), ShowCommand::ClearPen);
    EXPECT_EQ(CommandForKey(ShowKey::Up, false), ShowCommand::StickLarger);
    EXPECT_EQ(CommandForKey(ShowKey::NumpadMinus, false), ShowCommand::StickSmaller);
    // Shift swaps the meaning of N and P, but an arrow key with Shift has no command at all, which
    // shows as an empty optional.
    EXPECT_EQ(CommandForKey(ShowKey::Right, true), std::nullopt);
}

TEST(ShowEngine, LeftClicksAdvanceAndADoubleClickOnTheEndScreenEnds) {
    Show s(SmallScreen(), 1);
    ASSERT_TRUE(s.engine.Start());
    s.engine.OnLeftDoubleClick(50, 50);  // on a slide: nothing
    EXPECT_EQ(s.host.ends, 0);
    s.engine.OnLeftDown(50, 50);
    EXPECT_TRUE(s.engine.OnEndScreen());
    s.engine.OnLeftDoubleClick(50, 50);
    EXPECT_EQ(s.host.ends, 1);
}

TEST(ShowEngine, FromCurrentPageStartsThere) {
    ShowConfig c = SmallScreen(kModeFromCurrent);
    // The start slide counts from 0, so 2 is the third of the four slides.
    c.startSlide = 2;
    Show s(c, 4);
    ASSERT_TRUE(s.engine.Start());
    EXPECT_EQ(s.engine.SlideIndex(), 2);
    EXPECT_EQ(s.Centre(), SlideColor(2));
}

TEST(ShowEngine, UnknownModesAndImagesThatCannotBeMadeEndTheShow) {
    Show unknown(SmallScreen(5));
    EXPECT_FALSE(unknown.engine.Start());
    // A Start that fails still reports the end to the host, exactly once, so the caller needs no
    // second path for closing the show.
    EXPECT_EQ(unknown.host.ends, 1);

    // The sink has to exist before Start, because the message about the failed image is raised
    // inside that call.
    tessaro::test::ScopedRecordingSink sink;
    ShowConfig huge = SmallScreen();
    huge.screenWidth = 40000;  // wider than any image can be
    Show s(huge);
    EXPECT_FALSE(s.engine.Start());
    EXPECT_TRUE(sink.ShowedId(30001));
    EXPECT_EQ(s.host.ends, 1);
    // The failure comes before any slide is rendered.
    EXPECT_TRUE(s.source.drawn.empty());
}

TEST(ShowEngine, TransitionsRunOneStepPerTickAndValueThreeIsDirect) {
    ShowConfig c = SmallScreen();
    // Entries belong to the slide being entered, not the one being left: going from 0 to 1 uses
    // the cross-fade, going from 1 to 2 uses the value 3.
    c.slideTransitions = {0, kTransitionCrossFade, 3};
    Show s(c);
    ASSERT_TRUE(s.engine.Start());
    EXPECT_FALSE(s.engine.TransitionRunning());

    s.engine.OnCommand(ShowCommand::Next);
    ASSERT_TRUE(s.engine.TransitionRunning());
    EXPECT_EQ(s.host.timers.at(kTimerTransition), 0);
    // Before the first tick the screen still shows the previous slide.
    EXPECT_EQ(s.Centre(), SlideColor(0));
    // RunTransition ticks until the transition is over and returns the number of ticks, so this
    // pins the cross-fade's length as well as its result.
    EXPECT_EQ(RunTransition(s.engine, s.host), 32);
    EXPECT_FALSE(s.host.HasTimer(kTimerTransition));
    EXPECT_EQ(s.Centre(), SlideColor(1));

    s.engine.OnCommand(ShowCommand::Next);
    EXPECT_FALSE(s.engine.TransitionRunning());
    EXPECT_EQ(s.Centre(), SlideColor(2));
}

TEST(ShowEngine, FadeDarkensToBlackThenRendersAndBrightens) {
    ShowConfig c = SmallScreen();
    c.slideTransitions = {kTransitionFade, kTransitionFade};
    Show s(c, 2);
    ASSERT_TRUE(s.engine.Start());
    // The first slide has nothing to fade out: it is rendered and fades in.
    EXPECT_EQ(RunTransition(s.engine, s.host), 32);
    EXPECT_EQ(s.Centre(), SlideColor(0));
    // Forgets the drawing of slide 0, so that the list below can only hold what the second fade
    // caused.
    s.source.drawn.clear();
    s.engine.OnCommand(ShowCommand::Next);
    EXPECT_TRUE(s.source.drawn.empty());  // rendered only once the fade-out is over
    // These 32 ticks are exactly the fade-out. On the last one the screen is black and slide 1 has
    // just been rendered, but nothing of it shows until the fade-in, which takes another 32 ticks.
    for (int i = 0; i < 32; ++i) s.engine.OnTimer(kTimerTransition);
    EXPECT_EQ(s.Centre(), 0x000000u);
    EXPECT_EQ(s.source.drawn, std::vector<int>{1});
    EXPECT_EQ(RunTransition(s.engine, s.host), 32);
    EXPECT_EQ(s.Centre(), SlideColor(1));
}

TEST(ShowEngine, ChangingSlidesDuringATransitionCutsItShort) {
    ShowConfig c = SmallScreen();
    c.slideTransitions = {0, kTransitionInterlace, kTransitionWipeTop, kTransitionFade};
    Show s(c, 4);
    ASSERT_TRUE(s.engine.Start());
    s.engine.OnCommand(ShowCommand::Next);
    // A single tick leaves the interlace unfinished, so the next command arrives in the middle of
    // it.
    s.engine.OnTimer(kTimerTransition);
    s.engine.OnCommand(ShowCommand::Next);
    ASSERT_TRUE(s.engine.TransitionRunning());
    // The step count identifies the wipe as the transition now running. It is the height in strips
    // of 8 rows, rounded up, plus one: a height of 300 gives 307 / 8 = 38, plus 1 = 39.
    EXPECT_EQ(s.engine.RunningTransition()->StepCount(), (s.engine.Area().Height() + 7) / 8 + 1);
    RunTransition(s.engine, s.host);
    EXPECT_EQ(s.Centre(), SlideColor(2));
    // Cut during a fade-out: the next slide still comes from the fading one.
    s.engine.OnCommand(ShowCommand::Next);
    s.engine.OnTimer(kTimerTransition);
    // The index moves when the command is given, not when the transition finishes. Slide 3 is
    // therefore already current after one tick of its fade, and Previous leads back to 2, not to
    // 1.
    s.engine.OnCommand(ShowCommand::Previous);
    RunTransition(s.engine, s.host);
    EXPECT_EQ(s.engine.SlideIndex(), 2);
    EXPECT_EQ(s.Centre(), SlideColor(2));
    // Previous from the end screen shows the last slide with its transition.
    s.engine.OnCommand(ShowCommand::Next);
    RunTransition(s.engine, s.host);
    s.engine.OnCommand(ShowCommand::Next);
    ASSERT_TRUE(s.engine.OnEndScreen());
    s.engine.OnCommand(ShowCommand::Previous);
    EXPECT_TRUE(s.engine.TransitionRunning());
    // More than 32 ticks proves that the end screen is faded out first. Unlike the first slide of
    // a show, there is a picture to darken here.
    EXPECT_GT(RunTransition(s.engine, s.host), 32);  // fade-out and fade-in
    EXPECT_EQ(s.Centre(), SlideColor(3));
}

TEST(ShowEngine, EightBitScreensShowEverySlideDirectly) {
    ShowConfig c = SmallScreen();
    c.screenDepth = 8;
    // Both slides ask for a transition, so showing them at once can only come from the screen
    // depth.
    c.slideTransitions = {kTransitionFade, kTransitionCrossFade};
    Show s(c, 2);
    ASSERT_TRUE(s.engine.Start());
    EXPECT_FALSE(s.engine.TransitionRunning());
    s.engine.OnCommand(ShowCommand::Next);
    EXPECT_FALSE(s.engine.TransitionRunning());
    EXPECT_EQ(s.Centre(), SlideColor(1));
}

TEST(ShowEngine, SixteenBitScreensKeepSlidesIn16BitPixels) {
    ShowConfig c = SmallScreen();
    c.screenDepth = 16;
    c.slideTransitions = {0, kTransitionCrossFade};
    Show s(c, 2);
    ASSERT_TRUE(s.engine.Start());
    EXPECT_EQ(s.engine.CurrentImage().Depth(), 16);
    s.engine.OnCommand(ShowCommand::Next);
    // The same cross-fade that takes 32 steps at the default depth takes 64 on a 16-bit screen.
    EXPECT_EQ(RunTransition(s.engine, s.host), 64);
    // 5-6-5 bits: the colour comes back within the precision of its channels.
    const ColorRef got = s.Centre(), want = SlideColor(1);
    // Five bits for red and blue leave steps of 8 between neighbouring values, six bits for green
    // leave steps of 4; the tolerances are those steps.
    EXPECT_NEAR(ColorRefRed(got), ColorRefRed(want), 8);
    EXPECT_NEAR(ColorRefGreen(got), ColorRefGreen(want), 4);
    EXPECT_NEAR(ColorRefBlue(got), ColorRefBlue(want), 8);
}

TEST(ShowEngine, AutomaticRehearsalSwitchesOnTheTickEachTimeRunsOut) {
    struct Case {
        const char* what;
        std::vector<int> times;
        int repeat;
        std::vector<int> slideAfterTick;  // index after ticks 1, 2, 3, ...
    };
    // With times 2, 1, 2 the switches fall at 2, 3 and 5 seconds. Tick 2 shows slide 1, tick 3
    // slide 2, and tick 5 reaches the total: slide 0 when repeating, index 3 (the end screen) when
    // playing once. With 2, 0, 2 slides 0 and 1 both run out at second 2, so tick 2 goes straight
    // to slide 2 and tick 4 ends.
    const Case cases[] = {
        {"all times 0 never switch", {0, 0, 0}, 0, {0, 0, 0, 0, 0, 0}},
        {"repeat: slide 0 again on the tick the total is reached", {2, 1, 2}, 0, {0, 1, 2, 2, 0, 0, 1, 2}},
        {"once: the end screen on that tick, and it stays", {2, 1, 2}, 1, {0, 1, 2, 2, 3, 3, 3, 3}},
        {"a slide of 0 seconds passes with the one before", {2, 0, 2}, 1, {0, 2, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new show, so no elapsed time carries over from the one before.
        Show s(AutoRehearsal(c.times, c.repeat));
        ASSERT_TRUE(s.engine.Start());
        for (std::size_t t = 0; t < c.slideAfterTick.size(); ++t) {
            s.Ticks(1);
            EXPECT_EQ(s.engine.SlideIndex(), c.slideAfterTick[t]) << "tick " << t + 1;
        }
    }
    // The clock keeps counting on the end screen; after a restart it counts from 0 again.
    Show once(AutoRehearsal({1, 1, 1}, 1));
    once.engine.Start();
    once.Ticks(7);
    EXPECT_EQ(once.engine.ElapsedSeconds(), 7);
    Show loop(AutoRehearsal({1, 1, 1}, 0));
    loop.engine.Start();
    // The third tick reaches the total of 3, and the restart happens within that same tick: the
    // elapsed time reads 0, not 3, and slide 0 is back.
    loop.Ticks(3);
    EXPECT_EQ(loop.engine.ElapsedSeconds(), 0);
    EXPECT_EQ(loop.engine.SlideIndex(), 0);
    loop.Ticks(1);
    EXPECT_EQ(loop.engine.ElapsedSeconds(), 1);
    EXPECT_EQ(loop.engine.SlideIndex(), 1);
}

TEST(ShowEngine, TheClockTellsTheTimerWindowTheSlidesTime) {
    ShowConfig c = AutoRehearsal({3, 4, 5}, 1);
    c.timeNotation = 1;
    c.settings.showTimer = 0;
    Show s(c);
    ASSERT_TRUE(s.engine.Start());
    EXPECT_EQ(s.host.timerWindow, false);
    // Five seconds in, slide 0 has used its 3, so slide 1 has run for 2 of its 4 seconds. The
    // clock text is delivered even though the timer window is kept hidden.
    s.Ticks(5);
    EXPECT_EQ(s.host.clock.text, "00:00:05");
    EXPECT_EQ(s.host.clock.slideElapsed, 2);
    EXPECT_EQ(s.host.clock.slideAllotted, 4);
    s.engine.PauseClock();
    EXPECT_FALSE(s.host.HasTimer(kTimerClock));
    s.engine.ResumeClock();
    // Resuming sets the timer again at the full interval of one second.
    EXPECT_EQ(s.host.timers.at(kTimerClock), 1000);
}

TEST(ShowEngine, BellRingsAtItsTimeAndBlinksOnCountdownsFiveThreeOne) {
    ShowConfig c = AutoRehearsal({30}, 1);
    c.settings.bellMode = 3;
    c.settings.bellTime = 3;
    c.settings.endNoticeMode = 2;
    c.settings.endNoticeTime = 20;
    Show s(c);
    ASSERT_TRUE(s.engine.Start());
    const PaintRect icon = s.engine.NoticeIconRect();
    // A pixel of the bell picture serves as its fingerprint. The same offset from the icon's
    // corner is read in the frame, so the loop checks that BellVisible and what is painted agree
    // on every tick.
    const ColorRef gold = ShowArt::Get().bell.GetPixel(47, 40);
    std::vector<int> visibleTicks;
    for (int tick = 1; tick <= 12; ++tick) {
        s.Ticks(1);
        if (s.engine.BellVisible()) {
            visibleTicks.push_back(tick);
            EXPECT_EQ(s.engine.Frame().GetPixel(icon.left + 47, icon.top + 40), gold);
        } else {
            EXPECT_NE(s.engine.Frame().GetPixel(icon.left + 47, icon.top + 40), gold);
        }
    }
    // The bell starts at tick 3 with a countdown of 5 that drops by one per tick. It shows at 5, 3
    // and 1, which are ticks 3, 5 and 7, and the sound is played once, not at each blink.
    EXPECT_EQ(visibleTicks, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(s.host.sounds, std::vector<int>{kSoundBell});
    int noticeShown = 0;
    // Adds one for each tick with the notice visible. The sum fixes how long it shows in all, but
    // not on which ticks.
    for (int tick = 13; tick <= 45; ++tick) {
        s.Ticks(1);
        noticeShown += s.engine.NoticeVisible();
    }
    EXPECT_EQ(noticeShown, 10);
    EXPECT_EQ(s.host.sounds, std::vector<int>{kSoundBell});  // the notice was screen only
}

TEST(ShowEngine, ABellTimeOfZeroNeverRings) {
    ShowConfig c = AutoRehearsal({2}, 0);  // restarts, elapsed back at 0, every 2 ticks
    c.settings.bellMode = 3;
    c.settings.bellTime = 0;
    c.settings.endNoticeMode = 1;
    c.settings.endNoticeTime = 0;
    Show s(c);
    ASSERT_TRUE(s.engine.Start());
    // Eight ticks bring the elapsed time back to 0 four times. A bell time of 0 that was compared
    // with the clock like any other would match at each restart.
    for (int i = 0; i < 8; ++i) {
        s.Ticks(1);
        EXPECT_FALSE(s.engine.BellVisible());
    }
    EXPECT_TRUE(s.host.sounds.empty());
}

TEST(ShowEngine, RehearsalCollectsSecondsAndEndsWithTheResultDialog) {
    Show s(SmallScreen(kModeRehearsal));
    ASSERT_TRUE(s.engine.Start());
    EXPECT_EQ(s.host.timerWindow, true);
    // Ticks are credited to the slide on screen: 3 before the first Next, 1 before the second and
    // 2 on the last slide, which gives the collected times 3, 1, 2.
    s.Ticks(3);
    s.engine.OnCommand(ShowCommand::Next);
    s.Ticks(1);
    s.engine.OnCommand(ShowCommand::Next);
    EXPECT_TRUE(s.host.results.empty());
    s.Ticks(2);
    // In a rehearsal Next on the last slide does not lead to the end screen. It stops the clock,
    // hides the timer window, hands over the result and ends the show.
    s.engine.OnCommand(ShowCommand::Next);  // next on the last slide
    ASSERT_EQ(s.host.results.size(), 1u);
    EXPECT_EQ(s.host.results[0].mode, kModeRehearsal);
    EXPECT_TRUE(s.host.results[0].changed);
    EXPECT_EQ(s.host.results[0].seconds, (std::vector<int>{3, 1, 2}));
    EXPECT_FALSE(s.host.HasTimer(kTimerClock));
    EXPECT_EQ(s.host.timerWindow, false);
    EXPECT_EQ(s.host.ends, 1);

    ShowConfig only = SmallScreen(kModeResultOnly);
    only.slideTimes = {4, 5, 6};
    Show r(only);
    // There is nothing to present in this mode, so Start returns false although nothing failed.
    // The given times go to the result unchanged and are marked as such.
    EXPECT_FALSE(r.engine.Start());
    ASSERT_EQ(r.host.results.size(), 1u);
    EXPECT_FALSE(r.host.results[0].changed);
    EXPECT_EQ(r.host.results[0].seconds, (std::vector<int>{4, 5, 6}));
    EXPECT_TRUE(r.source.drawn.empty());
}

// Rows of the end screen holding text: the number of separate bands is the number of lines.
int TextBands(const ImageSurface& frame) {
    int bands = 0;
    bool inBand = false;
    // The bottom 70 rows are left out because the menu drawn there would count as another band.
    for (int y = 0; y < frame.Height() - 70; ++y) {  // above the menu
        bool text = false;
        for (int x = 0; x < frame.Width() && !text; x += 1) text = frame.GetPixel(x, y) != 0;
        // A band is counted only on the step from a black row to one with text, so the many rows
        // of one line count once. Two lines are told apart only if at least one fully black row
        // lies between them.
        if (text && !inBand) ++bands;
        inBand = text;
    }
    return bands;
}

TEST(ShowEngine, EndScreenShowsTheMessageOneCentredLineEach) {
    // The @ sign separates lines: two of them make three lines, none makes one, and an empty
    // message draws no text at all.
    for (const auto& [message, lines] : {std::pair<std::string, int>{"one@two@three", 3}, {"thanks", 1}, {"", 0}}) {
        ShowConfig c = SmallScreen();
        c.settings.endMessage = message;
        Show s(c, 1);
        ASSERT_TRUE(s.engine.Start());
        s.engine.OnCommand(ShowCommand::Next);
        ASSERT_TRUE(s.engine.OnEndScreen());
        EXPECT_EQ(TextBands(s.engine.Frame()), lines) << message;
        // The corner menu is always there on the end screen.
        const PaintRect m = s.engine.Menu().menu;
        EXPECT_EQ(s.engine.Frame().GetPixel(m.left + 1, m.top + 1), ShowArt::Get().menu.GetPixel(1, 51));
    }
}

TEST(ShowEngine, MenuShowsForItsSecondsAndWhileTheMouseIsInIt) {
    ShowConfig c = SmallScreen();
    c.settings.menuDisplay = 3;
    Show s(c);
    ASSERT_TRUE(s.engine.Start());
    const PaintRect m = s.engine.Menu().menu;
    const ColorRef menuPixel = ShowArt::Get().menu.GetPixel(1, 51);
    EXPECT_EQ(s.host.timers.at(kTimerMenu), 3000);
    EXPECT_EQ(s.engine.Frame().GetPixel(m.left + 1, m.top + 1), menuPixel);
    // The menu timer fires once. Its handler removes the timer and hides the menu, and from then
    // on only the mouse brings the menu back.
    s.engine.OnTimer(kTimerMenu);
    EXPECT_FALSE(s.host.HasTimer(kTimerMenu));
    EXPECT_FALSE(s.engine.MenuVisible());
    EXPECT_NE(s.engine.Frame().GetPixel(m.left + 1, m.top + 1), menuPixel);
    // The menu's area still reacts while it is hidden. This first move only enters it; the button
    // is found by the next one.
    s.engine.OnMouseMove(m.left + 1, m.top + 1, false);
    EXPECT_TRUE(s.engine.MouseInMenu());
    EXPECT_EQ(s.engine.Frame().GetPixel(m.left + 1, m.top + 1), menuPixel);
    const PaintRect next = s.engine.Menu().buttons[kButtonNext];
    s.engine.OnMouseMove(next.left + 3, next.top + 3, false);
    EXPECT_EQ(s.engine.HoveredButton(), kButtonNext);
    EXPECT_EQ(s.host.tooltip, "次スライド\n(N, Shift + P, →)");
    // Leaving the menu clears the tooltip and hides the menu again at once, since its display time
    // is already over.
    s.engine.OnMouseMove(10, 10, false);
    EXPECT_FALSE(s.engine.MouseInMenu());
    EXPECT_EQ(s.host.tooltip, "");
    EXPECT_NE(s.engine.Frame().GetPixel(m.left + 1, m.top + 1), menuPixel);

    Show never(SmallScreen());
    never.engine.Start();
    EXPECT_FALSE(never.engine.MenuVisible());
    EXPECT_FALSE(never.host.HasTimer(kTimerMenu));
}

TEST(ShowEngine, SlideListJumpsToTheChosenSlide) {
    Show s(SmallScreen(), 25);
    ASSERT_TRUE(s.engine.Start());
    s.Press(kButtonSlideList);
    ASSERT_EQ(s.engine.List().kind, SlideListKind::Groups);
    // The cells are copied before each click, because choosing a group replaces the list's
    // contents with the slides of that group.
    const PaintRect group = s.engine.List().cells[1].rect;  // "11-20"
    s.engine.OnMouseMove(group.left + 5, group.top + 5, false);
    s.engine.OnLeftDown(group.left + 5, group.top + 5);
    ASSERT_EQ(s.engine.List().kind, SlideListKind::Sub);
    // Cells of a group count upwards: group 11-20 starts at 11, so cell 2 is labelled 13. Labels
    // count from 1 and indexes from 0, which makes it slide index 12.
    const SlideListCell cell = s.engine.List().cells[2];
    ASSERT_EQ(cell.label, "13");
    s.engine.OnMouseMove(cell.rect.left + 5, cell.rect.top + 5, false);
    s.engine.OnLeftDown(cell.rect.left + 5, cell.rect.top + 5);
    EXPECT_EQ(s.engine.SlideIndex(), 12);
    EXPECT_FALSE(s.engine.List().Shown());
    EXPECT_EQ(s.Centre(), SlideColor(12));
}

TEST(ShowEngine, SlideListStaysOnTheWayToTheMenuAndClosesBeyondIt) {
    Show s(SmallScreen(), 5);
    ASSERT_TRUE(s.engine.Start());
    s.Press(kButtonSlideList);
    ASSERT_EQ(s.engine.List().kind, SlideListKind::Flat);
    const PaintRect list = s.engine.List().rect;
    s.engine.OnMouseMove(list.left + 5, list.bottom + 40, false);  // below the list, in the menu
    EXPECT_TRUE(s.engine.List().Shown());
    // Twenty pixels to the left is outside both the list and the way down to the menu, so the list
    // closes without a click.
    s.engine.OnMouseMove(list.left - 20, list.top + 5, false);
    EXPECT_FALSE(s.engine.List().Shown());
    // A flat list: the top cell is the last slide.
    s.Press(kButtonSlideList);
    const PaintRect top = s.engine.List().cells.front().rect;
    s.engine.OnMouseMove(top.left + 5, top.top + 5, false);
    s.engine.OnLeftDown(top.left + 5, top.top + 5);
    EXPECT_EQ(s.engine.SlideIndex(), 4);
}

TEST(ShowEngine, RightClickWithTheMenuHiddenOpensTheHint) {
    Show s(SmallScreen());
    ASSERT_TRUE(s.engine.Start());
    s.engine.OnRightDown(630, 470);
    s.engine.OnRightUp(630, 470);
    ASSERT_EQ(s.host.popups.size(), 1u);
    EXPECT_EQ(s.host.popups[0].x, 630);
    EXPECT_EQ(s.host.popups[0].y, 470);
    // Three steps take the three slides to the end screen, where a right click must add no second
    // popup.
    s.engine.OnCommand(ShowCommand::Next);
    s.engine.OnCommand(ShowCommand::Next);
    s.engine.OnCommand(ShowCommand::Next);
    s.engine.OnRightUp(100, 100);  // not on the end screen
    EXPECT_EQ(s.host.popups.size(), 1u);

    ShowConfig c = SmallScreen();
    // A menu display of 1 keeps the menu on screen, so the hint is not needed and must not open.
    c.settings.menuDisplay = 1;
    Show shown(c);
    shown.engine.Start();
    shown.engine.OnRightUp(100, 100);
    EXPECT_TRUE(shown.host.popups.empty());
}

// The frame without the given square.
std::vector<ColorRef> Outside(const ImageSurface& f, const PaintRect& skip) {
    std::vector<ColorRef> out;
    // Every second pixel in both directions is enough for the comparison and reads a quarter of
    // the frame. The order is fixed, so two results can be compared directly if they were made
    // with the same rectangle.
    for (int y = 0; y < f.Height(); y += 2)
        for (int x = 0; x < f.Width(); x += 2)
            if (!Contains(skip, x, y)) out.push_back(f.GetPixel(x, y));
    return out;
}

TEST(ShowEngine, StickLeavesNoTraceAndPenStrokesStayUntilCleared) {
    ShowConfig c = SmallScreen();
    c.penColor = 0x00FF00;
    Show s(c);
    ASSERT_TRUE(s.engine.Start());
    // Frame refers to the engine's live picture, so a copy is needed as the reference. It is taken
    // before the mouse enters the menu, while the slide alone is showing.
    const ImageSurface before = s.engine.Frame().Clone();
    s.Press(kButtonPointer);
    ASSERT_TRUE(s.engine.PointerMode());
    EXPECT_FALSE(s.host.cursorVisible);
    // The first move also leaves the menu, which hides it again; otherwise the menu would differ
    // from the reference picture. The next two moves check that the stick restores what it covered
    // at each earlier place.
    s.engine.OnMouseMove(200, 200, false);
    s.engine.OnMouseMove(230, 240, false);
    s.engine.OnMouseMove(300, 150, false);
    // Everything but the stick's square is as it was.
    const PaintRect stick{290, 140, 290 + 61, 140 + 61};
    EXPECT_NE(s.engine.Frame().GetPixel(320, 170), before.GetPixel(320, 170));
    EXPECT_EQ(Outside(s.engine.Frame(), stick), Outside(before, stick));

    // A stroke with the right button held; the stick moves over it and away.
    s.engine.OnMouseMove(100, 300, true);
    // The mouse only ever stops at x = 100 and x = 180, yet x = 140 is checked below: a stroke
    // must join the reported points, not just mark them.
    s.engine.OnMouseMove(180, 300, true);
    EXPECT_TRUE(s.engine.StrokeActive());
    // The move without the button ends the stroke and takes the stick away, so that the pixels
    // read next are the pen's and not the stick's.
    s.engine.OnMouseMove(400, 100, false);
    EXPECT_EQ(s.engine.Frame().GetPixel(140, 300), 0x00FF00u);
    EXPECT_EQ(s.engine.Frame().GetPixel(105, 300), 0x00FF00u);
    s.engine.OnKey(ShowKey::C, false);
    EXPECT_EQ(s.engine.Frame().GetPixel(140, 300), SlideColor(0));

    // Sizes 1..3 by keys and wheel, in pointer mode only.
    s.engine.OnKey(ShowKey::Up, false);
    // A negative wheel step enlarges the stick. One key and two wheel steps from size 1 would make
    // 4, so this also checks the limit of 3.
    s.engine.OnWheel(-120);
    s.engine.OnWheel(-120);
    EXPECT_EQ(s.engine.StickSize(), 3);
    s.engine.OnKey(ShowKey::Down, false);
    EXPECT_EQ(s.engine.StickSize(), 2);
    s.Press(kButtonPointer);
    EXPECT_FALSE(s.engine.PointerMode());
    EXPECT_TRUE(s.host.cursorVisible);
    s.engine.OnKey(ShowKey::Up, false);
    EXPECT_EQ(s.engine.StickSize(), 2);
}

TEST(ShowEngine, RightButtonInPointerModeSparklesInsteadOfTheHint) {
    Show s(SmallScreen());
    ASSERT_TRUE(s.engine.Start());
    s.Press(kButtonPointer);
    s.engine.OnMouseMove(200, 200, false);
    s.engine.OnRightDown(200, 200);
    std::set<ColorRef> colours;
    // The scanned square of 40 pixels begins 10 to the left of and above the mouse, where the
    // stick's picture begins. Either sparkle colour is enough.
    for (int y = 190; y < 230; ++y)
        for (int x = 190; x < 230; ++x) colours.insert(s.engine.Frame().GetPixel(x, y));
    EXPECT_TRUE(colours.count(0x00FFFF) || colours.count(0xFF0000));
    s.engine.OnRightUp(200, 200);
    EXPECT_TRUE(s.host.popups.empty());
}

TEST(ShowEngine, PenColourFromTheDialogLastsTheShow) {
    Show s(SmallScreen());
    ASSERT_TRUE(s.engine.Start());
    EXPECT_EQ(s.engine.PenColor(), kDefaultPenColor);
    // The host answers the colour dialog with this value while the click is handled, so it must be
    // set before the button is pressed. An empty value stands for cancel and leaves the colour
    // chosen earlier.
    s.host.chosenColor = 0x123456;
    s.Press(kButtonPenColor);
    EXPECT_EQ(s.engine.PenColor(), 0x123456u);
    s.host.chosenColor.reset();  // cancelled
    s.Press(kButtonPenColor);
    EXPECT_EQ(s.engine.PenColor(), 0x123456u);
    s.Press(kButtonEnd);
    EXPECT_EQ(s.host.ends, 1);
}

TEST(ShowEngine, PlayerShowsEachPictureInItsOwnAreaAndSwitchesByItself) {
    ShowConfig c = SmallScreen(kModeRehearsal);  // the player has no modes: played as from the first
    c.flavor = ShowFlavor::Player;
    c.settings.noMagnify = 1;
    c.settings.autoSwitch = 1;
    c.settings.repeat = 1;
    c.settings.bellMode = 3;
    c.settings.bellTime = 1;
    c.slideTimes = {1, 1};
    Show s(c, 2);  // two 400 x 300 pictures on a 640 x 480 screen
    ASSERT_TRUE(s.engine.Start());
    EXPECT_EQ(s.engine.Mode(), kModeFromFirst);
    // Here the optional must be empty: the player never mentions a timer window to its host, not
    // even to hide it.
    EXPECT_FALSE(s.host.timerWindow.has_value());
    EXPECT_EQ(s.engine.CurrentImage().Width(), 640);
    // The picture is not enlarged, so its corner lies at (640 - 400) / 2 = 120 and (480 - 300) / 2
    // = 90. The image kept for the slide is still as wide as the screen.
    EXPECT_EQ(s.engine.Frame().GetPixel(120 + 5, 90 + 5), SlideColor(0));  // centred 1:1
    EXPECT_EQ(s.engine.Frame().GetPixel(100, 80), 0x000000u);                // black around it
    s.Ticks(1);
    EXPECT_EQ(s.engine.SlideIndex(), 1);
    // The bell was due at second 1 by the settings above, but the player neither sounds nor shows
    // it.
    EXPECT_TRUE(s.host.sounds.empty());
    EXPECT_FALSE(s.engine.BellVisible());
    s.Ticks(1);
    EXPECT_TRUE(s.engine.OnEndScreen());

    ShowConfig manual = SmallScreen();
    manual.flavor = ShowFlavor::Player;
    Show m(manual, 2);
    m.engine.Start();
    EXPECT_FALSE(m.host.HasTimer(kTimerClock));  // without automatic switching, no clock at all
}

}  // namespace
}  // namespace tessaro::show
