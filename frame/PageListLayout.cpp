/*
 * Works out where page thumbnails sit on a horizontal strip and turns points back into pages,
 * markers and gaps. ComputeThumbnailLayout comes first and fills a ThumbnailLayout; the other
 * functions read it and change nothing. The thumbnail and marker hit tests and the scrolling take
 * their edges from ThumbnailRect, so they agree on them. Positions along the strip are computed in
 * 64 bits and clamped, so a long strip saturates instead of wrapping.
 */
#include "frame/PageListLayout.h"

#include <algorithm>

namespace tessaro::frame {
namespace {

int ShrinkMargin(int margin, int height) {
    // One pixel goes for each full 10 pixels below 150: a margin of 6 becomes 5 at height 140, and
    // 4, the floor, from 130 down.
    if (height < kMarginShrinkBelow) margin -= (kMarginShrinkBelow - height) / 10;
    return std::max(margin, kThumbnailMarginMin);
}

// Thumbnail size, scale and strip width for a band `height` high.
void FitThumbnails(ThumbnailLayout& l, int height, int pageWidth, int pageHeight) {
    // Reads `margin` and `pageCount`, so both must be set before the call. Height 100 with margin
    // 4 gives 92 pixels; a 1280 x 720 page is then 163 wide, and three pages take (163 + 18) * 3 +
    // 18 = 561.
    l.bandHeight = height;
    l.thumbnailHeight = std::max(SatSub(height, 2 * l.margin), kMinThumbnailHeight);
    l.scale = static_cast<float>(l.thumbnailHeight) / static_cast<float>(pageHeight);
    // A very tall, narrow page still gets a thumbnail one pixel wide: the strip, the hit tests
    // and the renderer all divide by or step over this width.
    l.thumbnailWidth = std::max(TruncToInt(static_cast<double>(l.scale) * pageWidth), 1);
    const std::int64_t strip = (static_cast<std::int64_t>(l.thumbnailWidth) + l.gap) * l.pageCount + l.gap;
    l.stripWidth = ClampToInt(strip);
}

}  // namespace

Rect ThumbnailLayout::ThumbnailRect(int page) const {
    const int left = ClampToInt(gap + static_cast<std::int64_t>(page) * (static_cast<std::int64_t>(thumbnailWidth) + gap));
    return {left, margin, SatAdd(left, thumbnailWidth), SatAdd(margin, thumbnailHeight)};
}

Rect ThumbnailLayout::AddMarkerRect(int marker) const {
    if (marker <= 0) {
        // Marker 0 has no thumbnail on its left, so it is placed back from the first one: with a
        // gap of 18 it spans x 5 to 16.
        const Rect first = ThumbnailRect(0);
        return {first.left - 13, first.top, first.left - 2, first.top + kAddMarkerSize};
    }
    const Rect t = ThumbnailRect(marker - 1);
    return {SatAdd(t.right, 4), t.top, SatAdd(t.right, 4 + kAddMarkerSize), t.top + kAddMarkerSize};
}

ThumbnailLayout ComputeThumbnailLayout(int paneHeight, int clientWidth, int pageWidth, int pageHeight, int pageCount,
                                       int scrollBarHeight) {
    ThumbnailLayout l;
    l.pageCount = std::max(pageCount, 0);
    if (pageWidth <= 0 || pageHeight <= 0) return l;
    l.valid = true;
    int h = std::max(paneHeight, 0);
    l.margin = ShrinkMargin(kThumbnailMarginMax, h);
    FitThumbnails(l, h, pageWidth, pageHeight);
    // A row too low to show thumbnails shows no scroll bar either: there is no room for one.
    if (l.stripWidth >= clientWidth && paneHeight >= kMinPageListPaneHeight) {
        // The bar is decided once: it stays even if the smaller second fit would no longer need
        // it. The margin shrinks again from its already reduced value.
        l.horizontalScrollBar = true;
        h = std::max(SatSub(h, std::max(scrollBarHeight, 0)), 0);
        l.margin = ShrinkMargin(l.margin, h);
        FitThumbnails(l, h, pageWidth, pageHeight);
    }
    return l;
}

int HitTestThumbnailRect(const ThumbnailLayout& l, Point p) {
    if (!l.valid) return -1;
    for (int i = 0; i < l.pageCount; ++i) {
        const Rect r = l.ThumbnailRect(i);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
        if (r.left > p.x) break;  // the thumbnails run left to right
    }
    return -1;
}

int HitTestAddMarker(const ThumbnailLayout& l, Point p) {
    if (!l.valid || l.pageCount < 1) return -1;
    for (int n = 0; n <= l.pageCount; ++n) {
        const Rect r = l.AddMarkerRect(n);
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return n;
    }
    return -1;
}

int HitTestGap(const ThumbnailLayout& l, int x) {
    if (!l.valid) return -1;
    const std::int64_t w = l.thumbnailWidth, g = l.gap;
    // With width 100 and gap 18, gap 0 covers 0 to 27 and gap 1 covers 109 to 135. On very narrow
    // thumbnails the zones overlap and the lowest index wins.
    if (x >= 0 && x < g + 10) return 0;
    for (int n = 1; n <= l.pageCount; ++n) {
        const std::int64_t base = (n - 1) * (w + g);
        if (base + g + w - 10 < x && x < base + w + 2 * g) return n;
    }
    return -1;
}

int InsertionLineX(const ThumbnailLayout& l, int gap, int scrollX) {
    const std::int64_t x = static_cast<std::int64_t>(gap) * (static_cast<std::int64_t>(l.thumbnailWidth) + l.gap) +
                           l.gap / 2 - scrollX;
    return x == 0 ? 1 : ClampToInt(x);
}

std::int32_t PageListFrameColorFor(std::int32_t backColor, std::int32_t frameColor) {
    if (frameColor != -1) return frameColor;
    if (backColor == -1 || backColor == 0) return 0x808080;
    // A channel is clamped at 0 before it is shifted back, so it cannot borrow from its neighbour:
    // 0xFFFFFF becomes 0xBFBFBF.
    const auto darker = [](std::int32_t c, int shift) { return std::max(((c >> shift) & 0xFF) - 64, 0) << shift; };
    return darker(backColor, 0) | darker(backColor, 8) | darker(backColor, 16);
}

int PageNumberPoints(int thumbnailHeight) { return std::max(thumbnailHeight / 20, 5); }

PageListPopup PopupAt(const ThumbnailLayout& l, int paneHeight, Point p) {
    if (!l.valid || l.pageCount < 1) return PageListPopup::None;
    if (HitTestThumbnailRect(l, p) >= 0) return PageListPopup::Page;
    // Gap zones reach 10 pixels into the thumbnails and ignore y, so the thumbnail test has to
    // come first.
    if (HitTestGap(l, p.x) >= 0) return PageListPopup::Between;
    const Rect last = l.ThumbnailRect(l.pageCount - 1);
    if (p.y >= l.margin && p.y <= paneHeight - l.margin && p.x >= last.right) return PageListPopup::View;
    return PageListPopup::None;
}

int ScrollToShowThumbnail(const ThumbnailLayout& l, int page, int scrollX, int clientWidth) {
    if (!l.valid || page < 0 || page >= l.pageCount) return scrollX;
    const Rect r = l.ThumbnailRect(page);
    // A right edge at 354 in a view 300 wide scrolls to 54.
    if (r.right > SatAdd(scrollX, clientWidth)) return std::max(SatSub(r.right, clientWidth), 0);
    if (r.left < scrollX) return r.left;
    return scrollX;
}

}  // namespace tessaro::frame
