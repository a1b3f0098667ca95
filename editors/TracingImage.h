#pragma once
// The picture laid under the shape editor's canvas for tracing: loaded from an image file,
// brightened, darkened and cropped. It belongs to one editor run and is never stored in the
// plus object or the document. Its pixels are opaque (a transparent picture is flattened on
// white when it is loaded).
#include <string>
#include <string_view>

#include "app/Geometry.h"
#include "platform/ImageSurface.h"
#include "platform/Messages.h"

namespace tessaro {

class TracingImage {
public:
    bool HasPicture() const { return surface_.IsValid(); }
    const ImageSurface& Surface() const { return surface_; }
    int Width() const { return surface_.Width(); }
    int Height() const { return surface_.Height(); }

    // Loads an image file of the type ("jpeg", "gif", "bmp", "png", "tiff"). False when it
    // cannot be loaded or its pixels cannot be had; the picture there before then stays.
    bool Load(const std::string& path, std::string_view type, MessageOwner owner = nullptr);
    // Takes the pixels of a surface (flattened on white).
    bool SetPicture(const ImageSurface& picture);
    void Clear() { surface_ = ImageSurface(); }

    // Every channel c becomes c + 16 below 240, else 255 (Brighten); c - 16 above 15, else 0
    // (Darken).
    static int BrightenChannel(int c) { return c < 240 ? c + 16 : 255; }
    static int DarkenChannel(int c) { return c > 15 ? c - 16 : 0; }
    void Brighten();
    void Darken();

    // Keeps the part of the picture under `band`, a rectangle in canvas pixels of a canvas
    // `canvasWidth` x `canvasHeight` over which the picture is stretched. The source area is
    // not held to the picture: what lies outside it comes out white.
    bool Crop(const Rect& band, int canvasWidth, int canvasHeight);

private:
    ImageSurface surface_;
};

}  // namespace tessaro
