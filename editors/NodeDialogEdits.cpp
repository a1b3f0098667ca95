/*
 * Carries out the edits of a dialog on one node of the document, addressed by its index, and works
 * out the texts and enabled states the dialog shows. The edits write straight into the object
 * record and then call Refresh, which reports the change through an EditTransaction; StepAngle
 * alone runs its own transaction, because it can change several nodes. Picture operations build
 * the new picture first, hand the old one to revert_ and only then replace it, so a failure leaves
 * the node as it was. Valid must hold before the other methods are used, since they index the
 * object array unchecked.
 */
#include "editors/NodeDialogEdits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "app/ImageFiles.h"
#include "app/PictureServices.h"
#include "app/Utility.h"
#include "diagram/Transparency.h"
#include "platform/TempFolder.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/PageClamps.h"

namespace tessaro::editors {
namespace {

constexpr double kPi = std::numbers::pi;

// The trimmed pixels as a picture: a JPEG of quality 100, or a PNG keyed on the transparent
// colour, written to a private temporary file and loaded back the way image files are.
PicturePtr CropPicture(const PicturePtr& picture, const Rect& src, std::int32_t transparent) {
    // The crop is taken from a rendering on white, not from the picture's own data, so see-through
    // areas arrive here as plain pixels.
    Raster whole;
    if (!RenderPictureOnWhite(picture, whole)) return nullptr;
    const int w = src.right - src.left, h = src.bottom - src.top;
    if (w <= 0 || h <= 0 || src.right > whole.width || src.bottom > whole.height) return nullptr;
    Raster part;
    if (!MakeRaster(part, w, h)) return nullptr;
    // Right and bottom are exclusive: a source from 10 to 50 gives 40 columns. The alpha byte is
    // forced to opaque in each pixel; transparency comes back only through the key colour of the
    // PNG.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) part.At(x, y) = whole.At(src.left + x, src.top + y) | 0xFF000000u;
    const std::string base = TempFolder::MakeTempFileName("TRM");
    if (base.empty()) return nullptr;
    const bool keyed = transparent != -1;
    const std::string path = base + (keyed ? ".png" : ".jpeg");
    const bool written = keyed ? SaveBitmapToTransparentImageFile(part, w, h, transparent, path, "png")
                               : SaveBitmapToImageFile(part, w, h, path, "jpeg", 100, false);
    PicturePtr result;
    if (written) {
        // A local copy is passed because the loader takes a pointer; whatever it may write there
        // does not reach the node.
        std::int32_t key = transparent;
        result = LoadImageAsPicture(path, keyed ? "png" : "jpeg", nullptr, nullptr, &key);
    }
    std::error_code ec;
    // Both names are removed, the bare temporary name and the one with the extension, and only
    // after the picture has been loaded. The error_code form keeps a failed removal from throwing.
    std::filesystem::remove(base, ec);
    std::filesystem::remove(path, ec);
    return result;
}

}  // namespace

NodeDialogEdits::NodeDialogEdits(EditorCore& core, int objectIndex) : core_(core), index_(objectIndex) {}

// The order matters: Node() may be called only once the index is known to lie inside the object
// array.
bool NodeDialogEdits::Valid() const {
    return index_ >= 0 && index_ < core_.Header().ObjectCount && Node().IsNode();
}

ObjectRecord& NodeDialogEdits::Node() const { return core_.Document().ObjectArray[static_cast<std::size_t>(index_)]; }

bool NodeDialogEdits::HasPicture() const { return Node().Picture != nullptr; }

// Records store half sizes, so the result is always even: a width set to 101 is stored as 50 and
// reads back as 100.
Size NodeDialogEdits::NodeSize() const { return {Node().HalfSize.x * 2, Node().HalfSize.y * 2}; }

Size NodeDialogEdits::PictureSize() const {
    // The namespace is needed because inside this class the plain name PictureSize means the
    // method.
    const tessaro::PictureSize s = GetPictureSizePixels(Node().Picture);
    return {s.width, s.height};
}

int NodeDialogEdits::PageWidth() const { return core_.Header().PageWidth; }
int NodeDialogEdits::PageHeight() const { return core_.Header().PageHeight; }

// The angle is kept in radians and the dialog counts degrees the other way round, so pi/2 shows as
// 270. The double modulo brings the result into 0..359, for negative angles too, and turns 360
// into 0.
int NodeDialogEdits::AnglePosition() const {
    double a = Node().Angle;
    if (a > 2 * kPi) a -= 2 * kPi;
    const int d = TruncToInt(a * 180.0 / kPi);
    return ((360 - d) % 360 + 360) % 360;
}

std::string NodeDialogEdits::PictureSizeText() const {
    const Size p = PictureSize();
    return std::to_string(p.cx) + " × " + std::to_string(p.cy);
}

std::string NodeDialogEdits::DataSizeText() const {
    return AddThousandsSeparators(std::to_string(GetPictureDataSize(Node().Picture))) + "byte";
}

// Node size as a percentage of the picture's: a node 150 wide with a picture 200 wide gives "75
// %". A side of 0 gives dashes, which also avoids the division by zero.
std::string NodeDialogEdits::RatioText(bool horizontal) const {
    const Size p = PictureSize(), n = NodeSize();
    const int pic = horizontal ? p.cx : p.cy;
    if (pic <= 0) return "---";
    const int percent = TruncToInt(static_cast<double>(horizontal ? n.cx : n.cy) / pic * 100.0);
    return std::to_string(percent) + " %";
}

bool NodeDialogEdits::CanUseActualSize() const {
    const Size p = PictureSize(), n = NodeSize();
    return HasPicture() && !(p.cx == n.cx && p.cy == n.cy);
}

bool NodeDialogEdits::CanMakeSameAspect() const {
    const Size p = PictureSize(), n = NodeSize();
    if (!CanUseActualSize() || n.cx <= 0 || n.cy <= 0) return false;
    // Compares the two scales in whole tenths, so small rounding differences do not count. For a
    // 400 x 300 picture, a 200 x 100 node gives 20 against 30 and can be corrected, while 200 x
    // 148 gives 20 against 20 and passes as the same aspect.
    return p.cx * 10 / n.cx != p.cy * 10 / n.cy;
}

// Call it after the record has been written. The text layout is reset because it was made for the
// node's former state.
void NodeDialogEdits::Refresh() {
    EditTransaction tx(core_, EditTransaction::Snapshot::None);
    tx.Touch(index_);
    core_.Work()[static_cast<std::size_t>(index_)].ResetTextLayout();
    tx.Commit();
}

void NodeDialogEdits::SetWidth(int v) {
    Node().HalfSize.x = v / 2;
    Refresh();
}

void NodeDialogEdits::SetHeight(int v) {
    Node().HalfSize.y = v / 2;
    Refresh();
}

void NodeDialogEdits::Nudge(int dx, int dy) {
    Node().Centre.x += dx;
    Node().Centre.y += dy;
    Refresh();
}

// Leaving the range at either end lands on the opposite end, not on the remainder: 359 + 1 gives
// 0, 0 - 1 gives 359, and 355 + 10 gives 0 as well. The returned position is the one actually
// applied.
int NodeDialogEdits::StepAngle(int position, int step) {
    int v = position + step;
    if (v > 359) v = 0;
    if (v < 0) v = 359;
    // The inverse of AnglePosition: position 90 becomes 270 degrees in radians. The modulo makes
    // position 0 an angle of 0 and not of a full turn.
    const double r = (360 - v) % 360 * kPi / 180.0;
    EditTransaction tx(core_);
    const int page = core_.Header().CurrentPage;
    for (int i = 0; i < core_.Header().ObjectCount; ++i) {
        ObjectRecord& o = core_.Document().ObjectArray[static_cast<std::size_t>(i)];
        // The dialog's own node is turned whether selected or not; other nodes must be selected
        // and on the current page. They all receive the same absolute angle, not the same step.
        const bool target = i == index_ || (core_.Work()[static_cast<std::size_t>(i)].Selected != 0 && o.Page == page);
        if (!target || !o.IsNode()) continue;
        o.Angle = r;
        // Runs after the new angle is in the record, so the node is fitted to the page as it is
        // now turned.
        KeepNodeInsidePage(o, 1.0, PageWidth(), PageHeight(), true);
        tx.Touch(i);
    }
    tx.Commit();
    return v;
}

bool NodeDialogEdits::MakeActualSize() {
    const Size p = PictureSize();
    if (!HasPicture() || (p.cx == 0 && p.cy == 0)) return false;
    // The inner max keeps the upper bound from falling below 10, because std::clamp is undefined
    // when its bounds cross. On a page 1000 wide and 800 high, a 3000 x 5 picture gives 1000 x 10.
    const int w = std::clamp(p.cx, 10, std::max(10, PageWidth()));
    const int h = std::clamp(p.cy, 10, std::max(10, PageHeight()));
    Node().HalfSize = {w / 2, h / 2};
    KeepNodeInsidePage(Node(), 1.0, PageWidth(), PageHeight());
    Refresh();
    return true;
}

bool NodeDialogEdits::MakeSameAspect(AspectBasis basis) {
    if (!HasPicture()) return false;
    const std::optional<Size> s = SameAspectSize(PictureSize(), NodeSize(), basis);
    if (!s) return false;
    Node().HalfSize = {s->cx / 2, s->cy / 2};
    KeepNodeInsidePage(Node(), 1.0, PageWidth(), PageHeight());
    Refresh();
    return true;
}

bool NodeDialogEdits::ResampleToNode(AspectBasis basis, bool keepTransparency) {
    if (!HasPicture()) return false;
    // When SameAspectSize gives nothing, the picture is still resampled, to the node's present
    // size; MakeSameAspect refuses in that case.
    const Size s = SameAspectSize(PictureSize(), NodeSize(), basis).value_or(NodeSize());
    if (s.cx <= 0 || s.cy <= 0) return false;
    PicturePtr resampled = ReencodePicture(s.cx, s.cy, Node().Picture, keepTransparency);
    if (!resampled) {
        ShowMessage(30028, nullptr, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    revert_.Keep(PictureRevert::Operation::Resample, Node().Picture, static_cast<short>(Node().PictureFormat));
    Node().Picture = std::move(resampled);
    Node().HalfSize = {s.cx / 2, s.cy / 2};
    Refresh();
    return true;
}

// A picture already in format 2, which ReduceTo256Colors sets, is not offered again. The collected
// colours are thrown away; only the success of collecting them counts.
bool NodeDialogEdits::CanReduce() const {
    if (!HasPicture() || Node().PictureFormat == 2) return false;
    std::vector<std::int32_t> colors;
    bool overflow = false;
    return CollectPictureColors(Node().Picture, colors, overflow);
}

bool NodeDialogEdits::ReduceTo256Colors() {
    if (!HasPicture()) return false;
    // The reduction gets local copies of the pointer and the key colour, and the node takes them
    // over only after it has succeeded.
    PicturePtr picture = Node().Picture;
    std::int32_t transparent = Node().PictureTransparentColor;
    if (!ReducePictureTo256Colors(picture, transparent)) return false;
    revert_.Keep(PictureRevert::Operation::Reduce, Node().Picture, static_cast<short>(Node().PictureFormat));
    Node().Picture = std::move(picture);
    Node().PictureTransparentColor = transparent;
    Node().PictureFormat = 2;
    Refresh();
    return true;
}

bool NodeDialogEdits::Trim(Rect selection, const PreviewPlacement& placement) {
    if (!HasPicture()) return false;
    // The selection is in preview coordinates and is mapped to picture pixels here; a selection
    // that maps to nothing changes nothing.
    const std::optional<Rect> src = TrimSourceRect(selection, placement, PictureSize());
    if (!src) return false;
    PicturePtr trimmed = CropPicture(Node().Picture, *src, Node().PictureTransparentColor);
    if (!trimmed) return false;
    revert_.Keep(PictureRevert::Operation::Trim, Node().Picture, static_cast<short>(Node().PictureFormat));
    // The node's size is not touched, so the trimmed part fills the same box as the whole picture
    // did.
    Node().Picture = std::move(trimmed);
    Refresh();
    return true;
}

bool NodeDialogEdits::Revert(PictureRevert::Operation op) {
    short format = 0;
    PicturePtr before = revert_.Take(op, &format);
    if (!before) return false;
    Node().Picture = std::move(before);
    // Of the three operations only Reduce changes PictureFormat, so only its revert puts the kept
    // value back.
    if (op == PictureRevert::Operation::Reduce) Node().PictureFormat = format;
    Refresh();
    return true;
}

}  // namespace tessaro::editors
