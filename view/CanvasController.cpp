/*
 * Keeps the scroll position, zoom and zoom console of the page view and paints the view from a
 * cached frame image. Input handlers change the scroll position or the zoom in the document
 * header, mark the frame stale and ask the host for a repaint. Paint then fetches the frame, which
 * is drawn again only if stale, and lays the console and the drag feedback over it. Those two are
 * kept out of the frame, so they can change without another page render. The host may be null, in
 * which case its notifications are skipped.
 */
#include "view/CanvasController.h"

#include <algorithm>
#include <cmath>

#include "diagram/ObjectTextLayout.h"

namespace tessaro {

namespace {

// The least distance an arrow key scrolls without Ctrl, in canvas pixels.
constexpr int kWheelStep = 10;

// Only the all-zero rectangle counts as empty; it is the mark for having no drag feedback on
// screen.
bool RectEmpty(const Rect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

}  // namespace

CanvasController::CanvasController(DocumentData& doc, CanvasHost* host)
    : doc_(doc), host_(host), renderer_(doc) {
    consoleBackground_ = MakeZoomConsoleBackground();
    digitStrip_ = MakeZoomDigitStrip();
    consoleImage_ = RenderZoomConsoleImage(consoleBackground_, digitStrip_, doc_.DocumentHeader.ZoomFactor);
}

CanvasController::~CanvasController() = default;

// ---- size and scrolling -------------------------------------------------------------------

void CanvasController::SetClientSize(int width, int height) {
    const Size s{std::max(width, 0), std::max(height, 0)};
    if (s == client_) return;
    client_ = s;
    // The position is clamped against the new size before the frame is marked stale. No repaint is
    // requested here.
    UpdateScrollSizes();
    InvalidateFrame();
}

ScrollSizes CanvasController::CurrentScrollSizes() const {
    return ComputeScrollSizes(doc_.DocumentHeader.PageWidth, doc_.DocumentHeader.PageHeight, Zoom());
}

// Brings the scroll position back into range after the page, zoom or window size changed. The host
// is told even if the position stayed the same, because the scroll range may be different.
void CanvasController::UpdateScrollSizes() {
    const ScrollSizes s = CurrentScrollSizes();
    const Point p{ClampScrollPosition(scroll_.x, s.total.cx, client_.cx),
                  ClampScrollPosition(scroll_.y, s.total.cy, client_.cy)};
    if (!(p == scroll_)) {
        scroll_ = p;
        InvalidateFrame();
    }
    if (host_) host_->ScrollStateChanged(s, scroll_);
}

// Takes any position and clamps it, so callers may aim past either end. An unchanged position
// returns early without telling the host or repainting.
void CanvasController::ScrollTo(Point position) {
    const ScrollSizes s = CurrentScrollSizes();
    const Point p{ClampScrollPosition(position.x, s.total.cx, client_.cx),
                  ClampScrollPosition(position.y, s.total.cy, client_.cy)};
    if (p == scroll_) return;
    scroll_ = p;
    if (host_) host_->ScrollStateChanged(s, scroll_);
    Redraw();
}

// Scrolls one step while the pointer is within 50 pixels of a window edge. The tests run in order
// and the first match wins, so one call moves along one axis: in a 400 x 300 window, (20, 290)
// scrolls left and not down.
bool CanvasController::AutoScrollStep(Point c) {
    constexpr int kBand = 50, kStep = 10;
    Point d{};
    if (c.x > 0 && c.x < kBand) d.x = -kStep;
    else if (c.x > client_.cx - kBand && c.x < client_.cx) d.x = kStep;
    else if (c.y > 0 && c.y < kBand) d.y = -kStep;
    else if (c.y > client_.cy - kBand && c.y < client_.cy) d.y = kStep;
    else return false;
    const Point before = scroll_;
    // The feedback was drawn for the old scroll position. It has to go before ScrollTo repaints,
    // or Paint would lay it over the shifted page.
    ClearDragFeedback();
    ScrollTo({SatAdd(scroll_.x, d.x), SatAdd(scroll_.y, d.y)});
    // False once the clamp holds the view at the page's end, so the caller can tell that nothing
    // moved.
    return !(before == scroll_);
}

// The point is in zoomed page pixels, the same units as the scroll position. With a window 400
// wide, x = 1000 asks for scroll 800, which ScrollTo may still limit; an axis on which the page
// fits goes to 0.
void CanvasController::CentreViewOnPoint(Point z) {
    const ScrollSizes s = CurrentScrollSizes();
    if (client_.cx >= s.total.cx && client_.cy >= s.total.cy) return;
    ScrollTo({s.total.cx > client_.cx ? SatSub(z.x, client_.cx / 2) : 0,
              s.total.cy > client_.cy ? SatSub(z.y, client_.cy / 2) : 0});
}

void CanvasController::OnScroll(bool vertical, ScrollAction action, int trackPosition) {
    // Scrolling hides a displayed console until the scrolling ends.
    if (consoleDisplayed_) {
        // The flag remembers that scrolling did the hiding, so OnScrollEnded brings back just such
        // a console. The whole window is invalidated here because ScrollTo does nothing at the end
        // of the range and the console would otherwise stay visible.
        consoleDisplayed_ = false;
        consoleHiddenByScroll_ = true;
        if (host_) host_->InvalidateAll();
    }
    const ScrollSizes s = CurrentScrollSizes();
    Point p = scroll_;
    if (vertical)
        p.y = ScrollPositionAfter(action, scroll_.y, trackPosition, s.total.cy, client_.cy, s.page.cy, s.line.cy);
    else
        p.x = ScrollPositionAfter(action, scroll_.x, trackPosition, s.total.cx, client_.cx, s.page.cx, s.line.cx);
    ScrollTo(p);
}

void CanvasController::OnScrollEnded() {
    if (!consoleHiddenByScroll_) return;
    consoleHiddenByScroll_ = false;
    consoleDisplayed_ = true;
    if (host_) host_->InvalidateAll();
}

bool CanvasController::OnKey(CanvasKey key, bool ctrl) {
    const ScrollSizes s = CurrentScrollSizes();
    // Ctrl gives single-pixel steps. Otherwise a line size of 4, for example, is raised to 10 so
    // that the view moves visibly at small zooms.
    const int line = ctrl ? 1 : std::max(s.line.cy, kWheelStep);
    const int lineX = ctrl ? 1 : std::max(s.line.cx, kWheelStep);
    switch (key) {
        case CanvasKey::Left: ScrollTo({SatSub(scroll_.x, lineX), scroll_.y}); return true;
        case CanvasKey::Right: ScrollTo({SatAdd(scroll_.x, lineX), scroll_.y}); return true;
        case CanvasKey::Up: ScrollTo({scroll_.x, SatSub(scroll_.y, line)}); return true;
        case CanvasKey::Down: ScrollTo({scroll_.x, SatAdd(scroll_.y, line)}); return true;
        case CanvasKey::PageUp: ScrollTo({scroll_.x, SatSub(scroll_.y, std::max(s.page.cy, 1))}); return true;
        case CanvasKey::PageDown: ScrollTo({scroll_.x, SatAdd(scroll_.y, std::max(s.page.cy, 1))}); return true;
        // Home goes to the top and, with Ctrl, to the left edge as well.
        case CanvasKey::Home: ScrollTo({ctrl ? 0 : scroll_.x, 0}); return true;
        // The full height lies past the last valid position; the clamp in ScrollTo turns it into
        // the bottom of the page.
        case CanvasKey::End: ScrollTo({scroll_.x, s.total.cy}); return true;
        case CanvasKey::ZoomIn: ZoomBy(10); return true;
        case CanvasKey::ZoomOut: ZoomBy(-10); return true;
    }
    return false;
}

void CanvasController::OnWheel(int x, int y, bool /*down*/, int step, bool across) {
    ClearDragFeedback();
    // Over the ring of a displayed console the same step changes the zoom instead of the scroll
    // position.
    if (consoleDisplayed_ && HitTestZoomConsoleRing(ConsoleCentre(), x, y)) {
        ZoomBy(step);
        return;
    }
    // The notch scrolls by its step alone: the step already says how far and which way
    // (a Ctrl+Shift or right-button notch goes against the notch's own direction).
    if (across)
        ScrollTo({SatAdd(scroll_.x, step), scroll_.y});
    else
        ScrollTo({scroll_.x, SatAdd(scroll_.y, step)});
}

// ---- zoom ---------------------------------------------------------------------------------

double CanvasController::Zoom() const {
    const float z = doc_.DocumentHeader.ZoomFactor;
    // A damaged file may store anything; the canvas never draws outside the zoom range.
    if (!std::isfinite(z)) return 1.0;
    // The finite test above must come first: NaN compares false with both limits, so the clamp
    // would hand it back unchanged.
    return static_cast<double>(std::clamp(z, kMinZoom, kMaxZoom));
}

void CanvasController::SetZoom(float z) {
    DocumentHeader& h = doc_.DocumentHeader;
    h.ZoomFactor = ClampZoom(z, h.PageWidth, h.PageHeight);
    AfterZoomChange();
}

void CanvasController::ZoomBy(int step) {
    DocumentHeader& h = doc_.DocumentHeader;
    // Steps from the clamped value of Zoom() and not from the stored factor, so an out-of-range
    // factor in the document does not enter the sum.
    h.ZoomFactor = ZoomAfterStep(static_cast<float>(Zoom()), step, h.PageWidth, h.PageHeight);
    AfterZoomChange();
}

void CanvasController::ZoomFit() {
    const DocumentHeader& h = doc_.DocumentHeader;
    SetZoom(FitZoom(client_.cx, client_.cy, h.PageWidth, h.PageHeight));
}

// Shared ending of the zoom changes. Scroll range, console image and text layouts must all be
// brought up to date before Redraw, which has the host update at once. The zoom is stored in the
// document header, hence the modified mark.
void CanvasController::AfterZoomChange() {
    UpdateScrollSizes();
    RenderZoomConsole();
    eraseOnce_ = true;
    // Every text is laid out again for the new font size.
    const int n = doc_.ObjectsInUse();
    ResetTextLayoutCache(Work().first(static_cast<std::size_t>(n)), -1);
    if (TextPainter* t = renderer_.Text()) t->ResetLayouts();
    Redraw();
    if (host_) {
        host_->MarkModified();
        if (host_->HasPageList()) host_->UpdateStatusBar(false);
    }
}

bool CanvasController::OnCommand(int id) {
    // A positive result stands for a command with a fixed zoom; anything else falls through to the
    // switch, and false reports the id as not handled.
    if (const float z = ZoomOfCommand(id); z > 0.0f) {
        SetZoom(z);
        return true;
    }
    switch (id) {
        case kCmdZoomFit: ZoomFit(); return true;
        case kCmdToggleZoomConsole: OnToggleZoomConsole(); return true;
        case kCmdZoomConsoleTopLeft: OnZoomConsoleTopLeft(); return true;
        default: return false;
    }
}

void CanvasController::OnToggleZoomConsole() {
    DocumentHeader& h = doc_.DocumentHeader;
    h.ZoomConsoleShown = h.ZoomConsoleShown != 0 ? 0 : 1;
    // Two flags are at work: the header's is the document's lasting choice, while
    // consoleDisplayed_ says whether the console is on screen now. Scrolling and hit testing
    // change only the second.
    consoleDisplayed_ = h.ZoomConsoleShown != 0;
    if (host_) {
        host_->InvalidateAll();
        host_->MarkModified();
        if (host_->HasPageList()) host_->UpdateStatusBar(false);
    }
}

void CanvasController::OnZoomConsoleTopLeft() {
    // ConsoleRect is worked out from the stored place, so the old area has to be invalidated
    // before that place is overwritten.
    if (host_ && consoleDisplayed_) host_->InvalidateRect(ConsoleRect());
    doc_.DocumentHeader.ZoomConsolePos = kConsoleTopLeftPos;
    consoleDisplayed_ = true;
    if (host_) host_->InvalidateAll();
}

// ---- console ------------------------------------------------------------------------------

void CanvasController::SetRingHighlighted(bool on) {
    if (ringHighlighted_ == on) return;
    ringHighlighted_ = on;
    if (host_) host_->InvalidateRect(ConsoleRect());
}

// More than a query: a hit on a console that the document has switched off brings it onto the
// screen. If the header flag is on and scrolling hid the console, it stays hidden until
// OnScrollEnded.
int CanvasController::HitTestZoomConsole(bool withSigns, int x, int y) {
    const DocumentHeader& h = doc_.DocumentHeader;
    // The qualified name calls the free function; without it the member would be found first.
    const int hit = tessaro::HitTestZoomConsole(ConsoleCentre(), withSigns, x, y);
    if (hit == kConsoleMiss) return hit;
    if (h.ZoomConsoleShown == 0 && !consoleDisplayed_) {
        consoleDisplayed_ = true;
        ClearDragFeedback();
        if (host_) host_->InvalidateRect(ConsoleRect());
    }
    return hit;
}

void CanvasController::RenderZoomConsole() {
    consoleImage_ = RenderZoomConsoleImage(consoleBackground_, digitStrip_, static_cast<float>(Zoom()));
    if (host_) host_->SetZoomPaneText(ZoomConsoleText(static_cast<float>(Zoom())) + "%");
}

// Recomputed from the window size each time, so a small window shifts the console inward while the
// stored place remains as it was.
Point CanvasController::ConsoleCentre() const {
    return ClampZoomConsoleCentre(Rect{0, 0, client_.cx, client_.cy}, doc_.DocumentHeader.ZoomConsolePos);
}

Rect CanvasController::ConsoleRect() const {
    const Point c = ConsoleCentre();
    // The ring reaches past the console square.
    const int r = kConsoleRingRadius + 4;
    // Right and bottom lie one past the last pixel, hence the extra 1: centre 100 with r = 50
    // covers pixels 50 to 150 and gives the edges 50 and 151.
    return Rect{c.x - r, c.y - r, c.x + r + 1, c.y + r + 1};
}

// ---- document lifecycle -------------------------------------------------------------------

void CanvasController::InitNewDocument() {
    DocumentHeader& h = doc_.DocumentHeader;
    // The per-page slide times and transitions are left as they are: a new document inherits
    // them from the one before.
    consoleDisplayed_ = h.ZoomConsoleShown != 0;
    // Clears the per-object working state before the frame is marked stale, so the next render
    // does not start from the previous document's entries.
    Work().Reset();
    UpdateScrollSizes();
    InvalidateFrame();
    if (host_ && host_->HasPageList()) host_->UpdateStatusBar(true);
}

// Puts the view into its starting state for a document: saved scroll position, no focus, no text
// being edited, no selected table, no drag in progress. Object selection and text layouts are
// reset only for an opened document.
void CanvasController::OnInitialUpdate(bool opened) {
    DocumentHeader& h = doc_.DocumentHeader;
    scroll_ = {};
    UpdateScrollSizes();
    const ScrollSizes s = CurrentScrollSizes();
    // The saved position is clamped too, because the window may be smaller or larger now than when
    // it was stored.
    scroll_ = {ClampScrollPosition(h.SavedScrollPos.x, s.total.cx, client_.cx),
               ClampScrollPosition(h.SavedScrollPos.y, s.total.cy, client_.cy)};
    if (host_) host_->ScrollStateChanged(s, scroll_);

    h.FocusedObject = -1;
    h.FocusedPart = 99;
    EditedObject = -1;
    InPlaceEditRect = {};
    InPlaceEditPageRect = {};
    InPlaceEditResized = false;
    TextMode = false;
    // No table selected, no cell range, no cell being edited.
    for (TableWork& w : renderer_.TableWorks()) w.Selected = 0;
    renderer_.Tables().ClearRange();
    renderer_.Tables().EditColumn = renderer_.Tables().EditRow = -1;
    renderer_.Tables().LayoutPending = 0;
    AttachCandidates = {AttachCandidate{}, AttachCandidate{}};
    eraseOnce_ = false;
    ringHighlighted_ = false;
    consoleHiddenByScroll_ = false;
    // Dropped without invalidating the old area, since the Redraw at the end covers the whole
    // window.
    dirty_ = {};
    feedback_ = nullptr;

    renderer_.InvalidateLayoutCache();
    if (opened) {
        consoleDisplayed_ = h.ZoomConsoleShown != 0;
        const int n = doc_.ObjectsInUse();
        for (int i = 0; i < n; ++i) {
            ObjectWork& w = Work()[static_cast<std::size_t>(i)];
            w.Selected = 0;
            w.ResetTextLayout();
        }
        if (TextPainter* t = renderer_.Text()) t->ResetLayouts();
    }
    RenderZoomConsole();
    Redraw();
}

// ---- painting -----------------------------------------------------------------------------

void CanvasController::InvalidateFrame() {
    // Hit geometry depends on the same page, zoom and scroll state as the picture, so both go
    // stale together.
    frameValid_ = false;
    hitGeometryValid_ = false;
}

// Lets hit testing work between a change and the next paint by laying out the page without
// composing a frame. A composed frame sets the same flag, so the work is not done twice.
void CanvasController::EnsureHitGeometry() {
    if (hitGeometryValid_) return;
    renderer_.LayoutHitGeometry(CanvasParams());
    hitGeometryValid_ = true;
}

bool CanvasController::EnsureWholeTextLayout(int index) {
    TextPainter* text = renderer_.Text();
    if (text == nullptr) return false;
    // Measured as the frame's painter measures: an image surface, unscaled.
    ImageSurface scratch = ImageSurface::Create(1, 1, PixelFormat::Rgb24);
    Painter measuring(scratch);
    const int n = doc_.ObjectsInUse();
    // The index is checked against the objects in use before it reaches the painter; one that is
    // out of range gives false, as does a missing text painter.
    if (index < 0 || index >= n) return false;
    return text->LayOutWholeText(doc_, Work().first(static_cast<std::size_t>(n)), index, measuring, CanvasParams()) != 0;
}

void CanvasController::Redraw() {
    // Must come before the host's update, or Paint would show the cached frame again.
    InvalidateFrame();
    if (host_) {
        host_->InvalidateAll();
        host_->UpdateNow();
    }
}

PageRenderParams CanvasController::CanvasParams() const {
    const DocumentHeader& h = doc_.DocumentHeader;
    const CanvasDisplaySettings set = host_ ? host_->DisplaySettings() : CanvasDisplaySettings{};
    PageRenderParams p;
    p.page = h.CurrentPage;
    p.zoom = Zoom();
    p.frameColor = h.PageFrameColor;
    p.target = kTargetCanvas;
    // The visible part in zoomed page pixels: scroll (200, 100) with a 400 x 300 window gives 200,
    // 100, 600, 400.
    p.visible = Rect{scroll_.x, scroll_.y, SatAdd(scroll_.x, client_.cx), SatAdd(scroll_.y, client_.cy)};
    p.gridInFront = set.GridFoward != 0;
    p.showRotationCircle = set.DspRound != 0;
    p.showLinks = set.DspLink != 0;
    p.textMode = TextMode;
    p.editedObject = EditedObject;
    p.inPlaceEditRect = InPlaceEditRect;
    p.focusedObject = h.FocusedObject;
    p.focusedPart = h.FocusedPart;
    p.attach = AttachCandidates;
    p.searchPhrase = SearchPhrase;
    p.searchMatchCase = SearchMatchCase;
    return p;
}

const ImageSurface& CanvasController::ComposedFrame() {
    // A window without area still gets a 1 x 1 surface. A change of size replaces the surface and
    // so forces a render.
    const int w = std::max(client_.cx, 1), h = std::max(client_.cy, 1);
    if (!frame_.IsValid() || frame_.Width() != w || frame_.Height() != h) {
        frame_ = ImageSurface::Create(w, h, PixelFormat::Rgb24);
        frameValid_ = false;
    }
    if (frameValid_ || !frame_.IsValid()) return frame_;
    // What the page does not cover is white. A plain background covers the whole page
    // rectangle, so only the strips beside and below it need filling then.
    const DocumentHeader& hd = doc_.DocumentHeader;
    // The page's right edge as seen in the window: a page 800 wide at zoom 0.5 and scroll 0 ends
    // at 400, so a 600-pixel window has a strip from 400 to 600 to fill.
    const int pageRight = SatSub(ZoomedLength(hd.PageWidth, Zoom()), scroll_.x);
    const int pageBottom = SatSub(ZoomedLength(hd.PageHeight, Zoom()), scroll_.y);
    const bool pageCovers = hd.PageBackgroundType == -1 && hd.PageColor != -1 && pageRight > 0 && pageBottom > 0 &&
                            scroll_.x >= 0 && scroll_.y >= 0;
    if (!pageCovers) {
        frame_.Fill(0xFFFFFF);
    } else {
        Painter strips(frame_);
        if (pageRight < w) strips.FillRect(PaintRect{pageRight, 0, w, h}, 0xFFFFFF);
        // Stops at the page's right edge because the first strip already fills the corner.
        if (pageBottom < h) strips.FillRect(PaintRect{0, pageBottom, std::min(pageRight, w), h}, 0xFFFFFF);
        strips.Flush();
    }
    {
        Painter p(frame_);
        // Page drawing uses unscrolled coordinates; the shift puts the scroll position at the
        // window's top left.
        p.Translate(-scroll_.x, -scroll_.y);
        renderer_.DrawPage(p, CanvasParams());
        p.Flush();
    }
    ++frameRenders_;
    frameValid_ = true;
    hitGeometryValid_ = true;
    return frame_;
}

// The order sets what lies on top: page, console, highlighted ring, drag feedback.
void CanvasController::Paint(Painter& window) {
    const ImageSurface& f = ComposedFrame();
    if (f.IsValid()) window.DrawImage(f, PaintRect{0, 0, f.Width(), f.Height()}, ImageFilter::Nearest);
    if (consoleDisplayed_) {
        // Kept inside a window smaller than its place; the document keeps the place.
        const Point c = ConsoleCentre();
        if (consoleImage_.IsValid())
            window.DrawImage(consoleImage_,
                             PaintRect{c.x - kConsoleRadius, c.y - kConsoleRadius, c.x - kConsoleRadius + kConsoleSize,
                                       c.y - kConsoleRadius + kConsoleSize},
                             ImageFilter::Nearest);
        if (ringHighlighted_) DrawZoomConsoleRing(window, c);
    }
    eraseOnce_ = false;
    if (feedback_) {
        // The callback may change the painter's state; saving and restoring keeps that from
        // reaching the caller.
        window.Save();
        feedback_(window);
        window.Restore();
    }
}

// Invalidates the old area as well as the new one, so the previous feedback is wiped when it
// moves. The bounds must enclose everything the callback draws, or traces stay behind.
void CanvasController::SetDragFeedback(const Rect& bounds, std::function<void(Painter&)> draw) {
    if (host_ && !RectEmpty(dirty_)) host_->InvalidateRect(dirty_);
    dirty_ = bounds;
    feedback_ = std::move(draw);
    if (host_ && !RectEmpty(dirty_)) host_->InvalidateRect(dirty_);
}

// The cached frame stays valid, so wiping the feedback costs a copy of the image and no page
// render.
void CanvasController::ClearDragFeedback() {
    if (host_ && !RectEmpty(dirty_)) host_->InvalidateRect(dirty_);
    dirty_ = {};
    feedback_ = nullptr;
}

}  // namespace tessaro
