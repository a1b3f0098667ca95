#pragma once
// Plain integer geometry types shared by the records, the drawing engines and the canvas,
// and the one conversion every engine uses to turn a real coordinate back into an integer.
//
// Coordinates are 32-bit signed integers, x to the right and y downward. A real value is
// brought back to the grid by truncation toward zero; values the grid cannot hold saturate at
// its ends instead of overflowing, so a hostile document can distort a drawing but never make
// the arithmetic undefined.
#include <climits>
#include <cmath>
#include <cstdint>

namespace tessaro {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// Corners in the order the drawing code has always stored them: left, top, right, bottom.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Real -> int: truncates toward zero, saturates at INT_MIN / INT_MAX, and maps NaN to 0.
inline int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (!(v < 2147483648.0)) return INT_MAX;
    if (!(v > -2147483649.0)) return INT_MIN;
    return static_cast<int>(v);
}

// Wide integer -> int, saturating at the ends of the range.
constexpr int ClampToInt(std::int64_t v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Sum and difference of grid coordinates without overflow.
constexpr int SatAdd(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) + b);
}
constexpr int SatSub(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) - b);
}

}  // namespace tessaro
