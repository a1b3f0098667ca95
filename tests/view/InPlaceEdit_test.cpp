// The in-place text editor without its window (what it shows, how texts go in and out) and the
// frame around it (hit test of the handles, resizing by a handle).
#include <gtest/gtest.h>

#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"
#include "view/InPlaceEditFrame.h"
#include "view/InPlaceTextEditor.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

std::string Sj(const char* utf8) { return sjis::FromUtf8(utf8).value(); }

// ---- frame ---------------------------------------------------------------------------------

TEST(InPlaceEditFrame, HandleHitTestReachesFivePixels) {
    const Rect r{100, 100, 200, 160};
    // The handles sit on the rectangle grown by 2; each takes the point grown by 5.
    struct Case {
        int x, y, handle;
    };
    const Case cases[] = {
        {98, 98, 0},  {93, 98, 0},  {92, 98, -1},  // 5 outside hits, 6 misses
        {98, 93, 0},  {98, 92, -1},
        {207, 167, 2}, {208, 162, -1},
        {150, 98, 4}, {202, 130, 5}, {150, 162, 6}, {98, 130, 7},
        {150, 130, -1},  // inside the editor
    };
    for (const Case& c : cases) EXPECT_EQ(HitTestInPlaceEditHandle(3, r, c.x, c.y), c.handle) << c.x << "," << c.y;
    EXPECT_EQ(HitTestInPlaceEditHandle(-1, r, 98, 98), -1);  // nothing edited
}

TEST(InPlaceEditFrame, ResizeStaysOnThePageAndAtLeastTenPixels) {
    const Rect r{100, 100, 200, 160};
    const Size page{500, 400};
    struct Case {
        int handle, x, y;
        Rect want;
    };
    const Case cases[] = {
        {2, 20, 30, {10, 20, 20, 30}},        // bottom-right past the top-left: 10 x 10
        {0, -50, -20, {0, 0, 200, 160}},      // stops at the page's top-left
        {2, 900, 900, {100, 100, 500, 400}},  // and at its bottom-right
        {5, 150, 0, {100, 100, 150, 160}},    // a side handle moves its side only
        {7, 195, 0, {190, 100, 200, 160}},
    };
    for (const Case& c : cases) EXPECT_EQ(TrackInPlaceEditResize(r, c.handle, c.x, c.y, page), c.want) << c.handle;

    InPlaceEditResize drag;
    EXPECT_FALSE(drag.Begin(3, r, 150, 130));
    EXPECT_FALSE(drag.Track(3, r, 0, 0, page));
    ASSERT_TRUE(drag.Begin(3, r, 202, 162));
    EXPECT_FALSE(drag.End());  // pressed and released without moving: nothing to apply
    ASSERT_TRUE(drag.Begin(3, r, 202, 162));
    drag.Track(3, r, 250, 250, page);
    EXPECT_EQ(drag.End(), (Rect{100, 100, 250, 250}));
    EXPECT_FALSE(drag.Active());
}

// ---- texts in and out ----------------------------------------------------------------------

TEST(InPlaceTextEditor, LineBreaksAreNeverDoubled) {
    const std::string object = Sj("一行目\r\n二行目\r\n");
    const std::string shown = StoredTextToEditor(object);
    EXPECT_EQ(shown, "一行目\n二行目\n");
    // Back unchanged: an object keeps CR LF, a cell LF.
    EXPECT_EQ(EditorTextToStored(shown, false), object);
    EXPECT_EQ(EditorTextToStored(shown, true), Sj("一行目\n二行目\n"));
    // Whatever breaks the toolkit or a paste brings become one break each.
    EXPECT_EQ(EditorTextToStored("a\r\nb\rc\nd", false), std::string("a\r\nb\r\nc\r\nd"));
    EXPECT_EQ(EditorTextToStored("a\r\nb\rc\nd", true), std::string("a\nb\nc\nd"));
    EXPECT_EQ(StoredTextToEditor(Sj("セル\n二行")), "セル\n二行");
}

TEST(InPlaceTextEditor, CharactersCp932CannotHoldAreRefused) {
    std::string refused;
    EXPECT_FALSE(EditorTextToStored("表😀の", true, &refused));
    EXPECT_EQ(refused, "😀");
    test::ScopedRecordingSink sink;
    ShowCharacterNotStorable(refused);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_TRUE(sink.ShowedId(kMsgCharacterNotStorable));
    EXPECT_NE(sink.last().text.find("😀"), std::string::npos);
}

// ---- what the editor shows -----------------------------------------------------------------

TEST(InPlaceTextEditor, ObjectSetupFollowsZoomAndFill) {
    auto doc = test::NewDocument();
    doc->DocumentHeader.PageColor = 0xEEEEEE;
    const int i = test::AddNode(*doc, 0, 2, {100, 100}, {50, 30}, 0x00FF00);
    ObjectRecord& r = doc->ObjectArray[static_cast<std::size_t>(i)];
    r.Text = Sj("ノード\r\n文字");
    r.FontSize = 12;
    r.Bold = 1;
    r.TextColor = 0x0000FF;
    r.TextRectFillColor = 0x123456;
    r.AlignH = 2;

    auto s = BeginInPlaceEdit(*doc, i, -1, -1, 0.5, 72);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->font.height, -6);  // 12 points at 0.5, at 72 dpi one pixel a point
    EXPECT_EQ(s->font.weight, 700);
    EXPECT_EQ(s->background, 0x00FF00u);  // a text inside the node: the node's fill
    EXPECT_EQ(s->textColor, 0x0000FFu);
    EXPECT_EQ(s->text, "ノード\n文字");
    EXPECT_EQ(s->alignH, 2);
    EXPECT_FALSE(s->cell);
    EXPECT_EQ(BeginInPlaceEdit(*doc, i, -1, -1, 0.1, 72)->font.height, -1);  // truncated to 1 point

    r.TextSeparated = 1;
    EXPECT_EQ(BeginInPlaceEdit(*doc, i, -1, -1, 1.0)->background, 0x123456u);
    r.TextRectFillColor = -1;
    EXPECT_EQ(BeginInPlaceEdit(*doc, i, -1, -1, 1.0)->background, 0xEEEEEEu);  // none: the page
    doc->DocumentHeader.PageColor = -1;
    EXPECT_EQ(BeginInPlaceEdit(*doc, i, -1, -1, 1.0)->background, kColorRefNone);

    EXPECT_FALSE(BeginInPlaceEdit(*doc, -1, -1, -1, 1.0));
    EXPECT_FALSE(BeginInPlaceEdit(*doc, 5, -1, -1, 1.0));  // no such object
    EXPECT_FALSE(InPlaceEditorColorsFor(*doc, -1, -1, -1));
    EXPECT_EQ(InPlaceEditorColorsFor(*doc, i, -1, -1)->text, 0x0000FFu);
}

TEST(InPlaceTextEditor, CellSetupNeedsTheEditCell) {
    auto doc = test::NewDocument();
    doc->DocumentHeader.TableCount = 1;
    doc->DocumentHeader.PageColor = 0xEEEEEE;
    TableRecord& t = doc->TableArray[0];
    t.Columns = t.Rows = 2;
    t.Cells.fill(MakeDefaultTableCell());
    t.Cell(1, 0).SetText(Sj("セル\n二行"));
    t.Cell(1, 0).BackColor = -1;
    t.Cell(1, 0).TextColor = 0x00FF00;

    auto s = BeginInPlaceEdit(*doc, kFocusedTableBase, 1, 0, 1.0, 96);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->cell);
    EXPECT_EQ(s->text, "セル\n二行");
    EXPECT_EQ(s->background, 0xEEEEEEu);
    EXPECT_EQ(s->font.height, -16);
    EXPECT_EQ(s->alignH, 1);
    // A cleared cell selection opens nothing; the colours fall back to black on the page.
    EXPECT_FALSE(BeginInPlaceEdit(*doc, kFocusedTableBase, -1, 0, 1.0));
    EXPECT_FALSE(BeginInPlaceEdit(*doc, kFocusedTableBase + 1, 1, 0, 1.0));  // no such table
    const auto none = InPlaceEditorColorsFor(*doc, kFocusedTableBase, -1, -1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->text, 0u);
    EXPECT_EQ(none->background, 0xEEEEEEu);
    EXPECT_EQ(InPlaceEditorColorsFor(*doc, kFocusedTableBase, 1, 0)->text, 0x00FF00u);
}

}  // namespace
}  // namespace tessaro
