#pragma once
// The page list without its window: the strip of page thumbnails under the canvas. It lays the
// thumbnails out for its pane, renders each page through the one page renderer (the output
// target, never the canvas's), paints the strip with the frame of the current page, the page
// numbers, the add-page markers, the insertion line and the drag feedback, and turns the mouse
// into page changes, page drags and added pages. The page operations (PageOperations.h), the
// page clipboard (PageClipboard.h) and the commands (PageListCommands.h) work on it.
//
// It is the page list the editing core knows (PageListWindow): the window enters it in
// ThePageList while the window exists. The window (frame/ui/CPageView) forwards its size,
// scroll, mouse and paint events and implements PageListHost for what only a window can do.
//
// Thumbnails are rendered again after every layout change at the next paint, except while the
// pane is being resized: then the old pictures are shown stretched and the strip is rendered
// once when the size has stayed put for a moment (OnResizeSettled).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/DocumentChanges.h"
#include "app/WindowInterfaces.h"
#include "frame/PageListLayout.h"
#include "platform/ImageSurface.h"
#include "platform/Messages.h"
#include "platform/Painter.h"

namespace tessaro {
class EditorCore;
}

namespace tessaro::frame {

enum class PageListCursor {
    Arrow,
    Insert,  // an insert tool is chosen: the canvas's insertion cursor
    Hand,    // over a thumbnail
    Add,     // over an add-page marker
    Drag,    // a thumbnail is being dragged
};

// How long the size must stay put before the thumbnails are rendered again, and how long the
// wait cursor shows after a page was copied.
inline constexpr int kResizeSettleMilliseconds = 150;
inline constexpr int kCopyWaitMilliseconds = 500;

// What the page list asks of its window. Every call may be left out (tests, no window).
class PageListHost {
public:
    virtual ~PageListHost() = default;
    // Repaint the whole client area or a rectangle of it (client pixels), later / now.
    virtual void Invalidate() {}
    virtual void InvalidateRect(const Rect& client) { Invalidate(); }
    virtual void UpdateNow() {}
    // The strip's total size and the scroll position changed; `horizontalBar` says whether a
    // horizontal scroll bar is shown.
    virtual void ScrollStateChanged(Size total, int position, bool horizontalBar) {}
    // Height of the toolkit's horizontal scroll bar.
    virtual int HorizontalScrollBarHeight() { return 0; }
    virtual void SetListCursor(PageListCursor cursor) {}
    virtual void GrabMouse() {}
    virtual void ReleaseMouseGrab() {}
    // The tooltip's text (UTF-8); empty switches it off.
    virtual void SetTooltip(const std::string& text) {}
    // The page list's splitter row goes to height 0.
    virtual void CollapseRow() {}
    // Calls OnResizeSettled after `milliseconds` unless called again before (a timer).
    virtual void RestartSettleTimer(int milliseconds) {}
    // The wait cursor for a while, without holding up the window.
    virtual void ShowWaitCursor(int milliseconds) {}
    virtual void FocusList() {}
    // A canvas client point in the list's client pixels; nothing when the list is not there.
    virtual std::optional<Point> ListPointFromCanvas(Point canvasClient) { return std::nullopt; }
    // The colour dialog (fully opened) on `initial`; nothing when it is cancelled.
    virtual std::optional<std::int32_t> ChooseColor(std::int32_t initial) { return std::nullopt; }
    // Owners of message boxes: the page list, and the main window.
    virtual MessageOwner ListOwner() { return nullptr; }
    virtual MessageOwner MainOwner() { return nullptr; }
};

class PageListController final : public PageListWindow, public DocumentListener {
public:
    explicit PageListController(EditorCore& core, PageListHost* host = nullptr);
    ~PageListController() override;
    PageListController(const PageListController&) = delete;
    PageListController& operator=(const PageListController&) = delete;

    void SetHost(PageListHost* host) { host_ = host; }
    PageListHost* Host() const { return host_; }
    EditorCore& Core() { return core_; }

    // ---- size, layout and scrolling ------------------------------------------------------
    // The client area and the height of the splitter row that holds the list. A change lays
    // the thumbnails out again; while the list already shows thumbnails they are rendered
    // again only once the size settles.
    void SetSize(int clientWidth, int clientHeight, int rowHeight);
    void OnResizeSettled();
    bool Resizing() const { return resizing_; }
    const ThumbnailLayout& Layout() const { return layout_; }
    Size ClientSize() const { return client_; }
    int ScrollX() const { return scrollX_; }
    // Moves the strip (kept in range); repaints when it moved.
    void ScrollTo(int x);
    // Strip <-> client coordinates.
    Point ToStrip(Point client) const { return {SatAdd(client.x, scrollX_), client.y}; }
    Rect ToClient(const Rect& strip) const;

    // ---- PageListWindow (what the editing core calls) ------------------------------------
    void RefreshThumbnail(int page) override;
    void RecalcThumbnailLayout() override;
    int PaneHeight() override { return paneHeight_; }
    int ThumbnailCount() override { return static_cast<int>(thumbnails_.size()); }
    double ThumbnailScale() override { return layout_.scale; }
    ImageSurface* ThumbnailSurface(int page) override;
    void RedrawNow() override;
    void ShowCurrentPage() override;
    std::optional<Point> ListPointFromCanvas(Point canvasClient) override;
    bool TrackPageUnderCursor(Point listClient) override;
    ThumbnailHit HitTestThumbnail(Point listClient) override;

    // ---- DocumentListener ----------------------------------------------------------------
    void OnDocumentChanged(const DocumentChange& change) override;

    // ---- thumbnails and painting ---------------------------------------------------------
    // Renders every page again at the next paint.
    void InvalidateThumbnails();
    // Starts the thumbnails afresh when a layout asked for it: each page is rendered, into a
    // picture made for it then, when its thumbnail is first painted. False while the pane
    // shows no thumbnails.
    bool EnsureThumbnails();
    // Renders page i into its thumbnail (making its picture when it has none).
    void RenderThumbnail(int page);
    // True once page i was rendered into the thumbnails made last (they may be waiting to be
    // made again).
    bool ThumbnailRendered(int page) const;
    // How many times the whole strip was rendered (the resize rule is tested and measured
    // by it).
    long ThumbnailBuildCount() const { return buildCount_; }
    // One paint of the client area.
    void Paint(Painter& painter);

    // ---- mouse (client pixels) -----------------------------------------------------------
    void OnLeftDown(Point client);
    void OnMouseMove(Point client);
    void OnLeftUp(Point client);
    void OnLeftDoubleClick(Point client);
    void OnRightDown(Point client);
    // Remembers the point and tells which pop-up opens there.
    PageListPopup OnRightUp(Point client);
    // The capture went (another window took it, Esc): a page drag ends without moving.
    void CancelDrag();
    bool DraggingPage() const { return dragging_; }
    Rect DragFeedbackRect() const { return feedback_; }
    int InsertionMarkerX() const { return insertionX_; }
    const std::string& TooltipText() const { return tooltip_; }

    // The point of the last right click or double click (client pixels), and the gap under it
    // (-1 when none).
    Point LastClickPoint() const { return lastClick_; }
    void SetLastClickPoint(Point client) { lastClick_ = client; }
    int GapAtLastClick() const;
    // The last copy was of an empty page (PageClipboard.h).
    bool EmptyPageCopied = false;

    // ---- navigation and view commands ----------------------------------------------------
    // Makes `page` the current page (ShowCurrentPage follows). False when it is current
    // already, out of range, or the in-place editor holds text that cannot be stored.
    bool GoToPage(int page);
    // Commands 608 to 611.
    void NextPage();
    void PreviousPage();
    void FirstPage();
    void LastPage();
    // Command 431 and the double click: the canvas centred on the thumbnail point.
    void CentreHere();
    // Commands 343 and 702: the colour dialog on the list's background / current-page frame.
    void ChooseBackColor();
    void ChooseFrameColor();
    // Ends the open in-place editors (EndOpenEditors) before the list changes the current page
    // or the pages; false when one must stay open.
    bool EndEditingForPageChange();
    // The insertion line goes (before a menu command acts on the gap under it).
    void EraseInsertionMarker();

private:
    void Relayout(bool fromResize);
    void UpdateScrollState();
    // Scrolls the strip to show the current page's thumbnail when the current page is another
    // than the one the strip last showed, or `always`; once there is a layout to scroll.
    void FollowCurrentPage(bool always);
    void DrawInsertionMarker(int gap);
    void SetTooltipText(const std::string& text);
    void SetGuide(const std::string& text);
    void AutoScrollNearEdge(int x);
    void DrawPageDragFeedback(Point client);
    void DrawThumbnailFrame(Painter& p, int page, const Rect& client);
    const ImageSurface& AddMarkerImage();

    EditorCore& core_;
    PageListHost* host_ = nullptr;
    ThumbnailLayout layout_;
    Size client_{};
    int paneHeight_ = 0;
    int scrollX_ = 0;
    std::vector<ImageSurface> thumbnails_;
    std::vector<char> rendered_;  // per thumbnail: rendered since it was made
    bool rebuildThumbnails_ = true;
    bool resizing_ = false;
    long buildCount_ = 0;
    ImageSurface addMarker_;
    // The current page the strip was last scrolled to show (-1: none yet), and whether a
    // scroll waits for a layout.
    int followedPage_ = -1;
    bool followPending_ = true;

    bool dragging_ = false;
    Point grab_{};
    Point press_{};
    Rect feedback_{};
    int insertionX_ = -1;
    bool captured_ = false;
    Point lastClick_{};
    std::string tooltip_;
};

}  // namespace tessaro::frame
