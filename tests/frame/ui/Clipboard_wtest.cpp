// Copy and paste in the main window under a real X server: a click on a node, Ctrl+C, Ctrl+V
// twice, Ctrl+Z; the document and the desktop clipboard's entry are checked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <wx/clipbrd.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/ui/WxDesktopClipboard.h"

namespace tessaro::frame {
namespace {

using test::Pump;

template <class Pred>
bool PumpUntil(Pred done) {
    for (int i = 0; i < 150 && !done(); ++i) Pump(20);
    return done();
}

TEST(ClipboardWindowTest, CopyANodePasteTwiceUndoOnce) {
    const auto dir = std::filesystem::temp_directory_path() / ("tessaro-clipboard-wtest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TempFolder::SetRootForTesting(dir.string());
    SetAppProfile(Profile::FromIniFile((dir / "Tessaro.ini").string()));
    const std::string path = (dir / "plan.tqn").string();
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
        ASSERT_TRUE(SaveDocumentFile(path, data));
    }
    test::ScopedRecordingSink sink;
    WxStartupHost host;
    ASSERT_TRUE(theApp.InitInstance(host, path));
    CMainFrame* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    frame->Raise();
    Pump(400);
    wxUIActionSimulator ui;
    auto objects = [] { return theApp.Document().DocumentHeader.ObjectCount; };
    ASSERT_EQ(objects(), 1);

    ui.MouseMove(frame->Canvas()->ClientToScreen(wxPoint(200, 150)));
    Pump(100);
    ui.MouseClick();
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 0; }));
    frame->Canvas()->SetFocus();
    Pump(100);
    ui.Char('C', wxMOD_CONTROL);
    Pump(200);

    // One entry: the marker, the records for another editor and a picture for other programs.
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDataFormat(kClipboardRecordsFormat)));
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
    EXPECT_EQ(text.GetText(), "[OBJ]");
    wxTheClipboard->Close();

    ui.Char('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return objects() == 2; }));
    ui.Char('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return objects() == 3; }));
    const auto& a = theApp.Document().ObjectArray;
    EXPECT_EQ(a[1].Centre, (Point{210, 160}));
    EXPECT_EQ(a[2].Centre, (Point{220, 170}));
    EXPECT_EQ(a[2].Text, "node");

    ui.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return objects() == 2; }));
    EXPECT_EQ(theApp.Document().ObjectArray[1].Centre, (Point{210, 160}));
    EXPECT_TRUE(sink.empty());

    theApp.Doc().SetModifiedFlag(false);
    frame->Close(true);
    for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
    SetAppProfile(Profile::InMemory());
    TempFolder::RemoveProcessFolder();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tessaro::frame
