/*
 * Checks where the main window opens and how its place is kept in the profile. Placement takes an
 * optional saved place, the screens' work areas and a minimum size, and returns a rectangle with
 * the maximised flag. Loading yields either a complete, usable place or nothing, and nothing makes
 * placement fall back to its default. The last test runs both steps one after the other with
 * extreme stored numbers.
 */
#include "frame/WindowPlacement.h"

#include <gtest/gtest.h>

#include "platform/Profile.h"

namespace tessaro::frame {
namespace {

// A smaller saved size grows to this, but a work area that is smaller still takes precedence.
constexpr Size kMin{400, 300};

// Takes a position and a size, whereas Rect holds edges: At(160, 85, 1280, 860) is the rectangle
// from (160, 85) to (1440, 945).
Rect At(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }

TEST(WindowPlacement, OpensAtAPlaceThatFitsAScreensWorkArea) {
    // A 1600 x 1000 screen with a 30-pixel panel on top, a 1366 x 768 laptop with a 32-pixel
    // panel at the bottom, and a second screen right of a first one.
    const std::vector<Rect> big{At(0, 30, 1600, 970)};
    const std::vector<Rect> laptop{At(0, 0, 1366, 736)};
    const std::vector<Rect> two{At(0, 0, 1600, 1000), At(1600, 0, 1280, 1024)};
    struct Case {
        const char* what;
        std::optional<WindowPlacement> saved;
        std::vector<Rect> screens;
        WindowPlacement out;
    };
    // The default is 1280 x 860, centred: (1600 - 1280) / 2 = 160 and 30 + (970 - 860) / 2 = 85. A
    // saved window is moved before it is cut: 300 + 860 passes 1000, so its top becomes 140. The
    // window across both screens covers 300 pixels of the first and 700 of the second, so it goes
    // to the second and starts at 1600.
    const Case cases[] = {
        {"default, centred", std::nullopt, big, {At(160, 85, 1280, 860), false}},
        {"default cut to the laptop", std::nullopt, laptop, {At(43, 0, 1280, 736), false}},
        {"saved place kept", WindowPlacement{At(100, 50, 900, 700), false}, big, {At(100, 50, 900, 700), false}},
        {"maximised kept", WindowPlacement{At(100, 50, 900, 700), true}, big, {At(100, 50, 900, 700), true}},
        {"bottom below the screen moves up", WindowPlacement{At(100, 300, 1280, 860), false}, big,
         {At(100, 140, 1280, 860), false}},
        {"above the panel moves down", WindowPlacement{At(-50, 0, 800, 600), false}, big, {At(0, 30, 800, 600), false}},
        {"taller than the laptop is cut", WindowPlacement{At(200, 100, 1280, 900), false}, laptop,
         {At(86, 0, 1280, 736), false}},
        {"off every screen comes back to the primary", WindowPlacement{At(5000, -3000, 800, 600), false}, two,
         {At(800, 0, 800, 600), false}},
        {"on the second screen stays there", WindowPlacement{At(1700, 100, 1000, 800), false}, two,
         {At(1700, 100, 1000, 800), false}},
        {"across both goes to the one it covers most", WindowPlacement{At(1300, 100, 1000, 800), false}, two,
         {At(1600, 100, 1000, 800), false}},
        {"smaller than the minimum grows", WindowPlacement{At(10, 40, 100, 50), false}, big, {At(10, 40, 400, 300), false}},
        {"a work area below the minimum wins", WindowPlacement{At(0, 0, 800, 600), false}, {At(0, 0, 320, 240)},
         {At(0, 0, 320, 240), false}},
        {"no screens known", WindowPlacement{At(7, 8, 900, 700), false}, {}, {At(7, 8, 900, 700), false}},
    };
    for (const Case& c : cases) EXPECT_EQ(PlaceMainWindow(c.saved, c.screens, kMin), c.out) << c.what;
}

TEST(WindowPlacement, SavedInTheWorkspaceSectionAndReadBack) {
    auto profile = Profile::InMemory();
    EXPECT_EQ(LoadMainWindowPlacement(*profile), std::nullopt);
    // The look is stored in the same section, so saving the place must leave the section's other
    // keys alone; this value is read again after the save.
    profile->WriteInt("Workspace", "ApplicationLook", 216);
    const WindowPlacement place{At(-20, 35, 1000, 640), true};
    SaveMainWindowPlacement(*profile, place);
    EXPECT_EQ(LoadMainWindowPlacement(*profile), place);
    EXPECT_EQ(profile->GetInt("Workspace", "SX", 0), 1000);
    EXPECT_EQ(profile->GetInt("Workspace", "ApplicationLook", 0), 216);

    // A hand-edited or half-written place is not used.
    profile->WriteInt("Workspace", "SY", 0);
    EXPECT_EQ(LoadMainWindowPlacement(*profile), std::nullopt);
    profile->WriteString("Workspace", "SY", "tall");
    EXPECT_EQ(LoadMainWindowPlacement(*profile), std::nullopt);
    profile->WriteInt("Workspace", "SY", 640);
    // The other values are valid again here, so the missing PX alone has to make the whole place
    // unusable.
    profile->Remove("Workspace", "PX");
    EXPECT_EQ(LoadMainWindowPlacement(*profile), std::nullopt);
    // Extreme values stay within range.
    profile->WriteInt("Workspace", "PX", 2147483000);
    // Left edge plus width would be 4294966000, beyond the int maximum of 2147483647, so a right
    // edge computed by plain int addition would overflow.
    profile->WriteInt("Workspace", "SX", 2147483000);
    const auto extreme = LoadMainWindowPlacement(*profile);
    // Without this check an empty result would go into PlaceMainWindow as "nothing saved" and be
    // given the default place.
    ASSERT_TRUE(extreme.has_value());
    const WindowPlacement fitted = PlaceMainWindow(extreme, {At(0, 0, 1600, 1000)}, kMin);
    EXPECT_EQ(fitted.rect, At(0, 35, 1600, 640));
}

}  // namespace
}  // namespace tessaro::frame
