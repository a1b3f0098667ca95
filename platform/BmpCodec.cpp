/*
 * Turns BMP bytes into a 32-bit ARGB raster and back. Probing and decoding share one header pass
 * that checks the header, colour table and pixel offset against the file's length; the pixel loops
 * rely on what it stored. Decoding then takes either the run-length path or the row-by-row path,
 * and both put the picture's top row first in the raster. Encoding first maps the pixels to
 * palette indices for depths up to 8 bits, writes headers with zero sizes, appends the rows from
 * the bottom up and fills the sizes in last. Decode and encode build a staged result and hand it
 * over only on success, so a failure leaves the caller's output as it was.
 */
#include "platform/BmpCodec.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ByteOrder.h"
#include "platform/ColorQuantizer.h"

namespace tessaro {
namespace {

// Values of the compression field in the info header; ParseHeader refuses any other value as
// Unsupported.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;
constexpr std::uint32_t kBiAlphaBitFields = 6;
constexpr std::size_t kFileHeader = 14;
// 96 dots per inch / 0.0254 m per inch = 3779.5, rounded up.
constexpr std::int32_t kPixelsPerMeter96Dpi = 3780;

// Everything the header says, checked against the file's length.
struct BmpHeader {
    std::uint32_t headerSize = 0;
    // 64 bits wide, so that the most negative 32-bit height can be negated without overflow.
    std::int64_t width = 0;
    std::int64_t height = 0;  // always positive here
    bool topDown = false;
    int bits = 0;
    std::uint32_t compression = kBiRgb;
    // A zero mask means the file has no such channel.
    std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    // False also for 16-bit files that use the default 5-5-5 masks; then there is no alpha, and
    // 32-bit pixels are taken as they are.
    bool hasMasks = false;
    // Filled to 2^bits entries, so every index a pixel can hold is in range. Empty above 8 bits
    // and when the caller did not ask for it.
    std::vector<std::uint32_t> palette;     // 0xFFRRGGBB
    std::size_t pixelOffset = 0;
};

// Fills `h` step by step: sizes, depth, compression, masks, colour table, pixel offset. Damaged
// means a BMP that contradicts itself or its length, Unsupported a kind not read here. On failure
// `h` may be half filled and must not be used.
CodecStatus ParseHeader(const std::uint8_t* data, std::size_t size, BmpHeader& h,
                        bool wantPalette) {
    // 26 bytes hold the file header and the smallest info header, enough for every fixed read up
    // to the header size. A shorter file that still starts with "BM" counts as Damaged, anything
    // else as Unsupported.
    if (data == nullptr || size < kFileHeader + 12 || data[0] != 'B' || data[1] != 'M')
        return size >= 2 && data && data[0] == 'B' && data[1] == 'M' ? CodecStatus::Damaged
                                                                    : CodecStatus::Unsupported;
    h.pixelOffset = LoadLe32(data + 10);
    h.headerSize = LoadLe32(data + 14);
    const std::uint8_t* ih = data + kFileHeader;
    std::size_t paletteEntrySize = 4;
    // The core header has 16-bit unsigned sizes, no compression field and colour entries of 3
    // bytes instead of 4. Its rows are bottom-up, since its height has no sign.
    if (h.headerSize == 12) {
        h.width = LoadLe16(ih + 4);
        h.height = LoadLe16(ih + 6);
        h.bits = LoadLe16(ih + 10);
        paletteEntrySize = 3;
    } else if (h.headerSize >= 40 && h.headerSize <= 124) {
        if (size < kFileHeader + h.headerSize) return CodecStatus::Damaged;
        h.width = static_cast<std::int32_t>(LoadLe32(ih + 4));
        const auto height = static_cast<std::int32_t>(LoadLe32(ih + 8));
        // A negative height marks rows stored from the top down; only its magnitude is kept as the
        // height.
        h.topDown = height < 0;
        h.height = height < 0 ? -static_cast<std::int64_t>(height) : height;
        h.bits = LoadLe16(ih + 14);
        h.compression = LoadLe32(ih + 16);
        // From 52 bytes on, the masks are part of the header itself; a 40-byte header has them
        // after it, which the compression switch below handles.
        if (h.headerSize >= 52) {
            for (int k = 0; k < 3; ++k) h.masks[k] = LoadLe32(ih + 40 + 4 * k);
            h.hasMasks = true;
        }
        if (h.headerSize >= 56) h.masks[3] = LoadLe32(ih + 52);
    } else {
        return CodecStatus::Unsupported;
    }
    if (h.width <= 0 || h.height <= 0) return CodecStatus::Damaged;
    switch (h.bits) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return CodecStatus::Unsupported;
    }
    // Where the masks or the colour table start. It moves past masks that follow a 40-byte header,
    // and the table and the offset check below depend on that.
    std::size_t afterHeader = kFileHeader + h.headerSize;
    switch (h.compression) {
        case kBiRgb:
            break;
        case kBiRle8:
            // DecodeRle counts lines from the bottom only, so a top-down run-length file is
            // refused here.
            if (h.bits != 8 || h.topDown) return CodecStatus::Damaged;
            break;
        case kBiRle4:
            if (h.bits != 4 || h.topDown) return CodecStatus::Damaged;
            break;
        case kBiBitFields:
        case kBiAlphaBitFields:
            if (h.bits != 16 && h.bits != 32) return CodecStatus::Damaged;
            // Only a 40-byte header has its masks behind it: three, or four with alpha, thus 12 or
            // 16 bytes more before the pixels.
            if (h.headerSize == 40) {
                const std::size_t n = h.compression == kBiAlphaBitFields ? 4 : 3;
                if (size < afterHeader + 4 * n) return CodecStatus::Damaged;
                for (std::size_t k = 0; k < n; ++k) h.masks[k] = LoadLe32(data + afterHeader + 4 * k);
                afterHeader += 4 * n;
                h.hasMasks = true;
            }
            break;
        default:
            return CodecStatus::Unsupported;  // embedded JPEG or PNG, CMYK variants
    }
    // Masks in a longer header do not count when the compression says plain RGB. 16-bit pixels
    // then get 5 bits per channel: 0x7C00 red, 0x03E0 green, 0x001F blue.
    if (h.compression == kBiRgb || !h.hasMasks) {
        h.hasMasks = false;
        if (h.bits == 16) {
            h.masks[0] = 0x7C00;
            h.masks[1] = 0x03E0;
            h.masks[2] = 0x001F;
            h.masks[3] = 0;
        }
    }
    if (h.bits <= 8 && wantPalette) {
        std::size_t entries = std::size_t{1} << h.bits;
        if (h.headerSize >= 40) {
            // Zero colours used stands for a full table; a count above 2^bits is ignored as well.
            const std::uint32_t used = LoadLe32(ih + 32);
            if (used != 0 && used < entries) entries = used;
        }
        const std::size_t available =
            size > afterHeader ? (size - afterHeader) / paletteEntrySize : 0;
        if (entries > available) return CodecStatus::Damaged;
        // Entries the file leaves out become opaque black. With 4 bits and 10 colours used,
        // indices 10 to 15 still find an entry.
        h.palette.assign(std::size_t{1} << h.bits, 0xFF000000u);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* e = data + afterHeader + i * paletteEntrySize;
            h.palette[i] = MakeArgb(255, e[2], e[1], e[0]);
        }
    }
    // An offset past the end must not get through: DecodeImpl subtracts it from the size, which
    // would wrap around.
    if (h.pixelOffset < afterHeader || h.pixelOffset > size) {
        // Some writers leave the offset at zero; the pixels then follow the header and table.
        if (h.pixelOffset != 0) return CodecStatus::Damaged;
        h.pixelOffset = afterHeader + (h.bits <= 8 ? h.palette.size() * paletteEntrySize : 0);
        if (h.pixelOffset > size) return CodecStatus::Damaged;
    }
    return CodecStatus::Ok;
}

// One colour channel cut out of a packed pixel and scaled to 0..255. For the mask 0x7C00 the shift
// is 10 and the maximum 31.
struct MaskChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;
    explicit MaskChannel(std::uint32_t m) : mask(m) {
        // Without this return the loop below would never find a set bit. The maximum stays 0,
        // which Get answers with 0.
        if (mask == 0) return;
        while (((mask >> shift) & 1u) == 0) ++shift;
        max = mask >> shift;
    }
    std::uint32_t Get(std::uint32_t v) const {
        if (max == 0) return 0;
        // Adding half the maximum rounds to the nearest value. With a maximum of 31, 31 gives 255
        // and 16 gives (4080 + 15) / 31 = 132.
        return static_cast<std::uint32_t>((((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

// Plays the run-length commands from `p` up to `end` into `r`, which the caller has filled with
// palette entry 0; pixels that the commands skip keep that colour. Data that ends before the last
// line or an end-of-bitmap mark is Damaged.
CodecStatus DecodeRle(const BmpHeader& h, const std::uint8_t* p, const std::uint8_t* end,
                      Raster& r) {
    const int w = static_cast<int>(h.width);
    const int ht = static_cast<int>(h.height);
    const bool four = h.compression == kBiRle4;
    int x = 0;
    int y = 0;  // from the bottom
    const auto put = [&](int index) {
        if (x < w && y < ht) r.At(x, ht - 1 - y) = h.palette[index];
        ++x;
    };
    while (y < ht) {
        if (end - p < 2) return CodecStatus::Damaged;
        const int count = p[0];
        const int value = p[1];
        p += 2;
        // A repeated run. With 4 bits the value byte holds two colours used in turn, high half
        // first: 05 12 gives 1 2 1 2 1.
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return CodecStatus::Ok;
        } else if (value == 2) {  // move
            if (end - p < 2) return CodecStatus::Damaged;
            // The move is relative to the current position, and only ever to the right and upwards
            // in the picture.
            x += p[0];
            y += p[1];
            p += 2;
        } else {  // literal run, padded to a 16-bit boundary
            // Two pixels share a byte with 4 bits: 5 pixels take 3 bytes and are padded to 4.
            const std::size_t bytes = four ? (static_cast<std::size_t>(value) + 1) / 2 : value;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            if (static_cast<std::size_t>(end - p) < bytes) return CodecStatus::Damaged;
            for (int i = 0; i < value; ++i)
                put(four ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
            // The padding byte may be missing at the very end of the data, so the step is held to
            // what is left.
            p += std::min(padded, static_cast<std::size_t>(end - p));
        }
    }
    return CodecStatus::Ok;
}

// Checks the pixel count before the raster is allocated, so a small file declaring a huge picture
// is refused early.
CodecStatus DecodeImpl(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                       const DecodeLimits& limits) {
    BmpHeader h;
    CodecStatus st = ParseHeader(data, size, h, true);
    if (st != CodecStatus::Ok) return st;
    const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * h.height;
    // The height can exceed an int by one: the field 0x80000000 becomes 2147483648. Past this test
    // the casts to int below are exact.
    if (h.width > 0x7FFFFFFF || h.height > 0x7FFFFFFF || pixels > limits.maxPixels ||
        pixels > kMaxRasterPixels)
        return CodecStatus::TooLarge;
    const int w = static_cast<int>(h.width);
    const int ht = static_cast<int>(h.height);
    const std::uint8_t* bits = data + h.pixelOffset;
    const std::size_t available = size - h.pixelOffset;
    const std::uint64_t rowBytes = BmpRowBytes(h.bits, w);
    const bool rle = h.compression == kBiRle4 || h.compression == kBiRle8;
    // Plain rows have a known length and can be checked in one go. Run-length data has none, so
    // DecodeRle checks each command as it reads.
    if (!rle && rowBytes * h.height > available) return CodecStatus::Damaged;

    Raster r;
    // Run-length files always have a colour table here, because ParseHeader ties them to 4 or 8
    // bits; entry 0 is the background for skipped pixels.
    if (!MakeRaster(r, w, ht, rle ? h.palette[0] : 0xFF000000u)) return CodecStatus::NoMemory;
    bool alpha = false;
    if (rle) {
        st = DecodeRle(h, bits, bits + available, r);
        if (st != CodecStatus::Ok) return st;
    } else {
        const MaskChannel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]),
            alphaMask(h.masks[3]);
        const bool maskedAlpha = h.hasMasks && h.masks[3] != 0;
        bool anyFourthByte = false;
        for (int row = 0; row < ht; ++row) {
            const std::uint8_t* src = bits + rowBytes * static_cast<std::uint64_t>(row);
            // Bottom-up files start with the last raster row, so the row number is mirrored unless
            // the file is top-down.
            std::uint32_t* dst = &r.argb[static_cast<std::size_t>(h.topDown ? row : ht - 1 - row) * w];
            switch (h.bits) {
                case 1: case 4: case 8: {
                    const int perByte = 8 / h.bits;
                    const int mask = (1 << h.bits) - 1;
                    for (int x = 0; x < w; ++x) {
                        // The leftmost pixel sits in the highest bits. With 4 bits, x = 0 shifts
                        // by 4 and x = 1 by 0; with 1 bit, x = 0 shifts by 7.
                        const int shift = 8 - h.bits * (x % perByte + 1);
                        dst[x] = h.palette[(src[x / perByte] >> shift) & mask];
                    }
                    break;
                }
                case 16:
                    for (int x = 0; x < w; ++x) {
                        const std::uint32_t v = LoadLe16(src + 2 * x);
                        dst[x] = MakeArgb(maskedAlpha ? alphaMask.Get(v) : 255, red.Get(v),
                                          green.Get(v), blue.Get(v));
                    }
                    break;
                case 24:
                    for (int x = 0; x < w; ++x) {
                        const std::uint8_t* s = src + 3 * x;
                        dst[x] = MakeArgb(255, s[2], s[1], s[0]);
                    }
                    break;
                case 32:
                    if (!h.hasMasks) {
                        for (int x = 0; x < w; ++x) {
                            const std::uint32_t v = LoadLe32(src + 4 * x);
                            anyFourthByte |= (v >> 24) != 0;
                            // Blue, green, red, fourth byte read as a little-endian word is
                            // already 0xAARRGGBB. Whether the top byte is alpha is known only
                            // after the last row, so it is kept for now.
                            dst[x] = v;
                        }
                    } else {
                        for (int x = 0; x < w; ++x) {
                            const std::uint32_t v = LoadLe32(src + 4 * x);
                            dst[x] = MakeArgb(maskedAlpha ? alphaMask.Get(v) : 255, red.Get(v),
                                              green.Get(v), blue.Get(v));
                        }
                    }
                    break;
            }
        }
        // Decided over the whole picture: one non-zero fourth byte makes all of them alpha,
        // otherwise every pixel is made opaque.
        if (h.bits == 32 && !h.hasMasks) {
            // The fourth byte of a plain 32-bit file is alpha only when a writer filled it in.
            alpha = anyFourthByte;
            if (!alpha)
                for (auto& p : r.argb) p |= 0xFF000000u;
        } else {
            alpha = maskedAlpha;
        }
    }
    out.info.format = ImageFormat::Bmp;
    out.info.width = w;
    out.info.height = ht;
    out.info.bitsPerPixel = h.bits;
    out.info.hasAlpha = alpha;
    out.raster = std::move(r);
    return CodecStatus::Ok;
}

// Brightness 0..255 from weights that add up to 1000; alpha plays no part. Against the writer's
// limit of 128, pure green (149) turns white and pure red (76) black.
std::uint8_t Luminance(std::uint32_t p) {
    return static_cast<std::uint8_t>((RedOf(p) * 299 + GreenOf(p) * 587 + BlueOf(p) * 114) / 1000);
}

// Appends one row of palette indices as run-length commands and ends the line. With 8 bits, 5 5 5
// 7 8 9 becomes 03 05, then 00 03 07 08 09 00, then 00 00.
void EncodeRleRow(const std::uint8_t* idx, int w, bool four, std::vector<std::uint8_t>& out) {
    int i = 0;
    // Length of the run of equal pixels starting at `at`, at least 1 and at most 255, since the
    // count must fit in one byte.
    const auto runAt = [&](int at) {
        int n = 1;
        while (at + n < w && n < 255 && idx[at + n] == idx[at]) ++n;
        return n;
    };
    while (i < w) {
        const int run = runAt(i);
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run));
            // The reader alternates between the two halves of the byte, so a run of one colour
            // needs it in both.
            out.push_back(four ? static_cast<std::uint8_t>((idx[i] << 4) | idx[i]) : idx[i]);
            i += run;
            continue;
        }
        // Gather pixels that do not start a run into one literal.
        int j = i;
        while (j < w && j - i < 255 && (j == i || runAt(j) < 2)) ++j;
        const int n = j - i;
        // After a zero byte, 1 and 2 mean end of bitmap and move, so a literal needs at least 3
        // pixels. Shorter ones go out as runs of length 1.
        if (n < 3) {
            for (int k = i; k < j; ++k) {
                out.push_back(1);
                out.push_back(four ? static_cast<std::uint8_t>(idx[k] << 4) : idx[k]);
            }
        } else {
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(n));
            std::size_t bytes = 0;
            if (four) {
                for (int k = 0; k < n; k += 2) {
                    const std::uint8_t hi = idx[i + k];
                    const std::uint8_t lo = k + 1 < n ? idx[i + k + 1] : 0;
                    out.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
                    ++bytes;
                }
            } else {
                for (int k = 0; k < n; ++k) out.push_back(idx[i + k]);
                bytes = n;
            }
            // Literal data must end on an even byte count; DecodeRle skips the same padding.
            if (bytes & 1) out.push_back(0);
        }
        i = j;
    }
    out.push_back(0);
    out.push_back(0);  // end of line
}

// Expects arguments already checked by EncodeBmp. Whatever is appended before the pixels must add
// up to BmpInfoBlockLength, because the pixel offset is written from it.
CodecStatus EncodeImpl(const Raster& raster, int bits, BmpCompression compression,
                       std::vector<std::uint8_t>& out) {
    const int w = raster.width;
    const int h = raster.height;
    const bool rle = compression == BmpCompression::Rle;
    const bool fields = compression == BmpCompression::BitFields;
    const std::uint64_t rowBytes = BmpRowBytes(bits, w);
    // The file's length must fit in 32 bits; the 2048 bytes kept free cover the largest header and
    // table, 14 + 1064 bytes.
    if (rowBytes * h > 0xFFFFFFFFull - 2048) return CodecStatus::BadArgument;

    IndexedImage indexed;
    if (bits <= 8) {
        bool ok = false;
        if (bits == 1) {
            ok = MapToPalette(raster, {0xFF000000u, 0xFFFFFFFFu}, indexed);
            // Black or white is chosen by brightness, so the indices from the mapping are
            // overwritten; the call still supplies the palette and the index array.
            if (ok)
                for (std::size_t i = 0; i < raster.argb.size(); ++i)
                    indexed.indices[i] = Luminance(raster.argb[i]) >= 128 ? 1 : 0;
        } else if (bits == 4) {
            ok = MapToPalette(raster, StandardPalette16(), indexed);
        } else {
            ok = QuantizeRaster(raster, 256, false, indexed);
        }
        if (!ok) return CodecStatus::NoMemory;
        // The quantizer may use fewer colours. The table is filled up with black, because the
        // header promises a full one.
        indexed.palette.resize(std::size_t{1} << bits, 0xFF000000u);
    }

    out.clear();
    const int infoLength = BmpInfoBlockLength(bits, compression);
    // For run-length data this is only a guess at the size; the vector grows when it is too small.
    out.reserve(kFileHeader + infoLength + (rle ? rowBytes * h / 2 : rowBytes * h));
    // File header; the length and image size are set once the pixels are known.
    out.push_back('B');
    out.push_back('M');
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    AppendLe32(out, static_cast<std::uint32_t>(kFileHeader + infoLength));
    // Info header.
    AppendLe32(out, 40);
    AppendLe32(out, static_cast<std::uint32_t>(w));
    // A positive height announces rows from the bottom up, as the loop below writes them.
    AppendLe32(out, static_cast<std::uint32_t>(h));
    AppendLe16(out, 1);
    AppendLe16(out, static_cast<std::uint16_t>(bits));
    AppendLe32(out, rle ? (bits == 8 ? kBiRle8 : kBiRle4) : (fields ? kBiBitFields : kBiRgb));
    AppendLe32(out, 0);  // image size
    AppendLe32(out, kPixelsPerMeter96Dpi);
    AppendLe32(out, kPixelsPerMeter96Dpi);
    // Zero colours used means the full table, the way ParseHeader reads it.
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    if (bits <= 8) {
        // Little-endian order turns 0x00RRGGBB into blue, green, red, 0.
        for (const std::uint32_t c : indexed.palette) AppendLe32(out, c & 0x00FFFFFFu);
    } else if (fields) {
        if (bits == 16) {
            // Red 5, green 6, blue 5 bits: the packing of 16-bit pixels below must match these
            // masks.
            AppendLe32(out, 0xF800);
            AppendLe32(out, 0x07E0);
            AppendLe32(out, 0x001F);
        } else {
            AppendLe32(out, 0x00FF0000);
            AppendLe32(out, 0x0000FF00);
            AppendLe32(out, 0x000000FF);
        }
    }
    const std::size_t pixelStart = out.size();

    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    for (int y = h - 1; y >= 0; --y) {
        const std::uint32_t* src = &raster.argb[static_cast<std::size_t>(y) * w];
        if (rle) {
            EncodeRleRow(&indexed.indices[static_cast<std::size_t>(y) * w], w, bits == 4, out);
            continue;
        }
        // Indices are OR-ed into the bytes, so bits of the previous row must be gone; this also
        // zeroes the padding at the row's end.
        std::fill(row.begin(), row.end(), 0);
        switch (bits) {
            case 1: case 4: case 8: {
                const std::uint8_t* idx = &indexed.indices[static_cast<std::size_t>(y) * w];
                const int perByte = 8 / bits;
                for (int x = 0; x < w; ++x)
                    row[x / perByte] |= static_cast<std::uint8_t>(idx[x] << (8 - bits * (x % perByte + 1)));
                break;
            }
            case 16:
                for (int x = 0; x < w; ++x) {
                    const std::uint32_t p = src[x];
                    // Channels lose their low bits. Pure red gives 31 << 11 = 0xF800 with bit
                    // fields and 31 << 10 = 0x7C00 without, the layout a reader assumes when there
                    // are no masks.
                    const std::uint32_t v =
                        fields ? ((RedOf(p) >> 3) << 11) | ((GreenOf(p) >> 2) << 5) | (BlueOf(p) >> 3)
                               : ((RedOf(p) >> 3) << 10) | ((GreenOf(p) >> 3) << 5) | (BlueOf(p) >> 3);
                    row[2 * x] = static_cast<std::uint8_t>(v);
                    row[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
                }
                break;
            case 24:
                for (int x = 0; x < w; ++x) {
                    row[3 * x] = static_cast<std::uint8_t>(BlueOf(src[x]));
                    row[3 * x + 1] = static_cast<std::uint8_t>(GreenOf(src[x]));
                    row[3 * x + 2] = static_cast<std::uint8_t>(RedOf(src[x]));
                }
                break;
            case 32:
                // Low byte first: blue, green, red, alpha.
                for (int x = 0; x < w; ++x)
                    for (int k = 0; k < 4; ++k)
                        row[4 * x + k] = static_cast<std::uint8_t>(src[x] >> (8 * k));
                break;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // Each row has already ended its line; this mark closes the whole bitmap.
    if (rle) {
        out.push_back(0);
        out.push_back(1);  // end of bitmap
    }
    const std::size_t imageSize = out.size() - pixelStart;
    // Checked again because run-length data can come out larger than the plain rows measured at
    // the start.
    if (out.size() > 0xFFFFFFFFull) return CodecStatus::BadArgument;
    // Byte 2 holds the length of the whole file, byte 34 that of the pixel data alone.
    StoreLe32(out.data() + 2, static_cast<std::uint32_t>(out.size()));
    StoreLe32(out.data() + kFileHeader + 20, static_cast<std::uint32_t>(imageSize));
    return CodecStatus::Ok;
}

}  // namespace

// For 24 bits and 5 pixels: (120 + 31) / 32 = 4 words, thus 16 bytes, one of them padding. The
// product is formed in 64 bits so that it does not overflow an int.
std::uint32_t BmpRowBytes(int bits, int width) {
    return static_cast<std::uint32_t>(((static_cast<std::uint64_t>(bits) * width + 31) / 32) * 4);
}

int BmpInfoBlockLength(int bits, BmpCompression compression) {
    if (bits <= 8) return 40 + 4 * (1 << bits);
    if (compression == BmpCompression::BitFields) return 52;
    return 40;
}

// Built on the first call and shared afterwards, so the reference stays valid. A pixel's 4-bit
// index is a position in this list, which the writer also stores as the colour table.
const std::vector<std::uint32_t>& StandardPalette16() {
    static const std::vector<std::uint32_t> palette = {
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
        0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
        0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    return palette;
}

// Reads headers only, without the colour table or a limit on the pixel count. Alpha is answered
// from the depth alone, so DecodeBmp can differ: a 32-bit file whose fourth bytes are all zero
// decodes as opaque. `info` changes only on success.
CodecStatus ProbeBmp(const std::uint8_t* data, std::size_t size, ImageInfo& info) {
    BmpHeader h;
    const CodecStatus st = ParseHeader(data, size, h, false);
    if (st != CodecStatus::Ok) return st;
    if (h.width > 0x7FFFFFFF || h.height > 0x7FFFFFFF) return CodecStatus::TooLarge;
    info.format = ImageFormat::Bmp;
    info.width = static_cast<int>(h.width);
    info.height = static_cast<int>(h.height);
    info.bitsPerPixel = h.bits;
    info.hasAlpha = h.bits == 32;
    return CodecStatus::Ok;
}

// Running out of memory anywhere in the decoding becomes NoMemory instead of an exception.
CodecStatus DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedImage& out,
                      const DecodeLimits& limits) {
    try {
        DecodedImage staged;
        const CodecStatus st = DecodeImpl(data, size, staged, limits);
        if (st == CodecStatus::Ok) out = std::move(staged);
        return st;
    } catch (const std::bad_alloc&) {
        return CodecStatus::NoMemory;
    }
}

CodecStatus EncodeBmp(const Raster& raster, int bits, BmpCompression compression,
                      std::vector<std::uint8_t>& out) {
    // The encoder finds row y at y x width in the pixel array, so an array of another size would
    // be read out of bounds.
    if (raster.Empty() ||
        raster.argb.size() != static_cast<std::size_t>(raster.width) * raster.height)
        return CodecStatus::BadArgument;
    switch (bits) {
        case 1: case 4: case 8: case 16: case 24: case 32: break;
        default: return CodecStatus::BadArgument;
    }
    // Run-length coding exists for 4 and 8 bits only, bit fields for 16 and 32; other pairs are
    // refused before any work is done.
    if (compression == BmpCompression::Rle && bits != 4 && bits != 8) return CodecStatus::BadArgument;
    if (compression == BmpCompression::BitFields && bits != 16 && bits != 32)
        return CodecStatus::BadArgument;
    try {
        std::vector<std::uint8_t> staged;
        const CodecStatus st = EncodeImpl(raster, bits, compression, staged);
        if (st == CodecStatus::Ok) out = std::move(staged);
        return st;
    } catch (const std::bad_alloc&) {
        return CodecStatus::NoMemory;
    }
}

}  // namespace tessaro
