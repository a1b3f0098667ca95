#pragma once
// "イメージのプロパティ" / "ノードのプロパティ": edits one node in place while it is open: size,
// position and angle for every node, and for a node with a picture the picture itself (actual
// size, same aspect, resampling, 256 colours, trimming over a preview, each with its revert).
// There is no OK step: every change shows on the canvas at once; "戻る" closes the dialog.
// The rules live in NodeDialogEdits (editors/NodeDialogEdits.h).
#include <optional>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "editors/NodeDialogEdits.h"

class wxButton;
class wxRadioButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;

namespace tessaro {
class EditorCore;
}

namespace tessaro::editors {

class CNodeDlg;

// The picture drawn into the frame (scaled down to fit, centred) on the chosen background, and
// the trimming band the user drags over it.
class NodePreview : public wxPanel {
public:
    NodePreview(CNodeDlg* owner, NodeDialogEdits& edits, std::int32_t backColor);
    void SetBackColor(std::int32_t color);
    // Where the picture was drawn at the last paint (or would be now).
    std::optional<PreviewPlacement> Placement() const;
    // The finished band, cut to the picture; nothing while there is none.
    std::optional<Rect> Selection() const { return selection_; }
    void ClearSelection();

private:
    void OnPaint(wxPaintEvent& event);
    void OnDown(wxMouseEvent& event);
    void OnMove(wxMouseEvent& event);
    void OnUp(wxMouseEvent& event);
    Point Clamp(const wxPoint& p) const;
    // The picture at the size it is shown at in `r`, and the colour the preview shows at `p`.
    const wxImage& ScaledPicture(const Rect& r);
    ColorRef ColourUnder(Point p, const Rect& r);

    CNodeDlg* owner_;
    NodeDialogEdits& edits_;
    std::int32_t back_;
    bool selecting_ = false;
    Point start_{-1, -1};
    Point end_{-1, -1};
    std::optional<Rect> selection_;
    wxImage scaled_;
    PicturePtr scaledFor_;
    std::int32_t scaledKey_ = -1;
};

class CNodeDlg : public wxDialog {
public:
    enum : int {
        kIdWidth = 1000,
        kIdHeight = 1001,
        kIdAngle = 1002,
        kIdSameAspect = 1003,
        kIdWidthBasis = 1004,
        kIdHeightBasis = 1005,
        kIdActualSize = 1006,
        kIdPreview = 1008,
        kIdTransparent = 1009,
        kIdBackColor = 1013,
        kIdReduce = 1016,
        kIdRevertReduce = 1017,
        kIdRevertResample = 1018,
        kIdLeft = 1019,
        kIdUp = 1020,
        kIdDown = 1021,
        kIdRight = 1022,
        kIdTrim = 1023,
        kIdRevertTrim = 1024,
        kIdResample = 1040,
        kIdPictureSize = 404,
        kIdDataSize = 405,
        kIdRatioH = 330,
        kIdRatioV = 332,
    };

    CNodeDlg(wxWindow* parent, EditorCore& core, int objectIndex);

    NodeDialogEdits& Edits() { return edits_; }
    NodePreview* Preview() const { return preview_; }
    wxSpinCtrl* WidthSpin() const { return width_; }
    wxSpinCtrl* HeightSpin() const { return height_; }
    wxSpinCtrl* AngleSpin() const { return angle_; }

    // The band dragged over the preview ended: enables trimming when it is a band at all.
    void SelectionChanged(bool hasSelection);

private:
    void BuildNodeBand(wxSizer* body);
    void BuildPictureBand(wxSizer* body);
    void UpdateImageInfo();
    void ShowSize();
    void Enable(int id, bool on);
    AspectBasis Basis() const;
    void OnResample();
    void OnReduce();
    void OnTrim();
    void OnRevert(PictureRevert::Operation op);
    void EnableReverts();

    EditorCore& core_;
    NodeDialogEdits edits_;
    wxSpinCtrl* width_ = nullptr;
    wxSpinCtrl* height_ = nullptr;
    wxSpinCtrl* angle_ = nullptr;
    int anglePosition_ = 0;
    wxRadioButton* widthBasis_ = nullptr;
    NodePreview* preview_ = nullptr;
};

}  // namespace tessaro::editors
