#pragma once
// Starting the player: which file holds the show, reading it, and the show engine's settings.
// The player reads the data block at the end of its own program file (an exported show is the
// player with its slides appended); a show file named as the argument is read instead.
//
// Only the trailer, the header and the 12 bytes in front of each slide are read at the start,
// and checked against the file's size; the file stays open and each slide's picture is read
// when it is shown. So a huge or hostile file costs neither memory nor time before it is
// refused.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/InputFile.h"
#include "platform/Painter.h"
#include "show/PortableShowFile.h"
#include "show/ShowEngine.h"

namespace tessaro::player {

// The running program's own file.
inline constexpr const char* kOwnProgramFile = "/proc/self/exe";

// Largest slide picture read: more than a JPEG of the largest page (5000 x 5000) at quality 100
// takes. A larger one plays as a picture that cannot be shown.
inline constexpr std::size_t kMaxSlideBytes = std::size_t{128} << 20;

struct PlayerShow {
    show::ShowFileContents contents;
    // The show file, open for the whole show; the slides' offsets are from `dataOffset`.
    std::shared_ptr<const InputFile> file;
    std::uint64_t dataOffset = 0;
    // Each slide's picture size from its header; 0 x 0 for a picture that cannot be shown.
    std::vector<PaintRect> pictureBounds;

    int SlideCount() const { return static_cast<int>(contents.slides.size()); }
};

// The show file of a start with these arguments: the first argument, or the program's own file.
std::string ShowFilePath(int argc, char** argv);

// Reads the show of `path` (links followed: the program's own file is one). On failure it has
// shown the reason (30026 the file cannot be read or is no regular file, such as a FIFO;
// 30003 no show is appended; 30028 the data block is damaged) and gives nothing; then the
// player ends. A slide whose picture header cannot be read shows 30029 and plays as a black
// screen.
std::optional<PlayerShow> LoadPlayerShow(const std::string& path);

// The JPEG bytes of slide `index`, read from the file now. False when they cannot be read or
// are larger than kMaxSlideBytes.
bool ReadSlideBytes(const PlayerShow& show, int index, std::vector<std::uint8_t>& out);

// The title of the player's message boxes: the running file's name without its extension.
std::string PlayerTitle(const std::string& programPath);

// The player's show on a screen of W x H pixels of `depth` bits.
show::ShowConfig MakePlayerConfig(const PlayerShow& show, int screenWidth, int screenHeight, int screenDepth);

}  // namespace tessaro::player
