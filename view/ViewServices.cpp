/*
 * Helpers around the canvas controller that keep no state of their own and take the page list as a
 * pointer that may be null. After an edit the canvas is redrawn first and the thumbnails are
 * rendered afterwards. The drag helpers turn a canvas point into a page list point before asking
 * about thumbnails, while the colour picker goes from zoomed page coordinates to the client pixel
 * of the composed frame.
 */
#include "view/ViewServices.h"

#include <algorithm>

#include "app/MathSub.h"

namespace tessaro {

void RefreshAfterEdit(CanvasController& view, PageThumbnails* pageList) {
    view.Redraw();
    view.MarkModified();
    // The canvas is already redrawn and marked here, so a null or collapsed page list skips only
    // the thumbnails.
    if (pageList == nullptr || pageList->PaneHeight() < kMinThumbnailPaneHeight) return;
    DocumentData& doc = view.Document();
    const DocumentHeader& h = doc.DocumentHeader;
    // The header's page count is clamped first and then limited to the thumbnails that exist, so
    // the loop stays inside both.
    const int pages = std::min({std::clamp(h.PageCount, 0, kMaxPages), pageList->ThumbnailCount()});
    const double scale = pageList->ThumbnailScale();
    for (int i = 0; i < pages; ++i) {
        ImageSurface* surface = pageList->ThumbnailSurface(i);
        if (surface == nullptr || !surface->IsValid()) continue;
        Painter p(*surface);
        view.Renderer().DrawPage(p, OutputRenderParams(i, scale, h.PageColor));
        p.Flush();
    }
    pageList->RedrawNow();
}

bool TrackOverPageList(PageThumbnails* pageList, Point canvasClient) {
    if (pageList == nullptr) return false;
    const std::optional<Point> p = pageList->ListPointFromCanvas(canvasClient);
    return p && pageList->TrackPageUnderCursor(*p);
}

// The place is cut to whole page units before zooming: fx 0.5 on a 1001-unit page gives 500, and
// at zoom 2 the result is 1000, not 1001.
std::optional<Point> DropPointOnThumbnail(PageThumbnails* pageList, const DocumentHeader& header, double zoom,
                                          Point canvasClient) {
    if (pageList == nullptr) return std::nullopt;
    const std::optional<Point> p = pageList->ListPointFromCanvas(canvasClient);
    if (!p) return std::nullopt;
    const ThumbnailHit hit = pageList->HitTestThumbnail(*p);
    if (hit.page < 0) return std::nullopt;
    const int x = TruncToInt(static_cast<double>(hit.fx) * header.PageWidth);
    const int y = TruncToInt(static_cast<double>(hit.fy) * header.PageHeight);
    return Point{TruncToInt(x * zoom), TruncToInt(y * zoom)};
}

std::optional<PickedColor> PickImageColorAt(CanvasController& view, int x, int y) {
    DocumentData& doc = view.Document();
    const DocumentHeader& h = doc.DocumentHeader;
    const int n = doc.ObjectsInUse();
    for (int i = n - 1; i >= 0; --i) {
        const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (r.Page != h.CurrentPage || !r.IsNode() || !r.Picture || i != h.FocusedObject) continue;
        // The corners form two pairs of opposite sides and the point has to pass the test for
        // both, which also suits a box that is not upright.
        const auto& b = view.Work()[static_cast<std::size_t>(i)].BoxCorners[kTargetCanvas];
        const Point p{x, y};
        if (!CMathSub::PointBetweenLines(p, b[0], b[1], b[2], b[3]) ||
            !CMathSub::PointBetweenLines(p, b[1], b[2], b[3], b[0]))
            continue;
        // The frame is read in client pixels, so the scroll position has to come off first.
        const Point c = ZoomedToClient(view, x, y);
        const ColorRef colour = view.ComposedFrame().GetPixel(c.x, c.y);
        if (colour == kColorRefNone) return std::nullopt;  // outside the window
        return PickedColor{i, colour & 0xFFFFFF};
    }
    return std::nullopt;
}

Point ZoomedToClient(const CanvasController& view, int x, int y) {
    const Point s = view.ScrollPosition();
    return {SatSub(x, s.x), SatSub(y, s.y)};
}

bool IsSingleArcSelection(const DocumentData& doc, const ObjectWorkArray& work) {
    const int n = std::min(doc.ObjectsInUse(), static_cast<int>(work.size()));
    int seen = 0;
    bool arc = false;
    for (int i = 0; i < n; ++i) {
        const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (r.Page != doc.DocumentHeader.CurrentPage || work[static_cast<std::size_t>(i)].Selected == 0) continue;
        // A node or a second selected object settles the answer at once. A lone object that is
        // neither node nor arc leaves arc false and fails at the end.
        if (r.IsNode() || ++seen > 1) return false;
        arc = r.IsArc();
    }
    return seen == 1 && arc;
}

}  // namespace tessaro
