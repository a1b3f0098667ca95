// Byte images of the persistent records and the values new records and documents start with.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/DocumentData.h"
#include "app/RecordCodec.h"
#include "platform/ByteOrder.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads four little-endian bytes whatever the byte order of the host. There is no bounds check, so
// off + 4 must lie within the image.
std::int32_t I32At(const Bytes& b, std::size_t off) { return static_cast<std::int32_t>(LoadLe32(b.data() + off)); }
std::uint16_t U16At(const Bytes& b, std::size_t off) { return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8)); }

// The buffer starts out as 0xCC, not zero, so a byte the encoder forgets to write stays visible.
// The tests that expect zeros in reserved stretches rely on this.
Bytes Encode(const ObjectRecord& r) {
    Bytes b(codec::kObjectRecordSize, 0xCC);
    codec::EncodeObjectRecord(r, codec::ObjectImage(b.data(), b.size()));
    return b;
}
// The overloads differ only in the record type and use the same fill, so the whole-image
// comparisons also prove that the encoder writes the padding.
Bytes Encode(const DocumentHeader& h) {
    Bytes b(codec::kDocumentHeaderSize, 0xCC);
    codec::EncodeDocumentHeader(h, codec::HeaderImage(b.data(), b.size()));
    return b;
}
Bytes Encode(const TableRecord& t) {
    Bytes b(codec::kTableRecordSize, 0xCC);
    codec::EncodeTableRecord(t, codec::TableImage(b.data(), b.size()));
    return b;
}
Bytes Encode(const PlusObjectDef& d) {
    Bytes b(codec::kPlusObjectDefSize, 0xCC);
    codec::EncodePlusObjectDef(d, codec::PlusObjectImage(b.data(), b.size()));
    return b;
}

// Every int32 field of the object record at the offset the file format gives it. Each row sets
// one field to a value unique to its offset, so a field written at a wrong place shows up as a
// wrong value at the expected place.
struct FieldRow {
    std::size_t offset;
    // A std::function and not a plain function pointer, because the rows added in loops capture
    // their array index.
    std::function<void(ObjectRecord&, std::int32_t)> set;
};

const std::vector<FieldRow>& ObjectFieldRows() {
    // Built once by a lambda that is called on the spot and kept for later calls, which lets the
    // function return a reference.
    static const std::vector<FieldRow> rows = [] {
        std::vector<FieldRow> r = {
            {0x000, [](ObjectRecord& o, std::int32_t v) { o.Page = v; }},
            {0x004, [](ObjectRecord& o, std::int32_t v) { o.ObjectType = v; }},
            {0x008, [](ObjectRecord& o, std::int32_t v) { o.ObjectId = v; }},
            {0x00C, [](ObjectRecord& o, std::int32_t v) { o.StartObjectId = v; }},
            {0x010, [](ObjectRecord& o, std::int32_t v) { o.EndObjectId = v; }},
            {0x014, [](ObjectRecord& o, std::int32_t v) { o.StartConnection = v; }},
            {0x018, [](ObjectRecord& o, std::int32_t v) { o.EndConnection = v; }},
            {0x01C, [](ObjectRecord& o, std::int32_t v) { o.StartPoint.x = v; }},
            {0x020, [](ObjectRecord& o, std::int32_t v) { o.StartPoint.y = v; }},
            {0x024, [](ObjectRecord& o, std::int32_t v) { o.EndPoint.x = v; }},
            {0x028, [](ObjectRecord& o, std::int32_t v) { o.EndPoint.y = v; }},
            {0x02C, [](ObjectRecord& o, std::int32_t v) { o.DialRadius = v; }},
            {0x030, [](ObjectRecord& o, std::int32_t v) { o.PointCount = v; }},
            {0x034, [](ObjectRecord& o, std::int32_t v) { o.FlipH = v; }},
            {0x038, [](ObjectRecord& o, std::int32_t v) { o.FlipV = v; }},
            {0x03C, [](ObjectRecord& o, std::int32_t v) { o.ArcKind = v; }},
            {0x040, [](ObjectRecord& o, std::int32_t v) { o.NodeKind = v; }},
            {0x044, [](ObjectRecord& o, std::int32_t v) { o.Centre.x = v; }},
            {0x048, [](ObjectRecord& o, std::int32_t v) { o.Centre.y = v; }},
            {0x04C, [](ObjectRecord& o, std::int32_t v) { o.HalfSize.x = v; }},
            {0x050, [](ObjectRecord& o, std::int32_t v) { o.HalfSize.y = v; }},
            {0x054, [](ObjectRecord& o, std::int32_t v) { o.Gradation.Type = v; }},
            {0x058, [](ObjectRecord& o, std::int32_t v) { o.Gradation.RotateWithObject = v; }},
            {0x0A0, [](ObjectRecord& o, std::int32_t v) { o.FillKind = v; }},
            {0x0A4, [](ObjectRecord& o, std::int32_t v) { o.FillColor = v; }},
            {0x0A8, [](ObjectRecord& o, std::int32_t v) { o.SideShadeColor = v; }},
            {0x0AC, [](ObjectRecord& o, std::int32_t v) { o.ShadowColor = v; }},
            {0x0B0, [](ObjectRecord& o, std::int32_t v) { o.ShadowOffset.x = v; }},
            {0x0B4, [](ObjectRecord& o, std::int32_t v) { o.ShadowOffset.y = v; }},
            {0x0B8, [](ObjectRecord& o, std::int32_t v) { o.ShadowLight = v; }},
            {0x0BC, [](ObjectRecord& o, std::int32_t v) { o.LineColor = v; }},
            {0x0C0, [](ObjectRecord& o, std::int32_t v) { o.LineWidth = v; }},
            {0x0C4, [](ObjectRecord& o, std::int32_t v) { o.LineStyle = v; }},
            {0x0D0, [](ObjectRecord& o, std::int32_t v) { o.TextSeparated = v; }},
            {0x0D4, [](ObjectRecord& o, std::int32_t v) { o.TextRotates = v; }},
            {0x0D8, [](ObjectRecord& o, std::int32_t v) { o.ShowTextLink = v; }},
            {0x0DC, [](ObjectRecord& o, std::int32_t v) { o.Locked = v; }},
            {0x178, [](ObjectRecord& o, std::int32_t v) { o.AlignH = v; }},
            {0x17C, [](ObjectRecord& o, std::int32_t v) { o.AlignV = v; }},
            {0x180, [](ObjectRecord& o, std::int32_t v) { o.LineSpacing = v; }},
            {0x184, [](ObjectRecord& o, std::int32_t v) { o.WordWrap = v; }},
            {0x188, [](ObjectRecord& o, std::int32_t v) { o.TextDirection = v; }},
            {0x18C, [](ObjectRecord& o, std::int32_t v) { o.TextColor = v; }},
            {0x190, [](ObjectRecord& o, std::int32_t v) { o.TextBackColor = v; }},
            {0x1B4, [](ObjectRecord& o, std::int32_t v) { o.FontSize = v; }},
            {0x1B8, [](ObjectRecord& o, std::int32_t v) { o.Bold = v; }},
            {0x1BC, [](ObjectRecord& o, std::int32_t v) { o.Italic = v; }},
            {0x1C0, [](ObjectRecord& o, std::int32_t v) { o.StrikeOut = v; }},
            {0x1C4, [](ObjectRecord& o, std::int32_t v) { o.Underline = v; }},
            {0x1C8, [](ObjectRecord& o, std::int32_t v) { o.TextRect.left = v; }},
            {0x1CC, [](ObjectRecord& o, std::int32_t v) { o.TextRect.top = v; }},
            {0x1D0, [](ObjectRecord& o, std::int32_t v) { o.TextRect.right = v; }},
            {0x1D4, [](ObjectRecord& o, std::int32_t v) { o.TextRect.bottom = v; }},
            {0x1D8, [](ObjectRecord& o, std::int32_t v) { o.TextRectFillColor = v; }},
            {0x1DC, [](ObjectRecord& o, std::int32_t v) { o.TextRectLineColor = v; }},
            {0x1E0, [](ObjectRecord& o, std::int32_t v) { o.TextRectLineWidth = v; }},
            {0x1E4, [](ObjectRecord& o, std::int32_t v) { o.TextRectLineStyle = v; }},
            {0x1E8, [](ObjectRecord& o, std::int32_t v) { o.TextRectRoundness = v; }},
            {0x1F8, [](ObjectRecord& o, std::int32_t v) { o.TextRectShadowColor = v; }},
            {0x1FC, [](ObjectRecord& o, std::int32_t v) { o.TextRectShadowOffset.x = v; }},
            {0x200, [](ObjectRecord& o, std::int32_t v) { o.TextRectShadowOffset.y = v; }},
            {0x204, [](ObjectRecord& o, std::int32_t v) { o.TextRectLight = v; }},
            {0x208, [](ObjectRecord& o, std::int32_t v) { o.StartArcEnd.Kind = v; }},
            {0x20C, [](ObjectRecord& o, std::int32_t v) { o.StartArcEnd.Length = v; }},
            {0x210, [](ObjectRecord& o, std::int32_t v) { o.StartArcEnd.Width = v; }},
            {0x214, [](ObjectRecord& o, std::int32_t v) { o.StartArcEnd.FillColor = v; }},
            {0x218, [](ObjectRecord& o, std::int32_t v) { o.StartArcEnd.FrameColor = v; }},
            {0x21C, [](ObjectRecord& o, std::int32_t v) { o.StartArcEnd.FrameWidth = v; }},
            {0x220, [](ObjectRecord& o, std::int32_t v) { o.StartArcEnd.FrameStyle = v; }},
            {0x224, [](ObjectRecord& o, std::int32_t v) { o.EndArcEnd.Kind = v; }},
            {0x23C, [](ObjectRecord& o, std::int32_t v) { o.EndArcEnd.FrameStyle = v; }},
            {0x244, [](ObjectRecord& o, std::int32_t v) { o.PictureTransparentColor = v; }},
            {0x248, [](ObjectRecord& o, std::int32_t v) { o.PictureFormat = v; }},
        };
        // The colours fill the gap from 0x05C up to FillKind at 0x0A0, which has room for 17
        // values. The index is captured by value because the setters run long after the loop
        // variable is gone.
        for (int i = 0; i < kGradationColorCount; ++i)
            r.push_back({0x05C + 4 * static_cast<std::size_t>(i),
                         [i](ObjectRecord& o, std::int32_t v) { o.Gradation.Colors[i] = v; }});
        // These parameters start right after Locked at 0x0DC, and the reserved stretch at 0x14C
        // bounds them, leaving room for 27 values.
        for (int i = 0; i < kKindParamCount; ++i)
            r.push_back({0x0E0 + 4 * static_cast<std::size_t>(i),
                         [i](ObjectRecord& o, std::int32_t v) { o.KindParams[i] = v; }});
        // Four margins end at 0x174, directly before AlignH at 0x178.
        for (int i = 0; i < 4; ++i)
            r.push_back({0x168 + 4 * static_cast<std::size_t>(i),
                         [i](ObjectRecord& o, std::int32_t v) { o.TextMargins[i] = v; }});
        return r;
    }();
    return rows;
}

// Turns an offset into a recognisable value: 0x004 gives 4 * 7 + 1 = 29, so 0x5A00001D. Different
// offsets give different marks, and the largest one used, 0x248, yields 4089, which stays clear of
// the 0x5A byte. A mark is never zero, so it cannot be mistaken for an unset field.
std::int32_t MarkFor(std::size_t offset) { return static_cast<std::int32_t>(0x5A000000u | (offset * 7 + 1)); }

// The fields are all set before a single encode, so two fields written to overlapping places also
// show, since the later write destroys the mark of the earlier one.
TEST(ObjectRecordImage, EveryFieldLandsAtItsOffset) {
    ObjectRecord r;
    for (const FieldRow& row : ObjectFieldRows()) row.set(r, MarkFor(row.offset));
    r.Angle = 1.25;
    r.TextRectAngle = -2.5;
    r.SetFontName("MS Gothic");
    r.Text = "abc";
    r.Link = "link:42";
    const Bytes b = Encode(r);

    for (const FieldRow& row : ObjectFieldRows())
        EXPECT_EQ(I32At(b, row.offset), MarkFor(row.offset)) << "offset 0x" << std::hex << row.offset;

    double angle = 0, text_angle = 0;
    // Copying the eight bytes avoids reading the byte buffer through a double pointer. The value
    // is taken in the byte order of the host.
    std::memcpy(&angle, b.data() + 0x0C8, 8);
    std::memcpy(&text_angle, b.data() + 0x1F0, 8);
    EXPECT_EQ(angle, 1.25);
    EXPECT_EQ(text_angle, -2.5);
    // Read as a C string, so this also needs the terminating zero inside the field, which runs
    // from 0x194 to FontSize at 0x1B4: 32 bytes with the zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 0x194)), "MS Gothic");

    // Pointer slots carry nothing; the lengths follow the strings; no picture, no blob.
    EXPECT_EQ(I32At(b, 0x158), 0);
    // The length of the link comes first, 7 bytes for "link:42"; the length of the text follows at
    // 0x164, 3 bytes for "abc". The strings themselves are not part of the image.
    EXPECT_EQ(I32At(b, 0x15C), 7);
    EXPECT_EQ(I32At(b, 0x160), 0);
    EXPECT_EQ(I32At(b, 0x164), 3);
    EXPECT_EQ(I32At(b, 0x240), 0);
    // Reserved stretches are zero whatever the buffer held.
    for (std::size_t i = 0x14C; i < 0x158; ++i) EXPECT_EQ(b[i], 0) << i;
    // Four bytes of padding that bring the double at 0x1F0 to a multiple of 8.
    for (std::size_t i = 0x1EC; i < 0x1F0; ++i) EXPECT_EQ(b[i], 0) << i;
    for (std::size_t i = 0x24C; i < 0x260; ++i) EXPECT_EQ(b[i], 0) << i;
}

// In the image the slot only tells a reader whether picture data exists. A picture without bytes
// has to leave it zero, or the reader would expect data that was never written.
TEST(ObjectRecordImage, PictureSlotIsSetExactlyWhenThereAreBytesToWrite) {
    ObjectRecord r;
    r.Picture = Picture::FromEncoded({1, 2, 3});
    EXPECT_NE(I32At(Encode(r), 0x240), 0);
    r.Picture = Picture::FromEncoded({});
    EXPECT_EQ(I32At(Encode(r), 0x240), 0);
}

// Any image read from a file and written back is the same bytes, except the parts that carry no
// information: reserved stretches and the pointer slots.
TEST(RecordImages, ArbitraryImagesRoundTripByteForByte) {
    // The fixed seed makes a failure repeatable. Random bytes include names without a terminating
    // zero and numbers outside their usual range, so decoding has to keep values as they are and
    // must not correct them.
    std::mt19937 rng(12345);
    auto random_image = [&](std::size_t size) {
        Bytes b(size);
        for (auto& x : b) x = static_cast<std::uint8_t>(rng());
        return b;
    };
    for (int round = 0; round < 20; ++round) {
        Bytes in = random_image(codec::kObjectRecordSize);
        ObjectRecord r;
        // Decoding fills the record and hands back separately what the image says about data
        // stored outside it: both string lengths and whether there is a picture.
        const codec::ObjectImageSlots slots = codec::DecodeObjectRecord(codec::ConstObjectImage(in.data(), in.size()), r);
        EXPECT_EQ(slots.TextLength, I32At(in, 0x164));
        EXPECT_EQ(slots.LinkLength, I32At(in, 0x15C));
        EXPECT_EQ(slots.HasPicture, I32At(in, 0x240) != 0);
        // What the writer produces from the decoded record: the strings are empty now.
        for (std::size_t i = 0x14C; i < 0x168; ++i) in[i] = 0;
        for (std::size_t i = 0x1EC; i < 0x1F0; ++i) in[i] = 0;
        // The decoded record holds no picture, so the encoder writes zero here whatever the input
        // had.
        for (std::size_t i = 0x240; i < 0x244; ++i) in[i] = 0;
        for (std::size_t i = 0x24C; i < 0x260; ++i) in[i] = 0;
        EXPECT_EQ(Encode(r), in);

        Bytes header = random_image(codec::kDocumentHeaderSize);
        DocumentHeader h;
        codec::DecodeDocumentHeader(codec::ConstHeaderImage(header.data(), header.size()), h);
        // The end message starts at 0x096 and takes 97 bytes, so 0x0F7 is a single padding byte
        // before the 16-bit field at 0x0F8.
        header[0x0F7] = 0;
        for (std::size_t i = 0x2A4; i < 0x2AC; ++i) header[i] = 0;
        EXPECT_EQ(Encode(h), header);

        Bytes plus = random_image(codec::kPlusObjectDefSize);
        PlusObjectDef d;
        codec::DecodePlusObjectDef(codec::ConstPlusObjectImage(plus.data(), plus.size()), d);
        for (std::size_t i = 0x15; i < 0x18; ++i) plus[i] = 0;  // 0x14 ends a 20-byte name
        EXPECT_EQ(Encode(d), plus);
    }
    // A table image is far larger than the others, 400 cells of 216 bytes after a 200-byte head,
    // and one pass already covers each cell with random data.
    Bytes table = random_image(codec::kTableRecordSize);
    TableRecord t;
    codec::DecodeTableRecord(codec::ConstTableImage(table.data(), table.size()), t);
    // In a cell the text starts at byte 40 and takes 101 bytes with its zero. That leaves bytes
    // 141 to 143 as padding before the next 32-bit field at 144.
    for (int c = 0; c < kTableMaxColumns; ++c)
        for (int row = 0; row < kTableMaxRows; ++row)
            for (std::size_t i = 141; i < 144; ++i) table[codec::TableCellOffset(c, row) + i] = 0;
    EXPECT_EQ(Encode(t), table);
}

// The cells of one column lie together: 20 rows of 216 bytes make 4320 per column. Cell (2, 3) is
// therefore at 200 + 8640 + 648 = 9488. Exchanging column and row would put it elsewhere, which is
// why the two indexes differ.
TEST(TableRecordImage, CellsAreStoredColumnByColumn) {
    TableRecord t;
    t.Page = 3;
    t.Rect = Rect{10, 20, 310, 100};
    t.Columns = 7;
    t.Rows = 4;
    // The last column width and the first row height are neighbours in the image, at 0x068 and
    // 0x06C, so a wrong number of columns would shift one onto the other.
    t.ColumnWidths[19] = 77;
    t.RowHeights[0] = 250;
    t.FrameStyle = 9;
    t.Cell(2, 3).BackColor = 0x11223344;
    t.Cell(2, 3).SetText("cell");
    t.Cell(2, 3).Bold = 1;
    t.Cell(19, 19).FontSize = 99;
    const Bytes b = Encode(t);

    EXPECT_EQ(codec::TableCellOffset(2, 3), 0xC8u + 4320 * 2 + 216 * 3);
    EXPECT_EQ(I32At(b, 0x00), 3);
    EXPECT_EQ(I32At(b, 0x04), 10);
    EXPECT_EQ(I32At(b, 0x10), 100);
    EXPECT_EQ(I32At(b, 0x14), 7);
    EXPECT_EQ(I32At(b, 0x18), 4);
    EXPECT_EQ(I32At(b, 0x1C + 4 * 19), 77);
    EXPECT_EQ(I32At(b, 0x6C), 250);
    EXPECT_EQ(I32At(b, 0xC4), 9);
    // The offset is written out as a number here, so that an error in TableCellOffset cannot
    // cancel itself out between the encoder and the test.
    EXPECT_EQ(I32At(b, 9488), 0x11223344);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 9488 + 40)), "cell");
    EXPECT_EQ(I32At(b, 9488 + 212), 1);
    EXPECT_EQ(I32At(b, codec::kTableRecordSize - 8), 99);  // FontSize of the last cell
}

// The buffer has 101 bytes, the last one reserved for the zero. With 99 bytes used, a double-byte
// character would need bytes 100 and 101, so it is dropped whole and 99 bytes remain.
TEST(TableCellText, KeepsAtMostHundredBytesWithoutSplittingACharacter) {
    TableCell c;
    c.SetText(std::string(100, 'x'));
    EXPECT_EQ(c.TextString().size(), 100u);
    // The text uses indexes 0 to 99, so index 100 is where the terminator must be.
    EXPECT_EQ(c.Text[100], '\0');
    c.SetText(std::string(101, 'y'));
    EXPECT_EQ(c.TextString(), std::string(100, 'y'));
    // 99 single bytes and then a double-byte character: the character does not fit whole.
    c.SetText(std::string(99, 'z') + "\x82\xA0");
    EXPECT_EQ(c.TextString(), std::string(99, 'z'));
}

TEST(TableCellDefaults, MatchTheNewTableCell) {
    const TableCell c = MakeDefaultTableCell();
    EXPECT_EQ(c.BackColor, 0xFFFFFF);
    // A value of -1 lies outside the colours 0 to 0xFFFFFF and so stays distinct from black, which
    // is 0 as in the next check.
    EXPECT_EQ(c.DiagonalColor, -1);
    EXPECT_EQ(c.RightColor, 0);
    EXPECT_EQ(c.BottomWidth, 1);
    EXPECT_EQ(c.Margins, (std::array<std::int32_t, 4>{5, 5, 5, 5}));
    EXPECT_EQ(c.AlignH, 1);
    EXPECT_EQ(c.AlignV, 1);
    EXPECT_EQ(c.LineSpacing, 5);
    EXPECT_EQ(c.FontNameString(), "Meiryo UI");
    EXPECT_EQ(c.FontSize, 12);
    EXPECT_EQ(c.TextString(), "");
}

// Using the last element of an array also fixes its length: BlockFill[29] ends at 0x090, where
// PointCount follows, and Points[239] ends at 0x814, where the palette begins.
TEST(PlusObjectDefImage, FieldsAtTheirOffsets) {
    PlusObjectDef d;
    d.SetName("star");
    d.BlockFill[29] = 7;
    d.PointCount = 6;
    d.Points[1] = Point{999, 123};
    d.Points[239] = Point{5, 6};
    d.Palette[6] = 0x808080;
    const Bytes b = Encode(d);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data())), "star");
    EXPECT_EQ(I32At(b, 0x18 + 4 * 29), 7);
    EXPECT_EQ(I32At(b, 0x90), 6);
    EXPECT_EQ(I32At(b, 0x94 + 8), 999);
    EXPECT_EQ(I32At(b, 0x94 + 12), 123);
    EXPECT_EQ(I32At(b, 0x94 + 8 * 239 + 4), 6);
    EXPECT_EQ(I32At(b, 0x814 + 24), 0x808080);
}

TEST(PlusObjectDefImage, NamesOfTwentyBytesAreKeptWhole) {
    const std::string ten = *sjis::FromUtf8("十文字の名前ですよね");  // ten double-byte characters
    // The cases below cut this name at byte positions, so a different encoded length would make
    // them meaningless; the test stops here instead.
    ASSERT_EQ(ten.size(), 20u);
    struct Case {
        std::string given, kept;
    };
    // In the last case the name has 21 bytes. A plain cut at 20 would keep the first half of the
    // tenth double-byte character, so the name ends one byte earlier, at 1 + 18 = 19.
    const Case cases[] = {
        {ten, ten},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstu", "abcdefghijklmnopqrst"},  // 21 bytes: cut to 20
        {"a" + ten, "a" + ten.substr(0, 18)},                // never half a character
    };
    for (const Case& c : cases) {
        PlusObjectDef d;
        d.SetName(c.given);
        EXPECT_EQ(d.NameString(), c.kept);
        const Bytes b = Encode(d);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), c.kept.size()), c.kept);
        // The name's zero, in the first spare byte for a name of 20 bytes; the rest of the
        // spare bytes are zero.
        EXPECT_EQ(b[c.kept.size()], 0);
        for (std::size_t i = 0x14; i < 0x18; ++i) EXPECT_EQ(b[i], 0) << i;
        PlusObjectDef back;
        codec::DecodePlusObjectDef(codec::ConstPlusObjectImage(b.data(), b.size()), back);
        // Compares the whole record, so a name that fills its field must come back without picking
        // up bytes from what follows it.
        EXPECT_EQ(back, d);
    }
}

// The profile is shared by the whole process, and record defaults are read from it. Each test
// starts with an empty one in memory, and it is replaced again afterwards so that values written
// by one test do not become defaults in the next.
class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override { SetAppProfile(Profile::InMemory()); }
    void TearDown() override { SetAppProfile(Profile::InMemory()); }
};

using NewDocumentHeader = ProfileFixture;

TEST_F(NewDocumentHeader, ImageHoldsTheNewDocumentValues) {
    DocumentHeader h;
    // Set before the reset on purpose: the checks at the end expect the reset to leave these two
    // arrays alone.
    h.SlideTimes[5] = 30;
    h.SlideTransitions[99] = 20;
    ResetHeaderForNewDocument(h);
    const Bytes b = Encode(h);

    EXPECT_EQ(I32At(b, 0x000), 0);
    EXPECT_EQ(I32At(b, 0x004), -1);
    EXPECT_EQ(I32At(b, 0x008), -1);
    // This field is a float. Its bits are loaded as a little-endian integer first and only then
    // reinterpreted, so the check does not depend on the byte order of the host.
    EXPECT_EQ(std::bit_cast<float>(LoadLe32(b.data() + 0x014)), 1.0f);
    EXPECT_EQ(I32At(b, 0x018), 79);
    EXPECT_EQ(I32At(b, 0x01C), 79);
    EXPECT_EQ(I32At(b, 0x020), 1);
    EXPECT_EQ(I32At(b, 0x024), 1000);
    EXPECT_EQ(I32At(b, 0x028), 1000);
    EXPECT_EQ(I32At(b, 0x02C), -1);
    EXPECT_EQ(I32At(b, 0x030), 0xBD9A73);
    EXPECT_EQ(I32At(b, 0x070), 0xBD9A73);
    EXPECT_EQ(I32At(b, 0x074), 0xFFFFFF);
    EXPECT_EQ(I32At(b, 0x078), 0x7B5A48);
    EXPECT_EQ(I32At(b, 0x07C), 1);
    EXPECT_EQ(I32At(b, 0x080), 0);
    EXPECT_EQ(I32At(b, 0x084), 0xFFFFFF);
    EXPECT_EQ(I32At(b, 0x088), -1);
    EXPECT_EQ(U16At(b, 0x094), 1);
    // The image holds the message as CP932 bytes, so the expected text is converted before the
    // comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 0x096)),
              *sjis::FromUtf8("ご静聴ありがとうございました。"));
    EXPECT_EQ(U16At(b, 0x0F8), 0);
    EXPECT_EQ(U16At(b, 0x100), 1);
    EXPECT_EQ(U16At(b, 0x102), 1);
    EXPECT_EQ(I32At(b, 0x104), 1);
    EXPECT_EQ(I32At(b, 0x108), 0);
    // Slide times and transitions survive a new document.
    EXPECT_EQ(U16At(b, 0x10C + 2 * 5), 30);
    // Slide times are 16 bits wide and fill 0x10C to 0x1D3, exactly 100 entries. Index 99 is the
    // last transition and ends where the field at 0x29C begins.
    EXPECT_EQ(U16At(b, 0x1D4 + 2 * 99), 20);
    EXPECT_EQ(I32At(b, 0x29C), 1);
    EXPECT_EQ(I32At(b, 0x2A0), -1);
}

// The field has 97 bytes, one of them for the zero. Longer text is cut rather than refused, so 120
// bytes leave the first 96.
TEST(SlideshowEndMessage, HoldsNinetySixBytesAndTheTerminator) {
    SlideshowSettings s;
    s.SetEndMessage(std::string(96, 'a'));
    EXPECT_EQ(s.EndMessageString().size(), 96u);
    s.SetEndMessage(std::string(120, 'b'));
    EXPECT_EQ(s.EndMessageString(), std::string(96, 'b'));
    EXPECT_EQ(s.EndMessage[96], '\0');
}

using NewObjectRecord = ProfileFixture;

// The first half checks the built-in values that apply while the profile is empty. The second half
// writes keys and makes new records, since defaults are read when a record is made and an existing
// record does not follow later changes.
TEST_F(NewObjectRecord, TakesItsDefaultsFromTheProfile) {
    ObjectRecord node = MakeDefaultObjectRecord(kObjectTypeNode);
    EXPECT_EQ(node.ObjectType, kObjectTypeNode);
    EXPECT_EQ(node.StartObjectId, -1);
    EXPECT_EQ(node.StartConnection, -2);
    EXPECT_EQ(node.DialRadius, 50);
    EXPECT_EQ(node.HalfSize, (Point{100, 80}));
    EXPECT_EQ(node.Gradation.Type, -1);
    EXPECT_EQ(node.Gradation.RotateWithObject, 1);
    EXPECT_EQ(node.Gradation.Colors[16], 16773100);
    EXPECT_EQ(node.FillKind, 3);
    EXPECT_EQ(node.FillColor, 15780518);
    EXPECT_EQ(node.SideShadeColor, -1);
    EXPECT_EQ(node.ShadowColor, -1);
    EXPECT_EQ(node.ShadowOffset, (Point{5, 5}));
    EXPECT_EQ(node.LineColor, 0);
    EXPECT_EQ(node.LineWidth, 1);
    EXPECT_EQ(node.TextMargins, (std::array<std::int32_t, 4>{5, 5, 5, 5}));
    EXPECT_EQ(node.LineSpacing, 5);
    EXPECT_EQ(node.WordWrap, 1);
    EXPECT_EQ(node.TextBackColor, -1);
    EXPECT_EQ(node.FontNameString(), "Meiryo UI");
    EXPECT_EQ(node.FontSize, 12);
    EXPECT_EQ(node.TextRectFillColor, 16777215);
    EXPECT_EQ(node.TextRectLineColor, 8421504);
    EXPECT_EQ(node.StartArcEnd.Kind, 1);
    EXPECT_EQ(node.EndArcEnd.Length, 3);
    EXPECT_EQ(node.EndArcEnd.Width, 2);
    EXPECT_EQ(node.EndArcEnd.FrameColor, 8388608);
    EXPECT_EQ(node.PictureTransparentColor, -1);

    Profile& p = AppProfile();
    p.WriteString("NODE", "refMen", "255");
    p.WriteInt("NODE", "Futosa", 4);
    // The same key exists per section, so nodes and arcs take different line widths. Keys in TEXT
    // apply to both: the margin is checked on the arc and the font name on the node.
    p.WriteInt("ARC", "Futosa", 7);
    p.WriteInt("ARC", "RoundR", 30);
    p.WriteInt("TEXT", "Margin2", 9);
    p.WriteInt("ARC", "EndStyle2", 3);
    p.WriteString("TEXT", "FontName", "ＭＳ ゴシック");
    node = MakeDefaultObjectRecord(kObjectTypeNode);
    const ObjectRecord arc = MakeDefaultObjectRecord(kObjectTypeArc);
    EXPECT_EQ(node.FillColor, 255);
    // The first gradation colour follows the fill colour key, so changing one key changes both
    // fields.
    EXPECT_EQ(node.Gradation.Colors[0], 255);
    EXPECT_EQ(node.LineWidth, 4);
    // The radius was written for arcs only, so the node keeps its built-in 50 while the arc takes
    // 30.
    EXPECT_EQ(node.DialRadius, 50);
    EXPECT_EQ(arc.LineWidth, 7);
    EXPECT_EQ(arc.DialRadius, 30);
    EXPECT_EQ(arc.TextMargins[2], 9);
    // Only the key for the far end was written, so the start of the arc keeps its default kind.
    EXPECT_EQ(arc.StartArcEnd.Kind, 1);
    EXPECT_EQ(arc.EndArcEnd.Kind, 3);
    EXPECT_EQ(node.FontNameString(), *sjis::FromUtf8("ＭＳ ゴシック"));  // stored as CP932
}

// The record has 32 bytes for the name including the zero, so 31 is the longest that fits. A
// shortened name would ask for a different font or for none, so a name that is too long gives way
// to the built-in one.
TEST_F(NewObjectRecord, FontNameThatDoesNotFitIsReplacedNotCut) {
    AppProfile().WriteString("TEXT", "FontName", std::string(32, 'F'));
    EXPECT_EQ(MakeDefaultObjectRecord(kObjectTypeNode).FontNameString(), "Meiryo UI");
    AppProfile().WriteString("TEXT", "FontName", std::string(31, 'F'));
    EXPECT_EQ(MakeDefaultObjectRecord(kObjectTypeNode).FontNameString(), std::string(31, 'F'));
}

// The insert kind changes single fields on top of the profile defaults. Since the profile is empty
// here, values such as fill kind 3 and arc end kind 1 are the built-in defaults, and the other
// values in a row are the adjustments.
TEST_F(NewObjectRecord, InsertKindAdjustments) {
    struct Case {
        std::int32_t type;
        int insertKind;
        bool withText;
        bool image;
        // The order of these columns must match the rows below: fill, line colour, line style,
        // text separated, text link, then the two arc ends.
        std::int32_t fillKind, lineColor, lineStyle, separated, textLink, startEnd, endEnd;
    };
    // Two arc rows differ only in the button: kind 11 clears both ends, kind 12 keeps the far one.
    // A text with insert kind 0 loses fill and frame, whereas kind 204 keeps both and kind 206
    // loses only the fill.
    const Case cases[] = {
        {kObjectTypeArc, 0, false, false, 3, 0, 0, 0, 0, 1, 1},    // drawn without a button
        {kObjectTypeArc, 11, false, false, 3, 0, 0, 0, 0, 0, 0},   // a plain line button
        {kObjectTypeArc, 12, false, false, 3, 0, 0, 0, 0, 0, 1},   // the arrow button
        {kObjectTypeNode, 4, false, false, 3, 0x0000FF, 5, 1, 1, 0, 0},  // annotation
        {kObjectTypeNode, 0, false, true, 3, -1, 0, 0, 0, 1, 1},   // image node: no frame
        {kObjectTypeNode, 0, true, false, 0, -1, 0, 0, 0, 1, 1},   // made from a text
        {kObjectTypeNode, 204, true, false, 3, 0, 0, 1, 0, 0, 0},
        {kObjectTypeNode, 206, true, false, 0, 0, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ObjectRecord r = MakeDefaultObjectRecord(c.type, c.insertKind, c.withText, c.image);
        SCOPED_TRACE("insert kind " + std::to_string(c.insertKind));
        EXPECT_EQ(r.FillKind, c.fillKind);
        EXPECT_EQ(r.LineColor, c.lineColor);
        EXPECT_EQ(r.LineStyle, c.lineStyle);
        EXPECT_EQ(r.TextSeparated, c.separated);
        EXPECT_EQ(r.ShowTextLink, c.textLink);
        EXPECT_EQ(r.StartArcEnd.Kind, c.startEnd);
        EXPECT_EQ(r.EndArcEnd.Kind, c.endEnd);
    }
}

// Follows one document through handing out ids, sharing a picture and freeing what its records
// hold. The steps build on each other: the ids set first remain while pictures and strings are
// released.
TEST(DocumentDataArrays, CapacitiesIdsAndRelease) {
    DocumentData doc;
    EXPECT_EQ(doc.ObjectArray.size(), 10001u);
    EXPECT_EQ(doc.TableArray.size(), 101u);
    EXPECT_EQ(doc.PlusObjectDefArray.size(), 101u);
    // Without objects in use, the first id is 1.
    EXPECT_EQ(doc.NextObjectId(), 1);

    doc.DocumentHeader.ObjectCount = 3;
    doc.ObjectArray[0].ObjectId = 4;
    doc.ObjectArray[1].ObjectId = 9;
    doc.ObjectArray[2].ObjectId = 2;
    doc.ObjectArray[3].ObjectId = 50;  // beyond the count: not in use
    // The next id is the highest one in use plus 1, not the count plus 1: ids 4, 9 and 2 give 10.
    // Only the first ObjectCount records are searched, so that count has to be right before an id
    // is requested.
    EXPECT_EQ(doc.NextObjectId(), 10);
    doc.ObjectArray[1].ObjectId = INT32_MAX;
    // Adding 1 to the largest int would overflow, so the result stays at INT32_MAX.
    EXPECT_EQ(doc.NextObjectId(), INT32_MAX);

    // A picture shared by two records lives until both let it go.
    std::weak_ptr<const Picture> watch;
    {
        // The inner block drops the local reference at its end. After that only the two records
        // keep the picture alive, and the weak pointer shows whether both were released.
        PicturePtr shared = Picture::FromEncoded({1, 2, 3});
        watch = shared;
        doc.ObjectArray[0].Picture = shared;
        doc.ObjectArray[2].Picture = shared;
    }
    doc.ObjectArray[0].Text = "text";
    // This slot lies beyond the three records in use, so freeing strings must not stop at
    // ObjectCount.
    doc.ObjectArray[kScratchObjectSlot].Link = "link:1";
    // Releases pictures only; the strings stay until the separate call below.
    doc.ReleaseObjectPictures();
    EXPECT_TRUE(watch.expired());
    doc.FreeObjectStrings();
    EXPECT_FALSE(doc.ObjectArray[0].HasText());
    EXPECT_FALSE(doc.ObjectArray[kScratchObjectSlot].HasLink());
}

TEST(DocumentDataArrays, NewDocumentClearsRecordsAndKeepsSlideTimes) {
    // This test does not use the fixture, so it installs an empty profile itself before the reset
    // reads its defaults.
    SetAppProfile(Profile::InMemory());
    DocumentData doc;
    doc.DocumentHeader.ObjectCount = 1;
    // Set before the reset, like the text and node kind below it, but expected to survive while
    // those go back to their defaults.
    doc.DocumentHeader.SlideTimes[0] = 12;
    doc.ObjectArray[0].Text = "old";
    doc.ObjectArray[0].NodeKind = 5;
    doc.ResetToNewDocument();
    EXPECT_EQ(doc.DocumentHeader.ObjectCount, 0);
    EXPECT_EQ(doc.DocumentHeader.PageCount, 1);
    EXPECT_EQ(doc.DocumentHeader.SlideTimes[0], 12);
    EXPECT_FALSE(doc.ObjectArray[0].HasText());
    EXPECT_EQ(doc.ObjectArray[0].NodeKind, 0);
}

}  // namespace
}  // namespace tessaro
