/*
 * Carries out mouse work on tables and on the frame of the in-place editor. TableMouseDown and
 * InPlaceEditorPress decide what a press means and enter one of the drag states. Each state grabs
 * the mouse when it is built, and its release or cancel lets go again through EndDrag. During most
 * drags a move draws feedback and the document changes only on release; a cell range is updated as
 * the pointer moves. Hit tests and tracking use zoomed page coordinates, while feedback is drawn
 * in client coordinates, which ToClient works out from the scroll position.
 */
#include "view/interaction/TableStates.h"

#include <algorithm>
#include <memory>

#include "view/Cursors.h"
#include "view/EditorCore.h"
#include "view/ObjectTextEditing.h"
#include "view/TableEditing.h"
#include "view/ViewServices.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro {
namespace {

// The reverse of what TableHoverCursor does with the pointer: the scroll position is taken off
// here and added there. With a scroll of (40, 0), page x = 100 is drawn at 60.
Rect ToClient(EditorCore& core, const Rect& r) {
    const Point s = core.Canvas().ScrollPosition();
    return {SatSub(r.left, s.x), SatSub(r.top, s.y), SatSub(r.right, s.x), SatSub(r.bottom, s.y)};
}

// Widens the area reported for feedback beyond the rectangle itself, leaving room for lines drawn
// on or just outside its edge. Grown by 5, a span from 10 to 50 becomes 5 to 55.
Rect Grown(const Rect& r, int by) { return {SatSub(r.left, by), SatSub(r.top, by), SatAdd(r.right, by), SatAdd(r.bottom, by)}; }

// Each release and cancel in these states has to come through here; otherwise the window would
// keep the mouse and the last feedback would stay on the screen.
void EndDrag(EditorCore& core) {
    core.Canvas().ClearDragFeedback();
    if (CanvasWindow* w = core.Window()) w->ReleaseMouseGrab();
}

void StartDrag(EditorCore& core) {
    if (CanvasWindow* w = core.Window()) w->GrabMouse();
}

// Focuses and selects table t; without Ctrl (keepOthers) the rest is deselected first when t
// was not selected.
void FocusTable(EditorCore& core, int t, bool keepOthers) {
    TableWork& w = core.Canvas().Renderer().TableWorks()[static_cast<std::size_t>(t)];
    // When t is already selected the others are kept even without Ctrl, so several selected tables
    // can be moved together by the frame of any one.
    if (w.Selected == 0 && !keepOthers) core.DeselectAll();
    w.Selected = 1;
    core.Header().FocusedObject = kFocusedTableBase + t;
    core.ShowPropertiesFor(kFocusedTableBase + t);
    core.Canvas().Redraw();
    core.App().Changes.Notify(DocumentChange{kChangeSelection, core.Header().CurrentPage, nullptr});
}

Size ZoomedPage(EditorCore& core) {
    const double zoom = core.Canvas().Zoom();
    // Fractions are cut off: a page width of 101 at zoom 1.5 gives 151, not 152.
    return {TruncToInt(core.Header().PageWidth * zoom), TruncToInt(core.Header().PageHeight * zoom)};
}

}  // namespace

// Returns true whenever a text is being edited, so the press goes no further. If Begin accepts the
// point as part of the frame, a resize drag starts; a press elsewhere closes the editor.
bool InPlaceEditorPress(CanvasInteraction& machine, const PointerEvent& press) {
    EditorCore& core = machine.Core();
    CanvasController& canvas = core.Canvas();
    if (canvas.EditedObject < 0) return false;
    const Point z = machine.ToZoomed(press.client);
    InPlaceEditResize drag;
    if (drag.Begin(canvas.EditedObject, canvas.InPlaceEditRect, z.x, z.y)) {
        machine.Enter(std::make_unique<EditorFrameState>(machine, drag));
        return true;
    }
    EndInPlaceEdit(core);
    return true;
}

// Tries the handles, then the frame, then the inside. False means that no table was hit and the
// caller may look for another target; once a table is hit the result is true, even if no drag
// begins.
bool TableMouseDown(CanvasInteraction& machine, const PointerEvent& press) {
    EditorCore& core = machine.Core();
    CTableSub& tables = TableEngine(core);
    TableDocument doc = CoreTableDocument(core);
    if (doc.TableCount() == 0) return false;
    const Point z = machine.ToZoomed(press.client);

    const TableHandleHit handle = tables.HitTestTableHandle(doc, z);
    // Handles count only on the focused table. On another table the same point falls through to
    // the frame and cell tests below.
    if (handle.table >= 0 && core.Header().FocusedObject == kFocusedTableBase + handle.table) {
        FocusTable(core, handle.table, false);
        machine.Enter(std::make_unique<TableResizeState>(machine, handle.table, handle.handle));
        return true;
    }
    const TableHit hit = tables.HitTestTable(doc, z.x, z.y);
    if (hit.table < 0) return false;
    // Taken before FocusTable can set the flag, so the branches below see the table as it was when
    // the button went down.
    const bool selected = doc.Work(hit.table).Selected != 0;
    if (hit.onFrame != 0) {
        // A table that already has selection and focus is not focused again. Ctrl adds the table
        // to the others; without it, an unselected table replaces them.
        if (!selected || core.Header().FocusedObject != kFocusedTableBase + hit.table)
            FocusTable(core, hit.table, press.modifiers.ctrl);
        machine.Enter(std::make_unique<TableMoveState>(machine, hit.table, z));
        return true;
    }
    if (selected) {
        // Borders are tested before cells because a point near a border may also lie in a cell.
        // The cell case opens the editor and enters no state.
        if (hit.columnBorder >= 0) {
            machine.Enter(std::make_unique<TableBorderState>(machine, hit.table, true, hit.columnBorder, z));
        } else if (hit.rowBorder >= 0) {
            machine.Enter(std::make_unique<TableBorderState>(machine, hit.table, false, hit.rowBorder, z));
        } else if (hit.column >= 0 && hit.row >= 0) {
            BeginCellEdit(core, hit.table, hit.column, hit.row);
        }
        return true;
    }
    // A cell of an unselected table: the start of a range of cells.
    if (core.Header().FocusedObject >= 0) core.DeselectAll();
    // The old range goes first, so no bounds from another table remain if the press hits the table
    // but no cell.
    tables.ClearRange();
    tables.RangeTable = hit.table;
    if (hit.column >= 0 && hit.row >= 0) {
        // A merged cell counts as a whole from the start. If the pressed cell belongs to one
        // covering columns 1 to 3 and rows 1 to 2, the range begins with those bounds and not with
        // a single cell.
        const CellSpan s = GetMergedCellSpan(doc.Table(hit.table), hit.column, hit.row);
        tables.RangeFirstColumn = s.firstColumn;
        tables.RangeLastColumn = s.lastColumn;
        tables.RangeFirstRow = s.firstRow;
        tables.RangeLastRow = s.lastRow;
    }
    core.Canvas().Redraw();
    machine.Enter(std::make_unique<CellRangeState>(machine, z));
    return true;
}

bool TableDoubleClick(CanvasInteraction& machine, const PointerEvent& event) {
    EditorCore& core = machine.Core();
    TableDocument doc = CoreTableDocument(core);
    const Point z = machine.ToZoomed(event.client);
    const TableHit hit = TableEngine(core).HitTestTable(doc, z.x, z.y);
    if (hit.table < 0) return false;
    // Keeps the other selected items, unlike a plain press on the frame. A double click on the
    // frame stops at this focus and opens no cell.
    FocusTable(core, hit.table, true);
    if (hit.column >= 0 && hit.row >= 0 && hit.onFrame == 0) BeginCellEdit(core, hit.table, hit.column, hit.row);
    return true;
}

// An empty result means that no table claims the pointer, and the caller tries its next target.
// The tests follow the order of TableMouseDown, so the cursor foretells what a press would do.
std::optional<int> TableHoverCursor(EditorCore& core, Point client) {
    CTableSub& tables = TableEngine(core);
    TableDocument doc = CoreTableDocument(core);
    if (doc.TableCount() == 0) return std::nullopt;
    const Point s = core.Canvas().ScrollPosition();
    const Point z{SatAdd(client.x, s.x), SatAdd(client.y, s.y)};
    const TableHandleHit handle = tables.HitTestTableHandle(doc, z);
    if (handle.table >= 0 && core.Header().FocusedObject == kFocusedTableBase + handle.table) {
        // Kinds 0 and 4 get the two diagonal cursors and 2 the vertical one; other values get the
        // horizontal one.
        switch (handle.cursorKind) {
            case 0: return kCursorSizeNWSE;
            case 4: return kCursorSizeNESW;
            case 2: return kCursorSizeNS;
            default: return kCursorSizeWE;
        }
    }
    const TableHit hit = tables.HitTestTable(doc, z.x, z.y);
    if (hit.table < 0) return std::nullopt;
    if (hit.onFrame != 0) return kCursorMove;
    // Asked before the borders: in an unselected table a press starts a cell range even on a
    // border, so a sizing cursor would mislead.
    if (doc.Work(hit.table).Selected == 0) return kCursorOverArc;
    if (hit.columnBorder >= 0) return kCursorSizeWE;
    if (hit.rowBorder >= 0) return kCursorSizeNS;
    return kCursorIBeam;
}

// ---- resize ----------------------------------------------------------------------------------

TableResizeState::TableResizeState(CanvasInteraction& machine, int table, int handle)
    : InteractionState(machine), table_(table), handle_(handle) {
    StartDrag(machine.Core());
}

void TableResizeState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    TableDocument doc = CoreTableDocument(core);
    // The rectangle is kept for the release, which applies the last one tracked and ignores its
    // own pointer position.
    rect_ = TableEngine(core).TrackTableResize(doc, table_, handle_, machine_.ToZoomed(event.client));
    const Rect client = ToClient(core, *rect_);
    // The rectangle is captured by value, because the painter may call the function after OnMove
    // has returned and its locals are gone.
    core.Canvas().SetDragFeedback(Grown(client, 1), [client](Painter& p) { CTableSub::DrawTableResizeFeedback(p, client); });
}

void TableResizeState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    EditorCore& core = machine_.Core();
    EndDrag(core);
    // Without a move there is no rectangle, so a mere click on a handle leaves the table's size
    // alone.
    if (rect_) {
        // The document is given a pointer to the host, so the host is declared first and outlives
        // it. The tracking calls in OnMove manage without one.
        CoreTableEditHost host(core);
        TableDocument doc = CoreTableDocument(core, &host);
        TableEngine(core).EndTableResize(doc, table_, *rect_);
    }
    machine_.ReturnToStandby();
}

// The tracked rectangle is not applied, so a cancelled resize leaves the table as it was.
void TableResizeState::OnCancel() { EndDrag(machine_.Core()); }

// ---- move ------------------------------------------------------------------------------------

TableMoveState::TableMoveState(CanvasInteraction& machine, int table, Point start)
    : InteractionState(machine), table_(table), start_(start) {
    EditorCore& core = machine.Core();
    const TableGeometry g = ComputeTableGeometry(core.Document().TableArray[static_cast<std::size_t>(table)],
                                                 core.Canvas().Zoom());
    // The grip is measured from the table's centre. With a rectangle from (100, 50) to (300, 150)
    // the centre is (200, 100), and a press at (120, 60) gives (-80, -40). Tracking uses it to
    // keep the same spot under the pointer.
    grab_ = {SatSub(start.x, (g.rect.left + g.rect.right) / 2), SatSub(start.y, (g.rect.top + g.rect.bottom) / 2)};
    StartDrag(core);
    if (CanvasWindow* w = core.Window()) w->SetCanvasCursor(kCursorMove);
}

void TableMoveState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    // Scrolls before the rectangle is converted, since ToClient reads the scroll position; in the
    // other order the feedback would lag one step behind.
    core.Canvas().AutoScrollStep(event.client);
    // Over a page thumbnail: that page becomes the current one, where the table will land.
    if (TrackOverPageList(core.App().ThePageList, event.client)) {
        core.Canvas().ClearDragFeedback();
        return;
    }
    TableDocument doc = CoreTableDocument(core);
    const Rect r = TableEngine(core).TrackTableMove(doc, table_, machine_.ToZoomed(event.client), grab_);
    const Rect client = ToClient(core, r);
    core.Canvas().SetDragFeedback(Grown(client, 5), [client](Painter& p) { CTableSub::DrawTableMoveFeedback(p, client); });
}

void TableMoveState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    EditorCore& core = machine_.Core();
    EndDrag(core);
    Point end = machine_.ToZoomed(event.client);
    // A release on a thumbnail is translated into a point on the page, which replaces the
    // pointer's own position. Elsewhere the result is empty and the canvas point stands.
    if (const std::optional<Point> drop =
            DropPointOnThumbnail(core.App().ThePageList, core.Header(), core.Canvas().Zoom(), event.client))
        end = *drop;
    CoreTableEditHost host(core);
    TableDocument doc = CoreTableDocument(core, &host);
    // Passes a distance and not a position. From a start of (120, 60) to an end of (150, 100) the
    // offset is (30, 40), and it is given for the selection rather than for table_ alone.
    TableEngine(core).OffsetSelection(doc, {SatSub(end.x, start_.x), SatSub(end.y, start_.y)}, false);
    host.Finish();
    if (core.Header().FocusedObject >= 0) core.ShowPropertiesFor(1);
    machine_.ReturnToStandby();
}

void TableMoveState::OnCancel() { EndDrag(machine_.Core()); }

// ---- border ----------------------------------------------------------------------------------

TableBorderState::TableBorderState(CanvasInteraction& machine, int table, bool isColumn, int border, Point start)
    : InteractionState(machine),
      table_(table),
      isColumn_(isColumn),
      border_(border),
      start_(isColumn ? start.x : start.y),
      position_(start_) {
    // start_ and position_ both begin at the pressed coordinate, x for a column border and y for a
    // row border. A release without a move therefore reports a shift of 0.
    StartDrag(machine.Core());
}

void TableBorderState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    TableDocument doc = CoreTableDocument(core);
    const Point z = machine_.ToZoomed(event.client);
    // The engine returns the position to use, which need not be the pointer's. The line is drawn
    // there, and the release measures its shift from it.
    position_ = TableEngine(core).TrackTableBorder(doc, table_, isColumn_, border_, isColumn_ ? z.x : z.y);
    const Rect table = ToClient(core, ComputeTableGeometry(doc.Table(table_), doc.zoom).rect);
    const Point s = core.Canvas().ScrollPosition();
    const int at = SatSub(position_, isColumn_ ? s.x : s.y);
    // The area is a narrow strip along the border line, a little longer than the table. For a
    // column at 200 in a table from y 50 to 150 it runs from 197 to 204 across and from 47 to 154
    // down.
    const Rect bounds = isColumn_ ? Rect{at - 3, table.top - 3, at + 4, table.bottom + 4}
                                  : Rect{table.left - 3, at - 3, table.right + 4, at + 4};
    const bool column = isColumn_;
    core.Canvas().SetDragFeedback(bounds, [column, at, table](Painter& p) {
        CTableSub::DrawTableBorderFeedback(p, column, at, table);
    });
}

void TableBorderState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    EditorCore& core = machine_.Core();
    EndDrag(core);
    CoreTableEditHost host(core);
    TableDocument doc = CoreTableDocument(core, &host);
    // The shift is the tracked position less the starting one: pressed at 180 and last tracked at
    // 200, the border is reported as moved by 20.
    TableEngine(core).EndTableBorderDrag(doc, table_, isColumn_, border_, SatSub(position_, start_));
    machine_.ReturnToStandby();
}

void TableBorderState::OnCancel() { EndDrag(machine_.Core()); }

// ---- cell range ------------------------------------------------------------------------------

CellRangeState::CellRangeState(CanvasInteraction& machine, Point start) : InteractionState(machine), start_(start) {
    StartDrag(machine.Core());
}

void CellRangeState::OnMove(const PointerEvent& event) {
    // A move that arrives without the left button held must not stretch the range.
    if (!event.leftHeld) return;
    EditorCore& core = machine_.Core();
    CoreTableEditHost host(core);
    TableDocument doc = CoreTableDocument(core, &host);
    const Point z = machine_.ToZoomed(event.client);
    // The range is worked out anew from the first point to the current one, so it shrinks again
    // when the pointer comes back.
    TableEngine(core).TrackCellRangeSelection(doc, start_, z.x, z.y);
}

void CellRangeState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    EditorCore& core = machine_.Core();
    EndDrag(core);
    const CTableSub& tables = TableEngine(core);
    // The properties are shown once, at the end of the drag, and for the table that holds the
    // range although it was not selected.
    if (tables.RangeTable >= 0) core.ShowPropertiesFor(kFocusedTableBase + tables.RangeTable);
    machine_.ReturnToStandby();
}

// Ends the drag alone; the cells chosen so far stay in the engine's range.
void CellRangeState::OnCancel() { EndDrag(machine_.Core()); }

// ---- the in-place editor's frame -------------------------------------------------------------

EditorFrameState::EditorFrameState(CanvasInteraction& machine, InPlaceEditResize drag)
    : InteractionState(machine), drag_(drag) {
    StartDrag(machine.Core());
}

void EditorFrameState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    const Point z = machine_.ToZoomed(event.client);
    const auto r = drag_.Track(canvas.EditedObject, canvas.InPlaceEditRect, z.x, z.y, ZoomedPage(core));
    // With no rectangle from the tracker, the feedback already on the screen is left as it is.
    if (!r) return;
    const Rect client = ToClient(core, *r);
    // The margin grows with the zoom but stays at 3 or more. At zoom 2 it is 10; at zoom 0.5 the
    // product 2.5 is cut to 2 and raised to 3.
    const int grow = std::max(TruncToInt(5 * canvas.Zoom()), 3);
    canvas.SetDragFeedback(Grown(client, grow), [client](Painter& p) { DrawInPlaceResizeFeedback(p, client); });
}

void EditorFrameState::OnButtonUp(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    EditorCore& core = machine_.Core();
    EndDrag(core);
    const auto r = drag_.End();
    CanvasController& canvas = core.Canvas();
    // EditedObject tells what is being edited: below 10,000 an object, which has its own resize,
    // and from there on a table cell, whose editor is simply moved. A negative value means that
    // the edit has ended meanwhile, and nothing is resized.
    if (r && canvas.EditedObject >= 0 && canvas.EditedObject < kFocusedTableBase) {
        ResizeObjectEditor(core, *r);
    } else if (r && canvas.EditedObject >= 0) {
        canvas.InPlaceEditRect = *r;
        canvas.Redraw();
        if (InPlaceEditorWindow* w = core.InPlaceEditor) {
            // InPlaceEditRect keeps page coordinates, but the editor window is placed in client
            // ones. The focus is then handed back to it so that typing can go on after the drag.
            w->MoveTo(ToClient(core, *r));
            w->Focus();
        }
    }
    machine_.ReturnToStandby();
}

void EditorFrameState::OnCancel() { EndDrag(machine_.Core()); }

}  // namespace tessaro
