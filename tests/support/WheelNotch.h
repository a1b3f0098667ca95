#pragma once
// A notch of the mouse wheel as the X server delivers it, wherever the pointer is: a press and
// release of button 5 (towards the user) or 4 (away) through the XTest extension, which the
// toolkit's own input simulator already loads. Include from *_wtest.cpp files only.
#include <dlfcn.h>

namespace tessaro::test {

// False when the X server or XTest cannot be reached.
inline bool WheelNotch(bool towardsUser) {
    using OpenDisplay = void* (*)(const char*);
    using FakeButton = int (*)(void*, unsigned int, int, unsigned long);
    using Sync = int (*)(void*, int);
    static void* display = [] {
        auto open = reinterpret_cast<OpenDisplay>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
        return open != nullptr ? open(nullptr) : nullptr;
    }();
    const auto button = reinterpret_cast<FakeButton>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "XSync"));
    if (display == nullptr || button == nullptr || sync == nullptr) return false;
    const unsigned int wheel = towardsUser ? 5 : 4;
    button(display, wheel, 1, 0);
    button(display, wheel, 0, 0);
    sync(display, 0);
    return true;
}

}  // namespace tessaro::test
