// Feeds arbitrary bytes to the image readers (JPEG, PNG, GIF, TIFF, BMP). Every input must end
// in a status, never a crash, a leak or a read outside the data; whatever decodes must agree
// with the header probe (a reduced decode with the full one) and survive a write-read round
// trip through our own GIF, BMP and PNG code; a picture of the bytes decodes the same, a bitmap
// opaque.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/BmpCodec.h"
#include "platform/ImageCodec.h"
#include "platform/Picture.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A lower cap than the program's keeps every run well inside the fuzzer's time and memory.
    DecodeLimits limits;
    limits.maxPixels = std::uint64_t{1} << 20;

    ImageInfo info;
    const CodecStatus probed = ProbeImage(data, size, info);
    DecodedImage image;
    const CodecStatus decoded = DecodeImage(data, size, image, limits);

    // The reduced decode (JPEG at 1/2..1/8) reads the same bytes by another path.
    DecodedImage reduced;
    const int want = size > 0 ? data[size - 1] % 40 + 1 : 1;
    if (DecodeImageReduced(data, size, want, want, reduced, limits) == CodecStatus::Ok) {
        const Raster& q = reduced.raster;
        if (q.Empty() || q.argb.size() != static_cast<std::size_t>(q.width) * q.height) std::abort();
        if (decoded == CodecStatus::Ok && (q.width > image.raster.width || q.height > image.raster.height))
            std::abort();
    }
    if (decoded != CodecStatus::Ok) return 0;

    const Raster& r = image.raster;
    if (r.argb.size() <= (std::size_t{1} << 16)) {
        // Documents keep pictures as these bytes and draw them through Picture.
        const auto pixels = Picture::FromEncoded(std::vector<std::uint8_t>(data, data + size))->Pixels();
        if (!pixels || pixels->width != r.width || pixels->height != r.height) std::abort();
        if (image.info.format == ImageFormat::Bmp)
            for (int y = 0; y < pixels->height; ++y)
                for (int x = 0; x < pixels->width; ++x)
                    if (pixels->pixels[static_cast<std::size_t>(y) * pixels->stride + 4 * x + 3] != 255) std::abort();
    }
    if (r.Empty() || r.argb.size() != static_cast<std::size_t>(r.width) * r.height) std::abort();
    // The probe read the same header (a GIF's screen may be empty, then the frame gives the size).
    if (probed == CodecStatus::Ok && image.info.format != ImageFormat::Gif &&
        (info.width != r.width || info.height != r.height))
        std::abort();

    if (r.argb.size() <= 4096) {
        for (const ImageFormat f : {ImageFormat::Gif, ImageFormat::Bmp, ImageFormat::Png}) {
            EncodeOptions options;
            options.bmpBits = 8;
            options.bmpCompression = BmpCompression::Rle;
            std::vector<std::uint8_t> bytes;
            if (EncodeImage(r, f, bytes, options) != CodecStatus::Ok) std::abort();
            DecodedImage back;
            if (DecodeImage(bytes.data(), bytes.size(), back) != CodecStatus::Ok) std::abort();
            if (back.raster.width != r.width || back.raster.height != r.height) std::abort();
        }
    }
    return 0;
}
