/*
 * Shows one gradation and lets the user change it, with nearly all state held in editor_ and the
 * controls acting as a mirror of it. A click on a pattern, cell, mode or tool goes to the editor,
 * and ShowState then copies the editor's answer back into the buttons, cells and preview. The
 * rotate check box is the exception: it is filled once in Build and read back in OnOk. Slot
 * pictures come from slots_, which the editor also uses, and their panels are refreshed by the
 * save and delete methods. EditGradationInDialog runs the whole as a modal call.
 */
#include "editors/ui/CGradeDlg.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "diagram/FaceFill.h"
#include "platform/ImageSurface.h"
#include "platform/Painter.h"

namespace tessaro {
namespace {

wxString U(const char* s) { return wxString::FromUTF8(s); }
// A string_view need not end in a zero byte, so the length has to go along.
wxString U(std::string_view s) { return wxString::FromUTF8(s.data(), s.size()); }

// The low byte is red and -1 stands for white. 0x302010 gives red 16, green 32, blue 48.
wxColour FromColorRef(std::int32_t c) {
    if (c == -1) return *wxWHITE;
    const auto u = static_cast<std::uint32_t>(c);
    return wxColour(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

// The reverse of FromColorRef for real colours: red 16, green 32, blue 48 become 0x302010. The top
// byte stays zero, so a picked white is 0xFFFFFF and cannot turn into the -1 that FromColorRef
// also shows as white. Alpha is dropped.
std::int32_t ToColorRef(const wxColour& c) {
    return static_cast<std::int32_t>(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
}

wxBitmap ToBitmap(const ImageSurface& s) {
    // The false skips clearing the new image, which is fine because the loops write every pixel.
    wxImage image(s.Width(), s.Height(), false);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const ColorRef c = s.GetPixel(x, y);
            image.SetRGB(x, y, ColorRefRed(c), ColorRefGreen(c), ColorRefBlue(c));
        }
    return wxBitmap(image);
}

wxImage ToImage(const Raster& r) {
    wxImage image(r.width, r.height, false);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const std::uint32_t p = r.At(x, y);
            image.SetRGB(x, y, RedOf(p), GreenOf(p), BlueOf(p));
        }
    return image;
}

// A gradation painted into a surface of the size (white where the pattern paints nothing).
ImageSurface Paint(const Gradation& g, int width, int height) {
    // A zero or negative size is raised to one pixel. Creation can still fail, so callers must
    // test IsValid before they read the result.
    ImageSurface s = ImageSurface::Create(std::max(width, 1), std::max(height, 1), PixelFormat::Rgb24);
    if (!s.IsValid()) return s;
    s.Fill(0xFFFFFF);
    Painter p(s);
    RenderGradient(p, g.Colors, g.Type, 0, 0, s.Width(), s.Height());
    // The painter is still alive when the surface is returned, so the drawing is flushed here and
    // not left to its destructor.
    p.Flush();
    return s;
}

// The picture of a pattern button: the pattern in the rainbow colours.
wxBitmap PatternBitmap(int type, int side) {
    // A throwaway editor supplies the colours. Its type is overwritten below, so the same colours
    // serve whichever pattern is asked for.
    GradationEditor rainbow(Gradation{-1, 0, {}}, true);
    Gradation g = rainbow.Value();
    g.Type = type;
    ImageSurface s = Paint(g, side, side);
    return s.IsValid() ? ToBitmap(s) : wxBitmap();
}

// A small "save" picture: a box with an arrow into it.
wxBitmap SaveBitmap(int side) {
    // All coordinates derive from the side. With side 12, c is 6: the box starts at y 6, the shaft
    // runs from (5, 1) to (8, 6), and the head has its tip at (6, 9), inside the box. The box is
    // drawn first so that the arrow lies over it.
    ImageSurface s = ImageSurface::Create(side, side, PixelFormat::Rgb24);
    if (!s.IsValid()) return wxBitmap();
    s.Fill(0xFFFFFF);
    Painter p(s);
    p.SetPen(Pen::Solid(0x804000, 1));
    p.SetBrush(Brush::Solid(0xF0D8C0));
    p.Rectangle(1, side / 2, side - 1, side - 1);
    p.SetBrush(Brush::Solid(0x804000));
    const int c = side / 2;
    const PaintPoint arrow[] = {{c - 3, c - 1}, {c + 4, c - 1}, {c, c + 3}};
    p.Rectangle(c - 1, 1, c + 2, c);
    p.Polygon(arrow, 3);
    p.Flush();
    return ToBitmap(s);
}

// Where the 17 cells stand (dialog units): the corners, edge points and quarter points of a
// square around the preview, and the centre's cell below it.
struct CellPlace {
    int x, y;
};
// The index is the editor's cell number, so the order must not change: 0 to 3 are the corners
// clockwise from the top left, 4 to 7 the middles of the top, right, bottom and left edges, 8 the
// centre, and 9 to 16 the quarter points clockwise from the top edge.
constexpr std::array<CellPlace, kGradationColorCount> kCellPlaces = {{
    {30, 67}, {198, 67}, {198, 235}, {30, 235}, {110, 67}, {198, 147}, {110, 235}, {30, 147}, {110, 254},
    {66, 67}, {154, 67}, {198, 103}, {198, 191}, {154, 235}, {66, 235}, {30, 191}, {30, 103},
}};
// Tops of the slot rows in dialog units. The steps of 16 or 17 leave a gap below the 14 unit high
// buttons, and the last row ends at 239, just above the delete-all button at 240.
constexpr std::array<int, kGradationSlotCount> kSlotRows = {78, 94, 110, 126, 143, 159, 176, 193, 209, 225};

}  // namespace

// The editor is given the address of slots_, so slots_ must be constructed first. Members are
// built in the order the class declares them, which is why slots_ has to stay ahead of editor_
// there.
CGradeDlg::CGradeDlg(wxWindow* parent, const Gradation& gradation, bool forPage, const std::string& slotFolder)
    : wxDialog(parent, wxID_ANY, U("グラデーション設定"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      slots_(slotFolder),
      editor_(gradation, forPage, &slots_) {
    editor_.SetMessageOwner(this);
    Build();
    // The slot panels ask for a ready picture when they paint and stay blank without one, so the
    // previews are loaded before the dialog appears.
    slots_.LoadPreviews();
    ShowState();
}

wxSize CGradeDlg::SlotPictureSize() const { return DluSize(14, 14); }

// Creates the controls at fixed places in dialog units, which follow the dialog's font. They are
// children of the dialog and wxWidgets destroys them with it, so the stored pointers own nothing.
// ShowState relies on all of them and may run only after this.
void CGradeDlg::Build() {
    SetClientSize(DluSize(295, 284));

    auto* ok = new wxButton(this, wxID_OK, U("適用(&R)"), Dlu(203, 2), DluSize(50, 21));
    // No handler is bound, because wxDialog itself closes on wxID_CANCEL.
    new wxButton(this, wxID_CANCEL, U("中止(&C)"), Dlu(253, 2), DluSize(40, 21));
    // The event is not skipped, so wxDialog's own OK handling does not run and OnOk alone ends the
    // dialog.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    SetDefaultItem(ok);

    new wxStaticText(this, wxID_ANY, U("1 パターン"), Dlu(6, 6));
    const wxSize patternSize = DluSize(20, 20);
    for (std::size_t k = 0; k < kGradationPatterns.size(); ++k) {
        const int type = kGradationPatterns[k];
        // Seven buttons to a row. For k = 9 the column is 2, so the button stands at x = 17 + 42 =
        // 59 in the second row, y = 37.
        const int column = static_cast<int>(k % 7);
        const wxPoint at = Dlu(17 + 21 * column, k < 7 ? 16 : 37);
        // The id is built from the pattern type, not from the position k, so rearranging the
        // buttons does not change their ids.
        auto* b = new wxBitmapToggleButton(this, kGradePatternFirst + type,
                                           PatternBitmap(type, std::max(patternSize.x - 8, 8)), at, patternSize);
        b->SetToolTip(U("【グラデーションパターン】\n") + U(GradationPatternName(type)));
        b->Bind(wxEVT_TOGGLEBUTTON, [this, type](wxCommandEvent&) { ClickPattern(type); });
        patterns_[k] = b;
    }

    new wxStaticText(this, wxID_ANY, U("2 色"), Dlu(6, 66));
    preview_ = new wxPanel(this, kGradePreview, Dlu(47, 84), DluSize(150, 150), wxBORDER_NONE);
    preview_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    preview_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // The paint DC is made before the early return, since a paint event must be answered with
        // one even when nothing is drawn.
        wxPaintDC dc(preview_);
        const wxSize size = preview_->GetClientSize();
        ImageSurface s = ImageSurface::Create(std::max(size.x, 1), std::max(size.y, 1), PixelFormat::Rgb24);
        if (!s.IsValid()) return;
        s.Fill(0xFFFFFF);
        {
            Painter p(s);
            // The gradation is inset by one pixel on each side to leave room for the black frame
            // drawn next. The empty brush keeps that frame from covering it.
            RenderGradient(p, editor_.Value().Colors, editor_.Type(), 1, 1, s.Width() - 1, s.Height() - 1);
            p.SetPen(Pen::Solid(0x000000, 1));
            p.SetBrush(Brush::None());
            p.Rectangle(0, 0, s.Width(), s.Height());
            p.Flush();
        }
        dc.DrawBitmap(ToBitmap(s), 0, 0);
    });

    const wxSize cellSize = DluSize(16, 16);
    for (int c = 0; c < kGradationColorCount; ++c) {
        auto* cell = new wxPanel(this, kGradeCellFirst + c, Dlu(kCellPlaces[static_cast<std::size_t>(c)].x,
                                                               kCellPlaces[static_cast<std::size_t>(c)].y),
                                 cellSize, wxBORDER_NONE);
        cell->SetBackgroundStyle(wxBG_STYLE_PAINT);
        cell->Bind(wxEVT_PAINT, [this, cell, c](wxPaintEvent&) {
            wxPaintDC dc(cell);
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(wxBrush(FromColorRef(editor_.Color(c))));
            dc.DrawRectangle(wxRect(cell->GetClientSize()));
        });
        cell->Bind(wxEVT_LEFT_DOWN, [this, c](wxMouseEvent&) { ClickCell(c); });
        cells_[static_cast<std::size_t>(c)] = cell;
    }
    centreLabel_ = new wxStaticText(this, kGradeCentreLabel, U("中央"), Dlu(90, 257));

    // One table row per tool button. The member pointer lets all four share a single handler.
    struct Op {
        int id;
        const char* label;
        const char* tip;
        void (GradationEditor::*run)();
    };
    const Op ops[] = {
        {kGradeRainbow, "虹", "【虹色セット】\n虹色のパターンになるように色\nをセットします", &GradationEditor::Rainbow},
        {kGradeBrighter, "明上", "【明るさアップ】\n全体の色の明るさを増して薄くします", &GradationEditor::Brighter},
        {kGradeDarker, "明下", "【明るさダウン】\n全体の色の明るさを減らしてハッキリさせます",
         &GradationEditor::Darker},
        {kGradeReverse, "逆", "【セット方向逆転】\nセットされている色を対角線方向\nに入れ替えます",
         &GradationEditor::Reverse},
    };
    int x = 13;
    for (const Op& op : ops) {
        auto* b = new wxButton(this, op.id, U(op.label), Dlu(x, 255), DluSize(18, 18), wxBU_EXACTFIT);
        b->SetToolTip(U(op.tip));
        // Copied out of the table, because the table is gone by the time the button is clicked.
        const auto run = op.run;
        b->Bind(wxEVT_BUTTON, [this, run](wxCommandEvent&) {
            (editor_.*run)();
            ShowState();
        });
        x += 18;
    }

    struct ModeSpec {
        int id;
        const char* label;
        const char* tip;
        GradationEditor::Mode mode;
    };
    // The order must match the values of GradationEditor::Mode counted from 1, since ShowState
    // presses button k when k + 1 equals the current mode.
    const ModeSpec modes[] = {
        {kGradeModeSet, "色", "【色セットモード】\nグラデーションの色をセットします", GradationEditor::Mode::SetColor},
        {kGradeModeEyedropper, "吸", "【スポイトモード】\nセットされている色をコピーして\n他に貼り付けできるようにします",
         GradationEditor::Mode::Eyedropper},
        {kGradeModePaste, "貼", "【貼り付けモード】\nスポイトモードでコピーした色を\n貼り付けします",
         GradationEditor::Mode::Paste},
    };
    for (std::size_t k = 0; k < 3; ++k) {
        auto* b = new wxToggleButton(this, modes[k].id, U(modes[k].label), Dlu(129 + 18 * static_cast<int>(k), 255),
                                     DluSize(18, 18), wxBU_EXACTFIT);
        b->SetToolTip(U(modes[k].tip));
        const GradationEditor::Mode mode = modes[k].mode;
        b->Bind(wxEVT_TOGGLEBUTTON, [this, mode](wxCommandEvent&) { SetMode(mode); });
        modes_[k] = b;
    }
    picked_ = new wxPanel(this, kGradePickedColor, Dlu(184, 258), DluSize(23, 14), wxBORDER_SIMPLE);

    rotate_ = new wxCheckBox(this, kGradeRotate, U("4 オブジェクトに\n 合せて回転させる"), Dlu(216, 260), DluSize(75, 19));

    new wxStaticBox(this, wxID_ANY, U("3 設定の読込"), Dlu(228, 56), DluSize(64, 201));
    new wxStaticText(this, wxID_ANY, U("・保存・削除"), Dlu(251, 66));
    const wxSize slot = DluSize(14, 14);
    const wxBitmap save = SaveBitmap(std::max(slot.x - 6, 8));
    const wxBitmap remove = wxArtProvider::GetBitmap(wxART_ERROR, wxART_BUTTON, wxSize(std::max(slot.x - 6, 8), std::max(slot.y - 6, 8)));
    for (int s = 0; s < kGradationSlotCount; ++s) {
        const int y = kSlotRows[static_cast<std::size_t>(s)];
        auto* face = new wxPanel(this, kGradeSlotFirst + s, Dlu(238, y), slot, wxBORDER_NONE);
        face->SetBackgroundStyle(wxBG_STYLE_PAINT);
        face->Bind(wxEVT_PAINT, [this, face, s](wxPaintEvent&) {
            wxPaintDC dc(face);
            const wxSize box = face->GetClientSize();
            dc.SetBackground(wxBrush(GetBackgroundColour()));
            dc.Clear();
            const Raster* picture = slots_.Preview(s);
            // An empty slot stays as the cleared dialog background.
            if (picture == nullptr) return;
            wxImage image = ToImage(*picture);
            // Smaller than the box it keeps its size; otherwise it is scaled to fit.
            if (image.GetWidth() > box.x || image.GetHeight() > box.y) {
                // The smaller ratio keeps the whole picture visible. A 40 by 20 picture in a 20 by
                // 20 box gets ratio 0.5, becomes 20 by 10 and is then centred 5 pixels down. The
                // lower limit of 1 keeps a very thin picture from shrinking to nothing.
                const double ratio = std::min(static_cast<double>(box.x) / image.GetWidth(),
                                              static_cast<double>(box.y) / image.GetHeight());
                image.Rescale(std::max(1, static_cast<int>(image.GetWidth() * ratio)),
                              std::max(1, static_cast<int>(image.GetHeight() * ratio)), wxIMAGE_QUALITY_HIGH);
            }
            const int left = (box.x - image.GetWidth()) / 2, top = (box.y - image.GetHeight()) / 2;
            dc.DrawBitmap(wxBitmap(image), left, top);
            dc.SetPen(*wxWHITE_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(left - 1, top - 1, image.GetWidth() + 2, image.GetHeight() + 2);
        });
        face->Bind(wxEVT_LEFT_DOWN, [this, s](wxMouseEvent&) { ClickSlot(s); });
        slotFaces_[static_cast<std::size_t>(s)] = face;
        auto* saveButton = new wxBitmapButton(this, kGradeSaveFirst + s, save, Dlu(254, y), slot);
        saveButton->Bind(wxEVT_BUTTON, [this, s](wxCommandEvent&) { SaveSlot(s); });
        auto* deleteButton = new wxBitmapButton(this, kGradeDeleteFirst + s, remove, Dlu(270, y), slot);
        deleteButton->Bind(wxEVT_BUTTON, [this, s](wxCommandEvent&) { DeleteSlot(s); });
    }
    new wxStaticText(this, wxID_ANY, "all", Dlu(258, 242));
    auto* all = new wxBitmapButton(this, kGradeDeleteAll, remove, Dlu(270, 240), slot);
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteAllSlots(); });

    // The page background has no rotate flag.
    rotate_->SetValue(editor_.RotateWithObject());
    rotate_->Enable(!editor_.ForPage());
}

// Has to follow each change to the editor. A native toggle button flips by itself when clicked,
// and setting all of them here presses the active one again if the user clicked it a second time.
void CGradeDlg::ShowState() {
    const int type = editor_.Type();
    for (std::size_t k = 0; k < kGradationPatterns.size(); ++k) patterns_[k]->SetValue(kGradationPatterns[k] == type);
    for (int c = 0; c < kGradationColorCount; ++c) cells_[static_cast<std::size_t>(c)]->Show(editor_.CellShown(c));
    // Cell 8 is the centre, so its caption comes and goes with it.
    centreLabel_->Show(editor_.CellShown(8));
    const int mode = static_cast<int>(editor_.CellMode());
    for (std::size_t k = 0; k < 3; ++k) modes_[k]->SetValue(static_cast<int>(k) + 1 == mode);
    picked_->SetBackgroundColour(FromColorRef(editor_.PickedColor()));
    picked_->Refresh();
    RepaintGradation();
}

void CGradeDlg::RepaintGradation() {
    preview_->Refresh();
    for (wxPanel* cell : cells_)
        if (cell->IsShown()) cell->Refresh();
    // Refresh merely queues a repaint. Update forces the large preview to be drawn at once, while
    // the small cells wait for the next paint events.
    preview_->Update();
}

void CGradeDlg::ClickPattern(int type) {
    editor_.SetType(type);
    ShowState();
}

void CGradeDlg::SetMode(GradationEditor::Mode mode) {
    editor_.SetMode(mode);
    ShowState();
}

void CGradeDlg::ClickCell(int cell) {
    // True means the editor wants a colour for this cell. Otherwise it has dealt with the click
    // itself, and the new state is simply shown. Cancelling the colour dialog leaves the cell's
    // colour as it was.
    if (editor_.ClickCell(cell)) {
        wxColourData data;
        data.SetChooseFull(true);
        data.SetColour(FromColorRef(editor_.Color(cell)));
        wxColourDialog dialog(this, &data);
        if (dialog.ShowModal() != wxID_OK) return;
        editor_.SetCellColor(cell, ToColorRef(dialog.GetColourData().GetColour()));
    }
    ShowState();
}

void CGradeDlg::ClickSlot(int slot) {
    if (editor_.LoadSlot(slot)) ShowState();
}

// The panel's size in pixels is passed along so that the picture can be made for the box it will
// be shown in. The gradation does not change, so one panel is all that needs repainting.
void CGradeDlg::SaveSlot(int slot) {
    const wxSize size = slotFaces_[static_cast<std::size_t>(slot)]->GetClientSize();
    editor_.SaveSlot(slot, size.x, size.y);
    slotFaces_[static_cast<std::size_t>(slot)]->Refresh();
}

void CGradeDlg::DeleteSlot(int slot) {
    editor_.DeleteSlot(slot);
    slotFaces_[static_cast<std::size_t>(slot)]->Refresh();
}

void CGradeDlg::DeleteAllSlots() {
    editor_.DeleteAllSlots();
    for (wxPanel* face : slotFaces_) face->Refresh();
}

// The check box has no handler of its own, so its value must reach the editor before the modal
// loop ends and the caller reads the result.
void CGradeDlg::OnOk() {
    editor_.SetRotateWithObject(rotate_->GetValue());
    EndModal(wxID_OK);
}

// The caller's gradation is not touched; the result comes back by value. Saving and deleting slots
// happens at the click, so cancelling does not hold those back.
std::optional<Gradation> EditGradationInDialog(wxWindow* parent, const Gradation& gradation, bool forPage,
                                               const std::string& slotFolder) {
    CGradeDlg dialog(parent, gradation, forPage, slotFolder);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Editor().Value();
}

}  // namespace tessaro
