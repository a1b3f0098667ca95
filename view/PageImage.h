#pragma once
// A page as an image file: what saving a page as an image, the slides of the portable show and
// the other page outputs write.
//
// The encoder reads the pixels where the renderer drew them; no copy of the page is made on the
// way. Formats written row by row (PNG, JPEG, TIFF) get the page in bands of rows, each band
// encoded as soon as it is drawn and its memory given back soon after, so a large page never
// holds all its pixels at once. The bands are drawn on every core (at most 8 threads, each
// with one band window); PNG bands are compressed on the thread that drew them. The other
// formats (BMP, GIF: palettes and bottom-up rows want the whole image), pages with a
// gradation behind them and pages whose drawing reads back what it drew get the page drawn once, into the raster the encoder reads. Either way the
// pixels are exactly those DrawPage gives on an opaque surface of the image's size.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ImageCodec.h"
#include "view/DrawPage.h"

namespace tessaro {

struct PageImageOptions {
    EncodeOptions encode;
    // Pixels of exactly this colour (0x00BBGGRR) become transparent (the format gets an alpha
    // channel, GIF a transparent index); -1 for none.
    std::int32_t transparentColor = -1;
    // Rows drawn at a time; 0 picks the rows of the PNG writer's pieces (about 4 MB of pixels).
    int bandRows = 0;
    // Threads that draw bands at once; 0 as many as the machine has cores (at most 8), 1 none
    // but the caller's.
    int threads = 0;
};

// Where the time of one page image went (for the benchmark).
struct PageImageTimes {
    double drawMs = 0;    // laying out and drawing (bands on several threads: and compressing)
    double encodeMs = 0;  // the encoder (bands on several threads: joining the file)
    int bands = 0;        // 1 when the page was drawn whole
    int threads = 1;      // that drew bands
};

// The page of `params` (normally OutputRenderParams) drawn into a width x height image and
// encoded as `format` into `out`. BadArgument for a size outside 1 .. ImageSurface::kMaxSide
// or above kMaxRasterPixels or an unknown format, NoMemory when the pixels cannot be had.
CodecStatus EncodePageImage(PageRenderer& renderer, const PageRenderParams& params, int width, int height,
                            ImageFormat format, const PageImageOptions& options, std::vector<std::uint8_t>& out,
                            PageImageTimes* times = nullptr);

// The same, written to `path` whole or not at all.
CodecStatus WritePageImageFile(PageRenderer& renderer, const PageRenderParams& params, int width, int height,
                               ImageFormat format, const PageImageOptions& options, const std::string& path,
                               PageImageTimes* times = nullptr);

}  // namespace tessaro
