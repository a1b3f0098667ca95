/*
 * Keeps gradations on disk as a text file and a JPEG per slot, with the decoded pictures cached in
 * previews_. Filled and Preview answer from that cache, while PictureExists and Read go to the
 * disk on each call. The constructor reads nothing, so LoadPreviews has to run before existing
 * slots show as filled; afterwards Save and Delete keep the cache in step for the slot they
 * change. Text passes through FormatGradationSlot on the way out and ParseGradationSlot on the way
 * in, and the parser accepts nothing but a complete slot.
 */
#include "editors/GradationSlots.h"

#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <vector>

#include "diagram/FaceFill.h"
#include "platform/ImageSurface.h"
#include "platform/InputFile.h"
#include "platform/Painter.h"
#include "platform/SafeFile.h"
#include "platform/UserDataFolder.h"

namespace tessaro {
namespace {

// The format must hold exactly one int conversion. The buffer has room for the longest use:
// "Grade" and ".JPEG" around an int of up to 11 characters make 21.
std::string SlotName(const char* format, int slot) {
    char name[32];
    std::snprintf(name, sizeof name, format, slot);
    return name;
}

// The next line of `text` from `pos` without its line break; false at the end of the text.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
    // A break at the very end yields no extra empty line, because `pos` then equals the size.
    // After a last line without a break `pos` is one past the size, which is why the test is >=
    // and not ==.
    if (pos >= text.size()) return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    return true;
}

// The whole view must be one decimal number: from_chars takes a leading minus but no plus sign and
// no leading blanks, and the check of r.ptr refuses anything after the digits, such as "12 ". A
// value too large for long long also gives nothing.
std::optional<long long> WholeNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    long long v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return v;
}

}  // namespace

// Type 5 becomes "[PAT05]"; the padding to two digits matters because the parser insists on a
// first line of exactly 7 characters.
std::string FormatGradationSlot(const SlotGradation& g) {
    std::string out = SlotName("[PAT%02d]", g.type) + "\r\n";
    for (std::int32_t c : g.colors) out += std::to_string(c) + "\r\n";
    return out;
}

std::optional<SlotGradation> ParseGradationSlot(std::string_view text) {
    std::size_t pos = 0;
    std::string_view line;
    if (!NextLine(text, pos, line)) return std::nullopt;
    // "[PAT" two digits "]".
    if (line.size() != 7 || line.substr(0, 4) != "[PAT" || line[6] != ']') return std::nullopt;
    const std::optional<long long> type = WholeNumber(line.substr(4, 2));
    // WholeNumber would read "-1" as a valid number, so the sign is refused here; that also
    // settles the lower bound, leaving only the upper one to compare.
    if (!type || line[4] == '-' || line[4] == '+' || *type > 16) return std::nullopt;
    SlotGradation g;
    g.type = static_cast<int>(*type);
    for (std::int32_t& c : g.colors) {
        if (!NextLine(text, pos, line)) return std::nullopt;
        const std::optional<long long> v = WholeNumber(line);
        // Compared as long long before the cast, so an oversized number is refused instead of
        // being cut down to 32 bits. The lower limit -1 lets a "none" colour through.
        if (!v || *v < -1 || *v > 0xFFFFFF) return std::nullopt;
        c = static_cast<std::int32_t>(*v);
    }
    return g;
}

GradationSlots::GradationSlots(std::string folder) : folder_(std::move(folder)) {}

std::string GradationSlots::DefaultFolder() { return UserDataFolder::SubFolder("Grade"); }

// With an empty folder this would name a file in the root directory, so the methods that touch
// files test folder_ first.
std::string GradationSlots::TextPath(int slot) const { return folder_ + "/" + SlotName("Grade%02d.ini", slot); }

std::string GradationSlots::PicturePath(int slot) const {
    return folder_ + "/" + SlotName("Grade%02d.JPEG", slot);
}

void GradationSlots::LoadPreview(int slot) {
    if (!ValidSlot(slot)) return;
    auto& preview = previews_[static_cast<std::size_t>(slot)];
    // Emptied before anything is read, so every early return below leaves the slot empty and not
    // with its former picture.
    preview.reset();
    if (folder_.empty()) return;
    // The faces are tiny; a large file here is not one of ours, nor is a link.
    std::vector<std::uint8_t> bytes;
    if (ReadInputFile(PicturePath(slot), bytes, kMaxGradationPreviewBytes, LinkPolicy::Refuse) != InputFileStatus::Ok)
        return;
    DecodeLimits limits;
    // The byte limit does not bound the decoded size, since a small JPEG can unpack to a very
    // large image; this allows 1048576 pixels, for example 1024 x 1024.
    limits.maxPixels = 1u << 20;
    DecodedImage image;
    if (DecodeImage(bytes.data(), bytes.size(), image, limits) != CodecStatus::Ok || image.raster.Empty()) return;
    preview = std::move(image.raster);
}

void GradationSlots::LoadPreviews() {
    for (int s = 0; s < kGradationSlotCount; ++s) LoadPreview(s);
}

bool GradationSlots::Filled(int slot) const {
    return ValidSlot(slot) && previews_[static_cast<std::size_t>(slot)].has_value();
}

const Raster* GradationSlots::Preview(int slot) const {
    if (!Filled(slot)) return nullptr;
    return &*previews_[static_cast<std::size_t>(slot)];
}

// Asks the disk at the time of the call, so it can be true for a slot that Filled reports as
// empty.
bool GradationSlots::PictureExists(int slot) const {
    if (!ValidSlot(slot) || folder_.empty()) return false;
    struct stat st {};
    return ::stat(PicturePath(slot).c_str(), &st) == 0;
}

GradationSlots::SaveResult GradationSlots::Save(int slot, const SlotGradation& g, int width, int height) {
    if (!ValidSlot(slot) || folder_.empty()) return SaveResult::Failed;
    ImageSurface surface = ImageSurface::Create(width, height, PixelFormat::Rgb24);
    if (!surface.IsValid()) return SaveResult::NoSurface;
    // White lies under the gradient wherever the rendering leaves the surface unpainted.
    surface.Fill(0xFFFFFF);
    {
        // The painter is flushed and gone before ToPixelImage reads the surface; pending drawing
        // would otherwise be missing from the picture.
        Painter p(surface);
        if (RenderGradient(p, g.colors, g.type, 0, 0, width, height) == 0) return SaveResult::Failed;
        p.Flush();
    }
    const PixelImage pixels = surface.ToPixelImage();
    Raster raster;
    if (!RasterFromCairoData(raster, pixels.pixels.data(), pixels.width, pixels.height, pixels.stride, false))
        return SaveResult::Failed;
    EncodeOptions options;
    options.jpegQuality = 100;
    const CodecStatus picture = EncodeImageFile(raster, ImageFormat::Jpeg, PicturePath(slot), options);
    if (picture == CodecStatus::DiskFull) return SaveResult::DiskFull;
    if (picture != CodecStatus::Ok) return SaveResult::Failed;
    const std::string text = FormatGradationSlot(g);
    const SafeWriteStatus written =
        WriteFileSafely(TextPath(slot), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (written == SafeWriteStatus::DiskFull) return SaveResult::DiskFull;
    if (written != SafeWriteStatus::Ok) return SaveResult::Failed;
    // Read back from the file just written, so the slot's face is the JPEG as stored, and the slot
    // becomes filled without a separate LoadPreviews.
    LoadPreview(slot);
    return SaveResult::Saved;
}

std::optional<SlotGradation> GradationSlots::Read(int slot) const {
    if (!ValidSlot(slot) || folder_.empty()) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (ReadInputFile(TextPath(slot), bytes, kMaxGradationSlotFileBytes, LinkPolicy::Refuse) != InputFileStatus::Ok)
        return std::nullopt;
    return ParseGradationSlot(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void GradationSlots::Delete(int slot) {
    if (!ValidSlot(slot)) return;
    if (!folder_.empty()) {
        ::unlink(PicturePath(slot).c_str());
        ::unlink(TextPath(slot).c_str());
    }
    // Done even when the folder is empty or an unlink failed, so the slot counts as empty until
    // its picture is loaded again.
    previews_[static_cast<std::size_t>(slot)].reset();
}

}  // namespace tessaro
