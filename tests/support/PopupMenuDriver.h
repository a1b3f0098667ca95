#pragma once
// Works the pop-up menus of the window tests as a user does, under a real X server: it notes the
// menu that opens, reads its items as they are shown (text, grey or not, ticked or not, where
// they lie on the screen) and chooses items with the pointer, a submenu's item by opening the
// submenu first (the pointer on its item, then the arrow key). Include from *_wtest.cpp files
// only.
#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace tessaro::test {

// One item of an open menu as it is shown.
struct ShownMenuItem {
    std::string text;  // the label as wx holds it (mnemonics in "&" form, a key after a tab)
    bool separator = false;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
    bool submenu = false;
    wxRect screen;     // where it lies on the screen
};

class PopupMenuDriver : public wxEventFilter {
public:
    // `path`: the beginnings of the texts of the items to choose ("位置", "最前面に表示"), one
    // per menu level, each naming the first item whose text begins so; the menu is read at each
    // level; without a path (or after a path that ends on a submenu) the menus are closed with
    // Esc.
    PopupMenuDriver(wxUIActionSimulator& ui, std::vector<std::string> path) : ui_(ui), path_(std::move(path)) {
        wxEvtHandler::AddFilter(this);
        timer_.Bind(wxEVT_TIMER, &PopupMenuDriver::OnTick, this);
        timer_.Start(100);
    }
    ~PopupMenuDriver() override {
        timer_.Stop();
        wxEvtHandler::RemoveFilter(this);
    }
    PopupMenuDriver(const PopupMenuDriver&) = delete;
    PopupMenuDriver& operator=(const PopupMenuDriver&) = delete;

    // The items of the first menu that opened, as they were shown.
    const std::vector<ShownMenuItem>& FirstMenu() const {
        static const std::vector<ShownMenuItem> none;
        return menus_.empty() ? none : menus_.front();
    }
    // The items of each menu level that was read, the first menu first.
    const std::vector<std::vector<ShownMenuItem>>& Menus() const { return menus_; }
    // Every step of the path was taken, or the menus were read and closed.
    bool Done() const { return done_; }
    // Whether the menu is still open.
    bool AnyOpen() const { return top_ != nullptr && !topClosed_; }

    // The item of `items` whose text starts with `text`, or null.
    static const ShownMenuItem* Find(const std::vector<ShownMenuItem>& items, const std::string& text) {
        for (const ShownMenuItem& i : items)
            if (!i.separator && i.text.rfind(text, 0) == 0) return &i;
        return nullptr;
    }

    int FilterEvent(wxEvent& event) override {
        const wxEventType t = event.GetEventType();
        if (t != wxEVT_MENU_OPEN && t != wxEVT_MENU_CLOSE) return Event_Skip;
        wxMenu* m = static_cast<wxMenuEvent&>(event).GetMenu();
        if (t == wxEVT_MENU_OPEN && top_ == nullptr && m != nullptr) {
            top_ = current_ = m;
        } else if (t == wxEVT_MENU_CLOSE && m != nullptr && m == top_) {
            topClosed_ = true;
            if (step_ >= path_.size() || chosen_) done_ = true;
        }
        return Event_Skip;
    }

private:
    // The items of `menu` with their places, or nothing while it is not laid out on the screen.
    static bool Read(wxMenu& menu, std::vector<ShownMenuItem>& items, std::vector<wxMenuItem*>& raw) {
        for (wxMenuItem* item : menu.GetMenuItems()) {
            ShownMenuItem s;
            s.separator = item->IsSeparator();
            s.text = item->GetItemLabel().utf8_string();
            s.enabled = item->IsEnabled();
            s.checkable = item->IsCheckable();
            s.checked = item->IsCheckable() && item->IsChecked();
            s.submenu = item->IsSubMenu();
            GtkWidget* w = item->GetMenuItem();
            if (w == nullptr || !gtk_widget_get_mapped(w)) return false;
            GtkAllocation a;
            gtk_widget_get_allocation(w, &a);
            if (!s.separator && a.width <= 1) return false;
            gint x = 0, y = 0;
            gdk_window_get_origin(gtk_widget_get_window(w), &x, &y);
            s.screen = wxRect(x + a.x, y + a.y, a.width, a.height);
            items.push_back(std::move(s));
            raw.push_back(item);
        }
        return true;
    }

    void OnTick(wxTimerEvent&) {
        if (top_ == nullptr || topClosed_) return;
        // A menu still open long after it opened is closed, so the test fails rather than hangs.
        if (++ticks_ > 150) {
            ui_.Char(WXK_ESCAPE);
            return;
        }
        if (current_ == nullptr) return;
        if (!read_) {
            std::vector<ShownMenuItem> items;
            raw_.clear();
            if (!Read(*current_, items, raw_)) return;
            menus_.push_back(std::move(items));
            read_ = true;
            waited_ = 0;
            return;
        }
        if (++waited_ < 2) return;
        if (step_ >= path_.size()) {
            // Read and not to be chosen: Esc closes one level at a time.
            ui_.Char(WXK_ESCAPE);
            waited_ = 0;
            return;
        }
        const std::vector<ShownMenuItem>& items = menus_.back();
        std::size_t at = 0;
        while (at < items.size() && (items[at].separator || items[at].text.rfind(path_[step_], 0) != 0)) ++at;
        if (at == items.size() || !items[at].enabled) {
            // Not there or grey: the rest of the path is not taken and the menus are closed.
            path_.resize(step_);
            return;
        }
        const ShownMenuItem& target = items[at];
        ui_.MouseMove(target.screen.GetPosition() + wxPoint(target.screen.width / 2, target.screen.height / 2));
        wxMilliSleep(30);
        // The pointer rests on a submenu's item: the arrow key opens it (a click only marks it
        // under GTK); any other item is clicked.
        if (target.submenu)
            ui_.Char(WXK_RIGHT);
        else
            ui_.MouseClick();
        ++step_;
        waited_ = 0;
        if (target.submenu) {
            current_ = raw_[at]->GetSubMenu();
            read_ = false;
        } else {
            chosen_ = done_ = true;
            current_ = nullptr;
        }
    }

    wxUIActionSimulator& ui_;
    std::vector<std::string> path_;
    wxTimer timer_;
    wxMenu* top_ = nullptr;
    wxMenu* current_ = nullptr;
    std::vector<wxMenuItem*> raw_;
    std::vector<std::vector<ShownMenuItem>> menus_;
    std::size_t step_ = 0;
    int waited_ = 0;
    int ticks_ = 0;
    bool read_ = false;
    bool chosen_ = false;
    bool topClosed_ = false;
    bool done_ = false;
};

}  // namespace tessaro::test
