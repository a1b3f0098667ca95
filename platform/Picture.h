#pragma once
// A picture as documents keep it: the encoded bytes exactly as stored (JPEG, BMP, GIF, PNG,
// TIFF), decoded to pixels on demand. Immutable and shared between records, undo snapshots and
// the clipboard. A picture whose bytes cannot be decoded still keeps them, so a document
// round-trips unchanged.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tessaro {

// Decoded pixels: 32-bit ARGB, premultiplied as Cairo's ARGB32 (byte order B,G,R,A in memory).
struct PixelImage {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row
    std::vector<std::uint8_t> pixels;
};

class Picture {
public:
    // Keeps `encoded` as it is; never fails (an empty vector gives an empty picture).
    static std::shared_ptr<const Picture> FromEncoded(std::vector<std::uint8_t> encoded);

    const std::vector<std::uint8_t>& Encoded() const { return encoded_; }
    // Pixel size, read from the header without decoding the whole image; 0 x 0 when unreadable.
    int Width() const;
    int Height() const;
    // Decoded pixels (cached after the first call); nullptr when the bytes cannot be decoded.
    // A bitmap (BMP) is opaque, its colours as stored; other formats keep their transparency.
    std::shared_ptr<const PixelImage> Pixels() const;

    explicit Picture(std::vector<std::uint8_t> encoded) : encoded_(std::move(encoded)) {}

private:
    std::vector<std::uint8_t> encoded_;
    // A page drawn on several threads asks for the same picture from each of them.
    mutable std::mutex lock_;
    mutable bool probed_ = false;
    mutable int width_ = 0;
    mutable int height_ = 0;
    mutable bool decoded_ = false;
    mutable std::shared_ptr<const PixelImage> pixels_;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace tessaro
