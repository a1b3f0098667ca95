#include "app/DocumentFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/DocumentStream.h"
#include "platform/InputFile.h"
#include "platform/Profile.h"
#include "platform/SafeFile.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

constexpr int kMsgSizeTooLarge = 30013;
constexpr int kMsgSaveFailed = 30018;
constexpr int kMsgOpenFailed = 30026;
constexpr int kMsgNoWriteAccess = 30035;
constexpr int kMsgExtractFailed = 30036;
constexpr int kMsgBackupFailed = 30047;
constexpr int kMsgFolder = 30066;
constexpr int kMsgNotFound = 30077;

void Report(const DocumentFileOptions& options, int percent) {
    if (options.Progress) options.Progress(percent);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Progress of an open: the blocks are inflated as the stream's reading reaches them, so the
// cabinet's bytes consumed tell how far it has come (up to 99 %); 100 % when it is over. Each
// percent is reported once.
class OpenProgress {
public:
    explicit OpenProgress(const DocumentFileOptions& options) : options_(options) {}
    void Report(int percent) {
        if (!options_.Progress || percent <= shown_) return;
        shown_ = percent;
        options_.Progress(percent);
    }
    CabinetProgress ForExtraction() {
        if (!options_.Progress) return {};
        return [this](std::uint64_t done, std::uint64_t total) {
            if (total > 0) Report(static_cast<int>(std::min<std::uint64_t>(done, total) * 99 / total));
        };
    }

private:
    const DocumentFileOptions& options_;
    int shown_ = -1;
};

// Shows why the cabinet could not be read; false when there is nothing to read.
bool ReportCabinetStatus(CabinetStatus status, const std::string& path, MessageOwner owner) {
    switch (status) {
        case CabinetStatus::Ok:
            return true;
        case CabinetStatus::TooLarge:
            ShowMessage(kMsgSizeTooLarge, owner, path + "\n", MB_ICONERROR);
            return false;
        case CabinetStatus::NotCabinet:
            ShowMessage(kMsgExtractFailed, owner, "[File Copy]\n", MB_ICONERROR);
            return false;
        case CabinetStatus::CannotOpen:
        case CabinetStatus::NoMember:
        case CabinetStatus::WriteFailed:
            break;
    }
    ShowMessage(kMsgOpenFailed, owner, path + "\n", MB_ICONERROR);
    return false;
}

// The document stream as the cabinet's member delivers it, block by block.
class MemberSource final : public StreamSource {
public:
    explicit MemberSource(CabinetMemberStream& member) : member_(member) {}
    std::uint64_t Remaining() const override { return member_.Remaining(); }
    bool Read(std::uint8_t* out, std::size_t n) override { return member_.Read(out, n); }
    bool Broken() const override { return member_.Damaged(); }

private:
    CabinetMemberStream& member_;
};

// The stream of an opened cabinet: its first member, whatever it is called (a renamed file
// keeps the name it was saved under), read and checked as it is inflated.
OpenDocumentResult ReadDocumentMember(CabinetMemberStream& member, CabinetStatus opened, const std::string& path,
                                      DocumentData& doc, MessageOwner owner, OpenProgress& progress) {
    OpenDocumentResult result;
    if (!ReportCabinetStatus(opened, path, owner)) return result;
    result.ExtractedFileName = member.Name();
    MemberSource source(member);
    result.ok = ReadDocumentData(source, doc, owner);
    // A data block that turned out damaged on the way is the cabinet's fault, not the stream's.
    if (!result.ok && member.Damaged()) ShowMessage(kMsgExtractFailed, owner, "[File Copy]\n", MB_ICONERROR);
    progress.Report(100);
    return result;
}

}  // namespace

std::string BackupPathFor(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(0, dot) + "(back).TQN";
}

bool HasDocumentExtension(const std::string& path) {
    if (path.size() < 3) return false;
    std::string tail = path.substr(path.size() - 3);
    for (char& c : tail) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == "TQN";
}

OpenDocumentResult OpenDocumentFile(const std::string& path, DocumentData& doc, MessageOwner owner,
                                    const DocumentFileOptions& options) {
    OpenDocumentResult result;
    if (!HasDocumentExtension(path)) return result;

    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        ShowMessage(kMsgNotFound, owner, path + "\n", MB_ICONERROR);
        return result;
    }
    if (S_ISDIR(st.st_mode)) {
        ShowMessage(kMsgFolder, owner, {}, MB_ICONERROR);
        return result;
    }
    OpenProgress progress(options);
    progress.Report(0);
    // The member is read in memory only: its name never becomes a path.
    CabinetMemberStream member;
    const CabinetStatus opened = member.Open(path, options.MaxStreamBytes, progress.ForExtraction());
    return ReadDocumentMember(member, opened, path, doc, owner, progress);
}

OpenDocumentResult OpenDocumentBytes(std::span<const std::uint8_t> bytes, const std::string& path, DocumentData& doc,
                                     MessageOwner owner, const DocumentFileOptions& options) {
    OpenProgress progress(options);
    progress.Report(0);
    CabinetMemberStream member;
    const CabinetStatus opened = member.OpenBytes(bytes, options.MaxStreamBytes, progress.ForExtraction());
    return ReadDocumentMember(member, opened, path, doc, owner, progress);
}

bool SaveDocumentFile(const std::string& path, const DocumentData& doc, MessageOwner owner,
                      const DocumentFileOptions& options) {
    // Checked before anything is written: a FIFO, a device or a folder behind the name (or a
    // link that leads nowhere) is never replaced by a document, and no backup is attempted.
    const SaveTarget target = ExamineSaveTarget(path);
    if (target.status != SaveTargetStatus::Ok) {
        ShowMessage(kMsgSaveFailed, owner, path + "\n" + RefusedTargetReason(target.status) + "\n", MB_ICONERROR);
        return false;
    }
    Report(options, 0);

    CabinetMember member;
    member.name = sjis::FromUtf8Lossy(FileNameOf(path));
    if (!WriteDocumentData(doc, member.data)) {
        ShowMessage(kMsgSaveFailed, owner, path + "\n", MB_ICONERROR);
        return false;
    }
    Report(options, 30);

    if (target.exists && AppProfile().GetInt("SYS", "MakeBackup", 1) == 1) {
        const std::string backup = BackupPathFor(target.path);
        std::vector<std::uint8_t> previous;
        const bool read = !backup.empty() && ReadInputFile(target.path, previous,
                                                           std::numeric_limits<std::size_t>::max()) == InputFileStatus::Ok;
        const SafeWriteStatus copied = read ? WriteFileSafely(backup, previous) : SafeWriteStatus::WriteFailed;
        if (copied == SafeWriteStatus::DiskFull) {
            ShowMessage(kMsgDiskFull, owner, path + "\n", MB_ICONERROR);
            return false;
        }
        if (copied != SafeWriteStatus::Ok) {
            ShowMessage(kMsgBackupFailed, owner, {}, MB_ICONERROR);
            return false;
        }
    }
    Report(options, 40);

    // A file this user may not write (read-only, or marked unchangeable) is not replaced behind
    // its back by the new cabinet: the save fails as writing into it would fail.
    if (target.exists && ::access(target.path.c_str(), W_OK) != 0) {
        ShowMessage(kMsgNoWriteAccess, owner, {}, MB_ICONINFORMATION);
        return false;
    }

    // The new cabinet is written beside the target and only then renamed over it; the old file
    // stays whole until the new one is complete.
    std::vector<CabinetMember> members;
    members.push_back(std::move(member));
    const SafeWriteStatus written = WriteFileSafely(target.path, [&](int fd, const std::string& temp) {
        if (options.WriteCabinet) return options.WriteCabinet(temp, members) == CabinetStatus::Ok;
        std::vector<std::uint8_t> cab;
        return cabinet::Build(members, cab) == CabinetStatus::Ok && WriteAllToFd(fd, cab.data(), cab.size());
    });
    switch (written) {
        case SafeWriteStatus::Ok:
            break;
        case SafeWriteStatus::CannotCreate:
        case SafeWriteStatus::WriteFailed:
        case SafeWriteStatus::CannotReplace:
            // The cabinet could not be written where the document goes.
            ShowMessage(kMsgNoWriteAccess, owner, {}, MB_ICONINFORMATION);
            return false;
        case SafeWriteStatus::NotRegularFile:
            ShowMessage(kMsgSaveFailed, owner, path + "\n" + RefusedTargetReason(SaveTargetStatus::NotRegularFile) + "\n",
                        MB_ICONERROR);
            return false;
        case SafeWriteStatus::DanglingLink:
            ShowMessage(kMsgSaveFailed, owner, path + "\n" + RefusedTargetReason(SaveTargetStatus::DanglingLink) + "\n",
                        MB_ICONERROR);
            return false;
        case SafeWriteStatus::DiskFull:
            // Not a matter of rights, whatever 30035 would suggest.
            ShowMessage(kMsgDiskFull, owner, path + "\n", MB_ICONERROR);
            return false;
    }
    Report(options, 90);

    AppProfile().WriteString("Last", "FilePath", path);
    Report(options, 100);
    return true;
}

}  // namespace tessaro
