/*
 * Stores the main window's rectangle and zoom state in the profile and fits a stored rectangle to
 * the present screens. Loading yields nullopt when there is no usable rectangle, and
 * `PlaceMainWindow` takes that as its cue to centre a default-sized window. Otherwise it picks the
 * work area, fits the size, and only then the position. Lengths are computed in 64 bits, so
 * extreme coordinates do not overflow.
 */
#include "frame/WindowPlacement.h"

#include <algorithm>
#include <climits>

#include "platform/Profile.h"

namespace tessaro::frame {
namespace {

constexpr const char* kSection = "Workspace";

long long Width(const Rect& r) { return static_cast<long long>(r.right) - r.left; }
long long Height(const Rect& r) { return static_cast<long long>(r.bottom) - r.top; }

// Rectangles that are apart or merely touch give 0; testing both sides first keeps two negative
// lengths from multiplying into a positive area.
long long OverlapArea(const Rect& a, const Rect& b) {
    const long long w = std::min<long long>(a.right, b.right) - std::max<long long>(a.left, b.left);
    const long long h = std::min<long long>(a.bottom, b.bottom) - std::max<long long>(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// `wanted` cut to [minimum, room]; the room wins over the minimum.
int FitLength(long long wanted, int minimum, long long room) {
    // The order matters: wanted 300, minimum 400 and room 350 give 400, then 350; swapped, the
    // result would be 400 and stick out.
    long long v = std::max<long long>(wanted, minimum);
    v = std::min(v, room);
    return static_cast<int>(std::clamp<long long>(v, 0, INT_MAX));
}

// The start of a span of `length` inside [lo, lo + room): `at` moved as little as possible.
int FitStart(long long at, int length, int lo, long long room) {
    // For a length of 400 in a room of 1920 from 0, `last` is 1520, so a start of 1800 moves to
    // 1520. A span longer than the room starts at `lo`.
    const long long last = lo + std::max<long long>(room - length, 0);
    return static_cast<int>(std::clamp<long long>(at, lo, last));
}

}  // namespace

std::optional<WindowPlacement> LoadMainWindowPlacement(const Profile& profile) {
    constexpr int kMissing = INT_MIN;
    const int x = profile.GetInt(kSection, "PX", kMissing);
    const int y = profile.GetInt(kSection, "PY", kMissing);
    const int w = profile.GetInt(kSection, "SX", kMissing);
    const int h = profile.GetInt(kSection, "SY", kMissing);
    // One missing value discards the whole rectangle. Negative positions are valid, since a screen
    // may lie left of or above the origin.
    if (x == kMissing || y == kMissing || w == kMissing || h == kMissing || w <= 0 || h <= 0) return std::nullopt;
    // Far beyond any desktop, and small enough that the rectangle's edges cannot overflow.
    constexpr int kLimit = 1 << 24;
    WindowPlacement p;
    const int left = std::clamp(x, -kLimit, kLimit), top = std::clamp(y, -kLimit, kLimit);
    p.rect = Rect{left, top, left + std::min(w, kLimit), top + std::min(h, kLimit)};
    p.maximized = profile.GetInt(kSection, "Zoomed", 0) != 0;
    return p;
}

void SaveMainWindowPlacement(Profile& profile, const WindowPlacement& placement) {
    const Rect& r = placement.rect;
    profile.WriteInt(kSection, "PX", r.left);
    profile.WriteInt(kSection, "PY", r.top);
    // An inverted rectangle is written with size 0, which the next load rejects.
    profile.WriteInt(kSection, "SX", static_cast<int>(std::clamp<long long>(Width(r), 0, INT_MAX)));
    profile.WriteInt(kSection, "SY", static_cast<int>(std::clamp<long long>(Height(r), 0, INT_MAX)));
    profile.WriteInt(kSection, "Zoomed", placement.maximized ? 1 : 0);
}

WindowPlacement PlaceMainWindow(const std::optional<WindowPlacement>& saved, const std::vector<Rect>& workAreas,
                                Size minSize) {
    WindowPlacement out;
    out.maximized = saved && saved->maximized;
    const Rect wanted = saved ? saved->rect : Rect{0, 0, kDefaultMainWindowWidth, kDefaultMainWindowHeight};
    if (workAreas.empty()) {
        out.rect = wanted;
        return out;
    }

    // The first work area serves when nothing is saved or the saved rectangle overlaps none; on
    // equal overlap the earlier one stays.
    std::size_t screen = 0;
    if (saved) {
        long long best = 0;
        for (std::size_t i = 0; i < workAreas.size(); ++i) {
            const long long area = OverlapArea(wanted, workAreas[i]);
            if (area > best) {
                best = area;
                screen = i;
            }
        }
    }
    const Rect& work = workAreas[screen];
    // Sizes come before positions because `FitStart` and the centring need the final lengths.
    const int w = FitLength(Width(wanted), minSize.cx, std::max<long long>(Width(work), 0));
    const int h = FitLength(Height(wanted), minSize.cy, std::max<long long>(Height(work), 0));
    int x = 0, y = 0;
    if (saved) {
        x = FitStart(wanted.left, w, work.left, Width(work));
        y = FitStart(wanted.top, h, work.top, Height(work));
    } else {
        x = static_cast<int>(work.left + std::max<long long>(Width(work) - w, 0) / 2);
        y = static_cast<int>(work.top + std::max<long long>(Height(work) - h, 0) / 2);
    }
    out.rect = Rect{x, y, SatAdd(x, w), SatAdd(y, h)};
    return out;
}

}  // namespace tessaro::frame
