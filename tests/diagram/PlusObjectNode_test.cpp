// Plus-object nodes: blocks and separators, one copy or a grid of copies (order, blanks,
// staggering, overlap), perspective, random choices that repeat, kept layers, hostile records.
#include "diagram/PlusObjectNode.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MathSub.h"
#include "diagram/CNodeSub.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/outlines/SymbolOutlines.h"
#include "platform/Painter.h"

namespace tessaro {
namespace {

// Background colour painted before a drawing. It differs from the fill and palette colours used in
// the pixel checks, so a pixel that still equals it was not painted.
constexpr ColorRef kPage = 0x00C000;

// A definition of one square block from (lo, lo) to (hi, hi) on the 0..999 grid, filled with
// palette entry 1 = `colour`: four straight Bezier segments, then the separator.
PlusObjectDef Square(std::int32_t colour, int lo = 100, int hi = 900, bool separator = true) {
    PlusObjectDef d;
    d.SetName("sq");
    const Point c[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    int n = 0;
    for (int s = 0; s < 4; ++s) {
        // Each side adds its start corner and two control points at one and two thirds; its end
        // corner comes from the next side. With lo = 100 and hi = 900 the top side gives x = 100,
        // 366 and 633 (integer division), and four sides give 12 points.
        const Point a = c[s], b = c[(s + 1) % 4];
        d.Points[static_cast<std::size_t>(n++)] = a;
        d.Points[static_cast<std::size_t>(n++)] = {a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3};
        d.Points[static_cast<std::size_t>(n++)] = {a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3};
    }
    // The separator is the start corner repeated three times, at indices 12 to 14, which makes 15
    // points. Without it the block stays unended at 12 points.
    if (separator)
        for (int k = 0; k < 3; ++k) d.Points[static_cast<std::size_t>(n++)] = c[0];
    d.PointCount = n;
    // BlockFill counts palette entries from 1, so 1 selects Palette[0], the colour set below.
    d.BlockFill[0] = 1;
    d.Palette.fill(-1);
    d.Palette[0] = colour;
    return d;
}

ObjectRecord PlusNode(int definition, Point centre, Point half) {
    ObjectRecord r;
    r.ObjectType = kObjectTypeNode;
    r.ObjectId = 7;
    // The node kind carries the definition: base + index into the document's definitions. With the
    // fixture's three definitions, indices 0 to 2 are valid and 3 names none.
    r.NodeKind = kPlusObjectKindBase + definition;
    r.Centre = centre;
    r.HalfSize = half;
    r.FillKind = kFillPlusPalette;
    r.FillColor = 0x3040A0;
    // Tests that want a shadow or an outline set these colours themselves on the returned record.
    r.ShadowColor = -1;
    r.LineColor = -1;
    r.LineWidth = 1;
    // Runs after the kind and size are set. Tests change KindParams on the returned record, so
    // their values replace the ones initialised here.
    InitNodeShapeParams(r, 1000, 0, false, {});
    return r;
}

// Fixture holding one document in parallel vectors: records[i] and work[i] belong to the same
// node, and node kinds index into defs. GoogleTest builds a new fixture for each test, so the
// engine's kept layers and layer count never carry over from one test to another.
class PlusObjects : public ::testing::Test {
protected:
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;
    std::vector<PlusObjectDef> defs = {Square(0x0000FF), Square(0xFF0000), Square(0x00FFFF)};
    NodeDocument doc;
    CNodeSub engine;
    // Most grid tests use a box of half size (200, 150) centred at (210, 160), which spans 10..410
    // by 10..310 and leaves a 10 pixel margin on this surface.
    ImageSurface surface = ImageSurface::Create(420, 320, PixelFormat::Rgb24);

    // Tests also call this in mid-run to wipe the previous drawing; otherwise old pixels would
    // show through where the next drawing paints nothing.
    void SetUp() override { surface.Fill(kPage); }
    int Add(const ObjectRecord& r) {
        records.push_back(r);
        work.emplace_back();
        // The document is rebuilt after each append because growing the vectors may move their
        // storage. Later edits to records or defs in place need no rebuild: the tests change a
        // field and the next Draw sees it.
        doc = NodeDocument{records, work, defs};
        return static_cast<int>(records.size()) - 1;
    }
    NodeRenderParams Params() const { return NodeRenderParams{}; }
    void Draw(int i, Painter& painter) {
        // The outline is computed before each drawing, so a change made to the record between two
        // Draw calls reaches the picture.
        engine.ComputeNodeOutline(doc, i, Params());
        engine.DrawNode(doc, i, painter, Params());
    }
    void Draw(int i) {
        // The painter lives only for this call, so it is gone before the test reads pixels with
        // At.
        Painter painter(surface);
        Draw(i, painter);
    }
    // Gives the list of copies without painting, from a freshly computed outline, so layout can be
    // checked apart from pixels.
    PlusObjectPlan Plan(int i) {
        engine.ComputeNodeOutline(doc, i, Params());
        const NodeRenderParams p = Params();
        return PlanPlusObjectNode(NodeContext{engine, doc, p, i});
    }
    ColorRef At(int x, int y) const { return surface.GetPixel(x, y); }
};

TEST_F(PlusObjects, SingleCopyFillsTheBoxWithThePalette) {
    // Box 200 x 160 at (100, 80): the square covers 0.1 .. 0.9 of it.
    const int i = Add(PlusNode(0, {200, 160}, {100, 80}));
    const PlusObjectPlan plan = Plan(i);
    ASSERT_EQ(plan.copies.size(), 1u);
    EXPECT_TRUE(plan.onlyCopy);
    Draw(i);
    EXPECT_EQ(At(200, 160), 0x0000FFu);
    EXPECT_EQ(At(125, 100), 0x0000FFu);
    EXPECT_EQ(At(115, 160), kPage);  // left of the square
    EXPECT_EQ(At(200, 92), kPage);   // above it

    // The node's fill kinds: solid colour, no fill.
    records[0].FillKind = kFillSolid;
    SetUp();
    Draw(i);
    // A solid fill takes the record's FillColor in place of the definition's palette.
    EXPECT_EQ(At(200, 160), 0x3040A0u);
    records[0].FillKind = kFillNone;
    // A black outline is switched on while the fill is off. The centre probe lies far from the
    // square's edges, so it must still show the page.
    records[0].LineColor = 0;
    SetUp();
    Draw(i);
    EXPECT_EQ(At(200, 160), kPage);
}

TEST_F(PlusObjects, OneCopyKeepsTheLineStyleManyCopiesAPlainPen) {
    struct Case {
        int columns, rows, overlay;
        bool onlyCopy;
        std::size_t copies;
    };
    // Without blanks the number of copies is columns times rows. The third case shows that an
    // overlay adds no copy of its own: it only takes turns with the base over the columns, and a
    // single column shows the base.
    const Case cases[] = {{1, 1, -1, true, 1}, {2, 1, -1, false, 2}, {1, 1, 1, true, 1}, {3, 2, -1, false, 6}};
    for (const Case& c : cases) {
        ObjectRecord r = PlusNode(0, {200, 160}, {100, 80});
        r.KindParams[kParamCountH] = c.columns;
        r.KindParams[kParamCountV] = c.rows;
        r.KindParams[0] = c.overlay;
        const PlusObjectPlan plan = Plan(Add(r));
        EXPECT_EQ(plan.onlyCopy, c.onlyCopy) << c.columns << "x" << c.rows;
        EXPECT_EQ(plan.copies.size(), c.copies);
    }
}

TEST_F(PlusObjects, ColumnsShowBaseThenOverlaysInTurnInEveryRow) {
    ObjectRecord r = PlusNode(0, {210, 160}, {200, 150});
    r.KindParams[kParamCountH] = 4;
    r.KindParams[kParamCountV] = 3;
    // Slots 0 to 3 hold -1, 1, 99 and 2. Once the unusable ones are skipped the cycle is base 0,
    // then 1, then 2, so the definition shown in a column equals col % 3 and column 3 starts again
    // with the base.
    r.KindParams[0] = -1;  // an empty overlay slot is skipped
    r.KindParams[1] = 1;
    r.KindParams[2] = 99;  // not a definition: skipped
    r.KindParams[3] = 2;
    const int i = Add(r);
    const PlusObjectPlan plan = Plan(i);
    ASSERT_EQ(plan.copies.size(), 12u);
    // Copies are listed row by row, so with four columns the cell at (row, col) is copy row * 4 +
    // col. This index holds only because no cell is blank.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(plan.copies[static_cast<std::size_t>(row * 4 + col)].definition, (col % 3)) << row << "," << col;
    Draw(i);
    // Cells are 100 x 100 from (10, 10): their middles show red, blue, yellow, red.
    const ColorRef expected[] = {0x0000FF, 0xFF0000, 0x00FFFF, 0x0000FF};
    // A cell's middle is 10 + 50 + 100 * col across and the same with row down, so column 2 is
    // probed at x = 260.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) EXPECT_EQ(At(60 + col * 100, 60 + row * 100), expected[col]);
}

TEST_F(PlusObjects, BlankDegreeLeavesCellsEmpty) {
    for (const int blank : {0, 50, 100}) {
        SetUp();
        ObjectRecord r = PlusNode(0, {210, 160}, {200, 150});
        r.KindParams[kParamCountH] = 10;
        r.KindParams[kParamCountV] = 10;
        // Parameter 21 is the blank degree in percent. Blank cells are left out of the plan
        // altogether, so the size of copies measures it directly.
        r.KindParams[21] = blank;
        const int i = Add(r);
        const PlusObjectPlan plan = Plan(i);
        if (blank == 0) { EXPECT_EQ(plan.copies.size(), 100u); }
        if (blank == 50) {
            // About half of the 100 cells should remain. The bounds are wide because the choice is
            // made cell by cell and need not hit 50 exactly.
            EXPECT_GT(plan.copies.size(), 30u);
            EXPECT_LT(plan.copies.size(), 70u);
        }
        if (blank == 100) {
            EXPECT_TRUE(plan.copies.empty());
            Draw(i);
            // Sampling every seventh pixel is dense enough to notice a stray copy, since the cells
            // are 40 by 30 pixels.
            for (int y = 0; y < 320; y += 7)
                for (int x = 0; x < 420; x += 7) ASSERT_EQ(At(x, y), kPage) << x << "," << y;
        }
    }
}

TEST_F(PlusObjects, RandomChoicesRepeatOnEveryPaintAndTarget) {
    ObjectRecord r = PlusNode(0, {210, 160}, {200, 150});
    r.KindParams[kParamCountH] = 8;
    r.KindParams[kParamCountV] = 6;
    r.KindParams[1] = 1;
    r.KindParams[2] = 2;
    r.KindParams[21] = 30;
    r.KindParams[24] = 3;   // a random choice per cell
    r.KindParams[26] = 40;  // varied colours
    const int i = Add(r);
    // Two plans of the same unchanged record must agree in count, definitions, corner positions
    // and colours; otherwise the picture would change from one repaint to the next.
    const PlusObjectPlan a = Plan(i);
    const PlusObjectPlan b = Plan(i);
    ASSERT_EQ(a.copies.size(), b.copies.size());
    bool chosenOtherThanByColumn = false;
    for (std::size_t k = 0; k < a.copies.size(); ++k) {
        EXPECT_EQ(a.copies[k].definition, b.copies[k].definition);
        EXPECT_EQ(a.copies[k].quad, b.copies[k].quad);
    }
    EXPECT_EQ(a.blockColours, b.blockColours);
    for (std::size_t k = 1; k < a.copies.size(); ++k)
        chosenOtherThanByColumn = chosenOtherThanByColumn || a.copies[k].definition != a.copies[k - 1].definition;
    EXPECT_TRUE(chosenOtherThanByColumn);
    // The palette colours vary per block around the palette entry.
    bool varied = false;
    // One colour outside the three palette values is enough to show that the variation in
    // parameter 26 took effect.
    for (const ColorRef c : a.blockColours) varied = varied || (c != 0x0000FF && c != 0xFF0000 && c != 0x00FFFF);
    EXPECT_TRUE(varied);
    // The grid's generator is reseeded with columns x rows, not with the object: another id,
    // the same picture.
    records[0].ObjectId = 99;
    EXPECT_EQ(Plan(i).blockColours, a.blockColours);
}

TEST(PlusObjectGrid, CellsSpreadOverlapAndStagger) {
    // Corners run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3 bottom
    // left. Cell quads use the same order, so [0] is a cell's origin and [2] its far corner.
    const std::array<Point, 4> box = {Point{0, 0}, Point{400, 0}, Point{400, 300}, Point{0, 300}};
    PlusObjectParams p;
    p.columns = 4;
    p.rows = 3;
    // Plain cells tile the box.
    EXPECT_EQ(ComputeGridCellQuad(p, box, 0, 0), (std::array<Point, 4>{Point{0, 0}, Point{100, 0}, Point{100, 100}, Point{0, 100}}));
    EXPECT_EQ(ComputeGridCellQuad(p, box, 3, 2)[2], (Point{400, 300}));
    // Overlap enlarges the cells; the first still starts at the left edge, the last ends at
    // the right.
    p.overlapH = 99;  // cells 6 times as wide
    const auto first = ComputeGridCellQuad(p, box, 0, 0), last = ComputeGridCellQuad(p, box, 3, 0);
    EXPECT_EQ(first[0].x, 0);
    EXPECT_EQ(first[1].x, 600);
    EXPECT_EQ(last[0].x, -198);  // three steps of (400 - 600) / 3
    // The step between cells is truncated to whole pixels: -200 / 3 gives -66, three steps give
    // -198, and adding the width of 600 ends at 402. The tolerance of 2 covers this.
    EXPECT_NEAR(last[1].x, 400, 2);
    // Back to plain 100 x 100 cells, so that the stagger offsets below are exactly half a cell,
    // 50.
    p.overlapH = 0;
    // Horizontal staggering: odd columns half a cell down; vertical: odd rows half a cell right.
    p.staggerH = true;
    EXPECT_EQ(ComputeGridCellQuad(p, box, 1, 0)[0], (Point{100, 50}));
    // Even columns stay in place, so the shift alternates and does not build up across the grid.
    EXPECT_EQ(ComputeGridCellQuad(p, box, 2, 0)[0], (Point{200, 0}));
    p.staggerH = false;
    p.staggerV = true;
    EXPECT_EQ(ComputeGridCellQuad(p, box, 0, 1)[0], (Point{50, 100}));
    EXPECT_EQ(ComputeGridCellQuad(p, box, 0, 2)[0], (Point{0, 200}));
}

TEST(PlusObjectBlocks, SeparatorsEndBlocksAndAnUnendedBlockIsNotPainted) {
    const std::array<Point, 4> box = {Point{0, 0}, Point{1000, 0}, Point{1000, 1000}, Point{0, 1000}};
    // Two squares, the second without its separator.
    PlusObjectDef d = Square(0x0000FF);
    const PlusObjectDef second = Square(0x0000FF, 300, 600, false);
    // Appends the 12 points of the second square behind the 15 of the first. PointCount is raised
    // only after the loop because it serves as the write offset.
    for (int k = 0; k < second.PointCount; ++k)
        d.Points[static_cast<std::size_t>(d.PointCount + k)] = second.Points[static_cast<std::size_t>(k)];
    d.PointCount += second.PointCount;
    std::array<Point, kOutlineCapacity> mapped;
    // Entries the outline does not write stay marked as no point, so leftovers cannot be taken for
    // coordinates.
    mapped.fill(kNoPoint);
    const int n = BuildPlusObjectOutline(d.PointCount, box, d.Points, mapped);
    const std::span<const Point> outline(mapped.data(), static_cast<std::size_t>(n));
    // Index 12 is the first of the three equal points that end the first square. Index 0 starts a
    // block with three different points, and n - 1 has no two points after it to complete a
    // separator.
    EXPECT_TRUE(IsBlockSeparator(outline, 12));
    EXPECT_FALSE(IsBlockSeparator(outline, 0));
    EXPECT_FALSE(IsBlockSeparator(outline, n - 1));
    const auto blocks = PlusObjectBlocks(outline);
    // Only the first square is returned; the 12 points behind it never reach a separator and are
    // dropped.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size(), 13u);  // 12 points closed by the first
    EXPECT_EQ(blocks[0].front(), blocks[0].back());
    // With its separator the second block counts too.
    for (int k = 0; k < 3; ++k) d.Points[static_cast<std::size_t>(d.PointCount + k)] = second.Points[0];
    // The second square now ends like the first, giving 15 + 15 = 30 points.
    d.PointCount += 3;
    mapped.fill(kNoPoint);
    const int m = BuildPlusObjectOutline(d.PointCount, box, d.Points, mapped);
    EXPECT_EQ(PlusObjectBlocks(std::span<const Point>(mapped.data(), static_cast<std::size_t>(m))).size(), 2u);
}

TEST_F(PlusObjects, PerspectiveConvergesTowardTheVanishingSide) {
    // Mean x of all corners of a run of copies: four corners each, hence the division by 4 *
    // count. Given one full row, it yields the row's centre.
    const auto centreX = [](const PlusObjectPlan& plan, int from, int count) {
        long long sum = 0;
        for (int k = from; k < from + count; ++k)
            for (const Point& q : plan.copies[static_cast<std::size_t>(k)].quad) sum += q.x;
        return static_cast<double>(sum) / (4.0 * count);
    };
    // Length of a copy's bottom edge, from bottom left to bottom right. The check below compares
    // copies 2 and 17, the middle column of the first and the last of four rows, so sideways lean
    // affects the comparison least.
    const auto width = [](const PlusObjectPlan& plan, int k) {
        const auto& q = plan.copies[static_cast<std::size_t>(k)].quad;
        return CMathSub::Distance(q[3], q[2]);
    };
    for (const int direction : {-50, 0, 50}) {
        ObjectRecord r = PlusNode(0, {210, 160}, {200, 150});
        r.KindParams[kParamCountH] = 5;
        r.KindParams[kParamCountV] = 4;
        r.KindParams[22] = 60;
        // A negative value moves the vanishing side to the left, a positive one to the right, and
        // 0 keeps it in the middle.
        r.KindParams[23] = direction;
        const PlusObjectPlan plan = Plan(Add(r));
        // A full grid of 5 x 4 is required before going on, because the checks below index copies
        // up to 19 directly.
        ASSERT_EQ(plan.copies.size(), 20u) << direction;
        // The far row (the first, at the top) is narrower than the near one (the last, at the
        // bottom) and leans to the chosen side.
        EXPECT_LT(width(plan, 2), width(plan, 17)) << direction;
        // Copies 0 to 4 form the far row and 15 to 19 the near one.
        const double farCentre = centreX(plan, 0, 5), nearCentre = centreX(plan, 15, 5);
        if (direction < 0) { EXPECT_LT(farCentre, nearCentre - 5); }
        if (direction > 0) { EXPECT_GT(farCentre, nearCentre + 5); }
        if (direction == 0) { EXPECT_NEAR(farCentre, nearCentre, 12); }
    }
}

TEST_F(PlusObjects, ManyCopiesArePaintedOnceAndComposited) {
    ObjectRecord r = PlusNode(0, {210, 160}, {200, 150});
    r.KindParams[kParamCountH] = 20;
    r.KindParams[kParamCountV] = 15;
    r.KindParams[17] = 30;
    r.KindParams[26] = 30;
    r.LineColor = 0x000000;
    r.ShadowColor = 0x404040;
    r.ShadowOffset = {3, 3};
    const int i = Add(r);
    Draw(i);
    Draw(i);
    // Two drawings of an unchanged node count as one rendered layer: the second reuses the kept
    // one.
    EXPECT_EQ(PlusObjectLayersRendered(engine), 1);

    // What the kept layer shows is what painting the copies straight onto the page shows: a
    // recording (not an image surface) is painted without a layer and then replayed.
    cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    {
        cairo_t* cr = cairo_create(rec);
        Painter painter(cr);
        Draw(i, painter);
        // Pending drawing must reach the recording before its context is released.
        painter.Flush();
        cairo_destroy(cr);
    }
    ImageSurface direct = ImageSurface::Create(420, 320, PixelFormat::Rgb24);
    direct.Fill(kPage);
    {
        cairo_t* cr = cairo_create(direct.CairoSurface());
        cairo_set_source_surface(cr, rec, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // The pixels were written through a cairo context and not through ImageSurface, so the
        // surface is told before GetPixel reads them.
        direct.MarkDirty();
    }
    cairo_surface_destroy(rec);
    // The count is still 1, which confirms that drawing to the recording went past the layer.
    EXPECT_EQ(PlusObjectLayersRendered(engine), 1);
    int differing = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 420; ++x) {
            const ColorRef a = At(x, y), b = direct.GetPixel(x, y);
            // Each channel may differ by up to 2, which leaves room for rounding when a layer is
            // composited instead of painted directly. A pixel beyond that counts as differing, and
            // none may.
            if (std::abs(ColorRefRed(a) - ColorRefRed(b)) > 2 || std::abs(ColorRefGreen(a) - ColorRefGreen(b)) > 2 ||
                std::abs(ColorRefBlue(a) - ColorRefBlue(b)) > 2)
                ++differing;
        }
    EXPECT_EQ(differing, 0);

    // Any change that shows paints the layer again.
    records[0].KindParams[26] = 31;
    Draw(i);
    defs[0].Palette[0] = 0x00FF00;
    Draw(i);
    records[0].Centre.x += 1;
    Draw(i);
    // One rendering from the start plus one for each of the three changes: a parameter, a palette
    // colour in the definition, and the node's position.
    EXPECT_EQ(PlusObjectLayersRendered(engine), 4);
}

TEST_F(PlusObjects, HostileRecordsAndDefinitionsAreClamped) {
    // Definition 1 claims far more points than it holds and a fill beyond the palette; definition
    // 2 has a negative count. Both are used below as overlays.
    defs[1].PointCount = 100000;
    defs[1].BlockFill[0] = 99;
    defs[2].PointCount = -5;
    for (int v : {0, -7, INT_MAX, INT_MIN}) {
        ObjectRecord r = PlusNode(0, {210, 160}, {200, 150});
        // The first 15 parameters cycle through 0, 1 and 2, so the damaged definitions are named
        // by otherwise valid indices. The remaining parameters all take the extreme value.
        for (int k = 0; k < kKindParamCount; ++k) r.KindParams[static_cast<std::size_t>(k)] = k < 15 ? (k % 3) : v;
        r.FillKind = v;
        r.LineColor = 0;
        r.LineWidth = v;
        r.ShadowColor = 0x101010;
        r.ShadowOffset = {v, v};
        const int i = Add(r);
        const PlusObjectPlan plan = Plan(i);
        EXPECT_LE(plan.copies.size(), 100u * 100u);
        SetUp();
        // No pixel is checked here: the drawing only has to complete with extreme fill, width and
        // shadow offset.
        Draw(i);
    }
    // The last record added in the loop was built with INT_MIN, and it must still give one column.
    EXPECT_EQ(PlusObjectParamsOf(records.back()).columns, 1);
    ObjectRecord big = PlusNode(0, {210, 160}, {200, 150});
    big.KindParams[kParamCountH] = 5000;
    EXPECT_EQ(PlusObjectParamsOf(big).columns, 100);
    // A kind naming no definition is neither planned nor drawn.
    const int gone = Add(PlusNode(3, {210, 160}, {200, 150}));
    // Three definitions exist, 0 to 2, so a kind of base + 3 refers past the end and yields an
    // empty plan.
    EXPECT_TRUE(Plan(gone).copies.empty());
}

TEST(PlusObjectPreview, PaletteFillsAndBlackOutline) {
    ImageSurface s = ImageSurface::Create(120, 120, PixelFormat::Rgb24);
    s.Fill(0xFFFFFF);
    Painter painter(s);
    DrawPlusObjectPreview(painter, Square(-1), {Point{10, 10}, Point{110, 10}, Point{110, 110}, Point{10, 110}});
    // The painter is still alive when the pixels are read, so its output is flushed explicitly
    // first.
    painter.Flush();
    EXPECT_EQ(s.GetPixel(60, 60), 0x808080u);  // palette -1 is grey
    // The box starts at 10 and is 100 wide, so the square spans 20..100. Row 20 is its top edge,
    // while x = 15 in the next check lies outside it.
    EXPECT_EQ(s.GetPixel(60, 20), 0x000000u);  // the outline at 0.1 of the box
    EXPECT_EQ(s.GetPixel(15, 60), 0xFFFFFFu);
}

// ---- picture for the documentation (TESSARO_WRITE_DOCS=1) ------------------------------------

// A small tree: a round crown (palette 1) over a trunk (palette 2).
PlusObjectDef Tree(std::int32_t crown, std::int32_t trunk) {
    PlusObjectDef d;
    d.SetName("tree");
    int n = 0;
    const auto add = [&](Point p) { d.Points[static_cast<std::size_t>(n++)] = p; };
    add({430, 980});  // trunk first: the crown is painted over its top
    // Together with the start point these make four straight sides of corner, control, control,
    // closed by the separator: 15 points for the trunk.
    add({480, 980}), add({520, 980}), add({570, 980});
    add({570, 800}), add({570, 700}), add({570, 560});
    add({520, 560}), add({480, 560}), add({430, 560});
    add({430, 700}), add({430, 800});
    for (int k = 0; k < 3; ++k) add({430, 980});
    // Circle of radius 280 around (500, 330) in four quarter arcs (kappa 0.5523).
    const int r = 280, c = 155, cx = 500, cy = 330;
    // The arcs start at the top of the circle. The control distance c is 280 * 0.5523 = 154.6,
    // rounded to 155. The crown also takes 12 points and a separator, so the tree has 30.
    add({cx, cy - r});
    add({cx + c, cy - r}), add({cx + r, cy - c}), add({cx + r, cy});
    add({cx + r, cy + c}), add({cx + c, cy + r}), add({cx, cy + r});
    add({cx - c, cy + r}), add({cx - r, cy + c}), add({cx - r, cy});
    add({cx - r, cy - c}), add({cx - c, cy - r});
    for (int k = 0; k < 3; ++k) add({cx, cy - r});
    d.PointCount = n;
    // Blocks are numbered in the order their points were added: block 0 is the trunk and uses
    // palette entry 2, block 1 is the crown and uses entry 1.
    d.BlockFill[0] = 2;
    d.BlockFill[1] = 1;
    d.Palette.fill(-1);
    d.Palette[0] = crown;
    d.Palette[1] = trunk;
    return d;
}

TEST(PlusObjectDocs, WritePlusObjectsPicture) {
    const char* v = std::getenv("TESSARO_WRITE_DOCS");
    // The null check comes first because a std::string must not be built from a null pointer. Any
    // value other than exactly "1" skips the test, so ordinary runs write no file.
    if (v == nullptr || std::string(v) != "1") GTEST_SKIP() << "set TESSARO_WRITE_DOCS=1 to write docs/plus-objects.png";
    std::vector<PlusObjectDef> defs = {Tree(0x30A040, 0x205080), Tree(0x20C0E0, 0x205080), Square(0x4080F0, 200, 800)};
    std::vector<ObjectRecord> records;
    struct Cell { int cols, rows, overlay, blank, persp, vanish, arrange, range, staggerH; };
    const Cell cells[] = {{1, 1, -1, 0, 0, 0, 0, 0, 0},   {6, 4, -1, 0, 0, 0, 0, 40, 1},
                          {6, 4, 1, 25, 0, 0, 2, 30, 0},  {7, 6, 1, 0, 50, -50, 0, 30, 0},
                          {7, 6, 1, 0, 50, 0, 0, 30, 0},  {7, 6, 2, 0, 50, 50, 3, 30, 0}};
    for (std::size_t k = 0; k < std::size(cells); ++k) {
        const Cell& c = cells[k];
        // Lays the six pictures out in three columns of 300 and two rows of 260 pixels. For k = 4
        // the centre is (450, 390), and the half size leaves a 20 pixel margin around each box.
        ObjectRecord r = PlusNode(0, {static_cast<int>(k % 3) * 300 + 150, static_cast<int>(k / 3) * 260 + 130}, {130, 110});
        r.ObjectId = static_cast<std::int32_t>(k + 1);
        r.KindParams[kParamCountH] = c.cols;
        r.KindParams[kParamCountV] = c.rows;
        r.KindParams[0] = c.overlay;
        r.KindParams[17] = c.persp ? 4 : 20;  // the perspective spreads its overlap ten times over
        r.KindParams[18] = c.persp ? 4 : 20;
        r.KindParams[19] = c.staggerH;
        r.KindParams[21] = c.blank;
        r.KindParams[22] = c.persp;
        r.KindParams[23] = c.vanish;
        r.KindParams[24] = c.arrange;
        r.KindParams[26] = c.range;
        r.LineColor = 0x204020;
        if (k == 0) r.ShadowColor = 0xB0B0B0;
        r.ShadowOffset = {6, 6};
        records.push_back(r);
    }
    std::vector<ObjectWork> work(records.size());
    // Built only after all records are in place, since the document refers to these vectors and a
    // later append could move them.
    NodeDocument doc{records, work, defs};
    CNodeSub engine;
    ImageSurface surface = ImageSurface::Create(900, 520, PixelFormat::Rgb24);
    surface.Fill(0xFFFFFF);
    Painter painter(surface);
    NodeRenderParams p;
    p.target = kTargetOutput;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        engine.ComputeNodeOutline(doc, i, p);
        engine.DrawNode(doc, i, painter, p);
    }
    // The six nodes share one painter, so its output is flushed before the surface is written to
    // disk.
    painter.Flush();
    ASSERT_TRUE(surface.WritePng(std::string(TESSARO_SOURCE_DIR) + "/docs/plus-objects.png"));
}

}  // namespace
}  // namespace tessaro
