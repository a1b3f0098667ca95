#include "diagram/PictureCache.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "app/MathSub.h"
#include "diagram/PictureResample.h"
#include "platform/ImageCodec.h"

namespace tessaro {

namespace {

// The picture's own pixels, as few as will do for a target of width x height: a JPEG is
// decoded at a reduced size when it is drawn much smaller than it is, anything else comes from
// the picture's decoded pixels (kept with the picture).
struct SourcePixels {
    std::shared_ptr<const PixelImage> decoded;
    Raster reduced;
    PixelView view;
};

bool LoadSource(const Picture& picture, int width, int height, bool ownBytesOnly, SourcePixels& out) {
    const std::vector<std::uint8_t>& bytes = picture.Encoded();
    if (DetectImageFormat(bytes.data(), bytes.size()) == ImageFormat::Jpeg) {
        DecodedImage d;
        if (DecodeImageReduced(bytes.data(), bytes.size(), width, height, d) == CodecStatus::Ok) {
            // Decoded JPEG pixels are opaque: straight and premultiplied are the same bytes.
            out.reduced = std::move(d.raster);
            out.view = PixelView{reinterpret_cast<const std::uint8_t*>(out.reduced.argb.data()),
                                 out.reduced.width, out.reduced.height, out.reduced.width * 4};
            return out.view.IsValid();
        }
    }
    if (ownBytesOnly) return false;
    out.decoded = picture.Pixels();
    if (!out.decoded) return false;
    out.view = ViewOf(*out.decoded);
    return out.view.IsValid();
}

std::array<Point, 4> PictureQuad(int width, int height) {
    return {Point{0, 0}, Point{width - 1, 0}, Point{width - 1, height - 1}, Point{0, height - 1}};
}

}  // namespace

std::shared_ptr<const PreparedPicture> PrepareNodePicture(const Picture& picture, const PictureRequest& request,
                                                          bool ownBytesOnly) {
    // The picture covers the box less its last column and row: (w - 1) x (h - 1) pixels, whose
    // corners are (0, 0) .. (w - 2, h - 2).
    const int width = request.boxWidth - 1;
    const int height = request.boxHeight - 1;
    if (width <= 0 || height <= 0) return nullptr;
    const double angle = std::isfinite(request.angle) ? request.angle : 0.0;
    const bool turned = angle != 0.0;

    std::array<Point, 4> turnedQuad = PictureQuad(width, height);
    CornersBounds bounds{Point{0, 0}, width, height};
    if (turned) bounds = CMathSub::RotateCornersBounds(turnedQuad, angle);
    if (bounds.width <= 0 || bounds.height <= 0) return nullptr;

    // Far beyond the window the picture is made at a lower resolution and stretched.
    const double area = static_cast<double>(bounds.width) * bounds.height;
    const double f = area > static_cast<double>(PictureCache::kMaxPreparedPixels)
                         ? std::sqrt(static_cast<double>(PictureCache::kMaxPreparedPixels) / area)
                         : 1.0;
    const int scaledW = std::clamp(TruncToInt(width * f), 1, ImageSurface::kMaxSide);
    const int scaledH = std::clamp(TruncToInt(height * f), 1, ImageSurface::kMaxSide);

    SourcePixels source;
    if (!LoadSource(picture, scaledW, scaledH, ownBytesOnly, source)) return nullptr;
    const ColorRef key = static_cast<ColorRef>(request.key) & 0xFFFFFFu;
    ImageSurface scaled = ResamplePicture(source.view, scaledW, scaledH, key,
                                          request.ownKey ? EnlargeFilter::Nearest : EnlargeFilter::Bilinear);
    source = SourcePixels{};
    if (!scaled.IsValid()) return nullptr;

    try {
        auto result = std::make_shared<PreparedPicture>();
        if (turned) {
            std::array<Point, 4> corners = PictureQuad(scaledW, scaledH);
            Point offset;
            ImageSurface rotated;
            if (RotateBitmap(scaled, scaledW, scaledH, corners, offset, kColorRefNone, angle, true, rotated)) {
                result->surface = std::make_shared<const ImageSurface>(std::move(rotated));
                result->drawnWidth = bounds.width;
                result->drawnHeight = bounds.height;
                for (std::size_t k = 0; k < 4; ++k)
                    result->quad[k] = {turnedQuad[k].x + bounds.offset.x, turnedQuad[k].y + bounds.offset.y};
                return result;
            }
            // A picture that cannot be turned is drawn upright.
        }
        result->surface = std::make_shared<const ImageSurface>(std::move(scaled));
        result->drawnWidth = width;
        result->drawnHeight = height;
        result->quad = PictureQuad(width, height);
        return result;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool PictureCache::Holds(const PicturePtr& picture, const PictureRequest& request) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->picture.expired()) {
            // Its picture is gone; the address may already belong to another one.
            bytes_ -= it->bytes;
            it = entries_.erase(it);
            continue;
        }
        if (it->address == picture.get() && it->request == request) {
            entries_.splice(entries_.begin(), entries_, it);
            return true;
        }
        ++it;
    }
    return false;
}

void PictureCache::Keep(const PicturePtr& picture, const PictureRequest& request,
                        std::shared_ptr<const PreparedPicture> result) {
    const ImageSurface& s = *result->surface;
    const std::size_t bytes = static_cast<std::size_t>(s.Stride()) * static_cast<std::size_t>(s.Height());
    try {
        entries_.push_front(Entry{picture, picture.get(), request, std::move(result), bytes});
        bytes_ += bytes;
    } catch (const std::bad_alloc&) {
        return;
    }
    Trim();
}

std::shared_ptr<const PreparedPicture> PictureCache::Get(const PicturePtr& picture,
                                                          const PictureRequest& request) {
    if (!picture) return nullptr;
    if (Holds(picture, request)) return entries_.front().result;
    std::shared_ptr<const PreparedPicture> result = PrepareNodePicture(*picture, request);
    ++prepared_;
    if (!result) return nullptr;
    Keep(picture, request, result);
    return result;
}

void PictureCache::Prefetch(std::span<const std::pair<PicturePtr, PictureRequest>> wanted) {
    struct Job {
        PicturePtr picture;
        PictureRequest request;
        std::shared_ptr<const PreparedPicture> result;
    };
    std::vector<Job> jobs;
    try {
        for (const auto& item : wanted) {
            const PicturePtr& picture = item.first;
            const PictureRequest& request = item.second;
            if (!picture || Holds(picture, request)) continue;
            const std::vector<std::uint8_t>& bytes = picture->Encoded();
            if (DetectImageFormat(bytes.data(), bytes.size()) != ImageFormat::Jpeg) continue;
            const bool twice = std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) {
                return j.picture == picture && j.request == request;
            });
            if (!twice) jobs.push_back(Job{picture, request, nullptr});
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    if (jobs.size() < 2) return;  // one picture gains nothing from a thread

    // The workers read the pictures' encoded bytes, which never change, and write only their
    // own job; the cache itself is touched again only after they are done.
    std::atomic<std::size_t> next{0};
    const auto work = [&jobs, &next] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i].result = PrepareNodePicture(*jobs[i].picture, jobs[i].request, true);
            } catch (...) {
                jobs[i].result = nullptr;  // left to Get
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = std::min<std::size_t>(std::min<std::size_t>(jobs.size(), cores), kMaxPrefetchThreads) - 1;
    std::vector<std::thread> threads;
    try {
        for (std::size_t k = 0; k < helpers; ++k) threads.emplace_back(work);
    } catch (...) {
        // Fewer helpers (or none): this thread does the rest.
    }
    work();
    for (std::thread& t : threads) t.join();
    for (Job& j : jobs) {
        if (!j.result) continue;
        ++prepared_;
        Keep(j.picture, j.request, std::move(j.result));
    }
}

void PictureCache::Trim() {
    // The newest entry stays even when it alone is over the budget: it is about to be drawn.
    while (bytes_ > budget_ && entries_.size() > 1) {
        bytes_ -= entries_.back().bytes;
        entries_.pop_back();
    }
}

void PictureCache::Clear() {
    entries_.clear();
    bytes_ = 0;
}

}  // namespace tessaro
