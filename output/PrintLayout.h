#pragma once
// The layout of printed sheets: how many sheets a document takes at 1, 2 or 6 pages a sheet,
// where each page sits on its sheet, the papers, the margins and their limits, the preview of a
// sheet with its margin lines, and the drawing of a sheet into a Cairo context.
//
// A sheet is laid out in integer pixels of its target: the preview's pixels, in which the paper
// is drawn scaled to fit the preview, and the device pixels of a printer (kPrintDpi) for a
// printed sheet. The same rule (SheetGeometry) measures the margins, the pages and their numbers
// on both, each at its own pixels per inch, so the preview shows the sheet as it prints. The
// pages themselves are drawn as vectors by the page renderer, never through a bitmap, so a
// printed page is sharp on any printer.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace tessaro {

class PageRenderer;

namespace print {

// Millimetres per inch as the margin arithmetic has always used it: 25.4 as a float.
constexpr double kMmPerInch = static_cast<double>(25.4f);
constexpr int kMaxMargin = 50;  // mm
// Printed sheets are laid out in device pixels of this resolution; what is drawn in them stays
// vector, so the figure only fixes the precision of places and sizes.
constexpr int kPrintDpi = 600;
constexpr double kDefaultScreenDpi = 96.0;

// (pageCount - 1) / perSheet + 1; perSheet other than 2 and 6 counts as 1.
int SheetCount(int pageCount, int perSheet);
int NormalPagesPerSheet(int perSheet);

struct CellRect {
    int page = 0;  // 0-based page shown in the cell
    int x = 0, y = 0, width = 0, height = 0;
};

// The cells of the sheet whose first page is `firstPage` (0-based) inside the printable
// rectangle (x, y, w, h). Cells stop at the last page. rowByRow: the order of six pages runs
// along each row (1) or down each column (0).
std::vector<CellRect> LayoutSheet(int firstPage, int pageCount, int perSheet, bool rowByRow, int x, int y,
                                  int w, int h);

// Where a page of pageWidth x pageHeight goes inside a cell, keeping its proportions.
struct PagePlacement {
    int x = 0, y = 0, width = 0, height = 0;
    double scale = 1.0;
};
PagePlacement FitPage(const CellRect& cell, int pageWidth, int pageHeight);

// ---- papers -------------------------------------------------------------------------------

// A paper in mm, portrait (the shorter side first).
struct PaperSize {
    double widthMm = 210;
    double heightMm = 297;
};
// The paper of a paper code 1..41; nothing for any other code.
std::optional<PaperSize> PaperSizeOfCode(int code);
// The code of a paper of this size, either way round, within 1 mm; 0 when no code has it.
int PaperCodeOfSize(double widthMm, double heightMm);
// The name of a paper code (1..41); "etc." for any other.
std::string PaperName(int code);
// The size as the dialog shows it: "%.1f X %.1fmm".
std::string PaperSizeText(double widthMm, double heightMm);

// The sheet a print goes on: the paper turned by the orientation (1 portrait, 2 landscape).
struct Sheet {
    double widthMm = 210;
    double heightMm = 297;
};
Sheet SheetOf(const PaperSize& paper, int orientation);

// ---- margins ------------------------------------------------------------------------------

// Margins in mm (or in pixels where said): left, right, top, bottom.
struct Margins {
    int left = 25, right = 10, top = 25, bottom = 10;
    friend bool operator==(const Margins&, const Margins&) = default;
};
// The smallest margins a printer with these unprintable offsets (mm) allows: left and right
// the X offset, top 3 x and bottom 7 x the Y offset.
Margins MinimumMargins(int offsetXmm, int offsetYmm);
// Each margin brought into [minimum, 50].
Margins ClampMargins(const Margins& wanted, const Margins& minimum);
// A printer's unprintable edge of `points` (1/72 inch) in whole mm, truncated.
int OffsetMmFromPoints(double points);

// A margin line dragged `distance` screen pixels from the paper edge at `dpi`: the margin in
// mm (truncated; 49 is raised to 50, so a drag to the end reaches the maximum).
int MarginFromDrag(int distancePixels, double dpi);
// mm at `dpi` in pixels, truncated.
int MarginPixels(double mm, double dpi);
// The four margins in pixels (X resolution for left and right, Y for top and bottom).
Margins MarginsInPixels(const Margins& mm, double dpiX, double dpiY);

// ---- the preview --------------------------------------------------------------------------

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    friend bool operator==(const Box&, const Box&) = default;
};

// The sheet fitted into the preview area less 28 pixels each way, keeping its proportions,
// and centred in the area.
Box FitPaper(const Box& preview, const Sheet& sheet);

// A sheet of paper as a target draws it: the paper's box in the target's pixels, and how many
// of those pixels make an inch across and down the paper.
struct SheetGeometry {
    Box paper;
    double dpiX = kPrintDpi, dpiY = kPrintDpi;
    // The area inside the margins (mm), measured from the paper's edges at this scale.
    Box Printable(const Margins& mm) const;
};
// The preview's sheet: the paper fitted into the area (FitPaper), at the scale it is drawn at,
// so that a millimetre of margin takes the share of the drawn paper it takes of the real one.
SheetGeometry PreviewGeometry(const Box& area, const Sheet& sheet);
// The printed sheet: the whole paper in device pixels of kPrintDpi.
SheetGeometry PrintGeometry(const Sheet& sheet);
// The area inside the margins (given in pixels).
Box PrintableBox(const Box& paper, const Margins& pixels);
// Which margin line lies under the point, tested in this order: 0 left, 1 top, 2 right,
// 3 bottom; -1 none.
int HitTestMarginLine(const Box& printable, int x, int y);
// Margin line `line` dragged to (x, y): its distance in pixels from its paper edge, kept
// between the minimum margin and 50 mm (at the screen resolution of its direction).
int DraggedMarginDistance(int line, int x, int y, const Box& paper, const Margins& minimumMm, double dpiX,
                          double dpiY);
// Where a dragged line is drawn: the x of a left or right line, the y of a top or bottom one.
int DraggedLinePosition(int line, int distance, const Box& paper);

// ---- ranges -------------------------------------------------------------------------------

// The sheets a print covers. range 1: all; 2: the previewed sheet; 3: from..to. On a refusal
// `message` is the id to show (30183 previewed sheet unknown, 30184 first sheet unknown, 30185
// last sheet unknown, 30186 last sheet before the first) and `field` the value at fault (1 the
// previewed sheet, 2 the first, 3 the last).
struct SheetRange {
    int from = 0, to = 0;
    int message = 0;
    int field = 0;
};
SheetRange ChooseSheets(int range, int previewed, int from, int to, int sheetCount);

// ---- drawing sheets -----------------------------------------------------------------------

struct SheetOptions {
    int perSheet = 1;
    bool rowByRow = true;
    bool framePages = true;
};

// One page of a sheet as it is drawn: in the pixels of the sheet's target (the screen's for
// the preview, a printer's device pixels for a printed sheet), at the zoom that makes the page
// fill its place, so that what is drawn has the resolution of the target.
struct SheetPage {
    int page = 0;           // 0-based
    Box image;              // where the page goes
    double renderZoom = 1;  // the zoom it is drawn at
    Box number;             // the rectangle its number is centred in, bottom-aligned
};
// The pages of the sheet whose first page is firstPage inside (x, y, w, h), with the height
// of the page number's text (measured on the first page).
std::vector<SheetPage> PlanSheet(int firstPage, int pageCount, int pageWidth, int pageHeight,
                                 const SheetOptions& options, int x, int y, int w, int h, int numberHeight);
// The page numbers' font height: 14 - pages per sheet points (13, 12 or 8) at the target's dpi.
int PageNumberFontPixels(int perSheet, double dpi);
// The width of a page frame: one screen pixel (1/96 inch) at the target's dpi, at least 1.
int FrameWidthPixels(double dpi);

// Draws the sheet whose first page is firstPage into the rectangle (x, y, w, h) of `cr`, in
// the context's user units, which are pixels of `dpi`. Pages are drawn with a white page
// frame; the page number goes under each page; with framePages a frame of the document's page
// frame colour surrounds each page.
void DrawSheet(PageRenderer& renderer, cairo_t* cr, int firstPage, const SheetOptions& options, double dpi, int x,
               int y, int w, int h);

// The whole preview area: its grey ground, the paper with its shadow, the sheet of firstPage
// inside the margins and, with showMargins, the dotted margin lines. A dragged margin line
// (dragLine 0..3, at dragPosition) is drawn dotted as well. dpi is the preview's own scale
// (PreviewGeometry): page numbers and frames are drawn at it, as large on the paper as printed.
struct PreviewScene {
    Box area;
    Box paper;
    Box printable;
    int firstPage = 0;
    SheetOptions options;
    double dpi = kDefaultScreenDpi;
    bool showMargins = false;
    int dragLine = -1;
    int dragPosition = 0;
};
void DrawPreview(PageRenderer& renderer, cairo_t* cr, const PreviewScene& scene);

// ---- printing -----------------------------------------------------------------------------

// Sheets fromSheet..toSheet (1-based) on a sheet of paper with the margins (mm).
struct PrintJob {
    SheetOptions options;
    Margins margins;
    Sheet sheet;
    int fromSheet = 1, toSheet = 1;
};
// The printable area of a printed sheet in device pixels of kPrintDpi: the margins measured
// from the paper's edges, so the sheet prints where the preview shows it.
Box PrintedArea(const PrintJob& job);
// Empty when the job can be printed on a document of pageCount pages; otherwise why not.
std::string CheckPrintJob(const PrintJob& job, int pageCount);
// Draws sheet `sheet` of the job into `cr`, whose user units are points (1/72 inch) from the
// paper's top-left corner. The caller begins and ends the page.
void DrawPrintedSheet(PageRenderer& renderer, cairo_t* cr, const PrintJob& job, int sheet);
// Prints the job as a PDF file (through a temporary file and rename). Empty on success,
// otherwise what went wrong.
std::string PrintToPdf(PageRenderer& renderer, const PrintJob& job, const std::string& path);

// A file a print is to be written to: empty when it can be, otherwise the text shown before
// message 30018 (the path and why it is refused: a folder, a FIFO, a device or a link that
// leads nowhere is never written to).
std::string RefusedOutputFile(const std::string& path);

}  // namespace print
}  // namespace tessaro
