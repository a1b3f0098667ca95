#pragma once
// Code page 932 text. Document text stays CP932 bytes in memory and on disk; conversion to
// UTF-8 happens only at the UI, Pango, clipboard and file-name boundaries.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro::sjis {

// Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Length in bytes of the character starting at `pos` (1 or 2; 1 for a lead byte at the end;
// 0 when `pos` is at or past the end).
std::size_t CharLength(std::string_view s, std::size_t pos);
// Position of the next character after the one at `pos` (never past the end).
std::size_t NextChar(std::string_view s, std::size_t pos);
// Longest prefix of at most `max_bytes` bytes that does not split a double-byte character.
std::string_view CutBytes(std::string_view s, std::size_t max_bytes);

// CP932 -> UTF-8. Bytes that do not form a CP932 character become U+FFFD; never fails.
std::string ToUtf8(std::string_view cp932);
// UTF-8 -> CP932. nullopt when the input is not valid UTF-8 or holds a character CP932 cannot
// represent (the caller tells the user; nothing is silently replaced).
std::optional<std::string> FromUtf8(std::string_view utf8);
// UTF-8 -> CP932 where loss is acceptable (file names shown in documents): unrepresentable
// characters become '?'.
std::string FromUtf8Lossy(std::string_view utf8);
// The first character of a UTF-8 text that CP932 cannot hold (as UTF-8, for a message); empty
// when there is none.
std::string FirstCharacterOutsideCp932(std::string_view utf8);

}  // namespace tessaro::sjis
