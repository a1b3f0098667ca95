// Going to an object by its id: its page, the scroll that centres it, the selection and the
// focus, and the ids that name nothing.
#include "view/ObjectNavigation.h"

#include <gtest/gtest.h>

#include "view/EditorFixture.h"

namespace tessaro {
namespace {

class ObjectNavigationTest : public test::EditorFixture {
protected:
    // Appends a record with id `id` on `page`; a node at `a`, or an arc from `a` to `b`.
    int Add(int id, int page, Point a, std::optional<Point> b = std::nullopt) {
        const int i = Header().ObjectCount++;
        ObjectRecord& r = Doc().ObjectArray[static_cast<std::size_t>(i)];
        r = ObjectRecord{};
        r.ObjectId = id;
        r.Page = page;
        r.ObjectType = b ? kObjectTypeArc : kObjectTypeNode;
        r.NodeKind = r.ArcKind = b ? 1 : 2;
        r.HalfSize = {20, 20};
        if (b) {
            r.StartPoint = a;
            r.EndPoint = *b;
        } else {
            r.Centre = a;
        }
        return i;
    }
};

TEST_F(ObjectNavigationTest, GoesToThePageCentresAndSelectsOnlyTheObject) {
    Header().PageCount = 3;
    const int first = Add(10, 0, {100, 100});
    const int node = Add(20, 2, {600, 400});
    // An arc's stored centre means nothing: the midpoint of its ends is shown.
    const int arc = Add(30, 2, {100, 100}, Point{900, 900});
    Doc().ObjectArray[static_cast<std::size_t>(arc)].Centre = {0, 0};
    Core().Work()[static_cast<std::size_t>(first)].Selected = 1;
    Header().TableCount = 1;
    Core().Canvas().Renderer().TableWorks()[0].Selected = 1;
    Header().FocusedObject = first;
    listener_.changes.clear();

    ASSERT_TRUE(GoToObject(Core(), 20));
    EXPECT_EQ(Header().CurrentPage, 2);
    EXPECT_EQ(Header().FocusedObject, node);
    EXPECT_EQ(Core().Work()[static_cast<std::size_t>(first)].Selected, 0);
    EXPECT_EQ(Core().Canvas().Renderer().TableWorks()[0].Selected, 0);
    EXPECT_NE(Core().Work()[static_cast<std::size_t>(node)].Selected, 0);
    // Client 800 x 600 at zoom 1: (600, 400) moves to the middle.
    EXPECT_EQ(Core().Canvas().ScrollPosition(), (Point{200, 100}));
    ASSERT_FALSE(listener_.changes.empty());
    EXPECT_TRUE(listener_.changes.back().what & kChangeSelection);
    EXPECT_TRUE(listener_.changes.back().what & kChangeView);
    EXPECT_FALSE(App().Doc().IsModified());

    ASSERT_TRUE(GoToObject(Core(), 30));
    EXPECT_EQ(Header().FocusedObject, arc);
    EXPECT_EQ(Core().Canvas().ScrollPosition(), (Point{100, 200}));

    // A page that fits the client area is not scrolled.
    Core().Canvas().SetZoom(0.5f);
    ASSERT_TRUE(GoToObject(Core(), 20));
    EXPECT_EQ(Core().Canvas().ScrollPosition(), (Point{0, 0}));

    // Ids that name nothing change nothing.
    for (const int id : {-1, 99}) {
        EXPECT_FALSE(GoToObject(Core(), id)) << id;
        EXPECT_EQ(Header().FocusedObject, node);
        EXPECT_EQ(Header().CurrentPage, 2);
    }
    EXPECT_EQ(FindObjectByKey(Doc(), 10), first);
    EXPECT_EQ(FindObjectByKey(Doc(), -1), -1);
}

}  // namespace
}  // namespace tessaro
