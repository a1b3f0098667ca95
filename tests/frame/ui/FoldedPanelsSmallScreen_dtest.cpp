// desktop-screen: 1366x768
// The folded ribbon panels on a laptop-sized screen, under a window manager: every panel that
// folds (基本's 表, 吹き出し and 立体, ホーム's 表示・設定 among them) opens with a click whole on the
// screen, its buttons shown, and a button chosen in it does what it says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <wx/ribbon/page.h>

#include "FoldedPanelDriver.h"
#include "frame/RibbonLayout.h"
#include "view/insertion/InsertKinds.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

class FoldedPanelsSmallScreenTest : public test::FoldedPanelFixture {};

TEST_F(FoldedPanelsSmallScreenTest, EveryFoldedPanelOpensWholeAndItsChoiceWorks) {
    ASSERT_NO_FATAL_FAILURE(RequireWindowManager());
    MakeFolders("foldedsmall");
    Start(nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame_->IsActive(); }));
    // Narrower than it opens, as users of such screens keep it beside another window: more
    // panels fold (ホーム's 表示・設定, 基本's 立体).
    frame_->SetSize(wxSize(1060, frame_->GetSize().y));
    ASSERT_TRUE(PumpUntil([&] { return std::abs(frame_->GetSize().x - 1060) < 4; }));
    Pump(300);
    const DocumentHeader& h = frame_->Core().Header();
    const CommandTable& commands = frame_->Commands();
    std::vector<std::string> folded;
    int inserted = 0;
    const std::vector<RibbonCategory>& categories = MainRibbonLayout().categories;
    for (std::size_t c = 0; c < categories.size(); ++c) {
        CMyRibbonBar* ribbon = frame_->Ribbon();
        ribbon->SetActivePage(c + 1);
        Pump(300);
        wxRibbonPage* page = ribbon->GetPage(static_cast<int>(c + 1));
        for (const RibbonPanel& p : categories[c].panels) {
            SCOPED_TRACE(p.name);
            wxRibbonPanel* panel = test::FindRibbonPanel(page, p.name);
            ASSERT_NE(panel, nullptr);
            if (!panel->IsMinimised()) continue;
            folded.push_back(p.name);
            wxWindow* popup = OpenFolded(panel);
            ASSERT_NE(popup, nullptr);
            // The enabled buttons with a label (the icon-only tool bars of the person icons are
            // checked by the pop-up's place alone).
            std::vector<int> buttons;
            for (const RibbonElement& e : p.elements)
                if (test::FindButtonBar(popup, e.id) != nullptr && commands.IsEnabled(e.id)) buttons.push_back(e.id);
            ExpectWholeOnScreen(popup, buttons);

            // A button that inserts inserts at a drag on the canvas; a check button switches.
            const RibbonElement* insert = nullptr;
            const RibbonElement* check = nullptr;
            for (const RibbonElement& e : p.elements) {
                if (test::FindButtonBar(popup, e.id) == nullptr || !commands.IsEnabled(e.id)) continue;
                const std::optional<int> kind = InsertKindOfCommand(e.id);
                if (!insert && kind && *kind > 0 && *kind < 2000 && e.kind == RibbonElementKind::Button) insert = &e;
                if (!check && e.checkable && e.kind == RibbonElementKind::Button) check = &e;
            }
            if (insert != nullptr) {
                const int objects = h.ObjectCount, tables = h.TableCount;
                Choose(panel, popup, insert->id);
                const wxPoint at(160 + (inserted % 7) * 110, 20 + (inserted / 7 % 3) * 90);
                ++inserted;
                DragOnCanvas(at, at + wxPoint(90, 60));
                EXPECT_EQ(h.ObjectCount + h.TableCount, objects + tables + 1) << insert->id;
            } else if (check != nullptr) {
                const bool was = commands.Checked(check->id).value_or(false);
                Choose(panel, popup, check->id);
                EXPECT_TRUE(PumpUntil([&] { return commands.Checked(check->id).value_or(false) != was; })) << check->id;
            } else {
                ui_.Char(WXK_ESCAPE);
                EXPECT_TRUE(PumpUntil([&] { return panel->GetExpandedPanel() == nullptr; }));
            }
        }
    }
    std::string names;
    for (const std::string& f : folded) names += f + " ";
    for (const char* name : {"表", "吹き出し", "立体", "表示・設定"})
        EXPECT_NE(std::find(folded.begin(), folded.end(), name), folded.end()) << name << " not among " << names;
    std::printf("folded: %s\n", names.c_str());
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
