// The rehearsal's slide times: the chart's pages and strip, dragging a bar's border, the time
// table's copy, saving and closing, and the timer window's clock and bar.
#include <gtest/gtest.h>

#include <vector>

#include "show/ShowEngine.h"
#include "show/SlideTimes.h"

namespace tessaro::show {
namespace {

TEST(SlideTimes, PagesHoldTwentySlides) {
    struct Case {
        int slides, pages, onLast;
    } cases[] = {{1, 1, 1}, {20, 1, 20}, {21, 2, 1}, {40, 2, 20}, {100, 5, 20}};
    for (const Case& c : cases) {
        SlideTimeChart chart(kModeRehearsal, true, std::vector<int>(static_cast<std::size_t>(c.slides), 5));
        EXPECT_EQ(chart.PageCount(), c.pages) << c.slides;
        EXPECT_EQ(chart.SlidesOnPage(), std::min(c.slides, 20)) << c.slides;
        while (chart.NextPage()) {
        }
        EXPECT_EQ(chart.Page(), c.pages - 1);
        EXPECT_EQ(chart.SlidesOnPage(), c.onLast) << c.slides;
    }
    SlideTimeChart chart(kModeRehearsal, true, std::vector<int>(21, 5));
    EXPECT_FALSE(chart.PreviousPage());
    EXPECT_TRUE(chart.NextPage());
    EXPECT_FALSE(chart.NextPage());
    // The strip shows every slide whatever the page.
    EXPECT_EQ(chart.Strip(794, 600).bars.size(), 21u);
}

TEST(SlideTimes, DraggingABorderMovesByTheShowsSecondsPerPixelDownToThree) {
    // A 1,200-second show on a chart 794 pixels wide: the framed strip is 600 pixels, 2 s each.
    SlideTimeChart chart(kModeRehearsal, false, {600, 300, 300});
    const TimeStrip strip = chart.Strip(794, 600);
    const PaintRect border = strip.borders[0];
    const int x = (border.left + border.right) / 2, y = (border.top + border.bottom) / 2;
    ASSERT_EQ(chart.BorderAt(x, y, 794, 600), 0);
    EXPECT_EQ(chart.BorderAt(x, border.top - 5, 794, 600), -1);

    chart.BeginDrag(0, x);
    EXPECT_EQ(chart.DragTo(x + 30, 794), 660);
    EXPECT_EQ(chart.Seconds()[0], 600);  // shown while dragging, stored only on release
    EXPECT_TRUE(chart.EndDrag());
    EXPECT_EQ(chart.Seconds()[0], 660);
    EXPECT_TRUE(chart.TimesChanged());

    chart.BeginDrag(1, x);
    EXPECT_EQ(chart.DragTo(x - 5000, 794), kMinDraggedSeconds);
    EXPECT_TRUE(chart.EndDrag());
    EXPECT_EQ(chart.Seconds()[1], 3);

    // A press on a border without a move changes nothing.
    SlideTimeChart still(kModeResultOnly, false, {10, 10});
    still.BeginDrag(0, 100);
    EXPECT_FALSE(still.EndDrag());
    EXPECT_FALSE(still.TimesChanged());

    EXPECT_EQ(DraggedSeconds(600, 1200, 794, 30), 660);
    EXPECT_EQ(DraggedSeconds(10, 1200, 100, 30), 10);  // no strip: nothing moves
}

TEST(SlideTimes, BarsShareTheStripByTheirTimes) {
    SlideTimeChart chart(kModeRehearsal, true, {0, 1, 2});  // a measured 0 shows as 1
    EXPECT_EQ(chart.Seconds(), (std::vector<int>{1, 1, 2}));
    const TimeStrip strip = chart.Strip(596, 600);  // 400 pixels to share
    EXPECT_EQ(strip.bars[0].Width(), 100);
    EXPECT_EQ(strip.bars[1].Width(), 100);
    EXPECT_EQ(strip.bars[2].right, 18 + 400);
    EXPECT_EQ(strip.borders[2].left, 596 - 178 - 2);
}

TEST(SlideTimes, SavingClampsToSixteenBitsAndClosingAsksOnlyAboutUnsavedTimes) {
    SlideTimeChart chart(kModeResultOnly, false, {70000, 0, 42});
    EXPECT_FALSE(chart.CloseNeedsQuestion());
    chart.BeginDrag(2, 0);
    chart.DragTo(10, 794);
    chart.EndDrag();
    EXPECT_TRUE(chart.CloseNeedsQuestion());
    // A store that fails leaves the times unsaved: closing still asks.
    std::vector<std::uint16_t> stored;
    EXPECT_FALSE(chart.Save([](const std::vector<std::uint16_t>&) { return false; }));
    EXPECT_FALSE(chart.Save({}));
    EXPECT_TRUE(chart.CloseNeedsQuestion());
    EXPECT_TRUE(chart.Save([&](const std::vector<std::uint16_t>& t) {
        stored = t;
        return true;
    }));
    EXPECT_EQ(stored, (std::vector<std::uint16_t>{65535, 1, static_cast<std::uint16_t>(chart.Seconds()[2])}));
    EXPECT_FALSE(chart.CloseNeedsQuestion());
}

TEST(SlideTimes, TheTimeTableEditsACopyThatOnlyOkHandsBack) {
    const std::vector<int> times(21, 30);
    SlideTimeChart chart(kModeResultOnly, false, times);
    chart.NextPage();

    SlideTimeTable table(chart.Seconds(), chart.Page());
    EXPECT_EQ(table.Page(), 1);
    EXPECT_EQ(table.SlideOfRow(0), 20);
    EXPECT_EQ(table.SlideOfRow(1), -1);
    EXPECT_TRUE(table.HasPreviousPage());
    EXPECT_FALSE(table.HasNextPage());
    table.SetTime(0, 0, 1, 5);
    EXPECT_EQ(table.Seconds()[20], 65);
    table.SetTime(0, 0, 0, 1);
    EXPECT_EQ(table.Seconds()[20], 3);
    EXPECT_EQ(table.Total(), 20 * 30 + 3);

    // Cancelled: the chart never saw the copy.
    EXPECT_EQ(chart.Seconds(), times);
    EXPECT_FALSE(chart.TimesChanged());

    table.PreviousPage();
    table.SetTime(0, 0, 0, 9);
    table.AllLikeFirst();
    chart.ApplyTable(table.Seconds());
    EXPECT_EQ(chart.Seconds(), std::vector<int>(21, 9));
    EXPECT_TRUE(chart.TimesChanged());
}

TEST(SlideTimes, TimerWindowPausesGreenAndFillsTheBarByTheSlidesShare) {
    TimerWindowState state;
    EXPECT_EQ(state.Background(), kTimerBlack);
    EXPECT_EQ(state.BarWidth(260), 0);  // no bar outside the automatic rehearsal
    state.slideAllotted = 30;
    state.slideElapsed = 15;
    EXPECT_EQ(state.BarWidth(260), 130);
    state.slideElapsed = 45;
    EXPECT_EQ(state.BarWidth(260), 260);
    state.paused = true;
    EXPECT_EQ(state.Background(), MakeColorRef(0, 128, 0));

    EXPECT_EQ(TimerWindowState::DigitCell('7'), 7);
    EXPECT_EQ(TimerWindowState::DigitCell(':'), 10);
    EXPECT_EQ(TimerWindowState::DigitCell(' '), -1);

    // A position saved beyond a smaller screen's edge opens at the edge.
    const PaintPoint p = ClampToDesktop(PaintPoint{1900, -4}, 260, 54, 1024, 768);
    EXPECT_EQ(p.x, 1024 - 260);
    EXPECT_EQ(p.y, 0);
}

// The chart has no frame of a window manager: its client area's outer pixels are its sizing
// border, the corners taking a few pixels along each edge.
TEST(SlideTimeChart, ItsOuterPixelsResizeIt) {
    const struct {
        int x, y;
        SizingEdge edge;
    } cases[] = {
        {0, 200, SizingEdge::Left},         {3, 200, SizingEdge::Left},        {4, 200, SizingEdge::None},
        {477, 200, SizingEdge::Right},      {474, 200, SizingEdge::Right},     {473, 200, SizingEdge::None},
        {200, 0, SizingEdge::Top},          {200, 507, SizingEdge::Bottom},    {200, 250, SizingEdge::None},
        {0, 0, SizingEdge::TopLeft},        {15, 1, SizingEdge::TopLeft},      {16, 1, SizingEdge::Top},
        {477, 10, SizingEdge::TopRight},    {2, 500, SizingEdge::BottomLeft},  {470, 506, SizingEdge::BottomRight},
        {-1, 200, SizingEdge::None},        {478, 200, SizingEdge::None},
    };
    for (const auto& c : cases) EXPECT_EQ(SizingEdgeAt(c.x, c.y, 478, 508), c.edge) << c.x << "," << c.y;
}

}  // namespace
}  // namespace tessaro::show
