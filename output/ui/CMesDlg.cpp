#include "output/ui/CMesDlg.h"

#include <gtk/gtk.h>

#include <wx/dcclient.h>
#include <wx/image.h>

namespace tessaro {
namespace {

wxBitmap ToBitmap(const ImageSurface& s) {
    wxImage img(s.Width(), s.Height(), false);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const ColorRef c = s.GetPixel(x, y);
            img.SetRGB(x, y, static_cast<unsigned char>(ColorRefRed(c)), static_cast<unsigned char>(ColorRefGreen(c)),
                       static_cast<unsigned char>(ColorRefBlue(c)));
        }
    return wxBitmap(img);
}

}  // namespace

CMesDlg::CMesDlg(wxWindow* parent, int x, int y, show::HintLook look)
    : popup_(x, y, look), timer_(this, show::kHintTimerId) {
    const PaintRect r = popup_.Rect();
    Create(parent, wxID_ANY, wxEmptyString, wxPoint(r.left, r.top), wxSize(r.Width(), r.Height()),
           wxBORDER_NONE | wxSTAY_ON_TOP);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The popup belongs at the pointer. A window manager centres a dialog over its owner when
    // it maps it (over the whole screen, for the show) and need not honour a move afterwards:
    // the popup is placed as menus are, outside the manager's control, like the player's.
    GtkWidget* widget = GetHandle();
    gtk_widget_realize(widget);
    if (GdkWindow* window = gtk_widget_get_window(widget)) gdk_window_set_override_redirect(window, TRUE);
    if (look.opacity < 1.0) SetTransparent(static_cast<wxByte>(look.opacity * 255.0 + 0.5));
    Bind(wxEVT_PAINT, &CMesDlg::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        timer_.Stop();
        popup_.OnTimer(e.GetId());
        CloseIfDone();
    });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        popup_.OnLeftDown();
        CloseIfDone();
    });
    Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) {
        popup_.OnRightUp();
        CloseIfDone();
    });
}

int CMesDlg::ShowModal() {
    // Exactly where the button was released, even close to the screen's edge.
    const PaintRect r = popup_.Rect();
    SetSize(r.left, r.top, r.Width(), r.Height());
    // Told to the toolkit itself before it maps the window: otherwise it centres a dialog on
    // its owner, and wx sends no move for a place it believes the window already has.
    GtkWindow* window = GTK_WINDOW(GetHandle());
    gtk_window_set_position(window, GTK_WIN_POS_NONE);
    gtk_window_move(window, r.left, r.top);
    timer_.Start(show::kHintTimerMs);
    return wxDialog::ShowModal();
}

void CMesDlg::CloseIfDone() {
    if (popup_.Closed() && IsModal()) EndModal(wxID_OK);
}

void CMesDlg::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const ImageSurface img = popup_.Render();
    if (img.IsValid()) dc.DrawBitmap(ToBitmap(img), 0, 0, false);
}

}  // namespace tessaro
