/*
 * Keeps the display time of each slide in seconds and does the arithmetic behind a proportional
 * time strip, a paged time table and a timer window. The chart takes times at construction,
 * changes them through BeginDrag, DragTo and EndDrag in that order or through ApplyTable, and
 * hands them out through Save. The table edits its own copy of the times, which reaches the chart
 * through ApplyTable. Either kind of edit sets the chart's changed flag, and a successful Save
 * clears it.
 */
#include "show/SlideTimes.h"

#include <algorithm>

namespace tessaro::show {
namespace {

// Layout of the chart: thumbnails above, the time strip below, the buttons right of it.
constexpr int kStripLeft = 18;
constexpr int kStripRightMargin = 178;   // the strip ends this far from the right edge
// The left margin 18 plus the right margin 178, so the bars end exactly where the strip does.
constexpr int kBarsMargin = 196;         // the bars share the width less this
constexpr int kFramedStripMargin = 194;  // the strip with its frame: the width less this
constexpr int kStripHeight = 90;
constexpr int kBorderHalf = 2;

// Integer division moves the strip in steps of 4 pixels: heights 598 to 601 all put its top at
// 499, and 602 puts it at 503.
int StripTop(int height) { return 4 * ((height - 238) / 4) + 139; }

long long Sum(const std::vector<int>& v) {
    long long total = 0;
    for (int s : v) total += s;
    return total;
}

bool Inside(const PaintRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// No slides still make one page, so page 0 exists and the page clamp in SlideTimeTable has a valid
// upper bound.
int TimePageCount(int slideCount) { return slideCount <= 0 ? 1 : (slideCount - 1) / kSlidesPerTimePage + 1; }

int SlidesOnTimePage(int slideCount, int page) {
    if (slideCount <= 0 || page < 0 || page >= TimePageCount(slideCount)) return 0;
    return std::min(kSlidesPerTimePage, slideCount - page * kSlidesPerTimePage);
}

int DraggedSeconds(int seconds, long long total, int clientWidth, int dx) {
    const int framed = clientWidth - kFramedStripMargin;
    // A window too narrow for a strip moves nothing rather than dividing by zero.
    const float perPixel = framed > 0 ? static_cast<float>(total) / static_cast<float>(framed) : 0.0f;
    // A 794-pixel window has a framed strip of 600, so with a total of 300 seconds each pixel is
    // worth 0.5 and a drag of 20 adds 10 seconds.
    const float delta = perPixel * static_cast<float>(dx);
    // Far drags are held inside int before they are added.
    const long long value = static_cast<long long>(seconds) +
                            static_cast<long long>(std::clamp(delta, -2.0e9f, 2.0e9f));
    return static_cast<int>(std::clamp<long long>(value, kMinDraggedSeconds, 2000000000LL));
}

// ---- chart ------------------------------------------------------------------------------------

SlideTimeChart::SlideTimeChart(int mode, bool timesChanged, std::vector<int> seconds)
    : mode_(mode), timesChanged_(timesChanged), seconds_(std::move(seconds)) {
    // Raising a time here does not count as a change: timesChanged_ stays as it was passed in.
    for (int& s : seconds_) s = std::max(s, 1);
}

long long SlideTimeChart::Total() const { return Sum(seconds_); }

bool SlideTimeChart::NextPage() {
    if (page_ >= PageCount() - 1) return false;
    ++page_;
    return true;
}

bool SlideTimeChart::PreviousPage() {
    if (page_ <= 0) return false;
    --page_;
    return true;
}

void SlideTimeChart::SetPage(int page) { page_ = std::clamp(page, 0, PageCount() - 1); }

TimeStrip SlideTimeChart::Strip(int width, int height) const {
    TimeStrip t;
    const int top = StripTop(height);
    t.strip = PaintRect{kStripLeft, top, width - kStripRightMargin, top + kStripHeight};
    const long long total = Total();
    const int available = std::max(width - kBarsMargin, 0);
    int x = kStripLeft;
    const int n = SlideCount();
    for (int i = 0; i < n; ++i) {
        int w;
        if (i == n - 1) {
            // Earlier widths are rounded down, so the last bar takes the remaining pixels: at
            // width 796, times 1, 2 and 4 give 85, 171 and 344 of 600.
            w = std::max(kStripLeft + available - x, 0);
        } else {
            w = total > 0 ? static_cast<int>(static_cast<double>(seconds_[static_cast<std::size_t>(i)]) /
                                             static_cast<double>(total) * available)
                          : 0;
        }
        t.bars.push_back(PaintRect{x, top, x + w, top + kStripHeight});
        x += w;
        // Each border straddles the right end of its slide's bar; the last is tied to the strip's
        // own edge, even in a window too narrow for bars.
        const int end = i == n - 1 ? width - kStripRightMargin : x;
        t.borders.push_back(PaintRect{end - kBorderHalf, top, end + kBorderHalf, top + kStripHeight});
    }
    return t;
}

PaintRect SlideTimeChart::ButtonRect(ChartButton button, int width, int height) const {
    const int k = static_cast<int>(button);
    const int left = width - 158 + 28 * k, top = StripTop(height) + 62;
    return PaintRect{left, top, left + 26, top + 26};
}

std::optional<ChartButton> SlideTimeChart::ButtonAt(int x, int y, int width, int height) const {
    for (int k = 0; k < 5; ++k)
        if (Inside(ButtonRect(static_cast<ChartButton>(k), width, height), x, y)) return static_cast<ChartButton>(k);
    return std::nullopt;
}

int SlideTimeChart::BorderAt(int x, int y, int width, int height) const {
    const TimeStrip t = Strip(width, height);
    for (std::size_t i = 0; i < t.borders.size(); ++i)
        if (Inside(t.borders[i], x, y)) return static_cast<int>(i);
    return -1;
}

void SlideTimeChart::BeginDrag(int slide, int x) {
    if (slide < 0 || slide >= SlideCount()) return;
    dragSlide_ = slide;
    dragX0_ = x;
    // -1 means the mouse has not moved yet; EndDrag then stores nothing.
    dragValue_ = -1;
}

int SlideTimeChart::DragTo(int x, int width) {
    if (dragSlide_ < 0) return -1;
    // seconds_ stays as it was until EndDrag, so each call measures from the starting point and
    // successive moves do not add up.
    dragValue_ = DraggedSeconds(seconds_[static_cast<std::size_t>(dragSlide_)], Total(), width, x - dragX0_);
    return dragValue_;
}

bool SlideTimeChart::EndDrag() {
    const bool stored = dragSlide_ >= 0 && dragValue_ != -1;
    if (stored) {
        seconds_[static_cast<std::size_t>(dragSlide_)] = std::max(dragValue_, 1);
        timesChanged_ = true;
    }
    dragSlide_ = -1;
    dragValue_ = -1;
    return stored;
}

void SlideTimeChart::ApplyTable(const std::vector<int>& edited) {
    // The table works on a copy of these very times: anything else is not its result.
    if (edited.size() != seconds_.size()) return;
    seconds_ = edited;
    timesChanged_ = true;
}

std::vector<std::uint16_t> SlideTimeChart::TimesToSave() {
    std::vector<std::uint16_t> out;
    out.reserve(seconds_.size());
    for (int& s : seconds_) {
        // Raises the chart's own value too, while the upper limit below touches only the returned
        // copy.
        s = std::max(s, 1);
        out.push_back(static_cast<std::uint16_t>(std::min(s, kMaxStoredSeconds)));
    }
    return out;
}

bool SlideTimeChart::Save(const std::function<bool(const std::vector<std::uint16_t>&)>& store) {
    // Times that did not reach the document are still unsaved: closing must ask about them.
    if (!store || !store(TimesToSave())) return false;
    timesChanged_ = false;
    return true;
}

bool SlideTimeChart::CloseNeedsQuestion() const { return timesChanged_ && (mode_ == 3 || mode_ == 9); }

// ---- time table -------------------------------------------------------------------------------

SlideTimeTable::SlideTimeTable(std::vector<int> seconds, int page)
    : seconds_(std::move(seconds)), page_(std::clamp(page, 0, TimePageCount(static_cast<int>(seconds_.size())) - 1)) {}

long long SlideTimeTable::Total() const { return Sum(seconds_); }

bool SlideTimeTable::NextPage() {
    if (!HasNextPage()) return false;
    ++page_;
    return true;
}

bool SlideTimeTable::PreviousPage() {
    if (!HasPreviousPage()) return false;
    --page_;
    return true;
}

// Maps a row of the shown page to an index into all slides; -1 covers rows past the end of a short
// last page.
int SlideTimeTable::SlideOfRow(int row) const {
    if (row < 0 || row >= SlidesOnPage()) return -1;
    return page_ * kSlidesPerTimePage + row;
}

void SlideTimeTable::SetTime(int row, int hours, int minutes, int seconds) {
    const int slide = SlideOfRow(row);
    if (slide < 0) return;
    // A total below kMinDraggedSeconds is raised to it rather than refused, and a row with no
    // slide changes nothing.
    seconds_[static_cast<std::size_t>(slide)] = std::max(hours * 3600 + minutes * 60 + seconds, kMinDraggedSeconds);
}

void SlideTimeTable::AllLikeFirst() {
    if (seconds_.empty()) return;
    // Copies the time of the first slide of the whole show, not of the shown page, to the slides
    // on all pages.
    std::fill(seconds_.begin(), seconds_.end(), seconds_.front());
}

// ---- timer window -----------------------------------------------------------------------------

int TimerWindowState::BarWidth(int clientWidth) const {
    if (slideAllotted <= 0) return 0;
    // Overtime holds at full width: 240 pixels and 60 allotted seconds give 60 pixels after 15
    // seconds and 240 from 60 on.
    const double w = static_cast<double>(clientWidth) / slideAllotted * std::max(slideElapsed, 0);
    return static_cast<int>(std::min(w, static_cast<double>(clientWidth)));
}

int TimerWindowState::DigitCell(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c == ':') return 10;
    return -1;
}

PaintPoint ClampToDesktop(PaintPoint p, int width, int height, int desktopWidth, int desktopHeight) {
    // std::clamp needs its upper bound not below the lower one, so a window larger than the
    // desktop goes to 0 on that axis.
    p.x = std::clamp(p.x, 0, std::max(desktopWidth - width, 0));
    p.y = std::clamp(p.y, 0, std::max(desktopHeight - height, 0));
    return p;
}

SizingEdge SizingEdgeAt(int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= width || y >= height) return SizingEdge::None;
    const bool left = x < kSizingGrip, right = x >= width - kSizingGrip;
    const bool top = y < kSizingGrip, bottom = y >= height - kSizingGrip;
    // A point inside the window but off the grip edges sizes nothing, even within a corner square.
    if (!left && !right && !top && !bottom) return SizingEdge::None;
    // Along an edge, the last few pixels before a corner take the corner.
    const bool nearLeft = x < kSizingCorner, nearRight = x >= width - kSizingCorner;
    const bool nearTop = y < kSizingCorner, nearBottom = y >= height - kSizingCorner;
    if ((top || left) && nearTop && nearLeft) return SizingEdge::TopLeft;
    if ((top || right) && nearTop && nearRight) return SizingEdge::TopRight;
    if ((bottom || left) && nearBottom && nearLeft) return SizingEdge::BottomLeft;
    if ((bottom || right) && nearBottom && nearRight) return SizingEdge::BottomRight;
    if (left) return SizingEdge::Left;
    if (right) return SizingEdge::Right;
    return top ? SizingEdge::Top : SizingEdge::Bottom;
}

}  // namespace tessaro::show
