/*
 * Watches a running download by polling it from a timer on the window's thread, with no callback
 * from the download itself. Run starts the timer and blocks in ShowModal; each tick either
 * refreshes the bar and text or ends the modal loop with wxID_OK. The button, the Escape key and
 * the close box all meet in Cancel, which ends it with wxID_CANCEL.
 */
#include "view/ui/DownloadProgressBox.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "platform/Messages.h"
#include "platform/UrlDownload.h"
#include "view/clipboard/Drops.h"

namespace tessaro {
namespace {

constexpr int kPollMs = 100;

}  // namespace

DownloadProgressBox::DownloadProgressBox(wxWindow* parent, UrlDownload& download, const std::string& address)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(kAppName.data(), kAppName.size()), wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxCLOSE_BOX),
      download_(download),
      timer_(this) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    body->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("画像をダウンロードしています")), 0,
              wxLEFT | wxRIGHT | wxTOP, 12);
    auto* where = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(address), wxDefaultPosition, wxSize(380, -1),
                                   wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);
    body->Add(where, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    gauge_ = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(380, -1));
    body->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    bytes_ = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(DownloadProgressText(0, 0)));
    body->Add(bytes_, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    auto* cancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8("キャンセル"));
    body->Add(cancel, 0, wxALIGN_RIGHT | wxALL, 12);
    SetSizerAndFit(body);
    CentreOnParent();

    Bind(wxEVT_TIMER, &DownloadProgressBox::OnTimer, this);
    // The button and the Escape key both send wxID_CANCEL to the box.
    Bind(wxEVT_BUTTON, &DownloadProgressBox::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &DownloadProgressBox::OnClose, this);
}

int DownloadProgressBox::Run() {
    timer_.Start(kPollMs);
    // A download that has already finished never shows the box. The timer starts before this line
    // because ShowModal returns only once the box is closed.
    const int result = download_.Finished() ? wxID_OK : ShowModal();
    timer_.Stop();
    return result;
}

void DownloadProgressBox::OnTimer(wxTimerEvent&) {
    if (download_.Finished()) {
        if (IsModal()) EndModal(wxID_OK);
        return;
    }
    const std::uint64_t received = download_.ReceivedBytes();
    const std::uint64_t expected = download_.ExpectedBytes();
    // With an expected size of 0 there is no percentage, so the bar pulses. Otherwise received is
    // capped at expected, which keeps the value within the gauge's 100: 300 of 1200 bytes gives
    // 25.
    if (expected > 0)
        gauge_->SetValue(static_cast<int>(std::min<std::uint64_t>(received, expected) * 100 / expected));
    else
        gauge_->Pulse();
    const wxString text = wxString::FromUTF8(DownloadProgressText(received, expected));
    // Setting the label only when the text differs spares a needless repaint on each tick.
    if (bytes_->GetLabel() != text) bytes_->SetLabel(text);
}

void DownloadProgressBox::Cancel() {
    download_.Cancel();
    // EndModal may be called only while the box is modal.
    if (IsModal()) EndModal(wxID_CANCEL);
}

void DownloadProgressBox::OnCancel(wxCommandEvent&) { Cancel(); }
// The event is not skipped, so closing just ends the modal loop; the box itself belongs to the
// caller.
void DownloadProgressBox::OnClose(wxCloseEvent&) { Cancel(); }

}  // namespace tessaro
