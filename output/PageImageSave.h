#pragma once
// Saving the current page as an image file: the sixteen choices of the save dialog, the file
// name proposed and completed, the size at the current zoom or at 100 %, and the rendering
// (transparent variants on a plain white background whose white becomes transparent).
#include <optional>
#include <string>
#include <string_view>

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
// The format an extension names: bmp, jpeg (jpg, jpe), gif, png, tiff (tif), in any case;
// Unknown for any other.
ImageFormat ImageFormatOfExtension(std::string_view extension);
// The chosen path with the filter's extension appended when the file name has no extension
// that names an image format ("page" and "page.v2" become "page.png" and "page.v2.png").
std::string CompleteImagePath(const std::string& path, int filterIndex);

// How a file chosen with a filter is written: in the format its extension names, whatever
// filter was picked ("page.png" is a PNG); a BMP in the depth of a BMP filter, 24 bits from
// another (32 with transparency); transparent for the filters 13..16. Nothing for a filter
// out of range or a path whose extension names no format (complete it first).
struct ImageSaveFormat {
    ImageFormat format = ImageFormat::Unknown;
    int bmpBits = 24;
    BmpCompression bmpCompression = BmpCompression::None;
    bool transparent = false;
};
std::optional<ImageSaveFormat> ImageSaveFormatOf(const std::string& path, int filterIndex);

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

// Renders the page and writes the file (in the format ImageSaveFormatOf gives) through a
// temporary file and rename. The document's page colours and background come back unchanged
// afterwards.
CodecStatus SavePageImage(PageRenderer& renderer, const PageImageRequest& request);

}  // namespace tessaro
