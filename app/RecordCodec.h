#pragma once
// Byte images of the persistent records: every field at its fixed offset, little-endian, as the
// document stream, the undo snapshots and the page clipboard store them. The layouts are checked
// at compile time (every byte of a record is claimed by exactly one field or reserved stretch).
//
// Pointer slots: the image of an object record has three 4-byte slots where the text, link and
// picture pointers lived. Text and link slots are written as zero; the picture slot is 1 exactly
// when the record's picture is written after the records (non-empty picture), else 0. The text and
// link lengths are taken from the in-memory strings when a record is encoded.
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/DocumentHeader.h"
#include "app/ObjectRecord.h"
#include "app/PlusObjectDef.h"
#include "app/TableRecord.h"

namespace tessaro::codec {

inline constexpr std::size_t kArcEndSize = 28;
inline constexpr std::size_t kGradationSize = 76;
inline constexpr std::size_t kObjectRecordSize = 608;
inline constexpr std::size_t kSlideshowSettingsSize = 120;
inline constexpr std::size_t kDocumentHeaderSize = 684;
inline constexpr std::size_t kTableCellSize = 216;
inline constexpr std::size_t kTableHeadSize = 200;
inline constexpr std::size_t kTableRecordSize = 86600;
inline constexpr std::size_t kPlusObjectDefSize = 2096;

// Offsets of the object record image that the stream and its tests need by name.
namespace object_offset {
inline constexpr std::size_t Link = 0x158;
inline constexpr std::size_t LinkLength = 0x15C;
inline constexpr std::size_t Text = 0x160;
inline constexpr std::size_t TextLength = 0x164;
inline constexpr std::size_t Picture = 0x240;
}  // namespace object_offset

// Offset of cell (column, row) inside a table record image.
constexpr std::size_t TableCellOffset(int column, int row) {
    return kTableHeadSize + static_cast<std::size_t>(column) * kTableMaxRows * kTableCellSize +
           static_cast<std::size_t>(row) * kTableCellSize;
}

using ObjectImage = std::span<std::uint8_t, kObjectRecordSize>;
using ConstObjectImage = std::span<const std::uint8_t, kObjectRecordSize>;
using HeaderImage = std::span<std::uint8_t, kDocumentHeaderSize>;
using ConstHeaderImage = std::span<const std::uint8_t, kDocumentHeaderSize>;
using TableImage = std::span<std::uint8_t, kTableRecordSize>;
using ConstTableImage = std::span<const std::uint8_t, kTableRecordSize>;
using PlusObjectImage = std::span<std::uint8_t, kPlusObjectDefSize>;
using ConstPlusObjectImage = std::span<const std::uint8_t, kPlusObjectDefSize>;

// What the pointer slots of an object image say. Lengths are the raw int32 values, so a reader
// can refuse negative ones.
struct ObjectImageSlots {
    std::int32_t TextLength = 0;
    std::int32_t LinkLength = 0;
    bool HasPicture = false;
};

// Encoding writes every byte of the image (reserved stretches as zero).
void EncodeObjectRecord(const ObjectRecord& record, ObjectImage out);
// Decoding fills every image field of `record`; its text, link and picture are cleared (the
// stream supplies them after the records). Returns what the pointer slots say.
ObjectImageSlots DecodeObjectRecord(ConstObjectImage in, ObjectRecord& record);
// Only what the pointer slots say, without decoding the rest.
ObjectImageSlots ReadObjectImageSlots(ConstObjectImage in);

void EncodeDocumentHeader(const DocumentHeader& header, HeaderImage out);
void DecodeDocumentHeader(ConstHeaderImage in, DocumentHeader& header);

void EncodeTableRecord(const TableRecord& table, TableImage out);
void DecodeTableRecord(ConstTableImage in, TableRecord& table);

void EncodePlusObjectDef(const PlusObjectDef& def, PlusObjectImage out);
void DecodePlusObjectDef(ConstPlusObjectImage in, PlusObjectDef& def);

}  // namespace tessaro::codec
