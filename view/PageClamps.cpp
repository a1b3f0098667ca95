/*
 * Pushes nodes, separated text rectangles and arcs back inside the page. Each function works out
 * an extent, gets a shift per axis from ShiftInto, applies it to the record in place and returns
 * it. Nodes and text rectangles are measured in zoomed floating point and shifted in whole page
 * units, while arcs stay in integer page units throughout.
 */
#include "view/PageClamps.h"

#include <algorithm>
#include <cmath>

namespace tessaro {
namespace {

// The shift that brings [lo, hi] into [0, limit]; the far edge wins when both are out.
double ShiftInto(double lo, double hi, double limit) {
    // With limit 100, [-10, 50] gives 10 and [90, 120] gives -20. [-10, 120] also gives -20, since
    // the second test overwrites the first.
    double shift = 0.0;
    if (lo < 0.0) shift = -lo;
    if (hi > limit) shift = limit - hi;
    return shift;
}

int ShiftInto(int lo, int hi, int limit) {
    int shift = 0;
    if (lo < 0) shift = SatSub(0, lo);
    if (hi > limit) shift = SatSub(limit, hi);
    return shift;
}

}  // namespace

Point KeepNodeInsidePage(ObjectRecord& node, double zoom, int pageWidth, int pageHeight, bool centreOnly) {
    // Written as a negation so that NaN is turned away too; the node is then left untouched.
    if (!(zoom > 0.0)) return {};
    const double cx = node.Centre.x * zoom, cy = node.Centre.y * zoom;
    const double pw = pageWidth * zoom, ph = pageHeight * zoom;
    double halfW = 0.0, halfH = 0.0;
    if (!centreOnly) {
        const double w = 2.0 * node.HalfSize.x * zoom, h = 2.0 * node.HalfSize.y * zoom;
        const double c = std::cos(node.Angle), s = std::sin(node.Angle);
        const double line = std::max(node.LineWidth, 0) * zoom;
        // Half the bounding box of the turned rectangle, with the angle in radians. A 100 x 40 box
        // at a quarter turn gives halfW 20 and halfH 50. The full line width is added on each
        // side, and a negative one counts as zero.
        halfW = (std::fabs(w * c) + std::fabs(h * s)) / 2.0 + line;
        halfH = (std::fabs(w * s) + std::fabs(h * c)) / 2.0 + line;
    }
    const Point shift{TruncToInt(ShiftInto(cx - halfW, cx + halfW, pw) / zoom),
                      TruncToInt(ShiftInto(cy - halfH, cy + halfH, ph) / zoom)};
    node.Centre = {SatAdd(node.Centre.x, shift.x), SatAdd(node.Centre.y, shift.y)};
    return shift;
}

Point ClampTextRectToPage(ObjectRecord& o, double zoom, int pageWidth, int pageHeight) {
    if (!(zoom > 0.0)) return {};
    const Rect& r = o.TextRect;
    // Widened to double before adding, so large coordinates cannot overflow. The sizes below take
    // absolute values, so swapped edges measure the same.
    const double cx = (static_cast<double>(r.left) + r.right) / 2.0 * zoom;
    const double cy = (static_cast<double>(r.top) + r.bottom) / 2.0 * zoom;
    const double w = std::fabs(static_cast<double>(r.right) - r.left) * zoom;
    const double h = std::fabs(static_cast<double>(r.bottom) - r.top) * zoom;
    const double c = std::cos(o.TextRectAngle), s = std::sin(o.TextRectAngle);
    const double line = std::max(o.TextRectLineWidth, 0) * zoom;
    const double halfW = (std::fabs(w * c) + std::fabs(h * s)) / 2.0 + line;
    const double halfH = (std::fabs(w * s) + std::fabs(h * c)) / 2.0 + line;
    const Point shift{TruncToInt(ShiftInto(cx - halfW, cx + halfW, pageWidth * zoom) / zoom),
                      TruncToInt(ShiftInto(cy - halfH, cy + halfH, pageHeight * zoom) / zoom)};
    // `r` refers to this same rectangle; the new one is built completely before it is assigned, so
    // all four edges are read unshifted.
    o.TextRect = {SatAdd(r.left, shift.x), SatAdd(r.top, shift.y), SatAdd(r.right, shift.x), SatAdd(r.bottom, shift.y)};
    return shift;
}

Point ClampArcToPage(ObjectRecord& arc, int pageWidth, int pageHeight, bool centreOnly) {
    int left = std::min(arc.StartPoint.x, arc.EndPoint.x), right = std::max(arc.StartPoint.x, arc.EndPoint.x);
    int top = std::min(arc.StartPoint.y, arc.EndPoint.y), bottom = std::max(arc.StartPoint.y, arc.EndPoint.y);
    if (centreOnly) {
        // The extent shrinks to its midpoint, summed in 64 bits to avoid overflow: 10 and 25 give
        // 17.
        left = right = static_cast<int>((static_cast<long long>(left) + right) / 2);
        top = bottom = static_cast<int>((static_cast<long long>(top) + bottom) / 2);
    }
    const Point shift{ShiftInto(left, right, pageWidth), ShiftInto(top, bottom, pageHeight)};
    // Both ends get the same shift, which keeps the arc's length and direction unless a coordinate
    // saturates.
    for (Point* p : {&arc.StartPoint, &arc.EndPoint}) *p = {SatAdd(p->x, shift.x), SatAdd(p->y, shift.y)};
    return shift;
}

}  // namespace tessaro
