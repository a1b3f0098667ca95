#pragma once
// The drags that start on a selected object's handles and circles:
// - ResizeState: one of the eight resize handles of a node box (or of a separated text
//   rectangle in text mode) resizes it along its own, possibly turned, axes; the release
//   scales the rest of the selection by the same ratios, as one undo step;
// - RotateState: dragging along a rotation circle (node, separated text) or a lightning or
//   omission line's angle dial turns the selection live; the drag is one undo step, recorded
//   at the first move that turns something and placed on the undo side at the release, so a
//   drag that Esc cancels leaves the document and its undo history as they were;
// - RadiusState: the knob on a circle's right sets its radius (40..140 pixels) on release.
// InstallHandleDrags plugs their presses and hover cursors into the machine, together with
// those of the balloon tails (BalloonTailState.h) and the arc handles (ArcHandleState.h).
#include <array>
#include <vector>

#include "app/Geometry.h"
#include "view/interaction/HitTests.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class EditorCore;

// Smallest side of a box while it is dragged (zoomed pixels) and smallest half size of the
// other nodes scaled with it (page units).
inline constexpr int kMinResizePixels = 10;
inline constexpr int kMinScaledHalfSize = 5;
// A handle released this near (both directions) to where it is changes nothing.
inline constexpr int kResizeDeadZone = 3;
// Dial radius range.
inline constexpr int kMinDialRadius = 40;
inline constexpr int kMaxDialRadius = 140;

// A box resized by one handle, in zoomed page coordinates.
struct ResizedBox {
    double centreX = 0, centreY = 0;
    double width = 0, height = 0;
    std::array<Point, 4> corners{};  // in the order of the box's corners
    double aspectScale = 1.0;        // picture kept: new size over the picture's size
};
// `box`: the eight handle points (corners 0-3, sides 4-7); `handle` 0..7; `pointer` where the
// handle is dragged to. `picture` (width, height > 0) keeps that aspect for a corner handle.
ResizedBox ResizeBoxByHandle(const std::array<Point, 8>& box, int handle, Point pointer, Size picture = {});

// The radius a knob released `dx` pixels right of its circle's centre sets (a pointer left of
// the centre counts as far right).
int DialRadiusForOffset(int dx);

// Turns every selected object of the current page by `delta` radians of pointer movement
// (positive: clockwise on the screen). False when nothing is focused.
bool RotateSelectionBy(EditorCore& core, double delta);

class ResizeState final : public InteractionState {
public:
    ResizeState(CanvasInteraction& machine, const PointerEvent& press, const ResizeHandleHit& hit);
    const char* Name() const override { return "resize"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    Point Constrain(Point zoomed) const;
    Size PictureFor(bool ctrl) const;
    void Finish();
    ResizeHandleHit hit_;
    Point start_;
};

class RotateState final : public InteractionState {
public:
    enum class Target { ArcDial, Node, Text };
    RotateState(CanvasInteraction& machine, const PointerEvent& press, Target target, const DialHit& hit);
    const char* Name() const override { return "rotate"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;
    void OnAbandon() override;

private:
    void Finish();
    Point centre_;
    Point last_;
    bool turned_ = false;
    bool wasModified_ = false;
    // Every record's angles at the press, to put back when the drag is cancelled.
    std::vector<std::array<double, 2>> before_;
};

class RadiusState final : public InteractionState {
public:
    RadiusState(CanvasInteraction& machine, const PointerEvent& press, const DialHit& hit);
    const char* Name() const override { return "radius"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    void Finish();
    Point centre_;
};

void InstallHandleDrags(CanvasInteraction& machine);

}  // namespace tessaro
