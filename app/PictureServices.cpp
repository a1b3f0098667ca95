/*
 * Creates uniquely named temporary files, stores the encoded bytes of pictures with an optional
 * big-endian length, makes pictures from bytes, files and rasters, and scans the colours a picture
 * shows. Bytes from memory or from a file must pass ProbeImage before a Picture is made of them.
 * Both colour scans go through RenderPictureOnWhite, which makes the pixels opaque, so they
 * compare colours only. Where picture bytes are copied, std::bad_alloc turns into a null picture
 * or false.
 */
#include "app/PictureServices.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <unordered_set>

#include "platform/BmpCodec.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/TempFolder.h"

namespace tessaro {
namespace {

bool IsReadableImage(const std::uint8_t* data, std::size_t size) {
    ImageInfo info;
    return ProbeImage(data, size, info) == CodecStatus::Ok;
}

}  // namespace

// ---- Temporary folder -------------------------------------------------------------------------

std::string GetAppTempFolder(const std::string& subfolder) {
    std::string folder = subfolder.empty() ? TempFolder::ProcessFolder() : TempFolder::SubFolder(subfolder);
    if (folder.empty()) ShowMessage(30002, nullptr, {}, MB_ICONERROR);
    return folder;
}

std::string MakeTempFileName() { return TempFolder::MakeTempFileName("TQN"); }

std::string MakeTempFileWithSuffix(std::string_view prefix, std::string_view suffix) {
    const std::string& folder = TempFolder::ProcessFolder();
    // A slash in either part could lead out of the process folder, so such names are refused.
    if (folder.empty() || prefix.find('/') != std::string_view::npos ||
        suffix.find('/') != std::string_view::npos)
        return {};
    std::string path = folder + "/" + std::string(prefix) + "XXXXXX" + std::string(suffix);
    // mkostemps replaces the six X's in the buffer of `path` itself and needs the suffix length to
    // find them, 4 for ".bmp". It also creates the file, which stays after the close below and so
    // keeps the name taken.
    const int fd = ::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

// ---- Pictures in streams ----------------------------------------------------------------------

bool WritePictureToFile(std::FILE* file, bool withLength, const PicturePtr& picture) {
    if (file == nullptr || picture == nullptr || picture->Encoded().empty()) return false;
    const std::vector<std::uint8_t>& bytes = picture->Encoded();
    // The length field has 32 bits. The limit applies without a length too, so both forms accept
    // the same pictures.
    if (bytes.size() > 0xFFFFFFFFu) return false;
    if (withLength) {
        std::uint8_t length[4];
        // Big-endian: 300 bytes are announced as 00 00 01 2C.
        StoreBe32(length, static_cast<std::uint32_t>(bytes.size()));
        if (std::fwrite(length, 1, 4, file) != 4) return false;
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool AppendPictureBytes(std::vector<std::uint8_t>& out, bool withLength, const PicturePtr& picture) {
    if (picture == nullptr || picture->Encoded().empty()) return false;
    const std::vector<std::uint8_t>& bytes = picture->Encoded();
    if (bytes.size() > 0xFFFFFFFFu) return false;
    try {
        if (withLength) {
            std::uint8_t length[4];
            StoreBe32(length, static_cast<std::uint32_t>(bytes.size()));
            out.insert(out.end(), length, length + 4);
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

PicturePtr PictureFromBytes(const std::uint8_t* data, std::size_t size) {
    // Probing comes before the copy, so bytes that are no image cost no allocation of their size.
    if (data == nullptr || size == 0 || !IsReadableImage(data, size)) return nullptr;
    try {
        return Picture::FromEncoded(std::vector<std::uint8_t>(data, data + size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PicturePtr LoadPictureFile(const std::string& path, int* width, int* height) {
    // Cleared first, so that each failing return below reports 0 x 0.
    if (width) *width = 0;
    if (height) *height = 0;
    std::vector<std::uint8_t> bytes;
    if (ReadFileBytes(path, bytes) != CodecStatus::Ok) return nullptr;
    if (!IsReadableImage(bytes.data(), bytes.size())) return nullptr;
    PicturePtr picture;
    try {
        // Hands the buffer over instead of copying it; `bytes` must not be used after this, which
        // is why the probe comes earlier.
        picture = Picture::FromEncoded(std::move(bytes));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const PictureSize size = GetPictureSizePixels(picture);
    if (width) *width = size.width;
    if (height) *height = size.height;
    return picture;
}

PictureSize GetPictureSizePixels(const PicturePtr& picture) {
    if (picture == nullptr) return {};
    return PictureSize{picture->Width(), picture->Height()};
}

std::size_t GetPictureDataSize(const PicturePtr& picture) {
    return picture ? picture->Encoded().size() : 0;
}

PicturePtr PictureFromBitmap(const Raster& bitmap) {
    std::vector<std::uint8_t> bmp;
    if (EncodeBmp(bitmap, 32, BmpCompression::None, bmp) != CodecStatus::Ok) return nullptr;
    try {
        return Picture::FromEncoded(std::move(bmp));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool RenderPictureOnWhite(const PicturePtr& picture, Raster& out) {
    if (picture == nullptr) return false;
    DecodedImage decoded;
    if (DecodeImage(picture->Encoded().data(), picture->Encoded().size(), decoded) != CodecStatus::Ok)
        return false;
    if (decoded.info.format == ImageFormat::Bmp) {
        // A bitmap is drawn with its colours as stored; its fourth byte only marks where the
        // transparent colour is, and that colour must stay visible to the colour scans.
        for (auto& p : decoded.raster.argb) p |= 0xFF000000u;
    } else {
        FlattenOnto(decoded.raster, 0xFFFFFFFFu);
    }
    // `out` is assigned only here, so a failed decode leaves the caller's raster as it was.
    out = std::move(decoded.raster);
    return true;
}

bool CollectPictureColors(const PicturePtr& picture, std::vector<std::int32_t>& colors,
                          bool& overflow, PictureSize* size) {
    Raster r;
    if (!RenderPictureOnWhite(picture, r)) return false;
    if (size) *size = PictureSize{r.width, r.height};
    overflow = false;
    try {
        // Seeding the set with the caller's list lets several pictures add to one list: with 250
        // colours present, six new ones reach the limit.
        std::unordered_set<std::int32_t> seen(colors.begin(), colors.end());
        // A list that is already full counts as success, with no pixel looked at.
        if (colors.size() >= 256) {
            overflow = true;
            return true;
        }
        std::uint32_t last = 0;  // never a pixel here: every pixel is opaque
        for (const std::uint32_t p : r.argb) {
            // Runs of equal pixels, common in flat areas, skip the set lookup.
            if (p == last) continue;
            last = p;
            const std::int32_t c = ColorRefFromArgb(p);
            if (!seen.insert(c).second) continue;
            colors.push_back(c);
            if (colors.size() >= 256) {
                overflow = true;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool FindNearestPictureColor(const PicturePtr& picture, std::int32_t& color) {
    Raster r;
    if (!RenderPictureOnWhite(picture, r)) return false;
    const std::uint32_t want = ArgbFromColorRef(color);
    int best = -1;
    std::uint32_t bestColor = 0;
    for (const std::uint32_t p : r.argb) {
        // For a wanted (10, 20, 30) a pixel (13, 18, 30) gives 3 + 2 + 0 = 5. The channels become
        // int first so that a difference can be negative.
        const int d = std::abs(int(RedOf(p)) - int(RedOf(want))) +
                      std::abs(int(GreenOf(p)) - int(GreenOf(want))) +
                      std::abs(int(BlueOf(p)) - int(BlueOf(want)));
        if (d == 0) return true;  // the colour occurs: it stays
        // The strict comparison keeps the earlier pixel on a tie.
        if (best < 0 || d < best) {
            best = d;
            bestColor = p;
        }
    }
    // Without pixels `best` stays -1 and the colour is left alone.
    if (best >= 0) color = ColorRefFromArgb(bestColor);
    return true;
}

}  // namespace tessaro
