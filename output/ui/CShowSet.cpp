/*
 * Lets the user edit the slideshow settings in a modal dialog and hands back the edited copy, or
 * nothing when the dialog is cancelled. The form object form_ holds the values and decides what is
 * enabled, how the message is counted and whether the input is accepted; the dialog only moves
 * values between it and the controls. ToControls fills the controls from the form once at the
 * start, and FromControls reads them back when a group's check box is clicked and on OK. Code that
 * asks the form about the current state must therefore run FromControls first.
 */
#include "output/ui/CShowSet.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

#include "platform/Messages.h"
#include "show/ShowEngine.h"

namespace tessaro {
namespace {

// The labels are UTF-8 literals. Converting them explicitly keeps the Japanese text independent of
// the locale's narrow encoding.
wxString U(const char* s) { return wxString::FromUTF8(s); }

// Control ids of the dialog.
enum : int {
    // Some ids are needed after construction: the test buttons have no member and are found and
    // bound by id. The two time pickers take theirs from show::kCtlBellTime and
    // show::kCtlNoticeTime instead of this list.
    kIdSeconds = 1000,
    kIdBellTest = 1001,
    kIdMenuAlways = 1004,
    kIdMenuTimed = 1005,
    kIdThanks = 1006,
    kIdEnglish = 1007,
    kIdCustom = 1008,
    kIdMessage = 1009,
    kIdBellSound = 1010,
    kIdNoticeTest = 1011,
    kIdBellBoth = 1015,
    kIdNoticeSound = 1017,
    kIdNoticeScreen = 1018,
    kIdNoticeBoth = 1019,
    kIdBellScreen = 1049,
    kIdRepeat = 1051,
    kIdMenuOn = 1053,
    kIdMessageOn = 1054,
    kIdNoMagnify = 1055,
    kIdBellOn = 1056,
    kIdShowTimer = 1057,
    kIdAutoSwitch = 1058,
    kIdNoticeOn = 1059,
    kIdCounter = 328,
};

// The picker takes hours 0 to 23 only, so the hour wraps: 24:00:00 is shown as 00:00:00 and 25 as
// 1. Minutes and seconds are passed on unchanged and must already be in range.
void SetTime(wxTimePickerCtrl* picker, const show::TimeOfDay& t) {
    picker->SetTime(t.hours % 24, t.minutes, t.seconds);
}

// Reads back what the picker shows, so an hour that SetTime wrapped comes back wrapped: 24 returns
// as 0.
show::TimeOfDay GetTime(const wxTimePickerCtrl* picker) {
    int h = 0, m = 0, s = 0;
    picker->GetTime(&h, &m, &s);
    return show::TimeOfDay{h, m, s};
}

}  // namespace

// The order matters: ToControls and ApplyEnabling use the control pointers that Build creates.
CShowSet::CShowSet(wxWindow* parent, const show::ShowSettings& settings)
    : wxDialog(parent, wxID_ANY, U("スライドショーの設定"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      form_(settings) {
    Build();
    ToControls();
    ApplyEnabling();
}

// Creates the controls, lays them out, and binds the handlers last. No stored setting is applied
// here; the initial texts only serve until ToControls runs.
void CShowSet::Build() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    const int gap = 4;
    const int kIndent = 24;

    // 1 to 3: general settings.
    auto* general = new wxStaticBoxSizer(wxVERTICAL, this, U("全般設定"));
    wxWindow* g = general->GetStaticBox();
    menuOn_ = new wxCheckBox(g, kIdMenuOn, U("1 開始時にメニューを表示する(&M)"));
    // wxRB_GROUP starts a new radio group that lasts until the next button with that flag. The
    // menu and message radios share one parent, so without the flag on thanks_ all five would
    // exclude each other.
    menuAlways_ = new wxRadioButton(g, kIdMenuAlways, U("常に表示する(&A)"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    menuTimed_ = new wxRadioButton(g, kIdMenuTimed, U("次に設定した時間表示する(&W)"));
    seconds_ = new wxSpinCtrl(g, kIdSeconds, "2", wxDefaultPosition, wxSize(120, -1), wxSP_ARROW_KEYS, 2, 10, 2);
    auto* secondsRow = new wxBoxSizer(wxHORIZONTAL);
    secondsRow->Add(menuTimed_, 0, wxALIGN_CENTER_VERTICAL);
    secondsRow->Add(seconds_, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    secondsRow->Add(new wxStaticText(g, wxID_ANY, U("( 2～10秒 )")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
    general->Add(menuOn_, 0, wxALL, gap);
    auto* menuOptions = new wxBoxSizer(wxVERTICAL);
    menuOptions->Add(menuAlways_, 0, wxBOTTOM, 2);
    menuOptions->Add(secondsRow, 0);
    general->Add(menuOptions, 0, wxLEFT, kIndent);

    messageOn_ = new wxCheckBox(g, kIdMessageOn, U("2 終了時にメッセージを表示する(&Z)"));
    thanks_ = new wxRadioButton(g, kIdThanks, U("ご静聴ありがとうございました。(&J)"), wxDefaultPosition, wxDefaultSize,
                                wxRB_GROUP);
    english_ = new wxRadioButton(g, kIdEnglish, U("Thank you very much for kind attention.(&E)"));
    custom_ = new wxRadioButton(g, kIdCustom, U("次に設定するテキストを表示する(&T)"));
    message_ = new wxTextCtrl(g, kIdMessage, wxEmptyString, wxDefaultPosition, wxSize(440, 64), wxTE_MULTILINE);
    // Made as wide as its widest text, so the dialog leaves room for it.
    counter_ = new wxStaticText(g, kIdCounter, U("[96 / 96]"));
    general->Add(messageOn_, 0, wxALL, gap);
    auto* messageOptions = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* w : std::initializer_list<wxWindow*>{thanks_, english_, custom_}) messageOptions->Add(w, 0, wxBOTTOM, 2);
    messageOptions->Add(message_, 0, wxEXPAND);
    messageOptions->Add(counter_, 0, wxTOP | wxALIGN_RIGHT, 2);
    general->Add(messageOptions, 0, wxLEFT | wxRIGHT | wxEXPAND, kIndent);
    noMagnify_ = new wxCheckBox(g, kIdNoMagnify, U("3 モニタよりスライドが小さいときは拡大しない(&Q)"));
    general->Add(noMagnify_, 0, wxALL, gap);
    general->Add(new wxStaticText(g, wxID_ANY, U("※ 上下左右に黒い余白が生じますが画質は落ちません。")), 0,
                 wxLEFT | wxBOTTOM, kIndent);
    top->Add(general, 0, wxALL | wxEXPAND, 8);

    // 4 to 7: the automatic rehearsal.
    auto* rehearsal = new wxStaticBoxSizer(wxVERTICAL, this, U("リハーサル(自動切替え)中の設定"));
    wxWindow* r = rehearsal->GetStaticBox();
    // Builds one notification group: check box, three radios, time picker and test button. The
    // created controls are returned through the reference parameters into the members. The
    // position of a radio is its meaning: index 0, 1, 2 stands for choice 1, 2, 3 in ToControls
    // and FromControls, so ids and texts must be given in that order.
    auto timeGroup = [&](int checkId, const char* checkText, const int (&ids)[3], const char* const (&texts)[3],
                         const char* label, int pickerId, int testId, const char* testText, wxCheckBox*& check,
                         wxRadioButton* (&radios)[3], wxTimePickerCtrl*& picker) {
        check = new wxCheckBox(r, checkId, U(checkText));
        rehearsal->Add(check, 0, wxALL, gap);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (int i = 0; i < 3; ++i) {
            // Only the first radio opens a group, which keeps the bell's three apart from the
            // notice's three under the same parent.
            radios[i] = new wxRadioButton(r, ids[i], U(texts[i]), wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            row->Add(radios[i], 0, wxRIGHT, 8);
        }
        rehearsal->Add(row, 0, wxLEFT, kIndent);
        auto* timeRow = new wxBoxSizer(wxHORIZONTAL);
        timeRow->Add(new wxStaticText(r, wxID_ANY, U(label)), 0, wxALIGN_CENTER_VERTICAL);
        picker = new wxTimePickerCtrl(r, pickerId);
        timeRow->Add(picker, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, gap);
        timeRow->Add(new wxButton(r, testId, U(testText)), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 12);
        rehearsal->AddSpacer(gap);
        rehearsal->Add(timeRow, 0, wxLEFT, kIndent);
    };
    timeGroup(kIdBellOn, "4 予鈴を鳴らす。または表示する(&B)", {kIdBellSound, kIdBellScreen, kIdBellBoth},
              {"音で知らせる(&Q)", "画面に表示する(&G)", "音と画面表示で知らせる(&F)"}, "予鈴時間：", show::kCtlBellTime,
              kIdBellTest, "テスト(&D)", bellOn_, bell_, bellTime_);
    timeGroup(kIdNoticeOn, "5 発表時間終了を通知する(&X)", {kIdNoticeSound, kIdNoticeScreen, kIdNoticeBoth},
              {"音で知らせる(&R)", "画面に表示する(&H)", "音と画面表示で知らせる(&K)"}, "終了時間：",
              show::kCtlNoticeTime, kIdNoticeTest, "テスト(&V)", noticeOn_, notice_, noticeTime_);
    showTimer_ = new wxCheckBox(r, kIdShowTimer, U("6 時間を表示する(&U)"));
    repeat_ = new wxCheckBox(r, kIdRepeat, U("7 連続に繰り返す(&L)"));
    rehearsal->Add(showTimer_, 0, wxALL, gap);
    rehearsal->Add(repeat_, 0, wxALL, gap);
    top->Add(rehearsal, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);

    // 8: the portable show.
    auto* portable = new wxStaticBoxSizer(wxVERTICAL, this, U("トラベロスライドショーの設定"));
    wxWindow* p = portable->GetStaticBox();
    autoSwitch_ = new wxCheckBox(p, kIdAutoSwitch, U("8 スライドの自動切替えをする(&B)"));
    portable->Add(autoSwitch_, 0, wxALL, gap);
    portable->Add(new wxStaticText(p, wxID_ANY, U("※ 展示会場での自動プレゼンなどの時にチェックしてください。")), 0,
                  wxLEFT, kIndent);
    portable->Add(new wxStaticText(p, wxID_ANY, U("この他に 4～6 以外の設定が適用されます。")), 0, wxLEFT | wxBOTTOM,
                  kIndent);
    top->Add(portable, 0, wxALL | wxEXPAND, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, U("保存して終了(&S)")), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("中止(&C)")), 0);
    top->Add(buttons, 0, wxALL | wxEXPAND, 8);
    // The fit must come while the counter still has its widest text, and before centring, which
    // depends on the final size.
    SetSizerAndFit(top);
    CentreOnParent();

    // Each check box enables its group again when clicked.
    for (wxCheckBox* c : {menuOn_, messageOn_, bellOn_, noticeOn_})
        c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            // The form answers the enabling questions, so it has to learn the new check state
            // first. This also stores whatever else has been entered so far.
            FromControls();
            ApplyEnabling();
        });
    message_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnMessageEdited(); });
    // Entering the field runs the same update as typing, so the counter and the custom radio
    // follow the form before a key is pressed. Skip lets the toolkit finish its own focus
    // handling.
    message_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        OnMessageEdited();
        e.Skip();
    });
    seconds_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        // The raw text is passed, not the spin control's number, so the form sees exactly what was
        // typed. The text it returns replaces the entry.
        seconds_->SetValue(wxString::FromUTF8(form_.SecondsEditLeft(seconds_->GetTextValue().utf8_string())));
        e.Skip();
    });
    // The test buttons play their sound directly, whichever of the three radios is selected.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { sound_.Play(show::kSoundBell); }, kIdBellTest);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { sound_.Play(show::kSoundNotice); }, kIdNoticeTest);
    // Handling wxID_OK here without skipping replaces the dialog's default, which would close it
    // unconditionally. Cancel keeps the default handling and leaves result_ alone.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

// Setting values from code sends no check box events, so the enabling does not follow by itself;
// the constructor applies it afterwards.
void CShowSet::ToControls() {
    menuOn_->SetValue(form_.menuOn);
    (form_.menuAlways ? menuAlways_ : menuTimed_)->SetValue(true);
    seconds_->SetValue(form_.menuSeconds);
    messageOn_->SetValue(form_.messageOn);
    switch (form_.messageChoice) {
        case show::MessageChoice::Thanks: thanks_->SetValue(true); break;
        case show::MessageChoice::English: english_->SetValue(true); break;
        case show::MessageChoice::Custom: custom_->SetValue(true); break;
    }
    // While the flag is set, OnMessageEdited returns at once, so text written by the program is
    // not treated as an edit.
    updatingText_ = true;
    message_->ChangeValue(wxString::FromUTF8(form_.customText));
    updatingText_ = false;
    counter_->SetLabel(wxString::FromUTF8(form_.counterText));
    // The new label may differ in width from the old one; the layout aligns it to the right edge
    // again.
    counter_->GetContainingSizer()->Layout();
    noMagnify_->SetValue(form_.noMagnify);
    bellOn_->SetValue(form_.bellOn);
    // The clamp keeps a stored choice inside the array: 2 selects index 1, 0 selects index 0, and
    // 7 selects index 2.
    bell_[std::clamp(form_.bellChoice, 1, 3) - 1]->SetValue(true);
    SetTime(bellTime_, form_.bellTime);
    noticeOn_->SetValue(form_.noticeOn);
    notice_[std::clamp(form_.noticeChoice, 1, 3) - 1]->SetValue(true);
    SetTime(noticeTime_, form_.noticeTime);
    showTimer_->SetValue(form_.showTimer);
    repeat_->SetValue(form_.repeatContinuously);
    autoSwitch_->SetValue(form_.autoSwitch);
}

void CShowSet::FromControls() {
    form_.menuOn = menuOn_->GetValue();
    form_.menuAlways = menuAlways_->GetValue();
    // Called for its effect on the form; the returned text is dropped. This way the typed seconds
    // count even if the field has not lost the focus yet.
    form_.SecondsEditLeft(seconds_->GetTextValue().utf8_string());
    form_.messageOn = messageOn_->GetValue();
    // Custom is the fallback when neither of the first two radios is set.
    form_.messageChoice = thanks_->GetValue()    ? show::MessageChoice::Thanks
                          : english_->GetValue() ? show::MessageChoice::English
                                                 : show::MessageChoice::Custom;
    // Stored whichever message is selected, so the custom text is not lost when another one is
    // chosen.
    form_.customText = message_->GetValue().utf8_string();
    form_.noMagnify = noMagnify_->GetValue();
    form_.bellOn = bellOn_->GetValue();
    // The reverse of the index in ToControls: bell_[1] gives 2. The result is always 1 to 3, even
    // if the stored choice was outside that range.
    form_.bellChoice = bell_[0]->GetValue() ? 1 : bell_[1]->GetValue() ? 2 : 3;
    form_.bellTime = GetTime(bellTime_);
    form_.noticeOn = noticeOn_->GetValue();
    form_.noticeChoice = notice_[0]->GetValue() ? 1 : notice_[1]->GetValue() ? 2 : 3;
    form_.noticeTime = GetTime(noticeTime_);
    form_.showTimer = showTimer_->GetValue();
    form_.repeatContinuously = repeat_->GetValue();
    form_.autoSwitch = autoSwitch_->GetValue();
}

// Works from the form, not from the check boxes. FindWindow searches nested children too, which is
// needed because the test buttons sit inside a static box; its result is used unchecked, so those
// ids must exist.
void CShowSet::ApplyEnabling() {
    for (wxWindow* w : std::initializer_list<wxWindow*>{menuAlways_, menuTimed_, seconds_}) w->Enable(form_.MenuOptionsEnabled());
    for (wxWindow* w : std::initializer_list<wxWindow*>{thanks_, english_, custom_, message_})
        w->Enable(form_.MessageOptionsEnabled());
    for (wxWindow* w : std::initializer_list<wxWindow*>{bell_[0], bell_[1], bell_[2], bellTime_, FindWindow(kIdBellTest)})
        w->Enable(form_.BellOptionsEnabled());
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{notice_[0], notice_[1], notice_[2], noticeTime_, FindWindow(kIdNoticeTest)})
        w->Enable(form_.NoticeOptionsEnabled());
}

// Passes the text to the form, which updates the counter text and may change the message itself.
// Only then is the field rewritten, so ordinary typing leaves the caret where it is.
void CShowSet::OnMessageEdited() {
    if (updatingText_) return;
    const show::ShowSetForm::CounterResult r = form_.UpdateMessageCounter(message_->GetValue().utf8_string());
    if (r.textChanged) {
        updatingText_ = true;
        message_->ChangeValue(wxString::FromUTF8(form_.customText));
        // Replacing the whole text loses the caret position, so it is put at the end for typing to
        // go on.
        message_->SetInsertionPointEnd();
        updatingText_ = false;
    }
    counter_->SetLabel(wxString::FromUTF8(form_.counterText));
    counter_->GetContainingSizer()->Layout();
    if (form_.messageChoice == show::MessageChoice::Custom) custom_->SetValue(true);
    // Shown last, so that the text, counter and radio are already up to date behind the modal
    // message.
    if (r.refused) ShowMessage(30900, this, {}, MB_OK | MB_ICONERROR);
}

// Closes the dialog only if the form accepts the input. Otherwise it shows the form's message,
// moves the focus to the control the form names, if there is one with that id, and leaves the
// dialog open with the entries intact.
void CShowSet::OnOk() {
    FromControls();
    const show::ShowSetForm::AcceptResult r = form_.Accept();
    if (!r.ok) {
        ShowMessage(r.message, this, {}, MB_OK | MB_ICONERROR);
        if (wxWindow* w = FindWindow(r.focus)) w->SetFocus();
        return;
    }
    // Written only on acceptance and before the modal loop ends, because the caller reads it as
    // soon as ShowModal returns.
    result_ = r.settings;
    EndModal(wxID_OK);
}

// An empty result means the user cancelled, and the caller's settings stay as they were. Nothing
// is saved here; storing the returned settings is up to the caller.
std::optional<show::ShowSettings> ChooseShowSettings(wxWindow* parent, const show::ShowSettings& current) {
    CShowSet dlg(parent, current);
    if (dlg.ShowModal() != wxID_OK) return std::nullopt;
    return dlg.Result();
}

}  // namespace tessaro
