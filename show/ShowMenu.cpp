/*
 * Works out in screen pixels where the corner menu, its buttons and the pop-up slide list lie, and
 * answers which of them holds a point. ForScreen anchors the menu to the bottom-right corner, and
 * the lists are stacked upward from the menu's top edge. MakeSlideList builds either a flat list
 * or a list of groups; the index of a group cell is the group number that MakeSubList takes.
 * Nothing is kept between calls, so a new screen size, slide count or current slide needs fresh
 * results.
 */
#include "show/ShowMenu.h"

#include <algorithm>

namespace tessaro::show {
namespace {

// Cell 0 is the topmost and cell n - 1 rests on the menu: with n = 3 the tops lie 90, 60 and 30
// pixels above it. The offset 81 centres the 59-pixel column over the slide-list button.
PaintRect CellRect(const MenuGeometry& menu, int n, int i) {
    const int left = menu.menu.left + 81;
    const int top = menu.menu.top - kListCellHeight * n + kListCellHeight * i;
    return PaintRect{left, top, left + kListCellWidth, top + kListCellHeight};
}

PaintRect ColumnRect(const MenuGeometry& menu, int n) {
    const int left = menu.menu.left + 81;
    return PaintRect{left, menu.menu.top - kListCellHeight * n, left + kListCellWidth, menu.menu.top};
}

}  // namespace

MenuGeometry MenuGeometry::ForScreen(int W, int H) {
    MenuGeometry g;
    g.menu = PaintRect{W - 312, H - 60, W - 10, H - 10};
    for (int i = 0; i < kMenuButtonCount; ++i) {
        const int left = W - 305 + 42 * i, top = H - 54;
        g.buttons[static_cast<std::size_t>(i)] = PaintRect{left, top, left + 39, top + 39};
    }
    return g;
}

int MenuGeometry::ButtonAt(int x, int y) const {
    for (int i = 0; i < kMenuButtonCount; ++i)
        if (Contains(buttons[static_cast<std::size_t>(i)], x, y)) return i;
    return -1;
}

std::string_view ButtonTooltip(int button) {
    switch (button) {
        case kButtonNext: return "次スライド\n(N, Shift + P, →)";
        case kButtonPrevious: return "前スライド\n(P, Shift + N, ←)";
        case kButtonSlideList: return "スライド指定";
        case kButtonPointer: return "指示棒\n(+, -, ↑,↓)";
        case kButtonClear: return "消去\n(RWClick, C, Delete)";
        case kButtonPenColor: return "色変更";
        case kButtonEnd: return "終了\n(ESC)";
        default: return {};
    }
}

int SlideList::CellAt(int x, int y) const {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (Contains(cells[i].rect, x, y)) return static_cast<int>(i);
    return -1;
}

SlideList MakeSlideList(const MenuGeometry& menu, int slideCount, int slideIndex) {
    SlideList list;
    slideCount = std::max(slideCount, 0);
    if (slideCount <= kFlatListMaxSlides) {
        list.kind = SlideListKind::Flat;
        const int n = slideCount;
        for (int i = 0; i < n; ++i) {
            SlideListCell c;
            c.rect = CellRect(menu, n, i);
            // Cells run from the last slide down, so cell i stands for slide index slideCount - 1
            // - i: of 5 slides, cell 0 reads "5" and means index 4.
            c.label = std::to_string(slideCount - i);
            c.highlighted = slideCount - 1 - i == slideIndex;
            list.cells.push_back(std::move(c));
        }
        list.rect = ColumnRect(menu, n);
        return list;
    }
    list.kind = SlideListKind::Groups;
    // Rounds up, so 25 slides give 3 groups, the last labelled 21-25.
    const int n = (slideCount + 9) / 10;
    const int current = slideIndex + 1;
    for (int i = 0; i < n; ++i) {
        const int first = 10 * i + 1;
        const int last = std::min(10 * i + 10, slideCount);
        SlideListCell c;
        c.rect = CellRect(menu, n, i);
        c.label = std::to_string(first) + "-" + std::to_string(last);
        c.highlighted = current >= first && current <= last;
        list.cells.push_back(std::move(c));
    }
    list.rect = ColumnRect(menu, n);
    return list;
}

SlideList MakeSubList(const MenuGeometry& menu, int slideCount, int slideIndex, int group) {
    SlideList list;
    list.kind = SlideListKind::Sub;
    list.groupBase = 10 * group;
    const bool lastGroup = list.groupBase + 10 >= slideCount;
    // The remainder is 0 when the last group is full: 25 slides leave 5 cells for group 2, while
    // 30 leave it 10.
    int n = lastGroup && slideCount % 10 != 0 ? slideCount % 10 : 10;
    // A group past the end (which no group list offers) has no slides.
    if (list.groupBase >= slideCount || group < 0) n = 0;
    for (int i = 0; i < n; ++i) {
        SlideListCell c;
        c.rect = CellRect(menu, n, i);
        c.label = std::to_string(list.groupBase + i + 1);
        c.highlighted = list.groupBase + i == slideIndex;
        list.cells.push_back(std::move(c));
    }
    list.rect = ColumnRect(menu, n);
    return list;
}

}  // namespace tessaro::show
