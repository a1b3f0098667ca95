#include "view/interaction/CanvasInteraction.h"

#include "app/StatusBarText.h"
#include "view/EditorCore.h"
#include "view/Zoom.h"
#include "view/interaction/StandbyState.h"

namespace tessaro {

CanvasInteraction::CanvasInteraction(EditorCore& core) : core_(core), state_(std::make_unique<StandbyState>(*this)) {}

CanvasInteraction::~CanvasInteraction() = default;

bool CanvasInteraction::InStandby() const { return dynamic_cast<const StandbyState*>(state_.get()) != nullptr; }

Point CanvasInteraction::ToZoomed(Point client) const {
    const Point s = core_.Canvas().ScrollPosition();
    return {SatAdd(client.x, s.x), SatAdd(client.y, s.y)};
}

void CanvasInteraction::Enter(std::unique_ptr<InteractionState> next) {
    if (!next) return;
    if (depth_ > 0)
        next_ = std::move(next);
    else
        state_ = std::move(next);
}

void CanvasInteraction::ReturnToStandby() { Enter(std::make_unique<StandbyState>(*this)); }

void CanvasInteraction::Cancel() {
    ++depth_;
    state_->OnCancel();
    --depth_;
    next_.reset();
    state_ = std::make_unique<StandbyState>(*this);
}

void CanvasInteraction::HandlePointer(const PointerEvent& event) {
    if (event.action == PointerEvent::Action::Move) {
        // The page position under the pointer, while it is over the page.
        if (StatusBarPanes* panes = core_.App().StatusPanes) {
            const Point z = ToZoomed(event.client);
            const DocumentHeader& h = core_.Header();
            const double zoom = core_.Canvas().Zoom();
            const bool onPage = z.x < ZoomedLength(h.PageWidth, zoom) && z.y < ZoomedLength(h.PageHeight, zoom);
            panes->SetPaneText(kPaneCursor, onPage ? CursorPaneText(TruncToInt(z.x / zoom), TruncToInt(z.y / zoom)) : "");
        }
    }
    ++depth_;
    switch (event.action) {
        case PointerEvent::Action::Down: state_->OnButtonDown(event); break;
        case PointerEvent::Action::Move: state_->OnMove(event); break;
        case PointerEvent::Action::Up: state_->OnButtonUp(event); break;
        case PointerEvent::Action::DoubleClick: state_->OnDoubleClick(event); break;
        case PointerEvent::Action::Leave: break;
    }
    --depth_;
    if (depth_ == 0 && next_) state_ = std::move(next_);
}

}  // namespace tessaro
