#pragma once
// Saving the rehearsal chart's times into the document's per-page slide times.
#include <cstdint>
#include <vector>

namespace tessaro {

class EditorCore;

// One edit with an undo step: page i's slide time becomes times[i] (pages past the list keep
// theirs). False, with nothing changed, when the list is longer than the document's pages.
bool StoreSlideTimes(EditorCore& core, const std::vector<std::uint16_t>& times);

}  // namespace tessaro
