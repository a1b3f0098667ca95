#pragma once
// The folded ribbon panels under a window manager, worked with the pointer: opens a folded
// panel's pop-up with a click, finds its buttons on the screen by their pictures, and chooses
// one. Include from *_dtest.cpp files only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/wx.h>

#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/RibbonIcons.h"
#include "support/MainWindowFixture.h"
#include "support/window/ScreenPixels.h"

// After wx: Xlib defines names wx uses.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

namespace tessaro::test {

// The ribbon panel labelled `label` under `root`, or null.
inline wxRibbonPanel* FindRibbonPanel(wxWindow* root, const std::string& label) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* panel = dynamic_cast<wxRibbonPanel*>(child); panel && panel->GetLabel().utf8_string() == label)
            return panel;
        if (wxRibbonPanel* found = FindRibbonPanel(child, label)) return found;
    }
    return nullptr;
}

// Whether the opaque pixels of `icon` appear somewhere in `shot`.
inline bool ImageShows(const wxImage& shot, const wxImage& icon) {
    const int iw = icon.GetWidth(), ih = icon.GetHeight();
    struct Px {
        int x, y;
        unsigned char r, g, b;
    };
    std::vector<Px> opaque;
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            if (!icon.HasAlpha() || icon.GetAlpha(x, y) == 255)
                opaque.push_back({x, y, icon.GetRed(x, y), icon.GetGreen(x, y), icon.GetBlue(x, y)});
    if (opaque.size() < 8) return false;
    const auto near = [](int a, int b) { return std::abs(a - b) <= 12; };
    for (int oy = 0; oy + ih <= shot.GetHeight(); ++oy)
        for (int ox = 0; ox + iw <= shot.GetWidth(); ++ox) {
            bool all = true;
            for (const Px& p : opaque) {
                if (!near(shot.GetRed(ox + p.x, oy + p.y), p.r) || !near(shot.GetGreen(ox + p.x, oy + p.y), p.g) ||
                    !near(shot.GetBlue(ox + p.x, oy + p.y), p.b)) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
    return false;
}

// The screen rectangle of the button `id` of `bar`.
inline wxRect ButtonOnScreen(wxRibbonButtonBar* bar, int id) {
    const wxRect r = bar->GetItemRect(id);
    return wxRect(bar->ClientToScreen(r.GetTopLeft()), r.GetSize());
}

// Whether the screen shows button `id` of `bar` with its picture (small or large; of an
// enabled button: a disabled one shows it greyed).
inline bool ScreenShowsButton(wxRibbonButtonBar* bar, int id) {
    const wxImage shot = GrabScreen(ButtonOnScreen(bar, id));
    for (int size : {16, 32})
        if (ImageShows(shot, frame::RibbonIcon(id, size).ConvertToImage())) return true;
    return false;
}

// Where the X server shows the window of `w` on the screen (empty when it is not viewable):
// what the user sees, not what wx last heard from the window manager.
inline wxRect MappedRect(wxWindow* w) {
    GdkWindow* gdk = gtk_widget_get_window(w->GetHandle());
    if (gdk == nullptr) return {};
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, GDK_WINDOW_XID(gdk), &a) || a.map_state != IsViewable) return {};
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, GDK_WINDOW_XID(gdk), DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return wxRect(x, y, a.width, a.height);
}

// A window test with the main window that opens folded panels with the pointer.
class FoldedPanelFixture : public MainWindowFixture {
protected:
    // Clicks the folded panel `label` and waits for its pop-up; null when none came.
    wxWindow* OpenFolded(wxRibbonPanel* panel) {
        ClickOn(panel);
        if (!PumpUntil([&] { return panel->GetExpandedPanel() != nullptr; })) return nullptr;
        return panel->GetExpandedPanel()->GetParent();
    }

    // Checks that the pop-up lies whole on the screen and in the main window, at the size of its
    // buttons, and that the screen shows every button in `ids` with its picture (`ids` of
    // enabled buttons).
    void ExpectWholeOnScreen(wxWindow* popup, const std::vector<int>& ids) {
        const wxSize want = popup->GetSize();
        ASSERT_TRUE(PumpUntil([&] { return MappedRect(popup).GetSize() == want; }))
            << "mapped " << MappedRect(popup).width << " x " << MappedRect(popup).height << ", made " << want.x << " x "
            << want.y;
        const wxRect onScreen = MappedRect(popup);
        EXPECT_TRUE(wxDisplay(0u).GetGeometry().Contains(onScreen)) << onScreen.x << "," << onScreen.y;
        EXPECT_TRUE(frame_->GetScreenRect().Contains(onScreen)) << onScreen.x << "," << onScreen.y;
        for (int id : ids) {
            wxRibbonButtonBar* bar = FindButtonBar(popup, id);
            ASSERT_NE(bar, nullptr) << id;
            EXPECT_TRUE(onScreen.Contains(ButtonOnScreen(bar, id))) << id;
            EXPECT_TRUE(PumpUntil([&] { return ScreenShowsButton(bar, id); }, 50)) << "button " << id << " not on the screen";
        }
    }

    // Clicks button `id` of the open pop-up and waits for the pop-up to go.
    void Choose(wxRibbonPanel* panel, wxWindow* popup, int id) {
        wxRibbonButtonBar* bar = FindButtonBar(popup, id);
        ASSERT_NE(bar, nullptr) << id;
        const wxRect b = ButtonOnScreen(bar, id);
        ClickAtScreen(wxPoint(b.x + b.width / 2, b.y + b.height / 2));
        EXPECT_TRUE(PumpUntil([&] { return panel->GetExpandedPanel() == nullptr; }));
    }

    // A drag with the left button on the canvas, between two client points.
    void DragOnCanvas(const wxPoint& from, const wxPoint& to) {
        ui_.MouseMove(OnCanvas(from.x, from.y));
        Pump(100);
        ui_.MouseDown();
        Pump(80);
        for (int i = 1; i <= 6; ++i) {
            const wxPoint p = from + (to - from) * i / 6;
            ui_.MouseMove(OnCanvas(p.x, p.y));
            Pump(30);
        }
        ui_.MouseUp();
        Pump(200);
    }
};

}  // namespace tessaro::test
