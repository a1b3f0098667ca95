// The search pane over the editing core: a replace is one edit with one undo step that undo
// takes back whole, a shown hit goes to its page and can be brought to the front, and the
// canvas draws the pane's phrase by the pane's case rule.
#include "search/EditorSearchHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SearchFixtures.h"
#include "view/EditorFixture.h"

namespace tessaro {
namespace {

using test::Sj;

class EditorSearchHostTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Header().PageCount = 2;
        host = std::make_unique<EditorSearchHost>(Core());
        controller = std::make_unique<SearchController>(*host, AppProfile(), folder.Path());
        controller->OnCreate();
    }
    int Add(const std::string& utf8, int page) {
        const int i = test::AddText(Doc(), Sj(utf8), page);
        Doc().ObjectArray[static_cast<std::size_t>(i)].Centre = {300, 300};
        return i;
    }
    const std::string& Text(int i) { return Object(i).Text; }

    test::ScratchFolder folder;
    std::unique_ptr<EditorSearchHost> host;
    std::unique_ptr<SearchController> controller;
};

TEST_F(EditorSearchHostTest, ABulkReplaceIsOneUndoStep) {
    const int a = Add("東京タワー", 0);
    const int b = Add("東京駅", 1);
    const int c = Add("大阪", 1);
    Core().Work()[static_cast<std::size_t>(a)].TextLayoutValid = {2, 2};
    listener_.changes.clear();

    controller->OnToggleMode();
    controller->SetSearchBoxText("東京");
    controller->SetReplaceBoxText("京都");
    sink_.default_answer = IDYES;
    controller->OnBulkReplace();
    EXPECT_EQ(Text(a), Sj("京都タワー"));
    EXPECT_EQ(Text(b), Sj("京都駅"));
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    EXPECT_TRUE(App().Doc().IsModified());
    // The old layout of a replaced text is not drawn again.
    EXPECT_EQ(Core().Work()[static_cast<std::size_t>(a)].TextLayoutValid[0], 0);
    // One change, for every page (both pages' thumbnails are drawn again).
    ASSERT_EQ(listener_.changes.size(), 1u);
    EXPECT_EQ(listener_.changes[0].page, -1);

    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Text(a), Sj("東京タワー"));
    EXPECT_EQ(Text(b), Sj("東京駅"));
    EXPECT_EQ(Text(c), Sj("大阪"));
    EXPECT_EQ(Core().Undo().UndoCount(), 0);

    // A replace that finds only what the blanks hid changes nothing and redraws nothing.
    Doc().ObjectArray[static_cast<std::size_t>(c)].Text = Sj("東 京");
    controller->SetSearchBoxText("東京");
    controller->SetReplaceBoxText("京都");
    Doc().ObjectArray[static_cast<std::size_t>(a)].Text = Sj("x");
    Doc().ObjectArray[static_cast<std::size_t>(b)].Text = Sj("y");
    listener_.changes.clear();
    controller->OnBulkReplace();
    EXPECT_EQ(Text(c), Sj("東 京"));
    EXPECT_TRUE(listener_.changes.empty());
}

TEST_F(EditorSearchHostTest, AHitIsShownOnItsPageHighlightedAndBroughtToTheFront) {
    Add("Tower", 1);
    const int other = Add("bridge", 1);
    Add("tower", 0);
    const int behind = Add("cover", 1);  // on the hit's page, drawn over it
    Header().CurrentPage = 0;

    controller->SetSearchBoxText("TOWER");
    controller->OnSearch();
    EXPECT_EQ(Core().Canvas().CanvasParams().searchPhrase, "TOWER");
    EXPECT_FALSE(Core().Canvas().CanvasParams().searchMatchCase);
    ASSERT_EQ(controller->List(0).LineCount(), 4);  // description, two hits, summary

    controller->List(0).Select(1);  // "Tower(1)"
    controller->OnResultCommand(kCmdShowCurrentHit);
    EXPECT_EQ(Header().CurrentPage, 1);
    EXPECT_EQ(Header().FocusedObject, 0);
    EXPECT_NE(Core().Work()[0].Selected, 0);

    controller->OnResultCommand(kCmdShowHitInFront);
    EXPECT_EQ(Object(Count() - 1).ObjectId, 1);
    EXPECT_EQ(Header().FocusedObject, Count() - 1);
    EXPECT_EQ(Object(other - 1).ObjectId, 2);
    EXPECT_EQ(Object(behind - 1).ObjectId, 4);
    EXPECT_EQ(Core().Undo().UndoCount(), 0);

    // The case box reaches the canvas with the next search.
    controller->SetCaseChecked(true);
    controller->OnSearch();
    EXPECT_TRUE(Core().Canvas().CanvasParams().searchMatchCase);
    EXPECT_EQ(controller->List(0).LineCount(), 2);  // no hit

    // The frame's clear command ends the highlight.
    controller->OnCommand(kCmdClearSearch);
    EXPECT_EQ(Core().Canvas().CanvasParams().searchPhrase, "");
}

}  // namespace
}  // namespace tessaro
