#include "editors/ui/CSizeChangeDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editors/ObjectEditor.h"
#include "platform/Profile.h"

namespace tessaro::editors {
namespace {
wxString U(const std::string& s) { return wxString::FromUTF8(s); }
}  // namespace

CSizeChangeDlg::CSizeChangeDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, U("率を指定して拡縮")) {
    auto P = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    auto S = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    new wxStaticText(this, wxID_ANY, U("拡大または縮小する率を指定して「実行」をクリックしてください。"), P(5, 5));
    new wxStaticText(this, wxID_ANY, U("水平方向："), P(5, 22));
    h_ = new wxTextCtrl(this, 1000, U(AppProfile().GetString("Last", "RituH", "")), P(45, 20), S(40, 13), wxTE_CENTRE);
    new wxStaticText(this, wxID_ANY, U("垂直方向："), P(95, 22));
    v_ = new wxTextCtrl(this, 1007, U(AppProfile().GetString("Last", "RituV", "")), P(135, 20), S(40, 13), wxTE_CENTRE);
    new wxStaticText(this, wxID_ANY, U("※ 0.00 < 拡縮率 <10.00"), P(5, 38));
    auto* ok = new wxButton(this, wxID_OK, U("実行(&G)"), P(100, 36), S(40, 15));
    ok->SetToolTip(U("設定内容を適用して終了します"));
    auto* cancel = new wxButton(this, wxID_CANCEL, U("中止(&C)"), P(142, 36), S(40, 15));
    cancel->SetToolTip(U("処理を中止して戻ります"));
    SetClientSize(P(190, 56).x, P(190, 56).y);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    });
}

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
    RatioH = *rh;
    RatioV = *rv;
    // Kept for the next time the dialog opens.
    AppProfile().WriteString("Last", "RituH", h);
    AppProfile().WriteString("Last", "RituV", v);
    return true;
}

}  // namespace tessaro::editors
