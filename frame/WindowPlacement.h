#pragma once
// Where the main window opens: the size and place it had when it was last closed, or the
// default 1280 x 860 centred on the primary screen, always made to fit the work area of a
// screen (the screen less the desktop's panels) so that no part of it, status bar included,
// starts off screen. The place is kept in the profile's `Workspace` section.
#include <optional>
#include <vector>

#include "app/Geometry.h"

namespace tessaro {
class Profile;
}

namespace tessaro::frame {

inline constexpr int kDefaultMainWindowWidth = 1280;
inline constexpr int kDefaultMainWindowHeight = 860;

struct WindowPlacement {
    // The outer rectangle (frame and title bar included) of the window when not maximised.
    Rect rect;
    bool maximized = false;
    friend constexpr bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// The main window's place as it was saved (`Workspace`/`PX`, `PY`, `SX`, `SY`, `Zoomed`);
// nullopt when no complete place is stored or its size is not positive.
std::optional<WindowPlacement> LoadMainWindowPlacement(const Profile& profile);
void SaveMainWindowPlacement(Profile& profile, const WindowPlacement& placement);

// The place the main window opens at. `workAreas` holds the work area of every screen, the
// primary one first; `minSize` is the smallest size the window accepts.
// - Without a saved place: the default size, cut to the primary work area, centred in it.
// - With one: the screen whose work area it overlaps most (the primary one when it overlaps
//   none, a place off every screen); its size is cut to that work area and it is moved just
//   far enough to lie wholly inside it.
// The maximised state is kept as saved. No work area at all leaves the saved place or the
// default one at the origin.
WindowPlacement PlaceMainWindow(const std::optional<WindowPlacement>& saved, const std::vector<Rect>& workAreas,
                                Size minSize);

}  // namespace tessaro::frame
