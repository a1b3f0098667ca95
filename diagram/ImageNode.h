#pragma once
// Image nodes (kind 1): the node's picture stretched to its box at the zoom, turned with the
// node, with its transparent colour (or kPictureDefaultKey) keyed out, over an optional shadow
// and under an optional frame along the rotated box.
#include <array>

#include "app/Geometry.h"
#include "diagram/CNodeSub.h"
#include "diagram/PictureCache.h"
#include "platform/Painter.h"

namespace tessaro {

// The request for the node's picture on a target: box size at the zoom, angle (below the
// engine's rotation threshold it counts as 0, as for the box itself) and key.
PictureRequest ImageNodeRequest(const ObjectRecord& record, double zoom);

// Shadow polygon of a picture whose corners on the target are `quad` (top-left, top-right,
// bottom-right, bottom-left): light 4 enlarges the quadrilateral by dx beyond both ends of its
// top and bottom edges and then by dy beyond both ends of its side edges; every other light
// moves each corner away from the light.
std::array<Point, 4> ImageShadowQuad(const std::array<Point, 4>& quad, int light, int dx, int dy);

// The drawing routine of kind 1: 1 when the picture was drawn, 0 when the node has no picture
// or it could not be decoded or prepared (the engine then draws no markers or handles).
int DrawImageNode(const NodeContext& ctx, Painter& painter);

}  // namespace tessaro
