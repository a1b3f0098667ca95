#pragma once
// What a wheel notch does on the canvas before it scrolls or zooms: over a rotation circle or
// an angle dial of the selection it turns the selection, and with Ctrl over a node's text it
// steps the font size of the selected texts. The zoom console's ring and the scrolling stay
// with CanvasController::OnWheel, which the window calls when this returns false.
#include "view/interaction/InputEvent.h"

namespace tessaro {

class EditorCore;

// A notch turns by 10 degrees, with Ctrl by 1 degree (radians).
inline constexpr double kWheelTurn = 0.1745329;
inline constexpr double kWheelFineTurn = 0.0174533;

// The turn of one notch over a circle: positive towards the user, negative away; Ctrl+Shift or
// the held right button turn the other way.
double WheelTurnFor(const WheelEvent& event);

// True when the notch was used here (the window then neither scrolls nor zooms). A turn is one
// undo step; the font step takes none.
bool HandleCanvasWheel(EditorCore& core, const WheelEvent& event);


}  // namespace tessaro
