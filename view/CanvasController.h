#pragma once
// The canvas view without its window: the view's state (client size, scroll position, zoom
// console flags, text mode, the in-place edited object, the drag feedback overlay) and its
// rules (zoom, scrolling, the console, new-document and initial-update state, painting).
//
// Painting keeps the composed page - background, grid, objects - in an image surface the
// size of the client area, rendered again only when the document or the view changed
// (InvalidateFrame). Each paint copies that frame to the window, then draws the zoom console
// and the drag feedback over it; moving the feedback or the console never renders the page.
//
// The window (view/ui) forwards its events here and implements CanvasHost for what only a
// window can do.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/DocumentData.h"
#include "app/Geometry.h"
#include "platform/ImageSurface.h"
#include "platform/Painter.h"
#include "view/DrawPage.h"
#include "view/Zoom.h"

namespace tessaro {

// The `SYS` display settings the canvas draws by.
struct CanvasDisplaySettings {
    int GridFoward = 0;
    int DspRound = 1;
    int DspLink = 1;
};

// What the controller asks of its window and of the application around it.
class CanvasHost {
public:
    virtual ~CanvasHost() = default;
    // Repaint the whole client area / a rectangle of it (client pixels).
    virtual void InvalidateAll() {}
    virtual void InvalidateRect(const Rect& client) {}
    // Repaint now what was invalidated.
    virtual void UpdateNow() {}
    // The scroll area changed or the position moved.
    virtual void ScrollStateChanged(const ScrollSizes& sizes, Point position) {}
    virtual void MarkModified() {}
    // Status bar and current thumbnail; `clear` empties the object panes.
    virtual void UpdateStatusBar(bool clear) {}
    virtual bool HasPageList() { return false; }
    virtual void SetZoomPaneText(const std::string& text) {}
    virtual CanvasDisplaySettings DisplaySettings() { return {}; }
};

// Keys the canvas handles itself.
enum class CanvasKey { Left, Right, Up, Down, PageUp, PageDown, Home, End, ZoomIn, ZoomOut };

class CanvasController {
public:
    explicit CanvasController(DocumentData& doc, CanvasHost* host = nullptr);
    ~CanvasController();
    CanvasController(const CanvasController&) = delete;
    CanvasController& operator=(const CanvasController&) = delete;

    void SetHost(CanvasHost* host) { host_ = host; }
    DocumentData& Document() { return doc_; }
    DocumentHeader& Header() { return doc_.DocumentHeader; }
    PageRenderer& Renderer() { return renderer_; }
    ObjectWorkArray& Work() { return renderer_.Work(); }

    // ---- size and scrolling ---------------------------------------------------------------
    void SetClientSize(int width, int height);
    Size ClientSize() const { return client_; }
    Point ScrollPosition() const { return scroll_; }
    ScrollSizes CurrentScrollSizes() const;
    // Scroll sizes for the current page size and zoom; the position is kept in range.
    void UpdateScrollSizes();
    // Moves to the position (kept in range); redraws when it changed.
    void ScrollTo(Point position);
    // During a drag: a pointer within 50 pixels inside an edge of the client area (left,
    // right, top, bottom; the first that matches) scrolls 10 pixels toward that edge. True
    // when the view scrolled.
    bool AutoScrollStep(Point client);
    // Scrolls so that the zoomed page point is in the middle of the client area, on each axis
    // that scrolls (the other stays at 0).
    void CentreViewOnPoint(Point zoomed);
    // A scroll-bar action on one axis; `ended` marks the end of a scroll-bar drag, which
    // shows the console again when the scrolling hid it.
    void OnScroll(bool vertical, ScrollAction action, int trackPosition = 0);
    void OnScrollEnded();
    // Keyboard: page and line steps, top and bottom, zoom in and out by 10 %.
    bool OnKey(CanvasKey key, bool ctrl);
    // Wheel (view/CanvasWheel.h gives `step` and `across` for the keys held): over the
    // console's ring it zooms by `step` hundredths; elsewhere it scrolls by `step` pixels and
    // nothing more, sideways when `across`; `down` is a notch towards the user.
    void OnWheel(int x, int y, bool down, int step, bool across);

    // ---- zoom -----------------------------------------------------------------------------
    // The zoom the canvas draws at: the header's, kept to the valid range.
    double Zoom() const;
    void SetZoom(float z);
    void ZoomBy(int step);
    void ZoomFit();
    // The zoom menu commands; false for other ids.
    bool OnCommand(int commandId);
    void OnToggleZoomConsole();
    void OnZoomConsoleTopLeft();

    // ---- zoom console ---------------------------------------------------------------------
    bool ConsoleDisplayed() const { return consoleDisplayed_; }
    bool ConsoleHiddenByScroll() const { return consoleHiddenByScroll_; }
    bool RingHighlighted() const { return ringHighlighted_; }
    void SetRingHighlighted(bool on);
    bool EraseOnce() const { return eraseOnce_; }
    // -1 / 1 / 2 / 3 as HitTestZoomConsole; a console that is not shown appears when the
    // pointer comes near it.
    int HitTestZoomConsole(bool withSigns, int x, int y);
    // Rebuilds the console image and the status bar's zoom pane.
    void RenderZoomConsole();
    const ImageSurface& ConsoleImage() const { return consoleImage_; }
    // Where the console is drawn and answers the pointer: the stored place kept inside the
    // client area. A window smaller than the stored place (the first paints of a new window
    // among them) draws it nearer; the stored place changes only when the user moves it.
    Point ConsoleCentre() const;
    // The console's client rectangle as the next paint draws it.
    Rect ConsoleRect() const;

    // ---- editing state the renderer reads ----------------------------------------------------
    bool TextMode = false;
    int EditedObject = -1;    // object in the in-place editor; 10,000 + t: a cell of table t
    Rect InPlaceEditRect;     // the editor's rectangle, zoomed page pixels (no scroll)
    double InPlaceEditZoom = 1.0;  // the zoom InPlaceEditRect is measured at
    // An object's editor in page units: the rectangle it opened on, or the one the user dragged
    // its frame to (InPlaceEditResized); closing the editor stores it as the text rectangle.
    Rect InPlaceEditPageRect;
    bool InPlaceEditResized = false;
    bool ColourPickMode = false;  // the next press picks an image node's transparent colour
    std::array<AttachCandidate, 2> AttachCandidates{};
    // The search pane's phrase (CP932; empty: none) and case rule: texts holding the phrase
    // are highlighted.
    std::string SearchPhrase;
    bool SearchMatchCase = false;

    // ---- document lifecycle ---------------------------------------------------------------
    // The view's part of a new document (after the header got its defaults): the slide times
    // and transitions are cleared, the console is shown, the scroll sizes follow the new page.
    void InitNewDocument();
    // After every new or opened document: the editing state back to idle, the saved scroll
    // position restored; an opened document shows the console by its saved option and starts
    // with nothing selected and every text to be laid out again.
    void OnInitialUpdate(bool opened);

    // ---- painting -------------------------------------------------------------------------
    // The document or the view changed: the next paint renders the page again.
    void InvalidateFrame();
    // Makes the geometry the hit tests read (the canvas slots of ObjectWork) current: laid out
    // without painting when no paint has done it since the last change.
    void EnsureHitGeometry();
    // The canvas's layout of object `index`'s text made whole: a paint lays out only the lines
    // it shows, and what reads every line (fit to text) asks for them first. False when the
    // object has no text or it cannot be laid out.
    bool EnsureWholeTextLayout(int index);
    // InvalidateFrame and repaint the whole window now.
    void Redraw();
    // The parameters the canvas draws the current page with.
    PageRenderParams CanvasParams() const;
    // The composed frame (client sized), rendered first when it is out of date.
    const ImageSurface& ComposedFrame();
    // One paint of the window: the composed frame, then the console and the drag feedback.
    void Paint(Painter& window);
    long FrameRenderCount() const { return frameRenders_; }
    // The document changed: marked modified through the host.
    void MarkModified() {
        if (host_) host_->MarkModified();
    }
    // Status bar and thumbnail after an edit, through the host.
    void UpdateStatusBar(bool clear) {
        if (host_) host_->UpdateStatusBar(clear);
    }

    // Drag feedback: drawn over the frame in each paint until cleared. Changing it
    // invalidates the old and the new rectangle only.
    void SetDragFeedback(const Rect& bounds, std::function<void(Painter&)> draw);
    void ClearDragFeedback();
    const Rect& DirtyRect() const { return dirty_; }

private:
    void AfterZoomChange();
    void ZoomChangedRedraw();

    DocumentData& doc_;
    CanvasHost* host_ = nullptr;
    PageRenderer renderer_;
    Size client_{};
    Point scroll_{};
    bool consoleDisplayed_ = true;
    bool consoleHiddenByScroll_ = false;
    bool ringHighlighted_ = false;
    bool eraseOnce_ = false;
    ImageSurface consoleBackground_;
    ImageSurface digitStrip_;
    ImageSurface consoleImage_;
    ImageSurface frame_;
    bool frameValid_ = false;
    bool hitGeometryValid_ = false;
    long frameRenders_ = 0;
    Rect dirty_{};
    std::function<void(Painter&)> feedback_;
};

}  // namespace tessaro
