// Corner menu and slide-list geometry, the slide area, and the hint popup.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "show/HintPopup.h"
#include "show/ShowMenu.h"
#include "show/SlideLayout.h"

namespace tessaro::show {
namespace {

using ::testing::ElementsAre;

// Labels come in cell order, so a comparison also checks how the cells are sorted.
std::vector<std::string> Labels(const SlideList& list) {
    std::vector<std::string> out;
    for (const SlideListCell& c : list.cells) out.push_back(c.label);
    return out;
}

// The menu ends at 1288 + 302 = 1590 and 940 + 50 = 990, 10 pixels short of the screen on both
// sides. Extended() closes that gap on the right, up to 1600.
TEST(MenuGeometry, SitsInTheBottomRightCorner) {
    const MenuGeometry g = MenuGeometry::ForScreen(1600, 1000);
    EXPECT_EQ(g.menu.left, 1288);
    EXPECT_EQ(g.menu.top, 940);
    EXPECT_EQ(g.menu.Width(), 302);
    EXPECT_EQ(g.menu.Height(), 50);
    EXPECT_EQ(g.buttons[0].left, 1295);
    // Buttons are 42 pixels apart and 39 wide, which leaves gaps of 3: button 0 covers 1295 to
    // 1333 and the next starts at 1337.
    EXPECT_EQ(g.buttons[6].left, 1295 + 6 * 42);
    EXPECT_EQ(g.buttons[3].top, 946);
    EXPECT_EQ(g.buttons[3].Width(), 39);
    // Between two buttons lies no button.
    EXPECT_EQ(g.ButtonAt(1295 + 40, 960), -1);
    EXPECT_EQ(g.ButtonAt(1295 + 42, 960), kButtonPrevious);
    EXPECT_EQ(g.Extended().right, 1600);
    EXPECT_EQ(ButtonTooltip(kButtonEnd), "終了\n(ESC)");
}

TEST(SlideList, TwentySlidesOrFewerGiveOneCellPerSlideWithTheLastOnTop) {
    const MenuGeometry g = MenuGeometry::ForScreen(800, 600);
    // The current slide is passed counting from 0, while labels count from 1.
    const SlideList list = MakeSlideList(g, 20, 4);
    EXPECT_EQ(list.kind, SlideListKind::Flat);
    // The checks below index into the cells, so a wrong count has to stop the test here.
    ASSERT_EQ(list.cells.size(), 20u);
    EXPECT_EQ(list.cells.front().label, "20");
    EXPECT_EQ(list.cells.back().label, "1");
    // Cells run from the last slide down, so cell 15 of 20 carries the label 20 - 15 = 5.
    EXPECT_TRUE(list.cells[15].highlighted);  // slide 5 is current
    // The list stands on the menu: slide 1, the last cell, touches the menu's top edge.
    EXPECT_EQ(list.cells.back().rect.bottom, g.menu.top);
    EXPECT_EQ(list.rect.left, g.menu.left + 81);
    EXPECT_EQ(list.rect.Height(), 20 * 30);
}

TEST(SlideList, MoreThanTwentySlidesGiveGroupsOfTenAndSubLists) {
    const MenuGeometry g = MenuGeometry::ForScreen(800, 600);
    struct Case {
        int slides;
        std::vector<std::string> groups;
        int lastSubCells;
    };
    const Case cases[] = {
        {21, {"1-10", "11-20", "21-21"}, 1},
        {25, {"1-10", "11-20", "21-25"}, 5},
        {30, {"1-10", "11-20", "21-30"}, 10},
        {100, {"1-10", "11-20", "21-30", "31-40", "41-50", "51-60", "61-70", "71-80", "81-90", "91-100"}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slides);
        const SlideList groups = MakeSlideList(g, c.slides, 0);
        EXPECT_EQ(groups.kind, SlideListKind::Groups);
        EXPECT_EQ(Labels(groups), c.groups);
        const int last = static_cast<int>(c.groups.size()) - 1;
        // The last group is the one that can be short: with 25 slides it starts at 21 and holds 5
        // cells.
        const SlideList sub = MakeSubList(g, c.slides, 0, last);
        EXPECT_EQ(sub.cells.size(), static_cast<std::size_t>(c.lastSubCells));
        EXPECT_EQ(sub.cells.back().rect.bottom, g.menu.top);
    }
    const SlideList sub = MakeSubList(g, 25, 12, 1);
    // Unlike the flat list, a sub-list ascends, so its highest slide is the one next to the menu.
    EXPECT_THAT(Labels(sub), ElementsAre("11", "12", "13", "14", "15", "16", "17", "18", "19", "20"));
    // Index 12 is slide 13, and 12 - groupBase 10 gives cell 2.
    EXPECT_TRUE(sub.cells[2].highlighted);
    EXPECT_EQ(sub.groupBase, 10);
    // The group holding the current slide (slide 13) is marked.
    EXPECT_TRUE(MakeSlideList(g, 25, 12).cells[1].highlighted);
}

TEST(SlideList, HoverZoneReachesDownToTheMenu) {
    const MenuGeometry g = MenuGeometry::ForScreen(800, 600);
    const SlideList list = MakeSlideList(g, 3, 0);
    const PaintRect zone = list.HoverZone();
    EXPECT_EQ(zone.top, list.rect.top - 10);
    EXPECT_EQ(zone.right, list.rect.right + 10);
    // The extra 50 pixels below equal the menu's height in the first test, so the mouse can travel
    // between list and menu without leaving the zone.
    EXPECT_EQ(zone.bottom, list.rect.bottom + 50);
    // Cells are 30 high, so an offset of 35 falls in the second one. The next check lies inside
    // the hover zone but below the last cell, and hits none.
    EXPECT_EQ(list.CellAt(list.rect.left + 5, list.rect.top + 35), 1);
    EXPECT_EQ(list.CellAt(list.rect.left + 5, list.rect.bottom + 5), -1);
}

TEST(SlideArea, SmallPagesStayUnscaledOnlyWhenSmallerInBothDirections) {
    struct Case {
        int pw, ph;
        bool noMagnify;
        double scale;
        PaintRect rect;
    };
    // The 2000 x 1000 page gets the smaller of 1600/2000 and 1000/1000, 0.8, so it is 800 high and
    // starts at (1000 - 800) / 2 = 100. The empty page comes out as a 1 x 1 page would: scale
    // 1000, a square of 1000, left edge at 300.
    const Case cases[] = {
        {800, 600, true, 1.0, {400, 200, 1200, 800}},                 // 1:1, centred
        {1600, 600, true, 1.0, {0, 200, 1600, 800}},                  // same width: scaled, fills it
        {2000, 1000, false, 0.8f, {0, 100, 1600, 900}},               // wider: fills the width
        {1000, 1000, false, 1.0, {300, 0, 1300, 1000}},               // taller: fills the height
        {0, 0, false, 1000.0, {300, 0, 1300, 1000}},                  // an empty page: no division by 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pw << "x" << c.ph);
        const SlideArea a = ComputeSlideArea(c.pw, c.ph, 1600, 1000, c.noMagnify);
        // Both sides are narrowed to float because 0.8f widened to double is not 0.8.
        EXPECT_FLOAT_EQ(static_cast<float>(a.scale), static_cast<float>(c.scale));
        EXPECT_EQ(a.rect.left, c.rect.left);
        EXPECT_EQ(a.rect.top, c.rect.top);
        EXPECT_EQ(a.rect.right, c.rect.right);
        EXPECT_EQ(a.rect.bottom, c.rect.bottom);
    }
}

TEST(HintPopup, OpensAtTheMouseEvenNearTheEdgeAndClosesOnClickOrTimer) {
    // The popup is given no screen size, so it cannot move itself inward: its bottom lies at 995 +
    // 28 = 1023.
    HintPopup near(1590, 995);
    EXPECT_EQ(near.Rect().left, 1590);
    EXPECT_EQ(near.Rect().top, 995);
    EXPECT_EQ(near.Rect().Height(), 28);

    HintPopup clicked(10, 10);
    EXPECT_FALSE(clicked.Closed());
    // A timer with another id must not close it.
    clicked.OnTimer(1);
    EXPECT_FALSE(clicked.Closed());
    clicked.OnLeftDown();
    EXPECT_TRUE(clicked.Closed());
    HintPopup timed(10, 10);
    timed.OnTimer(kHintTimerId);
    EXPECT_TRUE(timed.Closed());
    HintPopup released(10, 10);
    released.OnRightUp();
    EXPECT_TRUE(released.Closed());
}

TEST(HintPopup, ShowsYellowTextOnDarkBlue) {
    const HintPopup popup(0, 0);
    const ImageSurface img = popup.Render();
    ASSERT_TRUE(img.IsValid());
    // Blue sits in the highest of the three colour bytes here, so 0x9C0000 is dark blue and
    // 0x00FFFF, full red and green, is yellow.
    EXPECT_EQ(img.GetPixel(1, 1), 0x9C0000u);
    int yellow = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) yellow += img.GetPixel(x, y) == 0x00FFFFu;
    // Just pixels of the exact text colour count, so the bound is a loose sign that text was drawn
    // at all.
    EXPECT_GT(yellow, 100);
    EXPECT_LT(HintLook::Player().opacity, 1.0);
}

}  // namespace
}  // namespace tessaro::show
