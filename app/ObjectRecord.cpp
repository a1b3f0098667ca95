#include "app/ObjectRecord.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/Profile.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

// Copies `value` with its NUL into a fixed field; a value that does not fit is replaced by the
// default face name, never cut, so that a half name never reaches the font lookup.
template <std::size_t N>
void StoreFontName(std::array<char, N>& field, std::string_view value) {
    if (value.size() >= N) value = kDefaultFontName;
    field.fill('\0');
    std::memcpy(field.data(), value.data(), value.size());
}

template <std::size_t N>
std::string FieldString(const std::array<char, N>& field) {
    const void* nul = std::memchr(field.data(), '\0', N);
    const std::size_t len = nul ? static_cast<const char*>(nul) - field.data() : N;
    return std::string(field.data(), len);
}

int ProfileInt(const char* section, const std::string& key, int def) {
    return AppProfile().GetInt(section, key, def);
}

}  // namespace

std::string ObjectRecord::FontNameString() const { return FieldString(FontName); }

void ObjectRecord::SetFontName(std::string_view name) { StoreFontName(FontName, name); }

ObjectRecord MakeDefaultObjectRecord(std::int32_t objectType, int insertKind, bool createdWithText,
                                     bool imageNode) {
    ObjectRecord r;
    const char* own = objectType == kObjectTypeArc ? "ARC" : "NODE";
    r.ObjectType = objectType;
    r.StartObjectId = -1;
    r.EndObjectId = -1;
    r.StartConnection = -2;
    r.EndConnection = -2;
    r.DialRadius = ProfileInt(own, "RoundR", 50);
    r.HalfSize = Point{100, 80};

    r.Gradation.Type = -1;
    r.Gradation.RotateWithObject = 1;
    r.Gradation.Colors.fill(ProfileInt("NODE", "refMen", 16773100));
    // Fill and shadow: an arc's own saved defaults where it has them, the nodes' otherwise.
    auto shared = [own](const char* key, int def) { return ProfileInt(own, key, ProfileInt("NODE", key, def)); };
    r.FillKind = shared("MenType", 3);
    if (createdWithText && insertKind != 204) r.FillKind = 0;
    r.FillColor = shared("refMen", 15780518);
    r.SideShadeColor = -1;
    r.ShadowColor = shared("refKage", -1);
    r.ShadowOffset = Point{shared("KageX", 5), shared("KageY", 5)};
    r.ShadowLight = shared("Light", 0);

    r.LineColor = ProfileInt(own, "refLine", 0);
    r.LineWidth = ProfileInt(own, "Futosa", 1);
    r.LineStyle = ProfileInt(own, "LineStyle", 0);
    if (insertKind == 4) {
        r.LineColor = 0x0000FF;
        r.LineStyle = 5;
    } else if (imageNode || (createdWithText && insertKind != 204 && insertKind != 206)) {
        r.LineColor = -1;
    }

    r.TextSeparated = (insertKind == 4 || insertKind == 204 || insertKind == 206) ? 1 : 0;
    // Saved by "初期値にする" with the rest of the object's defaults.
    r.TextRotates = ProfileInt(own, "RoundText", 0);
    r.ShowTextLink = insertKind == 4 ? 1 : ProfileInt(own, "DspLineText", 0);

    for (int i = 0; i < 4; ++i) r.TextMargins[i] = ProfileInt("TEXT", "Margin" + std::to_string(i), 5);
    r.AlignH = ProfileInt("TEXT", "AlignH", 1);
    r.AlignV = ProfileInt("TEXT", "AlignV", 1);
    r.LineSpacing = ProfileInt("TEXT", "LineMa", 5);
    r.WordWrap = ProfileInt("TEXT", "WordWrap", 1);
    r.TextDirection = ProfileInt("TEXT", "Tate", 0);
    r.TextColor = ProfileInt("TEXT", "refText", 0);
    r.TextBackColor = ProfileInt("TEXT", "refTextBk", -1);
    // The profile keeps UTF-8; the record keeps CP932. A name CP932 cannot hold is no usable
    // face name for a document either, so it falls back to the default.
    const std::optional<std::string> face =
        sjis::FromUtf8(AppProfile().GetString("TEXT", "FontName", kDefaultFontName));
    r.SetFontName(face ? std::string_view(*face) : std::string_view(kDefaultFontName));
    r.FontSize = ProfileInt("TEXT", "FontSize", 12);
    r.Bold = ProfileInt("TEXT", "FontBold", 0);
    r.Italic = ProfileInt("TEXT", "FontItalic", 0);
    r.StrikeOut = ProfileInt("TEXT", "FontDel", 0);
    r.Underline = ProfileInt("TEXT", "FontUnder", 0);

    r.TextRectFillColor = ProfileInt("TEXT", "refTextMen", 16777215);
    r.TextRectLineColor = ProfileInt("TEXT", "refTextLine", 8421504);
    r.TextRectLineWidth = ProfileInt("TEXT", "TLFutosa", 1);
    r.TextRectLineStyle = ProfileInt("TEXT", "TLStyle", 0);
    r.TextRectRoundness = ProfileInt("TEXT", "TextMarumi", 0);
    r.TextRectShadowColor = ProfileInt("TEXT", "refTextKage", -1);
    r.TextRectShadowOffset = Point{ProfileInt("TEXT", "TextKageX", 5), ProfileInt("TEXT", "TextKageY", 5)};
    r.TextRectLight = ProfileInt("TEXT", "TextLight", 0);

    ArcEnd* ends[2] = {&r.StartArcEnd, &r.EndArcEnd};
    for (int n = 0; n < 2; ++n) {
        ArcEnd& e = *ends[n];
        const std::string no = std::to_string(n + 1);
        e.Kind = ProfileInt("ARC", "EndStyle" + no, 1);
        e.Length = ProfileInt("ARC", "EndLen" + no, 3);
        e.Width = ProfileInt("ARC", "EndSize" + no, 2);
        e.FillColor = ProfileInt("ARC", "refEnd" + no, 15780518);
        e.FrameColor = ProfileInt("ARC", "refEndLine" + no, 8388608);
        e.FrameWidth = ProfileInt("ARC", "EndFutosa" + no, 1);
        e.FrameStyle = ProfileInt("ARC", "EndLineStyle" + no, 0);
    }
    // Lines made by a ribbon button start plain; the arrow button keeps a head at its end.
    if (insertKind > 0) {
        r.StartArcEnd.Kind = 0;
        r.EndArcEnd.Kind = insertKind == 12 ? 1 : 0;
    }

    r.PictureTransparentColor = -1;
    r.PictureFormat = 0;
    return r;
}

}  // namespace tessaro
