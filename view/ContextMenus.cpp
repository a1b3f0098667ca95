/*
 * Decides which menu a right click opens, supplies the items of each menu and registers the rules
 * that grey them. ChooseContextMenu tries the zoom console, tables, objects and the bare page in
 * that order, and sets the drop point, selection and focus on the way. The rules read that
 * selection and focus whenever an item is asked for, so the choice has to come before the menu is
 * shown. ContextMenuId links the two halves: rules are stored under it, and CommandTable must be
 * asked with the same id.
 */
#include "view/ContextMenus.h"

#include "diagram/ArcKinds.h"
#include "view/ArcEndCommands.h"
#include "view/ArrangeCommands.h"
#include "view/CommandIds.h"
#include "view/EditorCore.h"
#include "view/clipboard/ObjectClipboard.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

MenuEntry Item(int id, const char* label) { return MenuCommand(id, label); }
MenuEntry Check(int id, const char* label) { return MenuCheck(id, label); }
MenuEntry Sep() { return MenuSeparator(); }
MenuEntry Sub(const char* label, std::vector<MenuEntry> items) { return MenuSubmenu(label, std::move(items)); }

std::vector<MenuEntry> ZOrderSub() {
    return {Sub("位置(&Z)", {Item(kCmdToFront, "最前面に表示(&T)"), Item(kCmdSwapPair, "位置交換(&C)"),
                            Item(kCmdToBack, "最背面に表示(&B)")})};
}

// Lets several menus share groups such as CopyCutDelete and TextItems. The entries are copied,
// since the elements of an initializer list are const and cannot be moved from.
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
    // An object that is already selected keeps the whole selection, so a right click on one of
    // several leaves the others for the command. Deselecting has to come before the new mark is
    // set, or it would remove that mark too.
    if (core.Work()[static_cast<std::size_t>(index)].Selected == 0) core.DeselectAll();
    core.Header().FocusedObject = index;
    core.Work()[static_cast<std::size_t>(index)].Selected = 1;
}

}  // namespace

// Changes state as well as choosing: a hit on an object selects and focuses it, and a miss clears
// the selection. The point is in client coordinates, without the scroll offset.
ContextMenu ChooseContextMenu(EditorCore& core, Point client) {
    CanvasController& canvas = core.Canvas();
    // Tested ahead of the guard below, so the zoom menu opens even while a text is being edited,
    // and it leaves the drop point and the selection alone.
    if (canvas.ConsoleDisplayed() && canvas.HitTestZoomConsole(false, client.x, client.y) >= 0) return ContextMenu::Zoom;
    // Nothing is chosen in the middle of a drag or while an object's text is being edited.
    if (canvas.EditedObject >= 0 || !core.Interaction().InStandby()) return ContextMenu::None;

    // Where "here" is for the commands of every menu, a table's copy included.
    const Point s = canvas.ScrollPosition();
    // Client point (100, 50) with the view scrolled by (300, 0) becomes (400, 50). The result is
    // still zoomed, as the object hit test and the page limits below expect.
    const Point z{SatAdd(client.x, s.x), SatAdd(client.y, s.y)};
    core.DropPoint = z;

    // A table menu ends the search here, before objects are tested and before the selection is
    // touched by this function. The call takes the client point, not `z`.
    switch (ChooseTableMenu(core, client)) {
        case TableMenuChoice::Cell: return ContextMenu::Cell;
        case TableMenuChoice::Table: return ContextMenu::Table;
        case TableMenuChoice::None: break;
    }
    const ObjectHit hit = HitTestObject(MakeHitScene(core), false, false, z);
    // SelectHit uses the index without a check of its own, so the range is tested here.
    if (hit.Hit() && hit.index >= 0 && hit.index < static_cast<int>(core.Work().size())) {
        SelectHit(core, hit.index);
        const ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(hit.index)];
        ContextMenu menu = ContextMenu::Node;
        // Assigned for every object hit, so a click on the object itself also ends a text mode
        // left from earlier.
        canvas.TextMode = hit.textHit;
        if (hit.textHit) {
            // The text hit wins over the object's kind: the text of an arc or of a picture opens
            // the text menu, and FocusedPart then stays as it was.
            menu = ContextMenu::Text;
        } else if (r.IsArc()) {
            core.Header().FocusedPart = hit.arcPart;
            // Parts 0 and 9 open the end menu; another part, say 4, opens the arc menu.
            menu = hit.arcPart == 0 || hit.arcPart == 9 ? ContextMenu::End : ContextMenu::Arc;
        } else if (r.Picture) {
            menu = ContextMenu::Image;
        }
        // Called last, when focus, part, text mode and selection already have their new values.
        core.SelectionChanged(true);
        return menu;
    }

    // Happens before the page test, so a click beyond the page clears the selection although no
    // menu opens.
    core.DeselectAll();
    const double zoom = canvas.Zoom();
    const DocumentHeader& h = core.Header();
    // The page size is stored unzoomed and has to be scaled to compare with `z`: a page 1000 wide
    // at zoom 2 ends at 2000, where x = 2000 still opens the view menu and 2001 does not.
    if (z.x > h.PageWidth * zoom || z.y > h.PageHeight * zoom) return ContextMenu::None;
    return ContextMenu::View;
}

// The lists are static: each is built on the first call and stays valid, so callers may keep the
// reference. In the labels `&` marks the access key, `&&` shows a plain ampersand, and the text
// after the tab is only displayed; it binds no key.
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
        Item(kCmdFitObjectsIntoPage, "オブジェクトの位置調整(&M)"),
        Check(kCmdTablesInFront, "表をオブジェクトの前面に表示する(&T)"),
        Sep(),
        Item(kCmdSelectAll, "すべて選択(&A)\tCtrl+A"),
        Sub("タイプを指定して選択(&S)",
            {Item(kCmdSelectAllNodes, "すべてのノードを選択(&E)\tCtrl+E"),
             Item(kCmdSelectAllArcs, "すべてのアークを選択(&F)\tCtrl+F"),
             Item(kCmdSelectAllTables, "すべての表を選択(&G)\tCtrl+G"),
             Item(kCmdSelectAllTextRects, "すべてのテキスト矩形を選択(&H)\tCtrl+H")}),
        Sep(),
        Item(kCmdViewProperties, "プロパティ(&P)\tWClick"),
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
    // The swap offered here is kCmdArcEndSwapAll, which acts on every arc of the page; the one for
    // the focused arc alone is kCmdArcEndSwap in the end menu.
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
    // Delete is kCmdDeleteText here, not the kCmdDelete of the object menus, so the object itself
    // stays. kCmdFitToText is the same id as in the node menu under another label.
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

namespace tessaro {
namespace {

// The focused object, or null (nothing or a table focused).
const ObjectRecord* FocusedRecord(EditorCore& core) {
    // The pointer leads into ObjectArray, so the rules fetch it anew on each call instead of
    // keeping it.
    const int f = core.Header().FocusedObject;
    return f >= 0 && f < core.Document().ObjectsInUse() ? &core.Document().ObjectArray[static_cast<std::size_t>(f)] : nullptr;
}

bool PageHoldsObjectOfType(EditorCore& core, int type) {
    const DocumentData& doc = core.Document();
    for (int i = 0; i < doc.ObjectsInUse(); ++i) {
        const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (r.Page == doc.DocumentHeader.CurrentPage && r.ObjectType == type) return true;
    }
    return false;
}

bool PageHoldsTable(EditorCore& core) {
    const DocumentData& doc = core.Document();
    for (int t = 0; t < doc.TablesInUse(); ++t)
        if (doc.TableArray[static_cast<std::size_t>(t)].Page == doc.DocumentHeader.CurrentPage) return true;
    return false;
}

// Selected nodes over all pages.
int SelectedNodes(EditorCore& core) {
    const DocumentData& doc = core.Document();
    int n = 0;
    // Each term is a bool and adds 0 or 1: three selected nodes and one selected arc give 3. The
    // work array must cover every object in use.
    for (int i = 0; i < doc.ObjectsInUse(); ++i)
        n += core.Work()[static_cast<std::size_t>(i)].Selected != 0 && doc.ObjectArray[static_cast<std::size_t>(i)].IsNode();
    return n;
}

}  // namespace

// Without the offset an enum value of 0 would equal kMainMenus, and CommandTable would then follow
// the command's own rule instead of the menu's.
MenuId ContextMenuId(ContextMenu menu) { return 100 + static_cast<int>(menu); }

// The rules keep a reference to `core` and a copy of the `desktop` pointer, so both must stay
// valid as long as the table can be asked. An item given no rule here is enabled whenever its
// command is built.
void RegisterContextMenus(CommandTable& table, EditorCore& core, DesktopClipboard* desktop) {
    table.Register(Command{kCmdViewProperties, [&core] { core.ShowPropertiesFor(1); }, {}, {}, false});

    const MenuId view = ContextMenuId(ContextMenu::View);
    // Pages count from 0: of three pages, page 0 greys the first two items and page 2 the last
    // two, while a single page greys all four.
    auto notFirst = [&core] { return core.Header().CurrentPage > 0; };
    auto notLast = [&core] { return core.Header().CurrentPage < core.Header().PageCount - 1; };
    table.SetMenuRule(view, kCmdPageFirst, notFirst);
    table.SetMenuRule(view, kCmdPagePrevious, notFirst);
    table.SetMenuRule(view, kCmdPageNext, notLast);
    table.SetMenuRule(view, kCmdPageLast, notLast);
    table.SetMenuRule(view, kCmdPasteHere, [&core, desktop] { return ClipboardContentKind(core, desktop) != -1; });
    table.SetMenuRule(view, kCmdSelectAll, [&core] { return core.Header().ObjectCount > 0; });
    table.SetMenuRule(view, kCmdSelectAllNodes, [&core] { return PageHoldsObjectOfType(core, kObjectTypeNode); });
    table.SetMenuRule(view, kCmdSelectAllArcs, [&core] { return PageHoldsObjectOfType(core, kObjectTypeArc); });
    table.SetMenuRule(view, kCmdSelectAllTables, [&core] { return PageHoldsTable(core); });

    // The object menus are adjusted only while something is focused (they open on it).
    auto ofFocus = [&core](bool (*rule)(EditorCore&, const ObjectRecord&)) {
        // `rule` is a plain function pointer held by value, so the lambdas handed in may not
        // capture anything. The focus is looked up when the item is asked for, not at
        // registration; without a focused object the item stays enabled.
        return [&core, rule] {
            const ObjectRecord* r = FocusedRecord(core);
            return r == nullptr || rule(core, *r);
        };
    };
    const auto separatedText = ofFocus([](EditorCore&, const ObjectRecord& r) { return r.HasText() && r.TextSeparated != 0; });
    // Exactly two: a swap has no meaning for one item, and a third would leave the pair open.
    const auto twoItems = ofFocus([](EditorCore& c, const ObjectRecord&) { return CountSelectedItems(c) == 2; });
    const MenuId node = ContextMenuId(ContextMenu::Node);
    // The count includes the focused node, so one selected node greys these items and two leave a
    // node to apply to.
    for (int id : {kCmdApplyKind, kCmdApplyFill, kCmdApplyLine, kCmdApplyTextAttributes})
        table.SetMenuRule(node, id, ofFocus([](EditorCore& c, const ObjectRecord&) { return SelectedNodes(c) >= 2; }));
    table.SetMenuRule(node, kCmdSwapPair, twoItems);
    table.SetMenuRule(node, kCmdTextCentre, separatedText);

    const MenuId image = ContextMenuId(ContextMenu::Image);
    // A PictureTransparentColor of -1 stands for no transparent colour, which leaves nothing to
    // clear.
    table.SetMenuRule(image, kCmdClearTransparent,
                      ofFocus([](EditorCore&, const ObjectRecord& r) { return r.PictureTransparentColor != -1; }));
    table.SetMenuRule(image, kCmdTextCentre, separatedText);

    const MenuId arc = ContextMenuId(ContextMenu::Arc);
    table.SetMenuRule(arc, kCmdArcEndsApply, ofFocus([](EditorCore& c, const ObjectRecord&) { return CanApplyArcEnds(c); }));
    table.SetMenuRule(arc, kCmdSwapPair, twoItems);
    // Arcs of other kinds show the item greyed; the IsArc test keeps ArcKind from being read for a
    // node.
    table.SetMenuRule(arc, kCmdMakeArcStraight, ofFocus([](EditorCore&, const ObjectRecord& r) {
                          return r.IsArc() && (r.ArcKind == 13 || IsMultiPointCurveKind(r.ArcKind));
                      }));
    table.SetMenuRule(arc, kCmdTextCentre, separatedText);
}

}  // namespace tessaro
