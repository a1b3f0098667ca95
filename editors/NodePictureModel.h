#pragma once
// The sums of the image and node dialog: the same-aspect size, where the preview shows the
// picture, which picture pixels a rectangle dragged on the preview covers, and the one revert
// the dialog offers for its picture operations.
#include <optional>

#include "app/Geometry.h"
#include "platform/ImageSurface.h"
#include "platform/Picture.h"

namespace tessaro::editors {

enum class AspectBasis { Width, Height };  // "幅基準", "高さ基準"

// The node size (w, h) given the picture's aspect ratio: the basis side stays and the other one
// follows. nullopt when the node already has the ratio (or a size is 0).
std::optional<Size> SameAspectSize(Size picture, Size node, AspectBasis basis);

struct PreviewPlacement {
    Rect rect;           // where the picture is drawn
    float scale = 1.0f;  // preview pixels per picture pixel
};
// A picture smaller than the area both ways is drawn at scale 1, centred; otherwise scaled to
// fit and centred in the other direction. nullopt for an empty area or picture.
std::optional<PreviewPlacement> PlacePreview(Rect area, Size picture);

// The picture pixels a rectangle (preview coordinates, inside `placement.rect`) covers; each
// figure truncated, the result kept inside the picture. nullopt when nothing is left.
std::optional<Rect> TrimSourceRect(Rect selection, const PreviewPlacement& placement, Size picture);

// The trimming band is shown once the dragged rectangle (start and current point, in either
// order) is at least 10 pixels wide or high.
bool TrimBandShown(Point start, Point current);
// The colour of the dotted trimming band drawn over `under`, the colour of the preview under
// the band's top-left corner: its inverse (white minus the colour), or black or white where
// the inverse of a middle tone would hardly differ from it.
ColorRef TrimBandColor(ColorRef under);

// The picture before the latest picture operation. A new operation replaces what an earlier
// one kept, so only the latest one's revert is offered; a revert is used once.
class PictureRevert {
public:
    enum class Operation { None, Resample, Reduce, Trim };

    void Keep(Operation op, PicturePtr before, short pictureFormat) {
        op_ = before ? op : Operation::None;
        before_ = std::move(before);
        format_ = pictureFormat;
    }
    bool CanRevert(Operation op) const { return op != Operation::None && op_ == op; }
    // The kept picture and the picture format it had; empty when `op` has nothing to revert.
    PicturePtr Take(Operation op, short* pictureFormat = nullptr) {
        if (!CanRevert(op)) return nullptr;
        if (pictureFormat) *pictureFormat = format_;
        op_ = Operation::None;
        return std::move(before_);
    }

private:
    Operation op_ = Operation::None;
    PicturePtr before_;
    short format_ = 0;
};

}  // namespace tessaro::editors
