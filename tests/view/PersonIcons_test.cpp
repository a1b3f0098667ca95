// Person icons: the built-in figures (white background, no white inside), the tints, the node
// and label sizes of each size step, the composed PNG with white transparent, a missing
// variant, and an icon drawn as an image node over a coloured page.
#include "view/PersonIcons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "diagram/CNodeSub.h"
#include "diagram/NodeShapeParams.h"
#include "platform/ImageCodec.h"
#include "platform/Painter.h"
#include "platform/ShiftJis.h"
#include "support/RecordingMessageSink.h"
#include "view/EditorFixture.h"
#include "view/PersonFigures.h"
#include "view/insertion/ObjectInsertion.h"

namespace tessaro {
namespace {

// Follows a person icon from its drawn bitmap to an object on the page. The first tests read the
// figures pixel by pixel, because white later becomes the transparent colour and a white hole
// would let the page show through. The next ones check tint, size step and label alone, then
// compare the composed PNG with the untinted figure and draw the picture as a node. The editor
// tests set the icon settings and the insert kind first, insert at a point, then read the record,
// selection, undo state and messages. The sheet writer runs only when an environment variable asks
// for it.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
// The order matters: the documentation sheet uses the same index for this array and for its row
// heights of 145, 92 and 94 pixel figures.
constexpr PersonFraming kFramings[] = {PersonFraming::UpperBody, PersonFraming::ShoulderUp, PersonFraming::Head};

// White pixels that cannot be reached from the border through white: holes the key colour
// would punch into a figure.
int EnclosedWhite(const Raster& r) {
    // A flood fill starts from the border and spreads through white in four directions; white that
    // it never reaches is counted. In a 3 x 3 bitmap with a dark ring and a white centre the
    // result is 1. White that touches the outside only at a diagonal also counts as enclosed.
    std::vector<std::uint8_t> seen(r.argb.size(), 0);
    std::vector<int> stack;
    const auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
        // The range check has to come first: x = -1 in row 2 would otherwise give the index of the
        // last pixel of row 1.
        const std::size_t i = static_cast<std::size_t>(y) * r.width + x;
        if (seen[i] || r.argb[i] != kWhite) return;
        // Marked when pushed, not when popped, so a pixel enters the stack at most once even if
        // several neighbours reach it.
        seen[i] = 1;
        stack.push_back(static_cast<int>(i));
    };
    // Each corner is offered twice, by its row and by its column; the second offer is dropped
    // because the pixel is already marked.
    for (int x = 0; x < r.width; ++x) push(x, 0), push(x, r.height - 1);
    for (int y = 0; y < r.height; ++y) push(0, y), push(r.width - 1, y);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        // Undoes the index made in push: with a width of 90, index 185 is x = 5, y = 2.
        const int x = i % r.width, y = i / r.width;
        push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
    }
    int enclosed = 0;
    for (std::size_t i = 0; i < r.argb.size(); ++i) enclosed += r.argb[i] == kWhite && !seen[i];
    return enclosed;
}

TEST(PersonFigures, EveryFigureIsAPersonOnPureWhite) {
    int figures = 0;
    for (const PersonFraming f : kFramings) {
        const PersonFigureSize size = PersonFigureSizeOf(f);
        std::set<std::vector<std::uint32_t>> distinct;
        for (int option = 0; option < kPersonFigureOptions; ++option) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(f) << " option " << option);
            Raster r;
            // The option numbers have gaps. A gap must be refused by the drawing call too, and the
            // fresh raster must stay empty.
            if (!PersonFigureExists(option)) {
                EXPECT_FALSE(DrawPersonFigure(f, option, r));
                EXPECT_TRUE(r.Empty());
                continue;
            }
            ASSERT_TRUE(DrawPersonFigure(f, option, r));
            ++figures;
            ASSERT_EQ(r.width, size.width);
            ASSERT_EQ(r.height, size.height);
            // Opaque; the corners are background; the figure covers a good part of the bitmap.
            int figure = 0;
            // Counts every pixel that is not exactly white, so a near-white shade belongs to the
            // figure and would not be keyed out.
            for (const std::uint32_t p : r.argb) {
                ASSERT_EQ(AlphaOf(p), 255u);
                figure += p != kWhite;
            }
            EXPECT_EQ(r.At(0, 0), kWhite);
            EXPECT_EQ(r.At(0, r.height / 4), kWhite);
            // For the 92 x 92 framing this asks for more than 2116 of the 8464 pixels.
            EXPECT_GT(figure, static_cast<int>(r.argb.size()) / 4);
            // No white inside the person: only a mark in the corner (or a crowd of three) may
            // leave a pocket of background between itself and the figure.
            const bool pockets = option <= 1 || option == 3 || option == 4 || option == 48 || option == 49 ||
                                 option == 51 || option >= 54 || (option == 52 && f == PersonFraming::Head);
            // An exempt option is simply not checked. Option 52 is exempt for the head alone and
            // must still have no enclosed white in the other two framings.
            if (!pockets) { EXPECT_EQ(EnclosedWhite(r), 0); }
            // The sizes were asserted equal above, so the pixels alone identify a figure. Two
            // equal figures would collapse into one entry and leave 47.
            distinct.insert(r.argb);
        }
        EXPECT_EQ(distinct.size(), 48u);  // no two variants alike
    }
    EXPECT_EQ(figures, 144);
}

// An id is the base of its framing plus the option: 9701, 9801 or 9901. Option 5 has no figure, so
// 9706, 9806 and 9906 all fail, while 9756 is option 55 and the next id is already outside.
TEST(PersonFigures, BitmapIdsOfTheThreeKinds) {
    struct Case {
        int id;
        bool exists;
        int width;
    };
    const Case cases[] = {{9701, true, 90}, {9706, false, 0}, {9748, false, 0}, {9756, true, 90}, {9757, false, 0},
                          {9801, true, 92}, {9806, false, 0}, {9901, true, 80}, {9906, false, 0}, {9700, false, 0},
                          {9956, true, 80}, {0, false, 0}};
    for (const Case& c : cases) {
        // A new raster for each case, so that the width of 0 expected after a failed load cannot
        // be hidden by the bitmap before it.
        Raster r;
        EXPECT_EQ(LoadPersonIconBitmap(c.id, r), c.exists) << c.id;
        EXPECT_EQ(r.width, c.width) << c.id;
    }
}

TEST(PersonIcons, TintsAndSizeSteps) {
    // Tint 255, 0, 0 raises only red: 128 becomes 211.
    ASSERT_TRUE(PersonIconTint(1));
    Raster grey;
    MakeRaster(grey, 1, 1, 0xFF808080u);
    const auto red = *PersonIconTint(1);
    ApplyChannelGamma(grey, red[0], red[1], red[2]);
    EXPECT_EQ(grey.argb[0], 0xFFD38080u);
    // Index 0 gives no tint at all, unlike index 14, which gives a tint of three zeros. In the
    // grey pixel above, a zero left its channel at 128.
    EXPECT_FALSE(PersonIconTint(0));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(*PersonIconTint(12), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(*PersonIconTint(6), (std::array<int, 3>{0, 17, 100}));
    EXPECT_EQ(*PersonIconTint(14), (std::array<int, 3>{0, 0, 0}));

    struct Case {
        int insertKind;
        PersonIconSettings settings;
        Size node;
    };
    PersonIconSettings man2, head4, face0, wild;
    man2.ManSize = 2;
    head4.HeadSize = 4;
    face0.FaceSize = 0;
    wild.ManSize = 99;
    // Each side is divided by 5 first and then multiplied by the step plus one. Step 2 of 90 x 145
    // is 18 * 3 by 29 * 3, or 54 x 87; step 4 of a head is 16 * 5 by 18 * 5, so its height is 90
    // and not 94. The step of 99 ends up with the size of step 4.
    const Case cases[] = {{kInsertUpperBody, man2, {54, 87}},
                          {kInsertHead, head4, {80, 90}},  // 94 / 5 truncates to 18
                          {kInsertShoulderUp, face0, {18, 18}},
                          {kInsertUpperBody, wild, {90, 145}}};
    for (const Case& c : cases) {
        const auto kind = PersonIconKindOf(c.insertKind);
        ASSERT_TRUE(kind);
        EXPECT_EQ(PersonIconNodeSize(*kind, PersonIconSizeStep(c.insertKind, c.settings)), c.node) << c.insertKind;
    }
    EXPECT_FALSE(PersonIconKindOf(2001));
    EXPECT_FALSE(PersonIconKindOf(1));
}

TEST(PersonIcons, LabelSitsUnderTheIconAndIsFourBytes) {
    // ManSize 2: a 54 x 87 node centred on (300, 200) is 27 x 43 half size; its label spans
    // 100 x 30 from 43 below the centre.
    ObjectRecord node;
    node.HalfSize = {54 / 2, 87 / 2};
    EXPECT_EQ(node.HalfSize, (Point{27, 43}));
    // The full height is passed separately because the half size has lost the odd pixel: 43 * 2 is
    // 86, not 87.
    ApplyPersonIconLabel(node, {300, 200}, 87);
    EXPECT_EQ(node.TextRect, (Rect{250, 243, 350, 273}));
    EXPECT_EQ(node.TextSeparated, 1);
    EXPECT_EQ(node.TextRectFillColor, -1);
    EXPECT_EQ(node.TextRectLineColor, -1);
    // Two characters of two bytes each; the same text in UTF-8 would be 6 bytes long.
    EXPECT_EQ(node.Text.size(), 4u);  // TextLength in CP932 bytes
    EXPECT_EQ(sjis::ToUtf8(node.Text), "名前");
}

TEST(PersonIcons, ComposedPictureKeepsWhiteTransparentAndTheTint) {
    PersonIconSettings s;
    s.IconCol = 1;  // red
    s.IconOpt = 7;  // side part
    ComposedPersonIcon icon;
    ASSERT_TRUE(ComposePersonIconPicture(kInsertShoulderUp, s, icon));
    EXPECT_EQ(icon.type, "png");
    EXPECT_EQ(icon.width, 92);
    EXPECT_EQ(icon.height, 92);
    DecodedImage png;
    ASSERT_EQ(DecodeImageFile(icon.path, png), CodecStatus::Ok);
    // The composed file is left to the caller, who must delete it after reading.
    std::filesystem::remove(icon.path);
    Raster figure;
    // The same figure without a tint is the reference: its white pixels tell which ones must be
    // transparent, and its channels tell what the tint changed.
    ASSERT_TRUE(LoadPersonIconBitmap(9801 + 7, figure));
    ASSERT_EQ(png.raster.width, 92);
    int reddened = 0;
    for (std::size_t i = 0; i < figure.argb.size(); ++i) {
        const std::uint32_t p = png.raster.argb[i];
        if (figure.argb[i] == kWhite) {
            ASSERT_EQ(AlphaOf(p), 0u);  // the background and only the background is transparent
            continue;
        }
        ASSERT_EQ(AlphaOf(p), 255u);
        EXPECT_EQ(GreenOf(p), GreenOf(figure.argb[i]));  // red raised, green and blue kept
        // Only a strict rise counts, and a pixel already at full red cannot rise, so the test asks
        // for a large number of pixels instead of all of them.
        reddened += RedOf(p) > RedOf(figure.argb[i]);
    }
    EXPECT_GT(reddened, 1000);

    // The picture for the node: white is its transparent colour, the file is gone.
    PersonIconPicture picture;
    // The settings are the same but the kind is now the head, so the size changes from 92 x 92 to
    // 80 x 94.
    ASSERT_TRUE(MakePersonIconPicture(kInsertHead, s, picture));
    EXPECT_EQ(picture.width, 80);
    EXPECT_EQ(picture.height, 94);
    // A colour without an alpha byte, so it is not compared with kWhite, which carries alpha 255.
    EXPECT_EQ(picture.transparentColor, 0xFFFFFF);
    ASSERT_TRUE(picture.picture && picture.picture->Pixels());
    EXPECT_EQ(picture.picture->Pixels()->width, 80);
}

TEST(PersonIcons, MissingVariantShowsTheMessageAndLeavesNoFile) {
    const std::string folder = GetAppTempFolder();
    ASSERT_FALSE(folder.empty());
    // A directory iterator can be walked only once, so each call opens the folder anew. The count
    // covers whatever is in the folder, which is why it is compared with a baseline and not with
    // zero.
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator{});
    };
    const auto before = files();
    for (const int kind : {kInsertUpperBody, kInsertShoulderUp, kInsertHead}) {
        // The sink is new for each kind, so the count of 1 belongs to this kind's first call. It
        // is read before the second call, whose messages are not counted.
        test::RecordingMessageSink sink;
        test::ScopedMessageSink guard(sink);
        PersonIconSettings s;
        s.IconOpt = 5;
        ComposedPersonIcon icon;
        EXPECT_FALSE(ComposePersonIconPicture(kind, s, icon));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_TRUE(sink.ShowedId(30102));
        EXPECT_EQ(sink.last().type, MB_ICONERROR);
        PersonIconPicture picture;
        EXPECT_FALSE(MakePersonIconPicture(kind, s, picture));
        EXPECT_FALSE(picture.picture);
    }
    // Not a person icon: no message either.
    test::RecordingMessageSink sink;
    test::ScopedMessageSink guard(sink);
    ComposedPersonIcon icon;
    EXPECT_FALSE(ComposePersonIconPicture(31, PersonIconSettings{}, icon));
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(files(), before);
}

TEST(PersonIcons, DrawnAsAnImageNodeTheBackgroundIsTransparent) {
    PersonIconSettings s;
    s.IconCol = 5;  // blue
    PersonIconPicture icon;
    ASSERT_TRUE(MakePersonIconPicture(kInsertUpperBody, s, icon));
    ObjectRecord r;
    r.ObjectType = kObjectTypeNode;
    r.ObjectId = 1;
    r.NodeKind = node_kind::kImage;
    r.Centre = {100, 100};
    // Around the centre (100, 100) this spans x 55 to 145 and y 28 to 172, which places the pixels
    // probed below.
    r.HalfSize = {45, 72};  // full size: 90 x 144
    // With no shadow and no outline, nothing but the picture can change the page colour near the
    // corners.
    r.ShadowColor = -1;
    r.LineColor = -1;
    r.Picture = icon.picture;
    // The key colour travels beside the picture and not inside this field's neighbour, so both
    // have to be copied to the record.
    r.PictureTransparentColor = icon.transparentColor;
    InitNodeShapeParams(r, 1, 0, false, {});
    std::vector<ObjectRecord> records{r};
    std::vector<ObjectWork> work(1);
    std::vector<PlusObjectDef> defs;
    NodeDocument doc{records, work, defs};
    CNodeSub engine;
    ImageSurface page = ImageSurface::Create(200, 200, PixelFormat::Rgb24);
    page.Fill(0x00C000);
    Painter painter(page);
    NodeRenderParams p;
    // The outline is computed into p first, and the same p is then handed to the drawing call.
    engine.ComputeNodeOutline(doc, 0, p);
    engine.DrawNode(doc, 0, painter, p);
    painter.Flush();
    // Three pixels right of and two below the node's corner, so inside the picture: the page
    // colour here proves that its white was left out.
    EXPECT_EQ(page.GetPixel(58, 30), 0x00C000u);   // the figure's top-left background
    EXPECT_EQ(page.GetPixel(141, 30), 0x00C000u);
    const ColorRef suit = page.GetPixel(100, 150);  // the body, tinted blue
    // A margin of 40 makes the blue tint plain and does not tie the test to an exact shade.
    EXPECT_GT(ColorRefBlue(suit), ColorRefRed(suit) + 40);
    EXPECT_NE(page.GetPixel(100, 45), 0x00C000u);   // the head
}

// ---- insertion through the editing core ----------------------------------------------------

class PersonIconInsertion : public test::EditorFixture {};

TEST_F(PersonIconInsertion, InsertsTheIconInItsSizeWithTheLabelUnderIt) {
    // Each kind reads its own size field: ManSize, FaceSize or HeadSize. The other two are 0, the
    // smallest step, so reading the wrong field would give a much smaller node.
    struct Case {
        int insertKind;
        int ManSize, FaceSize, HeadSize;
        Point half;
    };
    const Case cases[] = {{kInsertUpperBody, 2, 0, 0, {27, 43}},  // 54 x 87
                          {kInsertHead, 0, 0, 4, {40, 45}},       // 80 x 90
                          {kInsertShoulderUp, 0, 1, 0, {18, 18}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insertKind);
        App().ManSize = c.ManSize;
        App().FaceSize = c.FaceSize;
        App().HeadSize = c.HeadSize;
        App().IconCol = 5;
        App().IconOpt = 13;
        Core().SetInsertKind(c.insertKind);
        // A new object goes to the end, so the count before the insertion is also its index.
        const int before = Count();
        ASSERT_TRUE(InsertAtPoint(Core(), 400, 300, -1, -1));
        ASSERT_EQ(Count(), before + 1);
        const ObjectRecord& r = Object(before);
        EXPECT_EQ(r.NodeKind, node_kind::kImage);
        EXPECT_EQ(r.Centre, (Point{400, 300}));
        EXPECT_EQ(r.HalfSize, c.half);
        ASSERT_TRUE(r.Picture);
        EXPECT_EQ(r.PictureTransparentColor, 0xFFFFFF);
        EXPECT_EQ(r.LineColor, -1);  // a picture has no frame
        // The label starts half the full height below the centre: for 87 that is 43, so it runs
        // from 343 to 373; for 90 it runs from 345 to 375.
        const int h = c.half.y * 2 + (c.insertKind == kInsertUpperBody ? 1 : 0);  // 87 is odd
        EXPECT_EQ(r.TextRect, (Rect{350, 300 + h / 2, 450, 300 + h / 2 + 30}));
        EXPECT_EQ(r.Text.size(), 4u);
        EXPECT_EQ(r.TextSeparated, 1);
        EXPECT_EQ(r.TextRectFillColor, -1);
        EXPECT_EQ(r.TextRectLineColor, -1);
        // The new icon takes the focus and is selected in the work entry with the same index.
        EXPECT_EQ(Header().FocusedObject, before);
        EXPECT_EQ(Core().Work()[static_cast<std::size_t>(before)].Selected, 1);
    }
    EXPECT_TRUE(App().Doc().IsModified());
    // One undo step per icon: undoing the last takes it away again.
    ASSERT_TRUE(Core().UndoRedo(true));
    EXPECT_EQ(Count(), 2);
}

TEST_F(PersonIconInsertion, LabelFollowsAnIconKeptInsideThePage) {
    App().ManSize = 4;  // 90 x 145 at the page's top-left corner: moved in, the label with it
    Core().SetInsertKind(kInsertUpperBody);
    // Centred on (3, 3), the icon would begin at x = -42 and y = -69.
    ASSERT_TRUE(InsertAtPoint(Core(), 3, 3, -1, -1));
    const ObjectRecord& r = Object(0);
    EXPECT_GE(r.Centre.x - r.HalfSize.x, 0);
    EXPECT_GE(r.Centre.y - r.HalfSize.y, 0);
    // Measured from the centre as it is after the move: 145 / 2 is 72, and the label is 30 high.
    EXPECT_EQ(r.TextRect, (Rect{r.Centre.x - 50, r.Centre.y + 72, r.Centre.x + 50, r.Centre.y + 102}));
}

TEST_F(PersonIconInsertion, MissingFigureOrFullDocumentInsertsNothing) {
    App().IconOpt = 5;
    Core().SetInsertKind(kInsertShoulderUp);
    EXPECT_FALSE(InsertAtPoint(Core(), 400, 300, -1, -1));
    EXPECT_EQ(Count(), 0);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_TRUE(sink_.ShowedId(30102));
    // Over the canvas that asked for the figure.
    EXPECT_EQ(sink_.last().owner, static_cast<MessageOwner>(&window_));
    EXPECT_FALSE(Core().CanUndo());  // no snapshot for a figure that does not exist

    // Option 0 has a figure, so only the object count can cause the next refusal. The order shows
    // in the undo state: the figure is looked up before the snapshot, the limit is checked after
    // it.
    App().IconOpt = 0;
    // Only the counter is raised, no objects are added; that is enough to reach the limit.
    Header().ObjectCount = kMaxObjects;
    // Removes the message of the first refusal, so the id checked below comes from the second.
    sink_.Clear();
    EXPECT_FALSE(InsertAtPoint(Core(), 400, 300, -1, -1));
    EXPECT_EQ(Header().ObjectCount, kMaxObjects);
    EXPECT_TRUE(sink_.ShowedId(30163));
    EXPECT_TRUE(Core().CanUndo());  // the snapshot taken before the refusal stays
}

// ---- the sheet of all figures for the documentation (TESSARO_WRITE_DOCS=1) -----------------

TEST(PersonIconDocs, WritePersonIconsSheet) {
    const char* v = std::getenv("TESSARO_WRITE_DOCS");
    if (v == nullptr || std::string(v) != "1") GTEST_SKIP() << "set TESSARO_WRITE_DOCS=1 to write docs/person-icons.png";
    constexpr int kCols = 16, kCellW = 100, kLabelH = 14, kPad = 6;
    // Each row holds the figure, its label and the padding: 165, 112 and 114 pixels, in the order
    // of kFramings.
    const int rowHeights[3] = {145 + kLabelH + kPad, 92 + kLabelH + kPad, 94 + kLabelH + kPad};
    const int rowsPerFraming = 3;  // 48 figures in rows of 16
    int height = 0;
    for (const int h : rowHeights) height += rowsPerFraming * h;
    // One more row for the tints. The sheet becomes 1600 wide and 3 * 391 + 171 = 1344 high.
    const int tintRow = 145 + kLabelH + 2 * kPad;
    ImageSurface sheet = ImageSurface::Create(kCols * kCellW, height + tintRow, PixelFormat::Rgb24);
    sheet.Fill(0xF4F0EC);
    Painter painter(sheet);
    FontSpec font;
    font.face = "Meiryo UI";
    font.height = -11;
    painter.SetFont(font);
    painter.SetTextColor(0x404040);
    int y = 0;
    const auto place = [&](const Raster& r, int x0, int y0, const std::string& label) {
        // Keyed: only the figure is drawn, the sheet shows through the white.
        ImageSurface s = ImageSurface::Create(r.width, r.height, PixelFormat::Argb32);
        for (int yy = 0; yy < r.height; ++yy)
            for (int xx = 0; xx < r.width; ++xx)
                if (r.At(xx, yy) != kWhite) s.SetPixel(xx, yy, ColorRefFromArgb(r.At(xx, yy)));
        // Centres the figure in its cell without scaling: a width of 90 leaves 5 pixels on either
        // side.
        painter.DrawImage(s, PaintRect{x0 + (kCellW - r.width) / 2, y0, x0 + (kCellW - r.width) / 2 + r.width, y0 + r.height},
                          ImageFilter::Nearest);
        painter.SetTextAlign(TextHAlign::Center, TextVAlign::Top);
        painter.TextOut(x0 + kCellW / 2, y0 + r.height + 1, label);
    };
    for (int f = 0; f < 3; ++f) {
        int n = 0;
        for (int option = 0; option < kPersonFigureOptions; ++option) {
            if (!PersonFigureExists(option)) continue;
            Raster r;
            ASSERT_TRUE(DrawPersonFigure(kFramings[f], option, r));
            // Counts drawn figures and not options, so a gap in the numbering leaves no empty
            // cell. The label still shows the option number.
            const int col = n % kCols, row = n / kCols;
            place(r, col * kCellW, y + row * rowHeights[f] + kPad / 2, std::to_string(option));
            ++n;
        }
        y += rowsPerFraming * rowHeights[f];
    }
    // The fourteen colours on one figure.
    for (int col = 0; col <= 13; ++col) {
        Raster r;
        ASSERT_TRUE(LoadPersonIconBitmap(9701 + 12, r));
        // Column 0 has no tint and shows the figure in its own colours.
        if (const auto t = PersonIconTint(col)) ApplyChannelGamma(r, (*t)[0], (*t)[1], (*t)[2]);
        place(r, col * kCellW, y + kPad, "IconCol " + std::to_string(col));
    }
    // Drawing must be finished before the surface is written out.
    painter.Flush();
    ASSERT_TRUE(sheet.WritePng(std::string(TESSARO_SOURCE_DIR) + "/docs/person-icons.png"));
}

}  // namespace
}  // namespace tessaro
