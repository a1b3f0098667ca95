/*
 * Holds the tracing picture as an opaque surface and carries out the shape editor's commands on
 * it. Loading, taking a surface and cropping all go through Flatten, which paints the wanted area
 * onto a new white surface; that surface replaces the current one only when it is valid, so a
 * failure leaves the old picture in place. Brightening and darkening change the pixels directly.
 * The editor's commands add the checks on the path, the remembered last picture and the step from
 * window to canvas coordinates.
 */
#include "editors/TracingImage.h"

#include <algorithm>
#include <filesystem>

#include "app/ImageFiles.h"
#include "editors/ObjectEditor.h"
#include "platform/Painter.h"
#include "platform/Profile.h"

namespace tessaro {
namespace {

// An opaque copy of the picture's area (srcX, srcY, width x height) on white; the part of the
// area outside the picture stays white. Invalid when memory is short.
ImageSurface Flatten(const ImageSurface& picture, int width, int height, int srcX = 0, int srcY = 0) {
    ImageSurface out = ImageSurface::Create(width, height, PixelFormat::Rgb24);
    if (!out.IsValid()) return out;
    out.Fill(0xFFFFFF);
    const int l = std::max(srcX, 0), t = std::max(srcY, 0);
    // The sums are formed in long long because srcX + width can exceed an int. If the area misses
    // the picture, r falls back to l (and b to t), and nothing is painted.
    const int r = std::min(static_cast<long long>(srcX) + width, static_cast<long long>(picture.Width())) > l
                      ? static_cast<int>(std::min(static_cast<long long>(srcX) + width, static_cast<long long>(picture.Width())))
                      : l;
    const int b = std::min(static_cast<long long>(srcY) + height, static_cast<long long>(picture.Height())) > t
                      ? static_cast<int>(std::min(static_cast<long long>(srcY) + height, static_cast<long long>(picture.Height())))
                      : t;
    if (r > l && b > t) {
        Painter p(out);
        p.SetAntialias(false);
        // Source and target have the same size, so pixels are copied one to one. With srcX at -10,
        // picture column 0 lands in column 10 and the columns before it stay white.
        p.DrawImage(picture, PaintRect{l, t, r, b}, PaintRect{l - srcX, t - srcY, r - srcX, b - srcY}, ImageFilter::Nearest);
        p.Flush();
    }
    return out;
}

template <class F>
void ForEachChannel(ImageSurface& s, F f) {
    // Pixels are four bytes apart, and only the first three are changed.
    for (int y = 0; y < s.Height(); ++y) {
        std::uint8_t* row = s.Row(y);
        for (int x = 0; x < s.Width(); ++x)
            for (int c = 0; c < 3; ++c) row[4 * x + c] = static_cast<std::uint8_t>(f(row[4 * x + c]));
    }
    s.MarkDirty();
}

}  // namespace

bool TracingImage::SetPicture(const ImageSurface& picture) {
    if (!picture.IsValid()) return false;
    ImageSurface flat = Flatten(picture, picture.Width(), picture.Height());
    if (!flat.IsValid()) {
        ShowMessage(30001, nullptr, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    surface_ = std::move(flat);
    return true;
}

bool TracingImage::Load(const std::string& path, std::string_view type, MessageOwner owner) {
    int w = 0, h = 0;
    std::int32_t key = -1;
    const PicturePtr picture = LoadImageAsPicture(path, type, &w, &h, &key);
    if (!picture) return false;
    const auto pixels = picture->Pixels();
    if (!pixels) return false;
    ImageSurface decoded = ImageSurface::FromPixelImage(*pixels);
    ImageSurface flat = decoded.IsValid() ? Flatten(decoded, decoded.Width(), decoded.Height()) : ImageSurface();
    if (!flat.IsValid()) {
        ShowMessage(30001, owner, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    surface_ = std::move(flat);
    return true;
}

// Darken does not always undo this, because values stop at 255: 250 becomes 255 and then 239.
void TracingImage::Brighten() {
    if (HasPicture()) ForEachChannel(surface_, BrightenChannel);
}

void TracingImage::Darken() {
    if (HasPicture()) ForEachChannel(surface_, DarkenChannel);
}

bool TracingImage::Crop(const Rect& band, int canvasWidth, int canvasHeight) {
    if (!HasPicture() || canvasWidth <= 0 || canvasHeight <= 0) return false;
    // Canvas pixels are turned into picture pixels: a picture 800 wide on a canvas 400 wide gives
    // a factor of 2, so a band from 50 to 150 takes 200 columns from column 100. A band whose
    // right lies left of its left gives a negative width and is refused below.
    const float sx = static_cast<float>(Width()) / static_cast<float>(canvasWidth);
    const float sy = static_cast<float>(Height()) / static_cast<float>(canvasHeight);
    const int x0 = TruncToInt(static_cast<float>(band.left) * sx);
    const int y0 = TruncToInt(static_cast<float>(band.top) * sy);
    const int w = TruncToInt(sx * static_cast<float>(band.right - band.left));
    const int h = TruncToInt(sy * static_cast<float>(band.bottom - band.top));
    if (w <= 0 || h <= 0) return false;
    ImageSurface cropped = Flatten(surface_, w, h, x0, y0);
    if (!cropped.IsValid()) return false;
    surface_ = std::move(cropped);
    return true;
}

// ---- the editor's commands ----------------------------------------------------------------

bool ObjectEditor::LoadBackground(const std::string& path, bool remember) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    const std::string type = ImageTypeFromExtension(path);
    if (type.empty()) return false;
    if (!BackgroundImage.Load(path, type, Owner)) return false;
    // Remembered only after loading succeeded, so a failed attempt does not replace the last
    // picture.
    if (remember) {
        AppProfile().WriteString("Last", "BkImagePath", path);
        AppProfile().WriteString("Last", "BkImageExt", type);
    }
    return true;
}

// Uses the stored type rather than deriving it from the path again, so both entries must be
// present.
bool ObjectEditor::LoadLastBackground() {
    const std::string path = AppProfile().GetString("Last", "BkImagePath", "");
    const std::string type = AppProfile().GetString("Last", "BkImageExt", "");
    if (path.empty() || type.empty()) return false;
    return BackgroundImage.Load(path, type, Owner);
}

// Trim mode ends even when the crop is refused. The band comes in the coordinates of CanvasRect
// and is moved so that the canvas corner is (0, 0), as Crop expects.
void ObjectEditor::CropBackground(const Rect& band) {
    TrimMode = false;
    const Rect local{band.left - CanvasRect.left, band.top - CanvasRect.top, band.right - CanvasRect.left,
                     band.bottom - CanvasRect.top};
    BackgroundImage.Crop(local, CanvasWidth(), CanvasHeight());
}

}  // namespace tessaro
