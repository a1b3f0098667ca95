// Double-click text editing of objects in the in-place editor, which goes along with its text
// when the canvas scrolls or zooms.
#include <gtest/gtest.h>

#include <functional>

#include "diagram/ObjectTextDraw.h"
#include "view/FakeInPlaceEditor.h"
#include "view/MouseFixture.h"
#include "view/ObjectTextEditing.h"
#include "view/TableEditing.h"

namespace tessaro::test {
namespace {

using FakeEditor = FakeInPlaceEditor;

class ObjectTextEditingTest : public MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        Core().InPlaceEditor = &editor_;
    }
    void TearDown() override {
        Core().InPlaceEditor = nullptr;
        MouseFixture::TearDown();
    }
    void DoubleClick(Point p) { Pointer(PointerEvent::Action::DoubleClick, p); }
    int Undos() { return Core().Undo().UndoCount(); }
    FakeEditor editor_;
};

TEST_F(ObjectTextEditingTest, DoubleClickEditsANodesTextAsOneUndoStep) {
    const int a = AddNode({300, 300});
    Rec(a).Text = "old";
    Rec(a).Locked = 1;  // locked objects are edited too
    DoubleClick({300, 300});
    ASSERT_TRUE(editor_.open);
    EXPECT_EQ(editor_.text, "old");
    EXPECT_EQ(Header().FocusedObject, a);
    EXPECT_TRUE(IsSelected(a));
    EXPECT_EQ(Core().Canvas().EditedObject, a);
    // The node's box, its bottom grown by 5.
    EXPECT_EQ(editor_.client, (Rect{250, 260, 350, 345}));

    editor_.text = "new\n\xE3\x81\x82";
    const int before = Undos();
    Click({700, 550});  // a press elsewhere closes the editor
    EXPECT_FALSE(editor_.open);
    EXPECT_EQ(Object(a).Text, "new\r\n\x82\xA0");
    EXPECT_EQ(Undos(), before + 1);
    EXPECT_EQ(Core().Canvas().EditedObject, -1);
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Object(a).Text, "old");
}

TEST_F(ObjectTextEditingTest, ArcWithoutTextGetsASeparatedTextOfTheEditorsSize) {
    const int arc = AddArc({100, 100}, {300, 100});
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), arc));
    // At least 100 x 100, centred between the ends, bottom grown by 5.
    EXPECT_EQ(editor_.client, (Rect{150, 50, 250, 155}));
    editor_.text = "label";
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Object(arc).Text, "label");
    EXPECT_EQ(Object(arc).TextSeparated, 1);
    EXPECT_EQ(Object(arc).TextRect, (Rect{150, 50, 250, 155}));

    // Emptying the text removes it and its separation.
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), arc));
    editor_.text = "";
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Object(arc).Text, "");
    EXPECT_EQ(Object(arc).TextSeparated, 0);
}

TEST_F(ObjectTextEditingTest, EveryStoredChangeIsOneUndoStepAndTheFrameDragIsStored) {
    const int a = AddNode({300, 300});
    Rec(a).Text = "same";
    // The first closing stores the editor's rectangle, its bottom grown by 5: a change.
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), a));
    int before = Undos();
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Object(a).TextRect, (Rect{250, 260, 350, 345}));
    EXPECT_EQ(Undos(), before + 1);

    // Nothing changed: no step, the document still marked modified.
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), a));
    Core().Canvas().InPlaceEditRect.bottom = 345;  // what the editor covers, not what it stores
    App().Doc().SetModifiedFlag(false);
    before = Undos();
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Undos(), before);
    EXPECT_EQ(Object(a).TextRect, (Rect{250, 260, 350, 345}));
    EXPECT_TRUE(App().Doc().IsModified());

    // The frame dragged to a new rectangle: stored when the editor closes, one step.
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), a));
    ResizeObjectEditor(Core(), {240, 250, 400, 360});
    EXPECT_EQ(editor_.client, (Rect{240, 250, 400, 360}));
    before = Undos();
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Undos(), before + 1);
    EXPECT_EQ(Object(a).Text, "same");
    EXPECT_EQ(Object(a).TextRect, (Rect{240, 250, 400, 360}));
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Object(a).TextRect, (Rect{250, 260, 350, 345}));

    // A character the document cannot store keeps the editor open.
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), a));
    editor_.text = "\xF0\x9F\x98\x80";
    EXPECT_FALSE(EndInPlaceEdit(Core()));
    EXPECT_TRUE(editor_.open);
    EXPECT_EQ(Object(a).Text, "same");
}

TEST_F(ObjectTextEditingTest, TheEditorGoesAlongWithScrollAndZoom) {
    const int a = AddNode({300, 300});
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), a));
    const int height = editor_.setup.font.height;
    editor_.text = "typed";
    Core().Canvas().ScrollTo({0, 40});
    EXPECT_EQ(editor_.client, (Rect{250, 220, 350, 305}));

    // Twice the zoom: the node's box at that zoom (the bottom grown by 5 pixels, as it opens),
    // twice the font; the typed text stays.
    Core().Canvas().SetZoom(2.0f);
    EXPECT_EQ(Core().Canvas().InPlaceEditRect, (Rect{500, 520, 700, 685}));
    const Point s = Core().Canvas().ScrollPosition();
    EXPECT_EQ(editor_.client, (Rect{500 - s.x, 520 - s.y, 700 - s.x, 685 - s.y}));
    EXPECT_EQ(editor_.setup.font.height, 2 * height);
    EXPECT_EQ(editor_.text, "typed");

    // Closed at the new zoom, the text rectangle is the same page rectangle as before.
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Object(a).Text, "typed");
    EXPECT_EQ(Object(a).TextRect, (Rect{250, 260, 350, 345}));
}

// The editor follows the record at every zoom, never the pixels of the zoom before: zooming
// out and back in leaves both the editor and what closing stores as they were.
TEST_F(ObjectTextEditingTest, ZoomingLaysTheEditorOutFromTheRecordAndStoresNothingOfIt) {
    const int a = AddNode({300, 300});
    Rec(a).Text = "box";
    Rec(a).TextSeparated = 1;
    Rec(a).TextRect = {398, 648, 596, 722};
    CanvasController& canvas = Core().Canvas();
    canvas.SetZoom(1.0f);
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), a));
    const Rect opened{398, 648, 596, 727};
    EXPECT_EQ(canvas.InPlaceEditRect, opened);
    auto fromRecord = [](double z) {
        const int l = TruncToInt(398 * z), t = TruncToInt(648 * z);
        return Rect{l, t, l + TruncToInt(198 * z), t + TruncToInt(74 * z) + 5};
    };
    const int undos = Undos();
    for (int k = 0; k < 5; ++k) {
        canvas.ZoomBy(-7);
        EXPECT_EQ(canvas.InPlaceEditRect, fromRecord(canvas.Zoom())) << canvas.Zoom();
    }
    for (int k = 0; k < 5; ++k) canvas.ZoomBy(7);
    canvas.SetZoom(1.0f);
    EXPECT_EQ(canvas.InPlaceEditRect, opened);
    EXPECT_EQ(Undos(), undos);  // zooming stores nothing
    canvas.SetZoom(0.5f);
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Object(a).TextRect, opened);  // only the growth of the bottom, closed at any zoom
    EXPECT_EQ(Undos(), undos + 1);

    // A dragged frame keeps its page rectangle through the zooms and is what closing stores.
    canvas.SetZoom(1.0f);
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), a));
    ResizeObjectEditor(Core(), {380, 640, 620, 740});
    canvas.SetZoom(0.5f);
    EXPECT_EQ(canvas.InPlaceEditRect, (Rect{190, 320, 310, 370}));
    canvas.SetZoom(2.0f);
    EXPECT_EQ(canvas.InPlaceEditRect, (Rect{760, 1280, 1240, 1480}));
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Object(a).TextRect, (Rect{380, 640, 620, 740}));
    EXPECT_EQ(Undos(), undos + 2);
}

// The editor shows the text on what the canvas paints behind it, for every kind of fill.
TEST_F(ObjectTextEditingTest, TheEditorShowsWhatTheCanvasPaintsBehindTheText) {
    Header().GridMode = -1;
    Header().PageColor = 0xDDEEFF;
    Header().PageBackgroundType = -1;
    // A text in the top-left corner, away from the middle where the colours are compared.
    const int node = AddNode({300, 300});
    Rec(node).Text = ".";
    Rec(node).AlignH = Rec(node).AlignV = 0;
    const int arc = AddArc({500, 450}, {700, 450});
    Rec(arc).Text = ".";
    Rec(arc).TextRect = {560, 430, 640, 470};
    struct Case {
        const char* name;
        int object;
        Point middle;  // page point of the middle of the text
        std::function<void(ObjectRecord&, DocumentHeader&)> set;
    };
    const Case cases[] = {
        {"plain", node, {300, 300}, [](ObjectRecord& r, DocumentHeader&) { r.FillKind = 1, r.FillColor = 0x3366CC; }},
        {"bright random", node, {300, 300}, [](ObjectRecord& r, DocumentHeader&) { r.FillKind = 3; }},
        {"dark random", node, {300, 300}, [](ObjectRecord& r, DocumentHeader&) { r.FillKind = 4; }},
        {"gradation", node, {300, 300},
         [](ObjectRecord& r, DocumentHeader&) {
             r.FillKind = 2;
             r.Gradation.Type = 0;
             for (int k = 0; k < kGradationColorCount; ++k)
                 r.Gradation.Colors[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(MakeColorRef(k * 15, 255 - k * 15, 90));
         }},
        {"none", node, {300, 300}, [](ObjectRecord& r, DocumentHeader&) { r.FillKind = 0; }},
        {"none on a gradation page", node, {300, 300},
         [](ObjectRecord& r, DocumentHeader& h) {
             r.FillKind = 0;
             h.PageBackgroundType = 0;
             for (int k = 0; k < kGradationColorCount; ++k)
                 h.PageBackgroundColors[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(MakeColorRef(40 + k * 12, 200, 255 - k * 12));
         }},
        {"separated", node, {550, 130},
         [](ObjectRecord& r, DocumentHeader& h) {
             h.PageBackgroundType = -1;
             r.FillKind = 1;
             r.TextSeparated = 1;
             r.TextRect = {500, 100, 600, 160};
             r.TextRectFillColor = 0x80C0FF;
         }},
        {"separated without fill", node, {550, 130}, [](ObjectRecord& r, DocumentHeader&) { r.TextRectFillColor = -1; }},
        {"arc", arc, {600, 438}, [](ObjectRecord&, DocumentHeader&) {}},  // beside its line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(Rec(c.object), Header());
        Core().Work()[static_cast<std::size_t>(c.object)].ResetTextLayout();
        Core().Canvas().InvalidateFrame();
        const Point s = Core().Canvas().ScrollPosition();
        const ColorRef painted = Core().Canvas().ComposedFrame().GetPixel(c.middle.x - s.x, c.middle.y - s.y);
        ASSERT_TRUE(BeginInPlaceTextEdit(Core(), c.object));
        const ColorRef shown = editor_.setup.background;
        EXPECT_NEAR(ColorRefRed(shown), ColorRefRed(painted), 6);
        EXPECT_NEAR(ColorRefGreen(shown), ColorRefGreen(painted), 6);
        EXPECT_NEAR(ColorRefBlue(shown), ColorRefBlue(painted), 6);
        ASSERT_TRUE(EndInPlaceEdit(Core()));
    }
}

TEST_F(ObjectTextEditingTest, TheEditorsLinesStartWhereTheCanvassDo) {
    const int node = AddNode({300, 300}, {80, 60});
    struct Case {
        const char* name;
        const char* text;
        int alignV;
        int separated;
        float zoom;
    };
    const Case cases[] = {
        {"one line in the middle", "x", 1, 0, 1.0f},
        {"three lines in the middle", "a\r\nb\r\nc", 1, 0, 1.0f},
        {"at the top", "x", 0, 0, 1.0f},
        {"at the bottom, zoomed", "a\r\nb", 2, 0, 1.5f},
        {"a separated text", "a\r\nb", 1, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRecord& r = Rec(node);
        r.Text = c.text;
        r.AlignV = c.alignV;
        r.AlignH = 0;
        r.TextSeparated = c.separated;
        r.TextRect = {150, 400, 330, 470};
        Core().Canvas().SetZoom(c.zoom);
        Core().Work()[static_cast<std::size_t>(node)].ResetTextLayout();
        // The canvas lays the text out and draws it; where does its first line go?
        Core().Canvas().ComposedFrame();
        const ObjectWork& w = Core().Work()[static_cast<std::size_t>(node)];
        const double z = Core().Canvas().Zoom();
        const ObjectTextPlan plan = PlanObjectText(r, w, TextRenderParams{z, kTargetCanvas, false}, ObjectTextView{});
        ASSERT_FALSE(plan.text.lines.empty());
        const Point first = plan.text.lines.front().at;
        const int lines = w.TextLayoutValid[kTargetCanvas];

        ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node));
        const InPlaceTextPlacement& p = editor_.setup.placement;
        ASSERT_TRUE(p.set);
        const Rect& rect = Core().Canvas().InPlaceEditRect;
        EXPECT_EQ(rect.left + p.left, first.x);
        // The canvas finds a line's point along the box's turned side, truncating: a pixel off.
        EXPECT_NEAR(rect.top + p.FirstLineTop(lines), first.y, 1);
        // The lines end where the canvas's line length ends.
        EXPECT_EQ(rect.right - p.right - (rect.left + p.left), ComputeTextArea(r, z).availableWidth);
        EndInPlaceEdit(Core());
        Rec(node).TextRect = {150, 400, 330, 470};
    }
}

}  // namespace
}  // namespace tessaro::test
