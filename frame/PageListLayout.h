#pragma once
// The geometry of the page list: one thumbnail per page from left to right on a strip that
// scrolls horizontally, a gap before each thumbnail, an add-page marker beside each, the
// insertion line between two thumbnails, and the hit tests on all of them. Pure arithmetic on
// the pane height, the client width and the page size; the page list (PageListController.h)
// keeps one layout and recomputes it when any of them changes.
//
// "Strip" coordinates are the list's client coordinates plus its horizontal scroll position.
#include <cstdint>

#include "app/Geometry.h"

namespace tessaro::frame {

inline constexpr int kThumbnailGap = 18;        // horizontal space before each thumbnail
inline constexpr int kThumbnailMarginMax = 6;   // space above the thumbnails
inline constexpr int kThumbnailMarginMin = 4;
inline constexpr int kMinThumbnailHeight = 10;
inline constexpr int kMarginShrinkBelow = 150;  // lower panes get a smaller margin
// Below this pane height nothing is rendered or painted (and a list of a document with
// objects collapses).
inline constexpr int kMinPageListPaneHeight = 50;
inline constexpr int kAddMarkerSize = 11;
// A drag must leave the press point by more than this many pixels to move a page.
inline constexpr int kPageDragThreshold = 4;
// Closer than this to the left or right edge, a dragged thumbnail scrolls the strip.
inline constexpr int kAutoScrollEdge = 20;

// Colours of the page list (0x00BBGGRR).
inline constexpr std::int32_t kPageNumberColor = 0x7B0000;
inline constexpr std::int32_t kInsertionLineColor = 0xA5CEFF;
inline constexpr std::int32_t kDragFeedbackColors[3] = {0xFAF7F3, 0xF2EBE5, 0xEADFD7};
inline constexpr std::int32_t kDefaultPageListBackColor = 0xFFFFFF;

struct ThumbnailLayout {
    // False while the page has no size: nothing is laid out.
    bool valid = false;
    int gap = kThumbnailGap;
    int margin = kThumbnailMarginMax;
    // The height the thumbnails are fitted to: the pane less a horizontal scroll bar.
    int bandHeight = 0;
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
    // The zoom a thumbnail is rendered at: thumbnail height / page height.
    float scale = 0.0f;
    int pageCount = 0;
    int stripWidth = 0;
    bool horizontalScrollBar = false;

    friend bool operator==(const ThumbnailLayout&, const ThumbnailLayout&) = default;

    // Thumbnail i and add-page marker n (0: left of the first thumbnail, n + 1: right of
    // thumbnail n), in strip coordinates.
    Rect ThumbnailRect(int page) const;
    Rect AddMarkerRect(int marker) const;
};

// The layout for a pane of `paneHeight` pixels, a client area `clientWidth` wide and a page of
// pageWidth x pageHeight units: the margin shrinks below a 150-pixel pane (to 4 at least), the
// thumbnails fill the pane less the margins (at least 10 pixels high, at least 1 wide); a strip
// at least as wide as the client area takes a horizontal scroll bar of `scrollBarHeight`
// pixels off the height and the layout is made again for what is left.
ThumbnailLayout ComputeThumbnailLayout(int paneHeight, int clientWidth, int pageWidth, int pageHeight,
                                       int pageCount, int scrollBarHeight);

// ---- hit tests (strip coordinates) ------------------------------------------------------------

// The first thumbnail containing the point (right and bottom edges excluded), -1 for none.
int HitTestThumbnailRect(const ThumbnailLayout& layout, Point strip);
// The first add-page marker containing the point, -1 for none.
int HitTestAddMarker(const ThumbnailLayout& layout, Point strip);
// The gap (insertion index 0 .. pageCount) at x: 0 from 0 up to 10 pixels into the first
// thumbnail, n from 10 pixels inside the right edge of thumbnail n - 1 up to the left edge of
// thumbnail n; -1 for none. The y coordinate is not tested.
int HitTestGap(const ThumbnailLayout& layout, int x);

// Client x of the insertion line of gap n at scroll position `scrollX` (never 0: the line
// would be cut in half at the edge).
int InsertionLineX(const ThumbnailLayout& layout, int gap, int scrollX);

// The colour of the current page's frame: `frameColor` unless it is -1, then derived from the
// background: grey 0x808080 for none (-1) or black, otherwise each of red, green and blue 64
// darker (not below 0).
std::int32_t PageListFrameColorFor(std::int32_t backColor, std::int32_t frameColor);

// The page number's size in points on a thumbnail `thumbnailHeight` pixels high.
int PageNumberPoints(int thumbnailHeight);

// Which pop-up a right click opens.
enum class PageListPopup {
    None,
    View,     // in the thumbnails' band, right of the last thumbnail and its gap
    Page,     // on a thumbnail
    Between,  // on a gap (the add-page markers included)
};
// `paneHeight` is the row height (the band is tested against it, as the margins are).
PageListPopup PopupAt(const ThumbnailLayout& layout, int paneHeight, Point strip);

// The scroll position that brings the thumbnail of `page` into a view `clientWidth` wide now at
// `scrollX`: its left edge at the view's left when it lies to the left, its right edge at the
// view's right when it lies to the right (that rule wins for a thumbnail wider than the view);
// `scrollX` when it is in view.
int ScrollToShowThumbnail(const ThumbnailLayout& layout, int page, int scrollX, int clientWidth);

}  // namespace tessaro::frame
