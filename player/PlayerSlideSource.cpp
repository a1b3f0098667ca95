#include "player/PlayerSlideSource.h"

#include <algorithm>

#include "platform/Messages.h"
#include "player/SlideDecoder.h"

namespace tessaro::player {

PlayerSlideSource::PlayerSlideSource(const PlayerShow& show) : show_(show) {
    // Pictures whose header could not be read were reported when the show was read.
    failed_.resize(static_cast<std::size_t>(show.SlideCount()));
    for (std::size_t i = 0; i < failed_.size(); ++i)
        failed_[i] = i >= show.pictureBounds.size() || show::IsEmpty(show.pictureBounds[i]);
}

int PlayerSlideSource::SlideCount() const { return show_.SlideCount(); }

PaintRect PlayerSlideSource::SlideBounds(int index) const {
    if (index < 0 || index >= SlideCount() || failed_[static_cast<std::size_t>(index)]) return PaintRect{0, 0, 1, 1};
    return show_.pictureBounds[static_cast<std::size_t>(index)];
}

bool PlayerSlideSource::DrawSlide(int index, Painter& painter, const show::SlideArea& area) {
    if (index < 0 || index >= SlideCount() || failed_[static_cast<std::size_t>(index)]) return false;
    const int w = std::max(area.Width(), 1), h = std::max(area.Height(), 1);
    auto hit = std::find_if(cache_.begin(), cache_.end(),
                            [&](const Cached& c) { return c.index == index && c.width == w && c.height == h; });
    if (hit == cache_.end()) {
        std::vector<std::uint8_t> jpeg;
        ImageSurface decoded;
        ++decodes_;
        // The picture is read from the file now; one that can no longer be read (the file was
        // cut meanwhile) fails like one that cannot be decoded.
        if (!ReadSlideBytes(show_, index, jpeg) || DecodeSlide(jpeg, w, h, decoded) != SlideDecodeStatus::Ok) {
            failed_[static_cast<std::size_t>(index)] = true;
            ShowMessage(30029, nullptr, {}, MB_OK | MB_ICONERROR);
            return false;
        }
        Cached& slot = cache_[static_cast<std::size_t>(nextSlot_)];
        nextSlot_ = (nextSlot_ + 1) % static_cast<int>(cache_.size());
        slot = Cached{index, w, h, std::move(decoded)};
        hit = std::find_if(cache_.begin(), cache_.end(), [&](const Cached& c) { return c.index == index && c.width == w && c.height == h; });
    }
    // The painter's origin is the area's top-left corner.
    return painter.DrawImage(hit->surface, PaintRect{0, 0, w, h}, ImageFilter::Smooth);
}

}  // namespace tessaro::player
