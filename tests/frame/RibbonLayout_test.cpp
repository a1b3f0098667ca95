/*
 * Checks the contents of the main ribbon layout and the helpers around it: popup placement, button
 * labels and the lookup and check of categories. The layout tests walk from category to panel to
 * element and address them by position, so the indexes they use rely on the tab order that the
 * first of them establishes. The remaining tests call plain functions with tables of inputs, and
 * the category tests also read the messages recorded by a sink in their fixture.
 */
#include "frame/RibbonLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "frame/RibbonCategories.h"
#include "support/RecordingMessageSink.h"

namespace tessaro::frame {
namespace {

using ::testing::ElementsAre;

// Keeps the elements' order, so a comparison with the result checks the sequence of the buttons as
// well as which ones are there.
std::vector<int> Ids(const RibbonPanel& p) {
    std::vector<int> ids;
    for (const auto& e : p.elements) ids.push_back(e.id);
    return ids;
}

// Both ends are included: Range(1610, 1614) gives five ids. A start above the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// Joins the runs in the order given, so a panel whose ids are not consecutive can be written as a
// few ranges. {{1610}, Range(1701, 1712)} gives 13 ids.
std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

TEST(RibbonLayout, CategoriesAndPanelsInTabOrder) {
    const RibbonLayout& l = MainRibbonLayout();
    std::vector<std::string> names;
    for (const auto& c : l.categories) names.push_back(c.name);
    EXPECT_THAT(names, ElementsAre("ホーム  WClick", "人物アイコン", "基本", "矢印", "その他"));
    EXPECT_EQ(l.applicationMenu.name, "ファイル");

    // One inner list is added for each category before its panels are read, so panels[i] belongs
    // to categories[i] even if a category had no panels.
    std::vector<std::vector<std::string>> panels;
    for (const auto& c : l.categories) {
        panels.emplace_back();
        for (const auto& p : c.panels) panels.back().push_back(p.name);
    }
    EXPECT_THAT(panels[0], ElementsAre("表示・設定", "操作", "プレゼン"));
    EXPECT_THAT(panels[1], ElementsAre("①挿入アイコン色選択", "②挿入時のオプション選択", "③人物アイコン挿入"));
    EXPECT_THAT(panels[2], ElementsAre("基本", "線", "平面", "立体", "吹き出し", "表"));
    EXPECT_THAT(panels[3], ElementsAre("1方向", "2方向", "3方向", "4方向"));
    EXPECT_THAT(panels[4], ElementsAre("その他", "プラスオブジェクト"));
}

TEST(RibbonLayout, InsertPanelsHoldTheirCommandIds) {
    const RibbonLayout& l = MainRibbonLayout();
    const auto& basic = l.categories[2].panels;
    EXPECT_EQ(Ids(basic[0]), Range(1610, 1614));
    EXPECT_EQ(Ids(basic[1]), Range(1621, 1629));
    EXPECT_EQ(Ids(basic[2]), Range(1641, 1653));
    EXPECT_EQ(Ids(basic[3]), Range(1661, 1665));
    EXPECT_EQ(Ids(basic[4]), Range(1671, 1673));
    EXPECT_EQ(Ids(basic[5]), Range(1676, 1679));
    const auto& arrows = l.categories[3].panels;
    EXPECT_EQ(Ids(arrows[0]), Concat({{1610}, Range(1701, 1712)}));
    EXPECT_EQ(Ids(arrows[1]), Range(1720, 1724));
    EXPECT_EQ(Ids(arrows[2]), Range(1730, 1733));
    EXPECT_EQ(Ids(arrows[3]), std::vector<int>{1740});
    const auto& others = l.categories[4].panels;
    EXPECT_EQ(Ids(others[0]), Concat({{1610}, Range(1801, 1806)}));
    EXPECT_EQ(Ids(others[1]), std::vector<int>{565});
    EXPECT_EQ(others[1].elements[0].label, "作成・挿入");

    const auto& person = l.categories[1].panels;
    EXPECT_EQ(Ids(person[0]), Range(901, 914));
    // The order is not numeric: 9684 to 9691 stand between 9605 and 9607. From 9607 on the runs
    // start six apart and hold five ids each, so 9612, 9618 and so on are not in the panel.
    // Altogether it has 5 + 8 + 7 * 5 = 48 elements.
    EXPECT_EQ(Ids(person[1]),
              Concat({Range(9601, 9605), Range(9684, 9691), Range(9607, 9611), Range(9613, 9617),
                      Range(9619, 9623), Range(9625, 9629), Range(9631, 9635), Range(9637, 9641),
                      Range(9643, 9647)}));
    EXPECT_EQ(Ids(person[2]), (std::vector<int>{1610, 32846, 642, 643, 644}));
    // The size menus list the five sizes from the largest down.
    const auto& man = person[2].elements[2];
    // Only items of the Command kind are collected, so the expected list is independent of other
    // items that stand between them.
    std::vector<int> sizes;
    for (const auto& m : man.menu)
        if (m.kind == RibbonMenuItem::Kind::Command) sizes.push_back(m.id);
    EXPECT_THAT(sizes, ElementsAre(885, 884, 883, 882, 881));
    EXPECT_EQ(man.menu[1].text, "最大");
}

// A multiset keeps repeated ids, so its count tells in how many places an id sits. The panels of
// all categories are pooled, which also catches an id that is used in two different categories.
TEST(RibbonLayout, EveryElementIdAppearsOncePerPlaceExceptEditMode) {
    std::multiset<int> ids;
    for (const auto& c : MainRibbonLayout().categories)
        for (const auto& p : c.panels)
            for (const auto& e : p.elements) ids.insert(e.id);
    EXPECT_EQ(ids.count(1610), 4u);  // edit mode sits on every insert category
    for (int id : ids)
        if (id != 1610) EXPECT_EQ(ids.count(id), 1u) << id;
}

TEST(RibbonLayout, QuickAccessAndTabSideCommands) {
    const RibbonLayout& l = MainRibbonLayout();
    std::vector<int> quick, side;
    for (const auto& e : l.quickAccess) quick.push_back(e.id);
    for (const auto& e : l.besideTabs) side.push_back(e.id);
    EXPECT_THAT(quick, ElementsAre(57600, 57601, 57603, 57608));
    EXPECT_THAT(side, ElementsAre(336, 337, 698, 699, 338, 32806, 310));
    std::vector<int> styles;
    // Index 5 is the button with id 32806 in the list checked above. Adding a command before it
    // beside the tabs shifts this index.
    for (const auto& m : l.besideTabs[5].menu) styles.push_back(m.id);
    EXPECT_THAT(styles, ElementsAre(215, 216, 217, 218, 219));
    EXPECT_EQ(l.recentFilesCaption, "最近使ったドキュメント");
    EXPECT_EQ(l.recentFilesWidth, 300);
}

// Three rules apply in turn, the later one winning: centre the popup under its panel, shift it
// into the window, shift it onto the screen. Its top is the panel's bottom edge unless the popup
// would then pass the screen's bottom, in which case its bottom edge goes to the panel's top.
TEST(RibbonLayout, FoldedPanelPopupLiesUnderItsPanelWithinTheWindowAndOnTheScreen) {
    const Rect screen{0, 0, 1600, 1000};
    const Rect window{0, 0, 1280, 860};
    struct Case {
        Rect anchor;
        Size size;
        Rect window;
        Rect expected;
    };
    // In the second row the panel's centre is 1220, so a popup 200 wide would span 1120 to 1320;
    // it passes the window's edge at 1280 by 40 and moves to 1080. In the last row 990 + 80 = 1070
    // exceeds the screen's 1000, so the popup ends at 940 and starts at 860.
    const Case cases[] = {
        // Room everywhere: centred under the panel.
        {{500, 60, 540, 160}, {200, 80}, window, {420, 160, 620, 240}},
        // Near the window's right edge: moved left to end with the window.
        {{1200, 60, 1240, 160}, {200, 80}, window, {1080, 160, 1280, 240}},
        // Near its left edge: starts with it.
        {{10, 60, 50, 160}, {200, 80}, window, {0, 160, 200, 240}},
        // Wider than the window: the screen alone keeps it.
        {{1200, 60, 1240, 160}, {1400, 80}, window, {200, 160, 1600, 240}},
        // A window reaching past the screen: the screen wins.
        {{1560, 60, 1600, 160}, {200, 80}, Rect{800, 0, 2000, 860}, {1400, 160, 1600, 240}},
        // No room below the panel: above it.
        {{500, 940, 540, 990}, {200, 80}, window, {420, 860, 620, 940}},
    };
    // A failure prints the anchor's left edge, which two rows share for 500 and for 1200; the
    // printed rectangles tell those apart.
    for (const Case& c : cases) EXPECT_EQ(PlaceFoldedPanelPopup(c.anchor, c.size, c.window, screen), c.expected) << c.anchor.left;
}

// A mnemonic in parentheses goes together with its parentheses, while text after it, such as the
// dots, stays. Elsewhere a single & is dropped and a double one becomes one &. Parentheses without
// an & are part of the label.
TEST(RibbonLayout, ButtonLabelsDropMnemonics) {
    EXPECT_EQ(RibbonButtonLabel("新規作成(&N)"), "新規作成");
    EXPECT_EQ(RibbonButtonLabel("開く(&O)..."), "開く...");
    EXPECT_EQ(RibbonButtonLabel("A&B"), "AB");
    EXPECT_EQ(RibbonButtonLabel("A&&B"), "A&B");
    EXPECT_EQ(RibbonButtonLabel("(楕)円"), "(楕)円");
}

// The names repeat the main layout's categories in tab order, so the indexes expected below are
// tab positions.
class RibbonCategoriesTest : public ::testing::Test {
protected:
    std::vector<std::string> names_ = {"ホーム  WClick", "人物アイコン", "基本", "矢印", "その他"};
    test::ScopedRecordingSink sink_;
};

TEST_F(RibbonCategoriesTest, SavedPrefixFindsTheFirstCategoryWithTheSameFourBytes) {
    struct Case {
        const char* saved;
        int index;
    };
    // One character such as ホ is too short to match, while ホー is enough to pick index 0. Text that
    // matches no category also gives -1, so a caller has to check the result before using it as an
    // index.
    for (const Case c : {Case{"矢印", 3}, Case{"ホー", 0}, Case{"ホーム", 0}, Case{"人物", 1},
                         Case{"その他", 4}, Case{"基本", 2}, Case{"ホ", -1}, Case{"", -1},
                         Case{"ファ", -1}, Case{"xyz1", -1}}) {
        EXPECT_EQ(FindCategoryByPrefix(names_, c.saved), c.index) << c.saved;
    }
    // Both names begin with the saved text, and the lower index wins.
    EXPECT_EQ(FindCategoryByPrefix({"矢印A", "矢印B"}, "矢印"), 0);
}

// Five categories pass without a message. None gives false together with exactly one message that
// carries the error icon.
TEST_F(RibbonCategoriesTest, RibbonWithoutCategoriesStopsTheProgram) {
    EXPECT_TRUE(CheckRibbonCategories(5));
    EXPECT_TRUE(sink_.empty());
    EXPECT_FALSE(CheckRibbonCategories(0));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, "リボンメニューの初期化に失敗しました");
    EXPECT_EQ(sink_.last().type, MB_ICONERROR);
}

}  // namespace
}  // namespace tessaro::frame
