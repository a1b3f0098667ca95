#pragma once
// Saving the current page as an image file: the sixteen choices of the save dialog, the file
// name proposed and completed, the size at the current zoom or at 100 %, and the rendering
// (transparent variants on a plain white background whose white becomes transparent).
#include <string>

#include "platform/ImageCodec.h"

namespace tessaro {

class PageRenderer;

struct ImageSaveFilter {
    const char* text;       // shown in the save dialog
    const char* extension;  // without the dot
    ImageFormat format;
    int bmpBits;
    BmpCompression bmpCompression;
    bool transparent;
};

constexpr int kImageFilterCount = 16;
constexpr int kImageFilterJpeg = 9;  // preselected in the save dialog

// Filter 1..16; nullptr outside.
const ImageSaveFilter* ImageFilterAt(int index);
// "text|*.ext|text|*.ext|..." for a file dialog (index 1 is the first entry).
std::string ImageFilterWildcard();

// The name proposed for a document at `documentPath`: the path with the file name's extension
// cut off (a '.' in a folder name is kept) and line breaks removed; empty without a path.
std::string ProposedImageName(const std::string& documentPath);
// The chosen path with the filter's extension appended when the file name has no extension.
std::string CompleteImagePath(const std::string& path, int filterIndex);

// The image size of a page: the page size times the zoom, truncated, or the page size at 100 %.
struct ImageSize {
    int width = 0, height = 0;
};
ImageSize PageImageSize(int pageWidth, int pageHeight, double zoom, bool atCurrentZoom);

struct PageImageRequest {
    int page = 0;
    int filterIndex = kImageFilterJpeg;
    int jpegQuality = 100;
    double zoom = 1.0;  // the zoom the page is drawn at (1.0 for 100 %)
    std::string path;   // complete (CompleteImagePath)
};

// Renders the page and writes the file through a temporary file and rename. The document's
// page colours and background come back unchanged afterwards.
CodecStatus SavePageImage(PageRenderer& renderer, const PageImageRequest& request);

}  // namespace tessaro
