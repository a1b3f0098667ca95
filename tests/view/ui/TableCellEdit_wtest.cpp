// Tables on the canvas under a real X server, driven as the user drives them: the table button
// selects the insert mode, a band dragged with the mouse inserts a table, a double click opens
// a cell in the in-place editor, Japanese text is composed through the toolkit's input method
// (the simple input method's hexadecimal entry, which commits through the same path as IBus or
// Fcitx), a click beside the editor stores it, and the saved document, reopened, holds it.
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
#include "view/CommandIds.h"
#include "view/TableCommands.h"
#include "view/TableEditing.h"
#include "view/ViewCommands.h"
#include "view/ui/CMyEdit.h"
#include "view/ui/CZ90417View.h"
#include "view/ui/CommandBinding.h"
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

TEST_F(TableCellEditTest, InsertedTableGetsComposedJapaneseTextThatIsSavedAndReopened) {
    CZ90417App app;
    ASSERT_TRUE(app.Doc().OnNewDocument());
    EditorCore core(app);
    CommandTable commands;
    RegisterViewCommands(commands, core);
    RegisterTableCommands(commands, core);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "cell", wxPoint(0, 0), wxDefaultSize);
    BindCommandTable(*frame, commands);
    auto* view = dynamic_cast<CZ90417View*>(CreateCanvasView(frame, core));
    ASSERT_NE(view, nullptr);
    frame->SetClientSize(900, 700);
    frame->Show();
    frame->Raise();
    core.OnDocumentLoaded(false);
    Pump(400);

    // The plain table button, then a band of 400 x 200 dragged on the canvas: 10 x 10 cells.
    ASSERT_TRUE(commands.Execute(kCmdEditMode + kInsertTablePlain));
    EXPECT_EQ(core.InsertKind(), kInsertTablePlain);
    wxUIActionSimulator sim;
    auto moveTo = [&](int x, int y) {
        sim.MouseMove(view->ClientToScreen(wxPoint(x, y)));
        Pump(40);
    };
    moveTo(200, 200);
    sim.MouseDown();
    Pump(40);
    for (int k = 1; k <= 4; ++k) moveTo(200 + 100 * k, 200 + 50 * k);
    sim.MouseUp();
    Pump(300);
    ASSERT_EQ(app.Document().DocumentHeader.TableCount, 1);
    const TableRecord& table = app.Document().TableArray[0];
    EXPECT_EQ(table.Rect, (Rect{200, 200, 600, 400}));
    EXPECT_EQ(table.Columns, 10);
    EXPECT_EQ(table.Rows, 10);
    EXPECT_EQ(core.InsertKind(), 0);
    view->Update();
    Pump(200);
    ASSERT_EQ(view->Controller().Renderer().TableWorks()[0].ColumnX[1], 240);  // painted

    // A double click on cell (2, 1) opens it in the editor.
    moveTo(300, 230);
    sim.MouseDblClick();
    Pump(300);
    CMyEdit* editor = view->InPlaceEditControl();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetId(), CMyEdit::kControlId);
    EXPECT_EQ(view->Controller().EditedObject, kFocusedTableBase);
    EXPECT_EQ(TableEngine(core).EditColumn, 2);
    EXPECT_EQ(TableEngine(core).EditRow, 1);
    // The keys go to the editor without anything else done: the press that opened it left it
    // the keyboard focus.
    Pump(100);

    Compose(sim, "65e5");  // 日
    Compose(sim, "672c");  // 本
    sim.Char(WXK_RETURN);
    Pump(50);
    sim.Text("ok");
    Pump(200);
    EXPECT_EQ(editor->EditorText(), "日本\nok");

    // A click beside the editor stores the text.
    moveTo(750, 600);
    sim.MouseClick();
    Pump(300);
    EXPECT_EQ(view->InPlaceEditControl(), nullptr);
    EXPECT_EQ(view->Controller().EditedObject, -1);
    EXPECT_EQ(sjis::ToUtf8(table.Cell(2, 1).TextString()), "日本\nok");
    EXPECT_TRUE(app.Doc().IsModified());

    const std::string path = (dir_ / "cell.tqn").string();
    ASSERT_TRUE(app.Doc().OnSaveDocument(path));
    ASSERT_TRUE(app.Doc().OnNewDocument());
    core.OnDocumentLoaded(false);
    EXPECT_EQ(app.Document().DocumentHeader.TableCount, 0);
    ASSERT_TRUE(app.Doc().OnOpenDocument(path));
    core.OnDocumentLoaded(true);
    ASSERT_EQ(app.Document().DocumentHeader.TableCount, 1);
    EXPECT_EQ(sjis::ToUtf8(app.Document().TableArray[0].Cell(2, 1).TextString()), "日本\nok");

    frame->Destroy();
    Pump(200);
}

TEST_F(TableCellEditTest, ACharacterTheDocumentCannotHoldKeepsTheEditorOpen) {
    CZ90417App app;
    ASSERT_TRUE(app.Doc().OnNewDocument());
    EditorCore core(app);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "cell", wxDefaultPosition, wxDefaultSize);
    auto* view = dynamic_cast<CZ90417View*>(CreateCanvasView(frame, core));
    ASSERT_NE(view, nullptr);
    frame->SetClientSize(700, 500);
    frame->Show();
    core.OnDocumentLoaded(false);
    ASSERT_TRUE(InsertTableAt(core, kInsertTablePlain, Rect{100, 100, 300, 200}));
    view->Update();
    Pump(200);
    ASSERT_TRUE(BeginCellEdit(core, 0, 0, 0));
    ASSERT_NE(view->InPlaceEditControl(), nullptr);
    view->InPlaceEditControl()->ChangeValue(wxString::FromUTF8("表😀"));
    test::ScopedRecordingSink sink;
    EXPECT_FALSE(EndInPlaceEdit(core));
    EXPECT_TRUE(sink.ShowedId(kMsgCharacterNotStorable));
    EXPECT_NE(view->InPlaceEditControl(), nullptr);
    EXPECT_EQ(app.Document().TableArray[0].Cell(0, 0).TextString(), "");
    view->InPlaceEditControl()->ChangeValue(wxString::FromUTF8("表"));
    EXPECT_TRUE(EndInPlaceEdit(core));
    EXPECT_EQ(view->InPlaceEditControl(), nullptr);
    EXPECT_EQ(sjis::ToUtf8(app.Document().TableArray[0].Cell(0, 0).TextString()), "表");
    frame->Destroy();
    Pump(200);
}

}  // namespace
}  // namespace tessaro
