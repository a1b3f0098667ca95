/*
 * Decides from pointer events which object the comets circle and paints each frame as the canvas's
 * drag feedback. OnPointer hit-tests a move, turns the object's outline into client pixels and
 * starts the animation; Tick then steps it and hands the dots to the canvas. object_ is set only
 * after a successful start, and Stop resets it together with the animation and the feedback.
 */
#include "view/HoverAnimator.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "view/EditorCore.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

ColorRef FromRgb(std::uint32_t rgb) {
    return MakeColorRef(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                        static_cast<int>(rgb & 0xFF));
}

}  // namespace

HoverAnimator::HoverAnimator(EditorCore& core)
    : Seed([] { return static_cast<std::uint32_t>(std::time(nullptr)); }), core_(core) {}

int HoverAnimator::IntervalMs() const {
    return HoverAnimation::IntervalMs(std::clamp(core_.App().SpeedAnime, 0, 4));
}

void HoverAnimator::Stop() {
    // Presses and drags call this on each event, so with no comets running it must return before
    // it clears feedback that is not its own.
    if (!animation_.Running() && object_ < 0) return;
    animation_.Stop();
    object_ = -1;
    core_.Canvas().ClearDragFeedback();
}

void HoverAnimator::OnPointer(const PointerEvent& event) {
    if (event.action != PointerEvent::Action::Move || event.leftHeld || !core_.Interaction().InStandby() ||
        core_.App().PlayAnime <= 0) {
        Stop();
        return;
    }
    const Point z = core_.Interaction().ToZoomed(event.client);
    const ObjectHit hit = HitTestObject(MakeHitScene(core_), false, false, z);
    const int index = hit.index;
    if (!hit.Hit() || index < 0 || index >= core_.Header().ObjectCount) {
        Stop();
        return;
    }
    const ObjectRecord& r = core_.Document().ObjectArray[static_cast<std::size_t>(index)];
    const ObjectWork& w = core_.Work()[static_cast<std::size_t>(index)];
    if (w.Selected != 0 || r.Locked != 0) {
        Stop();
        return;
    }
    // Without this, every move over the same object would restart the comets with a new seed.
    if (index == object_ && animation_.Running()) return;
    Stop();

    const Point s = core_.Canvas().ScrollPosition();
    const double zoom = core_.Canvas().Zoom();
    // Starts inverted so that the first point added sets all four sides.
    Rect region{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    auto add = [&region, s](Point p) {
        region.left = std::min(region.left, p.x - s.x);
        region.top = std::min(region.top, p.y - s.y);
        region.right = std::max(region.right, p.x - s.x);
        region.bottom = std::max(region.bottom, p.y - s.y);
    };
    // x stays at the pointer; for a node y is replaced below: Centre.y 200 at zoom 1.5 with a
    // scroll of 40 gives 260.
    Point centre = event.client;
    if (r.IsArc()) {
        for (const Point& p : w.ArcEndPoints[kTargetCanvas]) add(p);
    } else {
        for (int k = 0; k < 4; ++k) add(w.BoxCorners[kTargetCanvas][static_cast<std::size_t>(k)]);
        // On the node's horizontal centre line, below or above the pointer.
        centre.y = TruncToInt(r.Centre.y * zoom) - s.y;
    }
    if (animation_.Start(region, centre, zoom, core_.App().PlayAnime, Seed ? Seed() : 0)) object_ = index;
}

void HoverAnimator::Tick() {
    if (!animation_.Running()) return;
    // The document can change between timer ticks, so the index is checked again.
    if (object_ < 0 || object_ >= core_.Header().ObjectCount || !core_.Interaction().InStandby()) {
        Stop();
        return;
    }
    const std::vector<HoverDot> dots = animation_.Step();
    const int width = animation_.PenWidth();
    // The dots are captured by value, so the callback does not depend on Tick's locals.
    core_.Canvas().SetDragFeedback(animation_.Bounds(), [dots, width](Painter& p) {
        p.SetBrush(Brush::None());
        for (const HoverDot& d : dots) {
            p.SetPen(Pen::Solid(FromRgb(d.colour), width));
            p.Ellipse(d.at.x - 1, d.at.y - 1, d.at.x + 1, d.at.y + 1);
        }
    });
}

}  // namespace tessaro
