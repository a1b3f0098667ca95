#pragma once
// The ten saved gradations of the gradation editor, shared by every document and kept from one
// run of the program to the next in the persistent per-user folder ("Grade" under
// UserDataFolder). Slot s is two files: "Grade%02d.ini", the pattern and the 17 control colours
// as text, and "Grade%02d.JPEG", a small picture of the gradation that is the slot's face in
// the editor. A slot counts as filled exactly when its picture could be loaded.
//
// Both files are written through the platform's safe writer (a temporary file renamed over the
// target), so a failed save never leaves a half-written slot. A slot's text is parsed whole
// before anything of it is used: a damaged file changes nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/ObjectRecord.h"
#include "platform/ImageCodec.h"

namespace tessaro {

inline constexpr int kGradationSlotCount = 10;

// The part of a gradation a slot keeps.
struct SlotGradation {
    int type = 0;
    std::array<std::int32_t, kGradationColorCount> colors{};
    friend bool operator==(const SlotGradation&, const SlotGradation&) = default;
};

// The text of a slot file: "[PAT%02d]" with the type, then the 17 colours as signed decimal
// numbers, each line ended by CR LF.
std::string FormatGradationSlot(const SlotGradation& g);
// The gradation of a slot file, or nothing when the text is not a whole valid slot: fewer than
// 18 lines, a first line other than "[PATnn]" with nn in 0..16, or a colour line that is not
// -1 or a colour 0..0xFFFFFF. Lines may end in LF or CR LF; text after line 18 is ignored.
std::optional<SlotGradation> ParseGradationSlot(std::string_view text);

// Largest slot text file read; a real one is under 300 bytes.
inline constexpr std::size_t kMaxGradationSlotFileBytes = 4096;
// Largest slot picture read; a real one is a few kilobytes.
inline constexpr std::size_t kMaxGradationPreviewBytes = std::size_t{1} << 20;

class GradationSlots {
public:
    // The slots in `folder` (no trailing slash). An empty folder gives slots that are all empty
    // and can be neither saved nor loaded.
    explicit GradationSlots(std::string folder);
    // The "Grade" folder of the persistent per-user folder; empty when it cannot be had.
    static std::string DefaultFolder();

    const std::string& Folder() const { return folder_; }
    std::string TextPath(int slot) const;
    std::string PicturePath(int slot) const;
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kGradationSlotCount; }

    // (Re)reads the slot's picture; the slot is empty when it is missing or cannot be decoded.
    void LoadPreview(int slot);
    void LoadPreviews();
    bool Filled(int slot) const;
    // The slot's picture, null for an empty slot.
    const Raster* Preview(int slot) const;
    // True when the slot's picture file exists (whether or not it can be read).
    bool PictureExists(int slot) const;

    enum class SaveResult { Saved = 0, NoSurface = 1, Failed = 9, DiskFull = 10 };
    // Renders the gradation into a width x height picture, writes it as a JPEG of quality 100
    // and writes the text file; then reloads the slot's picture.
    SaveResult Save(int slot, const SlotGradation& g, int width, int height);
    // The slot's text parsed whole; nothing when it is missing, too large or damaged.
    std::optional<SlotGradation> Read(int slot) const;
    // Deletes both files (a file that cannot be deleted is passed over) and empties the slot.
    void Delete(int slot);

private:
    std::string folder_;
    std::array<std::optional<Raster>, kGradationSlotCount> previews_;
};

}  // namespace tessaro
