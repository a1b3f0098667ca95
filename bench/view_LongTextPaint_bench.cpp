// First paint of a document whose every object holds a text as long as a text can usefully be:
// 10,000 nodes on 100 pages, each with 65,535 bytes of text, in one paragraph (word wrap on)
// or in short lines. A node shows at most 100 lines, so the paint must cost what those lines
// cost, not what the whole text would.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/DocumentData.h"
#include "diagram/NodeShapeParams.h"
#include "view/CanvasController.h"

namespace tessaro {
namespace {

constexpr int kPages = 100;
constexpr int kPerPage = 100;
constexpr std::size_t kTextBytes = 65535;

std::string LongText(bool lines) {
    // CP932 for "テキスト" between ASCII words, so that the layout steps over double-byte
    // characters as well.
    const std::string piece = lines ? std::string("line of text \x83\x65\x83\x4C\x83\x58\x83\x67\r\n")
                                    : std::string("text \x83\x65\x83\x4C\x83\x58\x83\x67 ");
    std::string text;
    while (text.size() + piece.size() <= kTextBytes) text += piece;
    text.append(kTextBytes - text.size(), 'x');
    return text;
}

std::unique_ptr<DocumentData> LongTextDocument(bool lines) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 1900;
    h.PageHeight = 1060;
    h.PageCount = kPages;
    const std::string text = LongText(lines);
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
        r.Text = text;
        doc->ObjectArray[static_cast<std::size_t>(i)] = std::move(r);
    }
    h.ObjectCount = kPages * kPerPage;
    return doc;
}

void FirstPaint(benchmark::State& state, bool lines) {
    auto doc = LongTextDocument(lines);
    ImageSurface window = ImageSurface::Create(1920, 1080, PixelFormat::Rgb24);
    for (auto _ : state) {
        // A fresh view each time: nothing laid out yet, as right after the document opened.
        state.PauseTiming();
        auto view = std::make_unique<CanvasController>(*doc);
        view->SetClientSize(1920, 1080);
        state.ResumeTiming();
        Painter p(window);
        view->Paint(p);
        p.Flush();
    }
}

void BM_FirstPaintOneParagraph(benchmark::State& state) { FirstPaint(state, false); }
void BM_FirstPaintShortLines(benchmark::State& state) { FirstPaint(state, true); }
BENCHMARK(BM_FirstPaintOneParagraph)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPaintShortLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tessaro
