// Text and pictures from other programs, through the desktop clipboard and dropped links.
#include <gtest/gtest.h>

#include "app/PictureServices.h"
#include "view/MouseFixture.h"
#include "view/clipboard/ForeignPaste.h"
#include "view/clipboard/ObjectClipboard.h"

namespace tessaro::test {
namespace {

class ForeignPasteTest : public MouseFixture {
protected:
    // A desktop clipboard holding `text` (UTF-8) and `image` (encoded bytes).
    DesktopClipboard Desktop(std::string text, std::vector<std::uint8_t> image = {}) {
        DesktopClipboard d;
        // Both callbacks capture copies, so the clipboard stays valid after the arguments are
        // gone. The byte vector passed in is left untouched.
        d.get = [text](std::vector<std::uint8_t>&) { return text; };
        d.getImage = [image] { return image; };
        return d;
    }
    static std::vector<std::uint8_t> Png(int w, int h) {
        Raster r;
        // EXPECT is needed here because the ASSERT macros work only in functions returning void.
        EXPECT_TRUE(MakeRaster(r, w, h, 0xFF336699u));
        std::vector<std::uint8_t> out;
        EXPECT_EQ(EncodeImage(r, ImageFormat::Png, out), CodecStatus::Ok);
        return out;
    }
};

TEST_F(ForeignPasteTest, TextOfSeveralLinesBecomesOneBoxPerLineOrOneBox) {
    // Two lines ending in a break, the first holding a tab.
    const std::string text = "ab\tcd\r\nef\r\n";
    Core().DropPoint = {200, 100};
    // The answer picks the outcome: No gives one box per line, Yes a single box, Cancel inserts
    // nothing.
    sink_.Answer(IDNO);
    ASSERT_TRUE(PasteTextAsNodes(Core(), text, "http://x.org/"));
    EXPECT_TRUE(sink_.ShowedId(kMsgTextHasLineBreaks));
    ASSERT_EQ(Count(), 2);
    // The tab turns into a line break inside its box, and the break at the end of the text adds no
    // third, empty box.
    EXPECT_EQ(Object(0).Text, "ab\r\ncd");
    EXPECT_EQ(Object(1).Text, "ef");
    EXPECT_EQ(Object(0).Centre, (Point{200, 100}));
    // Each further box is shifted so that they do not cover each other: 200 + 15 and 100 + 15 for
    // the second.
    EXPECT_EQ(Object(1).Centre, (Point{215, 115}));
    EXPECT_EQ(Object(1).Link, "http://x.org/");
    EXPECT_EQ(Core().DropPoint, (Point{}));  // used up
    ASSERT_TRUE(Core().UndoRedo(true));       // one undo step for both
    EXPECT_EQ(Count(), 0);

    sink_.Answer(IDYES);
    ASSERT_TRUE(PasteTextAsNodes(Core(), text, ""));
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Object(0).Text, "ab\r\ncd\r\nef");

    sink_.Answer(IDCANCEL);
    EXPECT_FALSE(PasteTextAsNodes(Core(), text, ""));
    EXPECT_EQ(Count(), 1);

    // Forgets the earlier messages, so the check below can only be met by this call. A lone line
    // break counts as no text.
    sink_.Clear();
    EXPECT_FALSE(PasteTextAsNodes(Core(), "\r\n", ""));
    EXPECT_TRUE(sink_.ShowedId(kMsgNoClipboardText));
}

TEST_F(ForeignPasteTest, PasteCommandTakesTextOrPictureFromTheDesktop) {
    DesktopClipboard text = Desktop("\xE3\x81\x82");  // "あ"
    ASSERT_TRUE(PasteFromClipboard(Core(), &text, 10, 10));
    ASSERT_EQ(Count(), 1);
    // The three UTF-8 bytes arrive as the two bytes of the same character in Shift-JIS, the
    // encoding the node text is kept in here.
    EXPECT_EQ(Object(0).Text, "\x82\xA0");

    // The text is empty, so the paste falls through to the picture.
    DesktopClipboard picture = Desktop("", Png(40, 30));
    ASSERT_TRUE(PasteFromClipboard(Core(), &picture, 10, 10));
    ASSERT_EQ(Count(), 2);
    EXPECT_TRUE(Object(1).Picture);
    EXPECT_EQ(GetPictureSizePixels(Object(1).Picture).width, 40);
    EXPECT_EQ(Object(1).PictureTransparentColor, -1);
    EXPECT_EQ(Header().FocusedObject, 1);

    // Bytes that are no image, or one above the pixel cap, insert nothing.
    std::vector<std::uint8_t> junk = Png(4, 4);
    // Twenty bytes keep the PNG signature (8), the chunk length and type (4 + 4) and the width
    // (4), then stop inside the header, so decoding must fail.
    junk.resize(20);
    DesktopClipboard broken = Desktop("", junk);
    EXPECT_FALSE(PasteFromClipboard(Core(), &broken, 10, 10));
    DecodeLimits small;
    // 20 x 20 gives 400 pixels, above this cap of 100, although the image itself is valid.
    small.maxPixels = 100;
    const std::vector<std::uint8_t> big = Png(20, 20);
    EXPECT_FALSE(PasteImageBytes(Core(), big, "", small));
    EXPECT_EQ(Count(), 2);
}

TEST_F(ForeignPasteTest, DroppedLinkOnANodeAsksBeforeReplacingItsLink) {
    const int a = AddNode({300, 300});
    // Set once for the three calls that follow: unlike pasting text, setting a link leaves the
    // drop point in place.
    Core().DropPoint = {300, 300};
    ASSERT_TRUE(SetLinkAtDropPoint(Core(), "http://one/"));
    EXPECT_EQ(Object(a).Link, "http://one/");
    // The node had no link yet, so nothing had to be asked.
    EXPECT_TRUE(sink_.empty());

    sink_.Answer(IDNO);
    EXPECT_FALSE(SetLinkAtDropPoint(Core(), "http://two/"));
    EXPECT_TRUE(sink_.ShowedId(kMsgReplaceLink));
    EXPECT_EQ(Object(a).Link, "http://one/");
    sink_.Answer(IDYES);
    EXPECT_TRUE(SetLinkAtDropPoint(Core(), "http://two/"));
    EXPECT_EQ(Object(a).Link, "http://two/");

    // Far from the only node, so there is nothing to receive the link and the call returns false.
    Core().DropPoint = {700, 500};  // empty canvas
    EXPECT_FALSE(SetLinkAtDropPoint(Core(), "http://three/"));
}

}  // namespace
}  // namespace tessaro::test
