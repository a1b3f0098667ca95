#pragma once
// Drags of the page and the zoom console:
// - PageBorderState: the page's right (width) or bottom (height) border; the release asks
//   whether the objects are scaled with the page, then sets the size of every page
//   (500..5000 units; without scaling never smaller than the content);
// - ConsoleMoveState: the zoom console dragged to another place of the window;
// - ConsoleRingState: its ring turned: every move zooms by the angle turned (hundredths of a
//   radian as hundredths of zoom).
#include <string>

#include "app/Geometry.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class EditorCore;

inline constexpr int kMinPageSize = 500;
inline constexpr int kMaxPageSize = 5000;
inline constexpr int kPageBorderReach = 4;  // a press this near the border drags it

// Which border of the page a zoomed point is near enough to drag: 1 the right one (tested
// first), 2 the bottom one, 0 none.
int PageBorderAt(EditorCore& core, Point zoomed);
// The tooltip near a border: the page's width or height with its limits (the bottom border's
// where both are near), empty elsewhere.
std::string PageBorderTooltip(EditorCore& core, Point zoomed);

// The page size a border released at `zoomedPos` (zoomed page pixels across the border) sets:
// kept to 500..5000 units and, when `contentEdge` > 0, to at least that zoomed edge.
int PageSizeForBorder(int zoomedPos, double zoom, int contentEdge);
// Sets the page width (or height) to `size` and, with `scale`, scales every node's position
// and size across that axis with it (tables too); one undo step. False when nothing changed.
bool SetPageSizeByBorder(EditorCore& core, bool width, int zoomedPos, bool scale);
// Moves the zoom console by `delta` client pixels, kept inside the window (a drag of its body,
// or an arrow key while its ring is highlighted); no undo step.
void MoveZoomConsoleBy(EditorCore& core, Point delta);
// The zoom steps (hundredths) of turning the ring from `from` to `to` around `centre`.
int RingZoomSteps(Point centre, Point from, Point to);

class PageBorderState final : public InteractionState {
public:
    PageBorderState(CanvasInteraction& machine, const PointerEvent& press, bool width);
    const char* Name() const override { return "page border"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    void Finish();
    bool width_;
    Point start_;
};

class ConsoleMoveState final : public InteractionState {
public:
    ConsoleMoveState(CanvasInteraction& machine, const PointerEvent& press);
    const char* Name() const override { return "console"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    void Finish();
    Point start_;
    Point grab_;
};

class ConsoleRingState final : public InteractionState {
public:
    ConsoleRingState(CanvasInteraction& machine, const PointerEvent& press);
    const char* Name() const override { return "console ring"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    Point last_;
};

// Presses and hover of the page border; the console's presses come from standby.
void InstallPageDrags(CanvasInteraction& machine);
// True when the press on the console (not on its signs) started a drag of it.
bool ConsolePress(CanvasInteraction& machine, const PointerEvent& press);

}  // namespace tessaro
