#pragma once
// One diagram object (a node or an arc) as the document keeps it. The record is saved as a raw
// 608-byte little-endian image (see RecordCodec.h for the byte layout); in memory the fields are
// plain members (points and rectangles are the shared `Point` and `Rect`, two and four int32
// in the image) and the three pointer slots of the image (text, link, picture) are owned members.
//
// Colours are Windows colour values 0x00BBGGRR held in int32; -1 means "none" (no fill, no line,
// no shadow). Angles are radians, coordinates page units. Texts are CP932 bytes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Geometry.h"
#include "platform/Picture.h"

namespace tessaro {

// Object types (`ObjectRecord::ObjectType`).
inline constexpr std::int32_t kObjectTypeNode = 1;
inline constexpr std::int32_t kObjectTypeArc = 2;

// Node kinds 1000 + n draw the plus-object definition n.
inline constexpr std::int32_t kPlusObjectKindBase = 1000;

inline constexpr int kGradationColorCount = 17;
inline constexpr int kKindParamCount = 27;

// The end shape of an arc (28 bytes in the image).
struct ArcEnd {
    std::int32_t Kind = 0;        // ArcEndKind: 0 none, 1 arrow, 2 circle, 3 square
    std::int32_t Length = 0;      // length of the end shape
    std::int32_t Width = 0;       // width of the end shape
    std::int32_t FillColor = 0;   // colour
    std::int32_t FrameColor = 0;  // colour; -1 no frame
    std::int32_t FrameWidth = 0;
    std::int32_t FrameStyle = 0;  // LineStyle of the frame
    friend bool operator==(const ArcEnd&, const ArcEnd&) = default;
};

// A face gradation (76 bytes in the image).
struct Gradation {
    std::int32_t Type = 0;              // GradationType 0..6, 10..16; -1 not chosen (drawn as 0)
    std::int32_t RotateWithObject = 0;  // 1: turns with the node
    std::array<std::int32_t, kGradationColorCount> Colors{};
    friend bool operator==(const Gradation&, const Gradation&) = default;
};

struct ObjectRecord {
    std::int32_t Page = 0;             // 0 .. PageCount - 1
    std::int32_t ObjectType = 0;       // kObjectTypeNode or kObjectTypeArc
    std::int32_t ObjectId = 0;         // unique, >= 1
    std::int32_t StartObjectId = 0;    // arc: id of the object the start is attached to; -1 free
    std::int32_t EndObjectId = 0;      // arc: the same for the end
    std::int32_t StartConnection = 0;  // arc: >= 0 point index, -1 automatic, -2 attached to nothing
    std::int32_t EndConnection = 0;
    Point StartPoint;            // arc
    Point EndPoint;              // arc
    std::int32_t DialRadius = 0;       // rotation circle / angle dial radius
    std::int32_t PointCount = 0;       // node: connection points; arc: joints
    std::int32_t FlipH = 0;
    std::int32_t FlipV = 0;
    std::int32_t ArcKind = 0;          // arc: 0..23
    std::int32_t NodeKind = 0;         // node: 1..33, or kPlusObjectKindBase + n
    Point Centre;                // node
    Point HalfSize;              // node: half width, half height
    tessaro::Gradation Gradation;
    std::int32_t FillKind = 0;
    std::int32_t FillColor = 0;
    std::int32_t SideShadeColor = 0;   // -1: derived from the face colour
    std::int32_t ShadowColor = 0;      // -1: no shadow
    Point ShadowOffset;
    std::int32_t ShadowLight = 0;      // LightDirection 0..8
    std::int32_t LineColor = 0;        // -1: no line
    std::int32_t LineWidth = 0;
    std::int32_t LineStyle = 0;        // 0..39
    double Angle = 0.0;                // node rotation; lightning arcs: zig-zag angle
    std::int32_t TextSeparated = 0;
    std::int32_t TextRotates = 0;
    std::int32_t ShowTextLink = 0;
    std::int32_t Locked = 0;
    std::array<std::int32_t, kKindParamCount> KindParams{};
    // Hyperlink target ("link:%d" for an internal link); empty = no hyperlink. The image keeps
    // only its length (`LinkLength`), computed when the record is written.
    std::string Link;
    // Object text, lines separated by CR LF; empty = no text. `TextLength` as for the link.
    std::string Text;
    std::array<std::int32_t, 4> TextMargins{};  // left, top, right, bottom
    std::int32_t AlignH = 0;           // 0 left, 1 centre, 2 right
    std::int32_t AlignV = 0;           // 0 top, 1 centre, 2 bottom
    std::int32_t LineSpacing = 0;
    std::int32_t WordWrap = 0;
    std::int32_t TextDirection = 0;    // 0 horizontal, 1 vertical right to left, 2 left to right
    std::int32_t TextColor = 0;
    std::int32_t TextBackColor = 0;    // -1: none
    std::array<char, 32> FontName{};   // NUL-terminated CP932
    std::int32_t FontSize = 0;
    std::int32_t Bold = 0;
    std::int32_t Italic = 0;
    std::int32_t StrikeOut = 0;
    std::int32_t Underline = 0;
    Rect TextRect;
    std::int32_t TextRectFillColor = 0;
    std::int32_t TextRectLineColor = 0;
    std::int32_t TextRectLineWidth = 0;
    std::int32_t TextRectLineStyle = 0;
    std::int32_t TextRectRoundness = 0;
    double TextRectAngle = 0.0;
    std::int32_t TextRectShadowColor = 0;
    Point TextRectShadowOffset;
    std::int32_t TextRectLight = 0;
    ArcEnd StartArcEnd;
    ArcEnd EndArcEnd;
    // The picture of an image node (shared between records, snapshots and the clipboard);
    // null = none.
    PicturePtr Picture;
    std::int32_t PictureTransparentColor = 0;  // -1: none
    std::int32_t PictureFormat = 0;            // 0 as loaded, 1 full colour + transparent, 2 GIF

    bool IsNode() const { return ObjectType == kObjectTypeNode; }
    bool IsArc() const { return ObjectType == kObjectTypeArc; }
    bool HasText() const { return !Text.empty(); }
    bool HasLink() const { return !Link.empty(); }

    // Font name as a string (up to the first NUL).
    std::string FontNameString() const;
    // Stores `name`; a name of 32 bytes or more does not fit and is replaced by "Meiryo UI".
    void SetFontName(std::string_view name);

    // Releases the text, link and picture; the scalar fields stay.
    void ReleaseOwned() {
        Text.clear();
        Text.shrink_to_fit();
        Link.clear();
        Link.shrink_to_fit();
        Picture.reset();
    }

    friend bool operator==(const ObjectRecord&, const ObjectRecord&) = default;
};

// Default face name used for new objects and for names that do not fit their field.
inline constexpr const char* kDefaultFontName = "Meiryo UI";

// A new record with the creation values of the profile (sections "NODE", "ARC", "TEXT") and
// the adjustments that depend on how the object is inserted:
// - `objectType` picks the node or arc variants of the shared values (line colour, width, style,
//   dial radius);
// - `insertKind` > 0 (a ribbon line button) gives both arc ends no end shape, except insert
//   kind 12 which keeps an arrow at the end end; insert kind 4 (annotation) draws a red line of
//   style 5 and links its separated text; kinds 4, 204 and 206 separate the text;
// - `createdWithText` (a node made from a text) gets fill kind 0 unless inserted by kind 204, and
//   no frame unless inserted by kind 204 or 206; `imageNode` has no frame.
// Page, id, kind, geometry, kind parameters, text and picture are left to the creator.
ObjectRecord MakeDefaultObjectRecord(std::int32_t objectType, int insertKind = 0,
                                     bool createdWithText = false, bool imageNode = false);

}  // namespace tessaro
