// The start of the editor on the largest document of long texts, the way the main window goes
// through it: 10,000 nodes on 100 pages, each with a text of 65,535 bytes (one paragraph,
// word wrap on). The document file is opened through the document class, the editing core
// is told, the status bar filled and the property pane shows the view's set; then the first
// paint of the main window: the canvas (its hit geometry included) and the page list with
// the thumbnails of all 100 pages. The window shows nothing until that paint is done.
//
//   bench_frame_Startup_bench                      Google Benchmark figures of the first paint
//   bench_frame_Startup_bench --make FILE.tqn      writes the document
//   bench_frame_Startup_bench --job FILE.tqn       the start-up once, as a program of its own:
//                                                  prints the time of each step from the start
//                                                  of main, the CPU time and the peak memory
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "app/StatusBarText.h"
#include "diagram/NodeShapeParams.h"
#include "frame/PageListController.h"
#include "platform/Profile.h"
#include "properties/PropertyModel.h"
#include "view/EditorCore.h"

namespace tessaro {
namespace {

constexpr int kPages = 100;
constexpr int kPerPage = 100;
constexpr std::size_t kTextBytes = 65535;
// The main window's parts at its usual size: the canvas above, the page list below.
constexpr int kCanvasWidth = 1280, kCanvasHeight = 640;
constexpr int kListWidth = 1280, kListHeight = 150;

std::string LongText() {
    // CP932 "テキスト" between ASCII words: the layout steps over double-byte characters too.
    const std::string piece = "text \x83\x65\x83\x4C\x83\x58\x83\x67 ";
    std::string text;
    while (text.size() + piece.size() <= kTextBytes) text += piece;
    text.append(kTextBytes - text.size(), 'x');
    return text;
}

std::unique_ptr<DocumentData> LongTextDocument() {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 1900;
    h.PageHeight = 1060;
    h.PageCount = kPages;
    const std::string text = LongText();
    ObjectRecord base = MakeDefaultObjectRecord(kObjectTypeNode);
    base.NodeKind = 2;
    InitNodeShapeParams(base, 0, 0, false, {});
    base.HalfSize = {80, 50};
    base.WordWrap = 1;
    base.FontSize = 10;
    for (int i = 0; i < kPages * kPerPage; ++i) {
        ObjectRecord r = base;
        r.Page = i / kPerPage;
        r.ObjectId = i + 1;
        r.Centre = {100 + (i % 10) * 170, 70 + ((i / 10) % 10) * 100};
        r.TextRect = {r.Centre.x - 80, r.Centre.y - 50, r.Centre.x + 80, r.Centre.y + 50};
        r.Text = text;
        doc->ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    }
    h.ObjectCount = kPages * kPerPage;
    return doc;
}

// The status bar's panes, kept as texts.
class StatusTexts final : public StatusBarPanes {
public:
    void SetPaneText(int pane, const std::string& text) override { last_ = text; }
    void SetInformation(const std::string& text) override { last_ = text; }

private:
    std::string last_;
};

// The editor's layer-2 parts the main window builds at start-up, without windows.
struct Editor {
    CZ90417App app;
    StatusTexts status;
    std::unique_ptr<EditorCore> core;
    std::unique_ptr<frame::PageListController> list;
    std::unique_ptr<WindowSlot<PageListWindow>> listSlot;
    std::unique_ptr<PropertyModel> properties;

    Editor() {
        SetAppProfile(Profile::InMemory());
        app.AllocDocumentArrays();
        core = std::make_unique<EditorCore>(app);
        list = std::make_unique<frame::PageListController>(*core);
        listSlot = std::make_unique<WindowSlot<PageListWindow>>(app.ThePageList, list.get());
        properties = std::make_unique<PropertyModel>(*core);
        app.StatusPanes = &status;
        core->Canvas().SetClientSize(kCanvasWidth, kCanvasHeight);
        list->SetSize(kListWidth, kListHeight, kListHeight);
    }
    ~Editor() {
        app.StatusPanes = nullptr;
        properties.reset();
        listSlot.reset();
        list.reset();
        core.reset();
    }

    bool Open(const std::string& path) {
        if (!app.Doc().OnOpenDocument(path)) return false;
        core->OnDocumentLoaded(true);
        app.UpdateStatusBar(false);
        properties->ShowPropertiesFor(1);
        return true;
    }

    // The first paint of the main window: the canvas and the page list.
    void FirstPaint(ImageSurface& canvasWindow, ImageSurface& listWindow) {
        {
            Painter p(canvasWindow);
            core->Canvas().Paint(p);
            p.Flush();
        }
        core->Canvas().EnsureHitGeometry();
        {
            Painter p(listWindow);
            list->Paint(p);
            p.Flush();
        }
    }
};

std::string DocumentPath() {
    return (std::filesystem::temp_directory_path() / "tessaro-startup-long-texts.tqn").string();
}

const std::string& EnsureDocument() {
    static std::string path;
    if (path.empty()) {
        path = DocumentPath();
        if (!SaveDocumentFile(path, *LongTextDocument())) std::abort();
    }
    return path;
}

// ---- Google Benchmark figures -------------------------------------------------------------------

void BM_OpenAndFirstPaint(benchmark::State& state) {
    const std::string& path = EnsureDocument();
    ImageSurface canvasWindow = ImageSurface::Create(kCanvasWidth, kCanvasHeight, PixelFormat::Rgb24);
    ImageSurface listWindow = ImageSurface::Create(kListWidth, kListHeight, PixelFormat::Rgb24);
    for (auto _ : state) {
        Editor e;
        if (!e.Open(path)) state.SkipWithError("open failed");
        e.FirstPaint(canvasWindow, listWindow);
    }
}
BENCHMARK(BM_OpenAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1);

// An open document: the first paint alone.
void BM_FirstPaint(benchmark::State& state) {
    const std::string& path = EnsureDocument();
    ImageSurface canvasWindow = ImageSurface::Create(kCanvasWidth, kCanvasHeight, PixelFormat::Rgb24);
    ImageSurface listWindow = ImageSurface::Create(kListWidth, kListHeight, PixelFormat::Rgb24);
    Editor e;
    if (!e.Open(path)) state.SkipWithError("open failed");
    for (auto _ : state) {
        e.core->OnDocumentLoaded(true);
        e.FirstPaint(canvasWindow, listWindow);
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the start-up as a program of its own -------------------------------------------------------

using Clock = std::chrono::steady_clock;

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int RunJob(const std::string& path) {
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    double lastCpu = CpuMs();
    std::printf("%-34s %9s    %9s\n", "step", "wall", "cpu");
    auto step = [&](const char* name) {
        const Clock::time_point now = Clock::now();
        const double cpu = CpuMs();
        std::printf("%-34s %9.1f ms %9.1f ms\n", name, std::chrono::duration<double, std::milli>(now - last).count(),
                    cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    };
    ImageSurface canvasWindow = ImageSurface::Create(kCanvasWidth, kCanvasHeight, PixelFormat::Rgb24);
    ImageSurface listWindow = ImageSurface::Create(kListWidth, kListHeight, PixelFormat::Rgb24);
    Editor e;
    step("editor without a document");
    if (!e.Open(path)) return 1;
    step("open, status bar, property pane");
    const Clock::time_point opened = Clock::now();
    {
        Painter p(canvasWindow);
        e.core->Canvas().Paint(p);
        p.Flush();
    }
    e.core->Canvas().EnsureHitGeometry();
    step("canvas painted");
    {
        Painter p(listWindow);
        e.list->Paint(p);
        p.Flush();
    }
    step("page list painted");
    std::printf("%-34s %9.1f ms\n", "first paint after the open",
                std::chrono::duration<double, std::milli>(Clock::now() - opened).count());
    std::printf("%-34s %9.1f ms %9.1f ms\n", "total since main",
                std::chrono::duration<double, std::milli>(Clock::now() - start).count(), CpuMs());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-34s %9.1f MB\n", "peak resident memory", usage.ru_maxrss / 1024.0);
    return e.list->ThumbnailCount() == kPages ? 0 : 1;
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0)
        return tessaro::SaveDocumentFile(argv[2], *tessaro::LongTextDocument()) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--job") == 0) return tessaro::RunJob(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
