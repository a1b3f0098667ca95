#include "output/PageImageSave.h"

#include <array>
#include <cmath>

#include "view/DrawPage.h"
#include "view/PageImage.h"

namespace tessaro {

namespace {
const std::array<ImageSaveFilter, kImageFilterCount> kFilters = {{
    {"モノクロ BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 1, BmpCompression::None, false},
    {"16色 BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 4, BmpCompression::None, false},
    {"16色(圧縮) BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 4, BmpCompression::Rle, false},
    {"256色 BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 8, BmpCompression::None, false},
    {"256色(圧縮) BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 8, BmpCompression::Rle, false},
    {"16ﾋﾞｯﾄ色 BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 16, BmpCompression::BitFields, false},
    {"24ﾋﾞｯﾄ色 BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 24, BmpCompression::None, false},
    {"32ﾋﾞｯﾄ色 BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 32, BmpCompression::BitFields, false},
    {"JPEGファイル(*.jpeg)", "jpeg", ImageFormat::Jpeg, 24, BmpCompression::None, false},
    {"GIFファイル(*.gif)", "gif", ImageFormat::Gif, 24, BmpCompression::None, false},
    {"PNGファイル(*.png)", "png", ImageFormat::Png, 24, BmpCompression::None, false},
    {"TIFFファイル(*.tiff)", "tiff", ImageFormat::Tiff, 24, BmpCompression::None, false},
    {"透過BITMAPファイル(*.bmp)", "bmp", ImageFormat::Bmp, 32, BmpCompression::BitFields, true},
    {"透過GIFファイル(*.gif)", "gif", ImageFormat::Gif, 24, BmpCompression::None, true},
    {"透過PNGファイル(*.png)", "png", ImageFormat::Png, 24, BmpCompression::None, true},
    {"透過TIFFファイル(*.tiff)", "tiff", ImageFormat::Tiff, 24, BmpCompression::None, true},
}};

// Start of the file name inside a path.
std::size_t FileNameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}
}  // namespace

const ImageSaveFilter* ImageFilterAt(int index) {
    if (index < 1 || index > kImageFilterCount) return nullptr;
    return &kFilters[static_cast<std::size_t>(index - 1)];
}

std::string ImageFilterWildcard() {
    std::string out;
    for (const ImageSaveFilter& f : kFilters) {
        if (!out.empty()) out += '|';
        out += f.text;
        out += "|*.";
        out += f.extension;
    }
    return out;
}

std::string ProposedImageName(const std::string& documentPath) {
    std::string name;
    for (char c : documentPath)
        if (c != '\r' && c != '\n') name += c;
    const std::size_t start = FileNameStart(name);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > start) name.erase(dot);
    return name;
}

std::string CompleteImagePath(const std::string& path, int filterIndex) {
    const ImageSaveFilter* filter = ImageFilterAt(filterIndex);
    if (filter == nullptr || path.empty()) return path;
    const std::size_t start = FileNameStart(path);
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && dot > start && dot + 1 < path.size()) return path;
    std::string out = path;
    if (out.back() != '.') out += '.';
    return out + filter->extension;
}

ImageSize PageImageSize(int pageWidth, int pageHeight, double zoom, bool atCurrentZoom) {
    if (!atCurrentZoom) return {pageWidth, pageHeight};
    return {static_cast<int>(pageWidth * zoom), static_cast<int>(pageHeight * zoom)};
}

CodecStatus SavePageImage(PageRenderer& renderer, const PageImageRequest& request) {
    const ImageSaveFilter* filter = ImageFilterAt(request.filterIndex);
    if (filter == nullptr || request.path.empty() || !(request.zoom > 0) || !std::isfinite(request.zoom))
        return CodecStatus::BadArgument;
    DocumentHeader& h = renderer.Document().DocumentHeader;
    if (request.page < 0 || request.page >= h.PageCount) return CodecStatus::BadArgument;
    const ImageSize size = PageImageSize(h.PageWidth, h.PageHeight, request.zoom, true);

    PageImageOptions options;
    options.encode.jpegQuality = request.jpegQuality;
    options.encode.bmpBits = filter->bmpBits;
    options.encode.bmpCompression = filter->bmpCompression;
    std::int32_t frame = h.PageFrameColor;
    // A transparent variant is drawn on plain white, whatever colour or gradation the page has,
    // so that the background is the colour made transparent.
    const std::int32_t savedColor = h.PageColor, savedBackground = h.PageBackgroundType;
    if (filter->transparent) {
        options.transparentColor = 0xFFFFFF;
        options.encode.alphaChannel = true;
        h.PageColor = 0xFFFFFF;
        h.PageBackgroundType = -1;
        frame = 0xFFFFFF;
    }
    if (renderer.Text() != nullptr) renderer.Text()->ResetLayouts();
    const CodecStatus status = WritePageImageFile(renderer, OutputRenderParams(request.page, request.zoom, frame),
                                                  size.width, size.height, filter->format, options, request.path);
    h.PageColor = savedColor;
    h.PageBackgroundType = savedBackground;
    if (renderer.Text() != nullptr) renderer.Text()->ResetLayouts();
    return status;
}

}  // namespace tessaro
