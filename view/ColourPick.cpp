/*
 * Makes the colour under a press the transparent colour of the picture there. The press handler
 * acts only while ColourPickMode is on; PickTransparentColour then settles the picture's format,
 * in some cases by asking the user, changes the node within one edit transaction, and finally
 * selects and focuses it.
 */
#include "view/ColourPick.h"

#include <vector>

#include "app/PictureServices.h"
#include "diagram/Transparency.h"
#include "platform/Messages.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/ViewServices.h"
#include "view/interaction/CanvasInteraction.h"

namespace tessaro {
namespace {

constexpr int kFormatFullColour = 1;
constexpr int kFormat256 = 2;
constexpr int kLargeSide = 390;

}  // namespace

bool PickTransparentColour(EditorCore& core, Point z) {
    CanvasController& canvas = core.Canvas();
    // Cleared first, so a press that picks no colour or a cancelled question also ends the mode.
    canvas.ColourPickMode = false;
    const std::optional<PickedColor> picked = PickImageColorAt(canvas, z.x, z.y);
    if (!picked) return false;
    const int i = picked->object;
    ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(i)];
    std::int32_t colour = static_cast<std::int32_t>(picked->color);
    int format = r.PictureFormat;
    bool counted = false;
    // Colours are counted only for a picture that has no transparent colour yet and is not already
    // in the 256-colour format; otherwise the format stays as it is.
    if (r.PictureTransparentColor == -1 && r.PictureFormat != kFormat256) {
        std::vector<std::int32_t> colours;
        bool overflow = false;
        PictureSize size;
        if (CollectPictureColors(r.Picture, colours, overflow, &size)) {
            counted = true;
            if (!overflow) {
                format = kFormat256;
            } else if (size.width > kLargeSide && size.height > kLargeSide) {
                // Asked only when both sides exceed 390: 400 by 400 asks, 400 by 300 goes straight
                // to full colour. Cancel returns before the transaction opens, so the node stays
                // unchanged.
                const int answer = ShowMessage(kMsgPictureGrows, nullptr, {}, MB_YESNOCANCEL | MB_ICONQUESTION);
                if (answer == IDYES) format = kFormatFullColour;
                else if (answer == IDNO) format = kFormat256;
                else return false;
            } else {
                format = kFormatFullColour;
            }
        }
    }
    // The reduction replaces the picture: the step before it can be undone.
    EditTransaction tx(core);
    ObjectRecord& node = core.Document().ObjectArray[static_cast<std::size_t>(i)];
    if (counted) node.PictureFormat = format;
    bool reduced = false;
    if (node.PictureFormat == kFormat256 && counted) {
        PicturePtr picture = node.Picture;
        std::int32_t c = colour;
        // Works on locals; the node's picture and the colour to store are replaced only on
        // success.
        if (ReducePictureTo256Colors(picture, c)) {
            node.Picture = std::move(picture);
            colour = c;
            reduced = true;
        }
    }
    if (!reduced) FindNearestPictureColor(node.Picture, colour);
    node.PictureTransparentColor = colour;
    tx.AddChange(kChangeSelection);
    tx.Commit();
    core.DeselectAll();
    core.Header().FocusedObject = i;
    core.Work()[i].Selected = 1;
    core.SelectionChanged(true);
    return true;
}

void InstallColourPick(CanvasInteraction& machine) {
    machine.AddPressHandler(PressStage::ColourPick, [](CanvasInteraction& m, const PointerEvent&, Point z) {
        EditorCore& core = m.Core();
        if (!core.Canvas().ColourPickMode) return false;
        // The result is not passed on: while the mode is on, the press is used up even if nothing
        // was picked.
        PickTransparentColour(core, z);
        return true;
    });
}

}  // namespace tessaro
