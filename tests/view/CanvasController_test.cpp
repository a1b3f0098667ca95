/*
 * Drives CanvasController directly, without a real window, then reads back the header fields, the
 * per-object work data, the painted pixels and the calls received by a recording host. The
 * controller works on the fixture's own document, so a test can change a header field itself and
 * see how the next call or paint reacts. The page image is kept between paints, so a test that
 * alters the page's look after a paint calls InvalidateFrame first. With the default 1000 x 1000
 * page at zoom 1 the scroll area is 1050 x 1050, and many expected numbers follow from that.
 */
#include "view/CanvasController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

using test::AddNode;

// Records what the controller asks of its window.
struct RecordingHost : CanvasHost {
    // Counters, the latest reported values and the rectangles in call order. Assigning a fresh
    // RecordingHost clears them between steps.
    int invalidateAll = 0;
    std::vector<Rect> rects;
    int modified = 0;
    int statusUpdates = 0;
    // An answer given to the controller, not a record of a call.
    bool pageList = true;
    std::string zoomPane;
    ScrollSizes sizes;
    Point position;
    void InvalidateAll() override { ++invalidateAll; }
    void InvalidateRect(const Rect& r) override { rects.push_back(r); }
    // Overwrites the previous report, so a test sees the latest sizes and position.
    void ScrollStateChanged(const ScrollSizes& s, Point p) override { sizes = s, position = p; }
    void MarkModified() override { ++modified; }
    void UpdateStatusBar(bool) override { ++statusUpdates; }
    bool HasPageList() override { return pageList; }
    void SetZoomPaneText(const std::string& t) override { zoomPane = t; }
};

class CanvasControllerTest : public ::testing::Test {
protected:
    // Declaration order matters: view is built from *doc and &host, so both must be constructed
    // before it and destroyed after it.
    std::unique_ptr<DocumentData> doc = test::NewDocument();
    RecordingHost host;
    CanvasController view{*doc, &host};

    void SetUp() override {
        view.SetClientSize(800, 600);
        view.InitNewDocument();
        view.OnInitialUpdate(false);
        // Drops what the setup itself reported, so that tests count their own calls. The
        // assignment reuses the same object, so the pointer held by view stays valid.
        host = RecordingHost{};
    }
    // Paints into an image as large as the client area, so pixel coordinates are window
    // coordinates. Flush completes the drawing before the pixels are read.
    ImageSurface PaintWindow() {
        ImageSurface s = ImageSurface::Create(view.ClientSize().cx, view.ClientSize().cy, PixelFormat::Rgb24);
        Painter p(s);
        view.Paint(p);
        p.Flush();
        return s;
    }
};

TEST_F(CanvasControllerTest, ZoomCommandsClampMarkModifiedAndShowThePercentage) {
    struct Case {
        int w, h;
        int command;
        float expected;
        const char* pane;
    };
    // The longer page side may reach 5000 pixels. A side of 2000 at 400% would need 8000, so the
    // zoom stops at 5000 / 2000 = 2.5; a side of 1500 stops at 3.333, shown as 333%. Fitting takes
    // the tighter direction: 600 / 1000 = 0.6, not 800 / 1000.
    const Case cases[] = {
        {2000, 1000, kCmdZoom400, 2.5f, "250%"},
        {1000, 1500, kCmdZoom400, 5000.0f / 1500.0f, "333%"},
        {1000, 1000, kCmdZoom25, 0.25f, "25%"},
        {1000, 1000, kCmdZoomFit, 0.6f, "60%"},  // 800 x 600 client
    };
    for (const Case& c : cases) {
        doc->DocumentHeader.PageWidth = c.w;
        doc->DocumentHeader.PageHeight = c.h;
        // A fresh recorder per case makes the counts of exactly 1 below hold for this command
        // alone.
        host = RecordingHost{};
        ASSERT_TRUE(view.OnCommand(c.command));
        EXPECT_FLOAT_EQ(doc->DocumentHeader.ZoomFactor, c.expected) << c.command;
        EXPECT_EQ(host.zoomPane, c.pane);
        EXPECT_EQ(host.modified, 1);
        EXPECT_EQ(host.statusUpdates, 1);
        EXPECT_TRUE(view.EraseOnce());
        const ScrollSizes s = ComputeScrollSizes(c.w, c.h, static_cast<double>(c.expected));
        EXPECT_EQ(host.sizes.total, s.total);
    }
    EXPECT_FALSE(view.OnCommand(12345));
}

TEST_F(CanvasControllerTest, MinusSignAtTheSmallestZoomStays) {
    view.SetZoom(0.08f);
    // One step is 0.01, and 0.07 would lie below the minimum of 0.08. The pane is still given its
    // text although the zoom stays the same.
    view.ZoomBy(-1);
    EXPECT_FLOAT_EQ(doc->DocumentHeader.ZoomFactor, 0.08f);
    EXPECT_EQ(host.zoomPane, "8%");
    view.ZoomBy(+2);
    EXPECT_FLOAT_EQ(doc->DocumentHeader.ZoomFactor, 0.1f);
}

TEST_F(CanvasControllerTest, ZoomResetsTextLayoutsAndKeepsTheScrollInRange) {
    AddNode(*doc, 0, 2, {100, 100}, {10, 10}, 0xFF);
    // Marked valid by hand, so that the zeros expected below can come only from the zoom changes.
    view.Work()[0].TextLayoutValid = {3, 3};
    view.SetZoom(4.0f);
    view.ScrollTo({5000, 5000});
    // The scroll area is 1050 x 4 = 4200 each way, and the furthest position is that less the
    // client size: 3400 and 3600.
    EXPECT_EQ(view.ScrollPosition(), (Point{4200 - 800, 4200 - 600}));
    view.SetZoom(0.5f);
    EXPECT_EQ(view.Work()[0].TextLayoutValid, (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(view.ScrollPosition(), (Point{0, 0}));  // 525 x 525 fits the client
}

TEST_F(CanvasControllerTest, MovingDragFeedbackDoesNotRenderThePage) {
    PaintWindow();
    const long pages = view.Renderer().DrawPageCount();
    EXPECT_EQ(pages, 1);
    int drawn = 0;
    view.SetDragFeedback(Rect{10, 10, 50, 50}, [&](Painter& p) {
        ++drawn;
        p.FillRect(PaintRect{10, 10, 50, 50}, 0x00FF00);
    });
    ImageSurface s = PaintWindow();
    EXPECT_EQ(s.GetPixel(20, 20) & 0xFFFFFF, 0x00FF00u);
    view.SetDragFeedback(Rect{100, 100, 140, 140}, [](Painter& p) { p.FillRect(PaintRect{100, 100, 140, 140}, 0xFF); });
    s = PaintWindow();
    EXPECT_EQ(s.GetPixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);  // the old feedback is gone
    EXPECT_EQ(s.GetPixel(120, 120) & 0xFFFFFF, 0x0000FFu);
    view.ClearDragFeedback();
    PaintWindow();
    EXPECT_EQ(view.Renderer().DrawPageCount(), pages);
    // The first callback ran in one paint and was replaced before the next, so a count above 1
    // would mean that old feedback is still drawn.
    EXPECT_EQ(drawn, 1);
    // Only the old and the new feedback rectangles were invalidated, never the whole window.
    EXPECT_EQ(host.invalidateAll, 0);
    ASSERT_EQ(host.rects.size(), 4u);
    EXPECT_EQ(host.rects[0], (Rect{10, 10, 50, 50}));     // shown
    EXPECT_EQ(host.rects[1], (Rect{10, 10, 50, 50}));     // moved: the old place
    EXPECT_EQ(host.rects[2], (Rect{100, 100, 140, 140}));  // and the new one
    EXPECT_EQ(host.rects[3], (Rect{100, 100, 140, 140}));  // cleared

    // A document change renders again.
    view.InvalidateFrame();
    PaintWindow();
    EXPECT_EQ(view.Renderer().DrawPageCount(), pages + 1);
}

TEST_F(CanvasControllerTest, PaintShowsWhiteBesideTheScrolledPageAndTheConsole) {
    view.SetClientSize(1200, 900);
    doc->DocumentHeader.PageColor = 0xE0E0E0;
    view.InvalidateFrame();
    ImageSurface s = PaintWindow();
    EXPECT_EQ(s.GetPixel(500, 500) & 0xFFFFFF, 0xE0E0E0u);
    EXPECT_EQ(s.GetPixel(1100, 500) & 0xFFFFFF, 0xFFFFFFu);  // right of the page
    EXPECT_EQ(s.GetPixel(500, 1050 - 200) & 0xFFFFFF, 0xE0E0E0u);
    // The console at (79, 79): its plus sign.
    EXPECT_EQ(s.GetPixel(79, 79 - 65 + 20) & 0xFFFFFF, 0xF0F0F0u);
    EXPECT_EQ(s.GetPixel(0, 5) & 0xFFFFFF, 0x7B5A48u);  // outside the disc: the page frame
    // Inside the square around the console but about 89 pixels from its centre, so the page must
    // show through at the corner.
    EXPECT_EQ(s.GetPixel(16, 16) & 0xFFFFFF, 0xE0E0E0u);

    view.SetClientSize(600, 400);
    // 450 is the furthest position, 1050 - 600. The page edge then falls at 1000 - 450 = 550,
    // which makes column 549 the frame's last one.
    view.ScrollTo({450, 0});  // total 1050: the page's right edge at 550
    s = PaintWindow();
    EXPECT_EQ(s.GetPixel(549, 200) & 0xFFFFFF, 0x7B5A48u);
    EXPECT_EQ(s.GetPixel(560, 200) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(CanvasControllerTest, TheConsoleIsDrawnInsideTheWindowWhileTheDocumentKeepsItsPlace) {
    // A window smaller than the stored place: drawn and hit inside it, the place kept.
    doc->DocumentHeader.ZoomConsolePos = {790, 590};
    ImageSurface s = PaintWindow();
    // The centre is held 70 pixels from the right and bottom edges: 800 - 70 and 600 - 70.
    EXPECT_EQ(view.ConsoleCentre(), (Point{730, 530}));
    EXPECT_EQ(s.GetPixel(730, 530 - 65 + 20) & 0xFFFFFF, 0xF0F0F0u);  // the plus sign
    EXPECT_EQ(view.HitTestZoomConsole(true, 730, 530 - 65 + 20), kConsolePlus);
    EXPECT_EQ(doc->DocumentHeader.ZoomConsolePos, (Point{790, 590}));
    EXPECT_EQ(host.modified, 0);

    // The first paints of a new window: the start place survives them.
    doc->DocumentHeader.ZoomConsolePos = kConsoleTopLeftPos;
    // Neither size can hold the console. If painting wrote the adjusted place back to the
    // document, the start place would be lost here.
    for (const Size tiny : {Size{1, 1}, Size{100, 30}}) {
        view.SetClientSize(tiny.cx, tiny.cy);
        PaintWindow();
    }
    EXPECT_EQ(doc->DocumentHeader.ZoomConsolePos, kConsoleTopLeftPos);
    view.SetClientSize(800, 600);
    EXPECT_EQ(view.ConsoleCentre(), kConsoleTopLeftPos);

    // The console is already at that place, so the command must not mark the document as modified.
    view.OnZoomConsoleTopLeft();
    EXPECT_EQ(doc->DocumentHeader.ZoomConsolePos, kConsoleTopLeftPos);
    EXPECT_EQ(host.modified, 0);
}
TEST_F(CanvasControllerTest, ScrollingHidesTheConsoleUntilItEnds) {
    ASSERT_TRUE(view.ConsoleDisplayed());
    view.OnScroll(true, ScrollAction::LineDown);
    EXPECT_FALSE(view.ConsoleDisplayed());
    EXPECT_EQ(view.ScrollPosition().y, 10);  // a tenth of a tenth of 1050
    view.OnScroll(true, ScrollAction::PageDown);
    // A page step is a tenth of 1050, so 10 + 105 = 115.
    EXPECT_EQ(view.ScrollPosition().y, 115);
    view.OnScrollEnded();
    EXPECT_TRUE(view.ConsoleDisplayed());

    // A console that was not displayed stays hidden after scrolling.
    view.OnToggleZoomConsole();
    EXPECT_FALSE(view.ConsoleDisplayed());
    // The toggle is stored in the document, unlike the temporary hiding while scrolling.
    EXPECT_EQ(doc->DocumentHeader.ZoomConsoleShown, 0);
    view.OnScroll(false, ScrollAction::LineDown);
    view.OnScrollEnded();
    EXPECT_FALSE(view.ConsoleDisplayed());
    // ... until the pointer comes near it.
    EXPECT_EQ(view.HitTestZoomConsole(true, 300, 300), kConsoleMiss);
    EXPECT_FALSE(view.ConsoleDisplayed());
    // The hit test has a side effect: a hit on the hidden console displays it again.
    EXPECT_EQ(view.HitTestZoomConsole(true, 79, 79), kConsoleBody);
    EXPECT_TRUE(view.ConsoleDisplayed());
}

TEST_F(CanvasControllerTest, KeysAndWheelScrollAndZoom) {
    view.OnKey(CanvasKey::PageDown, false);
    EXPECT_EQ(view.ScrollPosition().y, 105);
    view.OnKey(CanvasKey::End, false);
    EXPECT_EQ(view.ScrollPosition().y, 1050 - 600);
    view.OnKey(CanvasKey::Home, true);
    EXPECT_EQ(view.ScrollPosition(), (Point{0, 0}));
    view.OnKey(CanvasKey::ZoomIn, false);
    EXPECT_FLOAT_EQ(doc->DocumentHeader.ZoomFactor, 1.1f);
    view.OnKey(CanvasKey::ZoomOut, false);
    EXPECT_FLOAT_EQ(doc->DocumentHeader.ZoomFactor, 1.0f);

    // A notch towards the user over the ring zooms in by its step; away from the user out.
    view.OnWheel(79 + 70, 79, true, 10, false);
    // The point lies 70 pixels right of the console's centre, on the ring. The step counts
    // hundredths: 10 takes 1.0 to 1.1, then -1 gives 1.09.
    EXPECT_FLOAT_EQ(doc->DocumentHeader.ZoomFactor, 1.1f);
    view.OnWheel(79 + 70, 79, false, -1, false);
    EXPECT_FLOAT_EQ(doc->DocumentHeader.ZoomFactor, 1.09f);
    // Elsewhere the wheel scrolls.
    view.OnWheel(400, 400, true, 10, false);
    EXPECT_GT(view.ScrollPosition().y, 0);
}

TEST_F(CanvasControllerTest, NewDocumentAndInitialUpdate) {
    DocumentHeader& h = doc->DocumentHeader;
    h.SlideTimes[3] = 12;
    h.SlideTransitions[3] = 4;
    h.ZoomFactor = 2.0f;
    // Resets the document in place, so the reference h stays valid. InitNewDocument follows it, as
    // the view's part of starting a new document.
    doc->ResetToNewDocument();
    view.InitNewDocument();
    // The slide times and transitions of the previous document survive a new document.
    EXPECT_EQ(h.SlideTimes[3], 12);
    EXPECT_EQ(h.SlideTransitions[3], 4);
    EXPECT_FLOAT_EQ(h.ZoomFactor, 1.0f);
    EXPECT_EQ(h.PageWidth, 1000);
    EXPECT_EQ(h.PageColor, 0xFFFFFF);
    EXPECT_EQ(h.PageFrameColor, 0x7B5A48);
    EXPECT_EQ(h.GridMode, -1);
    EXPECT_EQ(h.ZoomConsolePos, kConsoleTopLeftPos);
    EXPECT_TRUE(view.ConsoleDisplayed());
    EXPECT_EQ(host.sizes.total, (Size{1050, 1050}));

    // An opened document: idle, nothing selected, the console by its saved option, the saved
    // scroll position.
    AddNode(*doc, 0, 2, {100, 100}, {10, 10}, 0xFF);
    view.Work()[0].Selected = 1;
    view.Work()[0].TextLayoutValid = {2, 2};
    h.FocusedObject = 0;
    h.FocusedPart = 3;
    h.ZoomConsoleShown = 0;
    // Within the range for this window, at most 250 across and 450 down, so it comes back
    // unchanged.
    h.SavedScrollPos = {100, 200};
    view.EditedObject = 0;
    view.TextMode = true;
    view.OnInitialUpdate(true);
    EXPECT_EQ(h.FocusedObject, -1);
    // 99 is the part value left when no object is focused.
    EXPECT_EQ(h.FocusedPart, 99);
    EXPECT_EQ(view.Work()[0].Selected, 0);
    EXPECT_EQ(view.Work()[0].TextLayoutValid[0], 0);
    EXPECT_FALSE(view.ConsoleDisplayed());
    EXPECT_EQ(view.EditedObject, -1);
    EXPECT_FALSE(view.TextMode);
    EXPECT_EQ(view.ScrollPosition(), (Point{100, 200}));
    EXPECT_EQ(host.position, (Point{100, 200}));
}

TEST_F(CanvasControllerTest, DamagedZoomIsDrawnWithinRange) {
    // Written straight to the header, past the limits SetZoom applies. Zoom() must therefore cope
    // on reading: not-a-number reads as 1.0 and a huge value as the maximum of 4.0.
    doc->DocumentHeader.ZoomFactor = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(view.Zoom(), 1.0);
    doc->DocumentHeader.ZoomFactor = 1e30f;
    EXPECT_EQ(view.Zoom(), 4.0);
    view.InvalidateFrame();
    PaintWindow();  // paints without trouble
    // The step starts from the limited value, not the stored 1e30: 4.0 - 0.01 = 3.99, which also
    // puts a usable zoom back into the document.
    view.ZoomBy(-1);
    EXPECT_FLOAT_EQ(doc->DocumentHeader.ZoomFactor, 3.99f);
}

}  // namespace
}  // namespace tessaro
