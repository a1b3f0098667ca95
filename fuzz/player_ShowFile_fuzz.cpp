// Feeds arbitrary bytes to the player as its show file, twice: parsed in memory, where every
// slide the data block holds is probed and decoded as the show would, at a screen size taken
// from the input; and as a file the player opens, whose header and record table are read in
// place and whose pictures are read one at a time. Both must agree on whether it is a show.
// Every input must end in a status, never a crash, a leak or a read outside it.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/PlayerShow.h"
#include "player/SlideDecoder.h"
#include "show/PortableShowFile.h"

using namespace tessaro;

namespace {

// The input as a file of its own, without touching the disk.
int MemoryFile(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("show", MFD_CLOEXEC);
    if (fd < 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    show::ShowFileContents contents;
    std::uint64_t offset = 0;
    const bool parsed = show::ParseShowFile(file, contents, offset) == show::ShowFileStatus::Ok;

    const int fd = MemoryFile(data, size);
    const std::optional<player::PlayerShow> loaded = player::LoadPlayerShow("/proc/self/fd/" + std::to_string(fd));
    if (loaded.has_value() != parsed) std::abort();
    if (loaded) {
        if (loaded->dataOffset != offset || loaded->SlideCount() != static_cast<int>(contents.slides.size()) ||
            loaded->pictureBounds.size() != contents.slides.size())
            std::abort();
        for (int i = 0; i < loaded->SlideCount(); ++i) {
            std::vector<std::uint8_t> bytes;
            const show::ShowFileSlide& s = contents.slides[static_cast<std::size_t>(i)];
            if (!player::ReadSlideBytes(*loaded, i, bytes) || bytes.size() != s.length ||
                !std::equal(bytes.begin(), bytes.end(), data + offset + s.offset))
                std::abort();
        }
    }
    ::close(fd);
    if (!parsed) return 0;

    if (contents.slides.size() > static_cast<std::size_t>(show::kMaxShowSlides)) std::abort();
    const show::ShowSettings settings = contents.Settings();
    // The menu time is the stored number as the player's int (above 10 the menu stays).
    if (settings.menuDisplay != static_cast<std::int32_t>(contents.header.menuDisplay) ||
        settings.endMessage.size() > 96)
        std::abort();

    const int screen = size > 9 ? data[size - 9] % 64 + 1 : 1;
    for (std::size_t i = 0; i < contents.slides.size(); ++i) {
        const show::ShowFileSlide& s = contents.slides[i];
        if (s.length == 0 || offset + s.offset + s.length > size - show::kShowTrailerSize) std::abort();
        const std::span<const std::uint8_t> jpeg = file.subspan(static_cast<std::size_t>(offset) + s.offset, s.length);
        int w = 0, h = 0;
        const bool probed = player::ProbeSlide(jpeg, w, h) == player::SlideDecodeStatus::Ok;
        // The player learns the same size from the part of the picture it reads at the start.
        const PaintRect& bounds = loaded->pictureBounds[i];
        if (probed ? (bounds.right != w || bounds.bottom != h) : !show::IsEmpty(bounds)) std::abort();
        if (!probed) continue;
        ImageSurface out;
        if (player::DecodeSlide(jpeg, screen, screen, out) == player::SlideDecodeStatus::Ok &&
            (!out.IsValid() || out.Width() > w || out.Height() > h))
            std::abort();
    }
    return 0;
}
