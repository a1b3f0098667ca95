// The object dialogs in the main window under a real X server: the user clicks a node, opens
// the text dialog, types two lines and saves them into the node; and opens the image dialog of
// an image node, makes it the picture's actual size and closes it, which is one undo step.
// Opening a document puts it first in the recent list of the profile and the ribbon.
#include <gtest/gtest.h>

#include <cstddef>

#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "app/PictureServices.h"
#include "editors/ui/CNodeDlg.h"
#include "editors/ui/CTextDlg.h"
#include "frame/RecentFileList.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/WxTestApp.h"
#include "view/CommandIds.h"
#include "view/ViewFixtures.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;
using test::ScriptedDialogs;
using test::SendCommand;

class ObjectDialogsWindowTest : public test::MainWindowFixture {
protected:
    void StartWithNode(bool withPicture) {
        MakeFolders("objdlg");
        DocumentData data;
        data.ResetToNewDocument();
        // A node at page (100, 100)..(300, 250).
        const int n = test::AddNode(data, 0, withPicture ? 1 : 2, {200, 175}, {100, 75}, 0xFFFFFF, 0);
        if (withPicture) {
            Raster r;
            ASSERT_TRUE(MakeRaster(r, 160, 90, 0xFF00FF00u));
            data.ObjectArray[static_cast<std::size_t>(n)].Picture = PictureFromBitmap(r);
            data.ObjectArray[static_cast<std::size_t>(n)].PictureTransparentColor = -1;
        }
        ASSERT_NO_FATAL_FAILURE(Start(&data));
    }
    // The user clicks the node in the middle of the canvas's page.
    void ClickNode() {
        ClickAtScreen(frame_->Canvas()->ClientToScreen(wxPoint(200, 175)));
        ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 0; }));
    }
    const ObjectRecord& Node() { return theApp.Document().ObjectArray[0]; }
};

TEST_F(ObjectDialogsWindowTest, TextTypedInTheTextDialogGoesIntoTheNodeAndTheSavedFile) {
    ASSERT_NO_FATAL_FAILURE(StartWithNode(false));
    // Opened from the command line: first in the recent list, and the ribbon's list shows it.
    EXPECT_EQ(RecentFileList::Load(AppProfile()).Entries().at(0), path_);
    ASSERT_FALSE(frame_->Ribbon()->RecentFiles().empty());
    EXPECT_EQ(frame_->Ribbon()->RecentFiles()[0], path_);

    ClickNode();
    ScriptedDialogs dialogs;
    wxString count;
    dialogs.Then([&](wxDialog* d) {
        auto* dlg = dynamic_cast<editors::CTextDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->CountLabel()->GetLabel(), "(0)");
        ClickOn(dlg->Edit());
        ui_.Text("Hello");
        Pump(100);
        ui_.Char(WXK_RETURN);  // a line break, not OK
        Pump(60);
        ui_.Text("x");
        ASSERT_TRUE(PumpUntil([dlg] { return dlg->Edit()->GetValue().EndsWith("x"); }));
        EXPECT_TRUE(dlg->IsModal());
        count = dlg->CountLabel()->GetLabel();
        ClickOn(dlg->FindWindow(wxID_OK));
    });
    SendCommand(frame_, kCmdEditObjectText);
    Pump(100);
    ASSERT_TRUE(dialogs.Done());
    EXPECT_EQ(count, "(8)");
    EXPECT_EQ(Node().Text, "Hello\r\nx");
    EXPECT_TRUE(theApp.Doc().IsModified());

    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char('S', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return !theApp.Doc().IsModified(); }));
    DocumentData reopened;
    ASSERT_TRUE(OpenDocumentFile(path_, reopened).ok);
    EXPECT_EQ(reopened.ObjectArray[0].Text, "Hello\r\nx");
    EXPECT_TRUE(sink_.empty());
}

TEST_F(ObjectDialogsWindowTest, ActualSizeInTheImageDialogIsOneUndoStep) {
    ASSERT_NO_FATAL_FAILURE(StartWithNode(true));
    ClickNode();
    ScriptedDialogs dialogs;
    dialogs.Then([&](wxDialog* d) {
        auto* dlg = dynamic_cast<editors::CNodeDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(d->GetTitle(), wxString::FromUTF8("イメージのプロパティ"));
        EXPECT_EQ(dynamic_cast<wxStaticText*>(d->FindWindow(editors::CNodeDlg::kIdPictureSize))->GetLabel(),
                  wxString::FromUTF8("160 × 90"));
        ClickOn(d->FindWindow(editors::CNodeDlg::kIdActualSize));
        ASSERT_TRUE(PumpUntil([this] { return Node().HalfSize == Point{80, 45}; }));
        EXPECT_EQ(dlg->WidthSpin()->GetValue(), 160);
        EXPECT_FALSE(d->FindWindow(editors::CNodeDlg::kIdActualSize)->IsEnabled());
        ClickOn(d->FindWindow(wxID_CANCEL));
    });
    SendCommand(frame_, kCmdObjectDialog);
    Pump(100);
    ASSERT_TRUE(dialogs.Done());
    EXPECT_EQ(Node().HalfSize, (Point{80, 45}));
    EXPECT_TRUE(theApp.Doc().IsModified());

    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char('Z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return Node().HalfSize == Point{100, 75}; }));
    EXPECT_TRUE(sink_.empty());
}

TEST_F(ObjectDialogsWindowTest, TheTrimmingBandShowsOverThePictureWhileItIsDragged) {
    ASSERT_NO_FATAL_FAILURE(StartWithNode(true));
    ClickNode();
    const PicturePtr before = Node().Picture;
    ScriptedDialogs dialogs;
    dialogs.Then([&](wxDialog* d) {
        auto* dlg = dynamic_cast<editors::CNodeDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        editors::NodePreview* preview = dlg->Preview();
        ASSERT_NE(preview, nullptr);
        Pump(200);
        const auto placed = preview->Placement();
        ASSERT_TRUE(placed.has_value());
        const Rect pic = placed->rect;  // the green picture, drawn whole
        const wxImage plain = test::GrabClientArea(preview);
        const wxPoint from(pic.left + 20, pic.top + 15), to(pic.right - 20, pic.bottom - 15);
        ui_.MouseMove(preview->ClientToScreen(from));
        Pump(100);
        ui_.MouseDown();
        for (int i = 1; i <= 8; ++i) {
            ui_.MouseMove(preview->ClientToScreen(from + (to - from) * i / 8));
            Pump(40);
        }
        Pump(150);
        // Along the band's top edge the user sees dots that stand out from the green picture.
        auto bandDots = [&](const wxImage& shown) {
            int dots = 0;
            for (int x = from.x; x <= to.x; ++x) {
                const bool wasGreen = plain.GetRed(x, from.y) < 40 && plain.GetGreen(x, from.y) > 200;
                const bool magenta = shown.GetRed(x, from.y) > 200 && shown.GetGreen(x, from.y) < 60 &&
                                     shown.GetBlue(x, from.y) > 200;
                if (wasGreen && magenta) ++dots;
            }
            return dots;
        };
        const int width = to.x - from.x;
        EXPECT_GT(bandDots(test::GrabClientArea(preview)), width / 4) << "while dragging";
        ui_.MouseUp();
        Pump(150);
        EXPECT_GT(bandDots(test::GrabClientArea(preview)), width / 4) << "after the release";
        EXPECT_TRUE(d->FindWindow(editors::CNodeDlg::kIdTrim)->IsEnabled());
        EXPECT_EQ(Node().Picture, before);  // nothing trimmed yet
        ClickOn(d->FindWindow(wxID_CANCEL));
    });
    SendCommand(frame_, kCmdObjectDialog);
    Pump(100);
    ASSERT_TRUE(dialogs.Done());
    EXPECT_EQ(Node().Picture, before);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
