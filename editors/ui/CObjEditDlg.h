#pragma once
// The shape editor's window ("オブジェクト・エディタ"): buttons, name field, line and point
// settings, palette, the drawing area, the popups and the keys. Everything it does is a call
// on ObjectEditor and EditorCanvas; it repaints afterwards.
//
// Run: construct, fill Editor() (LoadFrom, or the new-shape values), ShowModal; unless the
// result is wxID_CANCEL the caller copies Editor() back (StoreTo).
#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "editors/EditorCanvas.h"
#include "editors/ObjectEditor.h"

class wxButton;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxPanel;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

namespace tessaro::editors {

// Command ids of the editor's buttons, menus and keys.
enum ObjEditCommand : int {
    kEdInsertAfter = 1006, kEdDelete = 1007, kEdInsertBefore = 1009, kEdBlockMenu = 1010,
    kEdUndo = 1013, kEdCheck = 1019, kEdRedo = 1020, kEdChars = 1023,
    kEdAlignH = 1034, kEdAlignV = 1035, kEdStraight = 1036, kEdExpand = 1037, kEdContract = 1038,
    kEdUndoKey = 336, kEdRedoKey = 337, kEdSelectAll = 347,
    kEdFlipH = 415, kEdFlipV = 416, kEdKeyLeft = 451, kEdKeyRight = 452, kEdKeyUp = 453, kEdKeyDown = 454,
    kEdAlignHMenu = 455, kEdAlignVMenu = 456, kEdFront = 558, kEdBack = 560,
    kEdRotate90 = 562, kEdRotate180 = 563, kEdRotate270 = 564, kEdDeleteKey = 572, kEdFit = 573,
    kEdImageSet = 574, kEdTrim = 575, kEdImageLast = 576, kEdBrighten = 577, kEdDarken = 578,
    kEdInvert = 579, kEdTab = 584, kEdBackTab = 585, kEdImageClear = 586,
    kEdPaste = 655, kEdCopy = 656, kEdDeleteBlock = 657, kEdFill1 = 658, kEdFill7 = 664,
    kEdShrink = 665, kEdGrow = 666, kEdNextBlock = 668, kEdPrevBlock = 669, kEdFill0 = 670,
    kEdRatio = 671, kEdGridFront = 705, kEdFitWidth = 706, kEdFitHeight = 707,
    kEdGrowWidth = 708, kEdGrowHeight = 709, kEdShrinkWidth = 710, kEdShrinkHeight = 711,
    kEdCircle = 712, kEdImageCheck = 717,
    kEdSample1 = 32945, kEdSample7 = 32951, kEdGridPause = 32952,
    kEdAddMinimal = 33110, kEdAddSquare = 33111, kEdAddEllipse = 33112, kEdAddFromFile = 33113,
    kEdSaveBlock = 33114,
};

class CObjEditDlg : public wxDialog {
public:
    explicit CObjEditDlg(wxWindow* parent);
    ~CObjEditDlg() override;

    ObjectEditor& Editor() { return editor_; }
    EditorCanvas& Canvas() { return canvas_; }
    wxWindow* CanvasWindow() const;
    wxTextCtrl* NameEdit() const { return name_; }

    int ShowModal() override;
    // Runs one command as its button, menu item or key does.
    void RunCommand(int id);
    // Brings the buttons and labels up to date and repaints the drawing area.
    void RefreshEditor();

private:
    void Build();
    void Opened();
    void OnOk();
    void OnCancel();
    void OnCharHook(wxKeyEvent& event);
    void OnCanvasPaint();
    void OnCanvasMouse(wxMouseEvent& event);
    void OnCanvasSize();
    void ShowPopup(EditorPopup which, const wxPoint& at);
    void ShowBlockMenu();
    void OnTimer(wxTimerEvent& event);
    void SetPicture(const std::string& path, bool remember);
    void ImportCharacter();
    void ScaleByRatio();
    bool ChooseFile(bool save, const char* title, const char* filter, const char* defaultName, std::string& path);

    ObjectEditor editor_;
    EditorCanvas canvas_{editor_};
    ImageSurface rendered_;
    wxPanel* canvasWindow_ = nullptr;
    wxTextCtrl* name_ = nullptr;
    wxStaticText* countLabel_ = nullptr;
    wxStaticText* positionLabel_ = nullptr;
    wxStaticText* blockLabel_ = nullptr;
    wxButton* undo_ = nullptr;
    wxButton* redo_ = nullptr;
    wxButton* check_ = nullptr;
    wxButton* pointButtons_[3] = {};
    wxSpinCtrl* lineWidth_ = nullptr;
    wxSpinCtrl* pointSize_ = nullptr;
    wxColourPickerCtrl* lineColour_ = nullptr;
    wxColourPickerCtrl* palette_[7] = {};
    wxRadioButton* expand_[3] = {};
    wxTimer timer_;
    int previewBlock_ = -1;
    bool imageOnlyTimer_ = false;
};

}  // namespace tessaro::editors
