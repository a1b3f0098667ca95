#pragma once
// The document class: one document at a time, holding no document data of its own. New, open
// and save act on the DocumentData the application object owns; the class keeps the path, the
// title and the modified flag, as the document of a single-document window does.
#include <functional>
#include <string>

#include "app/DocumentData.h"
#include "app/DocumentFile.h"
#include "app/Geometry.h"
#include "platform/Messages.h"

namespace tessaro {

class CZ90417Doc {
public:
    // Title of a document that has no file yet.
    static constexpr const char* kUntitled = "無題";

    explicit CZ90417Doc(DocumentData& data) : data_(data) {}

    // A new document: the records are released, the header gets its new-document values, the
    // path is cleared and the document is unmodified. The view's part (built-in plus objects,
    // scroll sizes, status bar) runs afterwards through the new-document hook.
    bool OnNewDocument();
    // Opens the document file at `path` (UTF-8). On failure, after the reader's message, the
    // open document, its path and its modified flag are as they were.
    bool OnOpenDocument(const std::string& path);
    // Saves to `path` (UTF-8), first taking the canvas scroll position into the header. On
    // success the path becomes the document's and the document is unmodified; on failure it
    // stays modified.
    bool OnSaveDocument(const std::string& path);

    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    bool IsModified() const { return modified_; }

    // Full path of the document's file; empty for a new document.
    const std::string& GetPathName() const { return path_; }
    // The file name of the path, or kUntitled.
    std::string GetTitle() const;
    void SetPathName(const std::string& path) { path_ = path; }

    // The name of the member the last open read (CP932 bytes as stored).
    const std::string& ExtractedFileName() const { return extracted_; }

    DocumentData& Data() { return data_; }

    // ---- connections to the windows --------------------------------------------------------
    // Owner of the message boxes (the main window).
    void SetMessageOwner(MessageOwner owner) { owner_ = owner; }
    // The canvas scroll position stored with each save.
    void SetScrollPositionSource(std::function<Point()> source) { scroll_source_ = std::move(source); }
    // Runs after the headless part of a new document (the view's initialisation).
    void SetNewDocumentHook(std::function<void(DocumentData&)> hook) { new_hook_ = std::move(hook); }
    // Progress and file-system hooks of open and save.
    DocumentFileOptions& FileOptions() { return options_; }

private:
    DocumentData& data_;
    std::string path_;
    std::string extracted_;
    bool modified_ = false;
    MessageOwner owner_ = nullptr;
    std::function<Point()> scroll_source_;
    std::function<void(DocumentData&)> new_hook_;
    DocumentFileOptions options_;
};

}  // namespace tessaro
