#pragma once
// Works the pop-up menus of the window tests as a user does, under a real X server: it notes
// every menu that opens, reads its items as they are shown (text, grey or not, ticked or not,
// where they lie on the screen) and chooses items with the pointer, a submenu's item by moving
// through its submenu first. Include from *_wtest.cpp files only.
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
    // `path`: the texts (up to the first '(' or tab, e.g. "位置" or "最前面に表示", or the whole
    // label) of the items to choose, one per menu level; empty: the menu is only read and then
    // closed with Esc.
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

    // Menus opened so far (submenus included).
    int OpenedCount() const { return opened_; }
    // The items of the first menu that opened, as they were shown.
    const std::vector<ShownMenuItem>& FirstMenu() const { return first_; }
    // The items of every menu that opened, in the order they opened.
    const std::vector<std::vector<ShownMenuItem>>& Menus() const { return menus_; }
    // Every step of the path was taken (or, without a path, the menu was read and closed).
    bool Done() const { return done_; }
    // Whether a menu of ours is open now.
    bool AnyOpen() const { return !open_.empty(); }

    // The item of `items` whose text starts with `text`, or null.
    static const ShownMenuItem* Find(const std::vector<ShownMenuItem>& items, const std::string& text) {
        for (const ShownMenuItem& i : items)
            if (!i.separator && i.text.rfind(text, 0) == 0) return &i;
        return nullptr;
    }

    int FilterEvent(wxEvent& event) override {
        const wxEventType t = event.GetEventType();
        if (t == wxEVT_MENU_OPEN) {
            if (wxMenu* m = static_cast<wxMenuEvent&>(event).GetMenu()) {
                ++opened_;
                open_.push_back(m);
                read_ = false;
            }
        } else if (t == wxEVT_MENU_CLOSE) {
            if (wxMenu* m = static_cast<wxMenuEvent&>(event).GetMenu())
                for (std::size_t i = 0; i < open_.size(); ++i)
                    if (open_[i] == m) open_.erase(open_.begin() + static_cast<long>(i));
        }
        return Event_Skip;
    }

private:
    static std::vector<ShownMenuItem> Read(wxMenu& menu) {
        std::vector<ShownMenuItem> items;
        for (wxMenuItem* item : menu.GetMenuItems()) {
            ShownMenuItem s;
            s.separator = item->IsSeparator();
            s.text = item->GetItemLabel().utf8_string();
            s.enabled = item->IsEnabled();
            s.checkable = item->IsCheckable();
            s.checked = item->IsCheckable() && item->IsChecked();
            s.submenu = item->IsSubMenu();
            if (GtkWidget* w = item->GetMenuItem(); w != nullptr && gtk_widget_get_mapped(w)) {
                GtkAllocation a;
                gtk_widget_get_allocation(w, &a);
                gint x = 0, y = 0;
                gdk_window_get_origin(gtk_widget_get_window(w), &x, &y);
                s.screen = wxRect(x + a.x, y + a.y, a.width, a.height);
            }
            items.push_back(std::move(s));
        }
        return items;
    }

    static std::string Head(const std::string& text) {
        const std::size_t cut = text.find_first_of("(\t");
        return text.substr(0, cut);
    }

    void OnTick(wxTimerEvent&) {
        ++ticks_;
        if (open_.empty()) {
            // A menu that never opens, or one left open by a bad step, fails the test rather
            // than hanging it.
            return;
        }
        wxMenu* menu = open_.back();
        if (!read_) {
            std::vector<ShownMenuItem> items = Read(*menu);
            // The items are laid out a moment after the menu maps.
            for (const ShownMenuItem& i : items)
                if (!i.separator && i.screen.width <= 1) return;
            if (menus_.empty()) first_ = items;
            menus_.push_back(std::move(items));
            read_ = true;
            waited_ = 0;
            return;
        }
        if (++waited_ < 2) return;
        if (step_ >= path_.size()) {
            ui_.Char(WXK_ESCAPE);
            if (open_.size() <= 1) done_ = true;
            return;
        }
        const std::vector<ShownMenuItem>& items = menus_.back();
        const ShownMenuItem* target = nullptr;
        for (const ShownMenuItem& i : items)
            if (!i.separator && Head(i.text) == path_[step_]) target = &i;
        // A whole label tells apart items whose texts start alike ("リハーサル(時間計測)").
        for (const ShownMenuItem& i : items)
            if (!i.separator && i.text == path_[step_]) target = &i;
        if (target == nullptr || !target->enabled) {
            // Not there or grey: leave the menus; the test sees that the step was not taken.
            step_ = path_.size();
            path_.clear();
            return;
        }
        ui_.MouseMove(target->screen.GetPosition() + wxPoint(target->screen.width / 2, target->screen.height / 2));
        wxMilliSleep(30);
        if (target->submenu) {
            // Resting over a submenu's item opens it; a click keeps it open.
            ui_.MouseClick();
        } else {
            ui_.MouseClick();
            done_ = step_ + 1 == path_.size();
        }
        ++step_;
        waited_ = 0;
    }

    wxUIActionSimulator& ui_;
    std::vector<std::string> path_;
    wxTimer timer_;
    std::vector<wxMenu*> open_;
    std::vector<ShownMenuItem> first_;
    std::vector<std::vector<ShownMenuItem>> menus_;
    std::size_t step_ = 0;
    int opened_ = 0;
    int ticks_ = 0;
    int waited_ = 0;
    bool read_ = false;
    bool done_ = false;
};

}  // namespace tessaro::test
