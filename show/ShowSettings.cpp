#include "show/ShowSettings.h"

#include <cstring>
#include <vector>

#include "platform/ShiftJis.h"

namespace tessaro::show {
namespace {

bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// True when the bytes are one character CP932 maps.
bool IsCp932Character(std::string_view bytes) {
    return sjis::ToUtf8(bytes).find("\xEF\xBF\xBD") == std::string::npos;
}

}  // namespace

std::string ReplaceInvalidCp932(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // A lead byte whose partner is no trail byte is one bad byte; the partner is looked at
        // again on its own.
        std::size_t len = 1;
        if (sjis::IsLeadByte(c) && i + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[i + 1])))
            len = 2;
        const std::string_view ch = text.substr(i, len);
        if (IsCp932Character(ch)) out.append(ch);
        else out.push_back('?');
        i += len;
    }
    return out;
}

std::string EndMessageFromField(const char* field, std::size_t size) {
    if (field == nullptr) return {};
    // Never more than the field, and never more than 96 bytes of it: a field that lacks its
    // terminator ends as if it had one at byte 96, and no character is split there.
    const void* nul = std::memchr(field, '\0', size);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : size;
    const std::string_view text = sjis::CutBytes(std::string_view(field, len), kEndMessageMaxBytes);
    return ReplaceInvalidCp932(text);
}

std::vector<std::string> EndMessageLines(std::string_view message) {
    std::vector<std::string> lines;
    if (message.empty()) return lines;
    std::size_t start = 0;
    // '@' (0x40) is also a possible trail byte of a double-byte character: step by characters.
    std::size_t i = 0;
    while (i < message.size()) {
        if (message[i] == '@') {
            lines.emplace_back(message.substr(start, i - start));
            start = i + 1;
            ++i;
            continue;
        }
        i = sjis::NextChar(message, i);
    }
    lines.emplace_back(message.substr(start));
    return lines;
}

}  // namespace tessaro::show
