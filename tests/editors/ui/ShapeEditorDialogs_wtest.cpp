// The shape editor's own dialogs under a real X server: a character typed into the character
// dialog becomes the shape's blocks, ratios typed into the ratio dialog scale it (an
// out-of-range ratio is refused and the dialog stays), and cancelling after edits asks first.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "editors/ui/CCharDlg.h"
#include "editors/ui/CObjEditDlg.h"
#include "editors/ui/CSizeChangeDlg.h"
#include "platform/Profile.h"
#include "support/RecordingMessageSink.h"
#include "support/WxTestApp.h"

namespace tessaro::editors {
namespace {

using test::Pump;
using test::TopLevel;
using test::ClickButton;

TEST(ShapeEditorDialogsTest, CharacterAndRatioDialogsChangeTheShapeAndCancelAsks) {
    SetAppProfile(Profile::InMemory());
    test::ScopedRecordingSink sink;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "host");
    frame->Show();
    int result = 0;
    int blocksAfterChar = 0;
    std::vector<Point> beforeRatio, afterRatio;
    {
        CObjEditDlg editor(frame);
        wxTheApp->CallAfter([&] {
            Pump(100);
            // 文字セット: "8" in IPAGothic, confirmed.
            wxTheApp->CallAfter([&] {
                Pump(100);
                CCharDlg* chars = TopLevel<CCharDlg>();
                ASSERT_NE(chars, nullptr);
                chars->CharacterEdit()->ChangeValue("8");
                chars->FontCombo()->SetValue("IPAGothic");
                ClickButton(chars, wxID_OK);
            });
            sink.Answer(IDYES);
            editor.RunCommand(kEdChars);
            blocksAfterChar = editor.Editor().CountBlocks();
            EXPECT_TRUE(sink.ShowedId(30067));

            // 率を指定して拡縮: 0 is refused, then 0.5 and 1 halve the width.
            ObjectEditor& ed = editor.Editor();
            beforeRatio.assign(ed.Points.begin(), ed.Points.begin() + ed.PointCount);
            wxTheApp->CallAfter([&] {
                Pump(100);
                CSizeChangeDlg* ratio = TopLevel<CSizeChangeDlg>();
                ASSERT_NE(ratio, nullptr);
                ratio->HorizontalEdit()->ChangeValue("0");
                ratio->VerticalEdit()->ChangeValue("1");
                ClickButton(ratio, wxID_OK);
                EXPECT_TRUE(sink.ShowedId(30074));
                EXPECT_TRUE(ratio->IsShown());
                ratio->HorizontalEdit()->ChangeValue("0.5");
                ClickButton(ratio, wxID_OK);
            });
            editor.RunCommand(kEdRatio);
            afterRatio.assign(ed.Points.begin(), ed.Points.begin() + ed.PointCount);

            // Cancel after edits asks; No closes without saving.
            sink.Answer(IDNO);
            ClickButton(&editor, wxID_CANCEL);
        });
        result = editor.ShowModal();
    }
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(sink.ShowedId(30113));
    EXPECT_EQ(blocksAfterChar, 3);
    ASSERT_EQ(beforeRatio.size(), afterRatio.size());
    ASSERT_FALSE(beforeRatio.empty());
    // x spread halved about the middle, y untouched.
    auto spread = [](const std::vector<Point>& v) {
        int lo = 9999, hi = -9999;
        for (const Point& p : v) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        return hi - lo;
    };
    EXPECT_NEAR(spread(afterRatio), spread(beforeRatio) / 2, 2);
    for (std::size_t i = 0; i < beforeRatio.size(); ++i) EXPECT_EQ(afterRatio[i].y, beforeRatio[i].y);
    EXPECT_EQ(AppProfile().GetString("Last", "RituH", ""), "0.5");
    frame->Destroy();
    Pump(50);
}

}  // namespace
}  // namespace tessaro::editors
