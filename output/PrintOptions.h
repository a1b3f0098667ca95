#pragma once
// What the print dialog keeps: its choices in the `Insatu` section of the settings, its window
// place, and the printer and paper a print goes to (the application's print settings, which a
// print set-up and the orientation buttons change).
#include <string>

#include "app/CZ90417App.h"
#include "output/PrintLayout.h"
#include "platform/Profile.h"

namespace tessaro::print {

struct PrintOptions {
    Margins margins;           // MarginLmm, MarginRmm, MarginTmm, MarginBmm: 25, 10, 25, 10
    int range = 1;             // Hani: 1 all sheets, 2 the previewed sheet, 3 from..to
    SheetOptions sheet;        // Warituke 1 (1, 2 or 6), JunH 1 (row by row), WakuAri 1
    bool showMargins = false;  // DspYohaku 0
};
PrintOptions LoadPrintOptions(const Profile& profile);
// What printing stores: Hani, Warituke, WakuAri, the four margins and JunH.
void StorePrintOptions(Profile& profile, const PrintOptions& options);

// The dialog's window: PX, PY, SX, SY (0, 0, 640, 480) and Zoomed (0).
struct DialogPlacement {
    int x = 0, y = 0, width = 640, height = 480;
    bool zoomed = false;
};
DialogPlacement LoadPlacement(const Profile& profile);
// Stored when the dialog closes, with DspYohaku: the normal rectangle, x and y at least 0.
void StoreClosing(Profile& profile, const DialogPlacement& placement, bool showMargins);
// A stored place is used when its corner lies on the screen.
bool PlacementOnScreen(const DialogPlacement& placement, int screenWidth, int screenHeight);

// The printer and paper a print goes to.
struct PrinterChoice {
    std::string printer;       // empty: none chosen yet
    int paperCode = 9;         // 1..41; 0 for a paper without a code
    PaperSize paper;           // portrait
    int orientation = 1;       // 1 portrait, 2 landscape
    int offsetXmm = 0;         // the printer's unprintable left and top edges
    int offsetYmm = 0;
    std::string outputFile;    // a printer that writes a file: the file (UTF-8 path)

    Sheet SheetSize() const { return SheetOf(paper, orientation); }
    Margins Minimum() const { return MinimumMargins(offsetXmm, offsetYmm); }
};
// The choice of the application's print settings: the paper of their code (A4 for a code
// without a paper and no size of its own), no offsets (the platform knows them).
PrinterChoice ChoiceFromSettings(const PrintSettings& settings);
// A choice of the platform's print set-up made whole: a paper given landscape-shaped is turned
// portrait (the orientation turns with it), and its code found from its size.
PrinterChoice NormaliseChoice(PrinterChoice choice);
// A new choice (a print set-up, an orientation button): the application's settings take it;
// when the paper or the orientation changed, `Insatu` gets PaperSize (when the paper has a
// code) and Orientation. True when they changed (the layout and preview are redone).
bool ApplyChoice(PrintSettings& settings, const PrinterChoice& before, const PrinterChoice& after,
                 Profile& profile);

}  // namespace tessaro::print
