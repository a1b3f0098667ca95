#include "app/CZ90417Doc.h"

namespace tessaro {

bool CZ90417Doc::OnNewDocument() {
    data_.ResetToNewDocument();
    if (new_hook_) new_hook_(data_);
    path_.clear();
    modified_ = false;
    return true;
}

bool CZ90417Doc::OnOpenDocument(const std::string& path) {
    // The reader swaps the new document in only when the whole file was read, so a failure
    // leaves everything here as it was.
    OpenDocumentResult result = OpenDocumentFile(path, data_, owner_, options_);
    if (!result.ok) return false;
    extracted_ = std::move(result.ExtractedFileName);
    path_ = path;
    modified_ = false;
    return true;
}

bool CZ90417Doc::OnSaveDocument(const std::string& path) {
    if (scroll_source_) data_.DocumentHeader.SavedScrollPos = scroll_source_();
    if (!SaveDocumentFile(path, data_, owner_, options_)) return false;
    path_ = path;
    modified_ = false;
    return true;
}

std::string CZ90417Doc::GetTitle() const {
    if (path_.empty()) return kUntitled;
    const std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

}  // namespace tessaro
