// The editor's entry point. The application object and the main frame live in the UI libraries;
// this file only hands control to wxWidgets.
#include <wx/wx.h>

#include <cstring>

namespace {

class TessaroApp : public wxApp {
public:
    bool OnInit() override {
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i].utf8_str(), "--smoke-test") == 0) smoke_ = true;
        }
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Tessaro", wxDefaultPosition, wxSize(1024, 768));
        frame->Show();
        if (smoke_) CallAfter([frame] { frame->Close(true); });
        return true;
    }

private:
    bool smoke_ = false;
};

}  // namespace

wxIMPLEMENT_APP(TessaroApp);
