// The page-list row under a window manager at the default window size: a fresh start shows the
// page list under the canvas, and the split bar opens and closes it under the pointer. The
// start logs no GTK critical or warning (a widget handed a size below what it can lay out).
#include <gtest/gtest.h>

#include <glib.h>

#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "frame/SplitRows.h"
#include "frame/ui/MySplitterWnd.h"
#include "support/MainWindowFixture.h"
#include "support/window/ToolkitLog.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class PageListRowTest : public test::MainWindowFixture {
protected:
    // The screen point in the middle of the split bar.
    wxPoint OnBar() const {
        CMySplitterWnd* s = frame_->Splitter();
        return s->ClientToScreen(wxPoint(s->GetClientSize().x / 2, s->GetSashPosition() + s->GetSashSize() / 2));
    }
    void DoubleClickBar() {
        ui_.MouseMove(OnBar());
        Pump(200);
        ui_.MouseDblClick();
        Pump(300);
    }
};

TEST_F(PageListRowTest, AFreshStartShowsThePageListAndTheBarTogglesIt) {
    ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
    test::KeepLogMessages(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
    MakeFolders("pagerow");
    // A document with objects: a page-list row squeezed below 50 pixels would close for good.
    DocumentData data;
    test::MakeRectangles(data, {{200, 200}, {500, 300}});
    Start(&data);
    ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
    Pump(500);
    EXPECT_EQ(test::LoggedTexts(), std::vector<std::string>{});

    CMySplitterWnd* splitter = frame_->Splitter();
    wxWindow* canvas = frame_->Canvas();
    wxWindow* pageList = frame_->PageListView();
    // The canvas row starts 400 pixels high with the page list under it.
    EXPECT_EQ(splitter->Rows().canvas, kDefaultCanvasRowHeight);
    EXPECT_TRUE(pageList->IsShownOnScreen());
    EXPECT_GE(pageList->GetSize().y, kPageListMinHeight);
    EXPECT_GT(pageList->GetScreenPosition().y, canvas->GetScreenPosition().y + canvas->GetSize().y - 1);
    // ...wholly inside the window.
    EXPECT_LE(pageList->GetScreenPosition().y + pageList->GetSize().y, frame_->GetScreenPosition().y + frame_->GetSize().y);

    // A double click on the bar closes the page list; the pointer over the bar then shows how
    // to bring it back, and a second double click opens it 60 pixels high.
    DoubleClickBar();
    ASSERT_TRUE(PumpUntil([&] { return splitter->Rows().pageList == 0; }));
    EXPECT_LT(pageList->GetSize().y, 1);
    ui_.MouseMove(OnBar() + wxPoint(40, 0));
    Pump(150);
    ui_.MouseMove(OnBar() + wxPoint(60, 0));
    EXPECT_TRUE(PumpUntil([&] { return splitter->IsTooltipShown(); }));
    DoubleClickBar();
    ASSERT_TRUE(PumpUntil([&] { return splitter->Rows().pageList >= kPageListMinHeight; }));
    EXPECT_GE(pageList->GetSize().y, kPageListOpenHeight);
    ui_.MouseMove(OnBar() + wxPoint(30, 0));
    EXPECT_TRUE(PumpUntil([&] { return !splitter->IsTooltipShown(); }));
    EXPECT_EQ(test::LoggedTexts(), std::vector<std::string>{});
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
