// The sample document of the canvas tests: built here, saved by the document code to
// tests/data/view/sample.tqn (set TESSARO_WRITE_VIEW_FIXTURES=1 to write it again), and drawn
// from the committed file in both modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/DocumentFile.h"
#include "view/DrawPage.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

const std::string kSamplePath = std::string(TESSARO_TEST_DATA) + "/view/sample.tqn";

// Page 0: a grid of shapes of many kinds in plain colours, one with a gradation, one with a
// shadow, one with text; page 1: one large blue box.
std::unique_ptr<DocumentData> BuildSample() {
    auto doc = test::NewDocument(2);
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 1000;
    h.PageHeight = 700;
    h.GridMode = 2;
    const int kinds[] = {2, 3, 4, 5, 6, 7, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 12};
    const ColorRef fills[] = {0x4040E0, 0x40B040, 0xE08040, 0x00C0F0, 0xC060C0};
    int k = 0;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col, ++k) {
            const Point c{110 + col * 190, 95 + row * 170};
            const int i = test::AddNode(*doc, 0, kinds[k], c, {70, 55}, static_cast<std::int32_t>(fills[k % 5]), 0);
            ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(i)];
            r.LineWidth = 2;
            r.SideShadeColor = -1;
        }
    }
    ObjectRecord& shadowed = doc->ObjectArray[1];
    shadowed.ShadowColor = 0x808080;
    shadowed.ShadowOffset = {8, 8};
    shadowed.ShadowLight = 0;
    ObjectRecord& graded = doc->ObjectArray[5];
    graded.FillKind = kFillGradation;
    graded.Gradation.Type = 0;
    graded.Gradation.Colors.fill(0xFFE0C0);
    ObjectRecord& texted = doc->ObjectArray[0];
    texted.Text = "Tessaro";
    texted.FontSize = 14;
    texted.TextColor = 0xFFFFFF;
    texted.TextBackColor = -1;
    texted.SetFontName("Meiryo UI");
    test::AddNode(*doc, 1, 2, {500, 350}, {300, 200}, 0xC00000, 0);
    return doc;
}

TEST(SampleDocument, CommittedFileMatchesTheBuilderAndDraws) {
    auto built = BuildSample();
    if (std::getenv("TESSARO_WRITE_VIEW_FIXTURES") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(kSamplePath).parent_path());
        ASSERT_TRUE(SaveDocumentFile(kSamplePath, *built));
    }
    DocumentData doc;
    ASSERT_TRUE(OpenDocumentFile(kSamplePath, doc).ok) << kSamplePath;
    EXPECT_EQ(doc.DocumentHeader.ObjectCount, 21);
    EXPECT_EQ(doc.ObjectArray[0].Text, "Tessaro");

    PageRenderer renderer(doc);
    auto render = [&](const PageRenderParams& p) {
        ImageSurface s = ImageSurface::Create(1000, 700, PixelFormat::Rgb24);
        s.Fill(0x123456);
        Painter painter(s);
        renderer.DrawPage(painter, p);
        painter.Flush();
        return s;
    };
    PageRenderParams canvas;
    canvas.page = 0;
    canvas.zoom = 1.0;
    canvas.frameColor = doc.DocumentHeader.PageFrameColor;
    const ImageSurface c = render(canvas);
    const ImageSurface o = render(OutputRenderParams(0, 1.0, -1));
    if (std::getenv("TESSARO_WRITE_VIEW_FIXTURES") != nullptr) {
        c.WritePng("/tmp/view-sample-canvas.png");
        o.WritePng("/tmp/view-sample-output.png");
    }
    auto at = [](const ImageSurface& s, int x, int y) { return s.GetPixel(x, y) & 0xFFFFFF; };
    // The first rectangle: its face away from the text, its frame, the page around it.
    EXPECT_EQ(at(c, 50, 50), 0x4040E0u);
    EXPECT_EQ(at(o, 50, 50), 0x4040E0u);
    EXPECT_TRUE(at(o, 39, 95) == 0u && at(o, 40, 95) == 0u);  // the frame, 2 pixels on x = 40
    EXPECT_EQ(at(o, 30, 95), 0xFFFFFFu);
    // Its white text near the centre.
    int textPixels = 0;
    for (int y = 80; y < 110; ++y)
        for (int x = 60; x < 160; ++x) textPixels += at(o, x, y) == 0xFFFFFF;
    EXPECT_GT(textPixels, 30);
    // The shadow of the ellipse lies below right of it.
    EXPECT_EQ(at(o, 308, 154), 0x808080u);
    EXPECT_EQ(at(o, 308, 165), 0xFFFFFFu);
    // The canvas has the frame and grid lines; the output has neither.
    EXPECT_EQ(at(c, 0, 170), 0x7B5A48u);
    EXPECT_EQ(at(o, 0, 170), 0xFFFFFFu);
    EXPECT_EQ(at(c, 400, 170), 0x7F7F7Fu);  // every tenth line (40 pixels apart) is solid
    EXPECT_EQ(at(o, 400, 170), 0xFFFFFFu);
    EXPECT_EQ(at(c, 200, 660), 0x7F7F7Fu);
    EXPECT_EQ(at(o, 200, 660), 0xFFFFFFu);
    // Page 1 from the same file.
    const ImageSurface second = render(OutputRenderParams(1, 1.0, -1));
    EXPECT_EQ(at(second, 500, 200), 0xC00000u);
}

}  // namespace
}  // namespace tessaro
