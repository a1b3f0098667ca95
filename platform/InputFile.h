#pragma once
// The one way the program reads a file that a user names or that another program can put in
// its place: document files (and the copy a backup makes of one), pictures (inserted, dropped,
// tracing images, person icons), plus-object and block files, gradation slots, dictionaries,
// show files, the page clipboard and the settings file.
//
// The file is opened without waiting (a FIFO or a device never holds the program up), checked
// on the open descriptor to be a regular file (so what was checked is what is read), and its
// size is held against the caller's cap before a byte is allocated. Whole-file reads read
// exactly the size fstat gave; a file that shrinks meanwhile is a failed read, one that grows
// is read up to that size.
//
// Links: a picture or a show file the user reaches through a symbolic link of their own is
// normal, so those readers follow links. Files the program keeps in its own folders (gradation
// slots, dictionaries, the page clipboard) refuse a link at the last step of the path: one
// there was not made by the program.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessaro {

enum class InputFileStatus {
    Ok,
    Missing,         // nothing at the path, or a folder on the way is missing
    NotRegularFile,  // a folder, a FIFO, a device, a socket
    Link,            // a symbolic link, where the caller takes none
    AccessDenied,    // the system refused to open it
    TooLarge,        // larger than the caller's cap
    NoMemory,
    ReadFailed,      // an I/O error, or the file shrank while it was read
};

enum class LinkPolicy {
    Follow,  // a link leads to the file that is read
    Refuse,  // a link at the end of the path is refused (InputFileStatus::Link)
};

// An open regular file, read at offsets. Movable, not copyable; the descriptor closes with it.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path` for reading as described above. `out` is replaced only on success.
    static InputFileStatus Open(const std::string& path, LinkPolicy links, InputFile& out);

    bool IsOpen() const { return fd_ >= 0; }
    // The size when it was opened.
    std::uint64_t Size() const { return size_; }
    // Reads exactly `size` bytes at `offset`. False when they are not all there any more or
    // cannot be read.
    bool ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const;

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// Reads the whole file at `path` into `out` (replaced only on success). Files larger than
// `maxBytes` are refused unread.
InputFileStatus ReadInputFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes,
                              LinkPolicy links = LinkPolicy::Follow);
InputFileStatus ReadInputFile(const std::string& path, std::string& out, std::size_t maxBytes,
                              LinkPolicy links = LinkPolicy::Follow);

}  // namespace tessaro
