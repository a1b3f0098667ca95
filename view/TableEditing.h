#pragma once
// Table editing on the canvas through the editing core: every change the table engine makes
// runs in an edit transaction (its undo snapshot taken only when the engine takes one), a new
// table is inserted over a band or at a point, and a cell is edited in the in-place editor.
//
// The editor's window (a text control of the toolkit) plugs in through InPlaceEditorWindow;
// the canvas window sets EditorCore::InPlaceEditor while it exists.
#include <optional>
#include <string>
#include <string_view>

#include "app/Geometry.h"
#include "diagram/CTableSub.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/InPlaceTextEditor.h"

namespace tessaro {

// The text control of the in-place editor, as the core sees it.
class InPlaceEditorWindow {
public:
    virtual ~InPlaceEditorWindow() = default;
    // Opens a control over `client` (client pixels) set up as given; false when it cannot.
    virtual bool Open(const InPlaceEditorSetup& setup, const Rect& client) = 0;
    // What the control holds (UTF-8, line feeds).
    virtual std::string Text() = 0;
    virtual void Close() = 0;
    virtual void MoveTo(const Rect& client) = 0;
    virtual void Focus() {}
    // The font and colours of `setup` (the canvas zoomed), keeping the text and the caret.
    virtual void Restyle(const InPlaceEditorSetup& setup) {}
};

// What the table engine asks of the canvas, through the core. One host serves one engine
// operation: the engine's snapshot request opens an edit transaction, its redraw and
// status-bar requests refresh the canvas, and Finish (or the destructor) commits.
class CoreTableEditHost final : public TableEditHost {
public:
    explicit CoreTableEditHost(EditorCore& core) : core_(core) {}
    ~CoreTableEditHost() override { Finish(); }
    CoreTableEditHost(const CoreTableEditHost&) = delete;
    CoreTableEditHost& operator=(const CoreTableEditHost&) = delete;

    void SaveUndoSnapshot() override;
    void DeselectObjects() override { core_.DeselectAll(); }
    // A dragged table takes the selected nodes and arcs along, in the same undo step.
    void OffsetSelectedObjects(int dx, int dy) override;
    void Redraw() override { redraw_ = true; }
    void MarkModified() override { modified_ = true; }
    void UpdateStatusBar() override { status_ = true; }
    void ShowPropertiesFor(int focused) override { core_.ShowPropertiesFor(focused); }
    void RefreshThumbnail(int page) override;
    // Commits what was asked: a change of the document through its transaction (one without a
    // snapshot when the engine took none), a change of the selection by a redraw.
    void Finish();

private:
    EditorCore& core_;
    std::optional<EditTransaction> tx_;
    bool redraw_ = false;
    bool modified_ = false;
    bool status_ = false;
};

// The engine and the document's tables at the canvas's zoom and current page.
CTableSub& TableEngine(EditorCore& core);
TableDocument CoreTableDocument(EditorCore& core, TableEditHost* host = nullptr);

// A new table of the insert kind over a page rectangle, or at a point in the default size
// (right = bottom = -1). False when none was inserted (the document holds 100 tables).
bool InsertTableAt(EditorCore& core, int insertKind, Rect pageRect);

// Clears the selection of every table and the cell range (part of deselecting everything).
void DeselectTables(EditorCore& core);

// Opens cell (column, row) of the table (its merged block) in the in-place editor. False when
// the cell cannot be edited or there is no editor window.
bool BeginCellEdit(EditorCore& core, int table, int column, int row);
// Closes the in-place editor (on a cell, or on an object: EndObjectTextEdit), storing its text when it changed. False, with the
// editor still open, while the text holds a character the document cannot store (after the
// message). True when nothing was open.
bool EndInPlaceEdit(EditorCore& core);
// A cell is open in the in-place editor.
bool IsCellBeingEdited(EditorCore& core);

// A range of cells is selected: its table and its first column and row are set.
bool CellRangeSelected(EditorCore& core);
// The clipboard keys on the selected cell range, through the table engine's own buffer: copy
// the range's texts, copy and empty them, or paste the buffer from the range's first cell on.
// False when there was nothing to do (no range, nothing copied).
bool CopyCellRangeText(EditorCore& core);
bool CutCellRangeText(EditorCore& core);
bool PasteCellRangeText(EditorCore& core);

}  // namespace tessaro
