/*
 * Builds the entry lists of the editor's pop-up menus and connects their ids to one handler. The
 * lists are put together on first use and then kept, and registration walks through them to
 * collect the ids, so a new entry gets its command without a second list. Ticks and greying are
 * not stored: each is a small function that asks the canvas for its state when called. Greying is
 * set per menu, so an id shared by two menus can be grey in one and available in the other.
 */
#include "editors/ObjectEditorMenus.h"

#include <string>

namespace tessaro::editors {
namespace {

std::vector<MenuEntry> Turns() {
    // Used by both the view and the block menu, so these ids occur twice when the ids are
    // collected.
    return {MenuCommand(kEdRotate90, "右へ90度回転(&R)"), MenuCommand(kEdRotate270, "左へ90度回転(&L)"),
            MenuCommand(kEdRotate180, "180度回転(&U)"),   MenuSeparator(),
            MenuCommand(kEdFlipH, "左右逆転(&H)"),         MenuCommand(kEdFlipV, "上下逆転(&V)")};
}

// The six steps of growing and shrinking every point (or the block).
std::vector<MenuEntry> Steps() {
    return {MenuCommand(kEdGrow, "少し広げる(&W)"),     MenuCommand(kEdGrowWidth, "幅を少し広げる(&X)"),
            MenuCommand(kEdGrowHeight, "高さを少し広げる(&Y)"), MenuSeparator(),
            MenuCommand(kEdShrink, "少し狭める(&D)"),   MenuCommand(kEdShrinkWidth, "幅を少し狭める(&E)"),
            MenuCommand(kEdShrinkHeight, "高さを少し狭める(&J)")};
}

// These ids also stand in the block menu, but their greying rule is set for the view menu alone. A
// new step needs an entry here as well as in Steps.
constexpr int kStepIds[] = {kEdGrow, kEdGrowWidth, kEdGrowHeight, kEdShrink, kEdShrinkWidth, kEdShrinkHeight};
// Setting a picture and setting the last one again are left out, because they must be available
// while no picture is loaded.
constexpr int kPictureIds[] = {kEdImageClear, kEdTrim, kEdBrighten, kEdDarken, kEdInvert, kEdImageCheck};

std::vector<MenuEntry> ViewEntries() {
    std::vector<MenuEntry> fit = {MenuCommand(kEdFit, "最大限に広げる(&F)"), MenuCommand(kEdFitWidth, "幅を最大限に広げる(&G)"),
                                  MenuCommand(kEdFitHeight, "高さを最大限に広げる(&H)"), MenuSeparator()};
    // Steps returns a temporary list that lives until the loop ends, so its entries can be moved
    // out instead of copied.
    for (MenuEntry& e : Steps()) fit.push_back(std::move(e));
    fit.push_back(MenuSeparator());
    fit.push_back(MenuCommand(kEdRatio, "率を指定して拡縮(&S)"));
    std::vector<MenuEntry> samples;
    for (int k = 0; k < 7; ++k) {
        const std::string n = std::to_string(k + 1);
        // Ids and labels run in parallel: k = 2 gives 32947 and the label for palette 3. The seven
        // sample ids must therefore stay consecutive.
        samples.push_back(MenuCommand(kEdSample1 + k, "パレット" + n + "へセット(&" + n + ")"));
    }
    // In the labels a single & marks the access key and && shows a real ampersand. Text after the
    // tab is the key hint and binds no key by itself.
    return {
        MenuCommand(kEdAlignVMenu, "【タテ揃え】選択点の水平位置を主選択に合せる(&Y)"),
        MenuCommand(kEdAlignHMenu, "【ヨコ揃え】選択点の垂直位置を主選択に合せる(&T)"),
        MenuSeparator(),
        MenuCommand(kEdSelectAll, "すべての点を選択(&A)\tCtrl+A"),
        MenuCommand(kEdPaste, "ブロック貼り付け(&V)\tCtrl+V"),
        MenuSubmenu("ブロック選択(&B)",
                    {MenuCommand(kEdNextBlock, "次のブロックを選択(&N)"), MenuCommand(kEdPrevBlock, "前のブロックを選択(&B)")}),
        MenuSeparator(),
        MenuSubmenu("回転・逆転(&R)", Turns()),
        MenuSubmenu("背景イメージ(&P)",
                    {MenuCommand(kEdImageSet, "背景イメージをセット(&S)\tDrag  && Drop"),
                     MenuCommand(kEdImageLast, "最後にセットした背景イメージをセット(&O)"),
                     MenuCommand(kEdImageClear, "背景イメージをクリア(&C)"), MenuSeparator(),
                     MenuCommand(kEdTrim, "トリミング(&T)"), MenuSeparator(),
                     MenuCommand(kEdBrighten, "明るくする(&B)\tBキー"), MenuCommand(kEdDarken, "暗くする(&D)\tDキー"),
                     MenuCheck(kEdInvert, "反転(&R)"), MenuCommand(kEdImageCheck, "イメージ確認表示(&I)")}),
        MenuSubmenu("全点位置調整(&M)", std::move(fit)),
        MenuSubmenu("ここの色を(&C)", std::move(samples)),
        MenuSeparator(),
        MenuCheck(kEdGridFront, "グリッドを手前に表示(&G)"),
        MenuCheck(kEdGridPause, "グリッド交点でカーソルを一時停止(&J)"),
    };
}

std::vector<MenuEntry> BlockEntries() {
    std::vector<MenuEntry> fills;
    // The ids follow k from 658 to 664, which registration turns back into fills 1 to 7. The entry
    // for no fill has the separate id 670.
    for (int k = 0; k < 7; ++k) fills.push_back(MenuCheck(kEdFill1 + k, "パレット&" + std::to_string(k + 1)));
    fills.push_back(MenuSeparator());
    fills.push_back(MenuCheck(kEdFill0, "内面色なし(&0)"));
    return {
        MenuCommand(kEdCopy, "ブロック・コピー(&C)\tCtrl+C"),
        MenuCommand(kEdDeleteBlock, "ブロック削除(&D)\tDelete"),
        MenuSeparator(),
        MenuSubmenu("回転・逆転(&R)", Turns()),
        MenuSubmenu("位置(&Z)", {MenuCommand(kEdFront, "最前面に表示(&T)"), MenuCommand(kEdBack, "最背面に表示(&B)")}),
        MenuSubmenu("内面色(&B)", std::move(fills)),
        MenuSubmenu("位置調整(&M)", Steps()),
        MenuSeparator(),
        MenuCommand(kEdCircle, "円周上に等間隔配置(&S)"),
    };
}

}  // namespace

const std::vector<MenuEntry>& ObjectEditorMenuEntries(EditorPopup which) {
    // Both lists are built on the first call, whichever is asked for, and live until the program
    // ends. Callers may therefore keep the returned reference or a pointer to it.
    static const std::vector<MenuEntry> view = ViewEntries();
    static const std::vector<MenuEntry> block = BlockEntries();
    return which == EditorPopup::View ? view : block;
}

const std::vector<MenuEntry>& AddBlockMenuEntries() {
    static const std::vector<MenuEntry> entries = {
        MenuCommand(kEdAddMinimal, "追加(最小ブロック)(&1)"), MenuCommand(kEdAddSquare, "追加(四角形)(&2)"),
        MenuCommand(kEdAddEllipse, "追加(円形)(&3)"),         MenuCommand(kEdAddFromFile, "追加(ファイルから)(&L)"),
        MenuSeparator(),                                      MenuCommand(kEdSaveBlock, "ファイルに保存(&S)"),
    };
    return entries;
}

void RegisterObjectEditorMenus(CommandTable& table, const EditorCanvas& canvas, std::function<void(int)> run) {
    std::vector<int> ids = MenuCommandIds(ObjectEditorMenuEntries(EditorPopup::View));
    for (const std::vector<MenuEntry>* menu : {&ObjectEditorMenuEntries(EditorPopup::Block), &AddBlockMenuEntries()})
        for (int id : MenuCommandIds(*menu)) ids.push_back(id);
    // Holds a reference to the canvas, so the canvas must outlive the table. The state is read at
    // each call and not at registration.
    const auto state = [&canvas] { return canvas.MenuState(); };
    for (int id : ids) {
        // Stays empty for commands without a tick.
        std::function<bool()> checked;
        if (id == kEdInvert) checked = [state] { return state().inverted; };
        if (id == kEdGridFront) checked = [state] { return state().gridFront; };
        if (id == kEdGridPause) checked = [state] { return state().gridPause; };
        if (id == kEdFill0 || (id >= kEdFill1 && id <= kEdFill7)) {
            // Turns the id into the number kept for a block: 670 gives 0, 658 gives 1 and 664
            // gives 7. The number is captured by value, so each entry compares with its own.
            const int fill = id == kEdFill0 ? 0 : id - kEdFill1 + 1;
            checked = [state, fill] { return state().fill == fill; };
        }
        table.Register(Command{id, [run, id] { run(id); }, {}, std::move(checked), false});
    }
    // A rule that returns true leaves the item available; false greys it.
    for (int id : kPictureIds) table.SetMenuRule(kEditorViewMenu, id, [state] { return state().imageCommands; });
    for (int id : kStepIds) table.SetMenuRule(kEditorViewMenu, id, [state] { return state().stepScaling; });
    for (int id : {kEdFront, kEdBack}) table.SetMenuRule(kEditorBlockMenu, id, [state] { return state().reorder; });
    table.SetMenuRule(kEditorAddBlockMenu, kEdSaveBlock, [state] { return state().copyBlock; });
}

}  // namespace tessaro::editors
