// The plus-object library reached from the ribbon of the running editor: the new document
// holds the catalogue; "作成・挿入" opens the library; a shape drawn in the editor is saved
// into it; "ビューへ挿入" puts a node of it in the middle of the canvas, as one undo step.
#include <gtest/gtest.h>

#include <filesystem>

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "editors/ui/CObjEditDlg.h"
#include "editors/ui/CPlusDlg.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/TempFolder.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"
#include "view/EditorCore.h"

namespace tessaro::editors {
namespace {

using test::Pump;
using test::TopLevel;
using test::ClickButton;

class PlusLibraryRibbonTest : public test::MainWindowFixture {};

TEST_F(PlusLibraryRibbonTest, TheLibraryCommandCreatesAShapeAndInsertsIt) {
    MakeFolders("plus", false);
    ASSERT_NO_FATAL_FAILURE(Start(nullptr, "", 300));
    DocumentData& doc = theApp.Document();
    ASSERT_EQ(doc.DocumentHeader.PlusObjectCount, 77);
    ASSERT_EQ(doc.DocumentHeader.ObjectCount, 0);

    bool sawLibrary = false, sawEditor = false;
    wxTheApp->CallAfter([&] {
        Pump(200);
        CPlusDlg* library = TopLevel<CPlusDlg>();
        ASSERT_NE(library, nullptr);
        sawLibrary = true;
        auto* label = dynamic_cast<wxStaticText*>(library->FindWindow(330));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLabel().utf8_string(), "(77 / 100)");
        // New: the editor opens; a square is added and the shape saved under a name.
        wxTheApp->CallAfter([&] {
            Pump(200);
            CObjEditDlg* editor = TopLevel<CObjEditDlg>();
            ASSERT_NE(editor, nullptr);
            sawEditor = true;
            wxCommandEvent add(wxEVT_MENU, kEdAddSquare);
            editor->GetEventHandler()->ProcessEvent(add);
            editor->NameEdit()->ChangeValue(wxString::FromUTF8("四角"));
            ClickButton(editor, wxID_OK);
        });
        ClickButton(library, kPlusNew);
        EXPECT_EQ(label->GetLabel().utf8_string(), "(78 / 100)");
        library->Library().Click(77);
        ClickButton(library, wxID_OK);
    });
    test::SendCommand(frame_, kCmdInsertPlus);
    Pump(100);

    EXPECT_TRUE(sawLibrary);
    EXPECT_TRUE(sawEditor);
    ASSERT_EQ(doc.DocumentHeader.PlusObjectCount, 78);
    const PlusObjectDef& def = doc.PlusObjectDefArray[77];
    EXPECT_EQ(def.NameString(), *sjis::FromUtf8("四角"));
    EXPECT_EQ(def.PointCount, 21);  // the teardrop and the square
    ASSERT_EQ(doc.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(doc.ObjectArray[0].NodeKind, 1077);
    EXPECT_EQ(theApp.InsertKind, 0);
    EXPECT_TRUE(frame_->Core().CanUndo());
    EXPECT_TRUE(theApp.Doc().IsModified());
}

}  // namespace
}  // namespace tessaro::editors
