#pragma once
// The small vocabulary every node outline builder is written in: moves along a line by a
// distance, integer midpoints, fractional steps toward a point, and the box frame that places
// a position given along the top edge and down from it.
//
// Sizes are computed in 64 bits and saturate when they become coordinates: the kind
// parameters come from documents and may hold anything, and a wild value must distort the
// shape, never overflow the arithmetic.
#include <array>
#include <cstdint>

#include "app/Geometry.h"
#include "app/MathSub.h"

namespace tessaro {

// The node box P0..P3 as the outline builders get it: top-left, top-right, bottom-right,
// bottom-left before rotation and flips.
using BoxQuad = std::array<Point, 4>;

namespace outline {

// 64-bit size -> coordinate or distance, saturating.
inline int Sat(std::int64_t v) { return ClampToInt(v); }

inline int Dist(Point a, Point b) { return CMathSub::Distance(a, b); }

// The point d from `from` toward `to` (backward for a negative d, past `to` beyond the
// distance; `from` itself for 0 or coinciding points).
inline Point Move(Point from, Point to, std::int64_t d) {
    return CMathSub::PointAtDistance(Sat(d), from, to);
}

inline Point Mid(Point a, Point b) { return CMathSub::MidPoint(a, b); }

// a + trunc(f x (b - a)) per coordinate, f a single-precision factor.
inline Point Frac(Point a, Point b, float f) { return CMathSub::Lerp(b, a, f); }

inline Point Offset(Point p, int dx, int dy) { return {SatAdd(p.x, dx), SatAdd(p.y, dy)}; }

// Places positions (x along the top edge from the left edge, y down from the top edge) in a
// possibly rotated and mirrored box. A position is reached in two moves: along the top or
// bottom edge (whichever is nearer) from its nearer end, then across toward the same place on
// the opposite edge. Points on an edge therefore need a single move.
class BoxFrame {
public:
    BoxFrame(const BoxQuad& p, std::int64_t length, std::int64_t height)
        : p_(p), length_(length), height_(height) {}

    Point At(std::int64_t x, std::int64_t y) const {
        x = Sat(x);
        y = Sat(y);
        const bool fromLeft = 2 * x <= length_;
        const Point top = fromLeft ? Move(p_[0], p_[1], x) : Move(p_[1], p_[0], length_ - x);
        const Point bottom = fromLeft ? Move(p_[3], p_[2], x) : Move(p_[2], p_[3], length_ - x);
        return 2 * y <= height_ ? Move(top, bottom, y) : Move(bottom, top, height_ - y);
    }
    Point Top(std::int64_t x) const { return At(x, 0); }
    Point Bottom(std::int64_t x) const { return At(x, height_); }
    Point Left(std::int64_t y) const { return At(0, y); }
    Point Right(std::int64_t y) const { return At(length_, y); }

    std::int64_t Length() const { return length_; }
    std::int64_t Height() const { return height_; }

private:
    BoxQuad p_;
    std::int64_t length_;
    std::int64_t height_;
};

}  // namespace outline
}  // namespace tessaro
