#include "editors/PlusBlocks.h"

#include <algorithm>
#include <cstring>

namespace tessaro {

std::vector<BlockSpan> ScanBlocks(std::span<const Point> points) {
    std::vector<BlockSpan> blocks;
    const int n = static_cast<int>(points.size());
    int start = 0;
    // A terminator lies at least one segment (3 points) after its block's start.
    for (int i = 3; i + 2 < n; i += 3) {
        const Point s = points[static_cast<std::size_t>(start)];
        if (points[static_cast<std::size_t>(i)] == s && points[static_cast<std::size_t>(i + 1)] == s &&
            points[static_cast<std::size_t>(i + 2)] == s) {
            blocks.push_back(BlockSpan{start, i + 3 - start});
            start = i + 3;
            i = start;  // the loop adds the first segment of the next block
        }
    }
    return blocks;
}

int CountBlocks(std::span<const Point> points) { return static_cast<int>(ScanBlocks(points).size()); }

int BlockOfIndex(std::span<const Point> points, int index) {
    const std::vector<BlockSpan> blocks = ScanBlocks(points);
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (index >= blocks[b].start && index < blocks[b].End()) return static_cast<int>(b);
    return -1;
}

bool IsPointIndex(std::span<const Point> points, int index) {
    for (const BlockSpan& b : ScanBlocks(points))
        if (index >= b.start && index < b.End()) return index < b.End() - 3;
    return false;
}

int BlockIndexOfStart(std::span<const Point> points, int index) {
    const std::vector<BlockSpan> blocks = ScanBlocks(points);
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (blocks[b].start == index) return static_cast<int>(b);
    return -1;
}

std::string CheckPlusObjectDef(const PlusObjectDef& def) {
    if (std::memchr(def.Name.data(), '\0', def.Name.size()) == nullptr) return "name without terminator";
    if (def.PointCount < 0 || def.PointCount > kPlusObjectMaxPoints) return "point count out of range";
    if (def.PointCount % 3 != 0) return "point count not a multiple of 3";
    const std::span<const Point> pts(def.Points.data(), static_cast<std::size_t>(def.PointCount));
    for (const Point& p : pts)
        if (p.x < 0 || p.x > 999 || p.y < 0 || p.y > 999) return "coordinate outside 0..999";
    const std::vector<BlockSpan> blocks = ScanBlocks(pts);
    const int covered = blocks.empty() ? 0 : blocks.back().End();
    if (covered != def.PointCount) return "blocks do not end at the last point";
    if (static_cast<int>(blocks.size()) > kPlusObjectMaxBlocks) return "more than 30 blocks";
    for (std::int32_t f : def.BlockFill)
        if (f < 0 || f > kPlusObjectPaletteSize) return "fill index outside 0..7";
    return {};
}

}  // namespace tessaro
