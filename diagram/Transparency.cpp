/*
 * Marks a palette colour of an encoded GIF as transparent and turns pictures into GIFs while
 * keeping their key colour usable. Both jobs rest on one colour distance, applied to raw palette
 * bytes in the first case and to the colours collected from the new picture in the second. Work is
 * done on copies in memory, and the file or the caller's variables are replaced only after the
 * steps before have succeeded.
 */
#include "diagram/Transparency.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "platform/SafeFile.h"
#include "platform/ImageCodec.h"

namespace tessaro {
namespace {

// The index of the first entry nearest to `color` among `entries` RGB triples at `table`.
int NearestEntry(const std::uint8_t* table, std::size_t entries, std::int32_t color) {
    int best = -1;
    int bestDistance = 0;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* e = table + 3 * i;
        // Palette bytes come red first, so FF 80 00 becomes 0x0080FF, the same layout as the
        // colour sought.
        const std::int32_t entry = static_cast<std::int32_t>(e[0] | (e[1] << 8) | (e[2] << 16));
        const int d = ColorDistance(entry, color);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Checks introducer, label and block size. Asking for all eight bytes also keeps the later writes
// at offsets 3 and 6 inside the data.
bool IsControlExtension(const std::vector<std::uint8_t>& gif, std::size_t at) {
    return at + 8 <= gif.size() && gif[at] == 0x21 && gif[at + 1] == 0xF9 && gif[at + 2] == 4;
}

}  // namespace

// The top byte is ignored. For example, 0x0000FF against 0x008000 gives 255 + 128 + 0 = 383; the
// largest possible result is 765.
int ColorDistance(std::int32_t a, std::int32_t b) {
    const auto ch = [](std::int32_t c, int shift) { return (static_cast<std::uint32_t>(c) >> shift) & 0xFF; };
    return std::abs(int(ch(a, 0)) - int(ch(b, 0))) + std::abs(int(ch(a, 8)) - int(ch(b, 8))) +
           std::abs(int(ch(a, 16)) - int(ch(b, 16)));
}

bool PatchGifTransparentColor(std::vector<std::uint8_t>& gif, std::int32_t color) {
    if (gif.size() < 13 || std::memcmp(gif.data(), "GIF8", 4) != 0) return false;
    std::size_t g;
    int index;
    const std::uint8_t packed = gif[10];
    if (packed & 0x80) {
        // The low three bits give the table size: 7 means 2 << 7 = 256 entries, 768 bytes, so the
        // extension is expected at 781.
        const std::size_t entries = std::size_t{2} << (packed & 7);
        if (13 + 3 * entries > gif.size()) return false;
        index = NearestEntry(&gif[13], entries, color);
        g = 13 + 3 * entries;
    } else {
        // No global table: the extension at 13, then an image descriptor (separator at 21,
        // packed field at 30) whose local table starts at 31.
        if (gif.size() < 31 || gif[21] != 0x2C) return false;
        const std::uint8_t local = gif[30];
        if (!(local & 0x80)) return false;
        const std::size_t entries = std::size_t{2} << (local & 7);
        if (31 + 3 * entries > gif.size()) return false;
        index = NearestEntry(&gif[31], entries, color);
        // Here the extension comes before the palette; its eight bytes fill 13 to 20, just ahead
        // of the separator.
        g = 13;
    }
    // A file of another layout has something else here; writing into it would damage it.
    if (index < 0 || !IsControlExtension(gif, g)) return false;
    // Only the lowest bit is set, so the other settings in this byte, such as the disposal method,
    // survive.
    gif[g + 3] |= 1;
    gif[g + 6] = static_cast<std::uint8_t>(index);
    return true;
}

bool SetGifTransparentColor(const std::string& path, std::int32_t color) {
    std::vector<std::uint8_t> bytes;
    if (ReadFileBytes(path, bytes) != CodecStatus::Ok) return false;
    if (!PatchGifTransparentColor(bytes, color)) return false;
    return WriteFileSafely(path, bytes) == SafeWriteStatus::Ok;
}

std::int32_t FindNearestColor(std::int32_t color, const std::int32_t* colors, int count) {
    if (colors == nullptr || count <= 0) return -1;
    int best = 0;
    int bestDistance = ColorDistance(colors[0], color);
    for (int i = 0; i < count; ++i) {
        if (colors[i] == color) return color;
        const int d = ColorDistance(colors[i], color);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return colors[best];
}

bool ReducePictureTo256Colors(PicturePtr& picture, std::int32_t& transparentColor) {
    Raster onWhite;
    if (!RenderPictureOnWhite(picture, onWhite)) return false;
    std::vector<std::uint8_t> gif;
    if (EncodeGif(onWhite, gif) != CodecStatus::Ok) return false;
    // The pixels are no longer needed once encoded, so they are dropped before the new picture is
    // built.
    onWhite = Raster{};
    PicturePtr reduced;
    try {
        reduced = Picture::FromEncoded(std::move(gif));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Reduction can shift colours, leaving the old key without a matching pixel, so it moves to
    // one the new picture has. If the colours cannot be collected, the key stays as it was and the
    // reduction still succeeds.
    std::int32_t key = transparentColor;
    if (key != -1) {
        std::vector<std::int32_t> colors;
        bool overflow = false;
        if (CollectPictureColors(reduced, colors, overflow))
            key = FindNearestColor(key, colors.data(), static_cast<int>(colors.size()));
    }
    picture = std::move(reduced);
    transparentColor = key;
    return true;
}

}  // namespace tessaro
