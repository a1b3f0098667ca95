// The main window under a real X server: start-up through the application object, the ribbon,
// the status bar, the docked panes and the splitter, and what closing leaves in the profile.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <wx/aui/framemanager.h>
#include <wx/progdlg.h>
#include <wx/ribbon/page.h>
#include <wx/image.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/CZ90417Doc.h"
#include "frame/SplitRows.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MainStatusBar.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/MySplitterWnd.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using ::testing::ElementsAre;

using test::Pump;

// Closes the main window and waits until it is gone.
void CloseAndWait(wxFrame* frame) {
    frame->Close(true);
    for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-frame-wtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ini_ = (dir_ / "Tessaro.ini").string();
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::FromIniFile(ini_));
    }
    void TearDown() override {
        SetAppProfile(Profile::InMemory());
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
    std::string ini_;
    test::ScopedRecordingSink sink_;
};

TEST_F(MainFrameTest, StartsWithRibbonStatusBarAndPanesThenKeepsItsSettingsWhenClosed) {
    AppProfile().WriteString("Last", "Category", "矢印");
    WxStartupHost host;
    ASSERT_TRUE(theApp.InitInstance(host, ""));
    CMainFrame* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    Pump(300);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle().utf8_string(), "無題 - Tessaro");

    // Ribbon: the application page and five categories; the saved one is active.
    CMyRibbonBar* ribbon = frame->Ribbon();
    ASSERT_NE(ribbon, nullptr);
    EXPECT_THAT(ribbon->CategoryNames(), ElementsAre("ホーム  WClick", "人物アイコン", "基本", "矢印", "その他"));
    EXPECT_EQ(ribbon->GetPageCount(), 6u);
    EXPECT_EQ(ribbon->ActiveCategoryName(), "矢印");
    EXPECT_EQ(ribbon->GetActivePage(), 4);

    // Status bar: the information text and the seven panes in their order.
    CMainStatusBar* status = frame->MainStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(frame->GetStatusBar(), status);
    EXPECT_EQ(status->GetFieldsCount(), 1 + kStatusPaneCount);
    std::vector<std::string> labels, texts;
    for (int i = 0; i < kStatusPaneCount; ++i) {
        labels.push_back(CMainStatusBar::PaneLabel(i));
        texts.push_back(status->PaneText(i));
    }
    EXPECT_THAT(labels, ElementsAre("OBJECT", "POS", "SIZE", "CURSOR", "OBJECT CNT", "OBJECT CNT IN PAGE", "ZOOM"));
    EXPECT_THAT(texts, ElementsAre("", "", "", "", "0", "0", "100%"));
    EXPECT_EQ(theApp.StatusPanes, status);
    theApp.UpdateStatusBar(false);
    EXPECT_EQ(status->PaneText(kPaneObjectCount), "0");

    // Both panes docked at the right edge, not floatable.
    wxAuiManager& dock = frame->DockManager();
    for (const auto& [name, id] : {std::pair{"search", kSearchPaneId}, std::pair{"properties", kPropertyPaneId}}) {
        wxAuiPaneInfo& pane = dock.GetPane(name);
        ASSERT_TRUE(pane.IsOk()) << name;
        EXPECT_TRUE(pane.IsShown()) << name;
        EXPECT_TRUE(pane.IsDocked()) << name;
        EXPECT_FALSE(pane.IsFloatable()) << name;
        EXPECT_EQ(pane.dock_direction, wxAUI_DOCK_RIGHT) << name;
        EXPECT_EQ(pane.window->GetId(), id) << name;
        EXPECT_TRUE(pane.window->IsShownOnScreen()) << name;
    }

    // The splitter starts with the default canvas height and obeys command 410.
    CMySplitterWnd* splitter = frame->Splitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->Rows().canvas, kDefaultCanvasRowHeight);
    const int total = splitter->Rows().canvas + splitter->Rows().pageList;
    wxCommandEvent toggle(wxEVT_MENU, 410);
    frame->GetEventHandler()->ProcessEvent(toggle);
    Pump(100);
    EXPECT_EQ(splitter->Rows().pageList, 0);

    // Over the collapsed page list the tip tells how to get it back; the status bar repeats it
    // for half a second only while the operation guide is on.
    theApp.DspGuide = 0;
    splitter->HandleMouseMove(100, 3);
    EXPECT_TRUE(splitter->IsTooltipShown());
    EXPECT_EQ(status->Information(), "");
    theApp.DspGuide = 1;
    splitter->HandleMouseMove(100, 3);
    EXPECT_EQ(status->Information(), kCollapsedPageListHint);
    Pump(800);
    EXPECT_EQ(status->Information(), "");
    frame->GetEventHandler()->ProcessEvent(toggle);
    Pump(100);
    EXPECT_EQ(splitter->Rows().pageList, 60);
    splitter->HandleMouseMove(100, 3);
    EXPECT_FALSE(splitter->IsTooltipShown());
    EXPECT_EQ(splitter->Rows().canvas + splitter->Rows().pageList, total);

    // A page list taller than 300 pixels is cut back when the mouse passes the split bar.
    splitter->SetRows({total - 320, 320});
    Pump(50);
    splitter->HandleMouseMove(100, 3);
    EXPECT_EQ(splitter->Rows().pageList, 300);

    // Choosing another category leaves the insert mode.
    theApp.InsertKind = 31;
    wxRibbonBarEvent changed(wxEVT_RIBBONBAR_PAGE_CHANGED, ribbon->GetId(), ribbon->GetPage(3));
    changed.SetEventObject(ribbon);
    ribbon->GetEventHandler()->ProcessEvent(changed);
    EXPECT_EQ(theApp.InsertKind, 0);

    // A visual style is applied and kept; the menu shows it chosen.
    frame->OnApplicationLook(216);
    EXPECT_EQ(theApp.AppLook, 216);
    wxUpdateUIEvent look(216);
    frame->GetEventHandler()->ProcessEvent(look);
    EXPECT_TRUE(look.GetChecked());
    frame->OnApplicationLook(210);

    theApp.PlayAnime = 0;
    theApp.IconOpt = 54;
    const std::string tempFolder = TempFolder::ProcessFolder();
    ASSERT_FALSE(tempFolder.empty());
    const int canvasAtExit = splitter->Rows().canvas;
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&destroyed, frame](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == frame) destroyed = true;
        e.Skip();
    });
    CloseAndWait(frame);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_EQ(theApp.StatusPanes, nullptr);
    EXPECT_FALSE(std::filesystem::exists(tempFolder));  // only this process's own folder
    EXPECT_TRUE(std::filesystem::exists(dir_));
    theApp.ExitInstance();

    // What the next start reads.
    auto saved = Profile::FromIniFile(ini_);
    EXPECT_EQ(saved->GetInt("Last", "cyCur", -1), canvasAtExit);
    EXPECT_EQ(saved->GetString("Last", "Category", ""), "矢印");
    EXPECT_EQ(saved->GetInt("Workspace", "ApplicationLook", -1), 210);
    for (const char* name : {"PlayAnime", "SpeedAnime", "DspGuide", "DspLink", "DspRound", "Lock", "GridFoward",
                             "IconCol", "IconOpt", "ManSize", "FaceSize", "HeadSize"})
        EXPECT_NE(saved->GetInt("SYS", name, -1), -1) << name;
    EXPECT_EQ(saved->GetInt("SYS", "PlayAnime", -1), 0);
    EXPECT_EQ(saved->GetInt("SYS", "IconOpt", -1), 54);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(MainFrameTest, DocumentNamedOnTheCommandLineOpensOrStopsStartUp) {
    const std::string path = (dir_ / "plan.tqn").string();
    {
        DocumentData data;
        data.ResetToNewDocument();
        CZ90417Doc doc(data);
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    {
        WxStartupHost host;
        ASSERT_TRUE(theApp.InitInstance(host, path));
        ASSERT_NE(host.Frame(), nullptr);
        EXPECT_EQ(host.Frame()->GetTitle().utf8_string(), "plan.tqn - Tessaro");
        EXPECT_EQ(theApp.Doc().GetPathName(), path);
        CloseAndWait(host.Frame());
        EXPECT_TRUE(wxTopLevelWindows.empty());
    }
    {
        const std::string missing = (dir_ / "missing.tqn").string();
        WxStartupHost host;
        EXPECT_FALSE(theApp.InitInstance(host, missing));
        ASSERT_EQ(sink_.count(), 1u);
        EXPECT_EQ(sink_.last().text, missing + "\nファイルが見つかりません");
        host.AbandonFrame();
        for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
        EXPECT_TRUE(wxTopLevelWindows.empty());
    }
}

TEST_F(MainFrameTest, LongOpenShowsTheDocumentAndLeavesNoProgressBox) {
    // 30 MB of text: far longer to open than the moment after which the box appears.
    const std::string path = (dir_ / "long.tqn").string();
    std::string text(30 << 20, 'a');
    std::uint32_t noise = 7;
    for (char& c : text) {
        noise = noise * 1103515245u + 12345u;
        c = static_cast<char>('a' + (noise >> 16) % 26);
    }
    {
        auto data = std::make_unique<DocumentData>();
        data->ResetToNewDocument();
        data->ObjectArray[0] = MakeDefaultObjectRecord(kObjectTypeNode);
        data->ObjectArray[0].NodeKind = 2;
        data->ObjectArray[0].PointCount = 4;
        data->ObjectArray[0].Text = text;
        data->DocumentHeader.ObjectCount = 1;
        CZ90417Doc doc(*data);
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    WxStartupHost host;
    ASSERT_TRUE(theApp.InitInstance(host, ""));
    CMainFrame* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    Pump(200);
    ASSERT_TRUE(frame->OpenDocumentFile(path)) << (sink_.empty() ? std::string("no message") : sink_.last().text);
    EXPECT_EQ(theApp.Doc().Data().DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(theApp.Doc().Data().ObjectArray[0].Text, text);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "long.tqn - Tessaro");
    Pump(100);
    // The box is gone once the document is there.
    for (wxWindow* w : wxTopLevelWindows) EXPECT_FALSE(w->IsKindOf(wxCLASSINFO(wxGenericProgressDialog)) && w->IsShown());
    EXPECT_TRUE(sink_.empty());
    CloseAndWait(frame);
}

TEST_F(MainFrameTest, EightBitScreenStopsStartUpBeforeAnyWindow) {
    WxStartupHost host(8);
    CZ90417App app;
    EXPECT_FALSE(app.InitInstance(host, ""));
    EXPECT_EQ(host.Frame(), nullptr);
    EXPECT_TRUE(wxTopLevelWindows.empty());
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_TRUE(sink_.ShowedId(30149));
    EXPECT_EQ(sink_.last().text.rfind("現在のモニタ色深度は、8ビットです\n", 0), 0u);
}

}  // namespace
}  // namespace tessaro::frame
