#pragma once
// The text rules of search and replace, on CP932 bytes. Every rule steps character by
// character, so the trail byte of a double-byte character is never taken for a letter, a
// blank or the start of a match: "ア" (0x83 0x41) holds no "A", and "メ@" (0x83 0x81 0x40)
// holds no full-width blank.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro {

// A text as the search compares it: every full-width blank, blank, CR, LF and TAB taken out.
std::string NormaliseSearchText(std::string_view text);

// NormaliseSearchText and the case rule in one step: the text as a pass compares it. `out` is
// reused so a pass over many texts does not allocate for each one.
void PrepareSearchText(std::string_view text, bool matchCase, std::string& out);

// The case rule shared with the canvas highlight: with matchCase the text stays as it is,
// otherwise ASCII and full-width Latin capitals become small letters.
std::string ApplyCaseRule(std::string_view text, bool matchCase);

// Position of the first occurrence of `phrase` in `text` at or after `from` (a character
// start) that begins on a character start and ends on a character boundary; npos when there
// is none. The empty phrase occurs at `from`.
std::size_t FindPhrase(std::string_view text, std::string_view phrase, std::size_t from = 0);

// Replaces every occurrence of `from` in `text` by `to`, left to right without overlaps, exact
// bytes (no normalisation, no case rule). Returns the number of occurrences; an empty `from`
// replaces nothing.
std::size_t ReplaceAllOccurrences(std::string& text, std::string_view from, std::string_view to);

// Longest a hit line shows of an object's text, in bytes.
inline constexpr int kHitLineTextBytes = 100;

// The line listing one hit: the stored text (line breaks included) cut to 100 bytes without
// splitting a character, then "(id)". CP932 in, CP932 out.
std::string SearchHitLine(std::string_view text, int objectId);

// The object id of a hit line: the number after its last "(" up to the first ")" after it.
// nullopt when either is missing or no number is there.
std::optional<int> ObjectIdOfHitLine(std::string_view line);

}  // namespace tessaro
