// The main window on a desktop with a window manager: the manager maps, decorates and activates
// it, and the pointer and the keys reach it as they reach a user's window.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "support/MainWindowFixture.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class DesktopSessionTest : public test::MainWindowFixture {};

TEST_F(DesktopSessionTest, TheManagerActivatesTheWindowAndAClickGivesTheCanvasTheKeys) {
    ASSERT_EQ(std::system("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"), 0)
        << "no window manager runs on this screen";
    MakeFolders("desktop");
    Start(nullptr);
    EXPECT_TRUE(PumpUntil([&] { return frame_->IsActive(); })) << "the manager never activated the main window";

    ClickAtScreen(OnCanvas(300, 200));
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == frame_->Canvas(); }));
}

}  // namespace
}  // namespace tessaro::frame
