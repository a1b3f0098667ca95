// Values the canvas shows and the document keeps, in the main window under a real X server,
// driven with the pointer, the keys and the wheel, and checked on the screen and in the saved
// file read back: the "..." of a cell too low for its text stays in its own row, a PNG's see-through part shows in its colour once the
// transparent colour is cleared, Ctrl+M leaves the whole text inside its box, and a wheel notch
// scrolls by its own step alone.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/ribbon/panel.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "platform/ImageCodec.h"
#include "support/MainWindowFixture.h"
#include "support/PopupMenuDriver.h"
#include "support/WxTestApp.h"
#include "support/window/ScreenPixels.h"
#include "support/window/WheelNotch.h"
#include "view/EditorCore.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::CountColour;
using test::GrabScreen;
using test::PumpUntil;

// Dark pixels: text on a light ground.
int CountDark(const wxImage& image) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 360) ++n;
    return n;
}

// The runs of rows holding dark pixels (the lines of a text), each with the width its ink
// spans.
std::vector<int> InkLineWidths(const wxImage& image) {
    std::vector<int> widths;
    bool inLine = false;
    for (int y = 0; y < image.GetHeight(); ++y) {
        int left = image.GetWidth(), right = -1;
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 360) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) widths.push_back(0);
        inLine = true;
        widths.back() = std::max(widths.back(), right - left + 1);
    }
    return widths;
}

wxRibbonPanel* FindPanel(wxWindow* root, const std::string& label) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* panel = dynamic_cast<wxRibbonPanel*>(child); panel && panel->GetLabel().utf8_string() == label) return panel;
        if (wxRibbonPanel* found = FindPanel(child, label)) return found;
    }
    return nullptr;
}

class CanvasValuesWindowTest : public test::MainWindowFixture {
protected:
    EditorCore& Core() { return frame_->Core(); }
    DocumentHeader& Header() { return theApp.Document().DocumentHeader; }
    wxRect OnCanvasRect(int left, int top, int right, int bottom) const {
        return wxRect(OnCanvas(left, top), wxSize(right - left, bottom - top));
    }
    void MoveTo(int x, int y) {
        ui_.MouseMove(OnCanvas(x, y));
        Pump(60);
    }
    // Clicks a button of the 基本 page, in its panel or, when the panel is folded, in the
    // panel's pop-up.
    void ClickBasicButton(const std::string& panelLabel, int id) {
        CMyRibbonBar* ribbon = frame_->Ribbon();
        ribbon->SetActivePage(static_cast<size_t>(3));
        Pump(200);
        wxWindow* root = ribbon;
        wxRibbonPanel* panel = FindPanel(ribbon, panelLabel);
        ASSERT_NE(panel, nullptr) << panelLabel;
        if (panel->IsMinimised()) {
            ClickOn(panel);
            ASSERT_TRUE(PumpUntil([&] { return panel->GetExpandedPanel() != nullptr; }));
            Pump(300);
            root = panel->GetExpandedPanel()->GetParent();
        }
        wxRibbonButtonBar* bar = test::FindButtonBar(root, id);
        ASSERT_NE(bar, nullptr) << id;
        const wxRect r = bar->GetItemRect(id);
        ClickAtScreen(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
    }
    // Ctrl+S on the canvas, and the file as the document reader reads it back.
    DocumentData SaveWithCtrlS() {
        const auto before = std::filesystem::last_write_time(path_);
        ui_.Char('s', wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&] { return std::filesystem::last_write_time(path_) != before && !theApp.Doc().IsModified(); }));
        Pump(100);
        DocumentData saved;
        EXPECT_TRUE(OpenDocumentFile(path_, saved).ok);
        return saved;
    }
};

// ---- a table too low for its text -------------------------------------------------------------

TEST_F(CanvasValuesWindowTest, ACellTooLowForItsTextShowsItsEllipsisInItsOwnRow) {
    MakeFolders("values-table");
    DocumentData data;
    data.ResetToNewDocument();
    ASSERT_NO_FATAL_FAILURE(Start(&data));

    // シンプル表, then a band of 200 x 100: 5 x 5 cells of 40 x 20.
    ASSERT_NO_FATAL_FAILURE(ClickBasicButton("表", 1676));
    ASSERT_TRUE(PumpUntil([] { return theApp.InsertKind == 66; }));
    MoveTo(200, 200);
    ui_.MouseDown();
    Pump(50);
    for (int k = 1; k <= 4; ++k) MoveTo(200 + 50 * k, 200 + 25 * k);
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return Header().TableCount == 1; }));
    const TableRecord& table = theApp.Document().TableArray[0];
    ASSERT_EQ(table.Rows, 5);
    ASSERT_EQ(table.Columns, 5);

    // A double click on cell (1, 1), the text typed, a click beside the table stores it.
    MoveTo(260, 230);
    ui_.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return Core().Canvas().EditedObject == kFocusedTableBase; }));
    Pump(150);
    ui_.Text("abc");
    Pump(150);
    MoveTo(800, 100);
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return Core().Canvas().EditedObject == -1; }));
    Pump(300);

    // Inside the cell's rules: its "..."; inside the rules of the row below (clear of the
    // selected table's frame and handles): nothing.
    EXPECT_TRUE(PumpUntil([&] { return CountDark(GrabScreen(OnCanvasRect(242, 221, 279, 240))) > 2; }));
    for (int c = 0; c < 5; ++c) {
        const int x = 200 + 40 * c;
        EXPECT_EQ(CountDark(GrabScreen(OnCanvasRect(x + 6, 241, x + 35, 260))), 0) << c;
    }
    const DocumentData saved = SaveWithCtrlS();
    ASSERT_EQ(saved.DocumentHeader.TableCount, 1);
    EXPECT_EQ(saved.TableArray[0].Cell(1, 1).TextString(), "abc");
    EXPECT_TRUE(sink_.empty());
}

// ---- a PNG with transparency --------------------------------------------------------------------

TEST_F(CanvasValuesWindowTest, ClearingThePngsTransparentColourShowsItsSeeThroughPart) {
    MakeFolders("values-png");
    constexpr ColorRef kGreenPage = 0x00C000;
    DocumentData data;
    data.ResetToNewDocument();
    data.DocumentHeader.PageColor = static_cast<std::int32_t>(kGreenPage);
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    // 80 x 60: the left half fully transparent, the right half opaque blue; no background
    // chunk, so its transparent colour is white.
    Raster png;
    ASSERT_TRUE(MakeRaster(png, 80, 60, 0xFF0000E0u));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x) png.At(x, y) = 0x00000000u;
    const std::string file = (dir_ / "half.png").string();
    ASSERT_EQ(EncodeImageFile(png, ImageFormat::Png, file), CodecStatus::Ok);
    Core().ChooseImageFile = [file] { return file; };  // what the file dialog hands back

    ASSERT_NO_FATAL_FAILURE(ClickBasicButton("基本", 1611));  // イメージ
    ASSERT_TRUE(PumpUntil([] { return theApp.InsertKind == 1; }));
    MoveTo(300, 200);
    ui_.MouseDown();
    Pump(50);
    for (int k = 1; k <= 4; ++k) MoveTo(300 + 20 * k, 200 + 15 * k);
    ui_.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return Header().ObjectCount == 1; }));
    Pump(300);
    const ObjectRecord& node = theApp.Document().ObjectArray[0];
    ASSERT_EQ(node.PictureTransparentColor, 0xFFFFFF);
    ASSERT_EQ(node.HalfSize, (Point{40, 30}));
    // The picture's left and right halves, clear of the handles of the selected node.
    const Point c = node.Centre;
    const wxRect seeThrough = OnCanvasRect(c.x - 32, c.y - 22, c.x - 8, c.y + 22);
    const wxRect blue = OnCanvasRect(c.x + 8, c.y - 22, c.x + 32, c.y + 22);
    EXPECT_TRUE(PumpUntil([&] { return CountColour(GrabScreen(seeThrough), kGreenPage, 24) > 400; }));
    EXPECT_GT(CountColour(GrabScreen(blue), 0xE00000, 24), 400);

    // 透過色の解除 from the picture's menu.
    {
        test::PopupMenuDriver driver(ui_, {"透過色の解除"});
        MoveTo(c.x + 20, c.y);
        ui_.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return driver.Done(); }));
        PumpUntil([&] { return !driver.AnyOpen(); }, 20);
    }
    ASSERT_TRUE(PumpUntil([&] { return node.PictureTransparentColor == -1; }));
    EXPECT_TRUE(PumpUntil([&] { return CountColour(GrabScreen(seeThrough), 0xFFFFFF, 4) > 400; }));
    EXPECT_EQ(CountColour(GrabScreen(seeThrough), kGreenPage, 24), 0);
    EXPECT_GT(CountColour(GrabScreen(blue), 0xE00000, 24), 400);

    const DocumentData saved = SaveWithCtrlS();
    ASSERT_EQ(saved.DocumentHeader.ObjectCount, 1);
    EXPECT_EQ(saved.ObjectArray[0].PictureTransparentColor, -1);
    // The picture read back shows its former see-through half in white, opaque.
    ASSERT_NE(saved.ObjectArray[0].Picture, nullptr);
    const auto pixels = saved.ObjectArray[0].Picture->Pixels();
    ASSERT_NE(pixels, nullptr);
    const auto* p = reinterpret_cast<const std::uint32_t*>(pixels->pixels.data() + 30 * pixels->stride);
    EXPECT_EQ(p[10], 0xFFFFFFFFu);
    EXPECT_EQ(p[60], 0xFF0000E0u);
    EXPECT_TRUE(sink_.empty());
}

// ---- fit to text --------------------------------------------------------------------------------

TEST_F(CanvasValuesWindowTest, CtrlMAtFullSizeLeavesBothLinesOfTheTextInTheBox) {
    MakeFolders("values-fit");
    DocumentData data;
    test::MakeRectangles(data, {{400, 300}});
    data.ObjectArray[0].HalfSize = {80, 40};
    data.ObjectArray[0].TextMargins = {5, 5, 5, 5};
    data.ObjectArray[0].FontSize = 14;
    data.ObjectArray[0].TextColor = 0;
    data.ObjectArray[0].FillColor = 0xFFFFFF;
    data.ObjectArray[0].FillKind = 1;  // solid white
    data.ObjectArray[0].WordWrap = 1;
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    ObjectRecord& node = theApp.Document().ObjectArray[0];
    // A text whose width and margins add up to an odd number of units: the case that lost a
    // unit to the halving.
    const char* texts[] = {"Fit to text\r\nsecond", "Fit to texts\r\nsecond", "Fit to text.\r\nsecond",
                           "Fit to text!\r\nsecond", "Fit  to text\r\nsecond", "Fit to tex\r\nsecond"};
    bool odd = false;
    for (const char* text : texts) {
        node.Text = text;
        Core().Canvas().Work()[0].ResetTextLayout();
        Core().Canvas().Redraw();
        Pump(100);
        const Rect e = Core().Canvas().Work()[0].TextExtent[kTargetCanvas];
        if ((e.right - e.left + 10) % 2 == 1) {
            odd = true;
            break;
        }
    }
    ASSERT_TRUE(odd) << "no text of an odd width";
    // Inside the box, clear of its frame.
    auto inside = [&] {
        return OnCanvasRect(node.Centre.x - node.HalfSize.x + 4, node.Centre.y - node.HalfSize.y + 4,
                            node.Centre.x + node.HalfSize.x - 4, node.Centre.y + node.HalfSize.y - 4);
    };
    std::vector<int> before;
    ASSERT_TRUE(PumpUntil([&] { return (before = InkLineWidths(GrabScreen(inside()))).size() == 2; }));

    MoveTo(400, 300);
    ui_.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return Header().FocusedObject == 0; }));
    ui_.Char('m', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return node.HalfSize.x < 80; }));
    MoveTo(800, 100);
    ui_.MouseClick();  // the handles go with the selection
    ASSERT_TRUE(PumpUntil([&] { return Header().FocusedObject == -1; }));
    // Both lines drawn, each as wide as before: nothing wrapped, nothing lost.
    std::vector<int> after;
    EXPECT_TRUE(PumpUntil([&] {
        after = InkLineWidths(GrabScreen(inside()));
        return after.size() == 2 && std::abs(after[0] - before[0]) <= 1 && std::abs(after[1] - before[1]) <= 1;
    }));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[0], before[0], 1);
    EXPECT_NEAR(after[1], before[1], 1);

    const DocumentData saved = SaveWithCtrlS();
    const Rect e = Core().Canvas().Work()[0].TextExtent[kTargetCanvas];
    EXPECT_EQ(saved.ObjectArray[0].HalfSize, node.HalfSize);
    EXPECT_GE(2 * saved.ObjectArray[0].HalfSize.x, e.right - e.left + 10);
    EXPECT_LE(2 * saved.ObjectArray[0].HalfSize.x, e.right - e.left + 11);
    EXPECT_GE(2 * saved.ObjectArray[0].HalfSize.y, e.bottom - e.top + 10);
    EXPECT_EQ(saved.ObjectArray[0].Centre, (Point{400, 300}));
    EXPECT_TRUE(sink_.empty());
}

// ---- the wheel ----------------------------------------------------------------------------------

TEST_F(CanvasValuesWindowTest, AWheelNotchScrollsByItsStepAloneAndCtrlShiftTheOtherWay) {
    MakeFolders("values-wheel");
    DocumentData data;
    data.ResetToNewDocument();
    data.DocumentHeader.PageWidth = 3000;
    data.DocumentHeader.PageHeight = 3000;
    data.DocumentHeader.SavedScrollPos = {500, 500};
    ASSERT_NO_FATAL_FAILURE(Start(&data));
    CanvasController& canvas = Core().Canvas();
    ASSERT_EQ(canvas.ScrollPosition(), (Point{500, 500}));
    MoveTo(400, 300);
    wxWindow* view = frame_->Canvas();
    auto notch = [&](bool towardsUser, Point expected) {
        ASSERT_TRUE(test::WheelNotch(towardsUser));
        EXPECT_TRUE(PumpUntil([&] { return canvas.ScrollPosition() == expected; })) << canvas.ScrollPosition().x << ","
                                                                                    << canvas.ScrollPosition().y;
        Pump(150);  // and nothing more follows
        EXPECT_EQ(canvas.ScrollPosition(), expected);
        EXPECT_EQ(view->GetScrollPos(wxHORIZONTAL), expected.x);
        EXPECT_EQ(view->GetScrollPos(wxVERTICAL), expected.y);
    };
    // Plain, towards the user: 10 down.
    notch(true, {500, 510});
    // Shift: 10 to the right; Ctrl+Shift: 1 to the left, against the notch.
    ui_.KeyDown(WXK_SHIFT);
    Pump(60);
    notch(true, {510, 510});
    ui_.KeyDown(WXK_CONTROL);
    Pump(60);
    notch(true, {509, 510});
    notch(false, {510, 510});
    ui_.KeyUp(WXK_CONTROL);
    ui_.KeyUp(WXK_SHIFT);
    Pump(60);
    // Plain, away from the user: 10 up.
    notch(false, {510, 500});
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
