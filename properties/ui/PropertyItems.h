#pragma once
// The property grid items of the pane that wxWidgets does not have as they are needed: the
// colour item (a palette, "その他..." for the colour dialog and, where the row names one, an
// automatic choice standing for -1), the font item ("face(points)" chosen in the font dialog)
// and the text item with a button. They only show values and hand back what the user chose.
#include <cstdint>
#include <functional>
#include <string>

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

namespace tessaro {

class ColourItemProperty : public wxSystemColourProperty {
public:
    // `automaticLabel` empty: no automatic choice. `color` 0x00BBGGRR, -1 the automatic choice.
    ColourItemProperty(const wxString& label, const wxString& name, const std::string& automaticLabel,
                       std::int32_t color);

    // The colour value of the item's value: -1 for the automatic choice.
    std::int32_t ColorRefValue() const;
    // Shows `color` without telling anyone.
    void ShowColor(std::int32_t color);

    wxColour GetColour(int index) const override;

private:
    bool hasAutomatic_ = false;
};

class FontTextProperty : public wxLongStringProperty {
public:
    FontTextProperty(const wxString& label, const wxString& name, const wxString& value);

protected:
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;
};

// A text shown with a button at its right end; the button runs `press` and changes nothing.
class ButtonTextProperty : public wxLongStringProperty {
public:
    ButtonTextProperty(const wxString& label, const wxString& name, const wxString& value,
                       std::function<void()> press);

protected:
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;

private:
    std::function<void()> press_;
};

}  // namespace tessaro
