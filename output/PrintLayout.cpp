#include "output/PrintLayout.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/SafeFile.h"
#include "view/DrawPage.h"

namespace tessaro::print {

int NormalPagesPerSheet(int perSheet) { return perSheet == 2 || perSheet == 6 ? perSheet : 1; }

int SheetCount(int pageCount, int perSheet) {
    if (pageCount < 1) return 0;
    return (pageCount - 1) / NormalPagesPerSheet(perSheet) + 1;
}

std::vector<CellRect> LayoutSheet(int firstPage, int pageCount, int perSheet, bool rowByRow, int x, int y, int w,
                                  int h) {
    perSheet = NormalPagesPerSheet(perSheet);
    int cw = w, ch = h;
    if (perSheet == 2) ch = 8 * h / 17;
    if (perSheet == 6) {
        cw = 8 * w / 17;
        ch = 8 * h / 26;
    }
    std::vector<CellRect> cells;
    auto add = [&](int k, int cx, int cy) {
        const int page = firstPage + k;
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
            const int c = rowByRow ? k % 2 : k / 3;
            const int r = rowByRow ? k / 2 : k % 3;
            if (!add(k, x + c * (w - cw), rowY[r])) break;
        }
    }
    return cells;
}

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

Margins MinimumMargins(int offsetXmm, int offsetYmm) {
    offsetXmm = std::max(0, offsetXmm);
    offsetYmm = std::max(0, offsetYmm);
    return Margins{offsetXmm, offsetXmm, 3 * offsetYmm, 7 * offsetYmm};
}

Margins ClampMargins(const Margins& wanted, const Margins& minimum) {
    auto clamp = [](int v, int lo) { return std::clamp(v, std::min(lo, kMaxMargin), kMaxMargin); };
    return Margins{clamp(wanted.left, minimum.left), clamp(wanted.right, minimum.right), clamp(wanted.top, minimum.top),
                   clamp(wanted.bottom, minimum.bottom)};
}

int MarginFromDrag(int distancePixels, double dpi) {
    if (dpi <= 0) return 0;
    int mm = static_cast<int>(kMmPerInch / dpi * distancePixels);
    if (mm == kMaxMargin - 1) mm = kMaxMargin;
    return mm;
}

int MarginPixels(double mm, double dpi) { return static_cast<int>(mm * dpi / kMmPerInch); }

SheetRange ChooseSheets(int range, int previewed, int from, int to, int sheetCount) {
    auto valid = [sheetCount](int s) { return s >= 1 && s <= sheetCount; };
    if (range == 2) {
        if (!valid(previewed)) return SheetRange{0, 0, 30183, 1};
        return SheetRange{previewed, previewed, 0, 0};
    }
    if (range == 3) {
        if (!valid(from)) return SheetRange{0, 0, 30184, 2};
        if (!valid(to)) return SheetRange{0, 0, 30185, 3};
        if (to < from) return SheetRange{0, 0, 30186, 3};
        return SheetRange{from, to, 0, 0};
    }
    if (sheetCount < 1) return SheetRange{0, 0, 30184, 2};
    return SheetRange{1, sheetCount, 0, 0};
}

std::string PaperName(int code) {
    static const std::array<const char*, 41> names = {
        "Letter, 81/2x11inch",          "LetterSmall, 81/2x11inch",     "Tabloid, 11x17inch",
        "Ledger, 17x11inch",            "Legal, 81/2x14inch",           "Statement, 51/2x81/2inch",
        "Executive, 71/4x101/2inch",    "A3Sheet, 297x420mm",           "A4Sheet, 210x297mm",
        "A4smallSheet, 210x297mm",      "A5Sheet, 148x210mm",           "B4Sheet, 250x354mm",
        "B5Sheet, 182x257mm",           "Folio, 81/2x13inch",           "Quarto, 215x275mm",
        "10x14inchSheet",               "11x17inchSheet",               "Note, 81/2x11inch",
        "#9Envelope, 37/8x87/8inch",    "#10Envelope, 41/8x91/2inch",   "#11Envelope, 41/2x103/8inch",
        "#12Envelope, 43/4x11inch",     "#14Envelope, 5x111/2inch",     "CSheet, 17x22inch",
        "DSheet, 22x34inch",            "ESheet, 34x44inch",            "DLEnvelope, 110x220mm",
        "C5Envelope, 162x229mm",        "C3Envelope, 324x458mm",        "C4Envelope, 229x324mm",
        "C6Envelope, 114x162mm",        "C65Envelope, 114x229mm",       "B4Envelope, 250x353mm",
        "B5Envelope, 176x250mm",        "B6Envelope, 176x125mm",        "ItalyEnvelope, 110x230mm",
        "MonarchEnvelope, 37/8x71/2inch", "63/4Envelope, 35/8x61/2inch", "USStdFanfold, 147/8x11inch",
        "GermanStdFanfold, 81/2x12inch", "GermanLegalFanfold, 81/2x13inch",
    };
    if (code < 1 || code > static_cast<int>(names.size())) return "etc.";
    return names[static_cast<std::size_t>(code - 1)];
}

void DrawSheet(PageRenderer& renderer, cairo_t* cr, int firstPage, const SheetOptions& options, double x, double y,
               double w, double h) {
    const DocumentHeader& header = renderer.Document().DocumentHeader;
    // Cells in hundredths of a unit, so that the integer cell arithmetic keeps its precision
    // in the point units of a print context.
    constexpr double kSub = 100.0;
    const auto cells = LayoutSheet(firstPage, header.PageCount, options.perSheet, options.rowByRow,
                                   static_cast<int>(x * kSub), static_cast<int>(y * kSub),
                                   static_cast<int>(w * kSub), static_cast<int>(h * kSub));
    const double fontSize = (14 - NormalPagesPerSheet(options.perSheet)) * 72.0 / 96.0 * 1.3;
    for (const CellRect& cell : cells) {
        const PagePlacement place = FitPage(cell, header.PageWidth, header.PageHeight);
        const double px = place.x / kSub, py = place.y / kSub;
        const double pw = place.width / kSub, ph = place.height / kSub;
        const double scale = place.scale;
        cairo_save(cr);
        cairo_rectangle(cr, px, py, pw, ph);
        cairo_clip(cr);
        cairo_translate(cr, px, py);
        cairo_scale(cr, scale, scale);
        {
            Painter painter(cr);
            renderer.DrawPage(painter, OutputRenderParams(cell.page, 1.0, 0xFFFFFF));
        }
        cairo_restore(cr);

        cairo_save(cr);
        if (options.framePages) {
            const std::int32_t frame = header.PageFrameColor == -1 ? header.PageColor : header.PageFrameColor;
            cairo_set_source_rgb(cr, (frame & 0xFF) / 255.0, ((frame >> 8) & 0xFF) / 255.0,
                                 ((frame >> 16) & 0xFF) / 255.0);
            cairo_set_line_width(cr, 0.5);
            cairo_rectangle(cr, px, py, pw, ph);
            cairo_stroke(cr);
        }
        const std::string number = std::to_string(cell.page + 1);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, fontSize);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, number.c_str(), &ext);
        cairo_font_extents_t fext;
        cairo_font_extents(cr, &fext);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, px + (pw - ext.x_advance) / 2, py + ph + fext.ascent);
        cairo_show_text(cr, number.c_str());
        cairo_restore(cr);
    }
}

namespace {
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::string PrintToPdf(PageRenderer& renderer, const SheetOptions& options, const Margins& margins,
                       double paperWidthMm, double paperHeightMm, int fromSheet, int toSheet,
                       const std::string& path) {
    const int sheets = SheetCount(renderer.Document().DocumentHeader.PageCount, options.perSheet);
    if (fromSheet < 1 || toSheet > sheets || toSheet < fromSheet) return "The range of sheets is not valid.";
    if (paperWidthMm <= 0 || paperHeightMm <= 0) return "The paper size is not valid.";
    constexpr double kPt = 72.0 / kMmPerInch;
    const double pw = paperWidthMm * kPt, ph = paperHeightMm * kPt;
    const double l = margins.left * kPt, r = margins.right * kPt, t = margins.top * kPt, b = margins.bottom * kPt;
    if (pw - l - r <= 0 || ph - t - b <= 0) return "The margins leave no room on the paper.";
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, pw, ph);
    cairo_t* cr = cairo_create(surface);
    const int per = NormalPagesPerSheet(options.perSheet);
    for (int s = fromSheet; s <= toSheet; ++s) {
        DrawSheet(renderer, cr, (s - 1) * per, options, l, t, pw - l - r, ph - t - b);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
    if (WriteFileSafely(path, bytes) != SafeWriteStatus::Ok) return "The file could not be written.";
    return {};
}

}  // namespace tessaro::print
