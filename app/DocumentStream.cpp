#include "app/DocumentStream.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/RecordCodec.h"
#include "platform/ByteOrder.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

constexpr int kMsgSizeTooLarge = 30013;
constexpr int kMsgNotDocument = 30019;
constexpr int kMsgVersion = 30020;
constexpr int kMsgTooMany = 30043;
constexpr int kMsgReadFailed = 30045;
constexpr int kMsgOtherBitness = 30112;

constexpr int kLineStyleCount = 40;
constexpr int kNodeKindCount = 33;
constexpr int kArcKindCount = 24;
constexpr int kArcEndKindCount = 4;
constexpr int kLightDirectionCount = 9;
constexpr int kMaxObjectPoints = 240;  // the outline of an object holds 241 points
constexpr int kMaxPageExtent = 1000000;
constexpr float kMaxZoom = 4.0f;
constexpr int kMaxZoomedPage = 5000;
constexpr int kRecordsPerWrite = 64;

// ---- writing --------------------------------------------------------------------------------

bool WriteCount(StreamSink& sink, std::int64_t count, int limit) {
    if (count > limit) return false;  // the arrays cannot hold more; nothing sane to write
    std::uint8_t be[4];
    if (!EncodeBigEndian32(be, count)) return false;
    return sink.Write(be, 4);
}

// ---- reading --------------------------------------------------------------------------------

// The parser's view of its source: what remains, and whether a read that failed did so because
// the source itself broke (then the source's owner reports it, not the parser).
class ByteReader {
public:
    explicit ByteReader(StreamSource& source) : source_(source) {}
    std::uint64_t Remaining() const { return source_.Remaining(); }
    bool Broken() const { return source_.Broken(); }
    // The next `n` bytes into `out`; false (nothing consumed) when fewer remain.
    bool Read(std::uint8_t* out, std::size_t n) { return n <= Remaining() && source_.Read(out, n); }
    // The next `n` bytes where they are, when the source holds them in memory; else null.
    const std::uint8_t* Borrow(std::size_t n) { return n <= Remaining() ? source_.Borrow(n) : nullptr; }
    // The next `n` bytes: borrowed, or read into `scratch`; null when they cannot be had.
    const std::uint8_t* Take(std::size_t n, std::vector<std::uint8_t>& scratch) {
        if (const std::uint8_t* p = Borrow(n)) return p;
        if (n > Remaining()) return nullptr;
        scratch.resize(n);
        return Read(scratch.data(), n) ? scratch.data() : nullptr;
    }
    std::optional<std::uint32_t> TakeBigEndian32() {
        std::uint8_t be[4];
        if (!Read(be, 4)) return std::nullopt;
        return DecodeBigEndian32(be);
    }

private:
    StreamSource& source_;
};

// What a record owns besides its image.
struct OwnedParts {
    std::string text;
    std::string link;
    PicturePtr picture;
};

// Record images as read, back to back: checked through one scratch record each and decoded
// into place only when the whole stream has been accepted. A stream in memory lends them where
// they are, so a large document is not copied twice; others are copied here.
struct Images {
    explicit Images(std::size_t recordSize) : record(recordSize) {}
    std::size_t record;  // bytes of one image
    std::vector<std::uint8_t> owned;
    const std::uint8_t* data = nullptr;
    std::size_t n = 0;
    std::size_t count() const { return n; }
    const std::uint8_t* operator[](std::size_t i) const { return data + i * record; }
};

// Everything one stream holds, before it replaces the open document.
struct Staging {
    DocumentHeader header;
    Images object_images{codec::kObjectRecordSize};
    std::vector<OwnedParts> owned;
    Images table_images{codec::kTableRecordSize};
    std::vector<PlusObjectDef> plus;
};

bool Refuse(MessageOwner owner, const std::string& where) {
    ShowMessage(kMsgReadFailed, owner, "[" + where + "]\n", MB_ICONERROR);
    return false;
}

// A read that came short: the stream ended early, unless its source broke, whose owner says so.
bool Short(const ByteReader& in, MessageOwner owner, const std::string& where) {
    if (in.Broken()) return false;
    return Refuse(owner, where);
}

// `count` images of `size` bytes each, read after checking that the rest of the stream can
// hold them (nothing is allocated for a count the stream cannot back).
bool ReadImages(ByteReader& in, std::uint32_t count, Images& out) {
    if (in.Remaining() / out.record < count) return false;
    out.data = in.Take(static_cast<std::size_t>(count) * out.record, out.owned);
    out.n = out.data != nullptr ? count : 0;
    return out.data != nullptr || count == 0;
}

bool TooMany(MessageOwner owner, std::uint32_t count, int limit, const char* what) {
    const std::string prefix = std::to_string(count) + " > " + std::to_string(limit) + "\n" + what;
    ShowMessage(kMsgTooMany, owner, prefix, MB_ICONERROR);
    return false;
}

template <std::size_t N>
bool Terminated(const std::array<char, N>& field) {
    return std::memchr(field.data(), '\0', N) != nullptr;
}

bool InRange(std::int32_t v, int lo, int hi) { return v >= lo && v <= hi; }
bool IsLineStyle(std::int32_t v) { return InRange(v, 0, kLineStyleCount - 1); }
bool IsGradationType(std::int32_t v) { return v == -1 || InRange(v, 0, 6) || InRange(v, 10, 16); }
bool IsNodeKind(std::int32_t v) {
    return InRange(v, 1, kNodeKindCount) ||
           InRange(v, kPlusObjectKindBase, kPlusObjectKindBase + kMaxPlusObjects - 1);
}

std::string Where(const char* record, std::size_t index, const char* field) {
    return std::string(record) + " " + std::to_string(index) + ": " + field;
}

}  // namespace

const char* FindBadObjectValue(const ObjectRecord& r, int pageCount) {
    if (pageCount > 0 && !InRange(r.Page, 0, pageCount - 1)) return "Page";
    if (r.ObjectType == kObjectTypeNode) {
        if (!IsNodeKind(r.NodeKind)) return "NodeKind";
    } else if (r.ObjectType == kObjectTypeArc) {
        if (!InRange(r.ArcKind, 0, kArcKindCount - 1)) return "ArcKind";
        for (const ArcEnd* e : {&r.StartArcEnd, &r.EndArcEnd}) {
            if (!InRange(e->Kind, 0, kArcEndKindCount - 1)) return "ArcEnd.Kind";
            if (!IsLineStyle(e->FrameStyle)) return "ArcEnd.FrameStyle";
        }
    } else {
        return "ObjectType";
    }
    if (!InRange(r.PointCount, 0, kMaxObjectPoints)) return "PointCount";
    if (!IsLineStyle(r.LineStyle)) return "LineStyle";
    if (!IsLineStyle(r.TextRectLineStyle)) return "TextRectLineStyle";
    if (!InRange(r.ShadowLight, 0, kLightDirectionCount - 1)) return "ShadowLight";
    if (!InRange(r.TextRectLight, 0, kLightDirectionCount - 1)) return "TextRectLight";
    if (!IsGradationType(r.Gradation.Type)) return "Gradation.Type";
    if (!Terminated(r.FontName)) return "FontName";
    return nullptr;
}

const char* FindBadTableValue(const TableRecord& t, int pageCount) {
    if (pageCount > 0 && !InRange(t.Page, 0, pageCount - 1)) return "Page";
    if (!InRange(t.Columns, 1, kTableMaxColumns)) return "Columns";
    if (!InRange(t.Rows, 1, kTableMaxRows)) return "Rows";
    if (!IsLineStyle(t.FrameStyle)) return "FrameStyle";
    for (const TableCell& c : t.Cells) {
        if (!IsLineStyle(c.DiagonalStyle) || !IsLineStyle(c.RightStyle) || !IsLineStyle(c.BottomStyle))
            return "Cell.Style";
        if (!Terminated(c.Text)) return "Cell.Text";
        if (!Terminated(c.FontName)) return "Cell.FontName";
    }
    return nullptr;
}

namespace {

// Every object image of the section, checked as one record read from outside.
std::optional<std::string> FindBadObject(const Images& images, int pageCount) {
    auto object = std::make_unique<ObjectRecord>();
    for (std::size_t i = 0; i < images.count(); ++i) {
        codec::DecodeObjectRecord(codec::ConstObjectImage(images[i], codec::kObjectRecordSize), *object);
        if (const char* field = FindBadObjectValue(*object, pageCount)) return Where("Object", i, field);
    }
    return std::nullopt;
}

std::optional<std::string> FindBadTable(const Images& images, int pageCount) {
    auto scratch = std::make_unique<TableRecord>();
    for (std::size_t i = 0; i < images.count(); ++i) {
        codec::DecodeTableRecord(codec::ConstTableImage(images[i], codec::kTableRecordSize), *scratch);
        if (const char* field = FindBadTableValue(*scratch, pageCount)) return Where("Table", i, field);
    }
    return std::nullopt;
}

// The checks of every value that later code uses as an index, count, size or divisor, part by
// part as the stream arrives: the place of the first bad value, or nothing.
std::optional<std::string> FindBadHeader(const DocumentHeader& h) {
    if (!InRange(h.PageCount, 1, kMaxPages)) return "Header: PageCount";
    if (!InRange(h.CurrentPage, 0, h.PageCount - 1)) return "Header: CurrentPage";
    if (!InRange(h.PageWidth, 1, kMaxPageExtent)) return "Header: PageWidth";
    if (!InRange(h.PageHeight, 1, kMaxPageExtent)) return "Header: PageHeight";
    if (!std::isfinite(h.ZoomFactor) || !(h.ZoomFactor > 0.0f)) return "Header: ZoomFactor";
    if (!IsGradationType(h.PageBackgroundType)) return "Header: PageBackgroundType";
    if (!Terminated(h.SlideshowSettings.EndMessage)) return "Header: EndMessage";
    return std::nullopt;
}

std::optional<std::string> FindBadPlusObject(const std::vector<PlusObjectDef>& plus) {
    for (std::size_t i = 0; i < plus.size(); ++i) {
        const PlusObjectDef& d = plus[i];
        if (!Terminated(d.Name)) return Where("PlusObject", i, "Name");
        if (!InRange(d.PointCount, 0, kPlusObjectMaxPoints)) return Where("PlusObject", i, "PointCount");
        for (std::int32_t fill : d.BlockFill)
            if (!InRange(fill, 0, kPlusObjectPaletteSize)) return Where("PlusObject", i, "BlockFill");
    }
    return std::nullopt;
}

// View state that a stream may carry stale: made consistent without bothering the user.
void NormaliseViewState(Staging& s) {
    DocumentHeader& h = s.header;
    const auto objects = static_cast<std::int32_t>(s.object_images.count());
    const auto tables = static_cast<std::int32_t>(s.table_images.count());
    const std::int32_t f = h.FocusedObject;
    const bool names_object = f >= 0 && f < objects;
    const bool names_table = f >= kFocusedTableBase && f - kFocusedTableBase < tables;
    if (!names_object && !names_table) h.FocusedObject = -1;

    // The canvas keeps the zoomed page within 5,000 pixels each way; a zoom from a file must
    // not ask for a larger back buffer than the program itself would ever make.
    float z = std::min(h.ZoomFactor, kMaxZoom);
    if (static_cast<double>(h.PageHeight) * z > kMaxZoomedPage)
        z = static_cast<float>(kMaxZoomedPage) / static_cast<float>(h.PageHeight);
    if (static_cast<double>(h.PageWidth) * z > kMaxZoomedPage)
        z = static_cast<float>(kMaxZoomedPage) / static_cast<float>(h.PageWidth);
    h.ZoomFactor = z;
}

// Text bytes as the program keeps them: up to the first NUL (the terminator is what counts in
// memory, so an embedded NUL ends the text as it always did).
std::string TextFromBytes(const std::uint8_t* p, std::size_t n) {
    const void* nul = std::memchr(p, '\0', n);
    if (nul != nullptr) n = static_cast<const std::uint8_t*>(nul) - p;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// N object images, then the pictures, texts and links of those that have them (the object
// section of the stream). Every length is checked against what remains before anything is
// allocated for it. With `pageCount`, the images are checked as soon as they are read, before
// anything they declare is read: a stream is refused at its first bad record, not after
// whatever that record claims to carry.
bool ParseObjectSection(ByteReader& in, std::uint32_t n, Images& images, std::vector<OwnedParts>& owned,
                        MessageOwner owner, std::optional<int> pageCount) {
    if (in.Remaining() / codec::kObjectRecordSize < n) return Refuse(owner, "Objects");
    if (!ReadImages(in, n, images)) return Short(in, owner, "Objects");
    if (pageCount)
        if (const auto bad = FindBadObject(images, *pageCount)) return Refuse(owner, *bad);
    owned.resize(n);
    std::vector<codec::ObjectImageSlots> slots(n);
    for (std::uint32_t i = 0; i < n; ++i)
        slots[i] = codec::ReadObjectImageSlots(codec::ConstObjectImage(images[i], codec::kObjectRecordSize));

    // Pictures. A blob whose bytes cannot be decoded is kept as it is, so saving the document
    // again writes it back unchanged; an empty blob means no picture.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!slots[i].HasPicture) continue;
        const auto length = in.TakeBigEndian32();
        if (!length || *length > in.Remaining()) return Short(in, owner, Where("Object", i, "Picture"));
        std::vector<std::uint8_t> bytes;
        if (const std::uint8_t* lent = in.Borrow(*length)) {
            bytes.assign(lent, lent + *length);
        } else {
            bytes.resize(*length);
            if (!in.Read(bytes.data(), bytes.size())) return Short(in, owner, Where("Object", i, "Picture"));
        }
        if (*length > 0) owned[i].picture = Picture::FromEncoded(std::move(bytes));
    }

    // Texts, then links.
    std::vector<std::uint8_t> scratch;
    const auto take = [&](std::int32_t length, std::string& into, std::uint32_t i, const char* negative,
                          const char* field) {
        if (length < 0) return Refuse(owner, Where("Object", i, negative));
        if (length == 0) return true;
        if (static_cast<std::uint64_t>(length) > in.Remaining()) return Refuse(owner, Where("Object", i, field));
        const std::uint8_t* bytes = in.Take(static_cast<std::size_t>(length), scratch);
        if (bytes == nullptr) return Short(in, owner, Where("Object", i, field));
        into = TextFromBytes(bytes, static_cast<std::size_t>(length));
        return true;
    };
    for (std::uint32_t i = 0; i < n; ++i)
        if (!take(slots[i].TextLength, owned[i].text, i, "TextLength", "Text")) return false;
    for (std::uint32_t i = 0; i < n; ++i)
        if (!take(slots[i].LinkLength, owned[i].link, i, "LinkLength", "Link")) return false;
    return true;
}

// Parses a stream part by part as its source delivers it, checking each part before the next
// is read: the signature, the header, each section's count and what its records declare.
// Nothing after the plus-object definitions is read.
bool ParseStream(StreamSource& source, Staging& s, MessageOwner owner) {
    ByteReader in(source);

    // 1-3: signature, bitness before version.
    std::uint8_t sig[kStreamSignatureSize];
    if (!in.Read(sig, sizeof sig) || std::memcmp(sig, "TQN", 3) != 0) {
        if (in.Broken()) return false;
        ShowMessage(kMsgNotDocument, owner, {}, MB_ICONERROR);
        return false;
    }
    if (sig[6] == '6' && sig[7] == '4') {
        ShowMessage(kMsgOtherBitness, owner, {}, MB_ICONERROR);
        return false;
    }
    {
        int version = 0;
        for (int i = 3; i < 6 && sig[i] >= '0' && sig[i] <= '9'; ++i) version = version * 10 + (sig[i] - '0');
        if (version != 1 && version != 2) {
            const std::string digits(reinterpret_cast<const char*>(sig + 3), 3);
            ShowMessage(kMsgVersion, owner, "ver " + sjis::ToUtf8(digits) + "\n", MB_ICONERROR);
            return false;
        }
    }

    // 4: header.
    std::array<std::uint8_t, codec::kDocumentHeaderSize> header{};
    if (!in.Read(header.data(), header.size())) return Short(in, owner, "Header");
    codec::DecodeDocumentHeader(codec::ConstHeaderImage(header.data(), codec::kDocumentHeaderSize), s.header);

    // 5-7: object records, their pictures, texts and links.
    const auto n = in.TakeBigEndian32();
    if (!n) return Short(in, owner, "ObjectCount");
    if (*n > static_cast<std::uint32_t>(kMaxObjects)) return TooMany(owner, *n, kMaxObjects, "");
    // The header's values decide how the records are checked (their pages), so they are
    // checked first; a count that is too large still says so, as it always did.
    if (const auto bad = FindBadHeader(s.header)) return Refuse(owner, *bad);
    if (!ParseObjectSection(in, *n, s.object_images, s.owned, owner, s.header.PageCount)) return false;

    // 8: tables.
    const auto t = in.TakeBigEndian32();
    if (!t) return Short(in, owner, "TableCount");
    if (*t > static_cast<std::uint32_t>(kMaxTables)) return TooMany(owner, *t, kMaxTables, "表");
    if (in.Remaining() / codec::kTableRecordSize < *t) return Refuse(owner, "Tables");
    if (!ReadImages(in, *t, s.table_images)) return Short(in, owner, "Tables");
    if (const auto bad = FindBadTable(s.table_images, s.header.PageCount)) return Refuse(owner, *bad);

    // 9: plus-object definitions.
    const auto p = in.TakeBigEndian32();
    if (!p) return Short(in, owner, "PlusObjectCount");
    if (*p > static_cast<std::uint32_t>(kMaxPlusObjects)) return TooMany(owner, *p, kMaxPlusObjects, "プラス");
    if (in.Remaining() / codec::kPlusObjectDefSize < *p) return Refuse(owner, "PlusObjects");
    Images plus{codec::kPlusObjectDefSize};
    if (!ReadImages(in, *p, plus)) return Short(in, owner, "PlusObjects");
    s.plus.resize(*p);
    for (std::uint32_t i = 0; i < *p; ++i)
        codec::DecodePlusObjectDef(codec::ConstPlusObjectImage(plus[i], codec::kPlusObjectDefSize), s.plus[i]);
    if (const auto bad = FindBadPlusObject(s.plus)) return Refuse(owner, *bad);

    // The counts in front of the records are the ones that hold.
    s.header.ObjectCount = static_cast<std::int32_t>(*n);
    s.header.TableCount = static_cast<std::int32_t>(*t);
    s.header.PlusObjectCount = static_cast<std::int32_t>(*p);
    NormaliseViewState(s);
    return true;
}

}  // namespace

bool VectorStreamSink::Write(const std::uint8_t* data, std::size_t size) {
    out_.insert(out_.end(), data, data + size);
    return true;
}

bool FileStreamSink::Write(const std::uint8_t* data, std::size_t size) {
    return size == 0 || std::fwrite(data, 1, size, file_) == size;
}

bool EncodeBigEndian32(std::uint8_t out[4], std::int64_t value) {
    if (value < 0 || value > 0xFFFFFFFFll) {
        ShowMessage(kMsgSizeTooLarge, nullptr, {}, MB_ICONERROR);
        return false;
    }
    StoreBe32(out, static_cast<std::uint32_t>(value));
    return true;
}

std::uint32_t DecodeBigEndian32(const std::uint8_t in[4]) { return LoadBe32(in); }

bool WriteDocumentData(const DocumentData& doc, StreamSink& sink) {
    const DocumentHeader& h = doc.DocumentHeader;
    if (h.ObjectCount < 0 || h.TableCount < 0 || h.PlusObjectCount < 0) {
        // Counts the big-endian fields cannot hold.
        std::uint8_t scratch[4];
        EncodeBigEndian32(scratch, std::min({h.ObjectCount, h.TableCount, h.PlusObjectCount}));
        return false;
    }

    std::uint8_t head[kStreamSignatureSize + codec::kDocumentHeaderSize];
    std::memcpy(head, kStreamSignature.data(), kStreamSignatureSize);
    codec::EncodeDocumentHeader(h, codec::HeaderImage(head + kStreamSignatureSize, codec::kDocumentHeaderSize));
    if (!sink.Write(head, sizeof head)) return false;

    // Records go out in runs encoded into a buffer small enough to stay in the cache.
    std::vector<std::uint8_t> buffer(kRecordsPerWrite * codec::kObjectRecordSize);
    const int n = h.ObjectCount;
    if (!WriteCount(sink, n, kMaxObjects)) return false;
    for (int first = 0; first < n; first += kRecordsPerWrite) {
        const int count = std::min(kRecordsPerWrite, n - first);
        for (int k = 0; k < count; ++k)
            codec::EncodeObjectRecord(doc.ObjectArray[first + k],
                                      codec::ObjectImage(buffer.data() + static_cast<std::size_t>(k) * codec::kObjectRecordSize,
                                                         codec::kObjectRecordSize));
        if (!sink.Write(buffer.data(), static_cast<std::size_t>(count) * codec::kObjectRecordSize)) return false;
    }
    // Each holder writes its own blob: two records sharing a picture come back as two pictures.
    for (int i = 0; i < n; ++i) {
        const PicturePtr& picture = doc.ObjectArray[i].Picture;
        if (picture == nullptr || picture->Encoded().empty()) continue;
        const std::vector<std::uint8_t>& bytes = picture->Encoded();
        std::uint8_t be[4];
        if (!EncodeBigEndian32(be, static_cast<std::int64_t>(bytes.size()))) return false;
        if (!sink.Write(be, 4) || !sink.Write(bytes.data(), bytes.size())) return false;
    }
    for (int i = 0; i < n; ++i) {
        const std::string& text = doc.ObjectArray[i].Text;
        if (!text.empty() && !sink.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
            return false;
    }
    for (int i = 0; i < n; ++i) {
        const std::string& link = doc.ObjectArray[i].Link;
        if (!link.empty() && !sink.Write(reinterpret_cast<const std::uint8_t*>(link.data()), link.size()))
            return false;
    }

    const int t = h.TableCount;
    if (!WriteCount(sink, t, kMaxTables)) return false;
    buffer.resize(std::max(buffer.size(), codec::kTableRecordSize));
    for (int i = 0; i < t; ++i) {
        codec::EncodeTableRecord(doc.TableArray[i], codec::TableImage(buffer.data(), codec::kTableRecordSize));
        if (!sink.Write(buffer.data(), codec::kTableRecordSize)) return false;
    }

    const int p = h.PlusObjectCount;
    if (!WriteCount(sink, p, kMaxPlusObjects)) return false;
    if (p > 0) {
        std::vector<std::uint8_t> block(static_cast<std::size_t>(p) * codec::kPlusObjectDefSize);
        for (int i = 0; i < p; ++i)
            codec::EncodePlusObjectDef(doc.PlusObjectDefArray[i],
                                       codec::PlusObjectImage(block.data() + static_cast<std::size_t>(i) * codec::kPlusObjectDefSize,
                                                              codec::kPlusObjectDefSize));
        if (!sink.Write(block.data(), block.size())) return false;
    }
    return true;
}

bool WriteDocumentData(const DocumentData& doc, std::vector<std::uint8_t>& out) {
    // The exact size is cheap to know and saves growing a large buffer step by step.
    const DocumentHeader& h = doc.DocumentHeader;
    if (h.ObjectCount >= 0 && h.ObjectCount <= kMaxObjects && h.TableCount >= 0 && h.TableCount <= kMaxTables &&
        h.PlusObjectCount >= 0 && h.PlusObjectCount <= kMaxPlusObjects) {
        std::size_t size = kStreamSignatureSize + codec::kDocumentHeaderSize + 12 +
                           static_cast<std::size_t>(h.ObjectCount) * codec::kObjectRecordSize +
                           static_cast<std::size_t>(h.TableCount) * codec::kTableRecordSize +
                           static_cast<std::size_t>(h.PlusObjectCount) * codec::kPlusObjectDefSize;
        for (int i = 0; i < h.ObjectCount; ++i) {
            const ObjectRecord& r = doc.ObjectArray[i];
            size += r.Text.size() + r.Link.size();
            if (r.Picture != nullptr && !r.Picture->Encoded().empty()) size += 4 + r.Picture->Encoded().size();
        }
        out.reserve(out.size() + size);
    }
    VectorStreamSink sink(out);
    return WriteDocumentData(doc, sink);
}

const std::uint8_t* SpanStreamSource::Borrow(std::size_t n) {
    if (n > bytes_.size() - pos_) return nullptr;
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
}

bool SpanStreamSource::Read(std::uint8_t* out, std::size_t n) {
    if (n > bytes_.size() - pos_) return false;
    if (n > 0) std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
}

bool ReadDocumentData(std::span<const std::uint8_t> stream, DocumentData& doc, MessageOwner owner) {
    SpanStreamSource source(stream);
    return ReadDocumentData(source, doc, owner);
}

bool ReadDocumentData(StreamSource& source, DocumentData& doc, MessageOwner owner) {
    Staging staged;
    if (!ParseStream(source, staged, owner)) return false;

    // Everything was read: the old document goes and the new one moves in. Every slot past the
    // new counts goes back to its default (releasing what it held and the storage it used).
    doc.DocumentHeader = staged.header;
    const auto n = static_cast<int>(staged.object_images.count());
    for (int i = 0; i < n; ++i) {
        ObjectRecord& r = doc.ObjectArray[i];
        codec::DecodeObjectRecord(codec::ConstObjectImage(staged.object_images[i], codec::kObjectRecordSize), r);
        r.Text = std::move(staged.owned[i].text);
        r.Link = std::move(staged.owned[i].link);
        r.Picture = std::move(staged.owned[i].picture);
    }
    doc.ObjectArray.ResetFrom(static_cast<std::size_t>(n));
    const auto t = static_cast<int>(staged.table_images.count());
    for (int i = 0; i < t; ++i)
        codec::DecodeTableRecord(codec::ConstTableImage(staged.table_images[i], codec::kTableRecordSize), doc.TableArray[i]);
    doc.TableArray.ResetFrom(static_cast<std::size_t>(t));
    const auto p = static_cast<int>(staged.plus.size());
    for (int i = 0; i < p; ++i) doc.PlusObjectDefArray[i] = staged.plus[static_cast<std::size_t>(i)];
    doc.PlusObjectDefArray.ResetFrom(static_cast<std::size_t>(p));
    return true;
}

bool WritePageSection(const DocumentData& doc, int page, StreamSink& sink) {
    std::vector<int> objects;
    std::vector<int> tables;
    for (int i = 0; i < doc.ObjectsInUse(); ++i)
        if (doc.ObjectArray[static_cast<std::size_t>(i)].Page == page) objects.push_back(i);
    for (int i = 0; i < doc.TablesInUse(); ++i)
        if (doc.TableArray[static_cast<std::size_t>(i)].Page == page) tables.push_back(i);

    if (!WriteCount(sink, static_cast<std::int64_t>(objects.size()), kMaxObjects)) return false;
    if (!WriteCount(sink, static_cast<std::int64_t>(tables.size()), kMaxTables)) return false;
    std::vector<std::uint8_t> image(std::max(codec::kObjectRecordSize, codec::kTableRecordSize));
    for (int i : objects) {
        codec::EncodeObjectRecord(doc.ObjectArray[static_cast<std::size_t>(i)],
                                  codec::ObjectImage(image.data(), codec::kObjectRecordSize));
        if (!sink.Write(image.data(), codec::kObjectRecordSize)) return false;
    }
    for (int i : objects) {
        const PicturePtr& picture = doc.ObjectArray[static_cast<std::size_t>(i)].Picture;
        if (picture == nullptr || picture->Encoded().empty()) continue;
        const std::vector<std::uint8_t>& bytes = picture->Encoded();
        std::uint8_t be[4];
        if (!EncodeBigEndian32(be, static_cast<std::int64_t>(bytes.size()))) return false;
        if (!sink.Write(be, 4) || !sink.Write(bytes.data(), bytes.size())) return false;
    }
    for (int i : objects) {
        const std::string& text = doc.ObjectArray[static_cast<std::size_t>(i)].Text;
        if (!text.empty() && !sink.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
            return false;
    }
    for (int i : objects) {
        const std::string& link = doc.ObjectArray[static_cast<std::size_t>(i)].Link;
        if (!link.empty() && !sink.Write(reinterpret_cast<const std::uint8_t*>(link.data()), link.size()))
            return false;
    }
    for (int i : tables) {
        codec::EncodeTableRecord(doc.TableArray[static_cast<std::size_t>(i)],
                                 codec::TableImage(image.data(), codec::kTableRecordSize));
        if (!sink.Write(image.data(), codec::kTableRecordSize)) return false;
    }
    return true;
}

bool ReadPageSection(std::span<const std::uint8_t> bytes, PageSection& out, const PageSectionRoom& room,
                     MessageOwner owner) {
    SpanStreamSource source(bytes);
    ByteReader in(source);
    const auto n = in.TakeBigEndian32();
    if (!n) return Refuse(owner, "ObjectCount");
    const auto t = in.TakeBigEndian32();
    if (!t) return Refuse(owner, "TableCount");
    // The room first: a section that cannot go in is refused before anything is taken.
    const std::int64_t objects = static_cast<std::int64_t>(std::max(room.objectsInUse, 0)) + *n;
    if (*n > 0 && objects > kMaxObjects) {
        ShowMessage(kMsgTooMany, owner, std::to_string(objects) + " > " + std::to_string(kMaxObjects) + "\n",
                    MB_ICONERROR);
        return false;
    }
    const std::int64_t tables = static_cast<std::int64_t>(std::max(room.tablesInUse, 0)) + *t;
    if (*t > 0 && tables > kMaxTables) {
        ShowMessage(kMsgTooMany, owner, std::to_string(tables) + " > " + std::to_string(kMaxTables) + "\n表",
                    MB_ICONERROR);
        return false;
    }

    Images objectImages{codec::kObjectRecordSize};
    std::vector<OwnedParts> owned;
    if (!ParseObjectSection(in, *n, objectImages, owned, owner, std::nullopt)) return false;
    Images tableImages{codec::kTableRecordSize};
    if (!ReadImages(in, *t, tableImages)) return Refuse(owner, "Tables");
    if (const auto bad = FindBadObject(objectImages, 0)) return Refuse(owner, *bad);
    if (const auto bad = FindBadTable(tableImages, 0)) return Refuse(owner, *bad);

    PageSection staged;
    staged.objects.resize(*n);
    for (std::uint32_t i = 0; i < *n; ++i) {
        ObjectRecord& r = staged.objects[i];
        codec::DecodeObjectRecord(codec::ConstObjectImage(objectImages[i], codec::kObjectRecordSize), r);
        r.Text = std::move(owned[i].text);
        r.Link = std::move(owned[i].link);
        r.Picture = std::move(owned[i].picture);
    }
    staged.tables.resize(*t);
    for (std::uint32_t i = 0; i < *t; ++i)
        codec::DecodeTableRecord(codec::ConstTableImage(tableImages[i], codec::kTableRecordSize), staged.tables[i]);
    out = std::move(staged);
    return true;
}

bool WriteDocumentStreamFile(const std::string& path, const DocumentData& doc) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    FileStreamSink sink(f);
    const bool written = WriteDocumentData(doc, sink);
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    return written && flushed && closed;
}

namespace {

// A stream file read as the parser asks for it: its size is what remains, and a read that
// fails (an I/O error, a file cut while it is read) breaks the source, silently.
class FileStreamSource final : public StreamSource {
public:
    FileStreamSource(std::FILE* file, std::uint64_t size) : file_(file), remaining_(size) {}
    std::uint64_t Remaining() const override { return remaining_; }
    bool Read(std::uint8_t* out, std::size_t n) override {
        if (broken_ || n > remaining_) return false;
        if (n > 0 && std::fread(out, 1, n, file_) != n) {
            broken_ = true;
            return false;
        }
        remaining_ -= n;
        return true;
    }
    bool Broken() const override { return broken_; }

private:
    std::FILE* file_;
    std::uint64_t remaining_;
    bool broken_ = false;
};

}  // namespace

bool ReadDocumentStreamFile(const std::string& path, DocumentData& doc, MessageOwner owner) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return false;
    }
    FileStreamSource source(f, static_cast<std::uint64_t>(st.st_size));
    const bool read = ReadDocumentData(source, doc, owner);
    std::fclose(f);
    return read;
}

}  // namespace tessaro
