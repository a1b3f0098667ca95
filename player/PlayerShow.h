#pragma once
// Starting the player: which file holds the show, reading it, and the show engine's settings.
// The player reads the data block at the end of its own program file (an exported show is the
// player with its slides appended); a show file named as the argument is read instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Painter.h"
#include "show/PortableShowFile.h"
#include "show/ShowEngine.h"

namespace tessaro::player {

// The running program's own file.
inline constexpr const char* kOwnProgramFile = "/proc/self/exe";

struct PlayerShow {
    show::ShowFileContents contents;
    // The data block; the slides' JPEG bytes are parts of it.
    std::shared_ptr<const std::vector<std::uint8_t>> block;
    // Each slide's picture size from its header; 0 x 0 for a picture that cannot be shown.
    std::vector<PaintRect> pictureBounds;

    int SlideCount() const { return static_cast<int>(contents.slides.size()); }
};

// The show file of a start with these arguments: the first argument, or the program's own file.
std::string ShowFilePath(int argc, char** argv);

// Reads the show of `path`. On failure it has shown the reason (30026 the file cannot be read,
// 30003 no show is appended, 30028 the data block is damaged, 30001 no memory for it) and gives
// nothing; then the player ends. A slide whose picture cannot be read shows 30029 and plays as
// a black screen.
std::optional<PlayerShow> LoadPlayerShow(const std::string& path);

// The title of the player's message boxes: the running file's name without its extension.
std::string PlayerTitle(const std::string& programPath);

// The player's show on a screen of W x H pixels of `depth` bits.
show::ShowConfig MakePlayerConfig(const PlayerShow& show, int screenWidth, int screenHeight, int screenDepth);

}  // namespace tessaro::player
