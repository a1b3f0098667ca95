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
//   bench_view_PageImage_bench --peers N DIR        writes the same diagram for two other
//                                                   diagram programs, DIR/nN.dia (Dia, 20 pixels
//                                                   a centimetre) and DIR/nN.dot (Graphviz,
//                                                   neato -n2, 72 dpi), for scripts/bench-peers.sh
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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
    std::printf("  %-26s %8d\n", "threads", job.times.threads);
    std::printf("%-28s %8.1f ms %8.1f ms\n", "total since main",
                std::chrono::duration<double, std::milli>(Clock::now() - start).count(), CpuMs());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-28s %8.1f MB\n", "peak resident memory", usage.ru_maxrss / 1024.0);
    return 0;
}

// ---- the same diagram for other programs ----------------------------------------------------

// Box i's top-left corner and the parent its connector comes from, as MakeDocument places them.
int CellLeft(int i) { return (i % kColumns) * kCellWidth + kCellWidth / 2 - 40; }
int CellTop(int i) { return (i / kColumns) * kCellHeight + kCellHeight / 2 - 15; }
int Parent(int i) { return i >= kColumns ? i - kColumns : i - 1; }

// Dia's units are centimetres; its PNG export draws 20 pixels a centimetre.
bool WriteDia(int n, const std::string& path) {
    std::ofstream f(path);
    const auto cm = [](double px) { return std::to_string(px / 20.0); };
    const auto point = [&](double x, double y) { return "<dia:point val=\"" + cm(x) + "," + cm(y) + "\"/>"; };
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<dia:diagram xmlns:dia=\"http://www.lysator.liu.se/~alla/dia/\">\n"
         "<dia:layer name=\"Background\" visible=\"true\" active=\"true\">\n";
    // A white rectangle the size of the page, so the export has the page's size.
    f << "<dia:object type=\"Standard - Box\" version=\"0\" id=\"page\">"
         "<dia:attribute name=\"elem_corner\">" << point(0, 0) << "</dia:attribute>"
         "<dia:attribute name=\"elem_width\"><dia:real val=\"" << cm(kPageWidth) << "\"/></dia:attribute>"
         "<dia:attribute name=\"elem_height\"><dia:real val=\"" << cm(PageHeightFor(n)) << "\"/></dia:attribute>"
         "<dia:attribute name=\"border_width\"><dia:real val=\"0\"/></dia:attribute>"
         "<dia:attribute name=\"border_color\"><dia:color val=\"#ffffff\"/></dia:attribute>"
         "<dia:attribute name=\"show_background\"><dia:boolean val=\"true\"/></dia:attribute>"
         "</dia:object>\n";
    for (int i = 0; i < n; ++i) {
        const int x = CellLeft(i), y = CellTop(i);
        f << "<dia:object type=\"Flowchart - Box\" version=\"0\" id=\"O" << i << "\">"
          << "<dia:attribute name=\"elem_corner\">" << point(x, y) << "</dia:attribute>"
          << "<dia:attribute name=\"elem_width\"><dia:real val=\"" << cm(80) << "\"/></dia:attribute>"
          << "<dia:attribute name=\"elem_height\"><dia:real val=\"" << cm(30) << "\"/></dia:attribute>"
          << "<dia:attribute name=\"border_width\"><dia:real val=\"0.05\"/></dia:attribute>"
          << "<dia:attribute name=\"border_color\"><dia:color val=\"#404040\"/></dia:attribute>"
          << "<dia:attribute name=\"inner_color\"><dia:color val=\"#c0e0f0\"/></dia:attribute>"
          << "<dia:attribute name=\"show_background\"><dia:boolean val=\"true\"/></dia:attribute>"
          << "<dia:attribute name=\"text\"><dia:composite type=\"text\">"
          << "<dia:attribute name=\"string\"><dia:string>#Box " << i + 1 << "#</dia:string></dia:attribute>"
          << "<dia:attribute name=\"font\"><dia:font family=\"sans\" style=\"0\" name=\"Helvetica\"/></dia:attribute>"
          << "<dia:attribute name=\"height\"><dia:real val=\"" << cm(12) << "\"/></dia:attribute>"
          << "<dia:attribute name=\"pos\">" << point(x + 40, y + 19) << "</dia:attribute>"
          << "<dia:attribute name=\"color\"><dia:color val=\"#000000\"/></dia:attribute>"
          << "<dia:attribute name=\"alignment\"><dia:enum val=\"1\"/></dia:attribute>"
          << "</dia:composite></dia:attribute></dia:object>\n";
    }
    for (int i = 1; i < n; ++i) {
        const int p = Parent(i);
        const bool below = i >= kColumns;
        // From the parent's bottom (first row: right) edge to the child's top (left) edge.
        const double x0 = below ? CellLeft(p) + 40 : CellLeft(p) + 80, y0 = below ? CellTop(p) + 30 : CellTop(p) + 15;
        const double x1 = below ? CellLeft(i) + 40 : CellLeft(i), y1 = below ? CellTop(i) : CellTop(i) + 15;
        f << "<dia:object type=\"Standard - Line\" version=\"0\" id=\"L" << i << "\">"
          << "<dia:attribute name=\"conn_endpoints\">" << point(x0, y0) << point(x1, y1) << "</dia:attribute>"
          << "<dia:attribute name=\"line_color\"><dia:color val=\"#606060\"/></dia:attribute>"
          << "<dia:attribute name=\"line_width\"><dia:real val=\"0.05\"/></dia:attribute>"
          << "<dia:attribute name=\"end_arrow\"><dia:enum val=\"3\"/></dia:attribute>"
          << "<dia:attribute name=\"end_arrow_length\"><dia:real val=\"" << cm(8) << "\"/></dia:attribute>"
          << "<dia:attribute name=\"end_arrow_width\"><dia:real val=\"" << cm(6) << "\"/></dia:attribute>"
          << "<dia:connections><dia:connection handle=\"0\" to=\"O" << p << "\" connection=\"16\"/>"
          << "<dia:connection handle=\"1\" to=\"O" << i << "\" connection=\"16\"/></dia:connections>"
          << "</dia:object>\n";
    }
    f << "</dia:layer>\n</dia:diagram>\n";
    return static_cast<bool>(f);
}

// Graphviz with neato -n2 keeps the positions given (points, y upwards) and routes nothing.
bool WriteDot(int n, const std::string& path) {
    std::ofstream f(path);
    const int height = PageHeightFor(n);
    f << "digraph page {\n"
      << "graph [dpi=72, pad=0, margin=0, splines=line, bb=\"0,0," << kPageWidth << "," << height << "\"];\n"
      << "node [shape=box, fixedsize=true, width=" << 80 / 72.0 << ", height=" << 30 / 72.0
      << ", style=filled, fillcolor=\"#c0e0f0\", color=\"#404040\", fontname=\"sans\", fontsize=9];\n"
      << "edge [color=\"#606060\", arrowsize=0.6];\n";
    for (int i = 0; i < n; ++i)
        f << "n" << i << " [label=\"Box " << i + 1 << "\", pos=\"" << CellLeft(i) + 40 << "," << height - (CellTop(i) + 15)
          << "\"];\n";
    for (int i = 1; i < n; ++i) f << "n" << Parent(i) << " -> n" << i << ";\n";
    // Two unseen points at the page's corners give the picture the page's size.
    f << "c0 [shape=point, style=invis, width=0, height=0, pos=\"0,0\"];\n"
      << "c1 [shape=point, style=invis, width=0, height=0, pos=\"" << kPageWidth << "," << height << "\"];\n}\n";
    return static_cast<bool>(f);
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
    // The writing modes say why they fail: a script that runs them shows nothing else.
    const auto badCount = [&] {
        std::fprintf(stderr, "%s: N must be 1 to 5000, not \"%s\"\n", argv[1], argv[2]);
        return 2;
    };
    const auto cannotWrite = [&](const std::string& path) {
        std::fprintf(stderr, "%s: cannot write %s (%s)\n", argv[1], path.c_str(), std::strerror(errno));
        return 1;
    };
    if (argc == 4 && std::strcmp(argv[1], "--make") == 0) {
        const int n = std::atoi(argv[2]);
        if (n < 1 || n > 5000) return badCount();
        errno = 0;
        return tessaro::SaveDocumentFile(argv[3], *tessaro::MakeDocument(n)) ? 0 : cannotWrite(argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--peers") == 0) {
        const int n = std::atoi(argv[2]);
        if (n < 1 || n > 5000) return badCount();
        const std::string dir = argv[3], stem = dir + "/n" + std::to_string(n);
        errno = 0;
        if (!tessaro::WriteDia(n, stem + ".dia")) return cannotWrite(stem + ".dia");
        if (!tessaro::WriteDot(n, stem + ".dot")) return cannotWrite(stem + ".dot");
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--job") == 0) return tessaro::RunJob(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
