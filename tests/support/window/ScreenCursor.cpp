/*
 * Copies the X server's current cursor into plain values over a connection opened and closed
 * within the call, so the result holds no Xlib memory.
 */
#include "support/window/ScreenCursor.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace tessaro::test {

std::optional<ScreenCursorImage> ScreenCursor() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return std::nullopt;
    std::optional<ScreenCursorImage> out;
    int event = 0, error = 0;
    if (XFixesQueryExtension(display, &event, &error)) {
        if (XFixesCursorImage* c = XFixesGetCursorImage(display)) {
            ScreenCursorImage image;
            image.width = c->width;
            image.height = c->height;
            image.hotX = c->xhot;
            image.hotY = c->yhot;
            // Xlib hands the pixels over as longs, one per pixel.
            image.argb.reserve(static_cast<std::size_t>(c->width) * c->height);
            // The cast keeps the low 32 bits, which hold the ARGB value; a long may have 64.
            for (int i = 0; i < c->width * c->height; ++i) image.argb.push_back(static_cast<std::uint32_t>(c->pixels[i]));
            // Frees the pixels too, so it must follow the copy.
            XFree(c);
            out = std::move(image);
        }
    }
    XCloseDisplay(display);
    return out;
}

}  // namespace tessaro::test
