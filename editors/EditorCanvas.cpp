/*
 * Turns mouse input on the plus-object canvas into edits of the editor and paints the canvas. A
 * press picks the kind of drag and stores its position, moves only update the feedback and the
 * cursor, and the release applies the edit. Three coordinate systems meet here: the 0..999 grid of
 * the stored points, canvas pixels counted from the canvas corner, and client pixels, which add
 * the corner of CanvasRect. Mouse positions and feedback are in client pixels. Render paints in
 * canvas pixels on a surface of its own, and Overlay draws the feedback in client pixels.
 */
#include "editors/EditorCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/MathSub.h"
#include "app/Utility.h"
#include "diagram/StyledLine.h"

namespace tessaro {
namespace {

constexpr double kTwoPi = 6.283185307179586;

PaintPoint PP(Point p) { return PaintPoint{p.x, p.y}; }

// The selection frame lies 9 pixels outside the block's box. Hit test, resize feedback and
// painting all use that distance, and OnLeftUp subtracts it again, so it has to change in all of
// them together.
Rect Inflate(Rect r, int d) { return {r.left - d, r.top - d, r.right + d, r.bottom + d}; }

// The test for -1 comes before the mask, which would otherwise turn it into white instead of grey.
ColorRef PaletteColour(std::int32_t c) { return c == -1 ? 0x808080u : static_cast<ColorRef>(c) & 0xFFFFFFu; }

}  // namespace

// ---- hit tests ----------------------------------------------------------------------------

std::optional<std::array<Point, 8>> EditorCanvas::HandlePositions() const {
    if (!ed_.Block(ed_.SelectedBlock)) return std::nullopt;
    const Rect r = Inflate(ed_.GetBlockRect(ed_.SelectedBlock), 9);
    std::array<Point, 8> h{};
    // Render makes the same call with the same inflated box, so the handles are hit where they are
    // drawn. Indices 0 to 3 are the corners clockwise from the top left, 4 to 7 the middles of the
    // top, right, bottom and left sides.
    CMathSub::RectOutlinePoints(8, h, r.left, r.top, r.right, r.bottom);
    for (Point& p : h) p = {p.x + ed_.CanvasRect.left, p.y + ed_.CanvasRect.top};
    return h;
}

int EditorCanvas::HitTestBlockHandle(int x, int y) const {
    const auto h = HandlePositions();
    if (!h) return -1;
    // Where handles of a small block lie close together, the lowest index within reach wins, so
    // corners come before side middles.
    for (int i = 0; i < 8; ++i)
        if (CMathSub::Distance((*h)[static_cast<std::size_t>(i)], Point{x, y}) < 5) return i;
    return -1;
}

Point EditorCanvas::BlockCentreClient() const {
    const Rect r = ed_.GetBlockRect(ed_.SelectedBlock);
    return {(r.left + r.right) / 2 + ed_.CanvasRect.left, (r.top + r.bottom) / 2 + ed_.CanvasRect.top};
}

bool EditorCanvas::HitTestRotationRing(int x, int y) const {
    if (!ed_.Block(ed_.SelectedBlock)) return false;
    // A band of 5 pixels to either side of the radius counts, so whole distances from 75 to 85
    // hit. The 80 must match the radius at which Render draws the dots.
    return std::abs(CMathSub::Distance(BlockCentreClient(), Point{x, y}) - 80) < 6;
}

// Returns the index of the point whose square mark contains the position, or -1. With
// `withCurrent` false the current point is left out, which lets a dragged point look for another
// one to land on.
int EditorCanvas::HitTestEditorPoint(bool withCurrent, int x, int y) const {
    const int r = ed_.PointSize;
    auto inMark = [&](int i) {
        const Point c = ed_.GridToClient(ed_.Points[static_cast<std::size_t>(i)]);
        // The mark is half open: with r = 5 and a centre at 100 it covers 95 to 104.
        return x >= c.x - r && x < c.x + r && y >= c.y - r && y < c.y + r;
    };
    // The current point is tested after this loop, so where marks overlap one of the others is
    // picked.
    for (int i = 0; i < ed_.PointCount; ++i)
        if (i != ed_.CurrentPoint && ed_.IsPointIndex(i) && inMark(i)) return i;
    if (withCurrent && ed_.CurrentPoint >= 0 && ed_.CurrentPoint < ed_.PointCount && inMark(ed_.CurrentPoint))
        return ed_.CurrentPoint;
    return -1;
}

// Returns the topmost block under the position, or -1. With `select` set it also updates the point
// selection: shift removes the block's points, ctrl adds them, and a plain click replaces the
// selection.
int EditorCanvas::HitTestEditorBlock(bool select, int x, int y, bool shift, bool ctrl) {
    const Rect& cr = ed_.CanvasRect;
    if (x < cr.left || x >= cr.right || y < cr.top || y >= cr.bottom) return -1;
    const std::vector<BlockSpan> blocks = ed_.Blocks();
    if (blocks.empty()) return -1;
    const Point g = ed_.ClientToGrid({x, y});
    // Runs backward because Render paints later blocks over earlier ones, so the last match is the
    // visible one.
    for (int b = static_cast<int>(blocks.size()) - 1; b >= 0; --b) {
        const BlockSpan& s = blocks[static_cast<std::size_t>(b)];
        const std::span<const Point> pts(ed_.Points.data() + s.start, static_cast<std::size_t>(s.count));
        // The polygon joins all the block's points, control points included, so the area tested
        // can differ from the drawn curve.
        if (!CMathSub::PointInPolygon(pts, g.x, g.y)) continue;
        if (select) {
            if (shift) {
                bool hadCurrent = false;
                for (int i = s.start; i < s.End(); ++i) {
                    ed_.Selected[static_cast<std::size_t>(i)] = 0;
                    hadCurrent = hadCurrent || i == ed_.CurrentPoint;
                }
                // The current point must not stay on a point that has just been deselected.
                if (hadCurrent) ed_.CurrentPoint = ed_.LowestSelectedIndex();
            } else {
                // The block's first point stands for the whole block: if it is already selected,
                // the selection is kept so that several blocks can be dragged together.
                if (!ctrl && !ed_.Selected[static_cast<std::size_t>(s.start)]) ed_.ClearPointSelection();
                std::fill(ed_.Selected.begin() + s.start, ed_.Selected.begin() + s.End(), 1);
                ed_.CurrentPoint = s.start;
            }
        }
        return b;
    }
    return -1;
}

// ---- mouse --------------------------------------------------------------------------------

void EditorCanvas::OnLeftDown(int x, int y, bool shift, bool ctrl) {
    // The tests below run in order of priority: handle, point, ring, block, empty canvas. Clearing
    // the feedback matters too, because OnLeftUp takes leftover Frame feedback as proof that a
    // resize has moved.
    feedback_ = {};
    press_ = {x, y};
    if (const int h = HitTestBlockHandle(x, y); h >= 0) {
        drag_ = EditorDrag::BlockResize;
        handle_ = h;
        return;
    }
    if (const int p = HitTestEditorPoint(true, x, y); p >= 0) {
        auto& flag = ed_.Selected[static_cast<std::size_t>(p)];
        if (!shift) {
            // Pressing a point that is already selected keeps the others selected, so the whole
            // group follows the drag.
            if (!ctrl && !flag) ed_.ClearPointSelection();
            ed_.Selected[static_cast<std::size_t>(p)] = 1;
            ed_.CurrentPoint = p;
            drag_ = EditorDrag::PointDrag;
        } else if (flag) {
            flag = 0;
            if (p == ed_.CurrentPoint) ed_.CurrentPoint = ed_.LowestSelectedIndex();
        }
        return;
    }
    if (HitTestRotationRing(x, y)) {
        ed_.SaveEditorUndo();
        drag_ = EditorDrag::BlockRotation;
        return;
    }
    // The hit test has already updated the point selection, so moving a block is an ordinary point
    // drag of the selected points.
    if (const int b = HitTestEditorBlock(true, x, y, shift, ctrl); b >= 0) {
        ed_.SelectedBlock = b;
        drag_ = EditorDrag::PointDrag;
        return;
    }
    // A press on nothing drops the selection whatever keys are held; the rubber band then starts
    // from none.
    ed_.ClearPointSelection();
    drag_ = EditorDrag::RubberBand;
}

// Angle in radians from the press position to the given one around the block's centre. Since y
// grows downward, positive is clockwise on screen: pressed to the right of the centre and moved to
// straight below it gives about 1.57.
double EditorCanvas::RotationAngle(int x, int y) const {
    const Point c = BlockCentreClient();
    double a = std::atan2(static_cast<double>(y - c.y), static_cast<double>(x - c.x)) -
               std::atan2(static_cast<double>(press_.y - c.y), static_cast<double>(press_.x - c.x));
    // The difference of two atan2 values may be negative: from straight below to the right is
    // -1.57, which becomes 4.71.
    if (a < 0) a += kTwoPi;
    if (a > kTwoPi) a -= kTwoPi;
    // Angles within a hair of zero or of a full turn count as no rotation.
    if (a > 6.28 || a < 0.01) a = 0;
    return a;
}

// Computes the cursor, capture and warp for a mouse move and refreshes the feedback. The editor's
// points and selection stay untouched until the release.
EditorCanvas::MoveResult EditorCanvas::OnMouseMove(int x, int y) {
    MoveResult r;
    const Rect& cr = ed_.CanvasRect;
    switch (drag_) {
        case EditorDrag::RubberBand:
            r.capture = true;
            if (std::abs(x - press_.x) >= 10 || std::abs(y - press_.y) >= 10) {
                feedback_.kind = EditorFeedback::Kind::DottedRect;
                // Sorted, so that the band may be pulled in any direction from the press.
                feedback_.points[0] = {std::min(x, press_.x), std::min(y, press_.y)};
                feedback_.points[1] = {std::max(x, press_.x), std::max(y, press_.y)};
                feedback_.colour = MakeColorRef(70, 70, 70);
            } else {
                feedback_ = {};
            }
            if (ed_.TrimMode) r.cursor = kEditorCursorTrim;
            return r;
        case EditorDrag::BlockResize: {
            r.capture = true;
            const int mx = std::clamp(x, cr.left, cr.right - 1), my = std::clamp(y, cr.top, cr.bottom - 1);
            Rect b = ed_.GetBlockRect(ed_.SelectedBlock);
            b = {b.left + cr.left, b.top + cr.top, b.right + cr.left, b.bottom + cr.top};
            const int h = handle_;
            // A corner handle moves two sides, a side handle one. The opposite side stays put and
            // limits the move: with the right side at 200 the left one stops at 180, so the box
            // keeps 20 pixels and cannot turn inside out.
            if (h == 0 || h == 3 || h == 7) b.left = std::min(mx, b.right - 20);
            if (h == 1 || h == 2 || h == 5) b.right = std::max(mx, b.left + 20);
            if (h == 0 || h == 1 || h == 4) b.top = std::min(my, b.bottom - 20);
            if (h == 2 || h == 3 || h == 6) b.bottom = std::max(my, b.top + 20);
            const Rect f = Inflate(b, 9);
            feedback_ = {EditorFeedback::Kind::Frame, {Point{f.left, f.top}, Point{f.right, f.bottom}}, MakeColorRef(100, 100, 180)};
            return r;
        }
        case EditorDrag::PointDrag: {
            r.capture = true;
            if (ed_.GridPause) {
                const Point g = ed_.ClientToGrid({x, y});
                auto nearLine = [](int v) {
                    // The second remainder handles positions left of or above the canvas, where %
                    // yields negative values: -3 becomes 97 and counts as near the line at 0.
                    const int m = ((v % 100) + 100) % 100;
                    return m <= 4 || m >= 96;
                };
                if (nearLine(g.x) && nearLine(g.y)) {
                    // Both coordinates must be near a line, so only crossings attract: (297, 404)
                    // becomes (302 / 100 * 100, 409 / 100 * 100) = (300, 400). No warp is
                    // requested once the pointer is there.
                    const Point snapped{(g.x + 5) / 100 * 100, (g.y + 5) / 100 * 100};
                    const Point c = ed_.GridToClient(snapped);
                    if (c.x != x || c.y != y) r.warpTo = c;
                }
            }
            // Starts inverted so that the first selected point sets all four sides. If it is still
            // inverted after the loop, nothing is selected and there is no box to show.
            Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            for (int i = 0; i < ed_.PointCount; ++i) {
                if (!ed_.Selected[static_cast<std::size_t>(i)] || !ed_.IsPointIndex(i)) continue;
                const Point c = ed_.GridToClient(ed_.Points[static_cast<std::size_t>(i)]);
                box = {std::min(box.left, c.x), std::min(box.top, c.y), std::max(box.right, c.x), std::max(box.bottom, c.y)};
            }
            if (box.left > box.right) {
                feedback_ = {};
                return r;
            }
            int dx = x - press_.x, dy = y - press_.y;
            // Kept inside the canvas; the right and bottom edges win.
            if (box.left + dx < cr.left) dx = cr.left - box.left;
            if (box.top + dy < cr.top) dy = cr.top - box.top;
            if (box.right + dx > cr.right - 1) dx = cr.right - 1 - box.right;
            if (box.bottom + dy > cr.bottom - 1) dy = cr.bottom - 1 - box.bottom;
            feedback_.kind = EditorFeedback::Kind::Quad;
            feedback_.points = {Point{box.left + dx, box.top + dy}, Point{box.right + dx, box.top + dy},
                                Point{box.right + dx, box.bottom + dy}, Point{box.left + dx, box.bottom + dy}};
            feedback_.colour = MakeColorRef(123, 123, 123);
            return r;
        }
        case EditorDrag::BlockRotation: {
            r.capture = true;
            const Rect b = ed_.GetBlockRect(ed_.SelectedBlock);
            const Point c = BlockCentreClient();
            const double a = RotationAngle(x, y);
            const Point corners[4] = {{b.left + ed_.CanvasRect.left, b.top + ed_.CanvasRect.top},
                                      {b.right + ed_.CanvasRect.left, b.top + ed_.CanvasRect.top},
                                      {b.right + ed_.CanvasRect.left, b.bottom + ed_.CanvasRect.top},
                                      {b.left + ed_.CanvasRect.left, b.bottom + ed_.CanvasRect.top}};
            feedback_.kind = EditorFeedback::Kind::Quad;
            // Uses the angle that the release will apply, so the outline shows the coming result.
            for (int i = 0; i < 4; ++i) feedback_.points[static_cast<std::size_t>(i)] = CMathSub::RotatePoint(false, c, corners[i], a);
            feedback_.colour = MakeColorRef(128, 128, 128);
            r.cursor = HitTestRotationRing(x, y) ? kCursorRotate : kCursorMove;
            return r;
        }
        case EditorDrag::None: break;
    }
    // Reached only without a drag, since the other cases return. Trim mode replaces the hover
    // cursors below.
    if (ed_.TrimMode) {
        r.cursor = kEditorCursorTrim;
        r.capture = true;
        return r;
    }
    if (const int h = HitTestBlockHandle(x, y); h >= 0) {
        static constexpr int kResize[8] = {kCursorSizeNWSE, kCursorSizeNESW, kCursorSizeNWSE, kCursorSizeNESW,
                                           kCursorSizeNS,   kCursorSizeWE,   kCursorSizeNS,   kCursorSizeWE};
        r.cursor = kResize[h];
    } else if (HitTestRotationRing(x, y)) {
        r.cursor = kCursorRotate;
    } else if (HitTestEditorPoint(true, x, y) >= 0) {
        r.cursor = kCursorOverHandle;
    } else if (HitTestEditorBlock(false, x, y) >= 0) {
        r.cursor = kCursorOverObject;
    }
    return r;
}

// Moves the selected points by the distance between press and release, converted from pixels to
// grid units: 10 pixels on a canvas 500 wide are 10 * 999 / 500 = 19. The current point may land
// exactly on another point instead.
void EditorCanvas::ApplyPointDrag(int x, int y) {
    if (ed_.CurrentPoint >= 0) ed_.EnablePointButtons(ed_.IsDrawingPoint(ed_.CurrentPoint));
    const Point offset{(x - press_.x) * 999 / ed_.CanvasWidth(), (y - press_.y) * 999 / ed_.CanvasHeight()};
    // A click without a move ends here, before an undo step is saved; the point buttons have been
    // updated by then.
    if (offset.x == 0 && offset.y == 0) return;
    ed_.SaveEditorUndo();
    // Taken once before the first move, so the loop judges all points by the structure they had
    // before the drag.
    const ObjectEditor::Structure s = ed_.CurrentStructure();
    const int target = HitTestEditorPoint(false, x, y);
    // Copied by value because the target may itself be selected and move during the loop.
    const Point snap = target >= 0 ? ed_.Points[static_cast<std::size_t>(target)] : Point{};
    for (int i = 0; i < ed_.PointCount; ++i) {
        if (!ed_.Selected[static_cast<std::size_t>(i)] || !s.IsPoint(i)) continue;
        const Point p = ed_.Points[static_cast<std::size_t>(i)];
        // Only the current point takes the target's position; the other selected points keep to
        // the offset. Each coordinate is clamped separately: x values of 950 and 990 moved by 30
        // become 980 and 999.
        if (i == ed_.CurrentPoint && target >= 0) ed_.MovePointTo(s, i, snap);
        else ed_.MovePointTo(s, i, {std::clamp(p.x + offset.x, 0, 999), std::clamp(p.y + offset.y, 0, 999)});
    }
}

// Ends the drag and applies it. Drag kind and feedback are copied and reset first, so no return
// below leaves a drag active.
void EditorCanvas::OnLeftUp(int x, int y) {
    const EditorDrag drag = drag_;
    drag_ = EditorDrag::None;
    const EditorFeedback feedback = feedback_;
    feedback_ = {};
    switch (drag) {
        case EditorDrag::RubberBand: {
            // A band this small in both directions is taken for a click and selects nothing.
            if (std::abs(x - press_.x) <= 10 && std::abs(y - press_.y) <= 10) return;
            const Rect band{std::min(x, press_.x), std::min(y, press_.y), std::max(x, press_.x), std::max(y, press_.y)};
            if (ed_.TrimMode) {
                ed_.CropBackground(band);
                return;
            }
            // The lowest index inside the band becomes the current point. The press has already
            // cleared the old selection, so just the points found here are selected.
            int first = -1;
            for (int i = 0; i < ed_.PointCount; ++i) {
                if (!ed_.IsPointIndex(i)) continue;
                const Point c = ed_.GridToClient(ed_.Points[static_cast<std::size_t>(i)]);
                if (c.x >= band.left && c.x < band.right && c.y >= band.top && c.y < band.bottom) {
                    ed_.Selected[static_cast<std::size_t>(i)] = 1;
                    if (first < 0) first = i;
                }
            }
            if (first >= 0) {
                ed_.CurrentPoint = first;
                ed_.EnablePointButtons(true);
            }
            return;
        }
        case EditorDrag::BlockResize: {
            if (feedback.kind != EditorFeedback::Kind::Frame) return;  // never moved
            const Rect& cr = ed_.CanvasRect;
            // Undoes the frame's 9 pixels and the canvas offset: a frame left of 141 with the
            // canvas at 32 gives 141 + 9 - 32 = 118.
            const Rect box{feedback.points[0].x + 9 - cr.left, feedback.points[0].y + 9 - cr.top,
                           feedback.points[1].x - 9 - cr.left, feedback.points[1].y - 9 - cr.top};
            ed_.ResizeSelectedBlock(handle_, box);
            return;
        }
        case EditorDrag::BlockRotation:
            ed_.RotateSelectedBlock(RotationAngle(x, y));
            return;
        case EditorDrag::PointDrag:
            ApplyPointDrag(x, y);
            return;
        case EditorDrag::None: return;
    }
}

EditorPopup EditorCanvas::OnRightUp(int x, int y, bool shift, bool ctrl) {
    rightClick_ = {x, y};
    // A right click selects the block's points as a left click does. Beside all blocks the
    // selected block stays as it was.
    const int b = HitTestEditorBlock(true, x, y, shift, ctrl);
    if (b >= 0) {
        ed_.SelectedBlock = b;
        return EditorPopup::Block;
    }
    return EditorPopup::View;
}

EditorMenuState EditorCanvas::MenuState() const {
    EditorMenuState m;
    m.imageCommands = ed_.BackgroundImage.HasPicture();
    m.stepScaling = ed_.SelectedBlock < 0;
    m.gridFront = ed_.GridFront;
    m.gridPause = ed_.GridPause;
    m.inverted = ed_.ImageInverted;
    m.reorder = ed_.CountBlocks() >= 2;
    m.fill = ed_.FillOfBlock(ed_.SelectedBlock);
    m.copyBlock = ed_.Block(ed_.SelectedBlock).has_value();
    return m;
}

// ---- painting -----------------------------------------------------------------------------

void EditorCanvas::Render(ImageSurface& surface) {
    const int w = ed_.CanvasWidth(), h = ed_.CanvasHeight();
    // The caller's surface is reused as long as its size fits and is replaced after a resize.
    if (!surface.IsValid() || surface.Width() != w || surface.Height() != h)
        surface = ImageSurface::Create(w, h, PixelFormat::Rgb24);
    if (!surface.IsValid()) return;
    surface.Fill(0xFFFFFF);
    Painter p(surface);

    // 1. The tracing picture, stretched over the canvas.
    const TracingImage& picture = ed_.BackgroundImage;
    // Preview hides the picture, except when it is inverted.
    if (picture.HasPicture() && (ed_.ImageInverted || !ed_.Preview)) {
        p.DrawImage(picture.Surface(), PaintRect{0, 0, w, h}, ImageFilter::Smooth);
        if (ed_.ImageInverted) {
            // Pending drawing must reach the pixels before they are changed directly, or the
            // picture could miss the inversion. Pixels are four bytes apart; the first three are
            // inverted and the fourth is left alone.
            p.Flush();
            for (int y = 0; y < h; ++y) {
                std::uint8_t* row = surface.Row(y);
                for (int x = 0; x < w; ++x)
                    for (int c = 0; c < 3; ++c) row[4 * x + c] = static_cast<std::uint8_t>(255 - row[4 * x + c]);
            }
            surface.MarkDirty();
        }
    }
    auto grid = [&] {
        p.SetAntialias(false);
        p.SetPen(Pen::Cosmetic(MakeColorRef(123, 123, 123), PenStyle::Dot));
        // Multiplying before dividing spreads the rounding over the grid: a width of 505 puts
        // lines at 50, 101 and 151 instead of drifting by half a pixel each time.
        for (int k = 0; k <= 10; ++k) {
            p.Line(k * w / 10, 0, k * w / 10, h);
            p.Line(0, k * h / 10, w, k * h / 10);
        }
        p.SetPen(Pen::Cosmetic(0));
        p.Line(w / 2, 0, w / 2, h);
        p.Line(0, h / 2, w, h / 2);
        p.SetAntialias(true);
    };
    // 2. The grid behind the shape.
    if (!ed_.GridFront && !ed_.Preview) grid();
    if (ed_.PointCount <= 0 || ed_.ImageOnly) {
        p.Flush();
        return;
    }

    // This may change the editor's points, so the block list has to be read after it.
    ed_.FixDegenerateBlockStarts();
    const std::vector<BlockSpan> blocks = ed_.Blocks();
    auto canvasPoints = [&](const BlockSpan& b, int count) {
        std::vector<PaintPoint> out;
        for (int i = b.start; i < b.start + count; ++i) out.push_back(PP(ed_.GridToCanvas(ed_.Points[static_cast<std::size_t>(i)])));
        return out;
    };

    // 3. The blocks, later ones over earlier ones.
    p.SetFillMode(FillMode::Alternate);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        // The last two points of a block only mark its end. Without them the chain has the 3n + 1
        // points of a poly-Bezier: a block of 9 leaves 7, or two curve segments.
        const std::vector<PaintPoint> chain = canvasPoints(blocks[b], blocks[b].count - 2);
        const int fill = ed_.FillOfBlock(static_cast<int>(b));
        // Fill numbers count from 1, so fill 1 is palette entry 0. A number outside the palette
        // leaves the block as a mere outline.
        if (fill >= 1 && fill <= kPlusObjectPaletteSize) {
            p.SetBrush(Brush::Solid(PaletteColour(ed_.Palette[static_cast<std::size_t>(fill - 1)])));
            p.FillPolyBezier(chain.data(), static_cast<int>(chain.size()));
        }
        p.SetPen(Pen::Solid(static_cast<ColorRef>(ed_.LineColor) & 0xFFFFFFu, ed_.LineWidth));
        p.PolyBezier(chain.data(), static_cast<int>(chain.size()));
    }
    if (!ed_.Preview) {
        // Control polygons.
        for (const BlockSpan& b : blocks) {
            const std::vector<PaintPoint> chain = canvasPoints(b, b.count - 2);
            std::vector<Point> poly;
            for (const PaintPoint& q : chain) poly.push_back({q.x, q.y});
            DrawStyledLine(p, static_cast<int>(poly.size()), poly, kColorRefNone, MakeColorRef(255, 0, 0), 1, 1, 0, 0, 1.0);
        }
        // Point marks: the others first, the current point and its two control points last.
        const int r = ed_.PointSize;
        auto mark = [&](int i, ColorRef colour) {
            const Point c = ed_.GridToCanvas(ed_.Points[static_cast<std::size_t>(i)]);
            p.SetBrush(Brush::Solid(colour));
            p.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
        };
        p.SetPen(Pen::Solid(MakeColorRef(123, 123, 123), 1));
        for (int i = 0; i < ed_.PointCount; ++i) {
            if (!ed_.IsPointIndex(i) || i == ed_.CurrentPoint) continue;
            // Being selected takes precedence over the kind of point: red if selected, else yellow
            // for a drawing point and white for the rest.
            const ColorRef c = ed_.Selected[static_cast<std::size_t>(i)] ? MakeColorRef(255, 0, 0)
                               : ed_.IsDrawingPoint(i)                    ? MakeColorRef(255, 242, 0)
                                                                          : MakeColorRef(255, 255, 255);
            mark(i, c);
        }
        const int cur = ed_.CurrentPoint;
        if (cur >= 0 && cur < ed_.PointCount) {
            mark(cur, MakeColorRef(0, 0, 123));
            if (ed_.IsDrawingPoint(cur)) {
                if (cur + 1 < ed_.PointCount) mark(cur + 1, MakeColorRef(0, 255, 0));
                // The curve is closed, so at a block's first point it arrives from the block's
                // last control point, not from the index before, which would belong to another
                // block or be -1.
                const int block = ed_.BlockIndexOfStart(cur);
                const int incoming = block >= 0 ? ed_.BlockLastControl(block) : cur - 1;
                if (incoming >= 0) mark(incoming, MakeColorRef(255, 192, 255));
            }
        }
        // Point numbers.
        p.SetFont(MakeFontSpec("Meiryo UI", r + 4, false, false, false, 0, false));
        p.SetTextColor(MakeColorRef(255, 0, 0));
        p.SetBackgroundMode(BackgroundMode::Transparent);
        for (int i = 0; i < ed_.PointCount; ++i) {
            if (!ed_.IsPointIndex(i)) continue;
            const Point c = ed_.GridToCanvas(ed_.Points[static_cast<std::size_t>(i)]);
            // The number is centred on the lower right corner of the mark's square, and without
            // clipping a long number may run past its 18 pixels.
            const Point m{c.x + r, c.y + r};
            p.DrawTextInRect(PaintRect{m.x - 9, m.y - 9, m.x + 9, m.y + 9}, std::to_string(i),
                             kDtCenter | kDtVCenter | kDtSingleLine | kDtNoClip);
        }
        // Block numbers.
        p.SetFont(MakeFontSpec("Meiryo UI", 28, false, false, false, 0, true));
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            // Leaves out the three closing points, which repeat the block's first point and would
            // add nothing to the box.
            for (int i = blocks[b].start; i < blocks[b].End() - 3; ++i) {
                const Point c = ed_.GridToCanvas(ed_.Points[static_cast<std::size_t>(i)]);
                box = {std::min(box.left, c.x), std::min(box.top, c.y), std::max(box.right, c.x), std::max(box.bottom, c.y)};
            }
            const int fill = ed_.FillOfBlock(static_cast<int>(b));
            ColorRef colour = MakeColorRef(128, 128, 128);
            if (fill >= 1 && fill <= kPlusObjectPaletteSize) {
                const std::int32_t pc = ed_.Palette[static_cast<std::size_t>(fill - 1)];
                // The number is a darker shade of the fill so that it stands out: (200, 100, 40)
                // becomes (136, 36, 0). Entries of -1 and 0 keep the grey, as black cannot get
                // darker.
                if (pc != -1 && pc != 0)
                    colour = MakeColorRef(std::max(ColorRefRed(static_cast<ColorRef>(pc)) - 64, 0),
                                          std::max(ColorRefGreen(static_cast<ColorRef>(pc)) - 64, 0),
                                          std::max(ColorRefBlue(static_cast<ColorRef>(pc)) - 64, 0));
            }
            p.SetTextColor(colour);
            p.DrawTextInRect(PaintRect{box.left, box.top, box.right, box.bottom}, std::to_string(b + 1),
                             kDtCenter | kDtVCenter | kDtSingleLine | kDtNoClip);
        }
        // The selected block's box with its handles, and its rotation ring.
        if (ed_.Block(ed_.SelectedBlock)) {
            const Rect br = ed_.GetBlockRect(ed_.SelectedBlock);
            const Rect f = Inflate(br, 9);
            const std::array<Point, 4> q{Point{f.left, f.top}, Point{f.right, f.top}, Point{f.right, f.bottom}, Point{f.left, f.bottom}};
            DrawStyledLine(p, 4, q, kColorRefNone, MakeColorRef(0, 0, 123), 3, 1, 0, 0, 1.0);
            std::array<Point, 8> hs{};
            CMathSub::RectOutlinePoints(8, hs, f.left, f.top, f.right, f.bottom);
            p.SetPen(Pen::Solid(MakeColorRef(0, 0, 123), 1));
            p.SetBrush(Brush::Solid(MakeColorRef(255, 247, 192)));
            for (int i = 0; i < 8; ++i) {
                const int rad = i < 4 ? 5 : 3;
                const Point c = hs[static_cast<std::size_t>(i)];
                p.Ellipse(c.x - rad, c.y - rad, c.x + rad, c.y + rad);
            }
            const Point c{(br.left + br.right) / 2, (br.top + br.bottom) / 2};
            p.SetPen(Pen::None());
            // Draws the ring as 80 dots, 4.5 degrees apart. The colour shows the direction, from
            // (3, 2, 255) at the right to (240, 160, 255) after a full turn.
            for (int j = 0; j < 80; ++j) {
                const double a = j * kTwoPi / 80;
                const int x = c.x + TruncToInt(80 * std::cos(a)), y = c.y + TruncToInt(80 * std::sin(a));
                p.SetBrush(Brush::Solid(MakeColorRef(3 * (j + 1), 2 * (j + 1), 255)));
                p.Ellipse(x - 2, y - 2, x + 3, y + 3);
            }
        }
        if (ed_.GridFront) grid();
    }
    p.Flush();
}

void EditorCanvas::Overlay(Painter& client) const {
    switch (feedback_.kind) {
        case EditorFeedback::Kind::None: return;
        case EditorFeedback::Kind::DottedRect:
        case EditorFeedback::Kind::Frame: {
            // For these two kinds the first two points are opposite corners; a Quad uses four
            // points.
            const Point a = feedback_.points[0], b = feedback_.points[1];
            client.SetAntialias(false);
            if (feedback_.kind == EditorFeedback::Kind::Frame) {
                client.FrameRect(PaintRect{a.x, a.y, b.x, b.y}, feedback_.colour);
            } else {
                client.SetPen(Pen::Cosmetic(feedback_.colour, PenStyle::Dot));
                client.SetBrush(Brush::None());
                client.Rectangle(a.x, a.y, b.x, b.y);
            }
            client.SetAntialias(true);
            return;
        }
        case EditorFeedback::Kind::Quad:
            DrawStyledLine(client, kShapeQuad, feedback_.points, kColorRefNone, feedback_.colour, 1, 1, 0, 0, 1.0);
            return;
    }
}

// Reads a colour from the surface that Render painted, whose first pixel is the canvas corner. No
// colour is returned as -1, which the mask keeps apart from real ones in 0 to 0xFFFFFF.
std::int32_t EditorCanvas::ColourAt(const ImageSurface& rendered, Point client) const {
    const ColorRef c = rendered.GetPixel(client.x - ed_.CanvasRect.left, client.y - ed_.CanvasRect.top);
    return c == kColorRefNone ? -1 : static_cast<std::int32_t>(c & 0xFFFFFFu);
}

}  // namespace tessaro
