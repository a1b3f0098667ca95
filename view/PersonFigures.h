#pragma once
// The built-in bitmaps of the person icons: 48 figures in each of three framings (upper body,
// shoulders up, head), drawn by this code rather than stored. A figure is a person in greys -
// light face, dark hair, a suit and tie or a blouse - with the variant's hair, hat, glasses,
// moustache or mark; the person icon colours it afterwards by raising colour channels, which
// is why it is all grey.
//
// The background is exactly white (0xFFFFFF), the colour the icon makes transparent, and no
// pixel of a figure is pure white; figure edges are whole pixels (no blend with the
// background that would leave a pale fringe once the white is keyed out).
#include "platform/ImageCodec.h"

namespace tessaro {

enum class PersonFraming {
    UpperBody,   // "上半身", 90 x 145
    ShoulderUp,  // "肩上", 92 x 92
    Head,        // "首上", 80 x 94
};

struct PersonFigureSize {
    int width = 0;
    int height = 0;
};
PersonFigureSize PersonFigureSizeOf(PersonFraming framing);

// Options 0..55 (the ribbon's person-icon options); 5, 11, 17, 23, 29, 35, 41 and 47 have no
// figure.
inline constexpr int kPersonFigureOptions = 56;
bool PersonFigureExists(int option);

// Draws the figure of an option as an opaque raster of the framing's size. False (the raster
// left empty) for an option without a figure.
bool DrawPersonFigure(PersonFraming framing, int option, Raster& out);

// The bitmap resources by id: 9701 + option (upper body), 9801 + option (shoulders up), 9901 +
// option (head). False for any other id.
bool LoadPersonIconBitmap(int resourceId, Raster& out);

}  // namespace tessaro
