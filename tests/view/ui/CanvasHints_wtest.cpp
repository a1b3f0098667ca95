// The canvas in the main window under a real X server: with the pointer resting at the page's
// right border the tooltip on the screen gives the page width and its limits and the status bar
// says how to drag the border, and a drag of the border leaves no tooltip of the old width; a
// wheel notch over the zoom console's ring with Ctrl+Shift held zooms by one hundredth the other
// way, which the zoom pane shows.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstring>
#include <set>
#include <string>

#include <wx/dcscreen.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/StatusBarText.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MainStatusBar.h"
#include "support/MainWindowFixture.h"
#include "support/WxTestApp.h"
#include "support/window/WheelNotch.h"
#include "view/EditorCore.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// The tooltip GTK shows on the screen now: its text and where it lies; empty when none shows.
struct ShownTooltip {
    std::string text;
    wxRect screen;
};

void CollectLabels(GtkWidget* w, std::string& text) {
    if (GTK_IS_LABEL(w)) text += gtk_label_get_text(GTK_LABEL(w));
    if (GTK_IS_CONTAINER(w))
        gtk_container_forall(GTK_CONTAINER(w), [](GtkWidget* c, gpointer t) { CollectLabels(c, *static_cast<std::string*>(t)); },
                             &text);
}

ShownTooltip FindShownTooltip() {
    ShownTooltip shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* l = windows; l != nullptr; l = l->next) {
        GtkWidget* w = GTK_WIDGET(l->data);
        if (std::strcmp(G_OBJECT_TYPE_NAME(w), "GtkTooltipWindow") != 0 || !gtk_widget_get_mapped(w)) continue;
        CollectLabels(w, shown.text);
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(w), &x, &y);
        shown.screen = wxRect(x, y, gtk_widget_get_allocated_width(w), gtk_widget_get_allocated_height(w));
    }
    g_list_free(windows);
    return shown;
}

// The colours of a rectangle of the screen as the X server shows it.
std::set<unsigned long> ScreenColours(const wxRect& r) {
    wxBitmap bitmap(r.width, r.height, 24);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    memory.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    std::set<unsigned long> colours;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            colours.insert((static_cast<unsigned long>(image.GetRed(x, y)) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
    return colours;
}

class CanvasHintsWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("hints");
        DocumentData data;
        test::MakeRectangles(data, {{300, 250}});
        // At half size the page's right border (1000 units) lies at x = 500 of the canvas.
        data.DocumentHeader.ZoomFactor = 0.5f;
        ASSERT_NO_FATAL_FAILURE(Start(&data, "hints.tqn", 0));
        theApp.DspGuide = 1;
        Pump(400);
    }
    // A client point of the canvas as a page point at the zoom.
    wxPoint ClientOf(int x, int y) {
        const Point s = frame_->Core().Canvas().ScrollPosition();
        const double zoom = frame_->Core().Canvas().Zoom();
        return wxPoint(static_cast<int>(x * zoom) - s.x, static_cast<int>(y * zoom) - s.y);
    }
};

TEST_F(CanvasHintsWindowTest, AtThePageBorderTheTooltipGivesTheWidthAndTheGuideSaysHowToDrag) {
    // The pointer comes from the page and rests on its right border.
    const wxPoint border = ClientOf(1000, 300);
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(border.x - 60, border.y)));
    Pump(100);
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(border));
    Pump(100);
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(border.x + 1, border.y)));
    ASSERT_TRUE(PumpUntil([] { return !FindShownTooltip().text.empty(); }, 200));
    const ShownTooltip tip = FindShownTooltip();
    EXPECT_EQ(tip.text, "Width=1000\nmin:500  max:5000");
    // Drawn on the screen: its text on its background.
    ASSERT_GT(tip.screen.width, 0);
    EXPECT_GE(ScreenColours(tip.screen).size(), 2u);
    auto* bar = frame_->MainStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Information(), "←左へドラッグするとビューの幅を狭く、→右へドラッグすると広くできます");

    // Back on the page the tooltip goes.
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(ClientOf(700, 700)));
    EXPECT_TRUE(PumpUntil([] { return FindShownTooltip().text.empty(); }, 200));
    EXPECT_TRUE(sink_.empty());
}

// The border dragged from where its tooltip shows: the tooltip with the width before the drag
// does not stay on the screen, neither after a drag that sets the width nor after one answered
// Cancel; resting at the border again shows the width as it is then.
TEST_F(CanvasHintsWindowTest, TheBorderTooltipDoesNotOutliveItsDrag) {
    const struct {
        int answer;
        int to, width;
    } drags[] = {{IDNO, 1200, 1200}, {IDCANCEL, 1400, 1200}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.answer);
        const int before = theApp.Document().DocumentHeader.PageWidth;
        const wxPoint border = ClientOf(before, 300);
        ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(border.x - 60, border.y)));
        Pump(100);
        ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(border.x + 1, border.y)));
        ASSERT_TRUE(PumpUntil([] { return !FindShownTooltip().text.empty(); }, 200));
        const std::string old = FindShownTooltip().text;
        EXPECT_EQ(old, "Width=" + std::to_string(before) + "\nmin:500  max:5000");

        sink_.Answer(d.answer);
        ui_.MouseDown();
        Pump(60);
        EXPECT_STREQ(frame_->Core().Interaction().Current().Name(), "page border");
        const wxPoint to = ClientOf(d.to, 300);
        for (int k = 1; k <= 4; ++k) {
            ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(border.x + (to.x - border.x) * k / 4, border.y)));
            Pump(60);
        }
        ui_.MouseUp();
        ASSERT_TRUE(PumpUntil([&] { return sink_.ShowedId(30007); }));
        EXPECT_EQ(theApp.Document().DocumentHeader.PageWidth, d.width);
        // The pointer rests where the drag ended, longer than a tooltip takes to show.
        for (int i = 0; i < 75; ++i) {
            Pump(20);
            ASSERT_NE(FindShownTooltip().text, old) << "the tooltip of the size before the drag is still shown";
        }
        ui_.MouseMove(frame_->Canvas()->ClientToScreen(ClientOf(700, 700)));
        ASSERT_TRUE(PumpUntil([] { return FindShownTooltip().text.empty(); }, 200));
        sink_.Clear();
    }
    // At the border again: the width it has now.
    const wxPoint border = ClientOf(1200, 300);
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(border.x - 60, border.y)));
    Pump(100);
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(border.x + 1, border.y)));
    ASSERT_TRUE(PumpUntil([] { return !FindShownTooltip().text.empty(); }, 200));
    EXPECT_EQ(FindShownTooltip().text, "Width=1200\nmin:500  max:5000");
}

TEST_F(CanvasHintsWindowTest, CtrlShiftAndTheWheelOverTheZoomRingStepOneHundredthTheOtherWay) {
    EditorCore& core = frame_->Core();
    ASSERT_TRUE(core.Canvas().ConsoleDisplayed());
    const Point c = core.Header().ZoomConsolePos;
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(c.x + 69, c.y)));
    ASSERT_TRUE(PumpUntil([&] { return core.Canvas().RingHighlighted(); }));
    auto* bar = frame_->MainStatusBar();
    ASSERT_NE(bar, nullptr);
    const float before = core.Header().ZoomFactor;
    ASSERT_NEAR(before, 0.5f, 1e-6);

    // Towards the user with Ctrl+Shift: out by one hundredth; away from the user: in again.
    ui_.KeyDown(WXK_CONTROL);
    ui_.KeyDown(WXK_SHIFT);
    Pump(60);
    EXPECT_TRUE(test::WheelNotch(true));
    EXPECT_TRUE(PumpUntil([&] { return bar->PaneText(kPaneZoom) == "49%"; }));
    EXPECT_NEAR(core.Header().ZoomFactor, before - 0.01f, 1e-4);
    EXPECT_TRUE(test::WheelNotch(false));
    EXPECT_TRUE(PumpUntil([&] { return bar->PaneText(kPaneZoom) == "50%"; }));
    ui_.KeyUp(WXK_SHIFT);
    ui_.KeyUp(WXK_CONTROL);
    Pump(60);
    EXPECT_NEAR(core.Header().ZoomFactor, before, 1e-4);
    // Without keys a notch towards the user zooms in by ten hundredths.
    ASSERT_TRUE(test::WheelNotch(true));
    EXPECT_TRUE(PumpUntil([&] { return bar->PaneText(kPaneZoom) == "60%"; }));
    EXPECT_NEAR(core.Header().ZoomFactor, before + 0.10f, 1e-4);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
