#include "platform/Profile.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <span>
#include <thread>

#include "platform/InputFile.h"
#include "platform/SafeFile.h"

namespace tessaro {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool IsValidUtf8(const std::string& s) {
    return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr);
}

bool IsValidSection(const std::string& section) {
    if (section.empty() || !IsValidUtf8(section)) return false;
    for (unsigned char c : section)
        if (IsControl(c) || c == '[' || c == ']') return false;
    return true;
}

bool IsValidKey(const std::string& key) {
    if (key.empty() || !IsValidUtf8(key)) return false;
    // A leading '#' would turn the line into a comment; surrounding spaces are trimmed when
    // the file is read back.
    if (key.front() == '#' || key.front() == ' ' || key.back() == ' ') return false;
    for (unsigned char c : key)
        if (IsControl(c) || c == '=' || c == '[' || c == ']') return false;
    return true;
}

bool IsValidValue(const std::string& value) {
    return value.find('\0') == std::string::npos && IsValidUtf8(value);
}

bool IsStorable(const std::string& section, const std::string& key, const std::string& value) {
    return IsValidSection(section) && IsValidKey(key) && IsValidValue(value);
}

// Strict decimal integer: optional sign, digits only, within int.
std::optional<int> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '-' || text[0] == '+') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct GKeyFileDeleter {
    void operator()(GKeyFile* f) const { g_key_file_free(f); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, GKeyFileDeleter>;

KeyFilePtr NewKeyFile() { return KeyFilePtr(g_key_file_new()); }

enum class LoadResult { Loaded, Missing, Failed };

LoadResult LoadKeyFile(GKeyFile* kf, const std::string& path) {
    std::string text;
    switch (ReadInputFile(path, text, IniProfileBackend::kMaxSettingsFileBytes, LinkPolicy::Follow)) {
        case InputFileStatus::Ok: break;
        case InputFileStatus::Missing: return LoadResult::Missing;
        default: return LoadResult::Failed;
    }
    return g_key_file_load_from_data(kf, text.data(), text.size(), G_KEY_FILE_KEEP_COMMENTS, nullptr)
               ? LoadResult::Loaded
               : LoadResult::Failed;
}

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// How long a write waits for another instance to finish its own. One that stopped while it held
// the lock must not freeze the windows of the others: after this the write goes on unlocked.
constexpr auto kLockWait = std::chrono::seconds(5);

// The advisory lock around every re-read, merge and write of the settings file. It is taken on
// a file of its own beside it, since the settings file is replaced by a rename at each write
// (a lock on it would stay with the old file).
class SettingsLock {
public:
    explicit SettingsLock(const std::string& path) {
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd_ < 0) return;
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~SettingsLock() {
        if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace

// --- MemoryProfileBackend ---------------------------------------------------------------

std::optional<std::string> MemoryProfileBackend::Read(const std::string& section,
                                                      const std::string& key) const {
    const auto it = values_.find({section, key});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryProfileBackend::Write(const std::string& section, const std::string& key,
                                 const std::string& value) {
    if (!IsStorable(section, key, value)) return false;
    values_[{section, key}] = value;
    return true;
}

bool MemoryProfileBackend::Remove(const std::string& section, const std::string& key) {
    values_.erase({section, key});
    return true;
}

// --- IniProfileBackend ------------------------------------------------------------------

struct IniProfileBackend::Impl {
    KeyFilePtr values = NewKeyFile();
    // Changes not yet on disk, in order: a value, or nullopt for a removal.
    std::vector<std::pair<std::pair<std::string, std::string>, std::optional<std::string>>> pending;
    // Inside Update: writes wait for its end, and the lock is already held.
    bool updating = false;

    void ApplyPending(GKeyFile* kf) const {
        for (const auto& [name, value] : pending) {
            const auto& [section, key] = name;
            if (value) g_key_file_set_string(kf, section.c_str(), key.c_str(), value->c_str());
            else g_key_file_remove_key(kf, section.c_str(), key.c_str(), nullptr);
        }
    }
};

IniProfileBackend::IniProfileBackend(std::string path)
    : path_(std::move(path)), impl_(std::make_unique<Impl>()) {
    if (LoadKeyFile(impl_->values.get(), path_) == LoadResult::Failed) {
        // Unreadable or not an INI file: start from defaults and keep the file as it is.
        impl_->values = NewKeyFile();
        load_failed_ = true;
    }
}

IniProfileBackend::~IniProfileBackend() = default;

std::optional<std::string> IniProfileBackend::Read(const std::string& section,
                                                   const std::string& key) const {
    if (!IsValidSection(section) || !IsValidKey(key)) return std::nullopt;
    GError* error = nullptr;
    gchar* value = g_key_file_get_string(impl_->values.get(), section.c_str(), key.c_str(), &error);
    if (value == nullptr) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::string result(value);
    g_free(value);
    return result;
}

bool IniProfileBackend::Write(const std::string& section, const std::string& key,
                              const std::string& value) {
    if (!IsStorable(section, key, value)) return false;
    g_key_file_set_string(impl_->values.get(), section.c_str(), key.c_str(), value.c_str());
    impl_->pending.push_back({{section, key}, value});
    return impl_->updating || Flush();
}

bool IniProfileBackend::Remove(const std::string& section, const std::string& key) {
    if (!IsValidSection(section) || !IsValidKey(key)) return true;  // cannot be there
    g_key_file_remove_key(impl_->values.get(), section.c_str(), key.c_str(), nullptr);
    impl_->pending.push_back({{section, key}, std::nullopt});
    return impl_->updating || Flush();
}

bool IniProfileBackend::Flush() {
    if (impl_->pending.empty()) return true;
    if (path_.empty()) return false;
    // The folder first: the lock file lives in it.
    if (g_mkdir_with_parents(ParentFolder(path_).c_str(), 0700) != 0) return false;
    const SettingsLock lock(path_);
    return FlushLocked();
}

bool IniProfileBackend::Update(const std::function<void()>& change) {
    if (impl_->updating || path_.empty()) {
        change();
        return impl_->updating || Flush();
    }
    const bool folder = g_mkdir_with_parents(ParentFolder(path_).c_str(), 0700) == 0;
    const SettingsLock lock(path_);
    // What is stored now, with this instance's changes not yet written on top.
    KeyFilePtr stored = NewKeyFile();
    if (LoadKeyFile(stored.get(), path_) == LoadResult::Loaded) {
        impl_->ApplyPending(stored.get());
        impl_->values = std::move(stored);
    }
    impl_->updating = true;
    change();
    impl_->updating = false;
    return folder && FlushLocked();
}

bool IniProfileBackend::FlushLocked() {
    if (impl_->pending.empty()) return true;

    // Start from what is on disk now, so values another instance wrote meanwhile are kept.
    KeyFilePtr merged = NewKeyFile();
    const LoadResult loaded = LoadKeyFile(merged.get(), path_);
    if (loaded != LoadResult::Loaded) {
        if (loaded == LoadResult::Failed) {
            // Keep the damaged file for the user rather than overwrite it.
            const std::string aside = path_ + ".damaged";
            if (g_rename(path_.c_str(), aside.c_str()) != 0) return false;
        }
        gsize length = 0;
        gchar* data = g_key_file_to_data(impl_->values.get(), &length, nullptr);
        merged = NewKeyFile();
        const bool ok = g_key_file_load_from_data(merged.get(), data, length, G_KEY_FILE_KEEP_COMMENTS, nullptr);
        g_free(data);
        if (!ok) return false;
    } else {
        impl_->ApplyPending(merged.get());
    }

    gsize length = 0;
    gchar* data = g_key_file_to_data(merged.get(), &length, nullptr);
    // Written to a temporary file in the same folder and renamed over the old one; a settings
    // file kept behind a symbolic link stays a link.
    SafeWriteOptions options;
    options.newFileMode = 0600;
    const bool ok = WriteFileSafely(path_, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data), length),
                                    options) == SafeWriteStatus::Ok;
    g_free(data);
    if (!ok) return false;
    impl_->values = std::move(merged);
    impl_->pending.clear();
    return true;
}

// --- Profile ----------------------------------------------------------------------------

Profile::Profile(std::unique_ptr<ProfileBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<MemoryProfileBackend>();
}

int Profile::GetInt(const std::string& section, const std::string& key, int def) const {
    const auto text = backend_->Read(section, key);
    if (!text) return def;
    return ParseInt(*text).value_or(def);
}

bool Profile::WriteInt(const std::string& section, const std::string& key, int value) {
    return backend_->Write(section, key, std::to_string(value));
}

std::string Profile::GetString(const std::string& section, const std::string& key,
                               const std::string& def) const {
    auto text = backend_->Read(section, key);
    if (!text || !IsValidValue(*text)) return def;
    return std::move(*text);
}

bool Profile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
    return backend_->Write(section, key, value);
}

std::optional<std::vector<std::uint8_t>> Profile::GetBinary(const std::string& section,
                                                            const std::string& key) const {
    const auto text = backend_->Read(section, key);
    if (!text || text->size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text->size() / 2);
    for (std::size_t i = 0; i < text->size(); i += 2) {
        const int hi = HexDigit((*text)[i]);
        const int lo = HexDigit((*text)[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return bytes;
}

bool Profile::WriteBinary(const std::string& section, const std::string& key,
                          const std::vector<std::uint8_t>& value) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(value.size() * 2);
    for (std::uint8_t b : value) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    return backend_->Write(section, key, text);
}

bool Profile::Remove(const std::string& section, const std::string& key) {
    return backend_->Remove(section, key);
}

bool Profile::Flush() { return backend_->Flush(); }

bool Profile::Update(const std::function<void(Profile&)>& change) {
    return backend_->Update([&] { change(*this); });
}

std::unique_ptr<Profile> Profile::InMemory() {
    return std::make_unique<Profile>(std::make_unique<MemoryProfileBackend>());
}

std::unique_ptr<Profile> Profile::ForUser() {
    const std::string path = DefaultIniPath();
    if (path.empty()) return InMemory();
    return FromIniFile(path);
}

std::unique_ptr<Profile> Profile::FromIniFile(const std::string& path) {
    return std::make_unique<Profile>(std::make_unique<IniProfileBackend>(path));
}

std::string Profile::DefaultIniPath() {
    // Read the environment each time (GLib caches it at first use, which tests cannot undo).
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;  // relative values are invalid and ignored
    } else {
        const char* home = std::getenv("HOME");
        std::string home_dir = (home != nullptr && home[0] == '/') ? home : "";
        if (home_dir.empty()) {
            if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
                home_dir = pw->pw_dir;
        }
        if (home_dir.empty()) return {};
        base = home_dir + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/MorviSoft/Tessaro.ini";
}

// --- the program-wide profile -----------------------------------------------------------

namespace {
std::unique_ptr<Profile>& AppProfileSlot() {
    static std::unique_ptr<Profile> profile = Profile::InMemory();
    return profile;
}
}  // namespace

Profile& AppProfile() { return *AppProfileSlot(); }

void SetAppProfile(std::unique_ptr<Profile> profile) {
    AppProfileSlot() = profile ? std::move(profile) : Profile::InMemory();
}

}  // namespace tessaro
