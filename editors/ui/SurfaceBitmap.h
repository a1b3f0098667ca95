#pragma once
// Copies an image surface (RGB24 or premultiplied ARGB32) into a wxBitmap for painting.
#include <wx/bitmap.h>
#include <wx/image.h>

#include "platform/ImageSurface.h"

namespace tessaro::editors {

inline wxImage ToWxImage(const ImageSurface& s) {
    const int w = s.Width(), h = s.Height();
    wxImage img(std::max(w, 1), std::max(h, 1), false);
    unsigned char* out = img.GetData();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = s.Row(y);
        for (int x = 0; x < w; ++x) {
            // Memory order B, G, R, X; an opaque canvas needs no un-premultiplying.
            out[0] = row[4 * x + 2];
            out[1] = row[4 * x + 1];
            out[2] = row[4 * x];
            out += 3;
        }
    }
    return img;
}

inline wxBitmap ToBitmap(const ImageSurface& s) { return wxBitmap(ToWxImage(s)); }

inline wxColour ToWxColour(std::int32_t colorRef) {
    const ColorRef c = static_cast<ColorRef>(colorRef);
    return colorRef == -1 ? wxColour(128, 128, 128) : wxColour(ColorRefRed(c), ColorRefGreen(c), ColorRefBlue(c));
}

inline std::int32_t FromWxColour(const wxColour& c) {
    return static_cast<std::int32_t>(MakeColorRef(c.Red(), c.Green(), c.Blue()));
}

}  // namespace tessaro::editors
