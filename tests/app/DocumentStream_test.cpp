// The document stream: layout of what is written, and every refusal of what is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentStream.h"
#include "app/RecordCodec.h"
#include "platform/ByteOrder.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::ScopedRecordingSink;

// Builds documents in memory, writes them to byte vectors, and checks both the exact bytes and
// what the reader makes of them. Builder functions supply an empty or a rich document; tests then
// edit the document before writing, or patch the finished bytes, so a test can make one field bad
// at a known offset. The base fixture installs an in-memory profile and records messages, and the
// refusal fixture adds an open document that must survive a failed read. Offsets build on this
// constant: 10 signature bytes plus a 684-byte header put the object count at 694.
constexpr std::size_t kHead = kStreamSignatureSize + codec::kDocumentHeaderSize;  // 694

// Reads the big-endian counts and blob lengths that stand between records. There is no bounds
// check, so the caller must know that four bytes exist at the offset.
std::uint32_t Be32At(const Bytes& b, std::size_t off) { return DecodeBigEndian32(b.data() + off); }
// Overwrites four bytes in place, highest byte first, without changing the stream's size. For
// example 10001 is 0x2711 and becomes 00 00 27 11. Use it for counts and blob lengths; fields
// inside a record need PutLe32 instead.
void PutBe32(Bytes& b, std::size_t off, std::uint32_t v) {
    b[off] = static_cast<std::uint8_t>(v >> 24);
    b[off + 1] = static_cast<std::uint8_t>(v >> 16);
    b[off + 2] = static_cast<std::uint8_t>(v >> 8);
    b[off + 3] = static_cast<std::uint8_t>(v);
}
// Counterpart for fields inside the fixed-size records, which are stored lowest byte first.
// Patching one of these with PutBe32 would store a different number and test another case than
// intended.
void PutLe32(Bytes& b, std::size_t off, std::uint32_t v) { StoreLe32(b.data() + off, v); }

std::unique_ptr<DocumentData> NewDocument() {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    return doc;
}

// The expectation is not fatal: if the writer fails, the test is marked failed but whatever was
// written is still returned and the caller goes on with it.
Bytes Stream(const DocumentData& doc) {
    Bytes out;
    EXPECT_TRUE(WriteDocumentData(doc, out));
    return out;
}

// The centre depends on the id, so records with different ids differ in position too: id 3 lies at
// (300, 50). Pages count from zero, so page 1 is the second page and needs a PageCount of at least
// 2.
ObjectRecord Node(std::int32_t id, std::int32_t page = 0) {
    ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
    r.ObjectId = id;
    r.Page = page;
    r.NodeKind = 2;
    r.PointCount = 4;
    r.Centre = Point{100 * id, 50};
    return r;
}

// Gives all four endpoint coordinates different values, so a mix-up of x and y or of start and end
// would alter the bytes written.
ObjectRecord Arc(std::int32_t id) {
    ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeArc);
    r.ObjectId = id;
    r.ArcKind = 1;
    r.PointCount = 2;
    r.StartPoint = Point{1, 2};
    r.EndPoint = Point{300, 400};
    return r;
}

// A document with something of every kind: texts, a link, pictures (one shared by two records,
// one whose bytes are no image at all), a table and a plus object, over two pages.
std::unique_ptr<DocumentData> RichDocument() {
    auto doc = NewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageCount = 2;
    // Pages count from zero, so 1 is the last page of the two. The refusal cases rely on this: 2
    // is the first value out of range.
    h.CurrentPage = 1;
    // Six encoded bytes, held by records 0 and 2 through the same pointer. The layout test expects
    // the blob twice, each with a length of 6.
    PicturePtr shared = Picture::FromEncoded({'B', 'M', 1, 2, 3, 4});
    doc->ObjectArray[0] = Node(1);
    // Eleven bytes: 5 + 2 for the line break + 4. The layout test looks for this number in the
    // record's text length and steps over that many bytes.
    doc->ObjectArray[0].Text = "first\r\nline";
    doc->ObjectArray[0].Picture = shared;
    doc->ObjectArray[1] = Arc(2);
    doc->ObjectArray[1].Link = "link:1";
    doc->ObjectArray[2] = Node(3, 1);
    doc->ObjectArray[2].Picture = shared;
    doc->ObjectArray[2].Text = "\x93\xFA\x96\x7B";  // CP932 text
    doc->ObjectArray[3] = Node(4, 1);
    // The last byte is zero on purpose of the check: the blob's length is 5, so a copy that
    // stopped at a zero byte would come back short.
    doc->ObjectArray[3].Picture = Picture::FromEncoded({0xDE, 0xAD, 0xBE, 0xEF, 0x00});
    doc->ObjectArray[3].Link = "/home/user/notes.txt";
    // The header counts decide how many array slots are written; filling a slot does not raise
    // them. Anyone who adds a record here must raise the count and also the sizes and offsets that
    // the layout test walks through.
    h.ObjectCount = 4;
    TableRecord& t = doc->TableArray[0];
    t.Page = 1;
    t.Columns = 2;
    t.Rows = 3;
    // Every cell of the fixed array gets valid defaults, not just the 2 by 3 in use, because the
    // reader checks cells outside the used area as well: a bad style in Cell(19, 19) is refused.
    t.Cells.fill(MakeDefaultTableCell());
    t.Cell(1, 2).SetText("cell");
    h.TableCount = 1;
    PlusObjectDef& d = doc->PlusObjectDefArray[0];
    d.SetName("shape");
    d.PointCount = 6;
    d.BlockFill[0] = 1;
    h.PlusObjectCount = 1;
    // Index of an existing object (2 is below the 4 objects), so reading leaves it alone and the
    // header compares equal after a round trip.
    h.FocusedObject = 2;
    return doc;
}

class DocumentStreamTest : public ::testing::Test {
protected:
    // Runs before each test, so settings come from a fresh in-memory profile and no test sees what
    // another one stored.
    void SetUp() override { SetAppProfile(Profile::InMemory()); }
    // GoogleTest builds a new fixture object for each test, so recording starts anew every time.
    // Tests that provoke several messages clear it between steps to count them one by one.
    ScopedRecordingSink sink;
};

TEST_F(DocumentStreamTest, EmptyDocumentIsSignatureHeaderAndThreeZeroCounts) {
    const auto doc = NewDocument();
    const Bytes s = Stream(*doc);
    // Plain numbers instead of the constants, so that a changed signature or header size fails
    // here: 10 + 684 + three counts of 4 bytes = 706.
    ASSERT_EQ(s.size(), 10u + 684 + 4 + 4 + 4);
    EXPECT_EQ(std::string(s.begin(), s.begin() + 10), "TQN00132  ");
    EXPECT_EQ(Be32At(s, kHead), 0u);
    EXPECT_EQ(Be32At(s, kHead + 4), 0u);
    EXPECT_EQ(Be32At(s, kHead + 8), 0u);

    DocumentData back;
    ASSERT_TRUE(ReadDocumentData(s, back));
    EXPECT_EQ(back.DocumentHeader, doc->DocumentHeader);
    EXPECT_TRUE(sink.empty());
}

TEST_F(DocumentStreamTest, CountsAreBigEndianInsideALittleEndianStream) {
    auto doc = NewDocument();
    // 258 is 0x00000102, whose two low bytes differ, so the two byte orders give visibly different
    // results: 00 00 01 02 against 02 01 00 00.
    for (int i = 0; i < 258; ++i) doc->ObjectArray[i] = Node(i + 1);
    doc->DocumentHeader.ObjectCount = 258;
    const Bytes s = Stream(*doc);
    EXPECT_EQ(Bytes(s.begin() + kHead, s.begin() + kHead + 4), (Bytes{0x00, 0x00, 0x01, 0x02}));
    // ...while the header's own copy of the count is little-endian.
    EXPECT_EQ(Bytes(s.begin() + 10, s.begin() + 14), (Bytes{0x02, 0x01, 0x00, 0x00}));
    std::uint8_t be[4];
    // The encoder takes a wider integer than it stores, so the largest unsigned 32-bit value still
    // counts as fitting.
    ASSERT_TRUE(EncodeBigEndian32(be, 0xFFFFFFFFll));
    EXPECT_EQ(DecodeBigEndian32(be), 0xFFFFFFFFu);
}

TEST_F(DocumentStreamTest, EncodeBigEndianRefusesWhatDoesNotFit) {
    std::uint8_t be[4];
    // 2^32 is the first value that needs a 33rd bit. It and the negative value below are each
    // refused with one message, which gives the count of 2.
    EXPECT_FALSE(EncodeBigEndian32(be, 0x100000000ll));
    EXPECT_FALSE(EncodeBigEndian32(be, -1));
    EXPECT_EQ(sink.count(), 2u);
    EXPECT_TRUE(sink.ShowedId(30013));
}

TEST_F(DocumentStreamTest, RichDocumentLayoutAndRoundTrip) {
    const auto doc = RichDocument();
    const Bytes s = Stream(*doc);

    // Records, then pictures in record order (each holder its own blob), texts, links.
    std::size_t at = kHead + 4 + 4 * codec::kObjectRecordSize;
    const std::size_t rec0 = kHead + 4;
    // 0x164 is the offset of the text length within a record. Record fields are little-endian,
    // unlike the blob lengths read with Be32At below.
    EXPECT_EQ(static_cast<std::int32_t>(LoadLe32(s.data() + rec0 + 0x164)), 11);  // TextLength
    EXPECT_EQ(Be32At(s, at), 6u);
    // Each picture is a 4-byte length followed by its bytes, so the next blob starts 4 + 6 further
    // on.
    at += 4 + 6;
    EXPECT_EQ(Be32At(s, at), 6u);  // the shared picture again, for record 2
    at += 4 + 6;
    EXPECT_EQ(Be32At(s, at), 5u);
    EXPECT_EQ(Bytes(s.begin() + at + 4, s.begin() + at + 9), (Bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x00}));
    at += 4 + 5;
    EXPECT_EQ(std::string(s.begin() + at, s.begin() + at + 11), "first\r\nline");
    // Steps over the 11 bytes just compared and the 4 bytes of record 2's CP932 text. Texts have
    // no length in front of them here; the lengths stand in the records.
    at += 11 + 4;
    EXPECT_EQ(std::string(s.begin() + at, s.begin() + at + 6), "link:1");
    // Steps over "link:1" and the 20 bytes of record 3's path. The table count comes directly
    // after the last link.
    at += 6 + 20;
    EXPECT_EQ(Be32At(s, at), 1u);
    at += 4 + codec::kTableRecordSize;
    EXPECT_EQ(Be32At(s, at), 1u);
    at += 4 + codec::kPlusObjectDefSize;
    // Ending exactly at the size proves that nothing follows the plus objects and that no part was
    // skipped in the walk.
    EXPECT_EQ(at, s.size());

    DocumentData back;
    ASSERT_TRUE(ReadDocumentData(s, back));
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(back.DocumentHeader, doc->DocumentHeader);
    for (int i = 0; i < 4; ++i) {
        const ObjectRecord& a = doc->ObjectArray[i];
        const ObjectRecord& b = back.ObjectArray[i];
        EXPECT_EQ(a.Text, b.Text);
        EXPECT_EQ(a.Link, b.Link);
        // Fatal, so that the next line can dereference both pictures after testing only one of
        // them.
        ASSERT_EQ(a.Picture != nullptr, b.Picture != nullptr);
        if (a.Picture) EXPECT_EQ(a.Picture->Encoded(), b.Picture->Encoded());
    }
    // Two records that shared one picture now hold one each.
    EXPECT_NE(back.ObjectArray[0].Picture, back.ObjectArray[2].Picture);
    EXPECT_EQ(back.TableArray[0], doc->TableArray[0]);
    EXPECT_EQ(back.PlusObjectDefArray[0], doc->PlusObjectDefArray[0]);
    // Undecodable picture bytes and everything else come back unchanged when written again.
    EXPECT_EQ(Stream(back), s);
}

TEST_F(DocumentStreamTest, EmptyTextIsWrittenAsNoTextAndAnEmbeddedNulEndsIt) {
    auto doc = NewDocument();
    doc->ObjectArray[0] = Node(1);
    doc->ObjectArray[0].Text = "";
    doc->DocumentHeader.ObjectCount = 1;
    Bytes s = Stream(*doc);
    // An empty string leaves the text length at 0, so after reading it cannot be told apart from a
    // record without text.
    EXPECT_EQ(LoadLe32(s.data() + kHead + 4 + 0x164), 0u);
    // One 608-byte record and no text bytes; the final 8 are the table count and the plus-object
    // count.
    EXPECT_EQ(s.size(), kHead + 4 + 608 + 8);

    // A text whose bytes hold a NUL is what it always was in memory: the part before the NUL.
    doc->ObjectArray[0].Text = std::string("ab\0cd", 5);
    s = Stream(*doc);
    DocumentData back;
    ASSERT_TRUE(ReadDocumentData(s, back));
    EXPECT_EQ(back.ObjectArray[0].Text, "ab");
}

TEST_F(DocumentStreamTest, SignatureVersionAndBitnessChecksInOrder) {
    const Bytes good = Stream(*NewDocument());
    // A message of 0 means the signature must be accepted, and prefix is then null and unused.
    // Otherwise prefix is the text expected in front of the message, which for a refused version
    // repeats its three characters as they stand in the stream.
    struct Case {
        const char* signature;
        int message;
        const char* prefix;
    };
    const Case cases[] = {
        {"XQN00132  ", 30019, ""},
        {"TQN00364  ", 30112, ""},  // bitness is looked at before the version
        {"TQN00164  ", 30112, ""},
        {"TQN00332  ", 30020, "ver 003\n"},
        {"TQN00032  ", 30020, "ver 000\n"},
        {"TQNabc32  ", 30020, "ver abc\n"},
        {"TQN00232  ", 0, nullptr},  // version 2 is read
        {"TQN001XX  ", 0, nullptr},  // any other bitness is accepted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        sink.Clear();
        Bytes s = good;
        // Replaces just the ten signature bytes, leaving out the literal's terminating zero. The
        // rest stays a valid stream, so the outcome depends on the signature alone.
        std::memcpy(s.data(), c.signature, 10);
        DocumentData doc;
        const bool ok = ReadDocumentData(s, doc);
        if (c.message == 0) {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(sink.empty());
            // Must leave before the comparison below: accepted cases have a null prefix, and
            // building a std::string from a null pointer is undefined.
            continue;
        }
        EXPECT_FALSE(ok);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.last().text, std::string(c.prefix) + MessageText(c.message));
        EXPECT_EQ(sink.last().type, MB_ICONERROR);
    }
    // Shorter than a signature: not a document.
    sink.Clear();
    DocumentData doc;
    // Nine bytes, one short of a signature. The beginning is correct, yet the answer is the same
    // message as for a wrong name.
    EXPECT_FALSE(ReadDocumentData(std::span<const std::uint8_t>(good.data(), 9), doc));
    EXPECT_TRUE(sink.ShowedId(30019));
}

// The open document before a refused read, to compare with afterwards.
class RefusalTest : public DocumentStreamTest {
protected:
    // The base setup runs first so the profile is in place before a document is built. The
    // document is then written out once, and those bytes serve as the picture of its state that
    // later checks compare with.
    void SetUp() override {
        DocumentStreamTest::SetUp();
        target = RichDocument();
        before = Stream(*target);
        sink.Clear();
    }
    // Checks three things at once: the read fails, exactly one message is shown with the expected
    // text, and the target writes out to the same bytes as before. Clearing first allows several
    // calls in one test. A failed ASSERT leaves only this function, so the calling test carries
    // on.
    void ExpectRefused(const Bytes& s, int message, const std::string& prefix) {
        sink.Clear();
        EXPECT_FALSE(ReadDocumentData(s, *target));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.last().text, prefix + MessageText(message));
        // The open document is exactly what it was.
        EXPECT_EQ(Stream(*target), before);
    }
    std::unique_ptr<DocumentData> target;
    // Bytes of the target as it was at setup. They stay comparable only while the target is
    // unchanged, so a test that reads successfully into it must rebuild it.
    Bytes before;
};

TEST_F(RefusalTest, TooManyRecordsNameTheCountAndTheLimit) {
    Bytes s = Stream(*NewDocument());
    // No records follow, yet the refusal names the limit and not a short stream, so the count is
    // checked before any record is read.
    PutBe32(s, kHead, 10001);
    ExpectRefused(s, 30043, "10001 > 10000\n");

    s = Stream(*NewDocument());
    // With no objects, the table count sits directly behind the object count, and the plus-object
    // count 4 bytes after that.
    PutBe32(s, kHead + 4, 101);
    ExpectRefused(s, 30043, "101 > 100\n表");

    s = Stream(*NewDocument());
    PutBe32(s, kHead + 8, 101);
    ExpectRefused(s, 30043, "101 > 100\nプラス");

    // The limits themselves are counts a document may have; these streams merely end early.
    s = Stream(*NewDocument());
    // 10000 records of 608 bytes would need 6,080,000 bytes, while only the 8 bytes of the other
    // two counts follow.
    PutBe32(s, kHead, 10000);
    ExpectRefused(s, 30045, "[Objects]\n");
}

TEST_F(RefusalTest, EveryTruncationIsRefusedWithoutTouchingTheDocument) {
    const Bytes full = Stream(*RichDocument());
    // Counted back from the end: one plus-object record with its count, then one table record with
    // its count. The result is the offset of the table count.
    const std::size_t tables_at = full.size() - 4 - codec::kPlusObjectDefSize - codec::kTableRecordSize - 4;
    // Tries every length up to 64 bytes past the table count, where many short parts meet, then
    // goes in steps of 811 through the large records. The full length is left out because that
    // stream is valid.
    for (std::size_t len = 0; len < full.size(); len += (len < tables_at + 64 ? 1 : 811)) {
        sink.Clear();
        const bool ok = ReadDocumentData(std::span<const std::uint8_t>(full.data(), len), *target);
        ASSERT_FALSE(ok) << len;
        ASSERT_EQ(sink.count(), 1u) << len;
        const bool known = sink.ShowedId(30019) || sink.ShowedId(30045);
        ASSERT_TRUE(known) << len << ": " << sink.last().text;
    }
    // One comparison after the loop is enough: the target is never rebuilt inside it, so a change
    // made by any of the reads would still show here.
    EXPECT_EQ(Stream(*target), before);
}

TEST_F(RefusalTest, ImpossibleLengthsAreRefused) {
    auto doc = RichDocument();
    const Bytes good = Stream(*doc);
    const std::size_t rec0 = kHead + 4;

    Bytes s = good;
    // The largest positive 32-bit value passes as a length by itself and fails only against the
    // bytes that remain. That is why the message names Text, while the negative length below names
    // TextLength.
    PutLe32(s, rec0 + 0x164, 0x7FFFFFFF);  // text longer than the stream
    ExpectRefused(s, 30045, "[Object 0: Text]\n");

    s = good;
    PutLe32(s, rec0 + 0x164, 0xFFFFFFFF);  // negative text length
    ExpectRefused(s, 30045, "[Object 0: TextLength]\n");

    s = good;
    // Object 1 starts 608 bytes after object 0. The value is the most negative 32-bit integer,
    // which has no positive counterpart, so negating it would not give a usable length.
    PutLe32(s, rec0 + 608 + 0x15C, 0x80000000);  // negative link length
    ExpectRefused(s, 30045, "[Object 1: LinkLength]\n");

    s = good;
    // The first blob length follows the four records, 2432 bytes after the first one. Adding 4 to
    // 0xFFFFFFF0 in 32 bits would still not wrap, but adding 16 would, so the size has to be
    // compared with what remains.
    PutBe32(s, rec0 + 4 * 608, 0xFFFFFFF0);  // first picture blob
    ExpectRefused(s, 30045, "[Object 0: Picture]\n");

    // A picture slot set on a record of a stream that has no blobs at all.
    auto plain = NewDocument();
    plain->ObjectArray[0] = Node(1);
    plain->DocumentHeader.ObjectCount = 1;
    s = Stream(*plain);
    // Makes the record claim a picture that the stream does not hold. Each later part then moves
    // up by 4 bytes: the table count is taken as the picture length and the plus-object count as
    // the table count.
    PutLe32(s, rec0 + 0x240, 1);
    // The picture length is then read from the table count (0) and means "no picture"; the
    // stream ends before the plus-object count.
    ExpectRefused(s, 30045, "[PlusObjectCount]\n");
}

TEST_F(RefusalTest, ValuesNoDocumentCanHave) {
    // Each case changes the document in memory before it is written. The writer passes such values
    // through, so it is the reader that must find them, and where is the place it has to name.
    struct Case {
        const char* name;
        std::function<void(DocumentData&)> spoil;
        const char* where;
    };
    // The limits here pair with the test of edge values: node kinds 34 and 1100 are refused while
    // 33 and 1099 are read, and 241 points are refused while 240 are read. Filling a whole
    // character array leaves no terminating zero, which is what the name and text cases depend on.
    const Case cases[] = {
        {"page count 0", [](DocumentData& d) { d.DocumentHeader.PageCount = 0; }, "Header: PageCount"},
        {"page count 101", [](DocumentData& d) { d.DocumentHeader.PageCount = 101; }, "Header: PageCount"},
        {"current page", [](DocumentData& d) { d.DocumentHeader.CurrentPage = 2; }, "Header: CurrentPage"},
        {"page width", [](DocumentData& d) { d.DocumentHeader.PageWidth = 0; }, "Header: PageWidth"},
        {"page height", [](DocumentData& d) { d.DocumentHeader.PageHeight = -5; }, "Header: PageHeight"},
        {"zoom NaN", [](DocumentData& d) { d.DocumentHeader.ZoomFactor = std::nanf(""); }, "Header: ZoomFactor"},
        {"zoom inf", [](DocumentData& d) { d.DocumentHeader.ZoomFactor = INFINITY; }, "Header: ZoomFactor"},
        {"zoom 0", [](DocumentData& d) { d.DocumentHeader.ZoomFactor = 0.0f; }, "Header: ZoomFactor"},
        {"background", [](DocumentData& d) { d.DocumentHeader.PageBackgroundType = 7; }, "Header: PageBackgroundType"},
        {"end message", [](DocumentData& d) { d.DocumentHeader.SlideshowSettings.EndMessage.fill('x'); },
         "Header: EndMessage"},
        {"object page", [](DocumentData& d) { d.ObjectArray[2].Page = 2; }, "Object 2: Page"},
        {"negative page", [](DocumentData& d) { d.ObjectArray[0].Page = -1; }, "Object 0: Page"},
        {"object type", [](DocumentData& d) { d.ObjectArray[3].ObjectType = 3; }, "Object 3: ObjectType"},
        {"node kind 0", [](DocumentData& d) { d.ObjectArray[0].NodeKind = 0; }, "Object 0: NodeKind"},
        {"node kind 34", [](DocumentData& d) { d.ObjectArray[0].NodeKind = 34; }, "Object 0: NodeKind"},
        {"plus kind 1100", [](DocumentData& d) { d.ObjectArray[0].NodeKind = 1100; }, "Object 0: NodeKind"},
        {"arc kind", [](DocumentData& d) { d.ObjectArray[1].ArcKind = 24; }, "Object 1: ArcKind"},
        {"arc end", [](DocumentData& d) { d.ObjectArray[1].EndArcEnd.Kind = 4; }, "Object 1: ArcEnd.Kind"},
        {"arc end style", [](DocumentData& d) { d.ObjectArray[1].StartArcEnd.FrameStyle = 40; },
         "Object 1: ArcEnd.FrameStyle"},
        {"points", [](DocumentData& d) { d.ObjectArray[2].PointCount = 241; }, "Object 2: PointCount"},
        {"negative points", [](DocumentData& d) { d.ObjectArray[2].PointCount = -1; }, "Object 2: PointCount"},
        {"line style", [](DocumentData& d) { d.ObjectArray[0].LineStyle = 40; }, "Object 0: LineStyle"},
        {"text rect style", [](DocumentData& d) { d.ObjectArray[0].TextRectLineStyle = -1; },
         "Object 0: TextRectLineStyle"},
        {"light", [](DocumentData& d) { d.ObjectArray[0].ShadowLight = 9; }, "Object 0: ShadowLight"},
        {"text light", [](DocumentData& d) { d.ObjectArray[0].TextRectLight = -1; }, "Object 0: TextRectLight"},
        {"gradation", [](DocumentData& d) { d.ObjectArray[0].Gradation.Type = 8; }, "Object 0: Gradation.Type"},
        {"font name", [](DocumentData& d) { d.ObjectArray[3].FontName.fill('F'); }, "Object 3: FontName"},
        {"table page", [](DocumentData& d) { d.TableArray[0].Page = 5; }, "Table 0: Page"},
        {"columns 0", [](DocumentData& d) { d.TableArray[0].Columns = 0; }, "Table 0: Columns"},
        {"columns 21", [](DocumentData& d) { d.TableArray[0].Columns = 21; }, "Table 0: Columns"},
        {"rows 21", [](DocumentData& d) { d.TableArray[0].Rows = 21; }, "Table 0: Rows"},
        {"frame style", [](DocumentData& d) { d.TableArray[0].FrameStyle = 40; }, "Table 0: FrameStyle"},
        {"cell style", [](DocumentData& d) { d.TableArray[0].Cell(19, 19).RightStyle = 99; }, "Table 0: Cell.Style"},
        {"cell text", [](DocumentData& d) { d.TableArray[0].Cell(0, 0).Text.fill('t'); }, "Table 0: Cell.Text"},
        {"cell font", [](DocumentData& d) { d.TableArray[0].Cell(5, 5).FontName.fill('f'); }, "Table 0: Cell.FontName"},
        {"plus name", [](DocumentData& d) { d.PlusObjectDefArray[0].Name.fill('n'); }, "PlusObject 0: Name"},
        {"plus points", [](DocumentData& d) { d.PlusObjectDefArray[0].PointCount = 241; }, "PlusObject 0: PointCount"},
        {"plus fill", [](DocumentData& d) { d.PlusObjectDefArray[0].BlockFill[29] = 8; }, "PlusObject 0: BlockFill"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case keeps the changes apart, so the one place named in the
        // message can only come from the current case.
        auto doc = RichDocument();
        c.spoil(*doc);
        ExpectRefused(Stream(*doc), 30045, std::string("[") + c.where + "]\n");
    }
}

// A stream handed out as the reader asks for it, counting how far the reader went; it may
// break (a damaged container) once `breakAt` bytes have been read.
class CountingSource final : public StreamSource {
public:
    // Keeps a reference to the bytes, so the vector must outlive the source. With the default
    // limit it never breaks.
    explicit CountingSource(const Bytes& bytes, std::size_t breakAt = SIZE_MAX) : bytes_(bytes), breakAt_(breakAt) {}
    std::uint64_t Remaining() const override { return bytes_.size() - read_; }
    // Delivers all n bytes or none. Asking for more than remains fails without marking the source
    // as broken, so the reader can tell a stream that merely ended from one that was damaged.
    bool Read(std::uint8_t* out, std::size_t n) override {
        if (broken_ || n > Remaining()) return false;
        // A read that would cross the limit fails as a whole: with a limit of 5, a first read of
        // 10 bytes gives nothing and the position stays 0. A read ending exactly at the limit
        // succeeds. Once broken, later reads fail too.
        if (read_ + n > breakAt_) {
            broken_ = true;
            return false;
        }
        std::memcpy(out, bytes_.data() + read_, n);
        read_ += n;
        return true;
    }
    bool Broken() const override { return broken_; }
    std::size_t read() const { return read_; }

private:
    const Bytes& bytes_;
    std::size_t breakAt_;
    std::size_t read_ = 0;
    bool broken_ = false;
};

TEST_F(RefusalTest, AStreamIsReadOnlyAsFarAsItsFirstBadPartAndNothingAfterItsEnd) {
    const std::size_t records = kHead + 4;  // where the object records start
    // A megabyte of picture behind record 0, so that reading it would show.
    auto doc = RichDocument();
    // 1,048,576 bytes, far more than all four records together, so a reader that fetched this
    // picture before checking record 3 would exceed its allowed position.
    doc->ObjectArray[0].Picture = Picture::FromEncoded(Bytes(1 << 20, 0x55));
    const Bytes good = Stream(*doc);
    const std::size_t plusEnd = good.size();

    struct Case {
        const char* name;
        std::function<void(DocumentData&)> spoil;
        const char* refusal;   // null: read
        // An upper bound, not an exact position. For the bad header it allows the object count to
        // be read but no record; for the bad record it allows all four records but not the first
        // picture length.
        std::size_t readUpTo;  // the reader stops here, or before
    };
    const Case cases[] = {
        // Whatever follows the plus objects is never read.
        {"junk after the end", nullptr, nullptr, plusEnd},
        {"bad header", [](DocumentData& d) { d.DocumentHeader.PageCount = 0; }, "[Header: PageCount]\n", records},
        // A bad record is refused before the picture it declares.
        {"bad record", [](DocumentData& d) { d.ObjectArray[3].NodeKind = 0; }, "[Object 3: NodeKind]\n",
         records + 4 * codec::kObjectRecordSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto spoilt = RichDocument();
        // Uses the same large picture as good, so the case that is read can be compared with those
        // bytes.
        spoilt->ObjectArray[0].Picture = doc->ObjectArray[0].Picture;
        // A std::function made from nullptr tests false; calling it would throw, so the case
        // without a change skips the call.
        if (c.spoil) c.spoil(*spoilt);
        Bytes s = Stream(*spoilt);
        // Adds 4 MiB of zeros behind the end in every case. The source still has plenty to offer,
        // so a stop must come from the reader itself.
        s.resize(s.size() + (4 << 20), 0);
        CountingSource source(s);
        sink.Clear();
        const bool read = ReadDocumentData(source, *target);
        EXPECT_LE(source.read(), c.readUpTo);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(read);
            EXPECT_TRUE(sink.empty());
            EXPECT_EQ(Stream(*target), good);
            // The successful read replaced the target. It has to be rebuilt because the cases
            // after this one compare it with the bytes taken at setup.
            target = RichDocument();
            continue;
        }
        EXPECT_FALSE(read);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.last().text, c.refusal + std::string(MessageText(30045)));
        EXPECT_EQ(Stream(*target), before);
    }

    // A source that breaks part-way says so itself: the reader adds no message of its own.
    for (const std::size_t at : {std::size_t{5}, records + 10, plusEnd - 3}) {
        CountingSource broken(good, at);
        sink.Clear();
        EXPECT_FALSE(ReadDocumentData(broken, *target)) << at;
        EXPECT_TRUE(sink.empty()) << at;
        EXPECT_EQ(Stream(*target), before);
    }
}

TEST_F(DocumentStreamTest, ValuesAtTheEdgesOfTheirRangesAreRead) {
    auto doc = RichDocument();
    doc->DocumentHeader.PageCount = 100;
    doc->DocumentHeader.CurrentPage = 99;
    doc->ObjectArray[0].Page = 99;
    doc->ObjectArray[0].NodeKind = 1099;
    doc->ObjectArray[2].NodeKind = 33;
    doc->ObjectArray[2].PointCount = 240;
    doc->ObjectArray[2].LineStyle = 39;
    doc->ObjectArray[2].ShadowLight = 8;
    doc->ObjectArray[2].Gradation.Type = 16;
    doc->ObjectArray[1].ArcKind = 23;
    doc->ObjectArray[1].StartArcEnd.Kind = 3;
    // The end fields of a node are not used; whatever they hold is saved as it is.
    doc->ObjectArray[0].StartArcEnd.Kind = 77;
    // The reverse of the node above: an arc's NodeKind is not checked, so a negative value does
    // not prevent reading.
    doc->ObjectArray[1].NodeKind = -3;
    doc->TableArray[0].Columns = 20;
    doc->TableArray[0].Rows = 1;
    doc->PlusObjectDefArray[0].PointCount = 240;
    doc->PlusObjectDefArray[0].BlockFill[0] = 7;
    // A plus-object name of the full 20 bytes: its zero goes into the first spare byte.
    const std::string twenty = *sjis::FromUtf8("あいうえおかきくけこ");
    doc->PlusObjectDefArray[0].SetName(twenty);
    const Bytes stream = Stream(*doc);
    // The plus-object definition is the last thing in the stream, so its start is counted back
    // from the end. Ten characters of two bytes fill offsets 0 to 0x13, and the zero lands at
    // 0x14.
    const std::size_t record = stream.size() - codec::kPlusObjectDefSize;
    EXPECT_EQ(stream[record + 0x13], static_cast<std::uint8_t>(twenty[19]));
    EXPECT_EQ(stream[record + 0x14], 0);
    DocumentData back;
    EXPECT_TRUE(ReadDocumentData(stream, back));
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(back.PlusObjectDefArray[0].NameString(), twenty);
}

TEST_F(DocumentStreamTest, ViewStateIsMadeConsistentQuietly) {
    // Values below the object count select an object, so 3 stays and 4 becomes -1. Values from
    // 10000 select a table, so 10000 stays with one table and 10001 becomes -1. A bad focus is
    // reset without a message and the document still opens.
    struct Case {
        std::int32_t focused;
        std::int32_t expected;
    };
    // RichDocument: 4 objects, 1 table.
    for (const Case& c : {Case{-1, -1}, Case{3, 3}, Case{4, -1}, Case{10000, 10000}, Case{10001, -1},
                          Case{-7, -1}, Case{9999, -1}}) {
        auto doc = RichDocument();
        doc->DocumentHeader.FocusedObject = c.focused;
        DocumentData back;
        ASSERT_TRUE(ReadDocumentData(Stream(*doc), back));
        EXPECT_EQ(back.DocumentHeader.FocusedObject, c.expected) << c.focused;
    }

    // The upper limit for the zoom depends on the page size: 40 becomes 4 on a 1000 by 1000 page,
    // 4 becomes 2 at a width of 2500, and 1.5 becomes 1 at a height of 5000. Small values such as
    // 0.01 are kept.
    struct ZoomCase {
        std::int32_t width, height;
        float zoom, expected;
    };
    for (const ZoomCase& z : {ZoomCase{1000, 1000, 2.5f, 2.5f}, ZoomCase{1000, 1000, 40.0f, 4.0f},
                              ZoomCase{1000, 1000, 0.01f, 0.01f}, ZoomCase{2500, 1000, 4.0f, 2.0f},
                              ZoomCase{1000, 5000, 1.5f, 1.0f}}) {
        auto doc = NewDocument();
        doc->DocumentHeader.PageWidth = z.width;
        doc->DocumentHeader.PageHeight = z.height;
        doc->DocumentHeader.ZoomFactor = z.zoom;
        DocumentData back;
        ASSERT_TRUE(ReadDocumentData(Stream(*doc), back));
        EXPECT_FLOAT_EQ(back.DocumentHeader.ZoomFactor, z.expected) << z.zoom;
    }
    EXPECT_TRUE(sink.empty());
}

TEST_F(DocumentStreamTest, ReadReplacesTheWholeDocument) {
    DocumentData target;
    {
        auto big = RichDocument();
        // Fills the target with texts, links, pictures and a table first. The source document is
        // gone at the end of this block, so the target must not depend on it.
        ASSERT_TRUE(ReadDocumentData(Stream(*big), target));
    }
    auto small = NewDocument();
    small->ObjectArray[0] = Node(7);
    small->DocumentHeader.ObjectCount = 1;
    // A header whose own count disagrees: the count in front of the records holds.
    small->DocumentHeader.TableCount = 0;
    Bytes s = Stream(*small);
    // Offset 10 is the first header field, the header's own object count. It now says 55 while the
    // count in front of the records says 1, and reading must end with 1.
    StoreLe32(s.data() + 10, 55);
    ASSERT_TRUE(ReadDocumentData(s, target));
    EXPECT_EQ(target.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(target.ObjectArray[0].ObjectId, 7);
    EXPECT_FALSE(target.ObjectArray[0].HasText());
    EXPECT_EQ(target.ObjectArray[0].Picture, nullptr);
    // Nothing of the previous document lingers in the slots beyond the new counts.
    EXPECT_EQ(target.ObjectArray[2].Picture, nullptr);
    EXPECT_FALSE(target.ObjectArray[1].HasLink());
    EXPECT_EQ(target.TableArray[0].Cell(1, 2).TextString(), "");
}

// Streams put together byte by byte by an independent script: what it wrote is read, and the
// writer here produces exactly the same bytes again.
TEST_F(DocumentStreamTest, GoldenStreamsReadAndWriteBackIdentically) {
    for (const char* name : {"empty.stream", "objects.stream", "table.stream"}) {
        SCOPED_TRACE(name);
        std::FILE* f = std::fopen((std::string(TESSARO_TEST_DATA) + "/doc/" + name).c_str(), "rb");
        ASSERT_NE(f, nullptr);
        Bytes golden;
        // The variable is an int because fgetc returns EOF outside the byte range; in a char, a
        // byte of 0xFF could be mistaken for the end of the file.
        for (int c; (c = std::fgetc(f)) != EOF;) golden.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
        DocumentData doc;
        ASSERT_TRUE(ReadDocumentData(golden, doc));
        EXPECT_EQ(Stream(doc), golden);
    }
    EXPECT_TRUE(sink.empty());

    DocumentData doc;
    // Reads through the file function and checks single values, because identical bytes after a
    // round trip would not reveal a field that reader and writer both misplace.
    ASSERT_TRUE(ReadDocumentStreamFile(std::string(TESSARO_TEST_DATA) + "/doc/objects.stream", doc));
    EXPECT_EQ(doc.DocumentHeader.ObjectCount, 3);
    EXPECT_EQ(doc.DocumentHeader.PageCount, 2);
    EXPECT_EQ(doc.ObjectArray[0].Text, "node\r\n\x93\xFA\x96\x7B");
    ASSERT_NE(doc.ObjectArray[0].Picture, nullptr);
    EXPECT_EQ(doc.ObjectArray[0].Picture->Encoded().size(), 62u);
    EXPECT_EQ(doc.ObjectArray[1].Link, "link:1");
    EXPECT_EQ(doc.ObjectArray[2].NodeKind, 1001);
    EXPECT_EQ(doc.DocumentHeader.PlusObjectCount, 2);
    EXPECT_EQ(doc.PlusObjectDefArray[1].NameString(), "shape");
    EXPECT_EQ(doc.DocumentHeader.SlideshowSettings.EndMessageString(), *sjis::FromUtf8("ご静聴ありがとうございました。"));
}

// A sink that fails at its n-th write.
class FailingSink final : public StreamSink {
public:
    // Writes are counted from 1, so passing 0 gives a sink that never fails and only counts.
    explicit FailingSink(int failAt) : fail_at_(failAt) {}
    // Only the chosen write fails; later ones would succeed again. A writer that ignored the
    // failure would therefore go on and be caught by its higher number of writes.
    bool Write(const std::uint8_t*, std::size_t) override { return ++writes_ != fail_at_; }
    int writes() const { return writes_; }

private:
    int fail_at_;
    int writes_ = 0;
};

TEST_F(DocumentStreamTest, WriterStopsAtTheFirstFailedWrite) {
    const auto doc = RichDocument();
    // A full run finds out how many writes this document takes, so the loop can let each of them
    // fail once without a fixed number here.
    FailingSink never(0);
    ASSERT_TRUE(WriteDocumentData(*doc, never));
    for (int k = 1; k <= never.writes(); ++k) {
        FailingSink failing(k);
        EXPECT_FALSE(WriteDocumentData(*doc, failing)) << k;
        // Equality shows both that the failing write was reached and that no further write was
        // tried after it.
        EXPECT_EQ(failing.writes(), k);
    }
}

TEST_F(DocumentStreamTest, WriterRefusesCountsTheArraysCannotHold) {
    auto doc = NewDocument();
    Bytes out;
    doc->DocumentHeader.ObjectCount = 10001;
    EXPECT_FALSE(WriteDocumentData(*doc, out));
    // Each count is put back to 0 before the next one is spoilt, so every refusal has a single
    // cause. The three values are one above the object limit, a negative number, and one above the
    // plus-object limit.
    doc->DocumentHeader.ObjectCount = 0;
    doc->DocumentHeader.TableCount = -1;
    EXPECT_FALSE(WriteDocumentData(*doc, out));
    doc->DocumentHeader.TableCount = 0;
    doc->DocumentHeader.PlusObjectCount = 101;
    EXPECT_FALSE(WriteDocumentData(*doc, out));
}

TEST_F(DocumentStreamTest, SnapshotFilesRoundTrip) {
    const std::string path = std::string(TESSARO_BINARY_DIR) + "/stream-snapshot-test.tmp";
    const auto doc = RichDocument();
    ASSERT_TRUE(WriteDocumentStreamFile(path, *doc));
    DocumentData back;
    ASSERT_TRUE(ReadDocumentStreamFile(path, back));
    // Compares the written bytes, which takes in texts, links and pictures along with the records.
    EXPECT_EQ(Stream(back), Stream(*doc));
    std::remove(path.c_str());
    // The file has just been removed, so opening it fails. This and the write into a folder that
    // does not exist are reported by the return value alone, as the empty sink below confirms.
    EXPECT_FALSE(ReadDocumentStreamFile(path, back));
    EXPECT_FALSE(WriteDocumentStreamFile("/nonexistent-folder/x.tmp", *doc));
    EXPECT_TRUE(sink.empty());
}

}  // namespace
}  // namespace tessaro
