/*
 * Maps the application's start-up steps onto wxWidgets and one main window held in frame_.
 * CreateMainFrame has to succeed first: while frame_ is null, the calls that need the window
 * return false or do nothing. SetSearchDictionary reaches its pane through theApp instead. The
 * printer lookup needs no window and stops at the first source that yields a name.
 */
#include "frame/ui/WxStartupHost.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include "app/StartupRules.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"

namespace tessaro::frame {
namespace {

// A file that can't be opened gives nullopt, so a missing lpoptions file counts as one that names
// no printer.
std::optional<std::string> PrinterFromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return DefaultPrinterFromLpoptions(text.str());
}

}  // namespace

std::optional<std::string> FindDefaultPrinter() {
    // LPDEST wins when both are set, and a variable holding empty text counts as unset.
    for (const char* var : {"LPDEST", "PRINTER"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && v[0] != '\0') return std::string(v);
    }
    // A relative HOME is skipped, since it would be resolved against the working directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        if (auto p = PrinterFromFile(std::string(home) + "/.cups/lpoptions")) return p;
    }
    return PrinterFromFile("/etc/cups/lpoptions");
}

int WxStartupHost::ScreenDepth() { return depthOverride_ ? *depthOverride_ : wxDisplayDepth(); }

std::optional<std::string> WxStartupHost::DefaultPrinter() { return FindDefaultPrinter(); }

void RegisterImageHandlers() {
    // The desktop clipboard hands the copied objects' picture to other programs as PNG, which
    // wx encodes through its PNG handler. Pictures the program reads are decoded by its own
    // bounded decoders, not by wx.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
}

bool WxStartupHost::CreateMainFrame() {
    RegisterImageHandlers();
    frame_ = new CMainFrame;
    if (!frame_->CreateFrame()) {
        AbandonFrame();
        return false;
    }
    return true;
}

bool WxStartupHost::NewDocument() { return frame_ && frame_->NewDocumentNow(); }

bool WxStartupHost::OpenDocument(const std::string& path) { return frame_ && frame_->OpenDocumentFile(path); }

// Trailing slashes are cut but a lone root stays: "/home/a//" becomes "/home/a", while "/" is
// kept.
std::string WxStartupHost::DocumentsFolder() {
    std::string folder = wxStandardPaths::Get().GetDocumentsDir().utf8_string();
    if (folder.empty()) folder = wxGetHomeDir().utf8_string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

void WxStartupHost::ShowMainWindow() {
    if (!frame_) return;
    frame_->Show();
    frame_->Update();
}

bool WxStartupHost::CheckRibbonCategories() { return frame_ && frame_->Ribbon()->CheckRibbonCategories(); }

bool WxStartupHost::ActivateRibbonCategory(const std::string& savedPrefix) {
    return frame_ && frame_->Ribbon()->ActivateRibbonCategory(savedPrefix);
}

void WxStartupHost::SetSearchDictionary(const std::string& name) {
    if (theApp.TheSearchPane != nullptr) theApp.TheSearchPane->SetDictionary(name);
}

void WxStartupHost::AbandonFrame() {
    if (!frame_) return;
    // wxWidgets deletes a destroyed frame itself, so there is no delete here; the cleared pointer
    // makes a second call return at once.
    frame_->Destroy();
    frame_ = nullptr;
}

}  // namespace tessaro::frame
