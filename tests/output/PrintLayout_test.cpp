#include "output/PrintLayout.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DocumentData.h"
#include "view/DrawPage.h"
#include "support/Fifo.h"
#include "support/PdfReadback.h"
#include "view/ViewFixtures.h"

namespace tessaro::print {
namespace {

namespace fs = std::filesystem;

TEST(PrintLayout, FivePagesTwoPerSheetEndWithPageFiveAloneInTheUpperCell) {
    EXPECT_EQ(SheetCount(5, 2), 3);
    EXPECT_EQ(SheetCount(5, 6), 1);
    EXPECT_EQ(SheetCount(7, 6), 2);
    EXPECT_EQ(SheetCount(5, 3), 5);  // an unknown count prints one page a sheet
    const auto third = LayoutSheet(4, 5, 2, true, 100, 200, 1700, 1700);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].page, 4);
    EXPECT_EQ(third[0].y, 200);
    EXPECT_EQ(third[0].height, 800);
    const auto first = LayoutSheet(0, 5, 2, true, 100, 200, 1700, 1700);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].y, 200 + 1700 - 800);  // the lower cell reaches the bottom
}

TEST(PrintLayout, SixPagesRunDownColumnsOrAlongRows) {
    const int w = 1700, h = 2600;
    auto pagesAt = [&](bool rowByRow) {
        std::array<std::array<int, 3>, 2> grid{};  // [column][row]
        for (const CellRect& c : LayoutSheet(0, 6, 6, rowByRow, 0, 0, w, h)) {
            const int col = c.x == 0 ? 0 : 1;
            const int row = c.y == 0 ? 0 : (c.y + c.height == h ? 2 : 1);
            grid[col][row] = c.page + 1;
        }
        return grid;
    };
    const auto byColumn = pagesAt(false);
    EXPECT_EQ(byColumn[0], (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(byColumn[1], (std::array<int, 3>{4, 5, 6}));
    const auto byRow = pagesAt(true);
    EXPECT_EQ(byRow[0][0], 1);
    EXPECT_EQ(byRow[1][0], 2);
    EXPECT_EQ(byRow[0][1], 3);
}

TEST(PrintLayout, PageKeepsItsProportionsInsideItsCell) {
    // A wide page in a tall cell: full width, centred vertically.
    const PagePlacement p = FitPage(CellRect{0, 10, 20, 400, 800}, 1000, 500);
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(p.height, 200);
    EXPECT_EQ(p.y, 20 + 300);
    EXPECT_FLOAT_EQ(p.scale, 0.4f);
    const PagePlacement tall = FitPage(CellRect{0, 0, 0, 800, 400}, 500, 1000);
    EXPECT_EQ(tall.height, 400);
    EXPECT_EQ(tall.x, 300);
}

// Printed sheets in device pixels of 600 dpi: the printable area inside the margins, and where
// a page of the sheet goes, for papers of both orientations and 1, 2 and 6 pages a sheet.
TEST(PrintLayout, PrintedSheetPutsThePageWhereItsCellSays) {
    struct Case {
        const char* name;
        Sheet sheet;
        Margins margins;
        SheetOptions options;
        int pageWidth, pageHeight, pages;
        int page;     // the page looked at (0-based) and its sheet
        int sheetNo;
        Box area;     // the printable area
        Box image;    // where the page is drawn
    } cases[] = {
        // A4 portrait, margins 25/10/25/10: 4960 x 7015 pixels; a wide page fills the width.
        {"A4 portrait, 1", {210, 297}, {}, {1, true, true}, 800, 600, 1, 0, 1,
         {590, 590, 4134, 6189}, {590, 2134, 4134, 3100}},
        // A4 landscape, 2 a sheet: the lower cell's page, centred across.
        {"A4 landscape, 2", {297, 210}, {}, {2, true, true}, 800, 600, 3, 1, 1,
         {590, 590, 6189, 4134}, {2388, 2779, 2593, 1945}},
        // The third sheet of three at 2 a sheet holds page 5 alone, in the upper cell.
        {"A4 landscape, 2, last", {297, 210}, {}, {2, true, true}, 800, 600, 5, 4, 3,
         {590, 590, 6189, 4134}, {2388, 590, 2593, 1945}},
        // A5 portrait, margins 10, 6 a sheet down the columns: page 4 tops the second column.
        {"A5 portrait, 6 by column", {148, 210}, {10, 10, 10, 10}, {6, false, true}, 600, 800, 6, 3, 1,
         {236, 236, 3024, 4488}, {2031, 236, 1035, 1380}},
        // ... and along the rows page 4 ends the middle row.
        {"A5 portrait, 6 by row", {148, 210}, {10, 10, 10, 10}, {6, true, true}, 600, 800, 6, 3, 1,
         {236, 236, 3024, 4488}, {2031, 1790, 1035, 1380}},
    };
    for (const Case& c : cases) {
        PrintJob job{c.options, c.margins, c.sheet, c.sheetNo, c.sheetNo};
        const Box area = PrintedArea(job);
        EXPECT_EQ(area, c.area) << c.name;
        const auto pages = PlanSheet((c.sheetNo - 1) * NormalPagesPerSheet(c.options.perSheet), c.pages,
                                     c.pageWidth, c.pageHeight, c.options, area.x, area.y, area.width, area.height,
                                     100);
        const SheetPage* found = nullptr;
        for (const SheetPage& p : pages)
            if (p.page == c.page) found = &p;
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->image, c.image) << c.name;
        // Drawn at the zoom that fills its place; the number directly under it.
        EXPECT_NEAR(found->renderZoom, static_cast<double>(c.image.width) / c.pageWidth, 0.001) << c.name;
        EXPECT_EQ(found->number, (Box{c.image.x, c.image.y, c.image.width, c.image.height + 100})) << c.name;
    }
    EXPECT_EQ(PageNumberFontPixels(1, 600), 108);  // 13 points
    EXPECT_EQ(PageNumberFontPixels(6, 96), 11);    // 8 points
    EXPECT_EQ(FrameWidthPixels(600), 6);           // one screen pixel of ink, not a hairline
    EXPECT_EQ(FrameWidthPixels(96), 1);
}

TEST(PrintLayout, PreviewFitsTheSheetInTheAreaAndItsMargins) {
    const Box area{0, 0, 400, 500};
    EXPECT_EQ(FitPaper(area, Sheet{210, 297}), (Box{33, 14, 333, 472}));
    EXPECT_EQ(FitPaper(area, Sheet{297, 210}), (Box{14, 118, 372, 263}));
    EXPECT_EQ(FitPaper(Box{0, 0, 20, 20}, Sheet{210, 297}).width, 0);  // no room at all
    // 25 mm at 96 dpi is 94 pixels, 10 mm 37.
    EXPECT_EQ(MarginsInPixels(Margins{}, 96, 96), (Margins{94, 37, 94, 37}));
    // On the preview the paper is drawn 333 pixels wide for 210 mm, about 40 dpi: 25 mm of
    // margin take 39 of them, not the 94 of a screen inch.
    const SheetGeometry geometry = PreviewGeometry(area, Sheet{210, 297});
    EXPECT_EQ(geometry.paper, (Box{33, 14, 333, 472}));
    EXPECT_NEAR(geometry.dpiX, 40.3, 0.05);
    const Box printable = geometry.Printable(Margins{});
    EXPECT_EQ(printable, (Box{72, 53, 279, 418}));
    // The lines are found in the order left, top, right, bottom, 2 pixels either side.
    EXPECT_EQ(HitTestMarginLine(printable, 74, 300), 0);
    EXPECT_EQ(HitTestMarginLine(printable, 200, 51), 1);
    EXPECT_EQ(HitTestMarginLine(printable, 349, 300), 2);
    EXPECT_EQ(HitTestMarginLine(printable, 200, 473), 3);
    EXPECT_EQ(HitTestMarginLine(printable, 200, 300), -1);
    EXPECT_EQ(HitTestMarginLine(printable, 75, 300), -1);
}

// One rule lays out the preview and the printed sheet: the margins, the cells and the pages
// take the same share of the paper on the preview's few pixels as on the printer's 600 dpi.
TEST(PrintLayout, ThePreviewShowsTheSheetAtTheScaleItPrints) {
    const struct {
        const char* name;
        Sheet sheet;
        int perSheet;
    } cases[] = {
        {"A4 portrait, 1", {210, 297}, 1},
        {"A4 portrait, 6", {210, 297}, 6},
        {"A5 landscape, 1", {210, 148}, 1},
        {"A5 landscape, 6", {210, 148}, 6},
    };
    // The preview as the dialog opens it, and a page of 800 x 600.
    const Box area{0, 0, 380, 460};
    for (const auto& c : cases) {
        SheetOptions options;
        options.perSheet = c.perSheet;
        auto share = [&](const SheetGeometry& g) {
            const Box p = g.Printable(Margins{});
            const auto pages = PlanSheet(0, 6, 800, 600, options, p.x, p.y, p.width, p.height, 0);
            const double w = g.paper.width, h = g.paper.height;
            return std::array<double, 4>{(p.x - g.paper.x) / w, (p.y - g.paper.y) / h, pages.at(0).image.width / w,
                                         (pages.back().image.y - g.paper.y) / h};
        };
        const SheetGeometry g = PreviewGeometry(area, c.sheet);
        const auto preview = share(g);
        const auto printed = share(PrintGeometry(c.sheet));
        // Places within a pixel of the preview (they are truncated to its pixels), the page's
        // width within 2 %.
        const double pixel[] = {1.0 / g.paper.width, 1.0 / g.paper.height, 0.02 * printed[2], 1.0 / g.paper.height};
        const char* what[] = {"left margin", "top margin", "page width", "last page's top"};
        for (std::size_t k = 0; k < preview.size(); ++k)
            EXPECT_NEAR(preview[k], printed[k], pixel[k]) << c.name << ": " << what[k];
    }
}

TEST(PrintLayout, MarginsFollowThePrinterOffsetsAndTheMaximum) {
    const Margins min = MinimumMargins(3, 4);
    // A top offset of 4 mm: the top margin no less than 12, the bottom no less than 28.
    EXPECT_EQ(min, (Margins{3, 3, 12, 28}));
    EXPECT_EQ(ClampMargins(Margins{0, 80, 5, 30}, min), (Margins{3, 50, 12, 30}));
    // A printer offset so large its minimum passes the maximum still leaves a margin of 50.
    EXPECT_EQ(ClampMargins(Margins{}, MinimumMargins(0, 9)).bottom, 50);
    EXPECT_EQ(OffsetMmFromPoints(12), 4);  // 12 pt = 4.23 mm
    EXPECT_EQ(OffsetMmFromPoints(-1), 0);

    // A dragged line stays between the minimum and 50 mm from its edge (96 dpi: 45 and 188
    // pixels for the top line of that printer, 11 .. 188 for the left).
    const Box paper{10, 20, 500, 700};
    EXPECT_EQ(DraggedMarginDistance(1, 0, 20, paper, min, 96, 96), 45);
    EXPECT_EQ(DraggedMarginDistance(1, 0, 600, paper, min, 96, 96), 188);
    EXPECT_EQ(DraggedMarginDistance(0, 100, 0, paper, min, 96, 96), 90);
    EXPECT_EQ(DraggedMarginDistance(2, 509, 0, paper, min, 96, 96), 11);
    EXPECT_EQ(DraggedMarginDistance(3, 0, 0, paper, min, 96, 96), 188);
    EXPECT_EQ(DraggedLinePosition(2, 11, paper), 499);
    EXPECT_EQ(DraggedLinePosition(3, 188, paper), 532);
}

TEST(PrintLayout, DragToTheMaximumGivesFifty) {
    for (double dpi : {96.0, 120.0, 72.0}) {
        const int maxPixels = MarginPixels(kMaxMargin, dpi);
        EXPECT_EQ(MarginFromDrag(maxPixels, dpi), 50) << dpi;
    }
    EXPECT_EQ(MarginFromDrag(MarginPixels(25, 96), 96), 24);  // truncation both ways
    EXPECT_EQ(MarginFromDrag(0, 96), 0);
    EXPECT_DOUBLE_EQ(kMmPerInch, 25.399999618530273);
}

TEST(PrintLayout, PapersByCodeAndBySize) {
    EXPECT_EQ(PaperName(1), "Letter, 81/2x11inch");
    EXPECT_EQ(PaperName(9), "A4Sheet, 210x297mm");
    EXPECT_EQ(PaperName(41), "GermanLegalFanfold, 81/2x13inch");
    for (int code : {0, -1, 42, 256}) EXPECT_EQ(PaperName(code), "etc.") << code;
    struct Case {
        double w, h;
        int code;
    } cases[] = {
        {210, 297, 9}, {297, 210, 9},  {215.9, 279.4, 1}, {297, 420, 8},   {148, 210, 11},
        {257, 364, 12}, {182, 257, 13}, {250, 353, 33},   {215.9, 275.1, 15}, {100, 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PaperCodeOfSize(c.w, c.h), c.code) << c.w << "x" << c.h;
    ASSERT_TRUE(PaperSizeOfCode(11).has_value());
    EXPECT_DOUBLE_EQ(PaperSizeOfCode(11)->widthMm, 148);
    EXPECT_FALSE(PaperSizeOfCode(42).has_value());
    EXPECT_EQ(PaperSizeText(297, 210), "297.0 X 210.0mm");
    EXPECT_EQ(PaperSizeText(215.9, 279.4), "215.9 X 279.4mm");
    const Sheet turned = SheetOf(PaperSize{148, 210}, 2);
    EXPECT_DOUBLE_EQ(turned.widthMm, 210);
    EXPECT_DOUBLE_EQ(turned.heightMm, 148);
}

TEST(PrintLayout, RangesOfSheetsAreCheckedBeforePrinting) {
    struct Case {
        int range, previewed, from, to;
        int wantFrom, wantTo, message;
    } cases[] = {
        {1, 0, 0, 0, 1, 3, 0},     {2, 2, 0, 0, 2, 2, 0},     {2, 4, 0, 0, 0, 0, 30183},
        {3, 0, 2, 2, 2, 2, 0},     {3, 0, 3, 2, 0, 0, 30186}, {3, 0, 0, 2, 0, 0, 30184},
        {3, 0, 1, 9, 0, 0, 30185},
    };
    for (const Case& c : cases) {
        const SheetRange r = ChooseSheets(c.range, c.previewed, c.from, c.to, 3);
        EXPECT_EQ(r.message, c.message) << c.range << " " << c.from << "-" << c.to;
        EXPECT_EQ(r.from, c.wantFrom);
        EXPECT_EQ(r.to, c.wantTo);
    }
}

// ---- printing to PDF --------------------------------------------------------------------------

class PrintToPdfTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }

    static int PdfPages(const fs::path& file) {
        int pages = -1;
        const std::string info = test::CommandOutput("pdfinfo '" + file.string() + "' 2>/dev/null");
        const std::size_t at = info.find("Pages:");
        if (at != std::string::npos) std::sscanf(info.c_str() + at, "Pages: %d", &pages);
        return pages;
    }

    fs::path dir_ = fs::temp_directory_path() / ("tessaro-print-" + std::to_string(getpid()));
};

TEST_F(PrintToPdfTest, TheSheetShowsThePageWhereTheLayoutPutsIt) {
    auto doc = test::NewDocument(1);
    doc->DocumentHeader.PageWidth = 800;
    doc->DocumentHeader.PageHeight = 600;
    const int node = test::AddNode(*doc, 0, 2, Point{400, 300}, Point{100, 60}, 0x0000FF);  // a red rectangle
    doc->ObjectArray[static_cast<std::size_t>(node)].Text = "Plan B";
    // A TrueType face: cairo 1.16 loses a little memory finishing a PDF with glyphs of an
    // OpenType (CFF) face such as the default's, which the leak check would take for ours.
    doc->ObjectArray[static_cast<std::size_t>(node)].SetFontName("MS Gothic");
    PageRenderer renderer(*doc);
    const PrintJob job{SheetOptions{1, true, true}, Margins{}, Sheet{210, 297}, 1, 1};
    const fs::path pdf = dir_ / "sheet.pdf";
    ASSERT_EQ(PrintToPdf(renderer, job, pdf.string()), "");
    // The page sits at (590, 2134) device pixels, 4134 x 3100 at 600 dpi: the rectangle's centre
    // (400, 300) of the 800 x 600 page is at (2657, 3684), in points (318.8, 442.1).
    EXPECT_EQ(test::PdfPixel(pdf, 318, 442), (std::array<int, 3>{255, 0, 0}));
    // Beside it, still on the page, white; above the page, in the top margin, white paper.
    EXPECT_EQ(test::PdfPixel(pdf, 150, 442), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(test::PdfPixel(pdf, 318, 200), (std::array<int, 3>{255, 255, 255}));
    // The frame round the page in the document's frame colour, one screen pixel wide: device
    // pixels 590 .. 595 at the page's left edge.
    EXPECT_EQ(test::PdfPixel(pdf, 592, 3000, 600), (std::array<int, 3>{0x48, 0x5A, 0x7B}));
    EXPECT_EQ(test::PdfPixel(pdf, 600, 3000, 600), (std::array<int, 3>{255, 255, 255}));
    // The rectangle's text, and the page number under the page.
    const std::string text = test::CommandOutput("pdftotext '" + pdf.string() + "' -");
    EXPECT_NE(text.find("Plan B"), std::string::npos) << text;
    const std::string words = test::CommandOutput("pdftotext -bbox '" + pdf.string() + "' -");
    EXPECT_NE(words.find(">1</word>"), std::string::npos) << words;
}

TEST_F(PrintToPdfTest, SheetsOfTheRangeBecomePdfPagesAndBadTargetsAreRefused) {
    auto doc = test::NewDocument(5);
    PageRenderer renderer(*doc);
    SheetOptions two;
    two.perSheet = 2;
    const fs::path all = dir_ / "all.pdf";
    ASSERT_EQ(PrintToPdf(renderer, PrintJob{two, Margins{}, Sheet{210, 297}, 1, 3}, all.string()), "");
    EXPECT_EQ(PdfPages(all), 3);
    const fs::path one = dir_ / "one.pdf";
    ASSERT_EQ(PrintToPdf(renderer, PrintJob{two, Margins{}, Sheet{297, 210}, 2, 2}, one.string()), "");
    EXPECT_EQ(PdfPages(one), 1);
    EXPECT_NE(test::CommandOutput("pdfinfo '" + one.string() + "'").find("841.89 x 595.276"), std::string::npos);

    // Refused ranges, papers without room, a folder that does not exist and a FIFO: no file,
    // and the FIFO is never opened (a writer would wait for a reader for ever).
    const fs::path bad = dir_ / "bad.pdf";
    EXPECT_NE(PrintToPdf(renderer, PrintJob{two, Margins{}, Sheet{210, 297}, 3, 2}, bad.string()), "");
    EXPECT_NE(PrintToPdf(renderer, PrintJob{two, Margins{}, Sheet{210, 297}, 1, 4}, bad.string()), "");
    EXPECT_NE(PrintToPdf(renderer, PrintJob{two, Margins{50, 50, 50, 50}, Sheet{90, 90}, 1, 1}, bad.string()), "");
    EXPECT_NE(PrintToPdf(renderer, PrintJob{two, Margins{}, Sheet{210, 297}, 1, 1}, (dir_ / "no" / "x.pdf").string()),
              "");
    EXPECT_FALSE(fs::exists(bad));
    const test::ScopedFifo fifo((dir_ / "fifo.pdf").string());
    ASSERT_TRUE(fifo.made);
    const std::string refused = RefusedOutputFile(fifo.path);
    EXPECT_EQ(refused.rfind(fifo.path + "\n", 0), 0u);
    EXPECT_NE(refused.find("通常のファイルではない"), std::string::npos);
    EXPECT_EQ(PrintToPdf(renderer, PrintJob{two, Margins{}, Sheet{210, 297}, 1, 1}, fifo.path), refused);
    EXPECT_EQ(RefusedOutputFile(all.string()), "");
    EXPECT_EQ(RefusedOutputFile((dir_ / "new.pdf").string()), "");
}

}  // namespace
}  // namespace tessaro::print
