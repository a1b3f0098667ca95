// The zoom console on a desktop with a window manager: the manager maps the main window small
// before it gets its size, so the first paints see a canvas too small for the console's place.
// The console is drawn inside it for the moment, and the document keeps its place: opened and
// saved at once with Ctrl+S, the file holds where the console was. (Only the first main
// window of a process is mapped small: ConsolePlaceNew_dtest has the new document's case.)
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "support/MainWindowFixture.h"
#include "support/WxTestApp.h"
#include "view/EditorCore.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// How many pixels of a rectangle of the screen are within 8 of the grey (r = g = b).
int CountGrey(const wxRect& r, int grey) {
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (pixbuf == nullptr) return 0;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    int n = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const guchar* p = pixels + y * stride + x * channels;
            if (std::abs(p[0] - grey) <= 8 && std::abs(p[1] - grey) <= 8 && std::abs(p[2] - grey) <= 8) ++n;
        }
    g_object_unref(pixbuf);
    return n;
}

class ConsolePlaceTest : public test::MainWindowFixture {
protected:
    // Starts the main window the way the program does (nothing raises it but the manager) and
    // waits until the manager has activated it.
    void StartAsTheProgram(const DocumentData* data) {
        ASSERT_EQ(std::system("xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"), 0)
            << "no window manager runs on this screen";
        if (data != nullptr) {
            path_ = (dir_ / "plan.tqn").string();
            ASSERT_TRUE(SaveDocumentFile(path_, *data));
        }
        ASSERT_TRUE(theApp.InitInstance(host_, path_));
        frame_ = host_.Frame();
        ASSERT_NE(frame_, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
        Pump(300);
    }
    const DocumentHeader& Header() { return theApp.Document().DocumentHeader; }
};

TEST_F(ConsolePlaceTest, AnOpenedDocumentSavedAtOnceKeepsTheConsolesPlace) {
    MakeFolders("console-open");
    DocumentData data;
    data.ResetToNewDocument();
    data.DocumentHeader.ZoomConsolePos = {79, 79};
    ASSERT_NO_FATAL_FAILURE(StartAsTheProgram(&data));
    EXPECT_EQ(Header().ZoomConsolePos, (Point{79, 79}));
    // Drawn there: the plus sign's bar reaches (90, 35) only around (79, 79), not (70, 70).
    EXPECT_TRUE(PumpUntil([&] { return CountGrey(wxRect(OnCanvas(88, 33), wxSize(4, 4)), 0xF0) > 8; }));

    ClickAtScreen(OnCanvas(800, 100));  // the empty page: the canvas takes the keys
    const auto before = std::filesystem::last_write_time(path_);
    ui_.Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::last_write_time(path_) != before && !theApp.Doc().IsModified(); }));
    DocumentData saved;
    ASSERT_TRUE(OpenDocumentFile(path_, saved).ok);
    EXPECT_EQ(saved.DocumentHeader.ZoomConsolePos, (Point{79, 79}));
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
