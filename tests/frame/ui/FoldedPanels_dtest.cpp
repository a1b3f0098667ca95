// The folded panels of 基本 in the main window at its default size, under a window manager and
// from a fresh start: each click on a folded panel opens its pop-up whole on the screen with
// every button shown, a button chosen in it does what it says (a table button and a drag on
// the canvas insert a table), and the pop-up goes once a button was chosen, at a press
// elsewhere and at Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoldedPanelDriver.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

struct FoldedPanel {
    const char* label;
    std::vector<int> buttons;
    int chosen;  // the button chosen each time
};

class FoldedPanelsTest : public test::FoldedPanelFixture {};

TEST_F(FoldedPanelsTest, EachClickOpensTheWholePanelAndAChoiceInserts) {
    ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
    MakeFolders("folded");
    Start(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
    frame_->Ribbon()->SetActivePage(static_cast<size_t>(3));  // 基本
    Pump(300);

    const std::vector<FoldedPanel> panels = {
        {"表", {1676, 1677, 1678, 1679}, 1676},
        {"吹き出し", {1671, 1672, 1673}, 1671},
        {"立体", {1661, 1662, 1663, 1664, 1665}, 1661},
    };
    EditorCore& core = frame_->Core();
    const DocumentHeader& h = core.Header();
    int round = 0;
    for (const FoldedPanel& f : panels) {
        SCOPED_TRACE(f.label);
        wxRibbonPanel* panel = test::FindRibbonPanel(frame_->Ribbon(), f.label);
        ASSERT_NE(panel, nullptr);
        // 表 and 吹き出し never fit beside the other panels of 基本 at this width; 立体 may.
        if (!panel->IsMinimised()) {
            ASSERT_STRNE(f.label, "表");
            ASSERT_STRNE(f.label, "吹き出し");
            continue;
        }
        for (int k = 0; k < 5; ++k, ++round) {
            SCOPED_TRACE(k);
            wxWindow* popup = OpenFolded(panel);
            ASSERT_NE(popup, nullptr);
            ExpectWholeOnScreen(popup, f.buttons);
            Choose(panel, popup, f.chosen);
            // Each object lands in a spot of its own, clear of the zoom console.
            const wxPoint at(160 + (round % 7) * 110, 20 + (round / 7) * 100);
            const int objects = h.ObjectCount, tables = h.TableCount;
            DragOnCanvas(at, at + wxPoint(90, 70));
            if (f.chosen == 1676)
                EXPECT_EQ(h.TableCount, tables + 1);
            else
                EXPECT_EQ(h.ObjectCount, objects + 1);
        }
    }

    // Open, the pop-up goes at Esc, and at a press on the canvas (which does its own work too).
    wxRibbonPanel* table = test::FindRibbonPanel(frame_->Ribbon(), "表");
    ASSERT_NE(OpenFolded(table), nullptr);
    ui_.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return table->GetExpandedPanel() == nullptr; }));
    ASSERT_NE(OpenFolded(table), nullptr);
    const wxSize canvas = frame_->Canvas()->GetClientSize();
    ClickAtScreen(OnCanvas(canvas.x - 20, canvas.y - 20));
    EXPECT_TRUE(PumpUntil([&] { return table->GetExpandedPanel() == nullptr; }));
    // ...and a click on the folded panel opens it again at once.
    wxWindow* popup = OpenFolded(table);
    ASSERT_NE(popup, nullptr);
    ExpectWholeOnScreen(popup, {1676, 1677, 1678, 1679});
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
