#pragma once
// The drawing area of the shape editor: painting the working definition (tracing picture,
// grid, filled blocks, control polygons, point marks and numbers, the selected block's box,
// handles and rotation ring), the hit tests, and the mouse - selecting points and blocks,
// rubber bands, dragging points with snapping, resizing blocks by their handles, turning them
// by their ring - and the right-button menus' states.
//
// The window forwards its mouse events here in client pixels and paints Render()'s surface at
// the canvas rectangle with the drag feedback (Overlay) on top.
#include <array>
#include <optional>

#include "app/Geometry.h"
#include "editors/ObjectEditor.h"
#include "platform/ImageSurface.h"
#include "platform/Painter.h"
#include "view/Cursors.h"

namespace tessaro {

// The trimming tool's cursor; every other cursor is one of the canvas's (CanvasCursor).
inline constexpr int kEditorCursorTrim = kCanvasCursorCount;

enum class EditorDrag { None, RubberBand, PointDrag, BlockResize, BlockRotation };

enum class EditorPopup { View, Block };

// The drag feedback drawn over the canvas, in client pixels.
struct EditorFeedback {
    enum class Kind { None, DottedRect, Frame, Quad } kind = Kind::None;
    std::array<Point, 4> points{};  // DottedRect and Frame: points[0] top-left, points[1] bottom-right
    ColorRef colour = 0;
};

// Enabled and checked items of the View popup and the Block popup.
struct EditorMenuState {
    bool imageCommands = false;   // 586, 575, 577, 578, 579, 717
    bool stepScaling = true;      // 666, 708, 709, 665, 710, 711
    bool gridFront = false;       // check of 705
    bool gridPause = false;       // check of 32952
    bool inverted = false;        // check of 579
    bool reorder = false;         // 558, 560
    int fill = 0;                 // checked fill item: 0 -> 670, 1..7 -> 658..664
    bool copyBlock = false;       // the add-block menu's "save to file" needs a block
};

class EditorCanvas {
public:
    explicit EditorCanvas(ObjectEditor& editor) : ed_(editor) {}

    // ---- hit tests (client pixels) --------------------------------------------------------
    // The eight handles of the selected block's box: 0 top-left, 1 top-right, 2 bottom-right,
    // 3 bottom-left, 4 top middle, 5 right middle, 6 bottom middle, 7 left middle.
    std::optional<std::array<Point, 8>> HandlePositions() const;
    int HitTestBlockHandle(int x, int y) const;
    bool HitTestRotationRing(int x, int y) const;
    int HitTestEditorPoint(bool withCurrent, int x, int y) const;
    // With `select` the hit block's points change selection as a click on it does.
    int HitTestEditorBlock(bool select, int x, int y, bool shift = false, bool ctrl = false);

    // ---- mouse ----------------------------------------------------------------------------
    void OnLeftDown(int x, int y, bool shift, bool ctrl);
    struct MoveResult {
        int cursor = kCursorArrow;
        std::optional<Point> warpTo;  // pull the pointer here (client pixels)
        bool capture = false;
    };
    MoveResult OnMouseMove(int x, int y);
    void OnLeftUp(int x, int y);
    // Records the click point, selects the block under it, and says which popup opens.
    EditorPopup OnRightUp(int x, int y, bool shift, bool ctrl);
    EditorMenuState MenuState() const;

    EditorDrag Drag() const { return drag_; }
    const EditorFeedback& Feedback() const { return feedback_; }
    Point RightClickPoint() const { return rightClick_; }
    // The angle a rotation drag would turn by if released at (x, y).
    double RotationAngle(int x, int y) const;

    // ---- painting -------------------------------------------------------------------------
    // Paints the canvas into `surface`, made (or remade) at the canvas size.
    void Render(ImageSurface& surface);
    // The drag feedback, drawn onto the window's client area.
    void Overlay(Painter& client) const;
    // The colour of the canvas pixel under the client point (the last Render), or -1.
    std::int32_t ColourAt(const ImageSurface& rendered, Point client) const;

private:
    Point BlockCentreClient() const;
    void ApplyPointDrag(int x, int y);

    ObjectEditor& ed_;
    EditorDrag drag_ = EditorDrag::None;
    Point press_;
    int handle_ = -1;
    EditorFeedback feedback_;
    Point rightClick_;
};

}  // namespace tessaro
