#pragma once
// The box shown while an image dropped as a web address is downloaded: the address, a bar and
// the bytes received so far, and a cancel button. The download runs on a thread of its own
// (platform/UrlDownload.h); the box only watches it, so the main window keeps painting, and it
// closes by itself when the download ends.
#include <wx/dialog.h>
#include <wx/timer.h>

#include <string>

class wxGauge;
class wxStaticText;

namespace tessaro {

class UrlDownload;

class DownloadProgressBox : public wxDialog {
public:
    DownloadProgressBox(wxWindow* parent, UrlDownload& download, const std::string& address);

    // Runs the box until the download ends (wxID_OK) or the user cancels it (wxID_CANCEL, the
    // download told to stop).
    int Run();

private:
    void OnTimer(wxTimerEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void Cancel();

    UrlDownload& download_;
    wxGauge* gauge_;
    wxStaticText* bytes_;
    wxTimer timer_;
};

}  // namespace tessaro
