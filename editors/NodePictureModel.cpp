/*
 * Pure geometry and colour sums for showing a picture in a preview area and cutting a piece out of
 * it, with no state kept between calls. PlacePreview gives the drawn rectangle and its scale, and
 * TrimSourceRect uses both to turn a rectangle on the preview back into picture pixels. Sizes are
 * truncated towards zero, and a case without a usable result comes back as nullopt.
 */
#include "editors/NodePictureModel.h"

#include <algorithm>
#include <cstdlib>

namespace tessaro::editors {

// A 320 x 240 picture and a 100 x 100 node on the Width basis give r = 0.75, so the result is 100
// x 75. The same node on the Height basis gives 133 x 100.
std::optional<Size> SameAspectSize(Size picture, Size node, AspectBasis basis) {
    if (picture.cx <= 0 || picture.cy <= 0 || node.cx <= 0 || node.cy <= 0) return std::nullopt;
    // Single precision on purpose: a ratio that only differs past float's digits is "the same".
    if (basis == AspectBasis::Width) {
        const float r = static_cast<float>(picture.cy) / static_cast<float>(picture.cx);
        if (static_cast<float>(node.cy) / static_cast<float>(node.cx) == r) return std::nullopt;
        return Size{node.cx, TruncToInt(static_cast<double>(r * static_cast<float>(node.cx)))};
    }
    const float r = static_cast<float>(picture.cx) / static_cast<float>(picture.cy);
    if (static_cast<float>(node.cx) / static_cast<float>(node.cy) == r) return std::nullopt;
    return Size{TruncToInt(static_cast<double>(r * static_cast<float>(node.cy))), node.cy};
}

std::optional<PreviewPlacement> PlacePreview(Rect area, Size picture) {
    const int aw = area.right - area.left, ah = area.bottom - area.top;
    if (aw <= 0 || ah <= 0 || picture.cx <= 0 || picture.cy <= 0) return std::nullopt;
    PreviewPlacement p;
    if (picture.cx < aw && picture.cy < ah) {
        p.scale = 1.0f;
    } else {
        // One side is at least as large as the area here, so the smaller ratio is at most 1 and
        // the picture is never enlarged. A 400 x 100 picture in a 200 x 100 area gets 0.5 and is
        // drawn 200 x 50, 25 pixels down.
        p.scale = std::min(static_cast<float>(aw) / static_cast<float>(picture.cx),
                           static_cast<float>(ah) / static_cast<float>(picture.cy));
    }
    const int w = TruncToInt(static_cast<double>(picture.cx * p.scale));
    const int h = TruncToInt(static_cast<double>(picture.cy * p.scale));
    p.rect.left = area.left + (aw - w) / 2;
    p.rect.top = area.top + (ah - h) / 2;
    p.rect.right = p.rect.left + w;
    p.rect.bottom = p.rect.top + h;
    return p;
}

std::optional<Rect> TrimSourceRect(Rect selection, const PreviewPlacement& placement, Size picture) {
    // Written as a negated comparison so that NaN is refused along with zero and negative scales,
    // before the divisions below.
    if (!(placement.scale > 0.0f)) return std::nullopt;
    const double s = placement.scale;
    const int x = TruncToInt((selection.left - placement.rect.left) / s);
    const int y = TruncToInt((selection.top - placement.rect.top) / s);
    const int w = TruncToInt((selection.right - selection.left) / s);
    const int h = TruncToInt((selection.bottom - selection.top) / s);
    Rect r{std::clamp(x, 0, picture.cx), std::clamp(y, 0, picture.cy), 0, 0};
    // The far edge starts from the unclamped x: with x = -20 and w = 100 it lands on 80, so the
    // part outside the picture is cut off and not shifted in. A reversed selection counts as width
    // 0 and ends as nullopt.
    r.right = std::clamp(x + std::max(w, 0), r.left, picture.cx);
    r.bottom = std::clamp(y + std::max(h, 0), r.top, picture.cy);
    if (r.right <= r.left || r.bottom <= r.top) return std::nullopt;
    return r;
}

bool TrimBandShown(Point start, Point current) {
    // The coordinates are widened before the subtraction, since the difference of two ints can
    // overflow an int.
    constexpr long long kMinBand = 10;
    const long long w = std::llabs(static_cast<long long>(current.x) - start.x);
    const long long h = std::llabs(static_cast<long long>(current.y) - start.y);
    return w >= kMinBand || h >= kMinBand;
}

ColorRef TrimBandColor(ColorRef under) {
    const ColorRef inverse = 0xFFFFFFu - (under & 0xFFFFFFu);
    // A channel and its inverse differ by |255 - 2v|: next to nothing for middle tones.
    constexpr int kMinContrast = 96;
    const int r = ColorRefRed(under), g = ColorRefGreen(under), b = ColorRefBlue(under);
    // One strong channel is enough: pure red scores 255 and gets its inverse. Grey 128 scores 1,
    // has luma 128 and gets black; grey 100 scores 55 and gets white.
    const int contrast = std::max({std::abs(255 - 2 * r), std::abs(255 - 2 * g), std::abs(255 - 2 * b)});
    if (contrast >= kMinContrast) return inverse;
    const int luma = (299 * r + 587 * g + 114 * b) / 1000;
    return luma >= 128 ? MakeColorRef(0, 0, 0) : MakeColorRef(255, 255, 255);
}

}  // namespace tessaro::editors
