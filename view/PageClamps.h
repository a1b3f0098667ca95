#pragma once
// The rules that keep objects inside the page (new objects, moved objects): a node's box,
// turned by its angle and widened by its line width, and an arc's two end points must lie in
// the page; what lies outside is shifted back in.
#include "app/Geometry.h"
#include "app/ObjectRecord.h"

namespace tessaro {

// Shifts the node's Centre so that its turned box (zoomed, inflated by LineWidth x zoom) lies
// inside the zoomed page; with `centreOnly` only the centre must. A part out on the left or
// top shifts it right or down, a part out on the right or bottom shifts it back (that rule
// wins when both apply). Returns the shift in page units ((0, 0): nothing moved).
Point KeepNodeInsidePage(ObjectRecord& node, double zoom, int pageWidth, int pageHeight, bool centreOnly = false);

// Shifts the separated text rectangle so that its extent turned by TextRectAngle (zoomed,
// inflated by TextRectLineWidth x zoom) lies inside the zoomed page. Returns the shift.
Point ClampTextRectToPage(ObjectRecord& object, double zoom, int pageWidth, int pageHeight);

// Shifts both end points of the arc so that the rectangle they span (or, with `centreOnly`,
// its centre) lies within 0..pageWidth, 0..pageHeight. Returns the shift.
Point ClampArcToPage(ObjectRecord& arc, int pageWidth, int pageHeight, bool centreOnly = false);

}  // namespace tessaro
