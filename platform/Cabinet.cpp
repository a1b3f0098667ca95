#include "platform/Cabinet.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/ByteOrder.h"
#include "platform/InputFile.h"
#include "platform/SafeFile.h"

namespace tessaro {

namespace {

// Sizes of the cabinet format.
constexpr std::size_t kHeaderSize = 36;
constexpr std::size_t kFolderEntrySize = 8;
constexpr std::size_t kFileEntrySize = 16;
constexpr std::size_t kDataHeaderSize = 8;
constexpr std::uint32_t kMaxBlockOut = 32768;            // uncompressed bytes per data block
constexpr std::uint32_t kMaxBlockIn = 32768 + 6144;      // compressed bytes per data block
constexpr std::uint16_t kFlagPrev = 0x0001;
constexpr std::uint16_t kFlagNext = 0x0002;
constexpr std::uint16_t kFlagReserve = 0x0004;
constexpr std::uint16_t kCompressNone = 0;
constexpr std::uint16_t kCompressMszip = 1;
constexpr std::uint16_t kAttrArchive = 0x20;
// Deflating runs on at most this many threads, each with at least this many blocks (1 MiB).
constexpr std::size_t kMaxDeflateThreads = 4;
constexpr std::size_t kBlocksPerThread = 32;

struct FileEntry {
    std::size_t offset;  // of the entry in the cabinet
    std::uint32_t size;
    std::uint32_t folder_offset;
    std::uint16_t folder;
    std::size_t name;  // offset of the name (NUL-terminated) in the cabinet
};

struct FolderEntry {
    std::uint32_t data_offset;
    std::uint16_t blocks;
    std::uint16_t compression;
};

struct Layout {
    std::vector<FolderEntry> folders;
    std::vector<std::uint64_t> folder_bytes;  // uncompressed bytes in each folder's blocks
    std::vector<FileEntry> files;
    std::size_t data_reserve = 0;  // bytes reserved in each data block's header
};

// Walks every structure of the cabinet before anything is inflated, and refuses what the
// inflater could mishandle: counts and lengths past the end, blocks larger than a block may
// be, compression kinds other than none and MSZIP, members of other cabinets of a set, and
// members reaching beyond their folder's data.
std::optional<Layout> ParseLayout(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize || std::memcmp(data, "MSCF", 4) != 0) return std::nullopt;
    const std::uint32_t files_offset = LoadLe32(data + 16);
    const std::uint16_t folder_count = LoadLe16(data + 26);
    const std::uint16_t file_count = LoadLe16(data + 28);
    const std::uint16_t flags = LoadLe16(data + 30);

    std::size_t pos = kHeaderSize;
    auto need = [&](std::size_t n) { return n <= size - pos; };
    std::size_t folder_reserve = 0, data_reserve = 0;
    if (flags & kFlagReserve) {
        if (!need(4)) return std::nullopt;
        const std::size_t header_reserve = LoadLe16(data + pos);
        folder_reserve = data[pos + 2];
        data_reserve = data[pos + 3];
        pos += 4;
        if (!need(header_reserve)) return std::nullopt;
        pos += header_reserve;
    }
    auto skip_string = [&]() {
        const void* nul = std::memchr(data + pos, 0, size - pos);
        if (nul == nullptr) return false;
        pos = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data) + 1;
        return true;
    };
    const int strings = ((flags & kFlagPrev) ? 2 : 0) + ((flags & kFlagNext) ? 2 : 0);
    for (int i = 0; i < strings; ++i)
        if (!skip_string()) return std::nullopt;

    Layout layout;
    layout.data_reserve = data_reserve;
    std::vector<FolderEntry>& folders = layout.folders;
    folders.reserve(folder_count);
    for (std::uint16_t i = 0; i < folder_count; ++i) {
        if (!need(kFolderEntrySize + folder_reserve)) return std::nullopt;
        const FolderEntry f{LoadLe32(data + pos), LoadLe16(data + pos + 4), LoadLe16(data + pos + 6)};
        if (f.compression != kCompressNone && f.compression != kCompressMszip) return std::nullopt;
        folders.push_back(f);
        pos += kFolderEntrySize + folder_reserve;
    }

    // The file entries follow the folders; a cabinet that says they are elsewhere is damaged.
    if (file_count > 0 && files_offset != pos) return std::nullopt;
    layout.files.reserve(file_count);
    for (std::uint16_t i = 0; i < file_count; ++i) {
        if (!need(kFileEntrySize)) return std::nullopt;
        const FileEntry f{pos, LoadLe32(data + pos), LoadLe32(data + pos + 4), LoadLe16(data + pos + 8),
                          pos + kFileEntrySize};
        if (f.folder >= folders.size()) return std::nullopt;  // includes continued members
        pos += kFileEntrySize;
        if (!skip_string()) return std::nullopt;
        layout.files.push_back(f);
    }

    for (const FolderEntry& f : folders) {
        std::uint64_t total = 0;
        if (f.data_offset > size) return std::nullopt;
        std::size_t p = f.data_offset;
        for (std::uint16_t b = 0; b < f.blocks; ++b) {
            if (kDataHeaderSize + data_reserve > size - p) return std::nullopt;
            const std::uint16_t in_bytes = LoadLe16(data + p + 4);
            const std::uint16_t out_bytes = LoadLe16(data + p + 6);
            p += kDataHeaderSize + data_reserve;
            if (in_bytes > size - p) return std::nullopt;
            if (out_bytes > kMaxBlockOut) return std::nullopt;
            if (f.compression == kCompressNone && in_bytes != out_bytes) return std::nullopt;
            if (f.compression == kCompressMszip && (in_bytes < 2 || in_bytes > kMaxBlockIn))
                return std::nullopt;
            p += in_bytes;
            total += out_bytes;
        }
        layout.folder_bytes.push_back(total);
    }
    for (const FileEntry& f : layout.files) {
        if (static_cast<std::uint64_t>(f.folder_offset) + f.size > layout.folder_bytes[f.folder])
            return std::nullopt;
    }
    return layout;
}

// Uncompressed bytes the extraction of every member produces: it walks each folder in the
// order of the members' offsets and starts the folder again for a member that begins before
// the last one ended (members may overlap).
std::uint64_t ExtractionWork(const Layout& layout) {
    std::uint64_t work = 0;
    for (std::size_t folder = 0; folder < layout.folder_bytes.size(); ++folder) {
        std::vector<const FileEntry*> files;
        for (const FileEntry& f : layout.files)
            if (f.folder == folder) files.push_back(&f);
        std::stable_sort(files.begin(), files.end(), [](const FileEntry* a, const FileEntry* b) {
            return a->folder_offset < b->folder_offset;
        });
        std::uint64_t cursor = 0;
        for (const FileEntry* f : files) {
            const std::uint64_t end = static_cast<std::uint64_t>(f->folder_offset) + f->size;
            if (f->folder_offset < cursor) cursor = 0;
            if (end > cursor) {
                work += end - cursor;
                cursor = end;
            }
        }
    }
    return work;
}


// Checks the fixed header at the start of a cabinet of `size` bytes (at least kHeaderSize of
// them in `head`) before anything else is read: the signature, a total length the file can
// hold, the format version and the counts. Ok, NotCabinet or NoMember.
CabinetStatus CheckHeader(const std::uint8_t* head, std::uint64_t size) {
    if (size < kHeaderSize || std::memcmp(head, "MSCF", 4) != 0) return CabinetStatus::NotCabinet;
    const std::uint32_t total = LoadLe32(head + 8);
    const std::uint32_t files_offset = LoadLe32(head + 16);
    const std::uint8_t major = head[25];
    const std::uint16_t folders = LoadLe16(head + 26);
    const std::uint16_t files = LoadLe16(head + 28);
    if (total < kHeaderSize || total > size || major != 1) return CabinetStatus::NotCabinet;
    if (files == 0) return CabinetStatus::NoMember;
    if (folders == 0 || files_offset >= total) return CabinetStatus::NotCabinet;
    return CabinetStatus::Ok;
}

// The data block checksum of the format: the XOR of the little-endian 32-bit words, and the
// last one to three bytes taken in reverse order.
std::uint32_t CabChecksum(const std::uint8_t* p, std::size_t n, std::uint32_t seed) {
    std::uint64_t wide = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) wide ^= LoadLe64(p + i);
    std::uint32_t sum = seed ^ static_cast<std::uint32_t>(wide) ^ static_cast<std::uint32_t>(wide >> 32);
    for (; i + 4 <= n; i += 4) sum ^= LoadLe32(p + i);
    std::uint32_t tail = 0;
    switch (n - i) {
    case 3: tail |= static_cast<std::uint32_t>(p[i++]) << 16; [[fallthrough]];
    case 2: tail |= static_cast<std::uint32_t>(p[i++]) << 8; [[fallthrough]];
    case 1: tail |= p[i];
    }
    return sum ^ tail;
}

// The data blocks of one folder, checked and inflated one at a time. An MSZIP block is "CK"
// and a raw deflate stream of at most 32 KiB that may refer back into the block before it, so
// the previous block's output is kept as the next one's dictionary; a stored folder's blocks
// are their own output. Each block must carry the checksum of its data (or none, 0), inflate
// to exactly the size its header declares and end where its data ends.
class FolderInflater {
public:
    FolderInflater(std::span<const std::uint8_t> cabinet, const FolderEntry& folder, std::size_t data_reserve)
        : cabinet_(cabinet), folder_(folder), reserve_(data_reserve) {
        Restart();
    }
    ~FolderInflater() {
        if (z_ready_) inflateEnd(&z_);
    }
    FolderInflater(const FolderInflater&) = delete;
    FolderInflater& operator=(const FolderInflater&) = delete;

    // Back to the folder's first block.
    void Restart() {
        next_ = folder_.data_offset;
        index_ = 0;
        out_size_ = 0;
        previous_size_ = 0;
    }
    bool AtEnd() const { return index_ >= folder_.blocks; }
    // Where the next block starts in the cabinet (how far the reading has come).
    std::size_t Position() const { return next_; }

    // Inflates the next block into Block(); false when there is none or it is damaged. The
    // layout was checked before (ParseLayout): every header and its data lie in the cabinet.
    bool Next() {
        if (AtEnd()) return false;
        const std::uint8_t* h = cabinet_.data() + next_;
        const std::uint16_t in_bytes = LoadLe16(h + 4);
        const std::uint16_t out_bytes = LoadLe16(h + 6);
        const std::uint8_t* in = h + kDataHeaderSize + reserve_;
        const std::uint32_t stored_sum = LoadLe32(h);
        if (stored_sum != 0 && CabChecksum(h + 4, 4, CabChecksum(in, in_bytes, 0)) != stored_sum) return false;
        // This block's output becomes the dictionary of the next one.
        current_ ^= 1;
        previous_size_ = out_size_;
        out_size_ = 0;
        if (folder_.compression == kCompressNone) {
            std::memcpy(Out(), in, in_bytes);
        } else {
            if (in_bytes < 2 || in[0] != 'C' || in[1] != 'K' || !InflateBlock(in + 2, in_bytes - 2u, out_bytes))
                return false;
        }
        out_size_ = out_bytes;
        next_ = static_cast<std::size_t>(in - cabinet_.data()) + in_bytes;
        ++index_;
        return true;
    }
    std::span<const std::uint8_t> Block() const { return {buffers_.data() + current_ * kMaxBlockOut, out_size_}; }

private:
    std::uint8_t* Out() { return buffers_.data() + current_ * kMaxBlockOut; }
    const std::uint8_t* Previous() const { return buffers_.data() + (current_ ^ 1) * kMaxBlockOut; }

    bool InflateBlock(const std::uint8_t* in, std::size_t size, std::size_t out_bytes) {
        if (!z_ready_) {
            z_ = z_stream{};
            if (inflateInit2(&z_, -MAX_WBITS) != Z_OK) return false;
            z_ready_ = true;
        } else if (inflateReset(&z_) != Z_OK) {
            return false;
        }
        if (previous_size_ > 0 &&
            inflateSetDictionary(&z_, Previous(), static_cast<uInt>(previous_size_)) != Z_OK)
            return false;
        z_.next_in = const_cast<Bytef*>(in);
        z_.avail_in = static_cast<uInt>(size);
        z_.next_out = Out();
        z_.avail_out = static_cast<uInt>(out_bytes);
        const int ret = inflate(&z_, Z_FINISH);
        return ret == Z_STREAM_END && z_.avail_in == 0 && z_.avail_out == 0;
    }

    std::span<const std::uint8_t> cabinet_;
    FolderEntry folder_;
    std::size_t reserve_;
    std::size_t next_ = 0;
    std::uint32_t index_ = 0;
    std::vector<std::uint8_t> buffers_ = std::vector<std::uint8_t>(2 * kMaxBlockOut);  // this block, the one before
    std::size_t current_ = 0;
    std::size_t out_size_ = 0;
    std::size_t previous_size_ = 0;
    z_stream z_{};
    bool z_ready_ = false;
};

// Reads a member's bytes out of its folder's blocks as they are asked for: the cursor into
// the folder's uncompressed data, and the part of the current block not handed out yet.
class FolderCursor {
public:
    FolderCursor(std::span<const std::uint8_t> cabinet, const FolderEntry& folder, std::size_t data_reserve)
        : blocks_(cabinet, folder, data_reserve) {}

    std::uint64_t Offset() const { return offset_; }
    std::size_t Position() const { return blocks_.Position(); }
    void Restart() {
        blocks_.Restart();
        offset_ = 0;
        pending_ = {};
    }
    // Copies the next `n` bytes to `out` (or passes over them when `out` is null); false when a
    // block is damaged or the folder ends first.
    bool Take(std::uint8_t* out, std::uint64_t n, const std::function<void()>& on_block) {
        while (n > 0) {
            if (pending_.empty()) {
                if (!blocks_.Next()) return false;
                pending_ = blocks_.Block();
                if (on_block) on_block();
                continue;
            }
            const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, pending_.size()));
            if (out != nullptr) {
                std::memcpy(out, pending_.data(), k);
                out += k;
            }
            pending_ = pending_.subspan(k);
            offset_ += k;
            n -= k;
        }
        return true;
    }

private:
    FolderInflater blocks_;
    std::uint64_t offset_ = 0;
    std::span<const std::uint8_t> pending_;
};

// Member names as the format stores them: a path separator is a backslash.
std::string StoredName(const std::string& name) {
    std::string stored = name;
    // 0x2F is never the trail byte of a CP932 character, so this cannot split one.
    std::replace(stored.begin(), stored.end(), '/', '\\');
    return stored;
}

struct DosStamp {
    std::uint16_t date;
    std::uint16_t time;
};

// The members' time stamp: now, local time, in the two-second steps of the format.
DosStamp DosStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    if (localtime_r(&now, &t) == nullptr || t.tm_year < 80) return {(1 << 5) | 1, 0};  // 1980-01-01
    const int year = std::min(t.tm_year - 80, 127);
    return {static_cast<std::uint16_t>((year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday),
            static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (std::min(t.tm_sec, 59) / 2))};
}

// A reader of the deflate blocks in one MSZIP frame, only as far as it must go to see every
// block's header. Deflate lets a block that copies nothing declare an empty distance code, and
// libdeflate writes such blocks; but MSZIP readers built on older inflaters (cabextract's among
// them) refuse them. A frame holding one is stored instead.
class DeflateBlockCheck {
public:
    DeflateBlockCheck(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // True when every block is stored, uses the fixed codes, or declares at least one
    // distance code; false for an empty distance code (or data that does not parse).
    bool EveryBlockHasDistances() {
        for (;;) {
            const unsigned final = Bits(1);
            const unsigned type = Bits(2);
            if (!ok_) return false;
            if (type == 0) {
                pos_ = (pos_ + 7) & ~std::size_t{7};
                const unsigned length = Bits(16);
                Bits(16);
                pos_ += std::size_t{8} * length;
                if (!ok_ || pos_ > size_ * 8) return false;
            } else if (type == 1) {
                if (final != 0) return true;  // nothing after it to look at
                if (!FixedCodes() || !SkipSymbols()) return false;
            } else if (type == 2) {
                if (!DynamicCodes()) return false;
                if (final != 0) return true;
                if (!SkipSymbols()) return false;
            } else {
                return false;
            }
            if (final != 0) return true;
        }
    }

private:
    struct Code {
        std::array<std::uint16_t, 16> count{};
        std::array<std::uint16_t, 320> symbol{};
    };

    unsigned Bits(int n) {
        unsigned v = 0;
        for (int i = 0; i < n; ++i, ++pos_) {
            if ((pos_ >> 3) >= size_) {
                ok_ = false;
                return 0;
            }
            v |= ((data_[pos_ >> 3] >> (pos_ & 7)) & 1u) << i;
        }
        return v;
    }

    static void Build(Code& c, const std::uint8_t* lengths, int n) {
        c.count.fill(0);
        for (int s = 0; s < n; ++s) ++c.count[lengths[s]];
        std::array<std::uint16_t, 16> offset{};
        for (int l = 1; l < 15; ++l) offset[l + 1] = static_cast<std::uint16_t>(offset[l] + c.count[l]);
        for (int s = 0; s < n; ++s)
            if (lengths[s] != 0) c.symbol[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }

    int Decode(const Code& c) {
        int code = 0, first = 0, index = 0;
        for (int l = 1; l <= 15; ++l) {
            code |= static_cast<int>(Bits(1));
            const int count = c.count[l];
            if (code - count < first) return c.symbol[static_cast<std::size_t>(index + code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    bool FixedCodes() {
        std::array<std::uint8_t, 320> l{};
        for (int s = 0; s < 288; ++s) l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        Build(litlen_, l.data(), 288);
        std::fill_n(l.begin(), 30, 5);
        Build(dist_, l.data(), 30);
        return true;
    }

    bool DynamicCodes() {
        static constexpr std::array<int, 19> kOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        const int hlit = static_cast<int>(Bits(5)) + 257;
        const int hdist = static_cast<int>(Bits(5)) + 1;
        const int hclen = static_cast<int>(Bits(4)) + 4;
        if (!ok_ || hlit > 286 || hdist > 30) return false;
        std::array<std::uint8_t, 19> cl{};
        for (int i = 0; i < hclen; ++i) cl[kOrder[i]] = static_cast<std::uint8_t>(Bits(3));
        Code lengths_code;
        Build(lengths_code, cl.data(), 19);
        std::array<std::uint8_t, 316> l{};
        for (int i = 0; i < hlit + hdist;) {
            const int s = Decode(lengths_code);
            if (!ok_ || s < 0) return false;
            int repeat = 1;
            std::uint8_t value = static_cast<std::uint8_t>(s);
            if (s == 16) {
                if (i == 0) return false;
                value = l[i - 1];
                repeat = 3 + static_cast<int>(Bits(2));
            } else if (s == 17) {
                value = 0;
                repeat = 3 + static_cast<int>(Bits(3));
            } else if (s == 18) {
                value = 0;
                repeat = 11 + static_cast<int>(Bits(7));
            }
            if (i + repeat > hlit + hdist) return false;
            while (repeat-- > 0) l[i++] = value;
        }
        if (std::all_of(l.begin() + hlit, l.begin() + hlit + hdist, [](std::uint8_t v) { return v == 0; }))
            return false;
        Build(litlen_, l.data(), hlit);
        Build(dist_, l.data() + hlit, hdist);
        return ok_;
    }

    bool SkipSymbols() {
        static constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            const int s = Decode(litlen_);
            if (!ok_ || s < 0 || s > 285) return false;
            if (s < 256) continue;
            if (s == 256) return true;
            Bits(kLengthExtra[static_cast<std::size_t>(s - 257)]);
            const int d = Decode(dist_);
            if (!ok_ || d < 0 || d > 29) return false;
            Bits(kDistExtra[static_cast<std::size_t>(d)]);
        }
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;  // in bits
    bool ok_ = true;
    Code litlen_, dist_;
};

// Deflates MSZIP data blocks with libdeflate. Each 32 KiB block becomes one complete raw
// deflate stream ending in a final block, without references into earlier blocks: every
// reader accepts that, whether or not it carries the history across blocks. A block that
// would not shrink is stored as it is.
class MszipEncoder {
public:
    // Level 1 deflates a document's mix of records, texts and pictures at several hundred MB a
    // second and still smaller than a one-probe greedy matcher.
    MszipEncoder() : compressor_(libdeflate_alloc_compressor(1)) {}
    ~MszipEncoder() {
        if (compressor_ != nullptr) libdeflate_free_compressor(compressor_);
    }
    MszipEncoder(const MszipEncoder&) = delete;
    MszipEncoder& operator=(const MszipEncoder&) = delete;
    bool Ready() const { return compressor_ != nullptr; }

    // Appends "CK" and the deflate stream of `data` (at most 32 KiB) to `out`.
    void Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
        const std::size_t stored_bytes = 1 + 4 + size;  // header bits padded, LEN, NLEN
        out.push_back('C');
        out.push_back('K');
        // Room for one byte less than the stored form: libdeflate gives 0 when it cannot beat it.
        const std::size_t deflated =
            libdeflate_deflate_compress(compressor_, data, size, scratch_.data(), stored_bytes - 1);
        if (deflated != 0 && DeflateBlockCheck(scratch_.data(), deflated).EveryBlockHasDistances()) {
            out.insert(out.end(), scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(deflated));
            return;
        }
        std::uint8_t header[5] = {0x01};  // final, stored; the rest of the byte is padding
        StoreLe16(header + 1, static_cast<std::uint16_t>(size));
        StoreLe16(header + 3, static_cast<std::uint16_t>(~size));
        out.insert(out.end(), header, header + 5);
        out.insert(out.end(), data, data + size);
    }

private:
    libdeflate_compressor* compressor_;
    std::array<std::uint8_t, kMaxBlockOut + 5> scratch_{};
};

// Reads the cabinet file at `path` into `out`: the fixed header first, from the file's first
// bytes, so that a file that is not a cabinet (or declares more than it holds) is refused
// before the rest of it is read; then the cabinet's own length (its header says it; the file
// may carry more after it), once.
CabinetStatus ReadCabinetFile(const std::string& path, std::vector<std::uint8_t>& out) {
    InputFile file;
    if (InputFile::Open(path, LinkPolicy::Follow, file) != InputFileStatus::Ok) return CabinetStatus::CannotOpen;
    std::uint8_t head[kHeaderSize] = {};
    const bool headed = file.Size() >= kHeaderSize && file.ReadAt(0, head, kHeaderSize);
    const CabinetStatus status = CheckHeader(head, headed ? file.Size() : 0);
    if (status != CabinetStatus::Ok) return status;

    const std::size_t length = LoadLe32(head + 8);
    try {
        out.resize(length);
    } catch (const std::bad_alloc&) {
        return CabinetStatus::TooLarge;
    }
    std::memcpy(out.data(), head, kHeaderSize);
    // A file that shrank while it was read is no cabinet any more.
    if (!file.ReadAt(kHeaderSize, out.data() + kHeaderSize, length - kHeaderSize)) return CabinetStatus::NotCabinet;
    return CabinetStatus::Ok;
}

}  // namespace

namespace cabinet {

CabinetStatus Build(const std::vector<CabinetMember>& members, std::vector<std::uint8_t>& out) {
    // One folder counts its data blocks in 16 bits and the header its members; more would
    // wrap and damage the file.
    if (members.size() > std::numeric_limits<std::uint16_t>::max()) return CabinetStatus::WriteFailed;
    std::uint64_t total = 0;
    std::vector<std::string> names;
    names.reserve(members.size());
    std::size_t names_bytes = 0;
    for (const CabinetMember& m : members) {
        // Names are stored as given (CP932 for our documents); the format ends them with NUL.
        if (m.name.empty() || m.name.find('\0') != std::string::npos) return CabinetStatus::WriteFailed;
        total += m.data.size();
        names.push_back(StoredName(m.name));
        names_bytes += names.back().size() + 1;
    }
    if (total > kMaxFolderBytes) return CabinetStatus::WriteFailed;
    {
        // Extraction would let one member overwrite another of the same name.
        std::vector<std::string_view> sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return CabinetStatus::WriteFailed;
    }
    const std::size_t blocks = static_cast<std::size_t>((total + kMaxBlockOut - 1) / kMaxBlockOut);
    const std::size_t files_offset = kHeaderSize + kFolderEntrySize;
    const std::size_t data_offset = files_offset + members.size() * kFileEntrySize + names_bytes;
    std::vector<std::uint8_t> cab(data_offset, 0);

    const DosStamp stamp = DosStampNow();
    std::size_t pos = files_offset;
    std::uint32_t folder_offset = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        StoreLe32(cab.data() + pos, static_cast<std::uint32_t>(members[i].data.size()));
        StoreLe32(cab.data() + pos + 4, folder_offset);
        StoreLe16(cab.data() + pos + 8, 0);  // the only folder
        StoreLe16(cab.data() + pos + 10, stamp.date);
        StoreLe16(cab.data() + pos + 12, stamp.time);
        // Archive only; the name is CP932, so it is not flagged as UTF-8.
        StoreLe16(cab.data() + pos + 14, kAttrArchive);
        std::memcpy(cab.data() + pos + kFileEntrySize, names[i].data(), names[i].size());
        pos += kFileEntrySize + names[i].size() + 1;
        folder_offset += static_cast<std::uint32_t>(members[i].data.size());
    }

    // The folder's data: the members one after another, cut into blocks of 32 KiB that may
    // straddle members (those are joined into a buffer of their own).
    std::vector<std::span<const std::uint8_t>> block_data;
    block_data.reserve(blocks);
    std::vector<std::vector<std::uint8_t>> joined;
    std::size_t member = 0, member_pos = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t block_size =
            static_cast<std::size_t>(std::min<std::uint64_t>(kMaxBlockOut, total - b * std::uint64_t{kMaxBlockOut}));
        while (member_pos == members[member].data.size()) {
            ++member;
            member_pos = 0;
        }
        if (members[member].data.size() - member_pos >= block_size) {
            block_data.emplace_back(members[member].data.data() + member_pos, block_size);
            member_pos += block_size;
            continue;
        }
        std::vector<std::uint8_t>& j = joined.emplace_back();
        j.reserve(block_size);
        while (j.size() < block_size) {
            if (member_pos == members[member].data.size()) {
                ++member;
                member_pos = 0;
                continue;
            }
            const std::size_t take = std::min(block_size - j.size(), members[member].data.size() - member_pos);
            const std::uint8_t* from = members[member].data.data() + member_pos;
            j.insert(j.end(), from, from + take);
            member_pos += take;
        }
        block_data.emplace_back(j.data(), j.size());
    }

    // Every block is a deflate stream of its own, so runs of blocks are deflated side by side
    // on a few threads when there are enough of them to be worth it.
    const std::size_t threads =
        std::clamp<std::size_t>(std::min<std::size_t>(std::thread::hardware_concurrency(), kMaxDeflateThreads), 1,
                                std::max<std::size_t>(1, blocks / kBlocksPerThread));
    std::vector<std::vector<std::uint8_t>> parts(threads);
    std::vector<char> part_ok(threads, 0);
    auto deflate_run = [&](std::size_t t) {
        try {
            MszipEncoder encoder;
            if (!encoder.Ready()) return;
            const std::size_t first = blocks * t / threads, last = blocks * (t + 1) / threads;
            std::vector<std::uint8_t>& out = parts[t];
            out.reserve((last - first) * (kMaxBlockOut / 2));
            for (std::size_t b = first; b < last; ++b) {
                const std::size_t header = out.size();
                out.resize(header + kDataHeaderSize);
                encoder.Encode(block_data[b].data(), block_data[b].size(), out);
                const std::size_t compressed = out.size() - header - kDataHeaderSize;
                std::uint8_t* h = out.data() + header;
                StoreLe16(h + 4, static_cast<std::uint16_t>(compressed));
                StoreLe16(h + 6, static_cast<std::uint16_t>(block_data[b].size()));
                StoreLe32(h, CabChecksum(h + 4, 4, CabChecksum(h + kDataHeaderSize, compressed, 0)));
            }
            part_ok[t] = 1;
        } catch (const std::bad_alloc&) {
        }
    };
    {
        std::vector<std::thread> workers;
        try {
            for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(deflate_run, t);
        } catch (const std::system_error&) {
            // Fewer threads than planned: the runs that have none are done below.
        }
        deflate_run(0);
        for (std::thread& w : workers) w.join();
        for (std::size_t t = workers.size() + 1; t < threads; ++t) deflate_run(t);
    }
    std::size_t data_bytes = 0;
    for (std::size_t t = 0; t < threads; ++t) {
        if (!part_ok[t]) return CabinetStatus::WriteFailed;
        data_bytes += parts[t].size();
    }
    cab.reserve(cab.size() + data_bytes);
    for (std::vector<std::uint8_t>& part : parts) {
        cab.insert(cab.end(), part.begin(), part.end());
        std::vector<std::uint8_t>().swap(part);
    }

    // Offsets in the format are 32 bits; very long names could still push them past that.
    if (cab.size() > std::numeric_limits<std::uint32_t>::max()) return CabinetStatus::WriteFailed;
    std::uint8_t* head = cab.data();
    std::memcpy(head, "MSCF", 4);
    StoreLe32(head + 8, static_cast<std::uint32_t>(cab.size()));
    StoreLe32(head + 16, static_cast<std::uint32_t>(files_offset));
    head[24] = 3;  // format version 1.3
    head[25] = 1;
    StoreLe16(head + 26, 1);  // folders
    StoreLe16(head + 28, static_cast<std::uint16_t>(members.size()));
    StoreLe32(head + kHeaderSize, static_cast<std::uint32_t>(data_offset));
    StoreLe16(head + kHeaderSize + 4, static_cast<std::uint16_t>(blocks));
    StoreLe16(head + kHeaderSize + 6, kCompressMszip);
    out = std::move(cab);
    return CabinetStatus::Ok;
}

CabinetStatus Write(const std::string& path, const std::vector<CabinetMember>& members) {
    std::vector<std::uint8_t> cab;
    const CabinetStatus built = Build(members, cab);
    if (built != CabinetStatus::Ok) return built;
    return WriteFileSafely(path, cab) == SafeWriteStatus::Ok ? CabinetStatus::Ok : CabinetStatus::WriteFailed;
}

CabinetReadResult Read(const std::string& path, std::uint64_t max_member_bytes, const CabinetProgress& progress) {
    CabinetReadResult result;
    std::vector<std::uint8_t> bytes;
    result.status = ReadCabinetFile(path, bytes);
    if (result.status != CabinetStatus::Ok) return result;
    return ReadBytes(bytes, max_member_bytes, progress);
}

CabinetReadResult ReadBytes(std::span<const std::uint8_t> bytes, std::uint64_t max_member_bytes,
                            const CabinetProgress& progress) {
    CabinetReadResult result;
    result.status = CheckHeader(bytes.data(), bytes.size());
    if (result.status != CabinetStatus::Ok) return result;
    result.status = CabinetStatus::NotCabinet;
    const auto layout = ParseLayout(bytes.data(), bytes.size());
    if (!layout) return result;
    if (layout->files.empty()) {
        result.status = CabinetStatus::NoMember;
        return result;
    }
    // Refuse before anything is decompressed: each member, all of them together and the
    // data to inflate to reach them stay within the caller's limit.
    std::uint64_t total = 0;
    for (const FileEntry& f : layout->files) {
        total += f.size;
        if (f.size > max_member_bytes) {
            result.status = CabinetStatus::TooLarge;
            return result;
        }
    }
    if (total > max_member_bytes || ExtractionWork(*layout) > max_member_bytes) {
        result.status = CabinetStatus::TooLarge;
        return result;
    }

    // Each folder is inflated once, in the order of its members' offsets, and started again
    // only for a member that begins before the last one ended (as ExtractionWork counts).
    std::vector<CabinetReadMember> members(layout->files.size());
    for (std::size_t folder = 0; folder < layout->folders.size(); ++folder) {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < layout->files.size(); ++i)
            if (layout->files[i].folder == folder) order.push_back(i);
        if (order.empty()) continue;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return layout->files[a].folder_offset < layout->files[b].folder_offset;
        });
        FolderCursor cursor(bytes, layout->folders[folder], layout->data_reserve);
        const std::function<void()> report = [&] {
            if (progress) progress(cursor.Position(), bytes.size());
        };
        for (std::size_t i : order) {
            const FileEntry& f = layout->files[i];
            if (f.folder_offset < cursor.Offset()) cursor.Restart();
            auto data = std::make_shared<std::vector<std::uint8_t>>(f.size);
            if (!cursor.Take(nullptr, f.folder_offset - cursor.Offset(), report) ||
                !cursor.Take(data->data(), f.size, report))
                return result;
            const std::uint8_t* p = data->data();
            members[i] = CabinetReadMember{reinterpret_cast<const char*>(bytes.data() + f.name),
                                           CabinetBytes(std::move(data), p, f.size)};
        }
    }
    result.status = CabinetStatus::Ok;
    result.members = std::move(members);
    return result;
}

}  // namespace cabinet

struct CabinetMemberStream::State {
    std::vector<std::uint8_t> owned;  // the cabinet, when it was read from a file
    std::span<const std::uint8_t> bytes;
    std::optional<FolderCursor> cursor;
    CabinetProgress progress;
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t read = 0;
    bool damaged = false;
};

CabinetMemberStream::CabinetMemberStream() : state_(std::make_unique<State>()) {}
CabinetMemberStream::~CabinetMemberStream() = default;

CabinetStatus CabinetMemberStream::Open(const std::string& path, std::uint64_t max_member_bytes,
                                        CabinetProgress progress) {
    state_ = std::make_unique<State>();
    const CabinetStatus status = ReadCabinetFile(path, state_->owned);
    if (status != CabinetStatus::Ok) return status;
    return OpenSpan(state_->owned, max_member_bytes, std::move(progress));
}

CabinetStatus CabinetMemberStream::OpenBytes(std::span<const std::uint8_t> bytes, std::uint64_t max_member_bytes,
                                             CabinetProgress progress) {
    state_ = std::make_unique<State>();
    return OpenSpan(bytes, max_member_bytes, std::move(progress));
}

CabinetStatus CabinetMemberStream::OpenSpan(std::span<const std::uint8_t> bytes, std::uint64_t max_member_bytes,
                                            CabinetProgress progress) {
    const CabinetStatus status = CheckHeader(bytes.data(), bytes.size());
    if (status != CabinetStatus::Ok) return status;
    const auto layout = ParseLayout(bytes.data(), bytes.size());
    if (!layout) return CabinetStatus::NotCabinet;
    if (layout->files.empty()) return CabinetStatus::NoMember;
    // The member, and the data in front of it that must be inflated to reach it, within the
    // limit; nothing is inflated yet.
    const FileEntry& f = layout->files.front();
    if (static_cast<std::uint64_t>(f.folder_offset) + f.size > max_member_bytes) return CabinetStatus::TooLarge;
    state_->bytes = bytes;
    state_->progress = std::move(progress);
    state_->name = reinterpret_cast<const char*>(bytes.data() + f.name);
    state_->size = f.size;
    state_->cursor.emplace(bytes, layout->folders[f.folder], layout->data_reserve);
    if (f.folder_offset > 0 && !state_->cursor->Take(nullptr, f.folder_offset, {})) state_->damaged = true;
    return CabinetStatus::Ok;
}

const std::string& CabinetMemberStream::Name() const { return state_->name; }
std::uint64_t CabinetMemberStream::Size() const { return state_->size; }
std::uint64_t CabinetMemberStream::Remaining() const { return state_->size - state_->read; }
bool CabinetMemberStream::Damaged() const { return state_->damaged; }

bool CabinetMemberStream::Read(std::uint8_t* out, std::size_t n) {
    State& s = *state_;
    if (s.damaged || !s.cursor || n > s.size - s.read) return false;
    const std::function<void()> report = [&s] {
        if (s.progress) s.progress(s.cursor->Position(), s.bytes.size());
    };
    if (!s.cursor->Take(out, n, report)) {
        s.damaged = true;
        return false;
    }
    s.read += n;
    return true;
}

}  // namespace tessaro
