#pragma once
// Pixel work on pictures before they are drawn: resampling to a new size with a colour key
// turned into alpha, and turning a bitmap by an angle. Both work on premultiplied ARGB32
// pixels (the layout of Cairo's image surfaces and of decoded pictures), so that a transparent
// pixel never lends its colour to its neighbours.
#include <array>
#include <cstdint>

#include "app/Geometry.h"
#include "platform/ImageSurface.h"
#include "platform/Picture.h"

namespace tessaro {

// Read-only premultiplied ARGB32 pixels (B, G, R, A in memory).
struct PixelView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row

    bool IsValid() const {
        return data != nullptr && width > 0 && height > 0 && stride >= width * 4;
    }
};

PixelView ViewOf(const PixelImage& image);
PixelView ViewOf(const ImageSurface& surface);

// How a picture is resampled where it is enlarged (shrinking always averages the source area
// each pixel covers, which is what keeps photos and keyed drawings free of aliasing).
enum class EnlargeFilter { Bilinear, Nearest };

// The picture scaled to width x height as a new ARGB32 surface. Every opaque pixel of exactly
// the colour `key` (0x00BBGGRR; kColorRefNone for no key) is transparent before the scaling.
// An invalid surface for an invalid source or a size outside 1..ImageSurface::kMaxSide.
ImageSurface ResamplePicture(const PixelView& source, int width, int height, ColorRef key,
                             EnlargeFilter enlarge);

// Turns the width x height picture at the top left of `source` by `angle` radians (positive
// turns counter-clockwise on the screen) about its top-left corner into a new surface just
// large enough for the turned picture; pixels the picture does not cover get `fill`
// (kColorRefNone: transparent). `corners` come in as four points of the picture, corner 0 at
// the origin, and leave turned (corner 0 stays at the origin); `offset` moves them, and the
// picture, into the new surface. Each new pixel samples the source at its turned-back
// position: the nearest pixel, or the four around it weighted (smooth), which gives the turned
// edges a soft border instead of steps.
// False (nothing changed) for an invalid source, a size larger than the source, or a turned
// size that cannot be made.
bool RotateBitmap(const ImageSurface& source, int width, int height,
                  std::array<Point, 4>& corners, Point& offset, ColorRef fill, double angle,
                  bool smooth, ImageSurface& out);

}  // namespace tessaro
