#include "app/DocumentChanges.h"

#include <algorithm>

namespace tessaro {

void DocumentChanges::Subscribe(DocumentListener* listener) {
    if (listener == nullptr) return;
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void DocumentChanges::Unsubscribe(DocumentListener* listener) {
    // Emptied, not erased: a notification in progress keeps its positions.
    std::replace(listeners_.begin(), listeners_.end(), listener, static_cast<DocumentListener*>(nullptr));
}

void DocumentChanges::Notify(const DocumentChange& change) {
    // A listener may cause another change while it is told; the list is compacted only when
    // the outermost notification is over, so no loop loses its place.
    ++depth_;
    const std::size_t n = listeners_.size();  // those who subscribe meanwhile hear the next one
    for (std::size_t i = 0; i < n; ++i) {
        if (DocumentListener* l = listeners_[i]) l->OnDocumentChanged(change);
    }
    if (--depth_ == 0)
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
}

bool DocumentChanges::Empty() const {
    return std::none_of(listeners_.begin(), listeners_.end(), [](DocumentListener* l) { return l != nullptr; });
}

}  // namespace tessaro
