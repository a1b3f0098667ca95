#pragma once
// What the slideshow window tests do, shared by the runs without a window manager (*_wtest) and
// with one (*_dtest): the main window on a three-page document of red, green and blue pages, the
// show and the rehearsal started from the ribbon, real keys and pointer, and what the screen
// shows. Include from window tests only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <gtk/gtk.h>

#include <wx/ribbon/buttonbar.h>
#include <wx/display.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "output/ui/CMesDlg.h"
#include "output/ui/CResultDlg.h"
#include "output/ui/CShowDlg.h"
#include "output/ui/CTimeDlg.h"
#include "show/SlideTimes.h"
#include "support/MainWindowFixture.h"
#include "support/PopupMenuDriver.h"
#include "support/window/ScreenPixels.h"
#include "view/CommandIds.h"
#include "view/ViewFixtures.h"

namespace tessaro::test {

inline bool SamePixels(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

inline wxColour ScreenColour(const wxPoint& p) {
    const wxImage img = GrabScreen(wxRect(p, wxSize(1, 1)));
    return wxColour(img.GetRed(0, 0), img.GetGreen(0, 0), img.GetBlue(0, 0));
}

// Where a top-level window is on the screen as the X server has it: its client area, and the
// frame a window manager put round it (the client area itself when it has none).
struct ScreenPlace {
    wxRect client;
    wxRect frame;
};
inline ScreenPlace PlaceOnScreen(wxWindow* w) {
    ScreenPlace place;
    GdkWindow* window = gtk_widget_get_window(w->GetHandle());
    if (window == nullptr) return place;
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    place.client = wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    place.frame = wxRect(frame.x, frame.y, frame.width, frame.height);
    return place;
}

// Runs `scenario` once a top-level window of type T is on the screen, from whichever loop shows
// it (a modal window runs its own).
template <class T>
class WhenShown {
public:
    explicit WhenShown(std::function<void(T*)> scenario) : scenario_(std::move(scenario)) {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            T* w = TopLevel<T>();
            // Shown, and mapped by the X server (a window manager maps it a moment later).
            if (w == nullptr || !w->IsShown() || !gtk_widget_get_mapped(w->GetHandle()) || ran_) return;
            timer_.Stop();
            ran_ = true;
            scenario_(w);
        });
        timer_.Start(100);
    }
    bool Ran() const { return ran_; }

private:
    std::function<void(T*)> scenario_;
    wxTimer timer_;
    bool ran_ = false;
};

class ShowWindowTest : public MainWindowFixture {
protected:
    static constexpr std::int32_t kPageColours[3] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue

    void SetUp() override {
        MakeFolders("show", false);
        ASSERT_NO_FATAL_FAILURE(Start(nullptr, "", 200));
        DocumentData& doc = theApp.Document();
        doc.DocumentHeader.PageCount = 3;
        doc.DocumentHeader.SlideshowSettings.NoMagnify = 0;
        for (int page = 0; page < 3; ++page)
            AddNode(doc, page, 2, Point{500, 500}, Point{490, 490}, kPageColours[page]);
        theApp.Doc().SetModifiedFlag(false);
    }

    // The ribbon page that holds `id`, made the active one; the button bar of `id` on it.
    wxRibbonButtonBar* ShowRibbonPageOf(int id) {
        frame::CMyRibbonBar* ribbon = frame_->Ribbon();
        for (size_t page = 0; page < ribbon->GetPageCount(); ++page) {
            if (FindButtonBar(ribbon->GetPage(page), id) == nullptr) continue;
            ribbon->SetActivePage(page);
            Pump(200);
            return FindButtonBar(ribbon->GetPage(page), id);
        }
        return nullptr;
    }

    // The button of the ribbon that runs `id`, clicked with the pointer.
    void ClickRibbonButton(int id) {
        wxRibbonButtonBar* bar = ShowRibbonPageOf(id);
        ASSERT_NE(bar, nullptr) << id;
        const wxRect r = bar->GetItemRect(id);
        ClickAtScreen(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    }

    // Starts a show with the pointer: the arrow of 開始 on the ribbon, then `item` of its list
    // (本番開始, リハーサル(時間計測), ...). Returns when the show has ended.
    void StartShow(const char* item) {
        wxRibbonButtonBar* bar = ShowRibbonPageOf(kCmdShowStartMenu);
        ASSERT_NE(bar, nullptr);
        PopupMenuDriver driver(ui_, {item});
        const wxRect r = bar->GetItemRect(kCmdShowStartMenu);
        ClickAtScreen(bar->ClientToScreen(wxPoint(r.GetRight() - 4, r.GetBottom() - 4)));
        EXPECT_TRUE(PumpUntil([&] { return driver.Done(); })) << item;
        PumpUntil([&] { return !driver.AnyOpen(); }, 20);
    }

    // The colour the middle of the show's screen shows.
    static wxColour ShownColour(CShowDlg* show) {
        const wxRect r = show->Screen()->GetScreenRect();
        return ScreenColour(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    }

    // Waits until the show shows `colour` in its middle.
    static bool Shows(CShowDlg* show, const wxColour& colour) {
        return PumpUntil([&] { return !show->Engine().TransitionRunning() && ShownColour(show) == colour; }, 250);
    }

    // The show started from the ribbon, stepped on with Right and N, back with Left, on with
    // Enter, and ended with Esc: real keys, and the page shown changes each time.
    void PlayTheShowByKeys() {
        std::vector<std::string> failures;
        WhenShown<CShowDlg> scenario([&](CShowDlg* show) {
            auto step = [&](const char* what, int key, const wxColour& want) {
                if (key != 0) ui_.Char(key);
                if (!Shows(show, want)) failures.push_back(what);
            };
            step("first page", 0, *wxRED);
            step("Right", WXK_RIGHT, *wxGREEN);
            step("N", 'N', *wxBLUE);
            step("Left", WXK_LEFT, *wxGREEN);
            step("Enter", WXK_RETURN, *wxBLUE);
            ui_.Char(WXK_ESCAPE);
            if (!PumpUntil([&] { return !show->IsShown(); })) {
                failures.push_back("Esc");
                show->EndShow();
            }
        });
        StartShow("本番開始");
        EXPECT_TRUE(scenario.Ran());
        EXPECT_TRUE(failures.empty()) << "no change after: " << ::testing::PrintToString(failures);
        EXPECT_EQ(TopLevel<CShowDlg>(), nullptr);
    }

    // The rehearsal's timer window on the screen: at least 260 x 54 pixels of its own over the
    // slide, digits that change with the seconds, and a double click that pauses the clock
    // (green, the digits held) and another that resumes it; the keys stay with the show.
    void RehearseWithTheTimerWindow() {
        // The timer window over the middle of the red slide.
        AppProfile().WriteInt("CTimeDlg", "PX", 700);
        AppProfile().WriteInt("CTimeDlg", "PY", 400);
        bool checked = false;
        WhenShown<CShowDlg> scenario([&](CShowDlg* show) {
            EXPECT_EQ(show->Engine().Mode(), show::kModeRehearsal);
            ASSERT_TRUE(Shows(show, *wxRED));
            CTimeDlg* timer = show->TimerWindow();
            ASSERT_NE(timer, nullptr);
            ASSERT_TRUE(PumpUntil([&] { return timer->IsShown(); }));
            Pump(300);
            // The place is read again at every step: the window manager may still be placing the
            // window when it first shows.
            auto at = [&] { return timer->GetScreenPosition(); };
            // Each corner of a 260 x 54 window shows the timer, not the red slide under it.
            auto cornersAre = [&](const wxColour& c) {
                for (const wxPoint& p : {wxPoint(1, 1), wxPoint(258, 1), wxPoint(1, 52), wxPoint(258, 52)})
                    if (ScreenColour(at() + p) != c) return false;
                return true;
            };
            auto digits = [&] { return GrabScreen(wxRect(at() + wxPoint(2, 2), wxSize(256, 50))); };
            ASSERT_TRUE(PumpUntil([&] { return cornersAre(*wxBLACK); })) << "the timer window is not 260 x 54 on screen";
            const wxImage before = digits();
            EXPECT_TRUE(PumpUntil([&] { return !SamePixels(digits(), before); }, 400)) << "the clock's digits do not change";

            // A double click on a busy machine can arrive as two single clicks, which leave the
            // timer as it is: the user tries again.
            auto doubleClickUntil = [&](const wxColour& c) {
                for (int attempt = 0; attempt < 3; ++attempt) {
                    ui_.MouseMove(at() + wxPoint(130, 27));
                    Pump(100);
                    ui_.MouseDblClick();
                    if (PumpUntil([&] { return cornersAre(c); })) return true;
                }
                return false;
            };
            if (!doubleClickUntil(wxColour(0, 128, 0))) {
                ADD_FAILURE() << "a double click did not pause";
                show->EndShow();
                return;
            }
            Pump(300);
            const int heldAt = show->Engine().ElapsedSeconds();
            const wxImage held = digits();
            Pump(1500);
            EXPECT_EQ(show->Engine().ElapsedSeconds(), heldAt);
            EXPECT_TRUE(SamePixels(digits(), held)) << "the paused clock's digits changed";

            EXPECT_TRUE(doubleClickUntil(*wxBLACK)) << "a second double click did not resume";
            EXPECT_TRUE(PumpUntil([&] { return show->Engine().ElapsedSeconds() > heldAt; }, 400));
            // The keys still reach the show after the clicks on the timer window.
            ui_.Char(WXK_RIGHT);
            EXPECT_TRUE(Shows(show, *wxGREEN)) << "Right did not reach the show";
            checked = true;
            ui_.Char(WXK_ESCAPE);
            if (!PumpUntil([&] { return !show->IsShown(); })) show->EndShow();
        });
        StartShow("リハーサル(時間計測)");
        EXPECT_TRUE(scenario.Ran());
        EXPECT_TRUE(checked);
        EXPECT_EQ(TopLevel<CShowDlg>(), nullptr);
    }

    // The menu hidden, a right click on the slide: the hint popup's top-left corner is where the
    // pointer is, on the screen, whatever a window manager does with dialogs; it goes after two
    // seconds and the show goes on.
    void RightClickShowsTheHintAtThePointer() {
        theApp.Document().DocumentHeader.SlideshowSettings.MenuDisplay = 0;
        bool seen = false, placed = false;
        ScreenPlace hint;
        wxPoint pointer;
        std::string colours;
        WhenShown<CMesDlg> popup([&](CMesDlg* dlg) {
            seen = true;
            // A window manager may place a window a moment after it maps it.
            const wxRect want(pointer, wxSize(dlg->Popup().Rect().Width(), dlg->Popup().Rect().Height()));
            placed = PumpUntil([&] { return PlaceOnScreen(dlg).frame == want; }, 40);
            hint = PlaceOnScreen(dlg);
            // The popup's dark blue inside its right end, once painted; the red slide round it.
            const wxColour blue(0, 0, 156);
            PumpUntil([&] { return ScreenColour(pointer + wxPoint(want.width - 4, want.height / 2)) == blue; }, 40);
            auto rgb = [](const wxColour& c) {
                return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue());
            };
            const int w = want.width, h = want.height;
            for (const wxPoint& at : {wxPoint(w - 4, h / 2), wxPoint(-3, h / 2), wxPoint(w + 2, h / 2),
                                      wxPoint(w / 2, -3), wxPoint(w / 2, h + 2)})
                colours += (colours.empty() ? "" : " ") + rgb(ScreenColour(pointer + at));
        });
        bool ended = false;
        WhenShown<CShowDlg> scenario([&](CShowDlg* show) {
            ASSERT_TRUE(Shows(show, *wxRED));
            const wxRect r = show->Screen()->GetScreenRect();
            pointer = wxPoint(r.x + r.width / 3, r.y + r.height / 3);
            ui_.MouseMove(pointer);
            Pump(150);
            ui_.MouseClick(wxMOUSE_BTN_RIGHT);
            // The popup runs modally and ends by itself after two seconds.
            PumpUntil([&] { return popup.Ran() && TopLevel<CMesDlg>() == nullptr; }, 250);
            EXPECT_TRUE(Shows(show, *wxRED));
            ui_.Char(WXK_ESCAPE);
            ended = PumpUntil([&] { return !show->IsShown(); });
            if (!ended) show->EndShow();
        });
        StartShow("本番開始");
        EXPECT_TRUE(scenario.Ran());
        EXPECT_TRUE(seen) << "no hint popup";
        EXPECT_TRUE(placed) << "the popup's frame is at " << hint.frame.x << "," << hint.frame.y << " "
                            << hint.frame.width << "x" << hint.frame.height << ", the pointer at " << pointer.x << ","
                            << pointer.y;
        EXPECT_EQ(hint.client.GetPosition(), pointer);
        EXPECT_EQ(colours, "0,0,156 255,0,0 255,0,0 255,0,0 255,0,0");
        EXPECT_TRUE(ended);
    }

    // The chart a rehearsal ends with: centred on the screen's work area, with no title bar or
    // other frame of a window manager round it (the frame is the client area), its own colours
    // from its first pixel, and resized by dragging its corner.
    void TheRehearsalChartIsCentredWithoutACaption() {
        ScreenPlace chartPlace;
        wxRect desk;
        bool centred = false;
        wxColour corner;
        wxSize grown;
        WhenShown<CResultDlg> chart([&](CResultDlg* dlg) {
            const int index = wxDisplay::GetFromWindow(dlg);
            desk = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
            auto isCentred = [&] {
                chartPlace = PlaceOnScreen(dlg);
                const wxRect& f = chartPlace.frame;
                // The manager places the frame before the toolkit has its window's size (a
                // window of 2 x 1 until then): wait for both.
                return f.width > 0 && chartPlace.client.width > 100 && chartPlace.client.height > 100 &&
                       std::abs(f.x + f.width / 2 - (desk.x + desk.width / 2)) <= 1 &&
                       std::abs(f.y + f.height / 2 - (desk.y + desk.height / 2)) <= 1;
            };
            centred = PumpUntil(isCentred, 150);
            PumpUntil([&] {
                corner = ScreenColour(chartPlace.client.GetPosition() + wxPoint(1, 1));
                return corner.Red() > 200;
            }, 150);
            // Its outer pixels are its sizing border: the bottom-right corner dragged 60 x 40.
            const wxPoint grip = chartPlace.client.GetBottomRight() - wxPoint(1, 1);
            ui_.MouseMove(grip);
            Pump(100);
            ui_.MouseDown();
            Pump(100);
            for (int k = 1; k <= 4; ++k) {
                ui_.MouseMove(grip + wxPoint(15 * k, 10 * k));
                Pump(60);
            }
            ui_.MouseUp();
            const wxSize before = chartPlace.client.GetSize();
            PumpUntil([&] { return PlaceOnScreen(dlg).client.GetSize() != before; }, 40);
            Pump(200);
            grown = PlaceOnScreen(dlg).client.GetSize() - before;
            ui_.Char(WXK_ESCAPE);
            if (!PumpUntil([&] { return !dlg->IsShown(); })) dlg->EndModal(wxID_CANCEL);
        });
        WhenShown<CShowDlg> scenario([&](CShowDlg* show) {
            ASSERT_TRUE(Shows(show, *wxRED));
            for (int k = 0; k < 3; ++k) {
                ui_.Char(WXK_RIGHT);
                Pump(200);
            }
            // The chart runs modally and Esc ends it and the show.
            if (!PumpUntil([&] { return chart.Ran() && !show->IsShown(); })) show->EndShow();
        });
        StartShow("リハーサル(時間計測)");
        EXPECT_TRUE(scenario.Ran());
        ASSERT_TRUE(chart.Ran()) << "no chart after the last slide";
        EXPECT_TRUE(centred) << "frame at " << chartPlace.frame.x << "," << chartPlace.frame.y << " "
                             << chartPlace.frame.width << "x" << chartPlace.frame.height << " on a work area of "
                             << desk.width << "x" << desk.height;
        EXPECT_EQ(chartPlace.frame, chartPlace.client) << "a window manager's frame round the chart";
        // The left edge of the chart's background, not a title bar.
        EXPECT_GT(corner.Red(), 200);
        EXPECT_GT(corner.Blue(), 180);
        EXPECT_EQ(grown, wxSize(60, 40));
        // Closing keeps the size it was given.
        EXPECT_EQ(AppProfile().GetInt("ResultDlg", "SX", 0), chartPlace.client.width + 60);
        EXPECT_EQ(TopLevel<CShowDlg>(), nullptr);
    }

    // 自動切り替えの設定 clicked on the ribbon opens the chart; a bar dragged with the pointer
    // changes a time, and Esc closes the chart at once: no question, nothing stored.
    void CloseTheChartWithEscape() {
        DocumentData& doc = theApp.Document();
        for (int page = 0; page < 3; ++page) doc.DocumentHeader.SlideTimes[static_cast<std::size_t>(page)] = 300;
        const DocumentHeader before = doc.DocumentHeader;
        bool dragged = false, closedByEscape = false, centredAlone = false;
        WhenShown<CResultDlg> scenario([&](CResultDlg* chart) {
            Pump(300);
            // Centred on the work area, with no frame of a window manager round it.
            const int index = wxDisplay::GetFromWindow(chart);
            const wxRect desk = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
            centredAlone = PumpUntil([&] {
                const ScreenPlace place = PlaceOnScreen(chart);
                return place.frame == place.client &&
                       std::abs(place.frame.x + place.frame.width / 2 - (desk.x + desk.width / 2)) <= 1 &&
                       std::abs(place.frame.y + place.frame.height / 2 - (desk.y + desk.height / 2)) <= 1;
            }, 40);
            wxWindow* surface = chart->Surface();
            const wxSize size = surface->GetClientSize();
            const PaintRect border = chart->Chart().Strip(size.x, size.y).borders[0];
            const wxPoint from = surface->ClientToScreen(
                wxPoint((border.left + border.right) / 2, (border.top + border.bottom) / 2));
            ui_.MouseMove(from);
            Pump(100);
            ui_.MouseDown();
            Pump(50);
            for (int k = 1; k <= 3; ++k) {
                ui_.MouseMove(from + wxPoint(10 * k, 0));
                Pump(50);
            }
            ui_.MouseUp();
            dragged = PumpUntil([&] { return chart->Chart().TimesChanged(); });
            ui_.Char(WXK_ESCAPE);
            closedByEscape = PumpUntil([&] { return !chart->IsShown(); });
            if (!closedByEscape) chart->EndModal(wxID_CANCEL);
        });
        ClickRibbonButton(kCmdShowAutoSettings);
        EXPECT_TRUE(PumpUntil([&] { return scenario.Ran() && TopLevel<CResultDlg>() == nullptr; }));
        EXPECT_TRUE(centredAlone) << "the chart is not centred, or has a frame round it";
        EXPECT_TRUE(dragged);
        EXPECT_TRUE(closedByEscape) << "Esc did not close the chart";
        EXPECT_TRUE(sink_.empty());
        EXPECT_EQ(doc.DocumentHeader, before);
        EXPECT_FALSE(theApp.Doc().IsModified());
    }
};

}  // namespace tessaro::test
