/*
 * Turns percent reports into a progress dialog that is created only by a report arriving late
 * enough, then updated by that report and the later ones.
 */
#include "app/ui/DocumentProgressBox.h"

#include <algorithm>
#include <string>

#include <wx/app.h>

#include "platform/Messages.h"

namespace tessaro {
namespace {

// Jobs shorter than this show no box at all.
constexpr long kShowAfterMs = 250;

}  // namespace

DocumentProgressBox::~DocumentProgressBox() {
    if (box_) box_->Hide();
}

DocumentProgress DocumentProgressBox::Callback() {
    return [this](int percent) { Report(percent); };
}

void DocumentProgressBox::Report(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (!box_) {
        // The stopwatch runs from construction of this object. A first report of 100 creates
        // nothing, since the box would only flash up.
        if (percent >= 100 || watch_.Time() < kShowAfterMs) return;
        box_ = std::make_unique<wxGenericProgressDialog>(wxString::FromUTF8(std::string(kAppName)), wxString(), 100,
                                                         parent_, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    }
    box_->Update(percent);
}

}  // namespace tessaro
