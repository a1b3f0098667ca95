// The main window's command table: every command the ribbon and the keys give has its entry;
// what is not built yet is there and disabled; the insert buttons and the person-icon settings
// behave as the ribbon shows them; what is typed in an open in-place editor reaches the document
// before a command reads or replaces it.
#include "frame/MainCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/PageListCommands.h"
#include "frame/PageListController.h"
#include "frame/RibbonLayout.h"
#include "view/ContextMenus.h"
#include "view/CommandIds.h"
#include "view/FakeInPlaceEditor.h"
#include "view/InPlaceEditing.h"
#include "view/MouseFixture.h"
#include "view/ObjectTextEditing.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro::frame {
namespace {

// Stands in for the main window. Each action adds a word to calls, so a test can check both which
// actions a command reached and their order. The questions about what is shown return fixed
// answers and record nothing, so asking for a command's state leaves the list empty.
struct FakeFrame : FrameActions {
    std::vector<std::string> calls;
    void NewDocument() override { calls.push_back("new"); }
    void OpenDocument() override { calls.push_back("open"); }
    // The flag separates the two save commands: true is recorded as "save as", false as plain
    // "save".
    void SaveDocument(bool ask) override { calls.push_back(ask ? "save as" : "save"); }
    void ShowAbout() override { calls.push_back("about"); }
    void ShowManual() override { calls.push_back("manual"); }
    void Exit() override { calls.push_back("exit"); }
    void TogglePane(Pane) override { calls.push_back("pane"); }
    bool IsPaneShown(Pane) override { return true; }
    void TogglePageList() override { calls.push_back("page list"); }
    bool IsPageListOpen() override { return false; }
    void ToggleStatusBar() override { calls.push_back("status bar"); }
    bool IsStatusBarShown() override { return true; }
    void ToggleRibbonPanels() override { calls.push_back("panels"); }
    void ApplyLook(int id) override { calls.push_back("look " + std::to_string(id)); }
    void DockPane(Pane p, bool right) override {
        calls.push_back(std::string(p == Pane::Search ? "search" : "properties") + (right ? " right" : " left"));
    }
    // Only the delay is recorded and nothing is cleared, so tests need not wait for a timer.
    void ClearInformationLater(int ms) override { calls.push_back("clear after " + std::to_string(ms)); }
};

// Builds the full table over the fixture's core and the recording frame. No page list controller
// is passed here; tests that need the page commands build their table with one.
class MainCommandsTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        BuildMainCommandTable(table_, Core(), frame_);
    }
    CommandTable table_;
    FakeFrame frame_;
};

TEST_F(MainCommandsTest, EveryRibbonAndKeyCommandHasItsEntryAndUnbuiltOnesStayDisabled) {
    const std::vector<int> ribbon = RibbonCommandIds();
    // Guards the loop below: with an empty or shortened list it would pass without checking
    // anything.
    ASSERT_GT(ribbon.size(), 200u);
    for (int id : ribbon) {
        const Command* c = table_.Find(id);
        // This stops the test on a missing entry, since the next check reads through the pointer.
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->id, id);
    }
    for (const Accelerator& a : MainAccelerators()) EXPECT_TRUE(table_.Contains(a.command)) << a.command;

    // Not built yet: present, disabled, and running them does nothing.
    for (int id : std::vector<int>{kCmdFilePrint, kCmdShowStartMenu, kCmdSelectAllText}) {
        EXPECT_TRUE(table_.Contains(id)) << id;
        EXPECT_FALSE(table_.IsEnabled(id)) << id;
        // Execute refuses a disabled command itself, so a key or a direct call cannot get round
        // the grey state.
        EXPECT_FALSE(table_.Execute(id)) << id;
    }
    // Built: enabled.
    for (int id : std::vector<int>{kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdEditMode, 1641, 1701, 1806, kCmdPersonHead,
                   kCmdIconColourFirst, kCmdZoom200, kCmdCancelMode, kCmdStyleMenu, kCmdInsertPlus})
        EXPECT_TRUE(table_.IsEnabled(id)) << id;
    // Neither asking whether a command is enabled nor running a disabled one may reach the frame.
    EXPECT_TRUE(frame_.calls.empty());

    // The document keys reach the frame's document commands; F1 alone opens the manual.
    for (const Accelerator& a : MainAccelerators())
        if ((a.ctrl && (a.key == 'N' || a.key == 'O' || a.key == 'S')) || (!a.ctrl && a.key == Accelerator::kF1))
            EXPECT_TRUE(table_.Execute(a.command));
    // The order is that of the accelerator list. The list also has to match exactly, so a second
    // accelerator passing the same filter would add an entry and fail here.
    EXPECT_THAT(frame_.calls, ::testing::ElementsAre("new", "open", "save", "manual"));
}

// The insert kind is a single value in the core, and the buttons' marks are worked out from it.
// The steps share that state: each check starts from the kind that the last command selected.
TEST_F(MainCommandsTest, InsertButtonsSelectTheirKindAndShowIt) {
    // Pressing the rectangle button twice keeps it selected and marked.
    EXPECT_TRUE(table_.Execute(1641));
    // The second press must not act as a switch that turns the insert mode off again.
    EXPECT_TRUE(table_.Execute(1641));
    EXPECT_EQ(Core().InsertKind(), 31);
    EXPECT_EQ(table_.Checked(1641), true);
    EXPECT_EQ(table_.Checked(kCmdEditMode), false);

    // A reserved id between the buttons has no text: no entry, no change.
    EXPECT_FALSE(table_.Execute(1616));
    // The refused id leaves the rectangle's kind in place instead of resetting it to 0.
    EXPECT_EQ(Core().InsertKind(), 31);

    // Both image buttons stand for kind 1 and are marked together.
    table_.Execute(kCmdInsertImageIcons);
    // Two ids lead to the same kind, so the kind alone cannot tell which button was pressed; that
    // is why both are marked.
    EXPECT_EQ(Core().InsertKind(), 1);
    EXPECT_EQ(table_.Checked(1611), true);
    EXPECT_EQ(table_.Checked(kCmdInsertImageIcons), true);

    // The core plugs in the table engine and the person icons itself; without the table engine
    // the table buttons are disabled.
    EXPECT_TRUE(table_.IsEnabled(1679));
    // An empty function stands for a missing table engine. The table button's state is asked for
    // afresh each time, so it changes without the command table being rebuilt, and the person
    // buttons do not depend on it.
    Core().InsertTable = {};
    EXPECT_FALSE(table_.IsEnabled(1679));
    EXPECT_TRUE(table_.IsEnabled(kCmdPersonUpper));
    // Having a function here is enough to enable the buttons; this one inserts nothing.
    Core().InsertTable = [](int, Rect) { return true; };
    EXPECT_TRUE(table_.IsEnabled(1679));

    // In these pairs the kind follows from the id by an offset that depends on the group: 1679 -
    // 1610 = 69, as with the rectangle's 1641 - 1610 = 31, but 1701 - 1600 = 101 and 1806 - 1600 =
    // 206. The person kinds start much higher.
    const std::vector<std::pair<int, int>> kinds = {{1701, 101}, {1740, 140}, {1806, 206}, {1679, 69},
                                                    {kCmdPersonUpper, 2000}, {kCmdPersonHead, 2200}};
    for (const auto& [id, kind] : kinds) {
        table_.Execute(id);
        EXPECT_EQ(Core().InsertKind(), kind) << id;
    }

    // Edit mode leaves the insert mode and gives the canvas the arrow back; pressed again in
    // edit mode it changes nothing.
    window_.cursor = -1;
    // The last kind selected above is still active, so there is an insert mode to leave. The
    // cursor was set to -1 beforehand so that a change to 0, the arrow, can be seen.
    table_.Execute(kCmdEditMode);
    EXPECT_EQ(Core().InsertKind(), 0);
    EXPECT_EQ(window_.cursor, 0);
    EXPECT_EQ(table_.Checked(kCmdEditMode), true);
    window_.cursor = -1;
    table_.Execute(kCmdEditMode);
    // Still the marker value -1, so the second press did not set the cursor again.
    EXPECT_EQ(window_.cursor, -1);
}

// Each button writes one number into one setting of the application object, and its mark is read
// back from that setting.
TEST_F(MainCommandsTest, PersonIconSettingsFollowTheirButtons) {
    struct Case {
        int id;
        // A pointer to the member lets one loop check four different settings.
        int CZ90417App::*member;
        int value;
    };
    // The value is not one fixed offset from the id even within a setting: 914 - 901 = 13 for the
    // colour, but for IconOpt 9605 gives 4 (offset 9601) while 9684 gives 48 (offset 9636). The
    // cases therefore take ids from both ranges.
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
    // The colour was last set to 13 by button 914, so another colour button must not be marked.
    EXPECT_EQ(table_.Checked(902), false);
}

TEST_F(MainCommandsTest, UndoAndRedoAreEnabledOnlyWithSomethingToRestore) {
    EXPECT_FALSE(table_.IsEnabled(kCmdUndo));
    EXPECT_FALSE(table_.IsEnabled(kCmdRedo));
    // One snapshot gives exactly one step: undoing it empties the undo side and fills the redo
    // side.
    ASSERT_TRUE(Core().Undo().SaveSnapshot(Doc()));
    EXPECT_TRUE(table_.IsEnabled(kCmdUndo));
    EXPECT_TRUE(table_.Execute(kCmdUndo));
    EXPECT_FALSE(table_.IsEnabled(kCmdUndo));
    EXPECT_TRUE(table_.IsEnabled(kCmdRedo));
    // Not while the in-place editor is open.
    Core().Canvas().EditedObject = 0;
    // EditedObject holds an object index, with -1 for none, so 0 already means that an object is
    // being edited. Redo was enabled just before and goes grey for that reason alone.
    EXPECT_FALSE(table_.IsEnabled(kCmdRedo));
}

}  // namespace
}  // namespace tessaro::frame

namespace tessaro::frame {
namespace {

// The size of GridMode is the chosen grid and its sign says whether it is shown, so switching off
// only changes the sign. From 3, the none command gives -3 and the menu button brings back 3;
// choosing a grid while it is off, as from -3 to 4, also switches it on.
TEST_F(MainCommandsTest, GridButtonsSwitchTheGridOffAndOnKeepingItsMode) {
    struct Step {
        int command;
        int mode;  // GridMode afterwards
    };
    // The steps within a case follow on from one another; only the start value is set afresh.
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
    // A grid change marks the document as modified, yet it is not something that undo takes back.
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
}

// Reads the states without running the commands, because they are worked out from the selection,
// the focus and the settings when asked. The rows are not independent: each arrange function
// changes what the rows before it left, so their order matters.
TEST_F(MainCommandsTest, GreyAndCheckStatesFollowTheDocument) {
    const int node = AddNode({200, 150});
    const int other = AddNode({500, 350});
    Rec(node).Text = "a";
    // One row per situation: the commands grey in it, those enabled, and the marks shown.
    const std::vector<int> objectCommands = {kCmdAlignLeft,    kCmdCentreH,  kCmdToFront,         kCmdToBack,
                                             kCmdRotateZero,   kCmdRotate90, kCmdTextLeftTop,     kCmdTextOnly,
                                             kCmdTextSeparate, kCmdFixed,    kCmdApplyAllButText, kCmdSaveObjectDefaults};
    struct Mark {
        int id;
        bool checked;
    };
    // One situation: how to reach it from the row before, the ids that must be grey, the ids that
    // must be enabled, and the marks expected. An empty list means that nothing is checked on that
    // side.
    struct Row {
        const char* situation;
        std::function<void()> arrange;
        std::vector<int> grey;
        std::vector<int> enabled;
        std::vector<Mark> marks;
    };
    const std::vector<Row> rows = {
        {"nothing focused",
         [] {},
         objectCommands,
         {kCmdDspRound, kCmdDspLink, kCmdLock, kCmdGridInFront, kCmdDspGuide, kCmdDspAnime, kCmdSearchPaneLeft,
          kCmdPropertyPaneRight},
         {{kCmdTextSeparate, false}, {kCmdFixed, false}}},
        {"one node focused",
         [&] {
             // With one node selected the commands that need a partner are grey, while those that
             // work on a single object are enabled.
             Core().Work()[static_cast<std::size_t>(node)].Selected = 1;
             Header().FocusedObject = node;
             Rec(node).TextSeparated = 1;
             Rec(node).Locked = 1;
         },
         {kCmdAlignLeft, kCmdSwapPair, kCmdDistributeH},
         {kCmdCentreH, kCmdToFront, kCmdRotate90, kCmdTextOnly, kCmdTextSeparate, kCmdFixed, kCmdApplyAllButText},
         {{kCmdTextSeparate, true}, {kCmdFixed, true}}},
        {"two nodes, the plain one focused",
         [&] {
             // The first node stays selected, so two are selected now. That is enough to align or
             // swap, but distributing stays grey. The marks turn false because they follow the
             // focused node, not the first one.
             Core().Work()[static_cast<std::size_t>(other)].Selected = 1;
             Header().FocusedObject = other;
         },
         {kCmdDistributeH},
         {kCmdAlignLeft, kCmdSwapPair, kCmdSameSize},
         {{kCmdTextSeparate, false}, {kCmdFixed, false}}},
        {"settings switched off",
         [&] {
             // One setting, DspRound, stands behind two commands, so both of their marks must
             // change together.
             App().DspRound = App().DspLink = App().Lock = App().GridFoward = App().DspGuide = 0;
             App().PlayAnime = 0;
         },
         {},
         {},
         {{kCmdDspRound, false},
          {kCmdRotationCircle, false},
          {kCmdDspLink, false},
          {kCmdLock, false},
          {kCmdGridInFront, false},
          {kCmdDspGuide, false},
          {kCmdDspAnime, false}}},
        {"settings switched on",
         [&] {
             App().DspRound = App().DspLink = App().Lock = App().GridFoward = App().DspGuide = 1;
             // PlayAnime is a count and not a flag; the mark is set for 3 and cleared for 0.
             App().PlayAnime = 3;
         },
         {},
         {},
         {{kCmdDspRound, true},
          {kCmdRotationCircle, true},
          {kCmdDspLink, true},
          {kCmdLock, true},
          {kCmdGridInFront, true},
          {kCmdDspGuide, true},
          {kCmdDspAnime, true}}},
        // The arrange commands count the two selected nodes; the object commands need an object.
        {"a table focused",
         [&] { Header().FocusedObject = kFocusedTableBase; },
         {objectCommands.begin() + 2, objectCommands.end()},
         {kCmdAlignLeft, kCmdCentreH},
         {}},
    };
    for (const Row& row : rows) {
        row.arrange();
        for (int id : row.grey) EXPECT_FALSE(table_.IsEnabled(id)) << row.situation << ": " << id;
        for (int id : row.enabled) EXPECT_TRUE(table_.IsEnabled(id)) << row.situation << ": " << id;
        for (const Mark& m : row.marks) {
            // Checked returns an optional value, so its presence is asserted before it is read;
            // reading an empty one would be undefined.
            ASSERT_TRUE(table_.Checked(m.id).has_value()) << row.situation << ": " << m.id;
            EXPECT_EQ(*table_.Checked(m.id), m.checked) << row.situation << ": " << m.id;
        }
    }
    // The grid marks come from the one number: 2 is positive, so the menu button is marked and the
    // none button is not, and among the sizes only the 40 button matches.
    Header().GridMode = 2;
    for (const Mark& m : {Mark{kCmdGridMenu, true}, Mark{kCmdGridNone, false}, Mark{kCmdGrid40, true},
                          Mark{kCmdGrid10, false}, Mark{kCmdGridCross, false}}) {
        ASSERT_TRUE(table_.Checked(m.id).has_value()) << m.id;
        EXPECT_EQ(*table_.Checked(m.id), m.checked) << m.id;
    }
    // Undo is grey until there is something to undo.
    EXPECT_FALSE(table_.IsEnabled(kCmdUndo));
    EXPECT_FALSE(table_.IsEnabled(kCmdRedo));
    // The console is brought to the top left only while it is not on the canvas.
    Header().ZoomConsoleShown = 1;
    ASSERT_TRUE(table_.Execute(kCmdToggleZoomConsole));  // hidden
    ASSERT_TRUE(table_.IsEnabled(kCmdZoomConsoleTopLeft));
    ASSERT_TRUE(table_.Execute(kCmdZoomConsoleTopLeft));
    EXPECT_EQ(Header().ZoomConsolePos, (Point{79, 79}));
    // The command greys itself by its own effect: once the console is on the canvas again there is
    // nothing left for it to do.
    EXPECT_FALSE(table_.IsEnabled(kCmdZoomConsoleTopLeft));
}

// These switches write to the application object and not to the document, so they must leave both
// the modified flag and the undo list alone.
TEST_F(MainCommandsTest, DisplaySwitchesChangeTheProgramsSettingsNotTheDocument) {
    App().DspRound = 1;
    EXPECT_TRUE(table_.Execute(kCmdDspRound));
    EXPECT_EQ(App().DspRound, 0);
    EXPECT_TRUE(table_.Execute(kCmdRotationCircle));
    // The second command works on the same setting as the first, so it turns the circle back on
    // instead of keeping a state of its own.
    EXPECT_EQ(App().DspRound, 1);
    App().GridFoward = 0;
    EXPECT_TRUE(table_.Execute(kCmdGridInFront));
    EXPECT_EQ(App().GridFoward, 1);
    EXPECT_FALSE(App().Doc().IsModified());
    EXPECT_FALSE(Core().CanUndo());

    // The guide: switched off, its notice says so and goes a second later without holding up
    // the program; switched on, the notice stays.
    App().DspGuide = 1;
    EXPECT_TRUE(table_.Execute(kCmdDspGuide));
    EXPECT_EQ(App().DspGuide, 0);
    EXPECT_EQ(status_.information, "ステータスバーに操作ガイドを表示しないように設定しました");
    EXPECT_TRUE(table_.Execute(kCmdDspGuide));
    EXPECT_EQ(status_.information, "ステータスバーに操作ガイドを表示するように設定しました");
    // Checked after both switches: only the one that turned the guide off asks for its notice to
    // be cleared, 1000 milliseconds later, so there is one entry and not two.
    EXPECT_THAT(frame_.calls, ::testing::ElementsAre("clear after 1000"));

    // The animation comes back with the count kept at the last exit; a kept 0 gives 3.
    App().PlayAnime = 3;
    EXPECT_TRUE(table_.Execute(kCmdDspAnime));
    EXPECT_EQ(App().PlayAnime, 0);
    // Writes the profile directly, in place of what an exit would have kept. The count in memory
    // is 0 at this point, so the next press switches the animation on and has to look the number
    // up.
    AppProfile().WriteInt("SYS", "PlayAnime", 0);
    EXPECT_TRUE(table_.Execute(kCmdDspAnime));
    EXPECT_EQ(App().PlayAnime, 3);
    // Set back to 0 so that the next press switches on again; from 3 it would switch off and not
    // read the kept 5.
    App().PlayAnime = 0;
    AppProfile().WriteInt("SYS", "PlayAnime", 5);
    EXPECT_TRUE(table_.Execute(kCmdDspAnime));
    EXPECT_EQ(App().PlayAnime, 5);

    // Drops the clearing request recorded above so that the list holds the docking calls only.
    frame_.calls.clear();
    for (int id : {kCmdSearchPaneLeft, kCmdSearchPaneRight, kCmdPropertyPaneLeft, kCmdPropertyPaneRight})
        EXPECT_TRUE(table_.Execute(id));
    EXPECT_THAT(frame_.calls,
                ::testing::ElementsAre("search left", "search right", "properties left", "properties right"));
}

// A display switch is seen at once: the table repaints the canvas after it, from the ribbon as
// from a context menu, with the page drawn by the new setting (not at the next scroll).
TEST_F(MainCommandsTest, DisplaySwitchesRepaintTheCanvasWhereverTheyAreGiven) {
    AddNode({300, 200});
    CanvasController& canvas = Core().Canvas();
    // Each case names the place the command is given from and the drawing parameter it must
    // change, so the check looks at what the page is drawn with and not just at the setting.
    const struct {
        int id;
        MenuId menu;
        std::function<bool(const PageRenderParams&)> shown;
    } cases[] = {
        {kCmdDspRound, kMainMenus, [](const PageRenderParams& p) { return p.showRotationCircle; }},
        {kCmdRotationCircle, ContextMenuId(ContextMenu::Node), [](const PageRenderParams& p) { return p.showRotationCircle; }},
        {kCmdDspLink, kMainMenus, [](const PageRenderParams& p) { return p.showLinks; }},
        {kCmdGridInFront, kMainMenus, [](const PageRenderParams& p) { return p.gridInFront; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Brings the frame up to date first. Otherwise a drawing still due from the added node or
        // the case before would be counted as the effect of this switch.
        canvas.ComposedFrame();
        const long renders = canvas.FrameRenderCount();
        const int invalidated = window_.invalidated;
        const bool before = c.shown(canvas.CanvasParams());
        EXPECT_TRUE(table_.Execute(c.id, c.menu));
        // Only a change is asked for, not a direction, so the case does not depend on how the
        // setting stood at the start.
        EXPECT_NE(c.shown(canvas.CanvasParams()), before);
        EXPECT_GT(window_.invalidated, invalidated) << "the window was not asked to repaint";
        canvas.ComposedFrame();
        // Both checks are needed: asking the window to repaint is not enough if the composed frame
        // is kept, since the paint would then show the old picture. One more drawing, and no more
        // than one, shows that the frame was dropped.
        EXPECT_EQ(canvas.FrameRenderCount(), renders + 1) << "the paint would show the old frame";
    }
    EXPECT_FALSE(App().Doc().IsModified());
}

// Each menu greys its items by its own rules; the ribbon and the keys keep each command's rule.
TEST_F(MainCommandsTest, EachMenuGreysItsItemsByItsOwnRules) {
    // The table is given a pointer to the controller, so the controller is declared first and is
    // destroyed after the table.
    PageListController pageList(Core());
    CommandTable table;
    BuildMainCommandTable(table, Core(), frame_, nullptr, &pageList);
    const MenuId view = ContextMenuId(ContextMenu::View), node = ContextMenuId(ContextMenu::Node),
                 image = ContextMenuId(ContextMenu::Image), arc = ContextMenuId(ContextMenu::Arc),
                 cell = ContextMenuId(ContextMenu::Cell), page = PageListMenuId(PageListPopup::Page);
    // Page 1 of 3 holds a node with a text, a plain node, an image node and a straight line;
    // page 2 a node; page 3 nothing.
    int a = 0, b = 0, picture = 0, line = 0;
    // Puts the document and the core back to the same start for each row. Clipboards, held arc
    // ends and the text mode belong to the core, so they are cleared one by one; otherwise a row
    // that fills them would enable commands in later rows. The indices are assigned anew, and the
    // rows' functions capture them by reference, so they see the current ones.
    auto build = [&] {
        App().Doc().OnNewDocument();
        Core().OnDocumentLoaded(false);
        Core().ObjectClipboard.clear();
        Core().TableClipboard.clear();
        Core().HeldArcEnds.reset();
        Core().Canvas().TextMode = false;
        a = AddNode({200, 150});
        Rec(a).Text = "a";
        b = AddNode({500, 150});
        picture = AddNode({200, 400});
        Rec(picture).NodeKind = 1;
        // -1 stands for no see-through colour, which is why the command that clears it starts out
        // grey.
        Rec(picture).PictureTransparentColor = -1;
        line = AddArc({400, 400}, {600, 450}, -1, -1, 1);
        Rec(AddNode({300, 300})).Page = 1;
        Header().PageCount = 3;
        Header().CurrentPage = 0;
    };
    // Only adds flags, and relies on build having just made a document with nothing selected. The
    // first index becomes the focused object, so the list must not be empty.
    auto select = [&](std::vector<int> objects) {
        for (int i : objects) Core().Work()[static_cast<std::size_t>(i)].Selected = 1;
        Header().FocusedObject = objects.front();
    };
    // One question to the table: is this command offered in this menu, after the given change to
    // the freshly built document?
    struct Row {
        const char* situation;
        int id;
        MenuId menu;
        std::function<void()> arrange;
        bool enabled;
    };
    // Several rows differ only in the menu. Centring a text that is not separated is grey in the
    // node menu but enabled from the ribbon; merging cells with no cell selected is the other way
    // round, enabled in the cell menu and grey by the command's own rule. CurrentPage counts from
    // 0, so 2 is the last of the three pages and 1 is the page that holds a single node.
    const std::vector<Row> rows = {
        {"copy the kind to others, one node selected", kCmdApplyKind, node, [&] { select({a}); }, false},
        {"copy the kind to others, two nodes selected", kCmdApplyKind, node, [&] { select({a, b}); }, true},
        {"copy text attributes, one node selected", kCmdApplyTextAttributes, node, [&] { select({a}); }, false},
        {"centre a text that is not separated", kCmdTextCentre, node, [&] { select({a}); }, false},
        {"centre a separated text", kCmdTextCentre, node, [&] { select({a}), Rec(a).TextSeparated = 1; }, true},
        {"centre a text from the ribbon", kCmdTextCentre, kMainMenus, [&] { select({a}); }, true},
        {"centre the text of a line", kCmdTextCentre, arc, [&] { select({line}); }, false},
        {"swap with three selected", kCmdSwapPair, node, [&] { select({a, b, picture}); }, false},
        {"swap with two selected", kCmdSwapPair, node, [&] { select({a, b}); }, true},
        {"first page on page 1", kCmdPageFirst, view, [] {}, false},
        {"previous page on page 1", kCmdPagePrevious, view, [] {}, false},
        {"next page on page 1", kCmdPageNext, view, [] {}, true},
        {"next page on the last page", kCmdPageNext, view, [&] { Header().CurrentPage = 2; }, false},
        {"last page on the last page", kCmdPageLast, view, [&] { Header().CurrentPage = 2; }, false},
        {"first page on the last page", kCmdPageFirst, view, [&] { Header().CurrentPage = 2; }, true},
        {"clear a see-through colour there is not", kCmdClearTransparent, image, [&] { select({picture}); }, false},
        {"clear a see-through colour", kCmdClearTransparent, image,
         [&] { select({picture}), Rec(picture).PictureTransparentColor = 0xFFFFFF; }, true},
        {"paste here with nothing held", kCmdPasteHere, view, [] {}, false},
        {"paste here with objects held", kCmdPasteHere, view, [&] { Core().ObjectClipboard.push_back(Rec(a)); }, true},
        {"select all without objects", kCmdSelectAll, view, [&] { Header().ObjectCount = 0; }, false},
        {"select all with objects", kCmdSelectAll, view, [] {}, true},
        {"select the nodes of an empty page", kCmdSelectAllNodes, view, [&] { Header().CurrentPage = 2; }, false},
        {"select the lines of a page without lines", kCmdSelectAllArcs, view, [&] { Header().CurrentPage = 1; }, false},
        {"select the lines of a page with a line", kCmdSelectAllArcs, view, [] {}, true},
        {"select the tables of a page without tables", kCmdSelectAllTables, view, [] {}, false},
        {"select the tables of a page with a table", kCmdSelectAllTables, view,
         [&] { Header().TableCount = 1, Doc().TableArray[0].Page = 0; }, true},
        {"flip while the text rectangle is selected", kCmdFlipH, kMainMenus,
         [&] { select({a}), Core().Canvas().TextMode = true; }, false},
        {"flip an image node", kCmdFlipV, kMainMenus, [&] { select({picture}); }, false},
        {"flip a rectangle", kCmdFlipV, kMainMenus, [&] { select({a}); }, true},
        {"apply end shapes when none are held", kCmdArcEndsApply, arc, [&] { select({line}); }, false},
        {"apply held end shapes", kCmdArcEndsApply, arc,
         [&] { select({line}), Core().HeldArcEnds = EditorCore::HeldEnds{}; }, true},
        {"make a straight line straight", kCmdMakeArcStraight, arc, [&] { select({line}); }, false},
        {"make a curve straight", kCmdMakeArcStraight, arc, [&] { select({line}), Rec(line).ArcKind = 13; }, true},
        // The cell menu shows its items as loaded; the key and the ribbon keep the command's rule.
        {"merge cells from the cell menu", kCmdCellMerge, cell, [] {}, true},
        {"merge cells by their command", kCmdCellMerge, kMainMenus, [] {}, false},
        {"delete the only page", kCmdPageDelete, page, [&] { Header().PageCount = 1; }, false},
        {"delete one of three pages", kCmdPageDelete, page, [] {}, true},
        {"the view's properties", kCmdViewProperties, view, [] {}, true},
    };
    // A fresh build before each arrange makes the rows independent, so they can be reordered or
    // added to freely.
    for (const Row& row : rows) {
        build();
        row.arrange();
        EXPECT_EQ(table.IsEnabled(row.id, row.menu), row.enabled) << row.situation;
        // A menu runs an item only while it offers it.
        if (!row.enabled) {
            // The menu has to be passed here too, because without it the command's general rule
            // would decide and might let the item run.
            EXPECT_FALSE(table.Execute(row.id, row.menu)) << row.situation;
        }
    }
}

TEST_F(MainCommandsTest, ViewMenuPropertiesShowTheViewInThePane) {
    // Records the number it is asked to show, so the test sees both how often and for what the
    // pane was called.
    struct Pane : PropertyPane {
        std::vector<int> shown;
        void ShowPropertiesFor(int what) override { shown.push_back(what); }
    } pane;
    App().ThePropertiesPane = &pane;
    EXPECT_TRUE(table_.Execute(kCmdViewProperties, ContextMenuId(ContextMenu::View)));
    // The application holds a plain pointer to a local object, so it must be taken back before the
    // test returns.
    App().ThePropertiesPane = nullptr;
    EXPECT_THAT(pane.shown, ::testing::ElementsAre(1));
}

}  // namespace
}  // namespace tessaro::frame

// ---- an open in-place editor and the commands ----------------------------------------------------

namespace tessaro::frame {
namespace {

// What the document commands found when they ran: the node's text and the modified flag.
struct ObservingFrame : FakeFrame {
    // Must be set before any of the four overridden actions runs, since calling an empty
    // std::function throws. The fixture sets it in SetUp.
    std::function<std::string()> observe;
    // Holds the observations in the order of the calls. The overridden actions write here and not
    // to calls, so a test for them has to look at this list.
    std::vector<std::string> seen;
    void NewDocument() override { seen.push_back(observe()); }
    void OpenDocument() override { seen.push_back(observe()); }
    void SaveDocument(bool) override { seen.push_back(observe()); }
    void Exit() override { seen.push_back(observe()); }
};

// Runs the command table with an open editor: a fake editor is plugged into the core, and a frame
// looks at the document at the moment a command reaches it. That moment matters, since a check
// made after the command could not tell whether the text was stored before or after the frame
// acted.
class OpenEditorCommandsTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        Core().InPlaceEditor = &editor_;
        // The page list must exist before the table is built, because the table gets its pointer.
        pages_ = std::make_unique<PageListController>(Core());
        BuildMainCommandTable(table_, Core(), frame_, nullptr, pages_.get());
        // With three pages, the next and last page commands have somewhere to go and are not grey.
        Header().PageCount = 3;
        node_ = AddNode({300, 300});
        // Reads the text and the modified flag when called, not now. For a stored "abc" it gives
        // "abc modified", and for text not yet stored just the old text.
        frame_.observe = [this] { return Rec(node_).Text + (App().Doc().IsModified() ? " modified" : ""); };
    }
    // The core must let go of the editor, and the page list built on the core must be gone, before
    // the base fixture takes its own parts down.
    void TearDown() override {
        Core().InPlaceEditor = nullptr;
        pages_.reset();
        MouseFixture::TearDown();
    }
    // Opens the node's text and "types" `text`, the document saved as it is.
    void Type(const std::string& text) {
        // The page commands leave another page current, while the node is on the first one, so
        // each round goes back there before it opens the editor.
        Header().CurrentPage = 0;
        ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node_));
        // Typing goes into the fake editor only; the record keeps its old text until the edit is
        // ended.
        editor_.text = text;
        // Cleared after the editor is opened, so that a modified flag seen later comes from
        // storing the typed text and not from earlier work.
        App().Doc().SetModifiedFlag(false);
    }
    test::FakeInPlaceEditor editor_;
    std::unique_ptr<PageListController> pages_;
    CommandTable table_;
    ObservingFrame frame_;
    int node_ = -1;
};

TEST_F(OpenEditorCommandsTest, CommandsThatReadOrReplaceTheDocumentStoreTheTypedTextFirst) {
    // The document commands see the text and the modified flag (the exit question asks then).
    for (int id : {kCmdFileSave, kCmdFileSaveAs, kCmdFileNew, kCmdFileOpen, kCmdAppExit}) {
        // The text contains the command's id, so text left over from the round before cannot pass
        // for this one's.
        const std::string typed = "typed " + std::to_string(id);
        Type(typed);
        frame_.seen.clear();
        ASSERT_TRUE(table_.Execute(id)) << id;
        EXPECT_FALSE(editor_.open) << id;
        EXPECT_EQ(Core().Canvas().EditedObject, -1) << id;
        // One call, which already finds the new text and the modified flag: the editor was closed
        // and its text stored before the frame was asked to act.
        EXPECT_THAT(frame_.seen, ::testing::ElementsAre(typed + " modified")) << id;
    }
    // Page changes, zoom, page operations, the selection's commands: the editor is closed and
    // its text stored before they run.
    for (int id : {kCmdPageNext, kCmdPageLast, kCmdZoom200, kCmdPageAppend, kCmdEditPaste, kCmdInsertBasicFirst}) {
        const std::string typed = "typed " + std::to_string(id);
        // The zoom command in this list changes the zoom for the rounds after it, so it is set
        // back to give each the same start.
        Core().Canvas().SetZoom(1.0f);
        Type(typed);
        ASSERT_TRUE(table_.Execute(id)) << id;
        EXPECT_FALSE(editor_.open) << id;
        EXPECT_EQ(Rec(node_).Text, typed) << id;
    }
    // Storing the text happens without a question or a message; any box shown in either loop would
    // be found here.
    EXPECT_TRUE(sink_.empty());
}

TEST_F(OpenEditorCommandsTest, WindowCommandsKeepTheEditorAndUndoWaitsForIt) {
    for (int id : {kCmdViewSearchPane, kCmdViewStatusBar, kCmdLookBlue, kCmdHelp, kCmdCancelMode, kCmdStyleMenu}) {
        Type("kept");
        // Checks the rule itself as well as its effect: this function tells which commands leave
        // the editor open.
        EXPECT_TRUE(CommandKeepsOpenEditors(id)) << id;
        table_.Execute(id);
        EXPECT_TRUE(editor_.open) << id;
        // The record is still empty although "kept" is in the editor, so nothing was stored on the
        // side.
        EXPECT_EQ(Rec(node_).Text, "") << id;
        ASSERT_TRUE(EndInPlaceEdit(Core()));
        // Ending the edit has just stored "kept" in the node, so it is cleared again; the next
        // round's check expects an empty text.
        Rec(node_).Text.clear();
    }
    // Undo and redo do nothing while the editor is open: nothing typed is stored or lost.
    ASSERT_TRUE(Core().Undo().SaveSnapshot(Doc()));
    Type("waits");
    EXPECT_FALSE(table_.Execute(kCmdUndo));
    EXPECT_TRUE(editor_.open);
    EXPECT_EQ(editor_.text, "waits");
}

// When storing fails, the command that asked for it must not run. Otherwise a save would write the
// document without the typed text, or a page change would take the editor away with it.
TEST_F(OpenEditorCommandsTest, TextTheDocumentCannotHoldStopsTheCommand) {
    Type("\xF0\x9F\x98\x80");  // an emoji: no CP932 form
    frame_.seen.clear();
    EXPECT_FALSE(table_.Execute(kCmdFileSave));
    EXPECT_TRUE(frame_.seen.empty());
    // The editor stays open with what was typed, so the user can correct the text and try again.
    EXPECT_TRUE(editor_.open);
    EXPECT_TRUE(sink_.ShowedId(kMsgCharacterNotStorable));
    // A second command of another kind is stopped too, which shows that the check comes before the
    // commands and is not part of saving.
    EXPECT_FALSE(table_.Execute(kCmdPageNext));
    EXPECT_EQ(Header().CurrentPage, 0);

    // A cell is stored the same way.
    editor_.text = "";
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    ASSERT_TRUE(Core().InsertTable(kInsertTablePlain, Rect{500, 100, 700, 200}));
    Core().Canvas().ComposedFrame();
    // Opens cell (1, 1) of table 0, the one just inserted; the check at the end reads that same
    // cell.
    ASSERT_TRUE(BeginCellEdit(Core(), 0, 1, 1));
    editor_.text = "cell";
    ASSERT_TRUE(table_.Execute(kCmdFileSave));
    EXPECT_FALSE(editor_.open);
    // Saving stored the text in the cell and closed the editor without any step of its own for
    // tables, by the same way that a node's text takes.
    EXPECT_EQ(Doc().TableArray[0].Cell(1, 1).TextString(), "cell");
}

}  // namespace
}  // namespace tessaro::frame
