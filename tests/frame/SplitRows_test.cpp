#include "frame/SplitRows.h"

#include <gtest/gtest.h>

#include "frame/VisualStyle.h"

namespace tessaro::frame {
namespace {

TEST(SplitRows, PageListIsCutTo300OrCollapsedBelow50) {
    struct Case {
        SplitRows in;
        std::optional<SplitRows> out;
    };
    const Case cases[] = {
        {{400, 320}, SplitRows{420, 300}},
        {{400, 301}, SplitRows{401, 300}},
        {{400, 300}, std::nullopt},
        {{400, 50}, std::nullopt},
        {{400, 49}, SplitRows{449, 0}},
        {{400, 40}, SplitRows{440, 0}},
        {{400, 1}, SplitRows{401, 0}},
        {{400, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampPageListRow(c.in), c.out) << c.in.canvas << "/" << c.in.pageList;
    }
}

TEST(SplitRows, ToggleCollapsesAnOpenListAndOpensItSixtyHigh) {
    SplitRows rows{400, 120};
    rows = TogglePageList(rows, 400);
    EXPECT_EQ(rows, (SplitRows{520, 0}));
    EXPECT_FALSE(IsPageListOpen(rows));
    rows = TogglePageList(rows, 520);  // the canvas now fills the client height
    EXPECT_EQ(rows, (SplitRows{460, 60}));
    EXPECT_TRUE(IsPageListOpen(rows));
    // A page list lower than 50 counts as closed and opens.
    EXPECT_EQ(TogglePageList({480, 40}, 480), (SplitRows{420, 60}));
    EXPECT_EQ(TogglePageList({480, 50}, 480), (SplitRows{530, 0}));
    // A canvas lower than the opened row never gets a negative height.
    EXPECT_EQ(TogglePageList({30, 0}, 30), (SplitRows{0, 60}));
}

TEST(SplitRows, TheHeldRowKeepsItsHeightWhileTheWindowChanges) {
    struct Case {
        int total;
        SplitHold hold;
        SplitRows rows;
    };
    const Case cases[] = {
        // From the start the canvas keeps its height; the page list gets the rest, up to 300.
        {600, {true, 400}, {400, 200}},
        {900, {true, 400}, {600, 300}},
        {420, {true, 400}, {400, 20}},
        {300, {true, 400}, {300, 0}},  // a window still being placed: nothing is lost
        {0, {true, 400}, {0, 0}},
        // Once the user set the rows, the page list keeps its height.
        {900, {false, 120}, {780, 120}},
        {100, {false, 120}, {0, 100}},
        {900, {false, 0}, {900, 0}},
        {-5, {false, 60}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsForHeight(c.total, c.hold), c.rows) << c.total << (c.hold.canvas ? " canvas " : " list ") << c.hold.height;
}

TEST(SplitRows, MouseMovesCountOnlyAwayFromTheEdges) {
    EXPECT_FALSE(IsInsideSplitterMoveArea(1, 10, 500));
    EXPECT_TRUE(IsInsideSplitterMoveArea(2, 2, 500));
    EXPECT_TRUE(IsInsideSplitterMoveArea(498, 10, 500));
    EXPECT_FALSE(IsInsideSplitterMoveArea(499, 10, 500));
    EXPECT_FALSE(IsInsideSplitterMoveArea(10, 1, 500));
}

TEST(VisualStyle, UnknownLooksKeepTheCurrentOfficeColour) {
    const VisualStyle black = VisualStyleFor(kOffice2007Black, kOffice2007Blue);
    for (int look : {211, 212, 213, 214, 0, 204, 220, -1}) {
        const VisualStyle s = VisualStyleFor(look, kOffice2007Black);
        EXPECT_EQ(s.primary, black.primary) << look;
        EXPECT_EQ(s.art, black.art) << look;
        EXPECT_TRUE(s.smartDocking) << look;
        EXPECT_EQ(OfficeColourAfter(look, kOffice2007Black), kOffice2007Black) << look;
        for (int item = 215; item <= 219; ++item) EXPECT_FALSE(IsLookSelected(item, look));
    }
    EXPECT_EQ(OfficeColourAfter(kOffice2007Aqua, kOffice2007Black), kOffice2007Aqua);
    EXPECT_TRUE(VisualStyleFor(kWindows7Look, kOffice2007Blue).windows7Ribbon);
    EXPECT_FALSE(VisualStyleFor(kOffice2007Silver, kOffice2007Blue).windows7Ribbon);
    EXPECT_TRUE(VisualStyleFor(207, kOffice2007Blue).threeDTabs);
    EXPECT_FALSE(VisualStyleFor(205, kOffice2007Blue).smartDocking);
    EXPECT_TRUE(VisualStyleFor(208, kOffice2007Blue).smartDocking);
    // The four Office colours differ from each other.
    EXPECT_NE(VisualStyleFor(215, 215).primary, VisualStyleFor(216, 215).primary);
    EXPECT_NE(VisualStyleFor(217, 215).primary, VisualStyleFor(218, 215).primary);
}

}  // namespace
}  // namespace tessaro::frame
