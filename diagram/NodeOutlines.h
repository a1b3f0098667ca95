#pragma once
// The outlines and drawings of the built-in node kinds 2..33 and the outline of plus-object
// nodes, plugged into the node engine.
//
// A kind's outline is the list of its connection points (what arcs attach to by index); its
// drawing is a plan of faces, side faces and lines painted in the standard order: shadow,
// faces, side faces (when side shading is on), frame. Both are computed from the same builder
// over the box corners of the target being drawn, so outline and picture always agree.
//
// The builders themselves live in diagram/outlines/ (flat shapes, arrows, solids, balloons,
// symbols); this header holds what the engine and the tests use.
#include <cstdint>
#include <span>
#include <vector>

#include "app/ObjectRecord.h"
#include "diagram/CNodeSub.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/outlines/OutlineGeometry.h"
#include "platform/Painter.h"

namespace tessaro {

// Everything a kind's outline is computed from.
struct KindOutlineInput {
    int kind = node_kind::kRectangle;
    KindParams params{};
    BoxQuad corners{};  // the target's box corners, rotated and flipped
    double zoom = 1.0;
    bool flipH = false;
    bool flipV = false;
    // Polygon and star only: they are built from the record, not from the box.
    Point centre;
    Point halfSize;
    double angle = 0.0;
    std::int32_t objectId = 0;
};

// The input of kind `kind` for this record (the routines of a kind know their kind: an
// unknown kind drawn by the rectangle's routines is built as a rectangle).
KindOutlineInput KindOutlineInputOf(const ObjectRecord& record, int kind, const BoxQuad& corners,
                                    double zoom);

// Writes the connection points of the kind into `out` and returns their number; -1 when
// `out` cannot hold them. Kinds outside 1..33 are built as rectangles; kind 1 (image) is the
// box itself. Polygon and star corner counts are clamped to what an outline can hold.
int ComputeKindOutline(const KindOutlineInput& in, std::span<Point> out);

// One face or line of a drawing: a closed polygon, a closed poly-Bezier, or (two points) a
// segment.
struct KindFace {
    std::vector<Point> points;
    bool bezier = false;
};

// How a face is filled: a main face with the node's fill (when it has one), a main face that
// takes the shading colour while side shading is on, or a 3-D side face (shading colour,
// painted while side shading is on whatever the fill).
enum class FaceRole { Main, MainSideMode, Side };

struct KindFaceFill {
    KindFace face;
    FaceRole role = FaceRole::Main;
};

struct KindDrawing {
    std::vector<KindFace> outlines;       // cast the shadow and are framed
    std::vector<KindFaceFill> faces;      // filled in this order
    std::vector<KindFace> innerLines;     // framed with the outlines
    bool innerLinesInShadow = true;       // an unfilled node's shadow repeats the inner lines
    bool innerLinesFramedFirst = false;   // frame the inner lines before the outlines
    bool skipUnfilledShadowAtCentreLight = true;
};

// The drawing of the kind. `stored` is the target's outline as computed for this paint:
// polygons, stars and crosses are drawn from it.
KindDrawing PlanKindDrawing(const KindOutlineInput& in, std::span<const Point> stored);

// Paints a drawing in the standard order (shadow, faces, side faces, frame) with the node's
// fill, shadow, line and side shading. Returns 1.
int PaintKindDrawing(Painter& painter, ObjectRecord& record, const KindDrawing& drawing, double zoom);

// Writes the head numbers 1..4 of an arrow at its head tips (the canvas shows them for the
// focused arrow). `outline` is the arrow's outline.
void DrawArrowHeadNumbers(Painter& painter, int kind, std::span<const Point> outline);

// The routines of one built-in kind (2..33).
NodeKindRoutines NodeOutlineRoutines(int kind);

// The outline routine of plus-object nodes: the definition's points mapped into the box;
// 0 when the node names no definition in use.
int ComputePlusObjectOutline(const NodeContext& ctx, const std::array<Point, 4>& corners,
                             std::span<Point> out);

// Installs the routines of kinds 2..33 and the plus-object outline (keeping the plus-object
// drawing the engine has). The image kind keeps the engine's own routines.
void InstallNodeOutlines(CNodeSub& engine);

}  // namespace tessaro
