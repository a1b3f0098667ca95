/*
 * Builds a status bar whose fixed-width panes are driven by one table, which gives each pane its
 * starting text, width and tool tip. Callers address panes by table index, and every access is
 * shifted by one because field 0 holds the information text. Text set here is stored by wx and
 * read back from it, both for queries and for custom centred painting.
 */
#include "frame/ui/MainStatusBar.h"

#include <wx/dc.h>

namespace tessaro::frame {

// Row i appears in field i + 1, so ZOOM, row 6, is field 7. The width template is only measured,
// never shown.
const StatusPaneSpec kStatusPaneSpecs[kStatusPaneCount] = {
    {121, "OBJECT", "", "Image 9999", "オブジェクト名 SNO"},
    {311, "POS", "", "9999, 9999", "主選択位置(単位:Pixel)"},
    {312, "SIZE", "", "999×999", "主選択サイズ(単位:Pixel)"},
    {313, "CURSOR", "", "9999, 9999", "カーソル位置(単位:Pixel)"},
    {314, "OBJECT CNT", "0", "9999", "全オブジェクト数"},
    {315, "OBJECT CNT IN PAGE", "0", "9999", "現在の頁内のオブジェクト数"},
    {316, "ZOOM", "100%", " 100% ", "倍率"},
};

CMainStatusBar::CMainStatusBar(wxWindow* parent)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE & ~wxSTB_SHOW_TIPS) {
    int widths[1 + kStatusPaneCount];
    int styles[1 + kStatusPaneCount];
    widths[0] = -1;  // the information text takes what the panes leave
    styles[0] = wxSB_FLAT;
    for (int i = 0; i < kStatusPaneCount; ++i) {
        // Measuring the template instead of the live text keeps the panes from shifting as values
        // change.
        const wxSize extent = GetTextExtent(wxString::FromUTF8(kStatusPaneSpecs[i].widthTemplate));
        widths[FieldOf(i)] = extent.x + 16;
        styles[FieldOf(i)] = wxSB_SUNKEN;
    }
    // The field count must be set first: styles and texts are checked against it.
    SetFieldsCount(1 + kStatusPaneCount, widths);
    SetStatusStyles(1 + kStatusPaneCount, styles);
    for (int i = 0; i < kStatusPaneCount; ++i)
        SetStatusText(wxString::FromUTF8(kStatusPaneSpecs[i].initialText), FieldOf(i));
    Bind(wxEVT_MOTION, &CMainStatusBar::OnMotion, this);
}

void CMainStatusBar::SetPaneText(int pane, const std::string& text) {
    if (pane < 0 || pane >= kStatusPaneCount) return;
    SetStatusText(wxString::FromUTF8(text), FieldOf(pane));
}

void CMainStatusBar::SetInformation(const std::string& text) { SetStatusText(wxString::FromUTF8(text), 0); }

std::string CMainStatusBar::PaneText(int pane) const {
    if (pane < 0 || pane >= kStatusPaneCount) return {};
    return GetStatusText(FieldOf(pane)).utf8_string();
}

std::string CMainStatusBar::Information() const { return GetStatusText(0).utf8_string(); }

std::string CMainStatusBar::PaneLabel(int pane) {
    if (pane < 0 || pane >= kStatusPaneCount) return {};
    return kStatusPaneSpecs[pane].label;
}

void CMainStatusBar::DrawFieldText(wxDC& dc, const wxRect& rc, int i, int textHeight) {
    if (i == 0) {
        wxStatusBar::DrawFieldText(dc, rc, i, textHeight);
        return;
    }
    const wxString text = GetStatusText(i);
    if (text.empty()) return;
    // Text wider than the pane gets a negative offset below, so clipping keeps it off its
    // neighbours.
    wxDCClipper clip(dc, rc);
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, rc.x + (rc.width - extent.x) / 2, rc.y + (rc.height - textHeight) / 2);
}

void CMainStatusBar::OnMotion(wxMouseEvent& event) {
    // Stays -1 over the information text, which has no tip of its own.
    int field = -1;
    for (int i = 1; i < GetFieldsCount(); ++i) {
        wxRect r;
        if (GetFieldRect(i, r) && r.Contains(event.GetPosition())) field = i;
    }
    // Touch the tip only when the field changes, not on every mouse move.
    if (field != toolTipField_) {
        toolTipField_ = field;
        if (field > 0)
            SetToolTip(wxString::FromUTF8(kStatusPaneSpecs[field - 1].toolTip));
        else
            UnsetToolTip();
    }
    event.Skip();
}

}  // namespace tessaro::frame
