// Controls shown whole in the main window at its default size: the search pane's buttons, in
// both faces, and the spin controls of the node dialog are never given less room than GTK
// needs to draw them, and lie inside their pane.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/PictureServices.h"
#include "editors/ui/CNodeDlg.h"
#include "search/ui/CSearchWnd.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"
#include "view/ViewFixtures.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// The window's rectangle on the screen.
wxRect ScreenRect(const wxWindow* w) { return wxRect(w->GetScreenPosition(), w->GetSize()); }

// What GTK needs to draw the control whole, asked afresh.
wxSize NeededSize(wxWindow* w) {
    w->InvalidateBestSize();
    return w->GetBestSize();
}

class ControlsWholeTest : public test::MainWindowFixture {
protected:
    void ExpectWhole(wxWindow* control, const wxWindow* pane, const char* what) {
        ASSERT_NE(control, nullptr) << what;
        EXPECT_TRUE(control->IsShownOnScreen()) << what;
        EXPECT_GE(control->GetSize().x, NeededSize(control).x) << what;
        const wxRect inside(pane->GetScreenPosition() + pane->GetClientAreaOrigin(), pane->GetClientSize());
        EXPECT_TRUE(inside.Contains(ScreenRect(control)))
            << what << ": right edge " << ScreenRect(control).GetRight() << ", pane's " << inside.GetRight();
    }
};

TEST_F(ControlsWholeTest, SearchPaneButtonsAndNodeDialogSpinsAtTheDefaultSize) {
    MakeFolders("whole");
    DocumentData data;
    data.ResetToNewDocument();
    const int n = test::AddNode(data, 0, 1, {200, 175}, {100, 75}, 0xFFFFFF, 0);
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 160, 90, 0xFF00FF00u));
    data.ObjectArray[static_cast<std::size_t>(n)].Picture = PictureFromBitmap(r);
    data.ObjectArray[static_cast<std::size_t>(n)].PictureTransparentColor = -1;
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    ASSERT_EQ(frame_->GetSize(), wxSize(1280, 860));

    CSearchWnd* search = frame_->SearchWnd();
    ASSERT_NE(search, nullptr);
    ExpectWhole(search->Button(kCmdToggleSearchMode), search, "切替え(検索/置換)");
    ExpectWhole(search->Button(kCmdSearch), search, "検索実行");
    // The replace face, reached with the face button itself.
    ClickOn(search->Button(kCmdToggleSearchMode));
    ASSERT_TRUE(PumpUntil([&] { return search->Button(kCmdDictionaryManager)->IsShownOnScreen(); }));
    for (int id : {kCmdToggleSearchMode, kCmdBulkReplace, kCmdDictionaryReplace, kCmdDictionaryManager})
        ExpectWhole(search->Button(id), search, "replace face button");
    ClickOn(search->Button(kCmdToggleSearchMode));

    ClickAtScreen(OnCanvas(200, 175));
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 0; }));
    test::ScriptedDialogs dialogs;
    dialogs.Then([&](wxDialog* d) {
        auto* dlg = dynamic_cast<editors::CNodeDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        Pump(200);
        ExpectWhole(dlg->AngleSpin(), dlg, "角度");
        ExpectWhole(dlg->WidthSpin(), dlg, "幅");
        ExpectWhole(dlg->HeightSpin(), dlg, "高さ");
        ClickOn(d->FindWindow(wxID_CANCEL));
    });
    test::SendCommand(frame_, kCmdObjectDialog);
    Pump(100);
    ASSERT_TRUE(dialogs.Done());
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
