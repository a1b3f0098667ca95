/*
 * Builds menu items as plain values and reads them back. An item's kind is not stored but follows
 * from its id, label and heading flag, so the factories must fill these consistently.
 * MenuCommandIds walks the resulting tree, and SplitMenuLabel divides a label for display, with
 * IsKeyName choosing between key and hint.
 */
#include "view/MenuEntry.h"

#include <array>

namespace tessaro {
namespace {

bool IsAsciiAlnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "Ctrl+Home", "Shift+Tab", "Delete", "F10", "A": modifiers joined by '+', then one key that a
// keyboard has: a letter or digit, a function key or a named key.
bool IsKeyName(std::string_view s) {
    static constexpr std::array<std::string_view, 3> kModifiers = {"Ctrl+", "Shift+", "Alt+"};
    // Repeats until a pass strips nothing, so modifiers may come in any order: "Shift+Ctrl+A"
    // needs two passes to reach "A". A bare "Ctrl+" leaves an empty string, which is no key.
    for (bool more = true; more;) {
        more = false;
        for (std::string_view m : kModifiers) {
            if (s.substr(0, m.size()) == m) {
                s.remove_prefix(m.size());
                more = true;
            }
        }
    }
    if (s.size() == 1) return IsAsciiAlnum(s[0]);
    if (s.size() >= 2 && s.size() <= 3 && s[0] == 'F') {
        for (char c : s.substr(1))
            if (c < '0' || c > '9') return false;
        return true;
    }
    static constexpr std::array<std::string_view, 12> kNamed = {"Delete", "Del", "Insert", "Home", "End", "Esc",
                                                                "Escape", "Tab", "Enter", "Space", "PgUp", "PgDn"};
    for (std::string_view n : kNamed)
        if (s == n) return true;
    return false;
}

}  // namespace

// `id` must not be 0, or the labelled entry would count as a submenu.
MenuEntry MenuCommand(int id, std::string label) { return MenuEntry{id, std::move(label), {}, false, false}; }
MenuEntry MenuCheck(int id, std::string label) { return MenuEntry{id, std::move(label), {}, true, false}; }
MenuEntry MenuSeparator() { return MenuEntry{}; }
MenuEntry MenuHeading(std::string label) { return MenuEntry{0, std::move(label), {}, false, true}; }
// With an empty label the entry would count as a separator and MenuCommandIds would skip its
// items.
MenuEntry MenuSubmenu(std::string label, std::vector<MenuEntry> items) {
    return MenuEntry{0, std::move(label), std::move(items), false, false};
}

std::vector<int> MenuCommandIds(const std::vector<MenuEntry>& entries) {
    std::vector<int> ids;
    for (const MenuEntry& e : entries) {
        if (e.IsCommand()) ids.push_back(e.id);
        if (e.IsSubmenu())
            for (int id : MenuCommandIds(e.items)) ids.push_back(id);
    }
    return ids;
}

MenuLabel SplitMenuLabel(std::string_view label) {
    MenuLabel out;
    const std::size_t tab = label.find('\t');
    // Without a tab, `tab` is npos and substr takes the whole label.
    out.text = std::string(label.substr(0, tab));
    if (tab == std::string_view::npos) return out;
    const std::string_view after = label.substr(tab + 1);
    (IsKeyName(after) ? out.key : out.hint) = std::string(after);
    return out;
}

}  // namespace tessaro
