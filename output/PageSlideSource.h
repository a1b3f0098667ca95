#pragma once
// The editor's slides: the pages of the open document, drawn by the page renderer for an
// output (no grid, handles or markers) at the show's scale with a white page frame. The
// document itself is not touched: page, zoom and frame colour are parameters of each paint.
#include "app/DocumentData.h"
#include "show/ShowEngine.h"
#include "view/DrawPage.h"

namespace tessaro {

class PageSlideSource : public show::SlideSource {
public:
    PageSlideSource(DocumentData& doc, PageRenderer& renderer) : doc_(doc), renderer_(renderer) {}

    // PageCount, held to 0..100 so a damaged count never reaches past the per-page arrays.
    int SlideCount() const override;
    // The page size.
    PaintRect SlideBounds(int index) const override;
    bool DrawSlide(int index, Painter& painter, const show::SlideArea& area) override;

private:
    DocumentData& doc_;
    PageRenderer& renderer_;
};

}  // namespace tessaro
