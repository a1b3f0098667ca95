/*
 * Runs the application object through start-up, settings, exit and document handling, with a
 * scripted host in place of the real window system. The fake host logs its calls as strings, so a
 * test reads the log to see which steps ran, in what order and where start-up stopped. Messages to
 * the user land in a recording sink, and settings come from an in-memory profile that is replaced
 * around every test. The temporary and user data roots are process-wide, so the suite sets them
 * once before any application object exists. The last tests call the start-up rules directly, with
 * no application at all.
 */
#include "app/CZ90417App.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/StartupRules.h"
#include "platform/Profile.h"
#include "platform/RunningInstances.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"
#include "support/RecordingMessageSink.h"

namespace tessaro {
namespace {

using ::testing::ElementsAre;

// Records every start-up call in order; each answer can be scripted.
class FakeHost : public StartupHost {
public:
    // Grows for the life of the host and is never cleared, so each start needs its own FakeHost
    // for calls.back() to be the last step of that start.
    std::vector<std::string> calls;
    int depth = 24;
    // Empty stands for a system without a default printer, which is what a start sees unless a
    // test fills this in.
    std::optional<std::string> printer;
    bool frameOk = true;
    bool newOk = true;
    bool openOk = true;
    bool ribbonOk = true;

    // The comma operator logs first and then yields the scripted answer, so a step that reports
    // failure is still in the log. The tests for early stops rely on that.
    int ScreenDepth() override { return Log("ScreenDepth"), depth; }
    std::optional<std::string> DefaultPrinter() override { return Log("DefaultPrinter"), printer; }
    bool CreateMainFrame() override { return Log("CreateMainFrame"), frameOk; }
    bool NewDocument() override { return Log("NewDocument"), newOk; }
    // The path becomes part of the logged text, which lets a test tell the document named on the
    // command line from the last one used.
    bool OpenDocument(const std::string& path) override { return Log("OpenDocument " + path), openOk; }
    // Has no slash at the end; the test of the full start expects DataFolder to have gained one.
    std::string DocumentsFolder() override { return Log("DocumentsFolder"), "/home/u/Documents"; }
    void ShowMainWindow() override { Log("ShowMainWindow"); }
    bool CheckRibbonCategories() override { return Log("CheckRibbonCategories"), ribbonOk; }
    bool ActivateRibbonCategory(const std::string& prefix) override {
        Log("ActivateRibbonCategory " + prefix);
        return true;
    }
    void SetSearchDictionary(const std::string& name) override { Log("SetSearchDictionary " + name); }

private:
    void Log(std::string s) { calls.push_back(std::move(s)); }
};

class StartupTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The process id in the folder name keeps two
    // runs at the same time out of each other's files.
    static void SetUpTestSuite() {
        // Before the first use of the temporary folder by anything in this program.
        root_ = std::filesystem::temp_directory_path() / ("tessaro-app-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        TempFolder::SetRootForTesting(root_.string());
        // Lies below root_, so removing root_ at the end takes the user data along.
        UserDataFolder::SetRootForTesting((root_ / "data").string());
    }
    // The process folder goes while root_ still exists, then the whole tree. The error_code
    // overload keeps a failed clean-up from throwing out of the tear-down.
    static void TearDownTestSuite() {
        UserDataFolder::SetRootForTesting("");
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A new profile for every test: a value such as FirstOpen written by one test would otherwise
    // change which document the next one opens.
    void SetUp() override { SetAppProfile(Profile::InMemory()); }
    void TearDown() override { SetAppProfile(Profile::InMemory()); }

    static inline std::filesystem::path root_;
    // Built with the fixture and so empty at the start of each test. A loop that starts the
    // application several times has to clear it itself.
    test::ScopedRecordingSink sink_;
};

TEST_F(StartupTest, RunsItsStepsInOrderAndEndsReady) {
    // Both values must be stored before InitInstance, because the last two calls in the log take
    // their arguments from them.
    AppProfile().WriteString("Last", "Category", "矢印");
    AppProfile().WriteString("Search", "RepDic", "略語");
    CZ90417App app;
    FakeHost host;
    ASSERT_TRUE(app.InitInstance(host, ""));
    // ElementsAre compares the whole list, so an additional, missing or swapped step fails the
    // test just as a wrong argument does.
    EXPECT_THAT(host.calls, ElementsAre("ScreenDepth", "DefaultPrinter", "CreateMainFrame", "NewDocument",
                                        "DocumentsFolder", "ShowMainWindow", "CheckRibbonCategories",
                                        "ActivateRibbonCategory 矢印", "SetSearchDictionary 略語"));
    EXPECT_TRUE(app.HasDocument());
    EXPECT_EQ(app.DataFolder, "/home/u/Documents/");
    EXPECT_EQ(app.PageClipboardPath, UserDataFolder::Path() + "/Copy.tmp");
    EXPECT_TRUE(sink_.empty());
}

// The depths around the accepted ones show that this is a list and not a range: 15 lies just below
// 16 and 48 above 32, and both are refused.
TEST_F(StartupTest, OnlySixteenTwentyFourAndThirtyTwoBitScreensStart) {
    for (int depth : {1, 4, 8, 15, 16, 24, 32, 48}) {
        sink_.Clear();
        CZ90417App app;
        FakeHost host;
        host.depth = depth;
        const bool ok = depth == 16 || depth == 24 || depth == 32;
        EXPECT_EQ(app.InitInstance(host, ""), ok) << depth;
        // An accepted depth ends its round here; everything below describes a refused one.
        if (ok) {
            EXPECT_TRUE(sink_.empty()) << depth;
            continue;
        }
        // Nothing else was started.
        EXPECT_THAT(host.calls, ElementsAre("ScreenDepth"));
        // A fatal check, because the lines after it read the last message.
        ASSERT_EQ(sink_.count(), 1u);
        // The refused depth is quoted in the message: for 8 it begins with "現在のモニタ色深度は、8ビットです".
        EXPECT_EQ(sink_.last().text, "現在のモニタ色深度は、" + std::to_string(depth) +
                                         "ビットです\nこのソフトは、16, 24, 32ビット以外では正常に動作しません");
        EXPECT_EQ(sink_.last().type, MB_ICONINFORMATION);
    }
}

// Each case turns one answer of the host to false and expects that call to be the last in the log.
// With ribbonOk false, for example, the log ends at CheckRibbonCategories: the window has been
// shown by then, but no category is activated and no dictionary is set.
TEST_F(StartupTest, FailuresOfTheWindowSideEndStartUpAtTheirStep) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*script)(FakeHost&);
        const char* lastCall;
    };
    const Case cases[] = {
        {"frame", [](FakeHost& h) { h.frameOk = false; }, "CreateMainFrame"},
        {"new document", [](FakeHost& h) { h.newOk = false; }, "NewDocument"},
        {"ribbon", [](FakeHost& h) { h.ribbonOk = false; }, "CheckRibbonCategories"},
    };
    for (const Case& c : cases) {
        CZ90417App app;
        FakeHost host;
        c.script(host);
        EXPECT_FALSE(app.InitInstance(host, "")) << c.name;
        EXPECT_EQ(host.calls.back(), c.lastCall) << c.name;
    }
}

// Three starts share one profile. The first names a document, the second falls back on the recent
// list, and the third finds that list empty. Each has its own block, so one application is gone
// before the next one starts.
TEST_F(StartupTest, CommandLineDocumentWinsOverTheLastOne) {
    AppProfile().WriteInt("SYS", "FirstOpen", 1);
    AppProfile().WriteString("Recent File List", "File1", "/d/last.tqn");
    {
        CZ90417App app;
        FakeHost host;
        ASSERT_TRUE(app.InitInstance(host, "/d/named.tqn"));
        EXPECT_THAT(host.calls, ::testing::Contains("OpenDocument /d/named.tqn"));
        EXPECT_THAT(host.calls, ::testing::Not(::testing::Contains("OpenDocument /d/last.tqn")));
        EXPECT_THAT(host.calls, ::testing::Not(::testing::Contains("NewDocument")));
    }
    {
        CZ90417App app;
        FakeHost host;
        ASSERT_TRUE(app.InitInstance(host, ""));
        // Without a path both calls appear: the new document is made and the last one is opened as
        // well. Contains looks for presence only and says nothing about their order.
        EXPECT_THAT(host.calls, ::testing::Contains("NewDocument"));
        EXPECT_THAT(host.calls, ::testing::Contains("OpenDocument /d/last.tqn"));
    }
    {
        // The last document reopens only when FirstOpen is 1; an empty list keeps the new one.
        AppProfile().WriteString("Recent File List", "File1", "");
        CZ90417App app;
        FakeHost host;
        ASSERT_TRUE(app.InitInstance(host, ""));
        // rfind with position 0 can match only at the very start, so it returns 0 exactly when the
        // call begins with "OpenDocument".
        for (const auto& call : host.calls) EXPECT_NE(call.rfind("OpenDocument", 0), 0u) << call;
    }
}

// The path stands where NewDocument would be in the call order, so a failed open ends the start
// before the main window is shown.
TEST_F(StartupTest, DocumentThatCannotBeOpenedFromTheCommandLineEndsStartUp) {
    CZ90417App app;
    FakeHost host;
    host.openOk = false;
    EXPECT_FALSE(app.InitInstance(host, "/nowhere/missing.tqn"));
    EXPECT_EQ(host.calls.back(), "OpenDocument /nowhere/missing.tqn");
}

TEST_F(StartupTest, PageClipboardIsClearedOnlyWhenNoOtherEditorUsesIt) {
    const std::string clipboard = UserDataFolder::Path() + "/Copy.tmp";
    // Has to be the same file the application joins; otherwise the instance made further down
    // would not count as another running editor.
    const std::string lock = UserDataFolder::Path() + "/running.lock";

    // Left behind while no editor ran: the first editor to start removes it.
    std::ofstream(clipboard) << "old pages";
    {
        CZ90417App app;
        FakeHost host;
        ASSERT_TRUE(app.InitInstance(host, ""));
        EXPECT_EQ(app.PageClipboardPath, clipboard);
        EXPECT_FALSE(std::filesystem::exists(clipboard));
        // Copied during the run; the last editor to end takes it along.
        std::ofstream(clipboard) << "pages of this run";
    }
    // ExitInstance is not called in this test, so the removal has to come from the destruction of
    // the application at the closing brace above.
    EXPECT_FALSE(std::filesystem::exists(clipboard));

    // Another editor runs: its copy survives this editor's start and end.
    RunningInstances other;
    EXPECT_TRUE(other.Join(lock));
    std::ofstream(clipboard) << "pages of the other editor";
    {
        CZ90417App app;
        FakeHost host;
        ASSERT_TRUE(app.InitInstance(host, ""));
        EXPECT_TRUE(std::filesystem::exists(clipboard));
    }
    EXPECT_TRUE(std::filesystem::exists(clipboard));
    EXPECT_TRUE(other.Leave());
    // Neither editor removed the file this time, and the user data folder is shared by the whole
    // suite, so the test clears it away by hand.
    std::filesystem::remove(clipboard);
}

TEST_F(StartupTest, AFolderPlantedUnderTheTemporaryFolderNameDoesNotStopTheStart) {
    // Another user made $TMPDIR/tessaro-<uid> first (here a link to a folder of theirs).
    const std::filesystem::path planted_root = root_ / "planted";
    const std::filesystem::path trap = planted_root / "trap";
    std::filesystem::create_directories(trap);
    // The link carries the name built from the effective user id, and its target is the trap
    // folder. Anything written through that name would turn up in trap.
    std::filesystem::create_directory_symlink(trap, planted_root / ("tessaro-" + std::to_string(::geteuid())));
    TempFolder::SetRootForTesting(planted_root.string());
    {
        CZ90417App app;
        FakeHost host;
        EXPECT_TRUE(app.InitInstance(host, ""));
        EXPECT_TRUE(sink_.empty());
        EXPECT_FALSE(app.PageClipboardPath.empty());
        // npos means that the clipboard path does not begin with the trap folder, so the page
        // clipboard was placed elsewhere.
        EXPECT_EQ(app.PageClipboardPath.rfind(trap.string(), 0), std::string::npos);
    }
    // The root is static state: left on the planted folder, it would carry over into the tests
    // that follow.
    TempFolder::SetRootForTesting(root_.string());
    EXPECT_TRUE(std::filesystem::is_empty(trap));
}

// The host reports no printer, yet the stored paper 8 and orientation 2 still reach PrintSettings,
// and the lack of a printer is not announced.
TEST_F(StartupTest, WithoutAPrinterTheProgramStartsOnTheStoredPaper) {
    AppProfile().WriteInt("Insatu", "PaperSize", 8);
    AppProfile().WriteInt("Insatu", "Orientation", 2);
    CZ90417App app;
    FakeHost host;
    ASSERT_TRUE(app.InitInstance(host, ""));
    EXPECT_FALSE(app.PrintSettings.HasPrinter);
    EXPECT_EQ(app.PrintSettings.PaperSize, 8);
    EXPECT_EQ(app.PrintSettings.Orientation, 2);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(StartupTest, DefaultPrinterTakesPaperAndOrientationFromTheProfile) {
    struct Case {
        int stored;
        int expected;
    };
    // Only 1 and 2 are kept as orientations. Everything else falls back to 1: a stored 0, 3 or -2
    // all come out as 1, while the paper size is taken over in each case.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{0, 1}, Case{3, 1}, Case{-2, 1}}) {
        AppProfile().WriteInt("Insatu", "PaperSize", 8);
        AppProfile().WriteInt("Insatu", "Orientation", c.stored);
        CZ90417App app;
        app.InitPrinterDefaults(std::string("office"));
        EXPECT_TRUE(app.PrintSettings.HasPrinter);
        EXPECT_EQ(app.PrintSettings.PrinterName, "office");
        EXPECT_EQ(app.PrintSettings.PaperSize, 8);
        EXPECT_EQ(app.PrintSettings.Orientation, c.expected) << c.stored;
    }
}

TEST_F(StartupTest, DisplaySettingsHaveTheirDefaultsAndRoundTrip) {
    CZ90417App app;
    app.ReadDisplaySettings();
    // Comparing two lists shows all twelve values at once when one is wrong, so both must keep the
    // same order. The extra parentheses stop the macro from splitting its arguments at the commas
    // inside the braces.
    EXPECT_EQ((std::vector<int>{app.PlayAnime, app.SpeedAnime, app.DspGuide, app.DspLink, app.DspRound,
                                app.Lock, app.GridFoward, app.IconCol, app.IconOpt, app.ManSize,
                                app.FaceSize, app.HeadSize}),
              (std::vector<int>{3, 3, 1, 1, 1, 1, 0, 1, 0, 2, 2, 2}));

    app.PlayAnime = 0;
    app.IconOpt = 54;
    app.HeadSize = 4;
    app.SaveDisplaySettings();
    const char* names[] = {"PlayAnime", "SpeedAnime", "DspGuide", "DspLink", "DspRound", "Lock",
                           "GridFoward", "IconCol", "IconOpt", "ManSize", "FaceSize", "HeadSize"};
    // -99 is the fallback for a key that does not exist, so any other answer proves that the key
    // was written, including those still at their defaults.
    for (const char* n : names) EXPECT_NE(AppProfile().GetInt("SYS", n, -99), -99) << n;
    // A second object, so that the values can only have come from the profile and not from the
    // fields set above.
    CZ90417App again;
    again.ReadDisplaySettings();
    EXPECT_EQ(again.PlayAnime, 0);
    EXPECT_EQ(again.IconOpt, 54);
    EXPECT_EQ(again.HeadSize, 4);
}

TEST_F(StartupTest, StartUpThatStopsEarlyLeavesTheStoredDisplaySettingsAlone) {
    AppProfile().WriteInt("SYS", "PlayAnime", 0);
    AppProfile().WriteInt("SYS", "DspGuide", 0);
    CZ90417App app;
    FakeHost host;
    host.openOk = false;
    ASSERT_FALSE(app.InitInstance(host, "/nowhere/missing.tqn"));
    app.SaveDisplaySettings();  // what the main window does when it goes
    EXPECT_EQ(AppProfile().GetInt("SYS", "PlayAnime", -1), 0);
    EXPECT_EQ(AppProfile().GetInt("SYS", "DspGuide", -1), 0);
    // This key was never stored. The fallback -1 shows that the save added no default for it
    // either, besides leaving the two stored zeros alone.
    EXPECT_EQ(AppProfile().GetInt("SYS", "HeadSize", -1), -1);
}

// The bytes are counted in code page 932, where these kana and kanji take two each: "ホーム  WClick"
// keeps "ホー", two characters of two bytes. In UTF-8 each of them would take three. A shorter name
// such as "AB" is stored whole.
TEST_F(StartupTest, ExitKeepsTheFirstFourBytesOfTheActiveCategory) {
    struct Case {
        const char* active;
        const char* stored;
    };
    for (const Case c : {Case{"ホーム  WClick", "ホー"}, Case{"矢印", "矢印"}, Case{"人物アイコン", "人物"},
                         Case{"AB", "AB"}}) {
        // Clears the result of the previous case, so an exit that stored nothing would show up as
        // the fallback "-".
        AppProfile().Remove("Last", "Category");
        CZ90417App app;
        app.ActiveCategoryName = c.active;
        app.ExitInstance();
        EXPECT_EQ(AppProfile().GetString("Last", "Category", "-"), c.stored);
    }
    // No active category: the stored value stays.
    AppProfile().WriteString("Last", "Category", "基本");
    CZ90417App app;
    app.ExitInstance();
    EXPECT_EQ(AppProfile().GetString("Last", "Category", "-"), "基本");
}

// The second allocation must reuse the storage of the first: the document and its record buffer
// keep their addresses, so pointers to them stay valid while the contents go back to empty.
TEST_F(StartupTest, DocumentArraysAreResetInPlaceAndSharedPicturesReleasedOnce) {
    CZ90417App app;
    ASSERT_TRUE(app.AllocDocumentArrays());
    DocumentData* first = &app.Document();
    const ObjectRecord* records = app.Document().ObjectArray.data();

    auto picture = Picture::FromEncoded({1, 2, 3});
    DocumentData& doc = app.Document();
    doc.DocumentHeader.ObjectCount = 3;
    for (int i = 0; i < 3; ++i) {
        doc.ObjectArray[i].ObjectType = kObjectTypeNode;
        doc.ObjectArray[i].Picture = picture;
        doc.ObjectArray[i].Text = "text";
    }
    // One owner is the local variable and three are the records. After the reset the count must be
    // 1 again: a higher number would mean a record had kept its picture.
    EXPECT_EQ(picture.use_count(), 4);

    ASSERT_TRUE(app.AllocDocumentArrays());
    EXPECT_EQ(&app.Document(), first);
    EXPECT_EQ(app.Document().ObjectArray.data(), records);
    EXPECT_EQ(picture.use_count(), 1);
    EXPECT_EQ(app.Document().ObjectArray.size(), static_cast<std::size_t>(kObjectArraySize));
    EXPECT_TRUE(app.Document().ObjectArray[0].Text.empty());
    EXPECT_EQ(app.Document().ObjectArray[0].ObjectType, 0);
}

// A status bar and a page list that record what they were given.
class RecordingPanes : public StatusBarPanes, public PageListWindow {
public:
    // The marker text shows which panes were never given anything. The at() in SetPaneText throws
    // for an index outside the list, so a wrong pane number cannot pass unnoticed.
    std::vector<std::string> panes = std::vector<std::string>(kStatusPaneCount, "untouched");
    std::vector<int> refreshed;
    void SetPaneText(int pane, const std::string& text) override { panes.at(pane) = text; }
    void SetInformation(const std::string&) override {}
    void RefreshThumbnail(int page) override { refreshed.push_back(page); }
};

// The position pane shows the top left corner, centre minus half size: 300 - 100 and 200 - 80 give
// "200, 120". The size pane doubles the half sizes to "200×160".
TEST_F(StartupTest, UpdateStatusBarWaitsForTheStatusBarThenRefreshesThumbnailAndFivePanes) {
    CZ90417App app;
    RecordingPanes panes;
    app.ThePageList = &panes;
    DocumentData& doc = app.Document();
    doc.DocumentHeader.ObjectCount = 1;
    doc.DocumentHeader.CurrentPage = 0;
    doc.DocumentHeader.FocusedObject = 0;
    doc.ObjectArray[0].ObjectType = kObjectTypeNode;
    doc.ObjectArray[0].ObjectId = 4;
    doc.ObjectArray[0].Centre = {300, 200};
    doc.ObjectArray[0].HalfSize = {100, 80};

    app.UpdateStatusBar(false);  // no status bar yet: nothing at all
    EXPECT_TRUE(panes.refreshed.empty());

    // From here on there is a status bar, and the same call that did nothing before now refreshes
    // page 0 and writes five of the seven panes.
    app.StatusPanes = &panes;
    app.UpdateStatusBar(false);
    EXPECT_THAT(panes.refreshed, ElementsAre(0));
    EXPECT_THAT(panes.panes, ElementsAre("Node 4", "200, 120", "200×160", "untouched", "1", "1", "untouched"));

    app.UpdateStatusBar(true);
    EXPECT_THAT(panes.refreshed, ElementsAre(0, 0));
    // With true, the three panes about the object are written as empty texts, while the two that
    // show "1" keep their values. The thumbnail is refreshed this time too.
    EXPECT_THAT(panes.panes, ElementsAre("", "", "", "untouched", "1", "1", "untouched"));
}

// The first name that is not a switch becomes the path, and later names are dropped. An unknown
// switch is passed over and does not stop the parsing.
TEST(StartupRules, CommandLineTakesOnePathAndTheSmokeTestSwitch) {
    EXPECT_EQ(ParseCommandLine({}).path, "");
    EXPECT_EQ(ParseCommandLine({"a.tqn", "b.tqn"}).path, "a.tqn");
    EXPECT_TRUE(ParseCommandLine({"--smoke-test"}).smokeTest);
    EXPECT_EQ(ParseCommandLine({"--smoke-test", "x.tqn"}).path, "x.tqn");
    EXPECT_EQ(ParseCommandLine({"--unknown", "x.tqn"}).path, "x.tqn");
    // After "--" a name that looks like an option is a file.
    const CommandLine cl = ParseCommandLine({"--", "--smoke-test"});
    EXPECT_EQ(cl.path, "--smoke-test");
    EXPECT_FALSE(cl.smokeTest);
}

// The first word of a line must be exactly "Default", so "Dest" and "Defaults" do not count. When
// several lines match, the last one wins, and options after the name are cut off.
TEST(StartupRules, DefaultPrinterFromCupsOptions) {
    EXPECT_EQ(DefaultPrinterFromLpoptions(""), std::nullopt);
    EXPECT_EQ(DefaultPrinterFromLpoptions("Dest other media=A4\n"), std::nullopt);
    EXPECT_EQ(DefaultPrinterFromLpoptions("Default office sides=two-sided\n"), "office");
    EXPECT_EQ(DefaultPrinterFromLpoptions("Default office/duplex\r\nDefault lab\n"), "lab");
    EXPECT_EQ(DefaultPrinterFromLpoptions("Defaults x\n"), std::nullopt);
}

// Only the last part of the path appears in the title; a document without a path is shown as "無題".
TEST(StartupRules, TitleNamesTheDocumentFile) {
    EXPECT_EQ(FrameTitle("/home/u/plan.tqn"), "plan.tqn - Tessaro");
    EXPECT_EQ(FrameTitle(""), "無題 - Tessaro");
}

}  // namespace
}  // namespace tessaro
