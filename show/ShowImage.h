#pragma once
// The off-screen images of a show: the current and the previous slide, in the pixel format of
// the screen, so that the transitions work on the bytes the screen shows. A 16-bit screen gets
// 16-bit words (red in the top 5 bits, green in the middle 6, blue in the low 5); 24- and
// 32-bit screens get 32-bit pixels whose bytes are blue, green, red and an unused fourth.
#include <cstdint>

#include "platform/Painter.h"

typedef struct _cairo_surface cairo_surface_t;

namespace tessaro::show {

// Raw pixels of an image: rows top row first, `stride` bytes apart.
struct PixelView {
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    int depth = 32;  // bits per pixel of the screen: 16, 24 or 32

    int BytesPerPixel() const { return depth == 16 ? 2 : 4; }
    std::uint8_t* Row(int y) const { return data + static_cast<std::ptrdiff_t>(y) * stride; }
    bool SameShape(const PixelView& o) const {
        return width == o.width && height == o.height && depth == o.depth;
    }
};

// True for the depths whose pixels the transitions know.
constexpr bool IsTransitionDepth(int depth) { return depth == 16 || depth == 24 || depth == 32; }

class ShowImage {
public:
    ShowImage() = default;
    ~ShowImage();
    ShowImage(ShowImage&& other) noexcept;
    ShowImage& operator=(ShowImage&& other) noexcept;
    ShowImage(const ShowImage&) = delete;
    ShowImage& operator=(const ShowImage&) = delete;

    // A black image for a screen of `depth` bits per pixel (16 gives 16-bit pixels, anything
    // else 32-bit ones). Invalid when a side is outside 1..32767 or memory runs out.
    static ShowImage Create(int width, int height, int depth);

    bool IsValid() const { return surface_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Depth() const { return depth_; }
    cairo_surface_t* CairoSurface() const { return surface_; }

    // The pixels for direct reading and writing; call MarkDirty after writing.
    PixelView View();
    void MarkDirty();

    void FillBlack();
    // Same size and depth required; false otherwise.
    bool CopyFrom(const ShowImage& other);
    // Draws through a Painter (any depth); the pixels are flushed afterwards.
    template <class F>
    void Draw(F&& draw) {
        Painter* p = BeginPaint();
        if (p == nullptr) return;
        draw(*p);
        EndPaint(p);
    }
    // The image's pixel at (x, y) as a colour value (kColorRefNone outside).
    ColorRef GetPixel(int x, int y) const;

private:
    Painter* BeginPaint();
    void EndPaint(Painter* painter);
    void Reset();

    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int depth_ = 32;
};

// Copies `source` (any depth) into `target` with its top-left corner at (x, y); pixels outside
// `clip` (target coordinates) are left alone.
void BlitShowImage(ImageSurface& target, const ShowImage& source, int x, int y, const PaintRect& clip);

}  // namespace tessaro::show
