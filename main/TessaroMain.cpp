// The editor's entry point: installs the user's settings and the message boxes, runs the
// application object's start-up with the window side, and ends the program in order.
//
//   tessaro [FILE.tqn]       opens the document, or starts with a new one
//   tessaro --smoke-test     shows the main window and closes it again (exit code 0)
#include <wx/wx.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CZ90417App.h"
#include "app/StartupRules.h"
#include "app/ui/WxMessageSink.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"

namespace {

using namespace tessaro;

// In the smoke test nobody is there to press a button: messages go to standard error and get
// the answer that backs out.
class StderrMessageSink : public MessageSink {
public:
    int Show(MessageOwner, const std::string& caption, const std::string& text, unsigned type) override {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return (type & 0x0Fu) == MB_OK ? IDOK : IDCANCEL;
    }
};

class TessaroApp : public wxApp {
public:
    bool OnInit() override {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) args.push_back(argv[i].utf8_string());
        const CommandLine cl = ParseCommandLine(args);

        SetAppName("Tessaro");
        SetVendorName("MorviSoft");
        SetAppDisplayName("Tessaro");
        SetAppProfile(Profile::ForUser());
        if (cl.smokeTest)
            SetMessageSink(&stderrSink_);
        else
            SetMessageSink(&dialogSink_);

        host_ = std::make_unique<frame::WxStartupHost>();
        if (!theApp.InitInstance(*host_, cl.path)) {
            host_->AbandonFrame();
            TempFolder::RemoveProcessFolder();
            SetMessageSink(nullptr);
            return false;
        }
        if (cl.smokeTest) {
            // Let the window be laid out and painted once, then close it as a user would.
            CallAfter([this] {
                if (frame::CMainFrame* frame = host_->Frame()) {
                    frame->Update();
                    frame->Close(true);
                }
            });
        }
        return true;
    }

    int OnExit() override {
        theApp.ExitInstance();
        TempFolder::RemoveProcessFolder();
        SetMessageSink(nullptr);
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<frame::WxStartupHost> host_;
    WxMessageSink dialogSink_;
    StderrMessageSink stderrSink_;
};

}  // namespace

wxIMPLEMENT_APP(TessaroApp);
