#include "app/MultibyteText.h"

#include <cstddef>

#include "app/Geometry.h"
#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

// Bytes of the character starting at pos (pos < text.size()). A lead byte with nothing after
// it is a character of its own, so a damaged text never makes us read past its end.
std::size_t CharLen(std::string_view text, std::size_t pos) {
    return sjis::IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2
                                                                                              : 1;
}

// Byte position of the first occurrence of sep that starts on a character boundary at or
// after start; npos when there is none or start lies beyond the text.
std::size_t FindAtCharStart(std::string_view text, std::string_view sep, std::size_t start) {
    if (start > text.size()) return std::string_view::npos;
    for (std::size_t pos = start; pos < text.size(); pos += CharLen(text, pos)) {
        if (text.substr(pos).starts_with(sep)) return pos;
    }
    return std::string_view::npos;
}

int ByteCount(std::size_t n) { return ClampToInt(static_cast<std::int64_t>(n)); }

}  // namespace

std::string GetNthMbcsChar(std::string_view text, int n) {
    if (n < 0) return {};
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        if (pos >= text.size()) return {};
        pos += CharLen(text, pos);
    }
    if (pos >= text.size()) return {};
    return std::string(text.substr(pos, CharLen(text, pos)));
}

int CountWrappedLines(const TextExtentFn& extent, std::string_view text, int width) {
    if (!extent) return 1;
    int lines = 1;
    std::size_t lineStart = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t len = CharLen(text, pos);
        if (extent(text.substr(lineStart, pos + len - lineStart)) > width) {
            // The character that overflowed starts the next line, even if it is wider than
            // the width on its own.
            lineStart = pos;
            if (lines < INT_MAX) ++lines;
        }
        pos += len;
    }
    return lines;
}

int FitTextToWidth(const TextExtentFn& extent, std::string_view text, int width) {
    if (!extent) return 0;
    std::size_t fitted = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = pos + CharLen(text, pos);
        if (extent(text.substr(0, end)) > width) break;
        fitted = end;
        pos = end;
    }
    return ByteCount(fitted);
}

std::string WrapTextByLength(std::string_view text, int maxBytes) {
    if (maxBytes <= 0) return {};
    const std::size_t limit = static_cast<std::size_t>(maxBytes);
    std::size_t fitted = 0;
    while (fitted < text.size()) {
        const std::size_t end = fitted + CharLen(text, fitted);
        if (end > limit) break;
        fitted = end;
    }
    return std::string(text.substr(0, fitted));
}

std::string GetField(std::string_view text, int n, std::string_view separator) {
    // An empty separator would match everywhere and never move on: the text is one field.
    if (separator.empty()) return n == 1 ? std::string(text) : std::string();
    std::size_t start = 0;
    for (int k = 1;; ++k) {
        const std::size_t end = FindAtCharStart(text, separator, start);
        if (k == n) {
            if (start >= text.size()) return {};
            return std::string(text.substr(start, end == std::string_view::npos
                                                      ? std::string_view::npos
                                                      : end - start));
        }
        if (end == std::string_view::npos) return {};
        // The next field begins right after the whole separator.
        start = end + separator.size();
    }
}

}  // namespace tessaro
