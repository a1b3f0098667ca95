#include "output/ui/CMesDlg.h"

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
    // The toolkit centres a modal dialog on its owner when it maps it; the popup belongs at the
    // mouse, so it is put back there once it is on the screen.
    CallAfter([this, r] { Move(r.left, r.top); });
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
