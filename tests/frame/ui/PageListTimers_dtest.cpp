// The page list's two timers under a window manager: after the user resized the window and
// dragged the split bar, the current page's thumbnail follows an edit again once the size
// settles; and a page copy shows the wait cursor only for a moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/MySplitterWnd.h"
#include "support/MainWindowFixture.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class PageListTimersTest : public test::MainWindowFixture {
protected:
    // The current page's thumbnail as the page list shows it.
    wxImage CurrentThumbnail() {
        PageListController& list = frame_->PageList();
        const Rect r = list.ToClient(list.Layout().ThumbnailRect(frame_->Core().Header().CurrentPage));
        const wxImage shown = test::GrabClientArea(frame_->PageListView());
        const wxRect inside = wxRect(r.left + 3, r.top + 3, r.right - r.left - 6, r.bottom - r.top - 6)
                                  .Intersect(wxRect(shown.GetSize()));
        return inside.IsEmpty() ? wxImage() : shown.GetSubImage(inside);
    }
};

bool SameImage(const wxImage& a, const wxImage& b) {
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST_F(PageListTimersTest, ThumbnailFollowsEditsAfterAResizeAndACopyEndsTheWaitCursor) {
    ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
    MakeFolders("listtimers");
    Start(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
    SettledFrameRect();
    PageListController& list = frame_->PageList();

    // The window made larger at its size grip, then the split bar dragged up: the thumbnails
    // are shown stretched while the size changes and made again once it stays.
    wxStatusBar* status = frame_->GetStatusBar();
    const wxPoint grip = status->GetScreenPosition() + status->GetSize() - wxSize(4, 4);
    DragOnScreen(grip, grip + wxPoint(120, 50));
    SettledFrameRect();
    CMySplitterWnd* splitter = frame_->Splitter();
    const wxPoint bar = splitter->ClientToScreen(
        wxPoint(splitter->GetClientSize().x / 2, splitter->GetSashPosition() + splitter->GetSashSize() / 2));
    const int rowBefore = splitter->Rows().pageList;
    DragOnScreen(bar, bar - wxPoint(0, 50));
    ASSERT_GT(splitter->Rows().pageList, rowBefore);
    EXPECT_TRUE(PumpUntil([&] { return !list.Resizing(); }, 50)) << "the thumbnails never settle";
    Pump(200);
    const wxImage before = CurrentThumbnail();
    ASSERT_TRUE(before.IsOk());

    // A rectangle inserted with the ribbon's button and a drag on the canvas shows in it.
    frame_->Ribbon()->SetActivePage(static_cast<size_t>(3));  // 基本
    Pump(300);
    wxRibbonButtonBar* buttons = test::FindButtonBar(frame_->Ribbon(), 1641);
    ASSERT_NE(buttons, nullptr);
    const wxRect rectangle = buttons->GetItemRect(1641);
    ClickAtScreen(buttons->ClientToScreen(rectangle.GetPosition() + rectangle.GetSize() / 2));
    DragOnScreen(OnCanvas(300, 100), OnCanvas(500, 250));
    ASSERT_EQ(frame_->Core().Header().ObjectCount, 1);
    EXPECT_TRUE(PumpUntil([&] { return !SameImage(CurrentThumbnail(), before); }, 50))
        << "the thumbnail does not show the new rectangle";

    // Ctrl+C in the page list copies the page; the wait cursor goes again within a second.
    const wxPoint thumbnail = frame_->PageListView()->ClientToScreen(
        wxPoint(list.ToClient(list.Layout().ThumbnailRect(0)).left + 20, list.Layout().margin + 20));
    ClickAtScreen(thumbnail);
    ui_.Char('c', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(theApp.PageClipboardPath); }));
    EXPECT_TRUE(PumpUntil([] { return !wxIsBusy(); }, 50)) << "the wait cursor stays";
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
