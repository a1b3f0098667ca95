#pragma once
// An owned Cairo image surface: the back buffers, thumbnails, exports, slides and scratch
// bitmaps of the drawing code. Pixels are 32 bits in memory order B, G, R, A (ARGB32,
// premultiplied) or B, G, R, X (RGB24, the X byte unused). Colours cross this interface as
// Windows colour values 0x00BBGGRR.
#include <cstdint>
#include <string>

#include "platform/Picture.h"

typedef struct _cairo_surface cairo_surface_t;

namespace tessaro {

// A Windows colour value: 0x00BBGGRR. kColorRefNone (-1) means "none" (no fill, no line).
using ColorRef = std::uint32_t;
inline constexpr ColorRef kColorRefNone = 0xFFFFFFFFu;

constexpr ColorRef MakeColorRef(int r, int g, int b) {
    return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRefRed(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorRefGreen(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorRefBlue(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

enum class PixelFormat {
    Argb32,  // with alpha, premultiplied
    Rgb24,   // opaque
};

class ImageSurface {
public:
    // Largest accepted side; Cairo's own limit.
    static constexpr int kMaxSide = 32767;

    ImageSurface() = default;  // an invalid (empty) surface
    ~ImageSurface();
    ImageSurface(ImageSurface&& other) noexcept;
    ImageSurface& operator=(ImageSurface&& other) noexcept;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    // A new surface cleared to 0 (transparent black, or black for RGB24). Sizes outside
    // 1..kMaxSide or an allocation failure give an invalid surface.
    static ImageSurface Create(int width, int height, PixelFormat format = PixelFormat::Argb32);
    // A copy of decoded picture pixels (ARGB32, premultiplied). An image whose size, stride or
    // buffer length do not agree gives an invalid surface.
    static ImageSurface FromPixelImage(const PixelImage& image);
    // Takes over a reference to an existing image surface (any other surface type is refused).
    static ImageSurface Adopt(cairo_surface_t* surface);

    bool IsValid() const { return surface_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    PixelFormat Format() const { return format_; }

    // The Cairo surface, for Painter and for blitting in the windows (still owned here).
    cairo_surface_t* CairoSurface() const { return surface_; }

    ImageSurface Clone() const;
    // The pixels as a PixelImage (ARGB32; RGB24 is returned with alpha 255).
    PixelImage ToPixelImage() const;

    // Pixel access. Coordinates outside the surface: GetPixel returns kColorRefNone and
    // SetPixel does nothing. GetPixel returns the colour bytes as stored (premultiplied for
    // ARGB32); SetPixel writes an opaque pixel.
    ColorRef GetPixel(int x, int y) const;
    int GetAlpha(int x, int y) const;  // 255 for RGB24; -1 outside
    void SetPixel(int x, int y, ColorRef color);

    // Direct access to row y (nullptr outside). Call MarkDirty after writing through it when
    // the surface is drawn again with Cairo.
    std::uint8_t* Row(int y);
    const std::uint8_t* Row(int y) const;
    void MarkDirty();

    // Every pixel set to the opaque colour.
    void Fill(ColorRef color);
    // Every pixel set to transparent black.
    void Clear();
    // Colour key -> alpha: every opaque pixel of exactly this colour becomes transparent (the
    // stand-in for a transparent blit). ARGB32 only; returns the number of pixels keyed out.
    int ApplyColorKey(ColorRef key);

    // Writes a PNG file (docs, test output, exports). False on failure.
    bool WritePng(const std::string& path) const;

private:
    void Reset();
    void Flush() const;

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    PixelFormat format_ = PixelFormat::Argb32;
};

}  // namespace tessaro
