/*
 * Lays out the export dialog, fills it from the document header and hands the chosen path to
 * ExportPortableShow. The constructor builds the controls first, because the summary and list
 * fillers write straight into them. Changing the settings refreshes the summary alone, while the
 * slide list is filled once. The dialog ends with wxID_OK only after a successful export, so a
 * failed one leaves it open with the path still in its field.
 */
#include "output/ui/COutDlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "output/PortableShowExport.h"
#include "platform/Profile.h"
#include "view/EditorCore.h"

namespace tessaro {
namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s); }
wxString U(const char* s) { return wxString::FromUTF8(s); }

// The constructors below give these ids to the controls, and Control() finds them by the same
// numbers, so a changed value also breaks callers that pass it as a literal.
enum : int {
    kIdDestination = 1002,
    kIdBrowse = 1003,
    kIdSettings = 1004,
    kIdSlideCount = 1008,
    kIdMenu = 1009,
    kIdProgress = 1018,
    kIdList = 1028,
    kIdRepeat = 332,
    kIdMagnify = 333,
    kIdAutoSwitch = 591,
    kIdEndMessage = 592,
};

struct Column {
    const char* title;
    int width;
    wxListColumnFormat align;
};
constexpr Column kExportListColumns[] = {
    {"No", 30, wxLIST_FORMAT_CENTRE},
    {"自動切替え時間", 140, wxLIST_FORMAT_CENTRE},
    {"延べ時間", 140, wxLIST_FORMAT_CENTRE},
    {"表示パターン", 180, wxLIST_FORMAT_LEFT},
};

}  // namespace

COutDlg::COutDlg(wxWindow* parent, EditorCore& core, OutputWindows& windows, PageRenderer& renderer,
                 std::string playerPath)
    : wxDialog(parent, wxID_ANY, U("トラベロスライドショーファイル作成"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      core_(core), windows_(windows), renderer_(renderer), playerPath_(std::move(playerPath)) {
    // Build comes first: until it has run, the control pointers used by the next three lines are
    // null.
    Build();
    destination_->ChangeValue(U(AppProfile().GetString("Last", "WritePath")));
    ShowSettingsSummary();
    FillSlideList();
}

void COutDlg::Build() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, U("「参照」ボタンをクリックして\n保存するファイルを指定してください。")), 0,
             wxALL, 8);
    auto* where = new wxBoxSizer(wxHORIZONTAL);
    destination_ = new wxTextCtrl(this, kIdDestination, wxEmptyString, wxDefaultPosition, wxSize(420, -1));
    where->Add(destination_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    where->Add(new wxButton(this, kIdBrowse, U("参照(&R)")), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(where, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    // The range of 1 is a placeholder until the first progress call sets the real one.
    progress_ = new wxGauge(this, kIdProgress, 1);
    top->Add(progress_, 0, wxEXPAND | wxALL, 8);

    auto* summary = new wxStaticBoxSizer(wxVERTICAL, this, U("【設定確認】"));
    wxWindow* box = summary->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 4, 12);
    // The order of these rows is the order of values_, and ShowSettingsSummary fills them by
    // position. A row added or moved here needs the same change in its texts array, and values_
    // has room for six.
    const std::pair<const char*, int> rows[] = {
        {"スライド数 : ", kIdSlideCount},       {"メニュー表示時間 : ", kIdMenu},
        {"スライドショーの繰り返し : ", kIdRepeat}, {"モニタよりスライドが小さいとき : ", kIdMagnify},
        {"スライドの自動切替え: ", kIdAutoSwitch},  {"ラストメッセージ : ", kIdEndMessage},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        grid->Add(new wxStaticText(box, wxID_ANY, U(rows[i].first)));
        values_[i] = new wxStaticText(box, rows[i].second, wxEmptyString);
        grid->Add(values_[i]);
    }
    summary->Add(grid, 0, wxALL, 6);
    top->Add(summary, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    list_ = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(500, 220), wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    top->Add(list_, 1, wxEXPAND | wxALL, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdSettings, U("設定変更(&D)")), 0, wxRIGHT, 24);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, U("作成実行(&S)")), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("中止(&C)")));
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); }, kIdBrowse);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeSettings(); }, kIdSettings);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void COutDlg::ShowSettingsSummary() {
    const ShowExportSummary s = SummarizeShowExport(core_.Header());
    // Same order as the rows in Build: values_[0] is the slide count and values_[5] the end
    // message.
    const std::string* texts[] = {&s.slides, &s.menu, &s.repeat, &s.magnify, &s.autoSwitch, &s.endMessage};
    for (std::size_t i = 0; i < std::size(texts); ++i) values_[i]->SetLabel(U(*texts[i]));
    // The new texts can be wider or narrower than the old ones, so the sizers must place the
    // labels again.
    Layout();
}

void COutDlg::FillSlideList() {
    // ClearAll removes the columns as well as the rows, which is why the columns are inserted
    // again each time.
    list_->ClearAll();
    for (std::size_t c = 0; c < std::size(kExportListColumns); ++c)
        list_->InsertColumn(static_cast<long>(c), U(kExportListColumns[c].title), kExportListColumns[c].align,
                            kExportListColumns[c].width);
    long row = 0;
    for (const ShowExportRow& r : ShowExportRows(core_.Header())) {
        // InsertItem creates the row and fills column 0. SetItem can only write to a row that
        // exists, so it has to follow.
        list_->InsertItem(row, U(r.number));
        list_->SetItem(row, 1, U(r.seconds));
        list_->SetItem(row, 2, U(r.total));
        list_->SetItem(row, 3, U(r.transition));
        ++row;
    }
}

void COutDlg::OnBrowse() {
    const std::string offered =
        SuggestShowFileName(destination_->GetValue().utf8_string(), core_.App().Doc().GetPathName());
    // The file dialog takes folder and name apart. "/home/a/show.exe" becomes "/home/a" and
    // "show.exe"; a name without a slash goes in whole, with an empty folder.
    const std::size_t slash = offered.rfind('/');
    wxFileDialog dialog(this, U("保存するファイルを指定"), slash == std::string::npos ? wxString() : U(offered.substr(0, slash)),
                        U(slash == std::string::npos ? offered : offered.substr(slash + 1)),
                        U("実行ファイル(*.exe)|*.exe|すべてのファイル(*.*)|*.*"), wxFD_SAVE);
    if (dialog.ShowModal() == wxID_OK) destination_->ChangeValue(dialog.GetPath());
}

void COutDlg::OnChangeSettings() {
    // The slide list shows times and transitions, which the settings do not change.
    if (EditSlideshowSettings(core_, windows_)) ShowSettingsSummary();
}

void COutDlg::OnOk() {
    // A range of 0 would give the gauge nothing to divide by, so it becomes 1, and the position is
    // held inside the range: position 12 of 10 shows as 10. Update asks for the repaint at once,
    // without waiting for control to return to the event loop.
    auto progress = [this](int position, int range) {
        progress_->SetRange(std::max(range, 1));
        progress_->SetValue(std::clamp(position, 0, std::max(range, 1)));
        progress_->Update();
    };
    // The path is read from the text field at this moment, so one typed by hand counts as much as
    // one chosen with the browse button.
    if (ExportPortableShow(core_.App().Document(), renderer_, playerPath_, destination_->GetValue().utf8_string(),
                           AppProfile(), progress, static_cast<wxWindow*>(this)))
        EndModal(wxID_OK);
}

void RunShowExport(wxWindow* parent, EditorCore& core, OutputWindows& windows) {
    // The dialog keeps references to the core, the windows and the renderer. Running it modally on
    // the stack ends it before this call returns, while they still exist.
    COutDlg dialog(parent, core, windows, core.Canvas().Renderer(), PlayerProgramPath());
    dialog.ShowModal();
}

}  // namespace tessaro
