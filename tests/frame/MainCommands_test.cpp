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

#include "frame/PageListController.h"
#include "frame/RibbonLayout.h"
#include "view/CommandIds.h"
#include "view/FakeInPlaceEditor.h"
#include "view/InPlaceEditing.h"
#include "view/MouseFixture.h"
#include "view/ObjectTextEditing.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro::frame {
namespace {

struct FakeFrame : FrameActions {
    std::vector<std::string> calls;
    void NewDocument() override { calls.push_back("new"); }
    void OpenDocument() override { calls.push_back("open"); }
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
    void ClearInformationLater(int ms) override { calls.push_back("clear after " + std::to_string(ms)); }
};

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
    ASSERT_GT(ribbon.size(), 200u);
    for (int id : ribbon) {
        const Command* c = table_.Find(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->id, id);
    }
    for (const Accelerator& a : MainAccelerators()) EXPECT_TRUE(table_.Contains(a.command)) << a.command;

    // Not built yet: present, disabled, and running them does nothing.
    for (int id : std::vector<int>{kCmdFilePrint, kCmdShowStartMenu, kCmdSelectAllText}) {
        EXPECT_TRUE(table_.Contains(id)) << id;
        EXPECT_FALSE(table_.IsEnabled(id)) << id;
        EXPECT_FALSE(table_.Execute(id)) << id;
    }
    // Built: enabled.
    for (int id : std::vector<int>{kCmdFileNew, kCmdFileOpen, kCmdFileSave, kCmdEditMode, 1641, 1701, 1806, kCmdPersonHead,
                   kCmdIconColourFirst, kCmdZoom200, kCmdCancelMode, kCmdStyleMenu, kCmdInsertPlus})
        EXPECT_TRUE(table_.IsEnabled(id)) << id;
    EXPECT_TRUE(frame_.calls.empty());

    // The document keys reach the frame's document commands; F1 alone opens the manual.
    for (const Accelerator& a : MainAccelerators())
        if ((a.ctrl && (a.key == 'N' || a.key == 'O' || a.key == 'S')) || (!a.ctrl && a.key == Accelerator::kF1))
            EXPECT_TRUE(table_.Execute(a.command));
    EXPECT_THAT(frame_.calls, ::testing::ElementsAre("new", "open", "save", "manual"));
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
             Core().Work()[static_cast<std::size_t>(other)].Selected = 1;
             Header().FocusedObject = other;
         },
         {kCmdDistributeH},
         {kCmdAlignLeft, kCmdSwapPair, kCmdSameSize},
         {{kCmdTextSeparate, false}, {kCmdFixed, false}}},
        {"settings switched off",
         [&] {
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
            ASSERT_TRUE(table_.Checked(m.id).has_value()) << row.situation << ": " << m.id;
            EXPECT_EQ(*table_.Checked(m.id), m.checked) << row.situation << ": " << m.id;
        }
    }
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
    EXPECT_FALSE(table_.IsEnabled(kCmdZoomConsoleTopLeft));
}

TEST_F(MainCommandsTest, DisplaySwitchesChangeTheProgramsSettingsNotTheDocument) {
    App().DspRound = 1;
    EXPECT_TRUE(table_.Execute(kCmdDspRound));
    EXPECT_EQ(App().DspRound, 0);
    EXPECT_TRUE(table_.Execute(kCmdRotationCircle));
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
    EXPECT_THAT(frame_.calls, ::testing::ElementsAre("clear after 1000"));

    // The animation comes back with the count kept at the last exit; a kept 0 gives 3.
    App().PlayAnime = 3;
    EXPECT_TRUE(table_.Execute(kCmdDspAnime));
    EXPECT_EQ(App().PlayAnime, 0);
    AppProfile().WriteInt("SYS", "PlayAnime", 0);
    EXPECT_TRUE(table_.Execute(kCmdDspAnime));
    EXPECT_EQ(App().PlayAnime, 3);
    App().PlayAnime = 0;
    AppProfile().WriteInt("SYS", "PlayAnime", 5);
    EXPECT_TRUE(table_.Execute(kCmdDspAnime));
    EXPECT_EQ(App().PlayAnime, 5);

    frame_.calls.clear();
    for (int id : {kCmdSearchPaneLeft, kCmdSearchPaneRight, kCmdPropertyPaneLeft, kCmdPropertyPaneRight})
        EXPECT_TRUE(table_.Execute(id));
    EXPECT_THAT(frame_.calls,
                ::testing::ElementsAre("search left", "search right", "properties left", "properties right"));
}

}  // namespace
}  // namespace tessaro::frame

// ---- an open in-place editor and the commands ----------------------------------------------------

namespace tessaro::frame {
namespace {

// What the document commands found when they ran: the node's text and the modified flag.
struct ObservingFrame : FakeFrame {
    std::function<std::string()> observe;
    std::vector<std::string> seen;
    void NewDocument() override { seen.push_back(observe()); }
    void OpenDocument() override { seen.push_back(observe()); }
    void SaveDocument(bool) override { seen.push_back(observe()); }
    void Exit() override { seen.push_back(observe()); }
};

class OpenEditorCommandsTest : public test::MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        Core().InPlaceEditor = &editor_;
        pages_ = std::make_unique<PageListController>(Core());
        BuildMainCommandTable(table_, Core(), frame_, nullptr, pages_.get());
        Header().PageCount = 3;
        node_ = AddNode({300, 300});
        frame_.observe = [this] { return Rec(node_).Text + (App().Doc().IsModified() ? " modified" : ""); };
    }
    void TearDown() override {
        Core().InPlaceEditor = nullptr;
        pages_.reset();
        MouseFixture::TearDown();
    }
    // Opens the node's text and "types" `text`, the document saved as it is.
    void Type(const std::string& text) {
        Header().CurrentPage = 0;
        ASSERT_TRUE(BeginInPlaceTextEdit(Core(), node_));
        editor_.text = text;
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
        const std::string typed = "typed " + std::to_string(id);
        Type(typed);
        frame_.seen.clear();
        ASSERT_TRUE(table_.Execute(id)) << id;
        EXPECT_FALSE(editor_.open) << id;
        EXPECT_EQ(Core().Canvas().EditedObject, -1) << id;
        EXPECT_THAT(frame_.seen, ::testing::ElementsAre(typed + " modified")) << id;
    }
    // Page changes, zoom, page operations, the selection's commands: the editor is closed and
    // its text stored before they run.
    for (int id : {kCmdPageNext, kCmdPageLast, kCmdZoom200, kCmdPageAppend, kCmdEditPaste, kCmdInsertBasicFirst}) {
        const std::string typed = "typed " + std::to_string(id);
        Core().Canvas().SetZoom(1.0f);
        Type(typed);
        ASSERT_TRUE(table_.Execute(id)) << id;
        EXPECT_FALSE(editor_.open) << id;
        EXPECT_EQ(Rec(node_).Text, typed) << id;
    }
    EXPECT_TRUE(sink_.empty());
}

TEST_F(OpenEditorCommandsTest, WindowCommandsKeepTheEditorAndUndoWaitsForIt) {
    for (int id : {kCmdViewSearchPane, kCmdViewStatusBar, kCmdLookBlue, kCmdHelp, kCmdCancelMode, kCmdStyleMenu}) {
        Type("kept");
        EXPECT_TRUE(CommandKeepsOpenEditors(id)) << id;
        table_.Execute(id);
        EXPECT_TRUE(editor_.open) << id;
        EXPECT_EQ(Rec(node_).Text, "") << id;
        ASSERT_TRUE(EndInPlaceEdit(Core()));
        Rec(node_).Text.clear();
    }
    // Undo and redo do nothing while the editor is open: nothing typed is stored or lost.
    ASSERT_TRUE(Core().Undo().SaveSnapshot(Doc()));
    Type("waits");
    EXPECT_FALSE(table_.Execute(kCmdUndo));
    EXPECT_TRUE(editor_.open);
    EXPECT_EQ(editor_.text, "waits");
}

TEST_F(OpenEditorCommandsTest, TextTheDocumentCannotHoldStopsTheCommand) {
    Type("\xF0\x9F\x98\x80");  // an emoji: no CP932 form
    frame_.seen.clear();
    EXPECT_FALSE(table_.Execute(kCmdFileSave));
    EXPECT_TRUE(frame_.seen.empty());
    EXPECT_TRUE(editor_.open);
    EXPECT_TRUE(sink_.ShowedId(kMsgCharacterNotStorable));
    EXPECT_FALSE(table_.Execute(kCmdPageNext));
    EXPECT_EQ(Header().CurrentPage, 0);

    // A cell is stored the same way.
    editor_.text = "";
    ASSERT_TRUE(EndInPlaceEdit(Core()));
    ASSERT_TRUE(Core().InsertTable(kInsertTablePlain, Rect{500, 100, 700, 200}));
    Core().Canvas().ComposedFrame();
    ASSERT_TRUE(BeginCellEdit(Core(), 0, 1, 1));
    editor_.text = "cell";
    ASSERT_TRUE(table_.Execute(kCmdFileSave));
    EXPECT_FALSE(editor_.open);
    EXPECT_EQ(Doc().TableArray[0].Cell(1, 1).TextString(), "cell");
}

}  // namespace
}  // namespace tessaro::frame
