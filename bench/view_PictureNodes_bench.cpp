// A canvas paint of a picture-heavy page: 1920 x 1080 at zoom 1 with five 12-megapixel
// photographs in image nodes (one turned) and a plus-object node drawn 100 x 100 times.
//
// BM_FirstPaint: a renderer that has never drawn these pictures (every picture decoded,
// scaled and turned, every copy of the plus object painted). BM_LaterPaint: a repaint after an
// edit elsewhere (the page laid out and drawn again, the prepared pictures and the painted
// copies composited). Targets: first paint at most 300 ms, later paints at most 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/DocumentData.h"
#include "diagram/FaceFill.h"
#include "diagram/NodeShapeParams.h"
#include "platform/ImageCodec.h"
#include "view/CanvasController.h"

namespace tessaro {
namespace {

// A 4000 x 3000 photograph-like JPEG (smooth gradients with fine noise, quality 90), as a
// camera delivers it and as the document keeps it.
const std::vector<std::uint8_t>& PhotoJpeg(int variant) {
    static std::vector<std::uint8_t> bytes[5];
    std::vector<std::uint8_t>& out = bytes[variant];
    if (out.empty()) {
        Raster r;
        MakeRaster(r, 4000, 3000);
        std::uint32_t seed = 12345u + static_cast<std::uint32_t>(variant);
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                seed = seed * 1103515245u + 12345u;
                const int noise = static_cast<int>((seed >> 16) & 7) - 3;
                const auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
                r.At(x, y) = MakeArgb(255, clamp((x + variant * 700) % 4000 * 255 / 3999 + noise),
                                      clamp(y * 255 / 2999 + noise), clamp(((x / 50 + y / 40) % 64) * 4 + noise));
            }
        EncodeJpeg(r, 90, out);
    }
    return out;
}

// One block: a rounded leaf shape on the 0..999 grid.
PlusObjectDef Leaf() {
    PlusObjectDef d;
    d.SetName("leaf");
    const Point pts[] = {{500, 50},  {800, 150}, {950, 500}, {500, 950}, {50, 500}, {200, 150},
                         {500, 50},  {500, 50},  {500, 50}};
    for (std::size_t k = 0; k < std::size(pts); ++k) d.Points[k] = pts[k];
    d.PointCount = static_cast<int>(std::size(pts));
    d.BlockFill[0] = 1;
    d.Palette.fill(-1);
    d.Palette[0] = 0x40A040;
    return d;
}

std::unique_ptr<DocumentData> PicturePage() {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 1920;
    h.PageHeight = 1080;
    h.PageCount = 1;
    h.CurrentPage = 0;
    h.ZoomFactor = 1.0f;
    doc->PlusObjectDefArray[0] = Leaf();
    h.PlusObjectCount = 1;
    const Point centres[5] = {{330, 260}, {960, 260}, {1590, 260}, {330, 800}, {960, 800}};
    int n = 0;
    for (int k = 0; k < 5; ++k) {
        ObjectRecord r;
        r.ObjectType = kObjectTypeNode;
        r.ObjectId = n + 1;
        r.NodeKind = node_kind::kImage;
        InitNodeShapeParams(r, 1, 0, false, {});
        r.Centre = centres[k];
        r.HalfSize = {300, 225};
        r.Angle = k == 4 ? 0.3 : 0.0;
        r.ShadowColor = k == 1 ? 0x808080 : -1;
        r.ShadowOffset = {8, 8};
        r.LineColor = k % 2 == 0 ? 0x000000 : -1;
        r.LineWidth = 2;
        r.PictureTransparentColor = -1;
        r.StartObjectId = r.EndObjectId = -1;
        doc->ObjectArray[static_cast<std::size_t>(n++)] = std::move(r);
    }
    ObjectRecord plus;
    plus.ObjectType = kObjectTypeNode;
    plus.ObjectId = n + 1;
    plus.NodeKind = kPlusObjectKindBase;
    InitNodeShapeParams(plus, kPlusObjectKindBase, 0, false, {});
    plus.KindParams[kParamCountH] = 100;
    plus.KindParams[kParamCountV] = 100;
    plus.KindParams[17] = 10;
    plus.KindParams[26] = 30;
    plus.Centre = {1590, 800};
    plus.HalfSize = {300, 230};
    plus.FillKind = kFillPlusPalette;
    plus.ShadowColor = -1;
    plus.LineColor = 0x204020;
    plus.LineWidth = 1;
    plus.StartObjectId = plus.EndObjectId = -1;
    doc->ObjectArray[static_cast<std::size_t>(n++)] = std::move(plus);
    h.ObjectCount = n;
    return doc;
}

// Fresh pictures of the same bytes: nothing decoded or prepared yet.
void GivePictures(DocumentData& doc) {
    for (int k = 0; k < 5; ++k) doc.ObjectArray[static_cast<std::size_t>(k)].Picture = Picture::FromEncoded(PhotoJpeg(k));
}

void PaintOnce(CanvasController& view, ImageSurface& window) {
    view.InvalidateFrame();
    Painter p(window);
    view.Paint(p);
    p.Flush();
}

void BM_FirstPaint(benchmark::State& state) {
    auto doc = PicturePage();
    ImageSurface window = ImageSurface::Create(1920, 1080, PixelFormat::Rgb24);
    for (auto _ : state) {
        state.PauseTiming();
        GivePictures(*doc);
        auto view = std::make_unique<CanvasController>(*doc);
        view->SetClientSize(1920, 1080);
        state.ResumeTiming();
        PaintOnce(*view, window);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}

void BM_LaterPaint(benchmark::State& state) {
    auto doc = PicturePage();
    GivePictures(*doc);
    CanvasController view(*doc);
    view.SetClientSize(1920, 1080);
    ImageSurface window = ImageSurface::Create(1920, 1080, PixelFormat::Rgb24);
    PaintOnce(view, window);
    for (auto _ : state) PaintOnce(view, window);
}

}  // namespace

BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaterPaint)->Unit(benchmark::kMillisecond);

}  // namespace tessaro
