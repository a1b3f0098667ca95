// Text from other programs and text editing in the main window under a real X server: text on
// the desktop clipboard pasted with Ctrl+V becomes a text box; a double-click on it opens the
// in-place editor, where typing, Ctrl+A, Ctrl+X and Ctrl+V edit the text (not the objects), and a
// click elsewhere stores the text. What is typed in an open editor is in the file that Ctrl+S
// saves and in the question that ファイル → 終了 asks; one click on a cell of the selected table
// takes the keys; the editor goes along with its cell when the wheel scrolls, shows the node's
// fill and the canvas's size of text; and the clipboard keys copy a range of cells.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtk/gtk.h>

#include <wx/clipbrd.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Profile.h"
#include "platform/ShiftJis.h"
#include "platform/TempFolder.h"
#include "support/MainWindowFixture.h"
#include "support/RecordingMessageSink.h"
#include "support/ScriptedDialogs.h"
#include "support/WxTestApp.h"
#include "support/window/ScreenPixels.h"
#include "support/window/WheelNotch.h"
#include "view/EditorCore.h"
#include "view/TableEditing.h"
#include "view/ui/CMyEdit.h"
#include "view/ui/CZ90417View.h"

namespace tessaro::frame {
namespace {

using test::CountColour;
using test::GrabScreen;
using test::Pump;
using test::PumpUntil;

class TextEditingWindowTest : public test::MainWindowFixture {};

TEST_F(TextEditingWindowTest, PasteDesktopTextThenDoubleClickAndType) {
    MakeFolders("textedit");
    DocumentData data;
    data.ResetToNewDocument();
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    CMainFrame* frame = frame_;
    wxUIActionSimulator& ui = ui_;
    auto objects = [] { return theApp.Document().DocumentHeader.ObjectCount; };
    ASSERT_EQ(objects(), 0);

    // Another program's text: "あ" (UTF-8 on the desktop).
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("\xE3\x81\x82")));
    wxTheClipboard->Close();
    Pump(100);

    ui.MouseMove(frame->Canvas()->ClientToScreen(wxPoint(30, 30)));
    Pump(100);
    ui.MouseClick();
    frame->Canvas()->SetFocus();
    Pump(100);
    ui.Char('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return objects() == 1; }));
    const ObjectRecord& box = theApp.Document().ObjectArray[0];
    EXPECT_EQ(box.Text, "\x82\xA0");

    // The box's centre in client pixels.
    CanvasController& canvas = frame->Core().Canvas();
    const Point s = canvas.ScrollPosition();
    const double z = canvas.Zoom();
    const wxPoint centre(static_cast<int>(box.Centre.x * z) - s.x, static_cast<int>(box.Centre.y * z) - s.y);
    ui.MouseMove(frame->Canvas()->ClientToScreen(centre));
    Pump(100);
    ui.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return canvas.EditedObject == 0; }));
    Pump(200);
    ui.Char(WXK_END, wxMOD_CONTROL);
    ui.Text("xy");
    Pump(200);
    // The editor's own clipboard keys: cut everything, paste it back twice.
    ui.Char('A', wxMOD_CONTROL);
    ui.Char('X', wxMOD_CONTROL);
    Pump(100);
    ui.Char('V', wxMOD_CONTROL);
    ui.Char('V', wxMOD_CONTROL);
    Pump(200);
    EXPECT_EQ(objects(), 1) << "the keys reached the objects";
    // A click on empty canvas closes the editor and stores the text.
    ui.MouseMove(frame->Canvas()->ClientToScreen(wxPoint(5, 5)));
    Pump(100);
    ui.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return canvas.EditedObject == -1; }));
    EXPECT_EQ(theApp.Document().ObjectArray[0].Text, "\x82\xA0xy\x82\xA0xy");
    EXPECT_EQ(objects(), 1);
    EXPECT_TRUE(sink_.empty());
}

// ---- the open editor and the rest of the window ----------------------------------------------

// The height of the first line of text in the picture: the rows holding at least four dark
// pixels (a caret or a frame line holds fewer), from the first to the last before a row
// without. (The editor shows every line of a text the canvas has room for only in part.)
int InkHeight(const wxImage& image) {
    int first = -1, last = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        int dark = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 200) ++dark;
        if (dark < 4) {
            if (first >= 0) break;
            continue;
        }
        if (first < 0) first = y;
        last = y;
    }
    return first < 0 ? 0 : last - first + 1;
}

// The tab rectangles of the ribbon, which the ribbon keeps to itself.
struct RibbonTabs : wxRibbonBar {
    static wxRect Of(wxRibbonBar* bar, int page) { return (bar->*(&RibbonTabs::m_pages))[page].rect; }
};

// A rectangle node at (200, 200) with a 24-point text on a warm yellow, and a table of 10 x 10
// cells of 40 x 20 at (450, 100), selected as a band insertion leaves it; saved as plan.tqn.
class OpenEditorWindowTest : public test::MainWindowFixture {
protected:
    static constexpr ColorRef kFill = 0x0096E6FF;  // R 255, G 230, B 150
    void SetUp() override {
        MakeFolders("openeditor");
        DocumentData data;
        test::MakeRectangles(data, {{200, 200}});
        ObjectRecord& node = data.ObjectArray[0];
        node.FillKind = 1;  // the colour itself, not a random one
        node.FillColor = static_cast<std::int32_t>(kFill);
        node.FontSize = 24;
        node.TextColor = 0;
        node.AlignH = 1;
        node.AlignV = 1;
        node.Text = sjis::FromUtf8("国国国").value();
        ASSERT_NO_FATAL_FAILURE(Start(&data, "plan.tqn", 0));
        ASSERT_TRUE(Core().InsertTable(kInsertTablePlain, Rect{450, 100, 850, 300}));
        ASSERT_EQ(Table().Columns, 10);
        ASSERT_TRUE(theApp.Doc().OnSaveDocument(path_));
        Pump(400);
    }
    EditorCore& Core() { return frame_->Core(); }
    CZ90417View* View() { return dynamic_cast<CZ90417View*>(frame_->Canvas()); }
    TableRecord& Table() { return theApp.Document().TableArray[0]; }
    // The screen point of a page point.
    wxPoint Screen(Point page) {
        const double z = Core().Canvas().Zoom();
        const Point s = Core().Canvas().ScrollPosition();
        return OnCanvas(page.x * z - s.x, page.y * z - s.y);
    }
    Point CellCentre(int c, int r) { return {450 + 40 * c + 20, 100 + 20 * r + 10}; }
    void PointAt(Point page) {
        ui_.MouseMove(Screen(page));
        Pump(80);
    }
    DocumentData Saved() {
        DocumentData saved;
        EXPECT_TRUE(OpenDocumentFile(path_, saved).ok);
        return saved;
    }
};

TEST_F(OpenEditorWindowTest, CtrlSWithAnEditorOpenSavesWhatWasTyped) {
    CanvasController& canvas = Core().Canvas();
    PointAt({200, 200});
    ui_.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return canvas.EditedObject == 0; }));
    Pump(150);
    ui_.Char(WXK_END, wxMOD_CONTROL);
    ui_.Text("abc");
    Pump(150);
    ui_.Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return canvas.EditedObject == -1 && !theApp.Doc().IsModified(); }));
    EXPECT_EQ(Saved().ObjectArray[0].Text, sjis::FromUtf8("国国国abc").value());

    // A cell the same way.
    PointAt(CellCentre(2, 1));
    ui_.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return canvas.EditedObject == kFocusedTableBase; }));
    Pump(150);
    ui_.Text("xy");
    Pump(150);
    ui_.Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return canvas.EditedObject == -1 && !theApp.Doc().IsModified(); }));
    EXPECT_EQ(Saved().TableArray[0].Cell(2, 1).TextString(), "xy");
    EXPECT_TRUE(sink_.empty());
}

TEST_F(OpenEditorWindowTest, OneClickOnACellTakesTheKeysAndExitAsksToSaveThem) {
    ASSERT_EQ(theApp.Document().DocumentHeader.FocusedObject, kFocusedTableBase);
    PointAt(CellCentre(1, 1));
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return View()->InPlaceEditControl() != nullptr; }));
    Pump(150);
    ui_.Text("ok");
    ASSERT_TRUE(PumpUntil([&] { return View()->InPlaceEditControl()->EditorText() == "ok"; }));

    // ファイル, then 終了, with the pointer; the question comes with the text already stored.
    CMyRibbonBar* ribbon = frame_->Ribbon();
    const wxRect tab = RibbonTabs::Of(ribbon, 0);
    ui_.MouseMove(ribbon->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
    Pump(80);
    ui_.MouseClick();
    wxRibbonButtonBar* bar = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (bar = test::FindButtonBar(ribbon->GetPage(0), kCmdAppExit)) && bar->IsShownOnScreen(); }));
    Pump(150);
    const wxRect exit = bar->GetItemRect(kCmdAppExit);
    test::AnswerWithReturn answer(ui_);
    ui_.MouseMove(bar->ClientToScreen(wxPoint(exit.x + exit.width / 2, exit.y + exit.height / 2)));
    Pump(80);
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }, 400));
    frame_ = nullptr;
    EXPECT_NE(answer.message.find("変更を保存"), std::string::npos) << answer.message;
    EXPECT_EQ(Saved().TableArray[0].Cell(1, 1).TextString(), "ok");
}

TEST_F(OpenEditorWindowTest, TheWheelCarriesTheCellEditorWithItsCell) {
    constexpr ColorRef kRed = 0x000000FF;
    Table().Cell(3, 2).TextColor = static_cast<std::int32_t>(kRed);
    PointAt(CellCentre(3, 2));
    // Pressed and let go a moment later, as a hand does: the editor is there before the release.
    ui_.MouseDown();
    Pump(100);
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return View()->InPlaceEditControl() != nullptr; }));
    Pump(150);
    ui_.Text("MMMM");
    Pump(200);
    const wxRect before = View()->InPlaceEditControl()->GetScreenRect();
    ASSERT_GT(CountColour(GrabScreen(before), kRed, 40), 20);

    // Three notches towards the user, with the pointer on the canvas beside the table.
    PointAt({320, 300});
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(test::WheelNotch(true));
        Pump(100);
    }
    ASSERT_TRUE(PumpUntil([&] { return Core().Canvas().ScrollPosition().y > 20; }));
    Pump(300);
    // The red letters are inside the cell where it now is, and gone from where it was.
    const TableWork& w = Core().Canvas().Renderer().TableWorks()[0];
    const Point s = Core().Canvas().ScrollPosition();
    const wxPoint cell = frame_->Canvas()->ClientToScreen(wxPoint(w.ColumnX[3] - s.x, w.RowY[2] - s.y));
    const wxRect now(cell, wxSize(w.ColumnX[4] - w.ColumnX[3], w.RowY[3] - w.RowY[2]));
    EXPECT_TRUE(now.Contains(View()->InPlaceEditControl()->GetScreenRect().GetTopLeft()));
    EXPECT_GT(CountColour(GrabScreen(now), kRed, 40), 20);
    EXPECT_EQ(CountColour(GrabScreen(before), kRed, 40), 0);

    PointAt({320, 300});
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return Core().Canvas().EditedObject == -1; }));
    EXPECT_EQ(Table().Cell(3, 2).TextString(), "MMMM");
}

TEST_F(OpenEditorWindowTest, TheEditorShowsTheNodesFillAndTheCanvassSizeOfText) {
    // The node's text as the canvas draws it, inside its outline.
    const wxPoint topLeft = Screen({150, 160}), bottomRight = Screen({250, 240});
    const wxRect inside(topLeft + wxPoint(4, 4), bottomRight - wxPoint(4, 4));
    const int drawn = InkHeight(GrabScreen(inside));
    ASSERT_GT(drawn, 15);

    // Right of the first line: the caret goes there, and the editor keeps that line in view
    // (its lines, in the font's own spacing, are taller than the canvas's slots).
    PointAt({245, 175});
    ui_.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return View()->InPlaceEditControl() != nullptr; }));
    Pump(400);
    wxRect editor = View()->InPlaceEditControl()->GetScreenRect();
    editor.Deflate(4);
    const wxImage shown = GrabScreen(editor);
    EXPECT_NEAR(InkHeight(shown), drawn, 2);
    // The fill behind the text, not the toolkit's colours.
    EXPECT_GT(CountColour(shown, kFill, 3), shown.GetWidth() * shown.GetHeight() / 2);
}

TEST_F(OpenEditorWindowTest, ClipboardKeysCopyAndPasteARangeOfCells) {
    Table().Cell(1, 1).SetText("a");
    Table().Cell(2, 1).SetText("b");
    Table().Cell(1, 2).SetText("c");
    Table().Cell(2, 2).SetText("d");
    // Another program's text on the desktop clipboard: never pasted as a box here.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("desktop"));
    wxTheClipboard->Close();
    PointAt({320, 300});  // the empty page: nothing selected
    ui_.MouseClick();
    Pump(150);
    PointAt(CellCentre(1, 1));
    ui_.MouseDown();
    Pump(60);
    PointAt(CellCentre(2, 1));
    PointAt(CellCentre(2, 2));
    ui_.MouseUp();
    Pump(150);
    ASSERT_EQ(TableEngine(Core()).RangeLastRow, 2);
    ui_.Char('c', wxMOD_CONTROL);
    Pump(150);
    PointAt(CellCentre(4, 4));
    ui_.MouseClick();
    Pump(150);
    ui_.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Table().Cell(5, 5).TextString() == "d"; }));
    EXPECT_EQ(Table().Cell(4, 4).TextString(), "a");
    EXPECT_EQ(Table().Cell(5, 4).TextString(), "b");
    EXPECT_EQ(Table().Cell(4, 5).TextString(), "c");
    EXPECT_EQ(theApp.Document().DocumentHeader.ObjectCount, 1);
}

}  // namespace
}  // namespace tessaro::frame
