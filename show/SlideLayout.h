#pragma once
// Where a slide sits on the screen: pixels per page unit and the area the slide covers.
#include "platform/Painter.h"

namespace tessaro::show {

struct SlideArea {
    double scale = 1.0;  // pixels per page unit (per picture pixel in the player)
    PaintRect rect;      // on the screen, right and bottom exclusive
    int Width() const { return rect.Width(); }
    int Height() const { return rect.Height(); }
};

// A slide of slideWidth x slideHeight on a screen of screenWidth x screenHeight. With
// noMagnify a slide smaller than the screen in both directions (strictly) stays 1:1 and is
// centred; otherwise it is scaled to fit: a slide wider in proportion than the screen fills
// the width and is centred vertically, any other fills the height and is centred
// horizontally. Sizes below 1 count as 1, so an empty page cannot divide by zero.
SlideArea ComputeSlideArea(int slideWidth, int slideHeight, int screenWidth, int screenHeight,
                           bool noMagnify);

}  // namespace tessaro::show
