#include "app/DocumentData.h"

#include <algorithm>

namespace tessaro {

// Slots never used hold nothing: only the records made so far are visited.

void DocumentData::ReleaseObjectPictures() {
    ObjectArray.ForEachMade([](std::size_t, ObjectRecord& r) { r.Picture.reset(); });
}

void DocumentData::FreeObjectStrings() {
    ObjectArray.ForEachMade([](std::size_t, ObjectRecord& r) {
        r.Text.clear();
        r.Text.shrink_to_fit();
        r.Link.clear();
        r.Link.shrink_to_fit();
    });
}

void DocumentData::ClearRecords() {
    ObjectArray.Reset();
    TableArray.Reset();
    PlusObjectDefArray.Reset();
}

void DocumentData::ResetToNewDocument() {
    if (DocumentHeader.ObjectCount > 0) ClearRecords();
    ResetHeaderForNewDocument(DocumentHeader);
}

int DocumentData::ObjectsInUse() const { return std::clamp(DocumentHeader.ObjectCount, 0, kMaxObjects); }
int DocumentData::TablesInUse() const { return std::clamp(DocumentHeader.TableCount, 0, kMaxTables); }
int DocumentData::PlusObjectsInUse() const {
    return std::clamp(DocumentHeader.PlusObjectCount, 0, kMaxPlusObjects);
}

std::int32_t DocumentData::NextObjectId() const {
    std::int32_t largest = 0;
    const int n = ObjectsInUse();
    for (int i = 0; i < n; ++i) largest = std::max(largest, ObjectArray[i].ObjectId);
    // A damaged file may hold the largest id there is; stay there rather than overflow.
    return largest == INT32_MAX ? largest : largest + 1;
}

}  // namespace tessaro
