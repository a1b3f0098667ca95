/*
 * Turns image files into pictures for a document and writes bitmaps back out as image files. On
 * loading, transparency is reduced to a single key colour taken from the file's bytes or from its
 * decoded pixels, and the pixels are then rewritten to suit that key. With no key the picture is
 * flattened and kept as a JPEG. Saving copies the bitmap to a canvas of the requested size before
 * encoding, and the cairo-surface overloads convert to a Raster and call the Raster ones. Key
 * colours are passed as integers with red in the low byte, and -1 means no key.
 */
#include "app/ImageFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "app/PictureServices.h"
#include "platform/BmpCodec.h"
#include "platform/ByteOrder.h"
#include "platform/SafeFile.h"

namespace tessaro {
namespace {

// Masks off the fourth byte, so colours can be compared whatever their alpha; as a colour it is
// white.
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// Folds only A to Z, independent of the locale; bytes of multi-byte characters pass through
// unchanged.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Red goes in the low byte, the reverse of a Raster pixel, where it sits above green and blue.
// Pure red is 0x0000FF here but 0xFF0000 in a pixel, so values must go through ArgbFromColorRef
// before being compared with pixels.
std::int32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::int32_t>(r | (g << 8) | (b << 16));
}

// The first position at or after 8 where the 4-byte chunk name occurs; npos when none.
std::size_t FindChunk(const std::uint8_t* data, std::size_t size, const char* name) {
    // Starting at 8 skips the PNG signature and also guarantees that the four length bytes before
    // a found name can be read at position - 4. The bound leaves at least one byte after the name;
    // callers check anything further themselves.
    for (std::size_t i = 8; i + 4 < size; ++i)
        if (std::memcmp(data + i, name, 4) == 0) return i;
    return std::string::npos;
}

// Decides between 24 and 32 bits for BMP output: a single pixel with alpha below 255 is enough to
// need the fourth byte.
bool AllOpaque(const Raster& r) {
    return std::all_of(r.argb.begin(), r.argb.end(), [](std::uint32_t p) { return AlphaOf(p) == 255; });
}

// The bitmap placed at the top left of a width x height canvas, optionally flipped.
bool Compose(const Raster& bitmap, int width, int height, bool flip, Raster& out) {
    if (!MakeRaster(out, width, height, 0)) return false;
    // Only the overlap is copied: a larger bitmap is cropped, and a smaller one leaves the rest of
    // the canvas as MakeRaster set it up. Nothing is scaled.
    const int w = std::min(width, bitmap.width);
    const int h = std::min(height, bitmap.height);
    // Flipping counts from the canvas height, not the bitmap's. With a canvas of 100 rows and a
    // bitmap of 40, source row 0 lands on row 99 and row 39 on row 60, so a short bitmap ends up
    // at the bottom.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.argb[static_cast<std::size_t>(flip ? height - 1 - y : y) * width],
                    &bitmap.argb[static_cast<std::size_t>(y) * bitmap.width],
                    static_cast<std::size_t>(w) * 4);
    return true;
}

// Fails both for an invalid surface and for a failed conversion; callers that must tell them apart
// test IsValid themselves.
bool RasterOfSurface(const ImageSurface& surface, Raster& out) {
    if (!surface.IsValid()) return false;
    return RasterFromCairoData(out, surface.Row(0), surface.Width(), surface.Height(),
                               surface.Stride(), surface.Format() == PixelFormat::Argb32);
}

// One lookup table per channel, built once so that the power function runs 256 times per adjusted
// channel rather than for each pixel.
struct GammaTable {
    std::uint8_t map[3][256];
    bool active[3];
    GammaTable(int red, int green, int blue) {
        const int values[3] = {red, green, blue};
        for (int k = 0; k < 3; ++k) {
            const int v = std::clamp(values[k], 0, 255);
            active[k] = v != 0;
            // Strength 0 gives exponent 1 and larger strengths give smaller exponents, which
            // brighten the middle tones while 0 and 255 stay fixed. At strength 100 the exponent
            // is 0.6, so level 64 becomes 255 * (64/255)^0.6, truncated to 111. Inactive channels
            // use a plain identity map, which avoids truncation shifting a level.
            const double exponent = std::pow(0.6, v / 100.0);
            for (int c = 0; c < 256; ++c)
                map[k][c] = active[k] ? static_cast<std::uint8_t>(255.0 * std::pow(c / 255.0, exponent))
                                      : static_cast<std::uint8_t>(c);
        }
    }
    std::uint32_t Apply(std::uint32_t p) const {
        // White maps to itself at every strength, so this is a shortcut for paper-white areas.
        if ((p & kRgb) == kRgb) return p;
        return MakeArgb(AlphaOf(p), map[0][RedOf(p)], map[1][GreenOf(p)], map[2][BlueOf(p)]);
    }
};

// Null stands for an encoder failure as well as for lack of memory, so callers cannot tell the two
// apart.
PicturePtr EncodeAsPicture(const Raster& r, ImageFormat format, const EncodeOptions& options) {
    std::vector<std::uint8_t> bytes;
    if (EncodeImage(r, format, bytes, options) != CodecStatus::Ok) return nullptr;
    try {
        return Picture::FromEncoded(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Prepares every pixel against the transparent colour so that, drawn with that colour keyed
// out, the picture looks as it did with its alpha: transparent pixels take the key, opaque
// pixels that happen to equal it are nudged off it, partly transparent ones are blended with
// it. The fourth byte then marks exactly the keyed pixels.
void PrepareAgainstKey(Raster& r, std::int32_t key) {
    // The key arrives with red in the low byte and is converted to pixel order once, so the
    // comparisons below work on like values.
    const std::uint32_t k = ArgbFromColorRef(key, 0) & kRgb;
    const std::uint32_t kr = RedOf(k), kg = GreenOf(k), kb = BlueOf(k);
    for (auto& p : r.argb) {
        const std::uint32_t a = AlphaOf(p);
        std::uint32_t rgb = p & kRgb;
        if (a == 0) {
            rgb = k;
        } else if (a == 255) {
            // An opaque pixel equal to the key would vanish when drawn. Its green moves by 8,
            // upward below 8 and downward otherwise, so it stays within 0..255: 3 becomes 11 and
            // 200 becomes 192.
            if (rgb == k) {
                const std::uint32_t g = GreenOf(rgb);
                rgb = (rgb & 0xFF00FFu) | ((g < 8 ? g + 8 : g - 8) << 8);
            }
        } else {
            // Weighted average by alpha with integer division: alpha 128 over a key channel of 255
            // with a pixel channel of 0 gives 255 * 127 / 255 = 127.
            const auto mix = [a](std::uint32_t key, std::uint32_t c) { return (key * (255 - a) + c * a) / 255; };
            rgb = (mix(kr, RedOf(p)) << 16) | (mix(kg, GreenOf(p)) << 8) | mix(kb, BlueOf(p));
        }
        // The test is on the final colour, so a faint pixel whose blend rounds to exactly the key
        // becomes keyed too. With a black key, alpha 1 and channels of 100, each channel is 100 /
        // 255 = 0.
        p = (rgb == k ? 0u : 0xFF000000u) | rgb;
    }
}

// 16-bit screens show nearby colours as one, so colours near the key are moved out of its
// reach and any key other than black or white is replaced by white.
void PrepareForLowColorScreen(Raster& r, std::int32_t& key) {
    // Exact white is left alone because it is the key. Near whites with every channel at 240 or
    // more, such as 0xF8F8F8, become 0xFFF7FF; the fourth byte is kept because PrepareAgainstKey
    // may still read it.
    if (key == 0xFFFFFF) {
        for (auto& p : r.argb)
            if ((p & kRgb) != kRgb && RedOf(p) >= 240 && GreenOf(p) >= 240 && BlueOf(p) >= 240)
                p = (p & 0xFF000000u) | 0xFFF7FFu;
    } else if (key == 0) {
        // The mirror case for black: 0x0A0A0A becomes 0x000800, while exact black remains the key.
        for (auto& p : r.argb)
            if ((p & kRgb) != 0 && RedOf(p) < 16 && GreenOf(p) < 16 && BlueOf(p) < 16)
                p = (p & 0xFF000000u) | 0x000800u;
    } else {
        // Transparent pixels must turn white together with the key, and opaque whites must move
        // off it first, or they would be keyed out as well. Partly transparent pixels wait for
        // PrepareAgainstKey, which blends them with the new key.
        for (auto& p : r.argb) {
            if (AlphaOf(p) == 0) p = 0x00FFFFFFu;
            else if (AlphaOf(p) == 255 && (p & kRgb) == kRgb) p = 0xFFFFF7FFu;
        }
        key = 0xFFFFFF;
    }
}

}  // namespace

std::string ImageTypeFromExtension(std::string_view path) {
    // The file name is isolated first so that a dot in a folder name is not taken for an
    // extension: "a.b/photo" yields an empty type. Both slash kinds count as separators.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    const std::string ext = Lower(name.substr(dot + 1));
    if (ext == "jpg" || ext == "jpeg") return "jpeg";
    if (ext == "gif" || ext == "bmp" || ext == "png") return ext;
    if (ext == "tif" || ext == "tiff") return "tiff";
    return {};
}

// ---- Transparent colours from the files ------------------------------------------------------

bool FindBmpTransparentColor(const std::string& path, std::int32_t& color, MessageOwner owner) {
    // True means the file could be examined, not that a colour was found: `color` is written only
    // on a match, so the caller must preset it. Failures show message 30011 with the failing stage
    // in front.
    std::vector<std::uint8_t> bytes;
    const auto fail = [owner](const char* prefix) {
        ShowMessage(30011, owner, prefix, MB_ICONERROR);
        return false;
    };
    switch (ReadFileBytes(path, bytes)) {
        case CodecStatus::Ok: break;
        case CodecStatus::NoMemory:
        case CodecStatus::TooLarge: return fail("メモリ確保エラー\n");
        default: return fail("ファイルオープンエラー\n");
    }
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return fail("形式判別エラー\n");
    // 30 bytes reach just past the bit count at offset 28, which is the last field needed to
    // decide whether there is alpha to look at.
    if (bytes.size() < 30) return fail("データ読込みエラー\n");
    const std::uint32_t headerSize = bytes.size() >= 18 ? LoadLe32(&bytes[14]) : 0;
    if (headerSize < 40 || LoadLe16(&bytes[28]) != 32) return true;  // no alpha bytes
    if (bytes.size() < 14 + 40) return fail("データ読込みエラー\n");
    const std::uint64_t offset = LoadLe32(&bytes[10]);
    const std::int64_t width = static_cast<std::int32_t>(LoadLe32(&bytes[18]));
    const std::int64_t height = static_cast<std::int32_t>(LoadLe32(&bytes[22]));
    if (width <= 0 || height == 0) return fail("データ読込みエラー\n");
    // The height may be negative, for rows stored top-down, so its magnitude is used. Both factors
    // fit in 31 or 32 bits, so the 64-bit product cannot overflow.
    const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(std::llabs(height));
    // Dividing the remaining bytes by 4 instead of multiplying the count keeps a huge declared
    // size from wrapping round. Rows of 32-bit pixels have no padding, so the pixels can be walked
    // as one run.
    if (offset > bytes.size() || count > (bytes.size() - offset) / 4) return fail("データ読込みエラー\n");
    const std::uint8_t* px = bytes.data() + offset;
    // A file whose fourth bytes are all zero does not use them: it has no transparent pixels.
    bool used = false;
    for (std::uint64_t i = 0; i < count && !used; ++i) used = px[4 * i + 3] != 0;
    if (!used) return true;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* p = px + 4 * i;
        // The first match in file order wins, which for a positive height means starting from the
        // bottom row. BMP stores blue, green, red, hence the reversed indexes.
        if (p[3] == 0 || p[3] == 237) {
            color = Rgb(p[2], p[1], p[0]);
            return true;
        }
    }
    return true;
}

bool GetBkgdColorRgb(const std::uint8_t* data, std::size_t size, std::int32_t& color) {
    // The position is that of the chunk name, so its data starts 4 further on. Each channel is a
    // 16-bit big-endian value and the low bytes at 5, 7 and 9 are taken. Without the chunk the
    // background counts as white; a truncated one gives false and leaves `color` alone.
    const std::size_t at = FindChunk(data, size, "bKGD");
    if (at == std::string::npos) {
        color = 0xFFFFFF;
        return true;
    }
    if (at + 9 >= size) return false;
    color = Rgb(data[at + 5], data[at + 7], data[at + 9]);
    return true;
}

bool GetBkgdColorGray(const std::uint8_t* data, std::size_t size, std::int32_t& color) {
    const std::size_t at = FindChunk(data, size, "bKGD");
    if (at == std::string::npos) {
        color = 0xFFFFFF;
        return true;
    }
    if (at + 5 >= size) return false;
    // Multiplying repeats the grey level in all three channels: 0x80 becomes 0x808080.
    color = static_cast<std::int32_t>(data[at + 5] * 0x010101u);
    return true;
}

PngKeyStatus ReadPngTransparentColor(const std::uint8_t* data, std::size_t size,
                                     std::int32_t& color) {
    static const std::uint8_t kSignature[8] = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    // Collected locally so that `color` changes only when the result is Ok; -1 then reports a PNG
    // without a usable colour.
    std::int32_t result = -1;
    if (data == nullptr || size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return PngKeyStatus::NotPng;
    const std::size_t header = FindChunk(data, size, "IHDR");
    if (header == std::string::npos || header + 13 >= size) return PngKeyStatus::NoHeader;
    // The colour type follows the name (4 bytes), width (4), height (4) and bit depth (1), hence
    // offset 13. Types 4 and 6 carry an alpha channel and use the background colour; type 3 is a
    // palette image and uses its tRNS list.
    const int type = data[header + 13];
    if (type == 4) {
        if (!GetBkgdColorGray(data, size, result)) return PngKeyStatus::Damaged;
    } else if (type == 6) {
        if (!GetBkgdColorRgb(data, size, result)) return PngKeyStatus::Damaged;
    } else {
        const std::size_t trns = FindChunk(data, size, "tRNS");
        if (trns != std::string::npos && type == 3) {
            const std::size_t plte = FindChunk(data, size, "PLTE");
            if (plte == std::string::npos) return PngKeyStatus::Damaged;
            // A chunk's length sits in the four bytes before its name. The palette length is
            // divided by 3 because each entry is a red, green, blue triple.
            const std::uint64_t entries = LoadBe32(data + trns - 4);
            const std::uint64_t paletteEntries = LoadBe32(data + plte - 4) / 3;
            // More alpha values than palette entries, or a palette that runs past the data:
            // the file is not what it claims.
            if (entries > paletteEntries || plte + 4 + 3 * paletteEntries > size)
                return PngKeyStatus::Damaged;
            // tRNS holds one alpha byte per palette entry in the same order, so index k in one is
            // index k in the other. The first entry that is not fully opaque supplies the colour,
            // even if it is only partly transparent.
            for (std::uint64_t k = 0; k < entries; ++k) {
                if (trns + 4 + k >= size) return PngKeyStatus::Damaged;
                if (data[trns + 4 + k] != 255) {
                    const std::uint8_t* e = data + plte + 4 + 3 * k;
                    result = Rgb(e[0], e[1], e[2]);
                    break;
                }
            }
        }
    }
    color = result;
    return PngKeyStatus::Ok;
}

// ---- Loading --------------------------------------------------------------------------------

PicturePtr LoadImageAsPicture(const std::string& path, std::string_view type, int* width,
                              int* height, std::int32_t* transparentColor, int screenBits,
                              CodecStatus* status) {
    // Zeroed up front so that a failed load leaves no stale size behind.
    if (width) *width = 0;
    if (height) *height = 0;
    CodecStatus ignored;
    CodecStatus& st = status ? *status : ignored;
    st = CodecStatus::Ok;
    const std::string t = Lower(type);
    // The caller's value is the starting key, not just an output slot: passing a colour other than
    // -1 applies that key unless the file supplies another.
    std::int32_t key = transparentColor ? *transparentColor : -1;
    bool alphaScan = true;

    if (t == "bmp") {
        // A separate variable keeps the caller's key intact if the scan fails. BMP pixels are then
        // excluded from the alpha steps below, since their key has been settled here.
        std::int32_t found = key;
        if (FindBmpTransparentColor(path, found)) key = found;
        alphaScan = false;
    }
    if (t == "jpeg") {
        // A JPEG is kept exactly as the file holds it; a file named so that holds something
        // else is decoded below like any other.
        int w = 0, h = 0;
        // This route avoids a second lossy encoding and leaves `transparentColor` as the caller
        // set it. The format is checked from the bytes, not the name, and a failed load falls
        // through so that the read below sets the status.
        PicturePtr picture = LoadPictureFile(path, &w, &h);
        if (picture && w > 0 &&
            DetectImageFormat(picture->Encoded().data(), picture->Encoded().size()) == ImageFormat::Jpeg) {
            if (width) *width = w;
            if (height) *height = h;
            return picture;
        }
    }
    std::vector<std::uint8_t> bytes;
    st = ReadFileBytes(path, bytes);
    if (st != CodecStatus::Ok) return nullptr;

    // Read from the encoded bytes, so it has to happen before they are released. A PNG that cannot
    // be parsed here just has no key of its own; decoding decides whether it loads.
    std::int32_t pngKey = -1;
    if (t == "png" && ReadPngTransparentColor(bytes.data(), bytes.size(), pngKey) != PngKeyStatus::Ok)
        pngKey = -1;

    DecodedImage decoded;
    st = DecodeImage(bytes.data(), bytes.size(), decoded);
    if (st != CodecStatus::Ok) return nullptr;
    // The encoded file is no longer needed, and dropping it lowers peak memory before the pixels
    // are encoded again.
    bytes.clear();
    bytes.shrink_to_fit();
    Raster& r = decoded.raster;

    // The first fully transparent pixel gives the key, replacing the caller's. A colour named by
    // the PNG takes precedence over it, even when no pixel is fully transparent, and the
    // transparent pixels are repainted so that they match the new key.
    if (alphaScan && decoded.info.hasAlpha) {
        for (const std::uint32_t p : r.argb)
            if (AlphaOf(p) == 0) {
                key = ColorRefFromArgb(p);
                break;
            }
        if (pngKey != -1 && pngKey != key) {
            const std::uint32_t c = ArgbFromColorRef(pngKey, 0);
            for (auto& p : r.argb)
                if (AlphaOf(p) == 0) p = c;
            key = pngKey;
        }
    }
    // Must come before PrepareAgainstKey: it can change the key, and it relies on alpha values
    // that the later step overwrites.
    if (screenBits < 24 && key != -1) PrepareForLowColorScreen(r, key);

    PicturePtr picture;
    if (key == -1) {
        // An opaque picture is kept as a JPEG; what transparency it had is drawn over the
        // colour of its top-left pixel.
        FlattenOnto(r, r.argb[0]);
        EncodeOptions options;
        options.jpegQuality = 100;
        picture = EncodeAsPicture(r, ImageFormat::Jpeg, options);
    } else {
        // After this the fourth byte only separates keyed from visible pixels. BMP pixels skip it.
        if (alphaScan) PrepareAgainstKey(r, key);
        picture = PictureFromBitmap(r);
    }
    if (!picture) {
        // The builders return only null, so every failure at this stage is reported as lack of
        // memory.
        st = CodecStatus::NoMemory;
        return nullptr;
    }
    if (width) *width = r.width;
    if (height) *height = r.height;
    if (transparentColor) *transparentColor = key;
    return picture;
}

// ---- Writing --------------------------------------------------------------------------------

bool SaveBitmapToImageFile(const Raster& bitmap, int width, int height, const std::string& path,
                           std::string_view type, int quality, bool flip, CodecStatus* status) {
    // Preset so that a rejected type, an empty bitmap or a non-positive size is reported without
    // further code.
    if (status != nullptr) *status = CodecStatus::BadArgument;
    const ImageFormat format = ImageFormatFromType(type);
    if (format == ImageFormat::Unknown || bitmap.Empty() || width <= 0 || height <= 0) return false;
    Raster canvas;
    if (!Compose(bitmap, width, height, flip, canvas)) {
        ShowMessage(30001, nullptr, {}, MB_ICONERROR);
        return false;
    }
    EncodeOptions options;
    options.jpegQuality = quality;
    // Judged on the canvas rather than the bitmap, because canvas area the bitmap does not cover
    // can be non-opaque even when the bitmap is opaque.
    options.bmpBits = AllOpaque(canvas) ? 24 : 32;
    const CodecStatus st = EncodeImageFile(canvas, format, path, options);
    if (status != nullptr) *status = st;
    // Only lack of memory is announced here. Other failures, a full disk included, reach the
    // caller through `status`, so one who passes none sees just false.
    if (st == CodecStatus::NoMemory) ShowMessage(30001, nullptr, {}, MB_ICONERROR);
    return st == CodecStatus::Ok;
}

bool SaveBitmapToImageFile(const ImageSurface& bitmap, int width, int height,
                           const std::string& path, std::string_view type, int quality, bool flip,
                           CodecStatus* status) {
    Raster r;
    if (!RasterOfSurface(bitmap, r)) {
        if (status != nullptr) *status = CodecStatus::NoMemory;
        // An invalid surface fails without a message; a valid one that could not be converted is
        // reported.
        if (bitmap.IsValid()) ShowMessage(30001, nullptr, {}, MB_ICONERROR);
        return false;
    }
    return SaveBitmapToImageFile(r, width, height, path, type, quality, flip, status);
}

bool SaveBitmapToTransparentImageFile(const Raster& bitmap, int width, int height,
                                      std::int32_t transparentColor, const std::string& path,
                                      std::string_view type) {
    // Unlike SaveBitmapToImageFile, this shows a message for every failure, so callers need not
    // add one.
    const ImageFormat format = ImageFormatFromType(type);
    Raster canvas;
    if (format == ImageFormat::Unknown || bitmap.Empty() ||
        !Compose(bitmap, width, height, false, canvas)) {
        ShowMessage(30001, nullptr, {}, MB_ICONERROR);
        return false;
    }
    const std::uint32_t key = ArgbFromColorRef(transparentColor, 0) & kRgb;
    // The bitmap's own alpha is discarded: colour alone decides, with key pixels getting alpha 0
    // and the others 255.
    for (auto& p : canvas.argb) p = ((p & kRgb) == key ? 0u : 0xFF000000u) | (p & kRgb);
    EncodeOptions options;
    options.jpegQuality = 100;
    // Fixed at 32 bits so that a BMP has room for the alpha just written.
    options.bmpBits = 32;
    options.alphaChannel = true;
    const CodecStatus st = EncodeImageFile(canvas, format, path, options);
    if (st == CodecStatus::DiskFull) {
        ShowMessage(kMsgDiskFull, nullptr, path + "\n", MB_ICONERROR);
        return false;
    }
    if (st != CodecStatus::Ok) {
        ShowMessage(30001, nullptr, {}, MB_ICONERROR);
        return false;
    }
    return true;
}

bool SaveBitmapToTransparentImageFile(const ImageSurface& bitmap, int width, int height,
                                      std::int32_t transparentColor, const std::string& path,
                                      std::string_view type) {
    Raster r;
    if (!RasterOfSurface(bitmap, r)) {
        ShowMessage(30001, nullptr, {}, MB_ICONERROR);
        return false;
    }
    return SaveBitmapToTransparentImageFile(r, width, height, transparentColor, path, type);
}

bool SaveClipboardImageToFile(bool clipboardHasBitmap, const Raster* bitmap, const std::string& path,
                              std::string_view type, MessageOwner owner) {
    // An absent bitmap is an ordinary case and gives false silently; one that is announced but
    // cannot be obtained is an error and is shown.
    if (!clipboardHasBitmap) return false;
    if (bitmap == nullptr || bitmap->Empty()) {
        ShowMessage(30027, owner, "クリップボードからの取得エラー\n", MB_ICONERROR);
        return false;
    }
    // The clipboard's bitmap is drawn as it shows: opaque.
    Raster copy;
    // The copy is needed because the alpha bytes are changed below and the caller's bitmap is
    // const.
    try {
        copy = *bitmap;
    } catch (const std::bad_alloc&) {
        ShowMessage(30027, owner, "DIBへの変換エラー\n", MB_ICONERROR);
        return false;
    }
    for (auto& p : copy.argb) p |= 0xFF000000u;
    CodecStatus status = CodecStatus::Ok;
    if (!SaveBitmapToImageFile(copy, copy.width, copy.height, path, type, 100, false, &status)) {
        // SaveBitmapToImageFile does not announce a full disk itself, so the status is examined
        // here to name the file.
        if (status == CodecStatus::DiskFull)
            ShowMessage(kMsgDiskFull, owner, path + "\n", MB_ICONERROR);
        else
            ShowMessage(30027, owner, "セーブエラー\n", MB_ICONERROR);
        return false;
    }
    return true;
}

PicturePtr ReencodePicture(int width, int height, const PicturePtr& picture, bool toBmp) {
    // Each failure shows the same message and returns null, so the caller keeps the old picture if
    // it wants one.
    const auto fail = [] {
        ShowMessage(30001, nullptr, {}, MB_ICONERROR);
        return PicturePtr{};
    };
    if (picture == nullptr || width <= 0 || height <= 0) return fail();
    DecodedImage decoded;
    if (DecodeImage(picture->Encoded().data(), picture->Encoded().size(), decoded) != CodecStatus::Ok)
        return fail();
    Raster scaled;
    if (!ResizeRaster(decoded.raster, width, height, toBmp, scaled)) return fail();
    // Releases the full-size pixels before encoding, when only the scaled copy is still needed.
    decoded.raster = Raster{};
    EncodeOptions options;
    options.jpegQuality = 100;
    options.bmpBits = AllOpaque(scaled) ? 24 : 32;
    PicturePtr result = EncodeAsPicture(scaled, toBmp ? ImageFormat::Bmp : ImageFormat::Jpeg, options);
    return result ? result : fail();
}

void ApplyChannelGamma(Raster& bitmap, int red, int green, int blue) {
    // With all strengths at 0 each table would be the identity, so building it is skipped.
    if (red == 0 && green == 0 && blue == 0) return;
    const GammaTable table(red, green, blue);
    for (auto& p : bitmap.argb) p = table.Apply(p);
}

void ApplyChannelGamma(ImageSurface& bitmap, int red, int green, int blue) {
    if (!bitmap.IsValid() || (red == 0 && green == 0 && blue == 0)) return;
    const GammaTable table(red, green, blue);
    // Argb32 surfaces hold colours premultiplied by alpha; for other formats the fourth byte is
    // not alpha, so those pixels are treated as opaque.
    const bool alpha = bitmap.Format() == PixelFormat::Argb32;
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bitmap.Row(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            std::uint32_t p = row[x];
            const std::uint32_t a = alpha ? AlphaOf(p) : 255;
            if (a == 0) continue;
            if (a == 255) {
                // The original fourth byte is put back, so a surface without alpha keeps whatever
                // it held there.
                row[x] = (table.Apply(p | 0xFF000000u) & kRgb) | (p & 0xFF000000u);
                continue;
            }
            // The curve applies to true colours, so the alpha is divided out, the table applied
            // and the alpha multiplied in again. With alpha 128, stored 64 becomes 128, strength
            // 100 lifts it to 168, and 84 is stored. The cap at 255 keeps a channel stored above
            // its alpha inside the table.
            const auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            const auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            const std::uint32_t tinted = table.Apply(MakeArgb(a, un(RedOf(p)), un(GreenOf(p)), un(BlueOf(p))));
            row[x] = MakeArgb(a, pm(RedOf(tinted)), pm(GreenOf(tinted)), pm(BlueOf(tinted)));
        }
    }
    // Cairo must be told when pixels were written directly, or it may go on using cached contents.
    bitmap.MarkDirty();
}

}  // namespace tessaro
