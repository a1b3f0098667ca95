// desktop-screen: 1366x768
// The main window on a laptop-sized screen with a window manager: it opens wholly on the
// screen, and after the user has moved and resized it and closed it, the next start puts it
// back at that size and place.
#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "frame/WindowPlacement.h"
#include "frame/ui/MainStatusBar.h"
#include "platform/Profile.h"
#include "support/MainWindowFixture.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class WindowPlaceTest : public test::MainWindowFixture {
protected:
};

TEST_F(WindowPlaceTest, OpensOnTheScreenAndComesBackWhereTheUserLeftIt) {
    ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
    MakeFolders("place");
    Start(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
    const wxRect work = wxDisplay(0u).GetClientArea();
    ASSERT_EQ(work.GetSize(), wxSize(1366, 768));

    // The whole window, status bar included, lies on the screen.
    const wxRect opened = SettledFrameRect();
    EXPECT_TRUE(work.Contains(opened)) << opened.x << "," << opened.y << " " << opened.width << "x" << opened.height;
    wxStatusBar* status = frame_->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->IsShownOnScreen());
    const wxRect bar(status->GetScreenPosition(), status->GetSize());
    EXPECT_TRUE(work.Contains(bar)) << "status bar at y " << bar.y << ", " << bar.height << " high";
    EXPECT_EQ(opened.height, 768);  // the default 860 does not fit: cut to the screen

    // The user drags the size grip at the status bar's right end up and left, then the title
    // bar down and right.
    const wxPoint grip = status->GetScreenPosition() + status->GetSize() - wxSize(4, 4);
    DragOnScreen(grip, grip - wxPoint(300, 200));
    const wxRect resized = SettledFrameRect();
    ASSERT_LT(resized.width, opened.width - 200);
    ASSERT_LT(resized.height, opened.height - 150);
    const wxPoint title(resized.x + resized.width / 2, resized.y + 8);
    DragOnScreen(title, title + wxPoint(60, 90));
    const wxRect left = SettledFrameRect();
    ASSERT_NE(left.GetPosition(), resized.GetPosition());
    ASSERT_TRUE(work.Contains(left));

    // Closed with the manager's Alt+F4, the place is kept in the settings. The first key the
    // test types switches the screen's keyboard to the test's own, and the manager grabs its
    // keys again when it hears of that: a Shift alone first, so that the Alt+F4 does not
    // arrive while the grab is away and go to the window instead.
    ui_.KeyDown(WXK_SHIFT);
    ui_.KeyUp(WXK_SHIFT);
    Pump(300);
    ui_.Char(WXK_F4, wxMOD_ALT);
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    frame_ = nullptr;
    theApp.ExitInstance();
    const auto saved = LoadMainWindowPlacement(AppProfile());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rect, (Rect{left.x, left.y, left.GetRight() + 1, left.GetBottom() + 1}));
    EXPECT_FALSE(saved->maximized);

    // The next start opens at that size and place.
    Start(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
    EXPECT_EQ(SettledFrameRect(), left);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
