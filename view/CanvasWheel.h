#pragma once
// What a wheel notch does on the canvas before it scrolls or zooms: over a rotation circle or
// an angle dial of the selection it turns the selection, and with Ctrl over a node's text it
// steps the font size of the selected texts. Elsewhere it zooms over the zoom console's ring
// and scrolls (CanvasController::OnWheel), by a step that the keys held choose.
#include "view/interaction/InputEvent.h"

namespace tessaro {

class EditorCore;

// A notch turns by 10 degrees, with Ctrl by 1 degree (radians).
inline constexpr double kWheelTurn = 0.1745329;
inline constexpr double kWheelFineTurn = 0.0174533;

// The turn of one notch over a circle: positive towards the user, negative away; Ctrl+Shift or
// the held right button turn the other way.
double WheelTurnFor(const WheelEvent& event);

// The step of one notch over the zoom console's ring (hundredths of zoom) and of the scrolling
// (pixels): 10, with Ctrl alone 1, with Ctrl+Shift -1, with the right button alone -10; the
// negative of that for a notch away from the user.
int WheelStepFor(const WheelEvent& event);
// The scrolling goes sideways while Shift (alone or with Ctrl) or the right button is held.
bool WheelScrollsAcross(const WheelEvent& event);

// True when the notch was used here (the window then neither scrolls nor zooms). A turn is one
// undo step; the font step takes none.
bool HandleCanvasWheel(EditorCore& core, const WheelEvent& event);
// A notch as the canvas window receives it: HandleCanvasWheel, else the ring's zoom or the
// scrolling by WheelStepFor and WheelScrollsAcross.
void WheelOnCanvas(EditorCore& core, const WheelEvent& event);

}  // namespace tessaro
