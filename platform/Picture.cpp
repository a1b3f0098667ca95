#include "platform/Picture.h"

#include <new>

#include "platform/ImageCodec.h"

namespace tessaro {

std::shared_ptr<const Picture> Picture::FromEncoded(std::vector<std::uint8_t> encoded) {
    return std::make_shared<const Picture>(std::move(encoded));
}

namespace {

void Probe(const std::vector<std::uint8_t>& bytes, bool& probed, int& width, int& height) {
    if (probed) return;
    probed = true;
    ImageInfo info;
    if (ProbeImage(bytes.data(), bytes.size(), info) == CodecStatus::Ok) {
        width = info.width;
        height = info.height;
    }
}

}  // namespace

int Picture::Width() const {
    std::lock_guard<std::mutex> lock(lock_);
    Probe(encoded_, probed_, width_, height_);
    return width_;
}

int Picture::Height() const {
    std::lock_guard<std::mutex> lock(lock_);
    Probe(encoded_, probed_, width_, height_);
    return height_;
}

std::shared_ptr<const PixelImage> Picture::Pixels() const {
    std::lock_guard<std::mutex> lock(lock_);
    if (decoded_) return pixels_;
    decoded_ = true;
    DecodedImage image;
    if (DecodeImage(encoded_.data(), encoded_.size(), image) != CodecStatus::Ok) return nullptr;
    // A bitmap shows every pixel in its stored colour. The fourth bytes of a 32-bit bitmap
    // mark the pixels of the transparent colour the picture was made with (they hold that
    // colour): whether they are see-through is for the node's transparent colour to say, so
    // a node whose colour was cleared shows them.
    if (image.info.format == ImageFormat::Bmp)
        for (std::uint32_t& p : image.raster.argb) p |= 0xFF000000u;
    try {
        auto pixels = std::make_shared<PixelImage>();
        if (!PixelImageFromRaster(*pixels, image.raster)) return nullptr;
        pixels_ = std::move(pixels);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return pixels_;
}

}  // namespace tessaro
