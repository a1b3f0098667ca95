#include "frame/RecentFileList.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/Profile.h"

namespace tessaro::frame {
namespace {

std::string Key(int i) { return "File" + std::to_string(i + 1); }

}  // namespace

RecentFileList RecentFileList::Load(const Profile& profile) {
    RecentFileList list;
    for (int i = 0; i < kMaxEntries; ++i) {
        std::string path = profile.GetString(kSection, Key(i), "");
        if (path.empty()) break;
        list.entries_.push_back(std::move(path));
    }
    return list;
}

bool RecentFileList::Save(Profile& profile) const {
    bool ok = true;
    for (int i = 0; i < kMaxEntries; ++i) {
        if (i < Count())
            ok = profile.WriteString(kSection, Key(i), entries_[i]) && ok;
        else if (!profile.GetString(kSection, Key(i), "").empty())
            ok = profile.Remove(kSection, Key(i)) && ok;
    }
    return ok;
}

void RecentFileList::Add(const std::string& path) {
    if (path.empty()) return;
    entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
    entries_.insert(entries_.begin(), path);
    if (Count() > kMaxEntries) entries_.resize(kMaxEntries);
}

bool RecentFileList::Remove(int index) {
    if (index < 0 || index >= Count()) return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

void RecentFileList::RemoveAll(const std::vector<int>& indices) {
    std::vector<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // From the last index up, so the indices still to remove keep naming the same entries.
    for (int index : sorted) Remove(index);
}

bool NoteRecentFile(Profile& profile, const std::string& path) {
    if (path.empty()) return true;
    // A name given relative to the working folder would name another file at the next start.
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
    const std::string entry = ec ? path : full.string();
    // Read, changed and written as one step: another editor noting its file at the same moment
    // keeps its entry.
    bool saved = true;
    const bool stored = profile.Update([&](Profile& p) {
        RecentFileList list = RecentFileList::Load(p);
        list.Add(entry);
        saved = list.Save(p);
    });
    return stored && saved;
}

bool ForgetRecentFiles(Profile& profile, const std::vector<std::string>& paths) {
    bool saved = true;
    const bool stored = profile.Update([&](Profile& p) {
        RecentFileList list = RecentFileList::Load(p);
        std::vector<int> gone;
        for (int i = 0; i < list.Count(); ++i)
            if (std::find(paths.begin(), paths.end(), list.Entries()[static_cast<std::size_t>(i)]) != paths.end())
                gone.push_back(i);
        list.RemoveAll(gone);
        saved = list.Save(p);
    });
    return stored && saved;
}

}  // namespace tessaro::frame
