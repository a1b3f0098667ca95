#include "platform/Cabinet.h"

#include <libgcab.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string_view>

namespace tessaro {

namespace {

// Sizes of the cabinet format and of libgcab's block buffers.
constexpr std::size_t kHeaderSize = 36;
constexpr std::size_t kFolderEntrySize = 8;
constexpr std::size_t kFileEntrySize = 16;
constexpr std::size_t kDataHeaderSize = 8;
constexpr std::uint32_t kMaxBlockOut = 32768;            // uncompressed bytes per data block
constexpr std::uint32_t kMaxBlockIn = 32768 + 6144;      // compressed bytes per data block
constexpr std::uint64_t kMaxFolderBytes = 65535ull * kMaxBlockOut;  // 16-bit block count
constexpr std::uint16_t kFlagPrev = 0x0001;
constexpr std::uint16_t kFlagNext = 0x0002;
constexpr std::uint16_t kFlagReserve = 0x0004;
constexpr std::uint16_t kCompressNone = 0;
constexpr std::uint16_t kCompressMszip = 1;
constexpr std::uint16_t kAttrArchive = 0x20;

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct FileEntry {
    std::size_t offset;  // of the entry in the cabinet
    std::uint32_t size;
    std::uint32_t folder_offset;
    std::uint16_t folder;
};

struct Layout {
    std::vector<std::uint64_t> folder_bytes;  // uncompressed bytes in each folder's blocks
    std::vector<FileEntry> files;
};

// Walks every structure of the cabinet the way libgcab will, and refuses anything it could
// mishandle: counts and lengths past the end, blocks larger than its buffers, compression
// kinds other than none and MSZIP, members of other cabinets of a set, and members reaching
// beyond their folder's data. Only what passes is handed to libgcab.
std::optional<Layout> ParseLayout(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize || std::memcmp(data, "MSCF", 4) != 0) return std::nullopt;
    const std::uint32_t files_offset = Le32(data + 16);
    const std::uint16_t folder_count = Le16(data + 26);
    const std::uint16_t file_count = Le16(data + 28);
    const std::uint16_t flags = Le16(data + 30);

    std::size_t pos = kHeaderSize;
    auto need = [&](std::size_t n) { return n <= size - pos; };
    std::size_t folder_reserve = 0, data_reserve = 0;
    if (flags & kFlagReserve) {
        if (!need(4)) return std::nullopt;
        const std::size_t header_reserve = Le16(data + pos);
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

    struct FolderEntry {
        std::uint32_t data_offset;
        std::uint16_t blocks;
        std::uint16_t compression;
    };
    std::vector<FolderEntry> folders;
    folders.reserve(folder_count);
    for (std::uint16_t i = 0; i < folder_count; ++i) {
        if (!need(kFolderEntrySize + folder_reserve)) return std::nullopt;
        const FolderEntry f{Le32(data + pos), Le16(data + pos + 4), Le16(data + pos + 6)};
        if (f.compression != kCompressNone && f.compression != kCompressMszip) return std::nullopt;
        folders.push_back(f);
        pos += kFolderEntrySize + folder_reserve;
    }

    // libgcab reads the file entries right after the folders; a cabinet that puts them
    // elsewhere would be misread.
    if (file_count > 0 && files_offset != pos) return std::nullopt;
    Layout layout;
    layout.files.reserve(file_count);
    for (std::uint16_t i = 0; i < file_count; ++i) {
        if (!need(kFileEntrySize)) return std::nullopt;
        const FileEntry f{pos, Le32(data + pos), Le32(data + pos + 4), Le16(data + pos + 8)};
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
            const std::uint16_t in_bytes = Le16(data + p + 4);
            const std::uint16_t out_bytes = Le16(data + p + 6);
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

// Uncompressed bytes libgcab produces to extract every member: it walks each folder in
// member order and starts the folder again for a member that begins before the last one ended.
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

template <typename T>
struct GObjectPtr {
    T* p = nullptr;
    GObjectPtr() = default;
    explicit GObjectPtr(T* raw) : p(raw) {}
    ~GObjectPtr() {
        if (p) g_object_unref(p);
    }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

struct ErrorHolder {
    GError* e = nullptr;
    ~ErrorHolder() { g_clear_error(&e); }
    GError** out() {
        g_clear_error(&e);
        return &e;
    }
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}
std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

// The data block checksum of the format: the XOR of the little-endian 32-bit words, and the
// last one to three bytes taken in reverse order.
std::uint32_t CabChecksum(const std::uint8_t* p, std::size_t n, std::uint32_t seed) {
    std::uint64_t wide = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) wide ^= Load64(p + i);
    std::uint32_t sum = seed ^ static_cast<std::uint32_t>(wide) ^ static_cast<std::uint32_t>(wide >> 32);
    for (; i + 4 <= n; i += 4) sum ^= Load32(p + i);
    std::uint32_t tail = 0;
    switch (n - i) {
    case 3: tail |= static_cast<std::uint32_t>(p[i++]) << 16; [[fallthrough]];
    case 2: tail |= static_cast<std::uint32_t>(p[i++]) << 8; [[fallthrough]];
    case 1: tail |= p[i];
    }
    return sum ^ tail;
}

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

// Deflate (RFC 1951) for MSZIP data blocks. Each 32 KiB block becomes one complete deflate
// stream ending in a final block, without references into earlier blocks: every reader
// accepts that, whether or not it carries the history across blocks, and a block can be
// checked on its own. Matching is greedy with one hash probe per position, which keeps
// saving fast; a block that would not shrink is stored as it is.
class MszipEncoder {
public:
    MszipEncoder() : tokens_(kMaxBlockOut) {}

    // Appends "CK" and the deflate stream of `data` (at most 32 KiB) to `out`.
    void Encode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
        Parse(data, size);
        const std::uint64_t dynamic_bits = PlanDynamic();
        const std::size_t stored_bytes = 1 + 4 + size;  // header bits padded, LEN, NLEN
        const std::size_t start = out.size();
        out.push_back('C');
        out.push_back('K');
        if ((dynamic_bits + 7) / 8 < stored_bytes) {
            out.resize(start + 2 + (dynamic_bits + 7) / 8 + 8);  // room for the writer's last word
            BitSink sink{out.data() + start + 2};
            EmitDynamic(sink);
            out.resize(static_cast<std::size_t>(sink.Finish() - out.data()));
        } else {
            out.push_back(0x01);  // final, stored; the rest of the byte is padding
            const auto len = static_cast<std::uint16_t>(size);
            out.push_back(static_cast<std::uint8_t>(len));
            out.push_back(static_cast<std::uint8_t>(len >> 8));
            out.push_back(static_cast<std::uint8_t>(~len));
            out.push_back(static_cast<std::uint8_t>(~len >> 8));
            out.insert(out.end(), data, data + size);
        }
    }

private:
    static constexpr int kHashBits = 14;  // 32 KB of table: stays in the first-level cache
    static constexpr std::size_t kHashSize = std::size_t{1} << kHashBits;
    static constexpr std::size_t kMinMatch = 4;  // what one probe compares
    static constexpr std::size_t kMaxMatch = 258;
    static constexpr int kLitLenCodes = 286;
    static constexpr int kDistCodes = 30;
    static constexpr int kEndOfBlock = 256;
    static constexpr std::uint32_t kMatchFlag = 0x80000000u;

    struct Tables {
        std::array<std::uint8_t, kMaxMatch + 1> length_code{};  // index into the length bases
        std::array<std::uint8_t, 32769> dist_code{};
        static constexpr std::array<std::uint16_t, 29> kLengthBase = {
            3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<std::uint8_t, 29> kLengthExtra = {
            0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static constexpr std::array<std::uint16_t, 30> kDistBase = {
            1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
            2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static constexpr std::array<std::uint8_t, 30> kDistExtra = {
            0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        Tables() {
            for (std::size_t c = 0; c < kLengthBase.size(); ++c)
                for (std::size_t l = kLengthBase[c]; l < kLengthBase[c] + (std::size_t{1} << kLengthExtra[c]) && l <= kMaxMatch; ++l)
                    length_code[l] = static_cast<std::uint8_t>(c);
            length_code[kMaxMatch] = 28;  // 258 has a code of its own, not 227 + 31
            for (std::size_t c = 0; c < kDistBase.size(); ++c)
                for (std::size_t d = kDistBase[c]; d < kDistBase[c] + (std::size_t{1} << kDistExtra[c]); ++d)
                    dist_code[d] = static_cast<std::uint8_t>(c);
        }
    };
    static const Tables& T() {
        static const Tables tables;
        return tables;
    }

    // Bits go out least significant first, as deflate packs them. Every call stores eight
    // bytes and keeps the whole ones, so the buffer needs eight bytes to spare.
    struct BitSink {
        std::uint8_t* p;
        std::uint64_t acc = 0;
        int count = 0;  // bits in acc, fewer than 8 between calls
        void Put(std::uint32_t bits, int n) {  // n <= 32
            acc |= static_cast<std::uint64_t>(bits) << count;
            count += n;
            std::uint64_t out = acc;
            if constexpr (std::endian::native == std::endian::big) out = __builtin_bswap64(out);
            std::memcpy(p, &out, 8);
            p += count >> 3;
            acc >>= count & ~7;
            count &= 7;
        }
        std::uint8_t* Finish() {
            while (count > 0) {
                *p++ = static_cast<std::uint8_t>(acc);
                acc >>= 8;
                count -= 8;
            }
            return p;
        }
    };

    struct Code {
        std::uint16_t bits = 0;  // bit-reversed, ready for the sink
        std::uint8_t length = 0;
    };

    static std::uint32_t Hash(std::uint32_t v) { return (v * 2654435761u) >> (32 - kHashBits); }

    void Parse(const std::uint8_t* data, std::size_t size) {
        token_count_ = 0;
        litlen_freq_.fill(0);
        dist_freq_.fill(0);
        extra_bits_ = 0;
        const Tables& t = T();
        // The table holds positions in the block plus one; zero is empty.
        hash_.fill(0);
        std::uint32_t* tokens = tokens_.data();
        std::size_t i = 0;
        std::uint32_t misses = 0;
        auto literal = [&](std::size_t at) {
            *tokens++ = data[at];
            ++litlen_freq_[data[at]];
        };
        while (i + kMinMatch <= size) {
            const std::uint32_t v = Load32(data + i);
            std::uint16_t& slot = hash_[Hash(v)];
            const std::size_t candidate = slot;
            slot = static_cast<std::uint16_t>(i + 1);
            if (candidate != 0 && Load32(data + candidate - 1) == v) {
                const std::uint8_t* a = data + candidate - 1;
                const std::uint8_t* b = data + i;
                const std::size_t limit = std::min(kMaxMatch, size - i);
                std::size_t len = kMinMatch;
                while (len + 8 <= limit) {
                    const std::uint64_t diff = Load64(a + len) ^ Load64(b + len);
                    if (diff != 0) {
                        len += static_cast<std::size_t>(std::countr_zero(diff) / 8);
                        goto matched;
                    }
                    len += 8;
                }
                while (len < limit && a[len] == b[len]) ++len;
            matched:
                const std::uint32_t dist = static_cast<std::uint32_t>(b - a);
                *tokens++ = kMatchFlag | (static_cast<std::uint32_t>(len) << 16) | dist;
                const int lc = t.length_code[len];
                const int dc = t.dist_code[dist];
                ++litlen_freq_[257 + lc];
                ++dist_freq_[dc];
                extra_bits_ += Tables::kLengthExtra[lc] + Tables::kDistExtra[dc];
                i += len;
                misses = 0;
                // Let the next data find the end of this match too.
                if (i + kMinMatch - 1 <= size) hash_[Hash(Load32(data + i - 1))] = static_cast<std::uint16_t>(i);
            } else {
                // Data without matches (pictures are already compressed) is skipped over
                // faster the longer it goes on.
                const std::size_t step = 1 + (misses++ >> 6);
                for (std::size_t k = 0; k < step && i + kMinMatch <= size; ++k) literal(i++);
            }
        }
        while (i < size) literal(i++);
        token_count_ = static_cast<std::size_t>(tokens - tokens_.data());
        ++litlen_freq_[kEndOfBlock];
    }

    // Builds the codes for the parsed block; the size of the dynamic block in bits.
    std::uint64_t PlanDynamic() {
        // Readers want at least two distance codes, used or not (and one literal/length
        // code would be incomplete).
        for (int s = 0, used = static_cast<int>(std::count_if(dist_freq_.begin(), dist_freq_.end(),
                                                              [](std::uint32_t f) { return f != 0; }));
             used < 2; ++s)
            if (dist_freq_[s] == 0) {
                dist_freq_[s] = 1;
                ++used;
            }
        if (std::count_if(litlen_freq_.begin(), litlen_freq_.end(), [](std::uint32_t f) { return f != 0; }) < 2)
            ++litlen_freq_[litlen_freq_[0] == 0 ? 0 : 1];
        BuildCodes(litlen_freq_.data(), kLitLenCodes, 15, litlen_.data());
        BuildCodes(dist_freq_.data(), kDistCodes, 15, dist_.data());

        hlit_ = kLitLenCodes;
        while (hlit_ > 257 && litlen_[hlit_ - 1].length == 0) --hlit_;
        hdist_ = kDistCodes;
        while (hdist_ > 1 && dist_[hdist_ - 1].length == 0) --hdist_;

        // The code lengths, run-length coded per tree.
        lengths_.clear();
        std::array<std::uint32_t, 19> cl_freq{};
        RunLengths(litlen_.data(), hlit_, cl_freq);
        RunLengths(dist_.data(), hdist_, cl_freq);
        // A code of one symbol is incomplete, which inflaters refuse for this code.
        if (std::count_if(cl_freq.begin(), cl_freq.end(), [](std::uint32_t f) { return f != 0; }) < 2)
            ++cl_freq[cl_freq[0] == 0 ? 0 : 1];
        BuildCodes(cl_freq.data(), 19, 7, cl_.data());
        hclen_ = 19;
        while (hclen_ > 4 && cl_[kClOrder[hclen_ - 1]].length == 0) --hclen_;

        std::uint64_t bits = 3 + 5 + 5 + 4 + 3 * static_cast<std::uint64_t>(hclen_) + extra_bits_;
        for (int s = 0; s < 19; ++s) bits += std::uint64_t{cl_freq[s]} * cl_[s].length;
        bits += 2ull * cl_freq[16] + 3ull * cl_freq[17] + 7ull * cl_freq[18];
        for (int s = 0; s < kLitLenCodes; ++s) bits += std::uint64_t{litlen_freq_[s]} * litlen_[s].length;
        for (int s = 0; s < kDistCodes; ++s) bits += std::uint64_t{dist_freq_[s]} * dist_[s].length;
        return bits;
    }

    void EmitDynamic(BitSink& sink) const {
        const Tables& t = T();
        sink.Put(1 | (2 << 1), 3);  // final block, dynamic codes
        sink.Put(static_cast<std::uint32_t>(hlit_ - 257), 5);
        sink.Put(static_cast<std::uint32_t>(hdist_ - 1), 5);
        sink.Put(static_cast<std::uint32_t>(hclen_ - 4), 4);
        for (int k = 0; k < hclen_; ++k) sink.Put(cl_[kClOrder[k]].length, 3);
        for (const std::uint16_t entry : lengths_) {
            const int symbol = entry & 0x1F;
            sink.Put(cl_[symbol].bits, cl_[symbol].length);
            if (symbol == 16) sink.Put(entry >> 8, 2);
            else if (symbol == 17) sink.Put(entry >> 8, 3);
            else if (symbol == 18) sink.Put(entry >> 8, 7);
        }
        for (std::size_t k = 0; k < token_count_; ++k) {
            const std::uint32_t token = tokens_[k];
            if ((token & kMatchFlag) == 0) {
                sink.Put(litlen_[token].bits, litlen_[token].length);
                continue;
            }
            const std::uint32_t len = (token >> 16) & 0x1FF;
            const std::uint32_t dist = token & 0xFFFF;
            const int lc = t.length_code[len];
            const int dc = t.dist_code[dist];
            const Code& l = litlen_[257 + lc];
            sink.Put(l.bits | ((len - Tables::kLengthBase[lc]) << l.length), l.length + Tables::kLengthExtra[lc]);
            const Code& d = dist_[dc];
            sink.Put(d.bits | ((dist - Tables::kDistBase[dc]) << d.length), d.length + Tables::kDistExtra[dc]);
        }
        sink.Put(litlen_[kEndOfBlock].bits, litlen_[kEndOfBlock].length);
    }

    // Appends the run-length coding of `count` code lengths: a symbol in the low five bits,
    // the repeat count's extra bits above.
    void RunLengths(const Code* codes, int count, std::array<std::uint32_t, 19>& freq) {
        auto put = [&](int symbol, int extra) {
            lengths_.push_back(static_cast<std::uint16_t>(symbol | (extra << 8)));
            ++freq[symbol];
        };
        for (int i = 0; i < count;) {
            const int length = codes[i].length;
            int run = 1;
            while (i + run < count && codes[i + run].length == length) ++run;
            i += run;
            if (length == 0) {
                while (run >= 11) {
                    const int n = std::min(run, 138);
                    put(18, n - 11);
                    run -= n;
                }
                if (run >= 3) {
                    put(17, run - 3);
                    run = 0;
                }
            } else {
                put(length, 0);
                --run;
                while (run >= 3) {
                    const int n = std::min(run, 6);
                    put(16, n - 3);
                    run -= n;
                }
            }
            while (run-- > 0) put(length, 0);
        }
    }

    // Huffman code lengths of at most `max_bits` for the symbols with a non-zero frequency,
    // then the canonical codes deflate defines for them.
    static void BuildCodes(const std::uint32_t* freq, int count, int max_bits, Code* codes) {
        std::array<std::pair<std::uint32_t, std::uint16_t>, kLitLenCodes> leaves;
        int n = 0;
        for (int s = 0; s < count; ++s) {
            codes[s] = Code{};
            if (freq[s] != 0) leaves[n++] = {freq[s], static_cast<std::uint16_t>(s)};
        }
        if (n == 0) return;
        std::sort(leaves.begin(), leaves.begin() + n);

        std::array<int, 16> per_length{};
        if (n == 1) {
            per_length[1] = 1;
        } else {
            // Two queues: the sorted leaves and the internal nodes, made in increasing weight.
            std::array<std::uint64_t, 2 * kLitLenCodes> weight{};
            std::array<int, 2 * kLitLenCodes> parent{};
            for (int k = 0; k < n; ++k) weight[k] = leaves[k].first;
            int next_leaf = 0, next_node = n;
            auto take = [&](int made) {
                if (next_leaf < n && (next_node >= made || weight[next_leaf] <= weight[next_node])) return next_leaf++;
                return next_node++;
            };
            for (int made = n; made < 2 * n - 1; ++made) {
                const int a = take(made);
                const int b = take(made);
                weight[made] = weight[a] + weight[b];
                parent[a] = parent[b] = made;
            }
            std::array<int, 2 * kLitLenCodes> depth{};
            for (int k = 2 * n - 3; k >= 0; --k) depth[k] = depth[parent[k]] + 1;
            for (int k = 0; k < n; ++k) ++per_length[std::min(depth[k], max_bits)];
            // Codes cut to max_bits oversubscribe the code space; lengthen shorter codes until
            // it fits exactly again (each step frees one slot at the longest length).
            std::uint32_t space = 0;
            for (int l = 1; l <= max_bits; ++l) space += static_cast<std::uint32_t>(per_length[l]) << (max_bits - l);
            while (space > (1u << max_bits)) {
                --per_length[max_bits];
                for (int l = max_bits - 1; l > 0; --l) {
                    if (per_length[l] != 0) {
                        --per_length[l];
                        per_length[l + 1] += 2;
                        break;
                    }
                }
                --space;
            }
        }
        // The rarest symbols get the longest codes.
        int k = 0;
        for (int l = max_bits; l >= 1; --l)
            for (int c = 0; c < per_length[l]; ++c) codes[leaves[k++].second].length = static_cast<std::uint8_t>(l);

        std::array<std::uint32_t, 16> next_code{};
        std::uint32_t code = 0;
        for (int l = 1; l <= max_bits; ++l) {
            code = (code + static_cast<std::uint32_t>(per_length[l - 1])) << 1;
            next_code[l] = code;
        }
        for (int s = 0; s < count; ++s) {
            const int l = codes[s].length;
            if (l == 0) continue;
            std::uint32_t c = next_code[l]++, reversed = 0;
            for (int b = 0; b < l; ++b, c >>= 1) reversed = (reversed << 1) | (c & 1);
            codes[s].bits = static_cast<std::uint16_t>(reversed);
        }
    }

    static constexpr std::array<int, 19> kClOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

    std::array<std::uint16_t, kHashSize> hash_{};
    std::vector<std::uint32_t> tokens_;  // a literal byte, or kMatchFlag | length << 16 | distance
    std::size_t token_count_ = 0;
    std::array<std::uint32_t, kLitLenCodes> litlen_freq_{};
    std::array<std::uint32_t, kDistCodes> dist_freq_{};
    std::uint64_t extra_bits_ = 0;
    std::array<Code, kLitLenCodes> litlen_{};
    std::array<Code, kDistCodes> dist_{};
    std::array<Code, 19> cl_{};
    std::vector<std::uint16_t> lengths_;
    int hlit_ = 0, hdist_ = 0, hclen_ = 0;
};

}  // namespace

namespace cabinet {

CabinetStatus Write(const std::string& path, const std::vector<CabinetMember>& members) {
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
    cab.reserve(data_offset + total + blocks * (kDataHeaderSize + 2 + 8) + 64);

    const DosStamp stamp = DosStampNow();
    std::size_t pos = files_offset;
    std::uint32_t folder_offset = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        Put32(cab.data() + pos, static_cast<std::uint32_t>(members[i].data.size()));
        Put32(cab.data() + pos + 4, folder_offset);
        Put16(cab.data() + pos + 8, 0);  // the only folder
        Put16(cab.data() + pos + 10, stamp.date);
        Put16(cab.data() + pos + 12, stamp.time);
        // Archive only; the name is CP932, so it is not flagged as UTF-8.
        Put16(cab.data() + pos + 14, kAttrArchive);
        std::memcpy(cab.data() + pos + kFileEntrySize, names[i].data(), names[i].size());
        pos += kFileEntrySize + names[i].size() + 1;
        folder_offset += static_cast<std::uint32_t>(members[i].data.size());
    }

    // The folder's data: the members one after another, cut into blocks of 32 KiB that may
    // straddle members.
    MszipEncoder encoder;
    std::vector<std::uint8_t> joined;  // a block that straddles members
    std::size_t member = 0, member_pos = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t block_size =
            static_cast<std::size_t>(std::min<std::uint64_t>(kMaxBlockOut, total - b * std::uint64_t{kMaxBlockOut}));
        while (member_pos == members[member].data.size()) {
            ++member;
            member_pos = 0;
        }
        const std::uint8_t* block;
        if (members[member].data.size() - member_pos >= block_size) {
            block = members[member].data.data() + member_pos;
            member_pos += block_size;
        } else {
            joined.clear();
            while (joined.size() < block_size) {
                if (member_pos == members[member].data.size()) {
                    ++member;
                    member_pos = 0;
                    continue;
                }
                const std::size_t take = std::min(block_size - joined.size(), members[member].data.size() - member_pos);
                const std::uint8_t* from = members[member].data.data() + member_pos;
                joined.insert(joined.end(), from, from + take);
                member_pos += take;
            }
            block = joined.data();
        }
        const std::size_t header = cab.size();
        cab.resize(header + kDataHeaderSize);
        encoder.Encode(block, block_size, cab);
        const std::size_t compressed = cab.size() - header - kDataHeaderSize;
        std::uint8_t* h = cab.data() + header;
        Put16(h + 4, static_cast<std::uint16_t>(compressed));
        Put16(h + 6, static_cast<std::uint16_t>(block_size));
        Put32(h, CabChecksum(h + 4, 4, CabChecksum(h + kDataHeaderSize, compressed, 0)));
    }

    // Offsets in the format are 32 bits; very long names could still push them past that.
    if (cab.size() > std::numeric_limits<std::uint32_t>::max()) return CabinetStatus::WriteFailed;
    std::uint8_t* head = cab.data();
    std::memcpy(head, "MSCF", 4);
    Put32(head + 8, static_cast<std::uint32_t>(cab.size()));
    Put32(head + 16, static_cast<std::uint32_t>(files_offset));
    head[24] = 3;  // format version 1.3
    head[25] = 1;
    Put16(head + 26, 1);  // folders
    Put16(head + 28, static_cast<std::uint16_t>(members.size()));
    Put32(head + kHeaderSize, static_cast<std::uint32_t>(data_offset));
    Put16(head + kHeaderSize + 4, static_cast<std::uint16_t>(blocks));
    Put16(head + kHeaderSize + 6, kCompressMszip);

    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return CabinetStatus::WriteFailed;
    const bool written = WriteAll(fd, cab.data(), cab.size()) && fsync(fd) == 0;
    if (close(fd) != 0 || !written) {
        unlink(path.c_str());  // never leave a half cabinet behind
        return CabinetStatus::WriteFailed;
    }
    return CabinetStatus::Ok;
}

CabinetReadResult Read(const std::string& path, std::uint64_t max_member_bytes) {
    CabinetReadResult result;
    // O_NONBLOCK keeps a FIFO from hanging the open; it is refused below as not a file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result.status = CabinetStatus::CannotOpen;
        return result;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        result.status = CabinetStatus::CannotOpen;
        return result;
    }
    // Cabinet offsets are 32 bits: anything larger is not one of ours.
    if (static_cast<std::uint64_t>(st.st_size) > std::numeric_limits<std::uint32_t>::max()) {
        close(fd);
        result.status = CabinetStatus::NotCabinet;
        return result;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    bool ok = true;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;  // shrank while we read
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (!ok) {
        result.status = CabinetStatus::CannotOpen;
        return result;
    }
    bytes.resize(got);
    return ReadBytes(bytes, max_member_bytes);
}

CabinetReadResult ReadBytes(const std::vector<std::uint8_t>& bytes, std::uint64_t max_member_bytes) {
    CabinetReadResult result;
    result.status = CabinetStatus::NotCabinet;
    const auto layout = ParseLayout(bytes.data(), bytes.size());
    if (!layout) return result;
    if (layout->files.empty()) {
        result.status = CabinetStatus::NoMember;
        return result;
    }
    // Refuse before anything is decompressed: each member, all of them together and the
    // data libgcab must inflate to reach them stay within the caller's limit.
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

    GObjectPtr<GInputStream> in(g_memory_input_stream_new_from_data(bytes.data(),
                                                                    static_cast<gssize>(bytes.size()), nullptr));
    GObjectPtr<GCabCabinet> cab(gcab_cabinet_new());
    ErrorHolder error;
    if (!gcab_cabinet_load(cab.get(), in.get(), nullptr, error.out())) return result;
    // No path: every member is inflated into memory and nothing touches the file system.
    if (!gcab_cabinet_extract(cab.get(), nullptr, nullptr, nullptr, nullptr, nullptr, error.out()))
        return result;

    std::vector<CabinetMember> members;
    GPtrArray* folders = gcab_cabinet_get_folders(cab.get());
    for (guint i = 0; folders != nullptr && i < folders->len; ++i) {
        auto* folder = static_cast<GCabFolder*>(g_ptr_array_index(folders, i));
        GSList* files = gcab_folder_get_files(folder);
        bool ok = true;
        for (GSList* l = files; l != nullptr; l = l->next) {
            auto* file = static_cast<GCabFile*>(l->data);
            GBytes* data = gcab_file_get_bytes(file);
            const char* name = gcab_file_get_name(file);
            if (data == nullptr || name == nullptr || g_bytes_get_size(data) != gcab_file_get_size(file)) {
                ok = false;
                break;
            }
            gsize length = 0;
            const auto* p = static_cast<const std::uint8_t*>(g_bytes_get_data(data, &length));
            CabinetMember member;
            member.name = name;
            if (length > 0) member.data.assign(p, p + length);
            members.push_back(std::move(member));
        }
        g_slist_free(files);
        if (!ok) return result;
    }
    if (members.size() != layout->files.size()) return result;
    result.status = CabinetStatus::Ok;
    result.members = std::move(members);
    return result;
}

}  // namespace cabinet
}  // namespace tessaro
