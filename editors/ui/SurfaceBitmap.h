/*
 * Converts document colours to wxColour and back, and brings the surface conversions into this
 * namespace.
 */
#pragma once
// Surfaces as bitmaps (app/ui/SurfaceBitmap.h) and document colours as wxColours.
#include <wx/bitmap.h>
#include <wx/image.h>

#include "app/ui/SurfaceBitmap.h"
#include "platform/ImageSurface.h"

namespace tessaro::editors {

using tessaro::ToBitmap;
using tessaro::ToWxImage;

// The value -1 becomes mid grey. FromWxColour does not restore it, so a caller must keep the -1
// itself.
inline wxColour ToWxColour(std::int32_t colorRef) {
    const ColorRef c = static_cast<ColorRef>(colorRef);
    return colorRef == -1 ? wxColour(128, 128, 128) : wxColour(ColorRefRed(c), ColorRefGreen(c), ColorRefBlue(c));
}

inline std::int32_t FromWxColour(const wxColour& c) {
    return static_cast<std::int32_t>(MakeColorRef(c.Red(), c.Green(), c.Blue()));
}

}  // namespace tessaro::editors
