#pragma once
// The document file (".tqn"): a cabinet with one folder and one member, compressed with MSZIP,
// whose member is the document stream under the document's file name (CP932) at the time it
// was saved. Opening reads the member into memory whatever its name; saving writes a new
// cabinet next to the target and renames it over the target, so a failed save never damages
// or removes the previous file.
#include <functional>
#include <string>
#include <vector>

#include "app/DocumentData.h"
#include "platform/Cabinet.h"
#include "platform/Messages.h"

namespace tessaro {

// Progress of a long job, 0..100 (called a few times per open or save; the UI shows a bar).
using DocumentProgress = std::function<void(int percent)>;

// Ways into the file system that tests replace to make a step fail.
struct DocumentFileOptions {
    // Writes the cabinet to `path`; cabinet::Write when empty.
    std::function<CabinetStatus(const std::string& path, const std::vector<CabinetMember>& members)> WriteCabinet;
    DocumentProgress Progress;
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
//   member (path first); 30036 not a cabinet ("[File Copy]" first); 30013 a member too large;
//   and the stream's own refusals (DocumentStream.h).
OpenDocumentResult OpenDocumentFile(const std::string& path, DocumentData& doc, MessageOwner owner = nullptr,
                                    const DocumentFileOptions& options = {});

// Saves `doc` as the document file at `path` (UTF-8). With ("SYS", "MakeBackup", 1) at 1 an
// existing file is first copied to its backup file. False after a message:
//   30018 the stream could not be made or the new file not put in place (path first);
//   30047 the backup could not be made (nothing else is touched);
//   30035 the cabinet could not be written (information icon).
// On success the path is remembered in ("Last", "FilePath").
bool SaveDocumentFile(const std::string& path, const DocumentData& doc, MessageOwner owner = nullptr,
                      const DocumentFileOptions& options = {});

}  // namespace tessaro
