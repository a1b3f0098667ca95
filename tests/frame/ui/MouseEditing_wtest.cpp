// Mouse editing in the main window under a real X server, as a user does it: a node dragged
// with the mouse, its new position in the status bar, Ctrl+Z putting it back, and the canvas's
// own Ctrl+A selecting the page's objects; clicks with and without Ctrl, a click on the empty
// page, a rubber band and the Delete key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "app/ui/WxMessageSink.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MainStatusBar.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedDialogs.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class MouseEditingWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("mouse");
        // A document of rectangles, 100 x 80 each.
        DocumentData data;
        test::MakeRectangles(data, centres_);
        ASSERT_NO_FATAL_FAILURE(Start(&data));
    }

    const ObjectRecord& Node(int i = 0) { return theApp.Document().ObjectArray[i]; }
    bool Selected(int i) { return frame_->Core().Work()[static_cast<std::size_t>(i)].Selected != 0; }
    void Click(Point at, bool ctrl = false) {
        ui_.MouseMove(OnCanvas(at.x, at.y));
        Pump(60);
        if (ctrl) ui_.KeyDown(WXK_CONTROL);
        Pump(30);
        ui_.MouseClick();
        Pump(30);
        if (ctrl) ui_.KeyUp(WXK_CONTROL);
        Pump(100);
    }

    std::vector<Point> centres_{{400, 300}};

};

TEST_F(MouseEditingWindowTest, DragANodeSeeItsPositionAndUndoIt) {
    ASSERT_EQ(theApp.Document().DocumentHeader.ObjectCount, 1);
    // Press on the node, drag it 60 to the right and 40 down, release.
    ui_.MouseMove(OnCanvas(400, 300));
    Pump(100);
    ui_.MouseDown();
    Pump(50);
    for (int k = 1; k <= 4; ++k) {
        ui_.MouseMove(OnCanvas(400 + 15 * k, 300 + 10 * k));
        Pump(40);
    }
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([this] { return Node().Centre == (Point{460, 340}); }));
    EXPECT_EQ(theApp.Document().DocumentHeader.FocusedObject, 0);
    EXPECT_TRUE(theApp.Doc().IsModified());
    // The status bar shows where the node's box now starts.
    EXPECT_EQ(frame_->MainStatusBar()->PaneText(kPanePos), "410, 300");
    EXPECT_TRUE(sink_.empty());

    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Node().Centre == (Point{400, 300}); }));
    EXPECT_EQ(theApp.Document().DocumentHeader.FocusedObject, -1);

    // Ctrl+A on the canvas selects the page's objects (the canvas's key, before the main
    // window's).
    ui_.Char('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 0; }));
}

class SelectingWindowTest : public MouseEditingWindowTest {
protected:
    SelectingWindowTest() { centres_ = {{300, 250}, {600, 250}}; }
};

TEST_F(SelectingWindowTest, ClickCtrlClickBandAndDelete) {
    ASSERT_EQ(theApp.Document().DocumentHeader.ObjectCount, 2);
    // A click selects one node, a Ctrl+click adds the other and focuses it.
    Click({300, 250});
    ASSERT_TRUE(PumpUntil([this] { return Selected(0); }));
    EXPECT_EQ(theApp.Document().DocumentHeader.FocusedObject, 0);
    Click({600, 250}, true);
    ASSERT_TRUE(PumpUntil([this] { return Selected(1); }));
    EXPECT_TRUE(Selected(0));
    EXPECT_EQ(theApp.Document().DocumentHeader.FocusedObject, 1);

    // A click on the empty page clears the selection.
    Click({450, 360});
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == -1; }));
    EXPECT_FALSE(Selected(0) || Selected(1));

    // A band around both nodes selects both; nothing moved or changed.
    ui_.MouseMove(OnCanvas(200, 180));
    Pump(60);
    ui_.MouseDown();
    Pump(50);
    for (int k = 1; k <= 5; ++k) {
        ui_.MouseMove(OnCanvas(200 + 100 * k, 180 + 32 * k));
        Pump(40);
    }
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([this] { return Selected(0) && Selected(1); }));
    EXPECT_EQ(Node(0).Centre, (Point{300, 250}));
    EXPECT_EQ(Node(1).Centre, (Point{600, 250}));
    EXPECT_FALSE(theApp.Doc().IsModified());

    // Delete asks; Esc on the real question keeps both nodes.
    frame_->Canvas()->SetFocus();
    Pump(100);
    {
        WxMessageSink boxes;
        test::ScopedMessageSink real(boxes);
        test::AnswerWithReturn escape(ui_, WXK_ESCAPE);
        ui_.Char(WXK_DELETE);
        ASSERT_TRUE(PumpUntil([&] { return !escape.message.empty(); }));
        Pump(300);
        EXPECT_NE(escape.message.find(MessageText(30022)), std::string::npos) << escape.message;
        EXPECT_EQ(theApp.Document().DocumentHeader.ObjectCount, 2);
        EXPECT_FALSE(theApp.Doc().IsModified());
    }
    // Yes removes both as one undo step.
    sink_.Answer(IDYES);
    ui_.Char(WXK_DELETE);
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.ObjectCount == 0; }));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_TRUE(sink_.ShowedId(30022));
    EXPECT_TRUE(theApp.Doc().IsModified());
    ui_.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.ObjectCount == 2; }));
    EXPECT_EQ(Node(1).Centre, (Point{600, 250}));
}

}  // namespace
}  // namespace tessaro::frame
