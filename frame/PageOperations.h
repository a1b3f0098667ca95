#pragma once
// The operations that change the set or the order of pages: an empty page added at a place,
// the current page deleted with its contents, the current page moved to another place, and
// the slideshow transition of the current page.
//
// A page is only an index: every object and table carries the index of its page, and these
// operations renumber them so that each stays with its page. Each operation is one edit
// transaction (one undo step), except the transition, which takes no snapshot. The per-page
// slide times and transitions belong to the positions, not to the pages: no operation shifts
// them, so a page added at a position takes what that position holds.
//
// They keep 1 <= PageCount <= 100, 0 <= CurrentPage < PageCount, and every page index of an
// object or table below PageCount.
#include <cstdint>

#include "app/DocumentData.h"

namespace tessaro {
class EditorCore;
}

namespace tessaro::frame {

class PageListController;

// Where InsertPage puts the new page.
enum PageInsertKind : int {
    kInsertBeforeCurrent = 0,  // at CurrentPage
    kInsertAfterCurrent = 1,   // at CurrentPage + 1
    kInsertAtLastClick = 5,    // at the gap under the last right click; at the end without one
    kInsertAtEnd = 9,          // at PageCount
};

// Adds an empty page and makes it current. False (nothing done, nothing said) at 100 pages, or
// while the in-place editor holds text that cannot be stored.
bool InsertPage(PageListController& list, int kind);
// A click on add-page marker n (0 .. PageCount): an empty current page at index n.
bool AddPageAtMarker(PageListController& list, int n);
// Deletes the current page with its objects and tables (after the user's Yes to 30061 when it
// holds any), empties the page clipboard, and makes the following page current (the one
// before when the last page went). Nothing for a document of one page. True when deleted.
bool DeletePage(PageListController& list);
// Moves the current page to gap n (0 .. PageCount); nothing, and no undo step, when n is the
// gap just before or just after it. True when it moved.
bool MovePage(PageListController& list, int n);

// The transition values of commands 647 to 654 (the meaning of each is the slideshow's).
inline constexpr int kTransitionCommandCount = 8;
struct TransitionCommand {
    int command;
    int value;
    const char* text;
};
extern const TransitionCommand kTransitionCommands[kTransitionCommandCount];
// Stores the transition of the current page and marks the document modified (no snapshot).
void SetSlideTransition(EditorCore& core, int value);

// ---- renumbering (records only) -----------------------------------------------------------

// Every object and table on page `from` or later moves one page on.
void ShiftPagesFrom(DocumentData& doc, int from);
// The page indices after page b moved to index a (the others close up or make room).
void MovePageIndices(DocumentData& doc, int b, int a);

}  // namespace tessaro::frame
