/*
 * Asks for a horizontal and a vertical scaling ratio, starting from the texts accepted last time,
 * which the profile keeps. The OK button runs Accept, which checks both boxes, sets RatioH and
 * RatioV and stores the texts; the button closes the dialog only when Accept returns true.
 */
#include "editors/ui/CSizeChangeDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editors/ObjectEditor.h"
#include "platform/Profile.h"

namespace tessaro::editors {
namespace {
wxString U(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

CSizeChangeDlg::CSizeChangeDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, U("率を指定して拡縮")) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, U("拡大または縮小する率を指定して「実行」をクリックしてください。")), 0, wxALL, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, U("水平方向：")), 0, wxALIGN_CENTER_VERTICAL);
    // The profile holds the text as typed, not a number, so "1.50" comes back as "1.50".
    h_ = new wxTextCtrl(this, 1000, U(AppProfile().GetString("Last", "RituH", "")), wxDefaultPosition, wxSize(80, -1), wxTE_CENTRE);
    row->Add(h_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    row->Add(new wxStaticText(this, wxID_ANY, U("垂直方向：")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
    v_ = new wxTextCtrl(this, 1007, U(AppProfile().GetString("Last", "RituV", "")), wxDefaultPosition, wxSize(80, -1), wxTE_CENTRE);
    row->Add(v_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    top->Add(row, 0, wxLEFT | wxRIGHT, 6);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, wxID_ANY, U("※ 0.00 < 拡縮率 <10.00")), 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, U("実行(&G)"));
    ok->SetToolTip(U("設定内容を適用して終了します"));
    auto* cancel = new wxButton(this, wxID_CANCEL, U("中止(&C)"));
    cancel->SetToolTip(U("処理を中止して戻ります"));
    bottom->Add(ok, 0, wxLEFT, 4);
    bottom->Add(cancel, 0, wxLEFT, 4);
    top->Add(bottom, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    // The event is not skipped, so wxDialog's own OK handling does not run and a refused ratio
    // leaves the dialog open.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    });
}

// The horizontal box is tested first, and the first refusal ends the check with the focus on the
// box to correct.
bool CSizeChangeDlg::Accept() {
    const std::string h = h_->GetValue().utf8_string(), v = v_->GetValue().utf8_string();
    const auto rh = AcceptRatioText(h, this);
    if (!rh) {
        h_->SetFocus();
        return false;
    }
    const auto rv = AcceptRatioText(v, this);
    if (!rv) {
        v_->SetFocus();
        return false;
    }
    // Members and profile change only after both texts have passed, so a refused vertical ratio
    // leaves the earlier pair whole.
    RatioH = *rh;
    RatioV = *rv;
    // Kept for the next time the dialog opens.
    AppProfile().WriteString("Last", "RituH", h);
    AppProfile().WriteString("Last", "RituV", v);
    return true;
}

}  // namespace tessaro::editors
