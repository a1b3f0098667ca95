// Where the keys go once a menu, a dialog or the show in front of the main window closes, on a
// desktop with a window manager (which gives the keys back to the window as a user's desktop
// does): to the canvas when the in-place editor closed for it, to the editor when it stayed
// open, never nowhere and never to the ribbon. Each case ends with keys that only the canvas or
// the editor acts on (Delete, an arrow, typing) or with Ctrl+S, which needs a window to take it.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

#include <wx/modalhook.h>
#include <wx/odcombo.h>
#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/DocumentFile.h"
#include "app/ui/WxMessageSink.h"
#include "editors/ui/CGradeDlg.h"
#include "frame/PageListController.h"
#include "frame/ui/MyRibbonBar.h"
#include "platform/ShiftJis.h"
#include "properties/ui/CPropertiesWnd.h"
#include "support/MainWindowFixture.h"
#include "support/PopupMenuDriver.h"
#include "support/ScriptedDialogs.h"
#include "view/CommandIds.h"
#include "view/TableEditing.h"
#include "view/insertion/InsertKinds.h"
#include "view/ui/CMyEdit.h"
#include "view/ui/CZ90417View.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// The toolkit's own input method, whatever the desktop has configured: Ctrl+Shift+U and a code
// compose a character and commit it as IBus or Fcitx do.
const bool kSimpleInputMethod = [] {
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    return true;
}();

// The tab rectangles of the ribbon, which the ribbon keeps to itself.
struct RibbonTabs : wxRibbonBar {
    static wxRect Of(wxRibbonBar* bar, int page) { return (bar->*(&RibbonTabs::m_pages))[page].rect; }
};

// Presses Esc in each dialog (the show among them) a moment after it opened, as the user ends
// it; counts the dialogs that closed again.
class EscInEachDialog : public wxModalDialogHook {
public:
    explicit EscInEachDialog(wxUIActionSimulator& ui) : ui_(ui) {
        Register();
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ui_.Char(WXK_ESCAPE); });
    }
    ~EscInEachDialog() override { Unregister(); }
    int opened = 0, closed = 0;

protected:
    int Enter(wxDialog*) override {
        ++opened;
        timer_.StartOnce(700);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { ++closed; }

private:
    wxUIActionSimulator& ui_;
    wxTimer timer_;
};

// A rectangle node "abc" at (200, 200), a table of 10 x 10 cells of 40 x 20 at (450, 100), and a
// second page; saved as plan.tqn.
class KeyboardReturnTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
        MakeFolders("keysback");
        DocumentData data;
        test::MakeRectangles(data, {{200, 200}});
        data.ObjectArray[0].Text = "abc";
        data.DocumentHeader.PageCount = 2;
        ASSERT_NO_FATAL_FAILURE(Start(&data, "plan.tqn", 0));
        theApp.PlayAnime = 0;
        ASSERT_TRUE(Core().InsertTable(kInsertTablePlain, Rect{450, 100, 850, 300}));
        ASSERT_TRUE(theApp.Doc().OnSaveDocument(path_));
        ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); })) << "the manager never activated the main window";
        Pump(300);
    }
    EditorCore& Core() { return frame_->Core(); }
    CZ90417View* View() { return dynamic_cast<CZ90417View*>(frame_->Canvas()); }
    const ObjectRecord& Node() { return theApp.Document().ObjectArray[0]; }
    const TableRecord& Table() { return theApp.Document().TableArray[0]; }
    wxPoint Screen(Point page) {
        const double z = Core().Canvas().Zoom();
        const Point s = Core().Canvas().ScrollPosition();
        return OnCanvas(page.x * z - s.x, page.y * z - s.y);
    }
    void PointAt(Point page) {
        ui_.MouseMove(Screen(page));
        Pump(80);
    }
    // The node's text in the editor, the caret at its end.
    void EditNode() {
        PointAt({200, 200});
        ui_.MouseDblClick();
        ASSERT_TRUE(PumpUntil([&] { return Core().Canvas().EditedObject == 0; }));
        Pump(150);
        ui_.Char(WXK_END, wxMOD_CONTROL);
        Pump(50);
    }
    // Opens the drop-down of ribbon element `id` with the pointer and chooses `item`.
    void ChooseFromRibbon(int id, const std::string& item) {
        wxRibbonButtonBar* bar = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (bar = test::FindButtonBar(frame_->Ribbon(), id)) && bar->IsShownOnScreen(); }));
        const wxRect r = bar->GetItemRect(id);
        test::PopupMenuDriver driver(ui_, {item});
        ClickAtScreen(bar->ClientToScreen(wxPoint(r.GetRight() - 4, r.GetBottom() - 4)));
        ASSERT_TRUE(PumpUntil([&] { return driver.Done(); }));
    }
    DocumentData Saved() {
        DocumentData saved;
        EXPECT_TRUE(OpenDocumentFile(path_, saved).ok);
        return saved;
    }
};

// 開始 -> 本番開始 while the node's text is edited: the text is kept, and once Esc ended the show
// the node, still selected, is deleted by the Delete key (which asks first).
TEST_F(KeyboardReturnTest, AShowStartedFromAnOpenEditorGivesTheKeysBackToTheCanvas) {
    ASSERT_NO_FATAL_FAILURE(EditNode());
    ui_.Text("x");
    Pump(100);
    EscInEachDialog esc(ui_);
    ChooseFromRibbon(kCmdShowStartMenu, "本番開始");
    ASSERT_TRUE(PumpUntil([&] { return esc.closed == 1; }, 200));
    EXPECT_EQ(Core().Canvas().EditedObject, -1);
    EXPECT_EQ(Node().Text, "abcx");
    Pump(300);
    sink_.Clear();
    ui_.Char(WXK_DELETE);
    EXPECT_TRUE(PumpUntil([&] { return sink_.ShowedId(30022); }, 40)) << "Delete went nowhere";
}

// The tab ファイル clicked while a cell is edited, then 名前を付けて保存 -> トラベロファイル作成,
// whose dialog Esc closes: the cell's text is kept, and the Right key moves the selected table.
TEST_F(KeyboardReturnTest, AnExportStartedFromTheFileTabGivesTheKeysBackToTheCanvas) {
    ASSERT_EQ(theApp.Document().DocumentHeader.FocusedObject, kFocusedTableBase);
    PointAt({450 + 60, 100 + 30});  // cell (1, 1) of the selected table
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return View()->InPlaceEditControl() != nullptr; }));
    Pump(150);
    ui_.Text("ok");
    ASSERT_TRUE(PumpUntil([&] { return View()->InPlaceEditControl()->EditorText() == "ok"; }));

    CMyRibbonBar* ribbon = frame_->Ribbon();
    const wxRect tab = RibbonTabs::Of(ribbon, 0);
    ClickAtScreen(ribbon->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
    EscInEachDialog esc(ui_);
    ChooseFromRibbon(kCmdFileSaveAsMenu, "トラベロファイル作成");
    ASSERT_TRUE(PumpUntil([&] { return esc.opened == 1 && esc.closed == 1; }, 200));
    EXPECT_EQ(Core().Canvas().EditedObject, -1);
    EXPECT_EQ(Table().Cell(1, 1).TextString(), "ok");
    Pump(300);
    const int left = Table().Rect.left;
    ui_.Char(WXK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return Table().Rect.left > left; }, 40)) << "the arrow key went nowhere";
}

// 内面種別 -> グラデーション for the selected node, 適用 with the pointer: Ctrl+S then saves.
TEST_F(KeyboardReturnTest, AGradationAppliedFromThePaneLeavesCtrlSWorking) {
    wxAuiPaneInfo& search = frame_->DockManager().GetPane(frame_->SearchPane());
    search.Hide();
    frame_->DockManager().Update();
    PointAt({200, 200});
    ui_.MouseClick();
    auto* pane = dynamic_cast<CPropertiesWnd*>(frame_->PropertiesPane());
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(PumpUntil([pane] { return pane->Item("object.fillkind") != nullptr; }));
    int applied = 0;
    wxTimer player;
    player.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CGradeDlg*>(w); d && d->IsShown() && applied == 0) {
                wxWindow* apply = d->FindWindow(wxID_OK);
                ++applied;
                ui_.MouseMove(apply->ClientToScreen(wxPoint(apply->GetClientSize().x / 2, apply->GetClientSize().y / 2)));
                ui_.MouseClick();
            }
    });
    player.Start(400);
    // The value of the row opens its list; Home, Down twice (グラデーション), Return.
    wxPropertyGrid* grid = pane->Grid();
    wxPGProperty* item = pane->Item("object.fillkind");
    grid->EnsureVisible(item);
    Pump(100);
    const wxRect r = grid->GetPropertyRect(item, item);
    ClickAtScreen(grid->GetPanel()->ClientToScreen(
        grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 30, r.y + r.height / 2))));
    auto* combo = dynamic_cast<wxOwnerDrawnComboBox*>(grid->GetEditorControl());
    ASSERT_NE(combo, nullptr);
    const wxRect box = combo->GetScreenRect();
    ClickAtScreen(wxPoint(box.x + box.width / 3, box.y + box.height / 2));
    ASSERT_TRUE(PumpUntil([combo] { return combo->IsPopupShown(); }));
    for (int key : {WXK_HOME, WXK_DOWN, WXK_DOWN, WXK_RETURN}) {
        ui_.Char(key);
        Pump(60);
    }
    ASSERT_TRUE(PumpUntil([&] { return applied == 1 && Node().FillKind == 2; }, 300));
    player.Stop();
    ASSERT_TRUE(theApp.Doc().IsModified());
    Pump(300);
    ui_.Char('S', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([] { return !theApp.Doc().IsModified(); }, 40)) << "Ctrl+S went nowhere";
    EXPECT_EQ(Saved().ObjectArray[0].FillKind, 2);
}

// A character the document cannot store is typed, and the thumbnail of the second page is
// clicked: the refusal is shown, and after OK the editor, still open, takes the next keys.
TEST_F(KeyboardReturnTest, AfterTheRefusalOfACharacterTheOpenEditorTakesTheKeys) {
    ASSERT_NO_FATAL_FAILURE(EditNode());
    ui_.Char('u', wxMOD_CONTROL | wxMOD_SHIFT);  // 😀 through the input method
    Pump(30);
    for (const char* c = "1f600"; *c != '\0'; ++c) {
        ui_.Char(*c);
        Pump(20);
    }
    ui_.Char(' ');
    ASSERT_TRUE(PumpUntil([&] { return View()->InPlaceEditControl()->EditorText() == "abc\xF0\x9F\x98\x80"; }));

    WxMessageSink boxes;
    test::ScopedMessageSink real(boxes);
    test::AnswerWithReturn answer(ui_);
    PageListController& list = frame_->PageList();
    const Rect thumb = list.ToClient(list.Layout().ThumbnailRect(1));
    ClickAtScreen(frame_->PageListView()->ClientToScreen(wxPoint((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2)));
    ASSERT_TRUE(PumpUntil([&] { return !answer.message.empty(); }, 200));
    EXPECT_NE(answer.message.find(MessageText(kMsgCharacterNotStorable)), std::string::npos) << answer.message;
    Pump(800);
    ASSERT_EQ(Core().Canvas().EditedObject, 0);
    EXPECT_EQ(theApp.Document().DocumentHeader.CurrentPage, 0);
    ui_.Char(WXK_BACK);
    Pump(50);
    ui_.Text("d");
    EXPECT_TRUE(PumpUntil([&] { return View()->InPlaceEditControl()->EditorText() == "abcd"; }, 40))
        << View()->InPlaceEditControl()->EditorText();
}

}  // namespace
}  // namespace tessaro::frame
