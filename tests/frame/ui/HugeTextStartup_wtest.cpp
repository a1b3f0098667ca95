// The main window opened on a page of 10,000 nodes whose long texts cannot show in their narrow
// text areas: the canvas and the page list must be on the screen within a bound stated here.
// The bound is generous (a guard against the window waiting for texts nobody sees, not a
// measure of speed: bench_frame_Startup_bench measures).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "frame/ui/MainFrame.h"
#include "support/MainWindowFixture.h"
#include "support/WxTestApp.h"
#include "view/ViewFixtures.h"

namespace tessaro::frame {
namespace {

using test::PumpUntil;

constexpr std::int32_t kFill = 0x00B000;  // the nodes' green
constexpr int kNodes = 10000;
// A window that lays out 100 lines of every text takes minutes here; one that lays out what
// shows takes seconds, whatever else runs beside it.
constexpr auto kBound = std::chrono::seconds(40);

// Pixels of the nodes' green in the window as it is on screen.
int GreenPixels(wxWindow* w) {
    const wxImage img = test::GrabClientArea(w);
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            if (img.GetRed(x, y) == 0 && img.GetGreen(x, y) == 0xB0 && img.GetBlue(x, y) == 0) ++n;
    return n;
}

// 100 x 100 nodes of 20 x 16 on the one page, each with a text of a few thousand bytes in one
// paragraph: wrapped in a text area 10 units wide, a line holds a character or two, and no
// line fits its 6 units of height.
void MakeNarrowTextPage(DocumentData& data) {
    data.ResetToNewDocument();
    data.DocumentHeader.PageWidth = 1900;
    data.DocumentHeader.PageHeight = 1060;
    std::string text;
    while (text.size() < 3000) text += "text \x83\x65\x83\x4C\x83\x58\x83\x67 ";
    for (int i = 0; i < kNodes; ++i) {
        const int k = test::AddNode(data, 0, 2, {12 + (i % 100) * 19, 10 + (i / 100) * 10}, {10, 8}, kFill);
        ObjectRecord& r = data.ObjectArray[static_cast<std::size_t>(k)];
        r.Text = text;
        r.WordWrap = 1;
        r.FontSize = 7;
        r.TextMargins = {5, 5, 5, 5};
    }
}

class HugeTextStartupTest : public test::MainWindowFixture {};

TEST_F(HugeTextStartupTest, CanvasAndPageListAreDrawnSoonAfterTheOpen) {
    MakeFolders("hugetext");
    {
        DocumentData data;
        MakeNarrowTextPage(data);
        path_ = (dir_ / "narrow.tqn").string();
        ASSERT_TRUE(SaveDocumentFile(path_, data));
    }
    // From the start of the open, as the user sees it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(Start(nullptr, "", 0));
    ASSERT_EQ(theApp.Document().DocumentHeader.ObjectCount, kNodes);
    PageListController& list = frame_->PageList();
    const bool drawn = PumpUntil(
        [&] {
            return GreenPixels(frame_->Canvas()) > 10000 && list.ThumbnailRendered(0) &&
                   GreenPixels(frame_->PageListView()) > 1000;
        },
        static_cast<int>(std::chrono::milliseconds(kBound).count() / 20));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(drawn) << "canvas or page list not drawn";
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
    RecordProperty("drawn_after_ms", std::to_string(ms));
    EXPECT_LT(took, kBound) << ms << " ms";
}

}  // namespace
}  // namespace tessaro::frame
