#pragma once
// "テキストの編集": the text of a node or arc in a resizable multi-line box, with the number of
// bytes the document will store for it shown while the user types. The dialog changes nothing
// in the document; EditObjectText (editors/ObjectTextEdit.h) stores what it returns.
#include <optional>
#include <string>

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

namespace tessaro::editors {

class CTextDlg : public wxDialog {
public:
    static constexpr int kIdCount = 328;
    static constexpr int kIdEdit = 1000;

    // `text`: the stored text (CP932, CR LF line breaks).
    CTextDlg(wxWindow* parent, const std::string& text);

    // After OK: the edited text as the document stores it.
    std::string Text;

    wxTextCtrl* Edit() const { return edit_; }
    wxStaticText* CountLabel() const { return count_; }

private:
    void UpdateCount();
    void OnOk();

    wxTextCtrl* edit_ = nullptr;
    wxStaticText* count_ = nullptr;
};

// Runs the dialog modally on `text`; the edited text, or nothing when cancelled.
std::optional<std::string> RunTextDialog(wxWindow* parent, const std::string& text);

}  // namespace tessaro::editors
