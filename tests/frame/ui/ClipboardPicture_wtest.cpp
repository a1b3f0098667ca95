// The picture an object copy puts on the desktop clipboard reaches another program: after a
// click on a node and Ctrl+C, a separate X client (xclip) is offered image/png and receives a
// PNG of the node. The program registers no image handlers but its own, so the test starts
// without the ones the test scaffolding installs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "support/MainWindowFixture.h"
#include "support/WxTestApp.h"

namespace tessaro::frame {
namespace {

using test::Pump;
using test::PumpUntil;

// wx's failed assertions, recorded instead of shown in a box nobody would answer.
std::vector<std::string>& Asserts() {
    static std::vector<std::string> seen;
    return seen;
}
void RecordAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    Asserts().push_back((file + ":" + std::to_string(line) + " " + func + ": " + cond + " " + msg).utf8_string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ClipboardPictureTest : public test::MainWindowFixture {
protected:
    void SetUp() override { previousAssert_ = wxSetAssertHandler(RecordAssert); }
    void TearDown() override {
        MainWindowFixture::TearDown();
        wxSetAssertHandler(previousAssert_);
        wxInitAllImageHandlers();  // what the other tests of this program expect
    }
    // Runs `xclip -selection clipboard -o -t <target>` as another client while this program
    // keeps serving the clipboard; its output, or nullopt when it failed or hung.
    std::optional<std::string> ReadClipboardAs(const std::string& target) {
        const std::filesystem::path out = dir_ / ("clip-" + std::to_string(++reads_));
        const std::filesystem::path rc = out.string() + ".rc";
        const std::string command = "(timeout 10 xclip -selection clipboard -o -t '" + target + "' > '" + out.string() +
                                    "'; echo $? > '" + rc.string() + ".tmp'; mv '" + rc.string() + ".tmp' '" +
                                    rc.string() + "') &";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        if (!PumpUntil([&] { return std::filesystem::exists(rc); }, 600)) return std::nullopt;
        if (ReadFile(rc).rfind("0", 0) != 0) return std::nullopt;
        return ReadFile(out);
    }
    int reads_ = 0;
    wxAssertHandler_t previousAssert_ = nullptr;
};

TEST_F(ClipboardPictureTest, AnotherProgramReceivesThePngOfACopiedNode) {
    ASSERT_EQ(std::system("command -v xclip > /dev/null"), 0) << "xclip is not installed";
    wxImage::CleanUpHandlers();
    MakeFolders("clippng");
    DocumentData data;
    test::MakeRectangles(data, {{200, 150}});
    ASSERT_NO_FATAL_FAILURE(Start(&data));

    ClickAtScreen(OnCanvas(200, 150));
    ASSERT_TRUE(PumpUntil([] { return theApp.Document().DocumentHeader.FocusedObject == 0; }));
    ui_.Char('C', wxMOD_CONTROL);
    Pump(300);

    const auto targets = ReadClipboardAs("TARGETS");
    ASSERT_TRUE(targets.has_value());
    EXPECT_NE(targets->find("image/png"), std::string::npos) << *targets;

    const auto png = ReadClipboardAs("image/png");
    EXPECT_EQ(Asserts(), std::vector<std::string>{});
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The picture shows the node (100 x 80 and its margin), filled in the middle as the canvas
    // shows it.
    wxMemoryInputStream stream(png->data(), png->size());
    wxImage picture(stream, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_GE(picture.GetWidth(), 100);
    EXPECT_GE(picture.GetHeight(), 80);
    const wxImage canvas = test::GrabClientArea(frame_->Canvas());
    const int cx = picture.GetWidth() / 2, cy = picture.GetHeight() / 2;
    const wxPoint middle = frame_->Canvas()->ScreenToClient(OnCanvas(200, 150));
    EXPECT_EQ(wxColour(picture.GetRed(cx, cy), picture.GetGreen(cx, cy), picture.GetBlue(cx, cy)),
              wxColour(canvas.GetRed(middle.x, middle.y), canvas.GetGreen(middle.x, middle.y),
                       canvas.GetBlue(middle.x, middle.y)));
    EXPECT_NE(wxColour(picture.GetRed(cx, cy), picture.GetGreen(cx, cy), picture.GetBlue(cx, cy)), *wxWHITE);
    EXPECT_TRUE(sink_.empty());
}

}  // namespace
}  // namespace tessaro::frame
