#pragma once
// Reading and writing image files: JPEG (libjpeg-turbo), PNG (libpng), GIF (giflib), TIFF
// (libtiff) and BMP (our own code, BmpCodec.h). Decoders work on bytes in memory, cap the pixel
// count before they allocate and report a damaged file instead of crashing; encoders produce
// bytes in memory. Nothing here throws: every call returns a CodecStatus.
//
// Pixels travel as a Raster: one 32-bit value per pixel, 0xAARRGGBB with straight (not
// premultiplied) alpha, rows top-down without padding. On a little-endian machine the bytes of
// a pixel lie in memory as B, G, R, A, the order of Cairo's image surfaces.
//
// Colour values as documents store them are 0x00BBGGRR ("colorref"), -1 for none; the helpers
// below convert between the two.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Picture.h"

namespace tessaro {

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // width * height pixels, row-major, top-down

    bool Empty() const { return width <= 0 || height <= 0 || argb.empty(); }
    std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Makes a width x height raster filled with `fill`. False (raster left empty) when the size is
// not positive, exceeds kMaxRasterPixels or the memory cannot be had.
bool MakeRaster(Raster& out, int width, int height, std::uint32_t fill = 0);

inline constexpr std::uint32_t ArgbFromColorRef(std::int32_t colorref, std::uint32_t alpha = 255) {
    const auto c = static_cast<std::uint32_t>(colorref);
    return (alpha << 24) | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline constexpr std::int32_t ColorRefFromArgb(std::uint32_t argb) {
    return static_cast<std::int32_t>(((argb & 0xFFu) << 16) | (argb & 0xFF00u) |
                                     ((argb >> 16) & 0xFFu));
}
inline constexpr std::uint32_t AlphaOf(std::uint32_t argb) { return argb >> 24; }
inline constexpr std::uint32_t RedOf(std::uint32_t argb) { return (argb >> 16) & 0xFFu; }
inline constexpr std::uint32_t GreenOf(std::uint32_t argb) { return (argb >> 8) & 0xFFu; }
inline constexpr std::uint32_t BlueOf(std::uint32_t argb) { return argb & 0xFFu; }
inline constexpr std::uint32_t MakeArgb(std::uint32_t a, std::uint32_t r, std::uint32_t g,
                                        std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

enum class ImageFormat { Unknown, Bmp, Jpeg, Gif, Png, Tiff };

// "jpeg", "gif", "bmp", "png", "tiff" (any case) -> the format; anything else Unknown.
ImageFormat ImageFormatFromType(std::string_view type);
// The lower-case type name of a format ("" for Unknown).
const char* ImageTypeName(ImageFormat format);
// The format the bytes announce by their signature; Unknown when none matches.
ImageFormat DetectImageFormat(const std::uint8_t* data, std::size_t size);

enum class CodecStatus {
    Ok,
    Unsupported,  // not an image format we read, or a variant we do not handle
    Damaged,      // truncated or inconsistent data
    TooLarge,     // the declared pixel count is above the cap
    NoMemory,
    IoError,      // a file could not be opened, read or written
    BadArgument,  // an empty raster, an unknown output format, a bad option
    DiskFull,     // a file could not be written because the disk or the quota is full
};
const char* CodecStatusText(CodecStatus status);

// No raster is ever larger than this (256 MiB of pixels).
inline constexpr std::uint64_t kMaxRasterPixels = std::uint64_t{1} << 26;

struct DecodeLimits {
    std::uint64_t maxPixels = kMaxRasterPixels;
};

struct ImageInfo {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;   // of the file's pixels (1, 4, 8, 16, 24, 32, ...)
    bool hasAlpha = false;  // the file can carry transparent pixels (alpha, tRNS, GIF index)
};

struct DecodedImage {
    ImageInfo info;
    Raster raster;
};

// Reads the header only: format, size, depth. Cheap; does not decode the pixels.
CodecStatus ProbeImage(const std::uint8_t* data, std::size_t size, ImageInfo& info);

// Decodes the first image of the bytes (any of the five formats) into a straight-alpha raster.
// Opaque formats give alpha 255 everywhere. GIF pixels of the transparent index get alpha 0
// and keep their palette colour.
CodecStatus DecodeImage(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                        const DecodeLimits& limits = {});

// The same, at a reduced size where the format offers one cheaply: a JPEG is decoded at 1/2,
// 1/4 or 1/8 of its size, the smallest of these that is still at least minWidth x minHeight;
// every other format (and a JPEG too small to reduce) at its full size. The size cap applies
// to the size the file declares; out.info and the raster hold the size decoded.
CodecStatus DecodeImageReduced(const std::uint8_t* data, std::size_t size, int minWidth,
                               int minHeight, DecodedImage& out, const DecodeLimits& limits = {});

enum class BmpCompression { None, Rle, BitFields };

struct EncodeOptions {
    int jpegQuality = 100;  // 1..100; values outside are clamped
    int bmpBits = 24;       // 1, 4, 8, 16, 24 or 32
    // Rle only with 4 and 8 bits; BitFields only with 16 and 32 bits (masks written after the
    // header). 16 bits without BitFields is 5-5-5.
    BmpCompression bmpCompression = BmpCompression::None;
    // PNG and TIFF: write an alpha channel even when every pixel is opaque (the transparent
    // variants of the exports keep one format whatever the page holds).
    bool alphaChannel = false;
};

// JPEG: quality as given, alpha dropped. PNG: RGB when every pixel is opaque, RGBA otherwise.
// All writers record 96 dots per inch.
// GIF: reduced to at most 256 colours (exact when the image has no more); pixels with alpha
// below 128 share one transparent palette entry; the graphic control extension always follows
// the global colour table. TIFF: LZW, RGB or RGBA (unassociated alpha). BMP: see BmpCodec.h.
CodecStatus EncodeImage(const Raster& raster, ImageFormat format, std::vector<std::uint8_t>& out,
                        const EncodeOptions& options = {});

CodecStatus EncodeJpeg(const Raster& raster, int quality, std::vector<std::uint8_t>& out);
CodecStatus EncodePng(const Raster& raster, std::vector<std::uint8_t>& out,
                      bool alphaChannel = false);
CodecStatus EncodeGif(const Raster& raster, std::vector<std::uint8_t>& out);
CodecStatus EncodeTiff(const Raster& raster, std::vector<std::uint8_t>& out,
                       bool alphaChannel = false);

// ---- writing row by row ----------------------------------------------------------------------
//
// An image that is made a band of rows at a time (a page drawn in bands) goes to the encoder as
// it is made, so it never has to exist whole. Rows lie in memory as Cairo's image surfaces and
// Rasters hold them: 4 bytes a pixel in memory order B, G, R, A. PNG, JPEG and TIFF are written
// this way, top row first; the result is byte for byte what the whole-image encoders above give
// for the same pixels (they are built on these writers).
enum class RowAlpha {
    Opaque,    // the fourth byte is ignored (Cairo's RGB24): every pixel is opaque
    Straight,  // the fourth byte is the pixel's alpha, not premultiplied (a Raster's rows)
};

class ImageRowWriter {
public:
    virtual ~ImageRowWriter() = default;
    // The next `count` rows, the first at `rows`, each `stride` bytes after the one before.
    // BadArgument past the last row; after a failure every later call fails the same way.
    virtual CodecStatus WriteRows(const std::uint8_t* rows, std::size_t stride, int count) = 0;
    // After the last row: the file's bytes.
    virtual CodecStatus Finish(std::vector<std::uint8_t>& out) = 0;

    // Writers that take rows in any order, from several threads at once (PNG): the rows
    // [top, top + count), each row exactly once. Not to be mixed with WriteRows.
    virtual bool TakesRowsInAnyOrder() const { return false; }
    virtual CodecStatus WriteRowsAt(int top, const std::uint8_t* rows, std::size_t stride, int count) {
        return CodecStatus::BadArgument;
    }
};

// The PNG writer deflates its rows in pieces of this many rows (about kPngPieceBytes of
// pixels; at least 16 rows); a piece is compressed as soon as its last row is in. Callers that
// make an image in bands of the same rows keep at most a band in flight per thread.
inline constexpr std::size_t kPngPieceBytes = std::size_t{4} << 20;
int PngPieceRows(int width);

// True for the formats written row by row.
bool CanWriteRows(ImageFormat format);

// A writer of a width x height image. PNG and TIFF carry an alpha channel when the rows do
// (Straight), when options.alphaChannel asks for one, or with a transparent colour; JPEG never
// does. `transparentColor` (0x00BBGGRR, -1 none): pixels of exactly that colour get alpha 0.
CodecStatus MakeImageRowWriter(ImageFormat format, int width, int height, RowAlpha alpha,
                               const EncodeOptions& options, std::int32_t transparentColor,
                               std::unique_ptr<ImageRowWriter>& out);

// Files. Reading goes through ReadInputFile (InputFile.h, links followed): only regular files,
// none above `maxBytes`, and a FIFO never holds it up; writing goes through WriteFileSafely
// (SafeFile.h), so a failed write never damages an existing file.
inline constexpr std::size_t kMaxImageFileBytes = std::size_t{512} << 20;
CodecStatus ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& out,
                          std::size_t maxBytes = kMaxImageFileBytes);
CodecStatus DecodeImageFile(const std::string& path, DecodedImage& out,
                            const DecodeLimits& limits = {});
CodecStatus EncodeImageFile(const Raster& raster, ImageFormat format, const std::string& path,
                            const EncodeOptions& options = {});

// Conversions to and from Cairo's pixel layout (premultiplied ARGB32, or RGB24 whose alpha
// byte is ignored).
bool RasterFromCairoData(Raster& out, const std::uint8_t* data, int width, int height,
                         int stride, bool hasAlpha);
bool PixelImageFromRaster(PixelImage& out, const Raster& raster);
bool RasterFromPixelImage(Raster& out, const PixelImage& image);

// Composites every pixel over an opaque background colour (0xAARRGGBB, alpha ignored), the way
// a picture appears when it is drawn on that background. The result is opaque.
void FlattenOnto(Raster& raster, std::uint32_t background);

// Resamples to a new size: bilinear (area-averaged when shrinking) or nearest neighbour, the
// latter keeping exact colours where a colour key matters. False on a bad size or no memory.
bool ResizeRaster(const Raster& in, int width, int height, bool nearest, Raster& out);

}  // namespace tessaro
