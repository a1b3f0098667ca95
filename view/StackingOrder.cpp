/*
 * Changes which objects lie in front by reordering the object array itself. ChangeZOrder wraps the
 * move in an edit, and ReorderObjectsBySelection permutes the records together with their work
 * entries, which must stay matched by index.
 */
#include "view/StackingOrder.h"

#include <algorithm>
#include <vector>

#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro {

bool ReorderObjectsBySelection(DocumentData& doc, ObjectWorkArray& work, bool toFront) {
    const int n = std::min(doc.ObjectsInUse(), static_cast<int>(work.size()));
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    int selected = 0;
    for (int i = 0; i < n; ++i) {
        order.push_back(i);
        if (work[static_cast<std::size_t>(i)].Selected != 0) ++selected;
    }
    if (selected == 0) return false;
    // Selected last (to front) or first (to back); the groups keep their order.
    std::stable_partition(order.begin(), order.end(), [&work, toFront](int i) {
        // The partition puts true first. With 1 and 3 selected out of 0 to 4, to front gives 0, 2,
        // 4, 1, 3 and to back gives 1, 3, 0, 2, 4.
        return (work[static_cast<std::size_t>(i)].Selected != 0) != toFront;
    });

    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> works;
    records.reserve(order.size());
    works.reserve(order.size());
    // Everything moves out before anything moves back, since writing in place would overwrite
    // records still waiting.
    for (const int i : order) {
        records.push_back(std::move(doc.ObjectArray[static_cast<std::size_t>(i)]));
        works.push_back(std::move(work[static_cast<std::size_t>(i)]));
    }
    for (int k = 0; k < n; ++k) {
        doc.ObjectArray[static_cast<std::size_t>(k)] = std::move(records[static_cast<std::size_t>(k)]);
        work[static_cast<std::size_t>(k)] = std::move(works[static_cast<std::size_t>(k)]);
    }
    // Old indices no longer hold, so the focus goes to the moved group's outermost object.
    doc.DocumentHeader.FocusedObject = toFront ? n - 1 : 0;
    return true;
}

bool ChangeZOrder(EditorCore& core, bool toFront) {
    const int focused = core.Header().FocusedObject;
    // A focus is required, although the selection decides what moves.
    if (focused < 0 || focused >= kMaxObjects) return false;
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    if (!ReorderObjectsBySelection(core.Document(), core.Work(), toFront)) {
        tx.Cancel();
        return false;
    }
    tx.SetChange(kChangeObjects | kChangeSelection);
    tx.Commit();
    return true;
}

}  // namespace tessaro
