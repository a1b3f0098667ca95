#pragma once
// Types keys into a popup menu of a window under a real X server. Include from *_wtest.cpp
// files only.
#include <cstddef>
#include <utility>
#include <vector>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

namespace tessaro::test {

// Types `keys` into the context menu of `canvas` once it is open: each key waits for the menu
// (or the submenu the key before opened) to be shown, so that no key goes astray on a slow
// machine. A menu still open long after its last key is closed, so the test fails, not hangs.
class MenuTyper {
public:
    MenuTyper(wxWindow* canvas, wxUIActionSimulator& ui, std::vector<int> keys)
        : canvas_(canvas), ui_(ui), keys_(std::move(keys)) {
        canvas_->Bind(wxEVT_MENU_OPEN, &MenuTyper::OnOpen, this);
        timer_.Bind(wxEVT_TIMER, &MenuTyper::OnTick, this);
        timer_.Start(150);
    }
    ~MenuTyper() {
        timer_.Stop();
        canvas_->Unbind(wxEVT_MENU_OPEN, &MenuTyper::OnOpen, this);
    }
    MenuTyper(const MenuTyper&) = delete;
    MenuTyper& operator=(const MenuTyper&) = delete;
    bool Done() const { return typed_ == keys_.size(); }

private:
    void OnOpen(wxMenuEvent& event) {
        ++opened_;
        event.Skip();
    }
    void OnTick(wxTimerEvent&) {
        ++ticks_;
        // A key is typed once as many menus opened as keys were typed (a submenu that sends no
        // notice of its own gets a second after the key that opened it).
        const bool ready = static_cast<std::size_t>(opened_) > typed_ || (typed_ > 0 && opened_ >= 1 && ticks_ - lastTick_ >= 7);
        if (typed_ < keys_.size() && ready && ticks_ - lastTick_ >= 2) {
            ui_.Char(keys_[typed_++]);
            lastTick_ = ticks_;
        } else if (ticks_ > 200) {
            ui_.Char(WXK_ESCAPE);
            ticks_ = 150;
        }
    }
    wxWindow* canvas_;
    wxUIActionSimulator& ui_;
    std::vector<int> keys_;
    wxTimer timer_;
    std::size_t typed_ = 0;
    int opened_ = 0;
    int ticks_ = 0;
    int lastTick_ = 0;
};

}  // namespace tessaro::test
