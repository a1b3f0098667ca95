#include "view/ui/PopupMenu.h"

#include <wx/menu.h>

namespace tessaro {
namespace {

// Items that need an id: commands, headings and submenus (separators have wx's own).
int CountIds(const std::vector<MenuEntry>& entries) {
    int n = 0;
    for (const MenuEntry& e : entries) {
        if (e.IsSeparator()) continue;
        ++n;
        if (e.IsSubmenu()) n += CountIds(e.items);
    }
    return n;
}

// A hint is plain text: an ampersand in it marks no mnemonic. The menu texts write a shown
// ampersand doubled ("Drag&&Drop"), as the labels do.
std::string LiteralAmpersands(const std::string& hint) {
    std::string out;
    for (std::size_t i = 0; i < hint.size(); ++i) {
        if (hint[i] == '&' && i + 1 < hint.size() && hint[i + 1] == '&') ++i;
        out += hint[i];
        if (hint[i] == '&') out += '&';
    }
    return out;
}

class MenuBuilder {
public:
    MenuBuilder(const CommandTable& commands, MenuId menu, wxWindowID first)
        : commands_(commands), menu_(menu), next_(first), first_(first) {}

    void Append(wxMenu& menu, const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.IsSeparator()) {
                menu.AppendSeparator();
                continue;
            }
            const wxWindowID id = Take(e.IsCommand() ? e.id : 0);
            if (e.IsSubmenu()) {
                auto* sub = new wxMenu;
                Append(*sub, e.items);
                menu.Append(id, MenuItemText(e.label), sub);
            } else if (e.IsHeading()) {
                menu.Append(id, MenuItemText(e.label))->Enable(false);
            } else {
                wxMenuItem* item = menu.Append(id, MenuItemText(e.label), wxEmptyString, e.check ? wxITEM_CHECK : wxITEM_NORMAL);
                item->Enable(commands_.IsEnabled(e.id, menu_));
                if (e.check) item->Check(commands_.Checked(e.id).value_or(false));
            }
        }
    }

    // The command of an item id of this menu, or 0.
    int CommandOf(int itemId) const {
        const int i = itemId - first_;
        return i >= 0 && i < static_cast<int>(commandOf_.size()) ? commandOf_[static_cast<std::size_t>(i)] : 0;
    }

private:
    wxWindowID Take(int command) {
        commandOf_.push_back(command);
        return next_++;
    }

    const CommandTable& commands_;
    const MenuId menu_;
    wxWindowID next_;
    const wxWindowID first_;
    std::vector<int> commandOf_;
};

}  // namespace

wxString MenuItemText(const std::string& label) {
    const MenuLabel parts = SplitMenuLabel(label);
    std::string text = parts.text;
    if (!parts.key.empty()) text += "\t" + parts.key;
    if (!parts.hint.empty()) text += "   " + LiteralAmpersands(parts.hint);
    return wxString::FromUTF8(text);
}

int PopupCommandMenu(wxWindow& owner, const wxPoint& at, const std::vector<MenuEntry>& entries,
                     const CommandTable& commands, MenuId menu) {
    const int ids = CountIds(entries);
    if (ids == 0) return 0;
    // A block of wx's own ids (negative, never a command's), given back when the menu is gone.
    const wxWindowID first = wxWindow::NewControlId(ids);
    if (first == wxID_NONE) return 0;
    int command = 0;
    {
        wxMenu popup;
        MenuBuilder builder(commands, menu, first);
        builder.Append(popup, entries);
        command = builder.CommandOf(owner.GetPopupMenuSelectionFromUser(popup, at));
    }
    wxWindow::UnreserveControlId(first, ids);
    if (command != 0) commands.Execute(command, menu);
    return command;
}

}  // namespace tessaro
