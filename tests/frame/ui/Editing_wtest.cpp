// Editing in the main window under a real X server, as a user does it with the mouse and the
// keyboard: the rectangle button, a drag on the canvas, Ctrl+Z, Ctrl+Y, Ctrl+S, and the saved
// file; and a ribbon insert button dragged onto the canvas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <wx/ribbon/buttonbar.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MainStatusBar.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;
using test::FindButtonBar;

// Starts the main window on an empty document, so object counts begin at 0. The tests act only
// through simulated pointer and key input and read the outcome from theApp.Document(). The input
// is handled by the event loop, so each step is followed by Pump, or by PumpUntil where a result
// must have arrived before the next step relies on it.
class EditingWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("editing");
        DocumentData data;
        data.ResetToNewDocument();
        ASSERT_NO_FATAL_FAILURE(Start(&data));
    }

    int Objects() { return theApp.Document().DocumentHeader.ObjectCount; }

    // Clicks a button of the 基本 page.
    void ClickBasicButton(int id) {
        CMyRibbonBar* ribbon = frame_->Ribbon();
        // The page is made active and given time to lay out first, since the click position comes
        // from the button's rectangle on the shown page.
        ribbon->SetActivePage(static_cast<size_t>(3));
        Pump(200);
        wxRibbonButtonBar* bar = FindButtonBar(ribbon, id);
        // A failed assertion here returns from this helper only; the calling test goes on and then
        // fails at its own wait for the insert mode.
        ASSERT_NE(bar, nullptr);
        const wxRect r = bar->GetItemRect(id);
        ui_.MouseMove(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        Pump(100);
        ui_.MouseClick();
        Pump(200);
    }

};

TEST_F(EditingWindowTest, DragARectangleUndoRedoSaveAndReopen) {
    ClickBasicButton(1641);
    ASSERT_TRUE(PumpUntil([] { return theApp.InsertKind == 31; }));

    // Drag on the canvas from (100, 100) to (300, 250).
    ui_.MouseMove(OnCanvas(100, 100));
    Pump(100);
    ui_.MouseDown();
    Pump(50);
    for (int k = 1; k <= 4; ++k) {
        // x goes 150, 200, 250, 300 and y goes 137, 174, 211, 248; the extra 2 on the last step
        // makes the drag end exactly at (300, 250).
        ui_.MouseMove(OnCanvas(100 + 50 * k, 100 + 37 * k + (k == 4 ? 2 : 0)));
        Pump(40);
    }
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([this] { return Objects() == 1; }));
    const ObjectRecord& r = theApp.Document().ObjectArray[0];
    EXPECT_EQ(r.NodeKind, 2);
    // The midpoint of the dragged corners, ((100 + 300) / 2, (100 + 250) / 2); the half size is
    // half the 200 by 150 extent.
    EXPECT_EQ(r.Centre, (Point{200, 175}));
    EXPECT_EQ(r.HalfSize, (Point{100, 75}));
    // The insert mode lasts for one insertion.
    EXPECT_EQ(theApp.InsertKind, 0);
    EXPECT_TRUE(theApp.Doc().IsModified());
    EXPECT_EQ(frame_->MainStatusBar()->PaneText(kPaneObjectCount), "1");

    // The last click before the drag was on the ribbon, so the canvas is given the focus
    // explicitly before the shortcuts are typed.
    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Objects() == 0; }));
    ui_.Char('Y', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Objects() == 1; }));
    ui_.Char('S', wxMOD_CONTROL);
    // The cleared modified flag signals that the save is done, so the file can be read back below.
    ASSERT_TRUE(PumpUntil([] { return !theApp.Doc().IsModified(); }));
    EXPECT_TRUE(sink_.empty());

    // A separate DocumentData makes these checks read the file and not the document in memory.
    DocumentData reopened;
    ASSERT_TRUE(OpenDocumentFile(path_, reopened).ok);
    ASSERT_EQ(reopened.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(reopened.ObjectArray[0].NodeKind, 2);
    EXPECT_EQ(reopened.ObjectArray[0].Centre, (Point{200, 175}));
    EXPECT_EQ(reopened.ObjectArray[0].HalfSize, (Point{100, 75}));
}

TEST_F(EditingWindowTest, ARibbonButtonDraggedOntoTheCanvasInsertsThere) {
    CMyRibbonBar* ribbon = frame_->Ribbon();
    ribbon->SetActivePage(static_cast<size_t>(3));
    Pump(200);
    wxRibbonButtonBar* bar = FindButtonBar(ribbon, 1642);  // ellipse
    ASSERT_NE(bar, nullptr);
    const wxRect r = bar->GetItemRect(1642);
    ui_.MouseMove(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    Pump(100);
    ui_.MouseDown();
    Pump(50);
    // Moves 20 to 100 pixels below the button's centre with the button held, so the press becomes
    // a drag before the pointer jumps to the canvas.
    for (int k = 1; k <= 5; ++k) {
        ui_.MouseMove(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2 + 20 * k)));
        Pump(40);
    }
    ui_.MouseMove(OnCanvas(300, 200));
    Pump(100);
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([this] { return Objects() == 1; }));
    const ObjectRecord& o = theApp.Document().ObjectArray[0];
    EXPECT_EQ(o.NodeKind, 3);
    // The drop point becomes the centre. No extent was drawn, so the node gets a set size, here
    // spanning (250, 160) to (350, 240).
    EXPECT_EQ(o.Centre, (Point{300, 200}));
    EXPECT_EQ(o.HalfSize, (Point{50, 40}));
    EXPECT_EQ(theApp.InsertKind, 0);

    // Pressed and released on the button itself it is a click: the insert mode is chosen.
    ui_.MouseMove(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    Pump(100);
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([] { return theApp.InsertKind == 32; }));
    // Choosing the mode inserts nothing by itself; the one object is the ellipse dropped before.
    EXPECT_EQ(Objects(), 1);
}

}  // namespace
}  // namespace tessaro::frame
