/*
 * Serves a show from the open document: the slide count is clamped for every caller, and painting
 * passes the page renderer an index and scale.
 */
#include "output/PageSlideSource.h"

#include <algorithm>

namespace tessaro {

int PageSlideSource::SlideCount() const { return std::clamp(doc_.DocumentHeader.PageCount, 0, kMaxPages); }

PaintRect PageSlideSource::SlideBounds(int) const {
    return PaintRect{0, 0, doc_.DocumentHeader.PageWidth, doc_.DocumentHeader.PageHeight};
}

bool PageSlideSource::DrawSlide(int index, Painter& painter, const show::SlideArea& area) {
    // An index beyond the clamped count paints nothing.
    if (index < 0 || index >= SlideCount()) return false;
    // Texts are laid out again for the show's scale.
    if (TextPainter* text = renderer_.Text()) text->ResetLayouts();
    renderer_.DrawPage(painter, OutputRenderParams(index, area.scale, 0xFFFFFF));
    return true;
}

}  // namespace tessaro
