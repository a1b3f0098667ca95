#pragma once
// The visual styles of the main window (commands 205 to 219) mapped to the ribbon's art
// providers and colour schemes. `AppLook` keeps the command id; it is saved as
// `Workspace`/`ApplicationLook` (default 210).
#include <cstdint>

namespace tessaro::frame {

inline constexpr int kDefaultAppLook = 210;
inline constexpr int kOffice2007Blue = 215;
inline constexpr int kOffice2007Black = 216;
inline constexpr int kOffice2007Silver = 217;
inline constexpr int kOffice2007Aqua = 218;
inline constexpr int kWindows7Look = 219;

enum class RibbonArt {
    Flat,     // plain, tab-like look
    Classic,  // gradient ribbon look
};

struct VisualStyle {
    RibbonArt art = RibbonArt::Classic;
    // Colour scheme as 0xRRGGBB: the ribbon's base colour, its highlight and its text.
    std::uint32_t primary = 0;
    std::uint32_t secondary = 0;
    std::uint32_t tertiary = 0;
    bool windows7Ribbon = false;  // the ribbon's Windows 7 look
    bool smartDocking = true;
    bool threeDTabs = false;      // Windows XP theme tabs
};

// The style of `look`. Ids 215..218 choose an Office 2007 colour; any id outside the known
// ones (211..214 and everything outside 205..219) gives Office 2007 in `currentOfficeColour`
// (one of 215..218), the colour style in force.
VisualStyle VisualStyleFor(int look, int currentOfficeColour);

// The Office 2007 colour in force after `look` was applied.
int OfficeColourAfter(int look, int currentOfficeColour);

// A style menu item is shown selected when its id equals `AppLook`; an unknown look selects
// nothing.
constexpr bool IsLookSelected(int itemId, int appLook) { return itemId == appLook; }

}  // namespace tessaro::frame
