/*
 * Holds an off-screen slide picture in a cairo image surface and copies it into the composed
 * screen. Pixels are reached in two ways, directly through View or through a Painter between
 * BeginPaint and EndPaint, and both work on the same surface. Cairo must therefore be flushed
 * before bytes are touched directly and told with a dirty mark after they are written. An image
 * without a surface counts as invalid, and the methods test for that before they use it.
 * BlitShowImage is the way out to the frame.
 */
#include "show/ShowImage.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <cairo.h>

namespace tessaro::show {

ShowImage::~ShowImage() { Reset(); }

// The source is left without a surface and with zero size, so its destructor releases nothing and
// the surface keeps a single owner.
ShowImage::ShowImage(ShowImage&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      depth_(other.depth_) {}

ShowImage& ShowImage::operator=(ShowImage&& other) noexcept {
    // Without this test, assigning an image to itself would destroy the surface in Reset before it
    // could be taken over.
    if (this != &other) {
        Reset();
        surface_ = std::exchange(other.surface_, nullptr);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        depth_ = other.depth_;
    }
    return *this;
}

void ShowImage::Reset() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
}

ShowImage ShowImage::Create(int width, int height, int depth) {
    ShowImage img;
    if (width < 1 || height < 1 || width > ImageSurface::kMaxSide || height > ImageSurface::kMaxSide) return img;
    const cairo_format_t format = depth == 16 ? CAIRO_FORMAT_RGB16_565 : CAIRO_FORMAT_RGB24;
    cairo_surface_t* s = cairo_image_surface_create(format, width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked; the caller then gets an image whose IsValid is false.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return img;
    }
    img.surface_ = s;
    img.width_ = width;
    img.height_ = height;
    // The requested depth is kept even though 24 and 32 share one pixel format, because
    // PixelView::SameShape tells them apart.
    img.depth_ = depth;
    img.FillBlack();
    return img;
}

PixelView ShowImage::View() {
    PixelView v;
    if (surface_ == nullptr) return v;
    cairo_surface_flush(surface_);
    v.data = cairo_image_surface_get_data(surface_);
    v.width = width_;
    v.height = height_;
    v.stride = cairo_image_surface_get_stride(surface_);
    v.depth = depth_;
    return v;
}

void ShowImage::MarkDirty() {
    if (surface_ != nullptr) cairo_surface_mark_dirty(surface_);
}

void ShowImage::FillBlack() {
    if (surface_ == nullptr) return;
    cairo_surface_flush(surface_);
    std::uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Clears whole strides, padding included; zero bytes are black in both the 16-bit and the
    // 32-bit format.
    std::memset(data, 0, static_cast<std::size_t>(stride) * static_cast<std::size_t>(height_));
    cairo_surface_mark_dirty(surface_);
}

bool ShowImage::CopyFrom(const ShowImage& other) {
    // Only 16-bit against 32-bit pixels matters here, so a 24 and a 32 image can be copied into
    // each other. Equal format and width also give equal strides, which the single memcpy below
    // relies on.
    if (surface_ == nullptr || other.surface_ == nullptr || other.width_ != width_ ||
        other.height_ != height_ || (other.depth_ == 16) != (depth_ == 16))
        return false;
    cairo_surface_flush(other.surface_);
    cairo_surface_flush(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::memcpy(cairo_image_surface_get_data(surface_), cairo_image_surface_get_data(other.surface_),
                static_cast<std::size_t>(stride) * static_cast<std::size_t>(height_));
    cairo_surface_mark_dirty(surface_);
    return true;
}

Painter* ShowImage::BeginPaint() {
    if (surface_ == nullptr) return nullptr;
    cairo_t* cr = cairo_create(surface_);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return nullptr;
    }
    auto* p = new Painter(cr);
    // The painter keeps its own reference to the context.
    cairo_destroy(cr);
    return p;
}

void ShowImage::EndPaint(Painter* painter) {
    // The order matters: pending drawing goes out first, then the painter lets go of the context,
    // then the surface is flushed so that its bytes can be read directly.
    painter->Flush();
    delete painter;
    cairo_surface_flush(surface_);
}

ColorRef ShowImage::GetPixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return kColorRefNone;
    cairo_surface_flush(surface_);
    const std::uint8_t* row = cairo_image_surface_get_data(surface_) +
                              static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    if (depth_ == 16) {
        std::uint16_t w;
        std::memcpy(&w, row + 2 * x, 2);
        const int r = (w >> 11) & 31, g = (w >> 5) & 63, b = w & 31;
        // Stretches each channel to 0..255, rounding down: red 31 gives 255, red 16 gives 4080 /
        // 31 = 131.
        return MakeColorRef(r * 255 / 31, g * 255 / 63, b * 255 / 31);
    }
    const std::uint8_t* p = row + 4 * x;
    return MakeColorRef(p[2], p[1], p[0]);
}

void BlitShowImage(ImageSurface& target, const ShowImage& source, int x, int y, const PaintRect& clip) {
    if (!target.IsValid() || !source.IsValid()) return;
    // Intersects the clip, the placed source and the target. An 800 wide source at x = -100 on a
    // 640 wide target with a full clip gives columns 0 to 640, read from source column 0 - (-100)
    // = 100 onwards.
    PaintRect r{std::max({clip.left, x, 0}), std::max({clip.top, y, 0}),
                std::min({clip.right, x + source.Width(), target.Width()}),
                std::min({clip.bottom, y + source.Height(), target.Height()})};
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (source.Depth() != 16 && target.Format() == PixelFormat::Rgb24) {
        // The common case, and the one every transition step takes: plain row copies.
        cairo_surface_flush(source.CairoSurface());
        const std::uint8_t* src = cairo_image_surface_get_data(source.CairoSurface());
        const int sstride = cairo_image_surface_get_stride(source.CairoSurface());
        const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * 4;
        for (int row = r.top; row < r.bottom; ++row) {
            const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(row - y) * sstride + 4 * (r.left - x);
            std::memcpy(target.Row(row) + 4 * r.left, s, bytes);
        }
        target.MarkDirty();
        return;
    }
    // Other format pairs go through cairo, which converts the pixels; the SOURCE operator replaces
    // what the target held instead of blending with it.
    cairo_t* cr = cairo_create(target.CairoSurface());
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source.CairoSurface(), x, y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target.CairoSurface());
}

}  // namespace tessaro::show
