/*
 * Handles the pointer while no drag is under way. A press is offered to one target after another
 * until one takes it, and it then selects, edits, zooms or enters the state that carries the drag.
 * A move goes through similar layers to choose the cursor, guide and tooltip without selecting
 * anything. Both turn the client point into zoomed page coordinates and refresh the hit geometry
 * before they test the page. TablesInFront decides whether tables are asked before or after the
 * objects, and the orders for pressing and hovering should be changed together.
 */
#include "view/interaction/StandbyState.h"

#include <memory>

#include "platform/ShiftJis.h"
#include "view/Cursors.h"
#include "view/ObjectTextEditing.h"
#include "view/EditorCore.h"
#include "view/Zoom.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/GuideTexts.h"
#include "view/interaction/HitTests.h"
#include "view/interaction/InsertState.h"
#include "view/interaction/MoveState.h"
#include "view/interaction/PageStates.h"
#include "view/interaction/RubberBandState.h"
#include "view/interaction/Selection.h"
#include "view/interaction/TableStates.h"

namespace tessaro {
namespace {

// The cursor (and guide) of an object under the pointer.
int ObjectCursor(CanvasInteraction& machine, const HitScene& scene, const ObjectHit& hit) {
    // Returns the cursor and sets the guide on the way. The text and locked cases return before
    // any SetGuide call, so the guide shown earlier stays.
    const ObjectRecord& r = scene.Record(hit.index);
    const bool selected = scene.Work(hit.index).Selected != 0;
    if (hit.textHit) return selected ? kCursorMove : kCursorOverObject;
    if (r.IsArc()) {
        if (r.Locked != 0) return kCursorArrow;
        machine.SetGuide(selected ? guide::kArcSelected : guide::kArcUnselected);
        // Part 99 gives the cursor for the arc as a whole; another part gives the one for a
        // handle.
        return hit.arcPart == 99 ? kCursorOverArc : kCursorOverHandle;
    }
    if (r.Locked != 0) return kCursorArrow;
    if (selected) {
        // The guide for a selected node depends on whether its index is even or odd: object 4
        // shows kNodeEven, object 5 kNodeOdd.
        machine.SetGuide(hit.index % 2 == 0 ? guide::kNodeEven : guide::kNodeOdd);
        return kCursorMove;
    }
    machine.SetGuide(r.Picture ? guide::kPicture : guide::kText);
    return hit.connection >= 0 ? kCursorOverHandle : kCursorOverObject;
}

}  // namespace

void StandbyState::OnButtonDown(const PointerEvent& event) {
    if (event.button != MouseButton::Left) return;
    EditorCore& core = machine_.Core();
    if (CanvasWindow* w = core.Window()) w->FocusCanvas();
    const Point z = machine_.ToZoomed(event.client);
    // An open text editor sees the press before everything else, so a click elsewhere first ends
    // the edit and does nothing more.
    if (InPlaceEditorPress(machine_, event) || machine_.RunPressHandlers(PressStage::InPlaceEditor, event, z)) return;
    // In an insert mode the press starts the insertion band wherever it falls, even on an object
    // or on the zoom console.
    if (core.InsertKind() > 0) {
        machine_.Enter(std::make_unique<InsertState>(machine_, event));
        return;
    }
    CanvasController& canvas = core.Canvas();
    // The zoom console's signs zoom; the rest of the console is not the page.
    if (canvas.ConsoleDisplayed()) {
        const int hit = canvas.HitTestZoomConsole(true, event.client.x, event.client.y);
        if (hit == kConsolePlus) canvas.ZoomBy(1);
        else if (hit == kConsoleMinus) canvas.ZoomBy(-1);
        else if (ConsolePress(machine_, event)) return;  // its body moves it, its ring zooms
        // A press on the console ends here even when nothing above used it, so it cannot reach the
        // page lying underneath.
        if (hit != kConsoleMiss) return;
    }
    for (PressStage stage : {PressStage::ColourPick, PressStage::LinkIcon})
        if (machine_.RunPressHandlers(stage, event, z)) return;
    // Every target below reads the geometry of the page as laid out for the canvas.
    canvas.EnsureHitGeometry();
    // Read once for the whole press, so the tables are asked either before the objects or after
    // them, and not twice.
    const bool tablesInFront = core.Header().TablesInFront != 0;
    if (tablesInFront && (TableMouseDown(machine_, event) || machine_.RunPressHandlers(PressStage::TablesInFront, event, z)))
        return;
    for (PressStage stage : {PressStage::DialsAndHandles, PressStage::ObjectPart})
        if (machine_.RunPressHandlers(stage, event, z)) return;

    const HitScene scene = MakeHitScene(core);
    const ObjectHit hit = HitTestObject(scene, false, false, z);
    if (hit.Hit()) {
        // Must come before SelectForPress, which reads FocusedPart to tell an arc's end from the
        // rest of it. A hit on the arc's text leaves the part as it was.
        if (scene.Record(hit.index).IsArc() && !hit.textHit) core.Header().FocusedPart = hit.arcPart;
        switch (SelectForPress(core, hit.index, event.modifiers, hit.textHit)) {
            case PressDrag::Node: machine_.Enter(std::make_unique<MoveState>(machine_, event, MoveState::Kind::Node)); break;
            case PressDrag::TextRect:
                machine_.Enter(std::make_unique<MoveState>(machine_, event, MoveState::Kind::TextRect));
                break;
            case PressDrag::Arc: machine_.Enter(std::make_unique<MoveState>(machine_, event, MoveState::Kind::Arc)); break;
            case PressDrag::ArcEnd:
                // The handler is optional; without one, a press on an arc's end selects the arc
                // and starts no drag.
                if (machine_.ArcEndPress) machine_.ArcEndPress(machine_, event);
                break;
            case PressDrag::None: break;
        }
        // An object that was hit uses up the press even without a drag, so Ctrl, Shift or a locked
        // object cannot lead to a rubber band.
        return;
    }
    if (!tablesInFront && (TableMouseDown(machine_, event) || machine_.RunPressHandlers(PressStage::TablesBehind, event, z)))
        return;
    if (machine_.RunPressHandlers(PressStage::PageBorder, event, z)) return;
    machine_.Enter(std::make_unique<RubberBandState>(machine_, event));
}

void StandbyState::OnDoubleClick(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    // A double click in an insert mode is ignored, so it opens no text or cell while something is
    // being inserted.
    if (event.button != MouseButton::Left || core.InsertKind() > 0) return;
    core.Canvas().EnsureHitGeometry();
    const bool tablesInFront = core.Header().TablesInFront != 0;
    if (tablesInFront && TableDoubleClick(machine_, event)) return;
    // A table in front is tried before the object and one behind after it, so the double click
    // goes to what the user sees on top.
    if (ObjectDoubleClick(core, machine_.ToZoomed(event.client))) return;
    core.ShowPropertiesFor(1);
    if (!tablesInFront) TableDoubleClick(machine_, event);
}

void StandbyState::OnMove(const PointerEvent& event) {
    EditorCore& core = machine_.Core();
    CanvasController& canvas = core.Canvas();
    CanvasWindow* window = core.Window();
    auto set = [window](int cursor) {
        if (window) window->SetCanvasCursor(cursor);
    };
    if (core.InsertKind() > 0) {
        const Size c = canvas.ClientSize();
        // The right and bottom limits are outside: in a client area 800 wide, x = 799 shows the
        // insertion cursor and x = 800 the arrow.
        const bool inside = event.client.x >= 0 && event.client.y >= 0 && event.client.x < c.cx && event.client.y < c.cy;
        set(inside ? kCursorInsert : kCursorArrow);
        return;
    }
    const int x = event.client.x, y = event.client.y;
    const int console = canvas.HitTestZoomConsole(true, x, y);
    // Updated before the returns below, so the highlight also goes off on the move that takes the
    // pointer away from the ring.
    canvas.SetRingHighlighted(canvas.ConsoleDisplayed() && HitTestZoomConsoleRing(canvas.ConsoleCentre(), x, y));
    if (console == kConsolePlus) return set(kCursorZoomIn);
    if (console == kConsoleMinus) return set(kCursorZoomOut);
    if (console != kConsoleMiss) return set(canvas.RingHighlighted() ? kCursorMove : kCursorOverObject);

    const Point z = machine_.ToZoomed(event.client);
    canvas.EnsureHitGeometry();
    const HitScene scene = MakeHitScene(core);
    // The tooltip tells where a link icon leads, or the page's size near its border.
    const int link = core.App().DspLink != 0 ? HitTestLinkIcon(scene, z) : -1;
    // Set on each move that gets this far, so a tooltip from an earlier position is replaced.
    if (window)
        window->SetCanvasTooltip(link >= 0 ? guide::LinkIconTooltip(sjis::ToUtf8(scene.Record(link).Link))
                                           : PageBorderTooltip(core, z));
    const bool tablesInFront = core.Header().TablesInFront != 0;
    if (tablesInFront) {
        if (const auto table = TableHoverCursor(core, event.client)) return set(*table);
        if (machine_.RunHoverHandlers(HoverStage::TablesInFront, event, z)) return;
    }
    if (machine_.RunHoverHandlers(HoverStage::DialsAndHandles, event, z)) return;
    // An icon gives way to dials and handles but beats the object beneath it. The tooltip, already
    // set above, does not depend on this order.
    if (link >= 0) return set(kCursorHyperlink);
    const ObjectHit hit = HitTestObject(scene, false, false, z);
    if (hit.Hit()) return set(ObjectCursor(machine_, scene, hit));
    if (!tablesInFront) {
        if (const auto table = TableHoverCursor(core, event.client)) return set(*table);
        if (machine_.RunHoverHandlers(HoverStage::TablesBehind, event, z)) return;
    }
    if (machine_.RunHoverHandlers(HoverStage::PageBorder, event, z)) return;
    // Nothing lies under the pointer, so the guide left by an earlier object is emptied.
    machine_.SetGuide("");
    set(kCursorArrow);
}

}  // namespace tessaro
