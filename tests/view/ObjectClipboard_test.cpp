// Copy, cut and paste of objects and tables, and the payload another editor reads.
#include <gtest/gtest.h>

#include "view/CommandIds.h"
#include "view/CommandTable.h"
#include "view/ContextMenus.h"
#include "view/MouseFixture.h"
#include "view/clipboard/ObjectClipboard.h"
#include "app/MathSub.h"
#include "diagram/PictureCache.h"
#include "platform/ImageCodec.h"

namespace tessaro::test {
namespace {

// Runs the clipboard commands through a command table of its own, so the tests take the same route
// as a menu or key command.
class ObjectClipboardTest : public MouseFixture {
protected:
    void SetUp() override {
        MouseFixture::SetUp();
        // With no desktop clipboard given, these commands work on the core's own buffers,
        // ObjectClipboard and TableClipboard. The picture test registers a second table with a
        // recording one.
        RegisterClipboardCommands(commands_, Core(), nullptr);
    }
    // Adds to the selection without clearing what was selected before, and focuses the first
    // index. The list must not be empty, since its first element is read.
    void Select(std::initializer_list<int> objects) {
        for (int i : objects) Core().Work()[i].Selected = 1;
        Header().FocusedObject = *objects.begin();
    }
    // Appends a table of one cell on the current page and returns its index, the count before the
    // increment. FocusedObject holds a table as kFocusedTableBase plus this index.
    int AddTable(Rect r) {
        TableRecord& t = Doc().TableArray[static_cast<std::size_t>(Header().TableCount)];
        t.Page = Header().CurrentPage;
        t.Rect = r;
        t.Columns = t.Rows = 1;
        return Header().TableCount++;
    }
    CommandTable commands_;
};

TEST_F(ObjectClipboardTest, PastesAtGrowingOffsetsAndAtCopiedPlaceOnAnotherPage) {
    const int a = AddNode({300, 300});
    Doc().ObjectArray[a].Text = "abc";
    Doc().ObjectArray[a].Link = "http://example.com/";
    Select({a});
    commands_.Execute(kCmdEditCopy);
    // The copy owns its text: editing the source afterwards changes nothing pasted.
    Doc().ObjectArray[a].Text = "changed";

    commands_.Execute(kCmdEditPaste);
    commands_.Execute(kCmdEditPaste);
    ASSERT_EQ(Count(), 3);
    // Each paste on the copied page lands 10 further than the last: 300, then 310, then 320.
    // Pastes therefore never cover each other exactly.
    EXPECT_EQ(Object(1).Centre, (Point{310, 310}));
    EXPECT_EQ(Object(2).Centre, (Point{320, 320}));
    EXPECT_EQ(Object(2).Text, "abc");
    EXPECT_EQ(Object(2).Link, "http://example.com/");
    EXPECT_NE(Object(1).ObjectId, Object(2).ObjectId);
    EXPECT_NE(Object(1).ObjectId, Object(0).ObjectId);
    // The selection and the focus move to the newest paste, and the one before it is deselected.
    EXPECT_EQ(Header().FocusedObject, 2);
    EXPECT_EQ(Core().Work()[2].Selected, 1);
    EXPECT_EQ(Core().Work()[1].Selected, 0);

    // Each paste is one undo step.
    ASSERT_TRUE(Core().UndoRedo(true));
    // Undo removes the second paste from the document but leaves the buffer where it was, as the
    // paste on the other page shows below.
    EXPECT_EQ(Count(), 2);

    Header().PageCount = 2;
    Header().CurrentPage = 1;
    commands_.Execute(kCmdEditPaste);
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Object(2).Page, 1);
    EXPECT_EQ(Object(2).Centre, (Point{320, 320}));  // where the buffer stood, not moved again
}

TEST_F(ObjectClipboardTest, PastedArcIsFreeAndCutKeepsWhatTheCopyNeeds) {
    const int a = AddNode({200, 200});
    const int b = AddNode({500, 200});
    // The ends at x 250 and 450 touch the sides of the two nodes, 200 + 50 and 500 - 50, and the
    // indices attach them there.
    const int arc = AddArc({250, 200}, {450, 200}, a, b);
    // An arc that was free from the start would pass the checks after the paste without proving
    // anything.
    ASSERT_NE(Object(arc).StartObjectId, -1);
    // These bytes are not a complete image. They only have to come back unchanged, so the test
    // does not depend on decoding.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    Doc().ObjectArray[a].Picture = Picture::FromEncoded(png);
    Select({a, b, arc});
    commands_.Execute(kCmdEditCut);
    // Cut empties the document, so what is pasted next can only come from the buffer, including
    // the picture of the removed node.
    EXPECT_EQ(Count(), 0);
    ASSERT_EQ(Core().ObjectClipboard.size(), 3u);

    commands_.Execute(kCmdEditPaste);
    ASSERT_EQ(Count(), 3);
    // Pasting keeps the order of the records, so the arc follows the two nodes. Its ends are free
    // even though both nodes were pasted with it: object id -1 and connection -2.
    const ObjectRecord& pastedArc = Object(2);
    EXPECT_EQ(pastedArc.StartObjectId, -1);
    EXPECT_EQ(pastedArc.EndObjectId, -1);
    EXPECT_EQ(pastedArc.StartConnection, -2);
    EXPECT_EQ(pastedArc.EndConnection, -2);
    ASSERT_TRUE(Object(0).Picture);
    EXPECT_EQ(Object(0).Picture->Encoded(), png);
    // The bytes are equal but the Picture objects differ, so the pasted node does not share its
    // picture with the buffer.
    EXPECT_NE(Object(0).Picture.get(), Core().ObjectClipboard[0].Picture.get());
}

TEST_F(ObjectClipboardTest, LimitsStopThePasteAndNothingSelectedFailsTheCopy) {
    const int a = AddNode({200, 200});
    // Nothing selected: 30003, the buffer stays empty.
    Header().FocusedObject = a;
    // Focus alone does not count as a selection: AddNode leaves Selected at 0, and the copy must
    // report a failure.
    commands_.Execute(kCmdEditCopy);
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_NE(sink_.shown[0].text.find("コピーに失敗しました"), std::string::npos);
    EXPECT_TRUE(Core().ObjectClipboard.empty());

    Select({a});
    commands_.Execute(kCmdEditCopy);
    // Only the count is raised, and the records behind it stay unused. The paste has to stop at
    // the limit before it adds one.
    Header().ObjectCount = kMaxObjects;
    sink_.Clear();
    commands_.Execute(kCmdEditPaste);
    EXPECT_EQ(Header().ObjectCount, kMaxObjects);
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_NE(sink_.shown[0].text.find("10,000"), std::string::npos);
    // Back to the one real object before the tables are tried.
    Header().ObjectCount = 1;

    const int t = AddTable({100, 100, 300, 200});
    Core().TableWorks()[t].Selected = 1;
    Header().FocusedObject = kFocusedTableBase + t;
    commands_.Execute(kCmdTableCopy);
    ASSERT_EQ(Core().TableClipboard.size(), 1u);
    // The last two arguments are the offset: the corner goes from 100 to 110 and the opposite one
    // from (300, 200) to (310, 210), so the size stays 200 by 100.
    EXPECT_TRUE(PasteByMarker(Core(), kTableMarker, 10, 10));
    ASSERT_EQ(Header().TableCount, 2);
    EXPECT_EQ(Doc().TableArray[1].Rect, (Rect{110, 110, 310, 210}));
    EXPECT_EQ(Header().FocusedObject, kFocusedTableBase + 1);

    Header().TableCount = kMaxTables;
    sink_.Clear();
    // The same call that succeeded above now returns false and shows one message, as the count
    // stands at the limit.
    EXPECT_FALSE(PasteByMarker(Core(), kTableMarker, 10, 10));
    ASSERT_EQ(sink_.shown.size(), 1u);
    EXPECT_NE(sink_.shown[0].text.find("表の数が制限を超えます"), std::string::npos);
    EXPECT_NE(sink_.shown[0].text.find("100"), std::string::npos);
}

TEST_F(ObjectClipboardTest, ATableCopiedFromItsMenuIsPastedWhereThePasteMenuOpened) {
    // Table at (100, 100), its menu opened at (150, 130), pasted from the page's menu opened
    // at (350, 250): it lands 200 right and 120 down, at every zoom.
    for (const float zoom : {1.0f, 2.0f}) {
        // The round before left two tables; starting from none makes the pasted one index 1 again.
        Header().TableCount = 0;
        Core().Canvas().SetZoom(zoom);
        const int t = AddTable({100, 100, 300, 200});
        Core().Canvas().InvalidateFrame();
        // The frame is composed before the menu is asked for, so the table added by hand is laid
        // out when the point is tested.
        Core().Canvas().ComposedFrame();
        // Turns page units into canvas pixels for an unscrolled canvas: at zoom 2 the point (150,
        // 130) becomes (300, 260).
        auto client = [zoom](int x, int y) { return Point{static_cast<int>(x * zoom), static_cast<int>(y * zoom)}; };
        // Choosing the menu is more than a query: it focuses the table under the point, which the
        // copy needs, and the place where it opened decides the later offset. The order of menu,
        // copy, menu and paste therefore matters.
        ASSERT_EQ(ChooseContextMenu(Core(), client(150, 130)), ContextMenu::Table) << zoom;
        ASSERT_EQ(Header().FocusedObject, kFocusedTableBase + t);
        commands_.Execute(kCmdTableCopy);
        ASSERT_EQ(ChooseContextMenu(Core(), client(350, 250)), ContextMenu::View) << zoom;
        commands_.Execute(kCmdPasteHere);
        ASSERT_EQ(Header().TableCount, 2) << zoom;
        // At zoom 2 the menus opened (400, 240) pixels apart, which is (200, 120) in page units,
        // so the corner at (100, 100) lands on (300, 220) as it does at zoom 1.
        EXPECT_EQ(Doc().TableArray[1].Rect, (Rect{300, 220, 500, 320})) << zoom;
    }
}

TEST_F(ObjectClipboardTest, TheClipboardPictureOfOneImageIsThatImageAsItIsShown) {
    DesktopClipboard desktop;
    ImageSurface put;
    // The picture arrives by reference, so a clone is kept for the checks after the command. An
    // invalid one empties `put`, so an earlier copy cannot pass for the new one.
    desktop.put = [&](const std::string&, const std::vector<std::uint8_t>&, const ImageSurface& picture) {
        put = picture.IsValid() ? picture.Clone() : ImageSurface{};
    };
    CommandTable table;
    RegisterClipboardCommands(table, Core(), &desktop);
    // A picture red on its left half, blue on its right.
    Raster raster;
    ASSERT_TRUE(MakeRaster(raster, 40, 20, 0xFFFF0000));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x) raster.At(x, y) = 0xFF0000FF;
    std::vector<std::uint8_t> png;
    ASSERT_EQ(EncodePng(raster, png), CodecStatus::Ok);
    // The half size of 40 by 20 shows the image at 80 by 40, twice the raster's own size. This
    // tells the shown size from the stored one.
    const int image = AddNode({300, 300}, {40, 20}, 1);
    Doc().ObjectArray[image].Picture = Picture::FromEncoded(png);
    Doc().ObjectArray[image].FlipH = 1;
    const int rectangle = AddNode({600, 300});
    // A ColorRef holds red in its lowest byte, while the raster's pixels above hold it above green
    // and blue, so the same red is written 0x0000FF here and 0xFFFF0000 there.
    const ColorRef red = 0x0000FF, blue = 0xFF0000;

    // With a rectangle: the image alone, at its shown size, mirrored.
    for (const float zoom : {1.0f, 2.0f}) {
        Core().Canvas().SetZoom(zoom);
        Select({image, rectangle});
        table.Execute(kCmdEditCopy);
        ASSERT_TRUE(put.IsValid()) << zoom;
        const int w = static_cast<int>(80 * zoom), h = static_cast<int>(40 * zoom);
        EXPECT_EQ(put.Width(), w);
        EXPECT_EQ(put.Height(), h);
        // Mirrored, the blue half is on the left. The samples lie a few pixels inside the edges,
        // at half height.
        EXPECT_EQ(put.GetPixel(3, h / 2), blue) << zoom;
        EXPECT_EQ(put.GetPixel(w - 4, h / 2), red) << zoom;
    }
    // Turned: larger, the uncovered corners in the canvas's key colour.
    Core().Canvas().SetZoom(1.0f);
    // A quarter of a half turn is 45 degrees, where an 80 by 40 picture needs a box of about 85 by
    // 85. Its corner pixel lies outside the turned image.
    Doc().ObjectArray[image].Angle = kHalfTurn / 4;
    table.Execute(kCmdEditCopy);
    ASSERT_TRUE(put.IsValid());
    EXPECT_GT(put.Width(), 80);
    EXPECT_GT(put.Height(), 40);
    EXPECT_EQ(put.GetPixel(0, 0), static_cast<ColorRef>(kPictureDefaultKey));

    // Two images: the page area they cover, with whatever else is drawn there.
    const int second = AddNode({600, 300}, {40, 20}, 1);
    Doc().ObjectArray[second].Picture = Picture::FromEncoded(png);
    Core().Work()[static_cast<std::size_t>(rectangle)].Selected = 0;
    Select({image, second});
    table.Execute(kCmdEditCopy);
    ASSERT_TRUE(put.IsValid());
    // The centres are 300 apart and each image reaches at least 40 beyond its own, so the area is
    // about 380 wide. One image alone would stay far below 300.
    EXPECT_GT(put.Width(), 300);
}

TEST_F(ObjectClipboardTest, PayloadRoundTripsAndRefusesDamagedBytes) {
    const int a = AddNode({200, 200});
    Doc().ObjectArray[a].Text = "text";
    Doc().ObjectArray[a].Link = "link";
    Doc().ObjectArray[a].Picture = Picture::FromEncoded({1, 2, 3});
    ClipboardPayload p;
    p.objects.push_back(Object(a));
    TableRecord table;
    table.Columns = table.Rows = 2;
    p.tables.push_back(table);
    const std::vector<std::uint8_t> bytes = EncodeClipboardPayload(p);
    const auto back = DecodeClipboardPayload(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->objects.size(), 1u);
    EXPECT_EQ(back->objects[0].Text, "text");
    EXPECT_EQ(back->objects[0].Link, "link");
    EXPECT_EQ(back->objects[0].Centre, Object(a).Centre);
    ASSERT_TRUE(back->objects[0].Picture);
    EXPECT_EQ(back->objects[0].Picture->Encoded(), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(back->tables.size(), 1u);

    // Truncated anywhere, a trailing byte, a huge count or a wrong tag: refused.
    for (std::size_t n : {std::size_t{0}, std::size_t{7}, std::size_t{15}, std::size_t{100}, bytes.size() - 1})
        EXPECT_FALSE(DecodeClipboardPayload(std::span(bytes.data(), n))) << n;
    // A complete payload with one byte more must fail too, so the decoder has to account for the
    // whole length and not just find enough bytes.
    std::vector<std::uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeClipboardPayload(longer));
    std::vector<std::uint8_t> huge = bytes;
    // All four bytes are set, so the count reads 4,294,967,295 in either byte order, far more
    // records than the bytes could hold.
    huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;
    EXPECT_FALSE(DecodeClipboardPayload(huge));
    std::vector<std::uint8_t> wrong = bytes;
    wrong[0] = 'X';
    EXPECT_FALSE(DecodeClipboardPayload(wrong));
    // A record value later code would index with (the node kind) is refused as well.
    ClipboardPayload badKind;
    // The record is the one that passed above with only its kind changed, so the refusal can only
    // come from that value.
    badKind.objects.push_back(Object(a));
    badKind.objects[0].NodeKind = 5000;
    EXPECT_FALSE(DecodeClipboardPayload(EncodeClipboardPayload(badKind)));

    // Records another editor put there replace the buffer and paste like our own.
    TakePayload(Core(), *back);
    Header().CurrentPage = 0;
    EXPECT_TRUE(PasteByMarker(Core(), kObjectMarker, 10, 10));
    EXPECT_EQ(Object(Count() - 1).Text, "text");
}

}  // namespace
}  // namespace tessaro::test
