/*
 * Translates a font face name found in a document into a comma-separated list of font families for
 * text layout. The name is trimmed, a leading '@' is taken off and recorded as vertical writing,
 * and an empty name gets a default. What remains is reduced to a normalised key and compared with
 * a fixed table; a hit supplies the families, while a miss passes the name itself through. Either
 * way the Japanese fallback family ends up in the list.
 */
#include "platform/FontFaces.h"

#include <array>
#include <cstdint>

namespace tessaro {

namespace {

// Families installed with the program (fonts-noto-cjk, fonts-ipafont-*, DejaVu).
constexpr std::string_view kSansCjk = "Noto Sans CJK JP,IPAPGothic";
// Order in these lists is preference: later names serve when an earlier family is absent or lacks
// a character. No blank may follow a comma, because ListHasFamily compares the items exactly.
constexpr std::string_view kSerifCjk = "Noto Serif CJK JP,IPAPMincho";
constexpr std::string_view kGothicFixed = "IPAGothic,Noto Sans Mono CJK JP";
constexpr std::string_view kGothicProportional = "IPAPGothic,Noto Sans CJK JP";
constexpr std::string_view kMinchoFixed = "IPAMincho,Noto Serif CJK JP";
constexpr std::string_view kMinchoProportional = "IPAPMincho,Noto Serif CJK JP";
constexpr std::string_view kLatinSans = "DejaVu Sans";
// DejaVu Serif has no Japanese glyphs, so a Japanese serif family comes next and keeps mixed text
// in the same style.
constexpr std::string_view kLatinSerif = "DejaVu Serif,Noto Serif CJK JP";
constexpr std::string_view kLatinMono = "DejaVu Sans Mono,Noto Sans Mono CJK JP";

struct Entry {
    // Must be written exactly as NormalisedKey would produce it; a key with a capital or a blank
    // would never match.
    std::string_view key;  // normalised: ASCII lower case, no blanks, full-width Latin folded
    std::string_view families;
};

// Face names of documents, English and Japanese, by their normalised key.
constexpr std::array kTable{
    Entry{"meiryoui", kSansCjk},
    Entry{"meiryo", kSansCjk},
    Entry{"メイリオ", kSansCjk},
    Entry{"yugothic", kSansCjk},
    Entry{"yugothicui", kSansCjk},
    Entry{"yugothicmedium", kSansCjk},
    Entry{"游ゴシック", kSansCjk},
    Entry{"游ゴシックmedium", kSansCjk},
    Entry{"游ゴシック体", kSansCjk},
    Entry{"yumincho", kSerifCjk},
    Entry{"游明朝", kSerifCjk},
    Entry{"游明朝体", kSerifCjk},
    Entry{"msgothic", kGothicFixed},
    Entry{"msゴシック", kGothicFixed},
    Entry{"mspgothic", kGothicProportional},
    Entry{"mspゴシック", kGothicProportional},
    Entry{"msuigothic", kGothicProportional},
    Entry{"msmincho", kMinchoFixed},
    Entry{"ms明朝", kMinchoFixed},
    Entry{"mspmincho", kMinchoProportional},
    Entry{"msp明朝", kMinchoProportional},
    Entry{"arial", kLatinSans},
    Entry{"arialunicodems", kLatinSans},
    Entry{"tahoma", kLatinSans},
    Entry{"verdana", kLatinSans},
    Entry{"segoeui", kLatinSans},
    Entry{"mssansserif", kLatinSans},
    Entry{"microsoftsansserif", kLatinSans},
    Entry{"system", kLatinSans},
    Entry{"timesnewroman", kLatinSerif},
    Entry{"century", kLatinSerif},
    Entry{"msserif", kLatinSerif},
    Entry{"couriernew", kLatinMono},
    Entry{"courier", kLatinMono},
};

// Decodes one UTF-8 sequence at s[i]; malformed bytes come back one at a time as themselves.
std::uint32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Gives the six payload bits of a continuation byte, or -1 when the byte is of another kind or
    // past the end, so a sequence cut short is never read beyond the view.
    auto cont = [&](std::size_t k) -> int {
        if (i + k >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0) {
        const int c1 = cont(1);
        if (c1 >= 0) {
            i += 2;
            return ((b0 & 0x1Fu) << 6) | static_cast<std::uint32_t>(c1);
        }
    } else if ((b0 & 0xF0) == 0xE0) {
        const int c1 = cont(1), c2 = cont(2);
        if (c1 >= 0 && c2 >= 0) {
            i += 3;
            // The bytes E3 83 A1 carry 3, 3 and 0x21, which combine to 0x3000 + 0xC0 + 0x21 =
            // U+30E1, the first letter of the Japanese name for Meiryo.
            return ((b0 & 0x0Fu) << 12) | (static_cast<std::uint32_t>(c1) << 6) |
                   static_cast<std::uint32_t>(c2);
        }
    } else if ((b0 & 0xF8) == 0xF0) {
        const int c1 = cont(1), c2 = cont(2), c3 = cont(3);
        if (c1 >= 0 && c2 >= 0 && c3 >= 0) {
            i += 4;
            return ((b0 & 0x07u) << 18) | (static_cast<std::uint32_t>(c1) << 12) |
                   (static_cast<std::uint32_t>(c2) << 6) | static_cast<std::uint32_t>(c3);
        }
    }
    // A bad lead byte or an incomplete sequence uses up one byte and yields the replacement
    // character, so decoding resumes at the very next byte.
    ++i;
    return 0xFFFD;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string NormalisedKey(std::string_view name) {
    std::string key;
    for (std::size_t i = 0; i < name.size();) {
        std::uint32_t cp = NextCodePoint(name, i);
        // Folding comes before the blank and case tests so that a full-width capital is lowered as
        // well: U+FF2D becomes 'M', then 'm'.
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width Latin -> ASCII
        if (cp == 0x3000 || cp == ' ' || cp == '\t' || cp == '\r' || cp == '\n') continue;
        if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
        AppendUtf8(key, cp);
    }
    return key;
}

// Removes ASCII blanks only and returns a view into the same characters, so the source must
// outlive the result. A full-width space is left in place here and disappears only in
// NormalisedKey.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool ListHasFamily(std::string_view list, std::string_view family) {
    while (!list.empty()) {
        const auto comma = list.find(',');
        // Compares whole items, so "IPAGothic" isn't found in a list that merely has "IPAPGothic".
        // For the last item `comma` is npos and substr takes all that is left.
        if (list.substr(0, comma) == family) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

FontFaceMapping MapFontFace(std::string_view face) {
    FontFaceMapping result;
    face = Trim(face);
    if (!face.empty() && face.front() == '@') {
        result.vertical = true;
        // Trimmed again because blanks may follow the '@'. A lone '@' leaves nothing, so it gives
        // the default face with `vertical` set.
        face = Trim(face.substr(1));
    }
    // The default goes through the table like any other name, so an empty face is reported as
    // known.
    if (face.empty()) face = "Meiryo UI";

    const std::string key = NormalisedKey(face);
    std::string families;
    for (const Entry& e : kTable) {
        if (e.key == key) {
            families = std::string(e.families);
            result.known = true;
            break;
        }
    }
    if (!result.known) {
        // Pango splits family lists at commas; a name holding one must stay one family.
        for (char c : face)
            if (c != ',') families += c;
    }
    // Reached when an unknown name consisted of nothing but commas; the fallback then stands alone
    // and `known` stays false.
    if (families.empty()) {
        families = std::string(kJapaneseFallbackFamily);
    } else if (!ListHasFamily(families, kJapaneseFallbackFamily)) {
        // Appended last so that it steps in only after the preferred families, and only when the
        // list doesn't name it already.
        families += ',';
        families += kJapaneseFallbackFamily;
    }
    result.families = std::move(families);
    return result;
}

std::string FontFamiliesFor(std::string_view face) { return MapFontFace(face).families; }

}  // namespace tessaro
