#pragma once
// The raw document stream: signature, header image, then the object records with their
// pictures, texts and links, the tables and the plus-object definitions. The same stream is the
// member of a document file and the content of every undo snapshot.
//
//   "TQN00132  " | header (684) | N (4, big-endian) | N x object image (608)
//   | picture blobs (4-byte big-endian length + bytes) of the records that have one
//   | texts of the records that have one | links likewise
//   | T (4, big-endian) | T x table image (86,600) | P (4, big-endian) | P x plus object (2,096)
//
// Counts are big-endian; everything inside the record images is little-endian.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/DocumentData.h"
#include "platform/Messages.h"

namespace tessaro {

inline constexpr std::string_view kStreamSignature = "TQN00132  ";
inline constexpr std::size_t kStreamSignatureSize = 10;

// Where the writer puts its bytes. Write returns false when not every byte could be written.
class StreamSink {
public:
    virtual ~StreamSink() = default;
    virtual bool Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Appends to a byte vector (never fails short of memory).
class VectorStreamSink final : public StreamSink {
public:
    explicit VectorStreamSink(std::vector<std::uint8_t>& out) : out_(out) {}
    bool Write(const std::uint8_t* data, std::size_t size) override;

private:
    std::vector<std::uint8_t>& out_;
};

// Writes to an open stdio file.
class FileStreamSink final : public StreamSink {
public:
    explicit FileStreamSink(std::FILE* file) : file_(file) {}
    bool Write(const std::uint8_t* data, std::size_t size) override;

private:
    std::FILE* file_;
};

// Where the reader gets its bytes: a source hands them out in order as they are asked for, so
// that a stream can be checked part by part while it arrives (inflated from a document file,
// read from a snapshot file) and refused before the rest of it is produced.
class StreamSource {
public:
    virtual ~StreamSource() = default;
    // The bytes the source can still give at most (what it declares): every count and length
    // is checked against it before anything is allocated for it.
    virtual std::uint64_t Remaining() const = 0;
    // Copies the next `n` bytes to `out`; false when they cannot all be had.
    virtual bool Read(std::uint8_t* out, std::size_t n) = 0;
    // True once a Read failed because the source itself broke (a damaged container, an I/O
    // error), not because the stream ended: the reader then shows nothing of its own and the
    // source's owner reports the failure.
    virtual bool Broken() const { return false; }
    // A source that holds the stream in memory lends the next `n` bytes where they are
    // (valid while the source lives) instead of copying them; null from one that does not, or
    // when fewer remain.
    virtual const std::uint8_t* Borrow(std::size_t n) { return nullptr; }
};

// A stream already in memory.
class SpanStreamSource final : public StreamSource {
public:
    explicit SpanStreamSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Remaining() const override { return bytes_.size() - pos_; }
    bool Read(std::uint8_t* out, std::size_t n) override;
    const std::uint8_t* Borrow(std::size_t n) override;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Stores `value` as 4 bytes big-endian. A value outside 0 .. 2^32 - 1 is refused with message
// 30013 and false.
bool EncodeBigEndian32(std::uint8_t out[4], std::int64_t value);
std::uint32_t DecodeBigEndian32(const std::uint8_t in[4]);

// Writes the whole document. False at the first failure (a short write, a count out of range);
// what was written so far is for the caller to discard. Shows no message of its own except
// 30013 for a value the count fields cannot hold; the caller reports the failed save.
bool WriteDocumentData(const DocumentData& doc, StreamSink& sink);
// The stream in memory (appended to `out`).
bool WriteDocumentData(const DocumentData& doc, std::vector<std::uint8_t>& out);

// Reads a whole stream into a staging document and moves it into `doc` only when everything
// was read and checked; on failure `doc` is untouched and the reason has been shown (error
// icon, owner `owner`). The stream is checked as it is read, part by part: the signature, the
// header with the object count, each section's records as soon as they are in and every
// length they declare before the bytes it covers are read; nothing after the plus-object
// definitions is read. Refusals:
//   30019 not a document stream; 30112 written by a 64-bit build; 30020 unknown version
//   ("ver nnn" first); 30043 more objects, tables or plus objects than the document holds
//   ("%d > %d" first); 30045 the stream ends early, holds an impossible length or a value no
//   document can have (the place, e.g. "[Object 12: NodeKind]", first).
// The view state is made consistent on the way in: a focused item that names nothing becomes
// -1, and the zoom is brought within the limits the canvas keeps (a zoomed page of at most
// 5,000 pixels each way, at most 4.0).
bool ReadDocumentData(std::span<const std::uint8_t> stream, DocumentData& doc,
                      MessageOwner owner = nullptr);
// The same from a source; when the source breaks, nothing is shown here (see StreamSource).
bool ReadDocumentData(StreamSource& source, DocumentData& doc, MessageOwner owner = nullptr);

// ---- the records of one page ------------------------------------------------------------------
// The objects and tables of one page without the document around them (what the page clipboard
// file carries):
//
//   N (4, big-endian) | T (4, big-endian) | N x object image (608) | picture blobs | texts
//   | links | T x table image (86,600)
//
// The part after the counts up to the tables is the object section of the document stream
// restricted to the page, in the same layout.
struct PageSection {
    std::vector<ObjectRecord> objects;  // array order (z-order), with their texts, links, pictures
    std::vector<TableRecord> tables;    // array order
};

// Writes the objects and tables of `page`. False at the first failed write.
bool WritePageSection(const DocumentData& doc, int page, StreamSink& sink);

// What the document a section goes into already holds.
struct PageSectionRoom {
    int objectsInUse = 0;
    int tablesInUse = 0;
};

// Reads a section into `out`, which is replaced only when everything was read and checked,
// with the checks the stream reader makes of every record (not of the page index: the records
// take the page they go to). Refusals are shown (error icon, owner `owner`): 30043 when the
// document would hold more than 10,000 objects ("%d > %d\n" with the sum first) or 100 tables
// (the same with "表" after it), checked before anything is taken; 30045 when the section ends
// early, holds an impossible length or a value no document can have (the place first).
bool ReadPageSection(std::span<const std::uint8_t> bytes, PageSection& out, const PageSectionRoom& room,
                     MessageOwner owner = nullptr);

// Snapshot helpers: the stream as a file of its own. Writing fails (false, no message) when the
// file cannot be written; reading fails silently when the file cannot be read, and with the
// messages above when its content is refused.
bool WriteDocumentStreamFile(const std::string& path, const DocumentData& doc);
bool ReadDocumentStreamFile(const std::string& path, DocumentData& doc, MessageOwner owner = nullptr);

// The checks of every value later code uses as an index, count, size or divisor, for records
// read from outside (a stream, the clipboard): the name of the first bad field, or null. The
// page is checked when `pageCount` > 0.
const char* FindBadObjectValue(const ObjectRecord& r, int pageCount);
const char* FindBadTableValue(const TableRecord& t, int pageCount);

}  // namespace tessaro
