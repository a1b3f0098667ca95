#pragma once
// The text of the rehearsal clock.
#include <string>

namespace tessaro::show {

// Clock formats of the timer window.
inline constexpr int kClockHms = 1;      // "01:02:03"
inline constexpr int kClockMs = 2;       // "  02:03 "
inline constexpr int kClockMinutes = 3;  // whole minutes
// Any other value shows whole seconds.

// The clock for `seconds` in `notation`. A text without ':' is padded with blanks to eight
// characters, slightly more of them in front.
std::string FormatClock(int seconds, int notation);

}  // namespace tessaro::show
