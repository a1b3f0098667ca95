#pragma once
// Plus-object nodes (kind 1000 + n): the user-drawn shape of definition n painted into the
// node box, once, or many times over as a grid of copies (with overlap, staggering, blank
// cells, overlay plus objects chosen in turn or at random, varied colours), flat or in
// perspective toward a vanishing point.
//
// A definition's points form closed cubic Bezier blocks, each followed by a separator; every
// block is filled by the node's fill kind (or the definition's own palette) and outlined.
// The random choices are drawn from a generator reseeded on every paint (with the object id
// for a single copy, with columns x rows for a grid), so every repaint, thumbnail and printout
// shows the same picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <vector>

#include "app/Geometry.h"
#include "app/PlusObjectDef.h"
#include "diagram/CNodeSub.h"
#include "platform/MsvcRandom.h"
#include "platform/Painter.h"

namespace tessaro {

// Multiple-drawing parameters of a plus-object node (KindParams), clamped to what the
// drawing can use: counts 1..100, overlaps and perspective 0..99, blank 0..100, vanishing
// point -50..50, arrangement 0..100, colour range 0..255.
struct PlusObjectParams {
    std::array<int, 15> overlays{};  // p0..p14, -1 none
    int columns = 1;                 // p15
    int rows = 1;                    // p16
    int overlapH = 0;                // p17
    int overlapV = 0;                // p18
    bool staggerH = false;           // p19 == 1: odd columns half a cell down
    bool staggerV = false;           // p20 == 1: odd rows half a cell right
    int blank = 0;                   // p21: percent chance that a cell stays empty
    int perspective = 0;             // p22
    int vanishing = 0;               // p23
    int arrangement = 0;             // p24: 0 in turn by column, n >= 1 random variant n
    int colourRange = 0;             // p26
};
PlusObjectParams PlusObjectParamsOf(const ObjectRecord& record);

// True when points j, j + 1, j + 2 are the block separator of a mapped outline whose first
// point is P0: P0, P0 + (1, 1), P0 + (2, 2).
bool IsBlockSeparator(std::span<const Point> mapped, int j);

// The closed blocks of a mapped outline: each block's points with its first point repeated
// at the end (3k + 1 points). A block that no separator ends is not a block.
std::vector<std::vector<Point>> PlusObjectBlocks(std::span<const Point> mapped);

// The four corners of grid cell (column, row) in the box: cells enlarged by the overlaps,
// spread so the first starts at the box's left (top) edge and the last ends at its right
// (bottom) edge, odd columns (rows) staggered when asked.
std::array<Point, 4> ComputeGridCellQuad(const PlusObjectParams& p, const std::array<Point, 4>& box,
                                         int column, int row);

// One copy to paint: the definition, the quadrilateral it is mapped into, and its colours.
struct PlusObjectCopy {
    int definition = 0;
    std::array<Point, 4> quad{};
    ColorRef cellColour = kColorRefNone;  // the node's fill colour, varied per cell
    int firstBlockColour = 0;             // into PlusObjectPlan::blockColours
};

// The copies of one paint in painting order, with the random choices already made.
struct PlusObjectPlan {
    std::vector<PlusObjectCopy> copies;
    std::vector<ColorRef> blockColours;  // per copy and block: its solid fill (none: unfilled)
    bool onlyCopy = true;                // one copy: outlined in the node's line style
    std::vector<Point> points;           // the mapped outlines of the copies, one after another
    std::vector<int> pointStart;         // per copy: its first point in `points`
};

// The plan of node `index`, which DrawPlusObjectNode paints: empty when its kind names no
// definition in use.
PlusObjectPlan PlanPlusObjectNode(const NodeContext& ctx);

// The drawing routine of plus-object kinds: 1 drawn, 0 not (no definition in use).
int DrawPlusObjectNode(const NodeContext& ctx, Painter& painter);

// Everything the picture of a multiply drawn node depends on.
struct PlusObjectLayerKey {
    std::array<Point, 4> box{};
    double zoom = 0.0;
    double angle = 0.0;
    Point centre, shadowOffset;
    std::int32_t objectId = 0, fillKind = 0, fillColor = 0, shadowColor = 0, shadowLight = 0,
                 lineColor = 0, lineWidth = 0, lineStyle = 0;
    Gradation gradation;
    std::array<std::int32_t, kKindParamCount> params{};
    std::vector<PlusObjectDef> definitions;
    friend bool operator==(const PlusObjectLayerKey&, const PlusObjectLayerKey&) = default;
};

// The multiply drawn nodes as painted: a layer per key, the least recently used going first
// once the budget is spent.
class PlusObjectLayerCache {
public:
    static constexpr std::size_t kBudget = std::size_t{64} << 20;
    struct Entry {
        PlusObjectLayerKey key;
        Rect bounds;                                // where the layer goes on the target
        std::shared_ptr<const ImageSurface> layer;
        int result = 1;
        std::size_t bytes = 0;
    };
    const Entry* Find(const PlusObjectLayerKey& key);
    const Entry* Store(Entry e);
    long rendered = 0;

private:
    std::list<Entry> entries_;  // most recently used first
    std::size_t bytes_ = 0;
};

// How many multiply drawn plus-object nodes the engine has painted into its kept layers
// (each later paint of an unchanged node only composites its layer).
long PlusObjectLayersRendered(CNodeSub& engine);

// A definition without a node (the previews of the plus-object editors): its blocks filled
// with their palette colours and outlined in 1-pixel black, mapped into the quadrilateral.
void DrawPlusObjectPreview(Painter& painter, const PlusObjectDef& definition,
                           const std::array<Point, 4>& quad);

}  // namespace tessaro
