#pragma once
// The document file (".tqn"): a cabinet with one folder and one member, compressed with MSZIP,
// whose member is the document stream under the document's file name (CP932) at the time it
// was saved. Opening reads the member into memory whatever its name; saving writes a new
// cabinet next to the target and renames it over the target (WriteFileSafely), so a failed
// save never damages or removes the previous file.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/DocumentData.h"
#include "platform/Cabinet.h"
#include "platform/Messages.h"

namespace tessaro {

// Progress of a long job, 0..100, rising (called as the work advances, at most once per
// percent; the UI shows a bar).
using DocumentProgress = std::function<void(int percent)>;

// The largest document stream a document file can carry, and so the largest member an open
// accepts: the stream is the one member of the cabinet's one folder, and a folder holds at most
// 65,535 data blocks of 32 KiB (2,147,450,880 bytes). Saving cannot write more, so no file this
// program wrote is ever refused; a member declaring more is refused (30013) from the cabinet's
// directory, before anything is inflated. An open never holds the member: its blocks are
// inflated one at a time as the stream's reader reaches them and checks what they hold, so its
// memory is the cabinet file plus the parsed document (what the records declare), and a file
// that inflates to nonsense is refused at its first bad bytes, whatever size it claims.
inline constexpr std::uint64_t kMaxDocumentStreamBytes = cabinet::kMaxFolderBytes;

// Ways into the file system that tests replace to make a step fail.
struct DocumentFileOptions {
    // Writes the cabinet to `path`, the temporary file the save renames over the target once it
    // is complete; when empty the cabinet is built (cabinet::Build) and written there.
    std::function<CabinetStatus(const std::string& path, const std::vector<CabinetMember>& members)> WriteCabinet;
    DocumentProgress Progress;
    // The largest member an open accepts (tests lower it).
    std::uint64_t MaxStreamBytes = kMaxDocumentStreamBytes;
};

// The backup file of a document: the path up to the last dot of its file name, then "(back).TQN"
// ("/doc/plan.tqn" -> "/doc/plan(back).TQN"). Empty when the file name has no dot; a dot in a
// folder name never counts.
std::string BackupPathFor(const std::string& path);

// True when the last three characters of `path`, upper-cased, are "TQN".
bool HasDocumentExtension(const std::string& path);

struct OpenDocumentResult {
    bool ok = false;
    std::string ExtractedFileName;  // the member's name as stored (CP932), when the cabinet had one
};

// Opens the document file at `path` (UTF-8) into `doc`. On failure `doc` is untouched and the
// reason has been shown (error icon, owner `owner`), except for a path without the document
// extension, which is refused silently:
//   30077 file not found (path first); 30066 a folder; 30026 unreadable or a cabinet without a
//   member (path first); 30036 not a cabinet ("[File Copy]" first; decided from the file's
//   first bytes), a damaged directory or a data block found damaged as it is inflated; 30013 a
//   member larger than kMaxDocumentStreamBytes (path first); and the stream's own refusals
//   (DocumentStream.h).
OpenDocumentResult OpenDocumentFile(const std::string& path, DocumentData& doc, MessageOwner owner = nullptr,
                                    const DocumentFileOptions& options = {});

// The same for the bytes of a document file already in memory (`path` only names it in
// messages). The path checks of OpenDocumentFile do not apply.
OpenDocumentResult OpenDocumentBytes(std::span<const std::uint8_t> bytes, const std::string& path, DocumentData& doc,
                                     MessageOwner owner = nullptr, const DocumentFileOptions& options = {});

// Saves `doc` as the document file at `path` (UTF-8). A symbolic link is followed: the file it
// leads to is replaced and the link stays. With ("SYS", "MakeBackup", 1) at 1 an existing file
// is first copied to its backup file. False after a message:
//   30018 a target that is not a regular file, or a link that leads nowhere (path and the
//     reason first; checked before anything is written, so no backup is attempted), or the
//     stream could not be made (path first);
//   30035 (information icon) the file there may not be written by this user, or the cabinet
//     could not be made, written or put in its place (the file is unchanged; a backup made
//     before stays);
//   30047 the backup could not be made (nothing else is touched);
//   30950 the disk or the quota is full, making the backup or the new file (path first; the
//     file at `path` is unchanged).
// On success the path is remembered in ("Last", "FilePath").
bool SaveDocumentFile(const std::string& path, const DocumentData& doc, MessageOwner owner = nullptr,
                      const DocumentFileOptions& options = {});

}  // namespace tessaro
