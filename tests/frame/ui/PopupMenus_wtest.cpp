// The canvas's and the page list's context menus under a real X server, worked with the
// pointer: each menu greys its items by what was right-clicked, shows its hints as written
// ("WClick") and runs the item chosen; no wx assertion on the way (the ids above what a wx menu
// item takes never reach wx).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "frame/SplitRows.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MySplitterWnd.h"
#include "support/MainWindowFixture.h"
#include "support/PopupMenuDriver.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"

namespace tessaro::frame {
namespace {

using test::PopupMenuDriver;
using test::PumpUntil;
using test::ShownMenuItem;

class PopupMenusTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("popupmenus");
        // Two rectangles, ids 1 and 2; the first one blue.
        DocumentData data;
        test::MakeRectangles(data, {{200, 150}, {450, 150}});
        data.ObjectArray[0].FillColor = 0xFF0000;
        data.ObjectArray[0].Text = "a";
        ASSERT_NO_FATAL_FAILURE(Start(&data));
    }

    // A right click at a screen point, the menu worked by `driver`.
    void RightClickAt(const wxPoint& screen, PopupMenuDriver& driver) {
        ui_.MouseMove(screen);
        test::Pump(100);
        ui_.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return driver.Done(); }));
        PumpUntil([&] { return !driver.AnyOpen(); }, 20);
        test::Pump(100);
    }

    static bool Enabled(const std::vector<ShownMenuItem>& items, const std::string& text) {
        const ShownMenuItem* i = PopupMenuDriver::Find(items, text);
        EXPECT_NE(i, nullptr) << text;
        return i != nullptr && i->enabled;
    }

    DocumentData& Doc() { return theApp.Document(); }
};

TEST_F(PopupMenusTest, ViewMenuGreysByThePageAndItsPropertiesShowTheView) {
    // On the empty page: the view menu. A one-page document: every page step is grey.
    {
        PopupMenuDriver driver(ui_, {"ページ切替え"});
        RightClickAt(OnCanvas(600, 300), driver);
        ASSERT_EQ(driver.Menus().size(), 2u);
        const std::vector<ShownMenuItem>& view = driver.Menus()[0];
        EXPECT_FALSE(Enabled(view, "貼り付け"));  // nothing copied
        EXPECT_TRUE(Enabled(view, "すべて選択"));
        // The hint is shown as written, beside the text.
        const ShownMenuItem* properties = PopupMenuDriver::Find(view, "プロパティ");
        ASSERT_NE(properties, nullptr);
        EXPECT_NE(properties->text.find("WClick"), std::string::npos) << properties->text;
        for (const char* step : {"先頭ページ", "前のページ", "次のページ", "最終ページ"})
            EXPECT_FALSE(Enabled(driver.Menus()[1], step)) << step;
    }
    // プロパティ brings the hidden property pane back with the view's properties.
    wxAuiPaneInfo& pane = frame_->DockManager().GetPane(frame_->PropertiesPane());
    test::SendCommand(frame_, kCmdViewPropertyPane);
    ASSERT_FALSE(pane.IsShown());
    {
        PopupMenuDriver driver(ui_, {"プロパティ"});
        RightClickAt(OnCanvas(600, 300), driver);
    }
    EXPECT_TRUE(pane.IsShown());
    EXPECT_TRUE(frame_->PropertiesPane()->IsShownOnScreen());
    EXPECT_EQ(pane.caption.utf8_string(), "プロパティ[ビュー]");
    EXPECT_TRUE(sink_.empty());
}

TEST_F(PopupMenusTest, NodeMenuCopiesToOtherNodesOnlyWithTwoSelected) {
    // The first node alone: its attributes have nowhere to go, and its text is not separated.
    {
        PopupMenuDriver driver(ui_, {"他の選択ノードに適用"});
        RightClickAt(OnCanvas(200, 150), driver);
        ASSERT_EQ(driver.Menus().size(), 2u);
        EXPECT_FALSE(Enabled(driver.Menus()[0], "テキスト中央寄せ"));
        const std::vector<ShownMenuItem>& copies = driver.Menus()[1];
        for (const char* item : {"種別", "内面色", "枠線", "テキスト属性"}) EXPECT_FALSE(Enabled(copies, item)) << item;
        EXPECT_TRUE(Enabled(copies, "テキスト以外すべて"));
    }
    // Both selected, the first right-clicked (it keeps the selection and takes the focus):
    // 内面色 gives the second node its fill.
    EditorCore& core = frame_->Core();
    core.Work()[1].Selected = 1;
    {
        PopupMenuDriver driver(ui_, {"他の選択ノードに適用", "内面色"});
        RightClickAt(OnCanvas(200, 150), driver);
    }
    EXPECT_EQ(Doc().DocumentHeader.FocusedObject, 0);
    EXPECT_EQ(Doc().ObjectArray[1].FillColor, 0xFF0000);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(PopupMenusTest, ThumbnailMenuOfTheOnlyPageGreysDeleteAndSetsTheTransition) {
    CMySplitterWnd* splitter = frame_->Splitter();
    const SplitRows rows = splitter->Rows();
    splitter->SetRows(SplitRows{rows.canvas + rows.pageList - 120, 120});
    test::Pump(400);
    PageListController& list = frame_->PageList();
    const Rect r = list.ToClient(list.Layout().ThumbnailRect(0));
    const wxPoint thumbnail = frame_->PageListView()->ClientToScreen(wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    Doc().DocumentHeader.SlideTransitions[0] = 0;
    {
        PopupMenuDriver driver(ui_, {"フェードイン・アウト"});
        RightClickAt(thumbnail, driver);
        const std::vector<ShownMenuItem>& page = driver.FirstMenu();
        EXPECT_FALSE(Enabled(page, "削除"));  // the only page
        EXPECT_TRUE(Enabled(page, "コピー"));
        const ShownMenuItem* centre = PopupMenuDriver::Find(page, "ここを中央に表示");
        ASSERT_NE(centre, nullptr);
        EXPECT_NE(centre->text.find("WClick"), std::string::npos) << centre->text;
        const ShownMenuItem* direct = PopupMenuDriver::Find(page, "ダイレクト");
        ASSERT_NE(direct, nullptr);
        EXPECT_TRUE(direct->checked);
    }
    EXPECT_EQ(Doc().DocumentHeader.SlideTransitions[0], 1);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
