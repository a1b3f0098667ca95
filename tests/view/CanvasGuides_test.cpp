// What the canvas tells the user while the pointer moves: the operation guide on the status bar
// (near the page border, over rotation circles and their knobs, over and while dragging an arc's
// handles, while resizing a picture) and the canvas's tooltip (the page size near a border, the
// target of a link icon).
#include <gtest/gtest.h>

#include "platform/ImageCodec.h"
#include "view/Cursors.h"
#include "view/MouseFixture.h"
#include "view/interaction/GuideTexts.h"

namespace tessaro {
namespace {

class CanvasGuidesTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        App().DspGuide = 1;
        App().DspRound = 1;
    }
    void Select(int i) {
        Core().Work()[static_cast<std::size_t>(i)].Selected = 1;
        Header().FocusedObject = i;
        Core().Canvas().InvalidateFrame();
        // Handles and icons are where the last paint put them.
        Core().Canvas().ComposedFrame();
        Core().Canvas().EnsureHitGeometry();
    }
    const std::string& Guide() const { return status_.information; }
};

TEST_F(CanvasGuidesTest, NearThePageBorderTheGuideSaysHowToDragItAndTheTooltipGivesTheSize) {
    Core().Canvas().SetZoom(0.5f);  // the page of 1000 x 1000 ends at 500 x 500 pixels
    const std::string width = "←左へドラッグするとビューの幅を狭く、→右へドラッグすると広くできます";
    const std::string height = "↑上へドラッグするとビューの高さを狭く、↓下へドラッグすると広くできます";
    struct Case {
        Point at;
        std::string guide, tooltip;
        int cursor;
    } cases[] = {
        {{500, 200}, width, "Width=1000\nmin:500  max:5000", kCursorPageWidth},
        {{250, 502}, height, "Height=1000\nmin:500  max:5000", kCursorPageHeight},
        // In the corner the right border is dragged, but the tooltip gives the height.
        {{498, 499}, width, "Height=1000\nmin:500  max:5000", kCursorPageWidth},
        {{300, 300}, "", "", kCursorArrow},
    };
    for (const Case& c : cases) {
        MoveTo(c.at);
        EXPECT_EQ(Guide(), c.guide) << c.at.x << "," << c.at.y;
        EXPECT_EQ(window_.tooltip, c.tooltip) << c.at.x << "," << c.at.y;
        EXPECT_EQ(window_.cursor, c.cursor) << c.at.x << "," << c.at.y;
    }
    // With the guide off the status bar keeps quiet; the tooltip still shows.
    App().DspGuide = 0;
    MoveTo({500, 200});
    EXPECT_EQ(Guide(), "");
    EXPECT_EQ(window_.tooltip, "Width=1000\nmin:500  max:5000");
}

TEST_F(CanvasGuidesTest, OverALinkIconTheTooltipSaysWhereTheClickLeads) {
    const int node = AddNode({300, 300});
    Rec(node).Link = "https://example.com/a";
    Core().Canvas().InvalidateFrame();
    Core().Canvas().ComposedFrame();
    const Rect icon = Core().Work()[static_cast<std::size_t>(node)].LinkIconRect;
    ASSERT_GT(icon.right, icon.left);
    MoveTo({(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2});
    EXPECT_EQ(window_.tooltip, "ここをクリックすると下記をリンク表示します\nhttps://example.com/a");
    EXPECT_EQ(window_.cursor, kCursorHyperlink);
    MoveTo({600, 500});
    EXPECT_EQ(window_.tooltip, "");
}

TEST_F(CanvasGuidesTest, RotationCirclesAndTheirKnobsHaveHintsOfTheirOwn) {
    const char* const circle[3] = {
        "円周に沿ってドラッグ＆ドロップするとノードを回転させることができます",
        "マウスホィールを円周上で回転させて、ノードを10度ずつ回転させることができます",
        "Ctrlキーを押しながらマウスホィールを円周上で回転させて、ノードを1度ずつ回転させることができます",
    };
    const int nodes[4] = {AddNode({250, 200}), AddNode({550, 200}), AddNode({250, 450}), AddNode({550, 450})};
    for (int k = 0; k < 4; ++k) {
        const int i = nodes[k];
        Settle();
        Select(i);
        const Point c = Rec(i).Centre;
        const int r = Rec(i).DialRadius;
        // The node's own hint first; the circle's replaces it.
        MoveTo(c);
        EXPECT_EQ(Guide(), i % 2 == 0 ? guide::kNodeEven : guide::kNodeOdd);
        MoveTo({c.x, c.y - r});
        EXPECT_EQ(window_.cursor, kCursorRotate);
        EXPECT_EQ(Guide(), circle[i % 3]) << i;
        MoveTo({c.x + r, c.y});
        EXPECT_EQ(window_.cursor, kCursorRadius);
        EXPECT_EQ(Guide(), "←左へドラッグすると回転円の半径が小さく、→右へドラッグすると大きくなります");
    }
}

TEST_F(CanvasGuidesTest, ArcHandlesHintByTheArcsIndexAndByItsKindWhileDragged) {
    const int curve = AddArc({100, 250}, {500, 250}, -1, -1, 14);  // index 0
    const int lightning = AddArc({100, 400}, {500, 400}, -1, -1, 10);  // index 1
    ASSERT_EQ(curve % 2, 0);
    struct Case {
        int arc;
        int cursor;  // -1: a resize cursor
        const char* hover;
        const char* drag;
    } cases[] = {
        {curve, kCursorOverHandle, "可動ポイントをドラッグするか、方向キーを使用して、アーク形状を変更することができます",
         "方向キーで自由に形状変更ができます"},
        {lightning, -1, "Ctrlキーを押しながら方向キーを使用すると、可動ポイントを微移動させることができます",
         "↑ ↓　始点・終点間の位置　← →　イナズマ線の長さ　を変更することができます"},
    };
    for (const Case& c : cases) {
        Settle();
        Select(c.arc);
        const Point h = Core().Work()[static_cast<std::size_t>(c.arc)].ArcHandles[kTargetCanvas][0];
        ASSERT_NE(h, kNoPoint);
        MoveTo(h);
        if (c.cursor >= 0) EXPECT_EQ(window_.cursor, c.cursor);
        else EXPECT_TRUE(window_.cursor >= kCursorResize0 && window_.cursor <= kCursorResize7) << window_.cursor;
        EXPECT_EQ(Guide(), c.hover);
        Press(h);
        MoveTo({h.x + 30, h.y + 30});
        EXPECT_EQ(Guide(), c.drag);
        Release({h.x + 30, h.y + 30});
        EXPECT_EQ(Guide(), "");
    }
    // The other kinds' texts while a handle is dragged, by kind and held part.
    struct KindCase {
        int kind, part;
        std::string text;
    } kinds[] = {
        {13, 1, "方向キーで自由に形状変更ができます"},
        {22, 3, "方向キーで自由に形状変更ができます"},
        {11, 1, "↑ ↓　始点・終点間の位置　← →　中略線の隙間　を変更することができます"},
        {12, 4, "↑ ↓　始点・終点間の位置　← →　マタギ線の隙間　を変更することができます"},
        {16, 1, "↑ ↓　山（波）の高さ　← →　山（波）の幅　を変更することができます"},
        {19, 1, "↑ ↓　山（波）の高さ　← →　山（波）の幅　を変更することができます"},
        {18, 2, "← →　山（波）のない平らな状態の長さを変更することができます"},
        {5, 1, ""},
    };
    for (const KindCase& k : kinds) EXPECT_EQ(guide::ArcHandleDrag(k.kind, k.part), k.text) << k.kind;
}

TEST_F(CanvasGuidesTest, ResizingAPictureSaysThatCtrlIgnoresItsProportions) {
    Raster raster;
    ASSERT_TRUE(MakeRaster(raster, 40, 30, 0xFF336699));
    std::vector<std::uint8_t> png;
    ASSERT_EQ(EncodePng(raster, png), CodecStatus::Ok);
    // Large enough that the corners lie outside the rotation circles.
    const int image = AddNode({200, 200}, {120, 90}, 1);
    Rec(image).Picture = Picture::FromEncoded(png);
    const int plain = AddNode({550, 200}, {120, 90});
    for (int i : {image, plain}) {
        Settle();
        Select(i);
        status_.information.clear();
        const Point corner = Core().Work()[static_cast<std::size_t>(i)].BoxCorners[kTargetCanvas][2];
        Press(corner);
        MoveTo({corner.x + 40, corner.y + 30});
        EXPECT_EQ(Guide(), i == image ? "Ctrlキーを押されているときは、縦横比を無視します" : "") << i;
        Release({corner.x + 40, corner.y + 30});
    }
}

}  // namespace
}  // namespace tessaro
