// Adding, deleting and moving pages and the per-page transition: every object and table stays
// with its page, the right page becomes current, each change is one undo step (the transition
// none), and the limits hold.
#include "frame/PageOperations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frame/PageListCommands.h"
#include "PageListFixture.h"
#include "view/CommandIds.h"
#include "view/FakeInPlaceEditor.h"
#include "view/ObjectTextEditing.h"

namespace tessaro::frame {
namespace {

using ::testing::ElementsAre;

class PageOperationsTest : public test::PageListFixture {};

TEST_F(PageOperationsTest, InsertionKindsPutTheNewEmptyPageWhereTheySayAndRenumber) {
    struct Case {
        int kind;
        int current;
        Point lastClick;  // client point of the right click for kind 5
        int at;
    };
    // Three pages, one node on each; thumbnails 92 wide at 18, 128, 238.
    for (const Case c : {Case{kInsertBeforeCurrent, 1, {}, 1}, Case{kInsertAfterCurrent, 1, {}, 2},
                         Case{kInsertAfterCurrent, 2, {}, 3}, Case{kInsertAtEnd, 0, {}, 3},
                         Case{kInsertAtLastClick, 0, {115, 50}, 1}, Case{kInsertAtLastClick, 0, {60, 50}, 3}}) {
        Header().ObjectCount = 0;
        SetPages(3);
        for (int p = 0; p < 3; ++p) Node(p, p + 1);
        Header().CurrentPage = c.current;
        List().SetLastClickPoint(c.lastClick);
        const int steps = Core().Undo().UndoCount();
        ASSERT_TRUE(InsertPage(List(), c.kind)) << c.kind;
        EXPECT_EQ(Header().PageCount, 4);
        EXPECT_EQ(Header().CurrentPage, c.at) << c.kind;
        // The node of page p moved on when p >= the new page's index.
        for (int p = 0; p < 3; ++p) EXPECT_EQ(Object(p).Page, p >= c.at ? p + 1 : p) << c.kind << " " << p;
        EXPECT_EQ(Core().Undo().UndoCount(), steps + 1);
        EXPECT_TRUE(App().Doc().IsModified());
    }
}

TEST_F(PageOperationsTest, AMarkerLeftOfTheCurrentThumbnailAddsAPageBeforeIt) {
    SetPages(3);
    Node(1, 7);
    const int table = Table(1);
    Header().CurrentPage = 1;
    // The marker left of thumbnail 1 is marker 1 (right of thumbnail 0), clicked in the list.
    const Rect m = List().ToClient(List().Layout().AddMarkerRect(1));
    List().OnLeftDown({m.left + 5, m.top + 5});
    EXPECT_EQ(Header().PageCount, 4);
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_EQ(Object(0).Page, 2);
    EXPECT_EQ(Doc().TableArray[static_cast<std::size_t>(table)].Page, 2);
    // The transitions belong to positions: the new page takes position 1's.
    Header().SlideTransitions[1] = 12;
    ASSERT_TRUE(AddPageAtMarker(List(), 0));
    EXPECT_EQ(Header().CurrentPage, 0);
    EXPECT_EQ(Header().SlideTransitions[1], 12);
}

TEST_F(PageOperationsTest, DeletingMakesTheFollowingPageCurrentOrThePreviousOneAtTheEnd) {
    SetPages(3);
    for (int p = 0; p < 3; ++p) Node(p, p + 1);
    Header().CurrentPage = 1;
    sink_.Answer(IDYES);
    ASSERT_TRUE(DeletePage(List()));
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.last().text, "このページを削除してもよろしいですか");
    EXPECT_EQ(sink_.last().type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(Header().PageCount, 2);
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Object(0).ObjectId, 1);
    EXPECT_EQ(Object(1).ObjectId, 3);
    EXPECT_THAT(ObjectPages(), ElementsAre(0, 1));

    sink_.Answer(IDYES);
    ASSERT_TRUE(DeletePage(List()));  // the last page
    EXPECT_EQ(Header().PageCount, 1);
    EXPECT_EQ(Header().CurrentPage, 0);
    EXPECT_THAT(ObjectPages(), ElementsAre(0));

    EXPECT_FALSE(DeletePage(List()));  // a single page stays
    EXPECT_EQ(Header().PageCount, 1);
}

TEST_F(PageOperationsTest, DeletingFreesArcEndsAndTablesAndIsOneUndoStep) {
    SetPages(2);
    Node(0, 1);
    Node(1, 2);
    test::AddArc(Doc(), 0, 1, 2);  // page 0 to the node of page 1
    Doc().ObjectArray[2].ObjectId = 3;
    Table(1);
    Table(0);
    Header().CurrentPage = 1;
    // No: nothing changes.
    sink_.Answer(IDNO);
    EXPECT_FALSE(DeletePage(List()));
    EXPECT_EQ(Header().PageCount, 2);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);

    sink_.Answer(IDYES);
    ASSERT_TRUE(DeletePage(List()));
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Object(1).ObjectId, 3);
    EXPECT_EQ(Object(1).StartObjectId, 1);
    EXPECT_EQ(Object(1).EndObjectId, -1);
    EXPECT_EQ(Object(1).EndConnection, -2);
    EXPECT_EQ(Header().TableCount, 1);
    EXPECT_EQ(Doc().TableArray[0].Page, 0);
    EXPECT_EQ(Header().CurrentPage, 0);

    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().PageCount, 2);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Header().TableCount, 2);
    EXPECT_EQ(Object(2).EndObjectId, 2);
}

TEST_F(PageOperationsTest, AnEmptyPageGoesWithoutAQuestionAndCanBeUndone) {
    SetPages(2);
    Node(0, 1);
    Header().CurrentPage = 1;
    ASSERT_TRUE(DeletePage(List()));
    EXPECT_TRUE(sink_.empty());
    EXPECT_EQ(Header().PageCount, 1);
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Header().PageCount, 2);
}

TEST_F(PageOperationsTest, DeletingAPageEmptiesThePageClipboard) {
    SetPages(2);
    std::ofstream(App().PageClipboardPath) << "pages";
    List().EmptyPageCopied = true;
    Core().ObjectClipboard.push_back(ObjectRecord{});
    ASSERT_TRUE(DeletePage(List()));
    EXPECT_FALSE(std::filesystem::exists(App().PageClipboardPath));
    EXPECT_FALSE(List().EmptyPageCopied);
    EXPECT_TRUE(Core().ObjectClipboard.empty());
}

TEST_F(PageOperationsTest, MovingPageZeroOfThreeToGapThree) {
    SetPages(3);
    for (int p = 0; p < 3; ++p) Node(p, p + 1);
    Table(0);
    Header().CurrentPage = 0;
    ASSERT_TRUE(MovePage(List(), 3));
    // The pages now show the nodes of former pages 1, 2, 0.
    EXPECT_THAT(ObjectPages(), ElementsAre(2, 0, 1));
    EXPECT_EQ(Doc().TableArray[0].Page, 2);
    EXPECT_EQ(Header().CurrentPage, 2);
    EXPECT_EQ(Core().Undo().UndoCount(), 1);

    // Back to the front: gap 0.
    ASSERT_TRUE(MovePage(List(), 0));
    EXPECT_THAT(ObjectPages(), ElementsAre(0, 1, 2));
    EXPECT_EQ(Header().CurrentPage, 0);
}

// A page dragged in the list is no command: the open editor stores its text first, and one
// that must stay open keeps the pages where they are.
TEST_F(PageOperationsTest, MovingAPageStoresTheOpenEditorFirst) {
    test::FakeInPlaceEditor editor;
    Core().InPlaceEditor = &editor;
    SetPages(3);
    const int node = Node(0, 1);
    Header().CurrentPage = 0;
    ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node));
    editor.text = "\xF0\x9F\x98\x80";  // the document cannot store it
    EXPECT_FALSE(MovePage(List(), 3));
    EXPECT_TRUE(editor.open);
    EXPECT_EQ(Header().CurrentPage, 0);
    editor.text = "typed";
    ASSERT_TRUE(MovePage(List(), 3));
    EXPECT_FALSE(editor.open);
    EXPECT_EQ(Doc().ObjectArray[static_cast<std::size_t>(node)].Text, "typed");
    EXPECT_EQ(Doc().ObjectArray[static_cast<std::size_t>(node)].Page, 2);
    Core().InPlaceEditor = nullptr;
}

TEST_F(PageOperationsTest, DroppingAPageBesideItselfChangesNothing) {
    SetPages(3);
    for (int p = 0; p < 3; ++p) Node(p, p + 1);
    Header().CurrentPage = 1;
    App().Doc().SetModifiedFlag(false);
    EXPECT_FALSE(MovePage(List(), 1));
    EXPECT_FALSE(MovePage(List(), 2));
    EXPECT_THAT(ObjectPages(), ElementsAre(0, 1, 2));
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    EXPECT_FALSE(App().Doc().IsModified());
}

TEST_F(PageOperationsTest, TransitionIsStoredWithoutAnUndoStepAndShowsItsCheck) {
    CommandTable table;
    RegisterPageListCommands(table, Core(), List());
    SetPages(2);
    Header().CurrentPage = 1;
    App().Doc().SetModifiedFlag(false);
    ASSERT_TRUE(table.Execute(653));  // wipe from the right
    EXPECT_EQ(Header().SlideTransitions[1], 13);
    EXPECT_EQ(Header().SlideTransitions[0], 0);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    for (const TransitionCommand& t : kTransitionCommands)
        EXPECT_EQ(table.Checked(t.command), std::optional<bool>(t.command == 653)) << t.command;
    ASSERT_TRUE(table.Execute(654));
    EXPECT_EQ(Header().SlideTransitions[1], 20);
}

TEST_F(PageOperationsTest, AtAHundredPagesNothingIsAdded) {
    CommandTable table;
    RegisterPageListCommands(table, Core(), List());
    SetPages(100);
    List().EmptyPageCopied = true;
    EXPECT_FALSE(InsertPage(List(), kInsertAtEnd));
    EXPECT_FALSE(AddPageAtMarker(List(), 0));
    for (int id : {kCmdPageAppend, kCmdPageAddHere, kCmdPagePaste, kCmdPagePasteBefore, kCmdPageCopy})
        EXPECT_FALSE(table.IsEnabled(id)) << id;
    EXPECT_TRUE(table.IsEnabled(kCmdPageDelete));
    EXPECT_EQ(Header().PageCount, 100);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
