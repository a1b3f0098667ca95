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
#include "editors/ObjectEditorMenus.h"
#include "view/CommandTable.h"

class wxButton;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxPanel;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

namespace tessaro::editors {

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
    // The menus' commands and rules (editors/ObjectEditorMenus.h).
    CommandTable menus_;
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
