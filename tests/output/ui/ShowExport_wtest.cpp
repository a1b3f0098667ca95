// The portable show export as the user makes it: the command opens the dialog, the destination
// is typed, 作成実行 writes the file; the written file is then started as a program of its own
// and shows the first slide on the screen. With TESSARO_WRITE_SCREENSHOTS set it writes
// docs/show-export.png and docs/roamshow.png.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include <gtk/gtk.h>

#include "app/CZ90417App.h"
#include "app/Utility.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/WxStartupHost.h"
#include "output/ui/COutDlg.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "show/PortableShowFile.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using test::Pump;
using test::TopLevel;
using test::SendCommand;

void Click(wxWindow* button) {
    wxCommandEvent press(wxEVT_BUTTON, button->GetId());
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

// The whole screen as the X server shows it, other programs' windows included.
wxImage GrabScreen() {
    GdkWindow* root = gdk_get_default_root_window();
    const int w = gdk_window_get_width(root), h = gdk_window_get_height(root);
    GdkPixbuf* pb = gdk_pixbuf_get_from_window(root, 0, 0, w, h);
    wxImage img(w, h);
    if (pb == nullptr) return img;
    const int channels = gdk_pixbuf_get_n_channels(pb), stride = gdk_pixbuf_get_rowstride(pb);
    const guchar* px = gdk_pixbuf_get_pixels(pb);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const guchar* p = px + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * channels;
            img.SetRGB(x, y, p[0], p[1], p[2]);
        }
    g_object_unref(pb);
    return img;
}

bool Reddish(const wxImage& img, int x, int y) {
    return img.GetRed(x, y) > 230 && img.GetGreen(x, y) < 30 && img.GetBlue(x, y) < 30;
}

class ShowExportWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("export", false);
        ASSERT_NO_FATAL_FAILURE(Start(nullptr, "", 200));
    }

};

TEST_F(ShowExportWindowTest, TheExportedThreePageShowStartsOnItsOwnAndShowsSlideOne) {
    DocumentData& doc = theApp.Document();
    DocumentHeader& h = doc.DocumentHeader;
    h.PageCount = 3;
    h.PageWidth = 400;
    h.PageHeight = 300;
    h.SlideshowSettings.NoMagnify = 0;
    h.SlideshowSettings.MenuDisplay = 0;
    h.SlideTimes[1] = 4;
    const std::int32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue pages
    for (int page = 0; page < 3; ++page) test::AddNode(doc, page, 2, Point{200, 150}, Point{200, 150}, colours[page]);

    const fs::path dest = dir_ / "talk.exe";
    std::string slides, rows, secondTime;
    bool done = false;
    wxTheApp->CallAfter([&] {
        auto* dlg = TopLevel<COutDlg>();
        ASSERT_NE(dlg, nullptr);
        slides = static_cast<wxStaticText*>(dlg->Control(1008))->GetLabel().utf8_string();
        auto* list = static_cast<wxListCtrl*>(dlg->Control(1028));
        rows = std::to_string(list->GetItemCount());
        secondTime = list->GetItemText(1, 1).utf8_string();
        // A name without the right extension is refused first, and the dialog stays.
        auto* where = static_cast<wxTextCtrl*>(dlg->Control(1002));
        where->SetFocus();
        where->ChangeValue("");
        where->WriteText(wxString::FromUTF8((dir_ / "talk.ex").string()));
        Click(dlg->Control(wxID_OK));
        where->ChangeValue("");
        where->WriteText(wxString::FromUTF8(dest.string()));
        Pump(100);
        if (std::getenv("TESSARO_WRITE_SCREENSHOTS") != nullptr) {
            wxImage shot = GrabScreen().GetSubImage(wxRect(dlg->GetScreenPosition(), dlg->GetSize()));
            shot.SaveFile(std::string(TESSARO_SOURCE_DIR) + "/docs/show-export.png", wxBITMAP_TYPE_PNG);
        }
        sink_.Answer(IDNO);  // "show the folder?" No
        Click(dlg->Control(wxID_OK));
        done = true;
    });
    SendCommand(frame_, kCmdFileExportShow);
    ASSERT_TRUE(done);
    EXPECT_EQ(TopLevel<COutDlg>(), nullptr);  // closed after the export
    EXPECT_EQ(slides, "3 枚");
    EXPECT_EQ(rows, "3");
    EXPECT_EQ(secondTime, FormatSeconds(4));
    ASSERT_EQ(sink_.count(), 2u);
    EXPECT_EQ(sink_.shown[0].text, MessageText(30468));
    EXPECT_EQ(sink_.shown[1].text, MessageText(30069));
    EXPECT_EQ(AppProfile().GetString("Last", "WritePath"), dest.string());

    // The written file: three slides behind the player, executable.
    std::ifstream in(dest, std::ios::binary);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    show::ShowFileContents contents;
    std::uint64_t offset = 0;
    ASSERT_EQ(show::ParseShowFile(file, contents, offset), show::ShowFileStatus::Ok);
    EXPECT_EQ(contents.slides.size(), 3u);
    EXPECT_EQ(::access(dest.c_str(), X_OK), 0);

    // Started by itself, it covers the screen with the first page.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execl(dest.c_str(), dest.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool shown = false;
    int exited = -1;
    wxImage screen;
    for (int i = 0; i < 200 && !shown; ++i) {
        Pump(100);
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            exited = status;
            break;
        }
        screen = GrabScreen();
        const int cx = screen.GetWidth() / 2, cy = screen.GetHeight() / 2;
        shown = Reddish(screen, cx, cy) && Reddish(screen, cx - 300, cy) && Reddish(screen, cx + 300, cy);
    }
    if (shown && std::getenv("TESSARO_WRITE_SCREENSHOTS") != nullptr)
        screen.Scale(screen.GetWidth() / 4, screen.GetHeight() / 4, wxIMAGE_QUALITY_HIGH)
            .SaveFile(std::string(TESSARO_SOURCE_DIR) + "/docs/roamshow.png", wxBITMAP_TYPE_PNG);
    if (exited == -1) {
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(exited, -1) << "the player ended by itself";
    EXPECT_TRUE(shown);
    // The sides of a 4:3 slide on a wider screen are black.
    if (shown) {
        EXPECT_EQ(screen.GetRed(5, screen.GetHeight() / 2), 0);
    }
}

}  // namespace
}  // namespace tessaro
