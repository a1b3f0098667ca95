// The player decodes a slide when it is shown: a 5000 x 5000 JPEG (quality 100, a photograph-like
// gradient with noise) for a 1920 x 1080 screen, decoded with DCT scaling to the size the screen
// needs, against a full-size decode.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/ImageCodec.h"
#include "platform/MsvcRandom.h"
#include "player/SlideDecoder.h"

namespace tessaro {
namespace {

const std::vector<std::uint8_t>& BigJpeg() {
    static const std::vector<std::uint8_t> jpeg = [] {
        Raster r;
        MakeRaster(r, 5000, 5000);
        MsvcRandom random(77);
        for (int y = 0; y < 5000; ++y)
            for (int x = 0; x < 5000; ++x) {
                const std::uint32_t n = static_cast<std::uint32_t>(random.Next() & 31);
                r.At(x, y) = 0xFF000000u | ((x * 255 / 5000 + n) & 0xFF) << 16 | ((y * 255 / 5000) & 0xFF) << 8 | (n * 4);
            }
        std::vector<std::uint8_t> out;
        EncodeJpeg(r, 100, out);
        return out;
    }();
    return jpeg;
}

void Decode(benchmark::State& state, int minW, int minH) {
    const auto& jpeg = BigJpeg();
    for (auto _ : state) {
        ImageSurface out;
        if (player::DecodeSlide(jpeg, minW, minH, out) != player::SlideDecodeStatus::Ok) state.SkipWithError("decode");
        benchmark::DoNotOptimize(out);
    }
}

// A square slide on a 1920 x 1080 screen is 1080 x 1080.
void BM_Decode5000ToScreen(benchmark::State& state) { Decode(state, 1080, 1080); }
void BM_Decode5000Full(benchmark::State& state) { Decode(state, 5000, 5000); }
BENCHMARK(BM_Decode5000ToScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode5000Full)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
