// In the main window under a real X server: a click on a node's link icon jumps to the linked
// object or hands a web address to the (recording) launcher, which may say the desktop cannot
// open it; a node clicked and Ctrl+B, Ctrl+T pressed on the canvas, then Ctrl+S, gives a saved
// file with the bold, frameless text.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "support/MainWindowFixture.h"
#include "support/WxTestApp.h"
#include "view/EditorCore.h"
#include "view/LinkFollowing.h"
#include "view/ViewFixtures.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

struct RecordingLauncher : LinkLauncher {
    std::vector<std::string> opened;
    bool desktopOpens = true;  // false: the desktop has no program for it
    bool OpenWebPage(const std::string& uri) override {
        opened.push_back(uri);
        return desktopOpens;
    }
    bool OpenFile(const std::string& path) override {
        opened.push_back(path);
        return desktopOpens;
    }
};

class LinksAndTextKeysTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("links");
        auto doc = test::NewDocument(2);
        const int jump = test::AddNode(*doc, 0, 2, {150, 150}, {60, 40}, 0xFFFFFF, 0);
        const int web = test::AddNode(*doc, 0, 2, {450, 150}, {60, 40}, 0xFFFFFF, 0);
        const int target = test::AddNode(*doc, 1, 2, {300, 300}, {60, 40}, 0xFFFFFF, 0);
        doc->ObjectArray[static_cast<std::size_t>(jump)].Link = "link:77";
        doc->ObjectArray[static_cast<std::size_t>(web)].Link = "https://example.com/plan";
        doc->ObjectArray[static_cast<std::size_t>(target)].ObjectId = 77;
        const int text = test::AddNode(*doc, 0, 2, {700, 200}, {80, 40}, 0xFFFFFF, 0);
        doc->ObjectArray[static_cast<std::size_t>(text)].Text = "abc";
        ASSERT_NO_FATAL_FAILURE(Start(doc.get(), "links.tqn", 0));
        frame_->Core().LinkOpener = &launcher_;
        Pump(400);
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Core().LinkOpener = nullptr;
        MainWindowFixture::TearDown();
    }
    // Screen point of a point of the zoomed page, the canvas scrolled as it is.
    wxPoint OnZoomedPage(Point zoomed) {
        const Point s = frame_->Core().Canvas().ScrollPosition();
        return frame_->Canvas()->ClientToScreen(wxPoint(zoomed.x - s.x, zoomed.y - s.y));
    }
    void ClickAt(Point zoomed) {
        ui_.MouseMove(OnZoomedPage(zoomed));
        Pump(100);
        ui_.MouseClick();
        Pump(200);
    }
    Point IconCentre(int index) {
        const Rect r = frame_->Core().Work()[static_cast<std::size_t>(index)].LinkIconRect;
        EXPECT_GT(r.right, r.left) << "the link icon was drawn";
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    const ObjectRecord& Object(int i) { return theApp.Document().ObjectArray[static_cast<std::size_t>(i)]; }

    RecordingLauncher launcher_;
};

TEST_F(LinksAndTextKeysTest, ClickingLinkIconsJumpsOrOpensTheBrowser) {
    ClickAt(IconCentre(1));
    ASSERT_TRUE(PumpUntil([this] { return !launcher_.opened.empty(); }));
    EXPECT_EQ(launcher_.opened, std::vector<std::string>{"https://example.com/plan"});

    ClickAt(IconCentre(0));
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.CurrentPage == 1; }));
    EXPECT_EQ(theApp.Document().DocumentHeader.FocusedObject, 2);
    EXPECT_TRUE(sink_.empty());
}

// A web link clicked where no browser is installed: the click says so, naming the address.
TEST_F(LinksAndTextKeysTest, ALinkTheDesktopCannotOpenIsSaid) {
    launcher_.desktopOpens = false;
    ClickAt(IconCentre(1));
    ASSERT_TRUE(PumpUntil([this] { return sink_.ShowedId(kMsgLinkNotOpened); }));
    EXPECT_EQ(sink_.last().text, "https://example.com/plan\n" + std::string(MessageText(kMsgLinkNotOpened)));
}

TEST_F(LinksAndTextKeysTest, BoldAndTextOnlyKeysReachTheSavedFile) {
    ClickAt(Point{700 - 60, 200 + 30});  // on the node, away from its text
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 3; }));
    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char('B', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Object(3).Bold == 1; }))
        << "focus " << theApp.Document().DocumentHeader.FocusedObject << " edited "
        << frame_->Core().Canvas().EditedObject << " keyboard on canvas " << (wxWindow::FindFocus() == frame_->Canvas());
    ui_.Char('T', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Object(3).LineColor == -1; }));
    ui_.Char('S', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return !theApp.Doc().IsModified(); }));

    DocumentData reopened;
    ASSERT_TRUE(OpenDocumentFile(path_, reopened).ok);
    const ObjectRecord& r = reopened.ObjectArray[3];
    EXPECT_EQ(r.Bold, 1);
    EXPECT_EQ(r.FillKind, 0);
    EXPECT_EQ(r.LineColor, -1);
    EXPECT_EQ(reopened.ObjectArray[0].Bold, 0);
}

}  // namespace
}  // namespace tessaro::frame
