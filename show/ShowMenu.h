#pragma once
// Geometry of what the presenter touches on top of the slides: the corner menu with its seven
// buttons in the bottom-right corner of the screen, and the slide list that pops up above it
// (one cell per slide, or one cell per ten slides with a sub list of the chosen ten).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Painter.h"

namespace tessaro::show {

inline constexpr int kMenuButtonCount = 7;
enum MenuButton : int {
    kButtonNext = 0,
    kButtonPrevious = 1,
    kButtonSlideList = 2,
    kButtonPointer = 3,
    kButtonClear = 4,
    kButtonPenColor = 5,
    kButtonEnd = 6,
};

// The menu bitmap: 302 x 100, the normal look in rows 50..99, the highlighted buttons in rows
// 0..49 (button i's highlight is the 42 x 42 block at x = 42 i + 2).
inline constexpr int kMenuBitmapWidth = 302;
inline constexpr int kMenuBitmapHeight = 100;
inline constexpr int kMenuHighlightBlock = 42;

inline bool Contains(const PaintRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
inline bool IsEmpty(const PaintRect& r) { return r.right <= r.left || r.bottom <= r.top; }
inline PaintRect Inflate(const PaintRect& r, int left, int top, int right, int bottom) {
    return PaintRect{r.left - left, r.top - top, r.right + right, r.bottom + bottom};
}

struct MenuGeometry {
    PaintRect menu;                                  // 302 x 50, 10 pixels from the corner
    std::array<PaintRect, kMenuButtonCount> buttons; // 39 x 39 each, 42 pixels apart

    static MenuGeometry ForScreen(int width, int height);
    // The menu rectangle widened 10 pixels to the right and down: what a change of the menu
    // paints again.
    PaintRect Extended() const { return Inflate(menu, 0, 0, 10, 10); }
    // The first button whose rectangle holds the point, -1 for none.
    int ButtonAt(int x, int y) const;
};

// Balloon text of a button: a title and, after a line break, its keys (UTF-8).
std::string_view ButtonTooltip(int button);

// Slide lists.
enum class SlideListKind {
    None,
    Flat,    // one cell per slide, the last slide at the top (20 slides or fewer)
    Groups,  // one cell per started ten slides, "1-10" at the top
    Sub,     // the slides of one group, the first at the top
};

inline constexpr int kListCellWidth = 59;
inline constexpr int kListCellHeight = 30;
inline constexpr int kFlatListMaxSlides = 20;

struct SlideListCell {
    PaintRect rect;
    std::string label;         // "13" or "11-20"
    bool highlighted = false;  // holds the current slide
};

struct SlideList {
    SlideListKind kind = SlideListKind::None;
    PaintRect rect;  // the column of cells; its bottom touches the menu
    std::vector<SlideListCell> cells;  // from the top
    int groupBase = 0;                 // Sub: the index of the group's first slide

    bool Shown() const { return kind != SlideListKind::None; }
    // The cell under the point, -1 for none.
    int CellAt(int x, int y) const;
    // Where the mouse may move without closing the list: 10 pixels above and to the right of
    // it and 50 below, so the way down to the menu keeps it.
    PaintRect HoverZone() const { return Inflate(rect, 0, 10, 10, 50); }
};

// The list that the slide-list button opens: Flat for at most 20 slides, Groups beyond.
SlideList MakeSlideList(const MenuGeometry& menu, int slideCount, int slideIndex);
// The sub list of group g (slides 10 g + 1 .. 10 g + 10, the last group as far as it goes).
SlideList MakeSubList(const MenuGeometry& menu, int slideCount, int slideIndex, int group);

}  // namespace tessaro::show
