// The manual viewer under a real X server: F1 in the main window shows the manual that is
// built beside the program; the user pages, follows the contents and a link, searches and
// closes it.
#include <gtest/gtest.h>

#include <optional>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "frame/ui/HelpDlg.h"
#include "support/MainWindowFixture.h"
#include "support/ScriptedDialogs.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// Drives the manual viewer as a user would, with real mouse and key events, and reads the results
// from the dialog's layout, labels and screen pixels. Nearly all the checks run inside a handler
// queued before F1 is pressed, which gets the dialog once it is open. The steps there build on
// each other: each starts from the page the previous one left, and the targets are picked so that
// a click without effect cannot pass. The test body then waits for the handler to finish and looks
// at what is left behind.
class ManualViewerWindowTest : public test::MainWindowFixture {
protected:
    // A fatal assertion inside a helper leaves only that helper; the wrapper makes SetUp stop as
    // well, and gtest then skips the test body.
    void SetUp() override {
        MakeFolders("manual");
        ASSERT_NO_FATAL_FAILURE(Start(nullptr));
    }

    // Takes screen coordinates. The first pause lets the window handle the motion before the
    // press, the second lets it react to the click before the caller looks.
    void ClickAt(const wxPoint& screen) {
        ui_.MouseMove(screen);
        Pump(80);
        ui_.MouseClick();
        Pump(150);
    }
    // Aims at the middle: a button of 80 x 24 at (100, 50) is clicked at (140, 62).
    void ClickWindow(wxWindow* w) { ClickAt(w->GetScreenRect().GetPosition() + w->GetSize() / 2); }

    // How many pixels of the window's area on the screen are dark (printed text and lines).
    static int DarkPixels(wxWindow* w) {
        // Screen coordinates, because the copy is taken from the whole screen; whatever covers the
        // window is counted too.
        const wxRect r = w->GetScreenRect();
        wxBitmap shot(r.width, r.height);
        {
            // The scope ends the memory DC, which releases the bitmap before it is converted
            // below.
            wxMemoryDC mem(shot);
            wxScreenDC screen;
            mem.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
        }
        const wxImage image = shot.ConvertToImage();
        int dark = 0;
        // The limit is on the sum of the three channels: grey 60 (180) counts as dark, grey 70
        // (210) does not.
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 200) ++dark;
        return dark;
    }
};

TEST_F(ManualViewerWindowTest, F1ShowsTheManualToPageSearchAndClose) {
    bool shown = false;
    test::ScriptedDialogs dialogs;
    dialogs.Then([this, &shown](wxDialog* d) {
        auto* dlg = dynamic_cast<CHelpDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        shown = true;
        EXPECT_EQ(dlg->GetTitle(), "Manual");
        ASSERT_NE(dlg->Manual(), nullptr);
        const int pages = dlg->Layout().PageCount();
        // The steps below need a page after the second one to go to.
        ASSERT_GE(pages, 3);
        Pump(300);
        EXPECT_EQ(dlg->Layout().CurrentPage(), 0);
        // Page numbers are zero-based in the layout and one-based in the label.
        EXPECT_EQ(dlg->PageLabel()->GetLabel(), wxString::Format("1 / %d", pages));
        EXPECT_GT(DarkPixels(dlg->PageCanvas()), 200) << "the first page is drawn";

        // The next-page button.
        ClickWindow(dlg->FindWindow(CHelpDlg::kIdNext));
        ASSERT_TRUE(PumpUntil([dlg] { return dlg->Layout().CurrentPage() == 1; }, 50));
        EXPECT_EQ(dlg->PageLabel()->GetLabel(), wxString::Format("2 / %d", pages));

        // A chapter of the contents, clicked.
        wxTreeCtrl* tree = dlg->ContentsTree();
        ASSERT_TRUE(tree->IsShown());
        const auto& contents = dlg->Manual()->Contents();
        int pick = -1;
        // Searched from the end, so the last top-level entry beyond the second page is taken. The
        // viewer is on page index 1 now, so only a click that works can bring up the picked page.
        for (int i = static_cast<int>(contents.size()) - 1; i >= 0 && pick < 0; --i)
            if (contents[static_cast<std::size_t>(i)].depth == 0 && contents[static_cast<std::size_t>(i)].page > 1) pick = i;
        ASSERT_GE(pick, 0) << "a chapter after the second page";
        wxTreeItemId item;
        {
            wxTreeItemIdValue cookie;
            int index = 0;
            // Depth-first over the tree in the order of the contents.
            std::vector<wxTreeItemId> stack{tree->GetRootItem()};
            // Counts items before their children, which matches positions in the contents: for A,
            // its child A1, then B, a pick of 2 ends at B. The root itself is not counted.
            std::function<bool(wxTreeItemId)> walk = [&](wxTreeItemId parent) {
                for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie)) {
                    if (index++ == pick) {
                        item = c;
                        return true;
                    }
                    // The nested walk overwrites the shared cookie, so it is put back before the
                    // next sibling is asked for.
                    wxTreeItemIdValue keep = cookie;
                    if (walk(c)) return true;
                    cookie = keep;
                }
                return false;
            };
            walk(tree->GetRootItem());
        }
        ASSERT_TRUE(item.IsOk());
        // An item scrolled out of view or under a closed parent has no bounding rectangle to
        // click.
        tree->EnsureVisible(item);
        Pump(100);
        wxRect r;
        ASSERT_TRUE(tree->GetBoundingRect(item, r, true));
        // At most 20 pixels into the label, so that the click stays on short and long ones alike:
        // a width of 30 gives 15, a width of 200 gives 20.
        ClickAt(tree->ClientToScreen(wxPoint(r.x + std::min(r.width / 2, 20), r.y + r.height / 2)));
        const int chapterPage = contents[static_cast<std::size_t>(pick)].page;
        ASSERT_TRUE(PumpUntil([dlg, chapterPage] { return dlg->Layout().CurrentPage() == chapterPage; }, 50))
            << dlg->Layout().CurrentPage() << " instead of " << chapterPage;

        // A line of the contents page, clicked: the page of its heading.
        dlg->MutableLayout().GoToPage(1);
        // The page was changed on the layout directly, not through a control, so the dialog has to
        // be told.
        dlg->LayoutChanged();
        Pump(200);
        const ManualLayout& layout = dlg->Layout();
        const int canvasHeight = dlg->PageCanvas()->GetClientSize().y;
        std::optional<wxPoint> line;
        int linkPage = -1;
        for (const ManualLink& l : dlg->Manual()->Links(1)) {
            // The middle of the link's area, turned from page to view coordinates and then, less
            // the scroll offset, into a position on the canvas.
            const int y = layout.ViewY(1, (l.area.top + l.area.bottom) / 2) - layout.ScrollY();
            // Leaves out targets that would prove little, such as the page shown now and the
            // chapter reached before, and lines less than 10 pixels from the canvas's top or
            // bottom edge, where a click could miss.
            if (l.page <= 2 || l.page == chapterPage || y < 10 || y > canvasHeight - 10) continue;
            line = wxPoint(layout.ViewX(1, l.area.left + 20), y);
            linkPage = l.page;
            break;
        }
        ASSERT_TRUE(line.has_value()) << "a contents line on the second page";
        ClickAt(dlg->PageCanvas()->ClientToScreen(*line));
        ASSERT_TRUE(PumpUntil([dlg, linkPage] { return dlg->Layout().CurrentPage() == linkPage; }, 50))
            << dlg->Layout().CurrentPage() << " instead of " << linkPage;

        // A word typed into the search field, then Enter.
        ClickWindow(dlg->FindField());
        ui_.Text("Tessaro");
        Pump(100);
        ui_.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([dlg] { return dlg->Hit().has_value(); }, 50));
        EXPECT_EQ(dlg->FindStatus()->GetLabel(), "");
        const int hitPage = dlg->Hit()->page;
        // One page of slack before the link's page. That page is at least 3, so a hit on either of
        // the first two pages fails.
        EXPECT_GE(hitPage, linkPage - 1);  // searched from the page read
        // Nonsense is not found, and the status says so.
        dlg->FindField()->SetValue("qzxqzxqzx");
        // Uses the button this time, where the first search used Enter. The wait below relies on
        // the status having been empty after that first search.
        ClickWindow(dlg->FindWindow(CHelpDlg::kIdFindNext));
        ASSERT_TRUE(PumpUntil([dlg] { return !dlg->FindStatus()->GetLabel().empty(); }, 50));
        EXPECT_FALSE(dlg->Hit().has_value());

        // Zooming in keeps the page.
        const int before = dlg->Layout().CurrentPage();
        ClickWindow(dlg->FindWindow(CHelpDlg::kIdZoomIn));
        EXPECT_FALSE(dlg->Layout().FitsWidth());
        EXPECT_EQ(dlg->Layout().CurrentPage(), before);

        // Must stay the last step, as it ends the modal dialog whose controls the steps above use.
        ClickWindow(dlg->FindWindow(wxID_OK));
        EXPECT_TRUE(PumpUntil([dlg] { return !dlg->IsModal(); }, 50));
    });

    // The key goes to the window with the focus, so the canvas gets it first.
    frame_->Canvas()->SetFocus();
    Pump(100);
    ui_.Char(WXK_F1);
    // The handler writes to a local of this test, so the test waits for it to finish before going
    // on.
    ASSERT_TRUE(PumpUntil([&dialogs] { return dialogs.Done(); }, 100));
    Pump(100);
    // Set only once the dialog proved to be the manual viewer; a failed assertion in the handler
    // leaves just the handler, not this body.
    EXPECT_TRUE(shown);
    EXPECT_EQ(test::TopLevel<CHelpDlg>(), nullptr);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
