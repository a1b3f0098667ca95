// The editor's point and block commands, the palette and the display settings.
#include <algorithm>
#include <cstdio>

#include "app/MathSub.h"
#include "editors/ObjectEditor.h"
#include "platform/Profile.h"

namespace tessaro {
namespace {

// A block is a start point, its outgoing control, then incoming control, point and outgoing
// control for each further point, then the last control leading back to the start, and three
// closing copies of the start. Here one point with two controls gives 3 + 3 = 6 entries.
constexpr std::array<Point, 6> kMinimalBlock{{{200, 100}, {300, 200}, {100, 200}, {200, 100}, {200, 100}, {200, 100}}};
// Corners sit at offsets 0, 3, 6 and 9: four points with two controls each make 12 entries, plus
// the three closing copies. The controls lie on the edges, 10 units from their corner, such as 110
// and 190 between 100 and 200.
constexpr std::array<Point, 15> kSquareBlock{{{100, 100}, {110, 100}, {190, 100}, {200, 100}, {200, 110},
                                              {200, 190}, {200, 200}, {190, 200}, {110, 200}, {100, 200},
                                              {100, 190}, {100, 110}, {100, 100}, {100, 100}, {100, 100}}};
// Same 15-entry layout as the square, with its four points at the middle of each side of a box
// from x 100 to 300 and y 50 to 350.
constexpr std::array<Point, 15> kEllipseBlock{{{100, 200}, {100, 130}, {150, 50}, {200, 50}, {250, 50},
                                               {300, 130}, {300, 200}, {300, 270}, {250, 350}, {200, 350},
                                               {150, 350}, {100, 270}, {100, 200}, {100, 200}, {100, 200}}};

int Clamp999(int v) { return std::clamp(v, 0, 999); }

// Puts the total that would have been reached and the limit in front of the message text. Two
// 32-bit numbers and the fixed characters need at most 33 bytes, so the buffer cannot cut the
// text.
void TooManyPoints(MessageOwner owner, int sum) {
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "%d >= %d(max)\n", sum, kPlusObjectMaxPoints);
    ShowMessage(30073, owner, prefix, MB_OK | MB_ICONERROR);
}

// A 64-bit value takes at most 20 characters with its sign, plus the terminator, so 24 bytes are
// enough.
std::string Decimal(long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld", v);
    return buf;
}

}  // namespace

// ---- points -------------------------------------------------------------------------------

void ObjectEditor::InsertSegmentPoints(bool after) {
    // Three entries are added at a time, because each further point of a block brings two controls
    // with it. That keeps the drawing points at every third index from the block's start.
    if (CurrentPoint < 0 || CurrentPoint >= PointCount) {
        ShowMessage(30044, Owner, {}, MB_OK | MB_ICONERROR);
        return;
    }
    // Three free places are needed, so a count of the maximum minus 3 still passes and the maximum
    // minus 2 is refused.
    if (PointCount >= kPlusObjectMaxPoints - 2) {
        ShowMessage(30039, Owner, {}, MB_OK | MB_ICONERROR);
        return;
    }
    // Taken by value, since the insertions below shift the entries of Points.
    const Point c = Points[static_cast<std::size_t>(CurrentPoint)];
    if (after) {
        if (CurrentPoint + 1 >= PointCount) return;
        const Point b = Points[static_cast<std::size_t>(CurrentPoint + 1)];
        SaveEditorUndo();
        const float steps[] = {0.25f, 0.5f, 0.75f};
        // The index rises with k, so the new points keep their order from current to next. From
        // (0, 0) to (100, 40) they are (25, 10), (50, 20) and (75, 30).
        for (int k = 0; k < 3; ++k)
            InsertPoint(CurrentPoint + 1 + k, Point{c.x + TruncToInt(steps[k] * static_cast<float>(b.x - c.x)),
                                                    c.y + TruncToInt(steps[k] * static_cast<float>(b.y - c.y))});
        return;
    }
    // The neighbour before a block's start is not the entry in front of it, which belongs to
    // another block or does not exist, but the block's own last control. Any other point uses the
    // preceding index.
    const int block = BlockIndexOfStart(CurrentPoint);
    const int ref = block >= 0 ? BlockLastControl(block) : CurrentPoint - 1;
    if (ref < 0) return;
    const Point r = Points[static_cast<std::size_t>(ref)];
    // For a block start the new points go in front of the three closing copies, which must stay at
    // the end of the block. Otherwise they go directly in front of the current point.
    const int at = block >= 0 ? Block(block)->End() - 3 : CurrentPoint;
    SaveEditorUndo();
    // Each insertion at the same index pushes the previous one up: R, 75 %, 50 %, 25 %, C.
    for (float percent : {25.0f, 50.0f, 75.0f}) InsertPoint(at, CMathSub::PointAtPercent(c.x, c.y, r.x, r.y, percent));
}

// Removes the selected drawing points together with their controls, by collecting the points to
// keep in each block and writing the whole list anew. Each removed point makes its block three
// entries shorter.
void ObjectEditor::DeleteDrawingPoints() {
    if (CurrentPoint < 0) {
        ShowMessage(30044, Owner, {}, MB_OK | MB_ICONERROR);
        return;
    }
    // Six entries are the size of the smallest block, so nothing can be removed from it.
    if (PointCount <= 6) return;
    const std::vector<BlockSpan> blocks = Blocks();
    std::vector<std::vector<int>> kept(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        // Visits the drawing points and stops before the closing copies. A selected control has no
        // influence on what is deleted.
        for (int i = blocks[b].start; i < blocks[b].End() - 3; i += 3)
            if (!Selected[static_cast<std::size_t>(i)]) kept[b].push_back(i);
        // Every block must keep at least one drawing point. All blocks are checked before anything
        // is written, so a refusal changes neither the shape nor the undo data.
        if (kept[b].empty()) {
            ShowMessage(30046, Owner, {}, MB_OK | MB_ICONERROR);
            return;
        }
    }
    SaveEditorUndo();
    const auto old = Points;
    std::vector<Point> out;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::vector<int>& k = kept[b];
        const auto P = [&](int i) { return old[static_cast<std::size_t>(i)]; };
        out.push_back(P(k[0]));
        out.push_back(P(k[0] + 1));
        // The first kept point has already been written without its incoming control, because that
        // one belongs at the end of the block. The later points bring both of theirs.
        for (std::size_t j = 1; j < k.size(); ++j) {
            out.push_back(P(k[j] - 1));
            out.push_back(P(k[j]));
            out.push_back(P(k[j] + 1));
        }
        // The closing curve must arrive through the incoming control of the new first point. If
        // the old start stays, that is the block's last control. If entry 0 of a 15-entry block
        // goes and 3 becomes the start, it is entry 2, giving 3 to 10, 2, then 3 three times: 12
        // entries.
        out.push_back(k[0] == blocks[b].start ? P(blocks[b].LastControl()) : P(k[0] - 1));
        for (int t = 0; t < 3; ++t) out.push_back(P(k[0]));
    }
    // Points after the last complete block stay as they are.
    const int tail = blocks.empty() ? 0 : blocks.back().End();
    for (int i = tail; i < PointCount; ++i) out.push_back(old[static_cast<std::size_t>(i)]);
    PointCount = static_cast<int>(out.size());
    std::copy(out.begin(), out.end(), Points.begin());
    DropSelectionPastEnd();
}

void ObjectEditor::DeleteKey() {
    // A selected block takes precedence over selected points.
    if (SelectedBlock >= 0) DeleteSelectedBlock();
    else DeleteDrawingPoints();
}

// Writes the blocks in the given order of old indices, and a block missing from the list
// disappears. Fills travel with their blocks: fills 2, 5, 7 with order 1, 2, 0 become 5, 7, 2.
// Undo and selection are left to the callers, whose point indices no longer fit afterwards.
void ObjectEditor::RebuildFromBlocks(const std::vector<int>& order) {
    const std::vector<BlockSpan> blocks = Blocks();
    // Points and fills are overwritten while the old order is still being read, so both are copied
    // first.
    const auto oldPoints = Points;
    const auto oldFill = BlockFill;
    std::vector<Point> out;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const BlockSpan& b = blocks[static_cast<std::size_t>(order[k])];
        out.insert(out.end(), oldPoints.begin() + b.start, oldPoints.begin() + b.End());
        if (k < BlockFill.size()) BlockFill[k] = order[k] < kPlusObjectMaxBlocks ? oldFill[static_cast<std::size_t>(order[k])] : 0;
    }
    // Entries behind the last complete block belong to no block and are carried over unchanged.
    const int tail = blocks.empty() ? 0 : blocks.back().End();
    for (int i = tail; i < PointCount; ++i) out.push_back(oldPoints[static_cast<std::size_t>(i)]);
    PointCount = static_cast<int>(out.size());
    std::copy(out.begin(), out.end(), Points.begin());
}

void ObjectEditor::DeleteSelectedBlock() {
    const int n = CountBlocks();
    // The last remaining block cannot be deleted this way.
    if (n < 2 || SelectedBlock < 0 || SelectedBlock >= n) return;
    SaveEditorUndo();
    const auto oldFill = BlockFill;
    std::vector<int> order;
    for (int b = 0; b < n; ++b)
        if (b != SelectedBlock) order.push_back(b);
    RebuildFromBlocks(order);
    // The fill indices after the deleted block move down one place, to the end of the array.
    for (int i = static_cast<int>(order.size()); i + 1 < kPlusObjectMaxBlocks; ++i)
        BlockFill[static_cast<std::size_t>(i)] = oldFill[static_cast<std::size_t>(i + 1)];
    // The old indices now refer to other points and blocks, so the whole selection is dropped.
    Selected.fill(0);
    SelectedBlock = -1;
    CurrentPoint = -1;
}

void ObjectEditor::AlignToCurrentPoint(bool alignY) {
    if (CurrentPoint < 0 || CurrentPoint >= PointCount) return;
    int selected = 0;
    for (int i = 0; i < PointCount; ++i) selected += Selected[static_cast<std::size_t>(i)] ? 1 : 0;
    // With fewer than two selected points there is nothing to line up, and no undo step is stored.
    if (selected < 2) return;
    SaveEditorUndo();
    const Structure s = CurrentStructure();
    const Point c = Points[static_cast<std::size_t>(CurrentPoint)];
    for (int i = 0; i < PointCount; ++i) {
        if (!Selected[static_cast<std::size_t>(i)] || i == CurrentPoint) continue;
        // Only one coordinate is taken over from the current point; the other keeps its value.
        Point p = Points[static_cast<std::size_t>(i)];
        (alignY ? p.y : p.x) = alignY ? c.y : c.x;
        MovePointTo(s, i, p);
    }
}

// Puts the selected points on the line between the two outermost ones, which stay where they are.
// Each keeps its share of the way, measured by its distances to both ends.
void ObjectEditor::AlignOnStraightLine() {
    std::vector<int> sel;
    for (int i = 0; i < PointCount; ++i)
        if (Selected[static_cast<std::size_t>(i)]) sel.push_back(i);
    // With fewer than three points nothing lies between the two ends.
    if (sel.size() < 3) return;
    Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i : sel) {
        const Point p = Points[static_cast<std::size_t>(i)];
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    // The ends are looked for along the longer side of the bounding box; with equal sides the
    // vertical one is used. When several points share an extreme value, the first becomes the end.
    const bool alongX = box.right - box.left > box.bottom - box.top;
    auto key = [&](int i) { return alongX ? Points[static_cast<std::size_t>(i)].x : Points[static_cast<std::size_t>(i)].y; };
    int lo = sel[0], hi = sel[0];
    for (int i : sel) {
        if (key(i) < key(lo)) lo = i;
        if (key(i) > key(hi)) hi = i;
    }
    SaveEditorUndo();
    const Structure s = CurrentStructure();
    const Point pl = Points[static_cast<std::size_t>(lo)];
    const Point pu = Points[static_cast<std::size_t>(hi)];
    for (int j : sel) {
        if (j == lo || j == hi) continue;
        const Point p = Points[static_cast<std::size_t>(j)];
        const int d1 = CMathSub::Distance(p, pl);
        const int d2 = CMathSub::Distance(p, pu);
        // A point on both ends at once already lies on the line.
        if (d1 + d2 == 0) continue;
        // The share is the distance to the lower end divided by the sum of both distances. With
        // ends (0, 0) and (100, 50) and distances 100 and 50, t is about 0.667 and the point lands
        // on (66, 33).
        const float t = (static_cast<float>(d1) * 100.0f) / static_cast<float>(d1 + d2) / 100.0f;
        MovePointTo(s, j, {pl.x + TruncToInt(t * static_cast<float>(pu.x - pl.x)), pl.y + TruncToInt(t * static_cast<float>(pu.y - pl.y))});
    }
}

void ObjectEditor::MovePointsByKey(int dx, int dy, bool ctrl) {
    if (CurrentPoint < 0) return;
    // Arrow keys move by 10 units, or by 1 with Ctrl. The result is held within 0 to 999, so x =
    // 995 moved right by 10 stops at 999.
    const int step = ctrl ? 1 : 10;
    const Structure s = CurrentStructure();
    for (int i = 0; i < PointCount; ++i) {
        // Selected entries that the structure does not count as points are passed over.
        if (!Selected[static_cast<std::size_t>(i)] || !s.IsPoint(i)) continue;
        const Point p = Points[static_cast<std::size_t>(i)];
        MovePointTo(s, i, {Clamp999(p.x + step * dx), Clamp999(p.y + step * dy)});
    }
}

void ObjectEditor::NextPoint() {
    int n = 0;
    if (CurrentPoint >= 0) {
        Selected[static_cast<std::size_t>(CurrentPoint)] = 0;
        n = CurrentPoint + 1;
        for (int k = 0; k < 3 && n < PointCount && !IsPointIndex(n); ++k) ++n;
        // The last three entries are the closing copies of the last block, so reaching them wraps
        // round to the first point. With 15 entries, any index from 12 on becomes 0.
        if (n >= PointCount - 3) n = 0;
    }
    if (n >= PointCount) return;
    Selected[static_cast<std::size_t>(n)] = 1;
    CurrentPoint = n;
    EnablePointButtons(IsDrawingPoint(n));
}

void ObjectEditor::PreviousPoint() {
    int n = 0;
    if (CurrentPoint >= 0) {
        Selected[static_cast<std::size_t>(CurrentPoint)] = 0;
        n = CurrentPoint - 1;
        for (int k = 0; k < 3 && n >= 0 && !IsPointIndex(n); ++k) --n;
        // Going back past the first entry continues just in front of the closing copies: index 11
        // with 15 entries. With fewer than four entries this is negative and the check below ends
        // the call.
        if (n < 0) n = PointCount - 4;
    }
    if (n < 0 || n >= PointCount) return;
    Selected[static_cast<std::size_t>(n)] = 1;
    CurrentPoint = n;
    EnablePointButtons(IsDrawingPoint(n));
}

void ObjectEditor::SelectAll() {
    if (PointCount <= 0) return;
    std::fill_n(Selected.begin(), PointCount, 1);
    CurrentPoint = 0;
    // Block 0 becomes the selected block if there is a complete one, matching the current point 0.
    SelectedBlock = CountBlocks() > 0 ? 0 : -1;
}

// ---- blocks -------------------------------------------------------------------------------

void ObjectEditor::CopyBlock() {
    if (SelectedBlock < 0) return;
    BlockClipboard.points = GetBlockPoints(SelectedBlock);
    // The fill is replaced only together with points, so a copy that yields none leaves the
    // earlier fill as it was.
    if (!BlockClipboard.points.empty()) BlockClipboard.fill = FillOfBlock(SelectedBlock);
}

void ObjectEditor::PasteBlock() {
    // The limits on blocks and points are both checked before the selection, the undo data or the
    // shape is touched.
    const int n = static_cast<int>(BlockClipboard.points.size());
    if (n == 0) return;
    const int blocks = CountBlocks();
    if (blocks >= kPlusObjectMaxBlocks) {
        ShowMessage(30326, Owner, {}, MB_OK | MB_ICONERROR);
        return;
    }
    if (PointCount + n > kPlusObjectMaxPoints) {
        TooManyPoints(Owner, PointCount + n);
        return;
    }
    ClearPointSelection();
    SaveEditorUndo();
    const int first = PointCount;
    for (const Point& p : BlockClipboard.points) {
        // The copy is shifted by 3 units so that it does not cover the original: (200, 100)
        // becomes (203, 103). The start and its closing copies get the same shift and limit, so
        // they stay equal.
        Points[static_cast<std::size_t>(PointCount)] = {std::min(p.x + 3, 999), std::min(p.y + 3, 999)};
        Selected[static_cast<std::size_t>(PointCount)] = 1;
        ++PointCount;
    }
    CurrentPoint = first;
    // Blocks are numbered from 0, so the count before pasting is the number of the new one. It is
    // below the maximum here, which keeps the write to BlockFill in range.
    SelectedBlock = blocks;
    BlockFill[static_cast<std::size_t>(blocks)] = BlockClipboard.fill;
    EnablePointButtons(true);
}

// Adds points at their given positions behind the existing ones and returns true only if they were
// added. The data may hold several blocks, so their number is added to the present one for the
// limit.
bool ObjectEditor::AppendBlocks(std::span<const Point> blockPoints) {
    const int n = static_cast<int>(blockPoints.size());
    if (n == 0) return false;
    const int blocks = CountBlocks();
    if (blocks + tessaro::CountBlocks(blockPoints) > kPlusObjectMaxBlocks) {
        ShowMessage(30326, Owner, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    if (PointCount + n > kPlusObjectMaxPoints) {
        TooManyPoints(Owner, PointCount + n);
        return false;
    }
    ClearPointSelection();
    SaveEditorUndo();
    const int first = PointCount;
    std::copy(blockPoints.begin(), blockPoints.end(), Points.begin() + first);
    PointCount += n;
    // The first control point of the new block becomes current.
    CurrentPoint = first + 1;
    Selected[static_cast<std::size_t>(CurrentPoint)] = 1;
    EnablePointButtons(false);
    return true;
}

void ObjectEditor::AddStockBlock(StockBlock kind) {
    // The arrays differ in length and therefore in type; the conversion to spans lets one
    // expression choose between them.
    std::span<const Point> pts = kind == StockBlock::Minimal ? std::span<const Point>(kMinimalBlock)
                                 : kind == StockBlock::Square ? std::span<const Point>(kSquareBlock)
                                                              : std::span<const Point>(kEllipseBlock);
    if (CountBlocks() >= kPlusObjectMaxBlocks) {
        ShowMessage(30326, Owner, {}, MB_OK | MB_ICONERROR);
        return;
    }
    AppendBlocks(pts);
}

void ObjectEditor::SetSelectedBlockFill(int fill) {
    if (SelectedBlock < 0 || SelectedBlock >= kPlusObjectMaxBlocks) return;
    // 0 means no fill and palette entries count from 1, so the palette size itself is a valid
    // value.
    BlockFill[static_cast<std::size_t>(SelectedBlock)] = std::clamp(fill, 0, kPlusObjectPaletteSize);
}

void ObjectEditor::MoveBlockToEnd(bool front) {
    const int n = CountBlocks();
    if (n == 0 || SelectedBlock < 0 || SelectedBlock >= n) return;
    SaveEditorUndo();
    std::vector<int> order;
    // The back is the start of the list and the front is its end. With three blocks and block 1
    // selected, the order becomes 1, 0, 2 for the back and 0, 2, 1 for the front.
    if (!front) order.push_back(SelectedBlock);
    for (int b = 0; b < n; ++b)
        if (b != SelectedBlock) order.push_back(b);
    if (front) order.push_back(SelectedBlock);
    RebuildFromBlocks(order);
    Selected.fill(0);
    CurrentPoint = -1;
    SelectedBlock = -1;
}

void ObjectEditor::SelectNeighbourBlock(bool next) {
    const std::vector<BlockSpan> blocks = Blocks();
    const int n = static_cast<int>(blocks.size());
    if (SelectedBlock < 0 || SelectedBlock >= n || n < 2) return;
    // Wraps round at both ends. Adding n before subtracting 1 keeps the value from going negative:
    // with three blocks, the one before 0 is (0 + 3 - 1) % 3 = 2.
    const int to = next ? (SelectedBlock + 1) % n : (SelectedBlock + n - 1) % n;
    ClearPointSelection();
    const BlockSpan& b = blocks[static_cast<std::size_t>(to)];
    std::fill(Selected.begin() + b.start, Selected.begin() + b.End(), 1);
    CurrentPoint = b.start;
    SelectedBlock = to;
    EnablePointButtons(true);
}

// ---- palette and settings -----------------------------------------------------------------

void ObjectEditor::SetPaletteEntry(int index, std::int32_t colour) {
    if (index < 0 || index >= kPlusObjectPaletteSize) return;
    Palette[static_cast<std::size_t>(index)] = colour;
    // The index counts from 0 but the profile keys count from 1, so entry 0 is stored as refMen1.
    // The colour is written as decimal text.
    AppProfile().WriteString("ObjEdit", "refMen" + std::to_string(index + 1), Decimal(colour));
}

void ObjectEditor::SetLineColor(std::int32_t colour) {
    LineColor = colour;
    AppProfile().WriteString("ObjEdit", "refLine", Decimal(colour));
}

void ObjectEditor::SetLineWidth(int width) {
    // Limited before it is stored, so the profile receives the same value that the editor uses.
    LineWidth = std::clamp(width, 1, 10);
    AppProfile().WriteInt("ObjEdit", "Futosa", LineWidth);
}

void ObjectEditor::SetPointSize(int size) {
    PointSize = std::clamp(size, 3, 10);
    AppProfile().WriteInt("ObjEdit", "PosR", PointSize);
}

void ObjectEditor::SetExpandMode(ExpandMode mode) {
    Expand = mode;
    AppProfile().WriteInt("ObjEdit", "Expand", static_cast<int>(mode));
}

void ObjectEditor::FixDegenerateBlockStarts() {
    for (const BlockSpan& b : Blocks()) {
        const Point s = Points[static_cast<std::size_t>(b.start)];
        // A start followed by two equal points looks just like the three closing copies of a
        // block. Moving the first control by one unit makes them differ: x = 200 becomes 201, and
        // 999 becomes 998 to stay in range.
        if (Points[static_cast<std::size_t>(b.start + 1)] == s && Points[static_cast<std::size_t>(b.start + 2)] == s) {
            int& x = Points[static_cast<std::size_t>(b.start + 1)].x;
            x = x >= 999 ? x - 1 : x + 1;
        }
    }
}

}  // namespace tessaro
