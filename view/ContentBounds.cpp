/*
 * Measures how far nodes, arcs and tables reach by growing one rectangle in zoomed pixels. Nodes
 * add their turned and padded box, arcs their points, tables their scaled rectangle; no page test
 * is made, so every page counts.
 */
#include "view/ContentBounds.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tessaro {
namespace {

void Include(Rect& bounds, const Rect& r) {
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
}

void IncludePoint(Rect& bounds, Point p) { Include(bounds, Rect{p.x, p.y, p.x, p.y}); }

Point Zoomed(Point p, double zoom) { return {TruncToInt(p.x * zoom), TruncToInt(p.y * zoom)}; }

}  // namespace

Rect GetNodeExtent(const ObjectRecord& r, bool selected, double zoom) {
    const double w = 2.0 * r.HalfSize.x * zoom;
    const double h = 2.0 * r.HalfSize.y * zoom;
    const double c = std::cos(r.Angle);
    const double s = std::sin(r.Angle);
    // A node of half size (50, 20) at zoom 1 gives 100 x 40 unturned and 40 x 100 at a quarter
    // turn; the padding then makes 140 x 80 or 80 x 140. Adding 0.5 rounds to the nearest pixel.
    int bw = TruncToInt(std::abs(w * c) + std::abs(h * s) + 0.5);
    int bh = TruncToInt(std::abs(w * s) + std::abs(h * c) + 0.5);
    const int pad = TruncToInt(20.0 * zoom);
    bw = SatAdd(bw, SatAdd(pad, pad));
    bh = SatAdd(bh, SatAdd(pad, pad));
    if (selected) {
        // DialRadius is not multiplied by the zoom, unlike the box it is compared with.
        const int dial = SatAdd(r.DialRadius, r.DialRadius);
        bw = std::max(bw, SatAdd(dial, 20));
        bh = std::max(bh, SatAdd(dial, 10));
    }
    const Point centre = Zoomed(r.Centre, zoom);
    // The right edge is built from left + bw, so an odd width keeps its last pixel: 141 runs from
    // centre - 70 to centre + 71.
    const int left = SatSub(centre.x, bw / 2);
    const int top = SatSub(centre.y, bh / 2);
    return {left, top, SatAdd(left, bw), SatAdd(top, bh)};
}

Rect GetContentBounds(const DocumentData& doc, const ObjectWorkArray& work, double zoom) {
    Rect bounds{INT_MAX, INT_MAX, 0, 0};
    const int objects = doc.ObjectsInUse();
    for (int i = 0; i < objects; ++i) {
        const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        // An object beyond the end of the work array counts as unselected and without a route.
        const ObjectWork* w = static_cast<std::size_t>(i) < work.size() ? &work[static_cast<std::size_t>(i)] : nullptr;
        if (r.IsNode()) {
            Include(bounds, GetNodeExtent(r, w != nullptr && w->Selected != 0, zoom));
        } else if (r.IsArc()) {
            // Route points go in as they are, while the stored end points still have to be scaled.
            const int n = w != nullptr ? w->OutlineCount(kTargetCanvas) : 0;
            if (n > 0) {
                for (int k = 0; k < n; ++k) IncludePoint(bounds, w->Outline[kTargetCanvas][static_cast<std::size_t>(k)]);
            } else {
                IncludePoint(bounds, Zoomed(r.StartPoint, zoom));
                IncludePoint(bounds, Zoomed(r.EndPoint, zoom));
            }
        }
    }
    const int tables = doc.TablesInUse();
    for (int t = 0; t < tables; ++t) {
        const Rect& r = doc.TableArray[static_cast<std::size_t>(t)].Rect;
        Include(bounds, Rect{TruncToInt(r.left * zoom), TruncToInt(r.top * zoom), TruncToInt(r.right * zoom),
                             TruncToInt(r.bottom * zoom)});
    }
    return bounds;
}

}  // namespace tessaro
