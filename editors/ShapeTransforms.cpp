// Operations that move many points at once: mirroring, quarter turns, stretching over the
// grid, step and ratio scaling, spreading a block on a circle, and the block resizing and
// rotation the canvas starts with its handles and ring.
#include <algorithm>
#include <cmath>

#include "app/MathSub.h"
#include "editors/ObjectEditor.h"

namespace tessaro {
namespace {

int Clamp999(int v) { return std::clamp(v, 0, 999); }

}  // namespace

// The points a command works on: the selected block if there is one, else the whole shape. The
// block's three closing points are included, so a command that maps all points alike keeps them
// equal to the block's first point.
std::vector<int> ObjectEditor::TransformIndices() const {
    std::vector<int> out;
    if (const auto b = Block(SelectedBlock)) {
        for (int i = b->start; i < b->End(); ++i) out.push_back(i);
    } else {
        for (int i = 0; i < PointCount; ++i) out.push_back(i);
    }
    return out;
}

// Starts from an inverted box so that the first point sets all four sides. An empty list returns
// that inverted box, whose sums and differences mean nothing, so the result may be used only when
// there are points. Right and bottom are the largest coordinates themselves, not one past them.
Rect ObjectEditor::GridBounds(const std::vector<int>& indices) const {
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i : indices) {
        const Point p = Points[static_cast<std::size_t>(i)];
        r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x), std::max(r.bottom, p.y)};
    }
    return r;
}

// The axis values hold twice the mirror line, which makes mirroring a single subtraction: for the
// whole shape, 999 - x turns 100 into 899 and swaps 0 with 999. The undo state is saved after the
// test for an empty shape, so a command without points leaves no undo step.
void ObjectEditor::FlipShape(bool horizontal) {
    const std::vector<int> idx = TransformIndices();
    if (idx.empty()) return;
    SaveEditorUndo();
    const bool block = SelectedBlock >= 0 && Block(SelectedBlock).has_value();
    const Rect r = GridBounds(idx);
    // A block mirrors about the middle of its own box (halved first, so 100..201 mirrors
    // about 150); the whole shape about the middle of the grid.
    const int axisX = block ? (r.left + r.right) / 2 * 2 : 999;
    const int axisY = block ? (r.top + r.bottom) / 2 * 2 : 999;
    for (int i : idx) {
        Point& p = Points[static_cast<std::size_t>(i)];
        if (horizontal) p.x = axisX - p.x;
        else p.y = axisY - p.y;
    }
}

// For the whole shape, 90 takes the corner (0, 0) to (999, 0), and 270 takes it to (0, 999). A
// block turns about the middle of its own box: with a box of 100..300 by 100..200 the middle is
// (200, 150), and 90 takes (100, 100) to (250, 50). Degrees other than 90, 180 and 270 move
// nothing.
void ObjectEditor::RotateShapeQuarter(int degrees) {
    const std::vector<int> idx = TransformIndices();
    if (idx.empty()) return;
    SaveEditorUndo();
    const bool block = SelectedBlock >= 0 && Block(SelectedBlock).has_value();
    const Rect r = GridBounds(idx);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i : idx) {
        Point& p = Points[static_cast<std::size_t>(i)];
        const Point o = p;
        if (block) {
            if (degrees == 90) p = {cx + cy - o.y, o.x - cx + cy};
            else if (degrees == 180) p = {2 * cx - o.x, 2 * cy - o.y};
            else if (degrees == 270) p = {cx - cy + o.y, cx + cy - o.x};
        } else {
            if (degrees == 90) p = {999 - o.y, o.x};
            else if (degrees == 180) p = {999 - o.x, 999 - o.y};
            else if (degrees == 270) p = {o.y, 999 - o.x};
        }
    }
}

// Works on the whole shape even when a block is selected. The box's left and top edges move to 0
// and distances from them are scaled: for x from 200 to 700 the factor is 1.998, so 450 becomes
// 499 (499.5 truncated).
void ObjectEditor::FitShapeToGrid(ExpandMode mode) {
    if (PointCount <= 0) return;
    std::vector<int> all(static_cast<std::size_t>(PointCount));
    for (int i = 0; i < PointCount; ++i) all[static_cast<std::size_t>(i)] = i;
    const Rect r = GridBounds(all);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const float fx = w > 0 ? 999.0f / static_cast<float>(w) : 1.0f;
    const float fy = h > 0 ? 999.0f / static_cast<float>(h) : 1.0f;
    // An axis without extent cannot be stretched and stays where it is.
    const bool doX = mode != ExpandMode::Height && w > 0;
    const bool doY = mode != ExpandMode::Width && h > 0;
    auto fitted = [&](Point p) {
        if (doX) p.x = TruncToInt(fx * static_cast<float>(p.x - r.left));
        if (doY) p.y = TruncToInt(fy * static_cast<float>(p.y - r.top));
        return p;
    };
    // A trial run without writing, so that a shape which already fits gets no undo step.
    bool changes = false;
    for (int i = 0; i < PointCount && !changes; ++i)
        changes = fitted(Points[static_cast<std::size_t>(i)]) != Points[static_cast<std::size_t>(i)];
    if (!changes) return;
    SaveEditorUndo();
    for (int i = 0; i < PointCount; ++i) Points[static_cast<std::size_t>(i)] = fitted(Points[static_cast<std::size_t>(i)]);
}

// Scales distances from the middle of the box by 1.1 or 0.9: with the middle at 500, growing takes
// 705 to 725 (205 * 1.1 = 225.5, truncated). Points held at the edge of the grid lose their true
// distance, so shrinking afterwards does not restore the outline.
void ObjectEditor::ScaleByStep(ExpandMode mode, bool grow) {
    const std::vector<int> idx = TransformIndices();
    if (idx.empty()) return;
    const float f = grow ? 1.1f : 0.9f;
    const Rect r = GridBounds(idx);
    const int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    SaveEditorUndo();
    for (int i : idx) {
        Point& p = Points[static_cast<std::size_t>(i)];
        if (mode != ExpandMode::Height) p.x = Clamp999(cx + TruncToInt(static_cast<float>(p.x - cx) * f));
        if (mode != ExpandMode::Width) p.y = Clamp999(cy + TruncToInt(static_cast<float>(p.y - cy) * f));
    }
}

// Scales the whole shape about the middle of its box, whatever block is selected. Unlike
// ScaleByStep it does not hold results to 0..999: with the middle at 500, a ratio of 2 takes 900
// to 1300.
void ObjectEditor::ScaleShapeByRatio(float ratioH, float ratioV) {
    if (PointCount <= 0) return;
    std::vector<int> all(static_cast<std::size_t>(PointCount));
    for (int i = 0; i < PointCount; ++i) all[static_cast<std::size_t>(i)] = i;
    const Rect r = GridBounds(all);
    const int cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    SaveEditorUndo();
    for (int i : all) {
        Point& p = Points[static_cast<std::size_t>(i)];
        p = {cx + TruncToInt(ratioH * static_cast<float>(p.x - cx)), cy + TruncToInt(ratioV * static_cast<float>(p.y - cy))};
    }
}

// Measures and places the points in canvas pixels and converts each result back to the grid, so
// the circle is round on the canvas. The radius is the distance from the middle of the box to the
// farthest point.
void ObjectEditor::ArrangeBlockOnCircle() {
    const auto b = Block(SelectedBlock);
    if (!b) return;
    const Rect pr = GetBlockRect(SelectedBlock);
    const Point c{(pr.left + pr.right) / 2, (pr.top + pr.bottom) / 2};
    int radius = 0;
    for (int i = b->start; i < b->End(); ++i)
        radius = std::max(radius, CMathSub::Distance(c, GridToCanvas(Points[static_cast<std::size_t>(i)])));
    SaveEditorUndo();
    // The three closing points take no place on the circle. The first point goes straight above
    // the centre and the others follow at equal angles: with 4 points, at 0, 1/4, 1/2 and 3/4 of a
    // turn.
    const int n = b->count - 3;
    constexpr float kTwoPi = 6.2831855f;
    for (int j = 0; j < n; ++j) {
        const double angle = static_cast<double>(static_cast<float>(j) * kTwoPi / static_cast<float>(n));
        const Point px = CMathSub::RotatePoint(false, c.x, c.y, c.x, c.y - radius, angle);
        Points[static_cast<std::size_t>(b->start + j)] = CanvasToGrid(px);
    }
    for (int k = b->End() - 3; k < b->End(); ++k) Points[static_cast<std::size_t>(k)] = Points[static_cast<std::size_t>(b->start)];
}

// Only the size of newRect counts, not its position: its ratio to the old canvas box scales grid
// distances from the edge opposite the handle, which stays put. Handles 0 to 3 are the corners top
// left, top right, bottom right and bottom left; 4 to 7 are the top, right, bottom and left edges.
// Dragging the left edge with the right one at 600 and a ratio of 1.5 takes x 400 to 300.
void ObjectEditor::ResizeSelectedBlock(int handle, const Rect& newRect) {
    const auto b = Block(SelectedBlock);
    if (!b) return;
    const Rect old = GetBlockRect(SelectedBlock);
    const int ow = old.right - old.left, oh = old.bottom - old.top;
    SaveEditorUndo();
    // A block without width (or height) has nothing to scale along that axis.
    const bool scaleX = ow > 0, scaleY = oh > 0;
    const float sx = scaleX ? static_cast<float>(newRect.right - newRect.left) / static_cast<float>(ow) : 1.0f;
    const float sy = scaleY ? static_cast<float>(newRect.bottom - newRect.top) / static_cast<float>(oh) : 1.0f;
    std::vector<int> body;
    for (int i = b->start; i < b->End() - 3; ++i) body.push_back(i);
    const Rect g = GridBounds(body);
    const bool fromRight = handle == 0 || handle == 3 || handle == 7;   // left edge moves
    const bool fromBottom = handle == 0 || handle == 1 || handle == 4;  // top edge moves
    const bool movesX = handle != 4 && handle != 6;
    const bool movesY = handle != 5 && handle != 7;
    for (int i : body) {
        Point& p = Points[static_cast<std::size_t>(i)];
        if (movesX && scaleX)
            p.x = fromRight ? g.right - TruncToInt(sx * static_cast<float>(g.right - p.x))
                            : g.left + TruncToInt(sx * static_cast<float>(p.x - g.left));
        if (movesY && scaleY)
            p.y = fromBottom ? g.bottom - TruncToInt(sy * static_cast<float>(g.bottom - p.y))
                             : g.top + TruncToInt(sy * static_cast<float>(p.y - g.top));
    }
    // The closing points were left out of the scaling and are copied from the moved first point,
    // since a block ends only where they repeat it.
    for (int k = b->End() - 3; k < b->End(); ++k) Points[static_cast<std::size_t>(k)] = Points[static_cast<std::size_t>(b->start)];
}

// Saves no undo state itself, unlike the other operations here, so a caller that needs one must
// save it before the first turn. Each call starts from the stored whole-number points, so rounding
// adds up over many small turns.
void ObjectEditor::RotateSelectedBlock(double angle) {
    const auto b = Block(SelectedBlock);
    if (!b) return;
    const Rect pr = GetBlockRect(SelectedBlock);
    const Point centre = CanvasToGrid({(pr.left + pr.right) / 2, (pr.top + pr.bottom) / 2});
    for (int i = b->start; i < b->End(); ++i) {
        Point& p = Points[static_cast<std::size_t>(i)];
        p = CMathSub::RotatePoint(false, centre, p, angle);
    }
}

}  // namespace tessaro
