// The zoom console of a new document on a desktop with a window manager: the main window,
// mapped small by the manager before it gets its size, leaves the console where a new document
// starts it, and the saved file holds that place. (Only the first main window of a process is
// mapped small, hence a file of its own beside ConsolePlace_dtest.)
#include <gtest/gtest.h>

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

class ConsolePlaceNewTest : public test::MainWindowFixture {
protected:
    const DocumentHeader& Header() { return theApp.Document().DocumentHeader; }
};

TEST_F(ConsolePlaceNewTest, ANewDocumentKeepsTheConsoleAtItsStartingPlace) {
    MakeFolders("console-new");
    ASSERT_NO_FATAL_FAILURE(StartAsTheProgram(nullptr));
    EXPECT_EQ(Header().ZoomConsolePos, (Point{79, 79}));
    const std::string path = (dir_ / "new.tqn").string();
    ASSERT_TRUE(theApp.Doc().OnSaveDocument(path));
    DocumentData saved;
    ASSERT_TRUE(OpenDocumentFile(path, saved).ok);
    EXPECT_EQ(saved.DocumentHeader.ZoomConsolePos, (Point{79, 79}));
}

}  // namespace
}  // namespace tessaro::frame
