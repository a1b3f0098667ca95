// The environment settings and recent files dialogs reached from the main window's commands
// under a real X server: what the user ticks and types ends in the profile and the application.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "frame/RecentFileList.h"
#include "frame/ui/KansetDlg.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/RecentDlg.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedDialogs.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"

namespace tessaro::frame {
namespace {

using ::testing::ElementsAre;
using test::Pump;
using test::ScriptedDialogs;

// ProcessEvent runs the handler before it returns, with no pointer or menu involved. Scripts for a
// dialog the command opens must therefore be queued with Then before this call.
void Command(wxWindow* target, int id) {
    wxCommandEvent ev(wxEVT_MENU, id);
    ev.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(ev);
}

// The event starts at the button and, being a command event, travels up to its parents, so a
// handler in the dialog gets it as from a real press. A missing id ends only this helper: the
// ASSERT returns from Click, and the caller goes on.
void Click(wxWindow* parent, int id) {
    wxWindow* button = parent->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent ev(wxEVT_BUTTON, id);
    ev.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(ev);
}

// SetValue alone sends no event, so a handler bound to the box would not run. The event is sent by
// hand after the value is set, with the new state in its int, where IsChecked() reads it.
void Tick(wxCheckBox* box, bool on) {
    box->SetValue(on);
    wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
    ev.SetInt(on ? 1 : 0);
    ev.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(ev);
}

// Runs the application on an ini file in a temporary folder. The profile is in place before Start,
// so a test can write entries first and have the application find them as it starts.
class SettingsDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the name, so TearDown has to empty it for the next.
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-settings-wtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        ini_ = (dir_ / "Tessaro.ini").string();
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::FromIniFile(ini_));
    }
    void TearDown() override {
        if (frame_) {
            frame_->Close(true);
            // Close only marks the frame for deletion, which wx does later from the event loop.
            // Hence the pumping until no top-level window is left, for at most 100 rounds.
            for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
        }
        // The ini profile is replaced before its folder is deleted.
        SetAppProfile(Profile::InMemory());
        TempFolder::RemoveProcessFolder();
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Returns null when start-up fails. frame_ then stays null too, and TearDown has no window to
    // close.
    CMainFrame* Start() {
        frame_ = nullptr;
        if (!theApp.InitInstance(host_, "")) return nullptr;
        frame_ = host_.Frame();
        Pump(200);
        return frame_;
    }

    std::filesystem::path dir_;
    std::string ini_;
    WxStartupHost host_;
    CMainFrame* frame_ = nullptr;
    test::ScopedRecordingSink sink_;
};

TEST_F(SettingsDialogsTest, EnvironmentSettingsTypedCountIsClampedStoredAndShownAgain) {
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    theApp.PlayAnime = 3;
    theApp.SpeedAnime = 7;  // out of range: the dialog selects "速い"

    ScriptedDialogs dialogs;
    dialogs.Then([](wxDialog* d) {
        auto* dlg = dynamic_cast<CKansetDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(d->GetTitle(), wxString::FromUTF8("システムの環境設定"));
        EXPECT_TRUE(dlg->SpeedButton(0)->GetValue());
        EXPECT_EQ(dlg->SpeedButton(0)->GetLabel(), wxString::FromUTF8("速い"));
        EXPECT_TRUE(dlg->BackupBox()->GetValue());  // the profile's default
        Tick(dlg->FirstOpenBox(), true);
        Tick(dlg->AnimeBox(), true);
        // Above the range: 25 is expected to end as 10 in PlayAnime.
        dlg->CountField()->SetValue("25");
        dlg->SpeedButton(3)->SetValue(true);
        Tick(dlg->BackupBox(), false);
        Tick(dlg->GuideBox(), false);
        Click(d, wxID_OK);
    });
    Command(frame, kCmdEnvironment);
    Pump(50);
    // Without this, a dialog that never opened would leave the checks in its script unrun.
    ASSERT_TRUE(dialogs.Done());
    EXPECT_EQ(theApp.PlayAnime, 10);
    EXPECT_EQ(theApp.SpeedAnime, 3);
    EXPECT_EQ(theApp.DspGuide, 0);
    // Two values reach the file at once; the three members wait for the exit.
    auto saved = Profile::FromIniFile(ini_);
    // Read through a new Profile, so the values come from the file and not from the live object.
    // The default -1 marks a missing key, which a stored 0 would not.
    EXPECT_EQ(saved->GetInt("SYS", "FirstOpen", -1), 1);
    EXPECT_EQ(saved->GetInt("SYS", "MakeBackup", -1), 0);
    EXPECT_EQ(saved->GetInt("SYS", "PlayAnime", -1), -1);

    // Unticking the animation stores 0; the next opening shows the count 3. Cancel keeps all.
    dialogs.Then([](wxDialog* d) {
        auto* dlg = dynamic_cast<CKansetDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->CountField()->GetValue(), "10");
        EXPECT_TRUE(dlg->SpeedButton(3)->GetValue());
        Tick(dlg->AnimeBox(), false);
        Click(d, wxID_OK);
    });
    // Queued behind the script above: the first command below takes that one, the second takes
    // this.
    dialogs.Then([](wxDialog* d) {
        auto* dlg = dynamic_cast<CKansetDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->AnimeBox()->GetValue());
        EXPECT_EQ(dlg->CountField()->GetValue(), "3");
        // FirstOpen is 1 by now, so if Cancel saved this, the last check would read 0.
        Tick(dlg->FirstOpenBox(), false);
        dlg->CountField()->SetValue("0");
        Tick(dlg->AnimeBox(), true);
        Click(d, wxID_CANCEL);
    });
    Command(frame, kCmdEnvironment);
    Pump(50);
    EXPECT_EQ(theApp.PlayAnime, 0);
    Command(frame, kCmdEnvironment);
    Pump(50);
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(theApp.PlayAnime, 0);
    EXPECT_EQ(AppProfile().GetInt("SYS", "FirstOpen", -1), 1);
}

TEST_F(SettingsDialogsTest, RecentFilesDialogRemovesTheTickedEntriesFromTheProfile) {
    // File1 to File5 get /d/a.tqn to /d/e.tqn; i = 2, for example, writes /d/c.tqn as File3.
    for (int i = 0; i < 5; ++i)
        AppProfile().WriteString("Recent File List", "File" + std::to_string(i + 1),
                                 "/d/" + std::string(1, static_cast<char>('a' + i)) + ".tqn");
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);

    ScriptedDialogs dialogs;
    dialogs.Then([](wxDialog* d) {
        auto* dlg = dynamic_cast<CRecentDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        wxListCtrl* list = dlg->List();
        ASSERT_EQ(list->GetItemCount(), 5);
        // Rows count from 0, so 1 and 3 are b and d. That leaves a, c and e, with c moved up to
        // row 1 and the first column numbered 1 to 3 again.
        list->CheckItem(1, true);
        list->CheckItem(3, true);
        Click(d, CRecentDlg::kIdRemoveChecked);
        ASSERT_EQ(list->GetItemCount(), 3);
        for (int row = 0; row < 3; ++row) EXPECT_EQ(list->GetItemText(row, 0), wxString::Format("%d", row + 1));
        EXPECT_EQ(list->GetItemText(1, 1), "/d/c.tqn");
        // Cancel does not bring the entries back: the file is expected to hold just the three
        // left.
        Click(d, wxID_CANCEL);
    });
    Command(frame, kCmdRecentFiles);
    Pump(50);
    ASSERT_TRUE(dialogs.Done());
    EXPECT_THAT(RecentFileList::Load(*Profile::FromIniFile(ini_)).Entries(),
                ElementsAre("/d/a.tqn", "/d/c.tqn", "/d/e.tqn"));

    dialogs.Then([](wxDialog* d) {
        // Nothing is ticked here; this button empties the list regardless.
        Click(d, CRecentDlg::kIdRemoveAll);
        EXPECT_EQ(dynamic_cast<CRecentDlg*>(d)->List()->GetItemCount(), 0);
    });
    Command(frame, kCmdRecentFiles);
    Pump(50);
    EXPECT_EQ(RecentFileList::Load(*Profile::FromIniFile(ini_)).Count(), 0);
    EXPECT_TRUE(sink_.shown.empty());
}

}  // namespace
}  // namespace tessaro::frame
