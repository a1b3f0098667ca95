#pragma once
// The player's slides: the JPEG pictures of the show file, each read and decoded when it is
// shown, at the size its area on the screen needs, and drawn into that area. The last pictures decoded are
// kept, so a transition cut short or a slide shown again costs no second decode.
#include <array>
#include <vector>

#include "platform/ImageSurface.h"
#include "player/PlayerShow.h"
#include "show/ShowEngine.h"

namespace tessaro::player {

class PlayerSlideSource : public show::SlideSource {
public:
    explicit PlayerSlideSource(const PlayerShow& show);

    int SlideCount() const override;
    // The picture's size (1 x 1 for one that cannot be shown).
    PaintRect SlideBounds(int index) const override;
    // Decodes and draws the picture. A picture that cannot be decoded shows message 30029 the
    // first time and is never tried again; false then.
    bool DrawSlide(int index, Painter& painter, const show::SlideArea& area) override;

    // How many pictures were decoded so far (each decode counts).
    int DecodeCount() const { return decodes_; }

private:
    struct Cached {
        int index = -1;
        int width = 0;
        int height = 0;
        ImageSurface surface;
    };

    const PlayerShow& show_;
    std::vector<bool> failed_;
    std::array<Cached, 2> cache_;
    int nextSlot_ = 0;
    int decodes_ = 0;
};

}  // namespace tessaro::player
