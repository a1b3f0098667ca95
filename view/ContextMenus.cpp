#include "view/ContextMenus.h"

#include "view/CommandIds.h"
#include "view/EditorCore.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

// Commands of the menus that other parts of the program build; named here only for the menus.
enum : int {
    kMenuFitIntoPage = 466,
    kMenuViewProperties = 340,
};

MenuEntry Item(int id, const char* label) { return MenuEntry{id, label, {}, false}; }
MenuEntry Check(int id, const char* label) { return MenuEntry{id, label, {}, true}; }
MenuEntry Sep() { return MenuEntry{}; }
MenuEntry Sub(const char* label, std::vector<MenuEntry> items) { return MenuEntry{0, label, std::move(items), false}; }

std::vector<MenuEntry> ZOrderSub() {
    return {Sub("位置(&Z)", {Item(kCmdToFront, "最前面に表示(&T)"), Item(kCmdSwapPair, "位置交換(&C)"),
                            Item(kCmdToBack, "最背面に表示(&B)")})};
}

std::vector<MenuEntry> Join(std::initializer_list<std::vector<MenuEntry>> parts) {
    std::vector<MenuEntry> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<MenuEntry> CopyCutDelete() {
    return {Item(kCmdEditCopy, "コピー(&C)\tCtrl+C"), Item(kCmdEditCut, "切り取り(&X)\tCtrl+X"),
            Item(kCmdDelete, "削除(&D)\tDelete")};
}

std::vector<MenuEntry> TextItems() {
    return {Item(kCmdEditObjectText, "テキストの編集(&T)\tWClick"), Item(kCmdTextCentre, "テキスト中央寄せ(&O)")};
}

// Selects the hit object as a left click does: alone unless it is part of the selection
// already, and focused.
void SelectHit(EditorCore& core, int index) {
    if (core.Work()[static_cast<std::size_t>(index)].Selected == 0) core.DeselectAll();
    core.Header().FocusedObject = index;
    core.Work()[static_cast<std::size_t>(index)].Selected = 1;
}

}  // namespace

ContextMenu ChooseContextMenu(EditorCore& core, Point client) {
    CanvasController& canvas = core.Canvas();
    if (canvas.ConsoleDisplayed() && canvas.HitTestZoomConsole(false, client.x, client.y) >= 0) return ContextMenu::Zoom;
    // Nothing is chosen in the middle of a drag or while an object's text is being edited.
    if (canvas.EditedObject >= 0 || !core.Interaction().InStandby()) return ContextMenu::None;

    // Where "here" is for the commands of every menu, a table's copy included.
    const Point s = canvas.ScrollPosition();
    const Point z{SatAdd(client.x, s.x), SatAdd(client.y, s.y)};
    core.DropPoint = z;

    switch (ChooseTableMenu(core, client)) {
        case TableMenuChoice::Cell: return ContextMenu::Cell;
        case TableMenuChoice::Table: return ContextMenu::Table;
        case TableMenuChoice::None: break;
    }
    const ObjectHit hit = HitTestObject(MakeHitScene(core), false, false, z);
    if (hit.Hit() && hit.index >= 0 && hit.index < static_cast<int>(core.Work().size())) {
        SelectHit(core, hit.index);
        const ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(hit.index)];
        ContextMenu menu = ContextMenu::Node;
        canvas.TextMode = hit.textHit;
        if (hit.textHit) {
            menu = ContextMenu::Text;
        } else if (r.IsArc()) {
            core.Header().FocusedPart = hit.arcPart;
            menu = hit.arcPart == 0 || hit.arcPart == 9 ? ContextMenu::End : ContextMenu::Arc;
        } else if (r.Picture) {
            menu = ContextMenu::Image;
        }
        core.SelectionChanged(true);
        return menu;
    }

    core.DeselectAll();
    const double zoom = canvas.Zoom();
    const DocumentHeader& h = core.Header();
    if (z.x > h.PageWidth * zoom || z.y > h.PageHeight * zoom) return ContextMenu::None;
    return ContextMenu::View;
}

const std::vector<MenuEntry>& ContextMenuEntries(ContextMenu menu) {
    static const std::vector<MenuEntry> none;
    static const std::vector<MenuEntry> view = {
        Item(kCmdZoomConsoleTopLeft, "ズームコンソールを左上に表示(&Z)"),
        Sep(),
        Sub("ページ切替え(&C)",
            {Item(kCmdPageFirst, "先頭ページ(&T)\tCtrl+Home"), Item(kCmdPagePrevious, "前のページ(&P)\tCtrl+P"),
             Item(kCmdPageNext, "次のページ(&N)\tCtrl+N"), Item(kCmdPageLast, "最終ページ(&L)\tCtrl+End")}),
        Sep(),
        Item(kCmdPasteHere, "貼り付け(&V)\tCtrl+V"),
        Sep(),
        Item(kMenuFitIntoPage, "オブジェクトの位置調整(&M)"),
        Check(kCmdTablesInFront, "表をオブジェクトの前面に表示する(&T)"),
        Sep(),
        Item(kCmdSelectAll, "すべて選択(&A)\tCtrl+A"),
        Sub("タイプを指定して選択(&S)",
            {Item(kCmdSelectAllNodes, "すべてのノードを選択(&E)\tCtrl+E"),
             Item(kCmdSelectAllArcs, "すべてのアークを選択(&F)\tCtrl+F"),
             Item(kCmdSelectAllTables, "すべての表を選択(&G)\tCtrl+G"),
             Item(kCmdSelectAllTextRects, "すべてのテキスト矩形を選択(&H)\tCtrl+H")}),
        Sep(),
        Item(kMenuViewProperties, "プロパティ(&P)\tWClick"),
    };
    static const std::vector<MenuEntry> node = Join({
        {Sub("他の選択ノードに適用(&M)",
             {Item(kCmdApplyKind, "種別(&S)"), Item(kCmdApplyFill, "内面色(&M)"), Item(kCmdApplyLine, "枠線(&L)"),
              Item(kCmdApplyTextAttributes, "テキスト属性(&T)"), Sep(),
              Item(kCmdApplyAllButText, "テキスト以外すべて(&A)")}),
         Sep()},
        CopyCutDelete(),
        ZOrderSub(),
        {Sep()},
        TextItems(),
        {Sep(), Item(kCmdFitToText, "ノード矩形をテキストに合せる(&F)\tCtrl+M"),
         Check(kCmdRotationCircle, "回転操作円の表示(&S)"), Item(kCmdSaveObjectDefaults, "初期値にする(&N)"), Sep(),
         Item(kCmdObjectDialog, "プロパティ(&P)")},
    });
    static const std::vector<MenuEntry> image = Join({
        CopyCutDelete(),
        {Sep(), Item(kCmdPictureActualSize, "実寸にする(&R)"), Check(kCmdRotationCircle, "回転操作円の表示(&S)")},
        ZOrderSub(),
        {Sep()},
        TextItems(),
        {Sep(), Item(kCmdSetTransparent, "透過色の指定(&A)"), Item(kCmdClearTransparent, "透過色の解除(&K)"), Sep(),
         Item(kCmdChangePicture, "イメージを変更(&M)\tDrag&&Drop"), Item(kCmdSavePicture, "イメージをファイルに保存(&F)"),
         Sep(), Item(kCmdObjectDialog, "プロパティ(&P)")},
    });
    static const std::vector<MenuEntry> arc = Join({
        CopyCutDelete(),
        {Sep(), Item(kCmdArcEndsHold, "終端属性をメモリにコピー(&V)"), Item(kCmdArcEndsApply, "コピーした終端属性を適用(&P)"),
         Sep(), Item(kCmdArcSelectStart, "発ノード端を選択(&S)"), Item(kCmdArcSelectEnd, "着ノード端を選択(&E)"),
         Item(kCmdArcEndSwapAll, "両端の属性を交換(&M)"), Item(kCmdArcReverse, "発着方向逆転(&R)"), Sep(),
         Item(kCmdMakeArcStraight, "一直線にする(&L)")},
        ZOrderSub(),
        {Sep()},
        TextItems(),
        {Sep(), Item(kCmdSaveObjectDefaults, "初期値にする(&N)")},
    });
    static const std::vector<MenuEntry> text = Join({
        {Item(kCmdTextCentreH, "オブジェクトの水平中央に揃える(&H)"), Item(kCmdTextCentreV, "オブジェクトの垂直中央に揃える(&V)"),
         Sep(), Item(kCmdSelectObject, "オブジェクトを選択(&A)"),
         Item(kCmdFitToText, "テキスト矩形をテキストに合せる(&F)\tCtrl+M"),
         Check(kCmdRotationCircle, "回転操作円の表示(&S)"), Sep()},
        TextItems(),
        {Sep(), Item(kCmdDeleteText, "削除(&D)\tDelete"), Sep(), Item(kCmdSaveTextDefaults, "初期値にする(&N)")},
    });
    static const std::vector<MenuEntry> end = {
        Item(kCmdArcSelectOtherEnd, "別端を選択(&S)"), Sep(), Item(kCmdArcEndCopyToOther, "この終端の属性を別端へコピー(&C)"),
        Item(kCmdArcEndCopyFromOther, "別端の属性をこの終端へコピー(&P)"), Item(kCmdArcEndSwap, "別端の属性と交換(&X)")};
    static const std::vector<MenuEntry> zoom = {
        Check(kCmdToggleZoomConsole, "ズームコンソールを常に表示(&Z)"),
        Sep(),
        Item(kCmdZoom10, "10%(&A)"),
        Item(kCmdZoom25, "25%(&B)"),
        Item(kCmdZoom50, "50%(&C)"),
        Sep(),
        Item(kCmdZoom100, "100%(&1)\t【等倍】"),
        Sep(),
        Item(kCmdZoom200, "200%(&2)"),
        Item(kCmdZoom300, "300%(&3)"),
        Item(kCmdZoom400, "400%(&4)"),
        Item(kCmdZoomFit, "画面に合せて表示(&F)"),
    };
    switch (menu) {
        case ContextMenu::View: return view;
        case ContextMenu::Node: return node;
        case ContextMenu::Image: return image;
        case ContextMenu::Arc: return arc;
        case ContextMenu::Text: return text;
        case ContextMenu::End: return end;
        case ContextMenu::Cell: return CellMenuEntries();
        case ContextMenu::Table: return TableMenuEntries();
        case ContextMenu::Zoom: return zoom;
        case ContextMenu::None: break;
    }
    return none;
}

}  // namespace tessaro
