// The canvas's context menu in the main window under a real X server, as a user works it: a
// right click on the back node selects it and opens its menu, and choosing "位置" ->
// "最前面に表示" brings it to the front of the page (the end of the object array).
#include <gtest/gtest.h>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "support/MainWindowFixture.h"
#include "support/MenuTyper.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::MenuTyper;
using test::Pump;
using test::PumpUntil;

class ContextMenuWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("context");
        // Two overlapping rectangles: ids 1 (back) and 2 (front).
        DocumentData data;
        test::MakeRectangles(data, {{300, 250}, {360, 290}});
        ASSERT_NO_FATAL_FAILURE(Start(&data));
    }
};

TEST_F(ContextMenuWindowTest, RightClickANodeAndBringItToTheFront) {
    const ObjectRecord* objects = theApp.Document().ObjectArray.data();
    ASSERT_EQ(objects[0].ObjectId, 1);
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(270, 230)));  // only the back node
    Pump(100);
    // The popup menu runs its own loop; its keys are typed while it is open: "位置(&Z)" opens
    // the submenu, "最前面に表示(&T)" runs the command.
    MenuTyper keys(frame_->Canvas(), ui_, {'z', 't'});
    ui_.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return objects[1].ObjectId == 1; }));
    EXPECT_EQ(objects[0].ObjectId, 2);
    EXPECT_EQ(objects[1].Centre, (Point{300, 250}));
    // The right click selected and focused it; the focus followed it to the front.
    EXPECT_EQ(theApp.Document().DocumentHeader.FocusedObject, 1);
    EXPECT_TRUE(theApp.Doc().IsModified());
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
