// Editing a table cell from the canvas without a window: where the editor goes (scrolled),
// what it shows, and what closing it stores.
#include "view/CanvasTables.h"

#include <gtest/gtest.h>

#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

class CountingHost : public CanvasHost {
public:
    void MarkModified() override { ++modified; }
    int modified = 0;
};

TEST(CellEditSession, OpensOverTheBlockAndStoresWhatWasTyped) {
    auto doc = test::NewDocument();
    doc->DocumentHeader.ZoomFactor = 2.0f;
    CountingHost host;
    CanvasController view(*doc, &host);
    view.SetClientSize(400, 300);
    CTableSub& tables = view.Renderer().Tables();
    TableDocument d = CanvasTableDocument(view);
    ASSERT_EQ(tables.InsertTable(d, kInsertTablePlain, 100, 100, -1, -1), 1);  // 100 x 80 at 50, 60
    view.ScrollTo({20, 10});
    view.ComposedFrame();  // a paint stores where the cells are
    doc->TableArray[0].Cell(1, 2).SetText(sjis::FromUtf8("前\n後").value());

    CellEditSession session(view);
    const auto opened = session.Begin(0, 1, 2);
    ASSERT_TRUE(opened);
    // Cell (1, 2) at zoom 2: x 150..200, y 200..240 of the zoomed page; 2 inside it, and in
    // the window less the scroll position.
    EXPECT_EQ(view.InPlaceEditRect, (Rect{152, 202, 198, 238}));
    EXPECT_EQ(opened->client, (Rect{132, 192, 178, 228}));
    EXPECT_EQ(view.EditedObject, kFocusedTableBase);
    EXPECT_EQ(opened->setup.text, "前\n後");
    EXPECT_EQ(opened->setup.font.height, -32);  // 12 points at zoom 2

    test::ScopedRecordingSink sink;
    std::string refused;
    EXPECT_EQ(session.End("前😀", &refused), CellEditSession::EndResult::Refused);
    EXPECT_EQ(refused, "😀");
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(session.End("前\r\n後"), CellEditSession::EndResult::Unchanged);
    EXPECT_EQ(view.EditedObject, -1);
    EXPECT_EQ(session.End("x"), CellEditSession::EndResult::NotOpen);

    session.Begin(0, 1, 2);
    const int before = host.modified;
    EXPECT_EQ(session.End("新しい\nセル"), CellEditSession::EndResult::Stored);
    EXPECT_EQ(doc->TableArray[0].Cell(1, 2).TextString(), sjis::FromUtf8("新しい\nセル").value());
    EXPECT_GT(host.modified, before);
    EXPECT_FALSE(session.Begin(0, 7, 0));  // no such cell
}

}  // namespace
}  // namespace tessaro
