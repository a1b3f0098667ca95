/*
 * Opens a show file, finds the data block through the trailer at its end, and reads the slide
 * table and picture sizes into a PlayerShow. LoadPlayerShow does this in stages, and a failure
 * before the pictures are probed ends the load with a message, while a bad picture only marks its
 * slide. The file stays open in the PlayerShow, so ReadSlideBytes can later fetch a picture by its
 * recorded offset. MakePlayerConfig then copies the loaded settings and per-slide values for the
 * show engine.
 */
#include "player/PlayerShow.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <new>

#include "platform/Messages.h"
#include "player/SlideDecoder.h"

namespace tessaro::player {
namespace {

// What is read of a picture to learn its size; a picture whose header lies further in (behind
// large metadata) is read whole for it.
constexpr std::size_t kProbeBytes = std::size_t{256} << 10;

void CannotRead(const std::string& path) { ShowMessage(30026, nullptr, path + "\n", MB_OK | MB_ICONERROR); }

bool ReadSlidePart(const PlayerShow& show, const show::ShowFileSlide& s, std::size_t size,
                   std::vector<std::uint8_t>& out) {
    // The size is tested before the buffer grows, so an oversized length in the table costs no
    // memory.
    if (size > kMaxSlideBytes || !show.file) return false;
    try {
        out.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return show.file->ReadAt(show.dataOffset + s.offset, out.data(), out.size());
}

// The picture's size from its header; 0 x 0 for one that cannot be shown.
PaintRect ProbeBounds(const PlayerShow& show, const show::ShowFileSlide& s) {
    std::vector<std::uint8_t> bytes;
    int w = 0, h = 0;
    // A 2 MiB picture is first tried with its leading 256 KiB, and only if that fails with all its
    // bytes. One of 256 KiB or less was already read whole, so it gets no second try.
    if (ReadSlidePart(show, s, std::min(s.length, kProbeBytes), bytes) && ProbeSlide(bytes, w, h) == SlideDecodeStatus::Ok)
        return PaintRect{0, 0, w, h};
    if (s.length > kProbeBytes && ReadSlidePart(show, s, s.length, bytes) && ProbeSlide(bytes, w, h) == SlideDecodeStatus::Ok)
        return PaintRect{0, 0, w, h};
    return PaintRect{0, 0, 0, 0};
}

}  // namespace

std::string ShowFilePath(int argc, char** argv) {
    // An empty first argument counts as none.
    if (argc > 1 && argv[1] != nullptr && argv[1][0] != '\0') return argv[1];
    return kOwnProgramFile;
}

std::optional<PlayerShow> LoadPlayerShow(const std::string& path) {
    auto file = std::make_shared<InputFile>();
    if (InputFile::Open(path, LinkPolicy::Follow, *file) != InputFileStatus::Ok) {
        CannotRead(path);
        return std::nullopt;
    }
    const std::uint64_t size = file->Size();
    std::array<std::uint8_t, show::kShowTrailerSize> trailer{};
    // A file shorter than the trailer skips the read and leaves the array zeroed; LocateShowData
    // also gets the size to judge by.
    if (size >= trailer.size() && !file->ReadAt(size - trailer.size(), trailer.data(), trailer.size())) {
        CannotRead(path);
        return std::nullopt;
    }
    PlayerShow loaded;
    switch (show::LocateShowData(size, trailer, loaded.dataOffset)) {
        case show::ShowFileStatus::Ok: break;
        case show::ShowFileStatus::NoShow: ShowMessage(30003, nullptr, {}, MB_OK | MB_ICONERROR); return std::nullopt;
        default: ShowMessage(30028, nullptr, {}, MB_OK | MB_ICONERROR); return std::nullopt;
    }

    // The header and the record table only, checked against the size of the block.
    const std::uint64_t blockSize = size - show::kShowTrailerSize - loaded.dataOffset;
    const InputFile& in = *file;
    // The table parser counts from the start of the block; adding `base` turns its positions into
    // file positions.
    const std::uint64_t base = loaded.dataOffset;
    switch (show::ParseShowTable(
        blockSize, [&](std::uint64_t at, std::uint8_t* data, std::size_t n) { return in.ReadAt(base + at, data, n); },
        loaded.contents)) {
        case show::ShowFileStatus::Ok: break;
        case show::ShowFileStatus::Unreadable: CannotRead(path); return std::nullopt;
        default: ShowMessage(30028, nullptr, {}, MB_OK | MB_ICONERROR); return std::nullopt;
    }
    // Must come before the loop below: ReadSlidePart fails without a file, and every picture would
    // count as unreadable.
    loaded.file = std::move(file);

    // Only the headers are read now; each picture is read and decoded when its slide is shown.
    for (const show::ShowFileSlide& s : loaded.contents.slides) {
        const PaintRect bounds = ProbeBounds(loaded, s);
        if (show::IsEmpty(bounds)) ShowMessage(30029, nullptr, {}, MB_OK | MB_ICONERROR);
        // Empty bounds are stored too, so that index i means the same slide here and in
        // `contents.slides`.
        loaded.pictureBounds.push_back(bounds);
    }
    return loaded;
}

bool ReadSlideBytes(const PlayerShow& show, int index, std::vector<std::uint8_t>& out) {
    if (index < 0 || index >= show.SlideCount()) return false;
    const show::ShowFileSlide& s = show.contents.slides[static_cast<std::size_t>(index)];
    return ReadSlidePart(show, s, s.length, out);
}

std::string PlayerTitle(const std::string& programPath) {
    std::string name = programPath;
    char target[4096];
    if (programPath == kOwnProgramFile) {
        // readlink adds no terminating zero, so the name is built from the returned length. On
        // failure the name stays the link's own path.
        const ssize_t n = ::readlink(kOwnProgramFile, target, sizeof target - 1);
        if (n > 0) name.assign(target, static_cast<std::size_t>(n));
    }
    const std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // Only the last extension goes: "/opt/spring.tour.bin" gives "spring.tour". A name whose only
    // dot comes first, such as ".show", is kept whole.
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
    // Both lists get one entry per slide in file order, so they share the slide index.
    for (const show::ShowFileSlide& s : loaded.contents.slides) {
        c.slideTimes.push_back(s.seconds);
        c.slideTransitions.push_back(s.transition);
    }
    c.penColor = show::kDefaultPenColor;
    return c;
}

}  // namespace tessaro::player
