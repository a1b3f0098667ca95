// The canvas's context menu in the main window under a real X server, as a user works it: a
// right click on the back node selects it and opens its menu, and choosing "位置" ->
// "最前面に表示" brings it to the front of the page (the end of the object array).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::Pump;

// Types `keys` into the canvas's context menu once it is open: each key waits for the menu (or
// the submenu the key before opened) to be shown, so that no key goes astray on a slow
// machine. A menu still open long after its last key is closed, so the test fails, not hangs.
class MenuTyper {
public:
    MenuTyper(wxWindow* canvas, wxUIActionSimulator& ui, std::vector<int> keys)
        : canvas_(canvas), ui_(ui), keys_(std::move(keys)) {
        canvas_->Bind(wxEVT_MENU_OPEN, &MenuTyper::OnOpen, this);
        timer_.Bind(wxEVT_TIMER, &MenuTyper::OnTick, this);
        timer_.Start(150);
    }
    ~MenuTyper() {
        timer_.Stop();
        canvas_->Unbind(wxEVT_MENU_OPEN, &MenuTyper::OnOpen, this);
    }
    bool Done() const { return typed_ == keys_.size(); }

private:
    void OnOpen(wxMenuEvent& event) {
        ++opened_;
        event.Skip();
    }
    void OnTick(wxTimerEvent&) {
        ++ticks_;
        // A key is typed once as many menus opened as keys were typed (a submenu that sends no
        // notice of its own gets a second after the key that opened it).
        const bool ready = opened_ > typed_ || (typed_ > 0 && opened_ >= 1 && ticks_ - lastTick_ >= 7);
        if (typed_ < keys_.size() && ready && ticks_ - lastTick_ >= 2) {
            ui_.Char(keys_[typed_++]);
            lastTick_ = ticks_;
        } else if (ticks_ > 200) {
            ui_.Char(WXK_ESCAPE);
            ticks_ = 150;
        }
    }
    wxWindow* canvas_;
    wxUIActionSimulator& ui_;
    std::vector<int> keys_;
    wxTimer timer_;
    std::size_t typed_ = 0;
    int opened_ = 0;
    int ticks_ = 0;
    int lastTick_ = 0;
};


template <class Pred>
bool PumpUntil(Pred done) {
    for (int i = 0; i < 150 && !done(); ++i) Pump(20);
    return done();
}

class ContextMenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-context-wtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::FromIniFile((dir_ / "Tessaro.ini").string()));
        path_ = (dir_ / "plan.tqn").string();
        // Two overlapping rectangles: ids 1 (back) and 2 (front).
        DocumentData data;
        data.ResetToNewDocument();
        const Point centres[] = {{300, 250}, {360, 290}};
        for (std::size_t i = 0; i < 2; ++i) {
            ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
            r.ObjectId = static_cast<int>(i) + 1;
            r.NodeKind = 2;
            r.PointCount = 4;
            r.Centre = centres[i];
            r.HalfSize = {50, 40};
            data.ObjectArray[i] = r;
        }
        data.DocumentHeader.ObjectCount = 2;
        ASSERT_TRUE(SaveDocumentFile(path_, data));
        ASSERT_TRUE(theApp.InitInstance(host_, path_));
        frame_ = host_.Frame();
        ASSERT_NE(frame_, nullptr);
        frame_->Raise();
        Pump(400);
    }
    void TearDown() override {
        if (frame_) {
            theApp.Doc().SetModifiedFlag(false);
            frame_->Close(true);
            for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
        }
        SetAppProfile(Profile::InMemory());
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::filesystem::path dir_;
    std::string path_;
    test::ScopedRecordingSink sink_;
    WxStartupHost host_;
    CMainFrame* frame_ = nullptr;
    wxUIActionSimulator ui_;
};

TEST_F(ContextMenuWindowTest, RightClickANodeAndBringItToTheFront) {
    const ObjectRecord* objects = theApp.Document().ObjectArray.data();
    ASSERT_EQ(objects[0].ObjectId, 1);
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(270, 230)));  // only the back node
    Pump(100);
    // The popup menu runs its own loop; its keys are typed while it is open: "位置(&Z)" opens
    // the submenu, "最前面に表示(&T)" runs the command.
    MenuTyper keys(frame_->Canvas(), ui_, {'z', 't'});
    ui_.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return objects[1].ObjectId == 1; }));
    EXPECT_EQ(objects[0].ObjectId, 2);
    EXPECT_EQ(objects[1].Centre, (Point{300, 250}));
    // The right click selected and focused it; the focus followed it to the front.
    EXPECT_EQ(theApp.Document().DocumentHeader.FocusedObject, 1);
    EXPECT_TRUE(theApp.Doc().IsModified());
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
