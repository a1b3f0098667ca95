/*
 * Edits a paged table of slide times through one fixed set of time pickers. The table holds the
 * values for all pages, while the pickers show just the current one. A picker change, a page turn
 * or the fill button alters the table first and then calls Refresh, which rewrites the controls
 * from it. RunTimeTable shows the dialog modally and hands the times back only after OK.
 */
#include "output/ui/CTimeSetDlg.h"

#include <wx/button.h>
#include <wx/dateevt.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timectrl.h>

#include "app/Utility.h"
#include "platform/Messages.h"

namespace tessaro {
namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s); }

}  // namespace

CTimeSetDlg::CTimeSetDlg(wxWindow* parent, const std::vector<int>& seconds, int page)
    : wxDialog(parent, wxID_ANY, U("リハーサル(自動切替えモード)での自動切替え時間セット")), table_(seconds, page) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    total_ = new wxStaticText(this, 1009, wxEmptyString);
    page_ = new wxStaticText(this, 1008, wxEmptyString);
    head->Add(total_, 1, wxALL, 6);
    head->Add(page_, 0, wxALL, 6);
    top->Add(head, 0, wxEXPAND);
    // Ten columns hold five label and picker pairs, so the 20 slides of a page fill four rows,
    // numbered from left to right.
    auto* grid = new wxFlexGridSizer(4, 10, 4, 6);
    for (int k = 0; k < show::kSlidesPerTimePage; ++k) {
        labels_[static_cast<std::size_t>(k)] = new wxStaticText(this, 552 + k, wxEmptyString, wxDefaultPosition,
                                                                 wxSize(28, -1), wxALIGN_RIGHT);
        pickers_[static_cast<std::size_t>(k)] = new wxTimePickerCtrl(this, kIdFirstPicker + k);
        grid->Add(labels_[static_cast<std::size_t>(k)], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(pickers_[static_cast<std::size_t>(k)], 0, wxALIGN_CENTER_VERTICAL);
        pickers_[static_cast<std::size_t>(k)]->Bind(wxEVT_TIME_CHANGED, [this, k](wxDateEvent&) { OnPicker(k); });
    }
    top->Add(grid, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kIdAllLikeFirst, U("すべて 1 と同じ時間にする(&A)")), 0, wxALL, 4);
    buttons->AddStretchSpacer();
    previous_ = new wxButton(this, kIdPrevious, U("前頁(&P)"));
    next_ = new wxButton(this, kIdNext, U("次頁(&N)"));
    buttons->Add(previous_, 0, wxALL, 4);
    buttons->Add(next_, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_OK, U("保存して終了(&S)")), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, U("中止(&C)")), 0, wxALL, 4);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);
    SetSizerAndFit(top);

    // Filling overwrites the times already typed, so any answer but Yes leaves the table as it
    // was.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (ShowMessage(30412, this, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        table_.AllLikeFirst();
        Refresh();
    }, kIdAllLikeFirst);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (table_.PreviousPage()) Refresh(); }, kIdPrevious);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { if (table_.NextPage()) Refresh(); }, kIdNext);
    // The first fill has to wait until the labels, pickers and page buttons exist, because Refresh
    // uses them all without a null check.
    Refresh();
    CentreOnParent();
}

// Hides the window's own Refresh within this class: a call here refills the controls.
void CTimeSetDlg::Refresh() {
    next_->Show(table_.HasNextPage());
    previous_->Show(table_.HasPreviousPage());
    // The total is capped before it is narrowed to int, so a very large sum cannot overflow.
    total_->SetLabel(U("Total-" + FormatSeconds(static_cast<int>(std::min<long long>(table_.Total(), 2000000000)))));
    page_->SetLabel(wxString::Format("(%d/%d)", table_.Page() + 1, table_.PageCount()));
    for (int k = 0; k < show::kSlidesPerTimePage; ++k) {
        // A negative slide marks a row with no slide behind it. Its label is blanked and its
        // picker hidden, and the loop moves on before the number could be used as an index.
        const int slide = table_.SlideOfRow(k);
        auto* picker = pickers_[static_cast<std::size_t>(k)];
        labels_[static_cast<std::size_t>(k)]->SetLabel(slide < 0 ? wxString() : wxString::Format("%d", slide + 1));
        picker->Show(slide >= 0);
        if (slide < 0) continue;
        // A time of day holds less than a day; the picker shows what it can.
        const int s = table_.Seconds()[static_cast<std::size_t>(slide)] % 86400;
        // Splits the seconds into clock fields: 3725 becomes 1:02:05.
        picker->SetTime(s / 3600, (s / 60) % 60, s % 60);
    }
    // Rows and buttons may have appeared or vanished, so the sizers must place them again.
    Layout();
}

// Writes the picker's whole time into the table, then refreshes so that the total follows the
// edit.
void CTimeSetDlg::OnPicker(int row) {
    int h = 0, m = 0, s = 0;
    pickers_[static_cast<std::size_t>(row)]->GetTime(&h, &m, &s);
    table_.SetTime(row, h, m, s);
    Refresh();
}

// The times are copied into the result before the local dialog and its table are destroyed.
std::optional<std::vector<int>> RunTimeTable(wxWindow* parent, const std::vector<int>& seconds, int page) {
    CTimeSetDlg dlg(parent, seconds, page);
    if (dlg.ShowModal() != wxID_OK) return std::nullopt;
    return dlg.Table().Seconds();
}

}  // namespace tessaro
