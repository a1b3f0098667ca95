#include "app/DocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/DocumentStream.h"
#include "platform/Profile.h"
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

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A new, empty file with a unique name in `folder` (O_EXCL, so nothing already there is
// followed or overwritten). Returns the open descriptor, or -1.
int MakeSiblingTemp(const std::string& folder, std::string& name_out) {
    std::string pattern = folder + "/.tessaro-save-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkostemp(buffer.data(), O_CLOEXEC);
    if (fd >= 0) name_out.assign(buffer.data());
    return fd;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.clear();
    out.reserve(static_cast<std::size_t>(st.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

// The permissions a replaced file keeps; a new file gets what the umask allows.
mode_t ModeFor(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes `bytes` as the file `target` through a sibling temporary file that is flushed to disk
// and renamed over it: either the new content is in place or the old file is untouched.
bool ReplaceFileAtomically(const std::string& target, const std::vector<std::uint8_t>& bytes) {
    std::string temp;
    const int fd = MakeSiblingTemp(FolderOf(target), temp);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, ModeFor(target)) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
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
    Report(options, 0);

    // The member goes into memory only: its name never becomes a path.
    CabinetReadResult cabinet = cabinet::Read(path);
    switch (cabinet.status) {
        case CabinetStatus::Ok:
            break;
        case CabinetStatus::TooLarge:
            ShowMessage(kMsgSizeTooLarge, owner, path + "\n", MB_ICONERROR);
            return result;
        case CabinetStatus::NotCabinet:
            ShowMessage(kMsgExtractFailed, owner, "[File Copy]\n", MB_ICONERROR);
            return result;
        case CabinetStatus::CannotOpen:
        case CabinetStatus::NoMember:
        case CabinetStatus::WriteFailed:
            ShowMessage(kMsgOpenFailed, owner, path + "\n", MB_ICONERROR);
            return result;
    }
    if (cabinet.members.empty()) {
        ShowMessage(kMsgOpenFailed, owner, path + "\n", MB_ICONERROR);
        return result;
    }
    Report(options, 50);

    // A document file holds one member; whatever it is called (a renamed file keeps the name it
    // was saved under), the first member is the stream.
    CabinetMember& member = cabinet.members.front();
    result.ExtractedFileName = member.name;
    result.ok = ReadDocumentData(member.data, doc, owner);
    Report(options, 100);
    return result;
}

bool SaveDocumentFile(const std::string& path, const DocumentData& doc, MessageOwner owner,
                      const DocumentFileOptions& options) {
    // Work on the file a symbolic link points to, so that saving keeps the link.
    std::string target = path;
    {
        struct stat lst {};
        if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
            char* resolved = ::realpath(path.c_str(), nullptr);
            if (resolved != nullptr) {
                target = resolved;
                std::free(resolved);
            }
        }
    }
    const std::string folder = FolderOf(target);
    Report(options, 0);

    CabinetMember member;
    member.name = sjis::FromUtf8Lossy(FileNameOf(path));
    if (!WriteDocumentData(doc, member.data)) {
        ShowMessage(kMsgSaveFailed, owner, path + "\n", MB_ICONERROR);
        return false;
    }
    Report(options, 30);

    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && AppProfile().GetInt("SYS", "MakeBackup", 1) == 1) {
        const std::string backup = BackupPathFor(target);
        std::vector<std::uint8_t> previous;
        if (backup.empty() || !ReadWholeFile(target, previous) || !ReplaceFileAtomically(backup, previous)) {
            ShowMessage(kMsgBackupFailed, owner, {}, MB_ICONERROR);
            return false;
        }
    }
    Report(options, 40);

    // The new cabinet is written beside the target and only then renamed over it; the old file
    // stays whole until the new one is complete.
    std::string temp;
    const int fd = MakeSiblingTemp(folder, temp);
    if (fd < 0) {
        ShowMessage(kMsgNoWriteAccess, owner, {}, MB_ICONINFORMATION);
        return false;
    }
    const bool mode_ok = ::fchmod(fd, exists ? (st.st_mode & 07777) : ModeFor(target)) == 0;
    ::close(fd);

    std::vector<CabinetMember> members;
    members.push_back(std::move(member));
    const CabinetStatus written =
        options.WriteCabinet ? options.WriteCabinet(temp, members) : cabinet::Write(temp, members);
    if (written != CabinetStatus::Ok || !mode_ok) {
        ::unlink(temp.c_str());
        ShowMessage(kMsgNoWriteAccess, owner, {}, MB_ICONINFORMATION);
        return false;
    }
    Report(options, 90);

    if (!SyncFile(temp) || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        ShowMessage(kMsgSaveFailed, owner, path + "\n", MB_ICONERROR);
        return false;
    }

    AppProfile().WriteString("Last", "FilePath", path);
    Report(options, 100);
    return true;
}

}  // namespace tessaro
