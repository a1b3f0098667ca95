// The property pane in the main window under a real X server, used as a user does: a node is
// drawn and stays selected, its fill colour is picked from the pane's colour list, the canvas
// shows the colour and the saved file keeps it; and the page background is given a gradation
// in the gradation editor opened from the pane, which also saves it for later. Number rows are
// typed into and spun: a value typed and left by a click on the canvas is kept, letters are not
// taken, an empty box is refused in Japanese (never with a box of the toolkit), and the spin
// stays within the row's range. With TESSARO_WRITE_SCREENSHOTS set they write
// docs/property-pane.png and docs/gradation-editor.png.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/odcombo.h>
#include <wx/propgrid/propgrid.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "editors/ui/CGradeDlg.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"
#include "properties/ui/CPropertiesWnd.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;
using test::FindButtonBar;

using test::WriteClientScreenshot;

class PropertyPaneWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override {
        MakeFolders("pane");
        DocumentData data;
        data.ResetToNewDocument();
        ASSERT_NO_FATAL_FAILURE(Start(&data, "plan.tqn", 0));
        // The user closes the search pane so that the property pane has the whole column and
        // its rows and drop-down lists fit on the screen.
        wxAuiPaneInfo& search = frame_->DockManager().GetPane(frame_->SearchPane());
        ASSERT_TRUE(search.IsOk());
        search.Hide();
        frame_->DockManager().Update();
        Pump(400);
        pane_ = dynamic_cast<CPropertiesWnd*>(frame_->PropertiesPane());
        ASSERT_NE(pane_, nullptr);
    }

    // Draws a rectangle with the ribbon's rectangle button; it stays selected and focused.
    void DrawRectangle() {
        CMyRibbonBar* ribbon = frame_->Ribbon();
        ribbon->SetActivePage(static_cast<size_t>(3));
        Pump(200);
        wxRibbonButtonBar* bar = FindButtonBar(ribbon, 1641);
        ASSERT_NE(bar, nullptr);
        const wxRect r = bar->GetItemRect(1641);
        ClickAtScreen(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        ASSERT_TRUE(PumpUntil([] { return theApp.InsertKind == 31; }));
        ui_.MouseMove(OnCanvas(100, 100));
        Pump(100);
        ui_.MouseDown();
        Pump(50);
        for (int k = 1; k <= 4; ++k) {
            ui_.MouseMove(OnCanvas(100 + 50 * k, 100 + 37 * k + (k == 4 ? 2 : 0)));
            Pump(40);
        }
        ui_.MouseUp();
        ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.ObjectCount == 1; }));
    }

    // Opens the drop-down list of a choice item of the pane and picks the entry `steps` below the
    // first, with the keyboard, as a user does.
    void PickFromList(const std::string& rowName, int steps) {
        wxPropertyGrid* grid = pane_->Grid();
        wxPGProperty* item = pane_->Item(rowName);
        ASSERT_NE(item, nullptr) << rowName;
        grid->EnsureVisible(item);
        Pump(100);
        wxRect r = grid->GetPropertyRect(item, item);
        const wxPoint value = grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 30, r.y + r.height / 2));
        ClickAtScreen(grid->GetPanel()->ClientToScreen(value));
        auto* combo = dynamic_cast<wxOwnerDrawnComboBox*>(grid->GetEditorControl());
        ASSERT_NE(combo, nullptr);
        const wxRect box = combo->GetScreenRect();
        // A click anywhere on the read-only box opens the list (its button may lie under the
        // grid's scroll bar when the set is long).
        ClickAtScreen(wxPoint(box.x + box.width / 3, box.y + box.height / 2));
        ASSERT_TRUE(PumpUntil([combo] { return combo->IsPopupShown(); }));
        ui_.Char(WXK_HOME);
        Pump(60);
        for (int k = 0; k < steps; ++k) {
            ui_.Char(WXK_DOWN);
            Pump(60);
        }
        ui_.Char(WXK_RETURN);
        Pump(200);
    }

    // Clicks the value of a row, as a user opens its editor.
    void ClickValue(const std::string& rowName) {
        wxPropertyGrid* grid = pane_->Grid();
        wxPGProperty* item = pane_->Item(rowName);
        ASSERT_NE(item, nullptr) << rowName;
        grid->EnsureVisible(item);
        Pump(100);
        const wxRect r = grid->GetPropertyRect(item, item);
        const wxPoint value = grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 20, r.y + r.height / 2));
        ClickAtScreen(grid->GetPanel()->ClientToScreen(value));
    }
    // The text box of the open editor, null when the row has none.
    wxTextCtrl* EditorText() const { return dynamic_cast<wxTextCtrl*>(pane_->Grid()->GetEditorControl()); }
    // Empties the open text box from its end, as the user does with the backspace key.
    void EraseEditorText() {
        ui_.Char(WXK_END);
        Pump(40);
        for (int k = 0; k < 6; ++k) ui_.Char(WXK_BACK);
        Pump(80);
    }
    int UndoSteps() { return static_cast<int>(frame_->Core().Undo().UndoCount()); }

    void SaveAndReopen(DocumentData& reopened) {
        frame_->Canvas()->SetFocus();
        Pump(100);
        ui_.Char('S', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([] { return !theApp.Doc().IsModified(); }));
        ASSERT_TRUE(OpenDocumentFile(path_, reopened).ok);
    }

    CPropertiesWnd* pane_ = nullptr;
};

TEST_F(PropertyPaneWindowTest, AFillColourPickedInThePaneShowsOnTheCanvasAndInTheFile) {
    DrawRectangle();
    ASSERT_TRUE(PumpUntil([this] { return pane_->Item("object.fill") != nullptr; }));
    EXPECT_EQ(pane_->Model().Caption(), "プロパティ[ノード]");

    // The colour list: 黒, 灰色, 銀色, 白, 赤, ...
    PickFromList("object.fill", 4);
    const ObjectRecord& node = theApp.Document().ObjectArray[0];
    ASSERT_TRUE(PumpUntil([&node] { return node.FillColor == 0x0000FF; }));
    EXPECT_EQ(node.FillKind, 1);
    EXPECT_TRUE(theApp.Doc().IsModified());
    Pump(300);
    WriteClientScreenshot(pane_, "property-pane.png");

    // The canvas shows it: the middle of the node (200, 175) is red.
    CanvasController& canvas = frame_->Core().Canvas();
    ASSERT_TRUE(PumpUntil([&canvas] { return (canvas.ComposedFrame().GetPixel(200, 175) & 0xFFFFFF) == 0x0000FF; }));

    DocumentData reopened;
    SaveAndReopen(reopened);
    ASSERT_EQ(reopened.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(reopened.ObjectArray[0].FillColor, 0x0000FF);
    EXPECT_EQ(reopened.ObjectArray[0].FillKind, 1);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(PropertyPaneWindowTest, TextRowsChosenInThePaneReachTheNodeAndTheFile) {
    DrawRectangle();
    ASSERT_TRUE(PumpUntil([this] { return pane_->Item("text.direction") != nullptr; }));
    const ObjectRecord& node = theApp.Document().ObjectArray[0];
    ASSERT_EQ(node.TextDirection, 0);

    PickFromList("text.direction", 1);  // 横書き, 縦書き, 左縦書き
    ASSERT_TRUE(PumpUntil([&node] { return node.TextDirection == 1; }));
    PickFromList("text.alignh", 2);  // 左, 中央, 右
    ASSERT_TRUE(PumpUntil([&node] { return node.AlignH == 2; }));
    EXPECT_TRUE(theApp.Doc().IsModified());

    DocumentData reopened;
    SaveAndReopen(reopened);
    ASSERT_EQ(reopened.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(reopened.ObjectArray[0].TextDirection, 1);
    EXPECT_EQ(reopened.ObjectArray[0].AlignH, 2);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(PropertyPaneWindowTest, APageGradationMadeInTheEditorIsSavedWithTheDocumentAndAsASlot) {
    ASSERT_TRUE(PumpUntil([this] { return pane_->Item("view.back") != nullptr; }));
    EXPECT_EQ(pane_->Model().Caption(), "プロパティ[ビュー]");

    // While the editor runs modally, a timer plays the user: darker, save into slot 0, apply.
    int step = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CGradeDlg* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CGradeDlg*>(w); d && d->IsShown()) dialog = d;
        if (!dialog) return;
        wxWindow* target = nullptr;
        if (step == 1) WriteClientScreenshot(dialog, "gradation-editor.png");
        switch (step) {
            case 0: target = dialog->FindWindow(kGradeDarker); break;
            case 1: target = dialog->FindWindow(kGradeSaveFirst); break;
            case 2: target = dialog->FindWindow(wxID_OK); break;
            default: return;
        }
        ++step;
        ui_.MouseMove(target->ClientToScreen(wxPoint(target->GetClientSize().x / 2, target->GetClientSize().y / 2)));
        ui_.MouseClick();
    });
    timer.Start(400);
    PickFromList("view.back", 0);  // "グラデーション"
    ASSERT_TRUE(PumpUntil([&step] { return step >= 3; }, 400));
    timer.Stop();

    const DocumentHeader& h = theApp.Document().DocumentHeader;
    ASSERT_TRUE(PumpUntil([&h] { return h.PageColor == -1; }));
    // The page had no gradation: the editor started from the rainbow, made darker.
    EXPECT_EQ(h.PageBackgroundType, 16);
    EXPECT_EQ(h.PageBackgroundColors[0], 250);  // red 255 - 5
    EXPECT_TRUE(sink_.ShowedId(30057));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "MorviSoft" / "Tessaro" / "Grade" / "Grade00.ini"));

    DocumentData reopened;
    SaveAndReopen(reopened);
    EXPECT_EQ(reopened.DocumentHeader.PageColor, -1);
    EXPECT_EQ(reopened.DocumentHeader.PageBackgroundType, 16);
    EXPECT_EQ(reopened.DocumentHeader.PageBackgroundColors[0], 250);
}

// Any modal box of the toolkit (its English validation boxes among them) is noted and never
// shown; the program's own messages go to the recording sink instead.
class ToolkitBoxes : public wxModalDialogHook {
public:
    ToolkitBoxes() { Register(); }
    ~ToolkitBoxes() override { Unregister(); }
    std::vector<std::string> titles;

protected:
    int Enter(wxDialog* dialog) override {
        titles.push_back(dialog->GetTitle().utf8_string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(PropertyPaneWindowTest, ALineWidthTypedAndLeftByAClickOnTheCanvasIsKept) {
    DrawRectangle();
    ASSERT_TRUE(PumpUntil([this] { return pane_->Item("object.linewidth") != nullptr; }));
    const ObjectRecord& node = theApp.Document().ObjectArray[0];
    const int before = node.LineWidth;
    ASSERT_NE(before, 7);

    ClickValue("object.linewidth");
    ASSERT_NE(EditorText(), nullptr);
    EraseEditorText();
    ui_.Text("7");
    Pump(100);
    EXPECT_EQ(EditorText()->GetValue(), "7");
    // No Enter: the user clicks the empty page, which also takes the node's selection away.
    ClickAtScreen(OnCanvas(550, 330));
    ASSERT_TRUE(PumpUntil([&node] { return node.LineWidth == 7; })) << node.LineWidth;
    ASSERT_TRUE(PumpUntil([this] { return pane_->Model().Caption() == "プロパティ[ビュー]"; }));

    // The canvas draws the frame 7 pixels wide: across the left edge of the node (x = 100) at
    // mid height, count the pixels of the line colour.
    CanvasController& canvas = frame_->Core().Canvas();
    const ColorRef line = static_cast<ColorRef>(node.LineColor) & 0xFFFFFF;
    auto lineWidthDrawn = [&canvas, line] {
        int n = 0;
        for (int x = 80; x < 125; ++x) n += (canvas.ComposedFrame().GetPixel(x, 175) & 0xFFFFFF) == line;
        return n;
    };
    ASSERT_TRUE(PumpUntil([&] { return lineWidthDrawn() >= 6; })) << lineWidthDrawn();
    EXPECT_LE(lineWidthDrawn(), 8);

    DocumentData reopened;
    SaveAndReopen(reopened);
    ASSERT_EQ(reopened.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(reopened.ObjectArray[0].LineWidth, 7);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(PropertyPaneWindowTest, ALineWidthTypedAndSavedWithCtrlSWhileTheBoxIsOpenIsSaved) {
    DrawRectangle();
    ASSERT_TRUE(PumpUntil([this] { return pane_->Item("object.linewidth") != nullptr; }));
    ClickValue("object.linewidth");
    ASSERT_NE(EditorText(), nullptr);
    EraseEditorText();
    ui_.Text("9");
    Pump(100);
    // No Enter and no click elsewhere: the keys go on to Ctrl+S with the box still open.
    ui_.Char('S', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().ObjectArray[0].LineWidth == 9 && !theApp.Doc().IsModified(); }))
        << theApp.Document().ObjectArray[0].LineWidth;
    DocumentData reopened;
    ASSERT_TRUE(OpenDocumentFile(path_, reopened).ok);
    ASSERT_EQ(reopened.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(reopened.ObjectArray[0].LineWidth, 9);
    EXPECT_TRUE(sink_.empty());
}

TEST_F(PropertyPaneWindowTest, NumberRowsTakeNoLettersAndRefuseAnEmptyBoxInJapanese) {
    ToolkitBoxes boxes;
    DrawRectangle();
    ASSERT_TRUE(PumpUntil([this] { return pane_->Item("object.linewidth") != nullptr; }));
    const ObjectRecord& node = theApp.Document().ObjectArray[0];

    ClickValue("object.linewidth");
    ASSERT_NE(EditorText(), nullptr);
    EraseEditorText();
    ui_.Text("1e2x");
    Pump(100);
    EXPECT_EQ(EditorText()->GetValue(), "12");
    ui_.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&node] { return node.LineWidth == 12; })) << node.LineWidth;

    // An emptied box is no number: refused with the program's message, the value kept and shown.
    ClickValue("object.linewidth");
    ASSERT_NE(EditorText(), nullptr);
    EraseEditorText();
    const int steps = UndoSteps();
    ui_.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([this] { return sink_.ShowedId(30940); }));
    Pump(200);
    EXPECT_EQ(node.LineWidth, 12);
    EXPECT_EQ(UndoSteps(), steps);
    ASSERT_NE(EditorText(), nullptr);
    EXPECT_EQ(EditorText()->GetValue(), "12");

    // The font, text and link rows take no typing at all: their buttons change them.
    const std::string font = node.FontNameString();
    ClickValue("font.face");
    EXPECT_EQ(EditorText(), nullptr);
    ui_.Text("(12)");
    ui_.Char(WXK_RETURN);
    Pump(300);
    EXPECT_EQ(node.FontNameString(), font);
    ClickValue("object.text");
    EXPECT_EQ(EditorText(), nullptr);

    EXPECT_TRUE(boxes.titles.empty()) << boxes.titles.front();
}

TEST_F(PropertyPaneWindowTest, TheSpinArrowsStayWithinTheRowsRangeAndAGradationFillShowsItsKind) {
    DrawRectangle();
    ASSERT_TRUE(PumpUntil([this] { return pane_->Item("object.linewidth") != nullptr; }));
    const ObjectRecord& node = theApp.Document().ObjectArray[0];
    ClickValue("object.linewidth");
    if (node.LineWidth != 1) {
        EraseEditorText();
        ui_.Text("1");
        ui_.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&node] { return node.LineWidth == 1; }));
        ClickValue("object.linewidth");
    }
    wxWindow* arrows = pane_->Grid()->GetEditorControlSecondary();
    ASSERT_NE(arrows, nullptr);
    // The arrows stand at the left of their window, the upper over the lower.
    const int height = arrows->GetClientSize().y;
    const int steps = UndoSteps();
    // The lower arrow at the bottom of the range: nothing happens, not even an undo step.
    ClickAtScreen(arrows->ClientToScreen(wxPoint(6, height * 3 / 4)));
    Pump(200);
    EXPECT_EQ(node.LineWidth, 1);
    EXPECT_EQ(UndoSteps(), steps);
    arrows = pane_->Grid()->GetEditorControlSecondary();
    ASSERT_NE(arrows, nullptr);
    ClickAtScreen(arrows->ClientToScreen(wxPoint(6, height / 4)));
    ASSERT_TRUE(PumpUntil([&node] { return node.LineWidth == 2; }));
    EXPECT_EQ(UndoSteps(), steps + 1);

    // A node filled with a gradation (set by hand here) shows that kind, not an empty value.
    theApp.Document().ObjectArray[0].FillKind = 2;
    theApp.Changes.Notify(DocumentChange{kChangeObjects, 0, nullptr});
    ASSERT_TRUE(PumpUntil([this] {
        wxPGProperty* item = pane_->Item("object.fillkind");
        return item != nullptr && item->GetDisplayedString() == wxString::FromUTF8("グラデーション");
    }));
}

}  // namespace
}  // namespace tessaro::frame
