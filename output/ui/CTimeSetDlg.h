#pragma once
// The time table of the rehearsal chart: the slide times typed, 20 to a page. It works on a
// copy of the chart's times; only 保存して終了 hands the copy back.
#include <array>
#include <optional>
#include <vector>

#include <wx/dialog.h>

#include "show/SlideTimes.h"

class wxButton;
class wxStaticText;
class wxTimePickerCtrl;

namespace tessaro {

class CTimeSetDlg : public wxDialog {
public:
    CTimeSetDlg(wxWindow* parent, const std::vector<int>& seconds, int page);

    const show::SlideTimeTable& Table() const { return table_; }
    wxTimePickerCtrl* Picker(int row) { return pickers_[static_cast<std::size_t>(row)]; }

    static constexpr int kIdAllLikeFirst = 1003;
    static constexpr int kIdPrevious = 1011;
    static constexpr int kIdNext = 1001;
    static constexpr int kIdFirstPicker = 1027;

private:
    void Refresh();
    void OnPicker(int row);

    show::SlideTimeTable table_;
    std::array<wxTimePickerCtrl*, show::kSlidesPerTimePage> pickers_{};
    std::array<wxStaticText*, show::kSlidesPerTimePage> labels_{};
    wxStaticText* total_ = nullptr;
    wxStaticText* page_ = nullptr;
    wxButton* next_ = nullptr;
    wxButton* previous_ = nullptr;
};

// Runs the table on a copy of `seconds` from `page`: the edited times after OK, nothing after
// cancel.
std::optional<std::vector<int>> RunTimeTable(wxWindow* parent, const std::vector<int>& seconds, int page);

}  // namespace tessaro
