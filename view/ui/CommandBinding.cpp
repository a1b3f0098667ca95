/*
 * Routes a window's menu and update-UI events to a command table. The handlers hold the table by
 * reference, so it must outlive them.
 */
#include "view/ui/CommandBinding.h"

namespace tessaro {

void BindCommandTable(wxWindow& window, const CommandTable& table) {
    window.Bind(wxEVT_MENU, [&table](wxCommandEvent& event) {
        if (!table.Contains(event.GetId())) {
            event.Skip();
            return;
        }
        table.Execute(event.GetId());
    });
    window.Bind(wxEVT_UPDATE_UI, [&table](wxUpdateUIEvent& event) {
        const int id = event.GetId();
        if (!table.Contains(id)) {
            event.Skip();
            return;
        }
        event.Enable(table.IsEnabled(id));
        // Without a value, the item's check state is left untouched.
        if (const std::optional<bool> checked = table.Checked(id)) event.Check(*checked);
    });
}

}  // namespace tessaro
