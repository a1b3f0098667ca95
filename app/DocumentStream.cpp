#include "app/DocumentStream.h"

#include <algorithm>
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

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    // The next `n` bytes, or nullptr (nothing consumed) when fewer remain.
    const std::uint8_t* Take(std::size_t n) {
        if (n > Remaining()) return nullptr;
        const std::uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    std::optional<std::uint32_t> TakeBigEndian32() {
        const std::uint8_t* p = Take(4);
        if (p == nullptr) return std::nullopt;
        return DecodeBigEndian32(p);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// What a record owns besides its image.
struct OwnedParts {
    std::string text;
    std::string link;
    PicturePtr picture;
};

// Everything one stream holds, before it replaces the open document. Object and table images
// stay where they are in the stream: they are checked through one scratch record each and only
// the commit decodes them into place, so a large document is not copied twice.
struct Staging {
    DocumentHeader header;
    std::vector<const std::uint8_t*> object_images;
    std::vector<OwnedParts> owned;
    std::vector<const std::uint8_t*> table_images;
    std::vector<PlusObjectDef> plus;
};

bool Refuse(MessageOwner owner, const std::string& where) {
    ShowMessage(kMsgReadFailed, owner, "[" + where + "]\n", MB_ICONERROR);
    return false;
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
std::optional<std::string> FindBadObject(const std::vector<const std::uint8_t*>& images, int pageCount) {
    auto object = std::make_unique<ObjectRecord>();
    for (std::size_t i = 0; i < images.size(); ++i) {
        codec::DecodeObjectRecord(codec::ConstObjectImage(images[i], codec::kObjectRecordSize), *object);
        if (const char* field = FindBadObjectValue(*object, pageCount)) return Where("Object", i, field);
    }
    return std::nullopt;
}

std::optional<std::string> FindBadTable(const std::vector<const std::uint8_t*>& images, int pageCount) {
    auto scratch = std::make_unique<TableRecord>();
    for (std::size_t i = 0; i < images.size(); ++i) {
        codec::DecodeTableRecord(codec::ConstTableImage(images[i], codec::kTableRecordSize), *scratch);
        if (const char* field = FindBadTableValue(*scratch, pageCount)) return Where("Table", i, field);
    }
    return std::nullopt;
}

// Checks every value that later code uses as an index, count, size or divisor. Returns the
// place of the first bad value, or nothing when the document is sound.
std::optional<std::string> FindBadValue(const Staging& s) {
    const DocumentHeader& h = s.header;
    if (!InRange(h.PageCount, 1, kMaxPages)) return "Header: PageCount";
    if (!InRange(h.CurrentPage, 0, h.PageCount - 1)) return "Header: CurrentPage";
    if (!InRange(h.PageWidth, 1, kMaxPageExtent)) return "Header: PageWidth";
    if (!InRange(h.PageHeight, 1, kMaxPageExtent)) return "Header: PageHeight";
    if (!std::isfinite(h.ZoomFactor) || !(h.ZoomFactor > 0.0f)) return "Header: ZoomFactor";
    if (!IsGradationType(h.PageBackgroundType)) return "Header: PageBackgroundType";
    if (!Terminated(h.SlideshowSettings.EndMessage)) return "Header: EndMessage";
    if (const auto bad = FindBadObject(s.object_images, h.PageCount)) return bad;
    if (const auto bad = FindBadTable(s.table_images, h.PageCount)) return bad;

    for (std::size_t i = 0; i < s.plus.size(); ++i) {
        const PlusObjectDef& d = s.plus[i];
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
    const auto objects = static_cast<std::int32_t>(s.object_images.size());
    const auto tables = static_cast<std::int32_t>(s.table_images.size());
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
// section of the stream). The images stay where they are in the stream; every length is
// checked against what remains before anything is taken.
bool ParseObjectSection(ByteReader& in, std::uint32_t n, std::vector<const std::uint8_t*>& images,
                        std::vector<OwnedParts>& owned, MessageOwner owner) {
    if (in.Remaining() / codec::kObjectRecordSize < n) return Refuse(owner, "Objects");
    images.resize(n);
    owned.resize(n);
    std::vector<codec::ObjectImageSlots> slots(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        images[i] = in.Take(codec::kObjectRecordSize);
        slots[i] = codec::ReadObjectImageSlots(codec::ConstObjectImage(images[i], codec::kObjectRecordSize));
    }

    // Pictures. A blob whose bytes cannot be decoded is kept as it is, so saving the document
    // again writes it back unchanged; an empty blob means no picture.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!slots[i].HasPicture) continue;
        const auto length = in.TakeBigEndian32();
        if (!length) return Refuse(owner, Where("Object", i, "Picture"));
        const std::uint8_t* bytes = in.Take(*length);
        if (bytes == nullptr) return Refuse(owner, Where("Object", i, "Picture"));
        if (*length > 0) owned[i].picture = Picture::FromEncoded(std::vector<std::uint8_t>(bytes, bytes + *length));
    }

    // Texts, then links.
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t length = slots[i].TextLength;
        if (length < 0) return Refuse(owner, Where("Object", i, "TextLength"));
        if (length == 0) continue;
        const std::uint8_t* bytes = in.Take(static_cast<std::size_t>(length));
        if (bytes == nullptr) return Refuse(owner, Where("Object", i, "Text"));
        owned[i].text = TextFromBytes(bytes, static_cast<std::size_t>(length));
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t length = slots[i].LinkLength;
        if (length < 0) return Refuse(owner, Where("Object", i, "LinkLength"));
        if (length == 0) continue;
        const std::uint8_t* bytes = in.Take(static_cast<std::size_t>(length));
        if (bytes == nullptr) return Refuse(owner, Where("Object", i, "Link"));
        owned[i].link = TextFromBytes(bytes, static_cast<std::size_t>(length));
    }
    return true;
}

bool ParseStream(std::span<const std::uint8_t> stream, Staging& s, MessageOwner owner) {
    ByteReader in(stream);

    // 1-3: signature, bitness before version.
    const std::uint8_t* sig = in.Take(kStreamSignatureSize);
    if (sig == nullptr || std::memcmp(sig, "TQN", 3) != 0) {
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
    const std::uint8_t* header = in.Take(codec::kDocumentHeaderSize);
    if (header == nullptr) return Refuse(owner, "Header");
    codec::DecodeDocumentHeader(codec::ConstHeaderImage(header, codec::kDocumentHeaderSize), s.header);

    // 5-7: object records, their pictures, texts and links.
    const auto n = in.TakeBigEndian32();
    if (!n) return Refuse(owner, "ObjectCount");
    if (*n > static_cast<std::uint32_t>(kMaxObjects)) return TooMany(owner, *n, kMaxObjects, "");
    if (!ParseObjectSection(in, *n, s.object_images, s.owned, owner)) return false;

    // 8: tables.
    const auto t = in.TakeBigEndian32();
    if (!t) return Refuse(owner, "TableCount");
    if (*t > static_cast<std::uint32_t>(kMaxTables)) return TooMany(owner, *t, kMaxTables, "表");
    if (in.Remaining() / codec::kTableRecordSize < *t) return Refuse(owner, "Tables");
    s.table_images.resize(*t);
    for (std::uint32_t i = 0; i < *t; ++i) s.table_images[i] = in.Take(codec::kTableRecordSize);

    // 9: plus-object definitions.
    const auto p = in.TakeBigEndian32();
    if (!p) return Refuse(owner, "PlusObjectCount");
    if (*p > static_cast<std::uint32_t>(kMaxPlusObjects)) return TooMany(owner, *p, kMaxPlusObjects, "プラス");
    if (in.Remaining() / codec::kPlusObjectDefSize < *p) return Refuse(owner, "PlusObjects");
    s.plus.resize(*p);
    for (std::uint32_t i = 0; i < *p; ++i) {
        const std::uint8_t* image = in.Take(codec::kPlusObjectDefSize);
        codec::DecodePlusObjectDef(codec::ConstPlusObjectImage(image, codec::kPlusObjectDefSize), s.plus[i]);
    }

    // The counts in front of the records are the ones that hold.
    s.header.ObjectCount = static_cast<std::int32_t>(*n);
    s.header.TableCount = static_cast<std::int32_t>(*t);
    s.header.PlusObjectCount = static_cast<std::int32_t>(*p);

    if (const auto bad = FindBadValue(s)) return Refuse(owner, *bad);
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

bool ReadDocumentData(std::span<const std::uint8_t> stream, DocumentData& doc, MessageOwner owner) {
    Staging staged;
    if (!ParseStream(stream, staged, owner)) return false;

    // Everything was read: the old document goes and the new one moves in. Every slot past the
    // new counts goes back to its default (releasing what it held and the storage it used).
    doc.DocumentHeader = staged.header;
    const auto n = static_cast<int>(staged.object_images.size());
    for (int i = 0; i < n; ++i) {
        ObjectRecord& r = doc.ObjectArray[i];
        codec::DecodeObjectRecord(codec::ConstObjectImage(staged.object_images[i], codec::kObjectRecordSize), r);
        r.Text = std::move(staged.owned[i].text);
        r.Link = std::move(staged.owned[i].link);
        r.Picture = std::move(staged.owned[i].picture);
    }
    doc.ObjectArray.ResetFrom(static_cast<std::size_t>(n));
    const auto t = static_cast<int>(staged.table_images.size());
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
    ByteReader in(bytes);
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

    std::vector<const std::uint8_t*> objectImages;
    std::vector<OwnedParts> owned;
    if (!ParseObjectSection(in, *n, objectImages, owned, owner)) return false;
    if (in.Remaining() / codec::kTableRecordSize < *t) return Refuse(owner, "Tables");
    std::vector<const std::uint8_t*> tableImages(*t);
    for (std::uint32_t i = 0; i < *t; ++i) tableImages[i] = in.Take(codec::kTableRecordSize);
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

bool ReadDocumentStreamFile(const std::string& path, DocumentData& doc, MessageOwner owner) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, f);
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < sizeof buffer) {
            ok = std::ferror(f) == 0;
            break;
        }
    }
    std::fclose(f);
    if (!ok) return false;
    return ReadDocumentData(bytes, doc, owner);
}

}  // namespace tessaro
