/*
 * Copies the current page into a private file and pastes it back as a new page. Copying encodes
 * the page into a byte buffer and writes that out; pasting reads the file, checks it, gives the
 * records new ids and only then changes the document, inside one EditTransaction. Two things tell
 * whether there is something to paste: the file, and list.EmptyPageCopied, which stands in for the
 * file when an empty page was copied. The file comes first when both exist, so the copy code has
 * to remove an outdated one.
 */
#include "frame/PageClipboard.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <span>
#include <unordered_map>

#include "app/CZ90417App.h"
#include "app/PageSectionExtent.h"
#include "frame/PageListController.h"
#include "frame/PageOperations.h"
#include "platform/ByteOrder.h"
#include "platform/InputFile.h"
#include "platform/SafeFile.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro::frame {
namespace {

// The file holds one page of a document; pictures make it large, never this large.
constexpr std::size_t kMaxPageClipboardBytes = std::size_t{1} << 30;
constexpr unsigned kPrivateFileMode = 0600;

// Written whole or not at all; a new file is readable by its owner only (the folder is private
// too).
bool WritePrivateFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    SafeWriteOptions options;
    options.newFileMode = kPrivateFileMode;
    return WriteFileSafely(path, std::span<const std::uint8_t>(bytes), options) == SafeWriteStatus::Ok;
}
constexpr std::string_view kLinkPrefix = "link:";

// stat follows symbolic links, so a link to a regular file counts as existing here, while the
// paste asks for links to be refused when it reads.
bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A clipboard file that is not a page section (a stray "Copy.tmp" of another program, a
// damaged copy): counts no page can hold, or bytes after the section. The place is the reason.
const char* NotAPageSection(std::span<const std::uint8_t> bytes) {
    // The section starts with two big-endian 32-bit counts, objects at offset 0 and tables at
    // offset 4. They are compared unsigned, so FF FF FF FF is 4294967295 and too large, not -1. A
    // buffer too short for a count passes here and is left to ReadPageSection.
    if (bytes.size() >= 4 && LoadBe32(bytes.data()) > static_cast<std::uint32_t>(kMaxObjects)) return "ObjectCount";
    if (bytes.size() >= 8 && LoadBe32(bytes.data() + 4) > static_cast<std::uint32_t>(kMaxTables)) return "TableCount";
    return nullptr;
}

void RemoveQuietly(const std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());  // a file that cannot go is left; nothing depends on it
}

// Without a host the messages get a null owner.
MessageOwner ListOwner(PageListController& list) { return list.Host() ? list.Host()->ListOwner() : nullptr; }
MessageOwner MainOwner(PageListController& list) { return list.Host() ? list.Host()->MainOwner() : nullptr; }

// The id an internal link names: the number after "link:", read as the program always read it
// (leading blanks and a sign allowed, digits up to the first other character, 0 for none).
std::int64_t LinkedId(const std::string& link) {
    // The caller must have checked the prefix, since substr throws on a shorter string. A number
    // too long for 64 bits saturates in strtoll and is then rejected by the range test in copyOf.
    const std::string rest = link.substr(kLinkPrefix.size());
    return std::strtoll(rest.c_str(), nullptr, 10);
}

}  // namespace

// Works in two passes, because an arc or a link may name a record that comes later: first all ids
// are replaced and noted, then the references are looked up. Ids 5, 9, 5 with firstId 100 become
// 100, 101, 102, and a reference to 5 becomes 100.
void RemapPastedIds(std::vector<ObjectRecord>& records, std::int32_t firstId) {
    std::unordered_map<std::int32_t, std::int32_t> copies;
    copies.reserve(records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        // Added in 64 bits so that a high firstId cannot overflow before the clamp.
        const std::int32_t id = ClampToInt(static_cast<std::int64_t>(firstId) + static_cast<std::int64_t>(k));
        // emplace leaves an existing entry alone, which is what makes a repeated id name its first
        // record.
        copies.emplace(records[k].ObjectId, id);
        records[k].ObjectId = id;
    }
    const auto copyOf = [&copies](std::int64_t id) -> std::int32_t {
        // Tested before narrowing: 4294967301 would otherwise wrap to 5 and hit an unrelated
        // record.
        if (id < INT32_MIN || id > INT32_MAX) return -1;
        const auto it = copies.find(static_cast<std::int32_t>(id));
        return it == copies.end() ? -1 : it->second;
    };
    for (ObjectRecord& r : records) {
        if (r.IsArc()) {
            // An end that was already free keeps its connection value; only an end that loses its
            // object here is set to -2.
            if (r.StartObjectId != -1) {
                r.StartObjectId = copyOf(r.StartObjectId);
                if (r.StartObjectId == -1) r.StartConnection = -2;
            }
            if (r.EndObjectId != -1) {
                r.EndObjectId = copyOf(r.EndObjectId);
                if (r.EndObjectId == -1) r.EndConnection = -2;
            }
        }
        // Links with another beginning, such as web addresses, stay as they are. "link:5" becomes
        // "link:100" when 5 was copied to 100. A link without digits reads as id 0 and is cleared
        // unless the page holds a record with that id.
        if (r.Link.compare(0, kLinkPrefix.size(), kLinkPrefix) == 0) {
            const std::int32_t target = copyOf(LinkedId(r.Link));
            if (target == -1)
                r.Link.clear();
            else
                r.Link = std::string(kLinkPrefix) + std::to_string(target);
        }
    }
}

// The flag and the file go together, because CanPastePage accepts either one.
void ClearPageClipboard(PageListController& list) {
    list.Core().ObjectClipboard.clear();
    list.Core().TableClipboard.clear();
    list.EmptyPageCopied = false;
    RemoveQuietly(list.Core().App().PageClipboardPath);
}

int CopyPageToFile(PageListController& list) {
    EditorCore& core = list.Core();
    const DocumentData& doc = core.Document();
    const int page = doc.DocumentHeader.CurrentPage;
    const std::string& path = core.App().PageClipboardPath;
    bool holdsSomething = false;
    for (int i = 0; i < doc.ObjectsInUse() && !holdsSomething; ++i)
        holdsSomething = doc.ObjectArray[static_cast<std::size_t>(i)].Page == page;
    for (int t = 0; t < doc.TablesInUse() && !holdsSomething; ++t)
        holdsSomething = doc.TableArray[static_cast<std::size_t>(t)].Page == page;

    std::vector<std::uint8_t> bytes;
    VectorStreamSink sink(bytes);
    if (!holdsSomething) {
        // An empty page is remembered here and written as a file without records, so that
        // another editor pastes an empty page too. Should the file fail, the one before must
        // not be pasted in its place.
        list.EmptyPageCopied = true;
        // The steps short-circuit, so nothing is written unless the page was encoded. Removing the
        // old file matters because the paste prefers a file to the flag.
        if (path.empty() || !WritePageSection(doc, page, sink) ||
            !WritePrivateFile(path, bytes))
            RemoveQuietly(path);
        // Success even if the file failed: the flag is enough to paste in this editor.
        return 0;
    }
    // Cleared before encoding and writing, so that a copy that fails leaves nothing to paste
    // instead of the page copied earlier.
    ClearPageClipboard(list);
    if (path.empty()) return kMsgFileOpenFailed;
    if (!WritePageSection(doc, page, sink)) return kMsgCopyFailed;
    if (!WritePrivateFile(path, bytes))
        return kMsgFileOpenFailed;
    if (list.Host()) list.Host()->ShowWaitCursor(kCopyWaitMilliseconds);
    return 0;
}

void OnCopyPage(PageListController& list) {
    const int message = CopyPageToFile(list);
    if (message != 0) ShowMessage(message, ListOwner(list), {}, MB_ICONERROR);
}

// Looks only at the page count, the flag and the file's existence; the contents are checked when
// pasting, which can still fail with a message.
bool CanPastePage(PageListController& list) {
    const CZ90417App& app = list.Core().App();
    return list.Core().Header().PageCount < kMaxPages && (list.EmptyPageCopied || FileExists(app.PageClipboardPath));
}

bool PastePageFromFile(PageListController& list, int index) {
    EditorCore& core = list.Core();
    DocumentData& doc = core.Document();
    DocumentHeader& h = doc.DocumentHeader;
    // index equal to PageCount is allowed and appends the page.
    if (h.PageCount >= kMaxPages || index < 0 || index > h.PageCount) return false;

    // Everything is read and checked before the document changes.
    PageSection section;
    const std::string& path = core.App().PageClipboardPath;
    if (FileExists(path)) {
        std::vector<std::uint8_t> bytes;
        if (ReadInputFile(path, bytes, kMaxPageClipboardBytes, LinkPolicy::Refuse) != InputFileStatus::Ok) {
            ShowMessage(kMsgFileOpenFailed, ListOwner(list), {}, MB_ICONERROR);
            return false;
        }
        if (const char* bad = NotAPageSection(bytes)) {
            ShowMessage(kMsgFileReadFailed, MainOwner(list), std::string("[") + bad + "]\n", MB_ICONERROR);
            return false;
        }
        // The loops that store the records below do not test their slots against the array size.
        // They rely on this call, which is given the counts already in use.
        if (!ReadPageSection(bytes, section, PageSectionRoom{doc.ObjectsInUse(), doc.TablesInUse()}, MainOwner(list)))
            return false;
        // The section must fill the file exactly; a readable section with further bytes behind it
        // is refused.
        if (PageSectionExtent(bytes) != bytes.size()) {
            ShowMessage(kMsgFileReadFailed, MainOwner(list), "[FileSize]\n", MB_ICONERROR);
            return false;
        }
    } else if (!list.EmptyPageCopied) {
        ShowMessage(kMsgFileOpenFailed, ListOwner(list), {}, MB_ICONERROR);
        return false;
    }
    // The last step that can refuse. It follows the file checks, so a bad file does not end the
    // user's editing.
    if (!list.EndEditingForPageChange()) return false;
    RemapPastedIds(section.objects, doc.NextObjectId());

    EditTransaction tx(core);
    tx.SetChange(kChangeObjects | kChangePages | kChangeView);
    tx.SetOrigin(&list);
    ++h.PageCount;
    h.CurrentPage = index;
    // Makes room at index while the pasted records are still outside the arrays; later it would
    // meet records that already carry this page number.
    ShiftPagesFrom(doc, index);
    ObjectWorkArray& work = core.Work();
    const int firstObject = doc.ObjectsInUse();
    for (std::size_t k = 0; k < section.objects.size(); ++k) {
        const auto slot = static_cast<std::size_t>(firstObject) + k;
        ObjectRecord& r = section.objects[k];
        r.Page = index;
        doc.ObjectArray[slot] = std::move(r);
        // The work entries run parallel to the records, so a reused slot must not keep the state
        // of an earlier object. The work array may be shorter, hence the test.
        if (slot < work.size()) work[slot] = ObjectWork{};
    }
    // With 40 objects in use, 3 pasted ones take slots 40 to 42 and the count becomes 43.
    h.ObjectCount = firstObject + static_cast<int>(section.objects.size());
    TableWorkArray& tableWork = core.Canvas().Renderer().TableWorks();
    const int firstTable = doc.TablesInUse();
    for (std::size_t k = 0; k < section.tables.size(); ++k) {
        const auto slot = static_cast<std::size_t>(firstTable) + k;
        section.tables[k].Page = index;
        doc.TableArray[slot] = std::move(section.tables[k]);
        if (slot < tableWork.size()) tableWork[slot] = TableWork{};
    }
    h.TableCount = firstTable + static_cast<int>(section.tables.size());
    // Comes after the page count, current page and record counts are final, and before the commit
    // closes the undo step.
    list.RecalcThumbnailLayout();
    list.ShowCurrentPage();
    tx.Commit();
    return true;
}

void OnPastePage(PageListController& list) {
    list.EraseInsertionMarker();
    // A negative gap means that the last click names no place between pages, so the page goes to
    // the end.
    const int gap = list.GapAtLastClick();
    PastePageFromFile(list, gap >= 0 ? gap : list.Core().Header().PageCount);
}

void OnPastePageKey(PageListController& list) {
    if (!CanPastePage(list)) return;
    // The new page takes the current page's number, and the page that had it comes right after.
    PastePageFromFile(list, list.Core().Header().CurrentPage);
}

}  // namespace tessaro::frame
