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
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"
#include "view/EditorCore.h"

namespace tessaro::editors {
namespace {

using test::Pump;

template <class T>
T* TopLevel() {
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

void Click(wxWindow* parent, int id) {
    wxWindow* w = parent->FindWindow(id);
    ASSERT_NE(w, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

TEST(PlusLibraryRibbonTest, TheLibraryCommandCreatesAShapeAndInsertsIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("tessaro-plus-wtest-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TempFolder::SetRootForTesting(dir.string());
    SetAppProfile(Profile::InMemory());
    test::ScopedRecordingSink sink;

    frame::WxStartupHost host;
    ASSERT_TRUE(theApp.InitInstance(host, ""));
    frame::CMainFrame* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    Pump(300);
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
            Click(editor, wxID_OK);
        });
        Click(library, kPlusNew);
        EXPECT_EQ(label->GetLabel().utf8_string(), "(78 / 100)");
        library->Library().Click(77);
        Click(library, wxID_OK);
    });
    wxCommandEvent open(wxEVT_MENU, kCmdInsertPlus);
    open.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(open);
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
    EXPECT_TRUE(frame->Core().CanUndo());
    EXPECT_TRUE(theApp.Doc().IsModified());

    theApp.Doc().SetModifiedFlag(false);
    frame->Close(true);
    for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
    TempFolder::RemoveProcessFolder();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tessaro::editors
