#pragma once
// Moving the selection: by a node, by a separated text rectangle or by an arc, for a drop of
// the mouse or for an arrow key. Each move is one undo step, keeps moved things in the page,
// takes the arc ends attached to moved nodes along, and decides whether a dragged arc keeps its
// attachments (a short drag) or comes free (a drag longer than 100 pixels) and attaches anew
// where its ends land. Selected tables move with the selection.
//
// A pointer move gives the drop point and the grab offset (where on the anchor the press
// was); its delta is where the anchor lands minus where it was, in zoomed pixels, and below 2
// pixels on both axes nothing moves. A keyboard move gives its pixel delta directly. Pixel
// deltas become page units by dividing by the zoom (truncating), except that a keyboard delta
// of exactly one pixel always moves one unit, so the arrow keys move at every zoom.
#include <array>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"

namespace tessaro {

class EditorCore;
class EditTransaction;

struct MoveInput {
    Point drop;        // zoomed page point of the release
    Point grabOffset;  // zoomed page point of the press minus the anchor's, at the press
    Point keyDelta;    // pixels of an arrow key; (0, 0) for a pointer move
    bool Keyboard() const { return keyDelta.x != 0 || keyDelta.y != 0; }
    static MoveInput Key(int dx, int dy) { return MoveInput{{}, {}, {dx, dy}}; }
};

// A pointer delta shorter than this on both axes moves nothing.
inline constexpr int kMoveDeadZone = 2;
// A dragged arc with an end held by an attachment comes free beyond this many pixels.
inline constexpr int kDetachDistance = 100;

// Pixels -> page units with the one-pixel rule of the keyboard.
int PageDelta(int pixels, double zoom, bool keyboard);

// The selection anchored on the focused node (else the first selected node). True when
// something moved.
bool MoveSelectedNodes(EditorCore& core, const MoveInput& input);
// The selection anchored on the focused arc (else the first selected arc).
bool MoveSelectedArcs(EditorCore& core, const MoveInput& input);
// The separated text rectangles of the selection, anchored on the focused object's.
bool MoveSelectedTexts(EditorCore& core, const MoveInput& input);

// Every selected node, arc and table of the page by an arrow key's pixels (a table is
// focused).
bool OffsetSelection(EditorCore& core, Point keyDelta);
// The selected nodes and arcs by a page delta, inside the caller's transaction: what a dragged
// table takes along (the table engine moves the selected tables itself).
void MoveSelectedObjectsBy(EditorCore& core, EditTransaction& tx, Point pageDelta);

// The pixel delta limited so that the arc's bounding rectangle stays inside the page.
Point LimitArcDeltaToPage(EditorCore& core, int arcIndex, Point pixels);

// The zoomed bounding rectangle of the arc's canvas polyline; an end attached automatically
// counts at its object's centre. The minimum starts at the largest integer, the maximum at 0.
Rect GetArcBounds(EditorCore& core, int arcIndex);

// True when the arc has an end held: attached to an object that exists, or with another arc
// ending on that end's joint.
bool ArcEndHeld(EditorCore& core, int arcIndex, int whichEnd);
// Frees the arc's attached ends and moves both points by the page delta; at each of its joints
// the first arc attached there comes free too.
void DetachArc(EditorCore& core, int arcIndex, Point pageDelta);
// Moves the ends attached to the arc's joints, and on along the chain of arcs hanging on
// each other; each arc moves once.
void MoveArcsOnJoints(EditorCore& core, int arcIndex, Point pageDelta);
// How many stored points (x, y pairs in KindParams from p0 on) the arc kind keeps in page
// units: the curves' control points. Other kinds keep lengths there, which never move.
int StoredArcPointCount(int arcKind);

// Drops a node on another node: sets the target's hyperlink to the focused object
// ("link:<ObjectId>") as one undo step.
void LinkFocusedObjectTo(EditorCore& core, int target);

}  // namespace tessaro
