// The manual viewer's rules: where the manual is looked for and what the user is told, the PDF
// as the viewer sees it (pages, contents, links, search, pictures), and the page layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frame/ManualViewer.h"
#include "support/RecordingMessageSink.h"

namespace tessaro::frame {
namespace {

constexpr double kA4Width = 595, kA4Height = 842;

// A three-page manual: "Chapter" printed on pages 1 and 3 (twice on 3), an outline of two
// chapters with a section, a link from page 1 to page 3 and one to a web page.
void WriteFixtureManual(const std::string& path) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kA4Width, kA4Height);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Fixture manual");
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 24);
    auto text = [cr](double x, double y, const char* s) {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, s);
    };
    // Page 1.
    text(72, 100, "Chapter one");
    // A named destination: links by page number to pages not yet written lose their target.
    cairo_tag_begin(cr, CAIRO_TAG_LINK, "dest='three'");
    text(72, 300, "Go to three");
    cairo_tag_end(cr, CAIRO_TAG_LINK);
    cairo_tag_begin(cr, CAIRO_TAG_LINK, "uri='https://example.org/'");
    text(72, 400, "Web page");
    cairo_tag_end(cr, CAIRO_TAG_LINK);
    cairo_rectangle(cr, 300, 600, 100, 100);  // a black square to find in the picture
    cairo_fill(cr);
    cairo_show_page(cr);
    // Page 2.
    text(72, 100, "Nothing here");
    cairo_show_page(cr);
    // Page 3.
    cairo_tag_begin(cr, CAIRO_TAG_DEST, "name='three'");
    text(72, 100, "chapter two");
    cairo_tag_end(cr, CAIRO_TAG_DEST);
    text(72, 700, "CHAPTER end");
    cairo_show_page(cr);
    const int one = cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, "第一章 はじめに", "page=1", CAIRO_PDF_OUTLINE_FLAG_OPEN);
    cairo_pdf_surface_add_outline(surface, one, "1.1 画面", "page=2", static_cast<cairo_pdf_outline_flags_t>(0));
    cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, "第二章 編集", "page=3", static_cast<cairo_pdf_outline_flags_t>(0));
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

class ManualViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-manual-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        program_ = (dir_ / "tessaro").string();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Manual() const { return (dir_ / "Manual.pdf").string(); }

    std::filesystem::path dir_;
    std::string program_;
    test::ScopedRecordingSink sink_;
};

TEST_F(ManualViewerTest, TheManualIsLookedForBesideTheProgram) {
    EXPECT_EQ(ManualDocumentName(), "Manual");
    struct Case {
        const char* program;
        const char* name;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"/opt/tessaro/bin/tessaro", "Manual", "/opt/tessaro/bin/Manual.pdf"},
        {"/tessaro", "Manual", "/Manual.pdf"},
        {"/a b/c/tessaro", "Manual", "/a b/c/Manual.pdf"},
        {"/opt/bin/tessaro", "", "/opt/bin/.pdf"},
        {"tessaro", "Manual", std::nullopt},
        {"", "Manual", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ManualPathBeside(c.program, c.name), c.path) << c.program;
}

TEST_F(ManualViewerTest, AMissingOrUnreadableManualIsReportedAndNothingOpens) {
    // Missing: the file's name on the first line, then 30173, with the information icon.
    EXPECT_EQ(OpenManual(program_, "Manual"), nullptr);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, "Manual.pdf\n実行ファイルと同じ場所に上記のファイルがありません");
    EXPECT_EQ(sink_.last().type, MB_OK | MB_ICONINFORMATION);

    // A folder of that name is no manual either.
    std::filesystem::create_directory(Manual());
    EXPECT_EQ(OpenManual(program_, "Manual"), nullptr);
    EXPECT_EQ(sink_.count(), 2u);
    EXPECT_TRUE(sink_.ShowedId(30173));
    std::filesystem::remove(Manual());

    // Damaged: read error 30045, not "missing".
    std::ofstream(Manual()) << "%PDF-1.5\nthis is not a PDF at all";
    EXPECT_EQ(OpenManual(program_, "Manual"), nullptr);
    ASSERT_EQ(sink_.count(), 3u);
    EXPECT_EQ(sink_.last().text, "Manual.pdf\nファイルの読込みに失敗しました");

    // A program path without a folder: closed without a word.
    EXPECT_EQ(OpenManual("tessaro", "Manual"), nullptr);
    EXPECT_EQ(sink_.count(), 3u);
}

TEST_F(ManualViewerTest, TheViewerSeesPagesContentsLinksTextAndPictures) {
    WriteFixtureManual(Manual());
    std::unique_ptr<ManualDocument> manual = OpenManual(program_, "Manual");
    ASSERT_NE(manual, nullptr);
    EXPECT_TRUE(sink_.empty());
    ASSERT_EQ(manual->PageCount(), 3);
    EXPECT_NEAR(manual->PageSize(0).width, kA4Width, 0.01);
    EXPECT_NEAR(manual->PageSize(2).height, kA4Height, 0.01);
    EXPECT_EQ(manual->PageSize(3).width, 0);
    EXPECT_EQ(manual->Title(), "Fixture manual");

    ASSERT_EQ(manual->Contents().size(), 3u);
    EXPECT_EQ(manual->Contents()[0].title, "第一章 はじめに");
    EXPECT_EQ(manual->Contents()[0].page, 0);
    EXPECT_EQ(manual->Contents()[0].depth, 0);
    EXPECT_EQ(manual->Contents()[1].title, "1.1 画面");
    EXPECT_EQ(manual->Contents()[1].page, 1);
    EXPECT_EQ(manual->Contents()[1].depth, 1);
    EXPECT_EQ(manual->Contents()[2].page, 2);
    EXPECT_EQ(manual->Contents()[2].depth, 0);

    // Link areas count from the page's top, as the text was placed.
    const std::vector<ManualLink> links = manual->Links(0);
    ASSERT_EQ(links.size(), 2u);
    const auto toThree = std::find_if(links.begin(), links.end(), [](const ManualLink& l) { return l.page == 2; });
    ASSERT_NE(toThree, links.end());
    EXPECT_TRUE(toThree->area.Contains(80, 295));
    EXPECT_FALSE(toThree->area.Contains(80, 395));
    const auto web = std::find_if(links.begin(), links.end(), [](const ManualLink& l) { return !l.uri.empty(); });
    ASSERT_NE(web, links.end());
    EXPECT_EQ(web->uri, "https://example.org/");
    EXPECT_TRUE(web->area.Contains(80, 395));
    EXPECT_TRUE(manual->Links(1).empty());

    // Search ignores case; areas count from the top.
    const std::vector<PdfRect> onThree = manual->Find(2, "chapter");
    ASSERT_EQ(onThree.size(), 2u);
    EXPECT_LT(onThree[0].top, 100);
    EXPECT_GT(onThree[0].bottom, 85);
    EXPECT_GT(onThree[1].top, 650);
    EXPECT_TRUE(manual->Find(1, "chapter").empty());
    EXPECT_TRUE(manual->Find(0, "").empty());

    // The picture: white paper, the black square where it was drawn, at the asked scale.
    const ImageSurface picture = manual->Render(0, 0.5);
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(picture.Width(), 298);
    EXPECT_EQ(picture.Height(), 421);
    EXPECT_EQ(picture.GetPixel(5, 5), MakeColorRef(255, 255, 255));
    EXPECT_EQ(picture.GetPixel(175, 325), MakeColorRef(0, 0, 0));
    EXPECT_FALSE(manual->Render(3, 1).IsValid());
    EXPECT_FALSE(manual->Render(0, 0).IsValid());
    EXPECT_FALSE(manual->Render(0, 1000).IsValid());  // beyond the surface limit
}

TEST_F(ManualViewerTest, SearchGoesOnFromTheLastHitAndWrapsRound) {
    WriteFixtureManual(Manual());
    std::unique_ptr<ManualDocument> manual = ManualDocument::Open(Manual());
    ASSERT_NE(manual, nullptr);
    std::vector<std::pair<int, int>> seen;
    ManualMatch at{-1, 0, {}};
    for (int i = 0; i < 4; ++i) {
        const std::optional<ManualMatch> next = FindInManual(*manual, "Chapter", at);
        ASSERT_TRUE(next.has_value());
        seen.emplace_back(next->page, next->index);
        at = *next;
    }
    EXPECT_THAT(seen, ::testing::ElementsAre(std::pair(0, 0), std::pair(2, 0), std::pair(2, 1), std::pair(0, 0)));
    // From the middle of a page: its own later hits first; the only hit is found again.
    EXPECT_EQ(FindInManual(*manual, "chapter", ManualMatch{2, -1, {}})->page, 2);
    const std::optional<ManualMatch> only = FindInManual(*manual, "Web page", ManualMatch{0, 0, {}});
    ASSERT_TRUE(only.has_value());
    EXPECT_EQ(only->page, 0);
    EXPECT_FALSE(FindInManual(*manual, "absent words", ManualMatch{1, -1, {}}).has_value());
}

TEST(ManualLayoutTest, PagesStackFitTheWidthZoomByStepsAndKeepThePage) {
    ManualLayout layout({{kA4Width, kA4Height}, {kA4Width, kA4Height}, {842, 595}});
    layout.SetViewSize(1146, 700);
    // Fitting the widest page (the landscape one) into 1146 - 2 x 12 pixels.
    EXPECT_TRUE(layout.FitsWidth());
    EXPECT_NEAR(layout.Zoom(), 1122 / (842 * 96.0 / 72.0), 1e-9);
    const ManualLayout::Box first = layout.PageBox(0), second = layout.PageBox(1), third = layout.PageBox(2);
    EXPECT_EQ(first.top, ManualLayout::kGap);
    EXPECT_EQ(second.top, first.top + first.height + ManualLayout::kGap);
    EXPECT_EQ(third.width, 1122);
    EXPECT_EQ(third.left, ManualLayout::kGap);
    EXPECT_EQ(first.left, (1146 - first.width) / 2);
    EXPECT_EQ(layout.TotalHeight(), third.top + third.height + ManualLayout::kGap);

    // Hit tests: the gap above a page belongs to it; points map to PDF points and back.
    EXPECT_EQ(layout.PageAt(0), 0);
    EXPECT_EQ(layout.PageAt(second.top - 1), 1);
    EXPECT_EQ(layout.PageAt(1 << 30), 2);
    const ManualLayout::PagePoint p = layout.ToPage(first.left + 100, first.top + 200);
    EXPECT_EQ(p.page, 0);
    EXPECT_NEAR(p.x, 100 / layout.Scale(), 1e-9);
    EXPECT_EQ(layout.ViewY(0, p.y), first.top + 200);
    EXPECT_EQ(layout.ToPage(first.left - 1, first.top + 10).page, -1);

    // Paging: next from the last page stays; the page gone to stays current through zooms and
    // resizes until the user scrolls.
    layout.GoToPage(1);
    EXPECT_EQ(layout.CurrentPage(), 1);
    EXPECT_EQ(layout.ScrollY(), second.top - ManualLayout::kGap);
    layout.NextPage();
    layout.NextPage();
    EXPECT_EQ(layout.CurrentPage(), 2);
    layout.PreviousPage();
    EXPECT_EQ(layout.CurrentPage(), 1);
    layout.ZoomIn();
    EXPECT_FALSE(layout.FitsWidth());
    EXPECT_DOUBLE_EQ(layout.Zoom(), 1.0);  // the step above 0.98
    EXPECT_EQ(layout.CurrentPage(), 1);
    EXPECT_EQ(layout.ScrollY(), layout.PageBox(1).top - ManualLayout::kGap);
    layout.SetViewSize(600, 400);
    EXPECT_EQ(layout.CurrentPage(), 1);
    layout.ScrollTo(layout.ScrollY() + layout.PageBox(1).height);
    EXPECT_EQ(layout.CurrentPage(), 2);

    // The ladder ends at 25 % and 400 %; a reading position inside a page is kept.
    for (int i = 0; i < 12; ++i) layout.ZoomOut();
    EXPECT_DOUBLE_EQ(layout.Zoom(), ManualLayout::kMinZoom);
    for (int i = 0; i < 12; ++i) layout.ZoomIn();
    EXPECT_DOUBLE_EQ(layout.Zoom(), ManualLayout::kMaxZoom);
    layout.GoToPage(0);
    layout.ScrollTo(layout.PageBox(0).top + layout.PageBox(0).height / 2);
    layout.ZoomOut();
    EXPECT_DOUBLE_EQ(layout.Zoom(), 3.0);
    EXPECT_NEAR(layout.ScrollY(), layout.PageBox(0).top + layout.PageBox(0).height / 2, 2);
    layout.ScrollTo(-50);
    EXPECT_EQ(layout.ScrollY(), 0);
    layout.ScrollTo(1 << 30);
    EXPECT_EQ(layout.ScrollY(), layout.TotalHeight() - 400);
    layout.SetZoom(std::nan(""));
    EXPECT_DOUBLE_EQ(layout.Zoom(), 3.0);
}

}  // namespace
}  // namespace tessaro::frame
