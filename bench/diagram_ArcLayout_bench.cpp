// One layout pass over a full document: 5,000 nodes and 5,000 arcs attached at both ends, on
// 100 pages. The pass computes every node outline and routes every arc, as a paint does.
#include <benchmark/benchmark.h>

#include <vector>

#include "diagram/ArcKinds.h"
#include "diagram/CArcSub.h"
#include "diagram/CNodeSub.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/ObjectWork.h"

namespace tessaro {
namespace {

// `records` and `work` run in parallel: entry i of one belongs to entry i of the other.
struct BenchDoc {
    std::vector<ObjectRecord> records;
    std::vector<ObjectWork> work;

    BenchDoc() {
        constexpr int kPages = 100;
        constexpr int kPerPage = 50;  // nodes per page, and as many arcs
        records.reserve(2 * kPages * kPerPage);
        // Ids count up from 1 in the order of the records, so a record's index is its id minus 1.
        std::int32_t nextId = 1;
        for (int page = 0; page < kPages; ++page) {
            const std::int32_t firstNode = nextId;
            for (int k = 0; k < kPerPage; ++k) {
                ObjectRecord n;
                n.ObjectType = kObjectTypeNode;
                n.ObjectId = nextId++;
                n.Page = page;
                n.NodeKind = 2;
                // Ten columns by five rows; the last node, at (1720, 700), reaches to (1770, 730),
                // inside the page of View().
                n.Centre = {100 + (k % 10) * 180, 100 + (k / 10) * 150};
                n.HalfSize = {50, 30};
                n.PointCount = 4;
                n.KindParams[kParamCountH] = 1;
                n.KindParams[kParamCountV] = 1;
                records.push_back(n);
            }
            for (int k = 0; k < kPerPage; ++k) {
                ObjectRecord a;
                a.ObjectType = kObjectTypeArc;
                a.ObjectId = nextId++;
                a.Page = page;
                // Kinds run from 1 to 23 and start again; 50 arcs use kinds 1 to 4 three times and
                // the rest twice.
                a.ArcKind = 1 + (k % 23);
                // The arcs form a ring, each node to the next and the last back to the first.
                // Those that leave the end of a row run back across the page.
                const int from = k, to = (k + 1) % kPerPage;
                // A page takes 100 records, nodes first. Node 7 of page 3 is record 307, with id
                // 301 + 7 = 308.
                a.StartPoint = records[static_cast<std::size_t>(page * 2 * kPerPage + from)].Centre;
                a.EndPoint = records[static_cast<std::size_t>(page * 2 * kPerPage + to)].Centre;
                a.StartObjectId = firstNode + from;
                // Mixes automatic and fixed connections: both ends are automatic when k is a
                // multiple of 6, both fixed for k = 1, with 1 at the start and 2 at the end.
                a.StartConnection = k % 2 == 0 ? kAutoConnection : k % 4;
                a.EndObjectId = firstNode + to;
                a.EndConnection = k % 3 == 0 ? kAutoConnection : (k + 1) % 4;
                a.EndArcEnd.Kind = 1;
                a.EndArcEnd.Length = 3;
                a.EndArcEnd.Width = 2;
                SetArcKindDefaults(a);
                records.push_back(a);
            }
        }
        // Sized after the last record is added, so that the counts agree.
        work.resize(records.size());
    }

    ArcDocument View() {
        ArcDocument d;
        d.records = records;
        d.work = work;
        d.zoom = 1.0;
        d.pageWidth = 2000;
        d.pageHeight = 1500;
        d.currentPage = 0;
        return d;
    }
};

void LayoutPass(benchmark::State& state, bool linear) {
    BenchDoc doc;
    CNodeSub nodes;
    // The engine is given a pointer to `nodes`, which is declared first and so destroyed last.
    CArcSub engine(&nodes);
    engine.SetLinearLookup(linear);
    ArcDocument view = doc.View();
    for (auto _ : state) {
        engine.LayoutObjects(view, kTargetCanvas);
        // Nothing reads the results, so this keeps the compiler from dropping the writes.
        benchmark::ClobberMemory();
    }
}

void BM_LayoutPassIdMap(benchmark::State& state) { LayoutPass(state, false); }
void BM_LayoutPassLinearLookup(benchmark::State& state) { LayoutPass(state, true); }

// The arcs' share of the pass: every route, the node outlines already in place.
void BM_ArcRoutesOnly(benchmark::State& state) {
    BenchDoc doc;
    CNodeSub nodes;
    CArcSub engine(&nodes);
    ArcDocument view = doc.View();
    // One untimed full pass puts the outlines in place that the routes attach to.
    engine.LayoutObjects(view, kTargetCanvas);
    for (auto _ : state) {
        engine.ComputeAllArcRoutes(view, kTargetCanvas);
        benchmark::ClobberMemory();
    }
}

// No layout pass runs before this loop, so the first iteration starts from the work entries as
// resize() made them.
void BM_RecalcAllArcsCurrentPage(benchmark::State& state) {
    BenchDoc doc;
    CNodeSub nodes;
    CArcSub engine(&nodes);
    ArcDocument view = doc.View();
    for (auto _ : state) {
        engine.RecalcAllArcs(view);
        benchmark::ClobberMemory();
    }
}

// These two differ only in the flag given to SetLinearLookup(), so their gap is the cost of the
// lookup.
BENCHMARK(BM_LayoutPassIdMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutPassLinearLookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcRoutesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecalcAllArcsCurrentPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
