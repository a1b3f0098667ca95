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
#include "support/window/ScreenPixels.h"
#include "view/EditorCore.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// How many pixels of a rectangle of the screen are within 8 of the grey (r = g = b).
int CountGrey(const wxRect& r, int grey) {
    const unsigned g = static_cast<unsigned>(grey);
    return test::CountColour(test::GrabScreen(r), g | g << 8 | g << 16, 8);
}

class ConsolePlaceTest : public test::MainWindowFixture {
protected:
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
