/*
 * Checks how a diagram node's record is laid out and painted, mostly by comparing corner points
 * and single pixels with values worked out by hand. Layout turns a record into box corners and
 * outline points, kept per target in the work entry of the same index, and drawing follows with
 * the same parameters. The main fixture puts plain box routines or small lambdas in place of the
 * shape code of the kinds it uses, and a derived fixture adds one ready node for handles, link
 * icon and connection markers. The last two tests write sample sheets into the docs folder and are
 * skipped unless an environment variable asks for them.
 */
#include "diagram/CNodeSub.h"
#include "diagram/NodeOutlines.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MathSub.h"
#include "app/NameTables.h"
#include "diagram/FaceFill.h"
#include "diagram/NodePaint.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/StyledLine.h"
#include "platform/ImageSurface.h"
#include "platform/Painter.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

// A ColorRef holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// blue. The face colour below is therefore red 0xA0, green 0x40, blue 0x30.
constexpr ColorRef kPage = 0x00FF00;   // green page
constexpr ColorRef kFace = 0x3040A0;
constexpr ColorRef kShadow = 0x404040;

// The half size is measured from the centre: centre (100, 100) with half (50, 40) gives a box from
// (50, 60) to (150, 140). A colour of -1 switches the shadow off, while line colour 0 is a real
// black, so a node made here has a one-pixel black frame unless the test changes it.
ObjectRecord MakeNode(int kind, Point centre, Point half) {
    ObjectRecord r;
    r.ObjectType = kObjectTypeNode;
    r.ObjectId = 1;
    r.NodeKind = kind;
    r.Centre = centre;
    r.HalfSize = half;
    r.FillKind = kFillSolid;
    r.FillColor = static_cast<std::int32_t>(kFace);
    r.SideShadeColor = -1;
    r.ShadowColor = -1;
    r.LineColor = 0;
    r.LineWidth = 1;
    InitNodeShapeParams(r, 31, 0, false, {});
    return r;
}

// A small document: records, their work entries and plus-object definitions.
class NodeEngine : public ::testing::Test {
protected:
    // Records and work entries are parallel: index i in one belongs to index i in the other, which
    // is why Add extends both together.
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;
    std::vector<PlusObjectDef> plus;
    // Tests change records[0] or work[0] after Add and expect the next drawing to see it, so this
    // has to refer to the vectors above and not to copies of them.
    NodeDocument doc;
    CNodeSub engine;
    ImageSurface surface = ImageSurface::Create(400, 300, PixelFormat::Rgb24);

    void SetUp() override {
        surface.Fill(kPage);
        // These tests pin the engine's own sequence on the plain box: keep the shape code of
        // the kinds they use out of the picture.
        for (int kind : {2, 7, 11}) engine.SetKindRoutines(kind, CNodeSub::BoxRoutines());
    }

    // Growing a vector may move its storage, so the document is built anew after each addition.
    // Plus-object definitions must be in place before the call for the same reason. The returned
    // index is what Layout, Draw and Box take.
    int Add(const ObjectRecord& r) {
        records.push_back(r);
        work.emplace_back();
        doc = NodeDocument{records, work, plus};
        return static_cast<int>(records.size()) - 1;
    }
    // Passes on the engine's result: 1 when the node was outlined, 0 when it has nothing to
    // outline.
    int Layout(int i, int target = kTargetCanvas, double zoom = 1.0) {
        NodeRenderParams p;
        p.target = target;
        p.zoom = zoom;
        return engine.ComputeNodeOutline(doc, i, p);
    }
    // Layout and drawing must share the same parameters, because the corners are stored per target
    // and at the zoom given. The painter is gone when this returns, before a test reads any pixel.
    void Draw(int i, const NodeRenderParams& p) {
        engine.ComputeNodeOutline(doc, i, p);
        Painter painter(surface);
        engine.DrawNode(doc, i, painter, p);
    }
    void Draw(int i) { Draw(i, NodeRenderParams{}); }
    ColorRef At(int x, int y) const { return surface.GetPixel(x, y); }
    // Slots 0 to 3 are the corners, clockwise from the top left on a plain node. The side points
    // follow, with 4 on the top edge and 5 on the right one.
    const std::array<Point, 8>& Box(int i, int t = kTargetCanvas) const {
        return work[static_cast<std::size_t>(i)].BoxCorners[static_cast<std::size_t>(t)];
    }
};

TEST(NodeGeometry, ZoomedRectAndRotatedCorners) {
    ObjectRecord r;
    r.Centre = {200, 150};
    r.HalfSize = {80, 40};
    EXPECT_EQ(GetZoomedObjectRect(r, 1.0), (Rect{120, 110, 280, 190}));
    // The left edge is (200 - 80) * 0.5 = 60 and the width 160 * 0.5 = 80, so the right edge is
    // 140.
    EXPECT_EQ(GetZoomedObjectRect(r, 0.5), (Rect{60, 55, 140, 95}));
    r.Centre = {201, 151};
    // Here the left edge is 121 * 0.5 = 60.5, cut to 60, and the top 111 * 0.5 = 55.5, cut to 55.
    // Adding the zoomed size of 80 x 40 then keeps the box the same size wherever the node stands.
    EXPECT_EQ(GetZoomedObjectRect(r, 0.5), (Rect{60, 55, 140, 95}));  // truncated, then sized

    std::array<Point, 5> c{};
    Rect bounds;
    // The fifth point repeats the first to close the polygon. An angle of 0.01 counts as no turn,
    // so the corners stay exactly on the rectangle.
    ASSERT_TRUE(RotateRectCorners(c, bounds, 0.01, Rect{120, 110, 280, 190}));
    EXPECT_EQ(c[2], (Point{280, 190}));  // too small an angle to turn
    ASSERT_TRUE(RotateRectCorners(c, bounds, 1.57079632675, Rect{120, 110, 280, 190}));
    // A quarter turn counter-clockwise: the top-left corner goes to the bottom left.
    EXPECT_EQ(bounds, (Rect{160, 70, 240, 230}));
    // The turned bounds reach 240 and 230, but the turned corners stop one pixel earlier, at 239
    // and 229.
    EXPECT_EQ(c[0], (Point{160, 229}));
    EXPECT_EQ(c[1], (Point{160, 70}));
    EXPECT_EQ(c[2], (Point{239, 71}));  // the program's quarter turn is a hair short
    EXPECT_EQ(c[3], (Point{239, 229}));
    EXPECT_EQ(c[4], c[0]);
}

TEST(NodeGeometry, ShadowOffsetsByLight) {
    ObjectRecord r;
    r.Centre = {100, 100};
    r.TextRect = {80, 80, 120, 120};  // centred on the node
    r.ShadowOffset = {4, 6};
    const std::vector<Point> in = {{90, 90}, {110, 110}};
    struct Case { int light; Point a, b; };
    // Lights 0 to 8 form a three by three grid: the column (light % 3) shifts the shadow right,
    // not at all or left, and the row (light / 3) down, not at all or up. Light 5 is column 2, row
    // 1, so (90, 90) moves by (-4, 0) to (86, 90). The middle one, 4, spreads outward instead, and
    // a number past the grid acts like 8.
    const Case cases[] = {
        {0, {94, 96}, {114, 116}}, {1, {90, 96}, {110, 116}}, {2, {86, 96}, {106, 116}},
        {3, {94, 90}, {114, 110}}, {5, {86, 90}, {106, 110}}, {6, {94, 84}, {114, 104}},
        {7, {90, 84}, {110, 104}}, {8, {86, 84}, {106, 104}}, {99, {86, 84}, {106, 104}},
        {4, {86, 84}, {114, 116}},  // all round: away from the centre
    };
    for (const Case& c : cases) {
        r.ShadowLight = c.light;
        const auto out = OffsetShadowPoints(r, true, 1.0, in);
        EXPECT_EQ(out[0], c.a) << "light " << c.light;
        EXPECT_EQ(out[1], c.b) << "light " << c.light;
    }
    r.ShadowLight = 0;
    // Only the offset is zoomed, not the points given: (4, 6) * 2.5 is (10, 15), added to (90,
    // 90).
    EXPECT_EQ(OffsetShadowPoints(r, true, 2.5, in)[0], (Point{100, 105}));
    EXPECT_EQ(OffsetShadowCorner(4, 10, 10, 2, 3), (Point{8, 7}));

    // The all-round light spreads the points from the centre of the text rectangle, for the
    // node's own shadow as for the text rectangle's, and at the zoom of the drawing.
    r.TextRect = {100, 100, 140, 140};  // centre (120, 120): both points lie up and left of it
    r.ShadowLight = 4;
    // The second argument of OffsetShadowPoints chooses the set of fields: true reads the node's
    // own light and offset, false those of the text rectangle. With an offset of (2, 3) the latter
    // moves (90, 90) to (88, 87).
    r.TextRectLight = 4;
    r.TextRectShadowOffset = {2, 3};
    EXPECT_EQ(OffsetShadowPoints(r, true, 1.0, in), (std::vector<Point>{{86, 84}, {106, 104}}));
    EXPECT_EQ(OffsetShadowPoints(r, false, 1.0, in), (std::vector<Point>{{88, 87}, {108, 107}}));
    // Zoomed by 0.5 the centre is (60, 60): the points lie right of and below it.
    EXPECT_EQ(OffsetShadowPoints(r, true, 0.5, in), (std::vector<Point>{{92, 93}, {112, 113}}));
}

TEST_F(NodeEngine, EachTargetWritesOnlyItsOwnSlots) {
    const int i = Add(MakeNode(2, {100, 100}, {50, 40}));
    ASSERT_EQ(Layout(i, kTargetCanvas, 1.0), 1);
    // A copy by value, taken before the second layout, so that a write into the wrong target's
    // slot shows up as a difference.
    const ObjectWork canvas = work[0];
    ASSERT_EQ(Layout(i, kTargetOutput, 0.5), 1);
    EXPECT_EQ(work[0].Outline[kTargetCanvas], canvas.Outline[kTargetCanvas]);
    EXPECT_EQ(work[0].BoxCorners[kTargetCanvas], canvas.BoxCorners[kTargetCanvas]);
    EXPECT_EQ(Box(i, kTargetOutput)[0], (Point{25, 30}));
    EXPECT_EQ(Box(i, kTargetCanvas)[0], (Point{50, 60}));
}

TEST_F(NodeEngine, FlipsMirrorTheTurnedBoxAboutTheCentre) {
    ObjectRecord r = MakeNode(2, {200, 150}, {80, 40});
    r.Angle = 0.5;
    const int plain = Add(r);
    r.FlipH = r.FlipV = 1;
    const int flipped = Add(r);
    Layout(plain);
    Layout(flipped);
    // Both flips together reflect through the centre (200, 150), so x becomes 400 - x and y
    // becomes 300 - y, whatever the angle.
    for (int k = 0; k < 4; ++k) {
        const Point p = Box(plain)[static_cast<std::size_t>(k)];
        EXPECT_EQ(Box(flipped)[static_cast<std::size_t>(k)], (Point{400 - p.x, 300 - p.y})) << k;
    }
    EXPECT_EQ(work[1].OutlineCount(kTargetCanvas), 4);  // the box routines' outline
}

TEST_F(NodeEngine, MirroredBoxGoesBackToScreenOrderAfterDrawing) {
    ObjectRecord r = MakeNode(2, {100, 100}, {50, 40});
    r.FlipH = 1;
    const int h = Add(r);
    r.FlipH = 0;
    r.FlipV = 1;
    const int v = Add(r);
    r.FlipH = 1;
    const int both = Add(r);
    for (int i : {h, v, both}) {
        work[static_cast<std::size_t>(i)].Selected = 1;
        Draw(i);
        // Mirroring moves the numbered corners as well: with the horizontal flip corner 0 lies at
        // the top right, (150, 60). The exchange renumbers corners and side points, so that slot 0
        // is the top left on the screen again for each combination of flips.
        ExchangeFlippedBoxPoints(records[static_cast<std::size_t>(i)], work[static_cast<std::size_t>(i)], kTargetCanvas);
        EXPECT_EQ(Box(i)[0], (Point{50, 60})) << i;
        EXPECT_EQ(Box(i)[2], (Point{150, 140})) << i;
        EXPECT_EQ(Box(i)[4], (Point{100, 60})) << i;  // top side point
        EXPECT_EQ(Box(i)[5], (Point{150, 100})) << i; // right side point
    }
}

TEST_F(NodeEngine, DeletedPlusObjectIsNeitherOutlinedNorDrawn) {
    plus.resize(1);
    plus[0].PointCount = 12;
    // Only definition 0 exists, so a kind three past the base refers to a plus object that is not
    // there.
    const int i = Add(MakeNode(kPlusObjectKindBase + 3, {100, 100}, {40, 40}));
    // A marker value: it must survive, which shows that a refused layout leaves the old corners
    // alone.
    work[0].BoxCorners[kTargetCanvas][0] = {-7, -7};
    EXPECT_EQ(Layout(i), 0);
    EXPECT_EQ(work[0].OutlineCount(kTargetCanvas), 0);
    EXPECT_EQ(Box(i)[0], (Point{-7, -7}));
    // Even a selected node must stay invisible here, so the corner pixel (60, 60) is checked for a
    // handle as well as the middle for a face.
    work[0].Selected = 1;
    Draw(i);
    EXPECT_EQ(At(100, 100), kPage);
    EXPECT_EQ(At(60, 60), kPage);
}

TEST_F(NodeEngine, MultipleDrawingOffersTheBoxCorners) {
    plus.resize(1);
    plus[0].PointCount = 30;
    engine.SetKindRoutines(kPlusObjectKindBase, NodeKindRoutines{
        [](const NodeContext&, const std::array<Point, 4>&, std::span<Point> out) {
            // Point k is (k, k), which no box corner here matches, so the test can tell this
            // outline from the box's.
            for (int k = 0; k < 30; ++k) out[static_cast<std::size_t>(k)] = {k, k};
            return 1;
        },
        CNodeSub::BoxRoutines().draw});
    ObjectRecord r = MakeNode(kPlusObjectKindBase, {100, 100}, {40, 40});
    const int once = Add(r);
    // A count of three draws the shape as a row of copies. Its outline is then the four box
    // corners: point 2 is (140, 140), where the routine above would have given (2, 2).
    r.KindParams[kParamCountH] = 3;
    const int grid = Add(r);
    Layout(once);
    Layout(grid);
    EXPECT_EQ(work[0].OutlineCount(kTargetCanvas), 30);
    EXPECT_EQ(work[1].OutlineCount(kTargetCanvas), 4);
    EXPECT_EQ(work[1].Outline[kTargetCanvas][2], (Point{140, 140}));
}

TEST_F(NodeEngine, InstalledKindRoutinesAreDispatched) {
    int drawn = 0;
    engine.SetKindRoutines(7, NodeKindRoutines{
        [](const NodeContext& ctx, const std::array<Point, 4>& c, std::span<Point> out) {
            // Nine points, taken in turn from the four corners, so the count differs from that of
            // a plain box.
            for (int k = 0; k < 9; ++k) out[static_cast<std::size_t>(k)] = c[static_cast<std::size_t>(k % 4)];
            return ctx.Record().NodeKind == 7 ? 1 : 0;
        },
        [&drawn](const NodeContext& ctx, Painter&) {
            ++drawn;
            // The argument is far above the point count, yet just the nine points written by the
            // outline routine must come back.
            EXPECT_EQ(ctx.Outline(100).size(), 9u);
            return 1;
        }});
    const int arrow = Add(MakeNode(7, {100, 100}, {40, 40}));
    const int unknown = Add(MakeNode(500, {300, 100}, {40, 40}));  // drawn as a rectangle
    Draw(arrow);
    Draw(unknown);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(At(300, 100), kFace);
    // The installed drawing routine only counts and paints nothing, so the page still shows where
    // a fallback to the box would have left a face.
    EXPECT_EQ(At(100, 100), kPage);
}

// A rotated, mirrored rectangle with a gradation and a shadow lands where its box says.
TEST_F(NodeEngine, RotatedFlippedGradationNodeWithShadowLandsOnItsBox) {
    ObjectRecord r = MakeNode(2, {200, 150}, {80, 40});
    r.Angle = 1.57079632675;  // a quarter turn: 80 wide, 160 tall on the screen
    r.FlipH = 1;
    r.FillKind = kFillGradation;
    r.Gradation.Type = 0;  // left (colour 0) to right (colour 2) in the node's own frame
    r.Gradation.RotateWithObject = 1;
    r.Gradation.Colors[0] = 0x0000FF;
    r.Gradation.Colors[2] = 0xFF0000;
    r.LineColor = -1;
    r.ShadowColor = static_cast<std::int32_t>(kShadow);
    r.ShadowOffset = {10, 10};
    r.ShadowLight = 0;
    const int i = Add(r);
    Draw(i);

    const auto& box = Box(i);
    // Unmirrored, these corners would be (160, 229) and (239, 71), as in the quarter turn tested
    // above. The flip about x = 200 replaces x by 400 - x.
    EXPECT_EQ(box[0], (Point{240, 229}));  // mirrored: the turned top-left corner
    EXPECT_EQ(box[2], (Point{161, 71}));
    const Rect face = CMathSub::BoundingRect(std::span<const Point>(box.data(), 4));
    EXPECT_EQ(face, (Rect{161, 70, 240, 229}));

    // The node's left-to-right run turned a quarter counter-clockwise runs bottom to top.
    const ColorRef nearBottom = At(200, 222), nearTop = At(200, 77);
    // Both samples lie 7 pixels inside a run of 159, where the colour has moved only about 4
    // percent from its end. The limits 190 and 65 leave plenty of room for that.
    EXPECT_GT(ColorRefRed(nearBottom), 190);
    EXPECT_LT(ColorRefBlue(nearBottom), 65);
    EXPECT_GT(ColorRefBlue(nearTop), 190);
    EXPECT_LT(ColorRefRed(nearTop), 65);
    // The shadow shows 10 pixels right and below, only outside the face.
    EXPECT_EQ(At(245, 200), kShadow);
    EXPECT_EQ(At(200, 235), kShadow);
    // Moved by 10, the shadow covers (171, 80) to (250, 239). This pixel is inside it sideways but
    // above its top, and the next one is low enough but left of its edge.
    EXPECT_EQ(At(245, 75), kPage);   // above the shifted top
    EXPECT_EQ(At(165, 235), kPage);  // left of the shifted left edge
    EXPECT_EQ(At(155, 150), kPage);
}

TEST_F(NodeEngine, SideFacesAndTheUnfilledShadow) {
    // A custom kind: its front face the box, one side face the right half.
    engine.SetKindRoutines(20, NodeKindRoutines{
        CNodeSub::BoxRoutines().outline, [](const NodeContext& ctx, Painter& painter) {
            const auto c = ctx.Corners();
            const std::vector<Point> right = {CMathSub::MidPoint(c[0], c[1]), c[1], c[2],
                                              CMathSub::MidPoint(c[2], c[3])};
            // The drawing gets pointers to these two local faces, so they have to stay alive until
            // DrawShapeStandard returns.
            const ShapeFace face{c, false}, side{right, false};
            ShapeDrawing d;
            d.outline = face;
            d.faces = {&face, 1};
            d.sideFaces = {&side, 1};
            return DrawShapeStandard(painter, ctx.Record(), d, ctx.Zoom());
        }});
    ObjectRecord r = MakeNode(20, {100, 100}, {50, 50});
    // Without a fill the front face is not painted, but the fill colour stays in the record and
    // the side face still takes its shade from it.
    r.FillKind = kFillNone;
    r.ShadowColor = static_cast<std::int32_t>(kShadow);
    r.ShadowOffset = {20, 0};
    r.ShadowLight = 3;
    const int shaded = Add(r);
    Draw(shaded);
    EXPECT_EQ(At(75, 100), kPage);                        // no front face without a fill
    EXPECT_EQ(At(125, 100), SideShadeColor(-1, kFace));   // but the side face is shaded
    // Light 3 moves the shadow only to the right, so the frame's right edge at x = 150 reappears
    // at 170.
    EXPECT_EQ(At(170, 100), kShadow);                     // the frame's shadow, 20 px right

    r.ShadowLight = 4;  // an outline shadow all round is left out
    r.Centre = {300, 100};
    const int centreLight = Add(r);
    Draw(centreLight);
    // The frame's right edge is at x = 350, so a shadow moved by 20 would have shown here.
    EXPECT_EQ(At(370, 100), kPage);
    EXPECT_EQ(At(350, 100), 0u);  // the frame itself
}

class NodeCanvas : public NodeEngine {
protected:
    int node = 0;
    // The base set-up has to come first: it clears the surface and gives kind 2 the box routines
    // this node relies on. The box runs from (50, 50) to (150, 150).
    void SetUp() override {
        NodeEngine::SetUp();
        ObjectRecord r = MakeNode(2, {100, 100}, {50, 50});
        r.Link = "http://example.com/";
        node = Add(r);
    }
};

TEST_F(NodeCanvas, LinkIconOnlyOnTheCanvasAndOnlyWhenShown) {
    NodeRenderParams p;
    p.target = kTargetOutput;
    p.showLinks = true;
    Draw(node, p);
    // An empty rectangle means that no icon was placed. Here the target alone prevents it, since
    // showLinks is on.
    EXPECT_EQ(work[0].LinkIconRect, (Rect{}));
    p.target = kTargetCanvas;
    p.showLinks = false;
    Draw(node, p);
    EXPECT_EQ(work[0].LinkIconRect, (Rect{}));
    p.showLinks = true;
    Draw(node, p);
    // 20 pixels from the bottom-right corner (150, 150) toward the centre.
    EXPECT_EQ(LinkIconPoint({150, 150}, {100, 100}), (Point{136, 136}));
    // On a diagonal, 20 pixels are about 14.1 along each axis, which leads to (136, 136). The icon
    // is 10 x 14 around that point: 136 - 5 to 136 + 5 across and 136 - 7 to 136 + 7 down.
    EXPECT_EQ(work[0].LinkIconRect, (Rect{131, 129, 141, 143}));
    EXPECT_EQ(At(132, 138), 0xFFFFFFu);  // the icon's white tag
    // With the corner on the centre there is no direction to move in, and the point must come back
    // unchanged.
    EXPECT_EQ(LinkIconPoint({7, 7}, {7, 7}), (Point{7, 7}));
}

TEST_F(NodeCanvas, HandlesOfASelectedNode) {
    Draw(node);
    EXPECT_EQ(At(50, 50), 0u);  // unselected: the frame only
    work[0].Selected = 1;
    NodeRenderParams p;
    p.focusedObject = node;
    Draw(node, p);
    EXPECT_EQ(At(50, 50), 0xFFFFFFu);  // corner handle
    EXPECT_EQ(At(100, 50), 0xFFFFFFu); // side handle (side point 4 on the top edge)
    EXPECT_EQ(Box(node)[5], (Point{150, 100}));
    // Without clearing, the handles of the previous drawing would still be there and hide the
    // result.
    surface.Fill(kPage);
    p.hideHandles = true;  // the text part is selected: no handles
    Draw(node, p);
    EXPECT_EQ(At(50, 50), 0u);
}

TEST_F(NodeCanvas, LockedNodeShowsItsOutlineAndStaysVisible) {
    records[0].Locked = 1;
    work[0].Selected = 1;
    Draw(node);
    EXPECT_EQ(At(100, 100), kFace);  // not covered by the handle brush
    // The probe sits one pixel in from the corner, on the top edge. The colour is red, as the low
    // byte is the red one.
    EXPECT_EQ(At(51, 50), 0x0000FFu);  // dashed outline in the unfocused pen colour
}

TEST_F(NodeCanvas, ConnectionMarkersWhileAnArcEndAttaches) {
    NodeRenderParams p;
    // The pair names the node and the point on it: -1 stands for the centre, other values index
    // the outline points.
    p.attach[0] = {node, -1};
    Draw(node, p);
    // The probe is 5 pixels beside the point, so the marker of the chosen point must reach at
    // least that far. Its colour is yellow, while the points not chosen are marked in white.
    EXPECT_EQ(At(105, 100), 0x00FFFFu);  // the centre is the chosen point
    EXPECT_EQ(At(50, 50), 0xFFFFFFu);    // plain markers on the outline points
    surface.Fill(kPage);
    p.attach[0] = {node, 2};
    Draw(node, p);
    EXPECT_EQ(At(100, 100), 0xFFFFFFu);
    EXPECT_EQ(At(155, 150), 0x00FFFFu);  // outline point 2 chosen

    // Arrows of kinds 11-16 and 18 offer no centre marker.
    surface.Fill(kPage);
    // The fixture gave kind 11 the box routines too, so its outline points are still the box
    // corners and (50, 50) keeps its marker.
    records[0].NodeKind = 11;
    p.attach[0] = {node, -1};
    Draw(node, p);
    EXPECT_EQ(At(100, 100), kFace);
    EXPECT_EQ(At(50, 50), 0xFFFFFFu);
}

TEST_F(NodeCanvas, SelectedBalloonShowsItsTailHandle) {
    engine.SetKindRoutines(node_kind::kBalloon, NodeKindRoutines{
        [](const NodeContext&, const std::array<Point, 4>& c, std::span<Point> out) {
            for (int k = 0; k < 34; ++k) out[static_cast<std::size_t>(k)] = c[static_cast<std::size_t>(k % 4)];
            // Point 21 is the tail tip. It is put 50 pixels below the box, where neither the box
            // nor its corner handles can colour the pixel.
            out[21] = {100, 200};
            return 1;
        },
        CNodeSub::BoxRoutines().draw});
    records[0].NodeKind = node_kind::kBalloon;
    Draw(node);
    // The box routine does not draw a tail, so the page shows here until selection adds the
    // handle.
    EXPECT_EQ(At(100, 200), kPage);
    work[0].Selected = 1;
    Draw(node);
    EXPECT_EQ(At(100, 200), 0x7BFFFFu);
}

TEST_F(NodeEngine, ImageNodeWithoutPictureDrawsNothing) {
    const int i = Add(MakeNode(node_kind::kImage, {100, 100}, {40, 40}));
    work[0].Selected = 1;
    Draw(i);
    EXPECT_EQ(At(100, 100), kPage);
    EXPECT_EQ(At(60, 60), kPage);
    // The layout still works without a picture; only the drawing, handles included, is left out.
    EXPECT_EQ(work[0].OutlineCount(kTargetCanvas), 4);
}

TEST_F(NodeEngine, HostileRecordsNeitherHangNorCrash) {
    ObjectRecord r = MakeNode(node_kind::kPolygon, {100, 100}, {40, 40});
    // Far more corners than an outline can hold. The check against kOutlineCapacity in the loop
    // below shows that the count is cut down.
    r.KindParams[kParamCornerCount] = 1000000;
    Add(r);
    // Adding this half size to this centre, or subtracting it, goes beyond the range of int, and
    // the angle is not a number.
    r = MakeNode(node_kind::kStar, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX});
    r.KindParams[kParamCornerCount] = INT_MAX;
    r.Angle = std::nan("");
    Add(r);
    r = MakeNode(-5, {100, 100}, {-40, 70});
    r.LineWidth = INT_MAX;
    r.LineStyle = -3;
    r.ShadowColor = 0x111111;
    r.ShadowOffset = {INT_MIN, INT_MAX};
    r.ShadowLight = -9;
    r.Gradation.Type = 99999;
    r.FillKind = kFillGradation;
    r.Angle = 1e300;
    Add(r);
    // The record is not rebuilt, so the fourth node keeps the third one's odd angle, line width,
    // shadow and gradation, and adds a repeat count of zero.
    r.KindParams[kParamCountH] = 0;
    r.NodeKind = kPlusObjectKindBase + INT_MAX - kPlusObjectKindBase;
    Add(r);
    // Zero, negative and enormous zooms are tried on each record. Getting through the loop is most
    // of the test, as the outline count is the only value checked in it.
    for (double zoom : {1.0, 0.0, -3.0, 1e9}) {
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            work[static_cast<std::size_t>(i)].Selected = 1;
            NodeRenderParams p;
            p.zoom = zoom;
            p.showLinks = true;
            p.attach[0] = {i, 5};
            Draw(i, p);
            EXPECT_LE(work[static_cast<std::size_t>(i)].OutlineCount(kTargetCanvas), kOutlineCapacity);
        }
    }
    // An index past the last record is refused with 0.
    EXPECT_EQ(engine.ComputeNodeOutline(doc, 99, NodeRenderParams{}), 0);
}

// ---- pictures for the documentation (TESSARO_WRITE_DOCS=1) ----------------------------------

bool WriteDocs() {
    const char* v = std::getenv("TESSARO_WRITE_DOCS");
    // The null test must come first, because a std::string cannot be built from a null pointer.
    // Only the exact value 1 turns the writing on.
    return v != nullptr && std::string(v) == "1";
}

// The text is taken as UTF-8, so callers convert the Shift-JIS names from the tables before
// passing them on.
void Label(Painter& painter, int x, int y, const std::string& utf8) {
    FontSpec font;
    font.face = "Meiryo UI";
    font.height = -12;
    painter.SetFont(font);
    painter.SetTextColor(0x000000);
    painter.SetBackgroundMode(BackgroundMode::Transparent);
    painter.TextOut(x, y, utf8);
}

// Paints a checkerboard of 10-pixel cells and goes through a temporary file, since the surface
// writes its PNG to a path and the picture is made from encoded bytes. If the file cannot be
// written the result is null, and an image node without a picture draws nothing.
PicturePtr SamplePicture() {
    ImageSurface s = ImageSurface::Create(40, 30, PixelFormat::Argb32);
    s.Fill(0xC08040);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x / 10 + y / 10) % 2 == 0) s.SetPixel(x, y, 0x40C0FF);
    const std::string path = std::string(TESSARO_BINARY_DIR) + "/node-kinds-sample.png";
    if (!s.WritePng(path)) return nullptr;
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // This has to be an int: in a char, a data byte of 0xFF could not be told from EOF and
        // might end the reading early.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    std::filesystem::remove(path);
    return Picture::FromEncoded(std::move(bytes));
}

TEST_F(NodeEngine, WriteNodeKindsPicture) {
    if (!WriteDocs()) GTEST_SKIP() << "set TESSARO_WRITE_DOCS=1 to write docs/node-kinds.png";
    InstallNodeOutlines(engine);  // the picture shows the real shapes
    // A plus object of one block: a rounded diamond filled with its first palette colour.
    plus.resize(1);
    // The coordinates use a grid of about 1000 x 1000 and not pixels, as the node itself is only
    // 120 x 80.
    const Point diamond[] = {{500, 0}, {800, 200}, {1000, 500}, {1000, 500}, {800, 800}, {500, 999},
                             {500, 999}, {200, 800}, {0, 500}, {0, 500}, {200, 200}, {500, 0},
                             {500, 0}, {500, 0}, {500, 0}};
    for (std::size_t k = 0; k < std::size(diamond); ++k) plus[0].Points[k] = diamond[k];
    plus[0].PointCount = static_cast<int>(std::size(diamond));
    plus[0].BlockFill[0] = 1;
    // All entries are emptied first and the one colour set afterwards; the other way round the
    // fill would wipe it out.
    plus[0].Palette.fill(-1);
    plus[0].Palette[0] = 0x40A0F0;
    constexpr int kCols = 6, kCellW = 200, kCellH = 150;
    std::vector<int> kinds;
    for (int k = 1; k <= 33; ++k) kinds.push_back(k);
    kinds.push_back(kPlusObjectKindBase);
    // Rounds up to whole rows: 34 kinds in 6 columns give (34 + 5) / 6 = 6 rows, a sheet of 1200 x
    // 900 pixels.
    const int rows = (static_cast<int>(kinds.size()) + kCols - 1) / kCols;
    surface = ImageSurface::Create(kCols * kCellW, rows * kCellH, PixelFormat::Rgb24);
    surface.Fill(0xFFFFFF);
    const int gradTypes[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16};
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        const int col = static_cast<int>(n) % kCols, row = static_cast<int>(n) / kCols;
        ObjectRecord r = MakeNode(kinds[n], {col * kCellW + 100, row * kCellH + 80}, {60, 40});
        r.ObjectId = static_cast<std::int32_t>(n) + 1;
        // The different remainders of n vary angle, fill, shadow and line style independently, so
        // neighbouring cells show different combinations. Node 4, for example, is turned, has a
        // gradation and casts no shadow.
        r.Angle = (n % 5 == 4) ? 0.3 : 0.0;
        r.FillKind = static_cast<int>(n % 4) == 0 ? kFillGradation : static_cast<int>(n % 4) == 1 ? kFillSolid
                   : static_cast<int>(n % 4) == 2 ? kFillBrightRandom : kFillDarkRandom;
        r.FillColor = static_cast<std::int32_t>(NodeRandomColor(static_cast<std::int32_t>(n + 500), n % 2 == 0));
        r.Gradation.Type = gradTypes[n % 14];
        r.Gradation.RotateWithObject = 1;
        for (int k = 0; k < kGradationColorCount; ++k)
            r.Gradation.Colors[static_cast<std::size_t>(k)] =
                static_cast<std::int32_t>(NodeRandomColor(static_cast<std::int32_t>(n * 17 + k), k % 2 == 0));
        r.ShadowColor = n % 3 == 0 ? 0xA0A0A0 : -1;
        r.ShadowOffset = {6, 6};
        r.LineWidth = 2;
        r.LineStyle = static_cast<std::int32_t>(n % 5 == 1 ? 5 : 0);
        if (kinds[n] == node_kind::kImage) r.Picture = SamplePicture();
        const int i = Add(r);
        NodeRenderParams p;
        p.target = kTargetOutput;
        engine.ComputeNodeOutline(doc, i, p);
        Painter painter(surface);
        engine.DrawNode(doc, i, painter, p);
        // Plus objects are defined by the document and get a fixed label instead of a name from
        // the kind table.
        const std::string name = IsPlusObjectKind(kinds[n]) ? "plus object"
                                                             : sjis::ToUtf8(NodeKindName(kinds[n]));
        Label(painter, col * kCellW + 8, row * kCellH + 130, std::to_string(kinds[n]) + " " + name);
    }
    const std::string out = std::string(TESSARO_SOURCE_DIR) + "/docs/node-kinds.png";
    // The folder must exist before the picture is written; if it is already there, the call
    // changes nothing.
    std::filesystem::create_directories(std::string(TESSARO_SOURCE_DIR) + "/docs");
    ASSERT_TRUE(surface.WritePng(out));
}

TEST(StyledLineDocs, WriteLineStylesPicture) {
    if (!WriteDocs()) GTEST_SKIP() << "set TESSARO_WRITE_DOCS=1 to write docs/line-styles.png";
    constexpr int kRowH = 36, kCols = 2, kColW = 560;
    ImageSurface surface = ImageSurface::Create(kCols * kColW, 20 * kRowH + 10, PixelFormat::Rgb24);
    surface.Fill(0xFFFFFF);
    Painter painter(surface);
    for (int style = 0; style < kLineStyleCount; ++style) {
        // Twenty styles go in each column: style 23 starts at x = 560 and y = 3 * 36 + 22 = 130.
        // With two columns the sheet has room for 40 styles.
        const int x0 = (style / 20) * kColW, y = (style % 20) * kRowH + 22;
        Label(painter, x0 + 8, y - 8, std::to_string(style) + " " + sjis::ToUtf8(LineStyleName(style)));
        const Point seg[2] = {{x0 + 170, y}, {x0 + 420, y}};
        // Seeded with the style number, so a style does not depend on the ones drawn before it.
        // The segment and the box share the generator, and the box goes on from where the segment
        // stopped.
        MsvcRandom random(static_cast<std::uint32_t>(style));
        DrawStyledLine(painter, kShapeSegment, seg, kColorRefNone, 0x804000,
                       static_cast<std::uint16_t>(style), 8, 0, 0, 1.0, &random);
        const Point quad[4] = {{x0 + 450, y - 12}, {x0 + 540, y - 12}, {x0 + 540, y + 12}, {x0 + 450, y + 12}};
        // The same style again around a closed, filled box at half the width, to show how it meets
        // corners and a fill.
        DrawStyledLine(painter, 4, quad, 0xE0F0FF, 0x0000C0, static_cast<std::uint16_t>(style), 4, 0, 0,
                       1.0, &random);
    }
    const std::string out = std::string(TESSARO_SOURCE_DIR) + "/docs/line-styles.png";
    std::filesystem::create_directories(std::string(TESSARO_SOURCE_DIR) + "/docs");
    ASSERT_TRUE(surface.WritePng(out));
}

}  // namespace
}  // namespace tessaro
