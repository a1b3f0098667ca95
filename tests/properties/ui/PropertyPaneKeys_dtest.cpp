// The property pane's drop-down lists under a window manager: an open list has the keys, so Esc
// closes it (and does not go to the main window, which would leave the list open), and the
// main window's other keys wait until it is closed. Esc still leaves the insert mode on the
// canvas.
#include <gtest/gtest.h>

#include <wx/odcombo.h>
#include <wx/propgrid/propgrid.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "frame/ui/MainFrame.h"
#include "properties/ui/CPropertiesWnd.h"
#include "support/MainWindowFixture.h"

// After wx: Xlib defines names wx uses.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// Whether the X server shows the window of `w`.
bool Mapped(wxWindow* w) {
    GdkWindow* gdk = w ? gtk_widget_get_window(w->GetHandle()) : nullptr;
    if (gdk == nullptr) return false;
    XWindowAttributes a{};
    return XGetWindowAttributes(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), &a) && a.map_state == IsViewable;
}

class PropertyPaneKeysTest : public test::MainWindowFixture {
protected:
    // Opens the list of the row `name` with the pointer.
    wxOwnerDrawnComboBox* OpenList(CPropertiesWnd* pane, const std::string& name) {
        wxPropertyGrid* grid = pane->Grid();
        wxPGProperty* item = pane->Item(name);
        if (item == nullptr) return nullptr;
        grid->EnsureVisible(item);
        Pump(100);
        // A click on its value opens the row's editor (unless it is open already), a click on
        // the box its list.
        if (grid->GetSelection() != item || grid->GetEditorControl() == nullptr) {
            const wxRect r = grid->GetPropertyRect(item, item);
            ClickAtScreen(grid->GetPanel()->ClientToScreen(
                grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 30, r.y + r.height / 2))));
        }
        auto* combo = dynamic_cast<wxOwnerDrawnComboBox*>(grid->GetEditorControl());
        if (combo == nullptr) return nullptr;
        const wxRect box = combo->GetScreenRect();
        ClickAtScreen(wxPoint(box.x + box.width / 3, box.y + box.height / 2));
        if (!PumpUntil([combo] { return combo->IsPopupShown() && Mapped(combo->GetPopupWindow()); })) return nullptr;
        return combo;
    }
};

TEST_F(PropertyPaneKeysTest, EscClosesAnOpenColourListAndTheWindowsKeysWaitForIt) {
    ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
    MakeFolders("panekeys");
    Start(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
    auto* pane = dynamic_cast<CPropertiesWnd*>(frame_->PropertiesPane());
    ASSERT_NE(pane, nullptr);

    // The page's 背景色 list, opened with the pointer, goes at Esc; so does it after a second
    // opening (the first Esc must not have been taken by the window either).
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        wxOwnerDrawnComboBox* combo = OpenList(pane, "view.back");
        ASSERT_NE(combo, nullptr);
        wxWindow* popup = combo->GetPopupWindow();
        // F2 (the window's guide switch) waits while the list is open.
        const int guide = theApp.DspGuide;
        ui_.Char(WXK_F2);
        Pump(200);
        EXPECT_EQ(theApp.DspGuide, guide);
        EXPECT_TRUE(combo->IsPopupShown());
        ui_.Char(WXK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return !combo->IsPopupShown() && !Mapped(popup); })) << "the list stays open";
    }

    // Esc on the canvas still leaves the insert mode.
    theApp.InsertKind = 31;
    ClickAtScreen(OnCanvas(frame_->Canvas()->GetClientSize().x - 30, 30));  // a click inserts nothing
    ui_.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return theApp.InsertKind == 0; }));
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
