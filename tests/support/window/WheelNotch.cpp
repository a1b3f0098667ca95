/*
 * Fakes one wheel notch over an X connection that lives only for the call.
 */
#include "support/window/WheelNotch.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tessaro::test {

bool WheelNotch(bool towardsUser) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const unsigned button = towardsUser ? 5 : 4;
    const bool ok = XTestFakeButtonEvent(display, button, True, CurrentTime) != 0 &&
                    XTestFakeButtonEvent(display, button, False, CurrentTime) != 0;
    // Waits until the server has handled both requests, which may still be buffered.
    XSync(display, False);
    XCloseDisplay(display);
    return ok;
}

}  // namespace tessaro::test
