/*
 * Turns one character of an installed font into the shape editor's points. FindGlyphFont asks
 * Fontconfig for a font file and notes which styles must be synthesised; ConvertGlyphToBlocks then
 * lets FreeType walk the glyph's outline, and four callbacks gather its contours as cubic Bezier
 * points in one shared Contours object. ImportCharacterOutline runs both steps, stretches the
 * result over a 0 to 999 grid and replaces the edited shape. The character and font last accepted
 * are kept in the profile.
 */
#include "editors/GlyphImport.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

#include "editors/ObjectEditor.h"
#include "platform/FontFaces.h"
#include "platform/Profile.h"

namespace tessaro {
namespace {

// 200 points on a 96 dpi screen: the character's em is 267 pixels.
constexpr FT_UInt kEmPixels = 267;

// FreeType coordinates are in 1/64 pixel. Adding 32 before the shift rounds to the nearest pixel,
// halves upward: 96 (1.5 pixels) gives 2, and -96 gives -1.
int Round26_6(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
Point Rounded(const FT_Vector* v) { return {Round26_6(v->x), Round26_6(v->y)}; }

// Each list entry is a start point followed by three points per segment (two controls and an end),
// so its size is 1 + 3n. `last` is the pen position and equals the newest contour's final point.
struct Contours {
    std::vector<std::vector<Point>> list;
    Point last;
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* c = static_cast<Contours*>(user);
    c->last = Rounded(to);
    c->list.push_back({c->last});
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* c = static_cast<Contours*>(user);
    // A segment needs a start point. The nonzero return stops FT_Outline_Decompose, and
    // ConvertGlyphToBlocks then returns false.
    if (c->list.empty()) return 1;
    const Point p = Rounded(to);
    // A segment of no length (FreeType closes every contour, also one already back at its
    // start) would read as a block end in the middle of the block.
    if (p == c->last) return 0;
    // A straight segment: its first control point on its end, its second on its start.
    c->list.back().insert(c->list.back().end(), {p, c->last, p});
    c->last = p;
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* c = static_cast<Contours*>(user);
    if (c->list.empty()) return 1;
    const Point s = c->last, q = Rounded(control), e = Rounded(to);
    // Raises the quadratic curve to a cubic: each control point lies two thirds of the way from an
    // end point to the quadratic's control. For s (0,0), q (30,60), e (60,0) this gives c1 (20,40)
    // and c2 (40,40).
    const Point c1{s.x + 2 * (q.x - s.x) / 3, s.y + 2 * (q.y - s.y) / 3};
    const Point c2{q.x + (e.x - q.x) / 3, q.y + (e.y - q.y) / 3};
    c->list.back().insert(c->list.back().end(), {c1, c2, e});
    c->last = e;
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    auto* c = static_cast<Contours*>(user);
    if (c->list.empty()) return 1;
    const Point e = Rounded(to);
    c->list.back().insert(c->list.back().end(), {Rounded(control1), Rounded(control2), e});
    c->last = e;
    return 0;
}

struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
};

// Must be declared after the FtLibrary it came from, so that it is destroyed first:
// FT_Done_FreeType also frees the library's remaining faces, and releasing one afterwards would
// touch freed memory.
struct FtFace {
    FT_Face face = nullptr;
    ~FtFace() {
        if (face) FT_Done_Face(face);
    }
};

}  // namespace

CharChoice LoadCharChoice() {
    CharChoice c;
    c.character = AppProfile().GetString("Last", "CharMoji", "");
    c.face = AppProfile().GetString("Last", "CharFont", "Meiryo UI");
    c.bold = AppProfile().GetInt("Last", "CharBold", 0) != 0;
    c.italic = AppProfile().GetInt("Last", "CharItalic", 0) != 0;
    return c;
}

// An empty character is refused with a message before anything is written, so the earlier choice
// stays in the profile. The text is stored whole, even if it is longer than one character.
bool AcceptCharChoice(const CharChoice& choice, MessageOwner owner) {
    if (choice.character.empty()) {
        ShowMessage(30311, owner, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    AppProfile().WriteString("Last", "CharMoji", choice.character);
    AppProfile().WriteString("Last", "CharFont", choice.face);
    AppProfile().WriteInt("Last", "CharBold", choice.bold ? 1 : 0);
    AppProfile().WriteInt("Last", "CharItalic", choice.italic ? 1 : 0);
    return true;
}

// The set drops families shared by several font files and returns the names in byte order. Names
// are copied into it because Fontconfig's strings live only as long as the font set.
std::vector<std::string> OutlineFontFamilies() {
    std::set<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, os)) {
        for (int i = 0; i < set->nfont; ++i) {
            // A font may carry several family names (its own language's among them): all count.
            FcChar8* family = nullptr;
            for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
                names.insert(reinterpret_cast<const char*>(family));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pattern);
    return {names.begin(), names.end()};
}

// Decodes the UTF-8 sequence at the start of the text and ignores what follows. A stray
// continuation byte or a sequence cut short gives no character.
std::optional<char32_t> FirstCharacter(std::string_view s) {
    if (s.empty()) return std::nullopt;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c0 = b(0);
    if (c0 < 0x80) return c0;
    const int len = c0 >= 0xF0 ? 4 : c0 >= 0xE0 ? 3 : c0 >= 0xC0 ? 2 : 0;
    if (len == 0 || s.size() < static_cast<std::size_t>(len)) return std::nullopt;
    // Keeps the payload bits of the lead byte, 5, 4 or 3 of them for lengths 2, 3 and 4. For C3 A9
    // the lead gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = c0 & (0x3F >> (len - 1));
    for (int i = 1; i < len; ++i) {
        if ((b(static_cast<std::size_t>(i)) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b(static_cast<std::size_t>(i)) & 0x3F);
    }
    return cp;
}

std::optional<GlyphFont> FindGlyphFont(std::string_view face, bool bold, bool italic) {
    std::string families = FontFamiliesFor(face);
    // Only the first name of the comma-separated list is used; without a comma, find returns npos
    // and the whole string is taken.
    const std::string family = families.substr(0, families.find(','));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Fontconfig returns the closest font it has, so family, weight and slant may all differ from
    // the request.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return std::nullopt;
    std::optional<GlyphFont> out;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        GlyphFont f;
        f.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &f.index);
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Fontconfig's own rules may already ask for a synthetic style (and then report the
        // requested weight and slant); otherwise the file's weight and slant tell.
        FcBool embolden = FcFalse;
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        FcMatrix* matrix = nullptr;
        const bool sheared = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr &&
                             matrix->xy != 0.0;
        // Synthetic bold is needed only when bold was asked for and the matched file is lighter
        // than demibold; a real bold file would otherwise be thickened twice.
        f.emboldened = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
        f.slanted = italic && (sheared || slant == FC_SLANT_ROMAN);
        out = f;
    }
    FcPatternDestroy(match);
    return out;
}

bool ConvertGlyphToBlocks(const GlyphFont& font, char32_t character, GlyphBlocks& out, MessageOwner owner) {
    out = {};
    FtLibrary ft;
    if (!ft.lib) return false;
    FtFace face;
    if (FT_New_Face(ft.lib, font.path.c_str(), font.index, &face.face) != 0) return false;
    if (FT_Set_Pixel_Sizes(face.face, 0, kEmPixels) != 0) return false;
    const FT_UInt glyph = FT_Get_Char_Index(face.face, character);
    // Index 0 is the font's missing-character glyph, which must not be imported as a shape.
    if (glyph == 0) return false;
    if (FT_Load_Glyph(face.face, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    FT_GlyphSlot slot = face.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_contours <= 0) return false;
    // Both styles alter the slot's outline in place, so they must run before it is decomposed.
    if (font.slanted) FT_GlyphSlot_Oblique(slot);
    if (font.emboldened) FT_GlyphSlot_Embolden(slot);

    Contours contours;
    FT_Outline_Funcs funcs{};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    if (FT_Outline_Decompose(&slot->outline, &funcs, &contours) != 0) return false;

    for (std::vector<Point>& c : contours.list) {
        if (c.size() < 2) continue;  // a lone point draws nothing
        // Closes an open contour with a straight segment laid out as in LineTo. The braces copy
        // the points before the vector grows, so the references from front() and back() are not
        // left dangling.
        if (c.back() != c.front()) c.insert(c.end(), {c.front(), c.back(), c.front()});
        // FreeType's y axis points up, the editor's points down.
        for (Point& p : c) p.y = -p.y;
        if (c.back() != c.front()) {
            ShowMessage(30079, owner, {}, MB_OK | MB_ICONINFORMATION);
            break;
        }
        if (c.size() % 3 != 1) {
            ShowMessage(30080, owner, {}, MB_OK | MB_ICONINFORMATION);
            break;
        }
        out.points.insert(out.points.end(), c.begin(), c.end());
        // Two more copies of the final point end the block and bring its size to a multiple of
        // three: a triangle has 1 + 3 * 3 = 10 points and takes 12.
        out.points.insert(out.points.end(), {c.back(), c.back()});
        ++out.blocks;
    }
    return !out.points.empty();
}

// ---- the editor's import ------------------------------------------------------------------

int ObjectEditor::ImportCharacterOutline(std::string_view text) {
    // Returns the number of points imported, or 0 with the edited shape unchanged.
    const std::optional<char32_t> ch = FirstCharacter(text);
    if (!ch) return 0;
    const std::optional<GlyphFont> font = FindGlyphFont(CharFace, CharBold, CharItalic);
    if (!font) return 0;
    GlyphBlocks converted;
    const bool ok = ConvertGlyphToBlocks(*font, *ch, converted, Owner);
    GlyphPoints.points = converted.points;
    GlyphPoints.blocks = converted.blocks;
    // A character without an outline leaves the shape as it is.
    if (!ok) return 0;
    const int n = static_cast<int>(converted.points.size());
    // A point count equal to the limit is already refused, while the block count may reach its own
    // limit.
    if (n >= kPlusObjectMaxPoints) {
        char prefix[48];
        std::snprintf(prefix, sizeof prefix, "%d >= %d(max)\n", n, kPlusObjectMaxPoints);
        ShowMessage(30070, Owner, prefix, MB_OK | MB_ICONERROR);
        return 0;
    }
    if (converted.blocks > kPlusObjectMaxBlocks) {
        ShowMessage(30326, Owner, {}, MB_OK | MB_ICONERROR);
        return 0;
    }
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Point& p : converted.points)
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    const std::int64_t w = box.right - box.left, h = box.bottom - box.top;
    // Also keeps the scaling below from dividing by zero.
    if (w <= 0 || h <= 0) return 0;  // nothing to stretch over the grid
    // Taken after the last refusal, so a failed import adds no undo step, and before Points is
    // overwritten.
    SaveEditorUndo();
    for (int i = 0; i < n; ++i) {
        const Point p = converted.points[static_cast<std::size_t>(i)];
        // Width and height are scaled separately, so the glyph fills the grid and loses its
        // proportions. With left 20 and w 200, x 70 becomes 50 * 999 / 200 = 249.
        Points[static_cast<std::size_t>(i)] = {static_cast<int>((p.x - box.left) * 999 / w),
                                              static_cast<int>((p.y - box.top) * 999 / h)};
    }
    PointCount = n;
    // The old selection refers to points just replaced, so it is cleared and the first new point
    // becomes the current one.
    Selected.fill(0);
    SelectedBlock = -1;
    Selected[0] = 1;
    CurrentPoint = 0;
    EnablePointButtons(true);
    return n;
}

}  // namespace tessaro
