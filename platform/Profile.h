#pragma once
// The program's settings: named sections holding named values, stored in an INI file
// ($XDG_CONFIG_HOME/MorviSoft/Tessaro.ini) or, for tests, in memory.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaro {

class ProfileBackend {
public:
    virtual ~ProfileBackend() = default;
    virtual std::optional<std::string> Read(const std::string& section, const std::string& key) const = 0;
    virtual bool Write(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual bool Remove(const std::string& section, const std::string& key) = 0;
    // Persists pending changes (no-op for memory). False when the store could not be written.
    virtual bool Flush() = 0;
    // Runs `change` (reads and writes of this backend) as one step that no other program
    // writing the same store can come between: what `change` reads is what is stored now, and
    // its writes are stored together at the end. False when they could not be stored.
    virtual bool Update(const std::function<void()>& change) {
        change();
        return Flush();
    }
};

// Values kept in memory only.
class MemoryProfileBackend : public ProfileBackend {
public:
    std::optional<std::string> Read(const std::string& section, const std::string& key) const override;
    bool Write(const std::string& section, const std::string& key, const std::string& value) override;
    bool Remove(const std::string& section, const std::string& key) override;
    bool Flush() override { return true; }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

// An INI file read through GLib's key-file parser. Every change is written through at once:
// the file is re-read, the change applied and the result written to a temporary file beside it
// and renamed over it, so other instances' changes survive and a crash leaves either the old or
// the new file. Re-reading, merging and writing happen under an advisory lock (flock on
// "<path>.lock" beside it), so two instances writing at once both keep their changes. A file
// that cannot be read or parsed (not a regular file, larger than kMaxSettingsFileBytes, not an
// INI file) is left alone (the profile starts empty) until the first change, which first moves
// it to "<path>.damaged". Links are followed: a settings file kept behind a link stays one.
class IniProfileBackend : public ProfileBackend {
public:
    static constexpr std::size_t kMaxSettingsFileBytes = std::size_t{16} << 20;

    explicit IniProfileBackend(std::string path);
    ~IniProfileBackend() override;
    IniProfileBackend(const IniProfileBackend&) = delete;
    IniProfileBackend& operator=(const IniProfileBackend&) = delete;

    std::optional<std::string> Read(const std::string& section, const std::string& key) const override;
    bool Write(const std::string& section, const std::string& key, const std::string& value) override;
    bool Remove(const std::string& section, const std::string& key) override;
    // Writes changes that could not be written before; true when nothing is pending.
    bool Flush() override;
    // Under the lock: re-reads the file, runs `change` on what it holds, and writes the result.
    bool Update(const std::function<void()>& change) override;

    const std::string& Path() const { return path_; }
    // True when the file existed but could not be read or parsed at load.
    bool LoadFailed() const { return load_failed_; }

private:
    struct Impl;
    bool FlushLocked();
    std::string path_;
    std::unique_ptr<Impl> impl_;
    bool load_failed_ = false;
};

// Typed access. Values are stored as text; a value that is missing, malformed or out of the
// type's range reads as the default given by the caller. Section and key names must be
// non-empty UTF-8 without control characters, brackets or (keys) '=' and surrounding
// spaces; values must be UTF-8 without NUL bytes. Writes of anything else return false.
class Profile {
public:
    explicit Profile(std::unique_ptr<ProfileBackend> backend);

    int GetInt(const std::string& section, const std::string& key, int def) const;
    bool WriteInt(const std::string& section, const std::string& key, int value);
    // Strings are UTF-8 in the store.
    std::string GetString(const std::string& section, const std::string& key, const std::string& def = {}) const;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Binary values (saved structures) are stored as hex text.
    std::optional<std::vector<std::uint8_t>> GetBinary(const std::string& section, const std::string& key) const;
    bool WriteBinary(const std::string& section, const std::string& key, const std::vector<std::uint8_t>& value);
    bool Remove(const std::string& section, const std::string& key);
    bool Flush();
    // Reads and writes through `change` as one step, safe against other instances writing the
    // same settings (see ProfileBackend::Update): for read-modify-write of a group of values,
    // such as the recent-file list.
    bool Update(const std::function<void(Profile&)>& change);

    ProfileBackend& Backend() { return *backend_; }

    // A profile kept in memory only (tests, and a fallback when the INI file cannot be used).
    static std::unique_ptr<Profile> InMemory();
    // The user's INI file; the folder is created on the first flush.
    static std::unique_ptr<Profile> ForUser();
    // The INI file at `path`.
    static std::unique_ptr<Profile> FromIniFile(const std::string& path);
    // $XDG_CONFIG_HOME/MorviSoft/Tessaro.ini (or ~/.config/... when unset).
    static std::string DefaultIniPath();

private:
    std::unique_ptr<ProfileBackend> backend_;
};

// The program-wide profile. Never null: starts as an in-memory profile until the application
// installs the user's one.
Profile& AppProfile();
void SetAppProfile(std::unique_ptr<Profile> profile);

}  // namespace tessaro
