#pragma once
// Reduction of a raster to a palette of at most 256 colours, shared by the GIF writer, the
// 4- and 8-bit BMP writers and the picture services. An image that already has few enough
// colours keeps them exactly; a richer one is reduced by median cut over a 15-bit histogram and
// mapped to the nearest palette colour without dithering (dithering would scatter a colour key
// over many palette entries).
#include <cstdint>
#include <vector>

#include "platform/ImageCodec.h"

namespace tessaro {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> palette;  // 0xFFRRGGBB; the transparent entry keeps its colour
    std::vector<std::uint8_t> indices;   // width * height, top-down
    int transparentIndex = -1;           // palette entry of the transparent pixels, -1 none
};

// Reduces to at most `maxColors` (2..256) entries. With `transparency` set, pixels whose alpha
// is below 128 share one entry of their own (counted in maxColors), whose colour is that of the
// first such pixel; otherwise alpha is ignored. False on an empty raster or no memory.
bool QuantizeRaster(const Raster& raster, int maxColors, bool transparency, IndexedImage& out);

// Maps every pixel to the nearest entry of a fixed palette (sum of absolute channel
// differences, the first entry on a tie); alpha is ignored.
bool MapToPalette(const Raster& raster, const std::vector<std::uint32_t>& palette,
                  IndexedImage& out);

// Counts the distinct colours (alpha ignored) up to `limit`; returns limit + 1 when there are
// more. Cheap exit for rich images.
int CountColors(const Raster& raster, int limit);

}  // namespace tessaro
