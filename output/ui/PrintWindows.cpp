/*
 * Lets the user set up, preview and print the pages of a document, and save its current page as an
 * image file. The print dialog keeps its whole state in one set of options and one printer choice;
 * the controls write into these, the preview geometry is derived from them, and painting, margin
 * dragging and the final job read the result. Changes to paper, margins or canvas size therefore
 * have to pass through the layout step before the preview is right. The image path is a chain of
 * questions that ends in one save call, and a cancelled question stops it. Printer set-up and
 * image file choice can each be replaced by a callable kept in a function-local static; while that
 * is empty, the built-in dialog is used.
 */
#include "output/ui/PrintWindows.h"

#include <cairo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "app/ui/SurfaceBitmap.h"
#include "output/PageImageSave.h"
#include "output/PrintLayout.h"
#include "output/ui/GtkPrinters.h"
#include "platform/ImageSurface.h"
#include "platform/Messages.h"
#include "platform/SafeFile.h"
#include "platform/Profile.h"
#include "platform/Shell.h"
#include "view/EditorCore.h"

namespace tessaro {
namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s); }
wxString U(const char* s) { return wxString::FromUTF8(s); }

// ---- printing ----------------------------------------------------------------------------------

PrinterSetupDialog& SetupDialogInUse() {
    // Built at the first call and empty until SetPrinterSetupDialog fills it; RunSetup tests it
    // for that.
    static PrinterSetupDialog dialog;
    return dialog;
}

// Returns nullopt when the set-up is cancelled. A choice from the replacement dialog goes through
// NormaliseChoice first, while the GTK set-up's result is passed on as it comes.
std::optional<print::PrinterChoice> RunSetup(wxWindow* parent, const print::PrinterChoice& current) {
    if (const PrinterSetupDialog& standIn = SetupDialogInUse()) {
        std::optional<print::PrinterChoice> chosen = standIn(parent, current);
        if (!chosen) return std::nullopt;
        return print::NormaliseChoice(*chosen);
    }
    return gtkprint::RunPrinterSetup(parent, current);
}

// The picture of a pages-per-sheet button (order 0) or of an order button (1 along the rows,
// 2 down the columns): a sheet with its cells, the order drawn through them.
wxBitmap SheetPicture(int perSheet, int order) {
    // The cells are laid out 4 pixels inside the sheet's edge, so in an area of 22 by 32 pixels.
    constexpr int kW = 30, kH = 40;
    wxBitmap bitmap(kW, kH, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(96, 96, 96)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, kW, kH);
    // Order 0 is laid out along the rows like order 1; the two differ only in the line drawn
    // below.
    const auto cells = print::LayoutSheet(0, perSheet, perSheet, order != 2, 4, 4, kW - 8, kH - 8);
    dc.SetPen(wxPen(wxColour(112, 146, 190)));
    dc.SetBrush(wxBrush(wxColour(200, 220, 245)));
    // The centres of the cells in the order LayoutSheet returns them, which is the order the line
    // follows.
    std::vector<wxPoint> path;
    for (const print::CellRect& c : cells) {
        dc.DrawRectangle(c.x, c.y, c.width, c.height);
        path.emplace_back(c.x + c.width / 2, c.y + c.height / 2);
    }
    // One cell gives no line to draw, so at least two points are needed. The dot marks the last
    // cell and so shows the direction.
    if (order != 0 && path.size() > 1) {
        dc.SetPen(wxPen(wxColour(200, 40, 40), 2));
        dc.DrawLines(static_cast<int>(path.size()), path.data());
        dc.SetBrush(wxBrush(wxColour(200, 40, 40)));
        dc.DrawCircle(path.back(), 2);
    }
    // The bitmap must be released from the DC before it is handed out, as a bitmap still selected
    // into a DC must not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// A spin as wide as the toolkit needs it for the widest value it will ever hold (`widest`): GTK
// measures a spin by the digits of its range and complains at every layout of one narrower.
wxSpinCtrl* NewSpin(wxWindow* parent, int id, int widest, int minimum, int maximum, int value) {
    auto* spin = new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                                widest, widest);
    // The best size is taken while the range is still widest to widest. Once SetRange has narrowed
    // it, the spin would be measured for fewer digits and be too narrow when the range grows
    // again.
    spin->SetMinSize(wxSize(spin->GetBestSize().x, -1));
    spin->SetRange(minimum, maximum);
    spin->SetValue(value);
    return spin;
}

// Gives the number in the field with blanks at both ends ignored. Empty text, text that is not
// wholly a number such as "3a", and values beyond 32 bits all give 0, which is left to
// ChooseSheets to judge.
int NumberIn(const wxTextCtrl* edit) {
    long v = 0;
    wxString text = edit->GetValue();
    text.Trim(true).Trim(false);
    if (text.empty() || !text.ToLong(&v) || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int>(v);
}

class PrintDialog final : public wxDialog {
public:
    // Loads options and printer first, then builds the controls, then fills them. Handlers that
    // test ready_ do nothing until the end, so filling the controls is not taken for input by the
    // user.
    PrintDialog(wxWindow* parent, EditorCore& core)
        : wxDialog(parent, wxID_ANY, U("印刷"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
          core_(core), renderer_(core.Canvas().Renderer()) {
        Profile& profile = AppProfile();
        options_ = print::LoadPrintOptions(profile);
        choice_ = print::ChoiceFromSettings(core_.App().PrintSettings);
        // The offsets are looked up by printer name, so without a chosen printer there are none to
        // fetch.
        if (!choice_.printer.empty()) {
            const gtkprint::Offsets offsets = gtkprint::PrinterOffsets(choice_.printer);
            choice_.offsetXmm = offsets.xMm;
            choice_.offsetYmm = offsets.yMm;
        }
        // Clamped before Build, which gives the margin spins their first values from these
        // margins.
        options_.margins = print::ClampMargins(options_.margins, choice_.Minimum());
        Build();
        // Moves and resizes are noted as they happen, because the normal rectangle can no longer
        // be read from the window once it is maximized.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            NoteNormalRect();
            e.Skip();
        });
        Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
            NoteNormalRect();
            e.Skip();
        });

        (options_.range == 2 ? rangePreviewed_ : options_.range == 3 ? rangeFromTo_ : rangeAll_)->SetValue(true);
        frame_->SetValue(options_.sheet.framePages);
        rowByRow_->SetValue(options_.sheet.rowByRow);
        columnByColumn_->SetValue(!options_.sheet.rowByRow);
        showMargins_->SetValue(options_.showMargins);
        // Also sets the sheet count, the preview spin and the from and to fields, all of which
        // depend on the pages per sheet.
        SetPagesPerSheet(options_.sheet.perSheet);
        ShowPrinter();

        GetSizer()->SetSizeHints(this);
        // The size fitted to the controls becomes the smallest one, and a smaller stored size is
        // raised to it below.
        SetMinSize(GetSize());
        const print::DialogPlacement place = print::LoadPlacement(profile);
        const wxSize screen = wxGetDisplaySize();
        // A stored place that fails this test is dropped whole, size included: the dialog keeps
        // its fitted size and is centred.
        if (print::PlacementOnScreen(place, screen.x, screen.y))
            SetSize(place.x, place.y, std::max(place.width, GetMinSize().x), std::max(place.height, GetMinSize().y));
        else
            CentreOnParent();
        // Taken before Maximize, so that a dialog opened maximized and closed that way still
        // stores a normal rectangle.
        normalRect_ = GetRect();
        if (place.zoomed) Maximize();
        // From here on the handlers react. The layout is computed once by hand because size events
        // of the canvas were ignored until now.
        ready_ = true;
        ComputePreviewLayout();
    }

    // What closing stores: the margins shown or not, and the window's place.
    void StoreClosing() {
        print::DialogPlacement place;
        place.zoomed = IsMaximized();
        // For a maximized window the last normal rectangle is stored, so that the next opening has
        // a sensible size to return to.
        const wxRect r = place.zoomed ? normalRect_ : GetRect();
        place.x = r.x;
        place.y = r.y;
        place.width = r.width;
        place.height = r.height;
        print::StoreClosing(AppProfile(), place, options_.showMargins);
    }

private:
    // Creates the controls, arranges them in a left column beside the preview canvas, and binds
    // the events last, when the members the handlers use have been set.
    void Build() {
        auto* left = new wxBoxSizer(wxVERTICAL);

        auto* printerBox = new wxStaticBoxSizer(wxVERTICAL, this, U("1 プリンタ："));
        wxWindow* pb = printerBox->GetStaticBox();
        // wxRB_GROUP starts a new group, and the radio buttons created after it join it until the
        // next one with that flag. The order of creation therefore matters here and for the ranges
        // below.
        portrait_ = new wxRadioButton(pb, kPrintIdPortrait, U("縦"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        landscape_ = new wxRadioButton(pb, kPrintIdLandscape, U("横"));
        auto* setup = new wxButton(pb, kPrintIdSetup, U("設定(&P)"));
        auto* orientationRow = new wxBoxSizer(wxHORIZONTAL);
        orientationRow->Add(portrait_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        orientationRow->Add(landscape_, 0, wxALIGN_CENTER_VERTICAL);
        orientationRow->AddStretchSpacer();
        orientationRow->Add(setup, 0, wxALIGN_CENTER_VERTICAL);
        auto* printerGrid = new wxFlexGridSizer(2, 2, 4);
        printerGrid->AddGrowableCol(1);
        // Adds a caption with an empty value beside it and returns the value for later filling.
        // The value has a fixed width and ends in an ellipsis, so a long printer name does not
        // shift the layout.
        auto label = [&](wxWindow* parent, int id, const char* caption) {
            printerGrid->Add(new wxStaticText(parent, wxID_ANY, U(caption)), 0, wxALIGN_CENTER_VERTICAL);
            auto* value = new wxStaticText(parent, id, wxEmptyString, wxDefaultPosition, wxSize(200, -1),
                                           wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
            printerGrid->Add(value, 1, wxEXPAND);
            return value;
        };
        printerName_ = label(pb, kPrintIdPrinterName, "プリンタ名：");
        paperName_ = label(pb, kPrintIdPaperName, "用紙：");
        paperSize_ = label(pb, kPrintIdPaperSize, "サイズ：");
        printerBox->Add(orientationRow, 0, wxEXPAND | wxALL, 4);
        printerBox->Add(printerGrid, 0, wxEXPAND | wxALL, 4);

        auto* rangeBox = new wxStaticBoxSizer(wxVERTICAL, this, U("2 印刷範囲："));
        wxWindow* rb = rangeBox->GetStaticBox();
        rangeAll_ = new wxRadioButton(rb, kPrintIdRangeAll, U("すべての頁(&A)"), wxDefaultPosition, wxDefaultSize,
                                      wxRB_GROUP);
        rangePreviewed_ = new wxRadioButton(rb, kPrintIdRangePreviewed, U("現在プレビューの頁(&N)"));
        rangeFromTo_ = new wxRadioButton(rb, kPrintIdRangeFromTo, U("頁指定(&R)"));
        from_ = new wxTextCtrl(rb, kPrintIdFrom, "1", wxDefaultPosition, wxSize(56, -1));
        to_ = new wxTextCtrl(rb, kPrintIdTo, "1", wxDefaultPosition, wxSize(56, -1));
        auto* fromTo = new wxBoxSizer(wxHORIZONTAL);
        fromTo->AddSpacer(20);
        fromTo->Add(new wxStaticText(rb, wxID_ANY, U("開始：")), 0, wxALIGN_CENTER_VERTICAL);
        fromTo->Add(from_, 0, wxALIGN_CENTER_VERTICAL);
        fromTo->Add(new wxStaticText(rb, wxID_ANY, U(" - 終了：")), 0, wxALIGN_CENTER_VERTICAL);
        fromTo->Add(to_, 0, wxALIGN_CENTER_VERTICAL);
        for (wxWindow* w : {static_cast<wxWindow*>(rangeAll_), static_cast<wxWindow*>(rangePreviewed_),
                            static_cast<wxWindow*>(rangeFromTo_)})
            rangeBox->Add(w, 0, wxALL, 2);
        rangeBox->Add(fromTo, 0, wxALL, 2);

        auto* marginBox = new wxStaticBoxSizer(wxVERTICAL, this, U("3 余白：(max : 50mm)"));
        wxWindow* mb = marginBox->GetStaticBox();
        // Four columns hold two pairs of caption and spin, so top and bottom share the first row,
        // left and right the second.
        auto* marginGrid = new wxFlexGridSizer(4, 4, 6);
        // This order must match MarginOf, SetMarginOf and SpinOfLine, since the index i stands for
        // the same margin in all of them.
        const std::array<std::pair<int, const char*>, 4> margins = {
            {{kPrintIdMarginTop, "上"}, {kPrintIdMarginBottom, "下"}, {kPrintIdMarginLeft, "左"},
             {kPrintIdMarginRight, "右"}}};
        const print::Margins minimum = choice_.Minimum();
        for (std::size_t i = 0; i < margins.size(); ++i) {
            marginGrid->Add(new wxStaticText(mb, wxID_ANY, U(margins[i].second)), 0, wxALIGN_CENTER_VERTICAL);
            margin_[i] = NewSpin(mb, margins[i].first, print::kMaxMargin, MarginOf(minimum, i), print::kMaxMargin,
                                 MarginOf(options_.margins, i));
            marginGrid->Add(margin_[i], 0, wxALIGN_CENTER_VERTICAL);
        }
        showMargins_ = new wxCheckBox(mb, kPrintIdShowMargins, U("余白を表示(&M)"));
        marginBox->Add(marginGrid, 0, wxALL, 4);
        marginBox->Add(showMargins_, 0, wxALL, 4);

        auto* sheetBox = new wxStaticBoxSizer(wxVERTICAL, this, U("4 1頁の枚数："));
        wxWindow* sb = sheetBox->GetStaticBox();
        // The arguments perSheet and order are those of SheetPicture. The two order buttons both
        // show six cells, as the order can be chosen only for six pages.
        auto picture = [sb](int id, int perSheet, int order) {
            return new wxBitmapToggleButton(sb, id, SheetPicture(perSheet, order));
        };
        one_ = picture(kPrintIdOnePerSheet, 1, 0);
        two_ = picture(kPrintIdTwoPerSheet, 2, 0);
        six_ = picture(kPrintIdSixPerSheet, 6, 0);
        rowByRow_ = picture(kPrintIdRowByRow, 6, 1);
        columnByColumn_ = picture(kPrintIdColumnByColumn, 6, 2);
        auto* pictures = new wxBoxSizer(wxHORIZONTAL);
        pictures->Add(one_);
        pictures->Add(two_, 0, wxLEFT, 2);
        pictures->Add(six_, 0, wxLEFT, 2);
        pictures->AddSpacer(12);
        pictures->Add(new wxStaticText(sb, wxID_ANY, U("方向")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        pictures->Add(rowByRow_);
        pictures->Add(columnByColumn_, 0, wxLEFT, 2);
        frame_ = new wxCheckBox(sb, kPrintIdFrame, U("頁に枠を付ける"));
        sheetBox->Add(pictures, 0, wxALL, 4);
        sheetBox->Add(frame_, 0, wxALL, 4);

        // A document has at most kMaxPages pages, so as many sheets.
        previewSheet_ = NewSpin(this, kPrintIdPreviewSheet, kMaxPages, 1, 1, 1);
        sheetCount_ = new wxStaticText(this, kPrintIdSheetCount, U("/ 1頁"));
        auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
        previewRow->Add(new wxStaticText(this, wxID_ANY, U("プレビュー：")), 0, wxALIGN_CENTER_VERTICAL);
        previewRow->Add(previewSheet_, 0, wxALIGN_CENTER_VERTICAL);
        previewRow->Add(sheetCount_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);

        auto* print = new wxButton(this, wxID_OK, U("印刷実行(&S)"));
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->Add(print);
        buttons->Add(new wxButton(this, wxID_CANCEL, U("中止(&C)")), 0, wxLEFT, 6);
        print->SetDefault();

        left->Add(printerBox, 0, wxEXPAND | wxALL, 4);
        left->Add(rangeBox, 0, wxEXPAND | wxALL, 4);
        left->Add(marginBox, 0, wxEXPAND | wxALL, 4);
        left->Add(sheetBox, 0, wxEXPAND | wxALL, 4);
        left->Add(previewRow, 0, wxALL, 6);
        left->AddStretchSpacer();
        left->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);

        canvas_ = new wxPanel(this, kPrintIdPreview, wxDefaultPosition, wxSize(380, 460));
        // The paint handler covers the whole client area, so the background is not erased first,
        // which would flicker.
        canvas_->SetBackgroundStyle(wxBG_STYLE_PAINT);
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(left, 0, wxEXPAND);
        // The preview reaches to 2 pixels short of the client area's right and bottom edges.
        top->Add(canvas_, 1, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 2);
        SetSizer(top);

        portrait_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetOrientation(1); });
        landscape_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetOrientation(2); });
        setup->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetup(); });
        rangeAll_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetRange(1); });
        rangePreviewed_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetRange(2); });
        rangeFromTo_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetRange(3); });
        // Typing a sheet number chooses the range of sheets.
        for (wxTextCtrl* edit : {from_, to_})
            edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
                // SetPagesPerSheet refills these fields with ChangeValue, which sends no text
                // event, so only an edit of the text gets here.
                if (!ready_) return;
                rangeFromTo_->SetValue(true);
                options_.range = 3;
            });
        // A margin is taken when its spin changes it and when its field loses the focus (the
        // field then holds the number typed, brought into the spin's range).
        for (std::size_t i = 0; i < margin_.size(); ++i) {
            margin_[i]->Bind(wxEVT_SPINCTRL, [this, i](wxSpinEvent&) { OnMarginEdited(i); });
            margin_[i]->Bind(wxEVT_KILL_FOCUS, [this, i](wxFocusEvent& e) {
                OnMarginEdited(i);
                e.Skip();
            });
        }
        showMargins_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            options_.showMargins = showMargins_->GetValue();
            canvas_->Refresh();
        });
        frame_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            options_.sheet.framePages = frame_->GetValue();
            canvas_->Refresh();
        });
        one_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ChoosePagesPerSheet(1); });
        two_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ChoosePagesPerSheet(2); });
        six_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ChoosePagesPerSheet(6); });
        rowByRow_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { SetOrder(true); });
        columnByColumn_->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { SetOrder(false); });
        previewSheet_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { OnPreviewSheet(); });
        // Bound beside the spin event so that the preview also follows a number while it is being
        // typed.
        previewSheet_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnPreviewSheet(); });
        // The handler does not skip the event, so wxDialog's own closing on wxID_OK does not run.
        // The dialog stays open until PrintSheets calls EndModal, which lets a refused job be
        // corrected.
        print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrint(); });

        canvas_->Bind(wxEVT_PAINT, &PrintDialog::OnPaintPreview, this);
        canvas_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            // A new canvas size changes the scale of the paper, so repainting alone is not enough.
            if (ready_) ComputePreviewLayout();
            e.Skip();
        });
        canvas_->Bind(wxEVT_MOTION, &PrintDialog::OnMouseMove, this);
        canvas_->Bind(wxEVT_LEFT_DOWN, &PrintDialog::OnMouseDown, this);
        canvas_->Bind(wxEVT_LEFT_UP, &PrintDialog::OnMouseUp, this);
        // wxWidgets requires a window that captures the mouse to handle the loss of the capture.
        // The drag is dropped here and the margins stay as they were before it.
        canvas_->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
            dragLine_ = -1;
            canvas_->Refresh();
        });
    }

    // The margins in the order of the spins: top, bottom, left, right.
    static int MarginOf(const print::Margins& m, std::size_t i) {
        const int values[] = {m.top, m.bottom, m.left, m.right};
        return values[i];
    }
    static void SetMarginOf(print::Margins& m, std::size_t i, int mm) {
        int* fields[] = {&m.top, &m.bottom, &m.left, &m.right};
        *fields[i] = mm;
    }
    // The spin of a margin line (0 left, 1 top, 2 right, 3 bottom).
    static std::size_t SpinOfLine(int line) {
        const std::size_t spins[] = {2, 0, 3, 1};
        return spins[line];
    }

    int SheetCount() const { return print::SheetCount(core_.Header().PageCount, options_.sheet.perSheet); }

    void NoteNormalRect() {
        // A maximized or iconized window has a rectangle that is of no use for restoring it, so
        // the last normal one is kept.
        if (!IsMaximized() && !IsIconized()) normalRect_ = GetRect();
    }

    // The printer, its paper and orientation as the dialog shows them; the margins' limits
    // follow the printer.
    void ShowPrinter() {
        printerName_->SetLabel(choice_.printer.empty() ? U("(未選択)") : U(choice_.printer));
        paperName_->SetLabel(U(print::PaperName(choice_.paperCode)));
        (choice_.orientation == 2 ? landscape_ : portrait_)->SetValue(true);
        const print::Margins minimum = choice_.Minimum();
        // Another printer may have larger minimum margins, so the stored margins are raised along
        // with the spins; otherwise the two would differ.
        options_.margins = print::ClampMargins(options_.margins, minimum);
        for (std::size_t i = 0; i < margin_.size(); ++i) {
            // The range comes before the value, because a spin holds a value only within its
            // current range.
            margin_[i]->SetRange(MarginOf(minimum, i), print::kMaxMargin);
            margin_[i]->SetValue(MarginOf(options_.margins, i));
        }
    }

    // Derives geometry_, paper_ and printable_ from the canvas size, the sheet and the margins.
    // Painting and hit testing only read these, so it must run after a change to one of the three,
    // or the lines would be drawn and caught at their old places.
    void ComputePreviewLayout() {
        const wxSize s = canvas_->GetClientSize();
        const print::Sheet sheet = choice_.SheetSize();
        paperSize_->SetLabel(U(print::PaperSizeText(sheet.widthMm, sheet.heightMm)));
        // The margins and the pages at the scale the paper is drawn at: what prints.
        geometry_ = print::PreviewGeometry(print::Box{0, 0, s.x, s.y}, sheet);
        paper_ = geometry_.paper;
        printable_ = geometry_.Printable(options_.margins);
        canvas_->Refresh();
    }

    // The one way a new printer, paper or orientation enters the dialog.
    void AdoptChoice(const print::PrinterChoice& chosen) {
        // ApplyChoice needs the old choice as well as the new one, so it is copied before being
        // overwritten.
        const print::PrinterChoice before = choice_;
        choice_ = chosen;
        print::ApplyChoice(core_.App().PrintSettings, before, choice_, AppProfile());
        // ShowPrinter clamps the margins to the new printer's limits and has to come before the
        // layout that uses them.
        ShowPrinter();
        ComputePreviewLayout();
    }

    void OnSetup() {
        if (std::optional<print::PrinterChoice> chosen = RunSetup(this, choice_)) AdoptChoice(*chosen);
    }

    void SetOrientation(int orientation) {
        if (!ready_ || orientation == choice_.orientation) return;
        // Works on a copy, so that AdoptChoice still finds the old orientation in choice_.
        print::PrinterChoice turned = choice_;
        turned.orientation = orientation;
        AdoptChoice(turned);
    }

    // The ranges are 1 for all pages, 2 for the sheet in the preview and 3 for the from and to
    // fields.
    void SetRange(int range) {
        options_.range = range;
        if (range != 3) canvas_->Refresh();
    }

    void OnMarginEdited(std::size_t i) {
        // An unchanged value ends here, so merely leaving a field costs no new layout. A focus
        // loss while the dialog is not shown is ignored as well.
        if (!ready_ || !IsShown() || MarginOf(options_.margins, i) == margin_[i]->GetValue()) return;
        SetMarginOf(options_.margins, i, margin_[i]->GetValue());
        options_.margins = print::ClampMargins(options_.margins, choice_.Minimum());
        ComputePreviewLayout();
    }

    void ChoosePagesPerSheet(int n) {
        // The buttons work as radio buttons: the one pressed stays down.
        if (n != options_.sheet.perSheet) SetPagesPerSheet(n);
        one_->SetValue(n == 1);
        two_->SetValue(n == 2);
        six_->SetValue(n == 6);
    }

    // Changing the pages per sheet renumbers the sheets, so the preview goes back to the first
    // sheet and the from and to fields to the full range.
    void SetPagesPerSheet(int n) {
        // Stored first, because SheetCount below reads it. The buttons follow the stored value,
        // which need not equal n.
        options_.sheet.perSheet = print::NormalPagesPerSheet(n);
        one_->SetValue(options_.sheet.perSheet == 1);
        two_->SetValue(options_.sheet.perSheet == 2);
        six_->SetValue(options_.sheet.perSheet == 6);
        rowByRow_->Enable(options_.sheet.perSheet == 6);
        columnByColumn_->Enable(options_.sheet.perSheet == 6);
        firstPreviewPage_ = 1;
        const int sheets = SheetCount();
        // The spin's range stays at least 1 to 1 even when there are no sheets.
        previewSheet_->SetRange(1, std::max(1, sheets));
        previewSheet_->SetValue(1);
        sheetCount_->SetLabel(wxString::Format(U("/ %d頁"), sheets));
        // ChangeValue sends no text event; SetValue would send one and switch the range to the
        // from and to fields.
        from_->ChangeValue("1");
        to_->ChangeValue(wxString::Format("%d", sheets));
        canvas_->Refresh();
    }

    void SetOrder(bool rowByRow) {
        // Both buttons are set before the test for a change: a click on the one already down would
        // otherwise leave it up.
        rowByRow_->SetValue(rowByRow);
        columnByColumn_->SetValue(!rowByRow);
        if (rowByRow == options_.sheet.rowByRow) return;
        options_.sheet.rowByRow = rowByRow;
        canvas_->Refresh();
    }

    void OnPreviewSheet() {
        if (!ready_) return;
        const int sheet = previewSheet_->GetValue();
        // While a number is being typed it can lie outside the sheets; the preview then stays
        // where it is.
        if (sheet < 1 || sheet > SheetCount()) return;
        // Sheet 3 with six pages per sheet starts at page (3 - 1) * 6 + 1 = 13.
        firstPreviewPage_ = (sheet - 1) * options_.sheet.perSheet + 1;
        canvas_->Refresh();
    }

    void OnPaintPreview(wxPaintEvent&) {
        // A paint handler has to create its wxPaintDC even if it then draws nothing, so this
        // stands before the early returns.
        wxPaintDC dc(canvas_);
        const wxSize size = canvas_->GetClientSize();
        if (size.x <= 0 || size.y <= 0) return;
        // The scene is drawn with cairo into an image of the canvas size and copied to the window
        // in one step, so no half-drawn state is seen.
        ImageSurface surface = ImageSurface::Create(size.x, size.y, PixelFormat::Rgb24);
        if (!surface.IsValid()) return;
        cairo_t* cr = cairo_create(surface.CairoSurface());
        print::PreviewScene scene;
        scene.area = print::Box{0, 0, size.x, size.y};
        scene.paper = paper_;
        scene.printable = printable_;
        // The dialog counts pages from 1, the scene from 0.
        scene.firstPage = firstPreviewPage_ - 1;
        scene.options = options_.sheet;
        scene.dpi = geometry_.dpiX;
        scene.showMargins = options_.showMargins;
        scene.dragLine = dragLine_;
        scene.dragPosition = dragPosition_;
        print::DrawPreview(renderer_, cr, scene);
        cairo_destroy(cr);
        // The flush makes cairo finish its drawing in the image's memory before ToBitmap reads the
        // pixels.
        cairo_surface_flush(surface.CairoSurface());
        dc.DrawBitmap(ToBitmap(surface), 0, 0);
    }

    // ---- margins dragged on the preview ----
    void DragTo(const wxPoint& pt) {
        // The line's position is computed from the distance, not straight from the pointer, so
        // what is drawn is the margin that a release would take. The options themselves stay
        // unchanged until OnMouseUp.
        dragDistance_ = print::DraggedMarginDistance(dragLine_, pt.x, pt.y, paper_, choice_.Minimum(), geometry_.dpiX,
                                                     geometry_.dpiY);
        dragPosition_ = print::DraggedLinePosition(dragLine_, dragDistance_, paper_);
        canvas_->Refresh();
    }
    void OnMouseMove(wxMouseEvent& e) {
        if (!options_.showMargins) return;
        // Without a drag the move only picks the cursor. Even lines, 0 left and 2 right, move
        // sideways; odd ones, 1 top and 3 bottom, move up and down.
        if (dragLine_ < 0) {
            const int line = print::HitTestMarginLine(printable_, e.GetX(), e.GetY());
            canvas_->SetCursor(line < 0 ? wxCursor(wxCURSOR_ARROW)
                                        : wxCursor(line % 2 == 0 ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS));
            return;
        }
        DragTo(e.GetPosition());
    }
    void OnMouseDown(wxMouseEvent& e) {
        // With the margins hidden there is no line to catch, so no drag begins.
        dragLine_ = options_.showMargins ? print::HitTestMarginLine(printable_, e.GetX(), e.GetY()) : -1;

        if (dragLine_ < 0) return;
        // The capture keeps move and release events coming when the pointer leaves the canvas;
        // without it a drag could be left hanging.
        if (!canvas_->HasCapture()) canvas_->CaptureMouse();
        DragTo(e.GetPosition());
    }
    void OnMouseUp(wxMouseEvent& e) {
        if (dragLine_ >= 0) {
            // The point of release counts too, even if no move event came for it.
            DragTo(e.GetPosition());
            // The margin in whole millimetres; a drag to the end is 50.
            const double dpi = dragLine_ % 2 == 0 ? geometry_.dpiX : geometry_.dpiY;
            const std::size_t spin = SpinOfLine(dragLine_);
            SetMarginOf(options_.margins, spin, print::MarginFromDrag(dragDistance_, dpi));
            options_.margins = print::ClampMargins(options_.margins, choice_.Minimum());
            margin_[spin]->SetValue(MarginOf(options_.margins, spin));
            // Reset before the new layout, so that the repaint shows the margins without a dragged
            // line, but after its last use as an index above.
            dragLine_ = -1;
            ComputePreviewLayout();
        }
        if (canvas_->HasCapture()) canvas_->ReleaseMouse();
    }

    // ---- 印刷実行 ----
    void OnPrint() {
        // Finding the printer runs the event loop a moment: a second press meanwhile prints nothing.
        if (printing_) return;
        // PrintSheets has several early returns; setting and clearing the flag around the call
        // covers them all.
        printing_ = true;
        PrintSheets();
        printing_ = false;
    }

    // Checks in order the range, the printer, the output file and the job, and sends the job only
    // when all pass. A failed check returns before EndModal and leaves the dialog open.
    void PrintSheets() {
        // The spins are read again because a margin may have been typed but not yet taken, for
        // instance when Enter presses the default button while the field still has the focus.
        for (std::size_t i = 0; i < margin_.size(); ++i) SetMarginOf(options_.margins, i, margin_[i]->GetValue());
        options_.margins = print::ClampMargins(options_.margins, choice_.Minimum());
        // Stored before the checks, so the options are kept even if the job is then refused.
        print::StorePrintOptions(AppProfile(), options_);

        const print::SheetRange sheets = print::ChooseSheets(options_.range, previewSheet_->GetValue(),
                                                             NumberIn(from_), NumberIn(to_), SheetCount());
        // Message 0 means a valid range. Otherwise field names the control to correct: 1 the
        // preview spin, 2 the from field, any other value the to field.
        if (sheets.message != 0) {
            (sheets.field == 1 ? static_cast<wxWindow*>(previewSheet_) : sheets.field == 2 ? from_ : to_)->SetFocus();
            ShowMessage(sheets.message, this, {}, MB_ICONERROR);
            return;
        }
        // Without a printer the set-up comes first; Cancel there leaves the dialog open.
        if (choice_.printer.empty()) {
            OnSetup();
            if (choice_.printer.empty()) return;
        }
        // A printer that writes a file writes it only where a document could be saved: never
        // into a FIFO, a device or a folder (the job would wait on it for ever).
        if (!choice_.outputFile.empty()) {
            // The returned text is the reason for refusing, and an empty one means the file is
            // accepted. CheckPrintJob below works the same way.
            if (const std::string refused = print::RefusedOutputFile(choice_.outputFile); !refused.empty()) {
                ShowMessage(30018, this, refused, MB_ICONERROR);
                return;
            }
        }
        // Built only now, since the set-up above may have changed the sheet size.
        const print::PrintJob job{options_.sheet, options_.margins, choice_.SheetSize(), sheets.from, sheets.to};
        if (const std::string refused = print::CheckPrintJob(job, core_.Header().PageCount); !refused.empty()) {
            ShowMessage(30960, this, refused, MB_ICONERROR);
            return;
        }
        PageRenderer& renderer = renderer_;
        // The drawing callback holds job by reference, a local of this function, so it must not be
        // called after the return. The error callback captures nothing and takes the application's
        // top window as parent, so it does not depend on this dialog still existing.
        const gtkprint::PrintResult result = gtkprint::SendPrintJob(
            choice_, std::string(kAppName), sheets.from, sheets.to,
            [&renderer, &job](cairo_t* cr, int sheet) { print::DrawPrintedSheet(renderer, cr, job, sheet); },
            [](const std::string& error) {
                // An empty error text reports nothing.
                if (!error.empty()) ShowMessage(30960, wxTheApp->GetTopWindow(), error + "\n", MB_ICONERROR);
            });
        if (result.status == gtkprint::PrintStatus::NoPrinter)
            ShowMessage(30082, this, "CreateDC At SetPaperSize\n", MB_ICONERROR);
        else if (result.status == gtkprint::PrintStatus::Failed)
            ShowMessage(30960, this, result.detail, MB_ICONERROR);
        // Reached whatever the status of the result; the dialog closes after a reported failure
        // too.
        EndModal(wxID_OK);
    }

    EditorCore& core_;
    // Belongs to the canvas of core_ and is only borrowed, so both must outlive the dialog.
    PageRenderer& renderer_;
    print::PrintOptions options_;
    print::PrinterChoice choice_;
    // False while the constructor fills the controls; handlers test it to ignore events from that
    // time.
    bool ready_ = false;
    bool printing_ = false;
    // Counted from 1 and the first page of a sheet: with six pages per sheet 1, 7, 13 and so on.
    int firstPreviewPage_ = 1;
    print::SheetGeometry geometry_;
    // In canvas pixels, and valid only for the margins, sheet and canvas size of the last
    // ComputePreviewLayout.
    print::Box paper_, printable_;
    // The line being dragged, 0 left, 1 top, 2 right, 3 bottom, or -1 without a drag. The distance
    // and position below have a meaning only during a drag.
    int dragLine_ = -1;
    int dragDistance_ = 0;
    int dragPosition_ = 0;
    // The last rectangle while neither maximized nor iconized; StoreClosing uses it for a
    // maximized window.
    wxRect normalRect_;

    // The controls are children of the dialog or its static boxes, and wxWidgets destroys them
    // with their parents, so nothing here deletes them.
    wxRadioButton* portrait_ = nullptr;
    wxRadioButton* landscape_ = nullptr;
    wxStaticText* printerName_ = nullptr;
    wxStaticText* paperName_ = nullptr;
    wxStaticText* paperSize_ = nullptr;
    wxRadioButton* rangeAll_ = nullptr;
    wxRadioButton* rangePreviewed_ = nullptr;
    wxRadioButton* rangeFromTo_ = nullptr;
    wxTextCtrl* from_ = nullptr;
    wxTextCtrl* to_ = nullptr;
    // In the order of MarginOf: top, bottom, left, right.
    std::array<wxSpinCtrl*, 4> margin_{};
    wxCheckBox* showMargins_ = nullptr;
    wxBitmapToggleButton* one_ = nullptr;
    wxBitmapToggleButton* two_ = nullptr;
    wxBitmapToggleButton* six_ = nullptr;
    wxBitmapToggleButton* rowByRow_ = nullptr;
    wxBitmapToggleButton* columnByColumn_ = nullptr;
    wxCheckBox* frame_ = nullptr;
    wxSpinCtrl* previewSheet_ = nullptr;
    wxStaticText* sheetCount_ = nullptr;
    wxPanel* canvas_ = nullptr;
};

// ---- the JPEG quality ----------------------------------------------------------------------------

int AskJpegQuality(wxWindow* parent) {
    // Returns the quality from 10 to 100, or 0 for a cancelled dialog, a value the slider cannot
    // take.
    wxDialog dlg(parent, wxID_ANY, wxString::FromUTF8("画質設定"));
    // The stored value is brought into the slider's range, so a profile entry of 5 starts at 10.
    const int start = std::clamp(AppProfile().GetInt("Last", "Quality", 100), 10, 100);
    auto* slider = new wxSlider(&dlg, wxID_ANY, start, 10, 100);
    auto* value = new wxStaticText(&dlg, wxID_ANY, wxString::Format("%d", start));
    auto* presets = new wxBoxSizer(wxHORIZONTAL);
    for (int q = 10; q <= 100; q += 10) {
        auto* b = new wxButton(&dlg, wxID_ANY, wxString::Format("%d", q), wxDefaultPosition, wxSize(40, -1));
        // The lambda copies q, so each button keeps its own number. SetValue on a slider sends no
        // event, which is why the label is set here too.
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
    // Only a confirmed quality is remembered for the next time.
    AppProfile().WriteInt("Last", "Quality", slider->GetValue());
    return slider->GetValue();
}

std::optional<ImageFileChoice> AskImageFileWithPlatformDialog(wxWindow* parent, const std::string& proposed,
                                                              int filterIndex) {
    // The name with the extension of the type chosen at first: given none, the dialog would
    // show the first type's extension beside another type.
    const std::filesystem::path proposedPath(CompleteImagePath(proposed, filterIndex));
    // The dialog is not asked for an overwrite prompt: the caller may still complete the name with
    // an extension, and asks about the completed path itself.
    wxFileDialog files(parent, wxString::FromUTF8("保存するファイルを指定"),
                       wxString::FromUTF8(proposedPath.parent_path().string()),
                       wxString::FromUTF8(proposedPath.filename().string()), wxString::FromUTF8(ImageFilterWildcard()),
                       wxFD_SAVE);
    // wxFileDialog counts filters from 0, this program from 1, so the index is shifted here and
    // shifted back in the result.
    files.SetFilterIndex(filterIndex - 1);
    if (files.ShowModal() != wxID_OK) return std::nullopt;
    return ImageFileChoice{files.GetPath().utf8_string(), files.GetFilterIndex() + 1};
}

// Empty until SetImageFileChoiceDialog fills it; SaveCurrentPageAsImage then prefers it to the
// platform's dialog.
ImageFileChoiceDialog& ImageFileChoiceDialogInUse() {
    static ImageFileChoiceDialog dialog;
    return dialog;
}

}  // namespace

// Setting an empty callable brings the platform's dialog back.
void SetImageFileChoiceDialog(ImageFileChoiceDialog dialog) { ImageFileChoiceDialogInUse() = std::move(dialog); }

void SetPrinterSetupDialog(PrinterSetupDialog dialog) { SetupDialogInUse() = std::move(dialog); }

int PendingPrintJobs() { return gtkprint::PendingJobs(); }

void RunPrintDialog(wxWindow* parent, EditorCore& core) {
    // Printing draws the pages at zooms of its own: no text layout of another zoom is used on
    // the way in or out.
    TextPainter* text = core.Canvas().Renderer().Text();
    if (text != nullptr) text->ResetLayouts();
    {
        // The inner block destroys the dialog before the layouts are reset a second time, so
        // nothing it draws can follow that reset.
        PrintDialog dlg(parent, core);
        dlg.ShowModal();
        // Runs after Cancel as well as after printing, so the window's place is kept either way.
        dlg.StoreClosing();
    }
    if (text != nullptr) text->ResetLayouts();
}

// Returns true only once the file has been written; a cancelled question or a failed save gives
// false. The questions come in the order file, quality, overwrite, zoom, and nothing is changed in
// the editor before the last of them.
bool SaveCurrentPageAsImage(wxWindow* parent, EditorCore& core) {
    DocumentHeader& h = core.Header();
    const std::string proposed = ProposedImageName(core.App().Doc().GetPathName());
    const ImageFileChoiceDialog& ask = ImageFileChoiceDialogInUse();
    const std::optional<ImageFileChoice> choice =
        ask ? ask(parent, proposed, kImageFilterJpeg) : AskImageFileWithPlatformDialog(parent, proposed, kImageFilterJpeg);
    // The index may come from a replacement dialog, so one that names no filter ends the save
    // here.
    if (!choice || ImageFilterAt(choice->filterIndex) == nullptr) return false;
    const int filter = choice->filterIndex;
    // Completed before the format and the existence test, so that both concern the path really
    // written.
    const std::string path = CompleteImagePath(choice->path, filter);
    // The name's extension decides the format; the quality is asked for a JPEG.
    const std::optional<ImageSaveFormat> format = ImageSaveFormatOf(path, filter);
    if (!format) return false;
    int quality = 100;
    if (format->format == ImageFormat::Jpeg) {
        quality = AskJpegQuality(parent);
        // 0 is AskJpegQuality's value for Cancel.
        if (quality == 0) return false;
    }
    std::error_code ec;
    // With the error code, exists does not throw; a path that cannot be examined counts as not
    // existing, and a real problem then shows up in the save itself.
    if (std::filesystem::exists(path, ec) && ShowMessage(30056, parent, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    double zoom = 1.0;
    // At a zoom of 1 both answers would give the same picture, so nothing is asked. At 1.5, Yes
    // saves at 1.5, No at 1.0, and Cancel ends the save.
    if (h.ZoomFactor != 1.0f) {
        const int answer = ShowMessage(30032, parent, {}, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer != IDYES && answer != IDNO) return false;
        if (answer == IDYES) zoom = h.ZoomFactor;
    }
    // Comes after the last question, so that a cancelled save leaves the selection alone.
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
    if (status == CodecStatus::DiskFull) {
        ShowMessage(kMsgDiskFull, parent, path + "\n", MB_ICONERROR);
        return false;
    }
    // Other failures share one message, with the codec's own text as the detail.
    if (status != CodecStatus::Ok) {
        ShowMessage(30025, parent, std::string(CodecStatusText(status)) + "\n");
        return false;
    }
    // The file is already saved, so this answer only decides whether its folder is shown and does
    // not affect the result.
    if (ShowMessage(30069, parent, {}, MB_YESNO | MB_ICONQUESTION) == IDYES)
        shell::ShowFolder(std::filesystem::path(path).parent_path().string());
    return true;
}

}  // namespace tessaro
