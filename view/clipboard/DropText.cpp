/*
 * Finds the image type and address in a piece of URL text and converts text bytes from UTF-8 to
 * Shift_JIS. The type comes from the ending if possible; otherwise the address is searched for an
 * embedded image address, which may be percent-decoded and searched again. Decoding converts its
 * result to Shift_JIS only when the bytes pass both UTF-8 tests. The URL functions report failure
 * as an empty string, while the conversion puts blanks where it cannot map something.
 */
#include "view/clipboard/DropText.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Changes ASCII letters only and keeps the length, so positions found in the copy also hold in the
// original.
std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size test must come first, or the subtraction would wrap around.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Length of the well-formed UTF-8 sequence at `pos` (1 for ASCII), 0 when malformed.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos) {
    const auto b = static_cast<unsigned char>(s[pos]);
    std::size_t n = 0;
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) n = 2;
    else if ((b & 0xF0) == 0xE0) n = 3;
    else if ((b & 0xF8) == 0xF0) n = 4;
    else return 0;
    // A sequence cut off by the end of the text counts as malformed.
    if (pos + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[pos + k]) & 0xC0) != 0x80) return 0;
    return n;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

}  // namespace

std::string PercentDecode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        // An escape needs two characters after the percent sign; a truncated or non-hex one
        // discards the whole result. A complete %41 gives 4 * 16 + 1 = 65, the letter A.
        if (i + 2 >= text.size()) return {};
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return {};
        bytes += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // The first test wants at least one multi-byte sequence, the second wants every byte to fit.
    // Plain ASCII fails the first and is returned unchanged, as are bytes in another encoding that
    // fail either.
    if (LooksLikeUtf8(bytes) && IsValidUtf8(bytes)) return Utf8ToShiftJis(bytes);
    return bytes;
}

// The result runs from the last http or https start before the first occurrence of the type up to
// the end of that type. Anything following, such as further parameters, is cut off.
std::string FindEmbeddedImageUrl(std::string_view address, std::string_view type) {
    std::string upper = Upper(address);
    const std::size_t dot = upper.find("." + Upper(type));
    if (dot == std::string::npos) return {};
    const std::size_t cut = dot + 1 + type.size();
    // Shortening the copy keeps the search below from finding a start behind the type.
    upper.resize(cut);
    std::size_t last = std::string::npos;
    for (std::size_t from = 0;;) {
        const std::size_t a = upper.find("HTTP://", from), b = upper.find("HTTPS://", from);
        // npos is the largest value, so the minimum picks whichever start was found, and is npos
        // only when neither was.
        const std::size_t next = std::min(a, b);
        if (next == std::string::npos) break;
        last = next;
        from = next + 1;
    }
    if (last == std::string::npos) return {};
    const std::string candidate(address.substr(last, cut - last));
    if (candidate.find('%') != std::string::npos) {
        // Each decoding shortens the text, so this ends.
        const std::string decoded = PercentDecode(candidate);
        if (decoded.empty() || decoded.size() >= candidate.size()) return {};
        // An inner address written as http%3A%2F%2F becomes visible only after decoding, hence the
        // new search.
        return FindEmbeddedImageUrl(decoded, type);
    }
    return candidate;
}

// The address is replaced only when an embedded one is found; with a matching ending, or no type
// at all, it stays as it was.
std::string ImageTypeOfUrl(std::string& address) {
    const std::string u = Upper(address);
    static constexpr std::pair<const char*, const char*> kEndings[] = {
        {".JPEG", "JPEG"}, {".TIFF", "TIFF"}, {".JPG", "JPEG"}, {".GIF", "GIF"},
        {".BMP", "BMP"},   {".PNG", "PNG"},   {".TIF", "TIFF"},
    };
    for (const auto& [ending, type] : kEndings)
        if (EndsWith(u, ending)) return type;
    // The order matters: the first word that yields an address wins, and TIFF has to precede TIF,
    // which would match inside .tiff and cut off its last letter.
    static constexpr std::pair<const char*, const char*> kEmbedded[] = {
        {"JPEG", "JPEG"}, {"JPG", "JPEG"}, {"GIF", "GIF"}, {"BMP", "BMP"},
        {"PNG", "PNG"},   {"TIFF", "TIFF"}, {"TIF", "TIFF"},
    };
    for (const auto& [word, type] : kEmbedded) {
        std::string found = FindEmbeddedImageUrl(address, word);
        if (!found.empty()) {
            address = std::move(found);
            return type;
        }
    }
    return {};
}

// One complete multi-byte sequence is enough, whatever surrounds it. Five- and six-byte forms
// count here too, though Utf8SequenceLength rejects them.
bool LooksLikeUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) continue;
        int follow = -1;
        if ((b & 0xE0) == 0xC0) follow = 1;
        else if ((b & 0xF0) == 0xE0) follow = 2;
        else if ((b & 0xF8) == 0xF0) follow = 3;
        else if ((b & 0xFC) == 0xF8) follow = 4;
        else if ((b & 0xFE) == 0xFC) follow = 5;
        // A byte that cannot lead a sequence, or whose followers would pass the end, is skipped
        // rather than taken as proof against UTF-8.
        if (follow < 0 || i + static_cast<std::size_t>(follow) >= text.size()) continue;
        bool ok = true;
        for (int k = 1; k <= follow && ok; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = c >= 0x80 && c <= 0xBF;
        }
        if (ok) return true;
    }
    return false;
}

std::string Utf8ToShiftJis(std::string_view utf8) {
    // A leading byte order mark is dropped so that it does not turn into a character or a blank.
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = Utf8SequenceLength(utf8, i);
        // Only one byte is skipped, so reading resumes at the next possible lead byte; each
        // malformed byte becomes one blank.
        if (n == 0) {
            out += ' ';
            ++i;
            continue;
        }
        if (n == 1) {
            out += utf8[i];
        } else if (const std::optional<std::string> c = sjis::FromUtf8(utf8.substr(i, n))) {
            out += *c;
        } else {
            // A character without a Shift_JIS form becomes a single blank, however many bytes it
            // had.
            out += ' ';
        }
        i += n;
    }
    return out;
}

// Only the very first byte counts, so text with a blank before the bracket is not markup.
bool IsMarkup(std::string_view bytes) { return !bytes.empty() && bytes.front() == '<'; }

}  // namespace tessaro
