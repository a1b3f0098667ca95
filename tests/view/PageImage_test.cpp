// Pages as the outputs see them (zoom 1 and others, the page alone), compared pixel for pixel
// with golden pictures: every document under tests/data/ and four documents built here for the
// purpose (every node kind with fills, gradations, shadows, turns, flips, texts and pictures;
// every arc kind with its end shapes; rows of labelled boxes with connectors; a gradation
// background; tables). Set TESSARO_WRITE_RENDER_GOLDEN=1 to write the built documents and the
// golden pictures again. The page image writer, drawing in bands of any height, gives the same
// pixels, and in every format the file the page drawn into a surface of its own and handed to
// the encoder gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DocumentFile.h"
#include "app/DocumentStream.h"
#include "diagram/ArcKinds.h"
#include "diagram/CTableSub.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/StyledLine.h"
#include "platform/ImageCodec.h"
#include "platform/ShiftJis.h"
#include "view/DrawPage.h"
#include "view/PageImage.h"

#include <sys/mman.h>
#include <unistd.h>

namespace tessaro {
namespace {

namespace fs = std::filesystem;

const fs::path kData = TESSARO_TEST_DATA;
const fs::path kRenderData = kData / "render";

bool WriteGolden() { return std::getenv("TESSARO_WRITE_RENDER_GOLDEN") != nullptr; }

std::string Sj(const char* utf8) { return sjis::FromUtf8(utf8).value(); }

// ---- the documents built for these tests --------------------------------------------------------

std::unique_ptr<DocumentData> NewDocument(int width, int height, int pages) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = width;
    h.PageHeight = height;
    h.PageCount = pages;
    return doc;
}

int Push(DocumentData& doc, ObjectRecord r) {
    const int i = doc.DocumentHeader.ObjectCount++;
    r.ObjectId = i + 1;
    doc.ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    return i;
}

ObjectRecord Node(int page, int kind, Point centre, Point half) {
    ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
    r.Page = page;
    r.NodeKind = kind;
    InitNodeShapeParams(r, 0, 0, false, {});
    r.Centre = centre;
    r.HalfSize = half;
    r.FillKind = kFillSolid;
    r.ShadowColor = -1;
    r.LineColor = 0x303030;
    r.LineWidth = 1;
    r.TextRect = {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
    return r;
}

PicturePtr SamplePicture() {
    Raster r;
    MakeRaster(r, 48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x)
            r.At(x, y) = MakeArgb(255, static_cast<std::uint32_t>(x * 5), static_cast<std::uint32_t>(y * 7),
                                  (x + y) % 8 < 4 ? 200u : 40u);
    std::vector<std::uint8_t> bytes;
    EncodePng(r, bytes);
    return Picture::FromEncoded(std::move(bytes));
}

// A diamond drawn by the plus-object code: one closed block of four Bezier pieces.
PlusObjectDef Diamond() {
    PlusObjectDef d;
    d.SetName("diamond");
    const Point corners[4] = {{500, 0}, {999, 500}, {500, 999}, {0, 500}};
    int n = 0;
    for (int k = 0; k < 4; ++k) {
        const Point a = corners[k], b = corners[(k + 1) % 4];
        d.Points[n++] = a;
        d.Points[n++] = {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
        d.Points[n++] = {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3};
    }
    d.Points[n++] = corners[0];
    d.Points[n++] = corners[0];
    d.Points[n++] = corners[0];
    d.PointCount = n;
    d.BlockFill[0] = 2;
    for (int k = 0; k < kPlusObjectPaletteSize; ++k) d.Palette[k] = 0x204060 + k * 0x101010;
    return d;
}

// Page 0: the 33 node kinds and a plus object with every fill kind, shadows, turns, flips,
// line styles and texts (horizontal, vertical, separated with its connector). Page 1: every
// arc kind between two nodes with its end shapes, and free arcs.
std::unique_ptr<DocumentData> BuildGallery() {
    auto doc = NewDocument(1200, 1000, 2);
    doc->PlusObjectDefArray[0] = Diamond();
    doc->DocumentHeader.PlusObjectCount = 1;
    const int gradTypes[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16};
    const char* texts[] = {"図形", "Tessaro", "縦書きの文字", "二行の\r\n文字", "あいう ABC"};
    std::vector<int> kinds;
    for (int k = 1; k <= 33; ++k) kinds.push_back(k);
    kinds.push_back(kPlusObjectKindBase);
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        const int col = static_cast<int>(n) % 6, row = static_cast<int>(n) / 6;
        ObjectRecord r = Node(0, kinds[n], {100 + col * 200, 80 + row * 160}, {60 + col * 3, 40 + row * 2});
        if (IsPlusObjectKind(kinds[n])) InitNodeShapeParams(r, 0, 0, false, std::span(doc->PlusObjectDefArray.data(), 1));
        r.Angle = n % 5 == 4 ? 0.35 : 0.0;
        r.FlipH = n % 7 == 3 ? 1 : 0;
        r.FlipV = n % 11 == 5 ? 1 : 0;
        r.FillKind = n % 4 == 0 ? kFillGradation : n % 4 == 1 ? kFillSolid : n % 4 == 2 ? kFillBrightRandom : kFillDarkRandom;
        r.FillColor = static_cast<std::int32_t>(0x40A0E0 + n * 0x030507);
        r.Gradation.Type = gradTypes[n % 14];
        r.Gradation.RotateWithObject = n % 2 == 0 ? 1 : 0;
        for (int k = 0; k < kGradationColorCount; ++k)
            r.Gradation.Colors[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(0x2080C0 + k * 0x0A0C04 + n * 0x0301);
        r.ShadowColor = n % 3 == 0 ? 0xA0A0A0 : -1;
        r.ShadowOffset = {6, 4};
        r.ShadowLight = static_cast<std::int32_t>(n % 9);
        r.LineWidth = 1 + static_cast<int>(n % 3);
        r.LineStyle = static_cast<std::int32_t>((n * 7) % 40);
        if (kinds[n] == 1) r.Picture = SamplePicture();
        if (n % 2 == 0) {
            r.Text = Sj(texts[(n / 2) % 5]);
            r.SetFontName(n % 4 == 0 ? "MS Gothic" : "Meiryo UI");
            r.FontSize = 9 + static_cast<int>(n % 5);
            r.Bold = n % 6 == 0 ? 1 : 0;
            r.Italic = n % 10 == 2 ? 1 : 0;
            r.Underline = n % 8 == 4 ? 1 : 0;
            r.TextColor = n % 3 == 0 ? 0x000080 : 0;
            r.TextBackColor = n % 10 == 6 ? 0xC0FFFF : -1;
            r.TextDirection = (n / 2) % 5 == 2 ? 1 : 0;
        }
        if (n == 8 || n == 20) {
            // A separated text in its own framed rectangle below the node, with its connector.
            r.TextSeparated = 1;
            r.ShowTextLink = 1;
            r.TextRect = {r.Centre.x - 50, r.Centre.y + 48, r.Centre.x + 60, r.Centre.y + 76};
            r.TextRectFillColor = 0xE0FFE0;
            r.TextRectLineColor = 0x008000;
            r.TextRectLineWidth = 1;
            r.TextRectShadowColor = n == 20 ? 0x808080 : -1;
            r.TextRectShadowOffset = {3, 3};
        }
        Push(*doc, std::move(r));
    }

    // Page 1: arcs.
    std::int32_t ids = doc->DocumentHeader.ObjectCount;
    for (int kind = 0; kind <= arc_kind::kLast; ++kind) {
        const int x = (kind % 4) * 300, y = (kind / 4) * 160;
        const Point left{x + 50, y + 50}, right{x + 240, y + 120};
        ObjectRecord a = Node(1, 2, left, {34, 20});
        ObjectRecord b = Node(1, 3, right, {34, 20});
        a.FillColor = 0xF0E8D8;
        b.FillColor = 0xD8E8F0;
        const int ia = Push(*doc, std::move(a)), ib = Push(*doc, std::move(b));
        ObjectRecord arc = MakeDefaultObjectRecord(kObjectTypeArc);
        arc.Page = 1;
        arc.ArcKind = kind;
        arc.StartPoint = left;
        arc.EndPoint = right;
        arc.StartObjectId = doc->ObjectArray[static_cast<std::size_t>(ia)].ObjectId;
        arc.EndObjectId = doc->ObjectArray[static_cast<std::size_t>(ib)].ObjectId;
        arc.StartConnection = kAutoConnection;
        arc.EndConnection = kAutoConnection;
        SetArcKindDefaults(arc);
        arc.LineColor = 0x8B3A1A;
        arc.LineWidth = kind >= 20 ? 1 : 2;
        arc.LineStyle = kind % 6 == 5 ? 3 : 0;
        arc.FillColor = 0x60C0F0;
        arc.StartArcEnd = ArcEnd{kind % 4, 8 + kind % 3, 5, 0x2050E0, 0x202020, 1, 0};
        arc.EndArcEnd = ArcEnd{(kind + 1) % 4, 10, 6, 0x20A040, kind % 2 ? -1 : 0x202020, 1, 0};
        if (kind % 5 == 1) arc.Text = Sj("線");
        ++ids;
        Push(*doc, std::move(arc));
    }
    for (int k = 0; k < 3; ++k) {
        ObjectRecord arc = MakeDefaultObjectRecord(kObjectTypeArc);
        arc.Page = 1;
        arc.ArcKind = k == 0 ? arc_kind::kStraight : k == 1 ? arc_kind::kCurve2 : arc_kind::kWave;
        arc.StartPoint = {40 + k * 380, 980};
        arc.EndPoint = {360 + k * 380, 900 - k * 40};
        SetArcKindDefaults(arc);
        arc.LineColor = 0x0000C0;
        arc.LineWidth = 3;
        arc.EndArcEnd = ArcEnd{1, 12, 8, 0x0000C0, -1, 1, 0};
        Push(*doc, std::move(arc));
    }
    return doc;
}

// Rows of labelled 80 x 30 boxes, each joined to the box above it (the left one in the first
// row) by a connector with an arrow: the document of the page-image benchmark, small.
std::unique_ptr<DocumentData> BuildBoxes() {
    auto doc = NewDocument(1000, 300, 1);
    constexpr int kColumns = 10, kBoxes = 60;
    for (int i = 0; i < kBoxes; ++i) {
        ObjectRecord r = Node(0, 2, {50 + (i % kColumns) * 100, 25 + (i / kColumns) * 50}, {40, 15});
        r.FillColor = 0xF0E0C0;
        r.Text = "Box " + std::to_string(i + 1);
        r.FontSize = 9;
        r.SetFontName("Meiryo UI");
        r.TextColor = 0;
        r.TextBackColor = -1;
        Push(*doc, std::move(r));
    }
    for (int i = 1; i < kBoxes; ++i) {
        ObjectRecord arc = MakeDefaultObjectRecord(kObjectTypeArc);
        arc.ArcKind = arc_kind::kStraight;
        arc.PointCount = 2;
        arc.StartObjectId = (i >= kColumns ? i - kColumns : i - 1) + 1;
        arc.EndObjectId = i + 1;
        arc.StartConnection = arc.EndConnection = kAutoConnection;
        arc.LineColor = 0x606060;
        arc.StartArcEnd.Kind = 0;
        arc.EndArcEnd = ArcEnd{1, 8, 6, 0x606060, -1, 1, 0};
        Push(*doc, std::move(arc));
    }
    return doc;
}

// A gradation behind rotated shapes and a large text, on a page whose size is not a round
// number.
std::unique_ptr<DocumentData> BuildBackdrop() {
    auto doc = NewDocument(777, 555, 1);
    DocumentHeader& h = doc->DocumentHeader;
    h.PageBackgroundType = 11;
    for (int k = 0; k < kGradationColorCount; ++k)
        h.PageBackgroundColors[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(0xF0D0B0 - k * 0x060402);
    for (int k = 0; k < 12; ++k) {
        ObjectRecord r = Node(0, 2 + (k * 5) % 30, {60 + k * 60, 80 + (k % 4) * 120}, {50, 35});
        r.Angle = k * 0.5;
        r.FillColor = static_cast<std::int32_t>(0x3060C0 + k * 0x0B0907);
        r.LineWidth = 3;
        r.ShadowColor = 0x404040;
        r.ShadowOffset = {8, 8};
        Push(*doc, std::move(r));
    }
    ObjectRecord t = Node(0, 2, {388, 500}, {300, 40});
    t.FillKind = 0;
    t.LineColor = -1;
    t.Text = Sj("大きな文字 Large text");
    t.FontSize = 28;
    t.SetFontName("MS Mincho");
    t.TextColor = 0x402000;
    t.TextBackColor = -1;
    Push(*doc, std::move(t));
    return doc;
}

// Three tables with texts, merged cells, a diagonal, thick and styled frames and rules of
// random colours, with a node over one of them.
std::unique_ptr<DocumentData> BuildTables() {
    auto doc = NewDocument(900, 700, 1);
    const struct {
        Rect rect;
        int columns, rows;
    } specs[] = {{{40, 40, 440, 200}, 4, 4}, {{480, 60, 860, 420}, 3, 6}, {{60, 300, 400, 660}, 5, 8}};
    for (int t = 0; t < 3; ++t) {
        TableRecord& table = doc->TableArray[static_cast<std::size_t>(t)];
        table.Page = 0;
        table.Rect = specs[t].rect;
        table.Columns = specs[t].columns;
        table.Rows = specs[t].rows;
        SetEqualShares(table.ColumnWidths, table.Columns);
        SetEqualShares(table.RowHeights, table.Rows);
        table.FrameColor = 0x404040;
        table.FrameWidth = 2 + t;
        table.FrameStyle = t == 2 ? 6 : 0;
        table.Cells.fill(MakeDefaultTableCell());
        for (int c = 0; c < table.Columns; ++c) {
            for (int r = 0; r < table.Rows; ++r) {
                TableCell& cell = table.Cell(c, r);
                const std::string text = (c + r) % 3 == 0 ? "表 " + std::to_string(c) + "-" + std::to_string(r)
                                                          : "Cell " + std::to_string(c * 10 + r);
                cell.SetText(Sj(text.c_str()));
                cell.BackColor = (c + r) % 4 == 0 ? 0xE0F0FF : (c + r) % 4 == 1 ? -1 : 0xFFFFFF;
                cell.AlignH = c % 3;
                cell.AlignV = r % 3;
                cell.FontSize = 9 + (c + r) % 4;
                cell.Bold = (c * r) % 5 == 1 ? 1 : 0;
                cell.TextColor = r == 0 ? 0x800000 : 0;
                if (t == 1) {
                    cell.RightStyle = 38;
                    cell.BottomStyle = 39;
                    cell.RightWidth = cell.BottomWidth = 3;
                }
            }
        }
        if (t == 0) {
            table.Cell(1, 1).RightColor = -1;  // joined with the cell to its right
            table.Cell(0, 2).BottomColor = -1;  // and with the one below
        }
        if (t == 2) {
            table.Cell(2, 3).DiagonalColor = 0x0000FF;
            table.Cell(2, 3).DiagonalWidth = 2;
        }
    }
    doc->DocumentHeader.TableCount = 3;
    ObjectRecord over = Node(0, 3, {620, 240}, {90, 60});
    over.FillColor = 0x60C0F0;
    over.Text = Sj("表の上");
    Push(*doc, std::move(over));
    return doc;
}

struct Built {
    const char* file;
    std::unique_ptr<DocumentData> (*build)();
};
const Built kBuilt[] = {{"gallery.tqn", BuildGallery},
                        {"boxes.tqn", BuildBoxes},
                        {"backdrop.tqn", BuildBackdrop},
                        {"tables.tqn", BuildTables}};

// ---- rendering and comparing ----------------------------------------------------------------------

// One page as the page outputs draw it: an opaque image of the zoomed page size.
ImageSurface RenderPage(DocumentData& doc, int page, double zoom) {
    PageRenderer renderer(doc);
    const DocumentHeader& h = doc.DocumentHeader;
    ImageSurface s = ImageSurface::Create(static_cast<int>(h.PageWidth * zoom), static_cast<int>(h.PageHeight * zoom),
                                          PixelFormat::Rgb24);
    Painter painter(s);
    renderer.DrawPage(painter, OutputRenderParams(page, zoom, h.PageFrameColor));
    painter.Flush();
    return s;
}

bool LoadDocument(const fs::path& path, DocumentData& doc) {
    if (path.extension() == ".tqn") return OpenDocumentFile(path.string(), doc).ok;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ReadDocumentData(bytes, doc);
}

struct Case {
    fs::path document;
    int page;
    double zoom;
    std::string golden;  // file name under tests/data/render/golden/
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    const auto add = [&](const fs::path& doc, int page, double zoom) {
        std::string name = doc.parent_path().filename().string() + "-" + doc.stem().string() + "-p" +
                           std::to_string(page);
        if (zoom != 1.0) name += "-z" + std::to_string(static_cast<int>(zoom * 100));
        cases.push_back({doc, page, zoom, name + ".png"});
    };
    add(kData / "view" / "sample.tqn", 0, 1.0);
    add(kData / "view" / "sample.tqn", 1, 1.0);
    for (const char* s : {"empty.stream", "objects.stream", "table.stream"}) add(kData / "doc" / s, 0, 1.0);
    add(kRenderData / "gallery.tqn", 0, 1.0);
    add(kRenderData / "gallery.tqn", 1, 1.0);
    add(kRenderData / "gallery.tqn", 0, 0.5);
    add(kRenderData / "gallery.tqn", 1, 1.37);
    add(kRenderData / "boxes.tqn", 0, 1.0);
    add(kRenderData / "backdrop.tqn", 0, 1.0);
    add(kRenderData / "backdrop.tqn", 0, 2.0);
    add(kRenderData / "tables.tqn", 0, 1.0);
    add(kRenderData / "tables.tqn", 0, 1.5);
    return cases;
}

// Counts the pixels whose colour differs from the golden picture; -1 when the sizes differ.
long DifferingPixels(const ImageSurface& s, const DecodedImage& golden) {
    if (golden.raster.width != s.Width() || golden.raster.height != s.Height()) return -1;
    long differ = 0;
    for (int y = 0; y < s.Height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(s.Row(y));
        for (int x = 0; x < s.Width(); ++x)
            differ += (row[x] & 0xFFFFFFu) != (golden.raster.At(x, y) & 0xFFFFFFu);
    }
    return differ;
}
long DifferingPixels(const Raster& r, const DecodedImage& golden) {
    if (golden.raster.width != r.width || golden.raster.height != r.height) return -1;
    long differ = 0;
    for (std::size_t i = 0; i < r.argb.size(); ++i) differ += (r.argb[i] & 0xFFFFFFu) != (golden.raster.argb[i] & 0xFFFFFFu);
    return differ;
}

int ZoomedSide(int side, double zoom) { return static_cast<int>(side * zoom); }

TEST(PageImageGolden, BuiltDocumentsAreCommitted) {
    for (const Built& b : kBuilt) {
        const fs::path path = kRenderData / b.file;
        if (WriteGolden()) {
            fs::create_directories(kRenderData);
            ASSERT_TRUE(SaveDocumentFile(path.string(), *b.build()));
        }
        DocumentData doc;
        ASSERT_TRUE(OpenDocumentFile(path.string(), doc).ok) << path;
        EXPECT_EQ(doc.DocumentHeader.ObjectCount, b.build()->DocumentHeader.ObjectCount) << path;
    }
}

// The golden pictures were drawn in one run, case after case, so the random-colour line styles
// (a new colour at every paint) took their colours from one sequence: each case starts where
// the previous case's paint left the sequence, as in that run.
TEST(PageImageGolden, PagesDrawAsTheGoldenPictures) {
    SharedLineRandom().Seed(1);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.golden);
        DocumentData doc;
        ASSERT_TRUE(LoadDocument(c.document, doc));
        const MsvcRandom random = SharedLineRandom();
        const ImageSurface s = RenderPage(doc, c.page, c.zoom);
        const MsvcRandom afterPaint = SharedLineRandom();
        const fs::path golden = kRenderData / "golden" / c.golden;
        if (WriteGolden()) {
            fs::create_directories(golden.parent_path());
            ASSERT_TRUE(s.WritePng(golden.string()));
        }
        DecodedImage expected;
        ASSERT_EQ(DecodeImageFile(golden.string(), expected), CodecStatus::Ok);
        EXPECT_EQ(DifferingPixels(s, expected), 0);

        // The page image writer, in bands of awkward heights (objects cross every band edge)
        // and of the default height, on four threads and on one, encoded and decoded again.
        // Pages with tables draw their bands on one thread.
        PageRenderer renderer(doc);
        const DocumentHeader& h = doc.DocumentHeader;
        bool tables = false;
        for (int t = 0; t < doc.TablesInUse(); ++t) tables |= doc.TableArray[static_cast<std::size_t>(t)].Page == c.page;
        for (const auto& [rows, threads] : {std::pair{7, 4}, {53, 4}, {0, 1}, {0, 0}}) {
            SCOPED_TRACE("in bands of " + std::to_string(rows) + " on " + std::to_string(threads) + " threads");
            SharedLineRandom() = random;
            PageImageOptions options;
            options.bandRows = rows;
            options.threads = threads;
            std::vector<std::uint8_t> png;
            PageImageTimes times;
            ASSERT_EQ(EncodePageImage(renderer, OutputRenderParams(c.page, c.zoom, h.PageFrameColor),
                                      ZoomedSide(h.PageWidth, c.zoom), ZoomedSide(h.PageHeight, c.zoom),
                                      ImageFormat::Png, options, png, &times),
                      CodecStatus::Ok);
            if (threads == 4 && times.bands > 4) EXPECT_EQ(times.threads, tables ? 1 : 4);
            // The writer leaves the random colours where the one paint of the page leaves them.
            MsvcRandom next = afterPaint;
            EXPECT_EQ(MsvcRandom(SharedLineRandom()).Next(), next.Next());
            DecodedImage got;
            ASSERT_EQ(DecodeImage(png.data(), png.size(), got), CodecStatus::Ok);
            EXPECT_EQ(DifferingPixels(got.raster, expected), 0);
        }
    }
}

// Every format and variant gives the very file the page, drawn into a surface of its own and
// handed to the encoder, gives.
TEST(PageImage, EveryFormatWritesWhatTheWholePageGives) {
    DocumentData doc;
    ASSERT_TRUE(LoadDocument(kRenderData / "gallery.tqn", doc));
    constexpr double kZoom = 0.5;
    const int w = ZoomedSide(doc.DocumentHeader.PageWidth, kZoom), hgt = ZoomedSide(doc.DocumentHeader.PageHeight, kZoom);
    const PageRenderParams params = OutputRenderParams(0, kZoom, doc.DocumentHeader.PageFrameColor);
    const MsvcRandom random = SharedLineRandom();
    const ImageSurface whole = RenderPage(doc, 0, kZoom);
    auto option = [](auto set) {
        PageImageOptions o;
        set(o);
        return o;
    };
    const struct {
        const char* name;
        ImageFormat format;
        PageImageOptions options;
    } cases[] = {
        {"png", ImageFormat::Png, {}},
        {"jpeg 70", ImageFormat::Jpeg, option([](PageImageOptions& o) { o.encode.jpegQuality = 70; })},
        {"tiff", ImageFormat::Tiff, {}},
        {"bmp 24", ImageFormat::Bmp, {}},
        {"bmp 8 rle", ImageFormat::Bmp, option([](PageImageOptions& o) {
             o.encode.bmpBits = 8;
             o.encode.bmpCompression = BmpCompression::Rle;
         })},
        {"gif", ImageFormat::Gif, {}},
        {"png, white transparent", ImageFormat::Png, option([](PageImageOptions& o) { o.transparentColor = 0xFFFFFF; })},
        {"tiff, white transparent", ImageFormat::Tiff, option([](PageImageOptions& o) { o.transparentColor = 0xFFFFFF; })},
        {"gif, white transparent", ImageFormat::Gif, option([](PageImageOptions& o) { o.transparentColor = 0xFFFFFF; })},
        {"png with alpha", ImageFormat::Png, option([](PageImageOptions& o) { o.encode.alphaChannel = true; })},
    };
    PageRenderer renderer(doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Raster raster;
        ASSERT_TRUE(RasterFromCairoData(raster, whole.Row(0), w, hgt, whole.Stride(), false));
        EncodeOptions encode = c.options.encode;
        if (c.options.transparentColor != -1) {
            const std::uint32_t key = ArgbFromColorRef(c.options.transparentColor, 0) & 0xFFFFFFu;
            for (auto& p : raster.argb)
                if ((p & 0xFFFFFFu) == key) p &= 0xFFFFFFu;
            encode.alphaChannel = true;
        }
        std::vector<std::uint8_t> expected, got;
        ASSERT_EQ(EncodeImage(raster, c.format, expected, encode), CodecStatus::Ok);
        PageImageOptions options = c.options;
        options.bandRows = 64;
        PageImageTimes times;
        SharedLineRandom() = random;
        ASSERT_EQ(EncodePageImage(renderer, params, w, hgt, c.format, options, got, &times), CodecStatus::Ok);
        EXPECT_EQ(got, expected);
        // Formats written row by row were drawn in bands, the others whole.
        EXPECT_EQ(times.bands > 1, CanWriteRows(c.format)) << times.bands;
    }
}

// Pages a band cannot draw alone: a white double line shows what lies under its first point,
// which may lie in another band, and an object far taller than a band would be drawn again
// in band after band. They are drawn whole, with the same pixels.
TEST(PageImage, PagesThatCannotBeBandedAreDrawnWhole) {
    auto whiteLine = BuildBoxes();
    ObjectRecord& r = whiteLine->ObjectArray[15];
    r.LineColor = 0xFFFFFF;
    r.LineStyle = 6;  // a double line: its gap shows the colour under the line
    r.LineWidth = 4;
    auto tall = NewDocument(400, 2400, 1);
    ObjectRecord column = Node(0, 3, {200, 1200}, {150, 1150});
    column.FillColor = 0x80C0E0;
    column.Text = "tall";
    Push(*tall, std::move(column));
    Push(*tall, Node(0, 2, {200, 100}, {40, 20}));

    for (DocumentData* doc : {whiteLine.get(), tall.get()}) {
        const DocumentHeader& h = doc->DocumentHeader;
        const ImageSurface whole = RenderPage(*doc, 0, 1.0);
        PageRenderer renderer(*doc);
        PageImageOptions options;
        options.bandRows = 64;
        PageImageTimes times;
        std::vector<std::uint8_t> png;
        ASSERT_EQ(EncodePageImage(renderer, OutputRenderParams(0, 1.0, h.PageFrameColor), h.PageWidth, h.PageHeight,
                                  ImageFormat::Png, options, png, &times),
                  CodecStatus::Ok);
        EXPECT_EQ(times.bands, 1);
        DecodedImage got;
        ASSERT_EQ(DecodeImage(png.data(), png.size(), got), CodecStatus::Ok);
        Raster expected;
        ASSERT_TRUE(RasterFromCairoData(expected, whole.Row(0), whole.Width(), whole.Height(), whole.Stride(), false));
        EXPECT_EQ(got.raster.argb, expected.argb);
    }
}

TEST(PageImage, RefusesImpossibleSizesAndKeepsTheOldFileOnFailure) {
    DocumentData doc;
    ASSERT_TRUE(LoadDocument(kRenderData / "boxes.tqn", doc));
    PageRenderer renderer(doc);
    const PageRenderParams params = OutputRenderParams(0, 1.0, -1);
    std::vector<std::uint8_t> out = {1, 2, 3};
    for (const auto& [w, h] : {std::pair{0, 10}, {10, -1}, {40000, 10}, {20000, 20000}})
        EXPECT_EQ(EncodePageImage(renderer, params, w, h, ImageFormat::Png, {}, out), CodecStatus::BadArgument);
    EXPECT_EQ(EncodePageImage(renderer, params, 10, 10, ImageFormat::Unknown, {}, out), CodecStatus::BadArgument);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3}));

    const fs::path dir = fs::path(TESSARO_BINARY_DIR) / "page-image-test";
    fs::create_directories(dir);
    const fs::path file = dir / "page.png";
    ASSERT_EQ(WritePageImageFile(renderer, params, 1000, 300, ImageFormat::Png, {}, file.string()), CodecStatus::Ok);
    DecodedImage written;
    ASSERT_EQ(DecodeImageFile(file.string(), written), CodecStatus::Ok);
    EXPECT_EQ(written.raster.width, 1000);
    // A page that cannot be made leaves the file as it was.
    const auto before = fs::file_size(file);
    EXPECT_NE(WritePageImageFile(renderer, params, 0, 300, ImageFormat::Png, {}, file.string()), CodecStatus::Ok);
    EXPECT_EQ(fs::file_size(file), before);
    EXPECT_EQ(WritePageImageFile(renderer, params, 100, 30, ImageFormat::Png, {}, (dir / "missing" / "x.png").string()),
              CodecStatus::IoError);
    fs::remove_all(dir);
}

// Pages of [p, p + bytes) the process has in memory.
std::size_t ResidentPages(const void* p, std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(p) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes + page - 1) / page * page;
    std::vector<unsigned char> in((end - begin) / page);
    if (mincore(reinterpret_cast<void*>(begin), end - begin, in.data()) != 0) return SIZE_MAX;
    std::size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

// An empty document and a renderer cost nothing until objects exist; a new document after a
// large one gives the large one's storage back.
TEST(PageImage, RendererStorageFollowsTheObjectsInUse) {
    DocumentData doc;
    doc.ResetToNewDocument();
    PageRenderer renderer(doc);
    const std::size_t workBytes = sizeof(ObjectWork) * ObjectWorkArray::size();
    const ObjectWork* work = renderer.Work().first(0).data();
    EXPECT_EQ(ResidentPages(work, workBytes), 0u);
    ImageSurface s = ImageSurface::Create(200, 100, PixelFormat::Rgb24);
    {
        Painter painter(s);
        renderer.DrawPage(painter, OutputRenderParams(0, 1.0, -1));
    }
    EXPECT_EQ(ResidentPages(work, workBytes), 0u);

    ASSERT_TRUE(LoadDocument(kRenderData / "gallery.tqn", doc));
    {
        Painter painter(s);
        renderer.DrawPage(painter, OutputRenderParams(0, 0.2, -1));
    }
    EXPECT_GT(ResidentPages(work, workBytes), 0u);
    renderer.Work().Reset();
    EXPECT_EQ(ResidentPages(work, workBytes), 0u);
}

}  // namespace
}  // namespace tessaro
