#pragma once
// The rules of the splitter between the canvas (row 0) and the page list (row 1): the page
// list is either collapsed (0 pixels) or between 50 and 300 pixels high, and a double click or
// command 410 opens or collapses it.
#include <optional>

namespace tessaro::frame {

inline constexpr int kPageListMinHeight = 50;   // lower than this collapses the row
inline constexpr int kPageListMaxHeight = 300;  // higher than this is cut back
inline constexpr int kPageListOpenHeight = 60;  // height when opened by a toggle
inline constexpr int kDefaultCanvasRowHeight = 400;  // `Last`/`cyCur` when never saved

struct SplitRows {
    int canvas = 0;    // h0: row 0, the canvas
    int pageList = 0;  // h1: row 1, the page list
    friend constexpr bool operator==(const SplitRows&, const SplitRows&) = default;
};

// Which row keeps its height when the splitter becomes higher or lower. From the start the
// canvas keeps the height it had at the last exit (`Last`/`cyCur`), whatever sizes the window
// passes through while it is placed and decorated; once the user has set the rows (dragged
// the bar, opened or closed the page list), the page list keeps its height and the canvas
// takes what the window gains or loses.
struct SplitHold {
    bool canvas = true;  // true: row 0 keeps `height`; false: row 1 does
    int height = kDefaultCanvasRowHeight;
    friend constexpr bool operator==(const SplitHold&, const SplitHold&) = default;
};

// The rows of a splitter whose two rows share `total` pixels (the bar left out). The held row
// gets its height as far as the total allows; a page list beside a held canvas gets the rest,
// but no more than 300 pixels.
SplitRows RowsForHeight(int total, SplitHold hold);

// After the user moved the split bar: a page list higher than 300 pixels is cut to 300 and one
// lower than 50 collapses, the canvas taking the difference. nullopt when the rows are fine.
std::optional<SplitRows> ClampPageListRow(SplitRows rows);

// Double click on the splitter, or command 410: an open page list (50 pixels or more) collapses;
// otherwise it opens 60 pixels high under a canvas of `canvasClientHeight` - 60.
SplitRows TogglePageList(SplitRows rows, int canvasClientHeight);

// The menu item of command 410 is checked while the page list is open.
constexpr bool IsPageListOpen(SplitRows rows) { return rows.pageList >= kPageListMinHeight; }

// A mouse move over the splitter is looked at only inside it, away from its outer edges.
constexpr bool IsInsideSplitterMoveArea(int x, int y, int canvasClientWidth) {
    return x > 1 && x <= canvasClientWidth - 2 && y > 1;
}

// The tool tip shown over the split bar while the page list is collapsed (and, with the
// operation guide on, the status bar's information text).
inline constexpr const char* kCollapsedPageListHint =
    "【ページ一覧エリア】\n上方へドラッグ＆ドロップするか、Ｗクリックすると\nページ一覧エリアを表示します";

}  // namespace tessaro::frame
