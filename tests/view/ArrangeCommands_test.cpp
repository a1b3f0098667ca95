// The arrange commands: the same records at every zoom, items that do not take part (attached
// arcs, other pages), text mode, the order of equal keys, the enable rules, one undo step per
// command, and the stacking commands keeping the moved objects' order.
#include "view/ArrangeCommands.h"

#include <gtest/gtest.h>

#include <vector>

#include "view/CommandIds.h"
#include "view/MouseFixture.h"
#include "view/TableEditing.h"

namespace tessaro {
namespace {

class ArrangeTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        RegisterArrangeCommands(table_, Core());
    }
    void Select(std::vector<int> objects, int focus) {
        for (int i : objects) Core().Work()[static_cast<std::size_t>(i)].Selected = 1;
        Header().FocusedObject = focus;
    }
    // A table of the current page over the page rectangle; its index.
    int AddTable(Rect r) {
        const int t = Header().TableCount++;
        TableRecord& rec = Doc().TableArray[static_cast<std::size_t>(t)];
        rec = TableRecord{};
        rec.Page = Header().CurrentPage;
        rec.Rect = r;
        rec.Columns = rec.Rows = 1;
        rec.ColumnWidths[0] = rec.RowHeights[0] = 1000;
        rec.Cells[0] = MakeDefaultTableCell();
        return t;
    }
    TableWork& TWork(int t) { return Core().TableWorks()[static_cast<std::size_t>(t)]; }
    TableRecord& Table(int t) { return Doc().TableArray[static_cast<std::size_t>(t)]; }

    CommandTable table_;
};

// Three nodes (one turned a quarter), a free arc and a table; the first node focused.
struct Scene {
    int a, b, c, arc, table;
};

TEST_F(ArrangeTest, EveryCommandGivesTheSameRecordsAtZoomOneAndTwo) {
    const std::vector<int> commands = {kCmdAlignLeft,   kCmdAlignRight,  kCmdAlignTop, kCmdAlignBottom,
                                       kCmdCentreV,     kCmdCentreH,     kCmdDistributeH, kCmdDistributeV,
                                       kCmdSameWidth,   kCmdSameHeight,  kCmdSameSize};
    for (const int id : commands) {
        // The places each zoom leaves: per object centre, half size, ends, text rectangle.
        std::vector<std::vector<Rect>> results;
        for (const float zoom : {1.0f, 2.0f}) {
            Core().OnDocumentLoaded(false);
            App().Doc().OnNewDocument();
            Core().OnDocumentLoaded(false);
            Core().Canvas().SetZoom(zoom);
            const int a = AddNode({201, 151}, {41, 31});
            const int b = AddNode({503, 407}, {60, 21});
            Rec(b).Angle = 1.5707963;
            const int c = AddNode({777, 611}, {33, 47});
            const int arc = AddArc({120, 700}, {345, 655}, -1, -1, 1);
            const int t = AddTable({610, 90, 811, 171});
            Select({a, b, c, arc}, a);
            TWork(t).Selected = 1;
            ASSERT_TRUE(table_.IsEnabled(id)) << id;
            ASSERT_TRUE(table_.Execute(id)) << id;
            EXPECT_EQ(Core().Undo().UndoCount(), 1) << id;
            std::vector<Rect> places;
            for (int i = 0; i < Count(); ++i) {
                const ObjectRecord& r = Rec(i);
                places.push_back({r.Centre.x, r.Centre.y, r.HalfSize.x, r.HalfSize.y});
                places.push_back({r.StartPoint.x, r.StartPoint.y, r.EndPoint.x, r.EndPoint.y});
                places.push_back(r.TextRect);
            }
            places.push_back(Table(t).Rect);
            results.push_back(places);
        }
        EXPECT_EQ(results[0], results[1]) << id;
    }
}

TEST_F(ArrangeTest, AlignCentreDistributeAndSizeGiveTheExpectedPlaces) {
    const int a = AddNode({200, 150}, {40, 30});
    const int b = AddNode({500, 400}, {60, 20});
    const int c = AddNode({800, 600}, {30, 50});
    Rec(b).Angle = 1.5707963;  // turned a quarter: 40 wide, 120 high
    const int t = AddTable({600, 90, 800, 170});
    const int attached = AddArc({200, 150}, {800, 600}, a, c);
    const Point attachedStart = Rec(attached).StartPoint;
    Select({a, b, c, attached}, a);
    TWork(t).Selected = 1;

    ASSERT_TRUE(table_.Execute(kCmdAlignLeft));
    EXPECT_EQ(Rec(b).Centre.x, 180);  // its turned box's left edge on 160
    EXPECT_EQ(Rec(c).Centre.x, 190);
    EXPECT_EQ(Table(t).Rect, (Rect{160, 90, 360, 170}));
    EXPECT_EQ(Rec(a).Centre, (Point{200, 150}));
    // The attached arc is no arrange item: its start follows node a (which stayed), its end c.
    EXPECT_EQ(Rec(attached).StartPoint, attachedStart);

    // Centred as a group: the group spans 160..360; the page is 1000 wide.
    ASSERT_TRUE(table_.Execute(kCmdCentreH));
    EXPECT_EQ(Table(t).Rect.left, 400);
    EXPECT_EQ(Rec(a).Centre.x, 440);

    // Vertically: tops 90 (table), 120 (a), 340 (b), 550 (c); the ends stay, gaps equal.
    ASSERT_TRUE(table_.Execute(kCmdDistributeV));
    EXPECT_EQ(Table(t).Rect.top, 90);
    EXPECT_EQ(Rec(c).Centre.y, 600);
    const int gap1 = (Rec(a).Centre.y - 30) - 170;
    const int gap2 = (Rec(b).Centre.y - 60) - (Rec(a).Centre.y + 30);
    const int gap3 = (600 - 50) - (Rec(b).Centre.y + 60);
    EXPECT_EQ(gap1, gap2);
    EXPECT_LE(std::abs(gap3 - gap2), 2);  // what the truncated gap leaves

    // Same size: the focused node's 80 x 60 box, top-left kept.
    const Point cTopLeft{Rec(c).Centre.x - 30, Rec(c).Centre.y - 50};
    ASSERT_TRUE(table_.Execute(kCmdSameSize));
    EXPECT_EQ(Rec(c).HalfSize, (Point{40, 30}));
    EXPECT_EQ((Point{Rec(c).Centre.x - 40, Rec(c).Centre.y - 30}), cTopLeft);
    EXPECT_EQ(Table(t).Rect.right - Table(t).Rect.left, 80);
    EXPECT_EQ(Table(t).Rect.bottom - Table(t).Rect.top, 60);
    EXPECT_EQ(Core().Undo().UndoCount(), 4);
}

TEST_F(ArrangeTest, TextModeMovesTheSeparatedTextsAndAFocusedArcSizesFreeArcsBySignedVector) {
    const int a = AddNode({200, 200}, {40, 30});
    const int b = AddNode({500, 500}, {40, 30});
    for (int i : {a, b}) {
        Rec(i).Text = "t";
        Rec(i).TextSeparated = 1;
    }
    Rec(a).TextRect = {100, 300, 200, 340};
    Rec(b).TextRect = {400, 600, 480, 640};
    Select({a, b}, a);
    Core().Canvas().TextMode = true;
    ASSERT_TRUE(table_.Execute(kCmdAlignLeft));
    EXPECT_EQ(Rec(b).TextRect, (Rect{100, 600, 180, 640}));
    EXPECT_EQ(Rec(b).Centre, (Point{500, 500}));
    Core().Canvas().TextMode = false;

    // An arc drawn from right to left gives the other free arc the same leftward vector.
    Core().DeselectAll();
    const int r2l = AddArc({600, 100}, {450, 160}, -1, -1, 1);
    const int other = AddArc({100, 700}, {300, 720}, -1, -1, 1);
    Select({r2l, other}, r2l);
    ASSERT_TRUE(table_.Execute(kCmdSameWidth));
    EXPECT_EQ(Rec(other).StartPoint, (Point{100, 700}));
    EXPECT_EQ(Rec(other).EndPoint, (Point{-50, 720}));
}

TEST_F(ArrangeTest, DistributingEqualKeysKeepsTablesFirstThenLowerIndices) {
    const int a = AddNode({100, 100}, {10, 10});
    const int b = AddNode({100, 300}, {10, 10});
    const int c = AddNode({900, 500}, {10, 10});
    const int t = AddTable({90, 700, 110, 720});
    Select({a, b, c}, a);
    TWork(t).Selected = 1;
    // Keys 90, 90, 90, 890: the table stays first, then a moves, then b; c stays last.
    ASSERT_TRUE(table_.Execute(kCmdDistributeH));
    EXPECT_EQ(Table(t).Rect.left, 90);
    EXPECT_EQ(Rec(c).Centre.x, 900);
    EXPECT_LT(Rec(a).Centre.x, Rec(b).Centre.x);
    EXPECT_EQ(Rec(b).Centre.x - Rec(a).Centre.x, Rec(a).Centre.x - 100);
}

TEST_F(ArrangeTest, EnableRulesCountTheSelectedItemsOfAllPages) {
    Header().PageCount = 2;
    const int a = AddNode({100, 100});
    const int b = AddNode({300, 300});
    const int t = AddTable({500, 500, 600, 600});
    Rec(b).Page = 1;
    struct Case {
        int id;
        int needs;
    };
    const Case cases[] = {{kCmdAlignLeft, 2},  {kCmdAlignBottom, 2}, {kCmdCentreV, 1},    {kCmdCentreH, 1},
                          {kCmdDistributeH, 3}, {kCmdDistributeV, 3}, {kCmdSameWidth, 2}, {kCmdSameSize, 2}};
    for (int selected = 0; selected <= 3; ++selected) {
        Core().DeselectAll();
        if (selected >= 1) Select({a}, a);
        if (selected >= 2) Select({b}, a);
        if (selected >= 3) TWork(t).Selected = 1;
        for (const Case& c : cases) EXPECT_EQ(table_.IsEnabled(c.id), selected >= c.needs) << c.id << " " << selected;
        EXPECT_EQ(table_.IsEnabled(kCmdSwapPair), selected >= 2) << selected;  // two objects
        EXPECT_EQ(table_.IsEnabled(kCmdToFront), selected >= 1) << selected;
    }
    // A focused table does not enable the object stacking commands.
    Header().FocusedObject = kMaxObjects + t;
    EXPECT_FALSE(table_.IsEnabled(kCmdToFront));
    EXPECT_TRUE(table_.Find(kCmdAlignLeft)->takesSnapshot);
    EXPECT_FALSE(table_.Find(kCmdToFront)->takesSnapshot);
}

TEST_F(ArrangeTest, StackingCommandsKeepTheRelativeOrderAndSwapExchangesThePair) {
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i) AddNode({100 + 150 * i, 200});
    auto order = [this] {
        std::vector<int> v;
        for (int i = 0; i < Count(); ++i) v.push_back(Rec(i).ObjectId);
        return v;
    };
    const std::vector<int> before = order();
    Select({1, 3}, 3);
    ASSERT_TRUE(table_.Execute(kCmdToFront));
    EXPECT_EQ(order(), (std::vector<int>{before[0], before[2], before[4], before[1], before[3]}));
    ASSERT_TRUE(table_.Execute(kCmdToBack));
    EXPECT_EQ(order(), (std::vector<int>{before[1], before[3], before[0], before[2], before[4]}));
    EXPECT_EQ(Core().Undo().UndoCount(), 0);

    // The two selected objects (now 0 and 1) change places; the focus stays on its record.
    const int focusedId = Rec(Header().FocusedObject).ObjectId;
    ASSERT_TRUE(table_.Execute(kCmdSwapPair));
    EXPECT_EQ(order(), (std::vector<int>{before[3], before[1], before[0], before[2], before[4]}));
    EXPECT_EQ(Rec(Header().FocusedObject).ObjectId, focusedId);
}

}  // namespace
}  // namespace tessaro
