#pragma once
// Things dragged onto the canvas from other programs: image files, images and links from web
// browsers, encoded pictures and text. Images named by a web address are downloaded first
// (platform/UrlDownload.h), checked by the image decoders and kept in a private temporary file
// only while they are loaded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Geometry.h"
#include "platform/ImageCodec.h"
#include "platform/UrlDownload.h"

namespace tessaro {

class EditorCore;

inline constexpr int kMsgReplacePicture = 30012;  // change the image that is set?
inline constexpr int kMsgDownloadFailed = 30076;

// What one drop carries (any of it may be missing). Texts are UTF-8, as the desktop gives them.
struct DropData {
    Point point;                      // zoomed page point of the drop
    std::string url;                  // a link (a browser's address of the dragged thing)
    std::vector<std::string> files;   // local files (paths)
    std::vector<std::uint8_t> image;  // an encoded picture (image/png ...)
    std::optional<std::string> text;  // plain text
};

// What the downloads and decoders may take.
struct DropLimits {
    DownloadLimits download;
    DecodeLimits decode;
};

// Splits a text/uri-list: "file:" entries become local paths (percent-decoded), "http:" and
// "https:" entries addresses; comment lines and other schemes are dropped.
void ParseUriList(const std::string& list, std::vector<std::string>& files, std::vector<std::string>& urls);

// The topmost image node of the current page whose box holds zoomed page point `z`; -1 none.
int HitTestImageNode(EditorCore& core, Point z);

// Replaces the picture of image node `index` by the image file (type "jpeg", "png", ...): the
// new picture is loaded first and swapped in only when it loaded, the node keeps its size and
// becomes selected and focused; `link` (CP932) when not empty. One undo step. False after
// message 30029 when the file cannot be loaded (the node keeps its picture).
bool ReplacePicture(EditorCore& core, int index, const std::string& path, const std::string& type,
                    const std::string& link);

// Image files dropped at zoomed page point `z`: on empty canvas each image file becomes an image
// node (the first centred on the point, the others in the visible centre) linked to its file;
// the first file dropped onto an image node replaces that node's picture after question 30012.
// Folders and files without an image ending are skipped. The number of images inserted or
// replaced.
int DropFiles(EditorCore& core, const std::vector<std::string>& paths, Point z);

// The download a drop asks for: a link whose address names an image on the web (http or
// https, ImageTypeOfUrl gives its type), to go in at the drop's point.
struct ImageDownloadRequest {
    std::string url;   // UTF-8, possibly the image address found inside the dropped one
    std::string type;  // "JPEG", "PNG", ...
    Point point;       // zoomed page point of the drop
};
std::optional<ImageDownloadRequest> ImageDownloadOf(const DropData& drop);

// Puts a finished download in place: inserted at the request's point, or, dropped on an image
// node, that node's picture replaced after 30012. A failed download, a page that is not an
// image (a web page, a 404 answer), a body over the cap and an address that is not http or
// https (redirects too): message 30076, nothing inserted. A cancelled download changes nothing
// and says nothing. One undo step. True when a picture was inserted or replaced.
bool InsertDownloadedImage(EditorCore& core, const ImageDownloadRequest& request, const DownloadResult& got,
                           const DecodeLimits& decode = {});

// Downloads the image at `url` on the calling thread and puts it in place as
// InsertDownloadedImage does.
bool InsertImageFromUrl(EditorCore& core, const std::string& url, const std::string& type, Point z,
                        const DropLimits& limits = {});

// What the download box says of a running download: "12 KB / 340 KB", or "12 KB" while the
// server has not told the size.
std::string DownloadProgressText(std::uint64_t received, std::uint64_t expected);

// A whole drop, in the order of preference: a link naming an image is downloaded (here, on the
// calling thread; the window runs ImageDownloadOf's request behind its progress box instead);
// an encoded picture becomes an image node (its link the drop's address); files are inserted;
// text that starts with "http" onto a node becomes its link, other text becomes text boxes
// (never through the desktop clipboard). True when the drop changed the document.
bool HandleDrop(EditorCore& core, const DropData& drop, const DropLimits& limits = {});

}  // namespace tessaro
