// Lays out and draws 10,000 rectangle nodes with gradations on a 1920 x 1080 surface: what a
// full page repaint of a crowded document costs the node engine.
#include <benchmark/benchmark.h>

#include <vector>

#include "diagram/CNodeSub.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "platform/ImageSurface.h"
#include "platform/MsvcRandom.h"
#include "platform/Painter.h"

namespace tessaro {
namespace {

constexpr int kNodes = 10000;

// Built once per benchmark run, outside the timed loop; the loop then lays out and draws the same
// nodes again and again.
struct Page {
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;
    std::vector<PlusObjectDef> plus;
    NodeDocument doc;
    CNodeSub engine;
    ImageSurface surface = ImageSurface::Create(1920, 1080, PixelFormat::Rgb24);

    // rotatedEvery: every n-th node is turned (0: none).
    Page(int fillKind, int rotatedEvery) {
        // The seed is fixed and the number of draws per node does not depend on the arguments, so
        // the fill kinds and rotations are compared on the same positions and sizes.
        MsvcRandom random(12345);
        // Fourteen types, matching the i % 14 below; the two have to change together.
        const int types[] = {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16};
        records.reserve(kNodes);
        for (int i = 0; i < kNodes; ++i) {
            ObjectRecord r;
            r.ObjectType = kObjectTypeNode;
            r.ObjectId = i + 1;
            r.NodeKind = node_kind::kRectangle;
            r.Centre = {random.Next() % 1920, random.Next() % 1080};
            // Half sizes of 10 to 59 by 10 to 49. Centres lie anywhere on the surface, so some
            // nodes are cut off by its edge.
            r.HalfSize = {10 + random.Next() % 50, 10 + random.Next() % 40};
            r.FillKind = fillKind;
            r.FillColor = 0xF0CAA6;
            r.SideShadeColor = -1;
            // Every fourth node has a shadow colour. With rotatedEvery = 4 these are the very
            // nodes that are turned.
            r.ShadowColor = (i % 4 == 0) ? 0x808080 : -1;
            r.ShadowOffset = {5, 5};
            r.LineColor = 0;
            r.LineWidth = 1;
            r.Gradation.Type = types[i % 14];
            r.Gradation.RotateWithObject = 1;
            // Two draws of 15 bits, as MSVC's rand() gives, make a 24-bit colour: one shifted to
            // bits 9 to 23, the other in bits 0 to 14.
            for (int k = 0; k < kGradationColorCount; ++k)
                r.Gradation.Colors[static_cast<std::size_t>(k)] = (random.Next() << 9) ^ random.Next();
            // The test for 0 must come first, as i % 0 is undefined. A value of 4 turns 2,500
            // nodes.
            if (rotatedEvery > 0 && i % rotatedEvery == 0) r.Angle = 0.4;
            InitNodeShapeParams(r, 31, 0, false, {});
            records.push_back(std::move(r));
        }
        work.resize(kNodes);
        // Assembled once both vectors have their final size; `plus` stays empty.
        doc = NodeDocument{records, work, plus};
    }

    void Layout() {
        NodeRenderParams p;
        p.target = kTargetOutput;
        for (int i = 0; i < kNodes; ++i) engine.ComputeNodeOutline(doc, i, p);
    }
    void Draw() {
        NodeRenderParams p;
        p.target = kTargetOutput;
        // Starts each pass from white, so that no iteration draws over the picture of the last
        // one.
        surface.Fill(0xFFFFFF);
        Painter painter(surface);
        for (int i = 0; i < kNodes; ++i) engine.DrawNode(doc, i, painter, p);
        // Flushed inside the timed part, so that drawing the painter may have put off is counted
        // too.
        painter.Flush();
    }
};

void BM_LayoutOnly(benchmark::State& state) {
    Page page(kFillGradation, 0);
    for (auto _ : state) {
        page.Layout();
        benchmark::DoNotOptimize(page.work.data());
    }
    // Turns the time into nodes per second.
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond);

void BM_LayoutAndDraw(benchmark::State& state) {
    // The first argument is the fill kind, the second the rotation interval.
    Page page(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        page.Layout();
        page.Draw();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
// Gradations upright; gradations with every fourth node turned; plain solid fills for scale.
BENCHMARK(BM_LayoutAndDraw)->Args({kFillGradation, 0})->Args({kFillGradation, 4})
    ->Args({kFillSolid, 0})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
