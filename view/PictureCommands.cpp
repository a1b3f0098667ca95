/*
 * Implements the picture commands and registers them in the command table. Commands on a single
 * picture find their node through FocusedPictureNode, while clearing transparent colours walks the
 * page's selection. Dialogs and questions come before any change, so a refusal leaves the document
 * or the target file as it was. Saving flattens the picture on white with RenderPicture and hands
 * the raster to the writer. Paths come from the ChooseSavePath and ChooseOpenPath callbacks of the
 * core, and without one the command does nothing.
 */
#include "view/PictureCommands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "app/Utility.h"
#include "diagram/Transparency.h"
#include "platform/ImageCodec.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/clipboard/DropText.h"
#include "view/clipboard/Drops.h"
#include "view/interaction/PageStates.h"

namespace tessaro {

namespace {

ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }

// The focused node when it has a picture, else -1.
int FocusedPictureNode(EditorCore& core) {
    // Callers use the result as an array index unchecked, so it is either -1 or a node in use
    // whose picture has encoded bytes.
    const int f = core.Header().FocusedObject;
    if (f < 0 || f >= core.Document().ObjectsInUse()) return -1;
    const ObjectRecord& r = Rec(core, f);
    return r.IsNode() && r.Picture && !r.Picture->Encoded().empty() ? f : -1;
}

// The picture upright at its pixel size, on white where it is not opaque.
Raster RenderPicture(const Picture& picture) {
    Raster out;
    const auto pixels = picture.Pixels();
    // An empty raster tells the caller that there are no pixels to draw.
    if (!pixels || pixels->width <= 0 || pixels->height <= 0) return out;
    out.width = pixels->width;
    out.height = pixels->height;
    out.argb.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // Rows are found by stride, which may be larger than 4 * width.
        const std::uint8_t* row = pixels->pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels->stride);
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* p = row + 4 * x;  // premultiplied B, G, R, A
            // With premultiplied colour, blending on white only adds the missing alpha to each
            // channel. Half-transparent red (B 0, G 0, R 128, A 128) has a lift of 127 and becomes
            // R 255, G 127, B 127. The min keeps a channel that exceeds its alpha from spilling
            // into its neighbour.
            const unsigned lift = 255u - p[3];
            const unsigned b = std::min(255u, p[0] + lift), g = std::min(255u, p[1] + lift), r = std::min(255u, p[2] + lift);
            out.At(x, y) = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return out;
}

}  // namespace

bool ClearTransparentColours(EditorCore& core) {
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    bool changed = false;
    for (int i = 0; i < core.Document().ObjectsInUse(); ++i) {
        ObjectRecord& r = Rec(core, i);
        // The work array runs parallel to the object array, so one index serves both.
        if (!r.IsNode() || r.Page != core.Header().CurrentPage || core.Work()[static_cast<std::size_t>(i)].Selected == 0)
            continue;
        // A node without a transparent colour does not count as changed; if the selection holds no
        // others, the edit is cancelled.
        if (r.PictureTransparentColor == -1) continue;
        r.PictureTransparentColor = -1;
        changed = true;
    }
    if (!changed) {
        tx.Cancel();
        return false;
    }
    tx.Commit();
    return true;
}

SaveDialogRequest PictureSaveDialog(const ObjectRecord& node) {
    SaveDialogRequest d;
    d.title = "保存するファイルを指定";
    d.defaultName = "無題";
    d.defaultExtension = "gif";
    const bool keyedGif = node.PictureFormat == 2 && node.PictureTransparentColor != -1;
    d.filter = std::string("JPEGファイル(*.jpeg)|*.jpeg|") + (keyedGif ? "透過" : "") +
               "GIFファイル(*.gif)|*.gif|ビットマップファイル(*.bmp)|*.bmp|PNGファイル(*.png)|*.png|TIFFファイル(*.tiff)|*.tiff";
    // The index counts from 0 in the filter's order: 1 is the GIF entry, 2 the bitmap entry, and
    // other formats start at JPEG. Reordering the filter means changing these numbers.
    d.filterIndex = node.PictureFormat == 1 ? 2 : node.PictureFormat == 2 ? 1 : 0;
    return d;
}

std::string ImageTypeForPath(std::string_view path) {
    const std::string ext = std::filesystem::path(std::string(path)).extension().string();
    std::string t;
    // Skips the leading dot, so "Photo.JPG" gives "jpg" and then "jpeg". The cast to unsigned char
    // is needed because tolower is undefined for negative values, which bytes of non-ASCII names
    // can have.
    for (std::size_t i = ext.empty() ? 0 : 1; i < ext.size(); ++i)
        t += static_cast<char>(std::tolower(static_cast<unsigned char>(ext[i])));
    if (t == "jpg" || t == "jpeg") return "jpeg";
    if (t == "tif" || t == "tiff") return "tiff";
    if (t == "gif" || t == "bmp" || t == "png") return t;
    return {};
}

bool SavePictureToFile(EditorCore& core) {
    const int index = FocusedPictureNode(core);
    if (index < 0 || !core.ChooseSavePath) return false;
    const ObjectRecord& node = Rec(core, index);
    const std::string path = core.ChooseSavePath(PictureSaveDialog(node));
    if (path.empty()) return false;
    std::error_code ec;
    // The error_code overload reports a failed lookup through ec instead of throwing.
    if (std::filesystem::exists(path, ec) &&
        ShowMessage(30056, nullptr, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const std::string type = ImageTypeForPath(path);
    const bool keyed = node.PictureTransparentColor != -1;
    // This asks only about keyed pictures in another format: after a yes they are written as a
    // GIF, but the transparent colour is not marked in the file below.
    if (type == "gif" && keyed && node.PictureFormat != 2 &&
        ShowMessage(30087, nullptr, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (type.empty()) {
        // A name the writers do not know would give a file that is not what its name says.
        ShowMessage(30018, nullptr, path + "\n");
        return false;
    }
    const Raster bitmap = RenderPicture(*node.Picture);
    if (bitmap.Empty()) {
        ShowMessage(30018, nullptr, path + "\n");
        return false;
    }
    CodecStatus status = CodecStatus::Ok;
    if (!SaveBitmapToImageFile(bitmap, bitmap.width, bitmap.height, path, type, 100, false, &status)) {
        // The status only picks the message, telling a full disk from other write failures.
        ShowMessage(status == CodecStatus::DiskFull ? kMsgDiskFull : 30018, nullptr, path + "\n");
        return false;
    }
    // Marks the colour in the finished file, so it has to follow a successful write.
    if (type == "gif" && keyed && node.PictureFormat == 2) SetGifTransparentColor(path, node.PictureTransparentColor);
    if (ShowMessage(30069, nullptr, {}, MB_YESNO | MB_ICONQUESTION) == IDYES) OpenFolderInExplorer(path);
    return true;
}

bool ShowPictureActualSize(EditorCore& core) {
    const int index = FocusedPictureNode(core);
    if (index < 0) return false;
    const PictureSize size = GetPictureSizePixels(Rec(core, index).Picture);
    if (size.width <= 0 || size.height <= 0) return false;
    int w = size.width, h = size.height;
    // No page is larger than 5000 units: a larger picture is shown as large as fits, in its
    // proportions.
    if (w > kMaxPageSize || h > kMaxPageSize) {
        // One factor for both sides keeps the proportions: 8000 x 2000 gives 0.625 and 5000 x
        // 1250. The lower clamp saves very thin pictures, as 20000 x 1 would otherwise end with a
        // height of 0.
        const double f = static_cast<double>(kMaxPageSize) / std::max(w, h);
        w = std::clamp(static_cast<int>(w * f), 1, kMaxPageSize);
        h = std::clamp(static_cast<int>(h * f), 1, kMaxPageSize);
    }
    DocumentHeader& hd = core.Header();
    // Asked only when the page would have to grow, and before the edit opens, so a refusal leaves
    // nothing to roll back.
    if ((w > hd.PageWidth || h > hd.PageHeight) &&
        ShowMessage(30075, nullptr, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    EditTransaction tx(core);
    tx.SetScope(EditTransaction::Scope::AllPages);
    tx.SetChange(kChangeObjects | kChangePages);
    // The page only grows to fit; a side already large enough keeps its size, within the limits.
    hd.PageWidth = std::clamp(std::max<int>(hd.PageWidth, w), kMinPageSize, kMaxPageSize);
    hd.PageHeight = std::clamp(std::max<int>(hd.PageHeight, h), kMinPageSize, kMaxPageSize);
    ObjectRecord& r = Rec(core, index);
    r.HalfSize = {w / 2, h / 2};
    // Moves the centre so that the left edge lands on 0: with a half width of 150 and a centre at
    // 100, the edge is at -50 and the centre becomes 150. The top edge is treated the same way.
    if (r.Centre.x - r.HalfSize.x < 0) r.Centre.x += r.HalfSize.x - r.Centre.x;
    if (r.Centre.y - r.HalfSize.y < 0) r.Centre.y += r.HalfSize.y - r.Centre.y;
    // The box has a new size, so the text layout worked out for the old one is dropped.
    core.Work()[static_cast<std::size_t>(index)].ResetTextLayout();
    tx.Touch(index);
    // Needs the new page size, so it follows the assignments above.
    core.Canvas().UpdateScrollSizes();
    core.Canvas().InvalidateFrame();
    tx.Commit();
    return true;
}

void ToggleColourPick(EditorCore& core) { core.Canvas().ColourPickMode = !core.Canvas().ColourPickMode; }

SaveDialogRequest ChangePictureDialog() {
    SaveDialogRequest r;
    r.title = "変更するイメージを指定";
    r.filter =
        "イメージファイル(jpeg, gif, bmp, png, tiff) |*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.tif;*.tiff|"
        "JPEGファイル(*.jpeg)|*.jpg;*.jpeg|GIFファイル(*.gif)|*.gif|ビットマップファイル(*.bmp)|*.bmp|"
        "PNGファイル(*.png)|*.png|TIFFファイル(*.tiff)|*.tif;*.tiff";
    return r;
}

bool ChangePicture(EditorCore& core) {
    const int index = FocusedPictureNode(core);
    if (index < 0 || !core.ChooseOpenPath) return false;
    const std::string path = core.ChooseOpenPath(ChangePictureDialog());
    if (path.empty()) return false;
    // The type is judged by the extension alone, before the file is opened.
    const std::string type = ImageTypeFromExtension(path);
    if (type.empty()) {
        ShowMessage(30029, nullptr, {}, MB_ICONINFORMATION);
        return false;
    }
    // The link is converted as a whole after the prefix is added, and the result of the
    // replacement is passed on.
    return ReplacePicture(core, index, path, type, Utf8ToShiftJis("file://" + path));
}

void RegisterPictureCommands(CommandTable& table, EditorCore& core) {
    // The lambdas hold core by reference, so it must outlive the table. Picture commands are off
    // while a text is being edited in place.
    auto pictureFocused = [&core] { return FocusedPictureNode(core) >= 0 && core.Canvas().EditedObject < 0; };
    table.Register(Command{kCmdClearTransparent, [&core] { ClearTransparentColours(core); },
                           [&core] { return core.Canvas().EditedObject < 0; }, {}, false});
    table.Register(Command{kCmdSavePicture, [&core] { SavePictureToFile(core); }, pictureFocused, {}, false});
    table.Register(Command{kCmdSetTransparent, [&core] { ToggleColourPick(core); }, pictureFocused,
                           [&core] { return core.Canvas().ColourPickMode; }, false});
    // The replacement takes its own undo step, only once the new picture has loaded.
    table.Register(Command{kCmdChangePicture, [&core] { ChangePicture(core); }, pictureFocused, {}, false});
    table.Register(Command{kCmdPictureActualSize, [&core] { ShowPictureActualSize(core); }, pictureFocused, {}, true});
}

}  // namespace tessaro
