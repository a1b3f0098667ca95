#pragma once
// The hover comets on the canvas: while the pointer rests on an unselected, unlocked object in
// standby, HoverAnimation's comets circle it; a press, a drag, leaving the object or the window,
// a key or a change of the document stops them. The canvas window forwards its pointer events
// here before the interaction sees them and calls Tick from a timer of IntervalMs(); the comets
// are drawn as the canvas's overlay, never into the document.
#include <cstdint>
#include <functional>

#include "view/HoverAnimation.h"
#include "view/interaction/InputEvent.h"

namespace tessaro {

class EditorCore;

class HoverAnimator {
public:
    explicit HoverAnimator(EditorCore& core);

    void OnPointer(const PointerEvent& event);
    void Stop();
    bool Running() const { return animation_.Running(); }
    int Object() const { return object_; }
    // The timer interval of the speed setting.
    int IntervalMs() const;
    // One timer tick: the next frame of the comets as the overlay. Stops when the object is gone.
    void Tick();

    // The random seed of a new animation (the time by default).
    std::function<std::uint32_t()> Seed;

private:
    EditorCore& core_;
    HoverAnimation animation_;
    int object_ = -1;
};

}  // namespace tessaro
