// The ribbon's drop-down lists under a real X server, worked with the pointer: each list shows
// its items in the state the command table reports (grey, ticked), and the item the user
// chooses does what it says.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/display.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "frame/RibbonLayout.h"
#include "frame/ui/KansetDlg.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "output/ui/COutDlg.h"
#include "output/ui/CShowDlg.h"
#include "support/MainWindowFixture.h"
#include "support/PopupMenuDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"

namespace tessaro::frame {
namespace {

using test::PopupMenuDriver;
using test::PumpUntil;
using test::ShownMenuItem;

// Where a tool of the quick-access bar lies on the screen.
wxRect ToolOnScreen(wxToolBar* bar, int id) {
    // The bar's window is an event box around the GTK tool bar.
    GtkWidget* toolbar = bar->GetHandle();
    if (GTK_IS_BIN(toolbar)) toolbar = gtk_bin_get_child(GTK_BIN(toolbar));
    if (!GTK_IS_TOOLBAR(toolbar)) return {};
    GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(toolbar), bar->GetToolPos(id));
    if (item == nullptr) return {};
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(item), &a);
    gint x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(item)), &x, &y);
    return wxRect(x + a.x, y + a.y, a.width, a.height);
}

// The ribbon panel labelled `label` under `root`, or null.
wxRibbonPanel* FindPanel(wxWindow* root, const std::string& label) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* panel = dynamic_cast<wxRibbonPanel*>(child); panel && panel->GetLabel().utf8_string() == label) return panel;
        if (wxRibbonPanel* found = FindPanel(child, label)) return found;
    }
    return nullptr;
}

// The first layout element with a drop-down list and this id.
const RibbonElement& Dropdown(int id) {
    for (const RibbonElement* e : FindRibbonElements(id))
        if (!e->menu.empty()) return *e;
    static const RibbonElement none;
    ADD_FAILURE() << "no drop-down " << id;
    return none;
}

class RibbonMenusTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("ribbonmenus");
        // Two rectangles; the first is selected and focused, so that some commands of each
        // list apply and some do not.
        DocumentData data;
        test::MakeRectangles(data, {{300, 250}, {600, 300}});
        ASSERT_NO_FATAL_FAILURE(Start(&data));
        Select({0});
    }

    void Select(const std::vector<int>& objects) {
        EditorCore& core = frame_->Core();
        core.DeselectAll();
        for (int i : objects) core.Work()[static_cast<std::size_t>(i)].Selected = 1;
        core.Header().FocusedObject = objects.empty() ? -1 : objects.front();
        frame_->Canvas()->Refresh();
        test::Pump(100);
    }

    // Clicks the drop-down arrow of the element `id` on the active ribbon page (anywhere on a
    // plain drop-down button) and lets `driver` work the list.
    void OpenWithPointer(int id, PopupMenuDriver& driver) {
        wxRibbonButtonBar* bar = test::FindButtonBar(frame_->Ribbon(), id);
        ASSERT_NE(bar, nullptr) << id;
        ASSERT_TRUE(bar->IsShownOnScreen()) << id;
        const wxRect r = bar->GetItemRect(id);
        ClickAtScreen(bar->ClientToScreen(wxPoint(r.GetRight() - 4, r.GetBottom() - 4)));
        EXPECT_TRUE(PumpUntil([&] { return driver.Done(); })) << id;
        PumpUntil([&] { return !driver.AnyOpen(); }, 20);
    }

    // What each item of the element's list should show: the table's state as the list opens.
    struct Expected {
        std::string label;
        bool separator, heading, enabled, checkable, checked;
    };
    std::vector<Expected> TableStates(int id) {
        std::vector<Expected> out;
        const CommandTable& table = frame_->Commands();
        for (const MenuEntry& m : RibbonMenuEntries(Dropdown(id)))
            out.push_back({m.label, m.IsSeparator(), m.IsHeading(), m.IsCommand() && table.IsEnabled(m.id), m.check,
                           m.check && table.Checked(m.id).value_or(false)});
        return out;
    }

    // Opens the list of `id` with the pointer, lets `driver` work it, and checks that each item
    // showed the state the table reported as it opened: grey when the command cannot run,
    // ticked when it is checked; headings grey.
    void OpenAndCompare(int id, PopupMenuDriver& driver) {
        const std::vector<Expected> expected = TableStates(id);
        OpenWithPointer(id, driver);
        const std::vector<ShownMenuItem>& shown = driver.FirstMenu();
        ASSERT_EQ(shown.size(), expected.size()) << id;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Expected& e = expected[i];
            EXPECT_EQ(shown[i].separator, e.separator) << e.label;
            if (e.separator) continue;
            EXPECT_EQ(shown[i].text, e.label);
            EXPECT_EQ(shown[i].enabled, e.enabled) << e.label;
            EXPECT_EQ(shown[i].checkable, e.checkable) << e.label;
            EXPECT_EQ(shown[i].checked, e.checked) << e.label;
        }
    }
};

TEST_F(RibbonMenusTest, HomeListsShowTheTablesStatesAndTheChosenItemActs) {
    EditorCore& core = frame_->Core();
    wxAuiManager& dock = frame_->DockManager();
    ASSERT_TRUE(dock.GetPane(frame_->PropertiesPane()).IsShown());

    // 回転 -> 左右逆転 turns the focused node over.
    {
        PopupMenuDriver driver(ui_, {"左右逆転"});
        OpenAndCompare(kCmdRotateMenu, driver);
        EXPECT_EQ(core.Document().ObjectArray[0].FlipH, 1);
        EXPECT_EQ(core.Document().ObjectArray[1].FlipH, 0);
    }
    // With one item selected the edge alignments are grey and the centring is not; with two,
    // 整列 -> 【左揃え】 puts the left edges together.
    {
        PopupMenuDriver driver(ui_, {});
        OpenAndCompare(kCmdAlignMenu, driver);
        const ShownMenuItem* left = PopupMenuDriver::Find(driver.FirstMenu(), "【左揃え】");
        const ShownMenuItem* centre = PopupMenuDriver::Find(driver.FirstMenu(), "【垂直中央揃え】");
        ASSERT_TRUE(left && centre);
        EXPECT_FALSE(left->enabled);
        EXPECT_TRUE(centre->enabled);
    }
    Select({1, 0});
    {
        PopupMenuDriver driver(ui_, {"【左揃え】"});
        OpenAndCompare(kCmdAlignMenu, driver);
        const ObjectRecord* o = core.Document().ObjectArray.data();
        EXPECT_EQ(o[0].Centre.x - o[0].HalfSize.x, o[1].Centre.x - o[1].HalfSize.x);
    }
    // グリッド's arrow -> 40ピクセル間隔 sets the grid; the list ticks the mode in use.
    {
        PopupMenuDriver driver(ui_, {"40ピクセル間隔"});
        OpenAndCompare(kCmdGridMenu, driver);
        EXPECT_EQ(core.Header().GridMode, 2);
    }
    // パネル: the panes that show are ticked; プロパティパネルの表示切替え hides the property pane.
    {
        PopupMenuDriver driver(ui_, {"プロパティパネルの表示切替え"});
        OpenAndCompare(kCmdPanesMenu, driver);
        const ShownMenuItem* pane = PopupMenuDriver::Find(driver.FirstMenu(), "プロパティパネル");
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(pane->checked);
        EXPECT_FALSE(dock.GetPane(frame_->PropertiesPane()).IsShown());
        EXPECT_FALSE(frame_->PropertiesPane()->IsShownOnScreen());
    }
    // 開始 -> 本番開始 runs the show full screen.
    {
        test::ScriptedDialogs dialogs;
        bool fullScreen = false;
        dialogs.Then([&](wxDialog* d) {
            auto* show = dynamic_cast<CShowDlg*>(d);
            ASSERT_NE(show, nullptr);
            test::Pump(200);
            fullScreen = show->GetScreenRect().Contains(wxDisplay().GetGeometry());
        });
        PopupMenuDriver driver(ui_, {"本番開始"});
        OpenAndCompare(kCmdShowStartMenu, driver);
        EXPECT_EQ(dialogs.Opened(), 1);
        EXPECT_TRUE(fullScreen);
    }
    EXPECT_TRUE(sink_.empty());
}

TEST_F(RibbonMenusTest, FileListsShowTheTablesStatesAndTheChosenItemOpensItsDialog) {
    frame_->Ribbon()->SetActivePage(static_cast<size_t>(0));  // the application page ファイル
    test::Pump(200);
    struct Case {
        int dropdown;
        const char* item;
        bool (*opened)(wxDialog*);
    };
    const Case cases[] = {
        {kCmdFileSaveAsMenu, "トラベロファイル作成", [](wxDialog* d) { return dynamic_cast<COutDlg*>(d) != nullptr; }},
        {kCmdSettingsMenu, "環境設定", [](wxDialog* d) { return dynamic_cast<CKansetDlg*>(d) != nullptr; }},
    };
    for (const Case& c : cases) {
        test::ScriptedDialogs dialogs;
        bool right = false;
        dialogs.Then([&](wxDialog* d) { right = c.opened(d); });
        PopupMenuDriver driver(ui_, {c.item});
        OpenAndCompare(c.dropdown, driver);
        for (const ShownMenuItem& shown : driver.FirstMenu()) EXPECT_TRUE(shown.enabled) << shown.text;
        EXPECT_EQ(dialogs.Opened(), 1) << c.item;
        EXPECT_TRUE(right) << c.item;
    }
    EXPECT_TRUE(sink_.empty());
}

TEST_F(RibbonMenusTest, PersonIconSizeListTicksTheSizeAndSetsIt) {
    frame_->Ribbon()->SetActivePage(static_cast<size_t>(2));  // 人物アイコン
    test::Pump(200);
    theApp.ManSize = 2;
    PopupMenuDriver driver(ui_, {"大"});
    OpenAndCompare(kCmdPersonUpper, driver);
    const ShownMenuItem* middle = PopupMenuDriver::Find(driver.FirstMenu(), "中");
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(middle->checked);
    EXPECT_EQ(theApp.ManSize, 3);
}

TEST_F(RibbonMenusTest, QuickAccessPrintButtonAndStyleListWork) {
    wxToolBar* bar = frame_->GetToolBar();
    ASSERT_NE(bar, nullptr);
    // The print button opens the print dialog.
    {
        test::ScriptedDialogs dialogs;
        std::string title;
        dialogs.Then([&](wxDialog* d) { title = d->GetTitle().utf8_string(); });
        const wxRect print = ToolOnScreen(bar, kCmdFilePrintDirect);
        ASSERT_GT(print.width, 0);
        ClickAtScreen(print.GetPosition() + wxPoint(print.width / 2, print.height / 2));
        EXPECT_TRUE(PumpUntil([&] { return dialogs.Opened() == 1; }));
        EXPECT_EQ(title, "印刷");
    }
    // The style list ticks the style in use; ブラック applies that style.
    {
        PopupMenuDriver driver(ui_, {"ブラック"});
        const std::vector<Expected> expected = TableStates(kCmdStyleMenu);
        const wxRect style = ToolOnScreen(bar, kCmdStyleMenu);
        ASSERT_GT(style.width, 0);
        ClickAtScreen(wxPoint(style.GetRight() - 3, style.y + style.height / 2));  // its arrow
        EXPECT_TRUE(PumpUntil([&] { return driver.Done(); }));
        ASSERT_EQ(driver.FirstMenu().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(driver.FirstMenu()[i].enabled, expected[i].enabled) << expected[i].label;
            EXPECT_EQ(driver.FirstMenu()[i].checked, expected[i].checked) << expected[i].label;
        }
        EXPECT_EQ(theApp.AppLook, kCmdLookBlack);
    }
    EXPECT_TRUE(sink_.empty());
}

TEST_F(RibbonMenusTest, FoldedTablePanelOpensWholeOnTheScreenAndClosesAfterAChoice) {
    frame_->Ribbon()->SetActivePage(static_cast<size_t>(3));  // 基本
    test::Pump(300);
    wxRibbonPanel* panel = FindPanel(frame_->Ribbon(), "表");
    ASSERT_NE(panel, nullptr);
    // The main window is too narrow for every panel of 基本: 表 is folded into one button.
    ASSERT_TRUE(panel->IsMinimised());
    ClickOn(panel);
    ASSERT_TRUE(PumpUntil([&] { return panel->GetExpandedPanel() != nullptr; }));
    test::Pump(300);
    wxWindow* popup = panel->GetExpandedPanel()->GetParent();
    wxRibbonButtonBar* bar = test::FindButtonBar(popup, 1679);
    ASSERT_NE(bar, nullptr);
    // The pop-up lies on the screen whole, inside the main window, and so does every button
    // with its label.
    const wxRect onScreen = popup->GetScreenRect();
    EXPECT_TRUE(wxDisplay(0u).GetGeometry().Contains(onScreen)) << onScreen.x << "," << onScreen.y << " " << onScreen.width;
    EXPECT_TRUE(frame_->GetScreenRect().Contains(onScreen)) << onScreen.x << "," << onScreen.y << " " << onScreen.width;
    const wxSize need = bar->GetBestSize();
    EXPECT_GE(bar->GetSize().x, need.x);
    EXPECT_GE(bar->GetSize().y, need.y);
    for (int id : {1676, 1677, 1678, 1679}) {
        const wxRect button(bar->ClientToScreen(bar->GetItemRect(id).GetTopLeft()), bar->GetItemRect(id).GetSize());
        EXPECT_TRUE(onScreen.Contains(button)) << id;
    }
    // 上左見出し表 chosen with the pointer: its insert mode, and the pop-up closes.
    const wxRect last = bar->GetItemRect(1679);
    ClickAtScreen(bar->ClientToScreen(wxPoint(last.x + last.width / 2, last.y + last.height / 2)));
    EXPECT_TRUE(PumpUntil([&] { return panel->GetExpandedPanel() == nullptr; }));
    EXPECT_EQ(theApp.InsertKind, 69);
    EXPECT_TRUE(sink_.empty());
}

// The darkest pixel of a button's label as the bar draws it (0 black .. 255 white).
int DarkestLabelPixel(wxRibbonButtonBar* bar, int id) {
    const wxImage drawn = test::GrabClientArea(bar);
    const wxRect r = bar->GetItemRect(id);
    int darkest = 255;
    // Right of the small icon, inside the button's frame.
    for (int y = r.y + 3; y < r.GetBottom() - 2; ++y)
        for (int x = r.x + 22; x < r.GetRight() - 2; ++x)
            darkest = std::min(darkest, (drawn.GetRed(x, y) + drawn.GetGreen(x, y) + drawn.GetBlue(x, y)) / 3);
    return darkest;
}

TEST_F(RibbonMenusTest, TooltipsShowLabelsWithoutAccessKeysAndDisabledLabelsAreGrey) {
    // The pointer over 上書き保存(&S) and 印刷(&P) of the application page: their tips.
    frame_->Ribbon()->SetActivePage(static_cast<size_t>(0));
    test::Pump(300);
    for (const auto& [id, tip] : {std::pair<int, const char*>{kCmdFileSave, "上書き保存"}, {kCmdFilePrint, "印刷"}}) {
        wxRibbonButtonBar* bar = test::FindButtonBar(frame_->Ribbon(), id);
        ASSERT_NE(bar, nullptr) << id;
        const wxRect r = bar->GetItemRect(id);
        ui_.MouseMove(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2 - 2)));
        test::Pump(100);
        ui_.MouseMove(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        EXPECT_TRUE(PumpUntil([&] { return !bar->GetToolTipText().empty(); })) << id;
        EXPECT_EQ(bar->GetToolTipText().utf8_string(), tip);
    }

    // On ホーム, with nothing searched 検索結果クリア is disabled: its label is grey, while the
    // enabled リンクアイコンの表示切替え beside it is black.
    frame_->Ribbon()->SetActivePage(static_cast<size_t>(1));
    ui_.MouseMove(OnCanvas(600, 300));
    test::Pump(400);
    ASSERT_FALSE(frame_->Commands().IsEnabled(kCmdClearSearch));
    ASSERT_TRUE(frame_->Commands().IsEnabled(kCmdDspLink));
    wxRibbonButtonBar* bar = test::FindButtonBar(frame_->Ribbon(), kCmdClearSearch);
    ASSERT_NE(bar, nullptr);
    EXPECT_LT(DarkestLabelPixel(bar, kCmdDspLink), 70);
    EXPECT_GT(DarkestLabelPixel(bar, kCmdClearSearch), 100);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
