#include "platform/Profile.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <span>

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
    GError* error = nullptr;
    if (g_key_file_load_from_file(kf, path.c_str(), G_KEY_FILE_KEEP_COMMENTS, &error))
        return LoadResult::Loaded;
    const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    g_error_free(error);
    return missing ? LoadResult::Missing : LoadResult::Failed;
}

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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
    return Flush();
}

bool IniProfileBackend::Remove(const std::string& section, const std::string& key) {
    if (!IsValidSection(section) || !IsValidKey(key)) return true;  // cannot be there
    g_key_file_remove_key(impl_->values.get(), section.c_str(), key.c_str(), nullptr);
    impl_->pending.push_back({{section, key}, std::nullopt});
    return Flush();
}

bool IniProfileBackend::Flush() {
    if (impl_->pending.empty()) return true;
    if (path_.empty()) return false;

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
        for (const auto& [name, value] : impl_->pending) {
            const auto& [section, key] = name;
            if (value) g_key_file_set_string(merged.get(), section.c_str(), key.c_str(), value->c_str());
            else g_key_file_remove_key(merged.get(), section.c_str(), key.c_str(), nullptr);
        }
    }

    if (g_mkdir_with_parents(ParentFolder(path_).c_str(), 0700) != 0) return false;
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
