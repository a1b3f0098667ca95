// A balloon's tail dragged by its tip in the main window under a real X server, as a user does
// it: a click selects the balloon; over its yellow tip the screen shows the handle cursor and
// the status bar drops the balloon's move hint; Esc during a drag leaves the tail as it was; a
// drag of the tip moves only the tail, Ctrl+S saves the new tip and Ctrl+Z brings the old one
// back. The other yellow handles, those of a curve's points, drag the same way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "diagram/ArcKinds.h"
#include "diagram/NodeShapeParams.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MainStatusBar.h"
#include "support/MainWindowFixture.h"
#include "support/WxTestApp.h"
#include "support/window/ScreenCursor.h"
#include "view/Cursors.h"
#include "view/EditorCore.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/GuideTexts.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// True when the cursor on the screen has the outline of the canvas cursor `cursor`: the same
// hot spot and the same covered pixels (the colours may come through the server's cursor
// format changed).
bool ScreenShowsCursor(int cursor) {
    const auto shown = test::ScreenCursor();
    const CursorImage want = MakeCursorImage(cursor);
    if (!shown || !want.image.IsValid() || shown->width != want.image.Width() || shown->height != want.image.Height())
        return false;
    if (shown->hotX != want.hotSpot.x || shown->hotY != want.hotSpot.y) return false;
    int differing = 0, covered = 0;
    for (int y = 0; y < shown->height; ++y) {
        const std::uint8_t* row = want.image.Row(y);
        for (int x = 0; x < shown->width; ++x) {
            const bool ours = row[4 * x + 3] > 0x40;
            const bool theirs = (shown->argb[static_cast<std::size_t>(y * shown->width + x)] >> 24) > 0x40;
            covered += ours ? 1 : 0;
            differing += ours != theirs ? 1 : 0;
        }
    }
    return covered > 0 && differing * 20 < covered;
}

// How many pixels of the colour (0xRRGGBB) the window shows within 2 pixels of a client point.
int PixelsAround(wxWindow* window, Point client, unsigned long colour) {
    const wxImage shown = test::GrabClientArea(window);
    int n = 0;
    for (int y = client.y - 2; y <= client.y + 2; ++y)
        for (int x = client.x - 2; x <= client.x + 2; ++x) {
            if (x < 0 || y < 0 || x >= shown.GetWidth() || y >= shown.GetHeight()) continue;
            const unsigned long c =
                (static_cast<unsigned long>(shown.GetRed(x, y)) << 16) | (shown.GetGreen(x, y) << 8) | shown.GetBlue(x, y);
            n += c == colour ? 1 : 0;
        }
    return n;
}

class BalloonTailWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("balloon");
        AppProfile().WriteInt("SYS", "MakeBackup", 0);
        DocumentData data;
        data.ResetToNewDocument();
        // A 吹き出し of 100 x 80 at (400, 150) as its ribbon button makes it (all of it within
        // the canvas's 400 pixels of height): its mouth lies on the bottom edge (y = 190), its
        // tip 100 left of the mouth and 100 below.
        ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
        r.ObjectId = 1;
        r.NodeKind = node_kind::kBalloon;
        r.KindParams = DefaultNodeShapeParams(node_kind::kBalloon, 61, 0, false);
        r.PointCount = NodePointCountOf(node_kind::kBalloon, r.KindParams);
        r.Centre = {400, 150};
        r.HalfSize = {50, 40};
        data.ObjectArray[0] = r;
        // A free curve through one point, whose yellow handle is that point, to its right.
        ObjectRecord curve = MakeDefaultObjectRecord(kObjectTypeArc);
        curve.ObjectType = kObjectTypeArc;
        curve.ObjectId = 2;
        curve.ArcKind = curve.NodeKind = arc_kind::kCurve1;
        curve.StartPoint = {600, 200};
        curve.EndPoint = {800, 200};
        curve.StartObjectId = curve.EndObjectId = -1;
        curve.StartConnection = curve.EndConnection = -2;
        SetArcKindDefaults(curve);
        data.ObjectArray[1] = curve;
        data.DocumentHeader.ObjectCount = 2;
        ASSERT_NO_FATAL_FAILURE(Start(&data, "balloon.tqn", 0));
        theApp.DspGuide = 1;
        Pump(400);
    }

    const ObjectRecord& Balloon() { return theApp.Document().ObjectArray[0]; }
    std::int32_t P(int k) { return Balloon().KindParams[static_cast<std::size_t>(k)]; }
    EditorCore& Core() { return frame_->Core(); }
    // The screen point of a zoomed page point of the canvas.
    wxPoint Screen(Point zoomed) {
        const Point s = Core().Canvas().ScrollPosition();
        return OnCanvas(zoomed.x - s.x, zoomed.y - s.y);
    }
    // The tail tip as the canvas drew it (zoomed page point).
    Point Tip() {
        Core().Canvas().EnsureHitGeometry();
        return Core().Work()[0].Outline[kTargetCanvas][21];
    }
    Point Zoomed(int x, int y) {
        const double z = Core().Canvas().Zoom();
        return {static_cast<int>(x * z), static_cast<int>(y * z)};
    }
    std::string Guide() { return frame_->MainStatusBar()->Information(); }
    void SelectBalloon() {
        ClickAtScreen(Screen(Zoomed(400, 150)));
        ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 0; }));
    }
    // Presses the tip and moves the pointer in steps to the zoomed point.
    void PressTipAndMoveTo(Point to) {
        const Point from = Tip();
        ui_.MouseMove(Screen(from));
        Pump(100);
        ui_.MouseDown();
        ASSERT_TRUE(PumpUntil([this] { return std::string(Core().Interaction().Current().Name()) == "balloon tail"; }));
        for (int k = 1; k <= 5; ++k) {
            ui_.MouseMove(Screen({from.x + (to.x - from.x) * k / 5, from.y + (to.y - from.y) * k / 5}));
            Pump(40);
        }
    }
};

TEST_F(BalloonTailWindowTest, TheTipShowsItsCursorEscKeepsTheTailAndADragSavesAndUndoes) {
    ASSERT_EQ(Tip(), Zoomed(300, 290));
    SelectBalloon();

    // Over the balloon: the move cursor and the balloon's hint; over the tip: the handle cursor
    // and no move hint.
    ui_.MouseMove(Screen(Zoomed(410, 150)));
    EXPECT_TRUE(PumpUntil([] { return ScreenShowsCursor(kCursorMove); }));
    EXPECT_TRUE(PumpUntil([this] { return Guide() == guide::kNodeEven; })) << Guide();
    ui_.MouseMove(Screen(Tip()));
    EXPECT_TRUE(PumpUntil([] { return ScreenShowsCursor(kCursorOverHandle); }));
    EXPECT_TRUE(PumpUntil([this] { return Guide().empty(); })) << Guide();

    // While the tip is dragged the grey tail runs to the pointer; Esc in the middle of the drag
    // takes it away and leaves the tail as it was, with nothing to undo.
    const Point s = Core().Canvas().ScrollPosition();
    const Point pointer{Zoomed(350, 350).x - s.x, Zoomed(350, 350).y - s.y};  // client point
    wxWindow* canvas = frame_->Canvas();
    const int before = PixelsAround(canvas, pointer, 0x808080);
    ASSERT_NO_FATAL_FAILURE(PressTipAndMoveTo(Zoomed(350, 350)));
    EXPECT_TRUE(PumpUntil([&] { return PixelsAround(canvas, pointer, 0x808080) > before; }));
    ui_.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([this] { return Core().Interaction().InStandby(); }));
    EXPECT_TRUE(PumpUntil([&] { return PixelsAround(canvas, pointer, 0x808080) == before; }));  // gone
    ui_.MouseUp();
    Pump(100);
    EXPECT_EQ(P(kParamTailAlong), -100);
    EXPECT_EQ(P(kParamTailAway), 100);
    EXPECT_FALSE(Core().CanUndo());
    EXPECT_FALSE(theApp.Doc().IsModified());

    // The drag itself: the tip lands where it was dropped, the box stays.
    SelectBalloon();
    ASSERT_NO_FATAL_FAILURE(PressTipAndMoveTo(Zoomed(350, 350)));
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([this] { return P(kParamTailAlong) != -100; }));
    // 49 left of the mouth centre (399, as the outline truncates) and 160 below the bottom edge.
    EXPECT_EQ(P(kParamTailAlong), -49);
    EXPECT_EQ(P(kParamTailAway), 160);
    EXPECT_NEAR(Tip().x, Zoomed(350, 350).x, 1);
    EXPECT_NEAR(Tip().y, Zoomed(350, 350).y, 1);
    EXPECT_EQ(Balloon().Centre, (Point{400, 150}));
    EXPECT_EQ(Balloon().HalfSize, (Point{50, 40}));

    ui_.Char('S', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return !theApp.Doc().IsModified(); }));
    DocumentData saved;
    ASSERT_TRUE(OpenDocumentFile(path_, saved).ok);
    ASSERT_EQ(saved.DocumentHeader.ObjectCount, 2);
    EXPECT_EQ(saved.ObjectArray[0].KindParams[kParamTailAlong], -49);
    EXPECT_EQ(saved.ObjectArray[0].KindParams[kParamTailAway], 160);
    EXPECT_EQ(saved.ObjectArray[0].Centre, (Point{400, 150}));
    EXPECT_EQ(saved.ObjectArray[0].HalfSize, (Point{50, 40}));

    ui_.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return P(kParamTailAlong) == -100; }));
    EXPECT_EQ(P(kParamTailAway), 100);
    EXPECT_EQ(Tip(), Zoomed(300, 290));
    EXPECT_TRUE(sink_.empty());
}

TEST_F(BalloonTailWindowTest, TheYellowHandleOfACurveMovesItsPoint) {
    // A click on the curve's line selects it and shows its handle.
    const ObjectRecord& curve = theApp.Document().ObjectArray[1];
    Core().Canvas().EnsureHitGeometry();
    const ObjectWork& line = Core().Work()[1];
    ClickAtScreen(Screen(line.Outline[kTargetCanvas][static_cast<std::size_t>(line.OutlineCount(kTargetCanvas) / 2)]));
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 1; }));
    Core().Canvas().EnsureHitGeometry();
    const Point handle = Core().Work()[1].ArcHandles[kTargetCanvas][0];
    ui_.MouseMove(Screen(handle));
    EXPECT_TRUE(PumpUntil([] { return ScreenShowsCursor(kCursorOverHandle); }));
    ui_.MouseDown();
    Pump(50);
    const Point to = Zoomed(720, 120);
    for (int k = 1; k <= 5; ++k) {
        ui_.MouseMove(Screen({handle.x + (to.x - handle.x) * k / 5, handle.y + (to.y - handle.y) * k / 5}));
        Pump(40);
    }
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([&curve] { return curve.KindParams[0] == 720; }));
    EXPECT_EQ(curve.KindParams[1], 120);
    ui_.Char('S', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return !theApp.Doc().IsModified(); }));
    DocumentData saved;
    ASSERT_TRUE(OpenDocumentFile(path_, saved).ok);
    EXPECT_EQ(saved.ObjectArray[1].KindParams[0], 720);
    EXPECT_EQ(saved.ObjectArray[1].KindParams[1], 120);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
