#pragma once
// The editing core of the canvas, without any window: the canvas controller (scrolling, zoom,
// painting), the undo history, the mouse interaction and the services every editing path
// shares (deselect, undo and redo, the full refresh, the property pane's refill, the insert
// mode). Edits themselves go through EditTransaction (view/EditTransaction.h).
//
// One EditorCore serves the open document for the whole run. The main window makes it before
// its windows and hands it to them in their constructors; each window enters itself in the
// application object (WindowSlot, app/WindowInterfaces.h). The core reaches the windows only
// through those interfaces, so it runs headless with fakes in their place.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CZ90417App.h"
#include "diagram/CArcSub.h"
#include "view/CanvasController.h"
#include "view/undo/UndoHistory.h"

namespace tessaro {

class CanvasInteraction;
class InPlaceEditorWindow;
class LinkLauncher;

// The image file the user chooses for an image insertion (UTF-8 path), empty when the user
// cancels. Supplied by the window side.
using ImageFileChooser = std::function<std::string()>;
// Insertions that belong to other parts of the program: a table over a page rectangle
// (right = bottom = -1: at a point in the default size) and a person icon centred on a page
// point. Each returns true when it inserted; empty until that part exists.
using TableInserter = std::function<bool(int insertKind, Rect pageRect)>;
using PersonIconInserter = std::function<bool(int insertKind, Point pageCentre)>;
// A save dialog: its title, default file name and extension, filter ("label|patterns|..."),
// and the filter chosen first (0-based). Returns the chosen path (UTF-8), empty when the user
// cancels. Supplied by the window side.
struct SaveDialogRequest {
    std::string title;
    std::string defaultName;
    std::string defaultExtension;
    std::string filter;
    int filterIndex = 0;
};
using SavePathChooser = std::function<std::string(const SaveDialogRequest&)>;

class EditorCore final : public CanvasHost {
public:
    // `undo` null: the snapshot ring in the temporary folder.
    explicit EditorCore(CZ90417App& app, std::unique_ptr<UndoHistory> undo = nullptr);
    ~EditorCore() override;
    EditorCore(const EditorCore&) = delete;
    EditorCore& operator=(const EditorCore&) = delete;

    CZ90417App& App() { return app_; }
    DocumentData& Document() { return app_.Document(); }
    DocumentHeader& Header() { return app_.Document().DocumentHeader; }
    CanvasController& Canvas() { return canvas_; }
    ObjectWorkArray& Work() { return canvas_.Work(); }
    TableWorkArray& TableWorks() { return canvas_.Renderer().TableWorks(); }
    UndoHistory& Undo() { return *undo_; }
    CanvasInteraction& Interaction() { return *interaction_; }
    CArcSub& Arcs() { return arcs_; }

    // The canvas window, null while there is none.
    CanvasWindow* Window() const { return app_.TheView; }

    // ---- document lifecycle ---------------------------------------------------------------
    // After a document was made new or opened: the canvas back to idle, nothing to undo, the
    // object clipboard empty, the interaction in standby; every listener is told.
    void OnDocumentLoaded(bool opened);

    // ---- services of every editing path ---------------------------------------------------
    // Clears every selection (objects, tables, the cell range) and the focus; redraws and
    // refreshes the status bar only when something was selected.
    void DeselectAll();
    // After the selection or the focus changed (not the document): redraw, status bar, and the
    // panes told; `showProperties` refills the property pane for the focus first.
    void SelectionChanged(bool showProperties);
    // The page point at the centre of the visible part of the canvas, within the page.
    Point GetVisibleCentre() const;
    // Undo (true) or redo. Nothing while an in-place editor is open or when that side is
    // empty. Afterwards nothing is selected, the panes are told
    // and every thumbnail is rendered again. True when the document was exchanged.
    bool UndoRedo(bool undo);
    bool CanUndo() const;
    bool CanRedo() const;
    // Redraw, modified, every page's thumbnail again (changes that may touch any page).
    void RefreshAfterEdit();
    // The property pane shows what is focused (0 empties it); nothing without a pane.
    void ShowPropertiesFor(int what);
    // Esc: ends any drag, leaves the insert mode, clears the selection and the focus, redraws.
    void CancelMode();

    // ---- insert mode ----------------------------------------------------------------------
    // InsertKind lives in the application object (0 is edit mode).
    int InsertKind() const { return app_.InsertKind; }
    void SetInsertKind(int kind) { app_.InsertKind = kind; }

    // ---- state of the view ----------------------------------------------------------------
    // The records copied by the clipboard commands (view/clipboard/ObjectClipboard.h): deep
    // copies that share nothing with the document, so they survive edits, undo and redo.
    std::vector<ObjectRecord> ObjectClipboard;
    std::vector<TableRecord> TableClipboard;
    // DropPoint at the last copy (zoomed page point).
    Point CopyPoint;
    // Zoomed page point of the next image insertion, (0, 0) when not set.
    Point DropPoint;

    // Parts that plug in later; empty until they do.
    // The Delete key with a cell range selected: empties the range's texts; true when there
    // was a range (the objects are then left alone).
    std::function<bool()> DeleteCellRangeText;
    ImageFileChooser ChooseImageFile;
    // Fills a new document's plus-object library (after the header got its new-document values).
    std::function<void(DocumentData&)> LoadBuiltInPlusObjects;
    TableInserter InsertTable;  // the table engine (view/TableEditing.h)
    // The in-place editor's text control, set by the canvas window while it exists.
    InPlaceEditorWindow* InPlaceEditor = nullptr;
    PersonIconInserter InsertPersonIcon;
    // Opens the web pages and files that links point to; null: the desktop's handlers.
    LinkLauncher* LinkOpener = nullptr;
    SavePathChooser ChooseSavePath;
    // The open dialog of the commands that read a file (title and filter of the request); the
    // chosen path (UTF-8), or empty when cancelled or when no window is there to ask.
    SavePathChooser ChooseOpenPath;
    // The end shapes held by "copy the end shapes" (start end, end end) until they are applied;
    // kept here, not in any record slot, so that creating objects cannot overwrite them.
    struct HeldEnds {
        ArcEnd start;
        ArcEnd end;
    };
    std::optional<HeldEnds> HeldArcEnds;

    // ---- CanvasHost (for the controller) ----------------------------------------------------
    void InvalidateAll() override;
    void InvalidateRect(const Rect& client) override;
    void UpdateNow() override;
    void ScrollStateChanged(const ScrollSizes& sizes, Point position) override;
    void MarkModified() override;
    void UpdateStatusBar(bool clear) override;
    bool HasPageList() override;
    void SetZoomPaneText(const std::string& text) override;
    CanvasDisplaySettings DisplaySettings() override;

private:
    CZ90417App& app_;
    CanvasController canvas_;
    CArcSub arcs_;
    std::unique_ptr<UndoHistory> undo_;
    std::unique_ptr<CanvasInteraction> interaction_;
};

}  // namespace tessaro
