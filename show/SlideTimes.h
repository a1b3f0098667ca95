#pragma once
// The rehearsal's slide times, headless: the result chart (its pages of thumbnails, the time
// strip whose bar borders the user drags, saving, closing), the time table that types the
// times (it edits a copy: its cancel button leaves the chart's times as they were), and the
// timer window that shows the clock during a rehearsal.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageSurface.h"
#include "platform/Painter.h"

namespace tessaro::show {

inline constexpr int kSlidesPerTimePage = 20;
inline constexpr int kMinDraggedSeconds = 3;     // a drag or a typed time gives at least this
inline constexpr int kMaxStoredSeconds = 65535;  // the document keeps 16 bits per page

// Pages of 20 slides: (count - 1) / 20 + 1, at least 1.
int TimePageCount(int slideCount);
// Slides on `page`: 20, the last page what is left.
int SlidesOnTimePage(int slideCount, int page);

// The seconds a drag of `dx` pixels gives a slide of `seconds` in a show of `total` seconds
// on a chart `clientWidth` pixels wide: the framed strip (clientWidth - 194 pixels) stands
// for the total, so a pixel is worth total / strip seconds; never below 3.
int DraggedSeconds(int seconds, long long total, int clientWidth, int dx);

// The chart's time strip for a client of width x height.
struct TimeStrip {
    PaintRect strip;                 // filled black, framed
    std::vector<PaintRect> bars;     // one per slide, proportional to its time
    std::vector<PaintRect> borders;  // 4 pixels about each bar's right end: what a drag takes
};

// The five painted buttons of the chart, left to right.
enum class ChartButton { NextPage, PreviousPage, TimeTable, Save, Close };

class SlideTimeChart {
public:
    // `mode` is the show's (kModeRehearsal after measuring, kModeResultOnly to set the times);
    // a time of 0 shows as 1.
    SlideTimeChart(int mode, bool timesChanged, std::vector<int> seconds);

    int Mode() const { return mode_; }
    int SlideCount() const { return static_cast<int>(seconds_.size()); }
    const std::vector<int>& Seconds() const { return seconds_; }
    long long Total() const;
    bool TimesChanged() const { return timesChanged_; }

    int Page() const { return page_; }
    int PageCount() const { return TimePageCount(SlideCount()); }
    int SlidesOnPage() const { return SlidesOnTimePage(SlideCount(), page_); }
    // False when there is no such page.
    bool NextPage();
    bool PreviousPage();
    void SetPage(int page);

    // Layout for a client of width x height.
    TimeStrip Strip(int width, int height) const;
    PaintRect ButtonRect(ChartButton button, int width, int height) const;
    std::optional<ChartButton> ButtonAt(int x, int y, int width, int height) const;
    // The slide whose bar border is at (x, y), -1 for none (the first in slide order wins).
    int BorderAt(int x, int y, int width, int height) const;

    // Dragging the border of `slide` from x.
    void BeginDrag(int slide, int x);
    bool Dragging() const { return dragSlide_ >= 0; }
    int DragSlide() const { return dragSlide_; }
    // The value the drag gives at x (client width `width`); it is not stored yet.
    int DragTo(int x, int width);
    // Stores the value dragged to, if any: true when a value was stored (times changed).
    bool EndDrag();

    // The time table's result (OK): the edited copy replaces the times.
    void ApplyTable(const std::vector<int>& edited);

    // The times as the document keeps them: a time of 0 becomes 1 (here too), above 65,535
    // counts 65,535.
    std::vector<std::uint16_t> TimesToSave();
    // Hands TimesToSave to `store`; only when it stored them do they count as saved.
    bool Save(const std::function<bool(const std::vector<std::uint16_t>&)>& store);
    // Whether closing must first ask about unsaved times.
    bool CloseNeedsQuestion() const;

private:
    int mode_;
    bool timesChanged_;
    std::vector<int> seconds_;
    int page_ = 0;
    int dragSlide_ = -1;
    int dragX0_ = 0;
    int dragValue_ = -1;
};

// The time table: 20 typed times a page, over a copy of the chart's times.
class SlideTimeTable {
public:
    SlideTimeTable(std::vector<int> seconds, int page);

    const std::vector<int>& Seconds() const { return seconds_; }
    long long Total() const;
    int SlideCount() const { return static_cast<int>(seconds_.size()); }
    int Page() const { return page_; }
    int PageCount() const { return TimePageCount(SlideCount()); }
    int SlidesOnPage() const { return SlidesOnTimePage(SlideCount(), page_); }
    bool HasNextPage() const { return page_ < PageCount() - 1; }
    bool HasPreviousPage() const { return page_ > 0; }
    bool NextPage();
    bool PreviousPage();
    // Row `row` of the page: its slide, -1 past the page's slides.
    int SlideOfRow(int row) const;
    // A typed time of day for a row: its seconds, at least 3.
    void SetTime(int row, int hours, int minutes, int seconds);
    // Every slide takes the first slide's time.
    void AllLikeFirst();

private:
    std::vector<int> seconds_;
    int page_;
};

// The timer window of a rehearsal.
inline constexpr ColorRef kTimerBlack = 0;
inline constexpr ColorRef kTimerPausedGreen = MakeColorRef(0, 128, 0);
inline constexpr ColorRef kTimerBarGreen = MakeColorRef(0, 255, 0);
inline constexpr int kTimerWindowWidth = 260;
inline constexpr int kTimerWindowHeight = 54;
inline constexpr int kTimerDigitWidth = 32;
inline constexpr int kTimerDigitHeight = 50;

struct TimerWindowState {
    std::string clockText;  // digits, ':' and blanks
    int notation = 1;       // ShowClock.h's formats
    bool paused = false;
    int slideElapsed = 0;   // the bar; 0 and 0 show none
    int slideAllotted = 0;

    ColorRef Background() const { return paused ? kTimerPausedGreen : kTimerBlack; }
    // The bar's width in a client `clientWidth` pixels wide: the share of the allotted time
    // that has passed.
    int BarWidth(int clientWidth) const;
    // The digit cell of a character of the clock (0..9, 10 for ':'), -1 for a blank.
    static int DigitCell(char c);
};

// A window's top-left kept on a desktop: 0 .. desktop size - window size.
PaintPoint ClampToDesktop(PaintPoint topLeft, int width, int height, int desktopWidth, int desktopHeight);

// The sizing border of a window that has no frame from a window manager (the chart): a press
// within kSizingGrip pixels of an edge of its client area resizes it by that edge, and within
// kSizingCorner pixels of a corner along that edge, by the corner.
enum class SizingEdge { None, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
inline constexpr int kSizingGrip = 4;
inline constexpr int kSizingCorner = 16;
SizingEdge SizingEdgeAt(int x, int y, int width, int height);

}  // namespace tessaro::show
