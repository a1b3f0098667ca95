/*
 * Fits a slide into the screen and centres it, returning the scale and the covered rectangle. When
 * scaling, the axis with the smaller ratio fills the screen and the other size is computed from
 * it.
 */
#include "show/SlideLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaro::show {
namespace {

// Truncates toward zero and saturates into the int range.
int TruncToInt(double v) {
    // NaN does not equal itself; it and out-of-range values are handled first because casting them
    // to int is undefined.
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

SlideArea ComputeSlideArea(int pw, int ph, int W, int H, bool noMagnify) {
    pw = std::max(pw, 1);
    ph = std::max(ph, 1);
    W = std::max(W, 1);
    H = std::max(H, 1);
    SlideArea a;
    if (noMagnify && pw < W && ph < H) {
        a.scale = 1.0;
        const int x0 = (W - pw) / 2, y0 = (H - ph) / 2;
        a.rect = PaintRect{x0, y0, x0 + pw, y0 + ph};
        return a;
    }
    // The scale is kept in single precision and the products are taken in it, truncated.
    const float sx = static_cast<float>(W) / static_cast<float>(pw);
    const float sy = static_cast<float>(H) / static_cast<float>(ph);
    if (sy > sx) {
        a.scale = sx;
        // 960 x 480 on 1920 x 1080 has ratios 2 and 2.25, giving h = 960 and y0 = 60; the clamp
        // keeps a very thin slide one pixel high.
        const int h = std::clamp(TruncToInt(static_cast<float>(ph) * sx), 1, H);
        const int y0 = (H - h) / 2;
        a.rect = PaintRect{0, y0, W, y0 + h};
    } else {
        a.scale = sy;
        const int w = std::clamp(TruncToInt(static_cast<float>(pw) * sy), 1, W);
        const int x0 = (W - w) / 2;
        a.rect = PaintRect{x0, 0, x0 + w, H};
    }
    return a;
}

}  // namespace tessaro::show
