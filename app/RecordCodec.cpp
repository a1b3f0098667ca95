/*
 * Converts object records, document headers, tables and plus objects to and from fixed-size
 * little-endian byte images. Each structure has a namespace with its offsets and a layout list
 * that is checked at compile time; encoder and decoder use the same offsets through small Put and
 * Get helpers. Texts, links and picture bytes lie outside an object image, which holds only two
 * lengths and a picture flag; decoding returns these as ObjectImageSlots so that the caller can
 * read the parts that follow. Decoders take values as stored, without range checks.
 */
#include "app/RecordCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/ByteOrder.h"

namespace tessaro::codec {
namespace {

// A field of a byte image: where it starts and how wide it is. Every layout below is listed in
// full, reserved stretches included, and checked at compile time so that a typo in an offset
// cannot silently shift the rest of a file format.
struct FieldSpan {
    // Counted in bytes from the start of the structure the list describes, not from an image that
    // encloses it.
    std::size_t offset;
    // Must not be zero: Tiles refuses such an entry, so a list shorter than its declared array
    // size fails the build.
    std::size_t width;
};

// Walks the list with a running end position: an entry must start exactly where the one before it
// ended, and the last must end at `total`. For the arc end the offsets run 0, 4, 8 up to 24, and
// 24 + 4 = 28 matches its size. The entries have to be in offset order, since a correct offset in
// the wrong place fails too.
template <std::size_t N>
constexpr bool Tiles(const std::array<FieldSpan, N>& fields, std::size_t total) {
    std::size_t at = 0;
    for (const FieldSpan& f : fields) {
        // An offset above `at` means a gap, one below it an overlap.
        if (f.offset != at || f.width == 0) return false;
        at += f.width;
    }
    return at == total;
}

// ---- ArcEnd (28 bytes) ---------------------------------------------------------------------
namespace ae {
// Offsets count from the arc end itself. An object record holds two of them, at 0x208 and 0x224,
// which are exactly 28 bytes apart.
constexpr std::size_t Kind = 0, Length = 4, Width = 8, FillColor = 12, FrameColor = 16,
                      FrameWidth = 20, FrameStyle = 24;
constexpr std::array<FieldSpan, 7> kLayout{{{Kind, 4}, {Length, 4}, {Width, 4}, {FillColor, 4},
                                            {FrameColor, 4}, {FrameWidth, 4}, {FrameStyle, 4}}};
static_assert(Tiles(kLayout, kArcEndSize));
}  // namespace ae

// ---- Gradation (76 bytes) ------------------------------------------------------------------
namespace gr {
// Two 4-byte values come first, which leaves 68 of the 76 bytes for 17 colours. The page
// background in the document header uses the same kGradationColorCount, so changing it would move
// fields in both formats.
constexpr std::size_t Type = 0, RotateWithObject = 4, Colors = 8;
constexpr std::array<FieldSpan, 3> kLayout{{{Type, 4}, {RotateWithObject, 4}, {Colors, 4 * kGradationColorCount}}};
static_assert(Tiles(kLayout, kGradationSize));
}  // namespace gr

// ---- ObjectRecord (608 bytes) --------------------------------------------------------------
namespace ob {
// Link, LinkLength, Text, TextLength and Picture come from object_offset, and the tiling check
// proves that they fit between their neighbours: Link must be 0x158 and Picture 0x240. KindParams
// reaches from 0x0E0 to 0x14C, 108 bytes for 27 values. Reserved2 brings the 8-byte TextRectAngle
// to 0x1F0, a multiple of 8.
constexpr std::size_t Page = 0x000, ObjectType = 0x004, ObjectId = 0x008, StartObjectId = 0x00C,
    EndObjectId = 0x010, StartConnection = 0x014, EndConnection = 0x018, StartPoint = 0x01C,
    EndPoint = 0x024, DialRadius = 0x02C, PointCount = 0x030, FlipH = 0x034, FlipV = 0x038,
    ArcKind = 0x03C, NodeKind = 0x040, Centre = 0x044, HalfSize = 0x04C, Gradation = 0x054,
    FillKind = 0x0A0, FillColor = 0x0A4, SideShadeColor = 0x0A8, ShadowColor = 0x0AC,
    ShadowOffset = 0x0B0, ShadowLight = 0x0B8, LineColor = 0x0BC, LineWidth = 0x0C0,
    LineStyle = 0x0C4, Angle = 0x0C8, TextSeparated = 0x0D0, TextRotates = 0x0D4,
    ShowTextLink = 0x0D8, Locked = 0x0DC, KindParams = 0x0E0, Reserved1 = 0x14C,
    Link = object_offset::Link, LinkLength = object_offset::LinkLength, Text = object_offset::Text,
    TextLength = object_offset::TextLength, TextMargins = 0x168, AlignH = 0x178, AlignV = 0x17C,
    LineSpacing = 0x180, WordWrap = 0x184, TextDirection = 0x188, TextColor = 0x18C,
    TextBackColor = 0x190, FontName = 0x194, FontSize = 0x1B4, Bold = 0x1B8, Italic = 0x1BC,
    StrikeOut = 0x1C0, Underline = 0x1C4, TextRect = 0x1C8, TextRectFillColor = 0x1D8,
    TextRectLineColor = 0x1DC, TextRectLineWidth = 0x1E0, TextRectLineStyle = 0x1E4,
    TextRectRoundness = 0x1E8, Reserved2 = 0x1EC, TextRectAngle = 0x1F0,
    TextRectShadowColor = 0x1F8, TextRectShadowOffset = 0x1FC, TextRectLight = 0x204,
    StartArcEnd = 0x208, EndArcEnd = 0x224, Picture = object_offset::Picture,
    PictureTransparentColor = 0x244, PictureFormat = 0x248, Reserved3 = 0x24C;
// The size 67 has to match the number of entries: more do not compile, and fewer leave zero-width
// entries that Tiles refuses. A new field needs an offset, an entry here and a line in both
// EncodeObjectRecord and DecodeObjectRecord; the compile-time check covers only the offset and the
// entry.
constexpr std::array<FieldSpan, 67> kLayout{{
    {Page, 4}, {ObjectType, 4}, {ObjectId, 4}, {StartObjectId, 4}, {EndObjectId, 4},
    {StartConnection, 4}, {EndConnection, 4}, {StartPoint, 8}, {EndPoint, 8}, {DialRadius, 4},
    {PointCount, 4}, {FlipH, 4}, {FlipV, 4}, {ArcKind, 4}, {NodeKind, 4}, {Centre, 8},
    {HalfSize, 8}, {Gradation, kGradationSize}, {FillKind, 4}, {FillColor, 4},
    {SideShadeColor, 4}, {ShadowColor, 4}, {ShadowOffset, 8}, {ShadowLight, 4}, {LineColor, 4},
    {LineWidth, 4}, {LineStyle, 4}, {Angle, 8}, {TextSeparated, 4}, {TextRotates, 4},
    {ShowTextLink, 4}, {Locked, 4}, {KindParams, 4 * kKindParamCount}, {Reserved1, 12},
    {Link, 4}, {LinkLength, 4}, {Text, 4}, {TextLength, 4}, {TextMargins, 16}, {AlignH, 4},
    {AlignV, 4}, {LineSpacing, 4}, {WordWrap, 4}, {TextDirection, 4}, {TextColor, 4},
    {TextBackColor, 4}, {FontName, 32}, {FontSize, 4}, {Bold, 4}, {Italic, 4}, {StrikeOut, 4},
    {Underline, 4}, {TextRect, 16}, {TextRectFillColor, 4}, {TextRectLineColor, 4},
    {TextRectLineWidth, 4}, {TextRectLineStyle, 4}, {TextRectRoundness, 4}, {Reserved2, 4},
    {TextRectAngle, 8}, {TextRectShadowColor, 4}, {TextRectShadowOffset, 8},
    {TextRectLight, 4}, {StartArcEnd, kArcEndSize}, {EndArcEnd, kArcEndSize}, {Picture, 4},
    {PictureTransparentColor, 4}}};
// The last field is followed by 20 reserved bytes up to the end of the record.
static_assert(Tiles(kLayout, PictureFormat));
// Covers the tail that the list leaves out: 0x248 + 4 = 0x24C, and 0x24C + 20 = 0x260, which is
// 608.
static_assert(PictureFormat + 4 == Reserved3 && Reserved3 + 20 == kObjectRecordSize);
}  // namespace ob

// ---- SlideshowSettings (120 bytes inside the header) and DocumentHeader (684 bytes) ----------
namespace hd {
// SlideTimes and SlideTransitions hold one 16-bit value per page: 0x10C to 0x1D4 is 200 bytes,
// which makes kMaxPages 100. Slideshow marks the start of a 120-byte block whose inner fields are
// listed separately below.
constexpr std::size_t ObjectCount = 0x000, FocusedObject = 0x004, FocusedPart = 0x008,
    SavedScrollPos = 0x00C, ZoomFactor = 0x014, ZoomConsolePos = 0x018, ZoomConsoleShown = 0x020,
    PageWidth = 0x024, PageHeight = 0x028, PageBackgroundType = 0x02C,
    PageBackgroundColors = 0x030, PageColor = 0x074, PageFrameColor = 0x078, PageCount = 0x07C,
    CurrentPage = 0x080, PageListBackColor = 0x084, GridMode = 0x088, TableCount = 0x08C,
    PlusObjectCount = 0x090, Slideshow = 0x094, SlideTimes = 0x10C, SlideTransitions = 0x1D4,
    TablesInFront = 0x29C, PageListFrameColor = 0x2A0, Reserved = 0x2A4;
// Slideshow settings, offsets within the header.
constexpr std::size_t MenuDisplay = 0x094, EndMessage = 0x096, SsReserved = 0x0F7,
    BellMode = 0x0F8, BellTime = 0x0FA, EndNoticeMode = 0x0FC, EndNoticeTime = 0x0FE,
    Repeat = 0x100, ShowTimer = 0x102, NoMagnify = 0x104, AutoSwitch = 0x108;
// Tiles starts at 0, so the start of the block is subtracted. EndMessage becomes 0x096 - 0x094 = 2
// and, being 97 bytes long, ends at 99; the single reserved byte then puts BellMode at 100.
constexpr std::array<FieldSpan, 11> kSlideshowLayout{{
    {MenuDisplay - Slideshow, 2}, {EndMessage - Slideshow, kSlideshowEndMessageSize},
    {SsReserved - Slideshow, 1}, {BellMode - Slideshow, 2}, {BellTime - Slideshow, 2},
    {EndNoticeMode - Slideshow, 2}, {EndNoticeTime - Slideshow, 2}, {Repeat - Slideshow, 2},
    {ShowTimer - Slideshow, 2}, {NoMagnify - Slideshow, 4}, {AutoSwitch - Slideshow, 4}}};
static_assert(Tiles(kSlideshowLayout, kSlideshowSettingsSize));
// The slideshow settings count as one entry here because the list above checks their inside. Both
// lists meet at 0x094 + 120 = 0x10C, where SlideTimes starts.
constexpr std::array<FieldSpan, 25> kLayout{{
    {ObjectCount, 4}, {FocusedObject, 4}, {FocusedPart, 4}, {SavedScrollPos, 8},
    {ZoomFactor, 4}, {ZoomConsolePos, 8}, {ZoomConsoleShown, 4}, {PageWidth, 4},
    {PageHeight, 4}, {PageBackgroundType, 4}, {PageBackgroundColors, 4 * kGradationColorCount},
    {PageColor, 4}, {PageFrameColor, 4}, {PageCount, 4}, {CurrentPage, 4},
    {PageListBackColor, 4}, {GridMode, 4}, {TableCount, 4}, {PlusObjectCount, 4},
    {Slideshow, kSlideshowSettingsSize}, {SlideTimes, 2 * kMaxPages},
    {SlideTransitions, 2 * kMaxPages}, {TablesInFront, 4}, {PageListFrameColor, 4},
    {Reserved, 8}}};
static_assert(Tiles(kLayout, kDocumentHeaderSize));
}  // namespace hd

// ---- TableCell (216 bytes) and TableRecord (86,600 bytes) -------------------------------------
namespace tc {
// Offsets count from the start of the cell, as the cell functions get a pointer to the cell and
// not to the table. Text takes 101 bytes, from 40 to 141, and the three reserved bytes bring
// Margins to 144, a multiple of 4.
constexpr std::size_t BackColor = 0, DiagonalColor = 4, RightColor = 8, BottomColor = 12,
    DiagonalWidth = 16, RightWidth = 20, BottomWidth = 24, DiagonalStyle = 28, RightStyle = 32,
    BottomStyle = 36, Text = 40, Reserved = 141, Margins = 144, AlignH = 160, AlignV = 164,
    LineSpacing = 168, TextColor = 172, FontName = 176, FontSize = 208, Bold = 212;
constexpr std::array<FieldSpan, 20> kLayout{{
    {BackColor, 4}, {DiagonalColor, 4}, {RightColor, 4}, {BottomColor, 4}, {DiagonalWidth, 4},
    {RightWidth, 4}, {BottomWidth, 4}, {DiagonalStyle, 4}, {RightStyle, 4}, {BottomStyle, 4},
    {Text, kTableCellTextSize}, {Reserved, 3}, {Margins, 16}, {AlignH, 4}, {AlignV, 4},
    {LineSpacing, 4}, {TextColor, 4}, {FontName, 32}, {FontSize, 4}, {Bold, 4}}};
static_assert(Tiles(kLayout, kTableCellSize));
}  // namespace tc

namespace tb {
// The head takes 200 bytes and has room for 20 column widths and 20 row heights, whatever number
// is in use. With the cells behind it the record comes to 200 + 400 * 216 = 86,600 bytes.
constexpr std::size_t Page = 0x00, Rect = 0x04, Columns = 0x14, Rows = 0x18, ColumnWidths = 0x1C,
    RowHeights = 0x6C, FrameColor = 0xBC, FrameWidth = 0xC0, FrameStyle = 0xC4, Cells = 0xC8;
constexpr std::array<FieldSpan, 10> kLayout{{
    {Page, 4}, {Rect, 16}, {Columns, 4}, {Rows, 4}, {ColumnWidths, 4 * kTableMaxColumns},
    {RowHeights, 4 * kTableMaxRows}, {FrameColor, 4}, {FrameWidth, 4}, {FrameStyle, 4},
    {Cells, kTableCellSize * kTableMaxColumns * kTableMaxRows}}};
static_assert(Tiles(kLayout, kTableRecordSize));
static_assert(Cells == kTableHeadSize);
// Pins the order of the cells: 9488 = 200 + (2 * 20 + 3) * 216, so the 20 rows of a column lie
// together and the column is the first argument. With the roles swapped the result would be 200 +
// 62 * 216 = 13,592, and stored tables would be read with their cells mixed up.
static_assert(TableCellOffset(2, 3) == 9488);
}  // namespace tb

// ---- PlusObjectDef (2,096 bytes) -------------------------------------------------------------
namespace po {
// The 30 block fills run from 0x018 to 0x090. The 240 points of 8 bytes take 1,920 bytes, from
// 0x094 to 0x814, and the seven palette colours end at 2,096.
constexpr std::size_t Name = 0x000, Reserved = 0x014, BlockFill = 0x018, PointCount = 0x090,
    Points = 0x094, Palette = 0x814;
// A name fills the 20 bytes of its area; its terminating zero, when it is 20 bytes long,
// is the first spare byte.
constexpr std::size_t NameTerminator = Reserved;
constexpr std::array<FieldSpan, 6> kLayout{{
    {Name, kPlusObjectNameSize}, {Reserved, 4}, {BlockFill, 4 * kPlusObjectMaxBlocks},
    {PointCount, 4}, {Points, 8 * kPlusObjectMaxPoints}, {Palette, 4 * kPlusObjectPaletteSize}}};
static_assert(Tiles(kLayout, kPlusObjectDefSize));
}  // namespace po

// ---- scalar helpers --------------------------------------------------------------------------

inline void PutI32(std::uint8_t* base, std::size_t off, std::int32_t v) {
    StoreLe32(base + off, static_cast<std::uint32_t>(v));
}
// Stored values from 0x80000000 up come back negative, so a length read this way needs a sign
// check before it is used as a size.
inline std::int32_t GetI32(const std::uint8_t* base, std::size_t off) {
    return static_cast<std::int32_t>(LoadLe32(base + off));
}
inline void PutU16(std::uint8_t* base, std::size_t off, std::uint16_t v) { StoreLe16(base + off, v); }
inline std::uint16_t GetU16(const std::uint8_t* base, std::size_t off) { return LoadLe16(base + off); }
// Writes the low word first and the high word 4 bytes further on, which makes one little-endian
// 64-bit value that GetF64 reads with a single load. 1.0 has the bits 0x3FF0000000000000 and
// becomes six zero bytes followed by F0 3F.
inline void PutF64(std::uint8_t* base, std::size_t off, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    StoreLe32(base + off, static_cast<std::uint32_t>(bits));
    StoreLe32(base + off + 4, static_cast<std::uint32_t>(bits >> 32));
}
inline double GetF64(const std::uint8_t* base, std::size_t off) {
    return std::bit_cast<double>(LoadLe64(base + off));
}
// Stores the bits and not a converted number: 1.0f is 0x3F800000 and becomes 00 00 80 3F. A plain
// cast to an integer would lose the fraction of a value such as 1.5.
inline void PutF32(std::uint8_t* base, std::size_t off, float v) {
    StoreLe32(base + off, std::bit_cast<std::uint32_t>(v));
}
inline float GetF32(const std::uint8_t* base, std::size_t off) {
    return std::bit_cast<float>(LoadLe32(base + off));
}
// Takes 8 bytes, x before y, so the layout entry of a field written this way has to be 8 wide.
inline void PutPoint(std::uint8_t* base, std::size_t off, const Point& p) {
    PutI32(base, off, p.x);
    PutI32(base, off + 4, p.y);
}
inline Point GetPoint(const std::uint8_t* base, std::size_t off) {
    return Point{GetI32(base, off), GetI32(base, off + 4)};
}
inline void PutRect(std::uint8_t* base, std::size_t off, const Rect& r) {
    PutI32(base, off, r.left);
    PutI32(base, off + 4, r.top);
    PutI32(base, off + 8, r.right);
    PutI32(base, off + 12, r.bottom);
}
// The braces fill Rect by position, so this relies on its members being declared as left, top,
// right, bottom. The four values take 16 bytes.
inline Rect GetRect(const std::uint8_t* base, std::size_t off) {
    return Rect{GetI32(base, off), GetI32(base, off + 4), GetI32(base, off + 8), GetI32(base, off + 12)};
}
// N comes from the type of the array, so 4 * N bytes are written whatever the layout list says.
// The array in the record and the count in the list have to agree, or the write would run into the
// next field.
template <std::size_t N>
void PutI32Array(std::uint8_t* base, std::size_t off, const std::array<std::int32_t, N>& a) {
    for (std::size_t i = 0; i < N; ++i) PutI32(base, off + 4 * i, a[i]);
}
template <std::size_t N>
void GetI32Array(const std::uint8_t* base, std::size_t off, std::array<std::int32_t, N>& a) {
    for (std::size_t i = 0; i < N; ++i) a[i] = GetI32(base, off + 4 * i);
}
// Copies the whole array, including bytes behind a terminating zero, and adds no terminator of its
// own.
template <std::size_t N>
void PutChars(std::uint8_t* base, std::size_t off, const std::array<char, N>& a) {
    std::memcpy(base + off, a.data(), N);
}
// A stored text that fills its area without a zero arrives that way, so code reading the array has
// to stop at its size.
template <std::size_t N>
void GetChars(const std::uint8_t* base, std::size_t off, std::array<char, N>& a) {
    std::memcpy(a.data(), base + off, N);
}

// `p` points at the arc end inside the record, not at the record. EncodeObjectRecord calls this
// twice, once for each end of the line.
void EncodeArcEnd(const ArcEnd& e, std::uint8_t* p) {
    PutI32(p, ae::Kind, e.Kind);
    PutI32(p, ae::Length, e.Length);
    PutI32(p, ae::Width, e.Width);
    PutI32(p, ae::FillColor, e.FillColor);
    PutI32(p, ae::FrameColor, e.FrameColor);
    PutI32(p, ae::FrameWidth, e.FrameWidth);
    PutI32(p, ae::FrameStyle, e.FrameStyle);
}
void DecodeArcEnd(const std::uint8_t* p, ArcEnd& e) {
    e.Kind = GetI32(p, ae::Kind);
    e.Length = GetI32(p, ae::Length);
    e.Width = GetI32(p, ae::Width);
    e.FillColor = GetI32(p, ae::FillColor);
    e.FrameColor = GetI32(p, ae::FrameColor);
    e.FrameWidth = GetI32(p, ae::FrameWidth);
    e.FrameStyle = GetI32(p, ae::FrameStyle);
}
// Writes 76 bytes from `p`. EncodeObjectRecord passes the record's offset 0x054, so the last
// colour ends right before FillKind at 0x0A0.
void EncodeGradation(const Gradation& g, std::uint8_t* p) {
    PutI32(p, gr::Type, g.Type);
    PutI32(p, gr::RotateWithObject, g.RotateWithObject);
    PutI32Array(p, gr::Colors, g.Colors);
}
void DecodeGradation(const std::uint8_t* p, Gradation& g) {
    g.Type = GetI32(p, gr::Type);
    g.RotateWithObject = GetI32(p, gr::RotateWithObject);
    GetI32Array(p, gr::Colors, g.Colors);
}

// Writes one cell from `p`, which EncodeTableRecord sets with TableCellOffset. Cells beyond the
// table's columns and rows go through here too, so this has to cope with cells that were never
// filled in.
void EncodeTableCell(const TableCell& c, std::uint8_t* p) {
    PutI32(p, tc::BackColor, c.BackColor);
    PutI32(p, tc::DiagonalColor, c.DiagonalColor);
    PutI32(p, tc::RightColor, c.RightColor);
    PutI32(p, tc::BottomColor, c.BottomColor);
    PutI32(p, tc::DiagonalWidth, c.DiagonalWidth);
    PutI32(p, tc::RightWidth, c.RightWidth);
    PutI32(p, tc::BottomWidth, c.BottomWidth);
    PutI32(p, tc::DiagonalStyle, c.DiagonalStyle);
    PutI32(p, tc::RightStyle, c.RightStyle);
    PutI32(p, tc::BottomStyle, c.BottomStyle);
    PutChars(p, tc::Text, c.Text);
    // Without this the three bytes behind the text would keep what the output buffer held before,
    // and equal tables could give different images.
    std::memset(p + tc::Reserved, 0, 3);
    PutI32Array(p, tc::Margins, c.Margins);
    PutI32(p, tc::AlignH, c.AlignH);
    PutI32(p, tc::AlignV, c.AlignV);
    PutI32(p, tc::LineSpacing, c.LineSpacing);
    PutI32(p, tc::TextColor, c.TextColor);
    PutChars(p, tc::FontName, c.FontName);
    PutI32(p, tc::FontSize, c.FontSize);
    PutI32(p, tc::Bold, c.Bold);
}
// Reads the fields EncodeTableCell writes and passes over the reserved bytes; if these are nonzero
// in a stored cell, they become zero when it is encoded again.
void DecodeTableCell(const std::uint8_t* p, TableCell& c) {
    c.BackColor = GetI32(p, tc::BackColor);
    c.DiagonalColor = GetI32(p, tc::DiagonalColor);
    c.RightColor = GetI32(p, tc::RightColor);
    c.BottomColor = GetI32(p, tc::BottomColor);
    c.DiagonalWidth = GetI32(p, tc::DiagonalWidth);
    c.RightWidth = GetI32(p, tc::RightWidth);
    c.BottomWidth = GetI32(p, tc::BottomWidth);
    c.DiagonalStyle = GetI32(p, tc::DiagonalStyle);
    c.RightStyle = GetI32(p, tc::RightStyle);
    c.BottomStyle = GetI32(p, tc::BottomStyle);
    GetChars(p, tc::Text, c.Text);
    GetI32Array(p, tc::Margins, c.Margins);
    c.AlignH = GetI32(p, tc::AlignH);
    c.AlignV = GetI32(p, tc::AlignV);
    c.LineSpacing = GetI32(p, tc::LineSpacing);
    c.TextColor = GetI32(p, tc::TextColor);
    GetChars(p, tc::FontName, c.FontName);
    c.FontSize = GetI32(p, tc::FontSize);
    c.Bold = GetI32(p, tc::Bold);
}

}  // namespace

// Writes all 608 bytes, so the buffer needs no clearing first. The link, the text and the picture
// bytes are left to the caller, who stores them behind the records; PageSectionExtent expects the
// pictures first, then the texts, then the links. The lengths and the flag written here are what a
// reader goes by to find them.
void EncodeObjectRecord(const ObjectRecord& r, ObjectImage out) {
    std::uint8_t* p = out.data();
    PutI32(p, ob::Page, r.Page);
    PutI32(p, ob::ObjectType, r.ObjectType);
    PutI32(p, ob::ObjectId, r.ObjectId);
    PutI32(p, ob::StartObjectId, r.StartObjectId);
    PutI32(p, ob::EndObjectId, r.EndObjectId);
    PutI32(p, ob::StartConnection, r.StartConnection);
    PutI32(p, ob::EndConnection, r.EndConnection);
    PutPoint(p, ob::StartPoint, r.StartPoint);
    PutPoint(p, ob::EndPoint, r.EndPoint);
    PutI32(p, ob::DialRadius, r.DialRadius);
    PutI32(p, ob::PointCount, r.PointCount);
    PutI32(p, ob::FlipH, r.FlipH);
    PutI32(p, ob::FlipV, r.FlipV);
    PutI32(p, ob::ArcKind, r.ArcKind);
    PutI32(p, ob::NodeKind, r.NodeKind);
    PutPoint(p, ob::Centre, r.Centre);
    PutPoint(p, ob::HalfSize, r.HalfSize);
    EncodeGradation(r.Gradation, p + ob::Gradation);
    PutI32(p, ob::FillKind, r.FillKind);
    PutI32(p, ob::FillColor, r.FillColor);
    PutI32(p, ob::SideShadeColor, r.SideShadeColor);
    PutI32(p, ob::ShadowColor, r.ShadowColor);
    PutPoint(p, ob::ShadowOffset, r.ShadowOffset);
    PutI32(p, ob::ShadowLight, r.ShadowLight);
    PutI32(p, ob::LineColor, r.LineColor);
    PutI32(p, ob::LineWidth, r.LineWidth);
    PutI32(p, ob::LineStyle, r.LineStyle);
    PutF64(p, ob::Angle, r.Angle);
    PutI32(p, ob::TextSeparated, r.TextSeparated);
    PutI32(p, ob::TextRotates, r.TextRotates);
    PutI32(p, ob::ShowTextLink, r.ShowTextLink);
    PutI32(p, ob::Locked, r.Locked);
    PutI32Array(p, ob::KindParams, r.KindParams);
    // Reserved stretches are set to zero so that equal records give equal images.
    std::memset(p + ob::Reserved1, 0, 12);
    // Pointer slots carry no meaning in an image; the lengths tell the reader what follows.
    PutI32(p, ob::Link, 0);
    // PageSectionExtent steps over exactly this many bytes for the link, so the caller has to
    // store that many, without an extra terminating zero. The same goes for TextLength.
    PutI32(p, ob::LinkLength, static_cast<std::int32_t>(r.Link.size()));
    PutI32(p, ob::Text, 0);
    PutI32(p, ob::TextLength, static_cast<std::int32_t>(r.Text.size()));
    PutI32Array(p, ob::TextMargins, r.TextMargins);
    PutI32(p, ob::AlignH, r.AlignH);
    PutI32(p, ob::AlignV, r.AlignV);
    PutI32(p, ob::LineSpacing, r.LineSpacing);
    PutI32(p, ob::WordWrap, r.WordWrap);
    PutI32(p, ob::TextDirection, r.TextDirection);
    PutI32(p, ob::TextColor, r.TextColor);
    PutI32(p, ob::TextBackColor, r.TextBackColor);
    PutChars(p, ob::FontName, r.FontName);
    PutI32(p, ob::FontSize, r.FontSize);
    PutI32(p, ob::Bold, r.Bold);
    PutI32(p, ob::Italic, r.Italic);
    PutI32(p, ob::StrikeOut, r.StrikeOut);
    PutI32(p, ob::Underline, r.Underline);
    PutRect(p, ob::TextRect, r.TextRect);
    PutI32(p, ob::TextRectFillColor, r.TextRectFillColor);
    PutI32(p, ob::TextRectLineColor, r.TextRectLineColor);
    PutI32(p, ob::TextRectLineWidth, r.TextRectLineWidth);
    PutI32(p, ob::TextRectLineStyle, r.TextRectLineStyle);
    PutI32(p, ob::TextRectRoundness, r.TextRectRoundness);
    PutI32(p, ob::Reserved2, 0);
    PutF64(p, ob::TextRectAngle, r.TextRectAngle);
    PutI32(p, ob::TextRectShadowColor, r.TextRectShadowColor);
    PutPoint(p, ob::TextRectShadowOffset, r.TextRectShadowOffset);
    PutI32(p, ob::TextRectLight, r.TextRectLight);
    EncodeArcEnd(r.StartArcEnd, p + ob::StartArcEnd);
    EncodeArcEnd(r.EndArcEnd, p + ob::EndArcEnd);
    // A picture without bytes counts as none. WritePictureToFile and AppendPictureBytes refuse the
    // same two cases, so the flag agrees with what they can store. A flag of 1 with no picture
    // behind it would make a reader take the following bytes for a picture's length.
    const bool has_picture = r.Picture != nullptr && !r.Picture->Encoded().empty();
    PutI32(p, ob::Picture, has_picture ? 1 : 0);
    PutI32(p, ob::PictureTransparentColor, r.PictureTransparentColor);
    PutI32(p, ob::PictureFormat, r.PictureFormat);
    // These 20 bytes lie outside kLayout but still belong to the image.
    std::memset(p + ob::Reserved3, 0, 20);
}

// Overwrites `r` and returns what the image says about the parts stored outside it; the caller has
// to fill Link, Text and Picture with their help. Both lengths are passed on as stored and can be
// negative, so they need the check PageSectionExtent makes: first the sign, then the bytes left.
ObjectImageSlots DecodeObjectRecord(ConstObjectImage in, ObjectRecord& r) {
    const std::uint8_t* p = in.data();
    r.Page = GetI32(p, ob::Page);
    r.ObjectType = GetI32(p, ob::ObjectType);
    r.ObjectId = GetI32(p, ob::ObjectId);
    r.StartObjectId = GetI32(p, ob::StartObjectId);
    r.EndObjectId = GetI32(p, ob::EndObjectId);
    r.StartConnection = GetI32(p, ob::StartConnection);
    r.EndConnection = GetI32(p, ob::EndConnection);
    r.StartPoint = GetPoint(p, ob::StartPoint);
    r.EndPoint = GetPoint(p, ob::EndPoint);
    r.DialRadius = GetI32(p, ob::DialRadius);
    r.PointCount = GetI32(p, ob::PointCount);
    r.FlipH = GetI32(p, ob::FlipH);
    r.FlipV = GetI32(p, ob::FlipV);
    r.ArcKind = GetI32(p, ob::ArcKind);
    r.NodeKind = GetI32(p, ob::NodeKind);
    r.Centre = GetPoint(p, ob::Centre);
    r.HalfSize = GetPoint(p, ob::HalfSize);
    DecodeGradation(p + ob::Gradation, r.Gradation);
    r.FillKind = GetI32(p, ob::FillKind);
    r.FillColor = GetI32(p, ob::FillColor);
    r.SideShadeColor = GetI32(p, ob::SideShadeColor);
    r.ShadowColor = GetI32(p, ob::ShadowColor);
    r.ShadowOffset = GetPoint(p, ob::ShadowOffset);
    r.ShadowLight = GetI32(p, ob::ShadowLight);
    r.LineColor = GetI32(p, ob::LineColor);
    r.LineWidth = GetI32(p, ob::LineWidth);
    r.LineStyle = GetI32(p, ob::LineStyle);
    r.Angle = GetF64(p, ob::Angle);
    r.TextSeparated = GetI32(p, ob::TextSeparated);
    r.TextRotates = GetI32(p, ob::TextRotates);
    r.ShowTextLink = GetI32(p, ob::ShowTextLink);
    r.Locked = GetI32(p, ob::Locked);
    GetI32Array(p, ob::KindParams, r.KindParams);
    ObjectImageSlots slots;
    slots.LinkLength = GetI32(p, ob::LinkLength);
    slots.TextLength = GetI32(p, ob::TextLength);
    // Any nonzero value means that a picture follows, although EncodeObjectRecord writes 1. The
    // value serves only as a flag.
    slots.HasPicture = GetI32(p, ob::Picture) != 0;
    // Empties what the image cannot supply. A record used again would otherwise keep the link,
    // text or picture of the object it held before.
    r.Link.clear();
    r.Text.clear();
    r.Picture.reset();
    GetI32Array(p, ob::TextMargins, r.TextMargins);
    r.AlignH = GetI32(p, ob::AlignH);
    r.AlignV = GetI32(p, ob::AlignV);
    r.LineSpacing = GetI32(p, ob::LineSpacing);
    r.WordWrap = GetI32(p, ob::WordWrap);
    r.TextDirection = GetI32(p, ob::TextDirection);
    r.TextColor = GetI32(p, ob::TextColor);
    r.TextBackColor = GetI32(p, ob::TextBackColor);
    GetChars(p, ob::FontName, r.FontName);
    r.FontSize = GetI32(p, ob::FontSize);
    r.Bold = GetI32(p, ob::Bold);
    r.Italic = GetI32(p, ob::Italic);
    r.StrikeOut = GetI32(p, ob::StrikeOut);
    r.Underline = GetI32(p, ob::Underline);
    r.TextRect = GetRect(p, ob::TextRect);
    r.TextRectFillColor = GetI32(p, ob::TextRectFillColor);
    r.TextRectLineColor = GetI32(p, ob::TextRectLineColor);
    r.TextRectLineWidth = GetI32(p, ob::TextRectLineWidth);
    r.TextRectLineStyle = GetI32(p, ob::TextRectLineStyle);
    r.TextRectRoundness = GetI32(p, ob::TextRectRoundness);
    r.TextRectAngle = GetF64(p, ob::TextRectAngle);
    r.TextRectShadowColor = GetI32(p, ob::TextRectShadowColor);
    r.TextRectShadowOffset = GetPoint(p, ob::TextRectShadowOffset);
    r.TextRectLight = GetI32(p, ob::TextRectLight);
    DecodeArcEnd(p + ob::StartArcEnd, r.StartArcEnd);
    DecodeArcEnd(p + ob::EndArcEnd, r.EndArcEnd);
    r.PictureTransparentColor = GetI32(p, ob::PictureTransparentColor);
    r.PictureFormat = GetI32(p, ob::PictureFormat);
    return slots;
}

// Reads just three fields and builds no record, which lets PageSectionExtent measure a section
// without decoding it. They have to be interpreted exactly as in DecodeObjectRecord, or the
// measured extent and the parts read later would disagree.
ObjectImageSlots ReadObjectImageSlots(ConstObjectImage in) {
    const std::uint8_t* p = in.data();
    ObjectImageSlots slots;
    slots.LinkLength = GetI32(p, ob::LinkLength);
    slots.TextLength = GetI32(p, ob::TextLength);
    slots.HasPicture = GetI32(p, ob::Picture) != 0;
    return slots;
}

// Writes all 684 bytes. ObjectCount, TableCount and PlusObjectCount are copied from `h` and not
// counted here, so they have to be up to date before the call.
void EncodeDocumentHeader(const DocumentHeader& h, HeaderImage out) {
    std::uint8_t* p = out.data();
    PutI32(p, hd::ObjectCount, h.ObjectCount);
    PutI32(p, hd::FocusedObject, h.FocusedObject);
    PutI32(p, hd::FocusedPart, h.FocusedPart);
    PutPoint(p, hd::SavedScrollPos, h.SavedScrollPos);
    // A 4-byte float, unlike the angles of an object record, which are 8-byte doubles; mixing up
    // the helpers would overwrite the start of ZoomConsolePos.
    PutF32(p, hd::ZoomFactor, h.ZoomFactor);
    PutPoint(p, hd::ZoomConsolePos, h.ZoomConsolePos);
    PutI32(p, hd::ZoomConsoleShown, h.ZoomConsoleShown);
    PutI32(p, hd::PageWidth, h.PageWidth);
    PutI32(p, hd::PageHeight, h.PageHeight);
    PutI32(p, hd::PageBackgroundType, h.PageBackgroundType);
    PutI32Array(p, hd::PageBackgroundColors, h.PageBackgroundColors);
    PutI32(p, hd::PageColor, h.PageColor);
    PutI32(p, hd::PageFrameColor, h.PageFrameColor);
    PutI32(p, hd::PageCount, h.PageCount);
    PutI32(p, hd::CurrentPage, h.CurrentPage);
    PutI32(p, hd::PageListBackColor, h.PageListBackColor);
    PutI32(p, hd::GridMode, h.GridMode);
    PutI32(p, hd::TableCount, h.TableCount);
    PutI32(p, hd::PlusObjectCount, h.PlusObjectCount);
    // The offsets of these settings count from the start of the header, so `p` is used as it is.
    // Adding hd::Slideshow, in the way gradations and arc ends are placed, would shift them by
    // 0x094 bytes.
    const SlideshowSettings& s = h.SlideshowSettings;
    PutU16(p, hd::MenuDisplay, s.MenuDisplay);
    PutChars(p, hd::EndMessage, s.EndMessage);
    p[hd::SsReserved] = 0;
    PutU16(p, hd::BellMode, s.BellMode);
    PutU16(p, hd::BellTime, s.BellTime);
    PutU16(p, hd::EndNoticeMode, s.EndNoticeMode);
    PutU16(p, hd::EndNoticeTime, s.EndNoticeTime);
    PutU16(p, hd::Repeat, s.Repeat);
    PutU16(p, hd::ShowTimer, s.ShowTimer);
    PutI32(p, hd::NoMagnify, s.NoMagnify);
    PutI32(p, hd::AutoSwitch, s.AutoSwitch);
    // Both lists are written in full, 100 entries each, whatever PageCount says. Index 3 goes to
    // 0x10C + 6 = 0x112 and to 0x1D4 + 6 = 0x1DA.
    for (int i = 0; i < kMaxPages; ++i) {
        PutU16(p, hd::SlideTimes + 2 * i, h.SlideTimes[i]);
        PutU16(p, hd::SlideTransitions + 2 * i, h.SlideTransitions[i]);
    }
    PutI32(p, hd::TablesInFront, h.TablesInFront);
    PutI32(p, hd::PageListFrameColor, h.PageListFrameColor);
    std::memset(p + hd::Reserved, 0, 8);
}

// Takes counts, page numbers and sizes as stored, so the caller has to check them before using one
// as an index or to reserve memory. The reserved bytes at 0x0F7 and from 0x2A4 on are not looked
// at.
void DecodeDocumentHeader(ConstHeaderImage in, DocumentHeader& h) {
    const std::uint8_t* p = in.data();
    h.ObjectCount = GetI32(p, hd::ObjectCount);
    h.FocusedObject = GetI32(p, hd::FocusedObject);
    h.FocusedPart = GetI32(p, hd::FocusedPart);
    h.SavedScrollPos = GetPoint(p, hd::SavedScrollPos);
    h.ZoomFactor = GetF32(p, hd::ZoomFactor);
    h.ZoomConsolePos = GetPoint(p, hd::ZoomConsolePos);
    h.ZoomConsoleShown = GetI32(p, hd::ZoomConsoleShown);
    h.PageWidth = GetI32(p, hd::PageWidth);
    h.PageHeight = GetI32(p, hd::PageHeight);
    h.PageBackgroundType = GetI32(p, hd::PageBackgroundType);
    GetI32Array(p, hd::PageBackgroundColors, h.PageBackgroundColors);
    h.PageColor = GetI32(p, hd::PageColor);
    h.PageFrameColor = GetI32(p, hd::PageFrameColor);
    h.PageCount = GetI32(p, hd::PageCount);
    h.CurrentPage = GetI32(p, hd::CurrentPage);
    h.PageListBackColor = GetI32(p, hd::PageListBackColor);
    h.GridMode = GetI32(p, hd::GridMode);
    h.TableCount = GetI32(p, hd::TableCount);
    h.PlusObjectCount = GetI32(p, hd::PlusObjectCount);
    SlideshowSettings& s = h.SlideshowSettings;
    s.MenuDisplay = GetU16(p, hd::MenuDisplay);
    GetChars(p, hd::EndMessage, s.EndMessage);
    s.BellMode = GetU16(p, hd::BellMode);
    s.BellTime = GetU16(p, hd::BellTime);
    s.EndNoticeMode = GetU16(p, hd::EndNoticeMode);
    s.EndNoticeTime = GetU16(p, hd::EndNoticeTime);
    s.Repeat = GetU16(p, hd::Repeat);
    s.ShowTimer = GetU16(p, hd::ShowTimer);
    s.NoMagnify = GetI32(p, hd::NoMagnify);
    s.AutoSwitch = GetI32(p, hd::AutoSwitch);
    // Reads all 100 entries even for a document with fewer pages, so no time or transition from an
    // earlier use of `h` remains.
    for (int i = 0; i < kMaxPages; ++i) {
        h.SlideTimes[i] = GetU16(p, hd::SlideTimes + 2 * i);
        h.SlideTransitions[i] = GetU16(p, hd::SlideTransitions + 2 * i);
    }
    h.TablesInFront = GetI32(p, hd::TablesInFront);
    h.PageListFrameColor = GetI32(p, hd::PageListFrameColor);
}

// The image has the same size for a table of one cell as for a full one. That lets
// PageSectionExtent find the end of the tables by multiplying their number by the record size.
void EncodeTableRecord(const TableRecord& t, TableImage out) {
    std::uint8_t* p = out.data();
    PutI32(p, tb::Page, t.Page);
    PutRect(p, tb::Rect, t.Rect);
    PutI32(p, tb::Columns, t.Columns);
    PutI32(p, tb::Rows, t.Rows);
    PutI32Array(p, tb::ColumnWidths, t.ColumnWidths);
    PutI32Array(p, tb::RowHeights, t.RowHeights);
    PutI32(p, tb::FrameColor, t.FrameColor);
    PutI32(p, tb::FrameWidth, t.FrameWidth);
    PutI32(p, tb::FrameStyle, t.FrameStyle);
    // Runs over the capacity of 20 by 20 and not over t.Columns and t.Rows; stopping earlier would
    // leave part of the output unwritten. Cell (0, 1) goes to 200 + 216 = 416 and cell (1, 0) to
    // 200 + 20 * 216 = 4,520.
    for (int c = 0; c < kTableMaxColumns; ++c)
        for (int r = 0; r < kTableMaxRows; ++r) EncodeTableCell(t.Cell(c, r), p + TableCellOffset(c, r));
}

// Columns and Rows are taken as stored and have no influence on the loops below. They must be
// compared with the capacity of 20 before they are used to go through the cells.
void DecodeTableRecord(ConstTableImage in, TableRecord& t) {
    const std::uint8_t* p = in.data();
    t.Page = GetI32(p, tb::Page);
    t.Rect = GetRect(p, tb::Rect);
    t.Columns = GetI32(p, tb::Columns);
    t.Rows = GetI32(p, tb::Rows);
    GetI32Array(p, tb::ColumnWidths, t.ColumnWidths);
    GetI32Array(p, tb::RowHeights, t.RowHeights);
    t.FrameColor = GetI32(p, tb::FrameColor);
    t.FrameWidth = GetI32(p, tb::FrameWidth);
    t.FrameStyle = GetI32(p, tb::FrameStyle);
    for (int c = 0; c < kTableMaxColumns; ++c)
        for (int r = 0; r < kTableMaxRows; ++r) DecodeTableCell(p + TableCellOffset(c, r), t.Cell(c, r));
}

// Splits the 21-byte Name: the first 20 bytes fill the name area and the last one goes into the
// first spare byte.
void EncodePlusObjectDef(const PlusObjectDef& d, PlusObjectImage out) {
    std::uint8_t* p = out.data();
    std::memcpy(p + po::Name, d.Name.data(), kPlusObjectNameSize);
    // Clears the four spare bytes 0x014 to 0x017 first, because the next line puts the last byte
    // of the name into 0x014. In the other order it would be wiped out.
    PutI32(p, po::Reserved, 0);
    p[po::NameTerminator] = static_cast<std::uint8_t>(d.Name[kPlusObjectNameSize]);
    PutI32Array(p, po::BlockFill, d.BlockFill);
    PutI32(p, po::PointCount, d.PointCount);
    // All 240 points are stored, and PointCount only tells how many are in use. Point 2 lies at
    // 0x094 + 2 * 8 = 0x0A4.
    for (int i = 0; i < kPlusObjectMaxPoints; ++i) PutPoint(p, po::Points + 8 * i, d.Points[i]);
    PutI32Array(p, po::Palette, d.Palette);
}

// Puts the 21 bytes of the name together again from the name area and the first spare byte.
// PointCount is taken as stored, so it has to be checked against 240 before it limits a loop over
// Points.
void DecodePlusObjectDef(ConstPlusObjectImage in, PlusObjectDef& d) {
    const std::uint8_t* p = in.data();
    std::memcpy(d.Name.data(), p + po::Name, kPlusObjectNameSize);
    // For a 20-byte name this is the terminating zero. The byte is copied and not forced to zero,
    // so the array is terminated only if the stored image has a zero in these 21 bytes.
    d.Name[kPlusObjectNameSize] = static_cast<char>(p[po::NameTerminator]);
    GetI32Array(p, po::BlockFill, d.BlockFill);
    d.PointCount = GetI32(p, po::PointCount);
    for (int i = 0; i < kPlusObjectMaxPoints; ++i) d.Points[i] = GetPoint(p, po::Points + 8 * i);
    GetI32Array(p, po::Palette, d.Palette);
}

}  // namespace tessaro::codec
