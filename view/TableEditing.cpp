/*
 * Joins the table engine to the editor: engine operations run behind a host that turns their
 * requests into one edit transaction or a plain redraw, and cell texts are edited in the in-place
 * editor. A function that changes something creates a host on the stack, hands it to the engine
 * inside a TableDocument, and lets the host's destructor settle everything on return. The state of
 * an open cell edit is split: the canvas holds the table in EditedObject, the engine the cell in
 * EditColumn and EditRow. BeginCellEdit and EndInPlaceEdit keep the two in step.
 */
#include "view/TableEditing.h"

#include "app/WindowInterfaces.h"
#include "view/ObjectTextEditing.h"
#include "view/interaction/MoveObjects.h"

namespace tessaro {

void CoreTableEditHost::SaveUndoSnapshot() {
    // Only the first request opens a transaction, so an engine operation that asks several times
    // still makes one undo step.
    if (!tx_) tx_.emplace(core_, EditTransaction::Snapshot::Take);
}

void CoreTableEditHost::OffsetSelectedObjects(int dx, int dy) {
    // Makes sure that tx_ holds a transaction before it is dereferenced; one already open is
    // reused.
    SaveUndoSnapshot();
    MoveSelectedObjectsBy(core_, *tx_, {dx, dy});
}

void CoreTableEditHost::RefreshThumbnail(int page) {
    if (PageListWindow* list = core_.App().ThePageList) list->RefreshThumbnail(page);
}

// One branch runs, the strongest request winning: a change marked without a snapshot, together
// with a redraw, takes only the second. The transaction and the flags are reset, so the destructor
// does nothing more after an explicit call.
void CoreTableEditHost::Finish() {
    if (tx_) {
        tx_->Commit();
        tx_.reset();
    } else if (modified_) {
        // A change the engine made without a snapshot of its own.
        EditTransaction tx(core_, EditTransaction::Snapshot::None);
        tx.Commit();
    } else if (redraw_ || status_) {
        // The cell range or the edited cell changed: nothing of the document.
        core_.Canvas().Redraw();
        if (status_ && core_.App().ThePageList != nullptr) core_.App().UpdateStatusBar(false);
        core_.App().Changes.Notify(DocumentChange{kChangeSelection, core_.Header().CurrentPage, nullptr});
    }
    redraw_ = modified_ = status_ = false;
}

CTableSub& TableEngine(EditorCore& core) { return core.Canvas().Renderer().Tables(); }

// Made anew for each operation, because it takes the zoom and the current page as they are at the
// call. Callers that only read pass no host.
TableDocument CoreTableDocument(EditorCore& core, TableEditHost* host) {
    return core.Canvas().Renderer().TableDoc(core.Canvas().Zoom(), core.Header().CurrentPage, host);
}

bool InsertTableAt(EditorCore& core, int insertKind, Rect r) {
    CoreTableEditHost host(core);
    TableDocument doc = CoreTableDocument(core, &host);
    return TableEngine(core).InsertTable(doc, insertKind, r.left, r.top, r.right, r.bottom) != 0;
}

void DeselectTables(EditorCore& core) {
    // Covers the whole work array, not just the tables in use. The focus in the header is left
    // alone.
    for (TableWork& w : core.Canvas().Renderer().TableWorks()) w.Selected = 0;
    TableEngine(core).ClearRange();
}

bool IsCellBeingEdited(EditorCore& core) {
    return core.Canvas().EditedObject >= kFocusedTableBase && TableEngine(core).EditColumn >= 0;
}

bool CellRangeSelected(EditorCore& core) {
    const CTableSub& t = TableEngine(core);
    // The range's last column and row are not tested, so a range with only its first cell set
    // counts too.
    return t.RangeTable >= 0 && t.RangeTable < core.Document().TablesInUse() && t.RangeFirstColumn >= 0 &&
           t.RangeFirstRow >= 0;
}

bool CopyCellRangeText(EditorCore& core) {
    if (!CellRangeSelected(core)) return false;
    const TableDocument doc = CoreTableDocument(core);
    return TableEngine(core).CopyCellText(doc) != 0;
}

bool CutCellRangeText(EditorCore& core) {
    if (!CellRangeSelected(core)) return false;
    CoreTableEditHost host(core);
    TableDocument doc = CoreTableDocument(core, &host);
    CTableSub& tables = TableEngine(core);
    // The copy comes first, as deleting empties the cells; when nothing was copied, nothing is
    // deleted.
    if (tables.CopyCellText(doc) == 0) return false;
    tables.DeleteCellText(doc);
    return true;
}

bool PasteCellRangeText(EditorCore& core) {
    CTableSub& tables = TableEngine(core);
    if (!CellRangeSelected(core) || tables.CopiedCells.empty()) return false;
    CoreTableEditHost host(core);
    TableDocument doc = CoreTableDocument(core, &host);
    return tables.PasteCellText(doc) != 0;
}

bool BeginCellEdit(EditorCore& core, int table, int column, int row) {
    InPlaceEditorWindow* window = core.InPlaceEditor;
    if (window == nullptr) return false;
    // An edit already open is ended first. If its text is refused, that editor stays open and the
    // new cell is not opened.
    if (core.Canvas().EditedObject >= 0 && !EndInPlaceEdit(core)) return false;
    CTableSub& tables = TableEngine(core);
    CoreTableEditHost host(core);
    TableDocument doc = CoreTableDocument(core, &host);
    const std::optional<Rect> rect = tables.BeginCellEdit(doc, table, column, row);
    if (!rect) return false;
    CanvasController& canvas = core.Canvas();
    // Uses the cell the engine has settled on, not the arguments, which may name another cell of
    // the same merged block.
    const auto setup = BeginInPlaceEdit(core.Document(), kFocusedTableBase + table, tables.EditColumn,
                                        tables.EditRow, canvas.Zoom());
    const Point s = canvas.ScrollPosition();
    const Rect client{SatSub(rect->left, s.x), SatSub(rect->top, s.y), SatSub(rect->right, s.x),
                      SatSub(rect->bottom, s.y)};
    if (!setup || !window->Open(*setup, client)) {
        // The engine has already noted the cell as edited; take that back, since no editor opened.
        // EditedObject has not been set yet.
        tables.EditColumn = tables.EditRow = -1;
        return false;
    }
    canvas.EditedObject = kFocusedTableBase + table;
    // Kept without the scroll offset, unlike the rectangle given to the window, and together with
    // the zoom it was measured at.
    canvas.InPlaceEditRect = *rect;
    canvas.InPlaceEditZoom = canvas.Zoom();
    return true;
}

bool EndInPlaceEdit(EditorCore& core) {
    CanvasController& canvas = core.Canvas();
    InPlaceEditorWindow* window = core.InPlaceEditor;
    if (canvas.EditedObject < 0) return true;
    if (canvas.EditedObject < kFocusedTableBase) return EndObjectTextEdit(core);
    const int table = canvas.EditedObject - kFocusedTableBase;
    std::string text;
    if (window != nullptr) {
        std::string refused;
        // Converted before any state changes, so that a refused character leaves the editor open
        // with its text intact.
        const std::optional<std::string> cp932 = EditorTextToStored(window->Text(), true, &refused);
        if (!cp932) {
            ShowCharacterNotStorable(refused);
            window->Focus();
            return false;
        }
        text = *cp932;
        window->Close();
    }
    canvas.ClearDragFeedback();
    // Cleared before the engine stores the text and the host commits, so that the refresh finds no
    // edit open; the table index was saved above.
    canvas.EditedObject = -1;
    canvas.InPlaceEditRect = {};
    CoreTableEditHost host(core);
    TableDocument doc = CoreTableDocument(core, &host);
    CTableSub& tables = TableEngine(core);
    if (window != nullptr) {
        tables.EndCellEdit(doc, table, text);
    } else {
        // The window went away with the control: nothing typed can be read back.
        tables.EditColumn = tables.EditRow = -1;
    }
    return true;
}

}  // namespace tessaro
