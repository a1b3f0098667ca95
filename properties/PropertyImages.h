#pragma once
// The pictures of the pane's image choices, drawn by the program's own painters: the 40 line
// styles, the four arc end shapes and the nine light directions. The window side turns them
// into bitmaps once.
#include "platform/ImageSurface.h"
#include "properties/PropertyRow.h"

namespace tessaro {

// Pictures in the list, and their size in pixels (16, or 24 for the light directions).
int PropertyImageCount(PropertyImageList list);
int PropertyImageSize(PropertyImageList list);

// Picture `index` of the list on a white background; an invalid surface for a list or index
// without a picture (node and arc kinds: their groups bring their own).
ImageSurface RenderPropertyImage(PropertyImageList list, int index);

}  // namespace tessaro
