// The page list's geometry: thumbnail size and margin for a pane, the horizontal scroll bar,
// the frame colour of the current page, and the hit tests of thumbnails, markers, gaps and the
// pop-up a right click opens.
#include "frame/PageListLayout.h"

#include <gtest/gtest.h>

namespace tessaro::frame {
namespace {

TEST(PageListLayout, MarginAndThumbnailHeightFollowThePane) {
    struct Case {
        int pane;
        int margin;
        int height;
        int width;
    };
    // Page 1000 x 1000, three pages in a wide window: no scroll bar. The width is the float
    // scale times the page width, truncated: 0.138f x 1000 lies just below 138.
    for (const Case c : {Case{100, 4, 92, 92}, Case{150, 6, 138, 137}, Case{300, 6, 288, 287}, Case{140, 5, 130, 129},
                         Case{50, 4, 42, 41}, Case{15, 4, 10, 9}}) {
        const ThumbnailLayout l = ComputeThumbnailLayout(c.pane, 2000, 1000, 1000, 3, 15);
        ASSERT_TRUE(l.valid);
        EXPECT_FALSE(l.horizontalScrollBar) << c.pane;
        EXPECT_EQ(l.margin, c.margin) << c.pane;
        EXPECT_EQ(l.thumbnailHeight, c.height) << c.pane;
        EXPECT_FLOAT_EQ(l.scale, c.height / 1000.0f) << c.pane;
        EXPECT_EQ(l.thumbnailWidth, c.width) << c.pane;
        EXPECT_EQ(l.stripWidth, (c.width + 18) * 3 + 18) << c.pane;
    }
}

TEST(PageListLayout, AStripWiderThanTheWindowTakesTheScrollBarOffTheHeight) {
    // 100 pages of 200 x 100 in a pane of 200: thumbnails 188 high without the bar, 173 with it.
    const ThumbnailLayout l = ComputeThumbnailLayout(200, 800, 200, 100, 100, 15);
    EXPECT_TRUE(l.horizontalScrollBar);
    // A collapsed or too low row has no room for a scroll bar.
    EXPECT_FALSE(ComputeThumbnailLayout(0, 800, 200, 100, 100, 15).horizontalScrollBar);
    EXPECT_FALSE(ComputeThumbnailLayout(49, 800, 200, 100, 100, 15).horizontalScrollBar);
    EXPECT_TRUE(ComputeThumbnailLayout(50, 800, 200, 100, 100, 15).horizontalScrollBar);
    EXPECT_EQ(l.bandHeight, 185);
    EXPECT_EQ(l.margin, 6);
    EXPECT_EQ(l.thumbnailHeight, 173);
    EXPECT_EQ(l.thumbnailWidth, 346);
    EXPECT_EQ(l.stripWidth, (346 + 18) * 100 + 18);
    // The margin shrinks again below 150: a pane of 155 with a 15-pixel bar leaves 140.
    const ThumbnailLayout small = ComputeThumbnailLayout(155, 100, 1000, 1000, 3, 15);
    EXPECT_TRUE(small.horizontalScrollBar);
    EXPECT_EQ(small.margin, 5);
    EXPECT_EQ(small.thumbnailHeight, 130);
}

TEST(PageListLayout, DegeneratePagesAreGuarded) {
    EXPECT_FALSE(ComputeThumbnailLayout(100, 800, 0, 1000, 3, 15).valid);
    EXPECT_FALSE(ComputeThumbnailLayout(100, 800, 1000, 0, 3, 15).valid);
    // A page 100,000 times taller than wide still gets a thumbnail one pixel wide, and the hit
    // tests find it.
    const ThumbnailLayout l = ComputeThumbnailLayout(100, 800, 1, 100000, 2, 15);
    ASSERT_TRUE(l.valid);
    EXPECT_EQ(l.thumbnailWidth, 1);
    EXPECT_EQ(HitTestThumbnailRect(l, {18, 50}), 0);
    EXPECT_EQ(HitTestThumbnailRect(l, {37, 50}), 1);
}

TEST(PageListLayout, FrameColourOfTheCurrentPage) {
    EXPECT_EQ(PageListFrameColorFor(0xFFFFFF, -1), 0xBFBFBF);
    EXPECT_EQ(PageListFrameColorFor(0x000000, -1), 0x808080);
    EXPECT_EQ(PageListFrameColorFor(-1, -1), 0x808080);
    EXPECT_EQ(PageListFrameColorFor(0x20F080, -1), 0x00B040);  // each channel 64 darker, not below 0
    EXPECT_EQ(PageListFrameColorFor(0xFFFFFF, 0x0000FF), 0x0000FF);
}

TEST(PageListLayout, HitTestsOfThumbnailsMarkersAndGaps) {
    // Thumbnails 92 x 92 at x = 18, 128, 238 (strip), y = 4..96.
    const ThumbnailLayout l = ComputeThumbnailLayout(100, 2000, 1000, 1000, 3, 15);
    EXPECT_EQ(l.ThumbnailRect(1), (Rect{128, 4, 220, 96}));
    struct Case {
        Point p;
        int thumbnail;
        int marker;
    };
    for (const Case c : {Case{{18, 4}, 0, -1}, Case{{109, 95}, 0, -1}, Case{{110, 50}, -1, -1}, Case{{18, 96}, -1, -1},
                         Case{{128, 50}, 1, -1}, Case{{5, 4}, -1, 0}, Case{{15, 14}, -1, 0}, Case{{16, 14}, -1, -1},
                         Case{{114, 10}, -1, 1}, Case{{334, 4}, -1, 3}, Case{{333, 4}, -1, -1}}) {
        EXPECT_EQ(HitTestThumbnailRect(l, c.p), c.thumbnail) << c.p.x << "," << c.p.y;
        EXPECT_EQ(HitTestAddMarker(l, c.p), c.marker) << c.p.x << "," << c.p.y;
    }
    // Gap 0 runs from 0 to gap + 9, into the first thumbnail; gap n from 10 pixels inside the
    // right edge of thumbnail n - 1 to the left edge of thumbnail n.
    struct Gap {
        int x;
        int gap;
    };
    for (const Gap g : {Gap{-1, -1}, Gap{0, 0}, Gap{27, 0}, Gap{28, -1}, Gap{100, -1}, Gap{101, 1}, Gap{127, 1},
                        Gap{128, -1}, Gap{320, -1}, Gap{321, 3}, Gap{347, 3}, Gap{348, -1}}) {
        EXPECT_EQ(HitTestGap(l, g.x), g.gap) << g.x;
    }
    EXPECT_EQ(InsertionLineX(l, 1, 0), 119);
    EXPECT_EQ(InsertionLineX(l, 1, 119), 1);  // never at 0, where half the line is lost
}

TEST(PageListLayout, RightClickPopups) {
    const ThumbnailLayout l = ComputeThumbnailLayout(100, 2000, 1000, 1000, 3, 15);
    struct Case {
        Point p;
        PageListPopup popup;
    };
    for (const Case c : {Case{{50, 50}, PageListPopup::Page}, Case{{105, 50}, PageListPopup::Page},
                         Case{{115, 50}, PageListPopup::Between}, Case{{5, 10}, PageListPopup::Between},
                         Case{{340, 50}, PageListPopup::Between}, Case{{348, 50}, PageListPopup::View},
                         Case{{900, 96}, PageListPopup::View}, Case{{900, 97}, PageListPopup::None},
                         Case{{900, 3}, PageListPopup::None}, Case{{60, 98}, PageListPopup::None}}) {
        EXPECT_EQ(PopupAt(l, 100, c.p), c.popup) << c.p.x << "," << c.p.y;
    }
}

TEST(PageListLayout, TheCurrentThumbnailIsScrolledIntoView) {
    // 100 thumbnails 92 wide, a view 500 wide.
    const ThumbnailLayout l = ComputeThumbnailLayout(100, 500, 1000, 1000, 100, 0);
    EXPECT_EQ(ScrollToShowThumbnail(l, 2, 0, 500), 0);          // in view
    EXPECT_EQ(ScrollToShowThumbnail(l, 99, 0, 500), 11000 - 500);  // far right: its right edge at the view's
    EXPECT_EQ(ScrollToShowThumbnail(l, 0, 5000, 500), 18);      // to the left: its left edge at the view's
}

}  // namespace
}  // namespace tessaro::frame
