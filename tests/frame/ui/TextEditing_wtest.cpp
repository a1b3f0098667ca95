// Text from other programs and text editing in the main window under a real X server: text on
// the desktop clipboard pasted with Ctrl+V becomes a text box; a double-click on it opens the
// in-place editor, where typing, Ctrl+A, Ctrl+X and Ctrl+V edit the text (not the objects), and a
// click elsewhere stores the text.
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
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/EditorCore.h"

namespace tessaro::frame {
namespace {

using test::Pump;

using test::PumpUntil;

class TextEditingWindowTest : public test::MainWindowFixture {};

TEST_F(TextEditingWindowTest, PasteDesktopTextThenDoubleClickAndType) {
    MakeFolders("textedit");
    DocumentData data;
    data.ResetToNewDocument();
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    CMainFrame* frame = frame_;
    wxUIActionSimulator& ui = ui_;
    auto objects = [] { return theApp.Document().DocumentHeader.ObjectCount; };
    ASSERT_EQ(objects(), 0);

    // Another program's text: "あ" (UTF-8 on the desktop).
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("\xE3\x81\x82")));
    wxTheClipboard->Close();
    Pump(100);

    ui.MouseMove(frame->Canvas()->ClientToScreen(wxPoint(30, 30)));
    Pump(100);
    ui.MouseClick();
    frame->Canvas()->SetFocus();
    Pump(100);
    ui.Char('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return objects() == 1; }));
    const ObjectRecord& box = theApp.Document().ObjectArray[0];
    EXPECT_EQ(box.Text, "\x82\xA0");

    // The box's centre in client pixels.
    CanvasController& canvas = frame->Core().Canvas();
    const Point s = canvas.ScrollPosition();
    const double z = canvas.Zoom();
    const wxPoint centre(static_cast<int>(box.Centre.x * z) - s.x, static_cast<int>(box.Centre.y * z) - s.y);
    ui.MouseMove(frame->Canvas()->ClientToScreen(centre));
    Pump(100);
    ui.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return canvas.EditedObject == 0; }));
    Pump(200);
    ui.Char(WXK_END, wxMOD_CONTROL);
    ui.Text("xy");
    Pump(200);
    // The editor's own clipboard keys: cut everything, paste it back twice.
    ui.Char('A', wxMOD_CONTROL);
    ui.Char('X', wxMOD_CONTROL);
    Pump(100);
    ui.Char('V', wxMOD_CONTROL);
    ui.Char('V', wxMOD_CONTROL);
    Pump(200);
    EXPECT_EQ(objects(), 1) << "the keys reached the objects";
    // A click on empty canvas closes the editor and stores the text.
    ui.MouseMove(frame->Canvas()->ClientToScreen(wxPoint(5, 5)));
    Pump(100);
    ui.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return canvas.EditedObject == -1; }));
    EXPECT_EQ(theApp.Document().ObjectArray[0].Text, "\x82\xA0xy\x82\xA0xy");
    EXPECT_EQ(objects(), 1);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
