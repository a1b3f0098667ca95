#pragma once
// A phrase box of the search pane: a drop-down combo box of the phrases used before. It takes
// Ctrl+C, Ctrl+X and Ctrl+V for itself before the main window's key hook and accelerators see
// them: paste replaces the whole text, copy copies the whole text whatever is selected, cut
// takes the selected part out.
#include <string>
#include <vector>

#include <wx/combobox.h>

namespace tessaro {

class CGokuCombo : public wxComboBox {
public:
    CGokuCombo(wxWindow* parent, wxWindowID id, const wxSize& size);

    // The drop-down list (UTF-8 entries, empty ones included); the first entry is shown when
    // `showFirst` is set, otherwise the text stays as it is.
    void SetHistory(const std::vector<std::string>& entries, bool showFirst);
    std::string TextUtf8() const;
    // Sets the text without an edit notification.
    void SetTextUtf8(const std::string& text);

    void OnCopy();
    void OnCut();
    void OnPaste();

private:
    void OnCharHook(wxKeyEvent& event);
};

}  // namespace tessaro
