#pragma once
// The five program settings of the environment dialog: what the dialog shows for them, how its
// controls read back, and where each one is kept (two in the profile at once, three in the
// application object, which stores them at exit).
#include <string>

namespace tessaro {
class CZ90417App;
class Profile;
}  // namespace tessaro

namespace tessaro::frame {

struct EnvironmentSettings {
    int FirstOpen = 0;   // reopen the last document at start-up
    int PlayAnime = 3;   // hover comets, 0 = off, 1..10
    int SpeedAnime = 3;  // 0 fast .. 4 slow
    int MakeBackup = 1;  // keep the previous file when saving over it
    int DspGuide = 1;    // operation guide in the status bar
};

// The dialog's controls.
struct EnvironmentForm {
    bool firstOpen = false;
    bool anime = false;
    std::string countText;  // the count box, digits typed by the user
    int speed = 0;          // radio index, 0 ("速い") .. 4 ("遅い")
    bool backup = false;
    bool guide = false;
};

inline constexpr int kAnimeCountMin = 1;
inline constexpr int kAnimeCountMax = 10;
inline constexpr int kAnimeCountShownWhenOff = 3;
inline constexpr int kAnimeSpeedCount = 5;

// What the dialog shows when it opens: the count is 3 while the animation is off, and a speed
// outside 0..4 selects the first button.
EnvironmentForm FormFromSettings(const EnvironmentSettings& settings);
// What OK stores: a count that is not a number reads as 0; with the animation ticked the count
// is held to 1..10, unticked it is 0.
EnvironmentSettings SettingsFromForm(const EnvironmentForm& form);
// The count box read as a decimal integer: leading digits only, 0 when there are none; huge
// values saturate instead of overflowing.
int ParseAnimeCount(const std::string& text);

EnvironmentSettings LoadEnvironmentSettings(const CZ90417App& app, const Profile& profile);
// Writes `SYS`/`FirstOpen` and `SYS`/`MakeBackup` at once and sets the application's three
// members. False when the profile refused a write.
bool StoreEnvironmentSettings(const EnvironmentSettings& settings, CZ90417App& app, Profile& profile);

}  // namespace tessaro::frame
