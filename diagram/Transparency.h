#pragma once
// The GIF transparency helpers of image nodes: marking one palette colour of a written GIF as
// its transparent colour and reducing a picture to a 256-colour GIF. (A PNG's key colour is
// read by the image loader from the bytes it loads: ReadPngTransparentColor, app/ImageFiles.h.)
// Colour values are 0x00BBGGRR, -1 for none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/Picture.h"

namespace tessaro {

// Colour distance of both GIF routines: the sum of the absolute differences of red, green and
// blue.
int ColorDistance(std::int32_t a, std::int32_t b);

// Marks the palette entry nearest to `color` (the first of equally near ones) as the GIF's
// transparent colour: sets the flag in the packed byte of the graphic control extension and
// writes the index into it. The extension must sit where our GIF writer puts it: right after
// the global colour table, or, without one, at byte 13 before an image descriptor with a
// local colour table. False, with the bytes unchanged, for anything else (no extension there,
// a table that runs past the data, not a GIF).
bool PatchGifTransparentColor(std::vector<std::uint8_t>& gif, std::int32_t color);
// The same on a file, rewritten whole through a temporary file; false (file unchanged) when it
// cannot be read, has no such layout or cannot be written. Failures are silent.
bool SetGifTransparentColor(const std::string& path, std::int32_t color);

// `color` itself when it is in the list, else the list colour with the smallest distance (the
// first on a tie); -1 for an empty list.
std::int32_t FindNearestColor(std::int32_t color, const std::int32_t* colors, int count);

// Replaces `picture` by its 256-colour GIF rendering (drawn on white) and moves a transparent
// colour other than -1 to the nearest colour of the new picture. The new picture is made
// first: on failure (result false) `picture` and `transparentColor` are unchanged. The caller
// records the format code 2 (GIF) with the node.
bool ReducePictureTo256Colors(PicturePtr& picture, std::int32_t& transparentColor);

}  // namespace tessaro
