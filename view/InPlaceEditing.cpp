/*
 * Closes the open editors before a command runs, and keeps an editor that stays open over its
 * text. EndOpenEditorsBefore lets the listed commands through and has EndOpenEditors store and
 * close for the rest. FollowInPlaceEditor works from state on the canvas: EditedObject is negative
 * for none, else an object index or a table index plus kFocusedTableBase, and InPlaceEditRect
 * belongs to the zoom in InPlaceEditZoom.
 */
#include "view/InPlaceEditing.h"

#include <optional>

#include "view/CommandIds.h"
#include "view/EditorCore.h"
#include "view/ObjectTextEditing.h"
#include "view/TableEditing.h"

namespace tessaro {
namespace {

// The edited cell's block at `zoom`, 2 pixels inside as the editor opens on it.
std::optional<Rect> CellEditorRect(EditorCore& core, int table, double zoom) {
    const CTableSub& tables = TableEngine(core);
    if (table < 0 || table >= core.Document().TablesInUse()) return std::nullopt;
    const TableRecord& t = core.Document().TableArray[static_cast<std::size_t>(table)];
    if (tables.EditColumn < 0 || tables.EditRow < 0 || tables.EditColumn >= TableColumns(t) ||
        tables.EditRow >= TableRows(t))
        return std::nullopt;
    // Takes the block of the whole merged span, so the editor of a merged cell covers all of it.
    const Rect b = ComputeTableGeometry(t, zoom).Block(GetMergedCellSpan(t, tables.EditColumn, tables.EditRow));
    return Rect{SatAdd(b.left, 2), SatAdd(b.top, 2), SatSub(b.right, 2), SatSub(b.bottom, 2)};
}

}  // namespace

bool CommandKeepsOpenEditors(int id) {
    if (id >= kCmdLookFirst && id <= kCmdLookLast) return true;
    // A command not listed here ends the editors first, so a new one that should leave them open
    // has to be added.
    switch (id) {
        case kCmdAppAbout:
        case kCmdHelp:
        case kCmdViewStatusBar:
        case kCmdViewSearchPane:
        case kCmdViewPropertyPane:
        case kCmdViewPagePane:
        case kCmdPanesMenu:
        case kCmdSearchPaneLeft:
        case kCmdSearchPaneRight:
        case kCmdPropertyPaneLeft:
        case kCmdPropertyPaneRight:
        case kCmdShowMenu:
        case kCmdStyleMenu:
        case kCmdFileSaveAsMenu:
        case kCmdSettingsMenu:
        case kCmdRotateMenu:
        case kCmdAlignMenu:
        case kCmdShowStartMenu:
        case kCmdCancelMode:
        case kCmdSelectAllText:
        case kCmdDspGuide:
            return true;
        default:
            return false;
    }
}

bool EndOpenEditors(EditorCore& core) {
    // Done before the check below, so a pane value is stored even when no in-place editor is open.
    if (PropertyPane* pane = core.App().ThePropertiesPane) pane->CommitPendingEdit();
    if (core.Canvas().EditedObject < 0) return true;
    return EndInPlaceEdit(core) && core.Canvas().EditedObject < 0;
}

bool EndOpenEditorsBefore(EditorCore& core, int commandId) {
    return CommandKeepsOpenEditors(commandId) || EndOpenEditors(core);
}

void FollowInPlaceEditor(EditorCore& core) {
    CanvasController& canvas = core.Canvas();
    InPlaceEditorWindow* window = core.InPlaceEditor;
    const int edited = canvas.EditedObject;
    if (edited < 0 || window == nullptr) return;
    const double zoom = canvas.Zoom();
    // A scroll alone skips this block; the exact comparison works because InPlaceEditZoom is set
    // below as a copy of the canvas's zoom.
    if (zoom != canvas.InPlaceEditZoom) {
        // Laid out again from the record at the new zoom, as the canvas lays out the text: a
        // rectangle carried from zoom to zoom would drift with every truncation.
        const CTableSub& tables = TableEngine(core);
        std::optional<InPlaceEditorSetup> setup;
        if (edited >= kFocusedTableBase) {
            if (const std::optional<Rect> rect = CellEditorRect(core, edited - kFocusedTableBase, zoom))
                canvas.InPlaceEditRect = *rect;
            setup = BeginInPlaceEdit(core.Document(), edited, tables.EditColumn, tables.EditRow, zoom);
        } else if (edited < core.Header().ObjectCount) {
            canvas.InPlaceEditRect = ObjectEditorRectAtZoom(core);
            setup = ObjectEditorSetup(core, edited, canvas.InPlaceEditRect);
        }
        // Recorded even without a setup, so later scrolls do not repeat the layout at this zoom.
        canvas.InPlaceEditZoom = zoom;
        if (setup) window->Restyle(*setup);
    }
    const Rect& r = canvas.InPlaceEditRect;
    const Point s = canvas.ScrollPosition();
    // Only the window's position has the scroll taken off; the stored rectangle keeps page pixels,
    // so scrolls do not add up. Left 300 at scroll 120 puts the window at 180.
    window->MoveTo({SatSub(r.left, s.x), SatSub(r.top, s.y), SatSub(r.right, s.x), SatSub(r.bottom, s.y)});
}

}  // namespace tessaro
