/*
 * Converts the document's stored slideshow fields to the show engine's settings and back, and
 * gathers all that a show needs into one configuration. MakeShowConfig draws on ShowSettingsOf for
 * the document's part and on PenColorFromProfile for the pen. StoreShowSettings is the return path
 * from the settings dialog.
 */
#include "output/ShowSetup.h"

#include <algorithm>
#include <charconv>

namespace tessaro {
namespace {

// Clamps before the cast, which would otherwise wrap: 65536 would become 0 and -1 would become
// 65535.
std::uint16_t To16(int v) { return static_cast<std::uint16_t>(std::clamp(v, 0, 65535)); }

}  // namespace

show::ShowSettings ShowSettingsOf(const SlideshowSettings& s) {
    show::ShowSettings out;
    out.menuDisplay = s.MenuDisplay;
    // The field's full size is passed along because the text may fill it without a terminator.
    out.endMessage = show::EndMessageFromField(s.EndMessage.data(), s.EndMessage.size());
    out.bellMode = s.BellMode;
    out.bellTime = s.BellTime;
    out.endNoticeMode = s.EndNoticeMode;
    out.endNoticeTime = s.EndNoticeTime;
    out.repeat = s.Repeat;
    out.showTimer = s.ShowTimer;
    out.noMagnify = s.NoMagnify;
    out.autoSwitch = s.AutoSwitch;
    return out;
}

void StoreShowSettings(const show::ShowSettings& in, SlideshowSettings& s) {
    s.MenuDisplay = To16(in.menuDisplay);
    s.SetEndMessage(in.endMessage);
    s.BellMode = To16(in.bellMode);
    s.BellTime = To16(in.bellTime);
    s.EndNoticeMode = To16(in.endNoticeMode);
    s.EndNoticeTime = To16(in.endNoticeTime);
    s.Repeat = To16(in.repeat);
    s.ShowTimer = To16(in.showTimer);
    s.NoMagnify = in.noMagnify;
    s.AutoSwitch = in.autoSwitch;
}

ColorRef PenColorFromProfile(const Profile& profile) {
    const std::string text = profile.GetString("Last", "refPointer", "33535");
    unsigned long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Only the leading digits are read, so "255abc" gives 255. Empty text, a sign or a leading
    // space fails to parse, and a number too large for the type sets ec; these and values above 24
    // bits give the default pen colour.
    if (ec != std::errc() || ptr == text.data() || value > 0xFFFFFFul) return show::kDefaultPenColor;
    return static_cast<ColorRef>(value);
}

show::ShowConfig MakeShowConfig(const DocumentHeader& h, int mode, int screenWidth, int screenHeight,
                                int screenDepth, const Profile& profile) {
    show::ShowConfig c;
    c.mode = mode;
    c.flavor = show::ShowFlavor::Editor;
    c.screenWidth = screenWidth;
    c.screenHeight = screenHeight;
    c.screenDepth = screenDepth;
    c.settings = ShowSettingsOf(h.SlideshowSettings);
    // Bounds the index into the per-slide arrays; a negative page count gives empty lists.
    const int slides = std::clamp(h.PageCount, 0, kMaxPages);
    for (int i = 0; i < slides; ++i) {
        // Times and transitions are added in pairs, so both lists have one entry per slide, in
        // page order.
        c.slideTimes.push_back(h.SlideTimes[static_cast<std::size_t>(i)]);
        c.slideTransitions.push_back(h.SlideTransitions[static_cast<std::size_t>(i)]);
    }
    c.startSlide = h.CurrentPage;
    c.penColor = PenColorFromProfile(profile);
    c.timeNotation = profile.GetInt("Last", "DateFormat", 1);
    return c;
}

}  // namespace tessaro
