#pragma once
// The outline of one character as plus-object blocks: the font is found by fontconfig (face
// names go through the program's face table first), the outline is read by FreeType at 200
// points and every contour becomes one closed cubic Bezier block. Quadratic curves (TrueType
// faces) are raised to cubics; cubic curves (CFF faces) are taken as they are; straight
// segments get control points on their ends. Coordinates are FreeType's 26.6 values rounded
// as (v + 32) >> 6, y downwards.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Geometry.h"
#include "platform/Messages.h"

namespace tessaro {

// The choice of the character dialog, kept in the profile (section Last: CharMoji, CharFont,
// CharBold, CharItalic).
struct CharChoice {
    std::string character;  // UTF-8
    std::string face = "Meiryo UI";
    bool bold = false;
    bool italic = false;
};
CharChoice LoadCharChoice();
// OK of the dialog: refused with 30311 when the character is empty; otherwise stored in the
// profile and true.
bool AcceptCharChoice(const CharChoice& choice, MessageOwner owner = nullptr);

// The families of the installed outline fonts, sorted, each once (the dialog's font list).
std::vector<std::string> OutlineFontFamilies();

// The first character of a UTF-8 text, or nothing for an empty or malformed text.
std::optional<char32_t> FirstCharacter(std::string_view utf8);

// A font file and face index as fontconfig resolves a face, with the styles the file lacks
// and FreeType must make (bold by emboldening, italic by slanting).
struct GlyphFont {
    std::string path;
    int index = 0;
    bool emboldened = false;
    bool slanted = false;
};
std::optional<GlyphFont> FindGlyphFont(std::string_view face, bool bold, bool italic);

// The converted outline: every contour a block (start, segments back to the start, two more
// copies of the start), unnormalised.
struct GlyphBlocks {
    std::vector<Point> points;
    int blocks = 0;
};
// Converts the glyph of `character`. False when the font cannot be opened or the character
// has no outline. A contour that does not close or whose length is not 3n + 1 stops the
// conversion with message 30079 or 30080; the blocks converted before it remain and the
// result is true.
bool ConvertGlyphToBlocks(const GlyphFont& font, char32_t character, GlyphBlocks& out,
                          MessageOwner owner = nullptr);

}  // namespace tessaro
