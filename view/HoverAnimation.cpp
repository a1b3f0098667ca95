/*
 * Computes the moving dots that orbit a rectangle, as plain data for a caller to draw. Start turns
 * a region, a centre and a zoom into rings of 60 precomputed points through BuildAnimationTrack;
 * each Step then reads a short trail from every ring and moves that ring's phase on by one. A ring
 * entry of (-1, -1) marks a hidden position, which the bounds and the dots both leave out.
 */
#include "view/HoverAnimation.h"

#include <algorithm>
#include <cmath>

#include "app/MathSub.h"
#include "platform/MsvcRandom.h"

namespace tessaro {
namespace {

constexpr std::uint32_t kTrackColours[kHoverMaxTracks] = {
    0xFFC0C0, 0xF7C0FF, 0x7BC0F7, 0xFFA5A5, 0xF7C0C0, 0x80A5F7, 0xFF7B7B, 0xF7C07B, 0x80F3F7, 0xFFADF3,
};

bool Inside(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Rect Normalised(Rect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

}  // namespace

std::optional<HoverTrack> BuildAnimationTrack(Rect ellipse, Rect region, double angle) {
    ellipse = Normalised(ellipse);
    const int a = (ellipse.right - ellipse.left) / 2;
    const int b = (ellipse.bottom - ellipse.top) / 2;
    if (a <= 1 || b <= 1) return std::nullopt;
    const Point c{ellipse.left + a, ellipse.top + b};

    // A quarter of the ellipse by a coupled-step oscillator: for the sizes the comets use it
    // comes out in 16 steps; the others make no track.
    const double ba = static_cast<double>(b) / a, ab = static_cast<double>(a) / b;
    std::array<Point, kHoverQuarterSteps> quarter{};
    int n = 0;
    // s and t hold the point in tenths of a pixel, and each step turns it by about a tenth of a
    // radian. With a = b = 50, s runs 500, 495, 486 and so on down to 17, the 16th point; the next
    // step gives -33 and ends the loop.
    for (int s = 10 * a, t = 0; s > 0;) {
        if (n == kHoverQuarterSteps) return std::nullopt;
        quarter[static_cast<size_t>(n++)] = Point{s / 10, t / 10};
        t += TruncToInt(s * ba / 10.0);
        s -= TruncToInt(t * ab / 10.0);
    }
    if (n != kHoverQuarterSteps) return std::nullopt;

    HoverTrack track;
    size_t k = 0;
    auto put = [&](int dx, int dy) {
        const Point p = CMathSub::RotatePoint(false, c, Point{c.x + dx, c.y + dy}, angle);
        // Right of the centre and over the object, the comet passes behind it.
        track.ring[k++] = (p.x > c.x && Inside(region, p)) ? Point{-1, -1} : p;
    };
    // Each quadrant gives 15 of its 16 points and leaves its end point to the next one, so 4 x 15
    // fills the 60 positions in order without doubling the points on the axes.
    constexpr int last = kHoverQuarterSteps - 1;
    for (int i = 0; i < last; ++i) put(quarter[i].x, quarter[i].y);
    for (int i = last; i > 0; --i) put(-quarter[i].x, quarter[i].y);
    for (int i = 0; i < last; ++i) put(-quarter[i].x, -quarter[i].y);
    for (int i = last; i > 0; --i) put(quarter[i].x, -quarter[i].y);
    return track;
}

Rect HoverAnimation::ClampRegion(Rect r) {
    r = Normalised(r);
    // Both sides must exceed 100: 300 x 80 stays as it is, while {0, 0, 300, 200} becomes {100,
    // 50, 200, 150}.
    if (r.right - r.left > kHoverLargestRegion && r.bottom - r.top > kHoverLargestRegion) {
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        r = Rect{cx - kHoverLargestRegion / 2, cy - kHoverLargestRegion / 2, cx + kHoverLargestRegion / 2,
                 cy + kHoverLargestRegion / 2};
    }
    return r;
}

bool HoverAnimation::Start(Rect region, Point centre, double zoom, int count, std::uint32_t seed) {
    Stop();
    region = ClampRegion(region);
    count = std::min(count, kHoverMaxTracks);
    // Below zoom 0.1 rx truncates to 0, and the modulo by it further down would divide by zero.
    const int rx = TruncToInt(zoom * 10), ry = TruncToInt(zoom * 50);
    if (rx <= 0 || ry <= 0 || count <= 0) return false;

    MsvcRandom random;
    random.Seed(seed);
    // Half the shorter side is the least half axis: at zoom 1 a 100 x 60 region gives dx from 30
    // to 39 and dy from 30 to 79.
    const int base = std::min(region.right - region.left, region.bottom - region.top) / 2;
    int angle = random.Next() % 359;
    std::vector<HoverTrack> tracks;
    for (int k = 0; k < count; ++k) {
        const int dx = random.Next() % rx + base;
        const int dy = random.Next() % ry + base;
        if (k > 0) {
            angle += 120 * k;
            while (angle > 359) angle -= 360;
        }
        const Rect ellipse{centre.x - dx, centre.y - dy, centre.x + dx, centre.y + dy};
        auto track = BuildAnimationTrack(ellipse, region, angle * M_PI / 180.0);
        if (!track) return false;
        tracks.push_back(*track);
    }

    Rect u{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const HoverTrack& t : tracks)
        for (const Point& p : t.ring) {
            if (p.x == -1 && p.y == -1) continue;
            u.left = std::min(u.left, p.x);
            u.top = std::min(u.top, p.y);
            u.right = std::max(u.right, p.x);
            u.bottom = std::max(u.bottom, p.y);
        }
    // With no visible point the rectangle is still inverted, so the region stands in.
    if (u.left > u.right) u = region;
    const int grow = TruncToInt(zoom * 4);
    bounds_ = Rect{u.left - grow, u.top - grow, u.right + grow, u.bottom + grow};
    penWidth_ = std::max(2, TruncToInt(zoom * 4));
    tracks_ = std::move(tracks);
    return true;
}

void HoverAnimation::Stop() {
    tracks_.clear();
    bounds_ = Rect{};
}

std::uint32_t HoverAnimation::DotColour(int k, int j) {
    std::uint32_t base = kTrackColours[std::clamp(k, 0, kHoverMaxTracks - 1)];
    if (base == 0) base = 0x808080;
    auto channel = [&](int shift) {
        // Each j takes 8 off every channel, stopping at 0: 0xFFC0C0 becomes 0xF7B8B8 for j = 1.
        const int v = std::max(0, static_cast<int>((base >> shift) & 0xFF) - 8 * j);
        return static_cast<std::uint32_t>(v) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

std::vector<HoverDot> HoverAnimation::Step() {
    std::vector<HoverDot> dots;
    for (size_t k = 0; k < tracks_.size(); ++k) {
        HoverTrack& t = tracks_[k];
        for (int j = 0; j < kHoverTrailDots; ++j) {
            // j = 7 falls on the phase itself, j = 0 seven positions behind it. The ring size is
            // added because % keeps the sign in C++: phase 0 and j = 0 give -7, then 53.
            const int at = ((t.phase - (kHoverTrailDots - 1) + j) % kHoverRingPoints + kHoverRingPoints) % kHoverRingPoints;
            const Point p = t.ring[static_cast<size_t>(at)];
            if (p.x == -1 && p.y == -1) continue;
            dots.push_back(HoverDot{p, DotColour(static_cast<int>(k), j)});
        }
        t.phase = (t.phase + 1) % kHoverRingPoints;
    }
    return dots;
}

}  // namespace tessaro
