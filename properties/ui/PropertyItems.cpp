#include "properties/ui/PropertyItems.h"

#include <algorithm>
#include <array>

#include <wx/dcbuffer.h>
#include <wx/fontdlg.h>
#include <wx/settings.h>
#include <wx/propgrid/propgrid.h>
#include <wx/valtext.h>

#include "platform/Messages.h"
#include "platform/ShiftJis.h"
#include "properties/CellProperties.h"

namespace tessaro {
namespace {

// "数値は半角の数字で入力してください"
constexpr int kMessageNotANumber = 30940;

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

// ---- numbers ---------------------------------------------------------------------------------

// What a number row takes: digits with an optional sign. Letters are not taken as they are
// typed; a text that got in otherwise (pasted) fails the check without a box of its own, and the
// grid refuses it with the program's message.
class NumberTextValidator : public wxTextValidator {
public:
    NumberTextValidator() : wxTextValidator(wxFILTER_INCLUDE_CHAR_LIST) { SetCharIncludes("0123456789-+"); }
    wxObject* Clone() const override { return new NumberTextValidator(*this); }
    bool Validate(wxWindow*) override {
        auto* text = wxDynamicCast(GetWindow(), wxTextCtrl);
        if (text == nullptr) return true;
        long long v = 0;
        return text->GetValue().Strip(wxString::both).ToLongLong(&v, 10);
    }
};

// The up and down arrows of a number row, drawn to the row's height. (The toolkit's own spin
// button needs more height than a grid row has and complains about the size it is given.) The
// window reaches the right edge of the grid, where the grid keeps it; the arrows stand at its
// left and leave the rest clear for the toolkit's overlay scroll bar, which appears over the
// grid there and would take their clicks.
class SpinArrows : public wxWindow {
public:
    SpinArrows(wxPropertyGrid* grid, const wxPoint& pos, const wxSize& size, int arrowsWidth)
        : wxWindow(grid->GetPanel(), wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
          grid_(grid),
          arrowsWidth_(arrowsWidth) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &SpinArrows::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &SpinArrows::OnPress, this);
        Bind(wxEVT_LEFT_DCLICK, &SpinArrows::OnPress, this);
    }
    // A click steps the value and leaves the typing where it was.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void OnPress(wxMouseEvent& event) {
        if (event.GetX() >= arrowsWidth_) return;
        const bool up = event.GetY() < GetClientSize().y / 2;
        wxSpinEvent spin(up ? wxEVT_SCROLL_LINEUP : wxEVT_SCROLL_LINEDOWN, GetId());
        spin.SetEventObject(this);
        grid_->HandleCustomEditorEvent(spin);
    }
    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(grid_->GetCellBackgroundColour()));
        dc.Clear();
        const wxSize size(std::min(arrowsWidth_, GetClientSize().x), GetClientSize().y);
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        const wxColour line = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
        const wxColour arrow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        dc.SetPen(wxPen(line));
        dc.SetBrush(wxBrush(face));
        dc.DrawRectangle(0, 0, size.x, size.y);
        const int middle = size.y / 2;
        dc.DrawLine(0, middle, size.x, middle);
        dc.SetPen(wxPen(arrow));
        dc.SetBrush(wxBrush(arrow));
        const int half = std::max(1, std::min(size.x / 2 - 3, middle / 2 - 1));
        const int cx = size.x / 2;
        const int upY = middle / 2, downY = middle + (size.y - middle) / 2;
        const wxPoint upArrow[] = {{cx - half, upY + half / 2}, {cx + half, upY + half / 2}, {cx, upY - half / 2 - 1}};
        const wxPoint downArrow[] = {{cx - half, downY - half / 2}, {cx + half, downY - half / 2}, {cx, downY + half / 2 + 1}};
        dc.DrawPolygon(3, upArrow);
        dc.DrawPolygon(3, downArrow);
    }

    wxPropertyGrid* grid_;
    int arrowsWidth_;
};

// The editor of a number row: a text box and the arrows beside it. The arrows and the up and
// down keys step the number shown by one within the row's range.
class NumberSpinEditor : public wxPGTextCtrlEditor {
public:
    static constexpr int kArrowsWidth = 15;
    // Wide enough for an overlay scroll bar under the pointer (its size reads 0 there).
    static constexpr int kOverlayScrollBarWidth = 14;

    wxString GetName() const override { return "TessaroNumberSpin"; }

    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override {
        // Never a size of zero or less for either control, however narrow the value column.
        const int height = std::max(size.y, 1);
        const int scrollBar = std::max(wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid), kOverlayScrollBarWidth);
        const int clearance = std::clamp(scrollBar, 0, size.x / 4);
        const int arrows = std::clamp((size.x - clearance) / 3, 1, kArrowsWidth);
        const int textWidth = std::max(size.x - clearance - arrows - 1, 1);
        wxWindow* text = wxPGTextCtrlEditor::CreateControls(grid, property, pos, wxSize(textWidth, height)).GetPrimary();
        if (text != nullptr) text->SetValidator(NumberTextValidator());
        auto* spin = new SpinArrows(grid, wxPoint(pos.x + textWidth + 1, pos.y), wxSize(arrows + clearance, height), arrows);
        return wxPGWindowList(text, spin);
    }

    bool OnEvent(wxPropertyGrid* grid, wxPGProperty* property, wxWindow* control, wxEvent& event) const override {
        int step = 0;
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_SCROLL_LINEUP) step = 1;
        else if (type == wxEVT_SCROLL_LINEDOWN) step = -1;
        else if (type == wxEVT_KEY_DOWN) {
            const int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
            if (key == WXK_UP) step = 1;
            else if (key == WXK_DOWN) step = -1;
            else if (key == WXK_PAGEUP) step = 10;
            else if (key == WXK_PAGEDOWN) step = -10;
        }
        if (step == 0) return wxPGTextCtrlEditor::OnEvent(grid, property, control, event);
        auto* text = wxDynamicCast(grid->GetEditorControl(), wxTextCtrl);
        if (text == nullptr) return false;
        // From the number in the box (what was typed), else from the stored value.
        long long v = 0;
        if (!text->GetValue().Strip(wxString::both).ToLongLong(&v, 10)) v = property->GetValue().GetLongLong().GetValue();
        v += step;
        const wxVariant min = property->GetAttribute(wxPG_ATTR_MIN);
        const wxVariant max = property->GetAttribute(wxPG_ATTR_MAX);
        if (!max.IsNull()) v = std::min(v, max.GetLongLong().GetValue());
        if (!min.IsNull()) v = std::max(v, min.GetLongLong().GetValue());
        const wxString shown = wxString::Format("%lld", v);
        if (shown == text->GetValue()) return false;
        SetControlStringValue(property, text, shown);
        return true;
    }
};

const wxPGEditor* NumberEditor() {
    static const wxPGEditor* editor = wxPropertyGrid::RegisterEditorClass(new NumberSpinEditor);
    return editor;
}

// The value of a choice row that shows a text of its own instead of an option.
constexpr long kShownTextValue = -100;

}  // namespace

// ---- the grid ---------------------------------------------------------------------------------

PropertyGridCtrl::PropertyGridCtrl(wxWindow* parent, wxWindowID id, const wxSize& size, long style)
    : wxPropertyGrid(parent, id, wxDefaultPosition, size, style) {
    // The program's message instead of the toolkit's box.
    SetValidationFailureBehavior(wxPG_VFB_SHOW_MESSAGE | wxPG_VFB_BEEP);
}

bool PropertyGridCtrl::DoOnValidationFailure(wxPGProperty* property, wxVariant& invalidValue) {
    wxPropertyGrid::DoOnValidationFailure(property, invalidValue);
    // The box shows the stored value again, ready for another try.
    if (wxWindow* editor = GetEditorControl()) property->GetEditorClass()->UpdateControl(property, editor);
    EditorsValueWasNotModified();
    return true;
}

void PropertyGridCtrl::DoShowPropertyError(wxPGProperty*, const wxString&) {
    ShowMessage(kMessageNotANumber, this, {}, MB_OK | MB_ICONERROR);
}

NumberItemProperty::NumberItemProperty(const wxString& label, const wxString& name, long long value, int min, int max)
    : wxIntProperty(label, name, wxLongLong(value)) {
    if (min <= max) {
        SetAttribute(wxPG_ATTR_MIN, static_cast<long>(min));
        SetAttribute(wxPG_ATTR_MAX, static_cast<long>(max));
    }
    SetEditor(NumberEditor());
}

bool NumberItemProperty::ValidateValue(wxVariant&, wxPGValidationInfo&) const {
    // Beyond the spin range is not an error: the write-back keeps the value in range.
    return true;
}

wxValidator* NumberItemProperty::DoGetValidator() const {
    static wxValidator* const validator = new NumberTextValidator;
    return validator;
}

ChoiceItemProperty::ChoiceItemProperty(const wxString& label, const wxString& name, wxPGChoices& choices, int index,
                                       const wxString& shownText)
    : wxEnumProperty(label, name, choices, index >= 0 ? index : 0) {
    ShowChoice(index, shownText);
}

void ChoiceItemProperty::ShowChoice(int index, const wxString& shownText) {
    shownText_ = shownText;
    if (index >= 0 && index < static_cast<int>(GetItemCount())) SetChoiceSelection(index);
    else if (!shownText_.empty()) SetValue(wxVariant(kShownTextValue));
    else SetValueToUnspecified();
}

wxString ChoiceItemProperty::ValueToString(wxVariant& value, int argFlags) const {
    if (value.IsType(wxPG_VARIANT_TYPE_LONG) && value.GetLong() == kShownTextValue) return shownText_;
    return wxEnumProperty::ValueToString(value, argFlags);
}

// ---- colours ----------------------------------------------------------------------------------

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
    : wxLongStringProperty(label, name, value) {
    // Only the button: a typed "(12)" would name no face at all.
    ChangeFlag(wxPG_PROP_NOEDITOR, true);
}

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
    : wxLongStringProperty(label, name, value), press_(std::move(press)) {
    // The text and the link change only through their buttons.
    ChangeFlag(wxPG_PROP_NOEDITOR, true);
}

bool ButtonTextProperty::DisplayEditorDialog(wxPropertyGrid*, wxVariant&) {
    // Later, outside the grid's own handling: the press may rebuild the grid.
    if (press_) press_();
    return false;
}

}  // namespace tessaro
