#include "view/interaction/StandbyState.h"

#include <memory>

#include "view/Cursors.h"
#include "view/EditorCore.h"
#include "view/Zoom.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/InsertState.h"
#include "view/interaction/TableStates.h"

namespace tessaro {

void StandbyState::OnButtonDown(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    EditorCore& core = machine_.Core();
    if (CanvasWindow* w = core.Window()) w->FocusCanvas();
    if (InPlaceEditorPress(machine_, event)) return;
    if (core.InsertKind() > 0) {
        machine_.Enter(std::make_unique<InsertState>(machine_, event));
        return;
    }
    CanvasController& canvas = core.Canvas();
    if (canvas.ConsoleDisplayed()) {
        const int hit = canvas.HitTestZoomConsole(true, event.client.x, event.client.y);
        if (hit == kConsolePlus) return canvas.ZoomBy(1);
        if (hit == kConsoleMinus) return canvas.ZoomBy(-1);
    }
    TableMouseDown(machine_, event);
}

void StandbyState::OnDoubleClick(const PointerEvent& event) {
    if (event.button != MouseButton::Left || machine_.Core().InsertKind() > 0) return;
    TableDoubleClick(machine_, event);
}

void StandbyState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    int cursor = kCursorArrow;
    if (core.InsertKind() > 0) {
        cursor = kCursorInsert;
    } else {
        const int x = event.client.x, y = event.client.y;
        const int hit = canvas.HitTestZoomConsole(true, x, y);
        canvas.SetRingHighlighted(canvas.ConsoleDisplayed() && HitTestZoomConsoleRing(core.Header().ZoomConsolePos, x, y));
        if (hit == kConsolePlus) cursor = kCursorZoomIn;
        else if (hit == kConsoleMinus) cursor = kCursorZoomOut;
        else if (const auto table = TableHoverCursor(core, event.client)) cursor = *table;
    }
    if (CanvasWindow* w = core.Window()) w->SetCanvasCursor(cursor);
}

}  // namespace tessaro
