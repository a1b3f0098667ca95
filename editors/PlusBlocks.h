#pragma once
// The block structure of a plus-object point list: closed cubic Bezier blocks one after
// another. A block starting at index s (a multiple of 3) is its start point, groups of
// (control, control, end) whose last end equals the start, then two more copies of the start.
// Three points at a multiple of 3, at least 3 after the block's start, that all equal the
// start close the block (its terminator); the next block starts right after them. A list that
// ends inside a block has no further complete block.
//
// Every reader, command and check of plus objects scans blocks with these routines, so the
// editor, the files and the node drawing agree on where one block ends.
#include <span>
#include <string>
#include <vector>

#include "app/Geometry.h"
#include "app/PlusObjectDef.h"

namespace tessaro {

struct BlockSpan {
    int start = 0;  // index of the start point
    int count = 0;  // points of the block, terminator included (3n + 3)
    int End() const { return start + count; }
    // The last control point: the point just before the closing point.
    int LastControl() const { return start + count - 4; }
};

// The complete blocks of the list, in order.
std::vector<BlockSpan> ScanBlocks(std::span<const Point> points);
int CountBlocks(std::span<const Point> points);
// Number of the block holding the index (terminator included), -1 when none does.
int BlockOfIndex(std::span<const Point> points, int index);
// True when the index lies in a complete block and is not one of its terminator points.
bool IsPointIndex(std::span<const Point> points, int index);
// Number of the block that starts at the index, else -1.
int BlockIndexOfStart(std::span<const Point> points, int index);

// What is wrong with a stored definition, or empty when it is sound: a point count outside
// 0..240 or not a multiple of 3, blocks that do not end exactly at the last point, more than
// 30 blocks, coordinates outside 0..999, a fill index outside 0..7 or a name without its
// terminating zero.
std::string CheckPlusObjectDef(const PlusObjectDef& def);

}  // namespace tessaro
