#pragma once
// How far the content of the document reaches, over all pages, in zoomed page pixels: the page
// may not be made smaller than this (page size in the property pane, page border drags).
#include "app/DocumentData.h"
#include "app/Geometry.h"
#include "diagram/ObjectWork.h"

namespace tessaro {

// The zoomed extent of a node: its box turned by its angle around the centre, 20 x zoom of room
// on every side, and for a selected node at least the room of its rotation circle
// (2 x DialRadius + 20 wide, 2 x DialRadius + 10 high).
Rect GetNodeExtent(const ObjectRecord& record, bool selected, double zoom);

// The union of every table's rectangle, every node's extent and every arc's bounding rectangle
// (its canvas route; its end points while it has none), zoomed, over all pages. The minimum
// starts at the largest integer and the maximum at 0, so an empty document gives
// (INT_MAX, INT_MAX, 0, 0).
Rect GetContentBounds(const DocumentData& doc, const ObjectWorkArray& work, double zoom);

}  // namespace tessaro
