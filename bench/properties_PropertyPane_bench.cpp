// The property pane with 1,000 objects selected on the current page of a 10,000-object
// document: building the pane's rows for the focus again (after every change of the document),
// and applying one fill colour to the whole selection through the pane (undo snapshot, the
// copy to every selected object, arcs, refresh and the pane's new rows).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CrowdedDocument.h"
#include "app/CZ90417App.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "properties/PropertyModel.h"
#include "view/EditorCore.h"

namespace {

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

struct Pane {
    tessaro::CZ90417App app;
    std::unique_ptr<tessaro::EditorCore> core;
    std::unique_ptr<tessaro::PropertyModel> model;

    Pane() {
        tessaro::SetAppProfile(tessaro::Profile::InMemory());
        app.Document() = std::move(*tessaro::bench::CrowdedDocument(10, 1000, true));
        core = std::make_unique<tessaro::EditorCore>(app);
        core->Canvas().SetClientSize(1600, 1000);
        model = std::make_unique<tessaro::PropertyModel>(*core);
        // The whole first page selected, its first node focused.
        for (int i = 0; i < 1000; ++i) core->Work()[static_cast<std::size_t>(i)].Selected = 1;
        core->Header().CurrentPage = 0;
        core->Header().FocusedObject = 0;
        model->ShowPropertiesFor(1);
    }
    ~Pane() {
        model.reset();
        core.reset();
        tessaro::TempFolder::RemoveProcessFolder();
    }
};

void BM_RebuildPane(benchmark::State& state) {
    Pane pane;
    for (auto _ : state) {
        pane.model->ShowPropertiesFor(1);
        benchmark::DoNotOptimize(pane.model->Groups().size());
    }
    if (pane.model->FindRow("object.fill") == nullptr) state.SkipWithError("no fill row");
}
BENCHMARK(BM_RebuildPane)->Unit(benchmark::kMicrosecond)->Iterations(50)->Repetitions(5)->ComputeStatistics("min", Fastest);

void BM_ApplyFillColour(benchmark::State& state) {
    Pane pane;
    std::int32_t colour = 0x0000FF;
    for (auto _ : state) {
        tessaro::PropertyInput in;
        in.number = colour;
        colour ^= 0x00FF00;
        if (pane.model->Commit("object.fill", in) != tessaro::PropertyModel::CommitResult::Changed)
            state.SkipWithError("nothing applied");
    }
    if (pane.app.Document().ObjectArray[999].FillColor != pane.app.Document().ObjectArray[0].FillColor)
        state.SkipWithError("the selection was not reached");
}
BENCHMARK(BM_ApplyFillColour)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ComputeStatistics("min", Fastest);

}  // namespace
