// Bringing the selection to the front and sending it to the back: the order of both groups,
// the records' work going with them, the focus, and that no undo step is taken.
#include "view/StackingOrder.h"

#include <gtest/gtest.h>

#include <vector>

#include "view/EditorFixture.h"

namespace tessaro {
namespace {

class StackingOrderTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Header().PageCount = 2;
        // Ids 1..5; 2 and 4 selected (4 on the other page: every page takes part).
        for (int i = 0; i < 5; ++i) {
            ObjectRecord& r = Doc().ObjectArray[static_cast<std::size_t>(i)];
            r.ObjectType = kObjectTypeNode;
            r.NodeKind = 2;
            r.ObjectId = i + 1;
            r.Page = i == 3 ? 1 : 0;
            r.Text = "t" + std::to_string(i + 1);
        }
        Header().ObjectCount = 5;
        Core().Work()[1].Selected = 1;
        Core().Work()[3].Selected = 1;
        Header().FocusedObject = 1;
    }
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (int i = 0; i < Count(); ++i) ids.push_back(Object(i).ObjectId);
        return ids;
    }
};

TEST_F(StackingOrderTest, TheSelectionGoesToTheFrontOrTheBackInItsOrder) {
    ASSERT_TRUE(ChangeZOrder(Core(), true));
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 5, 2, 4}));
    EXPECT_EQ(Object(3).Text, "t2");
    EXPECT_NE(Core().Work()[3].Selected, 0);
    EXPECT_NE(Core().Work()[4].Selected, 0);
    EXPECT_EQ(Core().Work()[1].Selected, 0);
    EXPECT_EQ(Header().FocusedObject, 4);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Core().Undo().UndoCount(), 0);

    ASSERT_TRUE(ChangeZOrder(Core(), false));
    EXPECT_EQ(Ids(), (std::vector<int>{2, 4, 1, 3, 5}));
    EXPECT_EQ(Header().FocusedObject, 0);
}

TEST_F(StackingOrderTest, NothingFocusedOrATableFocusedLeavesTheOrder) {
    for (const int focus : {-1, kMaxObjects}) {
        Header().FocusedObject = focus;
        EXPECT_FALSE(ChangeZOrder(Core(), true)) << focus;
        EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    }
    EXPECT_FALSE(App().Doc().IsModified());
}

}  // namespace
}  // namespace tessaro
