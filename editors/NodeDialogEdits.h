#pragma once
// What the image and node dialog does to its node: sizes from the up-downs, pixel nudges, the
// angle, and for a node with a picture the actual size, the same aspect ratio, the resampling
// to the node's size, the 256-colour reduction and the trimming, each with the one revert the
// dialog offers. Every change is written to the document and shown at once (an edit
// transaction without a snapshot: the command that opened the dialog took the undo step), except
// the angle, whose every step is an undo step of its own.
#include <optional>
#include <string>

#include "editors/NodePictureModel.h"

namespace tessaro {
class EditorCore;
struct ObjectRecord;
}

namespace tessaro::editors {

class NodeDialogEdits {
public:
    NodeDialogEdits(EditorCore& core, int objectIndex);

    bool Valid() const;          // the index still names a node
    bool HasPicture() const;
    ObjectRecord& Node() const;
    Size NodeSize() const;       // 2 x the half sizes
    Size PictureSize() const;    // pixels; 0 x 0 without a picture
    int PageWidth() const;
    int PageHeight() const;

    // The angle up-down's position: (360 - degrees) mod 360 of the node's angle.
    int AnglePosition() const;

    // Texts of the information lines.
    std::string PictureSizeText() const;    // "320 × 240"
    std::string DataSizeText() const;       // "12,345byte"
    std::string RatioText(bool horizontal) const;  // "50 %"
    // Which picture buttons are enabled: actual size and resample ("実寸にする", "ノードの大きさに
    // する") unless the node already has the picture's size; same aspect unless the ratios agree.
    bool CanUseActualSize() const;
    bool CanMakeSameAspect() const;

    // The up-downs: the node's width or height becomes v (half of it stored, truncated).
    void SetWidth(int v);
    void SetHeight(int v);
    // One pixel left, up, down or right.
    void Nudge(int dx, int dy);
    // The angle up-down stepped from `position` by `step`: 359 up becomes 0, 0 down becomes 359.
    // Every selected object of the page turns to 360 - v degrees, as an undo step of its own.
    // Returns the new position.
    int StepAngle(int position, int step);

    // "実寸にする": the picture's size, kept within 10 .. the page size, and the node inside the
    // page. False without a picture.
    bool MakeActualSize();
    // "縦横比同じにする". False when nothing changes.
    bool MakeSameAspect(AspectBasis basis);
    // "ノードの大きさにする": resamples the picture to the same-aspect size (or the node's own),
    // as a BMP keeping the transparent colour when `keepTransparency`, else as a JPEG. The new
    // picture is made before the old one is let go; false (message 30028, nothing changed) when
    // it cannot be made.
    bool ResampleToNode(AspectBasis basis, bool keepTransparency);
    // "256色以内に減色する": false (nothing changed, no message) when the reduction fails.
    bool ReduceTo256Colors();
    bool CanReduce() const;
    // "トリミングする": the picture pixels under `selection` (preview coordinates, placed by
    // `placement`) become the picture. False when nothing is left or it cannot be made.
    bool Trim(Rect selection, const PreviewPlacement& placement);

    // The revert buttons; only the latest picture operation's is offered, once.
    bool CanRevert(PictureRevert::Operation op) const { return revert_.CanRevert(op); }
    bool Revert(PictureRevert::Operation op);

private:
    void Refresh();
    EditorCore& core_;
    int index_;
    PictureRevert revert_;
};

}  // namespace tessaro::editors
