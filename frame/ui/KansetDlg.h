#pragma once
// The environment settings dialog ("システムの環境設定"): shows an EnvironmentForm and reads
// it back on OK; what the values mean and where they go is frame/EnvironmentSettings.
#include <array>

#include <wx/dialog.h>

#include "frame/EnvironmentSettings.h"

class wxCheckBox;
class wxRadioButton;
class wxSpinButton;
class wxTextCtrl;

namespace tessaro::frame {

class CKansetDlg : public wxDialog {
public:
    CKansetDlg(wxWindow* parent, const EnvironmentSettings& settings);

    // The values after OK.
    const EnvironmentSettings& Settings() const { return settings_; }

    // The controls, for the window tests.
    wxCheckBox* FirstOpenBox() const { return firstOpen_; }
    wxCheckBox* AnimeBox() const { return anime_; }
    wxTextCtrl* CountField() const { return count_; }
    wxSpinButton* CountSpin() const { return spin_; }
    wxRadioButton* SpeedButton(int i) const { return speed_[static_cast<size_t>(i)]; }
    wxCheckBox* BackupBox() const { return backup_; }
    wxCheckBox* GuideBox() const { return guide_; }

private:
    EnvironmentForm ReadForm() const;
    void OnOk(wxCommandEvent&);

    EnvironmentSettings settings_;
    wxCheckBox* firstOpen_ = nullptr;
    wxCheckBox* anime_ = nullptr;
    wxTextCtrl* count_ = nullptr;
    wxSpinButton* spin_ = nullptr;
    std::array<wxRadioButton*, kAnimeSpeedCount> speed_{};
    wxCheckBox* backup_ = nullptr;
    wxCheckBox* guide_ = nullptr;
};

// Command 427: fills the dialog from the profile and the application, runs it and stores what
// OK gave. Cancel changes nothing.
void RunEnvironmentSettings(wxWindow* parent);

}  // namespace tessaro::frame
