#pragma once
// The show's own pictures, drawn once per process: the corner menu, the three pointer sticks
// and the bell icon, with the pixel copies that put them on the screen.
#include <array>

#include "platform/ImageSurface.h"
#include "platform/Painter.h"

namespace tessaro::show {

// Pure blue around the sticks and white around the bell are not drawn.
inline constexpr ColorRef kStickKey = 0xFF0000;
inline constexpr ColorRef kBellKey = 0xFFFFFF;
inline constexpr int kBellWidth = 95;
inline constexpr int kBellHeight = 74;
// Sides of the small, medium and large stick pictures; the tip is at (10, 10).
inline constexpr std::array<int, 3> kStickSides = {61, 122, 184};

struct ShowArt {
    ImageSurface menu;                   // 302 x 100 (see ShowMenu.h for the layout)
    std::array<ImageSurface, 3> sticks;  // kStickSides, on kStickKey
    ImageSurface bell;                   // kBellWidth x kBellHeight, on kBellKey

    bool IsValid() const;
    // Made on first use (the user-interface thread).
    static const ShowArt& Get();
};

// Copies the source rectangle of `src` to (dx, dy) of `dst`, only inside `clip`.
void CopyPixels(ImageSurface& dst, int dx, int dy, const ImageSurface& src, const PaintRect& source,
                const PaintRect& clip);
// The same, leaving out the source pixels of colour `key`.
void CopyPixelsKeyed(ImageSurface& dst, int dx, int dy, const ImageSurface& src, const PaintRect& source,
                     ColorRef key, const PaintRect& clip);

}  // namespace tessaro::show
