/*
 * Draws a picture node in layers: an optional shadow, the prepared picture, then an optional
 * frame. The record and zoom become a request, and the engine's picture cache answers it with a
 * surface, a drawn size and corner points relative to that surface. DrawImageNode centres these on
 * the node's box, so shadow and picture share one position, while the frame follows the engine's
 * own outline. The request and the box must use the same zoom, or the picture would not fit the
 * box it is centred on.
 */
#include "diagram/ImageNode.h"

#include <algorithm>
#include <cmath>

#include "app/MathSub.h"
#include "diagram/NodePaint.h"

namespace tessaro {

PictureRequest ImageNodeRequest(const ObjectRecord& record, double zoom) {
    const Rect box = GetZoomedObjectRect(record, zoom);
    PictureRequest rq;
    rq.boxWidth = SatSub(box.right, box.left);
    rq.boxHeight = SatSub(box.bottom, box.top);
    // A NaN or infinite angle fails the finite test and counts as unrotated.
    rq.angle = std::isfinite(record.Angle) && record.Angle >= kMinNodeRotation ? record.Angle : 0.0;
    // The test for -1 has to come before the mask, which would turn -1 into the valid colour
    // 0xFFFFFF.
    rq.ownKey = record.PictureTransparentColor != -1;
    rq.key = rq.ownKey ? (record.PictureTransparentColor & 0xFFFFFF) : kPictureDefaultKey;
    return rq;
}

std::array<Point, 4> ImageShadowQuad(const std::array<Point, 4>& quad, int light, int dx, int dy) {
    if (light != 4) {
        // Lights past the table shift as the bottom-right one does.
        const int l = light >= 0 && light <= 8 ? light : 8;
        std::array<Point, 4> out;
        for (std::size_t k = 0; k < 4; ++k) out[k] = OffsetShadowCorner(l, quad[k].x, quad[k].y, dx, dy);
        return out;
    }
    // The light in the middle: a shadow all round. The top and bottom edges grow by dx beyond
    // both ends, then the side edges of that shape by dy beyond both ends.
    const int d01 = CMathSub::Distance(quad[0], quad[1]);
    const int d03 = CMathSub::Distance(quad[0], quad[3]);
    const int across = SatAdd(d01, dx);
    const Point a0 = CMathSub::PointAtDistance(across, quad[1], quad[0]);
    const Point a1 = CMathSub::PointAtDistance(across, quad[0], quad[1]);
    const Point a2 = CMathSub::PointAtDistance(across, quad[3], quad[2]);
    const Point a3 = CMathSub::PointAtDistance(across, quad[2], quad[3]);
    const int down = SatAdd(d03, dy);
    return {CMathSub::PointAtDistance(down, a3, a0), CMathSub::PointAtDistance(down, a2, a1),
            CMathSub::PointAtDistance(down, a1, a2), CMathSub::PointAtDistance(down, a0, a3)};
}

int DrawImageNode(const NodeContext& ctx, Painter& painter) {
    ObjectRecord& record = ctx.Record();
    if (!record.Picture) return 0;
    const double zoom = ctx.Zoom();
    const PictureRequest request = ImageNodeRequest(record, zoom);
    if (request.boxWidth <= 0 || request.boxHeight <= 0) return 0;
    const std::shared_ptr<const PreparedPicture> picture = ctx.engine.Pictures().Get(record.Picture, request);
    if (!picture || !picture->surface || !picture->surface->IsValid()) return 0;

    // Placed on the centre of the box, as the box's own corners are.
    const Rect box = GetZoomedObjectRect(record, zoom);
    // The sum is taken in 64 bits because two large coordinates could overflow an int.
    const int cx = static_cast<int>((static_cast<long long>(box.left) + box.right) / 2);
    const int cy = static_cast<int>((static_cast<long long>(box.top) + box.bottom) / 2);
    const int x0 = SatSub(cx, picture->drawnWidth / 2);
    const int y0 = SatSub(cy, picture->drawnHeight / 2);
    std::array<Point, 4> quad;
    for (std::size_t k = 0; k < 4; ++k)
        quad[k] = {SatAdd(picture->quad[k].x, x0), SatAdd(picture->quad[k].y, y0)};

    if (record.ShadowColor != -1) {
        const int dx = TruncToInt(record.ShadowOffset.x * zoom);
        const int dy = TruncToInt(record.ShadowOffset.y * zoom);
        const std::array<Point, 4> shadow = ImageShadowQuad(quad, record.ShadowLight, dx, dy);
        // Painted first so that the picture covers it. It is the whole quadrilateral, not the
        // shape left after keying.
        FillFace(painter, shadow, false, static_cast<ColorRef>(record.ShadowColor) & 0xFFFFFFu);
    }

    const ImageSurface& surface = *picture->surface;
    // Nearest sampling takes pixels unmixed: enough when the surface already has the drawn size,
    // and with the node's own key it avoids blending neighbours across keyed edges.
    const bool exact = surface.Width() == picture->drawnWidth && surface.Height() == picture->drawnHeight;
    painter.DrawImage(surface, PaintRect{x0, y0, SatAdd(x0, picture->drawnWidth), SatAdd(y0, picture->drawnHeight)},
                      exact || request.ownKey ? ImageFilter::Nearest : ImageFilter::Smooth);

    if (record.LineColor != -1) {
        const std::span<const Point> outline = ctx.Outline(4);
        if (outline.size() == 4) DrawNodeFrame(painter, record, ShapeFace{outline, false}, zoom);
    }
    return 1;
}

}  // namespace tessaro
