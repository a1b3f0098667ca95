// The in-place editor of an object's text in the main window under a real X server, driven as a
// user drives it: the property pane's text dialog opened over an open editor gets the typed
// text and keeps its own change; zooming with the wheel on the zoom ring leaves the text
// rectangle as the editor opened on it, and a drag of the editor's frame is stored as one undo
// step; the editor shows the text where and on the colour the canvas draws it; and a node a few
// pixels wide gets an editor wide enough for its scroll bar, without the toolkit's complaints.
// Each ends with the file Ctrl+S saved, read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "diagram/FaceFill.h"
#include "editors/ui/CTextDlg.h"
#include "frame/ui/MainFrame.h"
#include "properties/ui/CPropertiesWnd.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/WxTestApp.h"
#include "support/window/ScreenPixels.h"
#include "support/window/ToolkitLog.h"
#include "support/window/WheelNotch.h"
#include "view/EditorCore.h"
#include "view/ui/CMyEdit.h"
#include "view/ui/CZ90417View.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::GrabScreen;
using test::PumpUntil;

bool Dark(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300;
}

// The top-left corner of the text in the picture: the first row and the first column holding
// at least three dark pixels (the caret, one pixel wide, never reaches three in a row; a
// column of it is skipped by starting right of the text).
wxPoint InkTopLeft(const wxImage& image) {
    wxPoint at(-1, -1);
    for (int y = 0; y < image.GetHeight() && at.y < 0; ++y) {
        int dark = 0;
        for (int x = 0; x < image.GetWidth(); ++x) dark += Dark(image, x, y);
        if (dark >= 3) at.y = y;
    }
    for (int x = 0; x < image.GetWidth() && at.x < 0; ++x) {
        int dark = 0;
        for (int y = 0; y < image.GetHeight(); ++y) dark += Dark(image, x, y);
        if (dark >= 3) at.x = x;
    }
    return at;
}

::testing::AssertionResult SameColour(const wxImage& image, int x, int y, ColorRef c, int tolerance) {
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    if (std::abs(r - ColorRefRed(c)) <= tolerance && std::abs(g - ColorRefGreen(c)) <= tolerance &&
        std::abs(b - ColorRefBlue(c)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r << ", " << g << ", " << b << ") is not (" << ColorRefRed(c) << ", "
                                         << ColorRefGreen(c) << ", " << ColorRefBlue(c) << ")";
}

// Nodes on page 1: "Alpha" (100 x 80 at (200, 150), the default bright random fill, a 20-point
// text in the middle); one whose text is set apart in the rectangle (350, 250)-(548, 324);
// "N", 4 pixels wide at (620, 150); and "F", 4 pixels high at (620, 320).
class InPlaceEditorsWindowTest : public test::MainWindowFixture {
protected:
    static constexpr Rect kTextRect{350, 250, 548, 324};

    void SetUp() override {
        test::KeepLogMessages(G_LOG_LEVEL_CRITICAL);
        MakeFolders("inplace");
        DocumentData data;
        test::MakeRectangles(data, {{200, 150}, {420, 150}, {620, 150}, {620, 320}});
        ObjectRecord& alpha = data.ObjectArray[0];
        alpha.FillKind = kFillBrightRandom;
        alpha.FontSize = 20;
        alpha.AlignH = alpha.AlignV = 1;
        alpha.TextColor = 0;
        alpha.Text = "Alpha";
        ObjectRecord& apart = data.ObjectArray[1];
        apart.Text = "Sep";
        apart.TextSeparated = 1;
        apart.TextRect = kTextRect;
        apart.TextRectFillColor = 0xFFFFFF;
        ObjectRecord& narrow = data.ObjectArray[2];
        narrow.HalfSize = {2, 60};
        narrow.Text = "N";
        ObjectRecord& flat = data.ObjectArray[3];
        flat.HalfSize = {60, 2};
        flat.Text = "F";
        data.DocumentHeader.ZoomFactor = 1.0f;
        ASSERT_NO_FATAL_FAILURE(Start(&data, "plan.tqn", 400));
        test::LoggedMessages().clear();
    }
    EditorCore& Core() { return frame_->Core(); }
    CanvasController& Canvas() { return Core().Canvas(); }
    CZ90417View* View() { return dynamic_cast<CZ90417View*>(frame_->Canvas()); }
    const ObjectRecord& Object(int i) { return theApp.Document().ObjectArray[static_cast<std::size_t>(i)]; }
    // The screen point of a page point.
    wxPoint Screen(Point page) {
        const double z = Canvas().Zoom();
        const Point s = Canvas().ScrollPosition();
        return OnCanvas(page.x * z - s.x, page.y * z - s.y);
    }
    // The screen point of a point of the zoomed page.
    wxPoint ScreenOfZoomed(Point z) {
        const Point s = Canvas().ScrollPosition();
        return OnCanvas(z.x - s.x, z.y - s.y);
    }
    void PointAt(Point page) {
        ui_.MouseMove(Screen(page));
        Pump(80);
    }
    // A double-click on the page point opens the editor on object `index`.
    void OpenEditorAt(Point page, int index) {
        PointAt(page);
        ui_.MouseDblClick();
        ASSERT_TRUE(PumpUntil([&] { return Canvas().EditedObject == index && View()->InPlaceEditControl() != nullptr; }));
        Pump(300);
    }
    // A click on the empty page closes the editor.
    void ClickTheCanvas() {
        PointAt({150, 420});
        ui_.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return Canvas().EditedObject == -1; }));
        Pump(100);
    }
    DocumentData SaveWithCtrlS() {
        frame_->Canvas()->SetFocus();
        Pump(100);
        ui_.Char('s', wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([] { return !theApp.Doc().IsModified(); }));
        DocumentData saved;
        EXPECT_TRUE(OpenDocumentFile(path_, saved).ok);
        return saved;
    }
    std::string EditorText() { return View()->InPlaceEditControl() ? View()->InPlaceEditControl()->EditorText() : ""; }
};

TEST_F(InPlaceEditorsWindowTest, TheTextDialogOfThePaneStartsWithTheTypedTextAndKeepsItsChange) {
    OpenEditorAt({200, 150}, 0);
    ui_.Char(WXK_END, wxMOD_CONTROL);
    ui_.Text(" dlg");
    ASSERT_TRUE(PumpUntil([&] { return EditorText() == "Alpha dlg"; }));

    // The property pane's テキスト row, its button: the editor is still open.
    auto* pane = dynamic_cast<CPropertiesWnd*>(frame_->PropertiesPane());
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return pane->Item("object.text") != nullptr; }));
    wxPropertyGrid* grid = pane->Grid();
    wxPGProperty* item = pane->Item("object.text");
    grid->EnsureVisible(item);
    Pump(150);
    const wxRect row = grid->GetPropertyRect(item, item);
    ClickAtScreen(grid->GetPanel()->ClientToScreen(
        grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 20, row.y + row.height / 2))));
    ASSERT_TRUE(PumpUntil([&] { return grid->GetEditorControlSecondary() != nullptr; }));
    ASSERT_EQ(Canvas().EditedObject, 0);

    test::ScriptedDialogs dialogs;
    wxString shown;
    dialogs.Then([&](wxDialog* d) {
        auto* dlg = dynamic_cast<editors::CTextDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        shown = dlg->Edit()->GetValue();
        ClickOn(dlg->Edit());
        ui_.Char(WXK_END, wxMOD_CONTROL);
        ui_.Text(" more");
        ASSERT_TRUE(PumpUntil([dlg] { return dlg->Edit()->GetValue().EndsWith("more"); }));
        ClickOn(dlg->FindWindow(wxID_OK));  // 保存終了
    });
    ClickOn(grid->GetEditorControlSecondary());
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Opened() == 1 && dialogs.Done() && Object(0).Text == "Alpha dlg more"; }));
    // The dialog started from what the editor held, which was stored before it opened.
    EXPECT_EQ(shown, "Alpha dlg");
    EXPECT_EQ(Canvas().EditedObject, -1);

    // Nothing is left to store over the dialog's text.
    PointAt({150, 420});
    ui_.MouseClick();
    Pump(200);
    EXPECT_EQ(Object(0).Text, "Alpha dlg more");
    EXPECT_EQ(SaveWithCtrlS().ObjectArray[0].Text, "Alpha dlg more");
    EXPECT_TRUE(sink_.empty());
}

TEST_F(InPlaceEditorsWindowTest, ZoomingOnTheRingStoresNoRectangleAndAFrameDragIsOneUndoStep) {
    const Point middle{(kTextRect.left + kTextRect.right) / 2, (kTextRect.top + kTextRect.bottom) / 2};
    OpenEditorAt(middle, 1);
    // Five notches out and five back in, on the zoom console's ring.
    const Point console = Core().Header().ZoomConsolePos;
    ui_.MouseMove(frame_->Canvas()->ClientToScreen(wxPoint(console.x + 69, console.y)));
    ASSERT_TRUE(PumpUntil([&] { return Canvas().RingHighlighted(); }));
    const double before = Canvas().Zoom();
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(test::WheelNotch(false));
        Pump(120);
    }
    ASSERT_TRUE(PumpUntil([&] { return Canvas().Zoom() < before - 0.45; }));
    Pump(200);
    // The editor lies over the text rectangle at that zoom.
    const wxRect shrunk = View()->InPlaceEditControl()->GetScreenRect();
    EXPECT_NEAR(shrunk.x, Screen({kTextRect.left, kTextRect.top}).x, 1);
    EXPECT_NEAR(shrunk.y, Screen({kTextRect.left, kTextRect.top}).y, 1);
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(test::WheelNotch(true));
        Pump(120);
    }
    ASSERT_TRUE(PumpUntil([&] { return std::abs(Canvas().Zoom() - before) < 0.01; }));
    Pump(200);
    const wxRect back = View()->InPlaceEditControl()->GetScreenRect();
    EXPECT_EQ(back.GetTopLeft(), Screen({kTextRect.left, kTextRect.top}));
    EXPECT_EQ(back.width, kTextRect.right - kTextRect.left);
    ClickTheCanvas();
    // Only the growth of the editor's bottom by 5, as without zooming, and an undo step for it.
    const Rect grown{kTextRect.left, kTextRect.top, kTextRect.right, kTextRect.bottom + 5};
    EXPECT_EQ(Object(1).TextRect, grown);
    EXPECT_TRUE(Core().CanUndo());
    EXPECT_EQ(SaveWithCtrlS().ObjectArray[1].TextRect, grown);

    // The bottom-right handle of the editor's frame dragged 40 right and 30 down.
    OpenEditorAt(middle, 1);
    const Rect editor = Canvas().InPlaceEditRect;
    const wxPoint handle = ScreenOfZoomed({editor.right + 2, editor.bottom + 2});
    const std::size_t steps = Core().Undo().UndoCount();
    ui_.MouseMove(handle);
    Pump(100);
    ui_.MouseDown();
    Pump(60);
    for (int k = 1; k <= 4; ++k) {
        ui_.MouseMove(handle + wxPoint(10 * k, 8 * k - (k == 4 ? 2 : 0)));
        Pump(50);
    }
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return Canvas().InPlaceEditRect.right == editor.right + 42; }));
    Pump(150);
    ClickTheCanvas();
    // At 100 %: the dragged corner in page units, the other sides where they were.
    ASSERT_EQ(Canvas().Zoom(), 1.0);
    const Rect dragged{editor.left, editor.top, editor.right + 42, editor.bottom + 32};
    EXPECT_EQ(Object(1).TextRect, dragged);
    EXPECT_EQ(Core().Undo().UndoCount(), steps + 1);
    EXPECT_EQ(SaveWithCtrlS().ObjectArray[1].TextRect, dragged);
    // One Ctrl+Z takes the drag back.
    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Object(1).TextRect == grown; }));
    EXPECT_TRUE(sink_.empty());
}

TEST_F(InPlaceEditorsWindowTest, TheEditorShowsTheTextWhereAndOnTheColourTheCanvasDrawsIt) {
    // Inside the node's outline: its face and its text as the canvas draws them.
    const wxRect inside(Screen({150, 110}) + wxPoint(4, 4), Screen({250, 190}) - wxPoint(4, 4));
    const wxImage drawn = GrabScreen(inside);
    const wxPoint text = InkTopLeft(drawn);
    ASSERT_GE(text.x, 0);
    const wxPoint face(6, inside.height - 6);  // bottom left, away from the text
    const ColorRef random = NodeRandomColor(Object(0).ObjectId, true);
    ASSERT_TRUE(SameColour(drawn, face.x, face.y, random, 3));

    // Opened right of the text: the caret is not where the text starts.
    OpenEditorAt({243, 150}, 0);
    const wxImage shown = GrabScreen(inside);
    const wxPoint typed = InkTopLeft(shown);
    EXPECT_NEAR(typed.x, text.x, 3);
    EXPECT_NEAR(typed.y, text.y, 3);
    EXPECT_TRUE(SameColour(shown, face.x, face.y, random, 3));
    EXPECT_TRUE(SameColour(shown, inside.width - 6, 6, random, 3));

    ui_.Char(WXK_END, wxMOD_CONTROL);
    ui_.Text("!");
    ASSERT_TRUE(PumpUntil([&] { return EditorText() == "Alpha!"; }));
    ClickTheCanvas();
    EXPECT_EQ(SaveWithCtrlS().ObjectArray[0].Text, "Alpha!");
    EXPECT_TRUE(sink_.empty());
}

TEST_F(InPlaceEditorsWindowTest, ANarrowOrFlatNodeGetsAnEditorTheToolkitCanLayOut) {
    OpenEditorAt({620, 150}, 2);
    CMyEdit* editor = View()->InPlaceEditControl();
    const int width = editor->GetSize().x;
    EXPECT_GE(width, editor->MinimumWidth());
    EXPECT_GE(width, 30);
    // Over the node, both sides alike.
    const wxRect r = editor->GetScreenRect();
    EXPECT_NEAR(r.x + r.width / 2, Screen({620, 150}).x, 2);
    ui_.Char(WXK_END, wxMOD_CONTROL);
    ui_.Text("x");
    ASSERT_TRUE(PumpUntil([&] { return EditorText() == "Nx"; }));
    ClickTheCanvas();
    // As low as one line of its text: no room for a vertical scroll bar, and none shown.
    OpenEditorAt({620, 320}, 3);
    ui_.Char(WXK_END, wxMOD_CONTROL);
    ui_.Text("y");
    ASSERT_TRUE(PumpUntil([&] { return EditorText() == "Fy"; }));
    ClickTheCanvas();
    EXPECT_EQ(test::LoggedTexts(), std::vector<std::string>{});
    const DocumentData saved = SaveWithCtrlS();
    EXPECT_EQ(saved.ObjectArray[2].Text, "Nx");
    EXPECT_EQ(saved.ObjectArray[3].Text, "Fy");
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
