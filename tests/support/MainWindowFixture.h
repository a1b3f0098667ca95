#pragma once
// The main window of the window tests, started as the program starts it over folders of the
// test's own (temporary files, user data, settings), and closed and cleaned up after each test.
// Include from *_wtest.cpp files only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/ribbon/buttonbar.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::test {

// The button bar of the ribbon that holds the command's button, or null.
inline wxRibbonButtonBar* FindButtonBar(wxWindow* root, int id) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(child); bar && bar->GetItemById(id)) return bar;
        if (wxRibbonButtonBar* found = FindButtonBar(child, id)) return found;
    }
    return nullptr;
}

// A ribbon button or menu item as the main window receives it.
inline void SendCommand(wxWindow* frame, int id) {
    wxCommandEvent ev(wxEVT_MENU, id);
    ev.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(ev);
}

// Makes `data` a new document whose first page holds rectangles of 100 x 80 centred at
// `centres`, with the ids 1, 2, ... in that order.
inline void MakeRectangles(DocumentData& data, const std::vector<Point>& centres) {
    data.ResetToNewDocument();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
        r.ObjectId = static_cast<int>(i) + 1;
        r.NodeKind = 2;
        r.PointCount = 4;
        r.Centre = centres[i];
        r.HalfSize = {50, 40};
        data.ObjectArray[i] = r;
    }
    data.DocumentHeader.ObjectCount = static_cast<int>(centres.size());
}

class MainWindowFixture : public ::testing::Test {
protected:
    // Makes the test's folders under `tessaro-<tag>-wtest-<pid>`; the settings live in a file
    // there (`iniFile`) or in memory.
    void MakeFolders(const std::string& tag, bool iniFile = true) {
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-" + tag + "-wtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        TempFolder::SetRootForTesting(dir_.string());
        UserDataFolder::SetRootForTesting((dir_ / "data").string());
        SetAppProfile(iniFile ? Profile::FromIniFile((dir_ / "Tessaro.ini").string()) : Profile::InMemory());
    }

    // Writes `data` as `fileName` in the test's folder and starts the main window on it; without
    // `data` the window starts on a new untitled document. Call MakeFolders first.
    void Start(const DocumentData* data, const std::string& fileName = "plan.tqn", int settleMs = 400) {
        ASSERT_NO_FATAL_FAILURE(Launch(data, fileName));
        frame_->Raise();
        Pump(settleMs);
    }

    // Desktop tests: stops the test (call it in ASSERT_NO_FATAL_FAILURE) unless a window manager
    // runs on this screen.
    void RequireWindowManager() {
        ASSERT_EQ(std::system("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"), 0)
            << "no window manager runs on this screen";
    }

    // Desktop tests: starts the main window the way the program does (nothing raises it but the
    // manager) and waits until the manager has activated it.
    void StartAsTheProgram(const DocumentData* data, const std::string& fileName = "plan.tqn") {
        ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
        ASSERT_NO_FATAL_FAILURE(Launch(data, fileName));
        ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
        Pump(300);
    }

    void TearDown() override {
        if (frame_ != nullptr) {
            theApp.Doc().SetModifiedFlag(false);
            frame_->Close(true);
            for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
        }
        SetAppProfile(Profile::InMemory());
        UserDataFolder::SetRootForTesting({});
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Screen point of a client point of the canvas.
    wxPoint OnCanvas(double x, double y) const {
        return frame_->Canvas()->ClientToScreen(
            wxPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))));
    }

    // A drag with the left button between two points of the screen, in small steps as a hand
    // makes it.
    void DragOnScreen(const wxPoint& from, const wxPoint& to) {
        ui_.MouseMove(from);
        Pump(150);
        ui_.MouseDown();
        Pump(150);
        for (int i = 1; i <= 10; ++i) {
            ui_.MouseMove(from + (to - from) * i / 10);
            Pump(40);
        }
        ui_.MouseUp();
        Pump(300);
    }

    // The frame's outer rectangle once the window manager has left it alone for a while.
    wxRect SettledFrameRect() {
        wxRect last = frame_->GetRect();
        for (int i = 0, stable = 0; i < 150 && stable < 10; ++i) {
            Pump(30);
            const wxRect now = frame_->GetRect();
            stable = now == last ? stable + 1 : 0;
            last = now;
        }
        return last;
    }

    // A left click at a point of the screen, as the user makes it.
    void ClickAtScreen(const wxPoint& screen) {
        ui_.MouseMove(screen);
        Pump(80);
        ui_.MouseClick();
        Pump(150);
    }
    // A left click in the middle of `w`.
    void ClickOn(wxWindow* w) {
        ClickAtScreen(w->ClientToScreen(wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2)));
    }

    // Writes `data` (if any) and creates the main window on it.
    void Launch(const DocumentData* data, const std::string& fileName) {
        if (data != nullptr) {
            path_ = (dir_ / fileName).string();
            ASSERT_TRUE(SaveDocumentFile(path_, *data));
        }
        ASSERT_TRUE(theApp.InitInstance(host_, path_));
        frame_ = host_.Frame();
        ASSERT_NE(frame_, nullptr);
    }

    std::filesystem::path dir_;
    std::string path_;
    ScopedRecordingSink sink_;
    frame::WxStartupHost host_;
    frame::CMainFrame* frame_ = nullptr;
    wxUIActionSimulator ui_;
};

}  // namespace tessaro::test
