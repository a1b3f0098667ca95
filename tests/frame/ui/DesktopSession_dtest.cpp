// The main window on a desktop with a window manager: the manager maps, decorates and activates
// it, and the pointer and the keys reach it as they reach a user's window; its close button
// asks whether to save what was typed in an editor still open, and saves it.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class DesktopSessionTest : public test::MainWindowFixture {};

TEST_F(DesktopSessionTest, TheManagerActivatesTheWindowAndAClickGivesTheCanvasTheKeys) {
    ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
    MakeFolders("desktop");
    Start(nullptr);
    EXPECT_TRUE(PumpUntil([&] { return frame_->IsActive(); })) << "the manager never activated the main window";

    ClickAtScreen(OnCanvas(300, 200));
    EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == frame_->Canvas(); }));
}

TEST_F(DesktopSessionTest, TheCloseButtonAsksToSaveWhatIsTypedInAnEditorStillOpen) {
    ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
    MakeFolders("desktopclose");
    DocumentData data;
    test::MakeRectangles(data, {{300, 200}});
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
    const double z = frame_->Core().Canvas().Zoom();
    ui_.MouseMove(OnCanvas(300 * z, 200 * z));
    Pump(100);
    ui_.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return frame_->Core().Canvas().EditedObject == 0; }));
    Pump(150);
    ui_.Text("wm");
    Pump(200);

    // The manager's close button: the rightmost of the title bar above the window.
    GdkWindow* window = gtk_widget_get_window(frame_->GetHandle());
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    const wxPoint close(x + gdk_window_get_width(window) - 11, y - 11);
    test::AnswerWithReturn answer(ui_);
    ClickAtScreen(close);
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }, 400));
    frame_ = nullptr;
    EXPECT_NE(answer.message.find("変更を保存"), std::string::npos) << answer.message;
    DocumentData saved;
    ASSERT_TRUE(OpenDocumentFile(path_, saved).ok);
    EXPECT_EQ(saved.ObjectArray[0].Text, "wm");
}

}  // namespace
}  // namespace tessaro::frame
