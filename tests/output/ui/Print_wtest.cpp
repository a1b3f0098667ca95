// The print dialog as the user works it, with the pointer and the keys: ファイル → 印刷 opens it; 設定
// chooses the printer that writes a PDF file, A5 landscape, and the preview turns with it;
// 印刷実行 prints, and the PDF drawn to pixels shows the page's red rectangle where the layout
// puts it, with its page number 13 points high. On A4 portrait and A5 landscape, one and six
// pages a sheet, the preview's pixels show the first page taking the share of the sheet it
// takes on the printed PDF's, the PDF gives back the texts typed (cells, horizontal and
// vertical texts, page numbers), and the toolkit logs no critical. The margins: their limits
// follow the printer's unprintable edges, a margin line is dragged on the preview to its end, a
// range of sheets that ends before it starts is refused. A FIFO as the file to print to is
// refused before anything is written. Saving the page as an image, chosen from 名前を付けて保存's list: the file and its
// format come from a stand-in for the platform's save dialog, the name's extension decides the
// format, the quality dialog and the zoom question are answered, and the written PNG and JPEG
// files are read back.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "diagram/CTableSub.h"
#include "frame/ui/MyRibbonBar.h"
#include "output/PageImageSave.h"
#include "output/PrintLayout.h"
#include "output/ui/PrintWindows.h"
#include "platform/ShiftJis.h"
#include "support/Fifo.h"
#include "support/MainWindowFixture.h"
#include "support/PdfReadback.h"
#include "support/PopupMenuDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/window/ToolkitLog.h"
#include "view/CommandIds.h"
#include "view/ViewFixtures.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using test::Pump;
using test::PumpUntil;

// The platform's printer that writes files, by whatever name the locale gives it.
std::string FilePrinterName() {
    std::string name;
    gtk_enumerate_printers(
        [](GtkPrinter* p, gpointer data) -> gboolean {
            if (!gtk_printer_is_virtual(p) || !gtk_printer_accepts_pdf(p)) return FALSE;
            *static_cast<std::string*>(data) = gtk_printer_get_name(p);
            return TRUE;
        },
        &name, nullptr, TRUE);
    return name;
}

std::array<int, 3> At(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

class PrintWindowTest : public test::MainWindowFixture {
protected:
    void SetUp() override { MakeFolders("print"); }
    void TearDown() override {
        SetPrinterSetupDialog({});
        SetImageFileChoiceDialog({});
        MainWindowFixture::TearDown();
    }

    // A document of `pages` pages of 800 x 600 with a red rectangle in the middle of the first.
    void StartWithRedRectangle(int pages) {
        auto doc = test::NewDocument(pages);
        doc->DocumentHeader.PageWidth = 800;
        doc->DocumentHeader.PageHeight = 600;
        test::AddNode(*doc, 0, 2, Point{400, 300}, Point{100, 60}, 0x0000FF);
        ASSERT_NO_FATAL_FAILURE(Start(doc.get()));
    }

    // The ribbon's ファイル page, shown.
    void ShowFilePage() {
        wxRibbonBar* ribbon = frame_->Ribbon();
        for (size_t i = 0; i < ribbon->GetPageCount(); ++i)
            if (ribbon->GetPage(i)->GetLabel() == wxString::FromUTF8("ファイル")) ribbon->SetActivePage(i);
        Pump(200);
    }
    // ファイル → 印刷, clicked.
    void ClickPrintButton() {
        ShowFilePage();
        wxRibbonButtonBar* bar = test::FindButtonBar(frame_->Ribbon(), kCmdFilePrint);
        ASSERT_NE(bar, nullptr);
        const wxRect r = bar->GetItemRect(kCmdFilePrint);
        ui_.MouseMove(bar->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        Pump(100);
        ui_.MouseClick();
    }
    // ファイル → 名前を付けて保存's list → イメージとして保存, with the pointer.
    void ChooseSaveAsImage() {
        ShowFilePage();
        test::PopupMenuDriver driver(ui_, {"イメージとして保存"});
        wxRibbonButtonBar* bar = test::FindButtonBar(frame_->Ribbon(), kCmdFileSaveAsMenu);
        ASSERT_NE(bar, nullptr);
        const wxRect r = bar->GetItemRect(kCmdFileSaveAsMenu);
        ClickAtScreen(bar->ClientToScreen(wxPoint(r.GetRight() - 4, r.GetBottom() - 4)));
        ASSERT_TRUE(PumpUntil([&] { return driver.Done(); }));
    }

    void ClickAt(const wxPoint& screen) {
        ui_.MouseMove(screen);
        Pump(80);
        ui_.MouseClick();
        Pump(200);
    }
    void ClickControl(wxWindow* dlg, int id) {
        wxWindow* w = dlg->FindWindow(id);
        ASSERT_NE(w, nullptr) << id;
        ClickAt(w->GetScreenRect().GetPosition() + w->GetSize() / 2);
    }
    // Clicks into the text part of a field (a spin's text lies left of its buttons), selects
    // what it holds and types `text`.
    void TypeInto(wxWindow* dlg, int id, const char* text) {
        wxWindow* w = dlg->FindWindow(id);
        ASSERT_NE(w, nullptr) << id;
        const wxRect r = w->GetScreenRect();
        ClickAt(wxPoint(r.x + 12, r.y + r.height / 2));
        ui_.Char('A', wxMOD_CONTROL);
        Pump(50);
        ui_.Text(text);
        Pump(200);
    }
    // The "-" button of a spin (the left one of the two at its right end).
    void ClickSpinDown(wxWindow* dlg, int id) {
        wxWindow* w = dlg->FindWindow(id);
        ASSERT_NE(w, nullptr) << id;
        const wxRect r = w->GetScreenRect();
        ClickAt(wxPoint(r.GetRight() - r.height * 3 / 2, r.y + r.height / 2));
    }
    static wxString LabelOf(wxWindow* dlg, int id) {
        auto* label = dynamic_cast<wxStaticText*>(dlg->FindWindow(id));
        return label == nullptr ? wxString() : label->GetLabel();
    }
    template <class T>
    static T* Control(wxWindow* dlg, int id) {
        return dynamic_cast<T*>(dlg->FindWindow(id));
    }

    fs::path OutputFile(const char* name) const { return dir_ / name; }
};

TEST_F(PrintWindowTest, PrintsAnA5LandscapeSheetToAPdfFileWithThePointer) {
    ASSERT_NO_FATAL_FAILURE(StartWithRedRectangle(1));
    const std::string filePrinter = FilePrinterName();
    ASSERT_FALSE(filePrinter.empty()) << "the platform has a printer that writes files";
    const fs::path pdf = OutputFile("sheet.pdf");
    int setUps = 0;
    SetPrinterSetupDialog([&](wxWindow*, const print::PrinterChoice& current) {
        ++setUps;
        print::PrinterChoice c = current;
        c.printer = filePrinter;
        c.paper = print::PaperSize{148, 210};
        c.orientation = 2;
        c.outputFile = pdf.string();
        return std::optional<print::PrinterChoice>(c);
    });

    bool shown = false;
    test::ScriptedDialogs dialogs;
    dialogs.Then([&](wxDialog* dlg) {
        shown = true;
        EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8("印刷"));
        Pump(300);
        // No printer yet; the paper of the settings, A4 portrait.
        EXPECT_EQ(LabelOf(dlg, kPrintIdPaperName), "A4Sheet, 210x297mm");
        EXPECT_EQ(LabelOf(dlg, kPrintIdPaperSize), "210.0 X 297.0mm");

        ClickControl(dlg, kPrintIdSetup);
        ASSERT_EQ(setUps, 1);
        EXPECT_EQ(LabelOf(dlg, kPrintIdPrinterName), wxString::FromUTF8(filePrinter));
        EXPECT_EQ(LabelOf(dlg, kPrintIdPaperName), "A5Sheet, 148x210mm");
        EXPECT_EQ(LabelOf(dlg, kPrintIdPaperSize), "210.0 X 148.0mm");
        EXPECT_TRUE(Control<wxRadioButton>(dlg, kPrintIdLandscape)->GetValue());

        // The preview shows the sheet that will print: A5 turned, the red rectangle on it.
        wxWindow* preview = dlg->FindWindow(kPrintIdPreview);
        Pump(200);
        const wxImage shot = test::GrabClientArea(preview);
        const wxSize size = preview->GetClientSize();
        const print::SheetGeometry geometry =
            print::PreviewGeometry(print::Box{0, 0, size.x, size.y}, print::Sheet{210, 148});
        const print::Box& paper = geometry.paper;
        ASSERT_GT(paper.width, paper.height);
        EXPECT_EQ(At(shot, paper.x + 2, paper.y + 2), (std::array<int, 3>{255, 255, 255}));
        EXPECT_EQ(At(shot, paper.x - 3, paper.y + paper.height / 2), (std::array<int, 3>{0xF7, 0xF7, 0xF7}));
        EXPECT_EQ(At(shot, paper.Right() + 2, paper.Bottom() + 2), (std::array<int, 3>{0x80, 0x80, 0x80}));
        const print::Box printable = geometry.Printable(print::Margins{});
        const auto placed = print::PlanSheet(0, 1, 800, 600, print::SheetOptions{},
                                             printable.x, printable.y, printable.width, printable.height, 0);
        ASSERT_EQ(placed.size(), 1u);
        const print::Box& image = placed[0].image;
        EXPECT_EQ(At(shot, image.x + image.width / 2, image.y + image.height / 2), (std::array<int, 3>{255, 0, 0}));
        test::WriteDocsPicture(test::GrabClientArea(dlg), "print-dialog.png");

        ClickControl(dlg, wxID_OK);
        EXPECT_TRUE(PumpUntil([dlg] { return !dlg->IsModal(); }, 50));
    });
    ClickPrintButton();
    ASSERT_TRUE(PumpUntil([&dialogs] { return dialogs.Done(); }, 100));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(PumpUntil([] { return PendingPrintJobs() == 0; }, 250));
    EXPECT_TRUE(sink_.empty()) << (sink_.empty() ? "" : sink_.shown[0].text);
    ASSERT_TRUE(fs::exists(pdf));

    // One A5 landscape page.
    const std::string info = test::CommandOutput("pdfinfo '" + pdf.string() + "'");
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages:\s+1\n)"))) << info;
    EXPECT_NE(info.find("595.276 x 419.528"), std::string::npos) << info;
    // The rectangle's centre where the sheet's layout puts the page: device pixels of 600 dpi
    // from the paper's corner, in points on the PDF.
    const print::PrintJob job{print::SheetOptions{}, print::Margins{}, print::Sheet{210, 148}, 1, 1};
    const print::Box area = print::PrintedArea(job);
    const auto pages = print::PlanSheet(0, 1, 800, 600, job.options, area.x, area.y,
                                        area.width, area.height, 0);
    ASSERT_EQ(pages.size(), 1u);
    const print::Box& image = pages[0].image;
    const int cx = (image.x + image.width / 2) * 72 / 600, cy = (image.y + image.height / 2) * 72 / 600;
    EXPECT_EQ(test::PdfPixel(pdf, cx, cy), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(test::PdfPixel(pdf, cx, image.y * 72 / 600 - 10), (std::array<int, 3>{255, 255, 255}));  // the top margin
    // Half the rectangle's width (100 of 800) to its side the page is white again.
    EXPECT_EQ(test::PdfPixel(pdf, cx + image.width * 72 / 600 / 8 + 5, cy), (std::array<int, 3>{255, 255, 255}));

    // The page number "1" under the page, about 13 points high.
    const std::string words = test::CommandOutput("pdftotext -bbox '" + pdf.string() + "' -");
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">1</word>)re");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(words, m, word)) << words;
    const double yMin = std::stod(m[2]), yMax = std::stod(m[4]);
    EXPECT_GT(yMax - yMin, 11.0);
    EXPECT_LT(yMax - yMin, 19.0);
    const double imageBottom = (image.y + image.height) * 72.0 / 600;
    EXPECT_NEAR(yMin, imageBottom, 4.0);
    const double xMid = (std::stod(m[1]) + std::stod(m[3])) / 2;
    EXPECT_NEAR(xMid, (image.x + image.width / 2) * 72.0 / 600, 4.0);

    // The choice lasts the session and the paper the next start.
    EXPECT_EQ(theApp.PrintSettings.PrinterName, filePrinter);
    EXPECT_EQ(AppProfile().GetInt("Insatu", "PaperSize", 0), 11);
    EXPECT_EQ(AppProfile().GetInt("Insatu", "Orientation", 0), 2);
}

// The share of a sheet's width the first page takes, measured on its pixels: `sheet` is the
// paper alone; the pages are green. The first page is the top-left one.
double FirstPageShare(const wxImage& sheet) {
    auto green = [&](int x, int y) {
        return sheet.GetGreen(x, y) > 150 && sheet.GetRed(x, y) < 100 && sheet.GetBlue(x, y) < 100;
    };
    for (int y = 0; y < sheet.GetHeight(); ++y)
        for (int x = 0; x < sheet.GetWidth(); ++x) {
            if (!green(x, y)) continue;
            // The page's top-left found: its width along a row just below its top edge, above
            // anything drawn on it.
            const int row = std::min(y + 2, sheet.GetHeight() - 1);
            int right = x;
            while (right + 1 < sheet.GetWidth() && green(right + 1, row)) ++right;
            return double(right - x + 1) / sheet.GetWidth();
        }
    return 0;
}

// The paper on the preview: the rectangle framed in light grey, found along the middle row.
wxImage PaperOnPreview(const wxImage& preview) {
    const int y = preview.GetHeight() / 2;
    int left = -1, right = -1;
    for (int x = 0; x < preview.GetWidth(); ++x)
        if (preview.GetRed(x, y) == 0xC0 && preview.GetGreen(x, y) == 0xC0 && preview.GetBlue(x, y) == 0xC0) {
            if (left < 0) left = x;
            right = x;
        }
    int top = -1, bottom = -1;
    const int x = (left + right) / 2;
    for (int row = 0; left >= 0 && row < preview.GetHeight(); ++row)
        if (preview.GetRed(x, row) == 0xC0 && preview.GetGreen(x, row) == 0xC0 && preview.GetBlue(x, row) == 0xC0) {
            if (top < 0) top = row;
            bottom = row;
        }
    if (left < 0 || top < 0) return wxImage();
    return preview.GetSubImage(wxRect(left, top, right - left + 1, bottom - top + 1));
}

// Criticals of the toolkit logged since the last clear.
int GtkCriticals() {
    int n = 0;
    for (const test::LoggedMessage& m : test::LoggedMessages()) n += m.domain == "Gtk" ? 1 : 0;
    return n;
}

TEST_F(PrintWindowTest, ThePreviewShowsTheSheetAsItPrintsAndThePdfKeepsTheTexts) {
    // Six green pages; the first holds a text, a vertical text and a table.
    auto doc = test::NewDocument(6);
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 800;
    h.PageHeight = 600;
    h.PageBackgroundType = -1;
    h.PageColor = 0x00FF00;
    h.PageFrameColor = -1;
    const int text = test::AddNode(*doc, 0, 2, Point{250, 120}, Point{200, 50}, 0xFFFFFF);
    doc->ObjectArray[static_cast<std::size_t>(text)].Text = *sjis::FromUtf8("Plan 日本語 2024");
    const int column = test::AddNode(*doc, 0, 2, Point{700, 300}, Point{50, 200}, 0xFFFFFF);
    ObjectRecord& vertical = doc->ObjectArray[static_cast<std::size_t>(column)];
    vertical.Text = *sjis::FromUtf8("縦書き12");
    vertical.TextDirection = 1;
    TableRecord& table = doc->TableArray[static_cast<std::size_t>(h.TableCount++)];
    table.Page = 0;
    table.Rect = {100, 250, 500, 500};
    table.Columns = table.Rows = 2;
    SetEqualShares(table.ColumnWidths, 2);
    SetEqualShares(table.RowHeights, 2);
    table.FrameColor = 0;
    table.FrameWidth = 1;
    table.Cells.fill(MakeDefaultTableCell());
    for (TableCell& cell : table.Cells) cell.BackColor = 0xFFFFFF;
    // A bold cell: its face is drawn nowhere else on the page, so no other text names its digits.
    table.Cells[0].SetText("A1");
    table.Cells[0].Bold = 1;
    table.Cells[1].SetText(*sjis::FromUtf8("表の字"));
    ASSERT_NO_FATAL_FAILURE(Start(doc.get()));

    // Opening and working the dialog makes the toolkit complain about nothing.
    test::KeepLogMessages(G_LOG_LEVEL_CRITICAL);
    test::LoggedMessages().clear();

    const std::string filePrinter = FilePrinterName();
    ASSERT_FALSE(filePrinter.empty());
    const struct {
        const char* name;
        print::PaperSize paper;
        int orientation;
        int perSheet;
    } cases[] = {
        {"A4 portrait, 1", {210, 297}, 1, 1},
        {"A4 portrait, 6", {210, 297}, 1, 6},
        {"A5 landscape, 1", {148, 210}, 2, 1},
        {"A5 landscape, 6", {148, 210}, 2, 6},
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path pdf = OutputFile(("sheet" + std::to_string(++n) + ".pdf").c_str());
        SetPrinterSetupDialog([&](wxWindow*, const print::PrinterChoice& current) {
            print::PrinterChoice choice = current;
            choice.printer = filePrinter;
            choice.paper = c.paper;
            choice.orientation = c.orientation;
            choice.outputFile = pdf.string();
            return std::optional<print::PrinterChoice>(choice);
        });
        double previewShare = 0;
        test::ScriptedDialogs dialogs;
        dialogs.Then([&](wxDialog* dlg) {
            Pump(300);
            ClickControl(dlg, kPrintIdSetup);
            ClickControl(dlg, c.perSheet == 6 ? kPrintIdSixPerSheet : kPrintIdOnePerSheet);
            Pump(300);
            const wxImage paper = PaperOnPreview(test::GrabClientArea(dlg->FindWindow(kPrintIdPreview)));
            ASSERT_TRUE(paper.IsOk()) << c.name;
            previewShare = FirstPageShare(paper);
            ClickControl(dlg, wxID_OK);
            EXPECT_TRUE(PumpUntil([dlg] { return !dlg->IsModal(); }, 50));
        });
        ClickPrintButton();
        ASSERT_TRUE(PumpUntil([&dialogs] { return dialogs.Done(); }, 100)) << c.name;
        ASSERT_TRUE(PumpUntil([] { return PendingPrintJobs() == 0; }, 250)) << c.name;
        ASSERT_TRUE(fs::exists(pdf)) << c.name;

        // The sheet as printed, drawn to pixels.
        const fs::path png = dir_ / ("printed" + std::to_string(n));
        test::CommandOutput("pdftoppm -r 100 -f 1 -l 1 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'");
        wxImage printed;
        ASSERT_TRUE(printed.LoadFile(wxString::FromUTF8(png.string() + ".png"), wxBITMAP_TYPE_PNG)) << c.name;
        const double printedShare = FirstPageShare(printed);
        EXPECT_GT(printedShare, 0.1) << c.name;
        EXPECT_NEAR(previewShare, printedShare, 0.02 * printedShare) << c.name;

        // What was typed comes back out of the PDF, on the sheet that shows the first page
        // (white space aside: a vertical text comes out a character a line).
        std::string words = test::CommandOutput("pdftotext -f 1 -l 1 '" + pdf.string() + "' -");
        std::erase_if(words, [](char ch) { return ch == ' ' || ch == '\n' || ch == '\f'; });
        for (const char* typed : {"Plan日本語2024", "縦書き12", "A1", "表の字"})
            EXPECT_NE(words.find(typed), std::string::npos) << c.name << ": " << typed << " not in " << words;
        if (c.perSheet == 6) {
            EXPECT_NE(words.find("123456"), std::string::npos) << c.name << ": page numbers";
        }
    }
    EXPECT_EQ(GtkCriticals(), 0);
}

TEST_F(PrintWindowTest, MarginsFollowThePrinterAndTheDraggedLineAndABackwardRangeIsRefused) {
    ASSERT_NO_FATAL_FAILURE(StartWithRedRectangle(5));
    // A printer whose top edge of 4 mm cannot be printed on: the top margin is at least 12 mm,
    // the bottom at least 28.
    SetPrinterSetupDialog([](wxWindow*, const print::PrinterChoice& current) {
        print::PrinterChoice c = current;
        c.printer = "office";
        c.offsetXmm = 3;
        c.offsetYmm = 4;
        return std::optional<print::PrinterChoice>(c);
    });
    bool shown = false;
    test::ScriptedDialogs dialogs;
    dialogs.Then([&](wxDialog* dlg) {
        shown = true;
        Pump(300);
        auto* top = Control<wxSpinCtrl>(dlg, kPrintIdMarginTop);
        auto* bottom = Control<wxSpinCtrl>(dlg, kPrintIdMarginBottom);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        EXPECT_EQ(top->GetMin(), 0);
        EXPECT_EQ(bottom->GetValue(), 10);

        ClickControl(dlg, kPrintIdSetup);
        EXPECT_EQ(LabelOf(dlg, kPrintIdPrinterName), "office");
        EXPECT_EQ(top->GetMin(), 12);
        EXPECT_EQ(bottom->GetMin(), 28);
        EXPECT_EQ(bottom->GetValue(), 28);
        // 5 typed into the top margin and spun down: it cannot go below 12 (without a window
        // manager the field never loses the keyboard focus, so the spin button takes it).
        TypeInto(dlg, kPrintIdMarginTop, "5");
        ClickSpinDown(dlg, kPrintIdMarginTop);
        EXPECT_EQ(top->GetValue(), 12);

        // 余白を表示, then the top margin line dragged far down: it stops at 50 mm.
        ClickControl(dlg, kPrintIdShowMargins);
        ASSERT_TRUE(Control<wxCheckBox>(dlg, kPrintIdShowMargins)->GetValue());
        wxWindow* preview = dlg->FindWindow(kPrintIdPreview);
        const wxSize size = preview->GetClientSize();
        const print::SheetGeometry geometry =
            print::PreviewGeometry(print::Box{0, 0, size.x, size.y}, print::Sheet{210, 297});
        const print::Box& paper = geometry.paper;
        const int lineY = paper.y + print::MarginPixels(12, geometry.dpiY);
        const int x = paper.x + paper.width / 2;
        ui_.MouseMove(preview->ClientToScreen(wxPoint(x, lineY)));
        Pump(100);
        ui_.MouseDown();
        Pump(50);
        for (int k = 1; k <= 6; ++k) {
            ui_.MouseMove(preview->ClientToScreen(wxPoint(x, lineY + 40 * k)));
            Pump(40);
        }
        ui_.MouseUp();
        Pump(200);
        EXPECT_EQ(top->GetValue(), 50);

        // Two pages a sheet: 3 sheets for 5 pages.
        ClickControl(dlg, kPrintIdTwoPerSheet);
        EXPECT_EQ(LabelOf(dlg, kPrintIdSheetCount), wxString::FromUTF8("/ 3頁"));
        EXPECT_EQ(Control<wxTextCtrl>(dlg, kPrintIdTo)->GetValue(), "3");

        // Sheets 3 to 2: typing them chooses 頁指定, and 印刷実行 refuses them.
        TypeInto(dlg, kPrintIdFrom, "3");
        TypeInto(dlg, kPrintIdTo, "2");
        EXPECT_TRUE(Control<wxRadioButton>(dlg, kPrintIdRangeFromTo)->GetValue());
        ClickControl(dlg, wxID_OK);
        EXPECT_TRUE(dlg->IsModal());
        ClickControl(dlg, wxID_CANCEL);
        EXPECT_TRUE(PumpUntil([dlg] { return !dlg->IsModal(); }, 50));
    });
    ClickPrintButton();
    ASSERT_TRUE(PumpUntil([&dialogs] { return dialogs.Done(); }, 100));
    ASSERT_TRUE(shown);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.shown[0].text, MessageText(30186));
    // What 印刷実行 stored before it refused, and what closing stored.
    EXPECT_EQ(AppProfile().GetInt("Insatu", "Hani", 0), 3);
    EXPECT_EQ(AppProfile().GetInt("Insatu", "Warituke", 0), 2);
    EXPECT_EQ(AppProfile().GetInt("Insatu", "MarginTmm", 0), 50);
    EXPECT_EQ(AppProfile().GetInt("Insatu", "MarginBmm", 0), 28);
    EXPECT_EQ(AppProfile().GetInt("Insatu", "DspYohaku", 0), 1);
    EXPECT_GT(AppProfile().GetInt("Insatu", "SX", 0), 640);
    EXPECT_EQ(AppProfile().GetInt("Insatu", "Zoomed", -1), 0);
}

TEST_F(PrintWindowTest, AFifoAsTheFileToPrintToIsRefused) {
    ASSERT_NO_FATAL_FAILURE(StartWithRedRectangle(1));
    const test::ScopedFifo fifo(OutputFile("pipe.pdf").string());
    ASSERT_TRUE(fifo.made);
    const std::string filePrinter = FilePrinterName();
    int setUps = 0;
    SetPrinterSetupDialog([&](wxWindow*, const print::PrinterChoice& current) {
        ++setUps;
        print::PrinterChoice c = current;
        c.printer = filePrinter;
        c.outputFile = fifo.path;
        return std::optional<print::PrinterChoice>(c);
    });
    test::ScriptedDialogs dialogs;
    dialogs.Then([&](wxDialog* dlg) {
        Pump(300);
        // No printer chosen: 印刷実行 asks for one first, then refuses the FIFO and stays open.
        ClickControl(dlg, wxID_OK);
        EXPECT_EQ(setUps, 1);
        EXPECT_TRUE(dlg->IsModal());
        ClickControl(dlg, wxID_CANCEL);
        EXPECT_TRUE(PumpUntil([dlg] { return !dlg->IsModal(); }, 50));
    });
    ClickPrintButton();
    ASSERT_TRUE(PumpUntil([&dialogs] { return dialogs.Done(); }, 100));
    EXPECT_EQ(PendingPrintJobs(), 0);
    ASSERT_EQ(sink_.count(), 1u);
    EXPECT_EQ(sink_.shown[0].text, fifo.path + "\n" + "通常のファイルではないため上書きできません\n" + MessageText(30018));
}

TEST_F(PrintWindowTest, SaveAsImageWritesThePngNamedAtTheZoomAndAJpegAtFullSize) {
    auto doc = test::NewDocument(1);
    DocumentHeader& h = doc->DocumentHeader;
    h.PageWidth = 400;
    h.PageHeight = 300;
    h.ZoomFactor = 1.5f;
    test::AddNode(*doc, 0, 2, Point{200, 150}, Point{100, 60}, 0x0000FF);  // a red rectangle
    ASSERT_NO_FATAL_FAILURE(Start(doc.get()));

    std::vector<int> preselectedFilters;
    int qualityShown = -1;
    auto answer = [&](const fs::path& path, int filter) {
        SetImageFileChoiceDialog([&, path, filter](wxWindow*, const std::string&, int preselected) {
            preselectedFilters.push_back(preselected);
            return std::optional<ImageFileChoice>(ImageFileChoice{path.string(), filter});
        });
    };
    test::ScriptedDialogs dialogs;

    // "page one.png" with the JPEG filter still chosen: a PNG, asked no quality, at the current
    // zoom (Yes), the folder not shown (No).
    const fs::path png = dir_ / "page one.png";
    answer(png, kImageFilterJpeg);
    sink_.Answer({IDYES, IDNO});
    ChooseSaveAsImage();
    ASSERT_TRUE(PumpUntil([&] { return sink_.count() == 2u; }));
    EXPECT_EQ(dialogs.Opened(), 0);
    EXPECT_EQ(sink_.shown[0].text, MessageText(30032));
    EXPECT_EQ(sink_.shown[1].text, MessageText(30069));
    wxImage written;
    ASSERT_TRUE(written.LoadFile(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(written.GetWidth(), 600);
    EXPECT_EQ(written.GetHeight(), 450);
    EXPECT_EQ(written.GetRed(300, 225), 255);  // the rectangle, drawn zoomed
    EXPECT_EQ(written.GetGreen(300, 225), 0);
    EXPECT_EQ(written.GetRed(20, 20), 255);  // the white page outside it
    EXPECT_EQ(written.GetGreen(20, 20), 255);

    // A JPEG at quality 50 (画質設定: the 50 button, then 決定), at 100 % (No).
    const fs::path jpeg = dir_ / "page.jpeg";
    answer(jpeg, kImageFilterJpeg);
    dialogs.Then([&](wxDialog* dlg) {
        EXPECT_EQ(dlg->GetTitle(), wxString::FromUTF8("画質設定"));
        for (wxWindow* w : dlg->GetChildren())
            if (auto* b = dynamic_cast<wxButton*>(w); b != nullptr && b->GetLabel() == "50") ClickControl(dlg, b->GetId());
        for (wxWindow* w : dlg->GetChildren())
            if (auto* s = dynamic_cast<wxSlider*>(w)) qualityShown = s->GetValue();
        ClickControl(dlg, wxID_OK);
    });
    sink_.Answer({IDNO, IDNO});
    ChooseSaveAsImage();
    ASSERT_TRUE(PumpUntil([&] { return sink_.count() == 4u; }));
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(sink_.shown[2].text, MessageText(30032));
    EXPECT_EQ(qualityShown, 50);
    EXPECT_EQ(AppProfile().GetInt("Last", "Quality", 0), 50);
    ASSERT_TRUE(written.LoadFile(wxString::FromUTF8(jpeg.string()), wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(written.GetWidth(), 400);
    EXPECT_EQ(written.GetHeight(), 300);
    EXPECT_GT(written.GetRed(200, 150), 200);
    EXPECT_LT(written.GetGreen(200, 150), 60);

    EXPECT_EQ(preselectedFilters, (std::vector<int>{kImageFilterJpeg, kImageFilterJpeg}));
}

// The file dialog opens on the JPEG type with the document's name and that type's extension.
TEST_F(PrintWindowTest, SaveAsImageProposesTheDocumentNameWithTheExtensionOfTheChosenType) {
    auto doc = test::NewDocument(1);
    ASSERT_NO_FATAL_FAILURE(Start(doc.get()));
    std::string shownName;
    int shownFilter = -1;
    test::ScriptedDialogs dialogs;
    dialogs.Then([&](wxDialog* dlg) {
        auto* files = dynamic_cast<wxFileDialog*>(dlg);
        ASSERT_NE(files, nullptr);
        shownFilter = files->GetFilterIndex();
        if (gchar* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(files->GetHandle()))) {
            shownName = name;
            g_free(name);
        }
    });
    ChooseSaveAsImage();
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Done(); }));
    Pump(300);
    EXPECT_EQ(shownName, "plan.jpeg");
    EXPECT_EQ(shownFilter, kImageFilterJpeg - 1);
}

}  // namespace
}  // namespace tessaro
