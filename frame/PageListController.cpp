/*
 * Turns a document's pages into a scrollable strip of pictures and turns mouse input on that strip
 * into page changes, page moves and added pages. Size and document changes run through Relayout,
 * which computes the layout, clamps the scroll position and marks the pictures as outdated; Paint
 * later starts them afresh and renders the ones in view. Methods here mostly set state and ask the
 * host for a repaint, so Paint is where the strip, insertion line and drag outline get drawn. Hit
 * tests work in strip coordinates, while the insertion line, drag outline and stored clicks are in
 * client pixels. Page changes must end open editors before the current page number is written.
 */
#include "frame/PageListController.h"

#include <algorithm>
#include <cmath>

#include "app/CZ90417App.h"
#include "app/Utility.h"
#include "frame/PageOperations.h"
#include "view/DrawPage.h"
#include "view/EditorCore.h"
#include "view/InPlaceEditing.h"
#include "view/TableEditing.h"

namespace tessaro::frame {
namespace {

constexpr const char* kHintRightClick = "右クリックすると操作メニューを表示します";
constexpr const char* kHintDrag = "ドラッグ＆ドロップして、ページの順序を変更することができます";
// First half of a sentence: DrawPageDragFeedback appends either kHintToFirst or a text with the
// page number.
constexpr const char* kHintDragging = "ドラッグ中のページを";
constexpr const char* kHintToFirst = "最初のページにします";
constexpr const char* kTooltipAddPage = "ページ追加";

// A rectangle narrower than twice `by` comes out with right below left; the feedback tests (right
// > left) then treat it as nothing to draw.
Rect Shrunk(const Rect& r, int by) { return {SatAdd(r.left, by), SatAdd(r.top, by), SatSub(r.right, by), SatSub(r.bottom, by)}; }

PaintRect ToPaint(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The subtraction is done in double, so far-apart points cannot overflow an int. The fraction is
// cut off: offsets of 3 and 4 give 5, offsets of 2 and 2 give 2 (from 2.83).
int IntegerDistance(Point a, Point b) {
    return TruncToInt(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

}  // namespace

// The core is held by reference and used again in the destructor, so it must outlive this object.
// The host may be null, hence the tests before each call to it.
PageListController::PageListController(EditorCore& core, PageListHost* host) : core_(core), host_(host) {
    core_.App().Changes.Subscribe(this);
}

PageListController::~PageListController() { core_.App().Changes.Unsubscribe(this); }

// ---- size, layout and scrolling -----------------------------------------------------------

void PageListController::SetSize(int clientWidth, int clientHeight, int rowHeight) {
    // Negative sizes count as 0. An unchanged size returns before Relayout, so repeated size
    // events neither restart the settle timer nor outdate the pictures.
    const Size client{std::max(clientWidth, 0), std::max(clientHeight, 0)};
    const int row = std::max(rowHeight, 0);
    if (client == client_ && row == paneHeight_) return;
    client_ = client;
    paneHeight_ = row;
    Relayout(true);
}

// The outdated flag was already set by Relayout; clearing resizing_ merely lets the next Paint go
// through EnsureThumbnails instead of stretching. A timer firing after another layout change has
// ended the resize does nothing.
void PageListController::OnResizeSettled() {
    if (!resizing_) return;
    resizing_ = false;
    if (host_) host_->Invalidate();
}

void PageListController::RecalcThumbnailLayout() { Relayout(false); }

void PageListController::Relayout(bool fromResize) {
    const DocumentHeader& h = core_.Header();
    // A row too low to show anything is closed for good once the document has objects.
    if (h.ObjectCount > 0 && paneHeight_ > 0 && paneHeight_ < kMinPageListPaneHeight) {
        // The old layout_ stays in place here, which is why painting and mouse handling test
        // paneHeight_ for themselves. A height of 0 does not enter this branch, so the resize that
        // follows a collapse does not ask for another one.
        if (host_) host_->CollapseRow();
        return;
    }
    const ThumbnailLayout before = layout_;
    layout_ = ComputeThumbnailLayout(paneHeight_, client_.cx, h.PageWidth, h.PageHeight, h.PageCount,
                                     host_ ? host_->HorizontalScrollBarHeight() : 0);
    // The scroll position is clamped to the new strip first, because FollowCurrentPage starts from
    // scrollX_ when it decides how far to move.
    UpdateScrollState();
    // With false, a strip the user scrolled by hand stays where it is unless the current page
    // changed or a scroll is still owed.
    FollowCurrentPage(false);
    const bool sizeChanged = layout_.thumbnailWidth != before.thumbnailWidth ||
                             layout_.thumbnailHeight != before.thumbnailHeight ||
                             layout_.pageCount != before.pageCount || layout_.scale != before.scale;
    if (fromResize) {
        // For instance, when the window just gets wider and the thumbnails keep their size, the
        // pictures still fit and a repaint is enough.
        if (!sizeChanged) {
            if (host_) host_->Invalidate();
            return;
        }
        rebuildThumbnails_ = true;
        // While the splitter moves, the pictures already made are shown stretched; the strip
        // is rendered once the size stays put.
        if (!thumbnails_.empty()) {
            resizing_ = true;
            if (host_) host_->RestartSettleTimer(kResizeSettleMilliseconds);
        }
    } else {
        // Outside a resize the page contents or their order may have changed even at the same
        // size, so the pictures are always outdated, and stretching ends so that old ones are not
        // shown.
        rebuildThumbnails_ = true;
        resizing_ = false;
    }
    if (host_) host_->Invalidate();
}

void PageListController::FollowCurrentPage(bool always) {
    const int current = core_.Header().CurrentPage;
    // followedPage_ records the page last scrolled to, not the scroll position; that is how a
    // later manual scroll survives a call with the same page.
    if (!always && !followPending_ && current == followedPage_) return;
    // Without a laid-out strip there is nothing to scroll yet: the list scrolls once it has one.
    if (!layout_.valid || client_.cx <= 0) {
        followPending_ = true;
        return;
    }
    followPending_ = false;
    followedPage_ = current;
    const int to = ScrollToShowThumbnail(layout_, current, scrollX_, client_.cx);
    if (to != scrollX_) ScrollTo(to);
}

void PageListController::UpdateScrollState() {
    // A strip of 1000 in a client width of 400 can scroll up to 600. A strip narrower than the
    // client gives 0, so it stays at the left.
    const int maxScroll = std::max(SatSub(layout_.stripWidth, client_.cx), 0);
    // Needed when the strip shrinks: at position 600, a strip cut to 700 in a width of 400 moves
    // back to 300.
    scrollX_ = std::clamp(scrollX_, 0, maxScroll);
    if (host_)
        host_->ScrollStateChanged(Size{std::max(layout_.stripWidth, 0), layout_.bandHeight}, scrollX_,
                                  layout_.horizontalScrollBar);
}

void PageListController::ScrollTo(int x) {
    const int maxScroll = std::max(SatSub(layout_.stripWidth, client_.cx), 0);
    const int to = std::clamp(x, 0, maxScroll);
    // Also ends the round trip if the host answers ScrollStateChanged by calling ScrollTo with the
    // same position.
    if (to == scrollX_) return;
    scrollX_ = to;
    // The line is stored in client pixels and would point at the wrong gap after the strip moved;
    // the next mouse move sets it again.
    insertionX_ = -1;
    UpdateScrollState();
    if (host_) host_->Invalidate();
}

// Inverse of ToStrip. The strip scrolls sideways only, so top and bottom pass through unchanged.
Rect PageListController::ToClient(const Rect& r) const {
    return {SatSub(r.left, scrollX_), r.top, SatSub(r.right, scrollX_), r.bottom};
}

// ---- thumbnails -----------------------------------------------------------------------------

void PageListController::InvalidateThumbnails() {
    // Nothing is rendered or freed here; the old pictures remain until EnsureThumbnails runs in
    // the next Paint.
    rebuildThumbnails_ = true;
    resizing_ = false;
    if (host_) host_->Invalidate();
}

bool PageListController::EnsureThumbnails() {
    if (!rebuildThumbnails_) return true;
    // The outdated flag stays set on this way out, so the pictures are started as soon as the pane
    // can show them.
    if (!layout_.valid || paneHeight_ < kMinPageListPaneHeight) return false;
    const int pages = std::clamp(core_.Header().PageCount, 0, kMaxPages);
    // A page is rendered, into a picture made then, when its thumbnail first comes into view:
    // a strip of a hundred large pages shows a handful of them, and the window must not wait
    // for the others (nor hold their pictures).
    thumbnails_.clear();
    // Creates empty surfaces, one per page; RenderThumbnail gives each its pixels. rendered_ must
    // keep the same length, since both are indexed by page.
    thumbnails_.resize(static_cast<std::size_t>(pages));
    rendered_.assign(static_cast<std::size_t>(pages), 0);
    rebuildThumbnails_ = false;
    resizing_ = false;
    // Counts restarts of the strip, not rendered pages.
    ++buildCount_;
    return true;
}

// Any page number may be asked for, also before the first build, when the vector is empty.
bool PageListController::ThumbnailRendered(int page) const {
    return page >= 0 && page < static_cast<int>(rendered_.size()) && rendered_[static_cast<std::size_t>(page)] != 0;
}

void PageListController::RenderThumbnail(int page) {
    if (page < 0 || page >= static_cast<int>(thumbnails_.size())) return;
    ImageSurface& surface = thumbnails_[static_cast<std::size_t>(page)];
    // An existing picture is drawn over. Its size still fits, because a changed thumbnail size
    // makes EnsureThumbnails drop all of them.
    if (!surface.IsValid())
        surface = ImageSurface::Create(layout_.thumbnailWidth, layout_.thumbnailHeight, PixelFormat::Rgb24);
    // If no picture could be made, the page stays unrendered, and Paint tries again the next time
    // it comes into view.
    if (!surface.IsValid()) return;
    if (static_cast<std::size_t>(page) < rendered_.size()) rendered_[static_cast<std::size_t>(page)] = 1;
    const DocumentHeader& h = core_.Header();
    Painter p(surface);
    // The page border disappears into the page: the list draws frames of its own.
    core_.Canvas().Renderer().DrawPage(p, OutputRenderParams(page, layout_.scale, h.PageColor));
    p.Flush();
}

void PageListController::RefreshThumbnail(int page) {
    // While a rebuild is pending, which includes a resize, the page will be rendered from the
    // current document anyway, so the work is saved.
    if (paneHeight_ < kMinPageListPaneHeight || thumbnails_.empty() || rebuildThumbnails_) return;
    if (page < 0 || page >= static_cast<int>(thumbnails_.size())) return;
    RenderThumbnail(page);
    if (host_) {
        host_->InvalidateRect(ToClient(layout_.ThumbnailRect(page)));
        host_->UpdateNow();
    }
}

ImageSurface* PageListController::ThumbnailSurface(int page) {
    // Thumbnails about to be made again, or not yet shown (they are rendered from the document
    // as it is then), are not worth rendering into.
    if (rebuildThumbnails_ || !ThumbnailRendered(page)) return nullptr;
    // ThumbnailRendered has checked the index. The pointer is good until EnsureThumbnails rebuilds
    // the vector, so callers must not keep it across a paint.
    return &thumbnails_[static_cast<std::size_t>(page)];
}

void PageListController::RedrawNow() {
    if (!host_) return;
    host_->Invalidate();
    host_->UpdateNow();
}

const ImageSurface& PageListController::AddMarkerImage() {
    // Made once and kept. If creation failed, the next call tries again, and Paint leaves the
    // markers out meanwhile.
    if (addMarker_.IsValid()) return addMarker_;
    // A green disc with a white plus: "add a page here".
    addMarker_ = ImageSurface::Create(kAddMarkerSize, kAddMarkerSize, PixelFormat::Argb32);
    if (!addMarker_.IsValid()) return addMarker_;
    Painter p(addMarker_);
    p.SetAntialias(true);
    p.SetPen(Pen::None());
    p.SetBrush(Brush::Solid(0x2F9A3A));
    p.Ellipse(0, 0, kAddMarkerSize, kAddMarkerSize);
    // The disc's edge is smoothed, but the two bars of the plus are filled without smoothing to
    // stay crisp. They cross in the square from 5 to 6.
    p.SetAntialias(false);
    p.FillRect(PaintRect{2, 5, 9, 6}, 0xFFFFFF);
    p.FillRect(PaintRect{5, 2, 6, 9}, 0xFFFFFF);
    p.Flush();
    return addMarker_;
}

// ---- painting -------------------------------------------------------------------------------

void PageListController::Paint(Painter& p) {
    const DocumentHeader& h = core_.Header();
    // -1 in the document means that no colour was chosen, and the default is used.
    const std::int32_t back = h.PageListBackColor == -1 ? kDefaultPageListBackColor : h.PageListBackColor;
    p.Save();
    p.SetBackgroundMode(BackgroundMode::Transparent);
    p.FillRect(PaintRect{0, 0, std::max(client_.cx, 1), std::max(client_.cy, 1)}, static_cast<ColorRef>(back));
    // The background is already filled, so a list without thumbnails is still painted clean. Each
    // early return must pair the Save above with a Restore.
    if (h.PageCount < 1 || !layout_.valid || paneHeight_ < kMinPageListPaneHeight) {
        p.Restore();
        return;
    }
    // During a resize the pictures made before are stretched to the new size.
    const bool stretched = resizing_ && !thumbnails_.empty();
    // EnsureThumbnails must not run while stretching: it would throw away the very pictures being
    // stretched.
    if (!stretched && !EnsureThumbnails()) {
        p.Restore();
        return;
    }
    // The document's page count can differ from the one laid out until the next Relayout; the
    // smaller one keeps both lookups in range.
    const int pages = std::min(h.PageCount, layout_.pageCount);
    const ImageSurface& marker = AddMarkerImage();
    for (int i = 0; i < pages; ++i) {
        const Rect r = ToClient(layout_.ThumbnailRect(i));
        // Only what can be seen, markers included.
        if (r.right + 16 < 0) continue;
        // Thumbnails run from left to right, so the first one beyond the edge ends the loop. With
        // a client width of 400, one starting at 414 is still drawn for its marker, and one at 415
        // stops.
        if (r.left - 14 > client_.cx) break;
        // During a resize nothing new is rendered; a page without a picture shows just its frame
        // and number until the size settles.
        if (!stretched && !ThumbnailRendered(i)) RenderThumbnail(i);
        if (ThumbnailRendered(i) && thumbnails_[static_cast<std::size_t>(i)].IsValid()) {
            const ImageSurface& t = thumbnails_[static_cast<std::size_t>(i)];
            // The last pixel row is left out: it would touch the frame below.
            if (stretched)
                p.DrawImage(t, PaintRect{r.left, r.top, r.right, r.bottom - 1});
            else
                p.DrawImage(t, PaintRect{0, 0, t.Width(), t.Height() - 1}, PaintRect{r.left, r.top, r.right, r.bottom - 1},
                            ImageFilter::Nearest);
        }
        DrawThumbnailFrame(p, i, r);
        if (marker.IsValid()) {
            // Each page draws the marker behind it and the first page also the one before it, so n
            // visible pages from the start show n + 1 markers.
            const Rect m = ToClient(layout_.AddMarkerRect(i + 1));
            p.DrawImage(marker, ToPaint(m), ImageFilter::Nearest);
            if (i == 0) p.DrawImage(marker, ToPaint(ToClient(layout_.AddMarkerRect(0))), ImageFilter::Nearest);
        }
    }
    if (insertionX_ >= 0) {
        p.SetPen(Pen::Solid(static_cast<ColorRef>(kInsertionLineColor), 3));
        p.Line(insertionX_, layout_.margin + 13, insertionX_, layout_.margin + layout_.thumbnailHeight);
    }
    if (dragging_ && feedback_.right > feedback_.left) {
        p.SetBrush(Brush::None());
        for (int k = 0; k < 3; ++k) {
            // Pens of width 3, 2 and 1 on the same rectangle: each narrower line covers the middle
            // of the wider one, which leaves coloured edges on both sides.
            p.SetPen(Pen::Solid(static_cast<ColorRef>(kDragFeedbackColors[k]), 3 - k));
            p.Rectangle(ToPaint(feedback_));
        }
    }
    p.Restore();
}

void PageListController::DrawThumbnailFrame(Painter& p, int page, const Rect& r) {
    const DocumentHeader& h = core_.Header();
    p.SetBrush(Brush::None());
    // The current page's frame takes precedence. The others get a thin frame one pixel outside the
    // picture, or none when the colour is -1.
    if (page == h.CurrentPage) {
        p.SetPen(Pen::Solid(static_cast<ColorRef>(PageListFrameColorFor(h.PageListBackColor, h.PageListFrameColor)), 3));
        p.Rectangle(ToPaint(r));
    } else if (h.PageFrameColor != -1) {
        p.FrameRect(PaintRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, static_cast<ColorRef>(h.PageFrameColor));
    }
    p.SetFont(MakeFontSpec("Meiryo UI", PageNumberPoints(r.bottom - r.top), false, false, false, 0, false));
    p.SetTextColor(static_cast<ColorRef>(kPageNumberColor));
    p.SetTextAlign(TextHAlign::Left, TextVAlign::Top);
    p.TextOut(r.left + 3, r.top, std::to_string(page + 1));
}

// ---- hit tests for the canvas ---------------------------------------------------------------

ThumbnailHit PageListController::HitTestThumbnail(Point client) {
    ThumbnailHit hit;
    if (paneHeight_ < kMinPageListPaneHeight) return hit;
    // The layout knows nothing of scrolling, so the client point is shifted into the strip first.
    const Point s = ToStrip(client);
    const int page = HitTestThumbnailRect(layout_, s);
    if (page < 0) return hit;
    const Rect r = layout_.ThumbnailRect(page);
    hit.page = page;
    // Fractions of the thumbnail let callers apply the hit to the page at any scale: x 170 on a
    // thumbnail from 120 to 220 gives 0.5.
    hit.fx = static_cast<float>(s.x - r.left) / static_cast<float>(r.right - r.left);
    hit.fy = static_cast<float>(s.y - r.top) / static_cast<float>(r.bottom - r.top);
    return hit;
}

std::optional<Point> PageListController::ListPointFromCanvas(Point canvasClient) {
    return host_ ? host_->ListPointFromCanvas(canvasClient) : std::nullopt;
}

bool PageListController::TrackPageUnderCursor(Point client) {
    // Scrolling comes first so that the hit test sees the strip where it now stands.
    AutoScrollNearEdge(client.x);
    const ThumbnailHit hit = HitTestThumbnail(client);
    if (hit.page < 0) return false;
    DocumentHeader& h = core_.Header();
    if (hit.page != h.CurrentPage) {
        // Written directly instead of through GoToPage, which would end editing and drop the
        // selection.
        h.CurrentPage = hit.page;
        core_.Canvas().Redraw();
        if (host_) host_->Invalidate();
        core_.App().UpdateStatusBar(false);
        // Naming this object as origin makes its own OnDocumentChanged skip the notice.
        core_.App().Changes.Notify(DocumentChange{kChangeView, h.CurrentPage, this});
    }
    return true;
}

// ---- the current page -----------------------------------------------------------------------

bool PageListController::EndEditingForPageChange() { return EndOpenEditors(core_); }

void PageListController::ShowCurrentPage() {
    // The result is not tested because the page number has already changed. Callers that can still
    // refuse, such as GoToPage and OnLeftDown, ask before changing it.
    EndEditingForPageChange();
    core_.DeselectAll();
    // Scrolls even if this page was followed before, since the strip may have been moved away from
    // it by hand.
    FollowCurrentPage(true);
    RedrawNow();
    core_.Canvas().Redraw();
    core_.ShowPropertiesFor(1);
    core_.App().UpdateStatusBar(false);
    core_.App().Changes.Notify(DocumentChange{kChangeView | kChangeSelection, core_.Header().CurrentPage, this});
}

bool PageListController::GoToPage(int page) {
    DocumentHeader& h = core_.Header();
    if (page < 0 || page >= h.PageCount || page == h.CurrentPage) return false;
    // Must precede the assignment below: an editor that has to stay open keeps its page current,
    // and the call returns false with nothing changed.
    if (!EndEditingForPageChange()) return false;
    h.CurrentPage = page;
    ShowCurrentPage();
    return true;
}

void PageListController::NextPage() {
    const DocumentHeader& h = core_.Header();
    // A closed list (row height 0) does not step through pages.
    if (h.PageCount == 1 || paneHeight_ == 0) return;
    if (h.CurrentPage < h.PageCount - 1) GoToPage(h.CurrentPage + 1);
}

void PageListController::PreviousPage() {
    const DocumentHeader& h = core_.Header();
    if (h.PageCount == 1 || paneHeight_ == 0) return;
    if (h.CurrentPage > 0) GoToPage(h.CurrentPage - 1);
}

void PageListController::FirstPage() { GoToPage(0); }

// With no pages this asks for page -1, which GoToPage refuses.
void PageListController::LastPage() { GoToPage(core_.Header().PageCount - 1); }

void PageListController::CentreHere() {
    const ThumbnailHit hit = HitTestThumbnail(lastClick_);
    // Clicks beside the thumbnails leave both the canvas and the selection alone.
    if (hit.page < 0) return;
    const DocumentHeader& h = core_.Header();
    CanvasController& canvas = core_.Canvas();
    const double zoom = canvas.Zoom();
    const int x = TruncToInt(static_cast<double>(hit.fx) * h.PageWidth);
    const int y = TruncToInt(static_cast<double>(hit.fy) * h.PageHeight);
    // Worked through: fx 0.5 on a page 2000 wide gives x 1000, and zoom 1.5 makes that 1500. With
    // a canvas 800 wide, the scroll target is 1500 - 400 = 1100, which puts the point in the
    // middle.
    const Point zoomed{TruncToInt(x * zoom), TruncToInt(y * zoom)};
    const Size c = canvas.ClientSize();
    canvas.ScrollTo({SatSub(zoomed.x, c.cx / 2), SatSub(zoomed.y, c.cy / 2)});
    core_.DeselectAll();
}

void PageListController::ChooseBackColor() {
    if (!host_) return;
    DocumentHeader& h = core_.Header();
    const std::optional<std::int32_t> c = host_->ChooseColor(h.PageListBackColor);
    if (!c) return;
    // Opened only after the dialog returned a colour, so cancelling starts no transaction.
    EditTransaction tx(core_, EditTransaction::Snapshot::None);
    tx.SetChange(kChangePages);
    // As the origin, this list ignores the kChangePages notice and keeps its pictures; RedrawNow
    // below shows the new colour instead.
    tx.SetOrigin(this);
    h.PageListBackColor = *c;
    tx.Commit();
    RedrawNow();
}

void PageListController::ChooseFrameColor() {
    if (!host_) return;
    DocumentHeader& h = core_.Header();
    // The dialog starts on the colour DrawThumbnailFrame actually paints with, computed by the
    // same function, rather than on the raw stored value.
    const std::optional<std::int32_t> c =
        host_->ChooseColor(PageListFrameColorFor(h.PageListBackColor, h.PageListFrameColor));
    if (!c) return;
    EditTransaction tx(core_, EditTransaction::Snapshot::None);
    tx.SetChange(kChangePages);
    tx.SetOrigin(this);
    h.PageListFrameColor = *c;
    tx.Commit();
    RedrawNow();
}

// ---- changes of the document ----------------------------------------------------------------

void PageListController::OnDocumentChanged(const DocumentChange& change) {
    // The list's own changes have already been shown by the method that made them.
    if (change.origin == this) return;
    // Another document (opened, new, or brought back by undo) shows its current page even when
    // it has the same number as the page shown before.
    if (change.what & kChangeDocument) followPending_ = true;
    if (change.what & (kChangeDocument | kChangePages)) {
        // Lays out, follows the current page and repaints, so a view change carried in the same
        // notice needs no handling of its own.
        RecalcThumbnailLayout();
        return;
    }
    if (change.what & kChangeView) {
        FollowCurrentPage(false);
        if (host_) host_->Invalidate();
    }
}

// ---- mouse ----------------------------------------------------------------------------------

void PageListController::SetTooltipText(const std::string& text) {
    // Called on every mouse move; the host hears only of a different text.
    if (text == tooltip_) return;
    tooltip_ = text;
    if (host_) host_->SetTooltip(text);
}

void PageListController::SetGuide(const std::string& text) {
    CZ90417App& app = core_.App();
    // The hint is dropped when guides are switched off or there are no status panes.
    if (app.DspGuide != 0 && app.StatusPanes != nullptr) app.StatusPanes->SetInformation(text);
}

void PageListController::DrawInsertionMarker(int gap) {
    const int x = InsertionLineX(layout_, gap, scrollX_);
    // Moving within the same gap gives the same x and causes no repaint.
    if (x == insertionX_) return;
    insertionX_ = x;
    if (host_) host_->Invalidate();
}

void PageListController::EraseInsertionMarker() {
    if (insertionX_ < 0) return;
    insertionX_ = -1;
    if (host_) host_->Invalidate();
}

void PageListController::AutoScrollNearEdge(int x) {
    // Moves by one thumbnail width per call, so scrolling goes on only while mouse events keep
    // arriving. ScrollTo stops it at both ends.
    if (x > client_.cx - kAutoScrollEdge)
        ScrollTo(SatAdd(scrollX_, layout_.thumbnailWidth));
    else if (x < kAutoScrollEdge)
        ScrollTo(SatSub(scrollX_, layout_.thumbnailWidth));
}

void PageListController::DrawPageDragFeedback(Point client) {
    const int gap = HitTestGap(layout_, ToStrip(client).x);
    // A gap number is the count of pages before it: 0 is in front of the first page, 3 behind the
    // third. Between valid gaps the previous hint stays.
    if (gap >= 0) {
        DrawInsertionMarker(gap);
        if (gap == 0)
            SetGuide(std::string(kHintDragging) + kHintToFirst);
        else
            SetGuide(std::string(kHintDragging) + " 現在 " + std::to_string(gap) + "枚目のページの後に移動します");
    }
    // Keeps the grabbed spot under the cursor: grabbed 30 from the left edge with the cursor at
    // 200, the outline starts at 170. For a thumbnail 100 wide, shrinking by 2 then gives 172 to
    // 268.
    const int left = SatSub(client.x, grab_.x);
    const int top = SatSub(client.y, grab_.y);
    feedback_ = Shrunk(Rect{left, top, SatAdd(left, layout_.thumbnailWidth), SatAdd(top, layout_.thumbnailHeight)}, 2);
    if (host_) host_->Invalidate();
}

void PageListController::OnLeftDown(Point client) {
    if (paneHeight_ < kMinPageListPaneHeight || !layout_.valid) return;
    const Point s = ToStrip(client);
    const int page = HitTestThumbnailRect(layout_, s);
    if (page >= 0) {
        // While an insert tool is chosen, a press on a thumbnail neither selects nor drags the
        // page.
        if (core_.InsertKind() > 0) return;
        DocumentHeader& h = core_.Header();
        // A press on a thumbnail may start a page move: the editor stores its text first.
        if (!EndEditingForPageChange()) return;
        // Every accepted press starts as a drag; OnLeftUp decides by distance whether it was just
        // a click.
        dragging_ = true;
        captured_ = true;
        if (host_) {
            host_->GrabMouse();
            host_->SetListCursor(PageListCursor::Drag);
        }
        const Rect r = ToClient(layout_.ThumbnailRect(page));
        // Taken before ShowCurrentPage, which may scroll the thumbnail away from under the cursor.
        grab_ = {SatSub(client.x, r.left), SatSub(client.y, r.top)};
        press_ = client;
        // Empty until the first move, so a plain click shows no outline.
        feedback_ = {};
        if (page != h.CurrentPage) {
            h.CurrentPage = page;
            ShowCurrentPage();
        }
        return;
    }
    const int marker = HitTestAddMarker(layout_, s);
    // Markers are tested after the thumbnails, so a thumbnail wins where the two overlap.
    if (marker >= 0) AddPageAtMarker(*this, marker);
}

void PageListController::OnMouseMove(Point client) {
    if (paneHeight_ < kMinPageListPaneHeight || !layout_.valid) return;
    const Point s = ToStrip(client);
    if (core_.InsertKind() > 0) {
        // An insert tool is chosen: the thumbnails take the insertion cursor.
        if (HitTestThumbnailRect(layout_, s) >= 0) {
            captured_ = true;
            if (host_) {
                host_->GrabMouse();
                host_->SetListCursor(PageListCursor::Insert);
            }
        } else {
            captured_ = false;
            if (host_) {
                host_->SetListCursor(PageListCursor::Arrow);
                host_->ReleaseMouseGrab();
            }
        }
        return;
    }
    // Removed on every move and set again below if the cursor is still over a gap.
    EraseInsertionMarker();
    if (dragging_) {
        // The strip scrolls first, so the gap and the line are worked out for its new position.
        AutoScrollNearEdge(client.x);
        DrawPageDragFeedback(client);
        return;
    }
    const int page = HitTestThumbnailRect(layout_, s);
    if (page >= 0) {
        SetTooltipText(std::to_string(page + 1) + " / " + std::to_string(core_.Header().PageCount) + " page");
        // The two hints alternate by page: the first page shows the right-click hint, the second
        // the drag hint.
        SetGuide(page % 2 == 0 ? kHintRightClick : kHintDrag);
        if (host_) host_->SetListCursor(PageListCursor::Hand);
        return;
    }
    if (HitTestAddMarker(layout_, s) >= 0) {
        SetTooltipText(kTooltipAddPage);
        if (host_) host_->SetListCursor(PageListCursor::Add);
        return;
    }
    SetTooltipText("");
    const int gap = HitTestGap(layout_, s.x);
    // The gap is found from x alone; the height test limits the line to the band of the
    // thumbnails.
    if (s.y > layout_.margin && s.y < layout_.margin + layout_.thumbnailHeight && gap >= 0) {
        DrawInsertionMarker(gap);
        return;
    }
    captured_ = false;
    if (host_) {
        host_->SetListCursor(PageListCursor::Arrow);
        host_->ReleaseMouseGrab();
    }
}

void PageListController::OnLeftUp(Point client) {
    // Cleared before the drag test, so no outline can remain whichever way the method ends.
    if (feedback_.right > feedback_.left) {
        feedback_ = {};
        if (host_) host_->Invalidate();
    }
    if (!dragging_) return;
    dragging_ = false;
    captured_ = false;
    if (host_) {
        host_->SetListCursor(PageListCursor::Arrow);
        host_->ReleaseMouseGrab();
    }
    EraseInsertionMarker();
    // A release this close to the press counts as a click: the page stays selected and nothing
    // moves.
    if (IntegerDistance(press_, client) <= kPageDragThreshold) return;
    const int gap = HitTestGap(layout_, ToStrip(client).x);
    // Just the gap is handed over, since the press already made the dragged page the current one.
    if (gap >= 0) MovePage(*this, gap);
}

void PageListController::CancelDrag() {
    // Once the state below is cleared, a second call returns here, so a host that reports the lost
    // capture while releasing it causes no loop.
    if (!dragging_ && feedback_.right <= feedback_.left && insertionX_ < 0) return;
    dragging_ = false;
    captured_ = false;
    feedback_ = {};
    insertionX_ = -1;
    if (host_) {
        host_->SetListCursor(PageListCursor::Arrow);
        host_->ReleaseMouseGrab();
        host_->Invalidate();
    }
}

void PageListController::OnLeftDoubleClick(Point client) {
    // CentreHere reads the stored point, because the menu command uses it too and brings no
    // position of its own.
    lastClick_ = client;
    CentreHere();
}

void PageListController::OnRightDown(Point client) {
    if (paneHeight_ < kMinPageListPaneHeight || !layout_.valid) return;
    const int page = HitTestThumbnailRect(layout_, ToStrip(client));
    // The page under the cursor becomes current on the press, before the pop-up is chosen on
    // release. If an editor must stay open, the old page remains current.
    if (page >= 0) GoToPage(page);
}

PageListPopup PageListController::OnRightUp(Point client) {
    // Stored even when no pop-up opens; CentreHere and GapAtLastClick work from it later.
    lastClick_ = client;
    if (paneHeight_ < kMinPageListPaneHeight) return PageListPopup::None;
    return PopupAt(layout_, paneHeight_, ToStrip(client));
}

int PageListController::GapAtLastClick() const {
    if (!layout_.valid) return -1;
    // Converted with the present scroll position, so the answer is the gap now under that client
    // point.
    return HitTestGap(layout_, ToStrip(lastClick_).x);
}

}  // namespace tessaro::frame
