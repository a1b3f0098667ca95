#pragma once
// The mouse cursor the X server shows at the moment (through the XFixes extension): what the
// user sees at the pointer, whichever window set it. Kept apart from the X headers, whose
// macros clash with ours.
#include <cstdint>
#include <optional>
#include <vector>

namespace tessaro::test {

struct ScreenCursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> argb;  // premultiplied, row by row
};

// Nothing when the X server could not be reached or has no XFixes.
std::optional<ScreenCursorImage> ScreenCursor();

}  // namespace tessaro::test
