#pragma once
// The platform's printers through GTK's print system: the print set-up (GTK's print dialog,
// used to choose the printer, the paper, the orientation and, for a printer that writes a file,
// the file), a printer's unprintable edges, and print jobs. wx's GTK print classes cannot run
// the print dialog without printing, so the set-up and the jobs use GTK's own API.
#include <functional>
#include <optional>
#include <string>

#include "output/PrintOptions.h"

class wxWindow;
typedef struct _cairo cairo_t;

namespace tessaro::gtkprint {

// The choice made from `current`; nothing on Cancel.
std::optional<print::PrinterChoice> RunPrinterSetup(wxWindow* parent, const print::PrinterChoice& current);

// The unprintable left (x) and top (y) edges of the printer in whole mm; 0 when unknown.
struct Offsets {
    int xMm = 0;
    int yMm = 0;
};
Offsets PrinterOffsets(const std::string& printer);

enum class PrintStatus {
    Sent,       // handed to the printer; the end is reported by `done`
    NoPrinter,  // the printer is not there
    Failed,     // nothing was printed: `detail` says why
};
struct PrintResult {
    PrintStatus status = PrintStatus::Failed;
    std::string detail;
};
// Draws sheets fromSheet..toSheet, each by `drawSheet` into a context whose units are points
// from the paper's top-left corner, and sends them to the choice's printer (its file for a
// printer that writes one). `done` gets the error text, empty on success, when the platform
// has finished with the job.
PrintResult SendPrintJob(const print::PrinterChoice& choice, const std::string& title, int fromSheet, int toSheet,
                         const std::function<void(cairo_t*, int sheet)>& drawSheet,
                         std::function<void(const std::string& error)> done);
// Jobs sent and not finished yet.
int PendingJobs();

}  // namespace tessaro::gtkprint
