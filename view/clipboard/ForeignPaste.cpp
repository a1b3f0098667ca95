/*
 * Makes nodes and links out of text, encoded images and pixels from other programs. Text is
 * brought to LF breaks, split into lines if the user wishes, and each box is created through
 * CreateObjectRecord; the image routes decode and flatten onto white, pass through JPEG and meet
 * in InsertPictureNode. Both kinds get their place from TakePastePosition, which uses up the drop
 * point, so it is called once per paste. Questions are asked before a transaction is opened, so a
 * refusal leaves no undo step.
 */
#include "view/clipboard/ForeignPaste.h"

#include <unistd.h>

#include <optional>
#include <utility>
#include <vector>

#include "app/DocumentChanges.h"
#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "diagram/NodeShapeParams.h"
#include "platform/Messages.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/insertion/InsertKinds.h"
#include "view/insertion/ObjectInsertion.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

constexpr int kMsgImageType = 30029;
constexpr int kTextInsertKind = 2;
constexpr int kLineStep = 15;

// Truncates toward zero: 100 at zoom 1.5 gives 66. A zoom that is not positive returns the value
// unchanged instead of dividing by it.
int ToPage(int zoomed, double zoom) { return zoom > 0.0 ? static_cast<int>(zoomed / zoom) : zoomed; }

// LF line breaks only, one trailing break removed.
std::string NormaliseBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// A box's text: tabs and line breaks become the CR LF the document keeps.
std::string BoxText(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == '\t' || c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}

}  // namespace

// Opens no transaction itself, so the callers do this inside theirs to keep the link in the same
// undo step.
void SetObjectLink(EditorCore& core, int index, const std::string& link) {
    if (link.empty() || index < 0 || index >= core.Header().ObjectCount) return;
    core.Document().ObjectArray[static_cast<std::size_t>(index)].Link = link;
}

Point TakePastePosition(EditorCore& core) {
    // A default Point stands for "no drop", so an ordinary paste goes to the visible centre.
    if (core.DropPoint == Point{}) return core.GetVisibleCentre();
    const double zoom = core.Canvas().Zoom();
    const Point p{ToPage(core.DropPoint.x, zoom), ToPage(core.DropPoint.y, zoom)};
    core.DropPoint = {};
    return p;
}

bool PasteTextAsNodes(EditorCore& core, const std::string& text, const std::string& link) {
    const std::string all = NormaliseBreaks(text);
    if (all.empty()) {
        ShowMessage(kMsgNoClipboardText, nullptr, {}, MB_ICONINFORMATION);
        return false;
    }
    std::vector<std::string> lines;
    const bool several = all.find('\n') != std::string::npos;
    if (several) {
        const int answer = ShowMessage(kMsgTextHasLineBreaks, nullptr, {}, MB_YESNOCANCEL | MB_ICONQUESTION);
        // Closing the box in some other way counts as Cancel. Yes leaves `lines` empty, and the
        // whole text is then added as the single entry below.
        if (answer != IDYES && answer != IDNO) return false;
        if (answer == IDNO) {
            std::size_t from = 0;
            for (;;) {
                const std::size_t end = all.find('\n', from);
                lines.push_back(all.substr(from, end == std::string::npos ? std::string::npos : end - from));
                if (end == std::string::npos) break;
                from = end + 1;
            }
        }
    }
    if (lines.empty()) lines.push_back(all);
    // Taken once for all boxes; a second call would return the visible centre, because the first
    // one clears the drop point.
    const Point at = TakePastePosition(core);
    const std::optional<InsertKindInfo> info = FindInsertKind(kTextInsertKind);
    EditTransaction tx(core);
    tx.AddChange(kChangeSelection);
    bool made = false;
    // The insert kind is switched only while the boxes are made. The loop is left by break and not
    // by return, so the old kind is put back in each case.
    const int oldKind = core.InsertKind();
    core.SetInsertKind(kTextInsertKind);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Skipping here keeps `k` counting: "a", "", "b" puts the boxes at offsets 0 and 30.
        if (lines[k].empty()) continue;
        // Done for each box, so the one made before does not stay selected beside the new one.
        core.DeselectAll();
        NewObject o;
        o.objectType = info ? info->objectType : kObjectTypeNode;
        o.kind = info ? info->shapeKind : 2;
        o.text = BoxText(lines[k]);
        o.focus = true;
        if (info) {
            o.width = info->halfSize.x;
            o.height = info->halfSize.y;
        }
        const int step = static_cast<int>(k) * kLineStep;
        o.centre = {SatAdd(at.x, step), SatAdd(at.y, step)};
        // The object limit stops here; the boxes made so far stay.
        if (!CreateObjectRecord(core, o)) break;
        // A new record is appended at the end, so its index is the count minus one, read after the
        // creation.
        SetObjectLink(core, core.Header().ObjectCount - 1, link);
        made = true;
    }
    core.SetInsertKind(oldKind);
    // Reached when the first box already hits the object limit or when each line is empty, as with
    // two bare line breaks answered with No. Cancelling leaves no empty undo step.
    if (!made) {
        tx.Cancel();
        return false;
    }
    tx.Commit();
    core.ShowPropertiesFor(1);
    return true;
}

// Takes over the picture, and a null one is refused before the drop point is used up or the
// selection cleared.
bool InsertPictureNode(EditorCore& core, PicturePtr picture, int width, int height, const std::string& link) {
    if (!picture) return false;
    EditTransaction tx(core);
    tx.AddChange(kChangeSelection);
    const Point centre = TakePastePosition(core);
    core.DeselectAll();
    NewObject o;
    o.objectType = kObjectTypeNode;
    o.kind = node_kind::kImage;
    o.picture = std::move(picture);
    o.width = width;
    o.height = height;
    o.focus = true;
    o.centre = centre;
    if (!CreateObjectRecord(core, o)) {
        tx.Cancel();
        return false;
    }
    const int index = core.Header().ObjectCount - 1;
    // 0 is the value for a picture without a transparent colour, the same rule ReplacePicture
    // follows.
    core.Document().ObjectArray[static_cast<std::size_t>(index)].PictureFormat = 0;
    SetObjectLink(core, index, link);
    return true;
}

// Works on its own copy of the pixels, so flattening does not touch the caller's.
bool PasteRaster(EditorCore& core, Raster raster, const std::string& link) {
    if (raster.Empty()) {
        ShowMessage(kMsgImageType, nullptr, {}, MB_ICONERROR);
        return false;
    }
    // JPEG stores no transparency, so the pixels have to be blended with white before they are
    // encoded.
    FlattenOnto(raster, 0xFFFFFFFFu);
    std::vector<std::uint8_t> jpeg;
    EncodeOptions options;
    options.jpegQuality = 100;
    PicturePtr picture;
    if (EncodeImage(raster, ImageFormat::Jpeg, jpeg, options) == CodecStatus::Ok)
        picture = PictureFromBytes(jpeg.data(), jpeg.size());
    // Catches a failed encoding and a failed load alike, since `picture` stays null in both.
    if (!picture) {
        ShowMessage(kMsgImageType, nullptr, {}, MB_ICONERROR);
        return false;
    }
    return InsertPictureNode(core, std::move(picture), raster.width, raster.height, link);
}

bool PasteBitmapAsImage(EditorCore& core, std::span<const std::uint8_t> bytes) {
    DecodedImage decoded;
    // Bytes that do not decode are not the end here: the save call below is still made, with a
    // null picture, and its failure leaves `picture` null. This function shows no message itself.
    const bool taken = !bytes.empty() && DecodeImage(bytes.data(), bytes.size(), decoded) == CodecStatus::Ok &&
                       !decoded.raster.Empty();
    // What shows through a transparent clipboard picture is white, as on the page.
    if (taken) FlattenOnto(decoded.raster, 0xFFFFFFFFu);
    const std::string path = MakeTempFileWithSuffix("tmp", ".jpeg");
    if (path.empty()) return false;
    CanvasWindow* window = core.Window();
    const MessageOwner owner = window ? window->MessageOwnerWindow() : nullptr;
    PicturePtr picture;
    int width = 0, height = 0;
    if (SaveClipboardImageToFile(true, taken ? &decoded.raster : nullptr, path, "jpeg", owner))
        picture = LoadPictureFile(path, &width, &height);
    ::unlink(path.c_str());
    if (!picture) return false;
    return InsertPictureNode(core, std::move(picture), width, height, "");
}

// The limits apply while decoding, before any pixel reaches PasteRaster. An image that decodes to
// no pixels is turned away there with the same message.
bool PasteImageBytes(EditorCore& core, std::span<const std::uint8_t> bytes, const std::string& link,
                     const DecodeLimits& limits) {
    DecodedImage decoded;
    if (bytes.empty() || DecodeImage(bytes.data(), bytes.size(), decoded, limits) != CodecStatus::Ok) {
        ShowMessage(kMsgImageType, nullptr, {}, MB_ICONERROR);
        return false;
    }
    return PasteRaster(core, std::move(decoded.raster), link);
}

bool SetLinkAtDropPoint(EditorCore& core, const std::string& link) {
    // The hit test takes the zoomed point as it is, and the point stays set for the caller to use
    // or clear.
    const int node = HitTestNodeAt(MakeHitScene(core), false, core.DropPoint);
    if (node < 0) return false;
    ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(node)];
    if (!r.Link.empty() &&
        ShowMessage(kMsgReplaceLink, nullptr, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Opened only after the question, when nothing can refuse the change any more.
    EditTransaction tx(core);
    core.Document().ObjectArray[static_cast<std::size_t>(node)].Link = link;
    return true;
}

}  // namespace tessaro
