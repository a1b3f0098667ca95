#pragma once
// The print dialog with its own preview, and saving the current page as an image.
#include <functional>
#include <optional>
#include <string>

#include "output/PrintOptions.h"

class wxWindow;

namespace tessaro {

class EditorCore;

// Controls of the print dialog by their window ids.
enum PrintDialogId : int {
    kPrintIdSetup = 1040,          // 設定(&P)
    kPrintIdPortrait = 1020,       // 縦
    kPrintIdLandscape = 1021,      // 横
    kPrintIdPrinterName = 604,
    kPrintIdPaperName = 1009,
    kPrintIdPaperSize = 1010,
    kPrintIdRangeAll = 1046,       // すべての頁(&A)
    kPrintIdRangePreviewed = 1047, // 現在プレビューの頁(&N)
    kPrintIdRangeFromTo = 1048,    // 頁指定(&R)
    kPrintIdFrom = 1002,
    kPrintIdTo = 1019,
    kPrintIdMarginTop = 1006,
    kPrintIdMarginBottom = 1013,
    kPrintIdMarginLeft = 1012,
    kPrintIdMarginRight = 1024,
    kPrintIdShowMargins = 424,     // 余白を表示(&M)
    kPrintIdOnePerSheet = 1004,
    kPrintIdTwoPerSheet = 1011,
    kPrintIdSixPerSheet = 1015,
    kPrintIdRowByRow = 1026,
    kPrintIdColumnByColumn = 1027,
    kPrintIdFrame = 1001,          // 頁に枠を付ける
    kPrintIdPreviewSheet = 1007,
    kPrintIdSheetCount = 1050,     // "/ %d頁"
    kPrintIdPreview = 1008,
};

// Runs the print dialog modally. The printer and paper come from the application's print
// settings and change through 設定(&P), the platform's print set-up; 印刷実行(&S) prints to
// them (asking for a printer first when none is chosen).
void RunPrintDialog(wxWindow* parent, EditorCore& core);

// The platform's print set-up: the choice the user made from `current`, nothing on Cancel.
using PrinterSetupDialog =
    std::function<std::optional<print::PrinterChoice>(wxWindow* parent, const print::PrinterChoice& current)>;
// Replaces the platform's print set-up, which cannot be driven from a test; an empty function
// brings the platform's dialog back.
void SetPrinterSetupDialog(PrinterSetupDialog dialog);
// Print jobs handed to the platform that have not finished yet.
int PendingPrintJobs();

// The file chosen for a page image: a UTF-8 path as typed (its extension may be missing) and
// the filter picked, 1..16.
struct ImageFileChoice {
    std::string path;
    int filterIndex = 0;
};
// Asks where to save: `proposed` is the path offered, `filterIndex` the filter preselected.
// Empty when the user cancels.
using ImageFileChoiceDialog =
    std::function<std::optional<ImageFileChoice>(wxWindow* parent, const std::string& proposed, int filterIndex)>;
// Replaces the platform's save dialog, which cannot be driven from a test; an empty function
// brings the platform's dialog back.
void SetImageFileChoiceDialog(ImageFileChoiceDialog dialog);

// Asks for the file, the JPEG quality and the zoom, and saves the current page. True when a
// file was written.
bool SaveCurrentPageAsImage(wxWindow* parent, EditorCore& core);

}  // namespace tessaro
