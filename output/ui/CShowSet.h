#pragma once
// The slideshow settings dialog: the menu, the end message, the bell and the end notice of the
// automatic rehearsal, repetition, magnification and the portable show's automatic switching.
// Every rule is show::ShowSetForm's; the dialog binds its controls to it.
#include <optional>

#include <wx/dialog.h>

#include "output/SoundPlayer.h"
#include "show/ShowSetForm.h"

class wxCheckBox;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
class wxTimePickerCtrl;

namespace tessaro {

class CShowSet : public wxDialog {
public:
    CShowSet(wxWindow* parent, const show::ShowSettings& settings);

    // The settings OK stored; empty while the dialog was not closed with OK.
    const std::optional<show::ShowSettings>& Result() const { return result_; }

    // Controls by their ids (1000, 1004 ...), for the tests.
    wxWindow* Control(int id) const { return FindWindow(id); }

private:
    void Build();
    void ToControls();
    void FromControls();
    void ApplyEnabling();
    void OnMessageEdited();
    void OnOk();

    show::ShowSetForm form_;
    std::optional<show::ShowSettings> result_;
    SoundPlayer sound_;
    bool updatingText_ = false;

    wxCheckBox* menuOn_ = nullptr;
    wxRadioButton* menuAlways_ = nullptr;
    wxRadioButton* menuTimed_ = nullptr;
    wxSpinCtrl* seconds_ = nullptr;
    wxCheckBox* messageOn_ = nullptr;
    wxRadioButton* thanks_ = nullptr;
    wxRadioButton* english_ = nullptr;
    wxRadioButton* custom_ = nullptr;
    wxTextCtrl* message_ = nullptr;
    wxStaticText* counter_ = nullptr;
    wxCheckBox* noMagnify_ = nullptr;
    wxCheckBox* bellOn_ = nullptr;
    wxRadioButton* bell_[3] = {};
    wxTimePickerCtrl* bellTime_ = nullptr;
    wxCheckBox* noticeOn_ = nullptr;
    wxRadioButton* notice_[3] = {};
    wxTimePickerCtrl* noticeTime_ = nullptr;
    wxCheckBox* showTimer_ = nullptr;
    wxCheckBox* repeat_ = nullptr;
    wxCheckBox* autoSwitch_ = nullptr;
};

// Runs the dialog on `current`: the settings OK stored, nothing on Cancel.
std::optional<show::ShowSettings> ChooseShowSettings(wxWindow* parent, const show::ShowSettings& current);

}  // namespace tessaro
