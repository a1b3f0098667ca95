#include "platform/Cabinet.h"

#include <libgcab.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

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
constexpr std::uint16_t kAttrNameIsUtf = 0x80;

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

}  // namespace

namespace cabinet {

CabinetStatus Write(const std::string& path, const std::vector<CabinetMember>& members) {
    std::uint64_t total = 0;
    for (const CabinetMember& m : members) {
        // Names are stored as given (CP932 for our documents); the format ends them with NUL.
        if (m.name.empty() || m.name.find('\0') != std::string::npos) return CabinetStatus::WriteFailed;
        total += m.data.size();
    }
    // One folder counts its data blocks in 16 bits; more would wrap and damage the file.
    if (total > kMaxFolderBytes) return CabinetStatus::WriteFailed;

    GObjectPtr<GCabCabinet> cab(gcab_cabinet_new());
    GObjectPtr<GCabFolder> folder(gcab_folder_new(GCAB_COMPRESSION_MSZIP));
    ErrorHolder error;
    GDateTime* now = g_date_time_new_now_local();
    bool ok = true;
    for (const CabinetMember& m : members) {
        // No copy: the members outlive the write.
        GBytes* bytes = g_bytes_new_static(m.data.empty() ? nullptr : m.data.data(), m.data.size());
        GObjectPtr<GCabFile> file(gcab_file_new_with_bytes(m.name.c_str(), bytes));
        g_bytes_unref(bytes);
        gcab_file_set_date_time(file.get(), now);
        gcab_file_set_attributes(file.get(), GCAB_FILE_ATTRIBUTE_ARCH);
        if (!gcab_folder_add_file(folder.get(), file.get(), FALSE, nullptr, error.out())) {
            ok = false;  // e.g. the same name twice
            break;
        }
    }
    g_date_time_unref(now);
    if (!ok || !gcab_cabinet_add_folder(cab.get(), folder.get(), error.out())) return CabinetStatus::WriteFailed;

    GObjectPtr<GOutputStream> out(g_memory_output_stream_new_resizable());
    if (!gcab_cabinet_write_simple(cab.get(), out.get(), nullptr, nullptr, nullptr, error.out()) ||
        !g_output_stream_close(out.get(), nullptr, error.out()))
        return CabinetStatus::WriteFailed;
    auto* mem = G_MEMORY_OUTPUT_STREAM(out.get());
    auto* bytes = static_cast<std::uint8_t*>(g_memory_output_stream_get_data(mem));
    const std::size_t size = g_memory_output_stream_get_data_size(mem);

    // libgcab flags every non-ASCII name as UTF-8; ours are CP932 bytes, so clear the flag
    // (it sits outside the checksummed data blocks).
    const auto layout = ParseLayout(bytes, size);
    if (!layout || layout->files.size() != members.size()) return CabinetStatus::WriteFailed;
    for (const FileEntry& f : layout->files) {
        std::uint8_t* attr = bytes + f.offset + 14;
        const std::uint16_t value = static_cast<std::uint16_t>(Le16(attr) & ~kAttrNameIsUtf);
        attr[0] = static_cast<std::uint8_t>(value & 0xFF);
        attr[1] = static_cast<std::uint8_t>(value >> 8);
    }

    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return CabinetStatus::WriteFailed;
    const bool written = WriteAll(fd, bytes, size) && fsync(fd) == 0;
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
