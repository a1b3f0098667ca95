#pragma once
// The hint popup: when the menu is hidden and the presenter clicks the right button, a small
// borderless box at the mouse says how to get the menu back. It closes after two seconds, or
// at once on a left press or a right release on it.
#include <string_view>

#include "platform/ImageSurface.h"
#include "platform/Painter.h"

namespace tessaro::show {

inline constexpr std::string_view kHintText = "カーソルを右下隅に合せるとメニューが表示されます";
inline constexpr int kHintTimerId = 3;
inline constexpr int kHintTimerMs = 2000;

struct HintLook {
    ColorRef background = 0x9C0000;  // dark blue
    double opacity = 1.0;            // of the whole popup

    static HintLook Editor() { return HintLook{0x9C0000, 1.0}; }
    // The player's popup is dark blue too, and lets the slide show through.
    static HintLook Player() { return HintLook{0xA00000, 170.0 / 255.0}; }
};

class HintPopup {
public:
    // A popup whose top-left corner is at the mouse position (x, y), never moved to keep it on
    // the screen.
    HintPopup(int x, int y, HintLook look = HintLook::Editor());

    PaintRect Rect() const { return rect_; }
    const HintLook& Look() const { return look_; }
    // The popup's client area: the text centred on one line.
    ImageSurface Render() const;

    // Timer kHintTimerId, a left press, a right release: each closes it.
    void OnTimer(int id);
    void OnLeftDown() { closed_ = true; }
    void OnRightUp() { closed_ = true; }
    bool Closed() const { return closed_; }

private:
    PaintRect rect_;
    HintLook look_;
    bool closed_ = false;
};

}  // namespace tessaro::show
