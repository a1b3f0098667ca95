/*
 * Checks the length of the list before opening a transaction on the core, then overwrites the
 * leading SlideTimes entries in the document header and commits.
 */
#include "output/SlideTimesStore.h"

#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro {

bool StoreSlideTimes(EditorCore& core, const std::vector<std::uint16_t>& times) {
    DocumentHeader& h = core.Header();
    if (times.size() > h.SlideTimes.size()) return false;
    EditTransaction tx(core);
    for (std::size_t i = 0; i < times.size(); ++i) h.SlideTimes[i] = times[i];
    // Nothing drawn depends on them.
    tx.SetChange(0);
    tx.Commit();
    return true;
}

}  // namespace tessaro
