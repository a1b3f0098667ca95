// The main window's command table: every command the ribbon and the keys give has its entry;
// what is not built yet is there and disabled; the insert buttons and the person-icon settings
// behave as the ribbon shows them.
#include "frame/MainCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/RibbonLayout.h"
#include "view/CommandIds.h"
#include "view/EditorFixture.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro::frame {
namespace {

struct FakeFrame : FrameActions {
    std::vector<std::string> calls;
    void NewDocument() override { calls.push_back("new"); }
    void OpenDocument() override { calls.push_back("open"); }
    void SaveDocument(bool ask) override { calls.push_back(ask ? "save as" : "save"); }
    void ShowAbout() override { calls.push_back("about"); }
    void Exit() override { calls.push_back("exit"); }
    void TogglePane(Pane) override { calls.push_back("pane"); }
    bool IsPaneShown(Pane) override { return true; }
    void TogglePageList() override { calls.push_back("page list"); }
    bool IsPageListOpen() override { return false; }
    void ToggleStatusBar() override { calls.push_back("status bar"); }
    bool IsStatusBarShown() override { return true; }
    void ToggleRibbonPanels() override { calls.push_back("panels"); }
    void ApplyLook(int id) override { calls.push_back("look " + std::to_string(id)); }
};

class MainCommandsTest : public test::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        BuildMainCommandTable(table_, Core(), frame_);
    }
    CommandTable table_;
    FakeFrame frame_;
};

TEST_F(MainCommandsTest, EveryRibbonAndKeyCommandHasItsEntryAndUnbuiltOnesStayDisabled) {
    const std::vector<int> ribbon = RibbonCommandIds();
    ASSERT_GT(ribbon.size(), 200u);
    for (int id : ribbon) {
        const Command* c = table_.Find(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->id, id);
    }
    for (const Accelerator& a : MainAccelerators()) EXPECT_TRUE(table_.Contains(a.command)) << a.command;

    // Not built yet: present, disabled, and running them does nothing.
    for (int id : std::vector<int>{kCmdFilePrint, kCmdShowStartMenu, kCmdDspGuide,
                   kCmdSelectAllText, kCmdHelp}) {
        EXPECT_TRUE(table_.Contains(id)) << id;
        EXPECT_FALSE(table_.IsEnabled(id)) << id;
        EXPECT_FALSE(table_.Execute(id)) << id;
    }
    // Built: enabled.
    for (int id : std::vector<int>{kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdEditMode, 1641, 1701, 1806, kCmdPersonHead,
                   kCmdIconColourFirst, kCmdZoom200, kCmdCancelMode, kCmdStyleMenu, kCmdInsertPlus})
        EXPECT_TRUE(table_.IsEnabled(id)) << id;
    EXPECT_TRUE(frame_.calls.empty());

    // The document keys reach the frame's document commands.
    for (const Accelerator& a : MainAccelerators())
        if (a.ctrl && (a.key == 'N' || a.key == 'O' || a.key == 'S')) EXPECT_TRUE(table_.Execute(a.command));
    EXPECT_THAT(frame_.calls, ::testing::ElementsAre("new", "open", "save"));
}

TEST_F(MainCommandsTest, InsertButtonsSelectTheirKindAndShowIt) {
    // Pressing the rectangle button twice keeps it selected and marked.
    EXPECT_TRUE(table_.Execute(1641));
    EXPECT_TRUE(table_.Execute(1641));
    EXPECT_EQ(Core().InsertKind(), 31);
    EXPECT_EQ(table_.Checked(1641), true);
    EXPECT_EQ(table_.Checked(kCmdEditMode), false);

    // A reserved id between the buttons has no text: no entry, no change.
    EXPECT_FALSE(table_.Execute(1616));
    EXPECT_EQ(Core().InsertKind(), 31);

    // Both image buttons stand for kind 1 and are marked together.
    table_.Execute(kCmdInsertImageIcons);
    EXPECT_EQ(Core().InsertKind(), 1);
    EXPECT_EQ(table_.Checked(1611), true);
    EXPECT_EQ(table_.Checked(kCmdInsertImageIcons), true);

    // The core plugs in the table engine and the person icons itself; without the table engine
    // the table buttons are disabled.
    EXPECT_TRUE(table_.IsEnabled(1679));
    Core().InsertTable = {};
    EXPECT_FALSE(table_.IsEnabled(1679));
    EXPECT_TRUE(table_.IsEnabled(kCmdPersonUpper));
    Core().InsertTable = [](int, Rect) { return true; };
    EXPECT_TRUE(table_.IsEnabled(1679));

    const std::vector<std::pair<int, int>> kinds = {{1701, 101}, {1740, 140}, {1806, 206}, {1679, 69},
                                                    {kCmdPersonUpper, 2000}, {kCmdPersonHead, 2200}};
    for (const auto& [id, kind] : kinds) {
        table_.Execute(id);
        EXPECT_EQ(Core().InsertKind(), kind) << id;
    }

    // Edit mode leaves the insert mode and gives the canvas the arrow back; pressed again in
    // edit mode it changes nothing.
    window_.cursor = -1;
    table_.Execute(kCmdEditMode);
    EXPECT_EQ(Core().InsertKind(), 0);
    EXPECT_EQ(window_.cursor, 0);
    EXPECT_EQ(table_.Checked(kCmdEditMode), true);
    window_.cursor = -1;
    table_.Execute(kCmdEditMode);
    EXPECT_EQ(window_.cursor, -1);
}

TEST_F(MainCommandsTest, PersonIconSettingsFollowTheirButtons) {
    struct Case {
        int id;
        int CZ90417App::*member;
        int value;
    };
    const Case cases[] = {
        {901, &CZ90417App::IconCol, 0},  {914, &CZ90417App::IconCol, 13}, {9605, &CZ90417App::IconOpt, 4},
        {9690, &CZ90417App::IconOpt, 54}, {9684, &CZ90417App::IconOpt, 48}, {871, &CZ90417App::HeadSize, 0},
        {885, &CZ90417App::ManSize, 4},  {893, &CZ90417App::FaceSize, 2},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(table_.Execute(c.id)) << c.id;
        EXPECT_EQ(App().*c.member, c.value) << c.id;
        EXPECT_EQ(table_.Checked(c.id), true) << c.id;
    }
    EXPECT_EQ(table_.Checked(902), false);
}

TEST_F(MainCommandsTest, UndoAndRedoAreEnabledOnlyWithSomethingToRestore) {
    EXPECT_FALSE(table_.IsEnabled(kCmdUndo));
    EXPECT_FALSE(table_.IsEnabled(kCmdRedo));
    ASSERT_TRUE(Core().Undo().SaveSnapshot(Doc()));
    EXPECT_TRUE(table_.IsEnabled(kCmdUndo));
    EXPECT_TRUE(table_.Execute(kCmdUndo));
    EXPECT_FALSE(table_.IsEnabled(kCmdUndo));
    EXPECT_TRUE(table_.IsEnabled(kCmdRedo));
    // Not while the in-place editor is open.
    Core().Canvas().EditedObject = 0;
    EXPECT_FALSE(table_.IsEnabled(kCmdRedo));
}

}  // namespace
}  // namespace tessaro::frame

namespace tessaro::frame {
namespace {

TEST_F(MainCommandsTest, GridButtonsSwitchTheGridOffAndOnKeepingItsMode) {
    struct Step {
        int command;
        int mode;  // GridMode afterwards
    };
    const struct {
        int start;
        std::vector<Step> steps;
    } cases[] = {
        {-1, {{kCmdGridMenu, 1}, {kCmdGridMenu, -1}}},
        {3, {{kCmdGridNone, -3}, {kCmdGridMenu, 3}}},
        {-3, {{kCmdGrid100, 4}, {kCmdGridCross, 5}, {kCmdGridNone, -5}}},
    };
    for (const auto& c : cases) {
        Header().GridMode = c.start;
        for (const Step& s : c.steps) {
            ASSERT_TRUE(table_.Execute(s.command)) << c.start << " " << s.command;
            EXPECT_EQ(Header().GridMode, s.mode) << c.start << " " << s.command;
        }
    }
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
}

TEST_F(MainCommandsTest, GreyAndCheckStatesFollowTheDocument) {
    // Nothing selected: the arrange and stacking commands are grey.
    for (int id : {kCmdAlignLeft, kCmdCentreH, kCmdDistributeV, kCmdSameSize, kCmdToFront, kCmdSwapPair})
        EXPECT_FALSE(table_.IsEnabled(id)) << id;
    Header().GridMode = 2;
    struct Mark {
        int id;
        bool checked;
    };
    for (const Mark& m : {Mark{kCmdGridMenu, true}, Mark{kCmdGridNone, false}, Mark{kCmdGrid40, true},
                          Mark{kCmdGrid10, false}, Mark{kCmdGridCross, false}}) {
        ASSERT_TRUE(table_.Checked(m.id).has_value()) << m.id;
        EXPECT_EQ(*table_.Checked(m.id), m.checked) << m.id;
    }
    // Undo is grey until there is something to undo.
    EXPECT_FALSE(table_.IsEnabled(kCmdUndo));
    EXPECT_FALSE(table_.IsEnabled(kCmdRedo));
}

}  // namespace
}  // namespace tessaro::frame
