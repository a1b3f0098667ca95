#pragma once
// Pictures of image nodes as they are drawn: scaled to the node's box at the zoom, turned with
// the node, with the key colour turned into transparency. Making one means decoding the
// picture and resampling it, far too slow to repeat on every paint of a large photograph, so
// the results are kept per (picture, size, angle, key) and a repaint only composites them.
//
// The cache holds at most a byte budget of pixels and drops the least recently used results
// first; a result whose picture no longer exists is never handed out again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <utility>

#include "app/Geometry.h"
#include "platform/ImageSurface.h"
#include "platform/Picture.h"

namespace tessaro {

// The colour keyed out of a picture whose node names no transparent colour of its own; a
// turned picture's uncovered corners are transparent as well.
inline constexpr std::int32_t kPictureDefaultKey = 0xFFF7FF;

// A node's picture ready to composite: `surface` drawn with its top-left at the drawn
// position and stretched to drawnWidth x drawnHeight (the same size unless the picture had to
// be prepared at a lower resolution, see kMaxPreparedPixels).
struct PreparedPicture {
    std::shared_ptr<const ImageSurface> surface;
    int drawnWidth = 0;
    int drawnHeight = 0;
    // The picture's corners on the target, relative to the drawn top-left: (0, 0), (w - 2, 0),
    // (w - 2, h - 2), (0, h - 2) for an unturned picture of the node box w x h, else those
    // points turned.
    std::array<Point, 4> quad{};
};

// What a prepared picture depends on besides the picture itself.
struct PictureRequest {
    int boxWidth = 0;   // node box on the target, in pixels
    int boxHeight = 0;
    double angle = 0.0;  // radians, counter-clockwise; below the rotation threshold it is 0
    std::int32_t key = kPictureDefaultKey;
    bool ownKey = false;  // the node names its own transparent colour
    friend bool operator==(const PictureRequest&, const PictureRequest&) = default;
};

class PictureCache {
public:
    // A prepared picture larger than this many pixels is made at a lower resolution and
    // stretched when drawn (a picture zoomed far beyond the window).
    static constexpr long long kMaxPreparedPixels = 1LL << 24;
    static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;
    // Threads Prefetch uses at most, its own included.
    static constexpr std::size_t kMaxPrefetchThreads = 4;

    explicit PictureCache(std::size_t byteBudget = kDefaultBudget) : budget_(byteBudget) {}

    // The prepared picture for the request, made now when it is not kept. Null when the
    // picture cannot be decoded, the box is empty or the memory cannot be had.
    std::shared_ptr<const PreparedPicture> Get(const PicturePtr& picture, const PictureRequest& request);

    // Makes the missing JPEG pictures of a paint before it draws them, several at a time on
    // worker threads that this call waits for: a page of large photographs then waits for the
    // slowest decode instead of all of them one after another. Every other picture (and any
    // that fails here) is left to Get. Nothing else of the program runs meanwhile.
    void Prefetch(std::span<const std::pair<PicturePtr, PictureRequest>> wanted);

    void Clear();
    std::size_t Entries() const { return entries_.size(); }
    std::size_t Bytes() const { return bytes_; }
    // How many pictures were prepared (not found) so far.
    long Prepared() const { return prepared_; }

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        const Picture* address = nullptr;
        PictureRequest request;
        std::shared_ptr<const PreparedPicture> result;
        std::size_t bytes = 0;
    };
    void Trim();
    bool Holds(const PicturePtr& picture, const PictureRequest& request);
    void Keep(const PicturePtr& picture, const PictureRequest& request, std::shared_ptr<const PreparedPicture> result);

    std::size_t budget_;
    std::size_t bytes_ = 0;
    long prepared_ = 0;
    std::list<Entry> entries_;  // most recently used first
};

// Makes the prepared picture of a request (what the cache keeps). With `ownBytesOnly` it reads
// nothing but the picture's encoded bytes (never its cached pixels), which is what makes it safe
// to run for several pictures at once. Exposed for the tests.
std::shared_ptr<const PreparedPicture> PrepareNodePicture(const Picture& picture, const PictureRequest& request,
                                                          bool ownBytesOnly = false);

}  // namespace tessaro
