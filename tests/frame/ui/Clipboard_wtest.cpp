// Copy and paste in the main window under a real X server: a click on a node, Ctrl+C, Ctrl+V
// twice, Ctrl+Z; the document and the desktop clipboard's entry are checked.
#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "support/MainWindowFixture.h"
#include "support/WxTestApp.h"
#include "view/ui/WxDesktopClipboard.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class ClipboardWindowTest : public test::MainWindowFixture {};

TEST_F(ClipboardWindowTest, CopyANodePasteTwiceUndoOnce) {
    MakeFolders("clipboard");
    {
        DocumentData data;
        data.ResetToNewDocument();
        ObjectRecord& r = data.ObjectArray[0];
        r.ObjectType = kObjectTypeNode;
        r.NodeKind = 2;
        r.ObjectId = 1;
        r.Centre = {200, 150};
        r.HalfSize = {60, 40};
        r.TextRect = {140, 110, 260, 190};
        r.LineWidth = 1;
        r.FillColor = 0x00FFCC;
        r.Text = "node";
        data.DocumentHeader.ObjectCount = 1;
        ASSERT_NO_FATAL_FAILURE(Start(&data));
    }
    auto objects = [] { return theApp.Document().DocumentHeader.ObjectCount; };
    ASSERT_EQ(objects(), 1);

    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(200, 150)));
    Pump(100);
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 0; }));
    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char('C', wxMOD_CONTROL);
    Pump(200);

    // One entry: the marker, the records for another editor and a picture for other programs.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(kClipboardRecordsFormat)));
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
    EXPECT_EQ(text.GetText(), "[OBJ]");
    wxTheClipboard->Close();

    ui_.Char('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return objects() == 2; }));
    ui_.Char('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return objects() == 3; }));
    const auto& a = theApp.Document().ObjectArray;
    EXPECT_EQ(a[1].Centre, (Point{210, 160}));
    EXPECT_EQ(a[2].Centre, (Point{220, 170}));
    EXPECT_EQ(a[2].Text, "node");

    ui_.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return objects() == 2; }));
    EXPECT_EQ(theApp.Document().ObjectArray[1].Centre, (Point{210, 160}));
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
