#pragma once
// Commands on the pictures of image nodes: picking and clearing their transparent colours,
// changing the focused node's picture for another image file, saving it to an image file, and
// showing it at its size in pixels.
#include <string>
#include <string_view>

#include "app/ObjectRecord.h"
#include "view/CommandTable.h"
#include "view/EditorCore.h"

namespace tessaro {

class EditorCore;

// Every selected node of the page forgets its transparent colour.
bool ClearTransparentColours(EditorCore& core);

// The save dialog offered for the focused node's picture (its filter names a transparent GIF
// when the picture is a reduced GIF with a transparent colour; the first choice follows the
// picture's format).
SaveDialogRequest PictureSaveDialog(const ObjectRecord& node);
// The writer's type for a file name's extension ("jpg" -> "jpeg", "tif" -> "tiff"); empty for
// one we do not write.
std::string ImageTypeForPath(std::string_view path);

// Saves the focused node's picture: asks for the path (core.ChooseSavePath), 30056 before
// overwriting, 30087 before writing a keyed picture that is not a reduced GIF as a GIF; then
// writes it at its pixel size and offers to show the folder (30069). True when written.
bool SavePictureToFile(EditorCore& core);

// The focused node's box becomes its picture's size in pixels; the page grows to hold it
// (after question 30075), never past 5000 units (a larger picture keeps its proportions within
// that size). True when something changed.
bool ShowPictureActualSize(EditorCore& core);

// Switches the one-shot colour pick on or off: while on, the next press on the focused image
// node takes the colour under the pointer as its transparent colour.
void ToggleColourPick(EditorCore& core);

// The open dialog offered for another picture of the focused node.
SaveDialogRequest ChangePictureDialog();
// Asks for an image file (core.ChooseOpenPath) and makes it the focused image node's picture;
// the node's link becomes the file's address. The old picture stays when the file cannot be
// loaded (30029). True when the picture changed.
bool ChangePicture(EditorCore& core);

void RegisterPictureCommands(CommandTable& table, EditorCore& core);

}  // namespace tessaro
