#pragma once
// Splitting, measuring and cutting CP932 text without ever separating the two bytes of a
// double-byte character. A character is one byte, or a lead byte (0x81-0x9F, 0xE0-0xFC)
// and the byte after it; a lead byte that ends the text counts as one character.
//
// The routines that measure take the width of a text in device pixels from the caller (the
// painter's text extent with the font selected), so the rules stay headless and testable.
#include <functional>
#include <string>
#include <string_view>

namespace tessaro {

// Width in device pixels of a CP932 text drawn in the caller's current font.
using TextExtentFn = std::function<int(std::string_view cp932)>;

// The character at character position n (0-based): one or two bytes. Empty when n is at or
// past the end of the text, or negative.
std::string GetNthMbcsChar(std::string_view text, int n);

// Number of lines the text takes when broken character by character to `width`. An empty
// text is one line; a first character wider than the width gives an empty first line. Line
// breaks inside the text are measured like any other character.
int CountWrappedLines(const TextExtentFn& extent, std::string_view text, int width);

// Byte length of the longest leading run of whole characters whose extent fits the width.
int FitTextToWidth(const TextExtentFn& extent, std::string_view text, int width);

// Longest leading run of whole characters whose byte length is at most maxBytes.
std::string WrapTextByLength(std::string_view text, int maxBytes);

// The n-th field (1-based) between separators; empty when there is none. Separators are
// only found at character starts, so the trail byte 0x40 of a double-byte character (the
// full-width space, for one) never splits a field on "@".
std::string GetField(std::string_view text, int n, std::string_view separator);

}  // namespace tessaro
