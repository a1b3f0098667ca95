/*
 * Turns a count of seconds into the text of the clock, padding plain numbers to a fixed width.
 */
#include "show/ShowClock.h"

#include <cstdio>

namespace tessaro::show {

std::string FormatClock(int s, int notation) {
    char buf[64];
    switch (notation) {
        case kClockHms: std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60); break;
        case kClockMs: std::snprintf(buf, sizeof buf, "  %02d:%02d ", (s % 3600) / 60, s % 60); break;
        case kClockMinutes: std::snprintf(buf, sizeof buf, "%d", s / 60); break;
        default: std::snprintf(buf, sizeof buf, "%d", s); break;
    }
    std::string text(buf);
    if (text.find(':') != std::string::npos) return text;
    // Blanks before and after, by the length of the number.
    static constexpr int kBefore[] = {0, 4, 3, 3, 2, 2, 1, 1};
    // Indexed by text length, as is kBefore: "42" gets 3 blanks before and 3 after, 8 characters
    // in all. Texts of more than 7 characters go back unpadded.
    static constexpr int kAfter[] = {0, 3, 3, 2, 2, 1, 1, 0};
    const std::size_t n = text.size();
    if (n == 0 || n > 7) return text;
    return std::string(static_cast<std::size_t>(kBefore[n]), ' ') + text + std::string(static_cast<std::size_t>(kAfter[n]), ' ');
}

}  // namespace tessaro::show
