#pragma once
// Cabinet files (MSZIP) over libgcab: the container of the document file. Members are
// extracted into memory only, never to a path taken from the file.
#include <cstdint>
#include <string>
#include <vector>

namespace tessaro {

struct CabinetMember {
    std::string name;  // as stored in the cabinet (bytes of the file; CP932 for our files)
    std::vector<std::uint8_t> data;
};

enum class CabinetStatus {
    Ok,
    CannotOpen,  // file missing or unreadable
    NotCabinet,  // not a cabinet, or damaged
    NoMember,    // a valid cabinet without any file in it
    TooLarge,    // a member larger than the caller's limit
    WriteFailed,
};

struct CabinetReadResult {
    CabinetStatus status = CabinetStatus::NotCabinet;
    std::vector<CabinetMember> members;
};

namespace cabinet {

// Writes a cabinet with one folder (MSZIP) holding `members`, to `path` directly (the caller
// writes to a temporary name and renames). Names are stored as the bytes given (libgcab
// stores a '/' as a backslash); an empty name, a NUL in a name, the same name twice or more
// than 2 GiB of data in all give WriteFailed, and no file is left behind after a failed write.
// So do more than 65535 members, and two names stored alike ("a/b" and "a\\b"). The data is
// compressed here, one complete deflate stream per 32 KiB block, each block stored as it is
// when compressing would not shrink it.
CabinetStatus Write(const std::string& path, const std::vector<CabinetMember>& members);
// Reads every member of the cabinet at `path` into memory, in the cabinet's order, with the
// name bytes as stored. A member larger than `max_member_bytes`, or members that together
// (or the data to inflate to reach them) exceed it, make the whole read fail with TooLarge
// before anything is inflated. Only uncompressed and MSZIP folders are read.
CabinetReadResult Read(const std::string& path, std::uint64_t max_member_bytes = 1ull << 31);
// The same from bytes already in memory.
CabinetReadResult ReadBytes(const std::vector<std::uint8_t>& bytes, std::uint64_t max_member_bytes = 1ull << 31);

}  // namespace cabinet
}  // namespace tessaro
