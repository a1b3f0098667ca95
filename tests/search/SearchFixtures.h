#pragma once
// Small documents and folders the search tests work on.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/DocumentData.h"
#include "platform/ShiftJis.h"

namespace tessaro::test {

// UTF-8 source text as the document's CP932.
inline std::string Sj(const std::string& utf8) { return sjis::FromUtf8(utf8).value(); }

// A new document of `pages` pages without objects.
inline std::unique_ptr<DocumentData> NewSearchDocument(int pages = 1) {
    auto doc = std::make_unique<DocumentData>();
    doc->ResetToNewDocument();
    doc->DocumentHeader.PageCount = pages;
    doc->DocumentHeader.ObjectCount = 0;
    return doc;
}

// Appends a node with the (CP932) text on the page; returns its index. Ids are index + 1.
inline int AddText(DocumentData& doc, const std::string& textCp932, int page = 0) {
    const int i = doc.DocumentHeader.ObjectCount++;
    ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
    r = ObjectRecord{};
    r.ObjectType = kObjectTypeNode;
    r.NodeKind = 2;
    r.Page = page;
    r.ObjectId = i + 1;
    r.Text = textCp932;
    return i;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tessaro-search-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

}  // namespace tessaro::test
