/*
 * Adds, deletes and moves pages by renumbering the page index that objects and tables carry, and
 * stores a page's transition. The page operations share one path: check the limits, end in-place
 * editing, open an EditTransaction, change header and records, refresh the page list, commit.
 * Every refusal returns before the transaction opens, so it leaves no undo step. InsertPage and
 * AddPageAtMarker differ in how they choose the index and meet in InsertPageAt.
 */
#include "frame/PageOperations.h"

#include <algorithm>
#include <unordered_set>

#include "app/CZ90417App.h"
#include "frame/PageClipboard.h"
#include "frame/PageListController.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/TableEditing.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/Selection.h"

namespace tessaro::frame {
namespace {

constexpr int kMsgDeletePage = 30061;

// Adds an empty page at `index` as one undo step and makes it current.
bool InsertPageAt(PageListController& list, int index) {
    EditorCore& core = list.Core();
    DocumentHeader& h = core.Header();
    if (h.PageCount >= kMaxPages || index < 0 || index > h.PageCount) return false;
    if (!list.EndEditingForPageChange()) return false;
    EditTransaction tx(core);
    tx.SetChange(kChangePages | kChangeView);
    tx.SetOrigin(&list);
    ++h.PageCount;
    h.CurrentPage = index;
    // Records at `index` and later move on by one, which leaves the new page empty. When `index`
    // is the old count, nothing lies there and the page is simply appended.
    ShiftPagesFrom(core.Document(), index);
    list.RecalcThumbnailLayout();
    list.RedrawNow();
    list.ShowCurrentPage();
    tx.Commit();
    return true;
}

// Removes the objects and tables of `page`; the records after them close up, their work
// entries with them. Arc ends attached to a removed object come free where they are.
void RemovePageContent(EditorCore& core, int page) {
    const DocumentData& doc = core.Document();
    RemoveTables(core, [&doc, page](int t) { return doc.TableArray[static_cast<std::size_t>(t)].Page == page; });
    RemoveObjects(core, [&doc, page](int i) { return doc.ObjectArray[static_cast<std::size_t>(i)].Page == page; });
}

}  // namespace

// The rows follow the mnemonic digits 1 to 8, not the command ids: 654 stands before 650. A lookup
// therefore has to compare `command` and cannot use its distance from 647 as the row.
const TransitionCommand kTransitionCommands[kTransitionCommandCount] = {
    {647, 0, "ダイレクト(&1)"},
    {648, 1, "フェードイン・アウト(&2)"},
    {649, 2, "クロス・フェード(&3)"},
    {654, 20, "インターレス(&4)"},
    {650, 10, "ワイプ(上から)(&5)"},
    {651, 11, "ワイプ(下から)(&6)"},
    {652, 12, "ワイプ(左から)(&7)"},
    {653, 13, "ワイプ(右から)(&8)"},
};

void ShiftPagesFrom(DocumentData& doc, int from) {
    for (int i = 0; i < doc.ObjectsInUse(); ++i) {
        ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        if (r.Page >= from) ++r.Page;
    }
    for (int t = 0; t < doc.TablesInUse(); ++t) {
        TableRecord& r = doc.TableArray[static_cast<std::size_t>(t)];
        if (r.Page >= from) ++r.Page;
    }
}

// Both arguments are final indices, not gaps. With b = 1 and a = 3, page 1 becomes 3, 2 becomes 1,
// 3 becomes 2, and 0 and 4 stay.
void MovePageIndices(DocumentData& doc, int b, int a) {
    const auto moved = [b, a](std::int32_t p) -> std::int32_t {
        if (p == b) return a;
        if (a <= p && p < b) return p + 1;  // the page went left: these make room
        if (b < p && p <= a) return p - 1;  // it went right: these close up
        return p;
    };
    for (int i = 0; i < doc.ObjectsInUse(); ++i) {
        ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
        r.Page = moved(r.Page);
    }
    for (int t = 0; t < doc.TablesInUse(); ++t) {
        TableRecord& r = doc.TableArray[static_cast<std::size_t>(t)];
        r.Page = moved(r.Page);
    }
}

bool InsertPage(PageListController& list, int kind) {
    const DocumentHeader& h = list.Core().Header();
    if (h.PageCount >= kMaxPages) return false;
    // The end is the default, so kInsertAtEnd and an unknown kind need no case of their own.
    int index = h.PageCount;
    switch (kind) {
        case kInsertBeforeCurrent: index = h.CurrentPage; break;
        case kInsertAfterCurrent: index = h.CurrentPage + 1; break;
        case kInsertAtLastClick: {
            const int gap = list.GapAtLastClick();
            index = gap >= 0 ? gap : h.PageCount;
            break;
        }
        default: break;
    }
    return InsertPageAt(list, index);
}

bool AddPageAtMarker(PageListController& list, int n) {
    const DocumentHeader& h = list.Core().Header();
    if (h.PageCount >= kMaxPages || n < 0 || n > h.PageCount) return false;
    return InsertPageAt(list, n);
}

bool DeletePage(PageListController& list) {
    EditorCore& core = list.Core();
    DocumentData& doc = core.Document();
    DocumentHeader& h = doc.DocumentHeader;
    // At least one page has to remain: the step back of CurrentPage further down relies on this to
    // stay at 0 or above.
    if (h.PageCount <= 1) return false;
    const int page = h.CurrentPage;
    bool holdsSomething = false;
    for (int i = 0; i < doc.ObjectsInUse() && !holdsSomething; ++i)
        holdsSomething = doc.ObjectArray[static_cast<std::size_t>(i)].Page == page;
    for (int t = 0; t < doc.TablesInUse() && !holdsSomething; ++t)
        holdsSomething = doc.TableArray[static_cast<std::size_t>(t)].Page == page;
    PageListHost* host = list.Host();
    if (holdsSomething) {
        core.Interaction().Cancel();
        if (ShowMessage(kMsgDeletePage, host ? host->ListOwner() : nullptr, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    if (!list.EndEditingForPageChange()) return false;
    // Comes after both refusals, so a delete that does not happen leaves the page clipboard alone.
    ClearPageClipboard(list);

    // Also an empty page goes as an undo step of its own.
    EditTransaction tx(core);
    tx.SetChange(kChangeObjects | kChangePages | kChangeView | kChangeSelection);
    tx.SetOrigin(&list);
    // Has to run before the renumbering: afterwards the next page's records would carry `page` too
    // and be removed with it.
    RemovePageContent(core, page);
    --h.PageCount;
    // PageCount is already one lower, so equality means the last page went: of 3 pages, deleting 2
    // makes 1 current. Deleting 0 turns 1 and 2 into 0 and 1, and CurrentPage 0 now names the
    // following page.
    if (page == h.PageCount) {
        --h.CurrentPage;
    } else {
        for (int i = 0; i < doc.ObjectsInUse(); ++i) {
            ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
            if (r.Page > page) --r.Page;
        }
        for (int t = 0; t < doc.TablesInUse(); ++t) {
            TableRecord& r = doc.TableArray[static_cast<std::size_t>(t)];
            if (r.Page > page) --r.Page;
        }
    }
    list.RecalcThumbnailLayout();
    list.ShowCurrentPage();
    tx.Commit();
    if (host) host->FocusList();
    return true;
}

bool MovePage(PageListController& list, int n) {
    EditorCore& core = list.Core();
    DocumentHeader& h = core.Header();
    const int b = h.CurrentPage;
    if (n == b || n == b + 1 || n < 0 || n > h.PageCount) return false;
    if (!list.EndEditingForPageChange()) return false;
    EditTransaction tx(core);
    tx.SetChange(kChangeObjects | kChangePages | kChangeView);
    tx.SetOrigin(&list);
    // Gaps are counted with the moving page still in place: when page 1 moves right to gap 4,
    // taking it out closes one place and it lands at index 3.
    const int a = n > b ? n - 1 : n;
    MovePageIndices(core.Document(), b, a);
    h.CurrentPage = a;
    list.RecalcThumbnailLayout();
    list.RedrawNow();
    tx.Commit();
    return true;
}

void SetSlideTransition(EditorCore& core, int value) {
    DocumentHeader& h = core.Header();
    // CurrentPage is used as an array index below, so its range is checked first.
    if (h.CurrentPage < 0 || h.CurrentPage >= kMaxPages) return;
    // Nothing drawn shows a transition: the listeners have nothing to refresh.
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    tx.SetChange(0);
    h.SlideTransitions[static_cast<std::size_t>(h.CurrentPage)] = static_cast<std::uint16_t>(value);
    tx.Commit();
}

}  // namespace tessaro::frame
