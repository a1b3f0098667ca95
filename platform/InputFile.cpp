#include "platform/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>
#include <utility>

namespace tessaro {
namespace {

InputFileStatus StatusFromErrno(int err, LinkPolicy links) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return InputFileStatus::Missing;
        // With O_NOFOLLOW a link at the end gives ELOOP; without it, a loop of links.
        case ELOOP: return links == LinkPolicy::Refuse ? InputFileStatus::Link : InputFileStatus::Missing;
        case EACCES:
        case EPERM: return InputFileStatus::AccessDenied;
        case ENOMEM: return InputFileStatus::NoMemory;
        // A device that is there but has nobody behind it (a FIFO opened for writing, a
        // disconnected device): not a file to read either way.
        case ENXIO:
        case ENODEV: return InputFileStatus::NotRegularFile;
        default: return InputFileStatus::ReadFailed;
    }
}

template <typename Buffer>
InputFileStatus ReadWhole(const std::string& path, Buffer& out, std::size_t maxBytes, LinkPolicy links) {
    InputFile file;
    const InputFileStatus opened = InputFile::Open(path, links, file);
    if (opened != InputFileStatus::Ok) return opened;
    if (file.Size() > maxBytes) return InputFileStatus::TooLarge;
    Buffer staged;
    try {
        staged.resize(static_cast<std::size_t>(file.Size()));
    } catch (const std::bad_alloc&) {
        return InputFileStatus::NoMemory;
    } catch (const std::length_error&) {
        return InputFileStatus::NoMemory;
    }
    if (!file.ReadAt(0, reinterpret_cast<std::uint8_t*>(staged.data()), staged.size()))
        return InputFileStatus::ReadFailed;
    out = std::move(staged);
    return InputFileStatus::Ok;
}

}  // namespace

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

InputFileStatus InputFile::Open(const std::string& path, LinkPolicy links, InputFile& out) {
    if (path.empty()) return InputFileStatus::Missing;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, and some devices
    // wait for a carrier; both are refused below anyway. It changes nothing for a regular file.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == LinkPolicy::Refuse) flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return StatusFromErrno(errno, links);
    InputFile file;
    file.fd_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return InputFileStatus::ReadFailed;
    if (!S_ISREG(st.st_mode)) return InputFileStatus::NotRegularFile;
    if (st.st_size < 0) return InputFileStatus::ReadFailed;
    file.size_ = static_cast<std::uint64_t>(st.st_size);
    out = std::move(file);
    return InputFileStatus::Ok;
}

bool InputFile::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) const {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const std::uint64_t at = offset + done;
        if (at < offset || at > static_cast<std::uint64_t>(INT64_MAX)) return false;
        const ssize_t n = ::pread(fd_, data + done, size - done, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

InputFileStatus ReadInputFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t maxBytes,
                              LinkPolicy links) {
    return ReadWhole(path, out, maxBytes, links);
}

InputFileStatus ReadInputFile(const std::string& path, std::string& out, std::size_t maxBytes, LinkPolicy links) {
    return ReadWhole(path, out, maxBytes, links);
}

}  // namespace tessaro
