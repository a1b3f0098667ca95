#pragma once
// Window tests: what the screen shows, read from the X server now. A screen DC's copy can lag
// behind the screen, so the pixels come from the root window through GDK.
#include <gdk/gdk.h>

#include <cstdlib>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "platform/ImageSurface.h"

namespace tessaro::test {

// The pixels of `r` (screen coordinates).
inline wxImage GrabScreen(const wxRect& r) {
    wxImage image(r.width, r.height);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (pixbuf == nullptr) return image;
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pixbuf);
    return image;
}

// Pixels of `image` within `tolerance` of the colour (0x00BBGGRR), per channel.
inline int CountColour(const wxImage& image, ColorRef c, int tolerance) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (std::abs(image.GetRed(x, y) - ColorRefRed(c)) <= tolerance &&
                std::abs(image.GetGreen(x, y) - ColorRefGreen(c)) <= tolerance &&
                std::abs(image.GetBlue(x, y) - ColorRefBlue(c)) <= tolerance)
                ++n;
    return n;
}

}  // namespace tessaro::test
