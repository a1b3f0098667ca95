#pragma once
// The property grid items of the pane that wxWidgets does not have as they are needed: the
// grid itself (its refusals in Japanese), the number item (a spin range, typed values passed on
// unclamped, letters refused), the choice item (it can show a value that is none of its
// options), the colour item (a palette, "その他..." for the colour dialog and, where the row
// names one, an automatic choice standing for -1), the font item ("face(points)" chosen in the
// font dialog) and the text item with a button. They only show values and hand back what the
// user chose.
#include <cstdint>
#include <functional>
#include <string>

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

namespace tessaro {

// The pane's grid: a value the grid cannot take (letters in a number row) is refused with the
// program's own message, never the toolkit's English box, and the stored value stays.
class PropertyGridCtrl : public wxPropertyGrid {
public:
    PropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxSize& size, long style);

protected:
    bool DoOnValidationFailure(wxPGProperty* property, wxVariant& invalidValue) override;
    void DoShowPropertyError(wxPGProperty* property, const wxString& message) override;
};

// A number row: typed or spun. The spin stays within the row's range; a typed value is passed
// on as typed (the write-back clamps it), and only digits and a sign can be typed.
class NumberItemProperty : public wxIntProperty {
public:
    // `min` > `max`: no spin range.
    NumberItemProperty(const wxString& label, const wxString& name, long long value, int min, int max);

    bool ValidateValue(wxVariant& value, wxPGValidationInfo& info) const override;
    wxValidator* DoGetValidator() const override;
};

// A choice row. `shownText` non-empty and no option chosen: the row shows that text (a value
// that is none of the options, such as "グラデーション" beside "グラデーション変更"), and
// choosing any option is a change.
class ChoiceItemProperty : public wxEnumProperty {
public:
    ChoiceItemProperty(const wxString& label, const wxString& name, wxPGChoices& choices, int index,
                       const wxString& shownText);

    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
    // Shows the option `index`, or `shownText` when it is -1, without telling anyone.
    void ShowChoice(int index, const wxString& shownText);

private:
    wxString shownText_;
};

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

// The font row: the value is chosen in the font dialog only, never typed.
class FontTextProperty : public wxLongStringProperty {
public:
    FontTextProperty(const wxString& label, const wxString& name, const wxString& value);

protected:
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;
};

// A text shown with a button at its right end; the button runs `press` and changes nothing.
// The text cannot be typed into.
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
