// Tables in the page renderer: drawn under or over the objects by the tables-in-front flag,
// only on their own page, and with the in-place editor's frame around a cell being edited.
#include <gtest/gtest.h>

#include "view/DrawPage.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

constexpr ColorRef kRed = 0x0000FF;

ImageSurface Render(PageRenderer& renderer, const PageRenderParams& params) {
    ImageSurface s = ImageSurface::Create(600, 400, PixelFormat::Rgb24);
    s.Fill(0xFFFFFF);
    Painter p(s);
    renderer.DrawPage(p, params);
    p.Flush();
    return s;
}

PageRenderParams Canvas(int page = 0) {
    PageRenderParams p;
    p.page = page;
    p.zoom = 1.0;
    p.target = kTargetCanvas;
    return p;
}

int AddTable(DocumentData& doc, int page, Rect r, std::int32_t back) {
    const int t = doc.DocumentHeader.TableCount++;
    TableRecord& rec = doc.TableArray[static_cast<std::size_t>(t)];
    rec.Page = page;
    rec.Rect = r;
    rec.Columns = rec.Rows = 2;
    SetEqualShares(rec.ColumnWidths, 2);
    SetEqualShares(rec.RowHeights, 2);
    rec.FrameColor = 0;
    rec.FrameWidth = 1;
    rec.Cells.fill(MakeDefaultTableCell());
    for (auto& c : rec.Cells) c.BackColor = back;
    return t;
}

TEST(DrawPageTables, OrderPageAndCanvasWork) {
    auto doc = test::NewDocument(2);
    test::AddNode(*doc, 0, node_kind::kRectangle, {150, 150}, {50, 50}, kRed);
    AddTable(*doc, 0, {120, 120, 280, 280}, 0x00FF00);
    AddTable(*doc, 1, {300, 100, 500, 300}, 0xFF0000);
    PageRenderer renderer(*doc);

    doc->DocumentHeader.TablesInFront = 0;  // tables first: the node lies over
    EXPECT_EQ(Render(renderer, Canvas()).GetPixel(150, 150) & 0xFFFFFF, kRed);
    doc->DocumentHeader.TablesInFront = 1;
    const ImageSurface front = Render(renderer, Canvas());
    EXPECT_EQ(front.GetPixel(150, 150) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(front.GetPixel(400, 150) & 0xFFFFFF, 0xFFFFFFu);  // the other page's table
    EXPECT_EQ(renderer.TableWorks()[0].ColumnX[1], 200);
    EXPECT_EQ(renderer.TableWorks()[1].ColumnX[1], 0);  // never drawn on the canvas

    // A thumbnail of page 1 shows its table and leaves the canvas geometry alone.
    const ImageSurface thumb = Render(renderer, OutputRenderParams(1, 0.5, -1));
    EXPECT_EQ(thumb.GetPixel(175, 75) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(renderer.TableWorks()[1].ColumnX[1], 0);
}

TEST(DrawPageTables, CellEditorGetsTheFrame) {
    auto doc = test::NewDocument();
    AddTable(*doc, 0, {100, 100, 300, 300}, 0xFFFFFF);
    PageRenderer renderer(*doc);
    PageRenderParams p = Canvas();
    p.inPlaceEditRect = {102, 102, 198, 198};
    const ImageSurface plain = Render(renderer, p);
    p.editedObject = kFocusedTableBase;
    const ImageSurface editing = Render(renderer, p);
    // The handle at the frame's top-right corner (3 outside the editor) is filled dark blue.
    EXPECT_EQ(plain.GetPixel(201, 101) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(editing.GetPixel(201, 101) & 0xFFFFFF, 0x7B0000u);
}

}  // namespace
}  // namespace tessaro
