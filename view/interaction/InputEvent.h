#pragma once
// The canvas's mouse input without the toolkit: view/ui turns each window event into one of
// these and hands it to CanvasInteraction. Coordinates are client pixels of the canvas window.
#include "app/Geometry.h"

namespace tessaro {

enum class MouseButton { None, Left, Middle, Right };

struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

struct PointerEvent {
    enum class Action { Down, Move, Up, DoubleClick, Leave };
    Action action = Action::Move;
    MouseButton button = MouseButton::None;  // the button pressed or released (Down, Up, DoubleClick)
    Point client;
    Modifiers modifiers;
    bool leftHeld = false;  // the left button is down (moves)
};

// A key pressed while the canvas has the keyboard focus (keys that are commands - Delete,
// Ctrl+A and the like - arrive as commands through the accelerators instead).
enum class CanvasKeyCode { Other, Left, Right, Up, Down, Tab, PageUp, PageDown, Home, End, ZoomIn, ZoomOut };

struct KeyEvent {
    CanvasKeyCode key = CanvasKeyCode::Other;
    Modifiers modifiers;
};

// One notch of the mouse wheel; `down` is a notch turned towards the user.
struct WheelEvent {
    Point client;
    bool down = false;
    Modifiers modifiers;
    bool rightHeld = false;  // the right button is held
};

}  // namespace tessaro
