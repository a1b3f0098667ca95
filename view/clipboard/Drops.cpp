/*
 * Turns what was dropped on the canvas into document changes: a list of addresses is split into
 * files and web links, and a drop then goes down one route, tried in the order image download,
 * encoded picture, files, text. The routes share core.DropPoint, which is set just before an
 * insertion, read by the insertion code and cleared afterwards so that no later paste lands there.
 * A drop onto an image node replaces its picture after a question, except for encoded pictures,
 * which are inserted. Downloads are checked as bytes and pass through a temporary file that is
 * deleted once the load has been tried.
 */
#include "view/clipboard/Drops.h"

#include <sys/stat.h>
#include <unistd.h>

#include <span>
#include <utility>

#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/InPlaceEditing.h"
#include "view/clipboard/DropText.h"
#include "view/clipboard/ForeignPaste.h"
#include "view/insertion/ObjectInsertion.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

// ForeignPaste.cpp defines the same number for itself, so a change here has to be made there too.
constexpr int kMsgImageType = 30029;

// Folds A to Z only and leaves bytes above ASCII alone, whatever the locale. It is used for
// schemes, host names and type names, never for text that is kept.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Percent escapes decoded to bytes, nothing else changed ("" for a broken escape).
std::string UnescapeBytes(const std::string& s) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // The length test comes first, so a "%" among the last two characters is rejected before
        // anything past the end is read.
        if (i + 2 >= s.size() || hex(s[i + 1]) < 0 || hex(s[i + 2]) < 0) return {};
        out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
        i += 2;
    }
    return out;
}

// The hyperlink of a dropped file (CP932).
std::string FileLink(const std::string& path) { return Utf8ToShiftJis("file://" + path); }

// Asks 30012 and, on Yes, replaces the picture of image node `index`.
bool AskAndReplace(EditorCore& core, int index, const std::string& path, const std::string& type,
                   const std::string& link) {
    if (ShowMessage(kMsgReplacePicture, nullptr, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    return ReplacePicture(core, index, path, type, link);
}

// A private temporary file holding `bytes`, named with the type's ending; empty on failure.
std::string WritePrivateTemp(const std::vector<std::uint8_t>& bytes, const std::string& type) {
    const std::string path = MakeTempFileWithSuffix("download", "." + Lower(type));
    if (path.empty()) return {};
    if (WriteFileSafely(path, bytes) != SafeWriteStatus::Ok) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

}  // namespace

void ParseUriList(const std::string& list, std::vector<std::string>& files, std::vector<std::string>& urls) {
    std::size_t from = 0;
    while (from < list.size()) {
        std::size_t end = list.find('\n', from);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(from, end - from);
        from = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string lower = Lower(line.substr(0, 8));
        if (lower.rfind("file:", 0) == 0) {
            std::string rest = line.substr(5);
            // "file:///path" and "file://localhost/path"; another host's file is not ours.
            if (rest.rfind("//", 0) == 0) {
                const std::size_t slash = rest.find('/', 2);
                if (slash == std::string::npos) continue;
                const std::string host = rest.substr(2, slash - 2);
                if (!host.empty() && Lower(host) != "localhost") continue;
                rest = rest.substr(slash);
            }
            std::string path = UnescapeBytes(rest);
            // Rejects a broken escape (empty result), a relative path and a decoded "%00", at
            // which a C call such as stat would cut the path short.
            if (!path.empty() && path[0] == '/' && path.find('\0') == std::string::npos) files.push_back(path);
        } else if (IsWebAddress(line)) {
            urls.push_back(line);
        }
    }
}

// Walks from the highest index down, so where boxes overlap the later object wins. The test uses
// the canvas box corners, hence `z` must be zoomed and not divided by the zoom as
// TakePastePosition does.
int HitTestImageNode(EditorCore& core, Point z) {
    const HitScene scene = MakeHitScene(core);
    for (int i = scene.Count() - 1; i >= 0; --i) {
        const ObjectRecord& r = scene.Record(i);
        if (!scene.OnPage(i) || !r.IsNode() || !r.Picture) continue;
        if (PointInQuad(scene.Work(i).BoxCorners[kTargetCanvas], z)) return i;
    }
    return -1;
}

bool ReplacePicture(EditorCore& core, int index, const std::string& path, const std::string& type,
                    const std::string& link) {
    if (index < 0 || index >= core.Header().ObjectCount) return false;
    // The loader fills in the size, but it is not used afterwards: the node keeps its own width
    // and height.
    int width = 0, height = 0;
    std::int32_t transparent = -1;
    // Loaded before anything changes: a file that cannot be read leaves the node as it was.
    PicturePtr picture = LoadImageAsPicture(path, Lower(type), &width, &height, &transparent);
    if (!picture) {
        ShowMessage(kMsgImageType, nullptr, {}, MB_ICONERROR);
        return false;
    }
    EditTransaction tx(core);
    tx.AddChange(kChangeSelection);
    ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    r.Picture = std::move(picture);
    r.PictureTransparentColor = transparent;
    // The format follows the transparent colour: -1 means there is none and gives 0, any other
    // value gives 1. Both fields have to be set together, or values from the old picture would
    // remain.
    r.PictureFormat = transparent != -1 ? 1 : 0;
    // An empty link leaves the node's previous link in place.
    SetObjectLink(core, index, link);
    // A node that is already selected keeps the rest of the selection; otherwise it becomes the
    // only one selected.
    if (core.Work()[index].Selected == 0) core.DeselectAll();
    core.Work()[index].Selected = 1;
    core.Header().FocusedObject = index;
    tx.Commit();
    core.ShowPropertiesFor(1);
    return true;
}

int DropFiles(EditorCore& core, const std::vector<std::string>& paths, Point z) {
    // TakePastePosition clears this when it is read, which is why only the first inserted image
    // lands on the point and later ones go to the visible centre.
    core.DropPoint = z;
    const int target = HitTestImageNode(core, z);
    int done = 0;
    bool first = true;
    for (const std::string& path : paths) {
        struct stat st {};
        // An overlong path or one that cannot be examined ends the loop, and images inserted
        // before it stay. Folders and files of other types are merely skipped.
        if (path.size() > 4096 || ::stat(path.c_str(), &st) != 0) break;
        if (S_ISDIR(st.st_mode)) continue;
        const std::string type = ImageTypeFromExtension(path);
        if (type.empty()) continue;
        // Counted after the skips, so a folder or a text file ahead of the first image does not
        // use up its place.
        const bool isFirst = first;
        first = false;
        if (target >= 0) {
            // Only the first image replaces the picture of the node it was dropped on.
            if (isFirst && AskAndReplace(core, target, path, type, FileLink(path))) ++done;
            break;
        }
        if (InsertImageFile(core, path, type, FileLink(path))) ++done;
    }
    core.DropPoint = {};
    return done;
}

std::optional<ImageDownloadRequest> ImageDownloadOf(const DropData& drop) {
    if (drop.url.empty()) return std::nullopt;
    // Works on a copy because ImageTypeOfUrl may replace it with an image address found inside.
    // The web check therefore has to come after that call, on the address that will really be
    // fetched.
    std::string address = drop.url;
    const std::string type = ImageTypeOfUrl(address);
    if (type.empty() || !IsWebAddress(address)) return std::nullopt;
    return ImageDownloadRequest{address, type, drop.point};
}

bool InsertDownloadedImage(EditorCore& core, const ImageDownloadRequest& request, const DownloadResult& got,
                           const DecodeLimits& decode) {
    // Tested before the editors are ended, so a cancelled download leaves an open editor alone.
    if (got.status == DownloadStatus::Cancelled) return false;
    if (!EndOpenEditors(core)) return false;
    // A web page in place of the picture (an error page, a login page) is no image either.
    ImageInfo info;
    // The order matters: ProbeImage fills `info` before the size is used. The product is taken in
    // 64 bits because 65536 x 65536 would wrap to 0 in 32 and pass the limit.
    const bool image = got.status == DownloadStatus::Ok && !IsMarkup({reinterpret_cast<const char*>(got.body.data()), got.body.size()}) &&
                       ProbeImage(got.body.data(), got.body.size(), info) == CodecStatus::Ok &&
                       static_cast<std::uint64_t>(info.width) * static_cast<std::uint64_t>(info.height) <= decode.maxPixels;
    if (!image) {
        ShowMessage(kMsgDownloadFailed, nullptr, {}, MB_ICONINFORMATION);
        return false;
    }
    // The decoders read files by their type: name the file by what the bytes are.
    const std::string realType = ImageTypeName(info.format);
    // An address ending in ".jpg" may deliver a PNG; the file then gets ".png". The requested type
    // is used only when the probed format has no name.
    const std::string loadType = realType.empty() ? request.type : realType;
    const std::string path = WritePrivateTemp(got.body, loadType);
    if (path.empty()) {
        ShowMessage(kMsgDownloadFailed, nullptr, {}, MB_ICONINFORMATION);
        return false;
    }
    const std::string link = Utf8ToShiftJis(request.url);
    bool done = false;
    // Looked up now rather than when the drop was made, since the index of a node can change while
    // a download runs.
    const int target = HitTestImageNode(core, request.point);
    if (target >= 0) {
        done = AskAndReplace(core, target, path, loadType, link);
    } else {
        core.DropPoint = request.point;
        done = InsertImageFile(core, path, loadType, link);
        core.DropPoint = {};
    }
    ::unlink(path.c_str());
    return done;
}

bool InsertImageFromUrl(EditorCore& core, const std::string& url, const std::string& type, Point z,
                        const DropLimits& limits) {
    return InsertDownloadedImage(core, {url, type, z}, DownloadUrl(url, limits.download), limits.decode);
}

std::string DownloadProgressText(std::uint64_t received, std::uint64_t expected) {
    // Rounds up, so 1 byte shows as "1 KB" and 1025 bytes as "2 KB"; only 0 shows as "0 KB".
    auto kb = [](std::uint64_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; };
    // A total smaller than what has already arrived cannot be right, so it is left out just like
    // an unknown one.
    if (expected == 0 || received > expected) return kb(received);
    return kb(received) + " / " + kb(expected);
}

bool HandleDrop(EditorCore& core, const DropData& drop, const DropLimits& limits) {
    // A drop changes the document: what is typed in an open editor goes in first.
    if (!EndOpenEditors(core)) return false;
    // Keeps the address as dropped. A download links to the request's address instead, which may
    // be the one found inside it.
    const std::string link = drop.url.empty() ? std::string{} : Utf8ToShiftJis(drop.url);
    if (const auto request = ImageDownloadOf(drop))
        return InsertImageFromUrl(core, request->url, request->type, request->point, limits);
    if (!drop.image.empty()) {
        core.DropPoint = drop.point;
        const bool done = PasteImageBytes(core, drop.image, link, limits.decode);
        core.DropPoint = {};
        return done;
    }
    if (!drop.files.empty()) return DropFiles(core, drop.files, drop.point) > 0;
    std::string text = drop.text ? *drop.text : drop.url;
    if (text.empty()) return false;
    text = Utf8ToShiftJis(text);
    core.DropPoint = drop.point;
    bool done = false;
    // SetLinkAtDropPoint reads DropPoint without using it up, so when it returns false the text
    // boxes can still be placed there.
    if (Lower(text.substr(0, 4)) == "http" && SetLinkAtDropPoint(core, text)) done = true;
    else done = PasteTextAsNodes(core, text, link);
    // Needed even after a paste that made nothing: a cancelled line-break question returns before
    // the point is taken, and the next ordinary paste would land on it.
    core.DropPoint = {};
    return done;
}

}  // namespace tessaro
