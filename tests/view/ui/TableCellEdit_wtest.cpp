// Editing a table cell on the canvas under a real X server: a table is inserted, its cell is
// opened in the in-place editor, Japanese text is composed through the toolkit's input method
// (the simple input method's hexadecimal entry, which goes through the same commit path as
// IBus or Fcitx), a click beside the editor stores it, and the saved document, reopened, holds
// the text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/TempFolder.h"
#include "view/CanvasTables.h"
#include "view/ui/CMyEdit.h"
#include "view/ui/CZ90417View.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro {
namespace {

using test::Pump;

// The toolkit's own input method, whatever the desktop has configured: it composes a
// character from Ctrl+Shift+U and its code, and commits it as an input method does.
const bool kSimpleInputMethod = [] {
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    return true;
}();

class TableCellEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-cell-wtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::InMemory());
        AppProfile().WriteInt("SYS", "MakeBackup", 0);
    }
    void TearDown() override {
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

// Composes one character through the input method: Ctrl+Shift+U, its code, space.
void Compose(wxUIActionSimulator& sim, const char* hex) {
    sim.Char('u', wxMOD_CONTROL | wxMOD_SHIFT);
    Pump(30);
    for (const char* p = hex; *p != '\0'; ++p) {
        sim.Char(*p);
        Pump(20);
    }
    sim.Char(' ');
    Pump(50);
}

TEST_F(TableCellEditTest, ComposedJapaneseTextIsStoredSavedAndReopened) {
    CZ90417App app;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "cell", wxDefaultPosition, wxDefaultSize);
    auto* view = dynamic_cast<CZ90417View*>(CreateCanvasView(frame, app));
    ASSERT_NE(view, nullptr);
    frame->SetClientSize(900, 700);
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(app.Doc().OnNewDocument());
    CanvasViewInitialUpdate(view);
    Pump(300);

    // A table of 4 x 4 cells of 100 x 50.
    CanvasController& c = view->Controller();
    CanvasTableEditHost host(c);
    TableDocument doc = CanvasTableDocument(c, &host);
    ASSERT_EQ(c.Renderer().Tables().InsertTable(doc, kInsertTableHeaderRow, 100, 100, 500, 300), 1);
    ASSERT_EQ(app.Document().DocumentHeader.TableCount, 1);
    TableRecord& table = app.Document().TableArray[0];
    table.Columns = table.Rows = 4;
    SetEqualShares(table.ColumnWidths, 4);
    SetEqualShares(table.RowHeights, 4);
    c.Redraw();
    view->Update();
    Pump(300);
    ASSERT_EQ(c.Renderer().TableWorks()[0].ColumnX[1], 200);  // painted: its cells can be hit

    // The cell opens in the editor over it, in the cell's colours.
    ASSERT_TRUE(view->BeginCellEdit(0, 1, 1));
    CMyEdit* editor = view->InPlaceEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(c.EditedObject, kFocusedTableBase + 0);
    EXPECT_EQ(editor->GetId(), CMyEdit::kControlId);
    const wxRect at = editor->GetRect();
    EXPECT_EQ(at.x, 202);
    EXPECT_EQ(at.y, 152);
    Pump(200);
    editor->SetFocus();
    Pump(100);

    wxUIActionSimulator sim;
    Compose(sim, "65e5");  // 日
    Compose(sim, "672c");  // 本
    sim.Char(WXK_RETURN);
    Pump(50);
    sim.Text("ok");
    Pump(200);
    EXPECT_EQ(editor->EditorText(), "日本\nok");

    // A press beside the editor closes it and stores the text.
    const wxPoint away(700, 600);
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(away);
    press.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(press);
    Pump(200);
    EXPECT_EQ(view->InPlaceEditor(), nullptr);
    EXPECT_EQ(c.EditedObject, -1);
    const std::string stored = app.Document().TableArray[0].Cell(1, 1).TextString();
    EXPECT_EQ(sjis::ToUtf8(stored), "日本\nok");
    EXPECT_TRUE(app.Doc().IsModified());

    const std::string path = (dir_ / "cell.tqn").string();
    ASSERT_TRUE(app.Doc().OnSaveDocument(path));
    ASSERT_TRUE(app.Doc().OnNewDocument());
    CanvasViewInitialUpdate(view);
    EXPECT_EQ(app.Document().DocumentHeader.TableCount, 0);
    ASSERT_TRUE(app.Doc().OnOpenDocument(path));
    CanvasViewInitialUpdate(view);
    ASSERT_EQ(app.Document().DocumentHeader.TableCount, 1);
    EXPECT_EQ(sjis::ToUtf8(app.Document().TableArray[0].Cell(1, 1).TextString()), "日本\nok");

    frame->Destroy();
    Pump(200);
}

TEST_F(TableCellEditTest, ACharacterTheDocumentCannotHoldKeepsTheEditorOpen) {
    CZ90417App app;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "cell", wxDefaultPosition, wxDefaultSize);
    auto* view = dynamic_cast<CZ90417View*>(CreateCanvasView(frame, app));
    ASSERT_NE(view, nullptr);
    frame->SetClientSize(700, 500);
    frame->Show();
    ASSERT_TRUE(app.Doc().OnNewDocument());
    CanvasViewInitialUpdate(view);
    CanvasController& c = view->Controller();
    TableDocument doc = CanvasTableDocument(c);
    ASSERT_EQ(c.Renderer().Tables().InsertTable(doc, kInsertTablePlain, 100, 100, 300, 200), 1);
    view->Update();
    Pump(200);
    ASSERT_TRUE(view->BeginCellEdit(0, 0, 0));
    view->InPlaceEditor()->ChangeValue(wxString::FromUTF8("表😀"));
    test::ScopedRecordingSink sink;
    EXPECT_FALSE(view->EndInPlaceEdit());
    EXPECT_TRUE(sink.ShowedId(kMsgCharacterNotStorable));
    EXPECT_NE(view->InPlaceEditor(), nullptr);
    EXPECT_EQ(app.Document().TableArray[0].Cell(0, 0).TextString(), "");
    view->InPlaceEditor()->ChangeValue(wxString::FromUTF8("表"));
    EXPECT_TRUE(view->EndInPlaceEdit());
    EXPECT_EQ(sjis::ToUtf8(app.Document().TableArray[0].Cell(0, 0).TextString()), "表");
    frame->Destroy();
    Pump(200);
}

}  // namespace
}  // namespace tessaro
