// A 12-megapixel photograph-like image (4000 x 3000: smooth gradients with fine noise, as a
// camera delivers) through the JPEG and PNG codecs and the 256-colour reduction.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/ColorQuantizer.h"
#include "platform/ImageCodec.h"

namespace tessaro {
namespace {

const Raster& Photo() {
    // Built once, on the first call, and shared by reference from then on. Callers fetch it before
    // their timed loop so that filling 12 million pixels is not measured.
    static const Raster photo = [] {
        Raster r;
        MakeRaster(r, 4000, 3000);
        // The fixed seed gives the same pixels in every run, so timings and encoded sizes stay
        // comparable.
        std::uint32_t seed = 12345;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; a signed
                // seed would overflow.
                seed = seed * 1103515245u + 12345u;
                // Three bits minus 3 give noise from -3 to 4, and the same value goes to all three
                // colour channels of the pixel.
                const int noise = static_cast<int>((seed >> 16) & 7) - 3;
                const auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
                // The ramps run from 0 at the first column or row to 255 at the last (3999 * 255 /
                // 3999), so noise can push them to -3 or 259; clamp keeps each channel within its
                // byte.
                r.At(x, y) = MakeArgb(255, clamp(x * 255 / 3999 + noise), clamp(y * 255 / 2999 + noise),
                                      clamp(((x / 50 + y / 40) % 64) * 4 + noise));
            }
        return r;
    }();
    return photo;
}

// Encodes the photo on the first request for a format and keeps the bytes for later calls. Every
// format other than Jpeg shares the png buffer, so a third format would need its own.
const std::vector<std::uint8_t>& Encoded(ImageFormat format) {
    static std::vector<std::uint8_t> jpeg, png;
    std::vector<std::uint8_t>& out = format == ImageFormat::Jpeg ? jpeg : png;
    if (out.empty()) {
        EncodeOptions options;
        options.jpegQuality = 90;
        EncodeImage(Photo(), format, out, options);
    }
    return out;
}

void BM_DecodeJpeg(benchmark::State& state) {
    // Fetched ahead of the loop, so a first-time encode stays out of the decode timing.
    const auto& bytes = Encoded(ImageFormat::Jpeg);
    for (auto _ : state) {
        // A new image each pass makes the decoder start without a buffer left from the previous
        // pass.
        DecodedImage d;
        if (DecodeImage(bytes.data(), bytes.size(), d) != CodecStatus::Ok) state.SkipWithError("decode");
        benchmark::DoNotOptimize(d.raster.argb.data());
    }
    // Compressed input size in decimal megabytes, not the size of the decoded pixels.
    state.counters["MB"] = bytes.size() / 1e6;
}

void BM_EncodeJpeg(benchmark::State& state) {
    const Raster& photo = Photo();
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        // The quality comes from the Arg values at registration, giving separate results for 90
        // and 100.
        if (EncodeJpeg(photo, static_cast<int>(state.range(0)), out) != CodecStatus::Ok)
            state.SkipWithError("encode");
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_DecodePng(benchmark::State& state) {
    const auto& bytes = Encoded(ImageFormat::Png);
    for (auto _ : state) {
        DecodedImage d;
        if (DecodeImage(bytes.data(), bytes.size(), d) != CodecStatus::Ok) state.SkipWithError("decode");
        benchmark::DoNotOptimize(d.raster.argb.data());
    }
    state.counters["MB"] = bytes.size() / 1e6;
}

void BM_EncodePng(benchmark::State& state) {
    const Raster& photo = Photo();
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        if (EncodePng(photo, out) != CodecStatus::Ok) state.SkipWithError("encode");
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ReduceTo256Colors(benchmark::State& state) {
    const Raster& photo = Photo();
    for (auto _ : state) {
        IndexedImage out;
        if (!QuantizeRaster(photo, 256, true, out)) state.SkipWithError("reduce");
        benchmark::DoNotOptimize(out.indices.data());
    }
}

void BM_EncodeGif(benchmark::State& state) {
    const Raster& photo = Photo();
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        // GIF stores palette indices, so turning the photo's colours into a palette falls inside
        // the timed call.
        if (EncodeGif(photo, out) != CodecStatus::Ok) state.SkipWithError("encode");
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_DecodeJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeJpeg)->Arg(90)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReduceTo256Colors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGif)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaro
