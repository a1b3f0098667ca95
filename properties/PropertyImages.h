#pragma once
// The pictures of the pane's image choices, drawn by the program's own painters: the 40 line
// styles, the four arc end shapes, the nine light directions, and the node kinds (2..33) and
// arc kinds (1..23) drawn by the node and arc engines. The window side turns them
// into bitmaps once.
#include "platform/ImageSurface.h"
#include "properties/PropertyRow.h"

namespace tessaro {

// Pictures in the list, and their size in pixels (16, or 24 for the light directions).
int PropertyImageCount(PropertyImageList list);
int PropertyImageSize(PropertyImageList list);

// Picture `index` of the list on a white background (option i of the kind rows: node kind
// i + 2, arc kind i + 1); an invalid surface for a list or index without a picture.
ImageSurface RenderPropertyImage(PropertyImageList list, int index);

}  // namespace tessaro
