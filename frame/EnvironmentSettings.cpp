/*
 * Carries the settings from storage to the dialog and back: LoadEnvironmentSettings,
 * FormFromSettings, the user's edits, SettingsFromForm, StoreEnvironmentSettings. The animation
 * count and speed are brought into range in both directions, so neither a stored value nor a typed
 * one can pass outside it.
 */
#include "frame/EnvironmentSettings.h"

#include <algorithm>
#include <cctype>

#include "app/CZ90417App.h"
#include "platform/Profile.h"

namespace tessaro::frame {

EnvironmentForm FormFromSettings(const EnvironmentSettings& s) {
    EnvironmentForm form;
    form.firstOpen = s.FirstOpen != 0;
    form.anime = s.PlayAnime > 0;
    // A stored count of 25 shows as 10. While the animation is off the box still holds a usable
    // count for when it is ticked.
    form.countText = std::to_string(s.PlayAnime > 0 ? std::min(s.PlayAnime, kAnimeCountMax) : kAnimeCountShownWhenOff);
    form.speed = (s.SpeedAnime >= 0 && s.SpeedAnime < kAnimeSpeedCount) ? s.SpeedAnime : 0;
    form.backup = s.MakeBackup != 0;
    form.guide = s.DspGuide != 0;
    return form;
}

// Blanks and one sign may come first: " 7x" gives 7 and "-3" gives -3. The range is left to the
// caller.
int ParseAnimeCount(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1000000) value = 1000000;  // far above the range: only "> 10" matters
    }
    return static_cast<int>(negative ? -value : value);
}

EnvironmentSettings SettingsFromForm(const EnvironmentForm& form) {
    EnvironmentSettings s;
    s.FirstOpen = form.firstOpen ? 1 : 0;
    // With the animation ticked, "12" is held to 10, and "abc" reads as 0 and is raised to 1, so a
    // bad text never switches it off.
    s.PlayAnime = form.anime ? std::clamp(ParseAnimeCount(form.countText), kAnimeCountMin, kAnimeCountMax) : 0;
    s.SpeedAnime = (form.speed >= 0 && form.speed < kAnimeSpeedCount) ? form.speed : 0;
    s.MakeBackup = form.backup ? 1 : 0;
    s.DspGuide = form.guide ? 1 : 0;
    return s;
}

EnvironmentSettings LoadEnvironmentSettings(const CZ90417App& app, const Profile& profile) {
    EnvironmentSettings s;
    s.FirstOpen = profile.GetInt("SYS", "FirstOpen", 0);
    s.PlayAnime = app.PlayAnime;
    s.SpeedAnime = app.SpeedAnime;
    s.MakeBackup = profile.GetInt("SYS", "MakeBackup", 1);
    s.DspGuide = app.DspGuide;
    return s;
}

bool StoreEnvironmentSettings(const EnvironmentSettings& s, CZ90417App& app, Profile& profile) {
    bool ok = profile.WriteInt("SYS", "FirstOpen", s.FirstOpen);
    app.PlayAnime = s.PlayAnime;
    app.SpeedAnime = s.SpeedAnime;
    // The write stands before "&& ok" so that it runs even when the first one failed.
    ok = profile.WriteInt("SYS", "MakeBackup", s.MakeBackup) && ok;
    app.DspGuide = s.DspGuide;
    return ok;
}

}  // namespace tessaro::frame
