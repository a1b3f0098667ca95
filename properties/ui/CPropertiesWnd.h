#pragma once
// The property pane: a property grid bound to the headless property model
// (properties/PropertyModel.h). The window builds one grid item per row of the model, hands
// every committed value back to the model by the row's name, and shows the model's rows again
// whenever the model built them anew. It never empties the grid inside the grid's own change
// handling: every refill is deferred to after the event.
#include <functional>
#include <map>
#include <string>

#include <wx/eventfilter.h>
#include <wx/panel.h>

#include "app/WindowInterfaces.h"
#include "properties/PropertyModel.h"
#include "view/EditorCore.h"

class wxPropertyGrid;
class wxStaticText;
class wxPropertyGridEvent;
class wxPGProperty;
class wxBitmap;

namespace tessaro {

class CPropertiesWnd : public wxPanel, public PropertyPane, public wxEventFilter {
public:
    CPropertiesWnd(wxWindow* parent, EditorCore& core, wxWindowID id = wxID_ANY);
    ~CPropertiesWnd() override;

    PropertyModel& Model() { return model_; }
    wxPropertyGrid* Grid() const;
    // The grid item of a row, null when the grid does not show it.
    wxPGProperty* Item(const std::string& rowName) const;

    // ---- PropertyPane --------------------------------------------------------------------
    void ShowPropertiesFor(int what) override;
    void CommitPendingEdit() override;

    // The main window shows the pane when it is hidden, and puts the caption on it.
    std::function<void()> ShowPaneRequest;
    std::function<void(const std::string& caption)> CaptionChanged;

    // Shows the model's rows now (normally deferred; for tests).
    void RefillNow();

private:
    static constexpr int kDescriptionMargin = 3;

    // Sees every click of the program before the window clicked: a value typed into the grid
    // is stored first.
    int FilterEvent(wxEvent& event) override;
    void CommitEditorBeforeClickOn(wxWindow* target);
    int DescriptionHeight() const;
    void LayoutPane();
    void ScheduleRefill();
    void Refill();
    bool UpdateValuesInPlace();
    wxPGProperty* MakeItem(const PropertyRow& row);
    void ShowValue(wxPGProperty* item, const PropertyRow& row);
    void ApplyLook();
    void OnChanged(wxPropertyGridEvent& event);
    void ShowDescription(wxPGProperty* item);
    const wxBitmap* Picture(PropertyImageList list, int index);

    EditorCore& core_;
    PropertyModel model_;
    WindowSlot<PropertyPane> slot_;
    wxPropertyGrid* grid_ = nullptr;
    wxPanel* description_ = nullptr;
    wxStaticText* descriptionTitle_ = nullptr;
    wxStaticText* descriptionText_ = nullptr;
    bool refillPending_ = false;
    bool writingBack_ = false;  // a committed value is being written back (OnChanged)
    unsigned shownRevision_ = 0;
    std::string shownLayout_;
    std::map<std::pair<int, int>, wxBitmap> pictures_;
};

// Makes the pane for the main window's docking area.
CPropertiesWnd* CreatePropertiesPane(wxWindow* parent, EditorCore& core, wxWindowID id);

}  // namespace tessaro
