#pragma once
// The one notification of a change to the open document. Every edit ends with it (through
// the edit transaction, view/EditTransaction.h), and so do new, open, undo and redo; panes that
// show something of the document (property pane, page list, search results) subscribe and
// refresh what they show. Nothing else tells them.
#include <vector>

namespace tessaro {

// What changed (bits of DocumentChange::what).
enum DocumentChangeFlags : unsigned {
    kChangeObjects = 1u << 0,    // records of objects or tables: content, geometry, texts, order
    kChangeSelection = 1u << 1,  // the selection or the focus
    kChangePages = 1u << 2,      // page count, size or colours: every page may look different
    kChangeView = 1u << 3,       // zoom, scroll position or current page
    kChangeDocument = 1u << 4,   // another document: new, opened, or replaced by undo or redo
    kChangeEverything = 0x1Fu,
};

struct DocumentChange {
    unsigned what = 0;
    // The page whose content changed; -1 for all pages (or none).
    int page = -1;
    // Who made the change (a listener may skip its own changes); null for the canvas.
    const void* origin = nullptr;
};

class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    virtual void OnDocumentChanged(const DocumentChange& change) = 0;
};

class DocumentChanges {
public:
    // A listener is told of every later change until it unsubscribes (which it must before it
    // goes). Subscribing twice has no effect.
    void Subscribe(DocumentListener* listener);
    void Unsubscribe(DocumentListener* listener);
    // Tells every listener, in the order they subscribed. A listener may unsubscribe itself or
    // another one while it is told; one that subscribes then hears the next change.
    void Notify(const DocumentChange& change);
    bool Empty() const;

private:
    std::vector<DocumentListener*> listeners_;
    int depth_ = 0;
};

}  // namespace tessaro
