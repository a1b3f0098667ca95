#pragma once
// The character dialog of the glyph import ("1文字入力"): the character, its font, bold and
// italic. The last choice comes from and goes to the profile (CharChoice).
#include <wx/dialog.h>

#include "editors/GlyphImport.h"

class wxComboBox;
class wxTextCtrl;
class wxToggleButton;

namespace tessaro::editors {

class CCharDlg : public wxDialog {
public:
    explicit CCharDlg(wxWindow* parent);
    const CharChoice& Choice() const { return choice_; }
    wxTextCtrl* CharacterEdit() const { return character_; }
    wxComboBox* FontCombo() const { return font_; }
    // OK as the button does: false while the character is empty.
    bool Accept();

private:
    CharChoice choice_;
    wxTextCtrl* character_ = nullptr;
    wxComboBox* font_ = nullptr;
    wxToggleButton* bold_ = nullptr;
    wxToggleButton* italic_ = nullptr;
};

}  // namespace tessaro::editors
