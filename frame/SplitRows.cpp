/*
 * Divides the splitter's height between canvas and page list with pure functions: rows go in, new
 * rows come out, and no state is kept.
 */
#include "frame/SplitRows.h"

#include "app/Geometry.h"

namespace tessaro::frame {

// Both corrections keep the sum: a page list of 350 becomes 300 with 50 more canvas, one of 30
// becomes 0.
std::optional<SplitRows> ClampPageListRow(SplitRows rows) {
    if (rows.pageList > kPageListMaxHeight) {
        return SplitRows{SatAdd(rows.canvas, rows.pageList - kPageListMaxHeight), kPageListMaxHeight};
    }
    if (rows.pageList > 0 && rows.pageList < kPageListMinHeight) {
        return SplitRows{SatAdd(rows.canvas, rows.pageList), 0};
    }
    return std::nullopt;
}

SplitRows RowsForHeight(int total, SplitHold hold) {
    const int room = total < 0 ? 0 : total;
    const int held = hold.height < 0 ? 0 : (hold.height > room ? room : hold.height);
    if (!hold.canvas) return SplitRows{room - held, held};
    const int pageList = room - held;
    // A canvas held at 400 in a total of 800 would leave 400 here, so the canvas grows to 500.
    if (pageList > kPageListMaxHeight) return SplitRows{room - kPageListMaxHeight, kPageListMaxHeight};
    return SplitRows{held, pageList};
}

// Closing hands the row's pixels to the canvas; opening ignores `rows.canvas` and works from the
// client height.
SplitRows TogglePageList(SplitRows rows, int canvasClientHeight) {
    if (rows.pageList >= kPageListMinHeight) return SplitRows{SatAdd(rows.canvas, rows.pageList), 0};
    // A canvas lower than the opened row gives it all it has rather than a negative height.
    const int canvas = SatSub(canvasClientHeight, kPageListOpenHeight);
    return SplitRows{canvas < 0 ? 0 : canvas, kPageListOpenHeight};
}

}  // namespace tessaro::frame
