/*
 * Ties the page list's commands to their actions, menus and keys. RegisterPageListCommands stores
 * the actions and the conditions under which they are available; the menu and key tables hold only
 * command ids, so an entry there works through the registration of the same id. The menu rules are
 * filed under the ids from PageListMenuId. The transition commands and their menu entries both
 * come from kTransitionCommands, which keeps the two in step.
 */
#include "frame/PageListCommands.h"

#include "frame/PageClipboard.h"
#include "frame/PageListController.h"
#include "frame/PageOperations.h"
#include "view/CommandIds.h"
#include "view/EditorCore.h"

namespace tessaro::frame {
namespace {

// `snapshot`: the command changes the document as one undo step of its own (the operation
// opens its transaction itself, once it knows it changes something).
void Add(CommandTable& table, int id, std::function<void()> run, std::function<bool()> enabled = {},
         bool snapshot = false, std::function<bool()> checked = {}) {
    // Command takes checked before snapshot, the reverse of this function's parameters.
    table.Register(Command{id, std::move(run), std::move(enabled), std::move(checked), snapshot});
}

}  // namespace

// The lambdas hold references to core and list, so both must outlive the commands in the table.
// The conditions read the page count when they are called, not at registration.
void RegisterPageListCommands(CommandTable& table, EditorCore& core, PageListController& list) {
    auto belowLimit = [&core] { return core.Header().PageCount < kMaxPages; };
    auto canPaste = [&list] { return CanPastePage(list); };

    auto morePages = [&core] { return core.Header().PageCount > 1; };

    Add(table, kCmdPagePaste, [&list] { OnPastePage(list); }, canPaste, true);
    Add(table, kCmdPagePasteBefore, [&list] { OnPastePageKey(list); }, canPaste, true);
    Add(table, kCmdPageAppend, [&list] { InsertPage(list, kInsertAtEnd); }, belowLimit, true);
    Add(table, kCmdPageAddHere, [&list] { InsertPage(list, kInsertAtLastClick); }, belowLimit, true);
    // Registered without snapshot, because copying leaves the document as it is.
    Add(table, kCmdPageCopy, [&list] { OnCopyPage(list); }, belowLimit);
    Add(table, kCmdPageDelete, [&list] { DeletePage(list); }, morePages, true);
    // The same rules go to all three popups, whether or not a popup lists the command; deleting,
    // for example, is listed only in the Page popup. kCmdPagePasteBefore needs no rule, as none of
    // these menus contains it.
    for (PageListPopup popup : {PageListPopup::View, PageListPopup::Page, PageListPopup::Between}) {
        const MenuId menu = PageListMenuId(popup);
        table.SetMenuRule(menu, kCmdPagePaste, canPaste);
        for (int id : {kCmdPageAppend, kCmdPageAddHere, kCmdPageCopy}) table.SetMenuRule(menu, id, belowLimit);
        table.SetMenuRule(menu, kCmdPageDelete, morePages);
    }
    Add(
        table, kCmdPageMoveHere,
        [&list] {
            // Asked when the command runs, so it reflects the latest click. A negative gap leaves
            // the page where it is.
            const int gap = list.GapAtLastClick();
            if (gap >= 0) MovePage(list, gap);
        },
        {}, true);
    Add(table, kCmdPageCentreHere, [&list] { list.CentreHere(); });
    Add(table, kCmdPageNext, [&list] { list.NextPage(); });
    Add(table, kCmdPagePrevious, [&list] { list.PreviousPage(); });
    Add(table, kCmdPageFirst, [&list] { list.FirstPage(); });
    Add(table, kCmdPageLast, [&list] { list.LastPage(); });
    Add(table, kCmdPageListBackColor, [&list] { list.ChooseBackColor(); });
    Add(table, kCmdPageListFrameColor, [&list] { list.ChooseFrameColor(); });
    for (const TransitionCommand& t : kTransitionCommands) {
        const int value = t.value;
        Add(
            table, t.command, [&core, value] { SetSlideTransition(core, value); }, {}, false,
            [&core, value] {
                const DocumentHeader& h = core.Header();
                // The range test must come first, since the current page is the index into
                // SlideTransitions. The mark shows the current page's transition, so it changes
                // with the page.
                return h.CurrentPage >= 0 && h.CurrentPage < kMaxPages &&
                       h.SlideTransitions[static_cast<std::size_t>(h.CurrentPage)] == value;
            });
    }
}

// The lists are function statics, built on the first call and kept until the program ends, so the
// returned reference stays valid.
const std::vector<MenuEntry>& PageListMenuEntries(PageListPopup popup) {
    static const std::vector<MenuEntry> none;
    static const std::vector<MenuEntry> view = {
        MenuCommand(kCmdPagePaste, "貼り付け(&P)\tCtrl+V"),
        MenuSeparator(),
        MenuCommand(kCmdPageAppend, "新しいページを追加(&A)"),
        MenuSeparator(),
        MenuCommand(kCmdPageListBackColor, "背景色の変更(&B)"),
    };
    // Built by a lambda that runs once, because the transition entries are appended in a loop
    // after the fixed ones.
    static const std::vector<MenuEntry> page = [] {
        std::vector<MenuEntry> items = {
            MenuCommand(kCmdPageCopy, "コピー(&C)\tCtrl+C"),
            MenuCommand(kCmdPageDelete, "削除(&D)\tDelete"),
            MenuSeparator(),
            MenuCommand(kCmdPageCentreHere, "ここを中央に表示(&O)\tWClick"),
            MenuSeparator(),
            MenuHeading("【スライド表示パターン】"),
        };
        for (const TransitionCommand& t : kTransitionCommands) items.push_back(MenuCheck(t.command, t.text));
        return items;
    }();
    static const std::vector<MenuEntry> between = {
        MenuCommand(kCmdPageMoveHere, "現在のページをここへ移動(&N)"),
        MenuCommand(kCmdPagePaste, "貼り付け(&P)\tCtrl+V"),
        MenuSeparator(),
        MenuCommand(kCmdPageAddHere, "新しいページを追加(&A)"),
        MenuSeparator(),
        MenuCommand(kCmdPageListBackColor, "背景色の変更(&B)"),
        MenuCommand(kCmdPageListFrameColor, "選択枠線色の変更(&L)"),
    };
    switch (popup) {
        case PageListPopup::View: return view;
        case PageListPopup::Page: return page;
        case PageListPopup::Between: return between;
        // A value outside the three popups gets an empty menu instead of an invalid reference.
        default: return none;
    }
}

// The id follows from the enumerator's number, 1 giving 201 for example, so reordering
// PageListPopup changes the menu ids.
MenuId PageListMenuId(PageListPopup popup) { return 200 + static_cast<int>(popup); }

// The V key runs kCmdPagePasteBefore, which inserts before the current page, while the menus'
// paste entry runs kCmdPagePaste and goes by the last click. The two are separate commands
// although the menu text shows the same key.
const std::vector<PageListKey>& PageListKeys() {
    static const std::vector<PageListKey> keys = {
        {'C', true, kCmdPageCopy},          {PageListKey::kDelete, false, kCmdPageDelete},
        {'V', true, kCmdPagePasteBefore},   {'N', true, kCmdPageNext},
        {'P', true, kCmdPagePrevious},      {PageListKey::kHome, true, kCmdPageFirst},
        {PageListKey::kEnd, true, kCmdPageLast},
    };
    return keys;
}

}  // namespace tessaro::frame
