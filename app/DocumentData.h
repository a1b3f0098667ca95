#pragma once
// The whole open document: the header and the three persistent record arrays at their fixed
// capacities. Every slot of an array exists from the start and reads as the default record
// until it is written, but storage is only made for the slots in use (LazyArray), so an empty
// document costs next to nothing; records are addressed by index (the object array's order is
// the drawing order).
//
// The application object owns one DocumentData; the stream reader fills a separate staging
// copy and moves it in only when a whole stream was read.
#include <cstdint>

#include "app/DocumentHeader.h"
#include "app/LazyArray.h"
#include "app/ObjectRecord.h"
#include "app/PlusObjectDef.h"
#include "app/TableRecord.h"

namespace tessaro {

inline constexpr int kMaxObjects = 10000;
inline constexpr int kMaxTables = 100;
inline constexpr int kMaxPlusObjects = 100;
// Each array has one slot more than its limit. The last object slot is the scratch slot the
// arrange commands use to exchange two records; it is never saved.
inline constexpr int kObjectArraySize = kMaxObjects + 1;
inline constexpr int kTableArraySize = kMaxTables + 1;
inline constexpr int kPlusObjectArraySize = kMaxPlusObjects + 1;
inline constexpr int kScratchObjectSlot = kMaxObjects;

class DocumentData {
public:
    // Reserves the arrays at full capacity (default records) and a zero header.
    DocumentData() = default;
    DocumentData(DocumentData&&) noexcept = default;
    DocumentData& operator=(DocumentData&&) noexcept = default;
    // A full document is large (about 16 MB); copies are never wanted by accident.
    DocumentData(const DocumentData&) = delete;
    DocumentData& operator=(const DocumentData&) = delete;

    tessaro::DocumentHeader DocumentHeader;
    LazyArray<ObjectRecord, kObjectArraySize> ObjectArray;
    LazyArray<TableRecord, kTableArraySize> TableArray;
    LazyArray<PlusObjectDef, kPlusObjectArraySize> PlusObjectDefArray;

    // Releases the pictures of every object slot (shared pictures are reference counted, so a
    // picture held by several records goes once the last holder lets it go).
    void ReleaseObjectPictures();
    // Frees the texts and links of every object slot.
    void FreeObjectStrings();
    // Every record slot back to its default value (owned texts, links and pictures released,
    // the storage of the slots that were used given back). The header is left alone.
    void ClearRecords();
    // The new-document state: the records are cleared when the document held objects, and the
    // header gets its new-document values (slide times and transitions are kept). The library of
    // built-in plus objects is loaded by the caller.
    void ResetToNewDocument();

    // Ranges of the records in use, clamped to the capacities.
    int ObjectsInUse() const;
    int TablesInUse() const;
    int PlusObjectsInUse() const;

    // Largest ObjectId in use + 1 (1 for an empty document): the id of the next new object.
    std::int32_t NextObjectId() const;
};

}  // namespace tessaro
