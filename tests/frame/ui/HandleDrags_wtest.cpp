// Resizing and rotating a node in the main window under a real X server, as a user does it: a
// click selects the node, its bottom-right handle is dragged out, its rotation circle is
// dragged a quarter turn, and the saved file holds the new size and angle.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "app/MathSub.h"
#include "frame/ui/MainFrame.h"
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

class HandleDragsWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("handles");
        AppProfile().WriteInt("SYS", "MakeBackup", 0);
        DocumentData data;
        data.ResetToNewDocument();
        ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
        r.ObjectId = 1;
        r.NodeKind = 2;
        r.PointCount = 4;
        r.Centre = {400, 300};
        r.HalfSize = {50, 40};
        r.DialRadius = 50;
        data.ObjectArray[0] = r;
        data.DocumentHeader.ObjectCount = 1;
        ASSERT_NO_FATAL_FAILURE(Start(&data, "shape.tqn"));
    }

    const ObjectRecord& Node() { return theApp.Document().ObjectArray[0]; }

};

TEST_F(HandleDragsWindowTest, ResizeByTheCornerRotateByTheCircleAndSave) {
    // A click selects the node and shows its handles and circle.
    ui_.MouseMove(OnCanvas(400, 300));
    Pump(100);
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 0; }));

    // The bottom-right handle dragged 50 right and 40 down: the top-left corner stays.
    ui_.MouseMove(OnCanvas(450, 340));
    Pump(100);
    ui_.MouseDown();
    Pump(50);
    for (int k = 1; k <= 5; ++k) {
        ui_.MouseMove(OnCanvas(450 + 10 * k, 340 + 8 * k));
        Pump(40);
    }
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([this] { return Node().HalfSize == (Point{75, 60}); }));
    EXPECT_EQ(Node().Centre, (Point{425, 320}));

    // A quarter turn clockwise along the rotation circle, from its left to its top.
    const double cx = 425, cy = 320, r = 50;
    ui_.MouseMove(OnCanvas(cx - r, cy));
    Pump(100);
    ui_.MouseDown();
    Pump(50);
    for (int k = 1; k <= 9; ++k) {
        const double a = kHalfTurn + kHalfTurn / 2 * k / 9;
        ui_.MouseMove(OnCanvas(cx + r * std::cos(a), cy + r * std::sin(a)));
        Pump(40);
    }
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([this] { return std::abs(Node().Angle - 3 * kHalfTurn / 2) < 0.05; })) << Node().Angle;
    EXPECT_TRUE(theApp.Doc().IsModified());
    EXPECT_TRUE(sink_.empty());

    ASSERT_TRUE(theApp.Doc().OnSaveDocument(path_));
    DocumentData saved;
    ASSERT_TRUE(OpenDocumentFile(path_, saved).ok);
    ASSERT_EQ(saved.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(saved.ObjectArray[0].HalfSize, (Point{75, 60}));
    EXPECT_EQ(saved.ObjectArray[0].Centre, (Point{425, 320}));
    EXPECT_NEAR(saved.ObjectArray[0].Angle, 3 * kHalfTurn / 2, 0.05);
}

}  // namespace
}  // namespace tessaro::frame
