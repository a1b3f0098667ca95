// One slide of a crowded document on a 1920 x 1080 screen: 10,000 nodes on 100 pages. Showing
// a slide lays out every object of the document for the output and draws the page's objects
// at the show's scale, then composes the screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/DocumentData.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "output/PageSlideSource.h"
#include "output/ShowSetup.h"
#include "platform/MsvcRandom.h"

namespace tessaro {
namespace {

std::unique_ptr<DocumentData> CrowdedDocument(int pages, int perPage) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 1900;
    h.PageHeight = 1060;
    h.PageCount = pages;
    MsvcRandom random(4321);
    const int kinds[] = {2, 3, 4, 5, 6, 7, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32};
    for (int i = 0; i < pages * perPage; ++i) {
        ObjectRecord r;
        r.Page = i / perPage;
        r.ObjectType = kObjectTypeNode;
        r.ObjectId = i + 1;
        r.NodeKind = kinds[i % 18];
        InitNodeShapeParams(r, 0, 0, false, {});
        r.Centre = {60 + random.Next() % 1780, 60 + random.Next() % 940};
        r.HalfSize = {20 + random.Next() % 50, 20 + random.Next() % 40};
        r.FillKind = i % 7 == 0 ? kFillGradation : kFillSolid;
        r.FillColor = 0xF0CAA6;
        r.Gradation.Type = i % 14;
        r.Gradation.Colors.fill(0xC0E0FF);
        r.SideShadeColor = -1;
        r.ShadowColor = i % 4 == 0 ? 0x808080 : -1;
        r.ShadowOffset = {5, 5};
        r.LineColor = 0;
        r.LineWidth = 1;
        r.StartObjectId = r.EndObjectId = -1;
        r.AlignH = r.AlignV = 1;
        r.FontSize = 10;
        r.SetFontName("Meiryo UI");
        r.TextColor = 0;
        r.TextBackColor = -1;
        if (i % 5 == 0) r.Text = "Node " + std::to_string(i);
        doc->ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    }
    h.ObjectCount = pages * perPage;
    return doc;
}

class Host : public show::ShowHost {
public:
    void Invalidate(const PaintRect&) override {}
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
    void EndShow() override {}
    PaintPoint CursorPosition() override { return {}; }
};

// Slide after slide, as the presenter presses Next: render, then compose the screen.
void ShowSlides(benchmark::State& state, int pages, int perPage) {
    auto doc = CrowdedDocument(pages, perPage);
    PageRenderer renderer(*doc);
    PageSlideSource source(*doc, renderer);
    Host host;
    auto profile = Profile::InMemory();
    show::ShowEngine show(MakeShowConfig(doc->DocumentHeader, show::kModeFromFirst, 1920, 1080, 32, *profile),
                          source, host);
    show.Start();
    for (auto _ : state) {
        if (show.SlideIndex() + 1 >= pages) {
            state.PauseTiming();
            while (show.SlideIndex() > 0) show.OnCommand(show::ShowCommand::Previous);
            state.ResumeTiming();
        }
        show.OnCommand(show::ShowCommand::Next);
    }
}

void BM_SlideOfTenThousandObjects(benchmark::State& state) { ShowSlides(state, 100, 100); }
// The worst page: all 10,000 objects on the slides shown.
void BM_SlideOfTenThousandObjectsOnOnePage(benchmark::State& state) { ShowSlides(state, 2, 5000); }
BENCHMARK(BM_SlideOfTenThousandObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlideOfTenThousandObjectsOnOnePage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
