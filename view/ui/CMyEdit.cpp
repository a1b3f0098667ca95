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
    // The lines of the text decide where the first one goes; the width decides the lines.
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        PlaceText();
        event.Skip();
    });
    if (GtkWidget* view = GetConnectWidget())
        g_signal_connect(view, "size-allocate",
                         G_CALLBACK(+[](GtkWidget*, GdkRectangle*, gpointer self) { static_cast<CMyEdit*>(self)->PlaceText(); }),
                         this);
}

CMyEdit::~CMyEdit() {
    if (GtkWidget* view = GetConnectWidget()) g_signal_handlers_disconnect_by_data(view, this);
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
    placement_ = s.placement;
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
    // A cell's text starts at the control's edge; an object's where its placement puts it.
    if (!s.placement.set) SetMargins(0, 0);
    ApplyStyle(s);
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

int CMyEdit::MinimumWidth() const {
    // The scroll bars' own minimum (less squeezes their parts into negative sizes) and the frame
    // on both sides. Not the text view's: it asks for the width it has, which would keep the
    // control from ever getting narrower.
    int bars = 0;
    if (GtkWidget* widget = GetHandle(); widget != nullptr && GTK_IS_SCROLLED_WINDOW(widget)) {
        for (GtkWidget* bar : {gtk_scrolled_window_get_hscrollbar(GTK_SCROLLED_WINDOW(widget)),
                               gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(widget))}) {
            int least = 0;
            if (bar != nullptr) gtk_widget_get_preferred_width(bar, &least, nullptr);
            bars = std::max(bars, least);
        }
    }
    return bars + 2 * frame_;
}

void CMyEdit::MoveTo(const Rect& client) {
    place_ = client;
    wxRect r = ToWx(client);
    // The frame around the text view and one line of text.
    const int frame = GetSize().y - GetClientSize().y;
    r.height = std::max(r.height, lineHeight_ + std::max(frame, 0) + 2);
    // A narrow text gets an editor as wide as it must be: an object's centred over it, as its
    // text is; a cell's reaching out to the right, its left edge in the cell.
    const int width = std::max(r.width, MinimumWidth());
    widened_ = placement_.set ? (width - r.width) / 2 : 0;
    r.x -= widened_;
    r.width = width;
    // A row lower than the vertical scroll bar's own minimum has no room for the bar: it is not
    // shown (less squeezes its parts into negative sizes), and the text still scrolls with the
    // caret.
    if (GtkWidget* widget = GetHandle(); widget != nullptr && GTK_IS_SCROLLED_WINDOW(widget)) {
        auto* scrolled = GTK_SCROLLED_WINDOW(widget);
        int least = 0;
        if (GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(scrolled)) gtk_widget_get_preferred_height(bar, &least, nullptr);
        GtkPolicyType across = GTK_POLICY_AUTOMATIC, down = GTK_POLICY_AUTOMATIC;
        gtk_scrolled_window_get_policy(scrolled, &across, &down);
        const GtkPolicyType wanted = r.height < least + 2 * frame_ ? GTK_POLICY_EXTERNAL : GTK_POLICY_AUTOMATIC;
        if (down != wanted) gtk_scrolled_window_set_policy(scrolled, across, wanted);
    }
    SetSize(r);
    PlaceText();
}

void CMyEdit::PlaceText() {
    auto* view = GTK_TEXT_VIEW(GetConnectWidget());
    GtkWidget* outer = GetHandle();
    if (view == nullptr || outer == nullptr || !gtk_widget_get_realized(GTK_WIDGET(view))) return;
    // Where the text view lies in the control (the frame around it), in the control's pixels.
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(view), outer, 0, 0, &x, &y)) return;
    frame_ = std::max(x, 0);
    if (!placement_.set) return;
    const int width = gtk_widget_get_allocated_width(GTK_WIDGET(view));
    if (width <= 1) return;

    // The lines as the control wraps them; a final line break starts one more, as on the canvas.
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
    GtkTextIter at;
    gtk_text_buffer_get_start_iter(buffer, &at);
    int lines = 1;
    while (gtk_text_view_forward_display_line(view, &at)) ++lines;
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    if (gtk_text_iter_backward_char(&end) && gtk_text_iter_get_char(&end) == '\n') ++lines;

    // Lines run from placement.left to the placement's right end of the rectangle asked for
    // (control pixels); a text too narrow for a character gets one around its middle.
    int from = widened_ + placement_.left;
    int to = widened_ + (place_.right - place_.left) - placement_.right;
    const int room = std::max(lineHeight_, 8);
    if (to - from < room) {
        from = (from + to) / 2 - room / 2;
        to = from + room;
    }
    from = std::clamp(from, x, x + width);
    to = std::clamp(to, from, x + width);
    const int left = from - x;
    const int right = x + width - to;
    const int top = std::max(placement_.FirstLineTop(lines) - y, 0);
    if (gtk_text_view_get_left_margin(view) != left) gtk_text_view_set_left_margin(view, left);
    if (gtk_text_view_get_right_margin(view) != right) gtk_text_view_set_right_margin(view, right);
    if (gtk_text_view_get_top_margin(view) != top) gtk_text_view_set_top_margin(view, top);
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
