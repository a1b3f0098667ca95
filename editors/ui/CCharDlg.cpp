#include "editors/ui/CCharDlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace tessaro::editors {
namespace {
wxString U(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

CCharDlg::CCharDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, U("1文字入力")) {
    auto P = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto S = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    const CharChoice last = LoadCharChoice();
    new wxStaticText(this, wxID_ANY, U("セットする文字："), P(5, 6));
    character_ = new wxTextCtrl(this, 1000, U(last.character), P(60, 4), S(23, 13), wxTE_CENTRE);
    bold_ = new wxToggleButton(this, 1001, U("B"), P(110, 2), S(18, 16));
    bold_->SetToolTip(U("【ボールド】\n太字と普通を切替えます"));
    bold_->SetValue(last.bold);
    italic_ = new wxToggleButton(this, 424, U("I"), P(128, 2), S(18, 16));
    italic_->SetToolTip(U("【イタリック】\n斜めの字体と普通を切替えます"));
    italic_->SetValue(last.italic);
    auto* ok = new wxButton(this, wxID_OK, U("決定(&S)"), P(146, 2), S(50, 16));
    ok->SetToolTip(U("この文字のアウトラインをセットします"));
    new wxStaticText(this, wxID_ANY, U("フォント："), P(5, 24));
    wxArrayString families;
    for (const std::string& f : OutlineFontFamilies()) families.Add(U(f));
    font_ = new wxComboBox(this, 1003, wxEmptyString, P(40, 22), S(155, 14), families);
    // A face that is not installed leaves the list as it is.
    const int found = font_->FindString(U(last.face));
    if (found != wxNOT_FOUND) font_->SetSelection(found);
    else font_->SetValue(U(last.face));
    new wxStaticText(this, wxID_ANY, U("※ 文字の輪郭はすべてブロックになります。\n(例)「0」「A」は 2ブロック、「8」は 3ブロックになります。"),
                     P(5, 40), S(190, 16));
    SetClientSize(P(200, 58).x, P(200, 58).y);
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
    if (!AcceptCharChoice(c, this)) {
        character_->SetFocus();
        return false;
    }
    choice_ = c;
    return true;
}

}  // namespace tessaro::editors
