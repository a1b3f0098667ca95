#pragma once
// The About box: the product name, the maker and the version history, newest first.
#include <string>

#include <wx/dialog.h>

namespace tessaro {

class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
};

// The version history as the box shows it: messages 30206 down to 30200, each followed by a
// line break.
std::string VersionHistoryText();

}  // namespace tessaro
