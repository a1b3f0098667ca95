/*
 * Builds the ribbon as data (quick access bar, buttons beside the tabs, application menu and five
 * categories) and answers questions about it. MakeLayout assembles everything from small builders
 * such as El, Check and Cmd, and MainRibbonLayout keeps the result for the rest of the run.
 * FindRibbonElements searches that layout and a second static list made from the menu items, so
 * the pointers it returns stay valid. RibbonMenuEntries, PlaceFoldedPanelPopup and
 * RibbonButtonLabel do not touch the stored layout and work on what they are given.
 */
#include "frame/RibbonLayout.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace tessaro::frame {
namespace {

// Menu commands that show a state with a check mark.
bool IsCheckableMenuCommand(int id) {
    // Applies to menu items alone; buttons get their flag from Check. A range takes in all ids
    // between its ends, so a new id placed inside one becomes checkable by itself, while an id
    // outside has to be added here or RibbonMenuEntries offers it as a plain command.
    return (id >= kCmdLookBlue && id <= kCmdLookLast) || id == kCmdViewSearchPane || id == kCmdViewPropertyPane ||
           id == kCmdViewPagePane || id == kCmdViewStatusBar || (id >= kCmdGridNone && id <= kCmdGrid100) ||
           id == kCmdGridInFront || (id >= kCmdHeadSizeFirst && id <= kCmdHeadSizeLast) ||
           (id >= kCmdManSizeFirst && id <= kCmdManSizeLast) || (id >= kCmdFaceSizeFirst && id <= kCmdFaceSizeLast);
}

using Kind = RibbonElementKind;
using Size = RibbonElementSize;
using Item = RibbonMenuItem;

Item Cmd(int id, std::string text) {
    Item item;
    item.kind = Item::Kind::Command;
    item.id = id;
    item.text = std::move(text);
    item.checkable = IsCheckableMenuCommand(id);
    return item;
}

Item Label(std::string text) {
    Item item;
    item.kind = Item::Kind::Label;
    item.text = std::move(text);
    return item;
}

RibbonElement El(int id, std::string label, Size size = Size::Large, Kind kind = Kind::Button,
                 std::vector<Item> menu = {}) {
    RibbonElement e;
    e.id = id;
    // The tip is copied first, because the next line moves the text out of `label`.
    e.tip = label;
    e.label = std::move(label);
    e.size = size;
    e.kind = kind;
    e.menu = std::move(menu);
    return e;
}

RibbonElement Check(int id, std::string label, Size size = Size::Large) {
    RibbonElement e = El(id, std::move(label), size);
    e.checkable = true;
    return e;
}

RibbonElement Separated(RibbonElement e) {
    e.separatorBefore = true;
    return e;
}

// The insert buttons: command id -> title.
struct Titled {
    int id;
    const char* title;
};

// Keeps the order of the list and gives the whole group one size and a check state. The id is
// stored exactly as written, so reordering the rows moves buttons without changing their commands.
std::vector<RibbonElement> InsertButtons(std::initializer_list<Titled> list, Size size = Size::Large) {
    std::vector<RibbonElement> out;
    for (const auto& t : list) out.push_back(Check(t.id, t.title, size));
    return out;
}

// The same id stands on four panels, in the person icon, basic, arrow and other categories.
// FindRibbonElements returns a pointer for each, so the first one alone does not stand for the
// command.
RibbonElement EditModeButton() { return Check(kCmdEditMode, "挿入モード解除 (ESC)"); }

// The button goes in front at its own Large size, whatever size the others have: the first arrow
// panel starts with one large button followed by medium ones.
std::vector<RibbonElement> WithEditMode(std::vector<RibbonElement> rest) {
    rest.insert(rest.begin(), EditModeButton());
    return rest;
}

RibbonCategory MakeApplicationMenu() {
    RibbonCategory c;
    c.name = "ファイル";
    RibbonPanel file{"ファイル", {}};
    file.elements.push_back(El(kCmdFileNew, "新規作成(&N)"));
    file.elements.push_back(El(kCmdFileOpen, "開く(&O)..."));
    file.elements.push_back(El(kCmdFileSave, "上書き保存(&S)"));
    // The button that opens the menu has an id of its own, kCmdFileSaveAsMenu, while the first
    // item carries kCmdFileSaveAs. Looking up the two ids gives different elements: the button
    // itself, or a copy made from the item.
    file.elements.push_back(El(kCmdFileSaveAsMenu, "名前を付けて保存(&A)", Size::Large, Kind::Dropdown,
                               {Cmd(kCmdFileSaveAs, "名前を付けて保存(&A)..."),
                                Cmd(kCmdFileExportShow, "トラベロファイル作成(&D)"),
                                Cmd(kCmdFileSaveImage, "イメージとして保存(&I)")}));
    file.elements.push_back(El(kCmdFilePrint, "印刷(&P)"));
    file.elements.push_back(El(kCmdSettingsMenu, "設定(&M)", Size::Large, Kind::Dropdown,
                               {Cmd(kCmdRecentFiles, "最近使ったファイルの管理"), Cmd(kCmdEnvironment, "環境設定")}));
    file.elements.push_back(Separated(El(kCmdAppAbout, "バージョン情報(&A)")));
    file.elements.push_back(El(kCmdAppExit, "終了(&X)"));
    c.panels.push_back(std::move(file));
    return c;
}

RibbonCategory MakeHome() {
    RibbonCategory c;
    c.name = "ホーム  WClick";

    RibbonPanel view{"表示・設定", {}};
    // The two labels split the menu. The four items under the first are named in
    // IsCheckableMenuCommand and can show a check mark; the four under the second, which place a
    // pane left or right, are not named there.
    view.elements.push_back(El(kCmdPanesMenu, "パネル", Size::Large, Kind::Dropdown,
                               {Label("表示/非表示"),
                                Cmd(kCmdViewSearchPane, "検索・置換パネルの表示切替え"),
                                Cmd(kCmdViewPropertyPane, "プロパティパネルの表示切替え"),
                                Cmd(kCmdViewPagePane, "ページ一覧エリアの表示切替え"),
                                Cmd(kCmdViewStatusBar, "ステータスバー(&T)"),
                                Label("配置"),
                                Cmd(kCmdSearchPaneLeft, "検索・置換を左端へ(&L)"),
                                Cmd(kCmdSearchPaneRight, "検索・置換を右端へ(&R)"),
                                Cmd(kCmdPropertyPaneLeft, "プロパティを左端へ(&M)"),
                                Cmd(kCmdPropertyPaneRight, "プロパティを右端へ(&Q)")}));
    view.elements.push_back(Check(kCmdDspLink, "リンクアイコンの表示切替え", Size::Medium));
    view.elements.push_back(Check(kCmdLock, "ロックのオン・オフ切替え", Size::Medium));
    view.elements.push_back(Separated(El(kCmdClearSearch, "検索結果クリア", Size::Medium)));
    view.elements.push_back(Check(kCmdDspRound, "回転円の表示切替え", Size::Medium));
    view.elements.push_back(El(kCmdGridMenu, "グリッド", Size::Large, Kind::Hybrid,
                               {Cmd(kCmdGridNone, "なし"), Cmd(kCmdGridCross, "中央十字線"), Cmd(kCmdGrid10, "10ピクセル間隔"),
                                Cmd(kCmdGrid40, "40ピクセル間隔"), Cmd(kCmdGrid70, "70ピクセル間隔"),
                                Cmd(kCmdGrid100, "100ピクセル間隔"), Cmd(kCmdGridInFront, "手前に表示(&F)")}));
    c.panels.push_back(std::move(view));

    RibbonPanel edit{"操作", {}};
    edit.elements.push_back(El(kCmdTextLeftTop, "テキスト左上揃え", Size::Medium));
    edit.elements.push_back(El(kCmdTextOnly, "テキストのみ", Size::Medium));
    edit.elements.push_back(Separated(El(kCmdTextCentre, "テキスト中央寄せ", Size::Medium)));
    edit.elements.push_back(Check(kCmdTextSeparate, "テキスト分離・非分離切替え", Size::Medium));
    edit.elements.push_back(Separated(El(kCmdToFront, "最前面に表示", Size::Medium)));
    edit.elements.push_back(El(kCmdSwapPair, "位置交換", Size::Medium));
    edit.elements.push_back(Separated(El(kCmdToBack, "最背面に表示", Size::Medium)));
    edit.elements.push_back(Check(kCmdFixed, "固定のオン・オフ切替え", Size::Medium));
    edit.elements.push_back(El(kCmdRotateMenu, "回転", Size::Large, Kind::Dropdown,
                               {Cmd(kCmdRotateZero, "傾斜なし"), Label("回転"), Cmd(kCmdRotate90, "右へ90度"),
                                Cmd(kCmdRotate180, "180度"), Cmd(kCmdRotate270, "左へ90度"), Label("逆転"),
                                Cmd(kCmdFlipH, "左右逆転"), Cmd(kCmdFlipV, "上下逆転")}));
    edit.elements.push_back(El(kCmdAlignMenu, "整列", Size::Large, Kind::Dropdown,
                               {Label("位置"), Cmd(kCmdAlignLeft, "【左揃え】"), Cmd(kCmdAlignRight, "【右揃え】"),
                                Cmd(kCmdAlignTop, "【上揃え】"), Cmd(kCmdAlignBottom, "【下揃え】"),
                                Cmd(kCmdCentreV, "【垂直中央揃え】"), Cmd(kCmdCentreH, "【水平中央揃え】"),
                                Label("間隔"), Cmd(kCmdDistributeV, "【垂直均等揃え】"), Cmd(kCmdDistributeH, "【水平均等揃え】"),
                                Label("サイズ"), Cmd(kCmdSameWidth, "【幅揃え】"), Cmd(kCmdSameHeight, "【高さ揃え】"),
                                Cmd(kCmdSameSize, "【幅と高さ揃え】")}));
    c.panels.push_back(std::move(edit));

    RibbonPanel show{"プレゼン", {}};
    show.elements.push_back(El(kCmdShowStartMenu, "開始", Size::Large, Kind::Dropdown,
                               {Cmd(kCmdShowStart, "本番開始"), Cmd(kCmdShowFromCurrent, "現在のページから本番開始"),
                                Cmd(kCmdRehearseTimed, "リハーサル(時間計測)"), Cmd(kCmdRehearseAuto, "リハーサル(自動切替え)")}));
    show.elements.push_back(El(kCmdShowAutoSettings, "自動切り替えの設定"));
    show.elements.push_back(El(kCmdShowSettings, "スライドショーの設定"));
    c.panels.push_back(std::move(show));
    return c;
}

RibbonCategory MakePersonIcons() {
    RibbonCategory c;
    c.name = "人物アイコン";

    // The index is the colour's offset from kCmdIconColourFirst: entry 3, 黄色, is command
    // kCmdIconColourFirst + 3. A name inserted in the middle would shift the commands of those
    // after it, and the loop bound of 14 has to follow the length of the array.
    static constexpr const char* kColours[] = {"黒色", "赤色", "橙色", "黄色", "緑色",
                                               "青色", "紺色", "紫色", "桃色", "青緑色",
                                               "黄緑色", "金色", "薄灰色", "濃灰色"};
    RibbonPanel colours{"①挿入アイコン色選択", {}};
    for (int i = 0; i < 14; ++i) colours.elements.push_back(Check(kCmdIconColourFirst + i, kColours[i], Size::Small));
    c.panels.push_back(std::move(colours));

    RibbonPanel options{"②挿入時のオプション選択", {}};
    static constexpr const char* kMarks[] = {"バツ", "はてな", "匿名", "カギ", "チェック"};
    for (int i = 0; i < 5; ++i) options.elements.push_back(Check(kCmdIconOptionFirst + i, kMarks[i], Size::Small));
    static constexpr const char* kMoreMarks[] = {"矢", "星", "後光", "十字架", "的", "匿名2", "米印", "複数"};
    for (int i = 0; i < 8; ++i) options.elements.push_back(Check(kCmdIconOptionMoreFirst + i, kMoreMarks[i], Size::Small));
    // Seven groups of five, one per row: option values 6.., 12.., 18.., 24.., 30.., 36.., 42..
    static constexpr const char* kGroups[7][5] = {
        {"オプションなし", "七三分け", "野球帽", "ベレー帽", "山高帽"},
        {"メガネ", "七三分けにメガネ", "野球帽にメガネ、", "ベレー帽にメガネ", "山高帽にメガネ"},
        {"ちょび髭", "七三分けにちょび髭", "野球帽にちょび髭", "ベレー帽にちょび髭", "山高帽にちょび髭"},
        {"メガネとちょび髭", "七三分けにメガネとちょび髭", "野球帽にメガネとちょび髭",
         "ベレー帽にメガネとちょび髭", "山高帽にメガネとちょび髭"},
        {"カイゼル髭", "七三分けにカイゼル髭", "野球帽にカイゼル髭", "ベレー帽にカイゼル髭",
         "山高帽にカイゼル髭"},
        {"ロング髪", "パーマ髪", "ショート髪", "だんご髪", "中華風髪"},
        {"ロング髪にメガネ", "パーマ髪にメガネ", "ショート髪にメガネ", "だんご髪にメガネ",
         "中華風髪にメガネ"},
    };
    for (int g = 0; g < 7; ++g) {
        for (int k = 0; k < 5; ++k) {
            // A row takes six ids but has five names, so its sixth offset gets no button: g = 2, k
            // = 3 gives 6 + 12 + 3 = 21, ベレー帽にちょび髭, and the last cell gives 6 + 36 + 4 = 46. With
            // a factor of 5 the later rows would no longer start at multiples of 6.
            RibbonElement e = Check(kCmdIconOptionFirst + 6 + g * 6 + k, kGroups[g][k], Size::Small);
            e.separatorBefore = (k == 0);
            options.elements.push_back(std::move(e));
        }
    }
    c.panels.push_back(std::move(options));

    RibbonPanel insert{"③人物アイコン挿入", {}};
    insert.elements.push_back(EditModeButton());
    insert.elements.push_back(Check(kCmdInsertImageIcons, "イメージ挿入"));
    static constexpr const char* kSizes[] = {"最大", "大", "中", "小", "最小"};
    struct Person {
        int id;
        const char* text;
        int firstSizeId;  // the smallest size; the menu lists them from the largest down
    };
    for (const Person& p : {Person{kCmdPersonUpper, "上半身", kCmdManSizeFirst}, Person{kCmdPersonShoulders, "肩上", kCmdFaceSizeFirst},
                            Person{kCmdPersonHead, "首上", kCmdHeadSizeFirst}}) {
        std::vector<Item> menu{Label("作成サイズ")};
        // Size ids rise from smallest to largest while the menu runs the other way: k = 0 pairs 最大
        // with firstSizeId + 4, and k = 4 pairs 最小 with firstSizeId itself.
        for (int k = 0; k < 5; ++k) menu.push_back(Cmd(p.firstSizeId + 4 - k, kSizes[k]));
        RibbonElement e = El(p.id, p.text, Size::Large, Kind::Hybrid, std::move(menu));
        e.checkable = true;
        insert.elements.push_back(std::move(e));
    }
    c.panels.push_back(std::move(insert));
    return c;
}

RibbonCategory MakeBasic() {
    RibbonCategory c;
    c.name = "基本";
    // Lists kCmdEditMode as its first row instead of going through WithEditMode. The element comes
    // out the same, since both ways end in Check with the same title at Large size.
    c.panels.push_back({"基本", InsertButtons({{kCmdEditMode, "挿入モード解除 (ESC)"},
                                              {1611, "イメージ"},
                                              {1612, "テキスト"},
                                              {1613, "コメント"},
                                              {1614, "注釈"}})});
    // Ids are consecutive within a panel but jump between panels (1629 to 1641, 1653 to 1661), so
    // they cannot be counted through from one panel to the next.
    c.panels.push_back({"線", InsertButtons({{1621, "直線"},
                                             {1622, "矢付き直線"},
                                             {1623, "カギ線"},
                                             {1624, "曲線"},
                                             {1625, "横中カッコ"},
                                             {1626, "縦中カッコ"},
                                             {1627, "横大カッコ"},
                                             {1628, "縦大カッコ"},
                                             {1629, "幅のある曲線"}},
                                            Size::Medium)});
    c.panels.push_back({"平面", InsertButtons({{1641, "四角形"},
                                               {1642, "(楕)円"},
                                               {1643, "三角形"},
                                               {1644, "五角形"},
                                               {1645, "バリア"},
                                               {1646, "星形"},
                                               {1647, "メモ用紙"},
                                               {1648, "処理"},
                                               {1649, "ループ"},
                                               {1650, "台形"},
                                               {1651, "ホームベース"},
                                               {1652, "平行四辺形"},
                                               {1653, "用紙"}},
                                              Size::Medium)});
    c.panels.push_back({"立体", InsertButtons({{1661, "ボタン"},
                                               {1662, "立方体"},
                                               {1663, "データベース"},
                                               {1664, "上半球"},
                                               {1665, "下半球"}},
                                              Size::Medium)});
    c.panels.push_back({"吹き出し", InsertButtons({{1671, "吹き出し"},
                                                   {1672, "雲型吹き出し"},
                                                   {1673, "顔型吹き出し"}},
                                                  Size::Medium)});
    c.panels.push_back({"表", InsertButtons({{1676, "シンプル表"},
                                             {1677, "上見出し表"},
                                             {1678, "左見出し表"},
                                             {1679, "上左見出し表"}},
                                            Size::Medium)});
    return c;
}

RibbonCategory MakeArrows() {
    RibbonCategory c;
    c.name = "矢印";
    c.panels.push_back({"1方向", WithEditMode(InsertButtons({{1701, "矢印"},
                                                             {1702, "矢尻の細い矢印"},
                                                             {1703, "破線矢印"},
                                                             {1704, "E字型矢印"},
                                                             {1705, "F字型矢印"},
                                                             {1706, "H字型矢印"},
                                                             {1707, "L字型矢印"},
                                                             {1708, "T字型矢印"},
                                                             {1709, "U字型矢印"},
                                                             {1710, "X字型矢印"},
                                                             {1711, "Z字型矢印"},
                                                             {1712, "カーブ矢印"}},
                                                            Size::Medium))});
    c.panels.push_back({"2方向", InsertButtons({{1720, "両方向矢印"},
                                                {1721, "2方向L字型矢印"},
                                                {1722, "2方向U字型矢印"},
                                                {1723, "2方向Z字型矢印"},
                                                {1724, "2方向カーブ矢印"}},
                                               Size::Medium)});
    c.panels.push_back({"3方向", InsertButtons({{1730, "3方向E字型矢印"},
                                                {1731, "3方向F字型矢印"},
                                                {1732, "3方向H字型矢印"},
                                                {1733, "3方向T字型矢印"}},
                                               Size::Medium)});
    c.panels.push_back({"4方向", InsertButtons({{1740, "4方向X字型矢印"}})});
    return c;
}

RibbonCategory MakeOthers() {
    RibbonCategory c;
    c.name = "その他";
    c.panels.push_back({"その他", WithEditMode(InsertButtons({{1801, "クローバ"},
                                                              {1802, "ダイヤ"},
                                                              {1803, "橋"},
                                                              {1804, "目盛"},
                                                              {1805, "十字架"},
                                                              {1806, "方位記号"}}))});
    c.panels.push_back({"プラスオブジェクト", {El(kCmdInsertPlus, "作成・挿入")}});
    return c;
}

RibbonLayout MakeLayout() {
    RibbonLayout l;
    // New, open and save stand here and in the application menu under the same ids, as separate
    // elements with separate sizes. Printing does not: this bar has kCmdFilePrintDirect, the menu
    // has kCmdFilePrint.
    l.quickAccess = {El(kCmdFileNew, "新規作成(&N)", Size::Small),
                     El(kCmdFileOpen, "開く(&O)...", Size::Small),
                     El(kCmdFileSave, "上書き保存(&S)", Size::Small),
                     El(kCmdFilePrintDirect, "クイック印刷", Size::Small)};
    std::vector<Item> styles{Cmd(kCmdLookBlue, "ブルー"), Cmd(kCmdLookBlack, "ブラック"), Cmd(kCmdLookSilver, "シルバー"),
                             Cmd(kCmdLookAqua, "アクア"), Cmd(kCmdLookWindows7, "Windows 7")};
    l.besideTabs = {El(kCmdUndo, "アンドゥ  (Ctrl+Z)", Size::Small),
                    El(kCmdRedo, "リドゥ (Ctrl+Y)", Size::Small),
                    Check(kCmdDspGuide, "操作ガイド表示/非表示 (F2)", Size::Small),
                    Check(kCmdDspAnime, "アニメ表示/非表示 (F10)", Size::Small),
                    El(kCmdShowMenu, "メニュー表示/非表示 (Ctrl+F1)", Size::Small),
                    El(kCmdStyleMenu, "スタイル", Size::Small, Kind::Dropdown, std::move(styles)),
                    El(kCmdHelp, "ヘルプ (F1)", Size::Small)};
    l.applicationMenu = MakeApplicationMenu();
    l.recentFilesCaption = "最近使ったドキュメント";
    l.recentFilesWidth = 300;
    // FindCategoryByPrefix tells names apart by their first four CP932 bytes, two characters here:
    // ホー, 人物, 基本, 矢印, その. A new or renamed tab needs a different start, or the earlier one is
    // found in its place.
    l.categories = {MakeHome(), MakePersonIcons(), MakeBasic(), MakeArrows(), MakeOthers()};
    return l;
}

// Stores the address of `e`, so the element must outlive the result; FindRibbonElements passes
// ones from the two static containers.
void CollectMatches(const RibbonElement& e, int id, std::vector<const RibbonElement*>& out) {
    if (e.id == id) out.push_back(&e);
}

// Menu items become elements so that callers see one shape; they live as long as the layout.
const std::vector<RibbonElement>& MenuItemsAsElements() {
    // The lambda runs on the first call and the vector is not changed afterwards, so addresses
    // into it stay good. It reads the finished layout through MainRibbonLayout; calling this from
    // within MakeLayout would enter that static's initialisation again, which is undefined in C++.
    static const std::vector<RibbonElement> items = [] {
        std::vector<RibbonElement> v;
        auto add = [&v](const RibbonElement& e) {
            for (const auto& m : e.menu) {
                if (m.kind != Item::Kind::Command) continue;
                // Just the id and the text are carried over. The other members keep their
                // defaults, so `checkable` here does not tell whether the menu item can be
                // checked.
                RibbonElement x;
                x.id = m.id;
                x.label = m.text;
                x.tip = m.text;
                v.push_back(std::move(x));
            }
        };
        const RibbonLayout& l = MainRibbonLayout();
        for (const auto& e : l.quickAccess) add(e);
        for (const auto& e : l.besideTabs) add(e);
        for (const auto& p : l.applicationMenu.panels)
            for (const auto& e : p.elements) add(e);
        for (const auto& c : l.categories)
            for (const auto& p : c.panels)
                for (const auto& e : p.elements) add(e);
        return v;
    }();
    return items;
}

}  // namespace

const RibbonLayout& MainRibbonLayout() {
    // Built on the first call, once even when threads arrive together, and const from then on, so
    // references and element pointers hold until the program ends.
    static const RibbonLayout layout = MakeLayout();
    return layout;
}

std::vector<const RibbonElement*> FindRibbonElements(int id) {
    std::vector<const RibbonElement*> out;
    const RibbonLayout& l = MainRibbonLayout();
    // Results come in a fixed order: quick access, beside the tabs, application menu, categories,
    // then menu items. kCmdFileNew, for example, gives two: the small quick access button first,
    // the large application menu one second. An id that nothing carries gives an empty vector.
    for (const auto& e : l.quickAccess) CollectMatches(e, id, out);
    for (const auto& e : l.besideTabs) CollectMatches(e, id, out);
    for (const auto& p : l.applicationMenu.panels)
        for (const auto& e : p.elements) CollectMatches(e, id, out);
    for (const auto& c : l.categories)
        for (const auto& p : c.panels)
            for (const auto& e : p.elements) CollectMatches(e, id, out);
    for (const auto& e : MenuItemsAsElements()) CollectMatches(e, id, out);
    return out;
}

std::vector<MenuEntry> RibbonMenuEntries(const RibbonElement& element) {
    std::vector<MenuEntry> entries;
    for (const RibbonMenuItem& m : element.menu) {
        switch (m.kind) {
            case Item::Kind::Separator: entries.push_back(MenuSeparator()); break;
            case Item::Kind::Label: entries.push_back(MenuHeading(m.text)); break;
            // MenuCheck receives just the id and the text: the layout decides that an item can be
            // checked, not whether it is checked now.
            case Item::Kind::Command: entries.push_back(m.checkable ? MenuCheck(m.id, m.text) : MenuCommand(m.id, m.text)); break;
        }
    }
    return entries;
}

Rect PlaceFoldedPanelPopup(const Rect& anchor, tessaro::Size size, const Rect& window, const Rect& screen) {
    // Centres the popup on the anchor: for an anchor from 100 to 160 and a width of 200 this is
    // 100 + (60 - 200) / 2 = 30. The two clamps below can then move it.
    int left = anchor.left + ((anchor.right - anchor.left) - size.cx) / 2;
    // Skipped for a popup wider than the window, which may then stick out on both sides. Otherwise
    // 30 becomes 50 when the window starts at 50.
    if (size.cx <= window.right - window.left) left = std::max(std::min(left, window.right - size.cx), window.left);
    // The screen limit comes last and wins over the window. With max outermost, a popup wider than
    // the screen starts at the screen's left edge and runs past its right one.
    left = std::max(std::min(left, screen.right - size.cx), screen.left);
    int top = anchor.bottom;
    // Goes above the anchor when the space below is too short and the whole height fits there:
    // with the anchor from 610 to 700, height 90 and a screen from 0 to 768, the bottom would be
    // 790, so the top becomes 520.
    if (top + size.cy > screen.bottom && anchor.top - size.cy >= screen.top) top = anchor.top - size.cy;
    // If neither side has room, the popup is pushed up to fit the screen and may cover the anchor.
    top = std::max(std::min(top, screen.bottom - size.cy), screen.top);
    return Rect{left, top, left + size.cx, top + size.cy};
}

// In UTF-8 the bytes of the brackets and of & never occur inside a longer character, so the label
// can be scanned byte by byte. 開く(&O)... becomes 開く... and A&&B becomes A&B.
std::string RibbonButtonLabel(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        // "(&X)" disappears with its brackets; a bare "&" only loses itself.
        if (label[i] == '(' && i + 3 < label.size() && label[i + 1] == '&' && label[i + 3] == ')') {
            // Three here and one from the loop skip the four bytes. The letter must be a single
            // byte for the pattern to match.
            i += 3;
            continue;
        }
        if (label[i] == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out.push_back('&');
                ++i;
            }
            continue;
        }
        out.push_back(label[i]);
    }
    return out;
}

}  // namespace tessaro::frame
