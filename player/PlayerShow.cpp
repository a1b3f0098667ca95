#include "player/PlayerShow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/Messages.h"
#include "player/SlideDecoder.h"

namespace tessaro::player {
namespace {

// Closes the descriptor however the reading ends.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool ReadAt(int fd, std::uint8_t* data, std::size_t size, std::uint64_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void CannotRead(const std::string& path) { ShowMessage(30026, nullptr, path + "\n", MB_OK | MB_ICONERROR); }

}  // namespace

std::string ShowFilePath(int argc, char** argv) {
    if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0') return argv[1];
    return kOwnProgramFile;
}

std::optional<PlayerShow> LoadPlayerShow(const std::string& path) {
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        CannotRead(path);
        return std::nullopt;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    std::array<std::uint8_t, show::kShowTrailerSize> trailer{};
    if (size >= trailer.size() && !ReadAt(file.get(), trailer.data(), trailer.size(), size - trailer.size())) {
        CannotRead(path);
        return std::nullopt;
    }
    std::uint64_t offset = 0;
    switch (show::LocateShowData(size, trailer, offset)) {
        case show::ShowFileStatus::Ok: break;
        case show::ShowFileStatus::NoShow: ShowMessage(30003, nullptr, {}, MB_OK | MB_ICONERROR); return std::nullopt;
        case show::ShowFileStatus::Damaged: ShowMessage(30028, nullptr, {}, MB_OK | MB_ICONERROR); return std::nullopt;
    }

    const std::uint64_t blockSize = size - show::kShowTrailerSize - offset;
    std::shared_ptr<std::vector<std::uint8_t>> block;
    try {
        if (blockSize > static_cast<std::uint64_t>(PTRDIFF_MAX)) throw std::bad_alloc();
        block = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(blockSize));
    } catch (const std::bad_alloc&) {
        ShowMessage(30001, nullptr, {}, MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    if (!ReadAt(file.get(), block->data(), block->size(), offset)) {
        CannotRead(path);
        return std::nullopt;
    }

    PlayerShow loaded;
    if (show::ParseShowData(*block, loaded.contents) != show::ShowFileStatus::Ok) {
        ShowMessage(30028, nullptr, {}, MB_OK | MB_ICONERROR);
        return std::nullopt;
    }
    // Only the headers are read now; each picture is decoded when its slide is shown.
    for (const show::ShowFileSlide& s : loaded.contents.slides) {
        int w = 0, h = 0;
        const std::span<const std::uint8_t> jpeg(block->data() + s.offset, s.length);
        if (ProbeSlide(jpeg, w, h) != SlideDecodeStatus::Ok) {
            ShowMessage(30029, nullptr, {}, MB_OK | MB_ICONERROR);
            w = h = 0;
        }
        loaded.pictureBounds.push_back(PaintRect{0, 0, w, h});
    }
    loaded.block = std::move(block);
    return loaded;
}

std::string PlayerTitle(const std::string& programPath) {
    std::string name = programPath;
    char target[4096];
    if (programPath == kOwnProgramFile) {
        const ssize_t n = ::readlink(kOwnProgramFile, target, sizeof target - 1);
        if (n > 0) name.assign(target, static_cast<std::size_t>(n));
    }
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

show::ShowConfig MakePlayerConfig(const PlayerShow& loaded, int screenWidth, int screenHeight, int screenDepth) {
    show::ShowConfig c;
    c.mode = show::kModeFromFirst;
    c.flavor = show::ShowFlavor::Player;
    c.screenWidth = screenWidth;
    c.screenHeight = screenHeight;
    c.screenDepth = screenDepth;
    c.settings = loaded.contents.Settings();
    for (const show::ShowFileSlide& s : loaded.contents.slides) {
        c.slideTimes.push_back(s.seconds);
        c.slideTransitions.push_back(s.transition);
    }
    c.penColor = show::kDefaultPenColor;
    return c;
}

}  // namespace tessaro::player
