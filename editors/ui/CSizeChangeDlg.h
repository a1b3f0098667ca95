#pragma once
// "率を指定して拡縮": two scaling ratios, each strictly between 0 and 10.
#include <wx/dialog.h>

class wxTextCtrl;

namespace tessaro::editors {

class CSizeChangeDlg : public wxDialog {
public:
    explicit CSizeChangeDlg(wxWindow* parent);
    float RatioH = 1.0f;
    float RatioV = 1.0f;
    // OK as the button does: false (after 30074) while a ratio is out of range.
    bool Accept();
    wxTextCtrl* HorizontalEdit() const { return h_; }
    wxTextCtrl* VerticalEdit() const { return v_; }

private:
    wxTextCtrl* h_ = nullptr;
    wxTextCtrl* v_ = nullptr;
};

}  // namespace tessaro::editors
