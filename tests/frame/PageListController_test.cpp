// The page list as the user meets it, headless: thumbnails rendered from the pages and painted
// with the current page's frame, the resize rule, the mouse (page drag, markers, hover texts,
// right clicks), the page steps, centring the canvas, and what the canvas asks of the list while
// objects are dragged onto another page.
#include "frame/PageListController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frame/PageListCommands.h"
#include "frame/PageOperations.h"
#include "PageListFixture.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/ViewServices.h"

namespace tessaro::frame {
namespace {

using ::testing::ElementsAre;

struct GuideBar : test::FakeStatusBar {
    std::string information;
    void SetInformation(const std::string& text) override { information = text; }
};

class PageListControllerTest : public test::PageListFixture {
protected:
    void SetUp() override {
        PageListFixture::SetUp();
        App().StatusPanes = &guide_;
    }
    // One paint of the 800 x 100 list into a surface.
    ImageSurface PaintList() {
        ImageSurface s = ImageSurface::Create(800, 100, PixelFormat::Rgb24);
        Painter p(s);
        List().Paint(p);
        p.Flush();
        return s;
    }
    GuideBar guide_;
};

TEST_F(PageListControllerTest, ThumbnailsShowThePagesAndTheCurrentPageIsFramed) {
    SetPages(3);
    test::AddNode(Doc(), 0, 2, {500, 500}, {100, 100}, 0x00C000);
    test::AddNode(Doc(), 2, 2, {500, 500}, {100, 100}, 0x0000C0);
    Header().CurrentPage = 1;
    const ImageSurface s = PaintList();
    EXPECT_EQ(List().ThumbnailBuildCount(), 1);
    ASSERT_EQ(List().ThumbnailCount(), 3);
    EXPECT_FLOAT_EQ(static_cast<float>(List().ThumbnailScale()), 0.092f);
    // Thumbnails 92 pixels square at x = 18, 128, 238; each page's node in its middle.
    EXPECT_EQ(s.GetPixel(64, 50), 0x00C000u);
    EXPECT_EQ(s.GetPixel(174, 50), 0xFFFFFFu);
    EXPECT_EQ(s.GetPixel(284, 50), 0x0000C0u);
    // The current page: a 3-pixel frame derived from the white background; the others the
    // page frame colour around them.
    EXPECT_EQ(s.GetPixel(128, 50), 0xBFBFBFu);
    EXPECT_EQ(s.GetPixel(18, 50), 0xFFFFFFu);
    EXPECT_EQ(s.GetPixel(17, 50), 0x7B5A48u);
    // The background of the strip.
    EXPECT_EQ(s.GetPixel(600, 50), 0xFFFFFFu);

    // An edit of the current page renders its thumbnail again (through the status bar).
    test::AddNode(Doc(), 1, 2, {500, 500}, {100, 100}, 0xC00000);
    App().UpdateStatusBar(false);
    EXPECT_EQ(PaintList().GetPixel(174, 50), 0xC00000u);
    EXPECT_EQ(List().ThumbnailBuildCount(), 1);

    // On black the frame is grey.
    Header().PageListBackColor = 0;
    EXPECT_EQ(PaintList().GetPixel(128, 50), 0x808080u);
}

// A strip longer than the list renders the pages whose thumbnails it shows; the others are
// rendered, as the document is then, when they are scrolled into view.
TEST_F(PageListControllerTest, OnlyThumbnailsInViewAreRendered) {
    SetPages(30);
    test::AddNode(Doc(), 29, 2, {500, 500}, {100, 100}, 0x0000C0);
    const long drawn = Core().Canvas().Renderer().DrawPageCount();
    PaintList();
    // 800 pixels show thumbnails 0 to 7 (110 pixels apart from x = 18).
    EXPECT_EQ(Core().Canvas().Renderer().DrawPageCount() - drawn, 8);
    EXPECT_TRUE(List().ThumbnailRendered(7));
    EXPECT_FALSE(List().ThumbnailRendered(8));
    // Nothing renders into a thumbnail that was never shown (an edit of several pages).
    EXPECT_EQ(List().ThumbnailSurface(20), nullptr);
    EXPECT_NE(List().ThumbnailSurface(0), nullptr);

    // A node added to the last page before it is shown appears when the strip gets there.
    test::AddNode(Doc(), 29, 2, {200, 200}, {100, 100}, 0xC00000);
    List().ScrollTo(List().Layout().stripWidth);
    const ImageSurface s = PaintList();
    EXPECT_TRUE(List().ThumbnailRendered(29));
    const Point c = ThumbnailCentre(29);
    EXPECT_EQ(s.GetPixel(c.x, c.y), 0x0000C0u);
    EXPECT_EQ(s.GetPixel(c.x - 28, c.y - 28), 0xC00000u);
    EXPECT_EQ(List().ThumbnailBuildCount(), 1);
}

TEST_F(PageListControllerTest, ALowPaneRendersNothingAndCollapsesOnceTheDocumentHasObjects) {
    List().SetSize(800, 40, 40);
    PaintList();
    EXPECT_EQ(List().ThumbnailBuildCount(), 0);
    EXPECT_EQ(List().HitTestThumbnail({50, 20}).page, -1);
    EXPECT_EQ(host_.collapsed, 0);
    Node(0, 1);
    List().RecalcThumbnailLayout();
    EXPECT_EQ(host_.collapsed, 1);
}

TEST_F(PageListControllerTest, WhileTheSplitterMovesTheThumbnailsAreRenderedOnceAfterItStops) {
    SetPages(5);
    PaintList();
    ASSERT_EQ(List().ThumbnailBuildCount(), 1);
    for (int h = 101; h <= 160; h += 3) {
        List().SetSize(800, h, h);
        EXPECT_TRUE(List().Resizing());
        EXPECT_EQ(host_.settleTimer, kResizeSettleMilliseconds);
        PaintList();
    }
    EXPECT_EQ(List().ThumbnailBuildCount(), 1);
    List().OnResizeSettled();
    PaintList();
    PaintList();
    EXPECT_EQ(List().ThumbnailBuildCount(), 2);
    EXPECT_EQ(List().ThumbnailSurface(0)->Height(), List().Layout().thumbnailHeight);
}

TEST_F(PageListControllerTest, DraggingAThumbnailToAGapMovesThePage) {
    SetPages(3);
    for (int p = 0; p < 3; ++p) Node(p, p + 1);
    PaintList();
    List().OnLeftDown(ThumbnailCentre(0));
    EXPECT_TRUE(List().DraggingPage());
    EXPECT_TRUE(host_.grabbed);
    EXPECT_EQ(host_.cursor, PageListCursor::Drag);
    // Over the gap after the last thumbnail: the insertion line and the guide.
    List().OnMouseMove({200, 50});
    List().OnMouseMove({340, 50});
    EXPECT_EQ(List().InsertionMarkerX(), 3 * 110 + 9);
    EXPECT_EQ(guide_.information, "ドラッグ中のページを 現在 3枚目のページの後に移動します");
    EXPECT_GT(List().DragFeedbackRect().right, List().DragFeedbackRect().left);
    List().OnLeftUp({340, 50});
    EXPECT_FALSE(List().DraggingPage());
    EXPECT_FALSE(host_.grabbed);
    EXPECT_EQ(List().InsertionMarkerX(), -1);
    EXPECT_THAT(ObjectPages(), ElementsAre(2, 0, 1));
    EXPECT_EQ(Header().CurrentPage, 2);

    // Released 4 pixels from the press: nothing moves, even over a gap.
    const Point c = ThumbnailCentre(2);
    List().OnLeftDown(c);
    List().OnLeftUp({c.x + 4, c.y});
    EXPECT_THAT(ObjectPages(), ElementsAre(2, 0, 1));
    // Pressing another thumbnail makes its page current.
    List().OnLeftDown(ThumbnailCentre(0));
    EXPECT_EQ(Header().CurrentPage, 0);
    List().CancelDrag();
    EXPECT_FALSE(List().DraggingPage());
}

TEST_F(PageListControllerTest, HoverTextsAndCursors) {
    SetPages(3);
    PaintList();
    App().DspGuide = 1;
    List().OnMouseMove(ThumbnailCentre(0));
    EXPECT_EQ(List().TooltipText(), "1 / 3 page");
    EXPECT_EQ(host_.tooltip, "1 / 3 page");
    EXPECT_EQ(guide_.information, "右クリックすると操作メニューを表示します");
    EXPECT_EQ(host_.cursor, PageListCursor::Hand);
    List().OnMouseMove(ThumbnailCentre(1));
    EXPECT_EQ(guide_.information, "ドラッグ＆ドロップして、ページの順序を変更することができます");
    List().OnMouseMove({119, 9});  // the marker right of the first thumbnail
    EXPECT_EQ(host_.tooltip, "ページ追加");
    EXPECT_EQ(host_.cursor, PageListCursor::Add);
    List().OnMouseMove({121, 50});  // the gap between: the insertion line, no tooltip
    EXPECT_EQ(host_.tooltip, "");
    EXPECT_EQ(List().InsertionMarkerX(), 119);
    List().OnMouseMove({600, 50});
    EXPECT_EQ(List().InsertionMarkerX(), -1);
    EXPECT_EQ(host_.cursor, PageListCursor::Arrow);

    // With an insert tool chosen the thumbnails take the insertion cursor, and a press there
    // starts no drag.
    Core().SetInsertKind(31);
    List().OnMouseMove(ThumbnailCentre(1));
    EXPECT_EQ(host_.cursor, PageListCursor::Insert);
    EXPECT_TRUE(host_.grabbed);
    List().OnLeftDown(ThumbnailCentre(1));
    EXPECT_FALSE(List().DraggingPage());
    EXPECT_EQ(Header().CurrentPage, 0);
}

TEST_F(PageListControllerTest, RightClicksChooseThePageAndThePopup) {
    CommandTable table;
    RegisterPageListCommands(table, Core(), List());
    SetPages(3);
    PaintList();
    List().OnRightDown(ThumbnailCentre(2));
    EXPECT_EQ(Header().CurrentPage, 2);
    EXPECT_EQ(List().OnRightUp(ThumbnailCentre(2)), PageListPopup::Page);
    EXPECT_EQ(List().OnRightUp({121, 50}), PageListPopup::Between);
    EXPECT_EQ(List().LastClickPoint(), (Point{121, 50}));
    EXPECT_EQ(List().GapAtLastClick(), 1);
    // Move here: the current page (2) to gap 1.
    Node(2, 9);
    ASSERT_TRUE(table.Execute(kCmdPageMoveHere));
    EXPECT_EQ(Object(0).Page, 1);
    EXPECT_EQ(List().OnRightUp({600, 50}), PageListPopup::View);
    EXPECT_EQ(List().OnRightUp({600, 99}), PageListPopup::None);

    // Every item of the pop-ups is a command of the table; paste is greyed until a copy.
    for (PageListPopup popup : {PageListPopup::View, PageListPopup::Page, PageListPopup::Between})
        for (const MenuEntry& item : PageListMenuEntries(popup))
            if (item.IsCommand()) EXPECT_TRUE(table.Contains(item.id)) << item.id;
    for (const PageListKey& key : PageListKeys()) EXPECT_TRUE(table.Contains(key.command)) << key.command;
    EXPECT_FALSE(table.IsEnabled(kCmdPagePaste));
    SetPages(1);
    EXPECT_FALSE(table.IsEnabled(kCmdPageDelete));
}

TEST_F(PageListControllerTest, PageStepsAndScrollingTheCurrentThumbnailIntoView) {
    CommandTable table;
    RegisterPageListCommands(table, Core(), List());
    SetPages(1);
    table.Execute(kCmdPageNext);
    EXPECT_EQ(Header().CurrentPage, 0);
    SetPages(100);
    Node(0, 1);
    Core().Work()[0].Selected = 1;
    Header().FocusedObject = 0;
    table.Execute(kCmdPageNext);
    EXPECT_EQ(Header().CurrentPage, 1);
    // A page change clears the selection and shows the view's properties.
    EXPECT_EQ(Header().FocusedObject, -1);
    EXPECT_EQ(Core().Work()[0].Selected, 0);
    table.Execute(kCmdPagePrevious);
    table.Execute(kCmdPagePrevious);
    EXPECT_EQ(Header().CurrentPage, 0);
    table.Execute(kCmdPageLast);
    EXPECT_EQ(Header().CurrentPage, 99);
    const Rect last = List().ToClient(List().Layout().ThumbnailRect(99));
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, 800);
    table.Execute(kCmdPageFirst);
    EXPECT_EQ(List().ScrollX(), 18);

    // A collapsed list: next and previous do nothing, first and last still work.
    List().SetSize(800, 0, 0);
    table.Execute(kCmdPageNext);
    EXPECT_EQ(Header().CurrentPage, 0);
    table.Execute(kCmdPageLast);
    EXPECT_EQ(Header().CurrentPage, 99);
}

// The strip scrolls to the current page whenever that changes, however it changed: a document
// opened on its last page (also when the list gets its size only afterwards), an undo that
// brings another page back, a page chosen elsewhere. A strip the user scrolled stays where it
// is while the current page stays.
TEST_F(PageListControllerTest, TheStripFollowsTheCurrentPageHoweverItChanges) {
    const auto currentInView = [this] {
        const Rect r = List().ToClient(List().Layout().ThumbnailRect(Header().CurrentPage));
        return r.left >= 0 && r.right <= List().ClientSize().cx;
    };
    // Opened on page 100 of 100, with the list already sized and with a list sized afterwards.
    for (const bool sizedLater : {false, true}) {
        SCOPED_TRACE(sizedLater);
        if (sizedLater) List().SetSize(0, 0, 0);
        List().ScrollTo(0);
        Header().PageCount = 100;
        Header().CurrentPage = 99;
        Core().OnDocumentLoaded(true);
        if (sizedLater) List().SetSize(800, 100, 100);
        EXPECT_TRUE(currentInView()) << List().ScrollX();
    }
    // An undo that brings page 3 back as the current page.
    Node(0, 1);
    Header().CurrentPage = 2;
    {
        EditTransaction tx(Core());
        Header().CurrentPage = 98;
        tx.Commit();
    }
    ASSERT_TRUE(Core().UndoRedo(true));
    ASSERT_EQ(Header().CurrentPage, 2);
    EXPECT_TRUE(currentInView()) << List().ScrollX();
    // Scrolled away by the user: an edit on the same page leaves the strip alone.
    List().ScrollTo(List().Layout().stripWidth);
    const int scrolled = List().ScrollX();
    {
        EditTransaction tx(Core());
        tx.Commit();
    }
    EXPECT_EQ(List().ScrollX(), scrolled);
    // Another page made current elsewhere (a search hit, a plus object's page).
    Header().CurrentPage = 40;
    App().Changes.Notify(DocumentChange{kChangeView | kChangeSelection, 40, nullptr});
    EXPECT_TRUE(currentInView()) << List().ScrollX();
}

TEST_F(PageListControllerTest, DoubleClickCentresTheCanvasOnThatPointOfThePage) {
    SetPages(2);
    PaintList();
    Core().Canvas().SetZoom(2.0f);
    Core().Canvas().SetClientSize(400, 300);
    // Three quarters across and half down thumbnail 1: page point (750, 500), zoomed (1500, 1000).
    List().OnLeftDoubleClick({128 + 69, 4 + 46});
    EXPECT_EQ(Core().Canvas().ScrollPosition(), (Point{1500 - 200, 1000 - 150}));
}

TEST_F(PageListControllerTest, DraggedObjectsReachAnotherPageThroughItsThumbnail) {
    SetPages(3);
    Node(0, 1);
    Core().Work()[0].Selected = 1;
    Header().FocusedObject = 0;
    PaintList();
    PageListWindow* list = App().ThePageList;
    // Canvas point over thumbnail 2 (the list lies at canvas y 600).
    const Point over{238 + 23, 600 + 4 + 69};
    EXPECT_TRUE(TrackOverPageList(list, over));
    EXPECT_EQ(Header().CurrentPage, 2);
    EXPECT_EQ(Core().Work()[0].Selected, 1);  // nothing deselected while dragging
    const auto drop = DropPointOnThumbnail(list, Header(), 1.0, over);
    ASSERT_TRUE(drop.has_value());
    EXPECT_EQ(*drop, (Point{250, 750}));
    EXPECT_FALSE(TrackOverPageList(list, {700, 650}));
    EXPECT_FALSE(TrackOverPageList(list, {100, 100}));
    EXPECT_FALSE(DropPointOnThumbnail(list, Header(), 1.0, {100, 100}).has_value());
}

TEST_F(PageListControllerTest, UndoOfAnotherPageCountLaysTheListOutAgain) {
    SetPages(2);
    PaintList();
    ASSERT_TRUE(InsertPage(List(), kInsertAtEnd));
    EXPECT_EQ(List().Layout().pageCount, 3);
    PaintList();
    EXPECT_EQ(List().ThumbnailCount(), 3);
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(List().Layout().pageCount, 2);
    PaintList();
    EXPECT_EQ(List().ThumbnailCount(), 2);
}

}  // namespace
}  // namespace tessaro::frame
