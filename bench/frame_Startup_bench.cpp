// The start of the editor on documents of huge texts, measured on the real main window: the
// document is opened the way the program opens it (progress box included), the frame is shown,
// and the clock runs until the window is complete - the ribbon, the canvas and the page list
// with every thumbnail on screen drawn by their own paint handlers.
//
// The documents (65,535-byte texts: "text テキスト" repeated, one paragraph, word wrap on):
//   pages      10,000 nodes of 160 x 100 on 100 pages, 100 a page;
//   one-page   10,000 nodes of 20 x 16 on one page (text areas 10 units wide, 6 high: a line
//              holds a character or two, and no line fits the height);
//   varied     as `pages`, with texts of words drawn at random: no two alike, and hardly a line
//              of one like a line of another, so that nothing is gained from what repeats.
//
//   bench_frame_Startup_bench                          Google Benchmark figures of the first
//                                                      paint of the canvas and the page list's
//                                                      visible thumbnails, without windows
//   bench_frame_Startup_bench --make FILE.tqn          writes `pages`
//   bench_frame_Startup_bench --make-one-page FILE.tqn writes `one-page`
//   bench_frame_Startup_bench --make-varied FILE.tqn   writes `varied`
//   bench_frame_Startup_bench --job FILE.tqn           the start-up once in the main window
//                                                      (needs a display): each step's time from
//                                                      the start, the CPU time and peak memory
//   bench_frame_Startup_bench --runs N FILE.tqn        N jobs, each a process of its own, and
//                                                      the medians
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <string_view>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/ribbon/bar.h>
#include <wx/wx.h>

#include "app/CZ90417App.h"
#include "app/DocumentFile.h"
#include "app/StatusBarText.h"
#include "diagram/NodeShapeParams.h"
#include "frame/PageListController.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/WxStartupHost.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "platform/UserDataFolder.h"
#include "properties/PropertyModel.h"
#include "view/EditorCore.h"

namespace tessaro {
namespace {

constexpr int kPages = 100;
constexpr int kPerPage = 100;
constexpr int kNodes = kPages * kPerPage;
constexpr std::size_t kTextBytes = 65535;
// The canvas and the page list as the main window first shows them on a 1600 x 1000 screen.
constexpr int kCanvasWidth = 939, kCanvasHeight = 400;
constexpr int kListWidth = 939, kListHeight = 240;

enum class Kind { Pages, OnePage, Varied };

// CP932 "テキスト" between ASCII words: the layout steps over double-byte characters too.
std::string LongText() {
    const std::string piece = "text \x83\x65\x83\x4C\x83\x58\x83\x67 ";
    std::string text;
    while (text.size() + piece.size() <= kTextBytes) text += piece;
    text.append(kTextBytes - text.size(), 'x');
    return text;
}

// A text of words drawn at random (seeded by `seed`) from ASCII and Japanese ones of several
// lengths: no two texts alike, and hardly a line of one like a line of another.
std::string VariedText(unsigned seed) {
    static const char* const kWords[] = {
        "a", "to", "the", "line", "width", "paper", "diagram", "W", "mm", "0", "42", "2024",
        "\x83\x65\x83\x4C\x83\x58\x83\x67",  // テキスト
        "\x93\xfa\x96\x7b",                      // 日本
        "\x82\xa0",                                // あ
        "\x8c\x9f\x8d\xf5",                      // 検索
        "\x81\x41",                                // 、
        "\x81\x42",                                // 。
    };
    constexpr std::size_t kCount = sizeof kWords / sizeof kWords[0];
    std::uint32_t state = seed * 2654435761u + 12345u;
    std::string text;
    for (;;) {
        state = state * 1664525u + 1013904223u;
        const std::string_view word = kWords[(state >> 16) % kCount];
        const bool blank = ((state >> 8) & 3) != 0;
        if (text.size() + word.size() + 1 > kTextBytes) break;
        text += word;
        if (blank) text += ' ';
    }
    text.append(kTextBytes - text.size(), 'x');
    return text;
}

std::unique_ptr<DocumentData> LongTextDocument(Kind kind) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 1900;
    h.PageHeight = 1060;
    h.PageCount = kind == Kind::OnePage ? 1 : kPages;
    const std::string text = LongText();
    ObjectRecord base = MakeDefaultObjectRecord(kObjectTypeNode);
    base.NodeKind = 2;
    InitNodeShapeParams(base, 0, 0, false, {});
    base.WordWrap = 1;
    // Small enough in the narrow text areas of `one-page` that a line holds a character or two.
    base.FontSize = kind == Kind::OnePage ? 7 : 10;
    const Point half = kind == Kind::OnePage ? Point{10, 8} : Point{80, 50};
    base.HalfSize = half;
    for (int i = 0; i < kNodes; ++i) {
        ObjectRecord r = base;
        r.ObjectId = i + 1;
        if (kind == Kind::OnePage) {
            // A grid of 100 x 100 nodes filling the page; neighbours overlap a little.
            r.Page = 0;
            r.Centre = {12 + (i % 100) * 19, 10 + (i / 100) * 10};
        } else {
            r.Page = i / kPerPage;
            r.Centre = {100 + (i % 10) * 170, 70 + ((i / 10) % 10) * 100};
        }
        r.TextRect = {r.Centre.x - half.x, r.Centre.y - half.y, r.Centre.x + half.x, r.Centre.y + half.y};
        r.Text = kind == Kind::Varied ? VariedText(static_cast<unsigned>(i) + 1) : text;
        doc->ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    }
    h.ObjectCount = kNodes;
    return doc;
}

// ---- Google Benchmark figures: the first paint without windows ----------------------------------

class StatusTexts final : public StatusBarPanes {
public:
    void SetPaneText(int, const std::string& text) override { last_ = text; }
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

    // The first paint of the canvas and of the page list (which renders the thumbnails it shows).
    void FirstPaint(ImageSurface& canvasWindow, ImageSurface& listWindow) {
        {
            Painter p(canvasWindow);
            core->Canvas().Paint(p);
            p.Flush();
        }
        {
            Painter p(listWindow);
            list->Paint(p);
            p.Flush();
        }
    }
};

const std::string& DocumentFor(Kind kind) {
    static std::string paths[3];
    std::string& path = paths[static_cast<int>(kind)];
    if (path.empty()) {
        const char* names[] = {"pages", "one-page", "varied"};
        path = (std::filesystem::temp_directory_path() /
                ("tessaro-startup-" + std::string(names[static_cast<int>(kind)]) + ".tqn"))
                   .string();
        if (!SaveDocumentFile(path, *LongTextDocument(kind))) std::abort();
    }
    return path;
}

// A fresh editor each time (the open is not timed): what the window's first paint costs.
void FirstPaintOf(benchmark::State& state, Kind kind) {
    const std::string& path = DocumentFor(kind);
    ImageSurface canvasWindow = ImageSurface::Create(kCanvasWidth, kCanvasHeight, PixelFormat::Rgb24);
    ImageSurface listWindow = ImageSurface::Create(kListWidth, kListHeight, PixelFormat::Rgb24);
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<Editor>();
        if (!e->Open(path)) state.SkipWithError("open failed");
        state.ResumeTiming();
        e->FirstPaint(canvasWindow, listWindow);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}

void BM_FirstPaintPages(benchmark::State& state) { FirstPaintOf(state, Kind::Pages); }
void BM_FirstPaintOnePage(benchmark::State& state) { FirstPaintOf(state, Kind::OnePage); }
void BM_FirstPaintVaried(benchmark::State& state) { FirstPaintOf(state, Kind::Varied); }
BENCHMARK(BM_FirstPaintPages)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintOnePage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPaintVaried)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the start-up in the main window ------------------------------------------------------------

using Clock = std::chrono::steady_clock;

Clock::time_point g_start;

double SinceStart(Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - g_start).count(); }

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Messages of the program go to standard error, answered with the button that backs out.
class StderrMessageSink final : public MessageSink {
public:
    int Show(MessageOwner, const std::string& caption, const std::string& text, unsigned type) override {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        return (type & 0x0Fu) == MB_OK ? IDOK : IDCANCEL;
    }
};

// One paint of a window as it left the screen: when it ended, at which client size, and
// whether it showed everything there is (the canvas's page, every thumbnail in view).
struct PaintRecord {
    Clock::time_point end;
    wxSize size;
    bool whole = false;
};

// Sits in front of a window's own handlers and notes each paint after they have run.
class PaintWatch final : public wxEvtHandler {
public:
    PaintWatch(wxWindow* window, std::function<bool()> whole) : window_(window), whole_(std::move(whole)) {
        window_->PushEventHandler(this);
    }
    ~PaintWatch() override {
        if (window_ != nullptr) window_->RemoveEventHandler(this);
    }
    bool ProcessEvent(wxEvent& event) override {
        const bool handled = wxEvtHandler::ProcessEvent(event);
        if (event.GetEventType() == wxEVT_PAINT)
            paints.push_back(PaintRecord{Clock::now(), window_->GetClientSize(), whole_ ? whole_() : true});
        return handled;
    }
    // The end of the first paint after which the window showed everything at its last size
    // (nothing when it never did).
    std::optional<Clock::time_point> Complete() const {
        if (paints.empty()) return std::nullopt;
        const wxSize last = window_->GetClientSize();
        std::optional<Clock::time_point> since;
        for (const PaintRecord& p : paints) {
            if (p.whole && p.size == last) {
                if (!since) since = p.end;
            } else {
                since.reset();
            }
        }
        return since;
    }
    std::vector<PaintRecord> paints;

private:
    wxWindow* window_;
    std::function<bool()> whole_;
};

// Every thumbnail that the page list shows is rendered.
bool ThumbnailsInViewRendered(frame::PageListController& list) {
    const frame::ThumbnailLayout& layout = list.Layout();
    if (!layout.valid || list.Resizing() || list.ThumbnailCount() == 0) return false;
    const int right = list.ScrollX() + list.ClientSize().cx;
    for (int i = 0; i < layout.pageCount; ++i) {
        const Rect r = layout.ThumbnailRect(i);
        if (r.right < list.ScrollX()) continue;
        if (r.left > right) break;
        if (!list.ThumbnailRendered(i)) return false;
    }
    return true;
}

// The window side of the start-up, noting when the document is open and the frame shown, and
// watching the paints of the ribbon, the canvas and the page list from the moment they exist.
class TimedStartupHost final : public frame::WxStartupHost {
public:
    bool CreateMainFrame() override {
        if (!WxStartupHost::CreateMainFrame()) return false;
        frame::CMainFrame* f = Frame();
        EditorCore* core = &f->Core();
        frame::PageListController* list = &f->PageList();
        ribbon = std::make_unique<PaintWatch>(f->Ribbon(), nullptr);
        canvas = std::make_unique<PaintWatch>(f->Canvas(), [core] { return core->Canvas().FrameRenderCount() > 0; });
        pages = std::make_unique<PaintWatch>(f->PageListView(), [list] { return ThumbnailsInViewRendered(*list); });
        return true;
    }
    bool OpenDocument(const std::string& path) override {
        openStart = Clock::now();
        const bool ok = WxStartupHost::OpenDocument(path);
        opened = Clock::now();
        return ok;
    }
    void ShowMainWindow() override {
        WxStartupHost::ShowMainWindow();
        shown = Clock::now();
    }
    bool Complete() const { return ribbon && canvas && pages && ribbon->Complete() && canvas->Complete() && pages->Complete(); }
    void StopWatching() {
        ribbon.reset();
        canvas.reset();
        pages.reset();
    }

    Clock::time_point openStart{}, opened{}, shown{};
    std::unique_ptr<PaintWatch> ribbon, canvas, pages;
};

// Runs the event loop until the window is complete and has had nothing to do for a while.
class Finisher final : public wxEvtHandler {
public:
    explicit Finisher(std::function<bool()> complete) : complete_(std::move(complete)), timer_(this) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Check(); });
        timer_.Start(10);
    }
    void Check() {
        const Clock::time_point now = Clock::now();
        if (now - g_start > std::chrono::minutes(5)) {
            timedOut = true;
            wxTheApp->ExitMainLoop();
            return;
        }
        if (!complete_()) {
            quietSince.reset();
            return;
        }
        if (!quietSince) quietSince = now;
        // A window that still had a size or a page to change would have done it by now.
        if (now - *quietSince > std::chrono::milliseconds(700)) {
            timer_.Stop();
            wxTheApp->ExitMainLoop();
        }
    }
    bool timedOut = false;
    std::optional<Clock::time_point> quietSince;

private:
    std::function<bool()> complete_;
    wxTimer timer_;
};

struct JobResult {
    double open = 0, opened = 0, shown = 0, ribbon = 0, canvas = 0, list = 0, complete = 0, cpu = 0, peakMb = 0;
};

int RunJob(const std::string& path) {
    g_start = Clock::now();
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "--job needs a display (run it under xvfb-run)\n");
        return 2;
    }
    // The program's own start, on folders and settings of its own.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tessaro-startup-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TempFolder::SetRootForTesting(dir.string());
    UserDataFolder::SetRootForTesting((dir / "data").string());
    SetAppProfile(Profile::InMemory());
    StderrMessageSink sink;
    SetMessageSink(&sink);

    int argc = 1;
    char arg0[] = "tessaro";
    char* argv[] = {arg0, nullptr};
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;

    TimedStartupHost host;
    if (!theApp.InitInstance(host, path)) return 1;
    frame::CMainFrame* frame = host.Frame();
    if (frame == nullptr) return 1;
    int result = 0;
    JobResult r;
    {
        Finisher finisher([&host] { return host.Complete(); });
        wxTheApp->OnRun();
        if (finisher.timedOut) {
            std::fprintf(stderr, "the window did not become complete within 5 minutes\n");
            result = 1;
        }
        auto at = [&](const PaintWatch& w) {
            const auto t = w.Complete();
            return t ? SinceStart(*t) : -1.0;
        };
        r.open = SinceStart(host.openStart);
        r.opened = SinceStart(host.opened);
        r.shown = SinceStart(host.shown);
        r.ribbon = at(*host.ribbon);
        r.canvas = at(*host.canvas);
        r.list = at(*host.pages);
        r.complete = std::max({r.shown, r.ribbon, r.canvas, r.list});
        r.cpu = CpuMs();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        r.peakMb = usage.ru_maxrss / 1024.0;
        host.StopWatching();
    }
    std::printf("%-40s %9.1f ms\n", "open starts", r.open);
    std::printf("%-40s %9.1f ms\n", "document open", r.opened);
    std::printf("%-40s %9.1f ms\n", "frame shown", r.shown);
    std::printf("%-40s %9.1f ms\n", "ribbon drawn", r.ribbon);
    std::printf("%-40s %9.1f ms\n", "canvas drawn", r.canvas);
    std::printf("%-40s %9.1f ms\n", "page list drawn (thumbnails in view)", r.list);
    std::printf("%-40s %9.1f ms\n", "complete", r.complete);
    std::printf("%-40s %9.1f ms\n", "complete after the open", r.complete - r.opened);
    std::printf("%-40s %9.1f ms\n", "CPU time", r.cpu);
    std::printf("%-40s %9.1f MB\n", "peak resident memory", r.peakMb);
    std::printf("RESULT %.1f %.1f %.1f %.1f %.1f %.1f %.1f\n", r.opened, r.shown, r.canvas, r.list, r.complete,
                r.cpu, r.peakMb);
    std::fflush(stdout);

    theApp.Doc().SetModifiedFlag(false);
    frame->Close(true);
    wxTheApp->ProcessPendingEvents();
    theApp.ExitInstance();
    SetMessageSink(nullptr);
    TempFolder::RemoveProcessFolder();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // The rest of wx's shutdown adds nothing to the figures.
    std::_Exit(result);
}

// ---- several jobs and their medians -------------------------------------------------------------

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int RunJobs(int runs, const std::string& path) {
    const char* names[] = {"document open", "frame shown", "canvas drawn", "page list drawn",
                           "complete", "CPU time", "peak memory (MB)"};
    constexpr int kFields = 7;
    std::vector<std::vector<double>> values(kFields);
    std::vector<double> afterOpen;
    std::printf("%4s %10s %10s %10s %10s %10s %12s %10s %10s\n", "run", "open", "shown", "canvas", "list",
                "complete", "after open", "cpu", "peak MB");
    for (int run = 0; run < runs; ++run) {
        int out[2];
        if (pipe(out) != 0) return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string self = "/proc/self/exe", job = "--job", file = path;
        char* args[] = {self.data(), job.data(), file.data(), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            return 1;
        }
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        const std::size_t at = text.find("RESULT ");
        if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "run %d failed\n%s", run + 1, text.c_str());
            return 1;
        }
        std::istringstream in(text.substr(at + 7));
        double v[kFields] = {};
        for (double& x : v) in >> x;
        for (int k = 0; k < kFields; ++k) values[static_cast<std::size_t>(k)].push_back(v[k]);
        afterOpen.push_back(v[4] - v[0]);
        std::printf("%4d %10.0f %10.0f %10.0f %10.0f %10.0f %12.0f %10.0f %10.1f\n", run + 1, v[0], v[1], v[2], v[3],
                    v[4], v[4] - v[0], v[5], v[6]);
        std::fflush(stdout);
    }
    std::printf("medians of %d runs (ms since the start of the process):\n", runs);
    for (int k = 0; k < kFields; ++k)
        std::printf("  %-22s %10.1f\n", names[k], Median(values[static_cast<std::size_t>(k)]));
    std::printf("  %-22s %10.1f\n", "complete after open", Median(afterOpen));
    return 0;
}

}  // namespace
}  // namespace tessaro

int main(int argc, char** argv) {
    using namespace tessaro;
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0)
        return SaveDocumentFile(argv[2], *LongTextDocument(Kind::Pages)) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--make-one-page") == 0)
        return SaveDocumentFile(argv[2], *LongTextDocument(Kind::OnePage)) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--make-varied") == 0)
        return SaveDocumentFile(argv[2], *LongTextDocument(Kind::Varied)) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--job") == 0) return RunJob(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--runs") == 0) return RunJobs(std::max(std::atoi(argv[2]), 1), argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
