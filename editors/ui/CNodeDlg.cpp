/*
 * Edits the size, position, angle and picture of one node while the dialog is open: each control
 * passes its change straight to edits_, and there is no OK step to gather them. A node with a
 * picture also gets the picture band, whose NodePreview draws the scaled picture and lets the user
 * drag out a trimming band. The preview reports through SelectionChanged whether a band exists,
 * which switches the trim button. After a successful picture operation the handlers read the model
 * again through UpdateImageInfo and EnableReverts, and through ShowSize where the node's size is
 * to be shown anew.
 */
#include "editors/ui/CNodeDlg.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/ObjectRecord.h"
#include "app/PictureServices.h"
#include "editors/NodePictureModel.h"
#include "editors/ui/SurfaceBitmap.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

namespace tessaro::editors {
namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s); }

// The colour is stored as decimal text. Text without a leading number, a negative number or
// anything above 0xFFFFFF (16777215) gives 0, so a damaged profile entry still yields a usable
// colour.
std::int32_t ReadBackColor() {
    const std::string text = AppProfile().GetString("NodeDlg", "refBk", "0");
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && v >= 0 && v <= 0xFFFFFF ? static_cast<std::int32_t>(v) : 0;
}

// The picture as the preview shows it: drawn on white, the transparent colour see-through.
wxImage PictureImage(const ObjectRecord& node) {
    Raster r;
    // An empty image tells the caller that the picture could not be drawn; ScaledPicture tests for
    // it with IsOk.
    if (!RenderPictureOnWhite(node.Picture, r)) return {};
    wxImage img(r.width, r.height, false);
    const bool keyed = node.PictureTransparentColor != -1;
    // The alpha channel must exist before SetAlpha may be called. Without a transparent colour the
    // image goes without one.
    if (keyed) img.InitAlpha();
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const std::uint32_t p = r.At(x, y);
            // The raster keeps red in the high byte, whereas a ColorRef has it in the low byte, so
            // the pixel is taken apart and packed again before it is compared. 0x112233 has red
            // 0x11 and becomes the ColorRef 0x332211.
            const int red = (p >> 16) & 0xFF, green = (p >> 8) & 0xFF, blue = p & 0xFF;
            img.SetRGB(x, y, static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                       static_cast<unsigned char>(blue));
            if (keyed)
                img.SetAlpha(x, y, static_cast<std::int32_t>(MakeColorRef(red, green, blue)) == node.PictureTransparentColor
                                       ? 0
                                       : 255);
        }
    return img;
}

// The spin control as wide as its widest number needs beside its two buttons: a fixed width
// leaves a GTK spin button with no room for its figures.
void FitSpinWidth(wxSpinCtrl* spin, const wxString& widest) {
    spin->SetInitialSize(spin->GetSizeFromTextSize(spin->GetTextExtent(widest).x));
}

}  // namespace

// ---- preview ----------------------------------------------------------------------------------

NodePreview::NodePreview(CNodeDlg* owner, NodeDialogEdits& edits, std::int32_t backColor)
    : wxPanel(owner, CNodeDlg::kIdPreview, wxDefaultPosition, wxSize(400, 400)),
      owner_(owner),
      edits_(edits),
      back_(backColor) {
    // wxAutoBufferedPaintDC requires this style. It also means the system does not erase the
    // panel, so OnPaint clears it itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &NodePreview::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &NodePreview::OnDown, this);
    Bind(wxEVT_MOTION, &NodePreview::OnMove, this);
    Bind(wxEVT_LEFT_UP, &NodePreview::OnUp, this);
    // The band is kept in panel pixels, and a new size moves and rescales the picture under it, so
    // the band is dropped. Skip lets wxWidgets do its own handling of the size event.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        ClearSelection();
        Refresh();
        e.Skip();
    });
}

void NodePreview::SetBackColor(std::int32_t color) {
    // The scaled picture does not depend on the background, so the cached one remains valid.
    back_ = color;
    Refresh();
}

// Worked out anew from the current panel and picture size at each call. It is empty when there is
// no place for a picture, and callers have to check that.
std::optional<PreviewPlacement> NodePreview::Placement() const {
    const wxSize size = GetClientSize();
    return PlacePreview(Rect{0, 0, size.x, size.y}, edits_.PictureSize());
}

void NodePreview::ClearSelection() {
    selecting_ = false;
    // Start and end at -1 are what OnPaint takes as no band. The owner is told as well, so that
    // the trim button goes off together with the band.
    start_ = end_ = {-1, -1};
    selection_.reset();
    owner_->SelectionChanged(false);
    Refresh();
}

// Holds the band inside the picture even when the mouse leaves it. With a picture from x 50 to
// 350, a mouse at 400 gives 350. The right and bottom edges themselves are allowed, which
// ColourUnder has to cope with.
Point NodePreview::Clamp(const wxPoint& p) const {
    const std::optional<PreviewPlacement> placed = Placement();
    if (!placed) return {p.x, p.y};
    return {std::clamp(p.x, placed->rect.left, placed->rect.right), std::clamp(p.y, placed->rect.top, placed->rect.bottom)};
}

// The reference points to the cached member, so its content changes when a later call scales
// again. At least one pixel each way is asked for, because an image cannot be scaled to nothing.
const wxImage& NodePreview::ScaledPicture(const Rect& r) {
    const ObjectRecord& node = edits_.Node();
    const wxSize size(std::max(1, r.right - r.left), std::max(1, r.bottom - r.top));
    // Scaled once per picture and size, not at every move of the band.
    if (!scaled_.IsOk() || scaledFor_ != node.Picture || scaledKey_ != node.PictureTransparentColor ||
        scaled_.GetSize() != size) {
        // If the picture cannot be drawn, the cache stays invalid and the next call tries again.
        // The transparent colour belongs to the cache key because it decides the alpha channel.
        const wxImage picture = PictureImage(node);
        scaled_ = picture.IsOk() ? picture.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH) : wxImage();
        scaledFor_ = node.Picture;
        scaledKey_ = node.PictureTransparentColor;
    }
    return scaled_;
}

// Gives the colour the user sees at a panel point: the background outside the picture or where it
// is fully see-through, else the picture's own. A point clamped to the right edge counts as
// outside: with the picture from 50 to 350, x is 300, equal to the image width.
ColorRef NodePreview::ColourUnder(Point p, const Rect& r) {
    const wxImage& image = ScaledPicture(r);
    const int x = p.x - r.left, y = p.y - r.top;
    const wxColour back = ToWxColour(back_);
    if (!image.IsOk() || x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight() ||
        (image.HasAlpha() && image.GetAlpha(x, y) == 0))
        return MakeColorRef(back.Red(), back.Green(), back.Blue());
    return MakeColorRef(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

void NodePreview::OnPaint(wxPaintEvent&) {
    // Draws into a buffer first, so the repaints during a drag do not flicker.
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(ToWxColour(back_)));
    dc.Clear();
    const std::optional<PreviewPlacement> placed = Placement();
    if (!placed || !edits_.HasPicture()) return;
    const Rect& r = placed->rect;
    const wxImage& picture = ScaledPicture(r);
    if (!picture.IsOk()) return;
    // The last argument makes the bitmap's transparency count, so the chosen background shows
    // through.
    dc.DrawBitmap(wxBitmap(picture), r.left, r.top, true);
    // A line colour of -1 means the node has no line. The frame lies one pixel outside the picture
    // and hides none of it.
    if (edits_.Node().LineColor != -1) {
        dc.SetPen(wxPen(ToWxColour(edits_.Node().LineColor)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(r.left - 1, r.top - 1, r.right - r.left + 2, r.bottom - r.top + 2);
    }
    if (start_.x >= 0 && end_.x >= 0 && TrimBandShown(start_, end_)) {
        // A dotted outline in a colour that stands out from the picture where the band starts.
        const Point corner{std::min(start_.x, end_.x), std::min(start_.y, end_.y)};
        const ColorRef band = TrimBandColor(ColourUnder(corner, r));
        dc.SetPen(wxPen(wxColour(ColorRefRed(band), ColorRefGreen(band), ColorRefBlue(band)), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The corner is the smaller of both ends, as the drag may go up or left. The extra 1
        // includes both end pixels: from x 10 to 14 the width is 5.
        dc.DrawRectangle(corner.x, corner.y, std::abs(end_.x - start_.x) + 1, std::abs(end_.y - start_.y) + 1);
    }
}

// Begins a new band and drops the finished one, so trimming stays disabled until the button is
// released far enough away. Capturing the mouse makes the move and release events arrive even
// outside the panel.
void NodePreview::OnDown(wxMouseEvent& event) {
    if (!Placement()) return;
    selecting_ = true;
    start_ = end_ = Clamp(event.GetPosition());
    selection_.reset();
    owner_->SelectionChanged(false);
    CaptureMouse();
    Refresh();
}

void NodePreview::OnMove(wxMouseEvent& event) {
    if (!selecting_) return;
    end_ = Clamp(event.GetPosition());
    Refresh();
}

void NodePreview::OnUp(wxMouseEvent& event) {
    if (!selecting_) return;
    selecting_ = false;
    // Releasing a capture the panel no longer holds is an error in wxWidgets, hence the test.
    if (HasCapture()) ReleaseMouse();
    const Point end = Clamp(event.GetPosition());
    const double d = std::hypot(end.x - start_.x, end.y - start_.y);
    // A drag of three pixels or less counts as a plain click and clears the band. An offset of (2,
    // 2) is about 2.8 and clears; (3, 1) is about 3.2 and selects.
    if (d <= 3.0) {
        ClearSelection();
        return;
    }
    end_ = end;
    // Ordered so that left and top are the smaller values whichever way the drag went.
    selection_ = Rect{std::min(start_.x, end.x), std::min(start_.y, end.y), std::max(start_.x, end.x),
                      std::max(start_.y, end.y)};
    owner_->SelectionChanged(true);
    Refresh();
}

// ---- dialog -----------------------------------------------------------------------------------

CNodeDlg::CNodeDlg(wxWindow* parent, EditorCore& core, int objectIndex)
    : wxDialog(parent, 321, U("イメージのプロパティ"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      core_(core),
      edits_(core, objectIndex) {
    auto* body = new wxBoxSizer(wxVERTICAL);
    // An object that is not valid gets no controls, and a node without a picture gets the first
    // band alone. The members of the picture band then stay null, which Basis and UpdateImageInfo
    // test for.
    if (edits_.Valid()) {
        BuildNodeBand(body);
        if (edits_.HasPicture()) BuildPictureBand(body);
    }
    if (!edits_.Valid() || !edits_.HasPicture()) {
        SetTitle(U("ノードのプロパティ"));
        // The preview is the part that grows with the window, so without it resizing has no use.
        SetWindowStyleFlag(GetWindowStyleFlag() & ~wxRESIZE_BORDER);
    }
    SetEscapeId(wxID_CANCEL);
    SetAffirmativeId(wxID_NONE);  // Enter does nothing; only "戻る" closes
    SetSizerAndFit(body);
    // The fitted size becomes the minimum, so resizing cannot cut off controls.
    SetMinSize(GetSize());
    if (edits_.Valid() && edits_.HasPicture()) UpdateImageInfo();
    CentreOnParent();
}

void CNodeDlg::BuildNodeBand(wxSizer* body) {
    auto* band = new wxBoxSizer(wxHORIZONTAL);
    const Size node = edits_.NodeSize();

    auto* sizeBox = new wxFlexGridSizer(3, 4, 4);
    sizeBox->Add(new wxStaticText(this, wxID_ANY, U("幅：")), 0, wxALIGN_CENTER_VERTICAL);
    // The upper limit is raised to 10 when the page is narrower, as the range would otherwise end
    // below its start.
    width_ = new wxSpinCtrl(this, kIdWidth, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 10,
                            std::max(10, edits_.PageWidth()), node.cx);
    FitSpinWidth(width_, "99999");
    sizeBox->Add(width_);
    sizeBox->Add(new wxStaticText(this, 1025, wxString::Format(U("(%d～%dpx)"), 10, edits_.PageWidth())), 0,
                 wxALIGN_CENTER_VERTICAL);
    sizeBox->Add(new wxStaticText(this, wxID_ANY, U("高さ：")), 0, wxALIGN_CENTER_VERTICAL);
    height_ = new wxSpinCtrl(this, kIdHeight, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 10,
                             std::max(10, edits_.PageHeight()), node.cy);
    FitSpinWidth(height_, "99999");
    sizeBox->Add(height_);
    sizeBox->Add(new wxStaticText(this, 403, wxString::Format(U("(%d～%dpx)"), 10, edits_.PageHeight())), 0,
                 wxALIGN_CENTER_VERTICAL);
    auto* sizeGroup = new wxBoxSizer(wxVERTICAL);
    sizeGroup->Add(new wxStaticText(this, wxID_ANY, U("1 大きさ")));
    sizeGroup->Add(sizeBox, 0, wxLEFT | wxTOP, 4);
    band->Add(sizeGroup, 0, wxALL, 6);

    auto* nudge = new wxGridSizer(2, 2, 2, 2);
    // One row per arrow button with its step in pixels. Left and up are negative.
    const struct {
        int id;
        const char* label;
        const char* tip;
        int dx, dy;
    } arrows[] = {{kIdLeft, "←", "1ピクセル左へ", -1, 0},
                  {kIdUp, "↑", "1ピクセル上へ", 0, -1},
                  {kIdDown, "↓", "1ピクセル下へ", 0, 1},
                  {kIdRight, "→", "1ピクセル右へ", 1, 0}};
    for (const auto& a : arrows) {
        auto* b = new wxButton(this, a.id, U(a.label), wxDefaultPosition, wxSize(32, 28), wxBU_EXACTFIT);
        b->SetToolTip(U(a.tip));
        nudge->Add(b);
        // The handler outlives this table, so the steps are copied into it.
        const int dx = a.dx, dy = a.dy;
        Bind(wxEVT_BUTTON, [this, dx, dy](wxCommandEvent&) { edits_.Nudge(dx, dy); }, a.id);
    }
    auto* posGroup = new wxBoxSizer(wxVERTICAL);
    posGroup->Add(new wxStaticText(this, wxID_ANY, U("2 位置")));
    posGroup->Add(nudge, 0, wxLEFT | wxTOP, 4);
    band->Add(posGroup, 0, wxALL, 6);

    anglePosition_ = edits_.AnglePosition();
    // With wrapping, a step up from 359 goes on at 0 and a step down from 0 at 359.
    angle_ = new wxSpinCtrl(this, kIdAngle, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxSP_ARROW_KEYS | wxSP_WRAP, 0, 359, anglePosition_);
    FitSpinWidth(angle_, "999");
    auto* angleRow = new wxBoxSizer(wxHORIZONTAL);
    angleRow->Add(new wxStaticText(this, wxID_ANY, U("角度：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    angleRow->Add(angle_);
    auto* angleGroup = new wxBoxSizer(wxVERTICAL);
    angleGroup->Add(new wxStaticText(this, wxID_ANY, U("3 傾き")));
    angleGroup->Add(angleRow, 0, wxLEFT | wxTOP, 4);
    band->Add(angleGroup, 0, wxALL, 6);

    band->AddStretchSpacer();
    band->Add(new wxButton(this, wxID_CANCEL, U("戻る(&C)")), 0, wxALL, 6);
    body->Add(band, 0, wxEXPAND);

    width_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
        edits_.SetWidth(e.GetPosition());
        // The ratios compare the picture with the node, so they change with each new node size.
        if (edits_.HasPicture()) UpdateImageInfo();
    });
    height_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
        edits_.SetHeight(e.GetPosition());
        if (edits_.HasPicture()) UpdateImageInfo();
    });
    angle_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
        anglePosition_ = edits_.StepAngle(e.GetPosition(), 0);
    });
}

void CNodeDlg::BuildPictureBand(wxSizer* body) {
    body->Add(new wxStaticLine(this, 487), 0, wxEXPAND | wxLEFT | wxRIGHT, 4);
    auto* band = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, U("4 イメージ")), 0, wxBOTTOM, 4);

    auto* actual = new wxButton(this, kIdActualSize, U("実寸にする(&M)"));
    actual->SetToolTip(U("ノードの大きさをメモリ内のイメージの\n大きさと同じにします。"));
    left->Add(actual, 0, wxEXPAND | wxBOTTOM, 4);
    auto* info = new wxFlexGridSizer(2, 2, 8);
    const struct {
        const char* label;
        int id;
        const char* text;
    } lines[] = {{"メモリ内の大きさ：", kIdPictureSize, "---"},
                 {"メモリ内のサイズ：", kIdDataSize, "---"},
                 {"横の比率：", kIdRatioH, "100%"},
                 {"縦の比率：", kIdRatioV, "100%"}};
    for (const auto& l : lines) {
        info->Add(new wxStaticText(this, wxID_ANY, U(l.label)));
        info->Add(new wxStaticText(this, l.id, U(l.text)));
    }
    left->Add(info, 0, wxLEFT | wxBOTTOM, 4);

    auto* same = new wxButton(this, kIdSameAspect, U("縦横比同じにする(&R)"));
    same->SetToolTip(U("ノードの高さと幅の比率を下の基準に合せて\nメモリ内のイメージと同じにします。"));
    left->Add(same, 0, wxEXPAND | wxBOTTOM, 2);
    auto* basis = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts the group and the height button after it joins in. Keeping this one
    // pointer is enough, since Basis takes an unset width button to mean height.
    widthBasis_ = new wxRadioButton(this, kIdWidthBasis, U("幅基準"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    widthBasis_->SetValue(true);
    basis->Add(widthBasis_, 0, wxRIGHT, 8);
    basis->Add(new wxRadioButton(this, kIdHeightBasis, U("高さ基準")));
    left->Add(basis, 0, wxLEFT | wxBOTTOM, 6);

    // Adds an operation's button and, beside it, the button that undoes it. The undo button starts
    // disabled because nothing has been done yet; EnableReverts switches it on.
    auto opRow = [this, left](int id, const char* label, const char* tip, int revertId) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* b = new wxButton(this, id, U(label));
        b->SetToolTip(U(tip));
        row->Add(b, 1, wxRIGHT, 2);
        auto* r = new wxButton(this, revertId, U("元に戻す"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        r->Enable(false);
        row->Add(r);
        left->Add(row, 0, wxEXPAND | wxBOTTOM, 2);
    };
    opRow(kIdResample, "ノードの大きさにする(&F)",
          "メモリ内のイメージの大きさをノードの大きさになるように\n変更します。\n※ 原本イメージが大きい場合は、この処理をすることにより\n"
          "  ファイルサイズやメモリ使用量が少なくなります。\n　但し、拡大した場合、画質が劣化します。",
          kIdRevertResample);
    opRow(kIdReduce, "256色以内に減色する(&D)", "イメージを透過GIFファイルとして保存するときに必要です。", kIdRevertReduce);
    opRow(kIdTrim, "トリミングする(&T)", "イメージ内で範囲を指定して、必要部分だけを\n切り抜くことができます。", kIdRevertTrim);
    // Trimming needs a band, so the button waits for SelectionChanged.
    Enable(kIdTrim, false);
    Enable(kIdReduce, edits_.CanReduce());

    left->Add(new wxStaticText(this, wxID_ANY, U("5 透過色")), 0, wxTOP, 6);
    const std::int32_t key = edits_.Node().PictureTransparentColor;
    const ColorRef k = static_cast<ColorRef>(key);
    // The -1 must be sorted out before the bytes are shown, because cast to a ColorRef it would
    // read as RGB(255, 255, 255).
    left->Add(new wxStaticText(this, kIdTransparent,
                               key == -1 ? U("設定なし")
                                         : wxString::Format("RGB(%d, %d, %d)", ColorRefRed(k), ColorRefGreen(k), ColorRefBlue(k))),
              0, wxLEFT, 6);
    auto* backRow = new wxBoxSizer(wxHORIZONTAL);
    backRow->Add(new wxStaticText(this, wxID_ANY, U("背景色：")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    const std::int32_t back = ReadBackColor();
    auto* picker = new wxColourPickerCtrl(this, kIdBackColor, ToWxColour(back));
    picker->SetToolTip(U("透過状態が判別しにくいときは、背景色を変更してください。"));
    backRow->Add(picker);
    left->Add(backRow, 0, wxLEFT | wxTOP, 6);
    band->Add(left, 0, wxALL, 6);

    // The preview works on this dialog's edits_ by reference and starts with the same background
    // as the picker. It takes all the spare room in the band when the window grows.
    preview_ = new NodePreview(this, edits_, back);
    band->Add(preview_, 1, wxEXPAND | wxALL, 2);
    body->Add(band, 1, wxEXPAND);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The model sets the node's size here, so the spin boxes must be filled again afterwards.
        // If it changes nothing, the display is left alone.
        if (!edits_.MakeActualSize()) return;
        ShowSize();
        UpdateImageInfo();
    }, kIdActualSize);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (!edits_.MakeSameAspect(Basis())) return;
        ShowSize();
        UpdateImageInfo();
    }, kIdSameAspect);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnResample(); }, kIdResample);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReduce(); }, kIdReduce);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnTrim(); }, kIdTrim);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRevert(PictureRevert::Operation::Resample); }, kIdRevertResample);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRevert(PictureRevert::Operation::Reduce); }, kIdRevertReduce);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRevert(PictureRevert::Operation::Trim); }, kIdRevertTrim);
    picker->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent& e) {
        const std::int32_t color = FromWxColour(e.GetColour());
        // Saved at once, so the next dialog opens with this background.
        AppProfile().WriteString("NodeDlg", "refBk", std::to_string(color));
        preview_->SetBackColor(color);
    });
}

void CNodeDlg::Enable(int id, bool on) {
    // A missing control is passed over, so callers need not know which bands were built.
    if (wxWindow* w = FindWindow(id)) w->Enable(on);
}

AspectBasis CNodeDlg::Basis() const {
    // The width is the basis when there is no picture band to choose in.
    return widthBasis_ == nullptr || widthBasis_->GetValue() ? AspectBasis::Width : AspectBasis::Height;
}

void CNodeDlg::ShowSize() {
    const Size s = edits_.NodeSize();
    width_->SetValue(s.cx);
    height_->SetValue(s.cy);
}

// Reads texts and button states from the model again after a change to the node's size or its
// picture. The repaint at the end lets the preview scale a changed picture anew.
void CNodeDlg::UpdateImageInfo() {
    const bool picture = edits_.HasPicture();
    if (auto* t = dynamic_cast<wxStaticText*>(FindWindow(kIdPictureSize))) t->SetLabel(U(edits_.PictureSizeText()));
    if (auto* t = dynamic_cast<wxStaticText*>(FindWindow(kIdDataSize))) t->SetLabel(U(edits_.DataSizeText()));
    if (auto* t = dynamic_cast<wxStaticText*>(FindWindow(kIdRatioH))) t->SetLabel(U(edits_.RatioText(true)));
    if (auto* t = dynamic_cast<wxStaticText*>(FindWindow(kIdRatioV))) t->SetLabel(U(edits_.RatioText(false)));
    Enable(kIdActualSize, picture && edits_.CanUseActualSize());
    // Resampling has the same condition as the actual size button, so both are on or off together.
    Enable(kIdResample, picture && edits_.CanUseActualSize());
    Enable(kIdSameAspect, picture && edits_.CanMakeSameAspect());
    if (preview_) preview_->Refresh();
}

// Asks about all three and not just the operation that ran, so the buttons stay right when one
// operation affects what can be undone of another.
void CNodeDlg::EnableReverts() {
    Enable(kIdRevertResample, edits_.CanRevert(PictureRevert::Operation::Resample));
    Enable(kIdRevertReduce, edits_.CanRevert(PictureRevert::Operation::Reduce));
    Enable(kIdRevertTrim, edits_.CanRevert(PictureRevert::Operation::Trim));
}

// Called by the preview when a band is begun, finished or cleared.
void CNodeDlg::SelectionChanged(bool hasSelection) { Enable(kIdTrim, hasSelection); }

void CNodeDlg::OnResample() {
    bool keep = false;
    // The question arises just for a picture with a transparent colour. Yes keeps that colour, no
    // goes on without keeping it, and any other answer leaves before anything has changed.
    if (edits_.Node().PictureTransparentColor != -1) {
        switch (ShowMessage(30058, this, {}, MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES: keep = true; break;
            case IDNO: break;
            default: return;
        }
    }
    // Set after the question, so the wait cursor does not show while the user is answering.
    wxBusyCursor wait;
    if (!edits_.ResampleToNode(Basis(), keep)) return;
    ShowSize();
    UpdateImageInfo();
    EnableReverts();
}

void CNodeDlg::OnReduce() {
    {
        // The inner block ends the wait cursor before the closing message comes up.
        wxBusyCursor wait;
        if (!edits_.ReduceTo256Colors()) return;
    }
    UpdateImageInfo();
    EnableReverts();
    if (auto* t = dynamic_cast<wxStaticText*>(FindWindow(kIdTransparent))) {
        const ColorRef k = static_cast<ColorRef>(edits_.Node().PictureTransparentColor);
        if (edits_.Node().PictureTransparentColor != -1)
            t->SetLabel(wxString::Format("RGB(%d, %d, %d)", ColorRefRed(k), ColorRefGreen(k), ColorRefBlue(k)));
    }
    // Stays off until the reduction is undone, when OnRevert asks CanReduce again.
    Enable(kIdReduce, false);
    ShowMessage(30065, this, {}, MB_OK | MB_ICONINFORMATION);
}

void CNodeDlg::OnTrim() {
    // The band is in panel pixels and means nothing without the place the picture had at that
    // moment, so both are copied together before the question and handed to Trim as a pair.
    const std::optional<Rect> selection = preview_->Selection();
    const std::optional<PreviewPlacement> placed = preview_->Placement();
    if (!selection || !placed) return;
    if (ShowMessage(30021, this, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const bool trimmed = edits_.Trim(*selection, *placed);
    // Cleared whether or not trimming succeeded. After a success the old band would lie over a
    // different picture.
    preview_->ClearSelection();
    if (!trimmed) return;
    UpdateImageInfo();
    EnableReverts();
}

void CNodeDlg::OnRevert(PictureRevert::Operation op) {
    if (!edits_.Revert(op)) return;
    UpdateImageInfo();
    EnableReverts();
    // Undoing the reduction may make the picture reducible again, so that button is asked about
    // here.
    if (op == PictureRevert::Operation::Reduce) Enable(kIdReduce, edits_.CanReduce());
}

}  // namespace tessaro::editors
