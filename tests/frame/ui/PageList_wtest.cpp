// The page list in the main window under a real X server, as a user works it with the mouse:
// a page added from its context menu, its thumbnail dragged before the first one, a click on
// another thumbnail, the canvas showing whichever page is current, and the list's keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MySplitterWnd.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"
#include "view/ViewFixtures.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// Pixels of pure red (the node's fill) in the window as it is on screen.
int RedPixels(wxWindow* w) {
    const wxImage img = test::GrabClientArea(w);
    int n = 0;
    for (int y = 0; y < img.GetHeight(); y += 2)
        for (int x = 0; x < img.GetWidth(); x += 2)
            if (img.GetRed(x, y) == 255 && img.GetGreen(x, y) == 0 && img.GetBlue(x, y) == 0) ++n;
    return n;
}

class PageListWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("pagelist");
        DocumentData data;
        data.ResetToNewDocument();
        // A big red node on the only page, in the canvas's view at any zoom.
        test::AddNode(data, 0, 2, {300, 250}, {250, 200}, 0x0000FF);
        ASSERT_NO_FATAL_FAILURE(Start(&data, "pages.tqn"));
        // The page list row 120 pixels high.
        CMySplitterWnd* splitter = frame_->Splitter();
        const SplitRows rows = splitter->Rows();
        splitter->SetRows(SplitRows{rows.canvas + rows.pageList - 120, 120});
        Pump(400);
    }

    const DocumentHeader& Header() { return theApp.Document().DocumentHeader; }
    wxWindow* List() { return frame_->PageListView(); }
    // Screen point of thumbnail i's centre.
    wxPoint ThumbnailCentre(int i) {
        PageListController& list = frame_->PageList();
        const Rect r = list.ToClient(list.Layout().ThumbnailRect(i));
        return List()->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

};

TEST_F(PageListWindowTest, AddAPageFromTheMenuDragItsThumbnailAndTheCanvasFollows) {
    PageListController& list = frame_->PageList();
    ASSERT_GE(list.PaneHeight(), 50);
    ASSERT_EQ(list.ThumbnailCount(), 1);
    ASSERT_GT(RedPixels(frame_->Canvas()), 0);

    // Right click right of the only thumbnail: the list's menu; its "add a new page" item is
    // chosen by its key while the menu is open.
    const Rect first = list.ToClient(list.Layout().ThumbnailRect(0));
    ui_.MouseMove(List()->ClientToScreen(wxPoint(first.right + 80, (first.top + first.bottom) / 2)));
    Pump(150);
    bool menuShown = false;
    wxTimer chooser;
    chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        menuShown = true;
        ui_.Char('a');
    });
    chooser.StartOnce(600);
    ui_.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return Header().PageCount == 2; }));
    EXPECT_TRUE(menuShown);
    EXPECT_EQ(Header().CurrentPage, 1);
    Pump(300);
    EXPECT_EQ(list.ThumbnailCount(), 2);
    // The canvas shows the new, empty page.
    EXPECT_EQ(RedPixels(frame_->Canvas()), 0);

    // The new page's thumbnail dragged to the gap before the first one.
    ui_.MouseMove(ThumbnailCentre(1));
    Pump(150);
    ui_.MouseDown();
    Pump(100);
    const wxPoint start = ThumbnailCentre(1);
    const wxPoint target = List()->ClientToScreen(wxPoint(list.Layout().gap / 2 + 1, first.top + 20));
    for (int k = 1; k <= 5; ++k) {
        ui_.MouseMove(wxPoint(start.x + (target.x - start.x) * k / 5, start.y + (target.y - start.y) * k / 5));
        Pump(60);
    }
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().ObjectArray[0].Page == 1; }));
    EXPECT_EQ(Header().PageCount, 2);
    EXPECT_EQ(Header().CurrentPage, 0);
    EXPECT_TRUE(theApp.Doc().IsModified());
    Pump(300);
    EXPECT_EQ(RedPixels(frame_->Canvas()), 0);

    // A click on the second thumbnail: the node's page is current and on the canvas.
    ui_.MouseMove(ThumbnailCentre(1));
    Pump(150);
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([this] { return Header().CurrentPage == 1; }));
    Pump(300);
    EXPECT_GT(RedPixels(frame_->Canvas()), 0);

    // The list has the keyboard: Ctrl+C copies that page, Ctrl+Home goes to the first page,
    // Ctrl+V pastes the copy before it, and Ctrl+N steps on (not the main window's new document).
    ui_.Char('c', wxMOD_CONTROL);
    Pump(200);
    ui_.Char(WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Header().CurrentPage == 0; }));
    ui_.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Header().PageCount == 3; }));
    EXPECT_EQ(Header().CurrentPage, 0);
    ASSERT_EQ(Header().ObjectCount, 2);
    EXPECT_EQ(theApp.Document().ObjectArray[1].Page, 0);
    EXPECT_EQ(theApp.Document().ObjectArray[0].Page, 2);
    ui_.Char('n', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Header().CurrentPage == 1; }));
    EXPECT_EQ(Header().PageCount, 3);
}

TEST_F(PageListWindowTest, ANodeDraggedFromTheCanvasOntoAThumbnailMovesToThatPage) {
    test::SendCommand(frame_, kCmdPageAppend);
    ASSERT_TRUE(PumpUntil([this] { return Header().PageCount == 2; }));
    ui_.MouseMove(ThumbnailCentre(0));
    Pump(150);
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([this] { return Header().CurrentPage == 0; }));
    Pump(300);

    // The red node pressed on the canvas and carried down onto the second thumbnail.
    const wxPoint start = OnCanvas(300, 200);
    ui_.MouseMove(start);
    Pump(150);
    ui_.MouseDown();
    Pump(100);
    const wxPoint target = ThumbnailCentre(1);
    for (int k = 1; k <= 8; ++k) {
        ui_.MouseMove(wxPoint(start.x + (target.x - start.x) * k / 8, start.y + (target.y - start.y) * k / 8));
        Pump(60);
    }
    EXPECT_EQ(Header().CurrentPage, 1);  // shown while carried over its thumbnail
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().ObjectArray[0].Page == 1; }));
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_TRUE(theApp.Doc().IsModified());
    Pump(300);
    EXPECT_GT(RedPixels(frame_->Canvas()), 0);

    // One step back: the node is on the first page again.
    ui_.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().ObjectArray[0].Page == 0; }));
}

// A document saved on its last page of 100 opens there, and the list shows that page's
// thumbnail (the only one with a red node), not the first ones.
class PageListOpenTest : public test::MainWindowFixture {};

TEST_F(PageListOpenTest, ADocumentSavedOnItsLastPageOpensWithThatThumbnailInView) {
    MakeFolders("pagelistopen");
    DocumentData data;
    data.ResetToNewDocument();
    data.DocumentHeader.PageCount = 100;
    data.DocumentHeader.CurrentPage = 99;
    test::AddNode(data, 99, 2, {300, 250}, {250, 200}, 0x0000FF);
    ASSERT_NO_FATAL_FAILURE(Start(&data, "hundred.tqn"));
    ASSERT_EQ(theApp.Document().DocumentHeader.CurrentPage, 99);
    PageListController& list = frame_->PageList();
    ASSERT_TRUE(PumpUntil([&] { return list.Layout().valid; }));
    const Rect r = list.ToClient(list.Layout().ThumbnailRect(99));
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, list.ClientSize().cx);
    EXPECT_TRUE(PumpUntil([&] { return RedPixels(frame_->PageListView()) > 0; })) << "page 100 is not in view";
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
