// The editor's canvas: hit tests, the mouse (point drags with snapping, rubber bands, block
// clicks, handle resizing, ring rotation), the popups' states and what Render paints.
#include <gtest/gtest.h>

#include <vector>

#include "editors/EditorCanvas.h"
#include "platform/Profile.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

class EditorCanvasTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppProfile(Profile::InMemory()); }

    // Canvas of 999 x 999 pixels at client (10, 20): one pixel per grid unit.
    void Load(std::initializer_list<std::vector<Point>> blocks) {
        ed.PointCount = 0;
        for (const auto& b : blocks)
            for (const Point& p : b) ed.Points[static_cast<std::size_t>(ed.PointCount++)] = p;
        ed.Open();
        ed.GridPause = false;
        ed.CanvasRect = {10, 20, 1009, 1019};
    }
    Point Client(Point g) const { return ed.GridToClient(g); }
    void Drag(Point from, Point to, bool shift = false, bool ctrl = false) {
        canvas.OnLeftDown(from.x, from.y, shift, ctrl);
        canvas.OnMouseMove(to.x, to.y);
        canvas.OnLeftUp(to.x, to.y);
    }

    ObjectEditor ed;
    EditorCanvas canvas{ed};
    test::ScopedRecordingSink sink;
};

const std::vector<Point> kSquare{{100, 100}, {200, 100}, {300, 100}, {400, 100}, {400, 200}, {400, 300},
                                 {400, 400}, {300, 400}, {200, 400}, {100, 400}, {100, 300}, {100, 200},
                                 {100, 100}, {100, 100}, {100, 100}};
const std::vector<Point> kSmall{{600, 600}, {700, 600}, {700, 700}, {600, 600}, {600, 600}, {600, 600}};

TEST_F(EditorCanvasTest, PointHitsPreferOtherPointsOverTheCurrentOne) {
    Load({kSquare});
    ed.Points[1] = {108, 100};  // marks of +-6: point 0 covers 94..105, point 1 102..113
    ed.CurrentPoint = 0;
    const int y = Client({0, 100}).y;
    EXPECT_EQ(canvas.HitTestEditorPoint(true, Client({104, 0}).x, y), 1);
    EXPECT_EQ(canvas.HitTestEditorPoint(true, Client({97, 0}).x, y), 0);  // only the current's mark
    EXPECT_EQ(canvas.HitTestEditorPoint(false, Client({97, 0}).x, y), -1);
    EXPECT_EQ(canvas.HitTestEditorPoint(false, Client({113, 0}).x, y), 1);
    EXPECT_EQ(canvas.HitTestEditorPoint(false, Client({114, 0}).x, y), -1);  // the right edge is outside
    // Terminator points are never hit.
    ed.CurrentPoint = 3;
    EXPECT_EQ(canvas.HitTestEditorPoint(false, Client({100, 0}).x, y), 0);
    ed.Points[0] = {500, 500};
    EXPECT_EQ(canvas.HitTestEditorPoint(false, Client({100, 0}).x, y), -1);
}

TEST_F(EditorCanvasTest, DraggingTheStartCarriesTheTerminatorAndSnapsOntoPoints) {
    Load({kSquare});
    Drag(Client({100, 100}), Client({150, 130}));
    EXPECT_EQ(ed.Points[0], (Point{150, 130}));
    EXPECT_EQ(ed.Points[12], (Point{150, 130}));
    EXPECT_EQ(ed.Points[14], (Point{150, 130}));
    EXPECT_EQ(ed.CountBlocks(), 1);
    EXPECT_EQ(ed.UndoCount(), 1);

    // Dropped on another point's mark: exactly that point's coordinates.
    Drag(Client({150, 130}), Client({402, 398}));
    EXPECT_EQ(ed.Points[0], (Point{400, 400}));
    // A drag back to its press point changes nothing and takes no step.
    Drag(Client({200, 100}), Client({200, 100}));
    EXPECT_EQ(ed.UndoCount(), 2);
}

TEST_F(EditorCanvasTest, DraggedGroupsStopAtTheGridEdgePointByPoint) {
    Load({kSquare});
    ed.SelectAll();
    ed.SelectedBlock = -1;
    ed.CurrentPoint = 3;
    Drag(Client({400, 100}), Client({400, 100 - 150}));
    EXPECT_EQ(ed.Points[0].y, 0);    // 100 - 150 held at 0
    EXPECT_EQ(ed.Points[6].y, 250);  // 400 - 150
}

TEST_F(EditorCanvasTest, RubberBandSelectsInsideAndNothingWhenShort) {
    Load({kSquare});
    Drag(Client({50, 50}), Client({250, 250}));
    EXPECT_EQ(ed.CurrentPoint, 0);
    EXPECT_EQ(ed.Selected[0], 1);
    EXPECT_EQ(ed.Selected[1], 1);
    EXPECT_EQ(ed.Selected[11], 1);
    EXPECT_EQ(ed.Selected[3], 0);
    EXPECT_TRUE(ed.PointButtonsEnabled);

    Drag(Client({500, 500}), Client({508, 507}));
    EXPECT_EQ(ed.CurrentPoint, -1);
    for (int i = 0; i < ed.PointCount; ++i) EXPECT_EQ(ed.Selected[static_cast<std::size_t>(i)], 0);
}

TEST_F(EditorCanvasTest, BlockClicksSelectAddOrRemoveTheBlocksPoints) {
    Load({kSquare, kSmall});
    const Point inSquare = Client({250, 250});
    canvas.OnLeftDown(inSquare.x, inSquare.y, false, false);
    canvas.OnLeftUp(inSquare.x, inSquare.y);
    EXPECT_EQ(ed.SelectedBlock, 0);
    EXPECT_EQ(ed.CurrentPoint, 0);
    EXPECT_EQ(ed.Selected[14], 1);  // terminator included
    // Ctrl adds the other block; Shift removes the first again.
    const Point inSmall = Client({670, 630});
    canvas.OnLeftDown(inSmall.x, inSmall.y, false, true);
    canvas.OnLeftUp(inSmall.x, inSmall.y);
    EXPECT_EQ(ed.Selected[0], 1);
    EXPECT_EQ(ed.Selected[15], 1);
    EXPECT_EQ(canvas.HitTestEditorBlock(true, inSquare.x, inSquare.y, true, false), 0);
    EXPECT_EQ(ed.Selected[0], 0);
    EXPECT_EQ(ed.Selected[14], 0);
    EXPECT_EQ(ed.CurrentPoint, 15);  // the lowest selected index left
    // Outside every block and outside the canvas: no block.
    EXPECT_EQ(canvas.HitTestEditorBlock(false, Client({900, 100}).x, Client({900, 100}).y), -1);
    EXPECT_EQ(canvas.HitTestEditorBlock(false, 5, 5), -1);
}

TEST_F(EditorCanvasTest, HandlesWinOverPointsAndCornersKeep20Pixels) {
    Load({kSquare});
    ed.SelectedBlock = -1;
    const Point corner = Client({100 - 9, 100 - 9});
    EXPECT_EQ(canvas.HitTestBlockHandle(corner.x, corner.y), -1);  // no block: no handles
    ed.SelectedBlock = 0;
    EXPECT_EQ(canvas.HitTestBlockHandle(corner.x + 3, corner.y), 0);
    EXPECT_EQ(canvas.HitTestBlockHandle(corner.x + 5, corner.y), -1);

    // The bottom-right corner dragged far past the top-left stops 20 pixels from it.
    const Point br = Client({400 + 9, 400 + 9});
    canvas.OnLeftDown(br.x, br.y, false, false);
    ASSERT_EQ(canvas.Drag(), EditorDrag::BlockResize);
    canvas.OnMouseMove(Client({0, 0}).x, Client({0, 0}).y);
    canvas.OnLeftUp(Client({0, 0}).x, Client({0, 0}).y);
    EXPECT_EQ(ed.Points[6], (Point{120, 120}));
    EXPECT_EQ(ed.Points[0], (Point{100, 100}));
}

TEST_F(EditorCanvasTest, RingRotationTurnsTheBlockAndIgnoresTinyAngles) {
    Load({kSquare});
    ed.SelectedBlock = 0;
    const Point c = Client({250, 250});
    const Point right{c.x + 80, c.y}, below{c.x, c.y + 80};
    EXPECT_TRUE(canvas.HitTestRotationRing(right.x, right.y));
    canvas.OnLeftDown(right.x, right.y, false, false);
    ASSERT_EQ(canvas.Drag(), EditorDrag::BlockRotation);
    EXPECT_EQ(canvas.OnMouseMove(below.x, below.y).cursor, kCursorRotate);
    canvas.OnLeftUp(below.x, below.y);  // a quarter turn clockwise on the screen
    EXPECT_EQ(ed.Points[0], (Point{400, 100}));
    EXPECT_EQ(ed.Points[12], ed.Points[0]);

    const auto before = ed.Points;
    canvas.OnLeftDown(right.x, right.y, false, false);
    canvas.OnLeftUp(right.x, right.y + 0);  // no angle
    EXPECT_EQ(ed.Points, before);
}

TEST_F(EditorCanvasTest, RightClickChoosesThePopupAndItsStates) {
    Load({kSquare, kSmall});
    const Point in = Client({250, 250});
    EXPECT_EQ(canvas.OnRightUp(in.x, in.y, false, false), EditorPopup::Block);
    EXPECT_EQ(ed.SelectedBlock, 0);
    EditorMenuState m = canvas.MenuState();
    EXPECT_TRUE(m.reorder);
    EXPECT_FALSE(m.stepScaling);
    EXPECT_FALSE(m.imageCommands);
    EXPECT_EQ(canvas.OnRightUp(Client({900, 50}).x, Client({900, 50}).y, false, false), EditorPopup::View);
    EXPECT_EQ(canvas.RightClickPoint(), Client({900, 50}));
}

TEST_F(EditorCanvasTest, GridPullSnapsNearCrossings) {
    Load({kSquare});
    ed.GridPause = true;
    const Point p = Client({100, 100});
    canvas.OnLeftDown(p.x, p.y, false, false);
    const auto r = canvas.OnMouseMove(Client({203, 297}).x, Client({203, 297}).y);
    ASSERT_TRUE(r.warpTo.has_value());
    EXPECT_EQ(*r.warpTo, Client({200, 300}));
    EXPECT_FALSE(canvas.OnMouseMove(Client({210, 297}).x, Client({210, 297}).y).warpTo.has_value());
    canvas.OnLeftUp(p.x, p.y);
}

TEST_F(EditorCanvasTest, RenderPaintsGridFillsAndTheInvertedPicture) {
    Load({kSquare});
    ed.BlockFill[0] = 1;
    ed.Palette[0] = static_cast<std::int32_t>(MakeColorRef(0, 200, 0));
    ed.CanvasRect = {0, 0, 500, 500};
    ImageSurface s;
    canvas.Render(s);
    ASSERT_EQ(s.Width(), 500);
    EXPECT_EQ(s.GetPixel(125, 150), MakeColorRef(0, 200, 0));  // inside the filled block
    EXPECT_EQ(s.GetPixel(250, 300), 0u);                       // the black centre line
    EXPECT_EQ(s.GetPixel(400, 400), 0xFFFFFFu);

    // Preview shows the outline without marks; with an inverted picture the picture shows.
    ImageSurface picture = ImageSurface::Create(4, 4, PixelFormat::Rgb24);
    picture.Fill(MakeColorRef(255, 255, 0));
    ASSERT_TRUE(ed.BackgroundImage.SetPicture(picture));
    ed.Preview = true;
    canvas.Render(s);
    EXPECT_EQ(s.GetPixel(400, 400), 0xFFFFFFu);  // preview: white instead of the picture
    ed.ImageInverted = true;
    canvas.Render(s);
    EXPECT_EQ(s.GetPixel(400, 400), MakeColorRef(0, 0, 255));  // yellow inverted
}

}  // namespace
}  // namespace tessaro
