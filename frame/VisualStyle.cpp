/*
 * Turns a style id into a complete `VisualStyle` through fixed switches, without state of its own.
 * `VisualStyleFor` passes the Office 2007 ids, and ids it does not know, to one colour helper.
 * `OfficeColourAfter` gives the colour to hand in with the next look. Both fall back to blue, so
 * they agree even when the current colour is out of range.
 */
#include "frame/VisualStyle.h"

namespace tessaro::frame {
namespace {

VisualStyle Make(RibbonArt art, std::uint32_t primary, std::uint32_t secondary, std::uint32_t tertiary,
                 bool smartDocking = true) {
    VisualStyle s;
    s.art = art;
    s.primary = primary;
    s.secondary = secondary;
    s.tertiary = tertiary;
    s.smartDocking = smartDocking;
    return s;
}

VisualStyle Office2007(int colour) {
    switch (colour) {
        case kOffice2007Black: return Make(RibbonArt::Classic, 0x8A9099, 0xFFC85A, 0x000000);
        case kOffice2007Silver: return Make(RibbonArt::Classic, 0xDCE0E6, 0xFFD86B, 0x000000);
        case kOffice2007Aqua: return Make(RibbonArt::Classic, 0xB4DCE2, 0xFFDF72, 0x000000);
        // Blue has no case of its own: 215 lands here, as does a colour outside 215..218.
        default: return Make(RibbonArt::Classic, 0xC2D8F1, 0xFFDF72, 0x000000);
    }
}

}  // namespace

VisualStyle VisualStyleFor(int look, int currentOfficeColour) {
    switch (look) {
        // Looks 205 to 207 pass false to turn smart docking off; the others take the default of
        // `Make`.
        case 205: return Make(RibbonArt::Flat, 0xD4D0C8, 0x0A246A, 0x000000, false);
        case 206: return Make(RibbonArt::Flat, 0xE8E6E1, 0xB6BDD2, 0x000000, false);
        case 207: {
            VisualStyle s = Make(RibbonArt::Classic, 0xE3E0D0, 0xF9C35B, 0x000000, false);
            s.threeDTabs = true;
            return s;
        }
        case 208: return Make(RibbonArt::Classic, 0xC4DAFA, 0xFFD37A, 0x000000);
        case 209: return Make(RibbonArt::Flat, 0xECE9D8, 0xC1D2EE, 0x000000);
        case 210: return Make(RibbonArt::Flat, 0xCED4DF, 0xFFE8A6, 0x000000);
        case kOffice2007Blue:
        case kOffice2007Black:
        case kOffice2007Silver:
        case kOffice2007Aqua: return Office2007(look);
        case kWindows7Look: {
            VisualStyle s = Make(RibbonArt::Classic, 0xDDE6F3, 0xFFE59A, 0x000000);
            s.windows7Ribbon = true;
            return s;
        }
        // Look 212 with current colour 217 gives silver.
        default: return Office2007(currentOfficeColour);
    }
}

int OfficeColourAfter(int look, int currentOfficeColour) {
    // The range test needs the four colour ids to stay consecutive; 219 lies outside, so the
    // Windows 7 look keeps the current colour.
    if (look >= kOffice2007Blue && look <= kOffice2007Aqua) return look;
    if (currentOfficeColour >= kOffice2007Blue && currentOfficeColour <= kOffice2007Aqua) return currentOfficeColour;
    return kOffice2007Blue;
}

}  // namespace tessaro::frame
