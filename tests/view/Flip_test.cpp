// Mirroring the selection: flipping twice restores every record exactly, image nodes stay
// unmirrored, attached arcs follow their nodes, and a focused table flips nothing.
#include <gtest/gtest.h>

#include <vector>

#include "app/DocumentHeader.h"
#include "view/MouseFixture.h"
#include "view/interaction/Flip.h"

namespace tessaro {
namespace {

class FlipTest : public test::MouseFixture {
protected:
    void SelectAll() {
        for (int i = 0; i < Count(); ++i) Core().Work()[static_cast<std::size_t>(i)].Selected = 1;
        Header().FocusedObject = 0;
    }
    std::vector<ObjectRecord> Records() { return {Doc().ObjectArray.begin(), Doc().ObjectArray.begin() + Count()}; }
};

TEST_F(FlipTest, FlippingTwiceGivesBackTheIdenticalRecords) {
    struct Case {
        const char* what;
        bool node;
        int kind;
    } cases[] = {
        {"rectangle", true, 2},  {"ellipse", true, 3},     {"plain arc", false, 0}, {"elbow arc", false, 2},
        {"lightning", false, 10}, {"one-point curve", false, 13}, {"three-point curve", false, 14},
        {"five-point curve", false, 15}, {"wave", false, 16},
    };
    for (const Case& c : cases) {
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (vertical ? " vertical" : " horizontal"));
            App().Doc().OnNewDocument();
            Core().OnDocumentLoaded(false);
            const int steps = Core().Undo().UndoCount();
            // Odd sums of the end coordinates: the middle is not a whole unit.
            if (c.node) AddNode({301, 333}, {51, 37}, c.kind);
            else AddArc({101, 120}, {420, 377}, -1, -1, c.kind);
            SelectAll();
            const std::vector<ObjectRecord> before = Records();
            ASSERT_TRUE(FlipSelection(Core(), vertical));
            EXPECT_NE(Records(), before);
            ASSERT_TRUE(FlipSelection(Core(), vertical));
            EXPECT_EQ(Records(), before);
            EXPECT_EQ(Core().Undo().UndoCount(), steps + 2);
        }
    }
}

TEST_F(FlipTest, NodesArcsImagesAndTables) {
    const int box = AddNode({300, 300}, {50, 40}, 2);
    const int image = AddNode({600, 300}, {50, 40}, 1);
    const int other = AddNode({300, 600});
    // Attached at the box's right side point with a fixed connection.
    const int arc = AddArc({350, 300}, {300, 600}, box, other, 0, 1, -1);
    const Point attachedBefore = Rec(arc).StartPoint;
    Core().Work()[static_cast<std::size_t>(box)].Selected = 1;
    Core().Work()[static_cast<std::size_t>(image)].Selected = 1;
    Core().Work()[static_cast<std::size_t>(arc)].Selected = 1;
    Header().FocusedObject = box;
    ASSERT_TRUE(FlipSelection(Core(), false));
    EXPECT_EQ(Rec(box).FlipH, 1);
    EXPECT_EQ(Rec(image).FlipH, 0);
    // The attached arc is not mirrored itself; its end follows the mirrored node.
    EXPECT_EQ(Rec(arc).EndPoint, (Point{300, 600}));
    Core().Canvas().EnsureHitGeometry();
    ArcDocument ad = MakeArcDocument(Doc(), Core().Work());
    const auto point = Core().Arcs().GetObjectPoint(ad, box, kTargetCanvas, 1, true);
    ASSERT_TRUE(point.has_value());
    EXPECT_EQ(Rec(arc).StartPoint, *point);
    EXPECT_NE(Rec(arc).StartPoint, attachedBefore);

    // With a table focused nothing happens and no undo step is taken.
    const int steps = Core().Undo().UndoCount();
    Header().FocusedObject = kFocusedTableBase;
    EXPECT_FALSE(FlipSelection(Core(), true));
    Header().FocusedObject = -1;
    EXPECT_FALSE(FlipSelection(Core(), true));
    EXPECT_EQ(Core().Undo().UndoCount(), steps);
    EXPECT_EQ(Rec(box).FlipV, 0);
}

}  // namespace
}  // namespace tessaro
