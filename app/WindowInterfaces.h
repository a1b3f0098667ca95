#pragma once
// The windows as the core sees them. The application object holds one pointer per window
// (CZ90417App::TheView, ThePropertiesPane, TheSearchPane, ThePageList, StatusPanes); the
// windows implement these interfaces, enter themselves when they are made and leave when they
// go (WindowSlot below). Nothing below the window layer ever names a window class, so every
// rule runs headless, with a fake in place of each window.
//
// Panes that show something of the document learn of its changes through DocumentChanges
// (app/DocumentChanges.h), not through these interfaces.
#include <optional>
#include <string>

#include "app/Geometry.h"
#include "platform/ImageSurface.h"
#include "platform/Messages.h"

namespace tessaro {

// The canvas window: what only the window can do for the canvas (view/EditorCore.h holds the
// canvas's rules and calls these).
class CanvasWindow {
public:
    virtual ~CanvasWindow() = default;
    // Repaint the whole client area / a rectangle of it (client pixels), later.
    virtual void InvalidateAll() = 0;
    virtual void InvalidateClientRect(const Rect& client) = 0;
    // Repaint now what was invalidated.
    virtual void UpdateNow() = 0;
    // The scroll area (client pixels) changed or the position moved.
    virtual void ScrollStateChanged(Size total, Point position) = 0;
    // The mouse cursor over the canvas (a CanvasCursor of view/Cursors.h).
    virtual void SetCanvasCursor(int cursor) = 0;
    // Mouse capture while a drag runs: moves and the release arrive even outside the window.
    virtual void GrabMouse() = 0;
    virtual void ReleaseMouseGrab() = 0;
    // Gives the canvas the keyboard focus.
    virtual void FocusCanvas() {}
    // The tooltip of the canvas (UTF-8, lines split by "\n"); an empty text switches it off.
    virtual void SetCanvasTooltip(const std::string& text) {}
    // The window that owns the message boxes the canvas shows.
    virtual MessageOwner MessageOwnerWindow() { return nullptr; }
};

// The status bar: seven panes (StatusPane of app/StatusBarText.h) and the information text at
// its left end. Texts are UTF-8; an empty text clears.
class StatusBarPanes {
public:
    virtual ~StatusBarPanes() = default;
    virtual void SetPaneText(int pane, const std::string& text) = 0;
    virtual void SetInformation(const std::string& text) = 0;
};

// A point on a page's thumbnail: the page, and where on it as fractions of its width and
// height (0 up to 1); page -1 when the point lies on no thumbnail.
struct ThumbnailHit {
    int page = -1;
    float fx = 0.0f;
    float fy = 0.0f;
};

// The page list: its thumbnails, which the canvas renders into, its layout, and what the
// canvas asks of it while objects are dragged onto another page.
class PageListWindow {
public:
    virtual ~PageListWindow() = default;
    // Renders the page's thumbnail again when the list is open and has thumbnails.
    virtual void RefreshThumbnail(int page) {}
    // The page size or count changed: thumbnails are laid out again (the list redraws later).
    virtual void RecalcThumbnailLayout() {}
    // Height of the list's pane in pixels.
    virtual int PaneHeight() { return 0; }
    virtual int ThumbnailCount() { return 0; }
    // The zoom of the thumbnails.
    virtual double ThumbnailScale() { return 0.0; }
    // The surface of page i's thumbnail; null when it has none.
    virtual ImageSurface* ThumbnailSurface(int page) { return nullptr; }
    // Repaint the list now.
    virtual void RedrawNow() {}
    // After CurrentPage changed: an open in-place editor is closed (or the selection
    // cleared), the current thumbnail is scrolled into view, both views are redrawn, the
    // property pane shows the view and the status bar is refreshed.
    virtual void ShowCurrentPage() {}
    // A point of the canvas window's client area in the list's client pixels, or nothing when
    // the list does not lie there.
    virtual std::optional<Point> ListPointFromCanvas(Point canvasClient) { return std::nullopt; }
    // While the canvas drags objects over the list (list client pixels): the list scrolls
    // near its edges and the page under the point becomes the current page (both views
    // redrawn, nothing deselected). False when no thumbnail lies under the point.
    virtual bool TrackPageUnderCursor(Point listClient) { return false; }
    // The thumbnail under a point of the list's client area.
    virtual ThumbnailHit HitTestThumbnail(Point listClient) { return {}; }
};

// The property pane.
class PropertyPane {
public:
    virtual ~PropertyPane() = default;
    // Fills the pane for what is focused: 0 empties it; 1 shows the focused object's set, or
    // the view's when nothing is focused; 10,000 + t a table's.
    virtual void ShowPropertiesFor(int what) = 0;
    // Stores a value typed into the pane and not yet entered, as Enter would; a command that
    // reads or saves the document calls this first.
    virtual void CommitPendingEdit() {}
};

// The search and replace pane.
class SearchPane {
public:
    virtual ~SearchPane() = default;
    // The phrase whose hits the canvas highlights (CP932; empty: none) and its case rule.
    virtual std::string SearchPhrase() const = 0;
    virtual bool MatchCase() const = 0;
    // The replacement dictionary: sets its name and, when not empty, refills the pane's list.
    virtual void SetDictionary(const std::string& name) = 0;
    // The pane's commands (search, replace, the result commands, clear) as the main window's
    // command table runs them, and whether each may run now.
    virtual void RunCommand(int command) = 0;
    virtual bool IsCommandEnabled(int command) const = 0;
};

// A window's place in the application object for as long as the window exists: the slot
// points at the window from construction on and is emptied when the window goes, unless
// another window has taken it meanwhile. Every window enters itself this way.
template <class Interface>
class WindowSlot {
public:
    WindowSlot(Interface*& slot, Interface* window) : slot_(slot), window_(window) { slot_ = window_; }
    ~WindowSlot() {
        if (slot_ == window_) slot_ = nullptr;
    }
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

private:
    Interface*& slot_;
    Interface* window_;
};

}  // namespace tessaro
