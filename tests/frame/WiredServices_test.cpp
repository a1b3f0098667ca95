// Services reached through the step that calls them: one row per service with the caller that
// reaches it in the running program, and a check of what that caller gives. Where two ways of
// doing one job existed the row goes through the one the program keeps.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/DocumentFile.h"
#include "app/ImageFiles.h"
#include "app/MathSub.h"
#include "app/PictureServices.h"
#include "diagram/CTableSub.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "editors/PlusLibrary.h"
#include "frame/MainCommands.h"
#include "platform/ImageCodec.h"
#include "platform/ShiftJis.h"
#include "platform/TempFolder.h"
#include "search/DictionaryManager.h"
#include "view/CommandIds.h"
#include "view/DrawPage.h"
#include "view/MouseFixture.h"
#include "view/TableCommands.h"
#include "view/TableEditing.h"
#include "view/clipboard/ObjectClipboard.h"

namespace tessaro::frame {
namespace {

namespace fs = std::filesystem;

// A ColorRef has red in its lowest byte and blue in its third, so pure red is 0x0000FF.
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;

// Stands in for the main window where a command table needs a FrameActions to be built. Its
// commands do nothing and its queries give fixed answers, so a check mark under test cannot depend
// on a real frame.
struct QuietFrame : FrameActions {
    void NewDocument() override {}
    void OpenDocument() override {}
    void SaveDocument(bool) override {}
    void ShowAbout() override {}
    void Exit() override {}
    void TogglePane(Pane) override {}
    bool IsPaneShown(Pane) override { return true; }
    void TogglePageList() override {}
    bool IsPageListOpen() override { return false; }
    void ToggleStatusBar() override {}
    bool IsStatusBarShown() override { return true; }
    void ToggleRibbonPanels() override {}
    void ApplyLook(int) override {}
};

// Compares each channel separately, and a difference equal to the tolerance still passes. It
// serves pixels that cannot be exact, such as those that went through JPEG or lie on a smoothed
// edge.
bool Near(ColorRef got, ColorRef want, int tolerance) {
    auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(ColorRefRed(got), ColorRefRed(want)) && close(ColorRefGreen(got), ColorRefGreen(want)) &&
           close(ColorRefBlue(got), ColorRefBlue(want));
}

// A pixel of a decoded (opaque) picture.
ColorRef PicturePixel(const PicturePtr& picture, int x, int y) {
    // Rows start stride bytes apart, and each pixel takes four bytes with blue first, then green
    // and red. That is why p[2] is passed as the red value.
    const auto pixels = picture->Pixels();
    const std::uint8_t* p = pixels->pixels.data() + static_cast<std::size_t>(y) * pixels->stride + 4 * x;
    return MakeColorRef(p[2], p[1], p[0]);
}

// The function returns a value, so it cannot use ASSERT, which needs a void function. A failed
// encoding is recorded by EXPECT and the caller goes on with whatever bytes were produced.
std::vector<std::uint8_t> Encode(const Raster& r, ImageFormat format) {
    std::vector<std::uint8_t> out;
    EXPECT_EQ(EncodeImage(r, format, out), CodecStatus::Ok);
    return out;
}

// The stream is a temporary that closes at the end of its statement, so the bytes have left its
// buffer before the path is handed to a reader.
std::string WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// Row's function pointer mentions the fixture and the fixture's base takes Row as its parameter,
// so one of the two has to be declared ahead.
class WiredServicesTest;
// One service under test. The function text also becomes the test's name through RowName, so it
// has to stay unique after everything but letters and digits is removed.
struct Row {
    const char* function;
    const char* caller;  // what calls it in the program now
    void (*check)(WiredServicesTest&);
};

// The checks are free functions and not members of the fixture, so the using declarations and the
// small accessors below give them public access to what the fixture inherits.
class WiredServicesTest : public test::MouseFixture, public ::testing::WithParamInterface<Row> {
public:
    using MouseFixture::AddNode;
    using MouseFixture::Core;
    using MouseFixture::Count;
    using MouseFixture::Doc;
    using MouseFixture::Drag;
    using MouseFixture::Header;
    using MouseFixture::Object;
    using MouseFixture::Rec;
    using MouseFixture::Release;
    using MouseFixture::Press;
    using MouseFixture::MoveTo;
    using MouseFixture::Settle;

    test::RecordingMessageSink& Sink() { return sink_; }
    fs::path Dir() const { return dir_; }
    CZ90417App& Application() { return App(); }

    // The current page drawn for an output through a painter scaled by `scale` (not a plain
    // translation: the faces clip the painter's own fills, as on a printer).
    ImageSurface RenderPage(double scale = 1.0, int size = 1000) {
        // The surface starts white, so a pixel that nothing painted reads as kWhite. With a scale
        // of 2 the page point (200, 200) is read at pixel (400, 400), and the size has to grow
        // accordingly.
        ImageSurface s = ImageSurface::Create(size, size, PixelFormat::Rgb24);
        s.Fill(kWhite);
        Painter p(s);
        if (scale != 1.0) p.Scale(scale, scale);
        Core().Canvas().Renderer().DrawPage(p, OutputRenderParams(Header().CurrentPage, 1.0, -1));
        // Pending drawing must reach the surface before it is returned, since the callers read its
        // pixels directly.
        p.Flush();
        return s;
    }

    // A square plus-object definition filled with palette colour 1 (red), as definition 0.
    void SquareDefinition() {
        // Slot 0 is reset first, so no field of an earlier definition survives, and the count is
        // set to 1 whatever it was.
        PlusObjectDef& d = Doc().PlusObjectDefArray[0];
        d = PlusObjectDef{};
        const std::vector<Point> pts = {{0, 0},     {0, 0},     {999, 0},   {999, 0},   {999, 0},   {999, 999},
                                        {999, 999}, {999, 999}, {0, 999},   {0, 999},   {0, 999},   {0, 0},
                                        {0, 0},     {0, 0},     {0, 0},     {0, 0}};
        for (std::size_t k = 0; k < pts.size(); ++k) d.Points[k] = pts[k];
        d.PointCount = static_cast<int>(pts.size());
        // Fill numbers count from 1, so 1 refers to Palette[0].
        d.BlockFill[0] = 1;
        d.Palette[0] = static_cast<std::int32_t>(kRed);
        Header().PlusObjectCount = 1;
    }
};

// ---- the rows ------------------------------------------------------------------------------------

void ClipboardPictureIsSavedAndLoadedBack(WiredServicesTest& t) {
    // The raster's colours are written as alpha, red, green, blue, so 0xFF336699 is opaque and
    // comes back as MakeColorRef(0x33, 0x66, 0x99).
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 32, 24, 0xFF336699u));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) r.At(x, y) = 0x00000000u;  // a transparent corner
    const std::vector<std::uint8_t> png = Encode(r, ImageFormat::Png);
    DesktopClipboard desktop;
    // The text side of the clipboard delivers nothing, so the pasted object has to come from the
    // bytes of getImage.
    desktop.get = [](std::vector<std::uint8_t>&) { return std::string(); };
    desktop.getImage = [png] { return png; };
    ASSERT_TRUE(PasteFromClipboard(t.Core(), &desktop, 10, 10));
    ASSERT_EQ(t.Count(), 1);
    const PicturePtr& picture = t.Object(0).Picture;
    ASSERT_TRUE(picture);
    // What the temporary JPEG file held, whole: a JPEG of the picture drawn on white.
    EXPECT_EQ(DetectImageFormat(picture->Encoded().data(), picture->Encoded().size()), ImageFormat::Jpeg);
    EXPECT_EQ(GetPictureSizePixels(picture).width, 32);
    EXPECT_EQ(GetPictureSizePixels(picture).height, 24);
    // JPEG is lossy, hence the tolerance of 16. The first point lies in the transparent 8 x 8
    // corner and must have turned white; the second lies well away from it and keeps the picture's
    // colour.
    EXPECT_TRUE(Near(PicturePixel(picture, 2, 2), kWhite, 16));
    EXPECT_TRUE(Near(PicturePixel(picture, 24, 16), MakeColorRef(0x33, 0x66, 0x99), 16));
    EXPECT_EQ(t.Object(0).PictureTransparentColor, -1);
    for (const auto& entry : fs::directory_iterator(TempFolder::ProcessFolder()))
        EXPECT_NE(entry.path().extension(), ".jpeg") << "left behind: " << entry.path();

    // Bytes that are no picture: the message of a clipboard that gave nothing.
    desktop.getImage = [] { return std::vector<std::uint8_t>{1, 2, 3}; };
    // Empties the sink so that the count of 1 below refers to this paste alone.
    t.Sink().Clear();
    EXPECT_FALSE(PasteFromClipboard(t.Core(), &desktop, 10, 10));
    ASSERT_EQ(t.Sink().count(), 1u);
    EXPECT_EQ(t.Sink().last().text, std::string("クリップボードからの取得エラー\n") + MessageText(30027));
    EXPECT_EQ(t.Count(), 1);
}

// A real JPEG has to come back byte for byte, which shows that it was not decoded and compressed a
// second time. The size is still reported through the out parameters.
void JpegFileIsLoadedAsItIs(WiredServicesTest& t) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 6, 5, 0xFF804020u));
    const std::vector<std::uint8_t> jpeg = Encode(r, ImageFormat::Jpeg);
    int w = 0, h = 0;
    std::int32_t key = -1;
    const PicturePtr kept = LoadImageAsPicture(WriteFile(t.Dir() / "photo.jpg", jpeg), "jpeg", &w, &h, &key);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Encoded(), jpeg);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 5);
    // A PNG under a JPEG's name is decoded like any other file: an opaque one becomes a JPEG.
    const std::vector<std::uint8_t> png = Encode(r, ImageFormat::Png);
    // The name and the given type both say JPEG here, so the result shows that the file's content
    // decides how it is read.
    const PicturePtr decoded = LoadImageAsPicture(WriteFile(t.Dir() / "misnamed.jpg", png), "jpeg", &w, &h, &key);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(DetectImageFormat(decoded->Encoded().data(), decoded->Encoded().size()), ImageFormat::Jpeg);
    EXPECT_EQ(w, 6);
}

// The keys are in ColorRef order: 0x563412 is red 0x12, green 0x34, blue 0x56, and blue alone is
// 0xFF0000.
void PngKeyColourIsReadFromTheLoadedBytes(WiredServicesTest&) {
    const std::string data = std::string(TESSARO_TEST_DATA) + "/images/";
    const std::pair<const char*, std::int32_t> cases[] = {
        {"key-palette-trns.png", 0xFF0000},  // palette entry 2 (blue), the first not opaque
        {"key-rgba-bkgd.png", 0x563412},     // the background chunk's colour
        {"key-rgba-nobkgd.png", 0xFFFFFF},   // no background chunk: white
    };
    for (const auto& [name, want] : cases) {
        // Starts at a value that none of the rows expects, so a reader that leaves the key
        // untouched fails the comparison.
        std::int32_t key = -1;
        ASSERT_TRUE(LoadImageAsPicture(data + name, "png", nullptr, nullptr, &key)) << name;
        EXPECT_EQ(key, want) << name;
    }
}

// Writes a document with one image node to disk and reads it into a fresh DocumentData, so the
// picture can only come from the file. Comparing the encoded bytes shows that the blob passes
// through saving and loading without being encoded again.
void DocumentReaderReadsPictureBlobs(WiredServicesTest& t) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 5, 4, 0xFF112233u));
    const std::vector<std::uint8_t> png = Encode(r, ImageFormat::Png);
    const int n = t.AddNode({300, 300}, {50, 40}, node_kind::kImage);
    t.Rec(n).Picture = Picture::FromEncoded(png);
    const std::string path = (t.Dir() / "pictures.tqn").string();
    ASSERT_TRUE(SaveDocumentFile(path, t.Doc()));
    DocumentData back;
    ASSERT_TRUE(OpenDocumentFile(path, back).ok);
    ASSERT_TRUE(back.ObjectArray[0].Picture);
    EXPECT_EQ(back.ObjectArray[0].Picture->Encoded(), png);
}

// The pasted node must hold another picture object with the same content. The first comparison is
// between the two pointers, the second between the encoded bytes; a paste that shared the pointer
// would pass only the second.
void PastedImageNodeGetsItsOwnPicture(WiredServicesTest& t) {
    Raster r;
    ASSERT_TRUE(MakeRaster(r, 5, 4, 0xFF112233u));
    const int n = t.AddNode({300, 300}, {50, 40}, node_kind::kImage);
    t.Rec(n).Picture = PictureFromBitmap(r);
    t.Rec(n).PictureTransparentColor = 0x332211;
    // CopyObjects is given no node, so the selection and the focus are set by hand as a click
    // would leave them.
    t.Core().Work()[static_cast<std::size_t>(n)].Selected = 1;
    t.Header().FocusedObject = n;
    ASSERT_TRUE(CopyObjects(t.Core()));
    ASSERT_TRUE(PasteObjects(t.Core(), 10, 10));
    ASSERT_EQ(t.Count(), 2);
    ASSERT_TRUE(t.Object(1).Picture);
    EXPECT_NE(t.Object(1).Picture, t.Object(0).Picture);
    EXPECT_EQ(t.Object(1).Picture->Encoded(), t.Object(0).Picture->Encoded());
    EXPECT_EQ(t.Object(1).PictureTransparentColor, 0x332211);
}

void DraggedTableTakesTheSelectedNodesAlong(WiredServicesTest& t) {
    EditorCore& core = t.Core();
    // Away from the zoom console in the top-left corner.
    ASSERT_TRUE(core.InsertTable(kInsertTablePlain, Rect{300, 300, 460, 380}));
    const int node = t.AddNode({700, 450});
    core.Canvas().ComposedFrame();
    core.DeselectAll();
    t.Drag({700, 450}, {700, 450});  // a click selects the node alone
    // The table has to be unselected at this point; otherwise the drag below would not show that
    // Ctrl adds it to the selection.
    ASSERT_EQ(core.Canvas().Renderer().TableWorks()[0].Selected, 0);
    const int undo = core.Undo().UndoCount();
    // Ctrl and the frame of the unselected table: the table joins the selection and is dragged.
    t.Drag({300, 311}, {340, 341}, {true, false, false});
    // The node selected earlier must still be selected, so the table was added and did not replace
    // it.
    ASSERT_NE(core.Work()[static_cast<std::size_t>(node)].Selected, 0);
    EXPECT_EQ(t.Header().FocusedObject, kFocusedTableBase);
    // The drag runs from (300, 311) to (340, 341), which is 40 right and 30 down. The table and
    // the node, from (700, 450) to (740, 480), move by the same amount.
    EXPECT_EQ(t.Doc().TableArray[0].Rect, (Rect{340, 330, 500, 410}));
    EXPECT_EQ(t.Object(node).Centre, (Point{740, 480}));
    // Table and node together cost a single undo step, and the one undo below puts both back.
    EXPECT_EQ(core.Undo().UndoCount(), undo + 1);
    ASSERT_TRUE(core.UndoRedo(true));
    EXPECT_EQ(t.Object(node).Centre, (Point{700, 450}));
    EXPECT_EQ(t.Doc().TableArray[0].Rect, (Rect{300, 300, 460, 380}));
}

void PlusObjectNodeIsPaintedByItsPlan(WiredServicesTest& t) {
    t.SquareDefinition();
    // The half size of 100 x 50 around (300, 300) gives a box from (200, 250) to (400, 350). Two
    // copies split it at x = 300, so their middles are at 250 and 350, where the pixels are read.
    const int n = t.AddNode({300, 300}, {100, 50}, kPlusObjectKindBase);
    ObjectRecord& r = t.Rec(n);
    r.KindParams[kParamCountH] = 2;  // two copies side by side, each 100 x 100
    r.FillKind = 5;                  // the definition's own colours
    r.LineColor = 0;
    t.Settle();
    const ImageSurface page = t.RenderPage();
    EXPECT_EQ(page.GetPixel(250, 300) & 0xFFFFFF, kRed);
    EXPECT_EQ(page.GetPixel(350, 300) & 0xFFFFFF, kRed);
    EXPECT_TRUE(Near(page.GetPixel(300, 300), 0, 96));  // where the two copies' outlines meet
}

void LibraryGridShowsTheNodesPreview(WiredServicesTest& t) {
    t.SquareDefinition();
    // The library works on the document's own definitions, so the square has to be in place before
    // the grid is rendered.
    PlusLibrary library(t.Doc());
    ImageSurface grid;
    library.Render(grid, Rect{0, 0, 1006, 506});
    // Cell 0 of the area (3, 3)-(1003, 503): the shape box (4, 4)-(102, 52) after the insets.
    const Rect cell = PlusLibrary::CellRect(Rect{3, 3, 1003, 503}, 0);
    // The outline is read at the left edge of this box and the fill ten pixels below its top, so a
    // change of the insets moves both points along with it.
    const Rect shape{cell.left + 4, cell.top + 4, cell.right - 2 - 4, cell.bottom - 2 - 4};
    EXPECT_EQ(grid.GetPixel((shape.left + shape.right) / 2, shape.top + 10) & 0xFFFFFF, kRed);
    EXPECT_TRUE(Near(grid.GetPixel(shape.left, (shape.top + shape.bottom) / 2), 0, 96));  // its outline
}

// Flipping both ways would by itself put the node's first corner at the bottom right. The corners
// have to be back in screen order, index 0 at the top left and 2 at the bottom right, because the
// handles are found through them.
void MirroredNodeKeepsItsHandlesInScreenOrder(WiredServicesTest& t) {
    const int n = t.AddNode({300, 300});
    t.Rec(n).FlipH = 1;
    t.Rec(n).FlipV = 1;
    t.Settle();
    t.Core().Canvas().EnsureHitGeometry();
    const auto& box = t.Core().Work()[static_cast<std::size_t>(n)].BoxCorners[kTargetCanvas];
    EXPECT_EQ(box[0], (Point{250, 260}));
    EXPECT_EQ(box[2], (Point{350, 340}));
    // So the bottom-right handle on the screen resizes toward the bottom right.
    t.Drag({300, 300}, {300, 300});
    // The press and release before this selected the node, so its handle can be grabbed. The
    // corner moves by (20, 20) while the opposite one stays at (250, 260): the box becomes 120 x
    // 100, which is a half size of (60, 50) around (310, 310).
    t.Drag({350, 340}, {370, 360});
    EXPECT_EQ(t.Object(n).HalfSize, (Point{60, 50}));
    EXPECT_EQ(t.Object(n).Centre, (Point{310, 310}));
}

void FacesClipPrinterGradations(WiredServicesTest& t) {
    // Bezier face (an ellipse) and polygon face (a pentagon), both in a plain red gradation.
    const int ellipse = t.AddNode({200, 200}, {80, 60}, node_kind::kEllipse);
    const int pentagon = t.AddNode({500, 200}, {80, 80}, node_kind::kPolygon);
    // With the same red in the whole gradation, a pixel shows whether the face was painted there
    // and not which part of the gradation it fell in.
    for (int i : {ellipse, pentagon}) {
        ObjectRecord& r = t.Rec(i);
        r.FillKind = kFillGradation;
        r.Gradation.Type = 0;
        r.Gradation.Colors.fill(static_cast<std::int32_t>(kRed));
        r.LineColor = -1;
        r.ShadowColor = -1;
    }
    t.Settle();
    // Page coordinates double in this image. The ellipse's box starts at (120, 140), so pixel
    // (250, 290) is page point (125, 145), inside the box but outside the curve. The pentagon's
    // box starts at (420, 120), and pixel (850, 250) is page point (425, 125).
    const ImageSurface page = t.RenderPage(2.0, 1400);
    EXPECT_TRUE(Near(page.GetPixel(400, 400), kRed, 8));     // the ellipse's centre
    EXPECT_EQ(page.GetPixel(250, 290) & 0xFFFFFF, kWhite);   // its box corner, off the face
    EXPECT_TRUE(Near(page.GetPixel(1000, 420), kRed, 8));    // the pentagon's middle
    EXPECT_EQ(page.GetPixel(850, 250) & 0xFFFFFF, kWhite);   // its box corner, off the face
}

void TurnedNodeIsResizedAlongItsAxes(WiredServicesTest& t) {
    const int n = t.AddNode({400, 300}, {50, 35});
    t.Rec(n).Angle = kHalfTurn / 4;  // an eighth of a turn
    t.Settle();
    t.Drag({400, 300}, {400, 300});
    t.Core().Canvas().EnsureHitGeometry();
    const auto box = t.Core().Work()[static_cast<std::size_t>(n)].BoxCorners[kTargetCanvas];
    // Handle 2 moved 20 pixels further along the width axis and 10 along the height axis.
    const double ux = (box[1].x - box[0].x) / 100.0, uy = (box[1].y - box[0].y) / 100.0;
    // Dividing the box's edges by their lengths, 100 and 70, gives unit vectors along the turned
    // width and height, so the target can be stated in the node's own axes.
    const double vx = (box[3].x - box[0].x) / 70.0, vy = (box[3].y - box[0].y) / 70.0;
    const Point to{static_cast<int>(std::lround(box[2].x + 20 * ux + 10 * vx)),
                   static_cast<int>(std::lround(box[2].y + 20 * uy + 10 * vy))};
    t.Drag(box[2], to);
    // The opposite corner stays in place, so half of each movement goes into the half size: 50 +
    // 20 / 2 = 60 and 35 + 10 / 2 = 40. The points are rounded to whole pixels, hence the
    // tolerance of 1.
    EXPECT_NEAR(t.Object(n).HalfSize.x, 60, 1);
    EXPECT_NEAR(t.Object(n).HalfSize.y, 40, 1);
    EXPECT_DOUBLE_EQ(t.Object(n).Angle, kHalfTurn / 4);
}

// In Shift-JIS the second byte of both ソ and 表 is 0x5C, the code of the backslash. A search that
// went byte by byte through such text would refuse the last name.
void DictionaryNamesRefuseFileNameCharacters(WiredServicesTest& t) {
    struct Case {
        const char* name;
        const char* refused;  // empty: accepted
    } cases[] = {
        {"a?b/c", "/"},     // the first of the list that occurs, not the first in the name
        {"x\"y", "\""},
        {"ソース表", ""},   // double-byte characters are no forbidden bytes
    };
    for (const Case& c : cases) {
        // Each row starts with an empty sink, so the single message expected for a refusal belongs
        // to that row.
        t.Sink().Clear();
        NameEntry entry;
        const bool accepted = entry.Accept(c.name, nullptr);
        EXPECT_EQ(accepted, std::string(c.refused).empty()) << c.name;
        if (!accepted) {
            ASSERT_EQ(t.Sink().count(), 1u);
            EXPECT_EQ(t.Sink().last().text, std::string(c.refused) + "\n" + MessageText(30316)) << c.name;
        } else {
            EXPECT_EQ(entry.Name, c.name);
        }
    }
}

// The table has four columns and four rows. The drag from (150, 130) to (190, 150) covers columns
// 1 and 2 and rows 1 and 2, counted from 0. The point (110, 170) is in column 0 and row 3, still
// in the table but outside the range, so it gets the table's menu.
void TableMenuKeepsTheRangeUnderThePointer(WiredServicesTest& t) {
    EditorCore& core = t.Core();
    ASSERT_TRUE(core.InsertTable(kInsertTablePlain, Rect{100, 100, 260, 180}));  // 40 x 20 cells
    core.DeselectAll();
    core.Canvas().ComposedFrame();
    t.Drag({150, 130}, {190, 150});  // a range over the unselected table
    ASSERT_EQ(TableEngine(core).RangeTable, 0);
    EXPECT_EQ(ChooseTableMenu(core, {150, 130}), TableMenuChoice::Cell);
    // Choosing the menu must not drop the range, because the cell commands offered next work on
    // it.
    EXPECT_EQ(TableEngine(core).RangeTable, 0);
    EXPECT_EQ(ChooseTableMenu(core, {110, 170}), TableMenuChoice::Table);  // outside the range
}

void VisualStyleCommandsCheckTheStyleInUse(WiredServicesTest& t) {
    CommandTable table;
    QuietFrame frame;
    BuildMainCommandTable(table, t.Core(), frame);
    // The look is changed after the table was built, so the check marks have to be worked out when
    // they are asked for and not while the commands are registered.
    t.Application().AppLook = kCmdLookSilver;
    EXPECT_EQ(table.Checked(kCmdLookSilver), std::optional<bool>(true));
    EXPECT_EQ(table.Checked(kCmdLookBlue), std::optional<bool>(false));
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and rejects
// duplicates. Underscores are dropped too, so ReadDocumentData_pictures becomes
// ReadDocumentDatapictures. The cast is needed because isalnum is undefined for negative char
// values.
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* p = info.param.function; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

// Each row becomes a test of its own with a fresh fixture, so the checks share no document and may
// run in any order.
const Row kRows[] = {
    {"SaveClipboardImageToFile_LoadPictureFile", "ObjectClipboard: PasteFromClipboard -> PasteBitmapAsImage",
     &ClipboardPictureIsSavedAndLoadedBack},
    {"LoadPictureFile", "ImageFiles: LoadImageAsPicture (jpeg)", &JpegFileIsLoadedAsItIs},
    {"ReadPngTransparentColor", "ImageFiles: LoadImageAsPicture (png)",
     &PngKeyColourIsReadFromTheLoadedBytes},
    {"ReadDocumentData_pictures", "DocumentFile: OpenDocumentFile", &DocumentReaderReadsPictureBlobs},
    {"PasteObjects_pictures", "ObjectClipboard: PasteObjects", &PastedImageNodeGetsItsOwnPicture},
    {"OffsetSelectedObjects", "TableMoveState -> CTableSub::OffsetSelection -> CoreTableEditHost",
     &DraggedTableTakesTheSelectedNodesAlong},
    {"PlanPlusObjectNode", "CNodeSub -> DrawPlusObjectNode", &PlusObjectNodeIsPaintedByItsPlan},
    {"DrawPlusObjectPreview", "PlusLibrary::Render (the library dialog's grid)", &LibraryGridShowsTheNodesPreview},
    {"ExchangeFlippedBoxPoints", "PageRenderer::DrawPage after DrawNode", &MirroredNodeKeepsItsHandlesInScreenOrder},
    {"PushClipPolygon_PushClipPolyBezier", "FaceFill: ClipToFace for gradations off image surfaces",
     &FacesClipPrinterGradations},
    {"ResizeBoxByHandle", "HandleDrags: ResizeState for a corner handle",
     &TurnedNodeIsResizedAlongItsAxes},
    {"FindForbiddenFileNameChar", "DictionaryManager: NameEntry::Accept", &DictionaryNamesRefuseFileNameCharacters},
    {"HitIsInRange", "TableCommands: ChooseTableMenu", &TableMenuKeepsTheRangeUnderThePointer},
    {"IsLookSelected", "MainCommands: the visual styles' check marks", &VisualStyleCommandsCheckTheStyleInUse},
};

// A failed ASSERT inside a check leaves only that function, so the call stands last and nothing
// here runs on after it. The trace adds the service and its caller to each failure message.
TEST_P(WiredServicesTest, ReachedThroughItsCaller) {
    SCOPED_TRACE(std::string(GetParam().function) + " via " + GetParam().caller);
    GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(Services, WiredServicesTest, ::testing::ValuesIn(kRows), RowName);

}  // namespace
}  // namespace tessaro::frame
