// Feeds arbitrary bytes to the player as its show file: the framing is checked, and every slide
// the data block holds is probed and decoded as the show would, at a screen size taken from
// the input. Every input must end in a status, never a crash, a leak or a read outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "player/SlideDecoder.h"
#include "show/PortableShowFile.h"

using namespace tessaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    show::ShowFileContents contents;
    std::uint64_t offset = 0;
    if (show::ParseShowFile(file, contents, offset) != show::ShowFileStatus::Ok) return 0;
    if (contents.slides.size() > static_cast<std::size_t>(show::kMaxShowSlides)) std::abort();
    const show::ShowSettings settings = contents.Settings();
    if (settings.menuDisplay < 0 || settings.menuDisplay > 10 || settings.endMessage.size() > 96) std::abort();

    const int screen = size > 9 ? data[size - 9] % 64 + 1 : 1;
    for (const show::ShowFileSlide& s : contents.slides) {
        if (s.length == 0 || offset + s.offset + s.length > size - show::kShowTrailerSize) std::abort();
        const std::span<const std::uint8_t> jpeg = file.subspan(static_cast<std::size_t>(offset) + s.offset, s.length);
        int w = 0, h = 0;
        if (player::ProbeSlide(jpeg, w, h) != player::SlideDecodeStatus::Ok) continue;
        ImageSurface out;
        if (player::DecodeSlide(jpeg, screen, screen, out) == player::SlideDecodeStatus::Ok &&
            (!out.IsValid() || out.Width() > w || out.Height() > h))
            std::abort();
    }
    return 0;
}
