/*
 * Connects the canvas with the table engine and runs the in-place editing of one cell. Begin gets
 * the cell's rectangle from the engine and marks the table as edited in the view; End converts the
 * typed text and hands it back to the engine. Session and view both remember the open table, and
 * IsOpen needs them to agree.
 */
#include "view/CanvasTables.h"

namespace tessaro {

void CanvasTableEditHost::DeselectObjects() {
    // An installed callback replaces the clearing below entirely.
    if (deselectObjects) return deselectObjects();
    for (ObjectWork& w : view_.Work()) w.Selected = 0;
    view_.TextMode = false;
}

TableDocument CanvasTableDocument(CanvasController& view, TableEditHost* host) {
    return view.Renderer().TableDoc(view.Zoom(), view.Header().CurrentPage, host);
}

std::optional<CellEditSession::Opened> CellEditSession::Begin(int table, int column, int row) {
    CTableSub& tables = view_.Renderer().Tables();
    TableDocument doc = CanvasTableDocument(view_, &host_);
    const std::optional<Rect> rect = tables.BeginCellEdit(doc, table, column, row);
    if (!rect) return std::nullopt;
    const auto setup = BeginInPlaceEdit(view_.Document(), kFocusedTableBase + table, tables.EditColumn,
                                        tables.EditRow, view_.Zoom());
    if (!setup) {
        // The engine already has its edit cell set, so it is reset when the editor cannot be set
        // up.
        tables.EditColumn = tables.EditRow = -1;
        return std::nullopt;
    }
    table_ = table;
    view_.EditedObject = kFocusedTableBase + table;
    view_.InPlaceEditRect = *rect;
    view_.Redraw();
    const Point s = view_.ScrollPosition();
    // Zoomed page pixels less the scroll position give client pixels: left 500 at scroll 120
    // becomes 380.
    return Opened{*setup, Rect{rect->left - s.x, rect->top - s.y, rect->right - s.x, rect->bottom - s.y}};
}

bool CellEditSession::IsOpen() const {
    return table_ >= 0 && view_.EditedObject == kFocusedTableBase + table_;
}

CellEditSession::EndResult CellEditSession::End(std::string_view editorUtf8, std::string* refused) {
    if (!IsOpen()) return EndResult::NotOpen;
    std::string bad;
    // Converted before any state is cleared, so a refused text leaves the cell open.
    const std::optional<std::string> cp932 = EditorTextToStored(editorUtf8, true, &bad);
    if (!cp932) {
        ShowCharacterNotStorable(bad);
        if (refused != nullptr) *refused = bad;
        return EndResult::Refused;
    }
    view_.ClearDragFeedback();
    TableDocument doc = CanvasTableDocument(view_, &host_);
    const int table = table_;
    table_ = -1;
    view_.EditedObject = -1;
    view_.InPlaceEditRect = {};
    const int changed = view_.Renderer().Tables().EndCellEdit(doc, table, *cp932);
    return changed != 0 ? EndResult::Stored : EndResult::Unchanged;
}

}  // namespace tessaro
