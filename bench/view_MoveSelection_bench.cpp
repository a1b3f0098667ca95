// Dragging a large selection: 10,000 objects on 10 pages, the current page holding 1,000 of
// them (700 nodes and 300 arcs attached between them), all selected. A mouse move of the drag
// is the feedback update and the window's paint (the composed frame copied, the outline drawn
// over it); the drop is the move of the 1,000 objects, the arcs recomputed and the page
// rendered again. The undo snapshot of the drop is measured apart (the undo benchmark covers
// it): "drop" runs with an undo history that keeps nothing, "drop with snapshot" with the
// snapshot ring in the temporary folder.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/CZ90417App.h"
#include "platform/Painter.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "view/EditorCore.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/Selection.h"

namespace tessaro {
namespace {

constexpr int kPages = 10;
constexpr int kNodesPerPage = 700;
constexpr int kArcsPerPage = 300;

class NoUndo : public UndoHistory {
public:
    bool SaveSnapshot(DocumentData&) override { return true; }
    bool HoldSnapshot(DocumentData&) override { return true; }
    bool PlaceHeldSnapshot() override { return true; }
    void DropHeldSnapshot() override {}
    int UndoCount() const override { return 0; }
    int RedoCount() const override { return 0; }
    Exchange Restore(bool, DocumentData&) override { return Exchange::Empty; }
    void Clear() override {}
};

void FillDocument(DocumentData& doc) {
    doc.ResetToNewDocument();
    DocumentHeader& h = doc.DocumentHeader;
    h.PageWidth = 2000;
    h.PageHeight = 1200;
    h.PageCount = kPages;
    // The zoom console stays hidden: the drag starts at the page's top left.
    h.ZoomConsoleShown = 0;
    int i = 0;
    for (int page = 0; page < kPages; ++page) {
        const int firstNode = i;
        for (int k = 0; k < kNodesPerPage; ++k, ++i) {
            ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeNode);
            r.Page = page;
            r.ObjectId = i + 1;
            r.NodeKind = 2;
            r.PointCount = 4;
            r.Centre = {100 + (k % 35) * 50, 100 + (k / 35) * 50};
            r.HalfSize = {18, 14};
            doc.ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
        }
        for (int k = 0; k < kArcsPerPage; ++k, ++i) {
            const ObjectRecord& a = doc.ObjectArray[static_cast<std::size_t>(firstNode + 2 * k)];
            const ObjectRecord& b = doc.ObjectArray[static_cast<std::size_t>(firstNode + 2 * k + 1)];
            ObjectRecord r = MakeDefaultObjectRecord(kObjectTypeArc);
            r.Page = page;
            r.ObjectId = i + 1;
            r.ArcKind = 1;
            r.PointCount = 3;
            r.StartObjectId = a.ObjectId;
            r.EndObjectId = b.ObjectId;
            r.StartConnection = r.EndConnection = -1;
            r.StartPoint = a.Centre;
            r.EndPoint = b.Centre;
            doc.ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
        }
    }
    h.ObjectCount = i;
}

struct Setup {
    explicit Setup(bool snapshots) {
        SetAppProfile(Profile::InMemory());
        FillDocument(app.Document());
        core = std::make_unique<EditorCore>(app, snapshots ? nullptr : std::make_unique<NoUndo>());
        core->Canvas().SetClientSize(1920, 1080);
        core->OnDocumentLoaded(true);
        SelectAllItems(*core);
        // Drag by the first node, whose centre is at (100, 100).
        core->Header().FocusedObject = 0;
        core->Canvas().ComposedFrame();
        window = ImageSurface::Create(1920, 1080, PixelFormat::Rgb24);
    }
    void Pointer(PointerEvent::Action action, Point p) {
        PointerEvent e;
        e.action = action;
        e.button = action == PointerEvent::Action::Move ? MouseButton::None : MouseButton::Left;
        e.client = p;
        e.leftHeld = action != PointerEvent::Action::Up;
        core->Interaction().HandlePointer(e);
    }
    Point Anchor() {
        const Point c = app.Document().ObjectArray[0].Centre;
        return {c.x, c.y};
    }
    CZ90417App app;
    std::unique_ptr<EditorCore> core;
    ImageSurface window;
};

// One mouse move of the drag: the outline moves over the frame and the window repaints.
void BM_DragMove(benchmark::State& state) {
    Setup s(false);
    const Point a = s.Anchor();
    s.Pointer(PointerEvent::Action::Down, a);
    int k = 0;
    for (auto _ : state) {
        ++k;
        s.Pointer(PointerEvent::Action::Move, {a.x + 100 + k % 200, a.y + 100 + k % 150});
        Painter p(s.window);
        s.core->Canvas().Paint(p);
        p.Flush();
    }
    s.Pointer(PointerEvent::Action::Up, a);
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond);

// The drop: 1,000 objects moved, the arcs recomputed, the page rendered again (without the
// render: the move alone).
void Drop(benchmark::State& state, bool snapshots, bool render = true) {
    Setup s(snapshots);
    int k = 0;
    const int before = s.core->Undo().UndoCount();
    for (auto _ : state) {
        const Point a = s.Anchor();
        const Point to{a.x + (k % 2 == 0 ? 40 : -40), a.y + (k % 2 == 0 ? 30 : -30)};
        ++k;
        s.Pointer(PointerEvent::Action::Down, a);
        s.Pointer(PointerEvent::Action::Move, to);
        s.Pointer(PointerEvent::Action::Up, to);
        if (render) s.core->Canvas().ComposedFrame();
    }
    if (snapshots && s.core->Undo().UndoCount() == before) state.SkipWithError("nothing was moved");
    if (s.app.Document().ObjectArray[0].Centre == (Point{100, 100}) && k % 2 == 1)
        state.SkipWithError("the drop moved nothing");
    TempFolder::RemoveProcessFolder();
}
void BM_Drop(benchmark::State& state) { Drop(state, false); }
void BM_DropWithoutRender(benchmark::State& state) { Drop(state, false, false); }
BENCHMARK(BM_DropWithoutRender)->Unit(benchmark::kMillisecond);

// The page with its 1,000 selected objects rendered again, nothing moved.
void BM_RenderSelectedPage(benchmark::State& state) {
    Setup s(false);
    for (auto _ : state) {
        s.core->Canvas().InvalidateFrame();
        s.core->Canvas().ComposedFrame();
    }
}
BENCHMARK(BM_RenderSelectedPage)->Unit(benchmark::kMillisecond);
void BM_DropWithSnapshot(benchmark::State& state) { Drop(state, true); }
BENCHMARK(BM_Drop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropWithSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
