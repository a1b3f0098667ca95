#include "output/ui/PrintWindows.h"

#include <cairo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/print.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <array>
#include <filesystem>
#include <string>

#include "output/PageImageSave.h"
#include "output/PrintLayout.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "view/EditorCore.h"

namespace tessaro {
namespace {

constexpr const char* kSection = "Insatu";

// ---- printing ----------------------------------------------------------------------------------

class SheetPrintout final : public wxPrintout {
public:
    SheetPrintout(PageRenderer& renderer, const print::SheetOptions& options, const print::Margins& margins, int from,
                  int to)
        : wxPrintout(wxString::FromUTF8(std::string(kAppName))), renderer_(renderer), options_(options),
          margins_(margins), from_(from), to_(to) {}

    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override {
        *minPage = *selFrom = 1;
        *maxPage = *selTo = to_ - from_ + 1;
    }
    bool HasPage(int page) override { return page >= 1 && page <= to_ - from_ + 1; }

    bool OnPrintPage(int page) override {
        wxDC* dc = GetDC();
        if (dc == nullptr) return false;
        // The page renderer draws into the print context's own Cairo surface: vector output
        // at whatever resolution the printer has.
        auto* cr = static_cast<cairo_t*>(dc->GetImpl()->GetCairoContext());
        if (cr == nullptr) {
            failed_ = true;
            return false;
        }
        int pw = 0, ph = 0, mmw = 0, mmh = 0;
        dc->GetSize(&pw, &ph);
        GetPageSizeMM(&mmw, &mmh);
        if (pw <= 0 || ph <= 0 || mmw <= 0 || mmh <= 0) return false;
        const double sx = static_cast<double>(pw) / mmw, sy = static_cast<double>(ph) / mmh;
        const double l = margins_.left * sx, r = margins_.right * sx, t = margins_.top * sy, b = margins_.bottom * sy;
        cairo_save(cr);
        print::DrawSheet(renderer_, cr, (from_ + page - 2) * print::NormalPagesPerSheet(options_.perSheet), options_,
                         l, t, pw - l - r, ph - t - b);
        cairo_restore(cr);
        return true;
    }
    bool Failed() const { return failed_; }

private:
    PageRenderer& renderer_;
    print::SheetOptions options_;
    print::Margins margins_;
    int from_, to_;
    bool failed_ = false;
};

class PrintDialog final : public wxDialog {
public:
    PrintDialog(wxWindow* parent, EditorCore& core)
        : wxDialog(parent, wxID_ANY, wxString::FromUTF8("印刷"), wxDefaultPosition, wxSize(760, 560),
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          core_(core) {
        Profile& p = AppProfile();
        margins_ = print::Margins{p.GetInt(kSection, "MarginLmm", 25), p.GetInt(kSection, "MarginRmm", 10),
                                  p.GetInt(kSection, "MarginTmm", 25), p.GetInt(kSection, "MarginBmm", 10)};
        margins_ = print::ClampMargins(margins_, print::MinimumMargins(0, 0));
        options_.perSheet = print::NormalPagesPerSheet(p.GetInt(kSection, "Warituke", 1));
        options_.rowByRow = p.GetInt(kSection, "JunH", 1) != 0;
        options_.framePages = p.GetInt(kSection, "WakuAri", 1) != 0;
        showMargins_ = p.GetInt(kSection, "DspYohaku", 0) != 0;
        const int range = p.GetInt(kSection, "Hani", 1);

        auto* left = new wxBoxSizer(wxVERTICAL);
        const wxString perSheet[] = {"1", "2", "6"};
        perSheet_ = new wxRadioBox(this, wxID_ANY, wxString::FromUTF8("1頁の枚数："), wxDefaultPosition,
                                   wxDefaultSize, 3, perSheet, 3);
        perSheet_->SetSelection(options_.perSheet == 2 ? 1 : options_.perSheet == 6 ? 2 : 0);
        const wxString orders[] = {wxString::FromUTF8("横方向"), wxString::FromUTF8("縦方向")};
        order_ = new wxRadioBox(this, wxID_ANY, wxString::FromUTF8("方向"), wxDefaultPosition, wxDefaultSize, 2,
                                orders, 2);
        order_->SetSelection(options_.rowByRow ? 0 : 1);
        frame_ = new wxCheckBox(this, wxID_ANY, wxString::FromUTF8("頁に枠を付ける"));
        frame_->SetValue(options_.framePages);
        showMarginsBox_ = new wxCheckBox(this, wxID_ANY, wxString::FromUTF8("余白を表示(&M)"));
        showMarginsBox_->SetValue(showMargins_);
        auto* marginGrid = new wxFlexGridSizer(2, 4, 4);
        const char* marginLabels[] = {"上", "下", "左", "右"};
        for (int i = 0; i < 4; ++i) {
            marginGrid->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(marginLabels[i])), 0,
                            wxALIGN_CENTER_VERTICAL);
            margin_[i] = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                        wxSP_ARROW_KEYS, 0, print::kMaxMargin, MarginAt(i));
            marginGrid->Add(margin_[i]);
        }
        const wxString ranges[] = {wxString::FromUTF8("すべての頁(&A)"), wxString::FromUTF8("現在プレビューの頁(&N)"),
                                   wxString::FromUTF8("頁指定(&R)")};
        range_ = new wxRadioBox(this, wxID_ANY, wxString::FromUTF8("印刷範囲："), wxDefaultPosition, wxDefaultSize, 3,
                                ranges, 1);
        range_->SetSelection(range == 2 ? 1 : range == 3 ? 2 : 0);
        from_ = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 999, 1);
        to_ = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 999, 1);
        preview_ = new wxSpinCtrl(this, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 999, 1);
        sheetsLabel_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
        auto* rangeRow = new wxBoxSizer(wxHORIZONTAL);
        rangeRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("開始：")), 0, wxALIGN_CENTER_VERTICAL);
        rangeRow->Add(from_);
        rangeRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("- 終了：")), 0, wxALIGN_CENTER_VERTICAL);
        rangeRow->Add(to_);
        auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
        previewRow->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("プレビュー：")), 0,
                        wxALIGN_CENTER_VERTICAL);
        previewRow->Add(preview_);
        previewRow->Add(sheetsLabel_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8("印刷実行(&S)"));
        buttons->Add(ok);
        buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("中止(&C)")), 0, wxLEFT, 4);
        left->Add(perSheet_, 0, wxEXPAND | wxALL, 4);
        left->Add(order_, 0, wxEXPAND | wxALL, 4);
        left->Add(frame_, 0, wxALL, 4);
        left->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("余白：(max : 50mm)")), 0, wxALL, 4);
        left->Add(marginGrid, 0, wxALL, 4);
        left->Add(showMarginsBox_, 0, wxALL, 4);
        left->Add(range_, 0, wxEXPAND | wxALL, 4);
        left->Add(rangeRow, 0, wxALL, 4);
        left->Add(previewRow, 0, wxALL, 4);
        left->AddStretchSpacer();
        left->Add(buttons, 0, wxALL, 4);

        canvas_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(400, 480));
        canvas_->SetBackgroundStyle(wxBG_STYLE_PAINT);
        canvas_->SetName("printPreview");
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(left, 0, wxEXPAND);
        top->Add(canvas_, 1, wxEXPAND | wxALL, 2);
        SetSizer(top);

        canvas_->Bind(wxEVT_PAINT, &PrintDialog::OnPaintPreview, this);
        canvas_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            canvas_->Refresh();
            e.Skip();
        });
        canvas_->Bind(wxEVT_MOTION, &PrintDialog::OnMouseMove, this);
        canvas_->Bind(wxEVT_LEFT_DOWN, &PrintDialog::OnMouseDown, this);
        canvas_->Bind(wxEVT_LEFT_UP, &PrintDialog::OnMouseUp, this);
        perSheet_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { SetPagesPerSheet(); });
        order_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { Redraw(); });
        frame_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Redraw(); });
        showMarginsBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            showMargins_ = showMarginsBox_->GetValue();
            Redraw();
        });
        for (int i = 0; i < 4; ++i)
            margin_[i]->Bind(wxEVT_SPINCTRL, [this, i](wxSpinEvent&) {
                SetMarginAt(i, margin_[i]->GetValue());
                Redraw();
            });
        preview_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { Redraw(); });
        auto pickRange = [this](wxSpinEvent&) { range_->SetSelection(2); };
        from_->Bind(wxEVT_SPINCTRL, pickRange);
        to_->Bind(wxEVT_SPINCTRL, pickRange);
        ok->Bind(wxEVT_BUTTON, &PrintDialog::OnPrint, this);
        SetPagesPerSheet();
        SetMinSize(GetSize());
    }

    ~PrintDialog() override { AppProfile().WriteInt(kSection, "DspYohaku", showMargins_ ? 1 : 0); }

private:
    int MarginAt(int i) const {
        const int values[] = {margins_.top, margins_.bottom, margins_.left, margins_.right};
        return values[i];
    }
    void SetMarginAt(int i, int mm) {
        int* fields[] = {&margins_.top, &margins_.bottom, &margins_.left, &margins_.right};
        *fields[i] = mm;
        margins_ = print::ClampMargins(margins_, print::MinimumMargins(0, 0));
    }
    int SheetCount() const { return print::SheetCount(core_.Header().PageCount, options_.perSheet); }

    void SetPagesPerSheet() {
        const int counts[] = {1, 2, 6};
        options_.perSheet = counts[std::max(0, perSheet_->GetSelection())];
        order_->Enable(options_.perSheet == 6);
        const int sheets = SheetCount();
        preview_->SetRange(1, std::max(1, sheets));
        preview_->SetValue(1);
        sheetsLabel_->SetLabel(wxString::Format(wxString::FromUTF8("/ %d頁"), sheets));
        from_->SetValue(1);
        to_->SetValue(sheets);
        Redraw();
    }

    void Redraw() {
        options_.rowByRow = order_->GetSelection() == 0;
        options_.framePages = frame_->GetValue();
        canvas_->Refresh();
    }

    // The sheet in the preview: A4 portrait fitted into the panel less 28 pixels each way.
    wxRect PaperRect() const {
        const wxSize s = canvas_->GetClientSize();
        const int aw = s.x - 28, ah = s.y - 28;
        constexpr double r = 297.0 / 210.0;
        int pw = aw, ph = static_cast<int>(aw * r);
        if (ph >= ah) {
            pw = static_cast<int>(ah / r);
            ph = ah;
        }
        return wxRect((s.x - pw) / 2, (s.y - ph) / 2, std::max(1, pw), std::max(1, ph));
    }
    double PixelsPerMm() const { return PaperRect().width / 210.0; }
    wxRect Printable() const {
        const wxRect paper = PaperRect();
        const double k = PixelsPerMm();
        const int l = static_cast<int>(margins_.left * k), r = static_cast<int>(margins_.right * k);
        const int t = static_cast<int>(margins_.top * k), b = static_cast<int>(margins_.bottom * k);
        return wxRect(paper.x + l, paper.y + t, paper.width - l - r, paper.height - t - b);
    }

    void OnPaintPreview(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(canvas_);
        const wxSize size = canvas_->GetClientSize();
        if (size.x <= 0 || size.y <= 0) return;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0xF7 / 255.0, 0xF7 / 255.0, 0xF7 / 255.0);
        cairo_paint(cr);
        const wxRect paper = PaperRect();
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_rectangle(cr, paper.x + 5, paper.y + 5, paper.width, paper.height);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, paper.x, paper.y, paper.width, paper.height);
        cairo_fill(cr);
        const wxRect p = Printable();
        if (p.width > 0 && p.height > 0)
            print::DrawSheet(core_.Canvas().Renderer(), cr, (preview_->GetValue() - 1) * options_.perSheet, options_,
                             p.x, p.y, p.width, p.height);
        if (showMargins_) {
            const double dash = 1.0;
            cairo_set_dash(cr, &dash, 1, 0);
            cairo_set_line_width(cr, 1);
            cairo_set_source_rgb(cr, 0xC6 / 255.0, 0xC6 / 255.0, 0xC6 / 255.0);
            for (int y : {p.y, p.y + p.height}) {
                cairo_move_to(cr, paper.x, y + 0.5);
                cairo_line_to(cr, paper.x + paper.width, y + 0.5);
            }
            for (int x : {p.x, p.x + p.width}) {
                cairo_move_to(cr, x + 0.5, paper.y);
                cairo_line_to(cr, x + 0.5, paper.y + paper.height);
            }
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        wxImage image(size.x, size.y);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        unsigned char* rgb = image.GetData();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const auto px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
                unsigned char* o = rgb + (static_cast<std::size_t>(y) * size.x + x) * 3;
                o[0] = (px >> 16) & 0xFF;
                o[1] = (px >> 8) & 0xFF;
                o[2] = px & 0xFF;
            }
        cairo_surface_destroy(surface);
        dc.DrawBitmap(wxBitmap(image), 0, 0);
    }

    // Which margin line (0 left, 1 top, 2 right, 3 bottom) lies under the point, -1 none.
    int HitTest(wxPoint pt) const {
        const wxRect p = Printable();
        if (std::abs(pt.x - p.x) < 3) return 0;
        if (std::abs(pt.y - p.y) < 3) return 1;
        if (std::abs(pt.x - (p.x + p.width)) < 3) return 2;
        if (std::abs(pt.y - (p.y + p.height)) < 3) return 3;
        return -1;
    }
    void OnMouseMove(wxMouseEvent& e) {
        if (!showMargins_) return;
        if (dragged_ < 0) {
            const int line = HitTest(e.GetPosition());
            canvas_->SetCursor(line < 0 ? wxCursor(wxCURSOR_ARROW)
                                        : wxCursor(line % 2 == 0 ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
            return;
        }
        DragTo(e.GetPosition());
    }
    void OnMouseDown(wxMouseEvent& e) {
        dragged_ = showMargins_ ? HitTest(e.GetPosition()) : -1;
        if (dragged_ >= 0 && !canvas_->HasCapture()) canvas_->CaptureMouse();
    }
    void OnMouseUp(wxMouseEvent& e) {
        if (dragged_ >= 0) DragTo(e.GetPosition());
        dragged_ = -1;
        if (canvas_->HasCapture()) canvas_->ReleaseMouse();
    }
    // The dragged line follows the mouse within [0, 50 mm] of its paper edge; the margin is
    // taken in whole millimetres (a drag to the end is 50).
    void DragTo(wxPoint pt) {
        const wxRect paper = PaperRect();
        const double dpmm = PixelsPerMm();
        const double dpi = dpmm * print::kMmPerInch;
        const int maxPixels = print::MarginPixels(print::kMaxMargin, dpi);
        int distance = 0;
        switch (dragged_) {
            case 0: distance = pt.x - paper.x; break;
            case 1: distance = pt.y - paper.y; break;
            case 2: distance = paper.x + paper.width - pt.x; break;
            case 3: distance = paper.y + paper.height - pt.y; break;
            default: return;
        }
        distance = std::clamp(distance, 0, maxPixels);
        const int mm = print::MarginFromDrag(distance, dpi);
        const int spin[] = {2, 0, 3, 1};  // margin_ order: top, bottom, left, right
        SetMarginAt(spin[dragged_], mm);
        margin_[spin[dragged_]]->SetValue(MarginAt(spin[dragged_]));
        canvas_->Refresh();
    }

    void OnPrint(wxCommandEvent&) {
        const int range = range_->GetSelection() + 1;
        const print::SheetRange sheets =
            print::ChooseSheets(range, preview_->GetValue(), from_->GetValue(), to_->GetValue(), SheetCount());
        if (sheets.message != 0) {
            (sheets.field == 1 ? static_cast<wxWindow*>(preview_) : sheets.field == 2 ? from_ : to_)->SetFocus();
            ShowMessage(sheets.message, this);
            return;
        }
        Profile& p = AppProfile();
        p.WriteInt(kSection, "Hani", range);
        p.WriteInt(kSection, "Warituke", options_.perSheet);
        p.WriteInt(kSection, "WakuAri", options_.framePages ? 1 : 0);
        p.WriteInt(kSection, "JunH", options_.rowByRow ? 1 : 0);
        p.WriteInt(kSection, "MarginLmm", margins_.left);
        p.WriteInt(kSection, "MarginRmm", margins_.right);
        p.WriteInt(kSection, "MarginTmm", margins_.top);
        p.WriteInt(kSection, "MarginBmm", margins_.bottom);

        wxPrintDialogData data;
        data.SetMinPage(1);
        data.SetMaxPage(sheets.to - sheets.from + 1);
        wxPrinter printer(&data);
        SheetPrintout printout(core_.Canvas().Renderer(), options_, margins_, sheets.from, sheets.to);
        const bool printed = printer.Print(this, &printout, true);
        if (!printed && (printout.Failed() || wxPrinter::GetLastError() == wxPRINTER_ERROR))
            wxMessageBox(wxString::FromUTF8("印刷できませんでした"), wxString::FromUTF8(std::string(kAppName)),
                         wxOK | wxICON_ERROR, this);
        EndModal(wxID_OK);
    }

    EditorCore& core_;
    print::Margins margins_;
    print::SheetOptions options_;
    bool showMargins_ = false;
    int dragged_ = -1;
    wxRadioBox* perSheet_ = nullptr;
    wxRadioBox* order_ = nullptr;
    wxCheckBox* frame_ = nullptr;
    wxCheckBox* showMarginsBox_ = nullptr;
    std::array<wxSpinCtrl*, 4> margin_{};
    wxRadioBox* range_ = nullptr;
    wxSpinCtrl* from_ = nullptr;
    wxSpinCtrl* to_ = nullptr;
    wxSpinCtrl* preview_ = nullptr;
    wxStaticText* sheetsLabel_ = nullptr;
    wxPanel* canvas_ = nullptr;
};

// ---- the JPEG quality ----------------------------------------------------------------------------

int AskJpegQuality(wxWindow* parent) {
    wxDialog dlg(parent, wxID_ANY, wxString::FromUTF8("画質設定"));
    const int start = std::clamp(AppProfile().GetInt("Last", "Quality", 100), 10, 100);
    auto* slider = new wxSlider(&dlg, wxID_ANY, start, 10, 100);
    auto* value = new wxStaticText(&dlg, wxID_ANY, wxString::Format("%d", start));
    auto* presets = new wxBoxSizer(wxHORIZONTAL);
    for (int q = 10; q <= 100; q += 10) {
        auto* b = new wxButton(&dlg, wxID_ANY, wxString::Format("%d", q), wxDefaultPosition, wxSize(40, -1));
        b->Bind(wxEVT_BUTTON, [slider, value, q](wxCommandEvent&) {
            slider->SetValue(q);
            value->SetLabel(wxString::Format("%d", q));
        });
        presets->Add(b);
    }
    slider->Bind(wxEVT_SLIDER, [slider, value](wxCommandEvent&) {
        value->SetLabel(wxString::Format("%d", slider->GetValue()));
    });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8("画質：")), 0, wxALIGN_CENTER_VERTICAL);
    row->Add(slider, 1, wxEXPAND);
    row->Add(value, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(&dlg, wxID_OK, wxString::FromUTF8("決定(&S)")));
    buttons->Add(new wxButton(&dlg, wxID_CANCEL, wxString::FromUTF8("中止(&C)")), 0, wxLEFT, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, 6);
    top->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8("低画質　←・→　高画質")), 0, wxALL, 6);
    top->Add(presets, 0, wxALL, 6);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);
    dlg.SetSizerAndFit(top);
    if (dlg.ShowModal() != wxID_OK) return 0;
    AppProfile().WriteInt("Last", "Quality", slider->GetValue());
    return slider->GetValue();
}

std::optional<ImageFileChoice> AskImageFileWithPlatformDialog(wxWindow* parent, const std::string& proposed,
                                                              int filterIndex) {
    const std::filesystem::path proposedPath(proposed);
    wxFileDialog files(parent, wxString::FromUTF8("保存するファイルを指定"),
                       wxString::FromUTF8(proposedPath.parent_path().string()),
                       wxString::FromUTF8(proposedPath.filename().string()), wxString::FromUTF8(ImageFilterWildcard()),
                       wxFD_SAVE);
    files.SetFilterIndex(filterIndex - 1);
    if (files.ShowModal() != wxID_OK) return std::nullopt;
    return ImageFileChoice{files.GetPath().utf8_string(), files.GetFilterIndex() + 1};
}

ImageFileChoiceDialog& ImageFileChoiceDialogInUse() {
    static ImageFileChoiceDialog dialog;
    return dialog;
}

}  // namespace

void SetImageFileChoiceDialog(ImageFileChoiceDialog dialog) { ImageFileChoiceDialogInUse() = std::move(dialog); }

void RunPrintDialog(wxWindow* parent, EditorCore& core) {
    PrintDialog dlg(parent, core);
    dlg.ShowModal();
}

bool SaveCurrentPageAsImage(wxWindow* parent, EditorCore& core) {
    DocumentHeader& h = core.Header();
    const std::string proposed = ProposedImageName(core.App().Doc().GetPathName());
    const ImageFileChoiceDialog& ask = ImageFileChoiceDialogInUse();
    const std::optional<ImageFileChoice> choice =
        ask ? ask(parent, proposed, kImageFilterJpeg) : AskImageFileWithPlatformDialog(parent, proposed, kImageFilterJpeg);
    if (!choice || ImageFilterAt(choice->filterIndex) == nullptr) return false;
    const int filter = choice->filterIndex;
    const std::string path = CompleteImagePath(choice->path, filter);
    int quality = 100;
    if (filter == kImageFilterJpeg) {
        quality = AskJpegQuality(parent);
        if (quality == 0) return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && ShowMessage(30056, parent, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    double zoom = 1.0;
    if (h.ZoomFactor != 1.0f) {
        const int answer = ShowMessage(30032, parent, {}, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer != IDYES && answer != IDNO) return false;
        if (answer == IDYES) zoom = h.ZoomFactor;
    }
    core.DeselectAll();
    PageImageRequest request;
    request.page = h.CurrentPage;
    request.filterIndex = filter;
    request.jpegQuality = quality;
    request.zoom = zoom;
    request.path = path;
    const CodecStatus status = SavePageImage(core.Canvas().Renderer(), request);
    if (status == CodecStatus::NoMemory || status == CodecStatus::TooLarge) {
        ShowMessage(30001, parent);
        return false;
    }
    if (status != CodecStatus::Ok) {
        ShowMessage(30025, parent, std::string(CodecStatusText(status)) + "\n");
        return false;
    }
    if (ShowMessage(30069, parent, {}, MB_YESNO | MB_ICONQUESTION) == IDYES)
        shell::ShowFolder(std::filesystem::path(path).parent_path().string());
    return true;
}

}  // namespace tessaro
