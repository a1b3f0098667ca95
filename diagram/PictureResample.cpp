/*
 * Scales pictures with a two-pass filter and turns them by an angle, in both cases into a new
 * Argb32 surface. Scaling first builds a weight table for each axis, then filters source rows
 * across into a small ring of rows and sums those down the columns, with key-coloured pixels
 * zeroed before they are weighted. Turning goes the other way round: it walks the target pixels
 * and maps each one back into the source. Failure shows as an invalid surface or as false, and a
 * failed turn leaves the caller's corners, offset and output as they were.
 */
#include "diagram/PictureResample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/MathSub.h"

namespace tessaro {

namespace {

// Filter weights are fixed point with 14 fraction bits and add up to exactly 1 per target
// pixel, so a flat area stays exactly its colour.
constexpr int kWeightBits = 14;
// 16384, so even the weight of a pixel that counts alone fits the 16-bit table entries.
constexpr std::uint32_t kWeightOne = 1u << kWeightBits;

// Which source pixels make up each target pixel along one axis, and how much each counts.
struct AxisFilter {
    std::vector<int> first;              // first source index of target pixel i
    std::vector<int> count;              // number of source pixels
    std::vector<std::size_t> offset;     // where its weights start in `weights`
    std::vector<std::uint16_t> weights;  // kWeightOne in total per target pixel
};

// Turns the weights of one target pixel into fixed point adding up to exactly kWeightOne: each
// weight is the rounded running total minus the rounded total before it, so no rounding error
// piles up however many source pixels there are.
void Normalise(std::uint16_t* w, const double* raw, int n) {
    double total = 0;
    for (int k = 0; k < n; ++k) total += raw[k];
    // Written as a negation so that a NaN total lands here too. The first pixel then takes the
    // full weight, which avoids a division by zero; n must be at least 1.
    if (!(total > 0)) {
        w[0] = static_cast<std::uint16_t>(kWeightOne);
        for (int k = 1; k < n; ++k) w[k] = 0;
        return;
    }
    double running = 0;
    long previous = 0;
    for (int k = 0; k < n; ++k) {
        running += raw[k];
        // The last total is set rather than computed, so floating-point error cannot spoil the
        // sum. Raw weights 1, 1, 1 give totals 5461, 10923, 16384 and thus weights 5461, 5462,
        // 5461.
        const long now = k == n - 1 ? static_cast<long>(kWeightOne) : std::lround(running / total * kWeightOne);
        w[k] = static_cast<std::uint16_t>(std::max(now - previous, 0L));
        previous = std::max(now, previous);
    }
}

// Shrinking averages the source pixels by how much of each is covered, enlarging blends two
// neighbours or repeats the nearest one, and equal sizes copy one to one. The indices stay within
// 0 .. in - 1, which the row loops rely on because they do not check again.
AxisFilter MakeAxisFilter(int in, int out, EnlargeFilter enlarge) {
    AxisFilter f;
    f.first.resize(static_cast<std::size_t>(out));
    f.count.resize(static_cast<std::size_t>(out));
    f.offset.resize(static_cast<std::size_t>(out));
    std::vector<double> raw;
    for (int i = 0; i < out; ++i) {
        const std::size_t at = f.weights.size();
        f.offset[static_cast<std::size_t>(i)] = at;
        int first = 0, n = 1;
        raw.assign(1, 1.0);
        // Shrinking 5 pixels to 2: target 0 covers units 0 to 5 and takes pixels 0, 1, 2 with raw
        // weights 2, 2, 1; target 1 covers 5 to 10 and takes pixels 2, 3, 4 with 1, 2, 2. The
        // middle pixel is shared equally.
        if (in > out) {
            // The source interval [i, i + 1) x in / out, in units of 1 / out of a source pixel.
            const long long from = static_cast<long long>(i) * in;
            const long long to = from + in;
            first = static_cast<int>(from / out);
            // The interval's end is exclusive, hence to - 1: for 4 pixels to 2, target 0 ends at
            // unit 4 and must stop at pixel 1, not take in pixel 2 with no coverage.
            const int last = static_cast<int>(std::min<long long>((to - 1) / out, in - 1));
            n = last - first + 1;
            raw.resize(static_cast<std::size_t>(n));
            for (int k = 0; k < n; ++k) {
                const long long lo = std::max<long long>(from, static_cast<long long>(first + k) * out);
                const long long hi = std::min<long long>(to, static_cast<long long>(first + k + 1) * out);
                raw[static_cast<std::size_t>(k)] = static_cast<double>(std::max<long long>(hi - lo, 0));
            }
        } else if (in < out && enlarge == EnlargeFilter::Bilinear) {
            // Pixel centres are lined up, and the clamp repeats the edge pixels. Enlarging 2 to 4
            // gives positions 0, 0.25, 0.75, 1; the second one blends pixels 0 and 1 with weights
            // 12288 and 4096.
            const double c = std::clamp((i + 0.5) * in / out - 0.5, 0.0, in - 1.0);
            first = static_cast<int>(c);
            const double t = c - first;
            // At the last source pixel a single full weight remains, so the neighbour beyond the
            // end is not read.
            if (first + 1 < in && t > 0) {
                n = 2;
                raw = {1.0 - t, t};
            }
        } else if (in < out) {
            // Rounds down without blending: enlarging 2 to 5 takes source pixels 0, 0, 0, 1, 1.
            first = static_cast<int>(static_cast<long long>(i) * in / out);
        } else {
            first = i;
        }
        f.first[static_cast<std::size_t>(i)] = first;
        f.count[static_cast<std::size_t>(i)] = n;
        // Growing the table may move it, so offsets are stored instead of pointers, and the
        // address passed on is taken after the resize.
        f.weights.resize(at + static_cast<std::size_t>(n));
        Normalise(&f.weights[at], raw.data(), n);
    }
    return f;
}

// The match covers all 32 bits, so a pixel of the key colour with alpha below 255 is kept. A keyed
// pixel adds neither colour nor alpha: averaged equally with opaque white it gives 128 in all four
// channels, with no fringe of the key colour.
inline std::uint32_t KeyedPixel(std::uint32_t p, std::uint32_t key, bool keyed) {
    return keyed && p == key ? 0u : p;
}

}  // namespace

// The view only borrows the pixels, so the image must outlive it.
PixelView ViewOf(const PixelImage& image) {
    PixelView v{image.pixels.data(), image.width, image.height, image.stride};
    // A buffer shorter than height x stride yields a null data pointer. Negative sizes count as 0
    // here, since converting them to std::size_t would make them huge.
    if (image.pixels.size() < static_cast<std::size_t>(std::max(image.height, 0)) * static_cast<std::size_t>(std::max(image.stride, 0)))
        v.data = nullptr;
    return v;
}

PixelView ViewOf(const ImageSurface& surface) {
    if (!surface.IsValid() || surface.Format() != PixelFormat::Argb32) return {};
    return PixelView{surface.Row(0), surface.Width(), surface.Height(), surface.Stride()};
}

ImageSurface ResamplePicture(const PixelView& source, int width, int height, ColorRef key,
                             EnlargeFilter enlarge) {
    if (!source.IsValid() || width <= 0 || height <= 0 || width > ImageSurface::kMaxSide ||
        height > ImageSurface::kMaxSide)
        return {};
    ImageSurface out = ImageSurface::Create(width, height, PixelFormat::Argb32);
    if (!out.IsValid()) return {};
    const bool keyed = key != kColorRefNone;
    // An opaque pixel of the key colour, as the bytes B, G, R, A read as one number.
    const std::uint32_t keyPixel = 0xFF000000u | (static_cast<std::uint32_t>(ColorRefRed(key)) << 16) |
                                   (static_cast<std::uint32_t>(ColorRefGreen(key)) << 8) |
                                   static_cast<std::uint32_t>(ColorRefBlue(key));
    const auto srcRow = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(source.data + static_cast<std::size_t>(y) * source.stride);
    };

    try {
        const AxisFilter fx = MakeAxisFilter(source.width, width, enlarge);
        const AxisFilter fy = MakeAxisFilter(source.height, height, enlarge);
        // Source rows are filtered across once each, when the first target row needs them,
        // into a ring just deep enough for the rows one target row takes (channels kept with
        // 8 extra bits).
        int ring = 1;
        // One target row needs consecutive source rows, at most this many, so y % ring never puts
        // two of them in one slot. For 5 rows to 2 the ring holds 3: rows 0, 1, 2 come first, then
        // 3 and 4 replace 0 and 1 while row 2 is reused.
        for (const int n : fy.count) ring = std::max(ring, n);
        const std::size_t rowValues = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint16_t> across(rowValues * static_cast<std::size_t>(ring));
        // -1 marks an empty slot, as no source row has that number.
        std::vector<int> held(static_cast<std::size_t>(ring), -1);
        const auto filteredRow = [&](int y) -> const std::uint16_t* {
            std::uint16_t* o = &across[static_cast<std::size_t>(y % ring) * rowValues];
            if (held[static_cast<std::size_t>(y % ring)] == y) return o;
            held[static_cast<std::size_t>(y % ring)] = y;
            const std::uint32_t* in = srcRow(y);
            for (int x = 0; x < width; ++x) {
                const std::size_t xs = static_cast<std::size_t>(x);
                const int first = fx.first[xs];
                const int n = fx.count[xs];
                const std::uint16_t* w = &fx.weights[fx.offset[xs]];
                std::uint32_t b = 0, g = 0, r = 0, a = 0;
                for (int k = 0; k < n; ++k) {
                    const std::uint32_t p = KeyedPixel(in[first + k], keyPixel, keyed);
                    b += w[k] * (p & 0xFF);
                    g += w[k] * ((p >> 8) & 0xFF);
                    r += w[k] * ((p >> 16) & 0xFF);
                    a += w[k] * (p >> 24);
                }
                // Dropping 6 of the 14 fraction bits leaves 8. A full channel becomes 255 x 256 =
                // 65280, which still fits 16 bits.
                constexpr int kShift = kWeightBits - 8;
                constexpr std::uint32_t kHalf = 1u << (kShift - 1);
                o[4 * xs] = static_cast<std::uint16_t>((b + kHalf) >> kShift);
                o[4 * xs + 1] = static_cast<std::uint16_t>((g + kHalf) >> kShift);
                o[4 * xs + 2] = static_cast<std::uint16_t>((r + kHalf) >> kShift);
                o[4 * xs + 3] = static_cast<std::uint16_t>((a + kHalf) >> kShift);
            }
            return o;
        };

        // Then down the columns to the target height.
        std::vector<std::uint32_t> acc(rowValues);
        for (int y = 0; y < height; ++y) {
            const std::size_t ys = static_cast<std::size_t>(y);
            std::fill(acc.begin(), acc.end(), 0u);
            const std::uint16_t* w = &fy.weights[fy.offset[ys]];
            // The weights total 16384, so a sum reaches at most 65280 x 16384, about 1.07 billion,
            // and fits 32 bits even with the rounding half added.
            for (int k = 0; k < fy.count[ys]; ++k) {
                const std::uint16_t* row = filteredRow(fy.first[ys] + k);
                const std::uint32_t wk = w[k];
                if (wk == 0) continue;
                for (std::size_t c = 0; c < rowValues; ++c) acc[c] += wk * row[c];
            }
            auto* dst = reinterpret_cast<std::uint32_t*>(out.Row(y));
            constexpr int kShift = kWeightBits + 8;
            constexpr std::uint32_t kHalf = 1u << (kShift - 1);
            for (int x = 0; x < width; ++x) {
                const std::size_t c = static_cast<std::size_t>(x) * 4;
                // Alpha is worked out first because the colours are capped at it: premultiplied
                // pixels must not have a colour channel above their alpha.
                const std::uint32_t a = std::min<std::uint32_t>((acc[c + 3] + kHalf) >> kShift, 255);
                const std::uint32_t r = std::min<std::uint32_t>((acc[c + 2] + kHalf) >> kShift, a);
                const std::uint32_t g = std::min<std::uint32_t>((acc[c + 1] + kHalf) >> kShift, a);
                const std::uint32_t b = std::min<std::uint32_t>((acc[c] + kHalf) >> kShift, a);
                dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    out.MarkDirty();
    return out;
}

// Turns the top-left width x height part of the source. On success the corners hold the turned
// points, and adding the offset to them gives their places on the new surface.
bool RotateBitmap(const ImageSurface& source, int width, int height,
                  std::array<Point, 4>& corners, Point& offset, ColorRef fill, double angle,
                  bool smooth, ImageSurface& out) {
    if (!source.IsValid() || width <= 0 || height <= 0 || width > source.Width() ||
        height > source.Height() || !std::isfinite(angle))
        return false;
    std::array<Point, 4> turned = corners;
    const CornersBounds cb = CMathSub::RotateCornersBounds(turned, angle);
    if (cb.width <= 0 || cb.height <= 0 || cb.width > ImageSurface::kMaxSide ||
        cb.height > ImageSurface::kMaxSide)
        return false;
    ImageSurface dst = ImageSurface::Create(cb.width, cb.height, PixelFormat::Argb32);
    if (!dst.IsValid()) return false;
    const std::uint32_t background =
        fill == kColorRefNone ? 0u
                              : 0xFF000000u | (static_cast<std::uint32_t>(ColorRefRed(fill)) << 16) |
                                    (static_cast<std::uint32_t>(ColorRefGreen(fill)) << 8) |
                                    static_cast<std::uint32_t>(ColorRefBlue(fill));
    // The top byte of an Rgb24 pixel is not taken as alpha but set to 255, so such pixels blend as
    // opaque.
    const bool opaqueSource = source.Format() == PixelFormat::Rgb24;
    const auto pixel = [&](int u, int v) -> std::uint32_t {
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(source.Row(v))[u];
        return opaqueSource ? (p | 0xFF000000u) : p;
    };
    // Mapping target pixels back leaves no holes in the result. For a quarter turn (sine 1, cosine
    // 0) with offset (0, 3), target pixel (0, 0) has X = 0, Y = -3 and so reads source position
    // (3, 0).
    const double s = std::sin(angle), c = std::cos(angle);
    for (int y = 0; y < cb.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst.Row(y));
        const double Y = y - cb.offset.y;
        for (int x = 0; x < cb.width; ++x) {
            const double X = x - cb.offset.x;
            const double fu = X * c - Y * s;
            const double fv = X * s + Y * c;
            if (!smooth) {
                const int u = TruncToInt(fu + 0.5), v = TruncToInt(fv + 0.5);
                row[x] = (u >= 0 && u < width && v >= 0 && v < height) ? pixel(u, v) : background;
                continue;
            }
            // The four source pixels around the position; those outside the picture count as
            // the fill, so the turned edges blend into it.
            const double flu = std::floor(fu), flv = std::floor(fv);
            // At -1 the right or lower neighbour is still inside the picture, so only positions
            // beyond that are skipped. Testing before the conversion to int also keeps far-off
            // values out of the cast.
            if (flu < -1 || flv < -1 || flu >= width || flv >= height) {
                row[x] = background;
                continue;
            }
            const int u0 = static_cast<int>(flu), v0 = static_cast<int>(flv);
            const std::uint32_t tx = static_cast<std::uint32_t>((fu - flu) * 256.0);
            const std::uint32_t ty = static_cast<std::uint32_t>((fv - flv) * 256.0);
            // The weights add up to 65536: fractions of 64 and 128 give 24576, 8192, 24576, 8192.
            // Their order matches k below, whose low bit picks the right column and whose high bit
            // the lower row.
            const std::uint32_t wts[4] = {(256 - tx) * (256 - ty), tx * (256 - ty), (256 - tx) * ty, tx * ty};
            std::uint32_t acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int u = u0 + (k & 1), v = v0 + (k >> 1);
                const std::uint32_t p = (u >= 0 && u < width && v >= 0 && v < height) ? pixel(u, v) : background;
                for (int ch = 0; ch < 4; ++ch) acc[ch] += wts[k] * ((p >> (8 * ch)) & 0xFF);
            }
            std::uint32_t result = 0;
            // No cap is needed, since 255 x 65536 plus the rounding half still shifts down to 255.
            // All channels share the same weights, so premultiplied input stays premultiplied.
            for (int ch = 0; ch < 4; ++ch) result |= ((acc[ch] + (1u << 15)) >> 16) << (8 * ch);
            row[x] = result;
        }
    }
    dst.MarkDirty();
    out = std::move(dst);
    corners = turned;
    offset = cb.offset;
    return true;
}

}  // namespace tessaro
