#include "output/PageImageSave.h"

#include <array>
#include <cctype>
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

// The file name's extension without the dot; empty when it has none (a '.' in a folder's
// name is no extension).
std::string_view ExtensionOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < FileNameStart(path) || dot == FileNameStart(path)) return {};
    return std::string_view(path).substr(dot + 1);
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

ImageFormat ImageFormatOfExtension(std::string_view extension) {
    std::string ext(extension);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "jpg" || ext == "jpe") return ImageFormat::Jpeg;
    if (ext == "tif") return ImageFormat::Tiff;
    return ImageFormatFromType(ext);
}

std::string CompleteImagePath(const std::string& path, int filterIndex) {
    const ImageSaveFilter* filter = ImageFilterAt(filterIndex);
    if (filter == nullptr || path.empty()) return path;
    if (ImageFormatOfExtension(ExtensionOf(path)) != ImageFormat::Unknown) return path;
    std::string out = path;
    if (out.back() != '.') out += '.';
    return out + filter->extension;
}

std::optional<ImageSaveFormat> ImageSaveFormatOf(const std::string& path, int filterIndex) {
    const ImageSaveFilter* filter = ImageFilterAt(filterIndex);
    if (filter == nullptr) return std::nullopt;
    ImageSaveFormat out;
    out.format = ImageFormatOfExtension(ExtensionOf(path));
    if (out.format == ImageFormat::Unknown) return std::nullopt;
    out.transparent = filter->transparent;
    if (out.format == ImageFormat::Bmp) {
        if (filter->format == ImageFormat::Bmp) {
            out.bmpBits = filter->bmpBits;
            out.bmpCompression = filter->bmpCompression;
        } else if (out.transparent) {
            out.bmpBits = 32;
            out.bmpCompression = BmpCompression::BitFields;
        }
    }
    return out;
}

ImageSize PageImageSize(int pageWidth, int pageHeight, double zoom, bool atCurrentZoom) {
    if (!atCurrentZoom) return {pageWidth, pageHeight};
    return {static_cast<int>(pageWidth * zoom), static_cast<int>(pageHeight * zoom)};
}

CodecStatus SavePageImage(PageRenderer& renderer, const PageImageRequest& request) {
    const std::optional<ImageSaveFormat> format = ImageSaveFormatOf(request.path, request.filterIndex);
    if (!format || !(request.zoom > 0) || !std::isfinite(request.zoom)) return CodecStatus::BadArgument;
    DocumentHeader& h = renderer.Document().DocumentHeader;
    if (request.page < 0 || request.page >= h.PageCount) return CodecStatus::BadArgument;
    const ImageSize size = PageImageSize(h.PageWidth, h.PageHeight, request.zoom, true);

    PageImageOptions options;
    options.encode.jpegQuality = request.jpegQuality;
    options.encode.bmpBits = format->bmpBits;
    options.encode.bmpCompression = format->bmpCompression;
    std::int32_t frame = h.PageFrameColor;
    // A transparent variant is drawn on plain white, whatever colour or gradation the page has,
    // so that the background is the colour made transparent.
    const std::int32_t savedColor = h.PageColor, savedBackground = h.PageBackgroundType;
    if (format->transparent) {
        options.transparentColor = 0xFFFFFF;
        options.encode.alphaChannel = true;
        h.PageColor = 0xFFFFFF;
        h.PageBackgroundType = -1;
        frame = 0xFFFFFF;
    }
    if (renderer.Text() != nullptr) renderer.Text()->ResetLayouts();
    const CodecStatus status = WritePageImageFile(renderer, OutputRenderParams(request.page, request.zoom, frame),
                                                  size.width, size.height, format->format, options, request.path);
    h.PageColor = savedColor;
    h.PageBackgroundType = savedBackground;
    if (renderer.Text() != nullptr) renderer.Text()->ResetLayouts();
    return status;
}

}  // namespace tessaro
