#pragma once
// Copy and paste of whole pages through the page clipboard file: the objects, tables,
// pictures, texts and links of the current page written to "Copy.tmp" in the persistent
// per-user folder (CZ90417App::PageClipboardPath), and pasted back as a new page at a chosen
// place - in this editor or in another one the same user runs.
//
// The file is the page section of the document stream (app/DocumentStream.h): it is written
// whole to a temporary file that is renamed over the old one, readable by its owner only
// (0600), and read with every check the document reader makes; a damaged or hostile file is
// refused with a message and changes nothing. A copied empty page is a file with no records.
//
// A paste is one undo step. The pasted objects get new ids above every id of the document, in
// their order on the copied page; an arc end or an internal link ("link:<id>") naming an object
// of the copied page names its copy, one naming anything else is detached, since that id means
// nothing (or something else) in the document the page lands in.
#include <cstdint>
#include <string>

#include "app/DocumentStream.h"

namespace tessaro::frame {

class PageListController;

// Messages of the page clipboard.
inline constexpr int kMsgFileOpenFailed = 30026;
inline constexpr int kMsgCopyFailed = 30063;
inline constexpr int kMsgFileReadFailed = 30045;

// Copies the current page. 0 on success (an empty page too), else the message to show: 30026
// when the file cannot be written where it belongs, 30063 when the page cannot be encoded.
// Takes no undo snapshot: the document does not change.
int CopyPageToFile(PageListController& list);
// Command 346: the copy, and its message (stop icon, owner the page list) when it fails.
void OnCopyPage(PageListController& list);

// Whether a paste is possible: below 100 pages, and an empty page was copied here or the file
// exists.
bool CanPastePage(PageListController& list);
// Adds a new page at `index` (0 .. PageCount), current, filled from the page clipboard. False
// with nothing changed when there are 100 pages, the file cannot be read or is no regular file
// (30026), it is not one page section and nothing else - damaged, or some other program's
// file - (30045 with the reason first), or its records do not fit (30043 with the counts
// first).
bool PastePageFromFile(PageListController& list, int index);
// Command 341: at the gap under the last right click, or at the end.
void OnPastePage(PageListController& list);
// Command 353 (Ctrl+V in the page list): before the current page, when a paste is possible.
void OnPastePageKey(PageListController& list);

// Empties the canvas's internal clipboards and the page clipboard (the file goes; a failure to
// remove it is ignored).
void ClearPageClipboard(PageListController& list);

// Gives the records of a pasted page ids from `firstId` on in their order, and points the arc
// ends and internal links that named a record of the page at its copy; the others are
// detached (an arc end comes free, a link is removed). Ids of the original records that repeat
// name the first record that carried them.
void RemapPastedIds(std::vector<ObjectRecord>& records, std::int32_t firstId);

}  // namespace tessaro::frame
