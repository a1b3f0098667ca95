#pragma once
// Copies an image surface (RGB24 or premultiplied ARGB32) into a wxBitmap for painting: the
// one bridge from what layer 2 draws to what a window shows.
#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>

#include "platform/ImageSurface.h"

namespace tessaro {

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

}  // namespace tessaro
