#pragma once
// What lies under the mouse on the canvas. Every test reads the geometry the canvas last laid
// out (the canvas slots of ObjectWork), takes zoomed page coordinates, sees only the current
// page and searches from the top of the z-order (the last record first) unless it says
// otherwise. The canvas lays that geometry out without painting when it is out of date
// (CanvasController::EnsureHitGeometry), so these tests run headless.
#include <array>
#include <optional>

#include "app/DocumentData.h"
#include "app/Geometry.h"
#include "diagram/CArcSub.h"
#include "diagram/ObjectWork.h"

namespace tessaro {

class EditorCore;

// The document and the view state the tests read.
struct HitScene {
    DocumentData* doc = nullptr;
    ObjectWorkArray* work = nullptr;
    CArcSub* arcs = nullptr;
    double zoom = 1.0;
    int page = 0;
    int focused = -1;      // FocusedObject
    int focusedPart = -1;  // FocusedPart
    bool textMode = false;
    // An arc or arc end is being dragged: connection points with arcs on them count, and the
    // pointer snaps onto the points of the attach candidates.
    bool arcDrag = false;
    std::array<AttachCandidate, 2> attach{};

    int Count() const;
    const ObjectRecord& Record(int i) const { return doc->ObjectArray[static_cast<std::size_t>(i)]; }
    const ObjectWork& Work(int i) const { return (*work)[static_cast<std::size_t>(i)]; }
    bool OnPage(int i) const { return Record(i).Page == page; }
};

// The scene of the canvas, its geometry laid out first when it is out of date.
HitScene MakeHitScene(EditorCore& core);

// A hit on an object.
struct ObjectHit {
    int result = -1;        // 1 node, 2 arc, -1 nothing; on a separated text: the object's type
    int index = -1;         // the object; for a joint where other arcs end, such an arc
    int connection = -2;    // -1 a node's centre, 0.. a connection point or joint, -2 the body
    int arcPart = -1;       // 0 an arc's start, 9 its end, 99 its line or an inner joint
    bool textHit = false;   // the separated text rectangle was hit
    // During an arc drag, a point the pointer comes exactly 9 pixels near: the caller moves the
    // pointer onto it (zoomed page coordinates).
    std::optional<Point> snap;
    bool Hit() const { return result != -1; }
};

// Distances within which points count.
inline constexpr int kNodePointReach = 10;   // node centre and connection points (< 10)
inline constexpr int kSnapDistance = 9;      // the pointer snaps onto a point at this distance
inline constexpr int kArcPointReach = 8;     // arc joints and polyline points (< 8)
inline constexpr int kHandleReach = 5;       // handles and knobs: 11 x 11 squares
inline constexpr int kCircleReach = 6;       // rotation circles and angle dials (< 6)

// One object (any page).
ObjectHit HitTestObjectPart(const HitScene& scene, int index, bool textRectsOff, Point z);
// The focused object first (unless preferFocusedOff, or it is locked), then every other object
// of the page from the top.
ObjectHit HitTestObject(const HitScene& scene, bool preferFocusedOff, bool textRectsOff, Point z);
// The top-most node whose outline holds the point; -1 none.
int HitTestNodeAt(const HitScene& scene, bool excludeFocused, Point z);
// The top-most node with a hyperlink whose link icon holds the point; -1 none.
int HitTestLinkIcon(const HitScene& scene, Point z);
// The top-most node with a text whose text rectangle holds the point; -1 none.
int HitTestNodeTextArea(const HitScene& scene, Point z);

// True when the point lies inside the turned quadrilateral of the four corners.
bool PointInQuad(const std::array<Point, 8>& corners, Point z);

// A resize handle of a selected object: in text mode the eight points of the separated text
// rectangles, otherwise the eight box points of unlocked nodes; objects in index order.
struct ResizeHandleHit {
    int index = -1;
    int handle = -1;      // 0-3 corners, 4-7 sides
    int cursorSlot = 0;   // slot of the resize cursor showing its direction
    bool isNode = false;
};
ResizeHandleHit HitTestResizeHandle(const HitScene& scene, Point z);

// Rotation circles, angle dials and their radius knobs.
struct DialHit {
    int index = -1;
    Point centre;  // zoomed
};
// A selected, unlocked node's rotation circle (outside text mode, something focused).
DialHit HitTestNodeDialArc(const HitScene& scene, Point z);
// A selected separated text's rotation circle (text mode).
DialHit HitTestTextDialArc(const HitScene& scene, Point z);
// The angle dial of a selected lightning or omission arc.
DialHit HitTestArcDialArc(const HitScene& scene, Point z);
// The radius knobs of the same circles: the 11 x 11 square at (centre x + radius, centre y).
DialHit HitTestNodeDialKnob(const HitScene& scene, Point z);
DialHit HitTestTextDialKnob(const HitScene& scene, Point z);
DialHit HitTestArcDialKnob(const HitScene& scene, Point z);

}  // namespace tessaro
