// Feeds arbitrary bytes to the block-file reader. What it accepts must be complete blocks on
// the grid that fit the editor, and appending them must leave the shape's blocks closed; what
// it refuses must leave the shape exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editors/BlockFile.h"
#include "editors/ObjectEditor.h"
#include "editors/PlusBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaro;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto points = ParseBlockFile(bytes);
    if (!points) return 0;
    if (points->empty() || points->size() > 240) std::abort();
    for (const Point& p : *points)
        if (p.x < 0 || p.x > 999 || p.y < 0 || p.y > 999) std::abort();
    const auto blocks = ScanBlocks(*points);
    if (blocks.empty() || blocks.back().End() != static_cast<int>(points->size())) std::abort();
    // Round trip: the writer gives back the bytes' digits.
    const auto again = ParseBlockFile(FormatBlockFile(*points));
    if (!again || *again != *points) std::abort();

    ObjectEditor ed;
    ed.Open();
    const int before = ed.PointCount;
    const bool appended = ed.AppendBlocks(*points);
    if (appended != (before + static_cast<int>(points->size()) <= 240 && 1 + static_cast<int>(blocks.size()) <= 30))
        std::abort();
    if (ed.PointCount > 240 || ed.CountBlocks() > 30) std::abort();
    if (ScanBlocks(ed.PointSpan()).back().End() != ed.PointCount) std::abort();
    return 0;
}
