/*
 * Owns one reference to a Cairo image surface of 32-bit pixels and gives direct access to its
 * rows. Surfaces come from a fresh allocation, an existing Cairo surface or a copy of a
 * PixelImage; on failure each of these returns an empty object, which the other methods accept.
 * Pixel reads and writes go through Row, which flushes Cairo's pending drawing first. Code that
 * writes through a row pointer must call MarkDirty afterwards, or Cairo may go on using stale
 * content.
 */
#include "platform/ImageSurface.h"

#include <cairo.h>

#include <cstring>
#include <limits>

namespace tessaro {

namespace {

cairo_format_t ToCairo(PixelFormat f) {
    return f == PixelFormat::Rgb24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
}

// Stored colour bytes B, G, R, A/X <-> 0x00BBGGRR.
ColorRef PixelToColor(std::uint32_t px) {
    // For example, the pixel 0xFF102030 has r = 0x10, g = 0x20, b = 0x30 and gives 0x00302010. The
    // alpha byte is dropped.
    const std::uint32_t r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    return r | (g << 8) | (b << 16);
}

std::uint32_t ColorToOpaquePixel(ColorRef c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(ColorRefRed(c)) << 16) |
           (static_cast<std::uint32_t>(ColorRefGreen(c)) << 8) |
           static_cast<std::uint32_t>(ColorRefBlue(c));
}

}  // namespace

ImageSurface::~ImageSurface() { Reset(); }

ImageSurface::ImageSurface(ImageSurface&& other) noexcept
    : surface_(other.surface_),
      width_(other.width_),
      height_(other.height_),
      stride_(other.stride_),
      format_(other.format_) {
    // The source must let go of the surface, or both destructors would drop the same reference.
    other.surface_ = nullptr;
    other.width_ = other.height_ = other.stride_ = 0;
}

ImageSurface& ImageSurface::operator=(ImageSurface&& other) noexcept {
    // On self-assignment, Reset would release the surface before its fields are copied.
    if (this != &other) {
        Reset();
        surface_ = other.surface_;
        width_ = other.width_;
        height_ = other.height_;
        stride_ = other.stride_;
        format_ = other.format_;
        other.surface_ = nullptr;
        other.width_ = other.height_ = other.stride_ = 0;
    }
    return *this;
}

void ImageSurface::Reset() {
    // Drops only this object's reference; an adopted surface lives on while another holder keeps
    // one.
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = stride_ = 0;
}

void ImageSurface::Flush() const {
    if (surface_ != nullptr) cairo_surface_flush(surface_);
}

ImageSurface ImageSurface::Create(int width, int height, PixelFormat format) {
    ImageSurface s;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return s;
    cairo_surface_t* cs = cairo_image_surface_create(ToCairo(format), width, height);
    // Cairo reports failure through an error surface rather than a null pointer, so the status is
    // what must be tested.
    if (cairo_surface_status(cs) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(cs);
        return s;
    }
    s.surface_ = cs;
    s.width_ = width;
    s.height_ = height;
    // Cairo picks the stride, so rows must be stepped by it and not by width * 4.
    s.stride_ = cairo_image_surface_get_stride(cs);
    s.format_ = format;
    return s;  // Cairo clears new image surfaces to 0
}

// Takes a reference of its own, so the caller still has to release the one it holds. The pixels
// are shared, not copied: a change made through either side shows in both. Anything but an ARGB32
// or RGB24 image surface gives an empty result.
ImageSurface ImageSurface::Adopt(cairo_surface_t* surface) {
    ImageSurface s;
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return s;
    const cairo_format_t f = cairo_image_surface_get_format(surface);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return s;
    s.surface_ = cairo_surface_reference(surface);
    s.width_ = cairo_image_surface_get_width(surface);
    s.height_ = cairo_image_surface_get_height(surface);
    s.stride_ = cairo_image_surface_get_stride(surface);
    s.format_ = f == CAIRO_FORMAT_RGB24 ? PixelFormat::Rgb24 : PixelFormat::Argb32;
    return s;
}

ImageSurface ImageSurface::FromPixelImage(const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxSide ||
        image.height > kMaxSide)
        return {};
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // The sign is tested before the cast, which would turn a negative stride into a huge value
    // that passes the comparison.
    if (image.stride < 0 || static_cast<std::size_t>(image.stride) < rowBytes) return {};
    // The last row needs no padding after it: width 3, height 2 and stride 16 need 16 * 1 + 12 =
    // 28 bytes, not 32.
    const std::size_t need = static_cast<std::size_t>(image.stride) *
                                 static_cast<std::size_t>(image.height - 1) + rowBytes;
    if (image.pixels.size() < need) return {};
    ImageSurface s = Create(image.width, image.height, PixelFormat::Argb32);
    if (!s.IsValid()) return s;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(s.Row(y), image.pixels.data() + static_cast<std::size_t>(image.stride) * y,
                    rowBytes);
    s.MarkDirty();
    return s;
}

ImageSurface ImageSurface::Clone() const {
    if (!IsValid()) return {};
    ImageSurface s = Create(width_, height_, format_);
    if (!s.IsValid()) return s;
    Flush();
    for (int y = 0; y < height_; ++y)
        std::memcpy(s.Row(y), Row(y), static_cast<std::size_t>(width_) * 4);
    s.MarkDirty();
    return s;
}

PixelImage ImageSurface::ToPixelImage() const {
    PixelImage out;
    if (!IsValid()) return out;
    Flush();
    out.width = width_;
    out.height = height_;
    // The output rows are packed, whatever padding the surface has, so the copy goes row by row.
    out.stride = width_ * 4;
    out.pixels.resize(static_cast<std::size_t>(out.stride) * height_);
    for (int y = 0; y < height_; ++y) {
        auto* dst = out.pixels.data() + static_cast<std::size_t>(out.stride) * y;
        std::memcpy(dst, Row(y), static_cast<std::size_t>(out.stride));
        // RGB24 leaves the fourth byte undefined; as alpha it must read opaque.
        if (format_ == PixelFormat::Rgb24)
            for (int x = 0; x < width_; ++x) dst[x * 4 + 3] = 0xFF;
    }
    return out;
}

// Null for an empty surface or a y out of range. The pointer is good only while the surface is
// held.
const std::uint8_t* ImageSurface::Row(int y) const {
    if (!IsValid() || y < 0 || y >= height_) return nullptr;
    Flush();
    return cairo_image_surface_get_data(surface_) + static_cast<std::size_t>(stride_) * y;
}

std::uint8_t* ImageSurface::Row(int y) {
    return const_cast<std::uint8_t*>(static_cast<const ImageSurface*>(this)->Row(y));
}

void ImageSurface::MarkDirty() {
    if (surface_ != nullptr) cairo_surface_mark_dirty(surface_);
}

ColorRef ImageSurface::GetPixel(int x, int y) const {
    // Row checks only y, so x is checked here. An empty surface has width 0 and rejects every x.
    if (x < 0 || x >= width_) return kColorRefNone;
    const std::uint8_t* row = Row(y);
    if (row == nullptr) return kColorRefNone;
    std::uint32_t px;
    std::memcpy(&px, row + x * 4, 4);
    return PixelToColor(px);
}

// Returns -1 outside the surface, which no real alpha (0 to 255) can be.
int ImageSurface::GetAlpha(int x, int y) const {
    if (x < 0 || x >= width_) return -1;
    const std::uint8_t* row = Row(y);
    if (row == nullptr) return -1;
    if (format_ == PixelFormat::Rgb24) return 255;
    std::uint32_t px;
    std::memcpy(&px, row + x * 4, 4);
    return static_cast<int>(px >> 24);
}

void ImageSurface::SetPixel(int x, int y, ColorRef color) {
    if (x < 0 || x >= width_) return;
    std::uint8_t* row = Row(y);
    if (row == nullptr) return;
    const std::uint32_t px = ColorToOpaquePixel(color);
    std::memcpy(row + x * 4, &px, 4);
    MarkDirty();
}

void ImageSurface::Fill(ColorRef color) {
    if (!IsValid()) return;
    const std::uint32_t px = ColorToOpaquePixel(color);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = Row(y);
        for (int x = 0; x < width_; ++x) std::memcpy(row + x * 4, &px, 4);
    }
    MarkDirty();
}

// All-zero pixels are fully transparent in ARGB32 but black in RGB24.
void ImageSurface::Clear() {
    if (!IsValid()) return;
    for (int y = 0; y < height_; ++y) std::memset(Row(y), 0, static_cast<std::size_t>(width_) * 4);
    MarkDirty();
}

// Makes every pixel of exactly the key colour transparent and returns how many changed. Only fully
// opaque pixels match, since the comparison includes alpha 255: key 0x000000FF matches 0xFFFF0000
// but not 0x80800000. RGB24 has no alpha to clear, so it returns 0.
int ImageSurface::ApplyColorKey(ColorRef key) {
    if (!IsValid() || format_ != PixelFormat::Argb32) return 0;
    const std::uint32_t keyed = ColorToOpaquePixel(key);
    int count = 0;
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = Row(y);
        for (int x = 0; x < width_; ++x) {
            std::uint32_t px;
            std::memcpy(&px, row + x * 4, 4);
            if (px == keyed) {
                // Colour is zeroed along with alpha because ARGB32 is premultiplied: no channel
                // may exceed the alpha.
                std::memset(row + x * 4, 0, 4);
                ++count;
            }
        }
    }
    if (count > 0) MarkDirty();
    return count;
}

bool ImageSurface::WritePng(const std::string& path) const {
    if (!IsValid()) return false;
    Flush();
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace tessaro
