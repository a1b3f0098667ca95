#pragma once
// The frame around the in-place text editor: a dotted outline 3 pixels outside the editor with
// eight round handles, the hit test of those handles, and the rectangle a handle drag gives
// (kept on the page and at least 10 x 10 pixels). All in device pixels of the zoomed page,
// without the scroll offset.
#include <array>
#include <optional>

#include "app/Geometry.h"
#include "platform/Painter.h"

namespace tessaro {

// Handles: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right, 6 bottom,
// 7 left.
inline constexpr int kInPlaceHandleCount = 8;

// The eight handle points of a rectangle.
std::array<Point, kInPlaceHandleCount> InPlaceFrameHandlePoints(const Rect& r);

// The dotted frame and the handles around the editor's rectangle.
void DrawInPlaceEditFrame(Painter& painter, const Rect& editRect);

// The handle of the editor frame under the point (an 11 x 11 square around each handle of the
// rectangle grown by 2), or -1; always -1 when nothing is being edited.
int HitTestInPlaceEditHandle(int editedObject, const Rect& editRect, int x, int y);

// The editor's rectangle with the dragged handle's sides moved to the point, kept on the
// zoomed page and at least 10 pixels wide and high.
Rect TrackInPlaceEditResize(const Rect& editRect, int handle, int x, int y, Size zoomedPage);

// The drag of a handle of the editor's frame: the pending rectangle a release applies.
class InPlaceEditResize {
public:
    // Starts dragging when the point is on a handle; false otherwise.
    bool Begin(int editedObject, const Rect& editRect, int x, int y);
    bool Active() const { return handle_ >= 0; }
    int Handle() const { return handle_; }
    // The pending rectangle for the pointer at (x, y); nothing when no drag is active.
    std::optional<Rect> Track(int editedObject, const Rect& editRect, int x, int y, Size zoomedPage);
    // The rectangle to apply at the release (nothing when the handle was never moved), and the
    // drag ends.
    std::optional<Rect> End();
    void Cancel();

private:
    int handle_ = -1;
    std::optional<Rect> pending_;
};

// The drag feedback of the editor frame: the outline three times, from wide and light to
// narrow and darker.
void DrawInPlaceResizeFeedback(Painter& painter, const Rect& rect);

}  // namespace tessaro
