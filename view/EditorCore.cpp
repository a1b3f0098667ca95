/*
 * Ties the canvas controller, arc engine, undo history and mouse interaction to one application
 * object. The constructor installs callbacks through which the document and status bar ask the
 * canvas for data, and the destructor removes them. Requests from the controller come back through
 * the CanvasHost methods and go on to the window or application, and window calls are skipped
 * while no window exists. Selection, undo and document loading each settle the shared state first
 * (work entries, focus, text mode), then repaint, and notify listeners last, so these see the
 * finished state.
 */
#include "view/EditorCore.h"

#include <algorithm>
#include <span>

#include "diagram/ObjectTextLayout.h"
#include "view/Cursors.h"
#include "view/InPlaceEditing.h"
#include "view/PersonIcons.h"
#include "view/TableEditing.h"
#include "view/ViewServices.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/undo/SnapshotRing.h"

namespace tessaro {

// Members are built in their declaration order: arcs_ takes a pointer into canvas_'s renderer, so
// canvas_ must stay declared before it, and interaction_ comes last because it receives the whole
// core.
EditorCore::EditorCore(CZ90417App& app, std::unique_ptr<UndoHistory> undo)
    : app_(app),
      canvas_(app.Document(), this),
      arcs_(&canvas_.Renderer().Nodes()),
      undo_(undo ? std::move(undo) : std::make_unique<SnapshotRing>()),
      interaction_(std::make_unique<CanvasInteraction>(*this)) {
    // The tessaro:: qualifier is needed because the member of the same name hides the free
    // function.
    InsertPersonIcon = [this](int insertKind, Point centre) { return tessaro::InsertPersonIcon(*this, insertKind, centre); };
    CZ90417Doc& doc = app_.Doc();
    // LoadBuiltInPlusObjects is tested when the hook runs, not here, so it can be plugged in after
    // construction.
    doc.SetNewDocumentHook([this](DocumentData& data) {
        canvas_.InitNewDocument();
        if (LoadBuiltInPlusObjects) LoadBuiltInPlusObjects(data);
    });
    doc.SetScrollPositionSource([this] { return canvas_.ScrollPosition(); });
    InsertTable = [this](int kind, Rect pageRect) { return InsertTableAt(*this, kind, pageRect); };
    // The status bar shows an arc by the first and last point of its route on the canvas.
    app_.ArcCanvasEnds = [this](int index, Point& first, Point& last) {
        const ObjectWorkArray& work = canvas_.Work();
        if (index < 0 || static_cast<std::size_t>(index) >= work.size()) return false;
        const ObjectWork& w = work[static_cast<std::size_t>(index)];
        const int n = w.OutlineCount(kTargetCanvas);
        if (n <= 0) return false;
        first = w.Outline[kTargetCanvas][0];
        last = w.Outline[kTargetCanvas][static_cast<std::size_t>(n - 1)];
        return true;
    };
}

EditorCore::~EditorCore() {
    // The document outlives the core; nothing of it may call into a core that is gone.
    app_.Doc().SetNewDocumentHook({});
    app_.Doc().SetScrollPositionSource({});
    app_.ArcCanvasEnds = {};
}

// ---- document lifecycle ---------------------------------------------------------------------

void EditorCore::OnDocumentLoaded(bool opened) {
    interaction_->Abandon();
    // An editor still open belonged to the document that went.
    if (InPlaceEditor != nullptr && canvas_.EditedObject >= 0) InPlaceEditor->Close();
    // The steps held so far restore the previous document, so none may survive into the new one.
    undo_->Clear();
    ObjectClipboard.clear();
    HeldArcEnds.reset();
    DropPoint = {};
    canvas_.OnInitialUpdate(opened);
    app_.Changes.Notify(DocumentChange{kChangeEverything, -1, nullptr});
}

// ---- services -------------------------------------------------------------------------------

void EditorCore::DeselectAll() {
    DocumentData& doc = Document();
    ObjectWorkArray& work = Work();
    const int n = std::min(doc.ObjectsInUse(), static_cast<int>(work.size()));
    bool wasSelected = false;
    for (int i = 0; i < n; ++i) {
        if (work[i].Selected == 0) continue;
        work[i].Selected = 0;
        wasSelected = true;
    }
    for (TableWork& w : canvas_.Renderer().TableWorks()) {
        if (w.Selected == 0) continue;
        w.Selected = 0;
        wasSelected = true;
    }
    CTableSub& tables = canvas_.Renderer().Tables();
    // Read before ClearRange: a cell range alone also counts as a selection that needs a repaint.
    if (tables.RangeTable >= 0) wasSelected = true;
    tables.ClearRange();
    // Focus and text mode are reset even when nothing was selected, in which case the method ends
    // without a redraw or notification.
    doc.DocumentHeader.FocusedObject = -1;
    canvas_.TextMode = false;
    if (!wasSelected) return;
    canvas_.Redraw();
    app_.UpdateStatusBar(false);
    app_.Changes.Notify(DocumentChange{kChangeSelection, doc.DocumentHeader.CurrentPage, nullptr});
}

void EditorCore::SelectionChanged(bool showProperties) {
    if (showProperties) ShowPropertiesFor(1);
    canvas_.Redraw();
    app_.UpdateStatusBar(false);
    app_.Changes.Notify(DocumentChange{kChangeSelection, Header().CurrentPage, nullptr});
}

// Adds half the client size to the scroll offset and divides by the zoom: 800 pixels wide,
// scrolled by 200 at zoom 2.0, gives (400 + 200) / 2 = 300. On a page only 250 wide the result is
// capped to 250.
Point EditorCore::GetVisibleCentre() const {
    const Size c = canvas_.ClientSize();
    const Point s = canvas_.ScrollPosition();
    const double zoom = canvas_.Zoom();
    const DocumentHeader& h = app_.Document().DocumentHeader;
    const int x = TruncToInt(SatAdd(c.cx / 2, s.x) / zoom);
    const int y = TruncToInt(SatAdd(c.cy / 2, s.y) / zoom);
    return {std::min(x, h.PageWidth), std::min(y, h.PageHeight)};
}

bool EditorCore::CanUndo() const { return canvas_.EditedObject < 0 && undo_->UndoCount() > 0; }
bool EditorCore::CanRedo() const { return canvas_.EditedObject < 0 && undo_->RedoCount() > 0; }

bool EditorCore::UndoRedo(bool undo) {
    if (canvas_.EditedObject >= 0) return false;
    // A drag still running is cancelled first, on the document it started on: a rotation then
    // puts its angles back and leaves no step of its own.
    interaction_->Cancel();
    DocumentData& doc = Document();
    // A copy, not a reference: Restore replaces the document's header, and the comparisons below
    // need the old zoom, page sizes and object count.
    const DocumentHeader before = doc.DocumentHeader;
    // When there is no step to restore, the selection stays as it was, but a running drag has
    // already been cancelled.
    if (undo_->Restore(undo, doc) != UndoHistory::Exchange::Done) return false;

    // Nothing is selected in the document that came back. Only the slots either document used
    // can hold a selection or a laid-out text; the others are never touched (they cost nothing).
    const auto used = static_cast<std::size_t>(
        std::clamp(std::max(before.ObjectCount, doc.DocumentHeader.ObjectCount), 0, kObjectArraySize));
    // With 12 objects before and 8 after, the first 12 entries are reset, so the four that
    // vanished leave no selection behind.
    for (ObjectWork& w : Work().first(used)) {
        w.Selected = 0;
        w.ResetTextLayout();
    }
    DeselectTables(*this);
    DocumentHeader& h = doc.DocumentHeader;
    h.FocusedObject = -1;
    canvas_.TextMode = false;
    // Held end shapes belong to the document that went.
    HeldArcEnds.reset();
    canvas_.Renderer().InvalidateLayoutCache();
    if (TextPainter* t = canvas_.Renderer().Text()) t->ResetLayouts();
    canvas_.UpdateScrollSizes();
    // The zoom is part of the document header, so an undo can change it.
    if (h.ZoomFactor != before.ZoomFactor) canvas_.RenderZoomConsole();
    // Thumbnail places depend on page size and count, so they are recalculated before
    // RefreshAfterEdit.
    if (app_.ThePageList != nullptr &&
        (h.PageWidth != before.PageWidth || h.PageHeight != before.PageHeight || h.PageCount != before.PageCount))
        app_.ThePageList->RecalcThumbnailLayout();
    RefreshAfterEdit();
    app_.UpdateStatusBar(false);
    app_.Changes.Notify(DocumentChange{kChangeEverything, -1, nullptr});
    return true;
}

void EditorCore::RefreshAfterEdit() { tessaro::RefreshAfterEdit(canvas_, app_.ThePageList); }

void EditorCore::ShowPropertiesFor(int what) {
    if (app_.ThePropertiesPane != nullptr) app_.ThePropertiesPane->ShowPropertiesFor(what);
}

void EditorCore::CancelMode() {
    interaction_->Cancel();
    SetInsertKind(0);
    if (CanvasWindow* w = Window()) w->SetCanvasCursor(kCursorArrow);
    DeselectAll();
    // DeselectAll skips its redraw when nothing was selected, so this one repaints the canvas in
    // that case too.
    canvas_.Redraw();
}

// ---- CanvasHost ---------------------------------------------------------------------------------

void EditorCore::InvalidateAll() {
    if (CanvasWindow* w = Window()) w->InvalidateAll();
}

void EditorCore::InvalidateRect(const Rect& client) {
    if (CanvasWindow* w = Window()) w->InvalidateClientRect(client);
}

void EditorCore::UpdateNow() {
    if (CanvasWindow* w = Window()) w->UpdateNow();
}

void EditorCore::ScrollStateChanged(const ScrollSizes& sizes, Point position) {
    if (CanvasWindow* w = Window()) w->ScrollStateChanged(sizes.total, position);
    // Every scroll and zoom passes here: an open editor goes along with its text.
    FollowInPlaceEditor(*this);
}

void EditorCore::MarkModified() { app_.Doc().SetModifiedFlag(true); }

void EditorCore::UpdateStatusBar(bool clear) { app_.UpdateStatusBar(clear); }

bool EditorCore::HasPageList() { return app_.ThePageList != nullptr; }

void EditorCore::SetZoomPaneText(const std::string& text) {
    if (app_.StatusPanes) app_.StatusPanes->SetPaneText(kPaneZoom, text);
}

CanvasDisplaySettings EditorCore::DisplaySettings() {
    // Values are matched by position, so their order must follow the declaration of
    // CanvasDisplaySettings.
    return CanvasDisplaySettings{app_.GridFoward, app_.DspRound, app_.DspLink};
}

}  // namespace tessaro
