#pragma once
// The face substitution table: documents name their fonts by Windows face names ("MS Gothic",
// "メイリオ", ...); these map to a Pango family list of fonts installed with the program
// (Noto CJK, IPA, DejaVu), so that text keeps its look and never falls back to boxes.
#include <string>
#include <string_view>

namespace tessaro {

// The Japanese sans family appended to every list so that Japanese text always has glyphs.
inline constexpr std::string_view kJapaneseFallbackFamily = "Noto Sans CJK JP";

struct FontFaceMapping {
    std::string families;  // comma-separated Pango family list, best first
    bool vertical = false; // the face was named with '@' (vertical setting)
    bool known = false;    // the face is in the table
};

// Maps a face name (UTF-8) to its family list. Case and surrounding blanks of ASCII letters
// are ignored, full-width Latin letters and blanks count as their ASCII forms, and a leading
// '@' selects vertical setting. An empty name stands for "Meiryo UI". An unknown name is
// passed through with the Japanese fallback appended (commas in it are dropped so it stays
// one family).
FontFaceMapping MapFontFace(std::string_view face);

// Shorthand for MapFontFace(face).families.
std::string FontFamiliesFor(std::string_view face);

}  // namespace tessaro
