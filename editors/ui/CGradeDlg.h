#pragma once
// The gradation editor dialog ("グラデーション設定"): the 14 pattern buttons, a large preview,
// the control colours as small cells around it, the click modes of the cells (set colour,
// eyedropper, paste), the rainbow / brighter / darker / reverse buttons, the rotate-with-object
// check box and the ten saved gradations. Every rule is GradationEditor's; the dialog shows its
// state and forwards the clicks.
#include <array>
#include <optional>
#include <string>

#include <wx/dialog.h>

#include "editors/GradationEditor.h"
#include "editors/GradationSlots.h"

class wxBitmapToggleButton;
class wxCheckBox;
class wxPanel;
class wxStaticText;
class wxToggleButton;

namespace tessaro {

// Control ids of the dialog.
enum GradeDlgId : int {
    kGradeReverse = 1001,
    kGradeBrighter = 1003,
    kGradeDarker = 1004,
    kGradeDeleteAll = 1005,
    kGradeModeSet = 1006,
    kGradeModeEyedropper = 1007,
    kGradePreview = 1008,
    kGradeCentreLabel = 1009,
    kGradeModePaste = 1010,
    kGradeRainbow = 1011,
    kGradePickedColor = 1013,
    kGradeRotate = 424,
    kGradePatternFirst = 6000,  // + type
    kGradeCellFirst = 6100,     // + cell
    kGradeSlotFirst = 6200,     // + slot: the slot's picture; a click loads it
    kGradeSaveFirst = 6300,     // + slot
    kGradeDeleteFirst = 6500,   // + slot
};

class CGradeDlg : public wxDialog {
public:
    CGradeDlg(wxWindow* parent, const Gradation& gradation, bool forPage, const std::string& slotFolder);

    GradationEditor& Editor() { return editor_; }
    GradationSlots& Slots() { return slots_; }
    // The size of a slot's picture in pixels.
    wxSize SlotPictureSize() const;

    // What a click does, for the tests and the controls alike.
    void ClickPattern(int type);
    void ClickCell(int cell);
    void ClickSlot(int slot);
    void SaveSlot(int slot);
    void DeleteSlot(int slot);
    void DeleteAllSlots();
    void SetMode(GradationEditor::Mode mode);

private:
    void Build();
    void ShowState();
    void RepaintGradation();
    wxPoint Dlu(int x, int y) const { return ConvertDialogToPixels(wxPoint(x, y)); }
    wxSize DluSize(int w, int h) const { return ConvertDialogToPixels(wxSize(w, h)); }
    void OnOk();

    GradationSlots slots_;
    GradationEditor editor_;
    wxPanel* preview_ = nullptr;
    std::array<wxPanel*, kGradationColorCount> cells_{};
    wxStaticText* centreLabel_ = nullptr;
    std::array<wxBitmapToggleButton*, kGradationPatterns.size()> patterns_{};
    std::array<wxToggleButton*, 3> modes_{};
    wxPanel* picked_ = nullptr;
    wxCheckBox* rotate_ = nullptr;
    std::array<wxPanel*, kGradationSlotCount> slotFaces_{};
};

// Runs the dialog on `gradation`; the applied gradation, or nothing when the user cancelled.
std::optional<Gradation> EditGradationInDialog(wxWindow* parent, const Gradation& gradation, bool forPage,
                                               const std::string& slotFolder);

}  // namespace tessaro
