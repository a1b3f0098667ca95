// Undo snapshots of the largest document: 10,000 objects (half with texts), 100 tables and 20
// one-megapixel pictures (uncompressed, 3 MB each). A snapshot is taken before every edit, so
// its time is the delay every edit of such a document adds; undo and redo each exchange the
// whole document.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/DocumentStream.h"
#include "LargestDocument.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "app/CZ90417App.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/undo/SnapshotRing.h"

namespace {

using tessaro::DocumentData;

// The machine is shared: the fastest of several repetitions is the figure that shows the code.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

std::vector<std::uint8_t> MakeBmp(int seed) {
    constexpr int kSide = 1000;
    constexpr std::uint32_t kPixels = kSide * kSide * 3;
    std::vector<std::uint8_t> b(54 + kPixels);
    auto le32 = [&](std::size_t off, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    le32(2, static_cast<std::uint32_t>(b.size()));
    le32(10, 54);
    le32(14, 40);
    le32(18, kSide);
    le32(22, kSide);
    b[26] = 1;
    b[28] = 24;
    le32(34, kPixels);
    std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(seed);
    for (std::size_t i = 54; i < b.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = static_cast<std::uint8_t>(x);
    }
    return b;
}

std::unique_ptr<DocumentData> MakeLargestDocument() {
    tessaro::SetAppProfile(tessaro::Profile::InMemory());
    return tessaro::bench::LargestDocument([](int k) { return MakeBmp(k); }, 20);
}

DocumentData& Largest() {
    static std::unique_ptr<DocumentData> doc = MakeLargestDocument();
    return *doc;
}

// A snapshot before an edit, on a ring that already holds steps of the same document (its
// pictures are written once, with the first).
void BM_SaveSnapshot(benchmark::State& state) {
    DocumentData& doc = Largest();
    tessaro::SnapshotRing ring;
    ring.SaveSnapshot(doc);
    for (auto _ : state) {
        if (!ring.SaveSnapshot(doc)) state.SkipWithError("snapshot failed");
    }
    tessaro::TempFolder::RemoveProcessFolder();
}
BENCHMARK(BM_SaveSnapshot)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ComputeStatistics("min", Fastest);

// One undo, then one redo: each writes the present document and reads the other back.
void BM_Undo(benchmark::State& state) {
    DocumentData& doc = Largest();
    tessaro::SnapshotRing ring;
    ring.SaveSnapshot(doc);
    for (auto _ : state) {
        if (ring.Restore(true, doc) != tessaro::UndoHistory::Exchange::Done) state.SkipWithError("undo failed");
        state.PauseTiming();
        ring.Restore(false, doc);
        state.ResumeTiming();
    }
    tessaro::TempFolder::RemoveProcessFolder();
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ComputeStatistics("min", Fastest);

void BM_Redo(benchmark::State& state) {
    DocumentData& doc = Largest();
    tessaro::SnapshotRing ring;
    ring.SaveSnapshot(doc);
    for (auto _ : state) {
        state.PauseTiming();
        ring.Restore(true, doc);
        state.ResumeTiming();
        if (ring.Restore(false, doc) != tessaro::UndoHistory::Exchange::Done) state.SkipWithError("redo failed");
    }
    tessaro::TempFolder::RemoveProcessFolder();
}
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ComputeStatistics("min", Fastest);

// For comparison: a snapshot as the plain document stream, the pictures written every time.
void BM_WholeStreamFile(benchmark::State& state) {
    DocumentData& doc = Largest();
    const std::string path = tessaro::TempFolder::MakeTempFileName("TQN");
    for (auto _ : state) {
        if (!tessaro::WriteDocumentStreamFile(path, doc)) state.SkipWithError("write failed");
    }
    tessaro::TempFolder::RemoveProcessFolder();
}
BENCHMARK(BM_WholeStreamFile)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ComputeStatistics("min", Fastest);

// The rest of an edit of the largest document, after its snapshot: the arcs recomputed, the
// canvas marked for redrawing, the document modified, the panes told.
void BM_CommitEdit(benchmark::State& state) {
    tessaro::CZ90417App app;
    std::vector<std::uint8_t> bytes;
    tessaro::WriteDocumentData(Largest(), bytes);
    tessaro::ReadDocumentData(bytes, app.Document());
    tessaro::EditorCore core(app);
    for (auto _ : state) {
        tessaro::EditTransaction tx(core, tessaro::EditTransaction::Snapshot::None);
        tx.Commit();
    }
}
BENCHMARK(BM_CommitEdit)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ComputeStatistics("min", Fastest);

}  // namespace
