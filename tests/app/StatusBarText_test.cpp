/*
 * Checks the strings that ComputeStatusBarTexts derives from a document: the name, position and
 * size of the focused item, and the item totals. The fixture builds a fresh two-page document with
 * nothing focused; its Add helpers append records and raise the header counts, then a test sets
 * the focus and compares the returned texts. The focus is one number that covers two arrays: low
 * values index ObjectArray, and values from kFocusedTableBase upward index TableArray. The closing
 * test formats plain numbers and needs no document.
 */
#include "app/StatusBarText.h"

#include <gtest/gtest.h>

#include <memory>

namespace tessaro {
namespace {

class StatusBarTextTest : public ::testing::Test {
protected:
    // Focus must start at -1, because 0 would already select the first record a test adds.
    void SetUp() override {
        doc_ = std::make_unique<DocumentData>();
        doc_->DocumentHeader.PageCount = 2;
        doc_->DocumentHeader.FocusedObject = -1;
    }

    // The old count serves as the slot and is then raised, so the first record gets index 0.
    // FocusedObject refers to this index, not to the id.
    ObjectRecord& AddNode(int page, int id, Point centre, Point half) {
        ObjectRecord& o = doc_->ObjectArray[doc_->DocumentHeader.ObjectCount++];
        o.Page = page;
        o.ObjectType = kObjectTypeNode;
        o.ObjectId = id;
        o.Centre = centre;
        o.HalfSize = half;
        return o;
    }

    ObjectRecord& AddArc(int page, int id, Point start, Point end) {
        ObjectRecord& o = doc_->ObjectArray[doc_->DocumentHeader.ObjectCount++];
        o.Page = page;
        o.ObjectType = kObjectTypeArc;
        o.ObjectId = id;
        o.StartPoint = start;
        o.EndPoint = end;
        return o;
    }

    // Tables are numbered in their own array, so nodes and arcs added earlier do not shift a
    // table's index.
    TableRecord& AddTable(int page, Rect r) {
        TableRecord& t = doc_->TableArray[doc_->DocumentHeader.TableCount++];
        t.Page = page;
        t.Rect = r;
        return t;
    }

    std::unique_ptr<DocumentData> doc_;
};

TEST_F(StatusBarTextTest, FocusedNodeShowsItsUnrotatedTopLeftAndFullSize) {
    // The centre minus the half size gives 300 - 100 = 200 and 200 - 80 = 120; the half size
    // doubled gives 200×160. The name shows the id 7, not the index 0.
    AddNode(0, 7, {300, 200}, {100, 80});
    doc_->DocumentHeader.FocusedObject = 0;
    const StatusBarTexts t = ComputeStatusBarTexts(*doc_, false);
    EXPECT_EQ(t.object, "Node 7");
    EXPECT_EQ(t.pos, "200, 120");
    EXPECT_EQ(t.size, "200×160");
}

TEST_F(StatusBarTextTest, FocusedTableIsNamedByItsZeroBasedIndex) {
    AddTable(0, {0, 0, 10, 10});
    AddTable(0, {0, 0, 10, 10});
    AddTable(0, {40, 30, 240, 130});
    // The rectangle is left, top, right, bottom, so the size is 240 - 40 = 200 by 130 - 30 = 100.
    doc_->DocumentHeader.FocusedObject = kFocusedTableBase + 2;
    const StatusBarTexts t = ComputeStatusBarTexts(*doc_, false);
    EXPECT_EQ(t.object, "Table 2");
    EXPECT_EQ(t.pos, "40, 30");
    EXPECT_EQ(t.size, "200×100");
}

TEST_F(StatusBarTextTest, ArcUsesTheSmallerCoordinatesOfItsDrawnEnds) {
    AddArc(0, 3, {500, 500}, {600, 600});
    doc_->DocumentHeader.FocusedObject = 0;

    // Without drawn geometry the record's own end points serve.
    StatusBarTexts t = ComputeStatusBarTexts(*doc_, false);
    EXPECT_EQ(t.object, "Arc 3");
    EXPECT_EQ(t.pos, "500, 500");
    EXPECT_EQ(t.size, "100×100");

    // With canvas geometry: first (50, 80), last (10, 120).
    auto ends = [](int index, Point& first, Point& last) {
        EXPECT_EQ(index, 0);
        first = {50, 80};
        last = {10, 120};
        return true;
    };
    t = ComputeStatusBarTexts(*doc_, false, ends);
    EXPECT_EQ(t.pos, "10, 80");
    EXPECT_EQ(t.size, "40×40");
}

TEST_F(StatusBarTextTest, CountsCoverTheDocumentAndTheCurrentPage) {
    AddNode(0, 1, {10, 10}, {5, 5});
    AddNode(1, 2, {10, 10}, {5, 5});
    AddArc(1, 3, {0, 0}, {5, 5});
    AddTable(1, {0, 0, 10, 10});
    AddTable(0, {0, 0, 10, 10});
    // Page 1 holds one node, the arc and one table, which makes 3 of the 5 items.
    doc_->DocumentHeader.CurrentPage = 1;
    const StatusBarTexts t = ComputeStatusBarTexts(*doc_, false);
    EXPECT_EQ(t.objectCount, "5");
    EXPECT_EQ(t.objectCountInPage, "3");
}

TEST_F(StatusBarTextTest, ClearOrNoValidFocusEmptiesTheSelectionPanesOnly) {
    AddNode(0, 1, {10, 10}, {5, 5});
    AddTable(0, {0, 0, 10, 10});
    struct Case {
        int focus;
        bool clear;
    };
    // The first case has a valid focus, so only the clear flag can empty its panes. Focus 1 equals
    // the object count, the first index out of range.
    for (const Case c : {Case{0, true}, Case{-1, false}, Case{1, false} /* past ObjectCount */,
                         Case{kFocusedTableBase + 1, false} /* past TableCount */, Case{-7, false}}) {
        doc_->DocumentHeader.FocusedObject = c.focus;
        const StatusBarTexts t = ComputeStatusBarTexts(*doc_, c.clear);
        EXPECT_EQ(t.object, "") << c.focus;
        EXPECT_EQ(t.pos, "") << c.focus;
        EXPECT_EQ(t.size, "") << c.focus;
        EXPECT_EQ(t.objectCount, "2") << c.focus;
        EXPECT_EQ(t.objectCountInPage, "2") << c.focus;
    }
}

TEST_F(StatusBarTextTest, HostileCountsAreClampedToTheArrays) {
    // The negative table count must add 0, not reduce the total. The focus lies below the stored
    // object count but beyond the array, so checking it against the raw count would read out of
    // bounds.
    doc_->DocumentHeader.ObjectCount = 2'000'000'000;
    doc_->DocumentHeader.TableCount = -5;
    doc_->DocumentHeader.FocusedObject = 1'999'999'999;
    const StatusBarTexts t = ComputeStatusBarTexts(*doc_, false);
    EXPECT_EQ(t.objectCount, "10000");
    EXPECT_EQ(t.object, "");
}

TEST(StatusPaneFormats, CursorAndZoom) {
    EXPECT_EQ(CursorPaneText(12, -3), "12, -3");
    EXPECT_EQ(ZoomPaneText(100), "100%");
}

}  // namespace
}  // namespace tessaro
