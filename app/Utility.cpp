/*
 * Small helpers whose results come from their arguments, apart from a few that reach outside: the
 * random colour advances the caller's generator, the shorter time-of-day form reads the clock, and
 * the file and folder functions touch the system. Font heights go through MulDiv, so its rounding
 * decides the pixel size of text. Bad input is answered with a plain value (-1, false or an empty
 * string). The in-memory clipboard is the one part with state: Set fills its public fields, Get
 * reads them, and both obey the lock flag.
 */
#include "app/Utility.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/InputFile.h"
#include "platform/Messages.h"
#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

constexpr std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
           (static_cast<std::uint32_t>(b) << 16);
}

int ClampChannel(int v) { return std::clamp(v, 0, 255); }

}  // namespace

// Works on each byte separately: 0xF0CAA6 with k = 16 has red 166, green 202 and blue 240, which
// become 150, 186 and 224, giving 0xE0BA96. With k = 0, black and white pass through unchanged.
std::uint32_t DarkenColor(std::uint32_t color, int k) {
    if (color == 0x000000u && k > 0) return 0x808080u;
    if (color == 0xFFFFFFu && k < 0) return 0x808080u;
    // Channels are 0..255, so a k far outside that range cannot overflow once clamped.
    const int kk = std::clamp(k, -256, 256);
    const int r = static_cast<int>(color & 0xFF);
    const int g = static_cast<int>((color >> 8) & 0xFF);
    const int b = static_cast<int>((color >> 16) & 0xFF);
    return Rgb(ClampChannel(r - kk), ClampChannel(g - kk), ClampChannel(b - kk));
}

std::uint32_t MakeRandomColor(int pin, MsvcRandom& rng) {
    int channel[3];
    // Each call takes exactly four numbers from rng, three here and one for the index, even though
    // one channel is then overwritten. Another number or order of draws would change every later
    // colour from the same seed. Draws 5, 10, 0, 1 with pin 255 give 208, 232, 248, then green
    // becomes 255.
    for (int& c : channel) c = 248 - 8 * (rng.Next() % 8);
    channel[rng.Next() % 3] = pin;
    // The masks keep a pin outside 0..255 from spilling into the neighbouring channel.
    return Rgb(channel[0] & 0xFF, channel[1] & 0xFF, channel[2] & 0xFF);
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t n = static_cast<std::int64_t>(a) * b;
    const std::int64_t d = c;
    const bool negative = (n < 0) != (d < 0);
    // |n| fits in 64 bits: both factors are at most 2^31 in magnitude.
    const std::uint64_t un =
        n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const std::uint64_t ud =
        d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
    // Adding half the divisor before the truncating division rounds to nearest: 5 / 2 becomes (5 +
    // 1) / 2 = 3. Working on magnitudes and restoring the sign afterwards makes -5 / 2 give -3 in
    // the same way.
    const std::uint64_t q = (un + ud / 2) / ud;
    if (negative) {
        // The negative side reaches one further than the positive, so a magnitude of INT_MAX + 1
        // is still valid and yields INT_MIN.
        if (q > static_cast<std::uint64_t>(INT_MAX) + 1) return -1;
        return static_cast<int>(-static_cast<std::int64_t>(q));
    }
    if (q > static_cast<std::uint64_t>(INT_MAX)) return -1;
    return static_cast<int>(q);
}

FontSpec MakeFontSpec(std::string_view face, int points, bool italic, bool strikeout,
                      bool underline, int escapement_degrees, bool bold, int dpi) {
    FontSpec spec;
    spec.face = face.empty() ? std::string("Meiryo UI") : std::string(face);
    spec.weight = bold ? 700 : 400;
    const int size = std::max(points, 2);
    // The minus sign follows the Windows font convention, where a negative height means character
    // height, not cell height. 10 points at 96 dpi are 960 / 72 = 13.33, so -13.
    spec.height = -MulDiv(size, dpi, 72);
    spec.italic = italic;
    spec.strikeout = strikeout;
    spec.underline = underline;
    // Saturate so a damaged angle cannot overflow; any multiple of a full turn draws alike.
    spec.escapement = static_cast<int>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(escapement_degrees) * 10, INT_MIN, INT_MAX));
    return spec;
}

std::string AddThousandsSeparators(std::string_view digits) {
    const std::size_t n = digits.size();
    std::string out(digits);
    if (n >= 4 && n <= 6) {
        out.insert(n - 3, ",");
    } else if (n >= 7 && n <= 9) {
        // The right-hand comma goes in first, so the offset of the left one, counted from the
        // original length, still holds: "1234567" becomes "1234,567", then "1,234,567".
        out.insert(n - 3, ",");
        out.insert(n - 6, ",");
    }
    return out;
}

std::string FormatSeconds(int seconds) {
    char buf[48];
    // 3599 gives "59:59" and 3600 gives "01:00:00".
    if (seconds < 3600) {
        std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    } else {
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60,
                      seconds % 60);
    }
    return buf;
}

int BinaryStringToInt(int n, std::string_view text) {
    // Unsigned, so that shifting bits out of the top is well defined. "101" with n = 3 runs 1, 2,
    // 5; with n = 4 the absent position adds a zero bit and gives 10. When n is 0 or less the loop
    // does not run and the result is 0.
    std::uint32_t value = 0;
    // Only the last 32 positions can survive the shifts, so start there whatever n says.
    for (int i = std::max(0, n - 32); i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const bool one = at < text.size() && text[at] == '1';
        value = (value << 1) | (one ? 1u : 0u);
    }
    return static_cast<int>(value);
}

std::string StripLineBreaks(std::string_view text) {
    // CR and LF are never the second byte of a CP932 character, so bytes can go one by one.
    std::string out;
    // The result is never longer than the input, so one reservation is enough.
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

std::string FindForbiddenFileNameChar(std::string_view name) {
    static constexpr char kForbidden[] = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};
    // The whole name is scanned before choosing, because the answer follows the order of
    // kForbidden and not the position in the name: "a*b:c" gives ":".
    bool present[sizeof kForbidden] = {};
    for (std::size_t pos = 0; pos < name.size();) {
        const unsigned char c = static_cast<unsigned char>(name[pos]);
        if (sjis::IsLeadByte(c)) {
            // A lead byte at the very end moves pos past the size, which the loop condition
            // handles.
            pos += 2;  // the trail byte belongs to this character
            continue;
        }
        for (std::size_t k = 0; k < sizeof kForbidden; ++k)
            if (name[pos] == kForbidden[k]) present[k] = true;
        ++pos;
    }
    for (std::size_t k = 0; k < sizeof kForbidden; ++k)
        if (present[k]) return std::string(1, kForbidden[k]);
    return {};
}

std::tm MakeTimeOfDay(int seconds, std::time_t now) {
    std::tm t{};
    // Fills in the date fields; the clock fields are overwritten below. Hours are not wrapped at
    // 24, so 90000 seconds leave tm_hour at 25.
    localtime_r(&now, &t);
    t.tm_hour = seconds / 3600;
    t.tm_min = (seconds % 3600) / 60;
    t.tm_sec = seconds % 60;
    t.tm_isdst = -1;  // let mktime decide for the new clock time
    return t;
}

std::tm MakeTimeOfDay(int seconds) { return MakeTimeOfDay(seconds, std::time(nullptr)); }

std::int64_t GetFileSizeByName(const std::string& path) {
    // Only regular files have a size worth giving; a FIFO cannot hold us up.
    InputFile file;
    if (InputFile::Open(path, LinkPolicy::Follow, file) != InputFileStatus::Ok) return -1;
    return static_cast<std::int64_t>(file.Size());
}

bool OpenFolderInExplorer(const std::string& path, ShowFolderFn show) {
    std::string folder;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
    } else if (slash == 0) {
        // Cutting at position 0 would leave an empty folder name, so the root has its own case.
        folder = "/";
    } else {
        folder = path.substr(0, slash);
    }
    // A null launcher counts as a failed launch and is never called.
    if (show == nullptr || !show(folder)) {
        ShowMessage(30048, nullptr, {}, MB_ICONERROR);
        return false;
    }
    return true;
}

bool ThreePointsEqual(std::span<const Point> points, int i, Point p) {
    // The size is tested before 3 is subtracted, since the unsigned difference would wrap for
    // shorter spans. With 5 points the last valid i is 2.
    if (i < 0 || points.size() < 3 || static_cast<std::size_t>(i) > points.size() - 3) return false;
    const std::size_t at = static_cast<std::size_t>(i);
    return points[at] == p && points[at + 1] == p && points[at + 2] == p;
}

std::string MemoryClipboardText::Get() {
    if (locked || !has_text) return {};
    // The clipboard's text format ends at its terminator, whatever was put there.
    return text.substr(0, text.find('\0'));
}

bool MemoryClipboardText::Set(const std::string& new_text, bool keep_other_formats) {
    // Tested before any field is touched, so a failed call leaves the old text and flags as they
    // were.
    if (locked) return false;
    if (!keep_other_formats) has_other_formats = false;
    text = new_text;
    has_text = true;
    return true;
}

}  // namespace tessaro
