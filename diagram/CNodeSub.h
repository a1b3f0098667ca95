#pragma once
// The node engine: turns a node's record into geometry (the rotated, flipped box and the
// outline points of one render target, written into its ObjectWork) and into pixels (shadow,
// faces, frame or picture, then on the canvas the connection markers, the hyperlink icon and
// the selection handles).
//
// Both entry points dispatch on the node kind to a pair of routines: an outline builder and a
// drawing routine. The engine draws image nodes (ImageNode.h) and plus-object nodes
// (PlusObjectNode.h) itself and starts every other kind with the box routines (the outline is
// the four box corners, the drawing the box through the standard sequence); the shape code of
// each kind installs its own pair with SetKindRoutines.
#include <array>
#include <functional>
#include <memory>
#include <span>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "app/PlusObjectDef.h"
#include "diagram/ObjectWork.h"
#include "diagram/PictureCache.h"
#include "platform/ImageSurface.h"
#include "platform/Painter.h"

namespace tessaro {

// An object the canvas offers as the attachment of a dragged arc end, with the chosen
// connection index (-1 automatic: the centre; -2 none).
struct AttachCandidate {
    int object = -1;
    int connection = -2;
};

// Node angles below this many radians are drawn unturned, so a node nudged by a hair keeps its
// crisp box (and an image node its crisp picture).
inline constexpr double kMinNodeRotation = 0.015;

// What a paint needs besides the records: the target and its zoom, and on the canvas the
// view's state that decides markers, link icons and handles.
struct NodeRenderParams {
    double zoom = 1.0;
    int target = kTargetCanvas;
    bool showLinks = false;            // the link icon setting
    int focusedObject = -1;
    bool textMode = false;             // the view edits text rectangles
    bool hideHandles = false;          // text part selected or an in-place edit open
    std::array<AttachCandidate, 2> attach{};
};

// The arrays the engine reads and writes: the objects in use and their work entries (index
// for index) and the plus-object definitions in use.
struct NodeDocument {
    std::span<ObjectRecord> records;
    std::span<ObjectWork> work;
    std::span<const PlusObjectDef> plusObjects;
};

class CNodeSub;
class PlusObjectLayerCache;

// Everything a per-kind routine gets.
struct NodeContext {
    CNodeSub& engine;
    NodeDocument& doc;
    const NodeRenderParams& params;
    int index = 0;

    ObjectRecord& Record() const { return doc.records[static_cast<std::size_t>(index)]; }
    ObjectWork& Work() const { return doc.work[static_cast<std::size_t>(index)]; }
    int Target() const { return ClampTarget(params.target); }
    double Zoom() const { return params.zoom; }
    // The target's box corners P0..P3 (after rotation and flips).
    std::array<Point, 4> Corners() const;
    // The target's first `count` outline points (fewer when the outline ends sooner).
    std::span<const Point> Outline(int count) const;
};

// Builds the kind's outline from the four box corners into `out` (kOutlineCapacity points,
// preset to kNoPoint); returns 0 when it cannot.
using NodeOutlineFn = std::function<int(const NodeContext&, const std::array<Point, 4>& corners,
                                        std::span<Point> out)>;
// Draws the node; returns 0 when it drew nothing (markers and handles are then skipped).
using NodeDrawFn = std::function<int(const NodeContext&, Painter&)>;

struct NodeKindRoutines {
    NodeOutlineFn outline;
    NodeDrawFn draw;
};

// The node box at the zoom: left/top scaled and truncated, width and height scaled and added.
Rect GetZoomedObjectRect(const ObjectRecord& record, double zoom);

// Corners of the rectangle turned by the angle about its centre (angles below 0.015 radian
// count as 0), the fifth equal to the first, and the bounding box of the turned rectangle.
bool RotateRectCorners(std::array<Point, 5>& corners, Rect& bounds, double angle, const Rect& rect);

// Mirrors the corners about the zoomed node centre by the record's flips, stopping at the
// first kNoPoint.
void ApplyNodeFlips(const ObjectRecord& record, double zoom, std::span<Point> corners);

// After a mirrored node is drawn, its box points go back to screen order (corner 0 at the top
// left again) so that the handles keep their numbers for the hit tests: a horizontal flip
// exchanges corners 0/1 and 2/3 and side points 5/7, a vertical flip corners 0/3 and 1/2 and
// side points 4/6. The page renderer calls it after DrawNode.
void ExchangeFlippedBoxPoints(const ObjectRecord& record, ObjectWork& work, int target);

// Outline point count of the node: by kind, the corner parameter for polygons and stars, the
// definition's count for plus objects; -1 for a plus object whose definition is missing.
// Clamped to the outline capacity.
int NodeOutlinePointCount(const ObjectRecord& record, std::span<const PlusObjectDef> plusObjects);

class CNodeSub {
public:
    CNodeSub();
    ~CNodeSub();
    CNodeSub(const CNodeSub&) = delete;
    CNodeSub& operator=(const CNodeSub&) = delete;

    // Per-kind routines. Kinds 1..33 each have a slot; every plus-object kind (1000 + n)
    // shares one; any other kind uses the rectangle's.
    void SetKindRoutines(int kind, NodeKindRoutines routines);
    const NodeKindRoutines& KindRoutines(int kind) const;
    // The box routines every kind starts with.
    static NodeKindRoutines BoxRoutines();

    // Computes the rotated box and the outline of node `index` for params.target. Non-zero
    // on success; on failure the target's outline is left as end marks.
    int ComputeNodeOutline(NodeDocument& doc, int index, const NodeRenderParams& params);

    // Draws node `index` for params.target.
    void DrawNode(NodeDocument& doc, int index, Painter& painter, const NodeRenderParams& params);

    // Scratch surfaces of the fills and image nodes: replaced by a new surface of the size;
    // 1 on success, 0 when it cannot be made (the surface is then unusable until the next
    // successful call).
    int RecreatePatternSurface(int width, int height);
    int RecreateWorkSurface(int width, int height);
    ImageSurface& PatternSurface() { return pattern_; }
    ImageSurface& WorkSurface() { return work_; }

    // The pictures of image nodes as drawn, kept across paints.
    PictureCache& Pictures() { return pictures_; }
    // Before a page is drawn: makes the pictures its image nodes will need, several at a time
    // (PictureCache::Prefetch).
    void PreparePagePictures(NodeDocument& doc, int page, const NodeRenderParams& params);
    // Multiply drawn plus-object nodes as painted, kept across paints (PlusObjectNode.h).
    PlusObjectLayerCache& PlusObjectLayers();

private:
    std::array<NodeKindRoutines, 34> builtIn_;  // index = kind (0 unused)
    NodeKindRoutines plusObject_;
    ImageSurface pattern_;
    ImageSurface work_;
    PictureCache pictures_;
    std::unique_ptr<PlusObjectLayerCache> plusLayers_;
};

// ---- canvas decorations (drawn by DrawNode on the canvas; exposed for the view) ---------

// The 20 x 20 connection marker centred on (x, y): the chosen point highlighted.
void DrawConnectionMarker(Painter& painter, int x, int y, bool highlighted);

// The 10 x 14 hyperlink icon with its top-left corner at (left, top).
void DrawLinkIcon(Painter& painter, int left, int top);

// Where the link icon of a node sits: 20 pixels from box corner 2 toward the centre.
Point LinkIconPoint(Point corner2, Point centre);

// Repeated canvas decorations (handles, rotation rings and their labels) are drawn once into
// pictures and copied; off, every one is drawn in place (for comparing the two).
void SetDecorationPicturesEnabled(bool on);
bool DecorationPicturesEnabled();

// Selection handles of a node box (forNodeBox) or of a text rectangle, from the canvas slot of
// the work entry; writes the side points 4-7 of the set it draws.
// A locked object gets no handle circles but, outside text mode, its outline dashed.
void DrawSelectionHandles(Painter& painter, const ObjectRecord& record, ObjectWork& work,
                          bool focused, bool textMode, bool forNodeBox, double zoom);

}  // namespace tessaro
