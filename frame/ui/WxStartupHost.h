#pragma once
// Start-up's window side in the program: the screen, the default printer, the main window
// and its ribbon. The application object drives it (CZ90417App::InitInstance).
#include <optional>
#include <string>

#include "app/CZ90417App.h"

namespace tessaro::frame {

class CMainFrame;

class WxStartupHost : public StartupHost {
public:
    // `screenDepth` replaces the display's own depth (tests).
    explicit WxStartupHost(std::optional<int> screenDepth = std::nullopt) : depthOverride_(screenDepth) {}

    int ScreenDepth() override;
    std::optional<std::string> DefaultPrinter() override;
    bool CreateMainFrame() override;
    bool NewDocument() override;
    bool OpenDocument(const std::string& path) override;
    std::string DocumentsFolder() override;
    void ShowMainWindow() override;
    bool CheckRibbonCategories() override;
    bool ActivateRibbonCategory(const std::string& savedPrefix) override;
    void SetSearchDictionary(const std::string& name) override;

    // The main window, null before CreateMainFrame or after AbandonFrame.
    CMainFrame* Frame() const { return frame_; }
    // After a failed start-up: the main window goes without a word.
    void AbandonFrame();

private:
    std::optional<int> depthOverride_;
    CMainFrame* frame_ = nullptr;
};

// Registers the image handlers the windows need (the clipboard's PNG); once is enough.
void RegisterImageHandlers();

// The default printer as CUPS names it for this user: $LPDEST or $PRINTER, then the user's and
// the system's lpoptions files. nullopt when none is named.
std::optional<std::string> FindDefaultPrinter();

}  // namespace tessaro::frame
