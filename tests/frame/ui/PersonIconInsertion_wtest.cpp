// A person icon inserted the way a user does it, in the main window under a real X server: the
// colour, option and size chosen on the 人物アイコン ribbon, the 上半身 button, a rectangle
// dragged on the canvas. The document then holds the icon with its label, the canvas shows the
// tinted figure, and the saved file keeps both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/CZ90417Doc.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/TempFolder.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"

namespace tessaro::frame {
namespace {

using test::Pump;

void Command(wxWindow* target, int id) {
    wxCommandEvent ev(wxEVT_MENU, id);
    ev.SetEventObject(target);
    target->GetEventHandler()->ProcessEvent(ev);
}

void Mouse(wxWindow* canvas, wxEventType type, int x, int y, bool leftDown) {
    wxMouseEvent ev(type);
    ev.m_x = x;
    ev.m_y = y;
    ev.m_leftDown = leftDown;
    ev.SetEventObject(canvas);
    canvas->GetEventHandler()->ProcessEvent(ev);
}

class PersonIconInsertionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tessaro-person-wtest-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        TempFolder::SetRootForTesting(dir_.string());
        SetAppProfile(Profile::FromIniFile((dir_ / "Tessaro.ini").string()));
    }
    void TearDown() override {
        SetAppProfile(Profile::InMemory());
        TempFolder::RemoveProcessFolder();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
    test::ScopedRecordingSink sink_;
};

TEST_F(PersonIconInsertionTest, RibbonChoicesAndADragOnTheCanvasInsertTheIcon) {
    WxStartupHost host;
    ASSERT_TRUE(theApp.InitInstance(host, ""));
    CMainFrame* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    frame->SetClientSize(1200, 800);
    Pump(300);
    wxWindow* canvas = frame->Canvas();
    ASSERT_NE(canvas, nullptr);

    // 人物アイコン: blue (IconCol 5), side part with glasses (IconOpt 13), size 中 (ManSize 2),
    // then the 上半身 button.
    Command(frame, kCmdIconColourFirst + 5);
    Command(frame, kCmdIconOptionFirst + 13);
    Command(frame, kCmdManSizeFirst + 2);
    Command(frame, kCmdPersonUpper);
    EXPECT_EQ(theApp.IconCol, 5);
    EXPECT_EQ(theApp.IconOpt, 13);
    EXPECT_EQ(theApp.ManSize, 2);
    EXPECT_EQ(theApp.InsertKind, 2000);

    // A rectangle dragged on the canvas: the icon goes to its middle.
    const wxPoint from(300, 220), to(420, 380);
    Mouse(canvas, wxEVT_LEFT_DOWN, from.x, from.y, true);
    Mouse(canvas, wxEVT_MOTION, 360, 300, true);
    Mouse(canvas, wxEVT_MOTION, to.x, to.y, true);
    Mouse(canvas, wxEVT_LEFT_UP, to.x, to.y, false);
    Pump(300);
    EXPECT_EQ(theApp.InsertKind, 0);
    EXPECT_TRUE(sink_.empty());

    DocumentData& doc = theApp.Document();
    ASSERT_EQ(doc.DocumentHeader.ObjectCount, 1);
    const ObjectRecord& r = doc.ObjectArray[0];
    const EditorCore& core = frame->Core();
    const Point scroll = const_cast<EditorCore&>(core).Canvas().ScrollPosition();
    const double zoom = const_cast<EditorCore&>(core).Canvas().Zoom();
    const Point centre{static_cast<int>((from.x + to.x) / 2 / zoom + scroll.x / zoom),
                       static_cast<int>((from.y + to.y) / 2 / zoom + scroll.y / zoom)};
    EXPECT_NEAR(r.Centre.x, centre.x, 1);
    EXPECT_NEAR(r.Centre.y, centre.y, 1);
    EXPECT_EQ(r.NodeKind, 1);
    EXPECT_EQ(r.HalfSize, (Point{27, 43}));
    EXPECT_EQ(r.PictureTransparentColor, 0xFFFFFF);
    EXPECT_EQ(sjis::ToUtf8(r.Text), "名前");
    EXPECT_EQ(r.TextRect.top, r.Centre.y + 43);
    EXPECT_EQ(doc.DocumentHeader.FocusedObject, 0);
    EXPECT_TRUE(theApp.Doc().IsModified());

    // The canvas shows the figure tinted blue: the suit below the head.
    const wxSize size = canvas->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxMemoryDC memory(bitmap);
        wxClientDC client(canvas);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    const wxImage shot = bitmap.ConvertToImage();
    const int sx = static_cast<int>(r.Centre.x * zoom) - scroll.x;
    const int sy = static_cast<int>((r.Centre.y + 30) * zoom) - scroll.y;
    ASSERT_TRUE(sx > 0 && sy > 0 && sx < shot.GetWidth() && sy < shot.GetHeight());
    const int red = shot.GetRed(sx - 12, sy), blue = shot.GetBlue(sx - 12, sy);
    EXPECT_GT(blue, red + 40) << red << " " << blue;

    // Saved and opened again: the picture and the label are still there.
    const std::string file = (dir_ / "icon.tqn").string();
    ASSERT_TRUE(theApp.Doc().OnSaveDocument(file));
    DocumentData opened;
    ASSERT_TRUE(OpenDocumentFile(file, opened).ok);
    ASSERT_EQ(opened.DocumentHeader.ObjectCount, 1);
    ASSERT_TRUE(opened.ObjectArray[0].Picture);
    EXPECT_EQ(opened.ObjectArray[0].Picture->Width(), 90);
    EXPECT_EQ(opened.ObjectArray[0].Text, r.Text);

    theApp.Doc().SetModifiedFlag(false);
    frame->Close(true);
    for (int i = 0; i < 100 && !wxTopLevelWindows.empty(); ++i) Pump(20);
}

}  // namespace
}  // namespace tessaro::frame
