/*
 * Asks for one character, a font face and the bold and italic styles. The constructor builds the
 * controls and fills them from the last saved choice; the OK button runs Accept, which gathers the
 * controls' values and has them checked. The dialog closes with wxID_OK only if that succeeds, so
 * choice_ then holds an accepted set.
 */
#include "editors/ui/CCharDlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace tessaro::editors {
namespace {
// Names the encoding explicitly, so the Japanese labels do not depend on the system's locale.
wxString U(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

CCharDlg::CCharDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, U("1文字入力")) {
    const CharChoice last = LoadCharChoice();
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    row1->Add(new wxStaticText(this, wxID_ANY, U("セットする文字：")), 0, wxALIGN_CENTER_VERTICAL);
    character_ = new wxTextCtrl(this, 1000, U(last.character), wxDefaultPosition, wxSize(60, -1), wxTE_CENTRE);
    row1->Add(character_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    row1->AddStretchSpacer();
    bold_ = new wxToggleButton(this, 1001, U("B"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    bold_->SetToolTip(U("【ボールド】\n太字と普通を切替えます"));
    bold_->SetValue(last.bold);
    italic_ = new wxToggleButton(this, 424, U("I"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    italic_->SetToolTip(U("【イタリック】\n斜めの字体と普通を切替えます"));
    italic_->SetValue(last.italic);
    auto* ok = new wxButton(this, wxID_OK, U("決定(&S)"));
    ok->SetToolTip(U("この文字のアウトラインをセットします"));
    row1->Add(bold_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    row1->Add(italic_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    row1->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    row2->Add(new wxStaticText(this, wxID_ANY, U("フォント：")), 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString families;
    for (const std::string& f : OutlineFontFamilies()) families.Add(U(f));
    // Without the read-only style the box also takes typed text, so Accept may receive a face that
    // is not in the list.
    font_ = new wxComboBox(this, 1003, wxEmptyString, wxDefaultPosition, wxSize(320, -1), families);
    // A face that is not installed leaves the list as it is (an empty choice is the default
    // face).
    const int found = font_->FindString(U(last.face));
    if (found != wxNOT_FOUND) font_->SetSelection(found);
    row2->Add(font_, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    top->Add(row1, 0, wxEXPAND | wxALL, 6);
    top->Add(row2, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    top->Add(new wxStaticText(this, wxID_ANY, U("※ 文字の輪郭はすべてブロックになります。\n(例)「0」「A」は 2ブロック、「8」は 3ブロックになります。")),
             0, wxALL, 6);
    SetSizerAndFit(top);
    // The event is not skipped, so the standard OK handling of wxDialog does not run and a refused
    // choice keeps the dialog open.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    });
}

bool CCharDlg::Accept() {
    CharChoice c;
    c.character = character_->GetValue().utf8_string();
    c.face = font_->GetValue().utf8_string();
    c.bold = bold_->GetValue();
    c.italic = italic_->GetValue();
    // On refusal choice_ keeps its former value and the focus returns to the character field for
    // another try.
    if (!AcceptCharChoice(c, this)) {
        character_->SetFocus();
        return false;
    }
    choice_ = c;
    return true;
}

}  // namespace tessaro::editors
