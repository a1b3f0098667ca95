/*
 * Edits the environment settings in a modal dialog. The constructor turns the settings into a form
 * and fills the controls from it; OK reads the controls back into a form, converts that into
 * settings and ends the dialog. RunEnvironmentSettings loads the values beforehand and stores them
 * only after OK, so the dialog itself never writes to the profile.
 */
#include "frame/ui/KansetDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "app/CZ90417App.h"
#include "platform/Profile.h"

namespace tessaro::frame {
namespace {

wxString U(const char* s) { return wxString::FromUTF8(s); }

enum : int {
    kIdFirstOpen = 1001,
    kIdSpin = 1003,
    kIdSpeed0 = 1004,
    kIdCount = 1007,
    kIdAnime = 1012,
    kIdBackup = 1013,
    kIdGuide = 1014,
};
// Listed one by one because the ids are not consecutive: 1007 belongs to the count field. The
// position in this table is the form's speed value, from fast at 0 to slow at the end.
const int kSpeedIds[kAnimeSpeedCount] = {1004, 1005, 1006, 1008, 1009};

}  // namespace

CKansetDlg::CKansetDlg(wxWindow* parent, const EnvironmentSettings& settings)
    : wxDialog(parent, 312, U("システムの環境設定")), settings_(settings) {
    const EnvironmentForm form = FormFromSettings(settings);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    body->Add(rows, 1, wxALL, 10);

    firstOpen_ = new wxCheckBox(this, kIdFirstOpen, U("1 起動時に前回のドキュメントを開く(&L)"));
    firstOpen_->SetToolTip(U("チェックがあるときは\n最後に編集していたドキュメントを\nこのソフトの起動時にセットして表示します"));
    rows->Add(firstOpen_, 0, wxBOTTOM, 6);

    auto* animeRow = new wxBoxSizer(wxHORIZONTAL);
    anime_ = new wxCheckBox(this, kIdAnime, U("2 オブジェクト上にマウスカーソルが乗ったとき、アニメを表示する(&A)"));
    anime_->SetToolTip(U("チェックがあるときは\nオブジェクト上であることを明示します\n※ すでに選択されているときは、表示されません"));
    animeRow->Add(anime_, 0, wxALIGN_CENTER_VERTICAL);
    animeRow->Add(new wxStaticText(this, wxID_ANY, U("[切替え:F10]")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
    rows->Add(animeRow, 0, wxBOTTOM, 4);

    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(new wxStaticText(this, wxID_ANY, U("表示するアニメの個数：")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 20);
    // The validator keeps anything but digits from being typed; it does not check the range.
    count_ = new wxTextCtrl(this, kIdCount, U(form.countText.c_str()), wxDefaultPosition, wxSize(50, -1), wxTE_CENTRE,
                            wxTextValidator(wxFILTER_DIGITS));
    countRow->Add(count_, 0, wxALIGN_CENTER_VERTICAL);
    spin_ = new wxSpinButton(this, kIdSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    // The range goes in before the value, since the control holds its value within the range it
    // has at that moment.
    spin_->SetRange(kAnimeCountMin, kAnimeCountMax);
    spin_->SetValue(ParseAnimeCount(form.countText));
    countRow->Add(spin_, 0, wxALIGN_CENTER_VERTICAL);
    countRow->Add(new wxStaticText(this, 1050, U("(1 - 10個)")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
    rows->Add(countRow, 0, wxBOTTOM, 4);
    // ChangeValue sends no text event, unlike SetValue, so the arrows do not set off the text
    // handler below.
    spin_->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { count_->ChangeValue(wxString::Format("%d", e.GetPosition())); });
    // A typed number moves the arrows' position only when it is in range. Otherwise the spin keeps
    // its last value while the field keeps the text, so the two can differ; ReadForm takes the
    // text.
    count_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const int v = ParseAnimeCount(count_->GetValue().utf8_string());
        if (v >= kAnimeCountMin && v <= kAnimeCountMax) spin_->SetValue(v);
    });

    auto* speedRow = new wxBoxSizer(wxHORIZONTAL);
    speedRow->Add(new wxStaticText(this, wxID_ANY, U("アニメ表示速度：")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 20);
    for (int i = 0; i < kAnimeSpeedCount; ++i) {
        const char* label = i == 0 ? "速い" : (i == kAnimeSpeedCount - 1 ? "遅い" : "");
        // wxRB_GROUP on the first button alone joins the five into one group, in which choosing
        // one clears the others. Only the two ends have a label.
        speed_[static_cast<size_t>(i)] =
            new wxRadioButton(this, kSpeedIds[i], U(label), wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        speedRow->Add(speed_[static_cast<size_t>(i)], 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    }
    // form.speed is used as an index unchecked, so it must lie from 0 to kAnimeSpeedCount - 1.
    speed_[static_cast<size_t>(form.speed)]->SetValue(true);
    rows->Add(speedRow, 0, wxBOTTOM, 6);

    backup_ = new wxCheckBox(this, kIdBackup, U("3 上書き保存時、バックアップファイルを作成する(&B)"));
    backup_->SetToolTip(U("チェックがあるときは\nドキュメントを上書き保存時、同じ場所に\nファイル名に(back)を付けて直前のドキュメントを保存します"));
    rows->Add(backup_, 0, wxBOTTOM, 6);

    auto* guideRow = new wxBoxSizer(wxHORIZONTAL);
    guide_ = new wxCheckBox(this, kIdGuide, U("4 ステータスバーに操作ガイドを表示する(&G)"));
    guide_->SetToolTip(U("チェックがあるときは\n最下段にあるステータスバーの左側に操作ガイドを表示します"));
    guideRow->Add(guide_, 0, wxALIGN_CENTER_VERTICAL);
    guideRow->Add(new wxStaticText(this, wxID_ANY, U("[切替え:F2]")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 6);
    rows->Add(guideRow, 0);

    firstOpen_->SetValue(form.firstOpen);
    anime_->SetValue(form.anime);
    backup_->SetValue(form.backup);
    guide_->SetValue(form.guide);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, U("保存して終了(&S)"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("閉じる(&C)")), 0, wxEXPAND);
    body->Add(buttons, 0, wxTOP | wxRIGHT, 10);
    // OnOk does not skip the event, so the dialog's own OK handling, with its validation, does not
    // run. Cancel is left to wxDialog.
    Bind(wxEVT_BUTTON, &CKansetDlg::OnOk, this, wxID_OK);

    SetSizerAndFit(body);
    CentreOnParent();
}

// Collects the raw input without judging it: the count stays text, and its conversion is left to
// SettingsFromForm. Should no speed button be set, the speed is 0.
EnvironmentForm CKansetDlg::ReadForm() const {
    EnvironmentForm form;
    form.firstOpen = firstOpen_->GetValue();
    form.anime = anime_->GetValue();
    form.countText = count_->GetValue().utf8_string();
    form.speed = 0;
    for (int i = 0; i < kAnimeSpeedCount; ++i) {
        if (speed_[static_cast<size_t>(i)]->GetValue()) {
            form.speed = i;
            break;
        }
    }
    form.backup = backup_->GetValue();
    form.guide = guide_->GetValue();
    return form;
}

// The only place where settings_ changes; before OK and after Cancel, Settings returns what the
// constructor was given. EndModal requires that the dialog was opened with ShowModal.
void CKansetDlg::OnOk(wxCommandEvent&) {
    settings_ = SettingsFromForm(ReadForm());
    EndModal(wxID_OK);
}

// The dialog works on its own copy, so returning early here is enough to discard the input.
void RunEnvironmentSettings(wxWindow* parent) {
    CKansetDlg dlg(parent, LoadEnvironmentSettings(theApp, AppProfile()));
    if (dlg.ShowModal() != wxID_OK) return;
    StoreEnvironmentSettings(dlg.Settings(), theApp, AppProfile());
}

}  // namespace tessaro::frame
