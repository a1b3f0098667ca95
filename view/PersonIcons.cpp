/*
 * Turns an insert kind and the icon settings into an image node with a label. InsertPersonIcon
 * drives the chain: ComposePersonIconPicture draws, tints and writes a temporary PNG, and
 * MakePersonIconPicture reads that file back as a picture. Only then does an edit open and create
 * the node, so a failed picture leaves the document untouched. The functions before them are plain
 * calculations of kind, tint, size step and rectangles.
 */
#include "view/PersonIcons.h"

#include <unistd.h>

#include <algorithm>
#include <span>

#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "diagram/NodeShapeParams.h"
#include "diagram/ObjectTextLayout.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/PersonFigures.h"
#include "view/insertion/ObjectInsertion.h"

namespace tessaro {

std::optional<PersonIconKind> PersonIconKindOf(int insertKind) {
    switch (insertKind) {
        case kInsertUpperBody: return PersonIconKind{9701, 90, 145};
        case kInsertShoulderUp: return PersonIconKind{9801, 92, 92};
        case kInsertHead: return PersonIconKind{9901, 80, 94};
        default: return std::nullopt;
    }
}

std::optional<std::array<int, 3>> PersonIconTint(int iconCol) {
    static constexpr std::array<int, 3> kTints[] = {
        {255, 0, 0},   {255, 128, 32}, {255, 255, 0}, {0, 128, 0},   {0, 128, 255},   {0, 17, 100},    {255, 0, 255},
        {255, 192, 201}, {0, 255, 255}, {0, 255, 0},  {128, 128, 0}, {255, 255, 255}, {128, 128, 128}};
    if (iconCol <= 0) return std::nullopt;
    // Both bounds guard the table index: 1 reads entry 0 and 13 reads entry 12, the last one.
    if (iconCol > 13) return std::array<int, 3>{0, 0, 0};
    return kTints[iconCol - 1];
}

int PersonIconSizeStep(int insertKind, const PersonIconSettings& settings) {
    const int step = insertKind < 2100 ? settings.ManSize : insertKind < 2200 ? settings.FaceSize : settings.HeadSize;
    return std::clamp(step, 0, 4);
}

Size PersonIconNodeSize(const PersonIconKind& kind, int sizeStep) {
    const int s = std::clamp(sizeStep, 0, 4) + 1;
    // The division comes first, so remainders are lost before scaling: 90 x 145 at step 2 gives 18
    // * 3 by 29 * 3, or 54 x 87, while 92 x 92 at step 4 gives 90 x 90, not 92.
    return {kind.width / 5 * s, kind.height / 5 * s};
}

Rect PersonIconLabelRect(Point centre, int height) {
    // For a centre of (200, 100) and a height of 87, half is 43, so the label spans x 150 to 250
    // and y 143 to 173.
    const int top = SatAdd(centre.y, height / 2);
    return {SatSub(centre.x, 50), top, SatAdd(centre.x, 50), SatAdd(top, 30)};
}

bool ComposePersonIconPicture(int insertKind, const PersonIconSettings& settings, ComposedPersonIcon& out,
                              MessageOwner owner) {
    const std::optional<PersonIconKind> kind = PersonIconKindOf(insertKind);
    if (!kind) return false;
    // A private file of our own in the program's temporary folder, never a name another
    // process could predict.
    std::string path = MakeTempFileWithSuffix("tmp", ".png");
    if (path.empty()) return false;
    Raster bitmap;
    // From here on the temporary file is ours to delete, so each failing return unlinks it first.
    if (!LoadPersonIconBitmap(kind->baseId + settings.IconOpt, bitmap)) {
        ::unlink(path.c_str());
        ShowMessage(30102, owner, {}, MB_ICONERROR);
        return false;
    }
    // The tint must come before the save, and the background must still be exactly kPersonIconKey
    // afterwards, because the save makes that colour transparent.
    if (const auto tint = PersonIconTint(settings.IconCol)) ApplyChannelGamma(bitmap, (*tint)[0], (*tint)[1], (*tint)[2]);
    if (!SaveBitmapToTransparentImageFile(bitmap, kind->width, kind->height, kPersonIconKey, path, "png")) {
        ::unlink(path.c_str());
        return false;
    }
    // On success the file stays on disk and the caller has to remove it.
    out.path = std::move(path);
    out.type = "png";
    out.width = kind->width;
    out.height = kind->height;
    return true;
}

bool MakePersonIconPicture(int insertKind, const PersonIconSettings& settings, PersonIconPicture& out,
                           MessageOwner owner) {
    ComposedPersonIcon icon;
    if (!ComposePersonIconPicture(insertKind, settings, icon, owner)) return false;
    std::int32_t key = kPersonIconKey;
    int width = 0, height = 0;
    // The key goes in by address, and whatever the loader leaves there is stored with the picture.
    // The file is removed before the result is tested, so it goes on failure too.
    PicturePtr picture = LoadImageAsPicture(icon.path, icon.type, &width, &height, &key);
    ::unlink(icon.path.c_str());
    if (!picture) return false;
    out.picture = std::move(picture);
    out.width = width;
    out.height = height;
    out.transparentColor = key;
    return true;
}

void ApplyPersonIconLabel(ObjectRecord& node, Point centre, int height) {
    node.TextSeparated = 1;
    node.TextRectFillColor = -1;
    node.TextRectLineColor = -1;
    node.TextRect = PersonIconLabelRect(centre, height);
    node.Text = kPersonIconLabel;
}

bool InsertPersonIcon(EditorCore& core, int insertKind, Point centre) {
    const std::optional<PersonIconKind> kind = PersonIconKindOf(insertKind);
    if (!kind) return false;
    const CZ90417App& app = core.App();
    // Filled by position: the order must match the fields of PersonIconSettings. The same copy
    // later chooses the size step.
    const PersonIconSettings settings{app.IconCol, app.IconOpt, app.ManSize, app.FaceSize, app.HeadSize};
    PersonIconPicture icon;
    // A missing figure is reported over the canvas that asked for it.
    CanvasWindow* window = core.Window();
    if (!MakePersonIconPicture(insertKind, settings, icon, window ? window->MessageOwnerWindow() : nullptr)) return false;

    EditTransaction tx(core);
    tx.AddChange(kChangeSelection);
    const Size size = PersonIconNodeSize(*kind, PersonIconSizeStep(insertKind, settings));
    NewObject o;
    o.objectType = kObjectTypeNode;
    o.kind = node_kind::kImage;
    o.picture = std::move(icon.picture);
    o.transparentColor = icon.transparentColor;
    o.width = size.cx;  // a picture's node takes these as its full size
    o.height = size.cy;
    o.focus = true;
    o.start = o.end = o.centre = centre;
    if (!CreateObjectRecord(core, o)) {
        tx.Cancel();
        return false;
    }
    // The new record is taken to be the last one in the array, so nothing may be added between
    // creation and this lookup.
    const int index = core.Document().DocumentHeader.ObjectCount - 1;
    ObjectRecord& node = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    // Under the node where it ended up: creation keeps it inside the page.
    ApplyPersonIconLabel(node, node.Centre, size.cy);
    ObjectWorkArray& work = core.Work();
    // The text and its rectangle were set after creation, so a layout cached for this index would
    // no longer match.
    ResetTextLayoutCache(std::span<ObjectWork>(work.data(), work.size()), index);
    return true;
}

}  // namespace tessaro
