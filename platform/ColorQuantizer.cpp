/*
 * Turns 32-bit pixels into palette indices, either by building a palette from the picture or by
 * fitting the pixels to one supplied by the caller. Building starts by collecting distinct colours
 * in a small hash table; if they fit, they become the palette. If they overflow it, the table is
 * dropped and the pixels are counted into a 32×32×32 histogram, which is cut into boxes, one per
 * palette entry. Each occupied histogram bin is then matched to a box colour, and pixels take
 * their index from their bin. Nothing is shared between calls: each one works on its own tables
 * and the caller's output image.
 */
#include "platform/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

namespace tessaro {
namespace {

constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;
constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;  // never an RGB value (top byte is zero)

// A small open-addressing set of RGB values with an index per entry; the reduction only ever
// needs up to 256 of them.
class ColorTable {
public:
    ColorTable() { keys_.fill(kEmptySlot); }

    // Index of `rgb`, adding it when there is room. -1 when the table holds `capacity` colours
    // and this one is new.
    int FindOrAdd(std::uint32_t rgb, int capacity) {
        // Linear probing ends because callers cap `capacity` at 256, so at least three quarters of
        // the slots stay empty. The key is looked for before the capacity is tested, so a full
        // table still finds the colours it already has.
        std::size_t slot = Hash(rgb);
        while (true) {
            if (keys_[slot] == rgb) return values_[slot];
            if (keys_[slot] == kEmptySlot) {
                if (count_ >= capacity) return -1;
                keys_[slot] = rgb;
                values_[slot] = count_;
                // Insertion order is kept apart from the slots, so color(0) is the first colour
                // added whatever its hash.
                order_[count_] = rgb;
                return count_++;
            }
            slot = (slot + 1) & (kSlots - 1);
        }
    }
    int Find(std::uint32_t rgb) const {
        std::size_t slot = Hash(rgb);
        while (keys_[slot] != kEmptySlot) {
            if (keys_[slot] == rgb) return values_[slot];
            slot = (slot + 1) & (kSlots - 1);
        }
        return -1;
    }
    int count() const { return count_; }
    std::uint32_t color(int i) const { return order_[i]; }

private:
    static constexpr std::size_t kSlots = 1024;  // load factor at most 1/4 for 257 entries
    static std::size_t Hash(std::uint32_t v) {
        // Multiplying by a large odd constant spreads neighbouring colours apart; the top 10 bits
        // of the 32-bit product then number the 1024 slots.
        v *= 0x9E3779B1u;
        return (v >> 22) & (kSlots - 1);
    }
    std::array<std::uint32_t, kSlots> keys_;
    std::array<std::int16_t, kSlots> values_{};
    std::array<std::uint32_t, 257> order_{};
    int count_ = 0;
};

bool IsTransparent(std::uint32_t argb) { return (argb >> 24) < 128; }

// Keeps the top five bits of each channel, laid out as in Histogram::Index. For 0xFF804020 the
// channels 128, 64 and 32 become 16, 8 and 4, giving 16×1024 + 8×32 + 4 = 16644.
int Bin15(std::uint32_t argb) {
    return static_cast<int>(((argb >> 9) & 0x7C00u) | ((argb >> 6) & 0x03E0u) |
                            ((argb >> 3) & 0x001Fu));
}

// A block of histogram bins. Both bounds are inclusive and run from 0 to 31, and `count` holds the
// pixels inside only once Shrink has been run on the box.
struct Box {
    int lo[3];
    int hi[3];
    std::uint64_t count = 0;
};

// Per bin the pixel count and, per channel, the sum of the three low bits the bin drops: the
// full sum is count x the bin's base value + that sum. Kept in 32 bits (at most 7 x 2^26) so a
// bin fits in 16 bytes and the whole table in the second-level cache.
struct Bin {
    std::uint32_t count;
    std::uint32_t low[3];
};

struct Histogram {
    std::vector<Bin> bins;
    static int Index(int r, int g, int b) { return (r << 10) | (g << 5) | b; }
    std::uint32_t Count(int i) const { return bins[i].count; }
    // Sum of channel k over the bin's pixels.
    std::uint64_t Sum(int i, int k) const {
        // Takes channel k's five bits out of the bin number and scales them back to 0..248. Three
        // pixels with reds 128, 130 and 135 share base 128 and low bits 0 + 2 + 7, so the sum is
        // 3×128 + 9 = 393, exactly their total.
        const int base = ((i >> (10 - 5 * k)) & 31) << 3;
        return std::uint64_t(bins[i].count) * base + bins[i].low[k];
    }
};

// Tightens a box to the bins it actually holds and recounts it.
void Shrink(const Histogram& h, Box& box) {
    int lo[3] = {32, 32, 32};
    int hi[3] = {-1, -1, -1};
    std::uint64_t total = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const std::uint32_t n = h.Count(Histogram::Index(r, g, b));
                if (n == 0) continue;
                total += n;
                const int c[3] = {r, g, b};
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], c[k]);
                    hi[k] = std::max(hi[k], c[k]);
                }
            }
    box.count = total;
    // An empty box keeps its old bounds, because lo and hi still hold the impossible start values
    // 32 and -1.
    if (total == 0) return;
    for (int k = 0; k < 3; ++k) {
        box.lo[k] = lo[k];
        box.hi[k] = hi[k];
    }
}

// Size in bins, not in pixels or occupied bins; 1 means the box can't be split.
std::uint64_t Volume(const Box& b) {
    return std::uint64_t(b.hi[0] - b.lo[0] + 1) * (b.hi[1] - b.lo[1] + 1) * (b.hi[2] - b.lo[2] + 1);
}

// Splits `box` at the median of its longest side; false when it is a single bin.
bool Split(const Histogram& h, Box& box, Box& upper) {
    // On equal sides the earlier channel wins, red before green before blue.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis]) axis = k;
    if (box.hi[axis] == box.lo[axis]) return false;
    std::array<std::uint64_t, 32> slice{};
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const int c[3] = {r, g, b};
                slice[c[axis]] += h.Count(Histogram::Index(r, g, b));
            }
    std::uint64_t acc = 0;
    int cut = box.lo[axis];
    // Stops one short of the upper bound so that the upper half keeps at least one slice. With
    // slices of 10, 1, 1 and 8 pixels, the first already reaches half of 20, so the cut falls
    // right after it.
    for (int p = box.lo[axis]; p < box.hi[axis]; ++p) {
        acc += slice[p];
        cut = p;
        if (acc * 2 >= box.count) break;
    }
    // The copy has to come before the upper bound is lowered, or the upper half would lose its own
    // end.
    upper = box;
    box.hi[axis] = cut;
    upper.lo[axis] = cut + 1;
    // Both halves are tightened and recounted, since the next choice of a box relies on their
    // volume and count.
    Shrink(h, box);
    Shrink(h, upper);
    return true;
}

// Averages the full 8-bit values of the box's pixels through Histogram::Sum, not the bin
// positions, so the dropped low bits still count. Adding n / 2 rounds to nearest: a sum of 5 over
// 2 pixels gives 3, not 2.
std::uint32_t BoxColor(const Histogram& h, const Box& box) {
    std::uint64_t s[3] = {0, 0, 0};
    std::uint64_t n = 0;
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
                const int i = Histogram::Index(r, g, b);
                n += h.Count(i);
                for (int k = 0; k < 3; ++k) s[k] += h.Sum(i, k);
            }
    if (n == 0) return 0xFF000000u;
    return MakeArgb(255, static_cast<std::uint32_t>((s[0] + n / 2) / n),
                    static_cast<std::uint32_t>((s[1] + n / 2) / n),
                    static_cast<std::uint32_t>((s[2] + n / 2) / n));
}

int Distance(std::uint32_t a, std::uint32_t b) {
    return std::abs(static_cast<int>(RedOf(a)) - static_cast<int>(RedOf(b))) +
           std::abs(static_cast<int>(GreenOf(a)) - static_cast<int>(GreenOf(b))) +
           std::abs(static_cast<int>(BlueOf(a)) - static_cast<int>(BlueOf(b)));
}

// The strict comparison leaves a tie with the earliest entry, and an exact match ends the search.
// Pass -1 as `skip` to consider the whole palette; the result is -1 when there is no candidate.
int Nearest(const std::vector<std::uint32_t>& palette, std::uint32_t color, int skip) {
    int best = -1;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (static_cast<int>(i) == skip) continue;
        const int d = Distance(palette[i], color);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    return best;
}

bool QuantizeImpl(const Raster& raster, int maxColors, bool transparency, IndexedImage& out) {
    // Widened before multiplying, so the pixel count isn't computed in int.
    const std::size_t n = static_cast<std::size_t>(raster.width) * raster.height;
    out = IndexedImage{};
    out.width = raster.width;
    out.height = raster.height;
    out.indices.resize(n);
    const std::uint32_t* px = raster.argb.data();

    // The transparent entry, when any pixel needs it, takes the first palette slot so that the
    // opaque colours keep their order after it.
    int transparentPixel = -1;
    if (transparency) {
        for (std::size_t i = 0; i < n; ++i)
            if (IsTransparent(px[i])) {
                transparentPixel = static_cast<int>(i);
                break;
            }
    }
    const int reserved = transparentPixel >= 0 ? 1 : 0;
    // At least 1, because QuantizeRaster refuses fewer than two colours.
    const int opaqueSlots = maxColors - reserved;
    if (reserved) {
        out.transparentIndex = 0;
        out.palette.push_back(0xFF000000u | (px[transparentPixel] & kRgbMask));
    }
    const auto transparentAt = [&](std::size_t i) { return reserved && IsTransparent(px[i]); };

    // Few colours: keep them exactly, in order of first appearance.
    ColorTable table;
    bool exact = true;
    std::uint32_t last = kEmptySlot;
    for (std::size_t i = 0; i < n; ++i) {
        if (transparentAt(i)) continue;
        const std::uint32_t rgb = px[i] & kRgbMask;
        // Runs of one colour are common, so a repeat skips the hash lookup. The start value has a
        // non-zero top byte and can't equal a masked pixel.
        if (rgb == last) continue;
        last = rgb;
        // One colour too many ends the exact attempt. Only the local table has been filled by
        // then, so the median cut starts with at most the transparent entry in the palette.
        if (table.FindOrAdd(rgb, opaqueSlots) < 0) {
            exact = false;
            break;
        }
    }
    if (exact) {
        for (int k = 0; k < table.count(); ++k) out.palette.push_back(0xFF000000u | table.color(k));
        last = kEmptySlot;
        std::uint8_t lastIndex = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (transparentAt(i)) {
                out.indices[i] = 0;
                continue;
            }
            const std::uint32_t rgb = px[i] & kRgbMask;
            if (rgb != last) {
                last = rgb;
                // Find succeeds here because the first pass added each opaque colour. Adding
                // `reserved` steps over the transparent entry, and the result stays at or below
                // maxColors - 1, which fits a byte.
                lastIndex = static_cast<std::uint8_t>(table.Find(rgb) + reserved);
            }
            out.indices[i] = lastIndex;
        }
        return true;
    }

    // Median cut over a 5-5-5 histogram.
    Histogram h;
    h.bins.assign(32768, Bin{0, {0, 0, 0}});
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = px[i];
        // Transparent pixels stay out of the histogram, so their hidden colours neither pull the
        // averages nor use up boxes.
        if (reserved && IsTransparent(p)) continue;
        Bin& bin = h.bins[Bin15(p)];
        ++bin.count;
        bin.low[0] += (p >> 16) & 7;
        bin.low[1] += (p >> 8) & 7;
        bin.low[2] += p & 7;
    }
    std::vector<Box> boxes;
    boxes.reserve(opaqueSlots);
    // Starts with the whole colour cube; Shrink cuts it to the occupied part and fills in the
    // count that Split needs.
    Box all{{0, 0, 0}, {31, 31, 31}, 0};
    Shrink(h, all);
    boxes.push_back(all);
    // With 256 slots, boxes are chosen by pixel count until there are 192, then by count times
    // volume. In that second phase 10 pixels spread over 512 bins (5120) beat 1000 pixels in 2
    // bins (2000), which gives rare but varied colours a share of the palette.
    const int countPhase = opaqueSlots * 3 / 4;  // then favour large, sparse boxes
    while (static_cast<int>(boxes.size()) < opaqueSlots) {
        int pick = -1;
        long double bestScore = 0;
        const bool byVolume = static_cast<int>(boxes.size()) >= countPhase;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (Volume(b) <= 1 || b.count == 0) continue;
            const long double score = byVolume ? static_cast<long double>(b.count) * Volume(b)
                                               : static_cast<long double>(b.count);
            if (score > bestScore) {
                bestScore = score;
                pick = static_cast<int>(i);
            }
        }
        // Once each box is a single bin there is nothing left to split, and the palette ends up
        // shorter than allowed. This happens when many distinct colours differ only in their low
        // three bits.
        if (pick < 0) break;
        Box upper;
        if (!Split(h, boxes[pick], upper)) break;
        boxes.push_back(upper);
    }
    const std::size_t first = out.palette.size();
    for (const Box& b : boxes) out.palette.push_back(BoxColor(h, b));

    std::vector<std::uint8_t> binIndex(32768, 0);
    // The search runs over the opaque entries only, so an opaque pixel can't land on the
    // transparent one; `first` is added back when the index is stored.
    const std::vector<std::uint32_t> opaque(out.palette.begin() + first, out.palette.end());
    for (int bin = 0; bin < 32768; ++bin) {
        const std::uint32_t c = h.Count(bin);
        if (c == 0) continue;
        // Matching is done once per occupied bin, not per pixel, so pixels sharing a bin share an
        // index. A bin may go to a different box from the one that holds it when that colour is
        // nearer.
        const std::uint32_t mean = MakeArgb(255, static_cast<std::uint32_t>(h.Sum(bin, 0) / c),
                                            static_cast<std::uint32_t>(h.Sum(bin, 1) / c),
                                            static_cast<std::uint32_t>(h.Sum(bin, 2) / c));
        // Squared distance picks the perceptually closer box colour for a bin's mean.
        int best = 0;
        long bestD = 1L << 40;
        for (std::size_t k = 0; k < opaque.size(); ++k) {
            const long dr = long(RedOf(opaque[k])) - long(RedOf(mean));
            const long dg = long(GreenOf(opaque[k])) - long(GreenOf(mean));
            const long db = long(BlueOf(opaque[k])) - long(BlueOf(mean));
            const long d = dr * dr + dg * dg + db * db;
            if (d < bestD) {
                bestD = d;
                best = static_cast<int>(k);
            }
        }
        binIndex[bin] = static_cast<std::uint8_t>(best + first);
    }
    std::uint8_t* dst = out.indices.data();
    if (reserved) {
        // Transparency is tested before the lookup, because a transparent pixel may fall in a bin
        // that opaque pixels have mapped to another entry.
        for (std::size_t i = 0; i < n; ++i) dst[i] = IsTransparent(px[i]) ? 0 : binIndex[Bin15(px[i])];
    } else {
        for (std::size_t i = 0; i < n; ++i) dst[i] = binIndex[Bin15(px[i])];
    }
    return true;
}

}  // namespace

bool QuantizeRaster(const Raster& raster, int maxColors, bool transparency, IndexedImage& out) {
    // The upper limit keeps indices within a byte, and the size test keeps the pixel loops inside
    // the buffer. A refusal here leaves `out` as it was, while running out of memory clears it.
    if (raster.Empty() || maxColors < 2 || maxColors > 256 ||
        raster.argb.size() != static_cast<std::size_t>(raster.width) * raster.height)
        return false;
    try {
        return QuantizeImpl(raster, maxColors, transparency, out);
    } catch (const std::bad_alloc&) {
        out = IndexedImage{};
        return false;
    }
}

bool MapToPalette(const Raster& raster, const std::vector<std::uint32_t>& palette,
                  IndexedImage& out) {
    if (raster.Empty() || palette.empty() || palette.size() > 256) return false;
    try {
        out = IndexedImage{};
        out.width = raster.width;
        out.height = raster.height;
        out.palette = palette;
        const std::size_t n = static_cast<std::size_t>(raster.width) * raster.height;
        out.indices.resize(n);
        // A direct-mapped cache: pictures repeat their colours a lot.
        constexpr std::size_t kCache = 4096;
        std::vector<std::uint32_t> cacheKey(kCache, kEmptySlot);
        std::vector<std::uint8_t> cacheValue(kCache, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t rgb = raster.argb[i] & kRgbMask;
            // The top 12 bits of the product choose one of 4096 slots. Two colours sharing a slot
            // merely evict each other and cost another search, since the full colour is compared
            // before the cached index is used.
            const std::size_t slot = ((rgb * 0x9E3779B1u) >> 20) & (kCache - 1);
            if (cacheKey[slot] != rgb) {
                cacheKey[slot] = rgb;
                // The palette was checked to hold 1 to 256 entries, so Nearest finds one and its
                // index fits a byte.
                cacheValue[slot] = static_cast<std::uint8_t>(Nearest(palette, rgb, -1));
            }
            out.indices[i] = cacheValue[slot];
        }
        return true;
    } catch (const std::bad_alloc&) {
        out = IndexedImage{};
        return false;
    }
}

int CountColors(const Raster& raster, int limit) {
    // ColorTable has room for just over 256 colours, so a higher limit is lowered first. A picture
    // with 300 colours and a limit of 1000 therefore returns 257.
    if (limit > 256) limit = 256;
    ColorTable table;
    std::uint32_t last = kEmptySlot;
    for (const std::uint32_t p : raster.argb) {
        const std::uint32_t rgb = p & kRgbMask;
        if (rgb == last) continue;
        last = rgb;
        // With a limit of 16, the 17th distinct colour ends the scan and 17 is returned, whatever
        // follows.
        if (table.FindOrAdd(rgb, limit) < 0) return limit + 1;
    }
    return table.count();
}

}  // namespace tessaro
