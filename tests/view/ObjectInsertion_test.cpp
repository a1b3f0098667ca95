// Inserting objects: the kind, size, text and defaults of every insert kind, the ids, the object
// limit, composite insertions (comment, brackets), pictures, and the new record's slot.
#include "view/insertion/ObjectInsertion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "diagram/ArcKinds.h"
#include "platform/ShiftJis.h"
#include "view/EditorFixture.h"
#include "view/insertion/InsertKinds.h"

namespace tessaro {
namespace {

std::string Cp932(const char* utf8) { return *sjis::FromUtf8(utf8); }

class InsertionTest : public test::EditorFixture {
protected:
    // Inserts with `kind` (InsertKind is back to 0 afterwards); the index of the last new object.
    int InsertWith(int kind, int x1, int y1, int x2 = -1, int y2 = -1) {
        Core().SetInsertKind(kind);
        const bool ok = InsertAtPoint(Core(), x1, y1, x2, y2);
        Core().SetInsertKind(0);
        EXPECT_TRUE(ok) << kind;
        return Count() - 1;
    }
};

TEST_F(InsertionTest, EveryKindAtAPointMakesItsObjectInItsSize) {
    struct Case {
        int kind;
        int type;
        int shape;
        Point half;
        const char* text;
    };
    const Case cases[] = {
        {2, kObjectTypeNode, 2, {50, 40}, "新しい\r\nテキスト"}, {11, kObjectTypeArc, 1, {50, 40}, ""},
        {12, kObjectTypeArc, 1, {50, 40}, ""},                 {13, kObjectTypeArc, 5, {50, 40}, ""},
        {14, kObjectTypeArc, 14, {50, 40}, ""},                {19, kObjectTypeArc, 23, {50, 40}, ""},
        {31, kObjectTypeNode, 2, {50, 40}, ""},                {33, kObjectTypeNode, 4, {50, 40}, ""},
        {35, kObjectTypeNode, 5, {50, 40}, ""},                {41, kObjectTypeNode, 22, {50, 40}, ""},
        {63, kObjectTypeNode, 30, {50, 40}, ""},               {124, kObjectTypeNode, 10, {50, 40}, ""},
        {140, kObjectTypeNode, 17, {50, 40}, ""},              {202, kObjectTypeNode, 3, {50, 40}, ""},
        {204, kObjectTypeNode, 32, {50, 5}, "100Km"},          {206, kObjectTypeNode, 33, {25, 40}, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const int i = InsertWith(c.kind, 400, 300);
        const ObjectRecord& r = Object(i);
        EXPECT_EQ(r.ObjectType, c.type);
        EXPECT_EQ(r.NodeKind, c.shape);
        EXPECT_EQ(r.ArcKind, c.shape);
        EXPECT_EQ(r.Text, Cp932(c.text));
        EXPECT_EQ(r.Page, 0);
        EXPECT_EQ(Header().FocusedObject, i);
        EXPECT_EQ(Core().Work()[i].Selected, 1);
        if (c.type == kObjectTypeNode) {
            EXPECT_EQ(r.Centre, (Point{400, 300}));
            EXPECT_EQ(r.HalfSize, c.half);
        } else {
            EXPECT_EQ(r.StartPoint, (Point{350, 260}));
            EXPECT_EQ(r.EndPoint, (Point{450, 340}));
            // Lines made by a button have plain ends; the arrow button keeps one at its end.
            EXPECT_EQ(r.StartArcEnd.Kind, 0);
            EXPECT_EQ(r.EndArcEnd.Kind, c.kind == 12 ? 1 : 0);
        }
    }
    // Shape variants chosen from the insert kind.
    EXPECT_EQ(Object(2 + 5).KindParams[7], 3);   // triangle
    EXPECT_EQ(Object(2 + 6).KindParams[7], 12);  // barrier star
    // Each insertion cleared the selection first: only the last object is selected.
    int selected = 0;
    for (int i = 0; i < Count(); ++i) selected += Core().Work()[i].Selected;
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(Core().Undo().UndoCount(), 9);
}

TEST_F(InsertionTest, TextScaleCompassAndAnnotationHaveTheirFrameFillAndLabel) {
    const ObjectRecord& text = Object(InsertWith(2, 400, 300));
    EXPECT_EQ(text.FillKind, 0);
    EXPECT_EQ(text.LineColor, -1);
    EXPECT_EQ(text.TextSeparated, 0);
    EXPECT_EQ(text.TextRect, (Rect{350, 260, 450, 340}));
    EXPECT_EQ(text.TextRectFillColor, -1);

    const ObjectRecord& scale = Object(InsertWith(204, 400, 300));
    EXPECT_EQ(scale.FillKind, 3);  // the profile's
    EXPECT_EQ(scale.LineColor, 0);
    EXPECT_EQ(scale.TextSeparated, 1);
    EXPECT_EQ(scale.TextRect, (Rect{375, 235, 475, 315}));  // above its right end

    const ObjectRecord& compass = Object(InsertWith(206, 400, 300));
    EXPECT_EQ(compass.FillKind, 0);
    EXPECT_EQ(compass.LineColor, 0);
    EXPECT_EQ(compass.TextRect, (Rect{375, 230, 425, 270}));  // 10 above its top

    // The annotation sits up and to the left of the point, red and double-lined, its text
    // separated to the right and linked.
    const ObjectRecord& note = Object(InsertWith(4, 400, 300));
    EXPECT_EQ(note.Centre, (Point{350, 260}));
    EXPECT_EQ(note.LineColor, 0x0000FF);
    EXPECT_EQ(note.LineStyle, 5);
    EXPECT_EQ(note.ShowTextLink, 1);
    EXPECT_EQ(note.TextSeparated, 1);
    EXPECT_EQ(note.TextRect, (Rect{450, 260, 550, 340}));
    EXPECT_EQ(note.TextRectFillColor, 0xF8E7D7);
    EXPECT_EQ(note.TextRectLineColor, -1);
}

TEST_F(InsertionTest, RecordsTakeTheDefaultsOfTheProfile) {
    Profile& p = AppProfile();
    p.WriteString("NODE", "refMen", "255");
    p.WriteInt("NODE", "MenType", 1);
    p.WriteString("NODE", "refLine", "65280");
    p.WriteInt("NODE", "Futosa", 3);
    p.WriteInt("TEXT", "FontSize", 20);
    p.WriteString("TEXT", "FontName", "MS Gothic");
    p.WriteString("TEXT", "refTextMen", "123");
    p.WriteInt("ARC", "Futosa", 4);
    const ObjectRecord& node = Object(InsertWith(31, 400, 300));
    EXPECT_EQ(node.FillColor, 255);
    EXPECT_THAT(node.Gradation.Colors, ::testing::Each(255));
    EXPECT_EQ(node.FillKind, 1);
    EXPECT_EQ(node.LineColor, 65280);
    EXPECT_EQ(node.LineWidth, 3);
    EXPECT_EQ(node.FontSize, 20);
    EXPECT_EQ(node.FontNameString(), "MS Gothic");
    EXPECT_EQ(node.TextRectFillColor, 123);
    EXPECT_EQ(node.TextRect, (Rect{350, 260, 450, 340}));
    EXPECT_EQ(Object(InsertWith(11, 400, 300)).LineWidth, 4);
}

TEST_F(InsertionTest, IdsCountFromTheLargestAndTheLimitRefusesTheTenThousandAndFirst) {
    EXPECT_EQ(Object(InsertWith(31, 100, 100)).ObjectId, 1);

    Core().OnDocumentLoaded(false);
    Header().ObjectCount = 2;
    Doc().ObjectArray[0].ObjectId = 3;
    Doc().ObjectArray[1].ObjectId = 7;
    EXPECT_EQ(Object(InsertWith(31, 100, 100)).ObjectId, 8);

    // The 10,000th object is made; the next is refused with 30163 after the selection was
    // cleared and the snapshot taken.
    Header().ObjectCount = kMaxObjects - 1;
    InsertWith(31, 100, 100);
    EXPECT_EQ(Count(), kMaxObjects);
    const int undo = Core().Undo().UndoCount();
    Core().SetInsertKind(31);
    sink_.Clear();
    EXPECT_FALSE(InsertAtPoint(Core(), 100, 100, -1, -1));
    EXPECT_EQ(Count(), kMaxObjects);
    EXPECT_TRUE(sink_.ShowedId(30163));
    EXPECT_EQ(Header().FocusedObject, -1);
    EXPECT_EQ(Core().Work()[kMaxObjects - 1].Selected, 0);
    EXPECT_EQ(Core().Undo().UndoCount(), std::min(undo + 1, 9));
}

TEST_F(InsertionTest, ANewRecordSharesNothingWithWhatItsSlotHeldBefore) {
    ObjectRecord& stale = Doc().ObjectArray[0];
    PicturePtr picture = Picture::FromEncoded({1, 2, 3});
    stale.Text = "old text";
    stale.Link = "link:9";
    stale.Picture = picture;
    stale.Locked = 1;
    stale.KindParams[26] = 99;
    const ObjectRecord& r = Object(InsertWith(31, 400, 300));
    EXPECT_TRUE(r.Text.empty());
    EXPECT_TRUE(r.Link.empty());
    EXPECT_EQ(r.Picture, nullptr);
    EXPECT_EQ(r.Locked, 0);
    EXPECT_EQ(picture.use_count(), 1);
}

TEST_F(InsertionTest, DraggedRectanglesAndLines) {
    // Shapes fill the normalised rectangle; lines keep the direction they were dragged in.
    const ObjectRecord& node = Object(InsertWith(31, 300, 300, 100, 200));
    EXPECT_EQ(node.Centre, (Point{200, 250}));
    EXPECT_EQ(node.HalfSize, (Point{100, 50}));
    const ObjectRecord& line = Object(InsertWith(11, 300, 300, 100, 200));
    EXPECT_EQ(line.StartPoint, (Point{300, 300}));
    EXPECT_EQ(line.EndPoint, (Point{100, 200}));
    const ObjectRecord& wide = Object(InsertWith(19, 300, 300, 100, 200));
    EXPECT_EQ(wide.StartPoint, (Point{100, 200}));
    // A half size of 0 takes the default.
    EXPECT_EQ(Object(InsertWith(31, 100, 100, 101, 200)).HalfSize, (Point{100, 50}));
    // A plus object always takes its default size at the first point.
    const ObjectRecord& plus = Object(InsertWith(1003, 300, 300, 400, 320));
    EXPECT_EQ(plus.NodeKind, 1003);
    EXPECT_EQ(plus.Centre, (Point{300, 300}));
    EXPECT_EQ(plus.HalfSize, (Point{100, 80}));
}

TEST_F(InsertionTest, NewObjectsAreKeptInsideThePage) {
    const ObjectRecord& node = Object(InsertWith(31, 10, 990));
    // The box (half 50 x 40) widened by the line width of 1 lies inside 0..1000.
    EXPECT_EQ(node.Centre, (Point{51, 959}));
    EXPECT_EQ(node.TextRect, (Rect{1, 919, 101, 999}));  // moved with the node
    const ObjectRecord& arc = Object(InsertWith(11, 1000, 20, 980, 0));
    EXPECT_EQ(arc.StartPoint, (Point{1000, 20}));
    const ObjectRecord& off = Object(InsertWith(11, 990, 10));
    EXPECT_EQ(off.StartPoint, (Point{900, 0}));
    EXPECT_EQ(off.EndPoint, (Point{1000, 80}));
}

TEST_F(InsertionTest, AVerticalBraceFillsTheDraggedRectangle) {
    // Dragged over 40 x 100 from (10, 10): the tip in the middle of the left edge, the ends at
    // the right corners.
    InsertWith(16, 10, 10, 50, 110);
    ASSERT_EQ(Count(), 2);
    const ObjectRecord& a = Object(0);
    const ObjectRecord& b = Object(1);
    EXPECT_EQ(a.StartPoint, (Point{10, 60}));
    EXPECT_EQ(b.StartPoint, (Point{10, 60}));
    EXPECT_EQ(a.EndPoint, (Point{50, 10}));
    EXPECT_EQ(b.EndPoint, (Point{50, 110}));
    EXPECT_EQ(a.ArcKind, arc_kind::kCurve2);
    EXPECT_THAT(std::vector<int>(a.KindParams.begin(), a.KindParams.begin() + 6),
                ::testing::ElementsAre(30, 60, 30, 35, 30, 10));
    EXPECT_THAT(std::vector<int>(b.KindParams.begin(), b.KindParams.begin() + 6),
                ::testing::ElementsAre(30, 60, 30, 85, 30, 110));
    // B's start follows A's start point; both are selected, B is focused; no end shapes.
    EXPECT_EQ(b.StartObjectId, a.ObjectId);
    EXPECT_EQ(b.StartConnection, 0);
    EXPECT_EQ(Header().FocusedObject, 1);
    EXPECT_EQ(Core().Work()[0].Selected + Core().Work()[1].Selected, 2);
    EXPECT_EQ(a.EndArcEnd.Kind + b.EndArcEnd.Kind + a.StartArcEnd.Kind, 0);

    // A horizontal square bracket over 100 x 30 from (200, 200): tip at the top middle, ends at
    // the bottom corners; its depth parameter is a quarter of its height.
    InsertWith(17, 200, 200, 300, 230);
    const ObjectRecord& c = Object(2);
    const ObjectRecord& d = Object(3);
    EXPECT_EQ(c.StartPoint, (Point{250, 200}));
    EXPECT_EQ(c.EndPoint, (Point{200, 230}));
    EXPECT_EQ(d.EndPoint, (Point{300, 230}));
    EXPECT_EQ(c.KindParams[0], 15);
}

TEST_F(InsertionTest, ACommentIsANoteWithALeaderFromItsCircleEnd) {
    InsertWith(3, 400, 300);
    ASSERT_EQ(Count(), 2);
    const ObjectRecord& leader = Object(0);
    const ObjectRecord& note = Object(1);
    EXPECT_TRUE(leader.IsArc());
    EXPECT_EQ(leader.StartPoint, (Point{500, 220}));
    EXPECT_EQ(leader.EndPoint, (Point{400, 300}));
    EXPECT_EQ(leader.StartArcEnd.Kind, 2);
    EXPECT_EQ(leader.EndObjectId, note.ObjectId);
    EXPECT_EQ(leader.EndConnection, -1);
    EXPECT_EQ(note.Centre, (Point{400, 300}));
    EXPECT_EQ(note.HalfSize, (Point{50, 40}));
    EXPECT_EQ(note.Text, Cp932("新しい\r\nテキスト"));
    EXPECT_EQ(note.FillColor, 0xFFFFFF);
    EXPECT_EQ(note.LineColor, 0);
    EXPECT_EQ(note.FillKind, 0);
    EXPECT_EQ(note.StartObjectId, leader.ObjectId);
    EXPECT_EQ(Header().FocusedObject, 1);
    EXPECT_EQ(Core().Undo().UndoCount(), 1);  // one undo step for both
}

TEST_F(InsertionTest, APictureAsLargeAsThePageIsBroughtDownToFit) {
    struct Case {
        int w, h;
        Point half;
    };
    const Case cases[] = {
        {1000, 600, {125, 75}},  // as wide as the page: 250 wide
        {999, 999, {499, 499}},  // a pixel smaller each way: its own size
        {100, 2000, {6, 125}},   // tall and narrow: 250 high, not taller than the page
    };
    for (const Case& c : cases) {
        NewObject o;
        o.kind = 1;
        o.picture = Picture::FromEncoded({1});
        o.width = c.w;
        o.height = c.h;
        o.centre = {500, 500};
        ASSERT_TRUE(CreateObjectRecord(Core(), o));
        const ObjectRecord& r = Object(Count() - 1);
        EXPECT_EQ(r.HalfSize, c.half) << c.w << "x" << c.h;
        EXPECT_EQ(r.LineColor, -1);
    }
}

TEST_F(InsertionTest, AnImageIsInsertedFromTheChosenFileAtThePoint) {
    Core().ChooseImageFile = [] { return std::string(TESSARO_TEST_DATA) + "/images/foreign-gray.jpg"; };
    const int i = InsertWith(1, 300, 200);
    const ObjectRecord& r = Object(i);
    EXPECT_EQ(r.NodeKind, 1);
    ASSERT_NE(r.Picture, nullptr);
    EXPECT_EQ(r.Centre, (Point{300, 200}));
    EXPECT_EQ(r.HalfSize, (Point{r.Picture->Width() / 2, r.Picture->Height() / 2}));
    EXPECT_EQ(Core().DropPoint, (Point{}));

    // Cancelled: nothing, and no snapshot.
    const int undo = Core().Undo().UndoCount();
    Core().ChooseImageFile = [] { return std::string(); };
    Core().SetInsertKind(1);
    EXPECT_FALSE(InsertAtPoint(Core(), 300, 200, -1, -1));
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Core().Undo().UndoCount(), undo);

    // A file that is no image: message 30029, nothing inserted.
    sink_.Clear();
    EXPECT_FALSE(InsertImageFile(Core(), std::string(TESSARO_TEST_DATA) + "/doc/empty.stream", "png", ""));
    EXPECT_TRUE(sink_.ShowedId(30029));
    EXPECT_EQ(Count(), 1);
}

TEST_F(InsertionTest, DeselectAllAndTheVisibleCentre) {
    // Nothing selected: no redraw, but the focus goes.
    Header().FocusedObject = 5;
    window_.invalidated = 0;
    listener_.changes.clear();
    Core().DeselectAll();
    EXPECT_EQ(Header().FocusedObject, -1);
    EXPECT_EQ(window_.invalidated, 0);
    EXPECT_TRUE(listener_.changes.empty());

    EXPECT_EQ(Core().GetVisibleCentre(), (Point{400, 300}));  // 800 x 600 client
    Core().Canvas().SetZoom(2.0f);
    Core().Canvas().ScrollTo({100, 50});
    EXPECT_EQ(Core().GetVisibleCentre(), (Point{250, 175}));
    Header().PageWidth = 200;
    EXPECT_EQ(Core().GetVisibleCentre().x, 200);
}

}  // namespace
}  // namespace tessaro
