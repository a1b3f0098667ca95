#pragma once
// Cabinet files (MSZIP): the container of the document file. Reading extracts into memory
// only, never to a path taken from the file: the cabinet's directory and every data block's
// header are checked first, then the blocks are inflated (zlib) one at a time as the reading
// reaches them. Writing frames the cabinet here and deflates each data block with libdeflate.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tessaro {

// A member to write.
struct CabinetMember {
    std::string name;  // as stored in the cabinet (bytes of the file; CP932 for our files)
    std::vector<std::uint8_t> data;
};

// The bytes of an extracted member, left where the extraction put them: a member is never
// copied after it has been inflated. Cheap to move and to copy (the buffer is shared).
class CabinetBytes {
public:
    CabinetBytes() = default;
    CabinetBytes(std::shared_ptr<const void> owner, const std::uint8_t* data, std::size_t size)
        : owner_(std::move(owner)), data_(data), size_(size) {}

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::uint8_t* begin() const { return data_; }
    const std::uint8_t* end() const { return data_ + size_; }
    std::span<const std::uint8_t> span() const { return {data_, size_}; }
    operator std::span<const std::uint8_t>() const { return span(); }

    friend bool operator==(const CabinetBytes& a, const std::vector<std::uint8_t>& b) {
        return a.size_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::shared_ptr<const void> owner_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

struct CabinetReadMember {
    std::string name;  // the name bytes as stored
    CabinetBytes data;
};

enum class CabinetStatus {
    Ok,
    CannotOpen,  // file missing or unreadable, or not a regular file
    NotCabinet,  // not a cabinet, or damaged
    NoMember,    // a valid cabinet without any file in it
    TooLarge,    // a member larger than the caller's limit
    WriteFailed,
};

struct CabinetReadResult {
    CabinetStatus status = CabinetStatus::NotCabinet;
    std::vector<CabinetReadMember> members;
};

// Progress of a read: compressed bytes of the cabinet consumed so far, and their total.
using CabinetProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

namespace cabinet {

// The most one folder can carry: 65,535 data blocks (a 16-bit count) of 32 KiB each.
inline constexpr std::uint64_t kMaxFolderBytes = 65535ull * 32768ull;

// Builds a cabinet with one folder (MSZIP) holding `members`, into `out`. Names are stored as
// the bytes given (a '/' is stored as a backslash). Each 32 KiB block of the folder's data is
// one complete raw deflate stream (libdeflate), stored as it is when deflating would not
// shrink it. WriteFailed, and `out` untouched, for: an empty name, a NUL in a name, the same
// name twice (or two names stored alike, "a/b" and "a\\b"), more than 65,535 members, more
// than kMaxFolderBytes of data in all, or names so long that the format's 32-bit offsets
// would wrap.
CabinetStatus Build(const std::vector<CabinetMember>& members, std::vector<std::uint8_t>& out);
// Build, then WriteFileSafely (SafeFile.h) to `path`: a failed write leaves any old file whole.
CabinetStatus Write(const std::string& path, const std::vector<CabinetMember>& members);

// Reads every member of the cabinet at `path` into memory, in the cabinet's order, with the
// name bytes as stored. The cabinet's header is checked from the first bytes of the file
// before anything else is read; the file is then read once. A member larger than
// `max_member_bytes`, or members that together (or the data to inflate to reach them) exceed
// it, make the whole read fail with TooLarge before anything is inflated. Only uncompressed and
// MSZIP folders are read.
CabinetReadResult Read(const std::string& path, std::uint64_t max_member_bytes = kMaxFolderBytes,
                       const CabinetProgress& progress = {});
// The same from bytes already in memory (they must outlive the call, not the result).
CabinetReadResult ReadBytes(std::span<const std::uint8_t> bytes, std::uint64_t max_member_bytes = kMaxFolderBytes,
                            const CabinetProgress& progress = {});

}  // namespace cabinet

// The first member of a cabinet, read only as far as its reader asks: the data blocks of its
// folder are inflated one at a time (32 KiB each) when the reading reaches them, so a reader
// that stops early, or refuses what it has read so far, never inflates the rest, and memory
// holds two blocks, not the member. The cabinet itself (what the file is, not what it inflates
// to) is held in memory; its directory and the header of every data block are checked when it
// is opened.
class CabinetMemberStream {
public:
    CabinetMemberStream();
    ~CabinetMemberStream();
    CabinetMemberStream(const CabinetMemberStream&) = delete;
    CabinetMemberStream& operator=(const CabinetMemberStream&) = delete;

    // Opens the cabinet file at `path`: Ok, CannotOpen, NotCabinet (decided from the first
    // bytes when the file is none; a damaged directory), NoMember, or TooLarge when the member
    // (with the data before it in its folder) exceeds `max_member_bytes`. `progress` hears of
    // the cabinet's bytes consumed as blocks are inflated.
    CabinetStatus Open(const std::string& path, std::uint64_t max_member_bytes = cabinet::kMaxFolderBytes,
                       CabinetProgress progress = {});
    // The same over a cabinet in memory, which must outlive the stream.
    CabinetStatus OpenBytes(std::span<const std::uint8_t> bytes, std::uint64_t max_member_bytes = cabinet::kMaxFolderBytes,
                            CabinetProgress progress = {});

    // The member's name bytes as stored, and the size its entry declares.
    const std::string& Name() const;
    std::uint64_t Size() const;
    // Declared bytes not read yet.
    std::uint64_t Remaining() const;
    // Copies the next `n` bytes of the member to `out`. False when fewer than `n` remain
    // (nothing is read then), or when a data block proves damaged on the way (Damaged()).
    bool Read(std::uint8_t* out, std::size_t n);
    bool Damaged() const;

private:
    CabinetStatus OpenSpan(std::span<const std::uint8_t> bytes, std::uint64_t max_member_bytes,
                           CabinetProgress progress);

    struct State;
    std::unique_ptr<State> state_;
};
}  // namespace tessaro
