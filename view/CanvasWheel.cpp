/*
 * Decides what a wheel notch does on the canvas. WheelOnCanvas offers it first to
 * HandleCanvasWheel, which may turn the selection or step the font size; a notch it declines goes
 * to the controller's OnWheel with the step and direction worked out from the keys held. The order
 * of the tests matters: rotation circles, then the console's ring, then text.
 */
#include "view/CanvasWheel.h"

#include <algorithm>

#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/TextCommands.h"
#include "view/Zoom.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/HandleDrags.h"
#include "view/interaction/HitTests.h"

namespace tessaro {

double WheelTurnFor(const WheelEvent& e) {
    const double step = e.modifiers.ctrl ? kWheelFineTurn : kWheelTurn;
    double turn = e.down ? step : -step;
    // One condition covers both ways to reverse, so Ctrl+Shift with the right button held still
    // reverses once: that notch down gives -0.0174533.
    if ((e.modifiers.ctrl && e.modifiers.shift) || e.rightHeld) turn = -turn;
    return turn;
}

int WheelStepFor(const WheelEvent& e) {
    const bool ctrl = e.modifiers.ctrl, shift = e.modifiers.shift, right = e.rightHeld;
    int step = 10;
    // Combinations not listed keep 10: Ctrl with the right button held gives 10 down and -10 up.
    if (ctrl && !shift && !right) step = 1;
    else if (ctrl && shift && !right) step = -1;
    else if (right && !ctrl && !shift) step = -10;
    return e.down ? step : -step;
}

bool WheelScrollsAcross(const WheelEvent& e) { return e.modifiers.shift || e.rightHeld; }

namespace {

bool OverRotationCircle(EditorCore& core, Point z) {
    if (core.App().DspRound == 0) return false;
    const HitScene scene = MakeHitScene(core);
    return HitTestArcDialArc(scene, z).index >= 0 || HitTestNodeDialArc(scene, z).index >= 0 ||
           HitTestTextDialArc(scene, z).index >= 0;
}

}  // namespace

bool HandleCanvasWheel(EditorCore& core, const WheelEvent& e) {
    CanvasInteraction& machine = core.Interaction();
    // A drag keeps the wheel for scrolling.
    if (!machine.InStandby()) return false;
    const Point z = machine.ToZoomed(e.client);
    if (OverRotationCircle(core, z)) {
        EditTransaction tx(core);
        if (!RotateSelectionBy(core, WheelTurnFor(e))) {
            // A notch that turns nothing is still used up, so the canvas does not scroll while the
            // pointer is on a circle.
            tx.Cancel();
            return true;
        }
        const int focused = core.Header().FocusedObject;
        if (focused >= 0) tx.Touch(focused);
        core.Canvas().InvalidateFrame();
        tx.Commit();
        return true;
    }
    // The zoom console's ring comes before a text under it.
    CanvasController& canvas = core.Canvas();
    // False passes the notch on to OnWheel, which zooms over the ring.
    if (canvas.ConsoleDisplayed() && HitTestZoomConsoleRing(canvas.ConsoleCentre(), e.client.x, e.client.y))
        return false;
    if (e.modifiers.ctrl && HitTestNodeTextArea(MakeHitScene(core), z) >= 0) {
        StepFontSize(core, e.down ? -1 : 1);
        return true;
    }
    return false;
}

void WheelOnCanvas(EditorCore& core, const WheelEvent& e) {
    if (HandleCanvasWheel(core, e)) return;
    core.Canvas().OnWheel(e.client.x, e.client.y, e.down, WheelStepFor(e), WheelScrollsAcross(e));
}

}  // namespace tessaro
