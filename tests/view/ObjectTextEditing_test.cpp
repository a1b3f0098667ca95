// Double-click text editing of objects in the in-place editor, which goes along with its text
// when the canvas scrolls or zooms.
#include <gtest/gtest.h>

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

TEST_F(ObjectTextEditingTest, UnchangedTextTakesNoSnapshotButKeepsTheEditorsRectangle) {
    const int a = AddNode({300, 300});
    Rec(a).Text = "same";
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), a));
    Core().Canvas().InPlaceEditRect = {240, 250, 400, 360};  // resized by its frame
    App().Doc().SetModifiedFlag(false);
    const int before = Undos();
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Undos(), before);
    EXPECT_EQ(Object(a).Text, "same");
    EXPECT_EQ(Object(a).TextRect, (Rect{240, 250, 400, 360}));
    EXPECT_TRUE(App().Doc().IsModified());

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

    // Twice the zoom: twice the rectangle and the font; the typed text stays.
    Core().Canvas().SetZoom(2.0f);
    EXPECT_EQ(Core().Canvas().InPlaceEditRect, (Rect{500, 520, 700, 690}));
    const Point s = Core().Canvas().ScrollPosition();
    EXPECT_EQ(editor_.client, (Rect{500 - s.x, 520 - s.y, 700 - s.x, 690 - s.y}));
    EXPECT_EQ(editor_.setup.font.height, 2 * height);
    EXPECT_EQ(editor_.text, "typed");

    // Closed at the new zoom, the text rectangle is the same page rectangle as before.
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    EXPECT_EQ(Object(a).Text, "typed");
    EXPECT_EQ(Object(a).TextRect, (Rect{250, 260, 350, 345}));
}

}  // namespace
}  // namespace tessaro::test
