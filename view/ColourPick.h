#pragma once
// Picking an image node's transparent colour on the canvas: armed by setting
// CanvasController::ColourPickMode, the next press on the focused image node takes the colour
// drawn under the pointer.
#include "app/Geometry.h"

namespace tessaro {

class CanvasInteraction;
class EditorCore;

inline constexpr int kMsgPictureGrows = 30050;  // keep full colour (Yes), 256 colours (No), Cancel

// The press while the pick is armed, at zoomed page point `z`: disarms it; on the focused image
// node under the point the colour there becomes the picture's transparent colour. A picture
// without one that shows at most 256 colours (or whose user answers No to 30050, asked for
// pictures larger than 390 px each way) is reduced to 256 colours first; Cancel changes
// nothing. One undo step, taken before the picture is reduced. True when a colour was set.
bool PickTransparentColour(EditorCore& core, Point z);

// Registers the press of the armed pick (PressStage::ColourPick).
void InstallColourPick(CanvasInteraction& machine);

}  // namespace tessaro
