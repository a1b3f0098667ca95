#include "app/CZ90417App.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "app/StartupRules.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"

namespace tessaro {

CZ90417App theApp;

namespace {

struct DisplaySetting {
    const char* name;
    int CZ90417App::*member;
    int defaultValue;
};

// In the order they are written back.
constexpr DisplaySetting kDisplaySettings[] = {
    {"PlayAnime", &CZ90417App::PlayAnime, 3},   {"SpeedAnime", &CZ90417App::SpeedAnime, 3},
    {"DspGuide", &CZ90417App::DspGuide, 1},     {"DspLink", &CZ90417App::DspLink, 1},
    {"DspRound", &CZ90417App::DspRound, 1},     {"Lock", &CZ90417App::Lock, 1},
    {"GridFoward", &CZ90417App::GridFoward, 0}, {"IconCol", &CZ90417App::IconCol, 1},
    {"IconOpt", &CZ90417App::IconOpt, 0},       {"ManSize", &CZ90417App::ManSize, 2},
    {"FaceSize", &CZ90417App::FaceSize, 2},     {"HeadSize", &CZ90417App::HeadSize, 2},
};

constexpr const char* kPageClipboardName = "Copy.tmp";
// Held shared by every running editor (see RunningInstances).
constexpr const char* kRunningLockName = "running.lock";

void RemoveFileQuietly(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove(path, ec);  // a file that cannot be removed is left; nothing depends on it
}

}  // namespace

CZ90417App::CZ90417App() = default;

CZ90417App::~CZ90417App() {
    doc_.reset();
    if (document_) {
        ReleaseObjectPictures();
        FreeObjectStrings();
        document_.reset();
    }
    // Another running editor may still paste the page copied last.
    if (instances_.Leave()) RemoveFileQuietly(PageClipboardPath);
}

bool CZ90417App::AllocDocumentArrays() {
    if (document_) {
        // Reset in place: the arrays exist for the whole run, so no caller ever meets a
        // half-allocated document.
        ReleaseObjectPictures();
        FreeObjectStrings();
        document_->ClearRecords();
        return true;
    }
    try {
        document_ = std::make_unique<DocumentData>();
    } catch (const std::bad_alloc&) {
        document_.reset();
        ShowMessage(30001, nullptr, {}, MB_ICONERROR);
        return false;
    }
    return true;
}

DocumentData& CZ90417App::Document() {
    if (!document_) document_ = std::make_unique<DocumentData>();
    return *document_;
}

CZ90417Doc& CZ90417App::Doc() {
    if (!doc_) doc_ = std::make_unique<CZ90417Doc>(Document());
    return *doc_;
}

void CZ90417App::ReleaseObjectPictures() {
    if (document_) document_->ReleaseObjectPictures();
}

void CZ90417App::FreeObjectStrings() {
    if (document_) document_->FreeObjectStrings();
}

void CZ90417App::InitPrinterDefaults(const std::optional<std::string>& defaultPrinter) {
    PrintSettings = tessaro::PrintSettings{};
    // The paper and orientation are the user's even without a default printer: the print
    // dialog asks for a printer (a file is always one) and prints on them.
    Profile& profile = AppProfile();
    PrintSettings.PaperSize = profile.GetInt("Insatu", "PaperSize", 9);
    PrintSettings.Orientation = NormaliseOrientation(profile.GetInt("Insatu", "Orientation", 1));
    if (!defaultPrinter || defaultPrinter->empty()) return;
    PrintSettings.HasPrinter = true;
    PrintSettings.PrinterName = *defaultPrinter;
}

void CZ90417App::ReadDisplaySettings() {
    const Profile& profile = AppProfile();
    for (const auto& s : kDisplaySettings) this->*s.member = profile.GetInt("SYS", s.name, s.defaultValue);
    displaySettingsRead_ = true;
}

void CZ90417App::SaveDisplaySettings() const {
    if (!displaySettingsRead_) return;
    Profile& profile = AppProfile();
    for (const auto& s : kDisplaySettings) profile.WriteInt("SYS", s.name, this->*s.member);
}

bool CZ90417App::InitInstance(StartupHost& host, const std::string& commandLinePath) {
    // The screen must show at least 16 bits per pixel.
    const int depth = host.ScreenDepth();
    if (!IsSupportedScreenDepth(depth)) {
        ShowMessage(30149, nullptr, ScreenDepthPrefix(depth), MB_ICONINFORMATION);
        return false;
    }

    if (!AllocDocumentArrays()) return false;

    InitPrinterDefaults(host.DefaultPrinter());

    // The main window with a new document, or the document named on the command line.
    if (!host.CreateMainFrame()) return false;
    const bool processed = commandLinePath.empty() ? host.NewDocument() : host.OpenDocument(commandLinePath);
    if (!processed) return false;

    DataFolder = host.DocumentsFolder() + "/";

    host.ShowMainWindow();

    if (!host.CheckRibbonCategories()) return false;

    const std::string& temp = TempFolder::ProcessFolder();
    if (temp.empty()) {
        ShowMessage(30002, nullptr, {}, MB_ICONERROR);
        return false;
    }
    // The page clipboard is shared by the user's running editors; one left behind when none
    // was running goes.
    const std::string shared = UserDataFolder::Path();
    PageClipboardPath.clear();
    if (!shared.empty()) {
        PageClipboardPath = shared + "/" + kPageClipboardName;
        if (instances_.Join(shared + "/" + kRunningLockName)) RemoveFileQuietly(PageClipboardPath);
    }

    Profile& profile = AppProfile();
    const std::string category = profile.GetString("Last", "Category", "");
    if (!category.empty()) host.ActivateRibbonCategory(category);

    ReadDisplaySettings();

    if (commandLinePath.empty() && profile.GetInt("SYS", "FirstOpen", 0) == 1) {
        const std::string last = profile.GetString("Recent File List", "File1", "");
        // A last document that cannot be opened any more has shown its message; the new
        // document stays.
        if (!last.empty()) host.OpenDocument(last);
    }

    host.SetSearchDictionary(profile.GetString("Search", "RepDic", ""));
    return true;
}

void CZ90417App::ExitInstance() {
    Profile& profile = AppProfile();
    if (!ActiveCategoryName.empty()) {
        const auto cp932 = sjis::FromUtf8(ActiveCategoryName);
        if (cp932) {
            const std::string prefix(sjis::CutBytes(*cp932, 4));
            profile.WriteString("Last", "Category", sjis::ToUtf8(prefix));
        }
    }
    profile.Flush();
}

void CZ90417App::UpdateStatusBar(bool clear) {
    if (StatusPanes == nullptr) return;
    DocumentData& doc = Document();
    if (ThePageList != nullptr) ThePageList->RefreshThumbnail(doc.DocumentHeader.CurrentPage);
    const StatusBarTexts t = ComputeStatusBarTexts(doc, clear, ArcCanvasEnds);
    StatusPanes->SetPaneText(kPaneObjectCount, t.objectCount);
    StatusPanes->SetPaneText(kPaneObjectCountInPage, t.objectCountInPage);
    StatusPanes->SetPaneText(kPaneObject, t.object);
    StatusPanes->SetPaneText(kPanePos, t.pos);
    StatusPanes->SetPaneText(kPaneSize, t.size);
}

}  // namespace tessaro
