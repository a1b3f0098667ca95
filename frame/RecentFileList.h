#pragma once
// The list of recently used documents (newest first, at most 16 full paths) and its place in
// the profile: section "Recent File List", values "File1" .. "File16". Opening and saving add
// to it; the recent files dialog removes from it; the ribbon's application page lists it.
#include <string>
#include <vector>

namespace tessaro {
class Profile;
}

namespace tessaro::frame {

class RecentFileList {
public:
    static constexpr int kMaxEntries = 16;
    static constexpr const char* kSection = "Recent File List";

    // Reads the list: entries from "File1" on, up to the first empty one.
    static RecentFileList Load(const Profile& profile);
    // Writes every entry and removes the values past the last one, so a removed entry does not
    // come back. False when the profile refused a write.
    bool Save(Profile& profile) const;

    const std::vector<std::string>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }

    // Puts `path` first; an entry equal to it moves up instead of appearing twice; the oldest
    // falls off past 16. An empty path is ignored.
    void Add(const std::string& path);
    // Removes entry `index`; the later ones move up by one. False when there is no such entry.
    bool Remove(int index);
    // Removes the entries whose indices are in `indices` (any order, duplicates allowed).
    void RemoveAll(const std::vector<int>& indices);
    void Clear() { entries_.clear(); }

private:
    std::vector<std::string> entries_;
};

// Loads the list, applies `Add` with `path` made absolute and saves it: what opening or saving
// a document does. The three steps are one Profile::Update, so two editors noting their files
// at the same moment keep both entries.
bool NoteRecentFile(Profile& profile, const std::string& path);

// Removes these paths from the list as it is stored now (one Profile::Update): what the recent
// files dialog does, without dropping entries another editor added while it was open.
bool ForgetRecentFiles(Profile& profile, const std::vector<std::string>& paths);

}  // namespace tessaro::frame
