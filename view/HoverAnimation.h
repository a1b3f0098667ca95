#pragma once
// The comets that circle an object while the pointer rests on it: tracks built from tilted
// ellipses, one dot trail per track advancing one ring position per timer tick. Decoration
// only: nothing here touches the document.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/Geometry.h"

namespace tessaro {

inline constexpr int kHoverRingPoints = 60;
inline constexpr int kHoverQuarterSteps = 16;
inline constexpr int kHoverTrailDots = 8;
inline constexpr int kHoverMaxTracks = 10;
inline constexpr int kHoverLargestRegion = 100;

struct HoverTrack {
    // Client pixels; (-1, -1) where the comet passes behind the object.
    std::array<Point, kHoverRingPoints> ring{};
    int phase = 0;
};

// One track on the ellipse (client pixels) turned by `angle` radians about its centre. Empty
// when a half axis is 1 or less or the quarter does not come out in exactly 16 steps.
std::optional<HoverTrack> BuildAnimationTrack(Rect ellipse, Rect region, double angle);

struct HoverDot {
    Point at;
    std::uint32_t colour = 0;  // 0x00RRGGBB
};

class HoverAnimation {
public:
    // Starts around `region` (the object's client rectangle) with `count` comets, the orbits
    // centred on `centre`. False (nothing running) when count is 0, the zoom is too small for
    // an orbit (below 0.1) or a track could not be built.
    bool Start(Rect region, Point centre, double zoom, int count, std::uint32_t seed);
    void Stop();
    bool Running() const { return !tracks_.empty(); }

    // One tick: the dots to draw, and every phase advanced.
    std::vector<HoverDot> Step();

    const std::vector<HoverTrack>& Tracks() const { return tracks_; }
    // Everything the comets can cover, for redrawing.
    const Rect& Bounds() const { return bounds_; }
    int PenWidth() const { return penWidth_; }
    // The region the comets circle: a large object gets the 100 x 100 square around its centre.
    static Rect ClampRegion(Rect region);
    // Milliseconds between ticks for the speed setting 0 (fast) .. 4 (slow).
    static int IntervalMs(int speed) { return speed * 10 + 5; }
    // The comet of track `k`, dot `j` (0 the head's base colour, each next one darker).
    static std::uint32_t DotColour(int k, int j);

private:
    std::vector<HoverTrack> tracks_;
    Rect bounds_;
    int penWidth_ = 2;
};

}  // namespace tessaro
