/*
 * Checks three view services on small documents built in memory: repainting after an edit, reading
 * the colour of a picture and recognising a lone arc in the selection. The refresh test gives its
 * controller a counting host and a page list whose bitmaps start black, so a painted thumbnail can
 * be told from an untouched one. The other two tests set focus and selection directly in the
 * header and the work array before they ask.
 */
#include "view/ViewServices.h"

#include <gtest/gtest.h>

#include <vector>

#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

using test::AddArc;
using test::AddNode;

struct Host : CanvasHost {
    int modified = 0;
    int invalidated = 0;
    void MarkModified() override { ++modified; }
    void InvalidateAll() override { ++invalidated; }
};

// A page list without a window. A bitmap of 100 x 100 at scale 0.1 holds a whole 1000 x 1000 page.
// The constructor fills the vector and nothing resizes it later, so pointers from ThumbnailSurface
// stay valid; the page passed there must be below ThumbnailCount.
struct FakeThumbnails : PageThumbnails {
    int height = 120;
    std::vector<ImageSurface> surfaces;
    int redrawn = 0;
    explicit FakeThumbnails(int count) {
        for (int i = 0; i < count; ++i) {
            surfaces.push_back(ImageSurface::Create(100, 100, PixelFormat::Rgb24));
            surfaces.back().Fill(0x000000);
        }
    }
    int PaneHeight() override { return height; }
    int ThumbnailCount() override { return static_cast<int>(surfaces.size()); }
    double ThumbnailScale() override { return 0.1; }
    ImageSurface* ThumbnailSurface(int page) override { return &surfaces[static_cast<std::size_t>(page)]; }
    void RedrawNow() override { ++redrawn; }
};

TEST(RefreshAfterEdit, RendersEveryThumbnailAndLeavesTheHeaderAlone) {
    auto doc = test::NewDocument(3);
    AddNode(*doc, 1, 2, {500, 500}, {200, 200}, 0x0000FF);
    // The current page is not one of the two with a thumbnail, so the header comparison below
    // shows that drawing pages 0 and 1 leaves CurrentPage at 2.
    doc->DocumentHeader.CurrentPage = 2;
    Host host;
    CanvasController view(*doc, &host);
    view.SetClientSize(400, 300);
    const DocumentHeader before = doc->DocumentHeader;
    FakeThumbnails list(2);  // the third page has no thumbnail

    RefreshAfterEdit(view, &list);
    EXPECT_EQ(host.modified, 1);
    EXPECT_GE(host.invalidated, 1);
    EXPECT_EQ(list.redrawn, 1);
    EXPECT_EQ(doc->DocumentHeader, before);
    EXPECT_EQ(list.surfaces[0].GetPixel(50, 50) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(list.surfaces[0].GetPixel(0, 50) & 0xFFFFFF, 0xFFFFFFu);  // no page border
    // At scale 0.1 the node on page 1 covers 30 to 70 both ways, so the middle pixel has its fill.
    EXPECT_EQ(list.surfaces[1].GetPixel(50, 50) & 0xFFFFFF, 0x0000FFu);

    // A collapsed page list: the canvas only.
    FakeThumbnails collapsed(2);
    collapsed.height = 49;
    RefreshAfterEdit(view, &collapsed);
    EXPECT_EQ(host.modified, 2);
    EXPECT_EQ(collapsed.redrawn, 0);
    EXPECT_EQ(collapsed.surfaces[0].GetPixel(50, 50) & 0xFFFFFF, 0u);
}

TEST(PickImageColorAt, OnlyTheFocusedImageUnderThePoint) {
    auto doc = test::NewDocument();
    const int img = AddNode(*doc, 0, 2, {200, 200}, {100, 100}, 0x00FF00);
    doc->ObjectArray[static_cast<std::size_t>(img)].Picture = std::make_shared<Picture>(std::vector<std::uint8_t>{1, 2, 3});
    Host host;
    CanvasController view(*doc, &host);
    view.SetClientSize(600, 500);
    view.ScrollTo({50, 40});
    view.ComposedFrame();  // lays out the canvas boxes

    doc->DocumentHeader.FocusedObject = -1;
    view.Work()[static_cast<std::size_t>(img)].Selected = 1;
    EXPECT_FALSE(PickImageColorAt(view, 200, 200).has_value());  // selected, not focused
    doc->DocumentHeader.FocusedObject = img;
    const auto picked = PickImageColorAt(view, 200, 200);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->object, img);
    EXPECT_EQ(picked->color, 0x00FF00u);  // the box is filled green in place of the picture
    EXPECT_FALSE(PickImageColorAt(view, 350, 200).has_value());  // beside the box

    // At zoom 1 only the scroll position is subtracted: 200 - 50 and 200 - 40.
    EXPECT_EQ(ZoomedToClient(view, 200, 200), (Point{150, 160}));
}

TEST(IsSingleArcSelection, CountsSelectedObjectsOfTheCurrentPage) {
    auto doc = test::NewDocument(2);
    const int node = AddNode(*doc, 0, 2, {100, 100}, {10, 10}, 0xFF);
    const int arc = AddArc(*doc, 0, -1, -1);
    const int arc2 = AddArc(*doc, 0, -1, -1);
    const int other = AddArc(*doc, 1, -1, -1);
    ObjectWorkArray work(kObjectArraySize);
    // Clears the whole array first; otherwise the objects of one call would still count in the
    // next.
    auto select = [&](std::initializer_list<int> which) {
        for (auto& w : work) w.Selected = 0;
        for (int i : which) work[static_cast<std::size_t>(i)].Selected = 1;
        return IsSingleArcSelection(*doc, work);
    };
    EXPECT_FALSE(select({}));
    EXPECT_TRUE(select({arc}));
    EXPECT_TRUE(select({arc, other}));  // another page does not count
    EXPECT_FALSE(select({arc, node}));
    EXPECT_FALSE(select({arc, arc2}));
    EXPECT_FALSE(select({node}));
}

}  // namespace
}  // namespace tessaro
