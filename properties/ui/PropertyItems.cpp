#include "properties/ui/PropertyItems.h"

#include <array>

#include <wx/fontdlg.h>
#include <wx/settings.h>
#include <wx/propgrid/propgrid.h>

#include "platform/ShiftJis.h"
#include "properties/CellProperties.h"

namespace tessaro {
namespace {

wxString U(const char* s) { return wxString::FromUTF8(s); }

struct PaletteEntry {
    const char* name;
    unsigned char r, g, b;
};
// The sixteen colours every colour item offers.
constexpr std::array<PaletteEntry, 16> kPalette = {{
    {"黒", 0, 0, 0},         {"灰色", 128, 128, 128}, {"銀色", 192, 192, 192}, {"白", 255, 255, 255},
    {"赤", 255, 0, 0},       {"栗色", 128, 0, 0},     {"黄", 255, 255, 0},     {"オリーブ", 128, 128, 0},
    {"ライム", 0, 255, 0},   {"緑", 0, 128, 0},       {"水色", 0, 255, 255},   {"青緑", 0, 128, 128},
    {"青", 0, 0, 255},       {"紺", 0, 0, 128},       {"赤紫", 255, 0, 255},   {"紫", 128, 0, 128},
}};
// Choice values: 0 the automatic choice, 1.. the palette, wxPG_COLOUR_CUSTOM "その他...".
constexpr int kAutomaticValue = 0;

wxColour FromColorRef(std::int32_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    return wxColour(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

std::int32_t ToColorRef(const wxColour& c) {
    return static_cast<std::int32_t>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
}

}  // namespace

ColourItemProperty::ColourItemProperty(const wxString& label, const wxString& name, const std::string& automaticLabel,
                                       std::int32_t color)
    : wxSystemColourProperty(label, name, wxColourPropertyValue(wxPG_COLOUR_CUSTOM, *wxWHITE)),
      hasAutomatic_(!automaticLabel.empty()) {
    wxPGChoices choices;
    if (hasAutomatic_) choices.Add(wxString::FromUTF8(automaticLabel), kAutomaticValue);
    for (std::size_t i = 0; i < kPalette.size(); ++i) choices.Add(U(kPalette[i].name), static_cast<int>(i) + 1);
    choices.Add(U("その他..."), wxPG_COLOUR_CUSTOM);
    SetChoices(choices);
    ShowColor(color);
}

wxColour ColourItemProperty::GetColour(int index) const {
    if (index >= 1 && index <= static_cast<int>(kPalette.size())) {
        const PaletteEntry& e = kPalette[static_cast<std::size_t>(index - 1)];
        return wxColour(e.r, e.g, e.b);
    }
    return *wxWHITE;
}

void ColourItemProperty::ShowColor(std::int32_t color) {
    wxColourPropertyValue v;
    if (color == -1) {
        // Without an automatic choice "none" has no entry: nothing is shown as chosen.
        v = hasAutomatic_ ? wxColourPropertyValue(kAutomaticValue, *wxWHITE)
                          : wxColourPropertyValue(wxPG_COLOUR_UNSPECIFIED, wxColour());
    } else {
        const wxColour c = FromColorRef(color);
        v = wxColourPropertyValue(wxPG_COLOUR_CUSTOM, c);
        for (std::size_t i = 0; i < kPalette.size(); ++i)
            if (c == wxColour(kPalette[i].r, kPalette[i].g, kPalette[i].b)) v.m_type = static_cast<int>(i) + 1;
    }
    wxVariant variant;
    variant << v;
    SetValue(variant);
}

std::int32_t ColourItemProperty::ColorRefValue() const {
    wxVariant value = GetValue();
    if (value.IsNull()) return -1;
    const wxColourPropertyValue v = GetVal(&value);
    if (hasAutomatic_ && v.m_type == static_cast<wxUint32>(kAutomaticValue)) return -1;
    return v.m_colour.IsOk() ? ToColorRef(v.m_colour) : -1;
}

FontTextProperty::FontTextProperty(const wxString& label, const wxString& name, const wxString& value)
    : wxLongStringProperty(label, name, value) {}

bool FontTextProperty::DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) {
    wxFontData data;
    const std::string text = value.GetString().utf8_string();
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (const std::optional<std::string> cp932 = sjis::FromUtf8(text)) {
        if (const std::optional<FontChoice> f = ParseFontText(*cp932)) {
            font.SetFaceName(wxString::FromUTF8(sjis::ToUtf8(f->face)));
            font.SetPointSize(f->points);
        }
    }
    data.SetInitialFont(font);
    data.EnableEffects(true);
    wxFontDialog dialog(grid, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    value = chosen.GetFaceName() + wxString::Format("(%d)", chosen.GetPointSize());
    return true;
}

ButtonTextProperty::ButtonTextProperty(const wxString& label, const wxString& name, const wxString& value,
                                       std::function<void()> press)
    : wxLongStringProperty(label, name, value), press_(std::move(press)) {}

bool ButtonTextProperty::DisplayEditorDialog(wxPropertyGrid*, wxVariant&) {
    // Later, outside the grid's own handling: the press may rebuild the grid.
    if (press_) press_();
    return false;
}

}  // namespace tessaro
