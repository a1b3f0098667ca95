/*
 * Turns dictionary bytes into an ordered list of phrase pairs and back, edits that list, and does
 * the file work in the dictionary folder. An edit is a round trip: read the file, insert or remove
 * a pair in memory, then write the whole content back. The content functions touch no file, and
 * the file functions keep no state between calls. Those that work on a single dictionary take the
 * folder and the name and check the name before they build a path. Errno values become a
 * DictionaryFileStatus in one helper.
 */
#include "search/ReplaceDictionary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/InputFile.h"
#include "search/SearchText.h"

namespace tessaro {

// ---- content ---------------------------------------------------------------------------------

DictionaryContent ParseDictionary(std::string_view bytes) {
    DictionaryContent content;
    std::size_t pos = 0;
    // Lines without a TAB count towards the limit too, so there can be fewer than 500 pairs
    // although a tail exists.
    for (int line = 0; line < kDictionaryLineLimit && pos < bytes.size(); ++line) {
        std::size_t end = bytes.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view text = bytes.substr(pos, end - pos);
        // The CR goes only when an LF follows it. In a last line without LF, `end` equals the size
        // and a closing CR stays part of the text.
        if (!text.empty() && text.back() == '\r' && end < bytes.size()) text.remove_suffix(1);
        // The line is a C string to everything that handles it: it ends at a NUL.
        if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
        // Only the first TAB splits: "ab", TAB, "c", TAB, "d" gives the before phrase "ab" and an
        // after phrase that still holds the second TAB.
        if (const std::size_t tab = text.find('\t'); tab != std::string_view::npos)
            content.pairs.push_back(PhrasePair{std::string(text.substr(0, tab)), std::string(text.substr(tab + 1))});
        pos = next;
    }
    content.tail.assign(bytes.substr(pos));
    return content;
}

std::string SerializeDictionary(const DictionaryContent& content) {
    std::string out;
    std::size_t size = content.tail.size();
    // The 3 stands for the TAB, CR and LF added to each pair.
    for (const PhrasePair& p : content.pairs) size += p.before.size() + p.after.size() + 3;
    out.reserve(size);
    for (const PhrasePair& p : content.pairs) {
        out += p.before;
        out += '\t';
        out += p.after;
        out += "\r\n";
    }
    out += content.tail;
    return out;
}

// The before phrase is checked first. A NUL is reported as 0, so a caller has to compare with -1
// and not test for zero.
int UnstorablePairByte(const PhrasePair& pair) {
    for (const char c : pair.before)
        if (c == '\0' || c == '\r' || c == '\n' || c == '\t') return static_cast<unsigned char>(c);
    for (const char c : pair.after)
        if (c == '\0' || c == '\r' || c == '\n') return static_cast<unsigned char>(c);
    return -1;
}

// With the pairs "xy", "ab", "a", the phrase "abc" goes to index 1, ahead of "ab". A phrase that
// holds none of them goes last.
std::size_t PairInsertPosition(const std::vector<PhrasePair>& pairs, std::string_view before) {
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (FindPhrase(before, pairs[i].before) != std::string_view::npos) return i;
    return pairs.size();
}

bool DictionaryHasRoom(const DictionaryContent& content, const PhrasePair* replaced) {
    // Every copy of `replaced` is about to go, so all are subtracted: 500 pairs with two copies
    // leave 498, and one more fits.
    const auto going = replaced == nullptr ? 0 : std::count(content.pairs.begin(), content.pairs.end(), *replaced);
    return static_cast<std::ptrdiff_t>(content.pairs.size()) - going < kDictionaryLineLimit;
}

// Both refusals come before the first change, which is what leaves the content as it was. `pair`
// and `replaced` should not refer to elements of content.pairs, because the removal shifts those
// elements while they are still being used.
PairWriteOutcome InsertPair(DictionaryContent& content, const PhrasePair& pair, const PhrasePair* replaced) {
    if (!DictionaryHasRoom(content, replaced)) return PairWriteOutcome::Full;
    for (const PhrasePair& p : content.pairs) {
        if (replaced != nullptr && p == *replaced) continue;
        if (p.before == pair.before) return PairWriteOutcome::Duplicate;
    }
    if (replaced != nullptr) RemovePair(content, *replaced);
    // The position is looked up after the removal, since an index taken earlier could be off by
    // the pairs removed before it.
    const std::size_t at = PairInsertPosition(content.pairs, pair.before);
    content.pairs.insert(content.pairs.begin() + static_cast<std::ptrdiff_t>(at), pair);
    return PairWriteOutcome::Written;
}

std::size_t RemovePair(DictionaryContent& content, const PhrasePair& pair) {
    const auto before = content.pairs.size();
    std::erase(content.pairs, pair);
    return before - content.pairs.size();
}

// ---- names -----------------------------------------------------------------------------------

namespace {

// Changes A to Z only. Bytes of 0x80 and above pass through, so multi-byte UTF-8 characters stay
// whole.
unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Orders by folded bytes, then by length, so "abc" comes before "ABCD". Names that differ only in
// case fall back to the plain byte order, so the sort gives the same sequence on every run.
bool LessNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char y = FoldAscii(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

std::string PathOf(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// A missing folder, a path part that is not a folder and too many links all count as a missing
// dictionary.
DictionaryFileStatus StatusFromErrno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ELOOP: return DictionaryFileStatus::Missing;
        case EEXIST: return DictionaryFileStatus::Exists;
        case EACCES:
        case EPERM:
        case EROFS: return DictionaryFileStatus::AccessDenied;
        default: return DictionaryFileStatus::Failed;
    }
}

// A write may take only part of the bytes, so the loop goes on with the rest, and it retries after
// a signal. On false, errno is still that of the failed write, which the caller reads.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // The length test must come first, as the prefix may be longer than the text. An empty prefix
    // matches every text.
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsPlainDictionaryName(std::string_view name) {
    // Refusing a leading dot covers ".", ".." and the temporary files of WriteDictionaryFile in
    // one test.
    if (name.empty() || name.size() > kDictionaryNameLimit || name.front() == '.') return false;
    for (const char ch : name) {
        // Compared as unsigned, since UTF-8 bytes could be negative as plain char and would then
        // count as control characters.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

// ---- folder ----------------------------------------------------------------------------------

std::string DefaultDictionaryFolder() {
    std::string base;
    // A relative or empty XDG_DATA_HOME is ignored, as it would make the folder depend on the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/MorviSoft/Tessaro/dic";
}

bool DictionaryFolderExists(const std::string& folder) {
    // stat follows links, so a link to a folder counts as a folder.
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDictionaryFolder(const std::string& folder) {
    if (folder.empty()) return false;
    // Each missing level is made private; levels that exist are left as the user set them.
    for (std::size_t pos = folder.find('/', 1);; pos = folder.find('/', pos + 1)) {
        // For "/a/b" the levels are "/a" and then the whole path, because the search starts behind
        // the leading slash. An existing level gives EEXIST even when it is a file, so the check
        // after the loop decides the result.
        const std::string level = folder.substr(0, pos);
        if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    return DictionaryFolderExists(folder);
}

std::optional<std::vector<std::string>> ListDictionaryNames(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return std::nullopt;
    std::vector<std::string> names;
    const int dfd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!IsPlainDictionaryName(name)) continue;
        struct stat st {};
        // Links are not followed here either, so the list offers no link that ReadDictionaryFile
        // would refuse. An entry that vanished since readdir is skipped.
        if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), LessNoCase);
    return names;
}

// ---- files -----------------------------------------------------------------------------------

DictionaryFileStatus ReadDictionaryFile(const std::string& folder, const std::string& name, DictionaryContent& out) {
    if (!IsPlainDictionaryName(name)) return DictionaryFileStatus::Missing;
    // The dictionaries are the program's own files: a link in their folder is not followed.
    std::string bytes;
    // `out` is assigned only after a successful read; on every other status the caller's content
    // stays as it was.
    switch (ReadInputFile(PathOf(folder, name), bytes, kDictionaryFileLimit, LinkPolicy::Refuse)) {
        case InputFileStatus::Ok: break;
        case InputFileStatus::Missing:
        case InputFileStatus::NotRegularFile:
        case InputFileStatus::Link: return DictionaryFileStatus::Missing;
        case InputFileStatus::AccessDenied: return DictionaryFileStatus::AccessDenied;
        case InputFileStatus::TooLarge: return DictionaryFileStatus::TooLarge;
        default: return DictionaryFileStatus::Failed;
    }
    out = ParseDictionary(bytes);
    return DictionaryFileStatus::Ok;
}

DictionaryFileStatus WriteDictionaryFile(const std::string& folder, const std::string& name,
                                         const DictionaryContent& content) {
    if (!IsPlainDictionaryName(name)) return DictionaryFileStatus::Missing;
    // A hidden temporary name: never listed as a dictionary, whatever happens to it.
    std::string temp = PathOf(folder, ".dic-XXXXXX");
    // mkstemp writes the final name into `temp` and creates the file in the same folder, so the
    // rename below stays within one file system.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return StatusFromErrno(errno);
    const std::string bytes = SerializeDictionary(content);
    // The data is flushed before the rename, so that the dictionary's name does not come to stand
    // for a file whose bytes are not on disk yet.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Taken before close and unlink can overwrite the errno of a failed write or flush.
    const int writeErr = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return StatusFromErrno(writeErr);
    }
    if (::rename(temp.c_str(), PathOf(folder, name).c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return StatusFromErrno(err);
    }
    return DictionaryFileStatus::Ok;
}

DictionaryFileStatus CreateDictionaryFile(const std::string& folder, const std::string& name) {
    if (!IsPlainDictionaryName(name)) return DictionaryFileStatus::Failed;
    // O_EXCL makes the test for a taken name and the creation one step, so a file that appears in
    // between is not overwritten.
    const int fd = ::open(PathOf(folder, name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return StatusFromErrno(errno);
    return ::close(fd) == 0 ? DictionaryFileStatus::Ok : DictionaryFileStatus::Failed;
}

DictionaryFileStatus RenameDictionaryFile(const std::string& folder, const std::string& oldName,
                                          const std::string& newName) {
    if (!IsPlainDictionaryName(oldName)) return DictionaryFileStatus::Missing;
    if (!IsPlainDictionaryName(newName)) return DictionaryFileStatus::Failed;
    const std::string from = PathOf(folder, oldName);
    const std::string to = PathOf(folder, newName);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return DictionaryFileStatus::Ok;
    // These two values mean that the flag or the call itself is not supported. Any other error is
    // the real outcome, for example EEXIST for a taken name.
    if (errno != EINVAL && errno != ENOSYS) return StatusFromErrno(errno);
    // A file system without the no-replace rename: a hard link fails when the name is taken.
    if (::link(from.c_str(), to.c_str()) != 0) return StatusFromErrno(errno);
    // For a moment the file has both names. If the old one cannot be removed, the new one is taken
    // back so that the dictionary is not listed twice.
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        ::unlink(to.c_str());
        return StatusFromErrno(err);
    }
    return DictionaryFileStatus::Ok;
}

DictionaryFileStatus DeleteDictionaryFile(const std::string& folder, const std::string& name) {
    if (!IsPlainDictionaryName(name)) return DictionaryFileStatus::Missing;
    // errno is looked at only after unlink has failed. A link with this name is removed itself,
    // not its target.
    if (::unlink(PathOf(folder, name).c_str()) == 0 || errno == ENOENT) return DictionaryFileStatus::Ok;
    return StatusFromErrno(errno);
}

}  // namespace tessaro
