#pragma once
// The copy of one property from the focused object to the rest of the selection, after the
// property pane stored it in the focused object. Every editable object property has a code;
// the code names the field or fields copied.
//
// A code reaches only the objects it fits: the fields every object has (fill colour, line,
// text, font, text rectangle, lock) go to nodes and arcs alike; the fields whose meaning
// depends on the object's type (kind, size, shape parameters, fill kind and gradation,
// shading, shadow, arc ends) go only to objects of the focused object's type. Only the named
// fields change: an object keeps its page, type and everything else.
#include <vector>

#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro {

// Codes of the object properties (ApplyPropertyToSelection).
enum PropertyCode : int {
    kCodeNodeKind = 10,
    kCodeArcKind = 11,
    kCodeWidth = 12,
    kCodeHeight = 13,
    kCodeFillColor = 14,
    kCodeParam0 = 15,
    kCodeShadowColor = 16,
    kCodeShadowX = 17,
    kCodeShadowY = 18,
    kCodeShadowLight = 19,
    kCodeLineColor = 21,
    kCodeLineWidth = 22,
    kCodeLineStyle = 23,
    kCodeTextSeparated = 24,
    kCodeShowTextLink = 25,
    kCodeArcParam10 = 26,
    kCodeWaveLength = 27,
    kCodeAmplitude = 28,
    kCodeFlatLength = 29,
    kCodeAlignH = 33,
    kCodeAlignV = 34,
    kCodeLineSpacing = 35,
    kCodeMarginLeft = 36,  // .. 39 bottom
    kCodeWordWrap = 41,
    kCodeTextDirection = 42,
    kCodeFont = 51,
    kCodeBold = 53,
    kCodeItalic = 54,
    kCodeStrikeOut = 55,
    kCodeUnderline = 56,
    kCodeTextColor = 57,
    kCodeTextBackColor = 58,
    kCodeTextRectFill = 61,  // .. 69 light
    kCodeArcEndKind = 71,    // .. 77 frame style
    kCodePlusKind = 101,
    kCodeCorners = 115,      // 115..117: p7..p9
    kCodeFillKind = 135,
    kCodeParam2 = 152,       // 152..162: p2..p12
    kCodeSideShade = 163,
    kCodeTextRotates = 245,
    kCodeLocked = 255,
};

// Every code ApplyPropertyToSelection knows, ascending.
const std::vector<int>& AllPropertyCodes();

// Copies the field(s) of `code` from the focused object to every other selected object of the
// current page that the code fits. Nothing when no object is focused or a table is. Objects
// whose outline depends on the field are touched in `tx` (their attached arc ends follow at
// the commit); objects whose text layout depends on it are laid out again at the next paint.
// A kind change gives the object the new kind's parameters only where the kind differed; a
// corner count gives every polygon and star its new point count. Either moves arcs attached to
// points an object lost to its last point. Unknown codes do nothing.
void ApplyPropertyToSelection(EditorCore& core, int code, EditTransaction& tx);

// The point count of a node after its corner count (p7) changed: a polygon has a point at
// every corner, a star at every tip and every valley; any other object keeps its count (p7
// means something else there).
int CornerPointCount(const ObjectRecord& node);

// After the object's point count fell from `oldCount`, the arc ends of the current page
// attached to its points past the new count are attached to its last point (to its centre
// when it has none left); the transaction brings their stored ends there at the commit.
void ReattachArcsToLastPoint(EditorCore& core, int objectIndex, int oldCount, EditTransaction& tx);

}  // namespace tessaro
