#include "output/PrintLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/DocumentData.h"
#include "view/DrawPage.h"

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

TEST(PrintLayout, MarginsFollowThePrinterOffsetsAndTheMaximum) {
    const Margins min = MinimumMargins(3, 4);
    EXPECT_EQ(min.top, 12);
    EXPECT_EQ(min.bottom, 28);
    EXPECT_EQ(min.left, 3);
    EXPECT_EQ(min.right, 3);
    const Margins m = ClampMargins(Margins{0, 80, 5, 30}, min);
    EXPECT_EQ(m.left, 3);
    EXPECT_EQ(m.right, 50);
    EXPECT_EQ(m.top, 12);
    EXPECT_EQ(m.bottom, 30);
    // A printer offset so large its minimum passes the maximum still leaves a margin of 50.
    EXPECT_EQ(ClampMargins(Margins{}, MinimumMargins(0, 9)).bottom, 50);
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

TEST(PrintLayout, PaperNamesCoverCodesOneToFortyOne) {
    EXPECT_EQ(PaperName(1), "Letter, 81/2x11inch");
    EXPECT_EQ(PaperName(9), "A4Sheet, 210x297mm");
    EXPECT_EQ(PaperName(41), "GermanLegalFanfold, 81/2x13inch");
    for (int code : {0, -1, 42, 256}) EXPECT_EQ(PaperName(code), "etc.") << code;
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

std::unique_ptr<DocumentData> Pages(int count) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    doc->DocumentHeader.PageWidth = 800;
    doc->DocumentHeader.PageHeight = 600;
    doc->DocumentHeader.PageCount = count;
    return doc;
}

int PdfPages(const fs::path& file) {
    const std::string cmd = "pdfinfo '" + file.string() + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return -1;
    char line[512];
    int pages = -1;
    while (fgets(line, sizeof line, p) != nullptr)
        if (std::sscanf(line, "Pages: %d", &pages) == 1) break;
    pclose(p);
    return pages;
}

TEST(PrintToPdf, SheetsOfTheRangeBecomePdfPages) {
    const fs::path dir = fs::temp_directory_path() / ("tessaro-print-" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto doc = Pages(5);
    PageRenderer renderer(*doc);
    SheetOptions two;
    two.perSheet = 2;
    const fs::path all = dir / "all.pdf";
    ASSERT_EQ(PrintToPdf(renderer, two, Margins{}, 210, 297, 1, 3, all.string()), "");
    EXPECT_EQ(PdfPages(all), 3);
    const fs::path one = dir / "one.pdf";
    ASSERT_EQ(PrintToPdf(renderer, two, Margins{}, 210, 297, 2, 2, one.string()), "");
    EXPECT_EQ(PdfPages(one), 1);
    // Refused ranges and a folder that does not exist leave no file.
    const fs::path bad = dir / "bad.pdf";
    EXPECT_NE(PrintToPdf(renderer, two, Margins{}, 210, 297, 3, 2, bad.string()), "");
    EXPECT_NE(PrintToPdf(renderer, two, Margins{}, 210, 297, 1, 4, bad.string()), "");
    EXPECT_NE(PrintToPdf(renderer, two, Margins{50, 50, 50, 50}, 90, 90, 1, 1, bad.string()), "");
    EXPECT_NE(PrintToPdf(renderer, two, Margins{}, 210, 297, 1, 1, (dir / "no" / "x.pdf").string()), "");
    EXPECT_FALSE(fs::exists(bad));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tessaro::print
