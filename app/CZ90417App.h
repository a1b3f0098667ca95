#pragma once
// The application object: the one place that owns the open document (header and record
// arrays), the display settings copied from the profile, the insert mode and the pointers to
// the windows other parts reach through it. It starts the program (InitInstance) and ends it
// (SaveDisplaySettings from the main window, ExitInstance, destructor).
//
// Everything that needs a window goes through StartupHost (start-up) and the window interfaces
// of app/WindowInterfaces.h, which the windows implement; so the whole start-up order runs
// headless in the tests. Changes of the document are announced through `Changes`.
#include <memory>
#include <optional>
#include <string>

#include "app/CZ90417Doc.h"
#include "app/DocumentChanges.h"
#include "app/DocumentData.h"
#include "app/StatusBarText.h"
#include "app/WindowInterfaces.h"
#include "platform/RunningInstances.h"

namespace tessaro {

// The printer and the paper the print dialog starts from: the default printer at start-up,
// what the print set-up chose afterwards.
struct PrintSettings {
    bool HasPrinter = false;   // false: no printer chosen; printing asks for one first
    std::string PrinterName;
    int PaperSize = 9;         // paper code, 9 = A4; 0 a paper without a code
    int Orientation = 1;       // 1 portrait, 2 landscape
    // The paper in mm, portrait, when it has no code (0: the size of PaperSize).
    double PaperWidthMm = 0;
    double PaperHeightMm = 0;
    // A printer that writes a file (UTF-8 path); empty for a real printer.
    std::string OutputFile;
};

// What start-up asks of the windowing side, in the order it asks.
class StartupHost {
public:
    virtual ~StartupHost() = default;
    // Bits per pixel of the screen.
    virtual int ScreenDepth() = 0;
    // The default printer's name, nullopt when there is none.
    virtual std::optional<std::string> DefaultPrinter() = 0;
    // Creates the main window (hidden). False when it cannot be created.
    virtual bool CreateMainFrame() = 0;
    // A new, empty document in the main window.
    virtual bool NewDocument() = 0;
    // Opens a document file; false after the reader's own message.
    virtual bool OpenDocument(const std::string& path) = 0;
    // The user's documents folder (without trailing slash).
    virtual std::string DocumentsFolder() = 0;
    virtual void ShowMainWindow() = 0;
    // False after message 30010 when the ribbon has no category.
    virtual bool CheckRibbonCategories() = 0;
    // Activates the first category whose name starts with the saved four-byte prefix.
    virtual bool ActivateRibbonCategory(const std::string& savedPrefix) = 0;
    // The search pane's dictionary: sets its name and, when not empty, refills the pane's list.
    // Does nothing while there is no search pane.
    virtual void SetSearchDictionary(const std::string& name) = 0;
};

class CZ90417App {
public:
    CZ90417App();
    ~CZ90417App();
    CZ90417App(const CZ90417App&) = delete;
    CZ90417App& operator=(const CZ90417App&) = delete;

    // Start-up in the program's fixed order; false ends the program before the main loop
    // (after the message of the step that failed). `commandLinePath` is the document named on
    // the command line, empty for none.
    bool InitInstance(StartupHost& host, const std::string& commandLinePath);

    // The document arrays: allocated on the first call, reset in place on every later one
    // (pictures, texts and links released, every record back to its default). False, after
    // message 30001, only when the first allocation fails.
    bool AllocDocumentArrays();
    // The document; allocated on first use when start-up has not done it yet.
    DocumentData& Document();
    bool HasDocument() const { return document_ != nullptr; }
    // The document class over Document(): path, title, modified flag, new, open and save.
    CZ90417Doc& Doc();

    // Releases every object's picture (a picture shared by several records goes once).
    void ReleaseObjectPictures();
    // Frees every object's text and link.
    void FreeObjectStrings();

    // The default printer (none: printing asks for one) and the paper and orientation of
    // `Insatu`.
    void InitPrinterDefaults(const std::optional<std::string>& defaultPrinter);

    // The twelve `SYS` display settings: read at start-up, written by the main window when it
    // closes. Nothing is written while they have not been read, so a start-up that stops early
    // (a document that cannot be opened, say) does not put the defaults over the user's values.
    void ReadDisplaySettings();
    void SaveDisplaySettings() const;

    // End of the program: stores the active ribbon category (noted in ActiveCategoryName by the
    // main window when it closed) in `Last`/`Category` and flushes the profile.
    void ExitInstance();

    // Refreshes the current page's thumbnail and five status panes; called after every edit. Does
    // nothing while the status bar does not exist.
    void UpdateStatusBar(bool clear);

    // ---- members other parts use -----------------------------------------------------------
    tessaro::PrintSettings PrintSettings;
    // The windows, each entered by the window itself while it exists (WindowSlot); null while
    // it does not.
    CanvasWindow* TheView = nullptr;
    PageListWindow* ThePageList = nullptr;
    PropertyPane* ThePropertiesPane = nullptr;
    SearchPane* TheSearchPane = nullptr;
    // Every change of the open document is announced here (app/DocumentChanges.h).
    DocumentChanges Changes;
    // The page clipboard file "Copy.tmp" in the persistent per-user folder, shared by every
    // running editor of the user; empty when that folder cannot be had. A file left when no
    // editor ran is removed at start-up, and the last editor to end removes it.
    std::string PageClipboardPath;
    int InsertKind = 0;             // 0 edit mode

    // The display settings of `SYS` (defaults as below until start-up reads them).
    int PlayAnime = 3;
    int SpeedAnime = 3;
    int DspGuide = 1;
    int DspLink = 1;
    int DspRound = 1;
    int Lock = 1;
    int GridFoward = 0;
    int IconCol = 1;
    int IconOpt = 0;
    int ManSize = 2;
    int FaceSize = 2;
    int HeadSize = 2;

    int AppLook = 210;             // visual style command id, kept by the main window
    std::string DataFolder;        // the user's documents folder followed by "/"
    StatusBarPanes* StatusPanes = nullptr;  // null until the main window made its status bar
    int HighColorIcons = 1;
    std::string ActiveCategoryName;  // UTF-8 name of the ribbon category active at exit

    // The first and last canvas point of an arc, supplied by the drawing code once it keeps
    // arc geometry; without it the status bar uses the arc's end points.
    ArcCanvasEndsFn ArcCanvasEnds;

private:
    std::unique_ptr<DocumentData> document_;
    std::unique_ptr<CZ90417Doc> doc_;
    bool displaySettingsRead_ = false;
    RunningInstances instances_;
};

// The program's application object.
extern CZ90417App theApp;

// "Tessaro" as the platform knows the program.
inline constexpr const char* kApplicationId = "MorviSoft.Z90417.Tessaro.1.00";

}  // namespace tessaro
