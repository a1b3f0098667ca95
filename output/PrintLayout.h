#pragma once
// The layout of printed sheets: how many sheets a document takes at 1, 2 or 6 pages a sheet,
// where each page sits on its sheet, the margins and their limits, the paper names, and the
// drawing of a sheet into a Cairo context (vector: pages are drawn by the page renderer into
// the target itself, never through a bitmap at printer resolution).
#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace tessaro {

class PageRenderer;

namespace print {

// Millimetres per inch as the margin arithmetic has always used it: 25.4 as a float.
constexpr double kMmPerInch = static_cast<double>(25.4f);
constexpr int kMaxMargin = 50;  // mm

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

// Margins in mm: left, right, top, bottom.
struct Margins {
    int left = 25, right = 10, top = 25, bottom = 10;
};
// The smallest margins a printer with these unprintable offsets (mm) allows: left and right
// the X offset, top 3 x and bottom 7 x the Y offset.
Margins MinimumMargins(int offsetXmm, int offsetYmm);
// Each margin brought into [minimum, 50].
Margins ClampMargins(const Margins& wanted, const Margins& minimum);

// A margin line dragged `distance` screen pixels from the paper edge at `dpi`: the margin in
// mm (truncated; 49 is raised to 50, so a drag to the end reaches the maximum).
int MarginFromDrag(int distancePixels, double dpi);
// The pixel distance limits of a dragged line: [minimum mm, 50 mm] at `dpi`, truncated.
int MarginPixels(double mm, double dpi);

// The name of a paper code (1..41); "etc." for any other.
std::string PaperName(int code);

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

// Sheet options.
struct SheetOptions {
    int perSheet = 1;
    bool rowByRow = true;
    bool framePages = true;
};

// Draws the sheet whose first page is firstPage into the rectangle (x, y, w, h) of `cr`, in
// the context's user units. Pages are drawn in vector form with a white frame colour; the page
// number goes under each page.
void DrawSheet(PageRenderer& renderer, cairo_t* cr, int firstPage, const SheetOptions& options, double x,
               double y, double w, double h);

// Prints sheets fromSheet..toSheet (1-based) to a PDF file of paperWidthMm x paperHeightMm
// with the margins. Empty on success, otherwise what went wrong. The file is written through
// a temporary file and renamed.
std::string PrintToPdf(PageRenderer& renderer, const SheetOptions& options, const Margins& margins,
                       double paperWidthMm, double paperHeightMm, int fromSheet, int toSheet,
                       const std::string& path);

}  // namespace print
}  // namespace tessaro
