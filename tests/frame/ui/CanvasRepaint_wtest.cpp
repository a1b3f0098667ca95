// What the canvas shows: after the user scrolls it, after the page-list row under it was dragged
// low and closed, and after a display switch of the ribbon was clicked, every pixel of its
// client area on the screen is the frame the canvas composed, with no row left over from before
// and no other window lying over it.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "frame/SplitRows.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/MySplitterWnd.h"
#include "support/MainWindowFixture.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class CanvasRepaintTest : public test::MainWindowFixture {
protected:
    // The rows of the canvas that differ from its composed frame, as "y: count". The pixels
    // are read back from the window's place on the screen, so a window lying over the canvas
    // shows in them.
    std::string RowsNow() {
        CanvasController& canvas = frame_->Core().Canvas();
        const ImageSurface& composed = canvas.ComposedFrame();
        const wxImage shown = test::GrabClientArea(frame_->Canvas());
        std::string wrong;
        const int w = std::min(shown.GetWidth(), composed.Width()), h = std::min(shown.GetHeight(), composed.Height());
        for (int y = 0; y < h; ++y) {
            int count = 0;
            for (int x = 0; x < w; ++x) {
                const ColorRef c = composed.GetPixel(x, y);
                if (shown.GetRed(x, y) != ColorRefRed(c) || shown.GetGreen(x, y) != ColorRefGreen(c) ||
                    shown.GetBlue(x, y) != ColorRefBlue(c))
                    ++count;
            }
            if (count > 0) wrong += std::to_string(y) + ": " + std::to_string(count) + "  ";
        }
        return wrong;
    }
    // The same once GTK's overlay scroll bars, drawn over the client area for a moment after a
    // scroll, have faded: the pointer rests in the middle of the canvas meanwhile.
    std::string WrongRows() {
        ui_.MouseMove(OnCanvas(450, 200));
        std::string wrong;
        PumpUntil([&] { return (wrong = RowsNow()).empty(); }, 200);
        return wrong;
    }
};

TEST_F(CanvasRepaintTest, ScrolledByKeysAndTheScrollBarTheCanvasShowsTheNewFrameWhole) {
    MakeFolders("repaint");
    DocumentData data;
    // A tall page with a row of shapes every 60 units, so that every scroll shows new rows.
    std::vector<Point> centres;
    for (int y = 60; y < 2900; y += 90) centres.push_back({300, y});
    test::MakeRectangles(data, centres);
    data.DocumentHeader.PageWidth = 1200;
    data.DocumentHeader.PageHeight = 3000;
    for (int i = 0; i < static_cast<int>(centres.size()); ++i) data.ObjectArray[i].FillColor = 0x30A0F0 + i * 0x0404;
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    wxWindow* canvas = frame_->Canvas();
    // The zoom console is drawn over the frame; without it the window shows the frame alone.
    frame_->Core().Canvas().OnToggleZoomConsole();
    ASSERT_FALSE(frame_->Core().Canvas().ConsoleDisplayed());
    ClickAtScreen(OnCanvas(900, 30));  // on the page, away from the shapes: nothing selected
    Pump(200);
    EXPECT_EQ(WrongRows(), "");

    // The arrow key scrolls by a line, Page Down by a page, Ctrl+Down by one pixel.
    for (const auto& [key, modifiers] : {std::pair{WXK_DOWN, wxMOD_NONE}, std::pair{WXK_PAGEDOWN, wxMOD_NONE},
                                         std::pair{WXK_DOWN, wxMOD_CONTROL}}) {
        const int before = frame_->Core().Canvas().ScrollPosition().y;
        ui_.Char(key, modifiers);
        Pump(250);
        EXPECT_GT(frame_->Core().Canvas().ScrollPosition().y, before) << "key " << key;
        EXPECT_EQ(WrongRows(), "") << "key " << key;
    }
    // A click on the vertical scroll bar below its thumb (GTK lays it over the client area's
    // right edge and shows it when the pointer comes near).
    const wxRect client(canvas->GetScreenPosition(), canvas->GetClientSize());
    const wxPoint bar(client.GetRight() - 3, client.GetBottom() - 60);
    const int before = frame_->Core().Canvas().ScrollPosition().y;
    ui_.MouseMove(bar - wxPoint(30, 0));
    Pump(300);
    ClickAtScreen(bar);
    Pump(250);
    EXPECT_GT(frame_->Core().Canvas().ScrollPosition().y, before);
    EXPECT_EQ(WrongRows(), "") << "scroll bar click";
    EXPECT_TRUE(sink_.empty());
}

TEST_F(CanvasRepaintTest, APageListDraggedLowAndCollapsedLeavesNothingOverTheCanvas) {
    MakeFolders("repaint-row");
    DocumentData data;
    test::MakeRectangles(data, {{200, 200}, {500, 300}});
    // A page in a colour of its own that fills the canvas: whatever lies over it shows.
    data.DocumentHeader.PageWidth = 2000;
    data.DocumentHeader.PageHeight = 2000;
    data.DocumentHeader.PageColor = 0xB0D0F0;
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    frame_->Core().Canvas().OnToggleZoomConsole();
    CMySplitterWnd* splitter = frame_->Splitter();
    ASSERT_GE(splitter->Rows().pageList, kPageListMinHeight);

    // The user drags the split bar down until the page list is a thin strip, which closes (at
    // once in a document with objects, else at the next move of the pointer over the bar).
    const auto bar = [&] {
        return splitter->ClientToScreen(
            wxPoint(splitter->GetClientSize().x / 2, splitter->GetSashPosition() + splitter->GetSashSize() / 2));
    };
    const wxPoint from = bar();
    const wxPoint to = from + wxPoint(0, splitter->Rows().pageList - 8);
    ui_.MouseMove(from);
    Pump(150);
    ui_.MouseDown();
    for (int i = 1; i <= 8; ++i) {
        ui_.MouseMove(from + (to - from) * i / 8);
        Pump(40);
    }
    ui_.MouseUp();
    Pump(200);
    ui_.MouseMove(bar() + wxPoint(20, 0));
    Pump(100);
    ui_.MouseMove(bar() + wxPoint(40, 0));
    ASSERT_TRUE(PumpUntil([&] { return splitter->Rows().pageList == 0; }));
    EXPECT_EQ(WrongRows(), "");
    EXPECT_TRUE(sink_.empty());
}

// The ribbon's 回転円の表示切替え and リンクアイコンの表示切替え, clicked: the circle of the
// selected node and the link icon of the other come and go on the screen at once, without a
// scroll or a move of the pointer over the canvas.
TEST_F(CanvasRepaintTest, DisplaySwitchesClickedOnTheRibbonShowAtOnce) {
    MakeFolders("repaint-switch");
    DocumentData data;
    test::MakeRectangles(data, {{200, 200}, {500, 200}});
    data.ObjectArray[1].Link = "https://example.com/";
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    frame_->Core().Canvas().OnToggleZoomConsole();  // drawn over the frame, not in it
    theApp.Doc().SetModifiedFlag(false);
    theApp.PlayAnime = 0;
    theApp.DspRound = theApp.DspLink = 1;
    EditorCore& core = frame_->Core();
    core.Work()[0].Selected = 1;
    core.Header().FocusedObject = 0;
    core.Canvas().Redraw();
    ui_.MouseMove(OnCanvas(450, 400));  // away from both nodes, where nothing changes
    ASSERT_EQ(WrongRows(), "");

    // Pixels of the canvas that differ between two grabs, inside `area` (client pixels).
    auto changed = [](const wxImage& a, const wxImage& b, const wxRect& area) {
        int count = 0;
        for (int y = area.y; y < area.GetBottom() && y < a.GetHeight() && y < b.GetHeight(); ++y)
            for (int x = area.x; x < area.GetRight() && x < a.GetWidth() && x < b.GetWidth(); ++x)
                if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                    a.GetBlue(x, y) != b.GetBlue(x, y))
                    ++count;
        return count;
    };
    const double z = core.Canvas().Zoom();
    const Point s = core.Canvas().ScrollPosition();
    auto around = [&](Point centre, int reach) {
        const int r = static_cast<int>(reach * z);
        return wxRect(static_cast<int>(centre.x * z) - s.x - r, static_cast<int>(centre.y * z) - s.y - r, 2 * r, 2 * r);
    };
    const struct {
        int id;
        int* setting;
        wxRect area;
    } switches[] = {{kCmdDspRound, &theApp.DspRound, around({200, 200}, 120)},
                    {kCmdDspLink, &theApp.DspLink, around({500, 200}, 80)}};
    for (const auto& sw : switches) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::to_string(sw.id) + " round " + std::to_string(round));
            const int before = *sw.setting;
            const wxImage shownBefore = test::GrabClientArea(frame_->Canvas());
            wxRibbonButtonBar* bar = test::FindButtonBar(frame_->Ribbon(), sw.id);
            ASSERT_NE(bar, nullptr);
            const wxRect r = bar->GetItemRect(sw.id);
            ClickAtScreen(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
            ASSERT_NE(*sw.setting, before);
            // The pointer is over the ribbon now: nothing but the switch changed the canvas.
            std::string wrong;
            PumpUntil([&] { return (wrong = RowsNow()).empty(); }, 100);
            EXPECT_EQ(wrong, "") << "the canvas still shows the page as it was drawn before";
            EXPECT_GT(changed(shownBefore, test::GrabClientArea(frame_->Canvas()), sw.area), 20);
        }
    }
    EXPECT_FALSE(theApp.Doc().IsModified());
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
