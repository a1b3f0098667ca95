/*
 * Moves print choices between the stored `Insatu` section, the application's print settings and
 * the print dialog. Loading brings the range, the pages per sheet and the flags to usable values,
 * so a damaged entry falls back to a default; margins come through as stored. A printer choice
 * starts in ChoiceFromSettings, NormaliseChoice makes one from a print set-up whole, and
 * ApplyChoice writes it back and reports whether the sheet changed.
 */
#include "output/PrintOptions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessaro::print {

namespace {
constexpr const char* kSection = "Insatu";
}  // namespace

PrintOptions LoadPrintOptions(const Profile& p) {
    PrintOptions o;
    // Not limited here: a stored 80 stays 80, so the limits of ClampMargins still have to be
    // applied.
    o.margins = Margins{p.GetInt(kSection, "MarginLmm", 25), p.GetInt(kSection, "MarginRmm", 10),
                        p.GetInt(kSection, "MarginTmm", 25), p.GetInt(kSection, "MarginBmm", 10)};
    const int range = p.GetInt(kSection, "Hani", 1);
    o.range = range == 2 || range == 3 ? range : 1;
    o.sheet.perSheet = NormalPagesPerSheet(p.GetInt(kSection, "Warituke", 1));
    o.sheet.rowByRow = p.GetInt(kSection, "JunH", 1) != 0;
    o.sheet.framePages = p.GetInt(kSection, "WakuAri", 1) != 0;
    o.showMargins = p.GetInt(kSection, "DspYohaku", 0) != 0;
    return o;
}

// Leaves DspYohaku alone; StoreClosing writes it, so the margin lines are remembered even when
// nothing is printed.
void StorePrintOptions(Profile& p, const PrintOptions& o) {
    p.WriteInt(kSection, "Hani", o.range);
    p.WriteInt(kSection, "Warituke", NormalPagesPerSheet(o.sheet.perSheet));
    p.WriteInt(kSection, "WakuAri", o.sheet.framePages ? 1 : 0);
    p.WriteInt(kSection, "MarginLmm", o.margins.left);
    p.WriteInt(kSection, "MarginRmm", o.margins.right);
    p.WriteInt(kSection, "MarginTmm", o.margins.top);
    p.WriteInt(kSection, "MarginBmm", o.margins.bottom);
    p.WriteInt(kSection, "JunH", o.sheet.rowByRow ? 1 : 0);
}

DialogPlacement LoadPlacement(const Profile& p) {
    DialogPlacement d;
    d.x = p.GetInt(kSection, "PX", 0);
    d.y = p.GetInt(kSection, "PY", 0);
    d.width = p.GetInt(kSection, "SX", 640);
    d.height = p.GetInt(kSection, "SY", 480);
    d.zoomed = p.GetInt(kSection, "Zoomed", 0) == 1;
    return d;
}

void StoreClosing(Profile& p, const DialogPlacement& d, bool showMargins) {
    p.WriteInt(kSection, "DspYohaku", showMargins ? 1 : 0);
    p.WriteInt(kSection, "Zoomed", d.zoomed ? 1 : 0);
    p.WriteInt(kSection, "PX", std::max(0, d.x));
    p.WriteInt(kSection, "PY", std::max(0, d.y));
    p.WriteInt(kSection, "SX", d.width);
    p.WriteInt(kSection, "SY", d.height);
}

bool PlacementOnScreen(const DialogPlacement& d, int screenWidth, int screenHeight) {
    // Only the right and bottom limits are tested, since StoreClosing never stores a negative
    // corner. On a screen 1920 wide, x = 1919 passes and 1920 does not.
    return d.x < screenWidth && d.y < screenHeight;
}

PrinterChoice ChoiceFromSettings(const PrintSettings& s) {
    PrinterChoice c;
    if (s.HasPrinter) c.printer = s.PrinterName;
    c.orientation = s.Orientation == 2 ? 2 : 1;
    c.outputFile = s.OutputFile;
    // A size of its own wins over the paper code; both sides must be above 0 to count. The code is
    // then looked up from the size and may be 0.
    if (s.PaperWidthMm > 0 && s.PaperHeightMm > 0) {
        c.paper = PaperSize{s.PaperWidthMm, s.PaperHeightMm};
        c.paperCode = PaperCodeOfSize(s.PaperWidthMm, s.PaperHeightMm);
    } else if (const std::optional<PaperSize> paper = PaperSizeOfCode(s.PaperSize)) {
        c.paper = *paper;
        c.paperCode = s.PaperSize;
    } else {
        c.paper = *PaperSizeOfCode(9);
        c.paperCode = 9;
    }
    return c;
}

PrinterChoice NormaliseChoice(PrinterChoice c) {
    // Written as !(x > 0) so that NaN is caught along with zero and negative sides.
    if (!(c.paper.widthMm > 0) || !(c.paper.heightMm > 0) || !std::isfinite(c.paper.widthMm) ||
        !std::isfinite(c.paper.heightMm)) {
        c.paper = *PaperSizeOfCode(9);
    }
    // Must precede the turn below, which flips between exactly 1 and 2.
    c.orientation = c.orientation == 2 ? 2 : 1;
    // A 297 x 210 paper with orientation 1 becomes 210 x 297 with orientation 2. A square paper is
    // left as it is.
    if (c.paper.widthMm > c.paper.heightMm) {
        std::swap(c.paper.widthMm, c.paper.heightMm);
        c.orientation = c.orientation == 2 ? 1 : 2;
    }
    c.paperCode = PaperCodeOfSize(c.paper.widthMm, c.paper.heightMm);
    c.offsetXmm = std::clamp(c.offsetXmm, 0, kMaxMargin);
    c.offsetYmm = std::clamp(c.offsetYmm, 0, kMaxMargin);
    return c;
}

bool ApplyChoice(PrintSettings& settings, const PrinterChoice& before, const PrinterChoice& after, Profile& profile) {
    // The settings take the choice even when false is returned, as the printer or output file
    // alone may have changed.
    settings.HasPrinter = !after.printer.empty();
    settings.PrinterName = after.printer;
    settings.PaperSize = after.paperCode;
    // A coded paper stores 0 for its size, which makes ChoiceFromSettings go by the code; only a
    // paper without a code keeps its millimetres.
    settings.PaperWidthMm = after.paperCode > 0 ? 0 : after.paper.widthMm;
    settings.PaperHeightMm = after.paperCode > 0 ? 0 : after.paper.heightMm;
    settings.Orientation = after.orientation;
    settings.OutputFile = after.outputFile;
    // Two papers without a code both have code 0, so the sizes are compared too. Differences under
    // 0.05 mm count as equal: 210.04 against 210 is no change.
    const bool paperChanged = after.paperCode != before.paperCode ||
                              std::fabs(after.paper.widthMm - before.paper.widthMm) >= 0.05 ||
                              std::fabs(after.paper.heightMm - before.paper.heightMm) >= 0.05;
    if (!paperChanged && after.orientation == before.orientation) return false;
    if (after.paperCode > 0) profile.WriteInt(kSection, "PaperSize", after.paperCode);
    profile.WriteInt(kSection, "Orientation", after.orientation);
    return true;
}

}  // namespace tessaro::print
