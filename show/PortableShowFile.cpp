/*
 * Writes and reads the data block and trailer that follow the player program. A writer appends the
 * header, then the slides, then the trailer; a reader goes the other way, finding the block
 * through the trailer before walking its records. The parsing works through a read callback, so a
 * block in memory and one left on disk pass the same checks. Results reach the caller only when
 * the whole step succeeds.
 */
#include "show/PortableShowFile.h"

#include <algorithm>
#include <cstring>

#include "platform/ShiftJis.h"

namespace tessaro::show {
namespace {

// Shifts make the result independent of the machine's byte order. The caller must guarantee four
// readable bytes.
std::uint32_t ReadBe32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void AppendBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

constexpr std::uint8_t FlagByte(bool on) { return on ? '1' : '0'; }

}  // namespace

// The array starts zeroed and the text stops one byte short of its size, so a terminator always
// remains. One single-byte character followed by 48 double-byte ones makes 97 bytes; the cut keeps
// 95 rather than half a character.
std::array<char, kEndMessageFieldSize> EndMessageField(std::string_view text) {
    std::array<char, kEndMessageFieldSize> field{};
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    const std::string_view kept = sjis::CutBytes(text, kEndMessageMaxBytes);
    std::memcpy(field.data(), kept.data(), kept.size());
    return field;
}

void AppendShowHeader(std::vector<std::uint8_t>& out, const ShowFileHeader& h) {
    // The count is written as given: the caller must append exactly this many slides, or
    // ParseShowTable will not accept the block.
    AppendBe32(out, h.slideCount);
    AppendBe32(out, h.menuDisplay);
    AppendBe32(out, h.repeat);
    out.push_back(FlagByte(h.noMagnify));
    out.push_back(FlagByte(h.autoSwitch));
    // Whatever follows the terminator in the caller's field is not written: the field goes out
    // as its text and zeros.
    const std::size_t len = std::find(h.endMessage.begin(), h.endMessage.end(), '\0') - h.endMessage.begin();
    // Without a terminator in the field, len is its full size and EndMessageField still cuts the
    // text to fit.
    const std::array<char, kEndMessageFieldSize> field = EndMessageField(std::string_view(h.endMessage.data(), len));
    out.insert(out.end(), field.begin(), field.end());
}

// The picture must not be empty, since the parser refuses a zero length. Time and transition are
// stored in 32 bits but read back as 16, so 65541 would return as 5.
void AppendShowSlide(std::vector<std::uint8_t>& out, std::uint32_t seconds, std::uint32_t transition,
                     std::span<const std::uint8_t> jpeg) {
    AppendBe32(out, seconds);
    AppendBe32(out, transition);
    AppendBe32(out, static_cast<std::uint32_t>(jpeg.size()));
    out.insert(out.end(), jpeg.begin(), jpeg.end());
}

std::array<std::uint8_t, kShowTrailerSize> MakeShowTrailer(std::uint32_t dataOffset) {
    std::vector<std::uint8_t> bytes;
    AppendBe32(bytes, kShowFileMagic);
    AppendBe32(bytes, dataOffset);
    std::array<std::uint8_t, kShowTrailerSize> trailer{};
    std::copy(bytes.begin(), bytes.end(), trailer.begin());
    return trailer;
}

ShowSettings ShowFileContents::Settings() const {
    ShowSettings s;
    // The stored number as the player's int: 2..10 hide the menu after that many seconds, any
    // other positive number keeps it shown.
    s.menuDisplay = static_cast<int>(static_cast<std::int32_t>(header.menuDisplay));
    // Only a stored 1 means once; every other value loops.
    s.repeat = header.repeat == 1 ? 1 : 0;
    s.noMagnify = header.noMagnify ? 1 : 0;
    s.autoSwitch = header.autoSwitch ? 1 : 0;
    s.endMessage = EndMessageFromField(header.endMessage.data(), header.endMessage.size());
    return s;
}

ShowFileStatus LocateShowData(std::uint64_t fileSize, std::span<const std::uint8_t, kShowTrailerSize> trailer,
                              std::uint64_t& dataOffset) {
    // A missing magic number is reported as NoShow before any layout check, so an ordinary player
    // copy is not called damaged.
    if (fileSize < kShowTrailerSize || ReadBe32(trailer.data()) != kShowFileMagic) return ShowFileStatus::NoShow;
    if (fileSize < kShowTrailerSize + kShowHeaderSize) return ShowFileStatus::Damaged;
    const std::uint64_t offset = ReadBe32(trailer.data() + 4);
    // The size check above keeps this subtraction from wrapping. For a 1000-byte file the largest
    // offset is 1000 - 8 - 111 = 881, which leaves a header and no slides.
    if (offset < kShowTrailerSize || offset > fileSize - kShowTrailerSize - kShowHeaderSize)
        return ShowFileStatus::Damaged;
    dataOffset = offset;
    return ShowFileStatus::Ok;
}

ShowFileStatus ParseShowTable(std::uint64_t blockSize, const ShowBlockReader& read, ShowFileContents& out) {
    if (blockSize < kShowHeaderSize) return ShowFileStatus::Damaged;
    std::array<std::uint8_t, kShowHeaderSize> header{};
    if (!read(0, header.data(), header.size())) return ShowFileStatus::Unreadable;
    const std::uint8_t* p = header.data();
    ShowFileContents staged;
    ShowFileHeader& h = staged.header;
    h.slideCount = ReadBe32(p);
    h.menuDisplay = ReadBe32(p + 4);
    h.repeat = ReadBe32(p + 8);
    // Any byte other than '1' reads as off.
    h.noMagnify = p[12] == '1';
    h.autoSwitch = p[13] == '1';
    std::memcpy(h.endMessage.data(), p + 14, kEndMessageFieldSize);
    // Checked before the reserve below, so a corrupt count cannot ask for a huge allocation.
    if (h.slideCount > static_cast<std::uint32_t>(kMaxShowSlides)) return ShowFileStatus::Damaged;

    staged.slides.reserve(h.slideCount);
    std::uint64_t pos = kShowHeaderSize;
    for (std::uint32_t i = 0; i < h.slideCount; ++i) {
        // pos never exceeds blockSize, at the start or after a record, so the remaining size
        // cannot wrap.
        if (blockSize - pos < kShowSlideRecordSize) return ShowFileStatus::Damaged;
        std::array<std::uint8_t, kShowSlideRecordSize> r{};
        if (!read(pos, r.data(), r.size())) return ShowFileStatus::Unreadable;
        ShowFileSlide slide;
        slide.seconds = static_cast<std::uint16_t>(ReadBe32(r.data()) & 0xFFFFu);
        slide.transition = static_cast<std::uint16_t>(ReadBe32(r.data() + 4) & 0xFFFFu);
        const std::uint32_t length = ReadBe32(r.data() + 8);
        pos += kShowSlideRecordSize;
        // Comparing with what is left, instead of adding length to pos, keeps the invariant that
        // the next round relies on.
        if (length == 0 || length > blockSize - pos) return ShowFileStatus::Damaged;
        slide.offset = static_cast<std::size_t>(pos);
        slide.length = length;
        staged.slides.push_back(slide);
        pos += length;
    }
    // Nothing may follow the last slide: the block ends where the trailer begins.
    if (pos != blockSize) return ShowFileStatus::Damaged;
    out = std::move(staged);
    return ShowFileStatus::Ok;
}

ShowFileStatus ParseShowData(std::span<const std::uint8_t> block, ShowFileContents& out) {
    return ParseShowTable(
        block.size(),
        [block](std::uint64_t offset, std::uint8_t* data, std::size_t size) {
            // Tested in two steps because offset + size could overflow.
            if (offset > block.size() || size > block.size() - offset) return false;
            std::memcpy(data, block.data() + offset, size);
            return true;
        },
        out);
}

ShowFileStatus ParseShowFile(std::span<const std::uint8_t> file, ShowFileContents& out, std::uint64_t& dataOffset) {
    // Needed before the subspan below, whose start would wrap for a shorter file.
    if (file.size() < kShowTrailerSize) return ShowFileStatus::NoShow;
    std::uint64_t offset = 0;
    const ShowFileStatus located =
        LocateShowData(file.size(), file.subspan(file.size() - kShowTrailerSize).first<kShowTrailerSize>(), offset);
    if (located != ShowFileStatus::Ok) return located;
    // The block leaves out the trailer: 1000 bytes with offset 300 give 692.
    const std::span<const std::uint8_t> block =
        file.subspan(static_cast<std::size_t>(offset), file.size() - kShowTrailerSize - static_cast<std::size_t>(offset));
    const ShowFileStatus parsed = ParseShowData(block, out);
    if (parsed == ShowFileStatus::Ok) dataOffset = offset;
    return parsed;
}

}  // namespace tessaro::show
