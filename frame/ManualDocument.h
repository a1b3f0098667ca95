#pragma once
// The user's manual as a PDF document (poppler): its pages, their sizes and pictures, the
// table of contents, the links inside it and text search. Coordinates are PDF points with the
// origin at the page's top left corner.
#include <memory>
#include <string>
#include <vector>

#include "platform/ImageSurface.h"

namespace tessaro::frame {

struct PdfRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct PdfSize {
    double width = 0, height = 0;
};

// One entry of the table of contents; `page` is 0-based, -1 when it leads nowhere in the file.
struct ManualContentsEntry {
    std::string title;
    int page = -1;
    int depth = 0;  // 0 for a chapter, 1 for its sections, ...
};

// A link area on a page: to a page of the manual (`page` >= 0) or to a web address.
struct ManualLink {
    PdfRect area;
    int page = -1;
    std::string uri;
};

class ManualDocument {
public:
    ~ManualDocument();
    ManualDocument(const ManualDocument&) = delete;
    ManualDocument& operator=(const ManualDocument&) = delete;

    // Opens the PDF at `path`. Null with `error` set when it is missing, damaged, locked or
    // holds no page.
    static std::unique_ptr<ManualDocument> Open(const std::string& path, std::string* error = nullptr);

    int PageCount() const { return static_cast<int>(sizes_.size()); }
    // Page sizes in points; {0, 0} outside the document.
    PdfSize PageSize(int page) const;
    const std::vector<PdfSize>& PageSizes() const { return sizes_; }
    std::string Title() const;

    // The page drawn on white at `scale` pixels per point. Invalid outside the document or
    // when the picture would exceed the surface limit.
    ImageSurface Render(int page, double scale) const;

    const std::vector<ManualContentsEntry>& Contents() const { return contents_; }
    std::vector<ManualLink> Links(int page) const;
    // Where `text` occurs on the page (case-insensitive), in reading order.
    std::vector<PdfRect> Find(int page, const std::string& text) const;

private:
    struct Impl;
    explicit ManualDocument(std::unique_ptr<Impl> impl);
    void ReadContents();

    std::unique_ptr<Impl> impl_;
    std::vector<PdfSize> sizes_;
    std::vector<ManualContentsEntry> contents_;
};

}  // namespace tessaro::frame
