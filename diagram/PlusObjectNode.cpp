/*
 * Turns a plus-object node into closed Bezier blocks and paints them, in two steps. Planning
 * clamps the node's parameters, gathers the usable definitions and records for each copy its
 * quadrilateral, mapped points and block colours, so the random choices are settled before the
 * first pixel. Painting walks that plan in order: a copy's shadows, then its fills and outlines. A
 * node drawn many times onto an unscaled image surface is painted once into a layer, kept in the
 * engine's cache under a key of its inputs; other cases paint the plan directly. The order and
 * number of random draws decide the picture, so reordering them changes existing drawings.
 */
#include "diagram/PlusObjectNode.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>

#include "app/MathSub.h"
#include "app/Utility.h"
#include "diagram/FaceFill.h"
#include "diagram/NodePaint.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/StyledLine.h"
#include "diagram/outlines/SymbolOutlines.h"

namespace tessaro {

namespace {

// A block filled with the node's gradation rather than a solid colour.
constexpr ColorRef kGradationFill = 0xFE000000u;

// Stored parameters are clamped here, not rejected: a column count of 0 becomes 1 and 250 becomes
// 100. The lower limit of 1 for both counts is what lets the planner divide by them without a
// test.
int Param(const ObjectRecord& r, int i, int lo, int hi) {
    return std::clamp(r.KindParams[static_cast<std::size_t>(i)], lo, hi);
}

Point At(Point from, Point to, int distance) { return CMathSub::PointAtDistance(distance, from, to); }

// The point of segment A-B at the single-precision fraction t (components truncated).
Point Along(Point a, Point b, float t) {
    // Truncation goes toward zero, so the direction of the segment matters: from x 10 to 21 at t =
    // 0.5 the step 5.5 becomes 5 and gives 15, while from 21 to 10 it gives 16. Swapping A and B
    // can therefore move a cell by a pixel.
    return {SatAdd(a.x, TruncToInt(static_cast<double>(static_cast<float>(SatSub(b.x, a.x)) * t))),
            SatAdd(a.y, TruncToInt(static_cast<double>(static_cast<float>(SatSub(b.y, a.y)) * t)))};
}

// Empty when no crossing is found. The perspective code tests each result, because a degenerate
// box can leave its construction lines without one.
std::optional<Point> Cross(Point a, Point b, Point c, Point d) {
    return CMathSub::SegmentIntersection(true, a, b, c, d);
}

// The solid fill of one block, drawn from the generator in painting order.
ColorRef BlockColour(const ObjectRecord& r, const PlusObjectDef& def, int block, ColorRef cellColour,
                     const PlusObjectParams& p, MsvcRandom& random) {
    // The fill kinds use different numbers of random values: none, solid and gradation take none
    // here, so an early return also leaves the generator where it was for the next block or cell.
    switch (r.FillKind) {
        case kFillNone: return kColorRefNone;
        case kFillSolid: return cellColour;
        case kFillGradation: return kGradationFill;
        case kFillBrightRandom: return MakeRandomColor(255, random);
        case kFillDarkRandom: return MakeRandomColor(0, random);
        default: break;
    }
    // The plus object's own palette.
    const int index = block >= 0 && block < kPlusObjectMaxBlocks ? def.BlockFill[static_cast<std::size_t>(block)] : 0;
    // Palette numbers count from 1, and 0 or a number outside the palette leaves the block
    // unfilled. Blocks past kPlusObjectMaxBlocks were given 0 above and so end up outlined only.
    if (index < 1 || index > kPlusObjectPaletteSize) return kColorRefNone;
    const std::int32_t colour = def.Palette[static_cast<std::size_t>(index - 1)];
    // The variation lies within the range, with its sign taken from its parity: for a range of 10,
    // a draw of 7 stays 7 and a draw of 4 becomes -4. The value is drawn even when the palette
    // entry is -1 and the result is plain grey, so that entry does not shift the colours of later
    // blocks.
    if (p.colourRange >= 1) {
        int v = random.Next() % p.colourRange;
        if (v % 2 == 0) v = -v;
        return colour == -1 ? 0x808080u : DarkenColor(static_cast<ColorRef>(colour) & 0xFFFFFFu, v);
    }
    // The mask clears the top byte, which keeps a palette colour from being mistaken for
    // kGradationFill or kColorRefNone-style markers held in that byte.
    return colour == -1 ? 0x808080u : static_cast<ColorRef>(colour) & 0xFFFFFFu;
}

// The cell colour of a grid cell: the fill colour varied by the colour range.
ColorRef CellColour(const ObjectRecord& r, const PlusObjectParams& p, MsvcRandom& random) {
    const ColorRef fill = static_cast<ColorRef>(r.FillColor);
    // Without a colour range no random value is used and a fill colour of -1 stays "no colour".
    // With a range, the same -1 becomes grey, so a node without a fill colour does get filled
    // cells under solid fill.
    if (p.colourRange == 0) return r.FillColor == -1 ? kColorRefNone : fill & 0xFFFFFFu;
    int v = random.Next() % p.colourRange;
    if (v % 2 == 0) v = -v;
    return r.FillColor == -1 ? 0x808080u : DarkenColor(fill & 0xFFFFFFu, v);
}

// Builds one plan, cell by cell. The references point into the caller's plan, which must outlive
// the planner, and the generator must be seeded before the first cell is drawn; Grid and
// Perspective do that themselves, a single copy relies on its caller.
struct Planner {
    const ObjectRecord& record;
    std::span<const PlusObjectDef> defs;
    const PlusObjectParams& params;
    PlusObjectPlan& plan;
    std::vector<Point>& points;          // the mapped outlines of the copies, one after another
    std::vector<int>& pointStart;        // per copy
    MsvcRandom random;

    // Maps the definition into the quadrilateral and appends one entry each to copies and
    // pointStart, which must grow together because painting uses the same index for both. Block
    // colours are appended in block order from firstBlockColour on.
    void AddCopy(int definition, const std::array<Point, 4>& quad, ColorRef cellColour) {
        const PlusObjectDef& def = defs[static_cast<std::size_t>(definition)];
        std::array<Point, kOutlineCapacity> mapped;
        mapped.fill(kNoPoint);
        const int n = BuildPlusObjectOutline(def.PointCount, quad, def.Points, mapped);
        PlusObjectCopy copy;
        copy.definition = definition;
        copy.quad = quad;
        copy.cellColour = cellColour;
        copy.firstBlockColour = static_cast<int>(plan.blockColours.size());
        pointStart.push_back(static_cast<int>(points.size()));
        points.insert(points.end(), mapped.begin(), mapped.begin() + n);
        // The blocks counted here must be the same ones ForEachBlock finds while painting, since
        // the painter pairs them with colours by counting. A change to the separator rule has to
        // be made in both places.
        const int blocks = static_cast<int>(PlusObjectBlocks(std::span<const Point>(mapped.data(), static_cast<std::size_t>(n))).size());
        for (int b = 0; b < blocks; ++b)
            plan.blockColours.push_back(BlockColour(record, def, b, cellColour, params, random));
        plan.copies.push_back(copy);
    }

    // The blank, colour and choice draws of one cell, in this order; false for a blank cell.
    bool DrawCell(const std::vector<int>& list, int column, int& definition, ColorRef& colour) {
        // With blank at 25, draws 0 to 24 leave the cell empty; at 100 every cell is empty, and at
        // 0 no value is drawn at all. An empty cell also skips its colour and choice draws, so
        // changing the percentage alters the cells that follow it.
        if (params.blank > 0 && random.Next() % 100 < params.blank) return false;
        colour = CellColour(record, params, random);
        const int b = static_cast<int>(list.size());
        if (params.arrangement == 0) {
            // Definitions take turns by column alone: with three of them, columns 0, 1, 2, 3 show
            // entries 0, 1, 2, 0, and each row repeats the same sequence.
            definition = list[static_cast<std::size_t>(column % b)];
        } else {
            int pick = 0;
            // Draws as many values as the arrangement number and keeps the last one. The discarded
            // draws move the generator on, which is how each arrangement number leads to a
            // different picture from the same seed.
            for (int k = 0; k < params.arrangement; ++k) pick = random.Next() % b;
            definition = list[static_cast<std::size_t>(pick)];
        }
        return true;
    }

    // Cells are planned row by row, left to right, which fixes both the random sequence and which
    // copies overlap which. The seed is the product of the counts, so 2 x 3 and 3 x 2 grids start
    // from the same sequence.
    void Grid(const std::vector<int>& list, const std::array<Point, 4>& box) {
        random.Seed(static_cast<std::uint32_t>(params.columns * params.rows));
        for (int row = 0; row < params.rows; ++row)
            for (int column = 0; column < params.columns; ++column) {
                int definition = 0;
                ColorRef colour = kColorRefNone;
                if (!DrawCell(list, column, definition, colour)) continue;
                AddCopy(definition, ComputeGridCellQuad(params, box, column, row), colour);
            }
    }

    // Lays the cells on a plane that recedes from the bottom edge of the box toward the point V.
    // Rows get their depth from a diagonal: equal steps along the bottom edge are joined to V, and
    // where these lines cross the diagonal from T to B gives the row heights. Row 0 is the
    // farthest and smallest, the last row the nearest. Columns divide each row evenly between the
    // lines from V to the two bottom corners.
    void Perspective(const std::vector<int>& list, const std::array<Point, 4>& box) {
        const int c = params.columns, d = params.rows;
        const int e = 100 - params.perspective;
        const Point P0 = box[0], P1 = box[1], P2 = box[2], P3 = box[3];
        const int W = CMathSub::Distance(P3, P2);
        const int H = CMathSub::Distance(P1, P2);
        const int h = CMathSub::Distance(P0, P3);
        // The vanishing point: above the box toward the chosen side of its top edge, nearer
        // the stronger the perspective.
        const Point U = Along(P0, P1, static_cast<float>(params.vanishing + 50) / 100.0f);
        // The distance is measured from the middle of the bottom edge and is at least 5/4 of the
        // side length h. For h = 100, a perspective of 40 gives 60 + 125 = 185, and 99 gives 1 +
        // 125 = 126. The product is taken in 64 bits to keep large boxes from overflowing.
        const Point V = At(CMathSub::MidPoint(P3, P2), U, static_cast<int>(static_cast<long long>(e) * h / 100 + 5LL * h / 4));
        // The diagonal starts on the side the vanishing point leans away from: the left bottom
        // corner for 0 and above, the right one otherwise.
        const Point A = params.vanishing >= 0 ? P3 : P2;
        const Point B = params.vanishing >= 0 ? P2 : P3;
        const std::optional<Point> T = Cross(A, V, P0, P1);
        // Without this point there is no diagonal to take depths from, so the plan stays without
        // copies and nothing is painted.
        if (!T) return;
        // Z, X, L and R only prolong their lines to twice the box size, so that staggered or
        // overlapping cells still find points beyond the corners.
        const Point Z = At(*T, B, SatAdd(W, W));
        const Point X = At(A, B, SatAdd(W, W));
        const Point L = At(P0, P3, SatAdd(H, H));
        const Point R = At(P1, P2, SatAdd(H, H));
        const int cw = W / c, ch = H / d;
        // Each unit of overlap is a tenth of the flat cell size: a cell width of 40 with an
        // overlap of 3 gives 12 pixels. The flat grid uses another scale.
        const int ox = static_cast<int>(static_cast<long long>(cw) * params.overlapH * 10 / 100);
        const int oy = static_cast<int>(static_cast<long long>(ch) * params.overlapV * 10 / 100);
        // Fractions are cut to whole percents: with three columns the borders lie at 0, 0.33, 0.66
        // and 1, so the last cell is slightly wider. Neighbouring cells compute their shared
        // border alike and leave no gap.
        const auto frac = [](int n, int of) { return static_cast<float>(n * 100 / of) / 100.0f; };

        random.Seed(static_cast<std::uint32_t>(d * c));
        for (int i = 0; i < d; ++i)
            for (int k = 0; k < c; ++k) {
                int definition = 0;
                ColorRef colour = kColorRefNone;
                // The draws come before the geometry, so a cell skipped below for a missing
                // crossing still uses its random values and the cells after it keep theirs.
                if (!DrawCell(list, k, definition, colour)) continue;
                const Point S0 = Along(A, B, frac(i, d));
                const Point S1 = Along(A, B, frac(i + 1, d));
                // Moving the two points along the bottom edge toward X slides the cell down the
                // diagonal, which staggers odd columns. The overlap is added to the nearer point
                // only, so the row becomes taller rather than shifted.
                const int y0 = params.staggerH && k % 2 == 1 ? ch / 2 : 0;
                const int x0 = params.staggerV && i % 2 == 1 ? cw / 2 : 0;
                const Point S0s = At(S0, X, y0);
                const Point S1s = At(S1, X, y0 + oy);
                const std::optional<Point> A0 = Cross(S0s, V, *T, Z);
                const std::optional<Point> A1 = Cross(S1s, V, *T, Z);
                if (!A0 || !A1) continue;
                // The crossings are carried square onto the left and right sides of the box. F0 to
                // F1 is the height of the row, and the line from F1 to G1 carries the bottom edges
                // of its cells.
                const Point F0 = CMathSub::PerpendicularFoot(*A0, P0, L);
                const Point F1 = CMathSub::PerpendicularFoot(*A1, P0, L);
                const Point G1 = CMathSub::PerpendicularFoot(*A1, P1, R);
                const int rowH = CMathSub::Distance(F0, F1);
                // When the row line has no length there is no direction to extend, so the foot
                // itself is used.
                const Point G = (W == 0 || F1 == G1) ? F1 : At(F1, G1, SatAdd(W, W));
                const std::optional<Point> C0 = Cross(F1, G1, V, P3);
                if (!C0) continue;
                const std::optional<Point> C1 = Cross(*C0, G1, V, P2);
                if (!C1) continue;
                const Point Q0 = Along(*C0, *C1, frac(k, c));
                const Point Q1 = Along(*C0, *C1, frac(k + 1, c));
                // The left end moves by the stagger less the overlap and the right end by the
                // stagger alone: with a stagger of 20 and an overlap of 12 they move 8 and 20,
                // making the cell 12 longer.
                const Point Q0s = At(Q0, G, x0 - ox);
                const Point Q1s = At(Q1, G, x0);
                const int wF = CMathSub::Distance(Q0s, Q1s);
                std::array<Point, 4> quad;
                quad[3] = Q0s;
                quad[2] = Q1s;
                // The point rowH beyond Q0s on the bottom line is turned a quarter about Q0s to
                // become the top left corner; the right side mirrors this with three quarters.
                // Each copy is thus an upright rectangle, and the perspective shows in its size
                // and place, not in slanted sides.
                quad[0] = CMathSub::RotatePoint(false, Q0s, At(Q1s, Q0s, SatAdd(wF, rowH)), kQuarterTurn);
                quad[1] = CMathSub::RotatePoint(false, Q1s, At(Q0s, Q1s, SatAdd(wF, rowH)), kThreeQuarterTurn);
                AddCopy(definition, quad, colour);
            }
    }
};

// Calls `block(from, to)` for each block of the mapped outline points[0, n): the block is
// points from..to-1, closed by points[from]. The rule of PlusObjectBlocks, without copies.
template <class F>
void ForEachBlock(const Point* points, int n, F&& block) {
    const std::span<const Point> mapped(points, static_cast<std::size_t>(std::max(n, 0)));
    int start = 0;
    for (int j = 0; j < n;) {
        // A separator is looked for only at every third point and after at least three points of
        // the current block. As separators are three points long, each block start stays a
        // multiple of 3: six points end at 6 and the next block starts at 9.
        if (j % 3 == 0 && j - start >= 3 && IsBlockSeparator(mapped, j)) {
            block(start, j);
            start = j + 3;
            j += 3;
        } else {
            ++j;
        }
    }
}

// Paints the copies of a plan in order: per copy the shadows of its blocks, then each block
// filled and outlined. Up to 10,000 copies a paint: the pen and the buffers are set up once.
int PaintPlan(const NodeContext& ctx, Painter& painter, const PlusObjectPlan& plan) {
    const std::vector<Point>& points = plan.points;
    const std::vector<int>& pointStart = plan.pointStart;
    ObjectRecord& r = ctx.Record();
    const double zoom = ctx.Zoom();
    const std::uint16_t style = RecordLineStyle(r.LineStyle);
    const std::uint16_t width = RecordLineWidth(r.LineWidth);
    const ColorRef line = r.LineColor == -1 ? kColorRefNone : static_cast<ColorRef>(r.LineColor) & 0xFFFFFFu;
    const ColorRef shadow = r.ShadowColor == -1 ? kColorRefNone : static_cast<ColorRef>(r.ShadowColor) & 0xFFFFFFu;
    int result = 1;
    painter.Save();
    // Many copies are outlined with a plain pen; one copy in the node's line style.
    Pen plain = Pen::Solid(line, ZoomedStrokeWidth(width, zoom));
    if (plain.width <= 1) plain.join = LineJoin::Miter;  // a hairline's joins do not show; mitres are cheaper
    // A lone copy gets no pen here because DrawStyledLine outlines it block by block further down.
    painter.SetPen(line == kColorRefNone || plan.onlyCopy ? Pen::None() : plain);
    painter.SetFillMode(FillMode::Winding);
    std::vector<Point> block;
    std::vector<PaintPoint> path;
    for (std::size_t c = 0; c < plan.copies.size(); ++c) {
        const PlusObjectCopy& copy = plan.copies[c];
        const std::size_t from = static_cast<std::size_t>(pointStart[c]);
        // A copy's points end where the next copy's begin; the last one runs to the end of the
        // shared array.
        const std::size_t to = c + 1 < pointStart.size() ? static_cast<std::size_t>(pointStart[c + 1]) : points.size();
        const Point* mapped = points.data() + from;
        const int n = static_cast<int>(to - from);
        if (shadow != kColorRefNone) {
            // All shadows of a copy are painted before its first block, so one block's shadow does
            // not darken another block of the same copy. It can still fall on copies painted
            // earlier.
            ForEachBlock(mapped, n, [&](int s, int e) {
                block.assign(mapped + s, mapped + e);
                block.push_back(mapped[s]);
                const std::vector<Point> moved = OffsetShadowPoints(r, true, zoom, block);
                DrawStyledLine(painter, ShapeCodeOf(ShapeFace{moved, true}), moved,
                               r.FillKind != kFillNone ? shadow : kColorRefNone, shadow, style, width, 0, 0, zoom);
            });
        }
        std::size_t b = 0;
        bool failed = false;
        ForEachBlock(mapped, n, [&](int s, int e) {
            if (failed) return;
            const std::size_t ci = static_cast<std::size_t>(copy.firstBlockColour) + b++;
            const ColorRef fill = ci < plan.blockColours.size() ? plan.blockColours[ci] : kColorRefNone;
            path.clear();
            for (int k = s; k < e; ++k) path.push_back(PaintPoint{mapped[k].x, mapped[k].y});
            path.push_back(PaintPoint{mapped[s].x, mapped[s].y});
            if (fill == kGradationFill || plan.onlyCopy) {
                block.assign(mapped + s, mapped + e);
                block.push_back(mapped[s]);
            }
            if (fill == kGradationFill) {
                // On failure the remaining blocks of this copy are skipped, including this block's
                // outline, while its shadows stay and later copies are still painted. The final
                // result is 0 even if those succeed.
                if (FillShapeFace(false, r, painter, block, true) == 0) {
                    // A gradation that cannot be built ends this copy.
                    result = 0;
                    failed = true;
                    return;
                }
            } else if (fill != kColorRefNone) {
                painter.SetBrush(Brush::Solid(fill));
                painter.FillPolyBezier(path.data(), static_cast<int>(path.size()));
            }
            if (line == kColorRefNone) return;
            if (plan.onlyCopy)
                DrawStyledLine(painter, ShapeCodeOf(ShapeFace{block, true}), block, kColorRefNone, line, style,
                               width, 0, 0, zoom);
            else
                painter.PolyBezier(path.data(), static_cast<int>(path.size()));
        });
    }
    painter.Restore();
    return result;
}

// The node's own definition comes first, followed by the overlays whose numbers exist. Repeated
// overlays are kept, which raises their share in a random arrangement: definition 0 with overlays
// 2, -1, 2 gives 0, 2, 2. An empty list means the kind names no definition, and callers draw
// nothing.
std::vector<int> DefinitionList(const ObjectRecord& r, std::span<const PlusObjectDef> defs,
                                const PlusObjectParams& p) {
    const long long n = static_cast<long long>(r.NodeKind) - kPlusObjectKindBase;
    if (n < 0 || n >= static_cast<long long>(defs.size())) return {};
    std::vector<int> list{static_cast<int>(n)};
    for (const int o : p.overlays)
        if (o >= 0 && o < static_cast<int>(defs.size())) list.push_back(o);
    return list;
}

// A 1 x 1 node with an overlay counts as multiple too, so blank cells, arrangement and colour
// range apply to it.
bool MultipleDrawing(const std::vector<int>& list, const PlusObjectParams& p) {
    return list.size() > 1 || p.columns != 1 || p.rows != 1;
}

// ---- rendered copies kept across paints ---------------------------------------------------

PlusObjectLayerKey KeyOf(const NodeContext& ctx, const std::vector<int>& list) {
    // Whatever changes the painted picture must be copied into the key; a new input left out would
    // let an old layer be shown after it changes. The definitions are stored by content, in list
    // order, so editing one leads to a fresh layer.
    const ObjectRecord& r = ctx.Record();
    PlusObjectLayerKey k;
    k.box = ctx.Corners();
    k.zoom = ctx.Zoom();
    k.angle = r.Angle;
    k.centre = r.Centre;
    k.shadowOffset = r.ShadowOffset;
    k.objectId = r.ObjectId;
    k.fillKind = r.FillKind;
    k.fillColor = r.FillColor;
    k.shadowColor = r.ShadowColor;
    k.shadowLight = r.ShadowLight;
    k.lineColor = r.LineColor;
    k.lineWidth = r.LineWidth;
    k.lineStyle = r.LineStyle;
    k.gradation = r.Gradation;
    if (k.gradation.Type == -1) k.gradation.Type = 0;  // drawn as 0, and stored as 0 once drawn
    k.params = r.KindParams;
    for (const int d : list) k.definitions.push_back(ctx.doc.plusObjects[static_cast<std::size_t>(d)]);
    return k;
}

// A layer larger than this is not kept: the node is painted straight onto the target.
constexpr long long kMaxLayerPixels = 1LL << 23;

// True when the painter draws on an image surface moved by whole pixels only: a layer painted
// there composites to exactly what painting the copies would give.
bool WholePixelRasterTarget(Painter& painter, int& dx, int& dy) {
    cairo_t* cr = painter.Cairo();
    if (cr == nullptr || cairo_surface_get_type(cairo_get_target(cr)) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The comparison is exact on purpose: a scale, a turn or an offset such as 12.5 would resample
    // the layer, and the result would differ from painting the copies directly.
    if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0) return false;
    if (m.x0 != std::floor(m.x0) || m.y0 != std::floor(m.y0)) return false;
    dx = static_cast<int>(m.x0);
    dy = static_cast<int>(m.y0);
    return true;
}

}  // namespace

// A hit is moved to the front, which keeps the list in order of use. Splicing relinks the entry
// without copying it; the returned pointer holds only until a later Store evicts that entry.
const PlusObjectLayerCache::Entry* PlusObjectLayerCache::Find(const PlusObjectLayerKey& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->key == key) {
            entries_.splice(entries_.begin(), entries_, it);
            return &entries_.front();
        }
    return nullptr;
}

const PlusObjectLayerCache::Entry* PlusObjectLayerCache::Store(Entry e) {
    bytes_ += e.bytes;
    entries_.push_front(std::move(e));
    // The newest entry is never evicted, so the returned pointer is valid even if that layer alone
    // exceeds the budget. A layer of the greatest kept size, 2^23 pixels of 4 bytes, takes 32 MiB
    // without row padding, so two of them just fit.
    while (bytes_ > kBudget && entries_.size() > 1) {
        bytes_ -= entries_.back().bytes;
        entries_.pop_back();
    }
    return &entries_.front();
}

PlusObjectLayerCache& CNodeSub::PlusObjectLayers() {
    if (!plusLayers_) plusLayers_ = std::make_unique<PlusObjectLayerCache>();
    return *plusLayers_;
}

long PlusObjectLayersRendered(CNodeSub& engine) { return engine.PlusObjectLayers().rendered; }

PlusObjectParams PlusObjectParamsOf(const ObjectRecord& r) {
    PlusObjectParams p;
    // Overlay numbers are taken over unclamped, because DefinitionList drops those that name no
    // definition.
    for (int i = 0; i < 15; ++i) p.overlays[static_cast<std::size_t>(i)] = r.KindParams[static_cast<std::size_t>(i)];
    p.columns = Param(r, kParamCountH, 1, 100);
    p.rows = Param(r, kParamCountV, 1, 100);
    p.overlapH = Param(r, 17, 0, 99);
    p.overlapV = Param(r, 18, 0, 99);
    p.staggerH = r.KindParams[19] == 1;
    p.staggerV = r.KindParams[20] == 1;
    p.blank = Param(r, 21, 0, 100);
    p.perspective = Param(r, 22, 0, 99);
    p.vanishing = Param(r, 23, -50, 50);
    p.arrangement = Param(r, 24, 0, 100);
    p.colourRange = Param(r, 26, 0, 255);
    return p;
}

bool IsBlockSeparator(std::span<const Point> mapped, int j) {
    if (mapped.empty()) return false;
    const Point p0 = mapped[0];
    if (j < 0 || static_cast<std::size_t>(j) + 2 >= mapped.size()) return false;
    const std::size_t k = static_cast<std::size_t>(j);
    // For a first point (40, 60) the separator is (40, 60), (41, 61), (42, 62). The first point
    // alone is not enough, since a block may pass through it again.
    return mapped[k] == p0 && mapped[k + 1] == Point{SatAdd(p0.x, 1), SatAdd(p0.y, 1)} &&
           mapped[k + 2] == Point{SatAdd(p0.x, 2), SatAdd(p0.y, 2)};
}

std::vector<std::vector<Point>> PlusObjectBlocks(std::span<const Point> mapped) {
    std::vector<std::vector<Point>> blocks;
    const int n = static_cast<int>(mapped.size());
    int start = 0;
    for (int j = 0; j < n;) {
        if (j % 3 == 0 && j - start >= 3 && IsBlockSeparator(mapped, j)) {
            std::vector<Point> block(mapped.begin() + start, mapped.begin() + j);
            block.push_back(mapped[static_cast<std::size_t>(start)]);
            blocks.push_back(std::move(block));
            start = j + 3;
            j += 3;
        } else {
            ++j;
        }
    }
    return blocks;
}

std::array<Point, 4> ComputeGridCellQuad(const PlusObjectParams& p, const std::array<Point, 4>& box,
                                         int column, int row) {
    const int c = std::max(p.columns, 1), d = std::max(p.rows, 1);
    const int W = CMathSub::Distance(box[3], box[2]);
    const int H = CMathSub::Distance(box[1], box[2]);
    const int cw = W / c, ch = H / d;
    // The factor reaches 5 at an overlap of 99, making a cell six times its plain width. For W =
    // 300, three columns and an overlap of 20, the width grows from 100 to 201 and the step is
    // (300 - 201) / 2 = 49, so the last cell ends at 299. A cell wider than the box gives a
    // negative step, and the columns then run leftward.
    const int cw2 = SatAdd(cw, TruncToInt(static_cast<double>(static_cast<float>(cw) * (static_cast<float>(5 * p.overlapH) / 99.0f))));
    const int ch2 = SatAdd(ch, TruncToInt(static_cast<double>(static_cast<float>(ch) * (static_cast<float>(5 * p.overlapV) / 99.0f))));
    const int sx = c >= 2 ? SatSub(W, cw2) / (c - 1) : 0;
    const int sy = d >= 2 ? SatSub(H, ch2) / (d - 1) : 0;
    const int y0 = p.staggerH && column % 2 == 1 ? ch / 2 : 0;
    const int x0 = p.staggerV && row % 2 == 1 ? cw / 2 : 0;
    const int y = SatAdd(static_cast<int>(std::clamp<long long>(static_cast<long long>(row) * sy, INT32_MIN, INT32_MAX)), y0);
    const int x = SatAdd(static_cast<int>(std::clamp<long long>(static_cast<long long>(column) * sx, INT32_MIN, INT32_MAX)), x0);
    // Heights are measured down the two sides first and widths between the resulting points, so
    // the cells follow a turned box.
    const Point leftTop = At(box[0], box[3], y), leftBottom = At(box[0], box[3], SatAdd(y, ch2));
    const Point rightTop = At(box[1], box[2], y), rightBottom = At(box[1], box[2], SatAdd(y, ch2));
    return {At(leftTop, rightTop, x), At(leftTop, rightTop, SatAdd(x, cw2)),
            At(leftBottom, rightBottom, SatAdd(x, cw2)), At(leftBottom, rightBottom, x)};
}

PlusObjectPlan PlanPlusObjectNode(const NodeContext& ctx) {
    PlusObjectPlan plan;
    const ObjectRecord& r = ctx.Record();
    const PlusObjectParams p = PlusObjectParamsOf(r);
    const std::vector<int> list = DefinitionList(r, ctx.doc.plusObjects, p);
    if (list.empty()) return plan;
    const std::array<Point, 4> box = ctx.Corners();
    Planner planner{r, ctx.doc.plusObjects, p, plan, plan.points, plan.pointStart, MsvcRandom()};
    if (!MultipleDrawing(list, p)) {
        plan.onlyCopy = true;
        // Only a single copy is seeded with the object id, so two such nodes of the same kind can
        // differ in their random colours.
        planner.random.Seed(static_cast<std::uint32_t>(r.ObjectId));
        planner.AddCopy(list[0], box, r.FillColor == -1 ? kColorRefNone : static_cast<ColorRef>(r.FillColor) & 0xFFFFFFu);
    } else {
        plan.onlyCopy = p.columns == 1 && p.rows == 1;
        if (p.perspective != 0)
            planner.Perspective(list, box);
        else
            planner.Grid(list, box);
    }
    return plan;
}

int DrawPlusObjectNode(const NodeContext& ctx, Painter& painter) {
    const ObjectRecord& r = ctx.Record();
    const PlusObjectParams p = PlusObjectParamsOf(r);
    const std::vector<int> list = DefinitionList(r, ctx.doc.plusObjects, p);
    if (list.empty()) return 0;
    // Set before the key and the plan are made, and written to the record itself, so the first
    // paint and later ones see the same gradation type.
    if (r.FillKind == kFillGradation && ctx.Record().Gradation.Type == -1) ctx.Record().Gradation.Type = 0;

    int dx = 0, dy = 0;
    if (!MultipleDrawing(list, p) || !WholePixelRasterTarget(painter, dx, dy)) {
        const PlusObjectPlan planned = PlanPlusObjectNode(ctx);
        return PaintPlan(ctx, painter, planned);
    }

    // Many copies: painted once into a layer that later paints only composite.
    PlusObjectLayerCache& cache = ctx.engine.PlusObjectLayers();
    PlusObjectLayerKey key = KeyOf(ctx, list);
    const PlusObjectLayerCache::Entry* entry = cache.Find(key);
    if (entry == nullptr) {
        const PlusObjectPlan planned = PlanPlusObjectNode(ctx);
        // The copies' extent, widened by the widest stroke and the shadow.
        Rect bounds = CMathSub::BoundingRect(ctx.Corners());
        for (const PlusObjectCopy& c : planned.copies) {
            const Rect q = CMathSub::BoundingRect(c.quad);
            bounds = {std::min(bounds.left, q.left), std::min(bounds.top, q.top),
                      std::max(bounds.right, q.right), std::max(bounds.bottom, q.bottom)};
        }
        MsvcRandom unused;
        const StrokePlan strokes = PlanStyledLine(-4, RecordLineStyle(r.LineStyle), RecordLineWidth(r.LineWidth),
                                                  ctx.Zoom(), 0, 0xFFFFFF, unused);
        const int widest = std::max(strokes.count > 0 ? strokes.strokes[0].width : 1,
                                    ZoomedStrokeWidth(RecordLineWidth(r.LineWidth), ctx.Zoom()));
        // Takes the larger shift of the two axes for all four sides: an offset of (3, -8) at zoom
        // 1.5 gives 4 and 12, so 12. Too small a margin would cut off strokes or shadows at the
        // layer's edge.
        const int shadow = r.ShadowColor == -1 ? 0
                               : ClampToInt(std::max(std::llabs(TruncToInt(r.ShadowOffset.x * ctx.Zoom())),
                                                     std::llabs(TruncToInt(r.ShadowOffset.y * ctx.Zoom()))));
        const int margin = SatAdd(SatAdd(widest, shadow), 4);
        bounds = {SatSub(bounds.left, margin), SatSub(bounds.top, margin), SatAdd(bounds.right, margin),
                  SatAdd(bounds.bottom, margin)};
        const long long w = static_cast<long long>(bounds.right) - bounds.left;
        const long long h = static_cast<long long>(bounds.bottom) - bounds.top;
        // The size is computed in 64 bits, so the saturated edges of a huge box cannot wrap around
        // to a small size. Too large a layer falls back to painting the plan already made.
        if (w <= 0 || h <= 0 || w > ImageSurface::kMaxSide || h > ImageSurface::kMaxSide || w * h > kMaxLayerPixels)
            return PaintPlan(ctx, painter, planned);
        ImageSurface layer = ImageSurface::Create(static_cast<int>(w), static_cast<int>(h), PixelFormat::Argb32);
        if (!layer.IsValid()) return PaintPlan(ctx, painter, planned);
        int result = 1;
        {
            // The inner block ends the painter before the surface is moved into the cache entry.
            // The translation puts the top left of the bounds at pixel (0, 0) of the layer.
            Painter lp(layer);
            lp.Translate(-bounds.left, -bounds.top);
            result = PaintPlan(ctx, lp, planned);
            lp.Flush();
        }
        ++cache.rendered;
        PlusObjectLayerCache::Entry e;
        e.key = std::move(key);
        e.bounds = bounds;
        e.result = result;
        e.bytes = static_cast<std::size_t>(layer.Stride()) * static_cast<std::size_t>(layer.Height());
        // Running out of memory while storing loses only the caching: the plan is still whole and
        // is painted directly.
        try {
            e.layer = std::make_shared<const ImageSurface>(std::move(layer));
            entry = cache.Store(std::move(e));
        } catch (const std::bad_alloc&) {
            return PaintPlan(ctx, painter, planned);
        }
    }
    if (entry->layer)
        painter.DrawImage(*entry->layer, PaintRect{entry->bounds.left, entry->bounds.top, entry->bounds.right, entry->bounds.bottom},
                          ImageFilter::Nearest);
    return 1;
}

// Uses the same mapping and block rule as the nodes, but takes the palette colours unvaried and
// needs no generator. Blocks without a valid palette number are only outlined.
void DrawPlusObjectPreview(Painter& painter, const PlusObjectDef& definition, const std::array<Point, 4>& quad) {
    std::array<Point, kOutlineCapacity> mapped;
    mapped.fill(kNoPoint);
    const int n = BuildPlusObjectOutline(definition.PointCount, quad, definition.Points, mapped);
    const auto blocks = PlusObjectBlocks(std::span<const Point>(mapped.data(), static_cast<std::size_t>(n)));
    painter.Save();
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const int index = b < static_cast<std::size_t>(kPlusObjectMaxBlocks) ? definition.BlockFill[b] : 0;
        if (index >= 1 && index <= kPlusObjectPaletteSize) {
            const std::int32_t c = definition.Palette[static_cast<std::size_t>(index - 1)];
            FillFace(painter, blocks[b], true, c == -1 ? 0x808080u : static_cast<ColorRef>(c) & 0xFFFFFFu);
        }
        painter.SetPen(Pen::Solid(0x000000, 1));
        const auto pts = ToPaintPoints(blocks[b].data(), static_cast<int>(blocks[b].size()));
        painter.PolyBezier(pts.data(), static_cast<int>(pts.size()));
    }
    painter.Restore();
}

}  // namespace tessaro
