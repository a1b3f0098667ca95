#include "view/ui/CMyEdit.h"

#include <algorithm>
#include <cstdio>

#include <gtk/gtk.h>

#include "platform/FontFaces.h"

namespace tessaro {

namespace {

long StyleFor(int alignH, bool wrap) {
    long style = wxTE_MULTILINE | wxTE_NOHIDESEL | wxBORDER_SIMPLE | wxWANTS_CHARS;
    if (alignH == 1) style |= wxTE_CENTRE;
    if (alignH == 2) style |= wxTE_RIGHT;
    if (!wrap) style |= wxTE_DONTWRAP;
    return style;
}

wxRect ToWx(const Rect& r) {
    return wxRect(r.left, r.top, std::max(r.right - r.left, 1), std::max(r.bottom - r.top, 1));
}

std::string CssColour(ColorRef c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ColorRefRed(c), ColorRefGreen(c), ColorRefBlue(c));
    return buf;
}

// Each family of a Pango list as a quoted CSS name.
std::string CssFamilies(const std::string& list) {
    std::string css;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        std::string family;
        for (std::size_t i = from; i < comma; ++i)
            if (list[i] != '"' && list[i] != '\\') family += list[i];
        const auto first = family.find_first_not_of(' '), last = family.find_last_not_of(' ');
        if (first != std::string::npos) {
            if (!css.empty()) css += ", ";
            css += '"' + family.substr(first, last - first + 1) + '"';
        }
        from = comma + 1;
    }
    return css;
}

int CharacterPixels(const InPlaceEditorSetup& s) { return std::max(-s.font.height, 1); }

}  // namespace

std::string InPlaceEditorStyleSheet(const InPlaceEditorSetup& s) {
    std::string css = "textview, textview text {";
    css += " font-family: " + CssFamilies(FontFamiliesFor(s.font.face)) + ";";
    css += " font-size: " + std::to_string(CharacterPixels(s)) + "px;";
    css += s.font.weight >= 700 ? " font-weight: bold;" : " font-weight: normal;";
    css += s.font.italic ? " font-style: italic;" : " font-style: normal;";
    if (s.textColor != kColorRefNone) css += " color: " + CssColour(s.textColor) + "; caret-color: " + CssColour(s.textColor) + ";";
    css += " }";
    // A background of none (the page has no colour either) keeps the control's own.
    if (s.background != kColorRefNone) css += " textview text { background-color: " + CssColour(s.background) + "; }";
    return css;
}

CMyEdit::CMyEdit(wxWindow* canvas, const Rect& client, int alignH, bool wrap)
    : wxTextCtrl(canvas, kControlId, wxEmptyString, ToWx(client).GetPosition(), ToWx(client).GetSize(),
                 StyleFor(alignH, wrap)),
      place_(client) {
    Bind(wxEVT_KEY_DOWN, &CMyEdit::OnKeyDown, this);
}

CMyEdit::~CMyEdit() {
    if (style_ != nullptr) g_object_unref(style_);
}

void CMyEdit::ApplyStyle(const InPlaceEditorSetup& s) {
    GtkWidget* view = GetConnectWidget();
    if (view == nullptr) return;
    if (style_ == nullptr) {
        style_ = gtk_css_provider_new();
        // Above the theme and the toolkit's own settings of the control.
        gtk_style_context_add_provider(gtk_widget_get_style_context(view), GTK_STYLE_PROVIDER(style_),
                                       GTK_STYLE_PROVIDER_PRIORITY_USER);
    }
    const std::string css = InPlaceEditorStyleSheet(s);
    gtk_css_provider_load_from_data(style_, css.c_str(), -1, nullptr);

    // One line of the text: the font's ascent and descent, as the text view lays it out.
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, FontFamiliesFor(s.font.face).c_str());
    pango_font_description_set_absolute_size(font, CharacterPixels(s) * PANGO_SCALE);
    pango_font_description_set_weight(font, s.font.weight >= 700 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, s.font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    PangoContext* context = gtk_widget_get_pango_context(view);
    PangoFontMetrics* metrics = pango_context_get_metrics(context, font, pango_language_from_string("ja-jp"));
    lineHeight_ = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    pango_font_description_free(font);
    MoveTo(place_);
}

bool CMyEdit::BeginInPlaceEdit(const InPlaceEditorSetup& s) {
    ApplyStyle(s);
    SetMargins(0, 0);
    ChangeValue(wxString::FromUTF8(s.text));
    Show();

    long at = 0;
    const wxPoint mouse = ScreenToClient(wxGetMousePosition());
    if (GetClientRect().Contains(mouse) && HitTest(mouse, &at) == wxTE_HT_UNKNOWN) at = 0;
    SetInsertionPoint(std::clamp<long>(at, 0, GetLastPosition()));
    SetSelection(GetInsertionPoint(), GetInsertionPoint());
    ShowPosition(GetInsertionPoint());
    SetFocus();
    return true;
}

void CMyEdit::Restyle(const InPlaceEditorSetup& s) { ApplyStyle(s); }

std::string CMyEdit::EditorText() const { return std::string(GetValue().utf8_str()); }

void CMyEdit::MoveTo(const Rect& client) {
    place_ = client;
    wxRect r = ToWx(client);
    // The frame around the text view and one line of text.
    const int frame = GetSize().y - GetClientSize().y;
    r.height = std::max(r.height, lineHeight_ + std::max(frame, 0) + 2);
    SetSize(r);
}

bool CMyEdit::HoldsWindowKeys() {
    if (HasFocus()) return true;
    // While a menu or a dialog has the keys, the toolkit still names the editor as the focus
    // of its window.
    GtkWidget* text = GetConnectWidget();
    GtkWidget* top = text != nullptr ? gtk_widget_get_toplevel(text) : nullptr;
    return top != nullptr && GTK_IS_WINDOW(top) && gtk_window_get_focus(GTK_WINDOW(top)) == text;
}

void CMyEdit::OnKeyDown(wxKeyEvent& event) {
    // While the editor is open the frame's shortcuts must not reach the document: select all
    // selects the editor's text, and undo and redo do nothing (the document's undo waits for
    // the editor to close).
    if (event.GetModifiers() == wxMOD_CONTROL) {
        switch (event.GetKeyCode()) {
            case 'A':
                SelectAll();
                return;
            case 'Z':
            case 'Y':
                return;
            default:
                break;
        }
    }
    event.Skip();
}

}  // namespace tessaro
