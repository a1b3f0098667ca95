/*
 * Arranges document pages on paper and draws them through cairo, for the preview and for PDF
 * output alike. LayoutSheet cuts the printable box into cells, FitPage centres a page in its cell,
 * PlanSheet joins the two, and DrawSheet paints the plan. The preview calls DrawSheet with screen
 * pixels and the preview's scale, printing calls it with device pixels at kPrintDpi, so both get
 * the same arrangement. Margins are kept in whole millimetres and become pixels by truncation.
 * PrintToPdf checks the job and the destination before it draws, and writes the file only after
 * cairo has finished without an error.
 */
#include "output/PrintLayout.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/SafeFile.h"
#include "view/DrawPage.h"

namespace tessaro::print {

// Any value but 2 and 6 counts as 1, so the division in SheetCount cannot meet a zero. Code that
// turns sheets into pages must use this value, not the raw option.
int NormalPagesPerSheet(int perSheet) { return perSheet == 2 || perSheet == 6 ? perSheet : 1; }

int SheetCount(int pageCount, int perSheet) {
    if (pageCount < 1) return 0;
    // Division rounded up: at 6 per sheet, 6 pages give 5 / 6 + 1 = 1 sheet and 7 pages give 6 / 6
    // + 1 = 2.
    return (pageCount - 1) / NormalPagesPerSheet(perSheet) + 1;
}

// `firstPage` counts from 0. Cells come back in page order, and the last sheet simply has fewer of
// them.
std::vector<CellRect> LayoutSheet(int firstPage, int pageCount, int perSheet, bool rowByRow, int x, int y, int w,
                                  int h) {
    perSheet = NormalPagesPerSheet(perSheet);
    int cw = w, ch = h;
    // Two cells of 8/17 leave 1/17 of the height as the gap between them: with h = 1700 each is
    // 800 high and the second starts at 900.
    if (perSheet == 2) ch = 8 * h / 17;
    if (perSheet == 6) {
        // Two columns of 8/17 leave a gap of 1/17, and three rows of 8/26 leave two gaps of 1/26.
        // With h = 2600 the rows are 800 high and start at 0, 900 and 1800.
        cw = 8 * w / 17;
        ch = 8 * h / 26;
    }
    std::vector<CellRect> cells;
    auto add = [&](int k, int cx, int cy) {
        const int page = firstPage + k;
        // The first page outside the document ends the sheet: the callers stop at false, since all
        // later cells would be outside too.
        if (page < 0 || page >= pageCount) return false;
        cells.push_back(CellRect{page, cx, cy, cw, ch});
        return true;
    };
    if (perSheet == 1) {
        add(0, x, y);
    } else if (perSheet == 2) {
        for (int k = 0; k < 2; ++k)
            if (!add(k, x, y + k * (h - ch))) break;
    } else {
        const int rowY[3] = {y, y + h / 2 - ch / 2, y + h - ch};
        for (int k = 0; k < 6; ++k) {
            // Across the rows, k = 1 is the right cell of the top row; down the columns it is the
            // middle cell on the left, and k = 3 starts the right column.
            const int c = rowByRow ? k % 2 : k / 3;
            const int r = rowByRow ? k / 2 : k % 3;
            if (!add(k, x + c * (w - cw), rowY[r])) break;
        }
    }
    return cells;
}

// The smaller of the two ratios is used, so the page fits both ways and is centred along the side
// with room left. A page of 800 x 600 in a 400 x 400 cell has ratios 0.5 and 0.67: it becomes 400
// x 300, moved down by 50, at scale 0.5. A page without a size gets the default placement.
PagePlacement FitPage(const CellRect& cell, int pageWidth, int pageHeight) {
    PagePlacement p;
    if (pageWidth <= 0 || pageHeight <= 0) return p;
    const float sx = static_cast<float>(cell.width) / static_cast<float>(pageWidth);
    const float sy = static_cast<float>(cell.height) / static_cast<float>(pageHeight);
    if (sx > sy) {
        p.height = cell.height;
        p.width = static_cast<int>(static_cast<float>(pageWidth) * sy);
        p.x = cell.x + (cell.width - p.width) / 2;
        p.y = cell.y;
        p.scale = sy;
    } else {
        p.width = cell.width;
        p.height = static_cast<int>(static_cast<float>(pageHeight) * sx);
        p.x = cell.x;
        p.y = cell.y + (cell.height - p.height) / 2;
        p.scale = sx;
    }
    return p;
}

// ---- papers -------------------------------------------------------------------------------

namespace {

struct PaperEntry {
    const char* name;
    double widthMm, heightMm;  // portrait
};

constexpr double kIn = 25.4;

// Codes 1..41 in order. Where a name gives a paper turned (Ledger, the fanfolds, the B6
// envelope) the size is still the portrait one: the orientation turns it.
const std::array<PaperEntry, 41> kPapers = {{
    {"Letter, 81/2x11inch", 8.5 * kIn, 11 * kIn},
    {"LetterSmall, 81/2x11inch", 8.5 * kIn, 11 * kIn},
    {"Tabloid, 11x17inch", 11 * kIn, 17 * kIn},
    {"Ledger, 17x11inch", 11 * kIn, 17 * kIn},
    {"Legal, 81/2x14inch", 8.5 * kIn, 14 * kIn},
    {"Statement, 51/2x81/2inch", 5.5 * kIn, 8.5 * kIn},
    {"Executive, 71/4x101/2inch", 7.25 * kIn, 10.5 * kIn},
    {"A3Sheet, 297x420mm", 297, 420},
    {"A4Sheet, 210x297mm", 210, 297},
    {"A4smallSheet, 210x297mm", 210, 297},
    {"A5Sheet, 148x210mm", 148, 210},
    // The B sizes of sheets are the Japanese ones; the B envelopes (33..35) the ISO ones.
    {"B4Sheet, 250x354mm", 257, 364},
    {"B5Sheet, 182x257mm", 182, 257},
    {"Folio, 81/2x13inch", 8.5 * kIn, 13 * kIn},
    {"Quarto, 215x275mm", 215, 275},
    {"10x14inchSheet", 10 * kIn, 14 * kIn},
    {"11x17inchSheet", 11 * kIn, 17 * kIn},
    {"Note, 81/2x11inch", 8.5 * kIn, 11 * kIn},
    {"#9Envelope, 37/8x87/8inch", 3.875 * kIn, 8.875 * kIn},
    {"#10Envelope, 41/8x91/2inch", 4.125 * kIn, 9.5 * kIn},
    {"#11Envelope, 41/2x103/8inch", 4.5 * kIn, 10.375 * kIn},
    {"#12Envelope, 43/4x11inch", 4.75 * kIn, 11 * kIn},
    {"#14Envelope, 5x111/2inch", 5 * kIn, 11.5 * kIn},
    {"CSheet, 17x22inch", 17 * kIn, 22 * kIn},
    {"DSheet, 22x34inch", 22 * kIn, 34 * kIn},
    {"ESheet, 34x44inch", 34 * kIn, 44 * kIn},
    {"DLEnvelope, 110x220mm", 110, 220},
    {"C5Envelope, 162x229mm", 162, 229},
    {"C3Envelope, 324x458mm", 324, 458},
    {"C4Envelope, 229x324mm", 229, 324},
    {"C6Envelope, 114x162mm", 114, 162},
    {"C65Envelope, 114x229mm", 114, 229},
    {"B4Envelope, 250x353mm", 250, 353},
    {"B5Envelope, 176x250mm", 176, 250},
    {"B6Envelope, 176x125mm", 125, 176},
    {"ItalyEnvelope, 110x230mm", 110, 230},
    {"MonarchEnvelope, 37/8x71/2inch", 3.875 * kIn, 7.5 * kIn},
    {"63/4Envelope, 35/8x61/2inch", 3.625 * kIn, 6.5 * kIn},
    {"USStdFanfold, 147/8x11inch", 11 * kIn, 14.875 * kIn},
    {"GermanStdFanfold, 81/2x12inch", 8.5 * kIn, 12 * kIn},
    {"GermanLegalFanfold, 81/2x13inch", 8.5 * kIn, 13 * kIn},
}};

// Codes start at 1 and the table at 0, so code 9 is entry 8, the A4 sheet. Inserting or moving an
// entry would change the meaning of every later code.
const PaperEntry* PaperEntryOf(int code) {
    if (code < 1 || code > static_cast<int>(kPapers.size())) return nullptr;
    return &kPapers[static_cast<std::size_t>(code - 1)];
}

}  // namespace

std::optional<PaperSize> PaperSizeOfCode(int code) {
    const PaperEntry* e = PaperEntryOf(code);
    if (e == nullptr) return std::nullopt;
    return PaperSize{e->widthMm, e->heightMm};
}

// The sides are sorted first, so a turned sheet is found too: 297 x 210 gives 9. Each side may be
// off by less than 1 mm. Where several entries share a size the first one wins, so Letter's size
// gives 1 and not 2; 0 means no match.
int PaperCodeOfSize(double widthMm, double heightMm) {
    const double w = std::min(widthMm, heightMm), h = std::max(widthMm, heightMm);
    for (std::size_t i = 0; i < kPapers.size(); ++i)
        if (std::fabs(kPapers[i].widthMm - w) < 1.0 && std::fabs(kPapers[i].heightMm - h) < 1.0)
            return static_cast<int>(i) + 1;
    return 0;
}

std::string PaperName(int code) {
    const PaperEntry* e = PaperEntryOf(code);
    return e == nullptr ? "etc." : e->name;
}

std::string PaperSizeText(double widthMm, double heightMm) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f X %.1fmm", widthMm, heightMm);
    return text;
}

// Only orientation 2 swaps the sides; every other value leaves the paper upright.
Sheet SheetOf(const PaperSize& paper, int orientation) {
    if (orientation == 2) return Sheet{paper.heightMm, paper.widthMm};
    return Sheet{paper.widthMm, paper.heightMm};
}

// ---- margins ------------------------------------------------------------------------------

Margins MinimumMargins(int offsetXmm, int offsetYmm) {
    // Negative offsets count as 0. The sides need one offset, the top three and the bottom seven:
    // offsets of 4 and 5 mm give 4 left and right, 15 at the top and 35 at the bottom.
    offsetXmm = std::max(0, offsetXmm);
    offsetYmm = std::max(0, offsetYmm);
    return Margins{offsetXmm, offsetXmm, 3 * offsetYmm, 7 * offsetYmm};
}

Margins ClampMargins(const Margins& wanted, const Margins& minimum) {
    // std::clamp requires its lower bound not to exceed the upper one, so a minimum above
    // kMaxMargin is lowered to it and the margin is then exactly kMaxMargin.
    auto clamp = [](int v, int lo) { return std::clamp(v, std::min(lo, kMaxMargin), kMaxMargin); };
    return Margins{clamp(wanted.left, minimum.left), clamp(wanted.right, minimum.right), clamp(wanted.top, minimum.top),
                   clamp(wanted.bottom, minimum.bottom)};
}

int OffsetMmFromPoints(double points) {
    // Written as a negated comparison so that NaN is caught along with zero and negative values.
    if (!(points > 0) || !std::isfinite(points)) return 0;
    // The cap is applied before the cast because converting a double too large for an int is
    // undefined. 18 points are 6.35 mm and give 6.
    return static_cast<int>(std::min(points / 72.0 * kMmPerInch, 1000.0));
}

int MarginFromDrag(int distancePixels, double dpi) {
    if (dpi <= 0) return 0;
    int mm = static_cast<int>(kMmPerInch / dpi * distancePixels);
    // Truncating to pixels and then back to millimetres can lose one: at 96 dpi, 50 mm are 188
    // pixels, which convert back to 49.7 and so to 49. Without this step a line dragged to the
    // limit might never reach kMaxMargin.
    if (mm == kMaxMargin - 1) mm = kMaxMargin;
    return mm;
}

int MarginPixels(double mm, double dpi) { return static_cast<int>(mm * dpi / kMmPerInch); }

Margins MarginsInPixels(const Margins& mm, double dpiX, double dpiY) {
    return Margins{static_cast<int>(mm.left * dpiX / kMmPerInch), static_cast<int>(dpiX * mm.right / kMmPerInch),
                   static_cast<int>(mm.top * dpiY / kMmPerInch), static_cast<int>(dpiY * mm.bottom / kMmPerInch)};
}

// ---- the preview --------------------------------------------------------------------------

Box FitPaper(const Box& preview, const Sheet& sheet) {
    // Keeps 14 pixels free on each side, which also leaves room for the shadow DrawPreview puts 5
    // pixels to the right and below.
    const int aw = preview.width - 28, ah = preview.height - 28;
    const float width = static_cast<float>(sheet.widthMm), height = static_cast<float>(sheet.heightMm);
    int pw = 0, ph = 0;
    if (aw > 0 && ah > 0 && width > 0 && height > 0) {
        if (height > width) {
            const float r = height / width;
            // Tries the full width first and falls back to the full height when the paper would be
            // too tall. A4 in 400 x 500 usable pixels would be 565 high, so it becomes 353 x 500.
            ph = static_cast<int>(static_cast<float>(aw) * r);
            if (ph >= ah) {
                pw = static_cast<int>(static_cast<float>(ah) / r);
                ph = ah;
            } else {
                pw = aw;
            }
        } else {
            const float r = width / height;
            const int t = static_cast<int>(static_cast<float>(ah) * r);
            if (t < aw) {
                pw = t;
                ph = ah;
            } else {
                pw = aw;
                ph = static_cast<int>(static_cast<float>(aw) / r);
            }
        }
    }
    // The paper is centred in the whole preview. If there was no room or no paper size, this is an
    // empty box at the centre.
    return Box{preview.x + static_cast<int>((preview.width - pw) * 0.5),
               preview.y + static_cast<int>((preview.height - ph) * 0.5), pw, ph};
}

Box SheetGeometry::Printable(const Margins& mm) const { return PrintableBox(paper, MarginsInPixels(mm, dpiX, dpiY)); }

SheetGeometry PreviewGeometry(const Box& area, const Sheet& sheet) {
    // Each axis has its own scale because the box was cut to whole pixels: A4 drawn as 353 x 500
    // has about 42.70 dpi across and 42.76 down. With a single scale the margin lines would drift
    // from the paper's edges.
    SheetGeometry g;
    g.paper = FitPaper(area, sheet);
    // A paper too large for its area, or no paper at all, has no scale: nothing is drawn on it.
    g.dpiX = sheet.widthMm > 0 ? g.paper.width * kMmPerInch / sheet.widthMm : 0.0;
    g.dpiY = sheet.heightMm > 0 ? g.paper.height * kMmPerInch / sheet.heightMm : 0.0;
    return g;
}

// Nothing is clamped: margins larger than the paper give a zero or negative width or height, which
// DrawPreview and CheckPrintJob test for before they use the box.
Box PrintableBox(const Box& paper, const Margins& pixels) {
    return Box{paper.x + pixels.left, paper.y + pixels.top, paper.width - pixels.left - pixels.right,
               paper.height - pixels.top - pixels.bottom};
}

// A line is hit from up to 2 pixels away, anywhere along its length. The order decides where lines
// cross: left wins over top and bottom, top wins over right, and right over bottom. The numbers
// returned are the line numbers the drag functions take.
int HitTestMarginLine(const Box& printable, int x, int y) {
    if (std::abs(x - printable.x) < 3) return 0;
    if (std::abs(y - printable.y) < 3) return 1;
    if (std::abs(x - printable.Right()) < 3) return 2;
    if (std::abs(y - printable.Bottom()) < 3) return 3;
    return -1;
}

int DraggedMarginDistance(int line, int x, int y, const Box& paper, const Margins& minimumMm, double dpiX,
                          double dpiY) {
    const bool horizontal = line == 0 || line == 2;  // a left or right line moves along x
    const double dpi = horizontal ? dpiX : dpiY;
    // Ordered by line number (left, top, right, bottom), which differs from the left, right, top,
    // bottom order of Margins. It is indexed only after `line` has been checked.
    const int minimumMmOfLine[4] = {minimumMm.left, minimumMm.top, minimumMm.right, minimumMm.bottom};
    if (line < 0 || line > 3) return 0;
    const int maximum = MarginPixels(kMaxMargin, dpi);
    // Capped at the maximum, because std::clamp below needs bounds in order.
    const int minimum = std::min(MarginPixels(minimumMmOfLine[line], dpi), maximum);
    switch (line) {
        // The result is the distance inward from the line's own edge. With the paper at x = 50 and
        // a minimum of 10 pixels, a pointer at 30 is held at 60 and gives 10; the right and bottom
        // lines are measured back from the far edges.
        case 0: return std::clamp(x, paper.x + minimum, paper.x + maximum) - paper.x;
        case 1: return std::clamp(y, paper.y + minimum, paper.y + maximum) - paper.y;
        case 2: return paper.Right() - std::clamp(x, paper.Right() - maximum, paper.Right() - minimum);
        default: return paper.Bottom() - std::clamp(y, paper.Bottom() - maximum, paper.Bottom() - minimum);
    }
}

// The inverse of DraggedMarginDistance: turns an inward distance back into the coordinate at which
// the line is drawn.
int DraggedLinePosition(int line, int distance, const Box& paper) {
    switch (line) {
        case 0: return paper.x + distance;
        case 1: return paper.y + distance;
        case 2: return paper.Right() - distance;
        default: return paper.Bottom() - distance;
    }
}

// ---- ranges -------------------------------------------------------------------------------

SheetRange ChooseSheets(int range, int previewed, int from, int to, int sheetCount) {
    // Sheets are counted from 1 here, unlike pages, so a document without sheets makes every
    // choice invalid.
    auto valid = [sheetCount](int s) { return s >= 1 && s <= sheetCount; };
    if (range == 2) {
        if (!valid(previewed)) return SheetRange{0, 0, 30183, 1};
        return SheetRange{previewed, previewed, 0, 0};
    }
    if (range == 3) {
        // The first failing check decides the refusal: with 5 sheets, 0 to 9 is refused for its
        // start (30184), 2 to 9 for its end (30185) and 4 to 2 for its order (30186).
        if (!valid(from)) return SheetRange{0, 0, 30184, 2};
        if (!valid(to)) return SheetRange{0, 0, 30185, 3};
        if (to < from) return SheetRange{0, 0, 30186, 3};
        return SheetRange{from, to, 0, 0};
    }
    if (sheetCount < 1) return SheetRange{0, 0, 30184, 2};
    return SheetRange{1, sheetCount, 0, 0};
}

// ---- drawing sheets -----------------------------------------------------------------------

int PageNumberFontPixels(int perSheet, double dpi) {
    // The number shrinks as the cells do: 13, 12 or 8 points for 1, 2 or 6 pages. At 96 dpi, 13
    // points round to 17 pixels and 8 to 11. The lower bound keeps a very small preview from
    // asking for a height of 0.
    const int points = 14 - NormalPagesPerSheet(perSheet);
    return std::max(1, static_cast<int>(std::lround(points * dpi / 72.0)));
}

int FrameWidthPixels(double dpi) { return std::max(1, static_cast<int>(dpi / kDefaultScreenDpi)); }

std::vector<SheetPage> PlanSheet(int firstPage, int pageCount, int pageWidth, int pageHeight,
                                 const SheetOptions& options, int x, int y, int w, int h, int numberHeight) {
    std::vector<SheetPage> pages;
    for (const CellRect& cell : LayoutSheet(firstPage, pageCount, options.perSheet, options.rowByRow, x, y, w, h)) {
        const PagePlacement place = FitPage(cell, pageWidth, pageHeight);
        SheetPage p;
        p.page = cell.page;
        p.image = Box{place.x, place.y, place.width, place.height};
        p.renderZoom = place.scale;
        // Reaches one text line below the image, so that text aligned to its bottom stands just
        // under the page. The image itself does not shrink to make room.
        p.number = Box{place.x, place.y, place.width, place.height + numberHeight};
        pages.push_back(p);
    }
    return pages;
}

namespace {

FontSpec PageNumberFont(int perSheet, double dpi) {
    FontSpec font;
    font.face = "ＭＳ Ｐゴシック";
    font.height = -PageNumberFontPixels(perSheet, dpi);
    return font;
}

// The page at its place, drawn at the zoom that fits it there, in the target's own pixels.
void DrawPageAt(PageRenderer& renderer, cairo_t* cr, const SheetPage& p) {
    if (p.image.width <= 0 || p.image.height <= 0) return;
    // Pages can be drawn at a different zoom each time, and text laid out for the previous scale
    // would not fit this one.
    if (renderer.Text() != nullptr) renderer.Text()->ResetLayouts();
    cairo_save(cr);
    cairo_translate(cr, p.image.x, p.image.y);
    // The clip stops objects that extend past the page's edge from spilling into the neighbouring
    // cells or the margins. Save and restore confine the clip and the shifted origin to this page.
    cairo_rectangle(cr, 0, 0, p.image.width, p.image.height);
    cairo_clip(cr);
    {
        // The painter must be gone before cairo_restore, so that its work on the context ends
        // inside the saved state.
        Painter painter(cr);
        painter.SetBackgroundMode(BackgroundMode::Transparent);
        renderer.DrawPage(painter, OutputRenderParams(p.page, p.renderZoom, 0xFFFFFF));
    }
    cairo_restore(cr);
}

}  // namespace

void DrawSheet(PageRenderer& renderer, cairo_t* cr, int firstPage, const SheetOptions& options, double dpi, int x,
               int y, int w, int h) {
    const DocumentHeader& header = renderer.Document().DocumentHeader;
    if (w <= 0 || h <= 0) return;
    const FontSpec font = PageNumberFont(options.perSheet, dpi);
    int numberHeight = 0;
    {
        // The number's height is measured once, on the first page's number.
        Painter painter(cr);
        painter.SetFont(font);
        numberHeight = painter.MeasureText(std::to_string(std::max(firstPage, 0) + 1)).height;
    }
    const std::vector<SheetPage> pages = PlanSheet(firstPage, header.PageCount, header.PageWidth, header.PageHeight,
                                                   options, x, y, w, h, numberHeight);
    // -1 means not set: the frame then takes the page colour, and black when that is unset as
    // well.
    std::int32_t frame = header.PageFrameColor == -1 ? header.PageColor : header.PageFrameColor;
    if (frame == -1) frame = 0;
    const int frameWidth = FrameWidthPixels(dpi);
    for (const SheetPage& p : pages) {
        // The page goes first because the frame is laid over its outermost pixels. The painter is
        // created afterwards so that its font and background mode are set on the restored context.
        DrawPageAt(renderer, cr, p);
        Painter painter(cr);
        painter.SetBackgroundMode(BackgroundMode::Transparent);
        painter.SetFont(font);
        painter.SetTextColor(0x000000);
        const std::string number = std::to_string(p.page + 1);
        painter.DrawTextInRect(PaintRect{p.number.x, p.number.y, p.number.Right(), p.number.Bottom()}, number,
                               kDtCenter | kDtBottom | kDtSingleLine | kDtNoClip);
        if (options.framePages) {
            const Box& b = p.image;
            const auto color = static_cast<ColorRef>(frame);
            // At most half of each side, so that opposite strips do not cross on a tiny page: an
            // image 5 pixels wide holds a frame of 6 down to 2. The strips lie inside the image
            // box, so a frame never takes space from the neighbours.
            const int k = std::min({frameWidth, std::max(1, b.width / 2), std::max(1, b.height / 2)});
            painter.FillRect(PaintRect{b.x, b.y, b.Right(), b.y + k}, color);
            painter.FillRect(PaintRect{b.x, b.Bottom() - k, b.Right(), b.Bottom()}, color);
            painter.FillRect(PaintRect{b.x, b.y, b.x + k, b.Bottom()}, color);
            painter.FillRect(PaintRect{b.Right() - k, b.y, b.Right(), b.Bottom()}, color);
        }
    }
    if (renderer.Text() != nullptr) renderer.Text()->ResetLayouts();
}

// Paints from back to front: area, shadow, paper and outline, then the sheet's pages, then the
// margin lines, which therefore stay visible across the pages.
void DrawPreview(PageRenderer& renderer, cairo_t* cr, const PreviewScene& scene) {
    const Box& a = scene.area;
    const Box& paper = scene.paper;
    const Box& p = scene.printable;
    {
        // This painter ends before DrawSheet creates its own ones on the same context.
        Painter painter(cr);
        painter.FillRect(PaintRect{a.x, a.y, a.Right(), a.Bottom()}, 0xF7F7F7);
        painter.FillRect(PaintRect{paper.x + 5, paper.y + 5, paper.Right() + 5, paper.Bottom() + 5}, 0x808080);
        painter.FillRect(PaintRect{paper.x, paper.y, paper.Right(), paper.Bottom()}, 0xFFFFFF);
        painter.FrameRect(PaintRect{paper.x, paper.y, paper.Right(), paper.Bottom()}, 0xC0C0C0);
    }
    if (p.width > 0 && p.height > 0) {
        DrawSheet(renderer, cr, scene.firstPage, scene.options, scene.dpi, p.x, p.y, p.width, p.height);
    }
    Painter painter(cr);
    painter.SetPen(Pen::Cosmetic(0xC6C6C6, PenStyle::Dot));
    painter.SetBackgroundMode(BackgroundMode::Transparent);
    // Lines run across the whole paper, not just the printable box, which agrees with
    // HitTestMarginLine accepting a hit anywhere along them.
    auto across = [&](int line, int at) {
        if (line == 0 || line == 2)
            painter.Line(at, paper.y, at, paper.Bottom());
        else
            painter.Line(paper.x, at, paper.Right(), at);
    };
    if (scene.showMargins) {
        across(1, p.y);
        across(3, p.Bottom());
        across(0, p.x);
        across(2, p.Right());
    }
    // Independent of showMargins, so the line being dragged shows even with the others hidden; a
    // value such as -1 draws none.
    if (scene.dragLine >= 0 && scene.dragLine <= 3) across(scene.dragLine, scene.dragPosition);
}

// ---- printing -----------------------------------------------------------------------------

namespace {

int DevicePixels(double mm) { return static_cast<int>(mm * kPrintDpi / kMmPerInch); }

}  // namespace

SheetGeometry PrintGeometry(const Sheet& sheet) {
    // The dpi fields keep their defaults, and Printable converts the margins with them. They must
    // agree with kPrintDpi, in which the paper is measured here, or the margins would have the
    // wrong width.
    SheetGeometry g;
    g.paper = Box{0, 0, DevicePixels(sheet.widthMm), DevicePixels(sheet.heightMm)};
    return g;
}

Box PrintedArea(const PrintJob& job) { return PrintGeometry(job.sheet).Printable(job.margins); }

// An empty result means the job can be printed; otherwise it is the text to show. A document
// without pages has 0 sheets, so no range gets past the first test.
std::string CheckPrintJob(const PrintJob& job, int pageCount) {
    const int sheets = SheetCount(pageCount, job.options.perSheet);
    if (job.fromSheet < 1 || job.toSheet > sheets || job.toSheet < job.fromSheet) return "印刷する頁がありません\n";
    // The negated comparisons refuse NaN, and the upper limit refuses infinity. This has to come
    // before PrintedArea, which converts the sizes to int.
    if (!(job.sheet.widthMm > 0) || !(job.sheet.heightMm > 0) || job.sheet.widthMm > 10000 ||
        job.sheet.heightMm > 10000)
        return "用紙の大きさが正しくありません\n";
    const Box area = PrintedArea(job);
    if (area.width <= 0 || area.height <= 0) return "余白が大きすぎて用紙に印刷できる範囲がありません\n";
    return {};
}

void DrawPrintedSheet(PageRenderer& renderer, cairo_t* cr, const PrintJob& job, int sheet) {
    const Box area = PrintedArea(job);
    cairo_save(cr);
    // The PDF surface measures in points, 72 to the inch. Scaling lets DrawSheet work in whole
    // device pixels, so positions are much finer than a point grid would allow.
    cairo_scale(cr, 72.0 / kPrintDpi, 72.0 / kPrintDpi);
    // Turns a sheet counted from 1 into a page counted from 0: at 6 per sheet, sheet 2 starts with
    // page 6, printed as number 7.
    DrawSheet(renderer, cr, (sheet - 1) * NormalPagesPerSheet(job.options.perSheet), job.options, kPrintDpi, area.x,
              area.y, area.width, area.height);
    cairo_restore(cr);
}

namespace {
// Called by cairo with each piece of the PDF as it is produced; `closure` is the vector PrintToPdf
// passed in.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string PrintToPdf(PageRenderer& renderer, const PrintJob& job, const std::string& path) {
    if (std::string refused = CheckPrintJob(job, renderer.Document().DocumentHeader.PageCount); !refused.empty())
        return refused;
    // Asked before drawing, so a destination that cannot be used is reported without rendering the
    // whole range first.
    if (std::string refused = RefusedOutputFile(path); !refused.empty()) return refused;
    // Millimetres to points: 210 mm are about 595.3.
    const double pw = job.sheet.widthMm / kMmPerInch * 72.0, ph = job.sheet.heightMm / kMmPerInch * 72.0;
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, pw, ph);
    cairo_t* cr = cairo_create(surface);
    for (int s = job.fromSheet; s <= job.toSheet; ++s) {
        DrawPrintedSheet(renderer, cr, job, s);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so `bytes` is complete only from here on. The
    // status has to be read after this, to include errors from that last output, and before the
    // surface is destroyed.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return std::string(cairo_status_to_string(status)) + "\n";
    if (WriteFileSafely(path, bytes) != SafeWriteStatus::Ok) return path + "\n";
    return {};
}

// Only examines the target and writes nothing. An empty result lets the caller go on; otherwise it
// holds the path and the reason on separate lines.
std::string RefusedOutputFile(const std::string& path) {
    const SaveTarget target = ExamineSaveTarget(path);
    if (target.status == SaveTargetStatus::Ok) return {};
    return path + "\n" + RefusedTargetReason(target.status) + "\n";
}

}  // namespace tessaro::print
