// Writing a page as an image file, the way every page output does it: open a document file
// through the document code, lay the document out, render page 0 at zoom 1 and write it as PNG.
//
// The documents: a 5000-pixel-wide page of N labelled 80 x 30 boxes in rows of 50 and N - 1
// connectors, each attached to a box and the box above it (the left neighbour in the first
// row); N = 1,000 on a 5000 x 1000 page and N = 5,000 on 5000 x 5000.
//
//   bench_view_PageImage_bench                      Google Benchmark figures of each phase
//   bench_view_PageImage_bench --make N FILE.tqn    writes the document of N boxes
//   bench_view_PageImage_bench --job FILE.tqn OUT.png
//                                                   the whole job once, as a program of its own:
//                                                   prints the time of each phase from the
//                                                   start of main and the peak memory
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DocumentFile.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "platform/ImageCodec.h"
#include "platform/SafeFile.h"
#include "view/DrawPage.h"
#include "view/PageImage.h"

namespace tessaro {
namespace {

constexpr int kPageWidth = 5000;
constexpr int kColumns = 50;
constexpr int kCellWidth = 100;
constexpr int kCellHeight = 50;

int PageHeightFor(int n) { return n <= 1000 ? 1000 : 5000; }

std::unique_ptr<DocumentData> MakeDocument(int n) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = kPageWidth;
    h.PageHeight = PageHeightFor(n);
    h.PageCount = 1;
    h.CurrentPage = 0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
        r.Page = 0;
        r.ObjectId = i + 1;
        r.NodeKind = 2;  // rectangle
        InitNodeShapeParams(r, 0, 0, false, {});
        r.Centre = {kCellWidth / 2 + (i % kColumns) * kCellWidth, kCellHeight / 2 + (i / kColumns) * kCellHeight};
        r.HalfSize = {40, 15};
        r.FillKind = kFillSolid;
        r.FillColor = 0xF0E0C0;
        r.ShadowColor = -1;
        r.LineColor = 0x404040;
        r.LineWidth = 1;
        r.Text = "Box " + std::to_string(i + 1);
        r.FontSize = 9;
        r.SetFontName("Meiryo UI");
        r.TextColor = 0;
        r.TextBackColor = -1;
        doc->ObjectArray[static_cast<std::size_t>(count++)] = std::move(r);
    }
    for (int i = 1; i < n; ++i) {
        const int parent = i >= kColumns ? i - kColumns : i - 1;
        ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeArc);
        r.Page = 0;
        r.ObjectId = n + i;
        r.ArcKind = 1;  // straight
        r.PointCount = 2;
        r.StartObjectId = parent + 1;
        r.EndObjectId = i + 1;
        r.StartConnection = -1;
        r.EndConnection = -1;
        r.LineColor = 0x606060;
        r.LineWidth = 1;
        r.StartArcEnd.Kind = 0;
        r.EndArcEnd = ArcEnd{1, 8, 6, 0x606060, -1, 1, 0};  // an arrow at the child
        doc->ObjectArray[static_cast<std::size_t>(count++)] = std::move(r);
    }
    h.ObjectCount = count;
    return doc;
}

std::string DocumentPath(int n) {
    return (std::filesystem::temp_directory_path() / ("tessaro-page-image-" + std::to_string(n) + ".tqn")).string();
}

const std::string& EnsureDocument(int n) {
    static std::string paths[2];
    std::string& path = paths[n <= 1000 ? 0 : 1];
    if (path.empty()) {
        path = DocumentPath(n);
        if (!SaveDocumentFile(path, *MakeDocument(n))) std::abort();
    }
    return path;
}

// ---- the job, phase by phase ------------------------------------------------------------------

struct Job {
    std::unique_ptr<DocumentData> doc;
    std::unique_ptr<PageRenderer> renderer;
    std::vector<std::uint8_t> bytes;
    PageImageTimes times;
};

PageRenderParams JobParams(const DocumentData& doc) {
    return OutputRenderParams(0, 1.0, doc.DocumentHeader.PageFrameColor);
}

void NewDocumentAndRenderer(Job& job) {
    job.doc = std::make_unique<DocumentData>();
    job.renderer = std::make_unique<PageRenderer>(*job.doc);
}

bool Open(Job& job, const std::string& path) { return OpenDocumentFile(path, *job.doc).ok; }

void Layout(Job& job) { job.renderer->LayoutAll(JobParams(*job.doc)); }

// Drawing and encoding: the page drawn into the pixels the PNG writer reads its rows from.
bool DrawAndEncode(Job& job) {
    const DocumentHeader& h = job.doc->DocumentHeader;
    job.times = {};
    return EncodePageImage(*job.renderer, JobParams(*job.doc), h.PageWidth, h.PageHeight, ImageFormat::Png, {},
                           job.bytes, &job.times) == CodecStatus::Ok;
}

bool Write(Job& job, const std::string& out) {
    return WriteFileSafely(out, job.bytes) == SafeWriteStatus::Ok;
}

// ---- Google Benchmark figures -------------------------------------------------------------------

void BM_EmptyDocumentAndRenderer(benchmark::State& state) {
    for (auto _ : state) {
        Job job;
        NewDocumentAndRenderer(job);
        benchmark::DoNotOptimize(job.renderer.get());
    }
}
BENCHMARK(BM_EmptyDocumentAndRenderer)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
    const std::string& path = EnsureDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Job job;
        NewDocumentAndRenderer(job);
        if (!Open(job, path)) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_Open)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// An open document: layout alone, the page image (drawing and encoding, with their shares as
// counters), the whole page drawn into one surface as a reference, the file written.
void BM_Phase(benchmark::State& state, int phase) {
    const std::string& path = EnsureDocument(static_cast<int>(state.range(0)));
    const std::string out = path + ".png";
    Job job;
    NewDocumentAndRenderer(job);
    if (!Open(job, path)) state.SkipWithError("open failed");
    Layout(job);
    DrawAndEncode(job);
    double draw = 0, encode = 0;
    for (auto _ : state) {
        switch (phase) {
            case 0: job.renderer->InvalidateLayoutCache(); Layout(job); break;
            case 1:
                DrawAndEncode(job);
                draw += job.times.drawMs;
                encode += job.times.encodeMs;
                break;
            case 2: {
                const DocumentHeader& h = job.doc->DocumentHeader;
                ImageSurface s = ImageSurface::Create(h.PageWidth, h.PageHeight, PixelFormat::Rgb24);
                Painter painter(s);
                job.renderer->DrawPage(painter, JobParams(*job.doc));
                painter.Flush();
                break;
            }
            case 3: Write(job, out); break;
        }
    }
    if (phase == 1) {
        state.counters["draw_ms"] = draw / static_cast<double>(state.iterations());
        state.counters["encode_ms"] = encode / static_cast<double>(state.iterations());
        state.counters["png_MB"] = static_cast<double>(job.bytes.size()) / 1e6;
    }
    std::filesystem::remove(out);
}
void BM_Layout(benchmark::State& state) { BM_Phase(state, 0); }
void BM_PageImage(benchmark::State& state) { BM_Phase(state, 1); }
void BM_DrawWholePage(benchmark::State& state) { BM_Phase(state, 2); }
void BM_WriteFile(benchmark::State& state) { BM_Phase(state, 3); }
BENCHMARK(BM_Layout)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageImage)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawWholePage)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFile)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The whole job in one process that has run it before (warm memory and caches).
void BM_WholeJob(benchmark::State& state) {
    const std::string& path = EnsureDocument(static_cast<int>(state.range(0)));
    const std::string out = path + ".png";
    for (auto _ : state) {
        Job job;
        NewDocumentAndRenderer(job);
        if (!Open(job, path)) state.SkipWithError("open failed");
        Layout(job);
        if (!DrawAndEncode(job) || !Write(job, out)) state.SkipWithError("page image failed");
    }
    std::filesystem::remove(out);
}
BENCHMARK(BM_WholeJob)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// ---- the job as a program of its own ------------------------------------------------------------

using Clock = std::chrono::steady_clock;

// CPU time of the process (all its threads, kernel time included), in ms: steadier than the
// wall clock on a busy machine.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int RunJob(const std::string& path, const std::string& out) {
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    double lastCpu = CpuMs();
    std::printf("%-28s %8s    %8s\n", "phase", "wall", "cpu");
    auto phase = [&](const char* name) {
        const Clock::time_point now = Clock::now();
        const double cpu = CpuMs();
        std::printf("%-28s %8.1f ms %8.1f ms\n", name, std::chrono::duration<double, std::milli>(now - last).count(),
                    cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    };
    Job job;
    NewDocumentAndRenderer(job);
    phase("empty document + renderer");
    if (!Open(job, path)) return 1;
    phase("open (inflate + read)");
    Layout(job);
    phase("layout");
    if (!DrawAndEncode(job)) return 1;
    phase("drawing + PNG encoding");
    std::printf("  %-26s %8.1f ms\n", "of which drawing", job.times.drawMs);
    std::printf("  %-26s %8.1f ms\n", "of which PNG encoding", job.times.encodeMs);
    if (!Write(job, out)) return 1;
    phase("file written");
    std::printf("  %-26s %8d\n", "bands", job.times.bands);
    std::printf("%-28s %8.1f ms %8.1f ms\n", "total since main",
                std::chrono::duration<double, std::milli>(Clock::now() - start).count(), CpuMs());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-28s %8.1f MB\n", "peak resident memory", usage.ru_maxrss / 1024.0);
    return 0;
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        const int n = std::atoi(argv[2]);
        if (n < 1 || n > 5000) return 2;
        return tessaro::SaveDocumentFile(argv[3], *tessaro::MakeDocument(n)) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--job") == 0) return tessaro::RunJob(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
