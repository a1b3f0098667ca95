#pragma once
// The rubber band in edit mode: a press on the empty canvas clears the selection and empties
// the property pane; the moves show the band (dotted, once it is 10 pixels wide or high); the
// release selects what lies wholly inside it - the separated text rectangles whose objects
// are not wholly inside, or else the objects and tables. A release at most 10 pixels from the
// press on both axes selects nothing.
#include "app/Geometry.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class RubberBandState final : public InteractionState {
public:
    RubberBandState(CanvasInteraction& machine, const PointerEvent& press);
    const char* Name() const override { return "rubber band"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

    static constexpr int kClickSlop = 10;

private:
    void Finish();
    Point start_;  // zoomed page pixels
};

}  // namespace tessaro
