/*
 * Fixes the popup's size once in the constructor from the measured hint text, then draws it into a
 * fresh surface on each Render. The input handlers only set a flag, which nothing here resets, so
 * the owner has to poll Closed() and apply the opacity itself.
 */
#include "show/HintPopup.h"

#include <algorithm>

#include "show/ShowFonts.h"

namespace tessaro::show {
namespace {

// 149 x 14 dialog units at two pixels each, widened when the text needs more room.
constexpr int kDialogWidth = 149 * 2;
constexpr int kDialogHeight = 14 * 2;
constexpr int kTextMargin = 8;

// Measured once on a throwaway surface and cached; the font must stay the one Render uses, or the
// box no longer fits.
int TextWidth() {
    static const int width = [] {
        ImageSurface scratch = ImageSurface::Create(1, 1, PixelFormat::Rgb24);
        Painter p(scratch);
        p.SetFont(ShowFont(11));
        return p.MeasureText(kHintText).width;
    }();
    return width;
}

}  // namespace

HintPopup::HintPopup(int x, int y, HintLook look) : look_(look) {
    // A text 300 pixels wide gives max(298, 316) = 316.
    const int w = std::max(kDialogWidth, TextWidth() + 2 * kTextMargin);
    rect_ = PaintRect{x, y, x + w, y + kDialogHeight};
}

ImageSurface HintPopup::Render() const {
    ImageSurface s = ImageSurface::Create(rect_.Width(), rect_.Height(), PixelFormat::Rgb24);
    if (!s.IsValid()) return s;
    Painter p(s);
    const PaintRect client{0, 0, rect_.Width(), rect_.Height()};
    p.FillRect(client, look_.background);
    p.SetFont(ShowFont(11));
    p.SetTextColor(0x00FFFF);
    p.SetBackgroundMode(BackgroundMode::Transparent);
    p.DrawTextInRect(client, kHintText, kDtCenter | kDtVCenter | kDtSingleLine);
    p.Flush();
    return s;
}

void HintPopup::OnTimer(int id) {
    if (id == kHintTimerId) closed_ = true;
}

}  // namespace tessaro::show
