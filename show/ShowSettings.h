#pragma once
// The settings of a slideshow as the show engine and the settings dialog use them: the corner
// menu, the end message, the bell and the end notice of the automatic rehearsal, repetition,
// magnification and the portable show's automatic switching. The editor copies them from and
// to its document header; the player reads them from a portable show file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::show {

// The end message holds at most this many bytes of CP932 text ('@' breaks a line); the stored
// field has one byte more for its terminating zero.
inline constexpr std::size_t kEndMessageMaxBytes = 96;
inline constexpr std::size_t kEndMessageFieldSize = kEndMessageMaxBytes + 1;

// Largest stored time of the bell and the end notice, in seconds.
inline constexpr int kMaxShowSeconds = 65535;

struct ShowSettings {
    int menuDisplay = 0;    // corner menu: 0 hidden at start, 2..10 shown that long, any other
                            // positive value always
    std::string endMessage; // CP932, at most kEndMessageMaxBytes; "" none
    int bellMode = 0;       // 0 off, 1 sound, 2 on the screen, 3 both
    int bellTime = 0;       // seconds from the start of the automatic rehearsal
    int endNoticeMode = 0;  // as bellMode
    int endNoticeTime = 0;  // as bellTime
    int repeat = 0;         // 0 repeat continuously, 1 once
    int showTimer = 0;      // 1: the timer window shows in the automatic rehearsal
    int noMagnify = 0;      // non-zero: slides smaller than the screen stay at 100 %
    int autoSwitch = 0;     // non-zero: the portable show switches slides by their times

    friend bool operator==(const ShowSettings&, const ShowSettings&) = default;
};

// The end message of a stored field of `size` bytes: the text up to its first zero byte, but
// never more than kEndMessageMaxBytes (a field without a terminator is cut there, on a
// character boundary), with every byte sequence that is no CP932 character replaced by '?'.
std::string EndMessageFromField(const char* field, std::size_t size);

// CP932 text with every byte sequence that is no CP932 character replaced by '?'.
std::string ReplaceInvalidCp932(std::string_view text);

// The lines of an end message: the pieces between '@' characters (one piece for a message
// without '@'; an empty message gives none).
std::vector<std::string> EndMessageLines(std::string_view message);

}  // namespace tessaro::show
