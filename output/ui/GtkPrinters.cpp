#include "output/ui/GtkPrinters.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/toplevel.h>
#include <wx/window.h>

#include <cmath>
#include <memory>
#include <string_view>

namespace tessaro::gtkprint {
namespace {

// A GObject reference held for a scope.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : p_(other.release()) {}
    Ref& operator=(Ref&& other) noexcept {
        reset(other.release());
        return *this;
    }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset(T* p = nullptr) {
        if (p_ != nullptr) g_object_unref(p_);
        p_ = p;
    }
    T* release() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

private:
    T* p_ = nullptr;
};

// The settings of the last print set-up (copies, duplex, quality, the file format of a file
// printer ...), kept for the session and used again for jobs to the same printer.
struct Session {
    std::string printer;
    Ref<GtkPrintSettings> settings;
};
Session& TheSession() {
    static Session session;
    return session;
}

int& Pending() {
    static int pending = 0;
    return pending;
}

struct Finder {
    std::string name;
    GtkPrinter* found = nullptr;
};

gboolean MatchPrinter(GtkPrinter* printer, gpointer data) {
    auto* finder = static_cast<Finder*>(data);
    if (finder->name != gtk_printer_get_name(printer)) return FALSE;
    finder->found = GTK_PRINTER(g_object_ref(printer));
    return TRUE;
}

// The printer of that name among every backend's printers (the file printer included).
Ref<GtkPrinter> FindPrinter(const std::string& name) {
    if (name.empty()) return Ref<GtkPrinter>();
    Finder finder{name, nullptr};
    gtk_enumerate_printers(MatchPrinter, &finder, nullptr, TRUE);
    return Ref<GtkPrinter>(finder.found);
}

GtkWindow* GtkParent(wxWindow* parent) {
    wxWindow* top = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
    if (top == nullptr) return nullptr;
    GtkWidget* widget = static_cast<GtkWidget*>(top->GetHandle());
    return widget != nullptr && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// A standard paper of this portrait size (within 1 mm), or one made to measure.
GtkPaperSize* PaperOfSize(const print::PaperSize& paper) {
    GtkPaperSize* found = nullptr;
    GList* list = gtk_paper_size_get_paper_sizes(FALSE);
    for (GList* p = list; p != nullptr; p = p->next) {
        auto* size = static_cast<GtkPaperSize*>(p->data);
        if (found == nullptr && std::fabs(gtk_paper_size_get_width(size, GTK_UNIT_MM) - paper.widthMm) < 1.0 &&
            std::fabs(gtk_paper_size_get_height(size, GTK_UNIT_MM) - paper.heightMm) < 1.0)
            found = size;
        else
            gtk_paper_size_free(size);
    }
    g_list_free(list);
    if (found != nullptr) return found;
    const std::string name = "custom_" + std::to_string(static_cast<int>(paper.widthMm)) + "x" +
                             std::to_string(static_cast<int>(paper.heightMm)) + "mm";
    return gtk_paper_size_new_custom(name.c_str(), name.c_str(), paper.widthMm, paper.heightMm, GTK_UNIT_MM);
}

Ref<GtkPageSetup> PageSetupOf(const print::PrinterChoice& choice) {
    Ref<GtkPageSetup> setup(gtk_page_setup_new());
    GtkPaperSize* paper = PaperOfSize(choice.paper);
    gtk_page_setup_set_paper_size_and_default_margins(setup.get(), paper);
    gtk_paper_size_free(paper);
    gtk_page_setup_set_orientation(
        setup.get(), choice.orientation == 2 ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    return setup;
}

std::string FileUri(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) return {};
    std::string out = uri;
    g_free(uri);
    return out;
}

// What the file printer writes, by the file's extension (PDF unless it names another).
const char* FileFormatOf(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    for (char& c : ext) c = g_ascii_tolower(c);
    if (ext == "ps") return "ps";
    if (ext == "svg") return "svg";
    return "pdf";
}

Offsets OffsetsOf(GtkPrinter* printer) {
    Offsets o;
    double top = 0, bottom = 0, left = 0, right = 0;
    if (printer != nullptr && gtk_printer_get_hard_margins(printer, &top, &bottom, &left, &right)) {
        o.xMm = print::OffsetMmFromPoints(left);
        o.yMm = print::OffsetMmFromPoints(top);
    }
    return o;
}

// The settings a job to the choice's printer goes out with: those of the last set-up for the
// same printer, with the range, the page set and the scale back at their neutral values (the
// sheets sent are already the ones to print, whole).
Ref<GtkPrintSettings> JobSettings(const print::PrinterChoice& choice) {
    Session& session = TheSession();
    Ref<GtkPrintSettings> settings(session.settings && session.printer == choice.printer
                                       ? gtk_print_settings_copy(session.settings.get())
                                       : gtk_print_settings_new());
    GtkPrintSettings* s = settings.get();
    gtk_print_settings_set_printer(s, choice.printer.c_str());
    gtk_print_settings_set_print_pages(s, GTK_PRINT_PAGES_ALL);
    gtk_print_settings_set_page_set(s, GTK_PAGE_SET_ALL);
    gtk_print_settings_set_scale(s, 100.0);
    gtk_print_settings_set_number_up(s, 1);
    gtk_print_settings_set_reverse(s, FALSE);
    gtk_print_settings_set_orientation(
        s, choice.orientation == 2 ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    if (!choice.outputFile.empty()) {
        gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_URI, FileUri(choice.outputFile).c_str());
        gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, FileFormatOf(choice.outputFile));
    }
    return settings;
}

// Each page of the job gets the paper's size; a PostScript printer gets the paper upright and
// a landscape sheet turned onto it, as its driver expects.
void BeginSheet(cairo_surface_t* surface, cairo_t* cr, GtkPageSetup* setup) {
    const bool landscape = gtk_page_setup_get_orientation(setup) == GTK_PAGE_ORIENTATION_LANDSCAPE ||
                           gtk_page_setup_get_orientation(setup) == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
    switch (cairo_surface_get_type(surface)) {
        case CAIRO_SURFACE_TYPE_PS: {
            GtkPaperSize* paper = gtk_page_setup_get_paper_size(setup);
            const double w = gtk_paper_size_get_width(paper, GTK_UNIT_POINTS);
            const double h = gtk_paper_size_get_height(paper, GTK_UNIT_POINTS);
            cairo_ps_surface_set_size(surface, w, h);
            cairo_ps_surface_dsc_begin_page_setup(surface);
            cairo_ps_surface_dsc_comment(surface, landscape ? "%%PageOrientation: Landscape"
                                                            : "%%PageOrientation: Portrait");
            if (landscape) {
                cairo_translate(cr, 0, h);
                cairo_rotate(cr, -M_PI / 2);
            }
            break;
        }
        case CAIRO_SURFACE_TYPE_PDF:
            cairo_pdf_surface_set_size(surface, gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS),
                                       gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS));
            break;
        default:
            break;
    }
}

struct JobEnd {
    GtkPrintJob* job = nullptr;  // our reference, until the platform is done with the job
    std::function<void(const std::string&)> done;
};

void OnJobSent(GtkPrintJob*, gpointer data, const GError* error) {
    --Pending();
    auto* end = static_cast<JobEnd*>(data);
    if (end->done) end->done(error != nullptr && error->message != nullptr ? error->message : "");
}

void FreeJobEnd(gpointer data) {
    auto* end = static_cast<JobEnd*>(data);
    if (end->job != nullptr) g_object_unref(end->job);
    delete end;
}

}  // namespace

std::optional<print::PrinterChoice> RunPrinterSetup(wxWindow* parent, const print::PrinterChoice& current) {
    GtkWidget* dialog = gtk_print_unix_dialog_new("印刷設定", GtkParent(parent));
    auto* unix = GTK_PRINT_UNIX_DIALOG(dialog);
    Session& session = TheSession();
    Ref<GtkPrintSettings> settings(session.settings ? gtk_print_settings_copy(session.settings.get())
                                                    : gtk_print_settings_new());
    if (!current.printer.empty()) gtk_print_settings_set_printer(settings.get(), current.printer.c_str());
    if (!current.outputFile.empty())
        gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, FileUri(current.outputFile).c_str());
    gtk_print_unix_dialog_set_settings(unix, settings.get());
    Ref<GtkPageSetup> setup = PageSetupOf(current);
    gtk_print_unix_dialog_set_page_setup(unix, setup.get());
    // The paper and orientation are chosen on the dialog's first page; the range and the
    // pages per side of the dialog play no part (the print dialog has its own).
    gtk_print_unix_dialog_set_embed_page_setup(unix, TRUE);
    gtk_print_unix_dialog_set_current_page(unix, -1);
    // It chooses, it does not print: its confirming button says so.
    if (GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK))
        gtk_button_set_label(GTK_BUTTON(ok), "OK");

    std::optional<print::PrinterChoice> chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(unix);
        Ref<GtkPrintSettings> picked(gtk_print_unix_dialog_get_settings(unix));
        GtkPageSetup* page = gtk_print_unix_dialog_get_page_setup(unix);
        if (printer != nullptr && picked && page != nullptr) {
            print::PrinterChoice c;
            c.printer = gtk_printer_get_name(printer);
            GtkPaperSize* paper = gtk_page_setup_get_paper_size(page);
            c.paper = print::PaperSize{gtk_paper_size_get_width(paper, GTK_UNIT_MM),
                                       gtk_paper_size_get_height(paper, GTK_UNIT_MM)};
            const GtkPageOrientation o = gtk_page_setup_get_orientation(page);
            c.orientation = o == GTK_PAGE_ORIENTATION_LANDSCAPE || o == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE ? 2 : 1;
            const Offsets offsets = OffsetsOf(printer);
            c.offsetXmm = offsets.xMm;
            c.offsetYmm = offsets.yMm;
            const char* uri = gtk_print_settings_get(picked.get(), GTK_PRINT_SETTINGS_OUTPUT_URI);
            if (gtk_printer_is_virtual(printer) && uri != nullptr) {
                if (gchar* path = g_filename_from_uri(uri, nullptr, nullptr)) {
                    c.outputFile = path;
                    g_free(path);
                }
            }
            session.printer = c.printer;
            session.settings.reset(picked.release());
            chosen = print::NormaliseChoice(c);
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

Offsets PrinterOffsets(const std::string& name) {
    Ref<GtkPrinter> printer = FindPrinter(name);
    if (!printer || gtk_printer_is_virtual(printer.get())) return Offsets{};
    if (!gtk_printer_has_details(printer.get())) {
        // The edges come with the printer's details, which its backend fetches in the
        // background: wait for them a little, not for a printer that does not answer.
        gtk_printer_request_details(printer.get());
        const gint64 end = g_get_monotonic_time() + 1500 * 1000;
        while (!gtk_printer_has_details(printer.get()) && g_get_monotonic_time() < end)
            if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(10 * 1000);
    }
    return OffsetsOf(printer.get());
}

PrintResult SendPrintJob(const print::PrinterChoice& choice, const std::string& title, int fromSheet, int toSheet,
                         const std::function<void(cairo_t*, int sheet)>& drawSheet,
                         std::function<void(const std::string& error)> done) {
    Ref<GtkPrinter> printer = FindPrinter(choice.printer);
    if (!printer) return PrintResult{PrintStatus::NoPrinter, {}};
    Ref<GtkPrintSettings> settings = JobSettings(choice);
    Ref<GtkPageSetup> setup = PageSetupOf(choice);
    Ref<GtkPrintJob> job(gtk_print_job_new(title.c_str(), printer.get(), settings.get(), setup.get()));
    GError* error = nullptr;
    cairo_surface_t* surface = gtk_print_job_get_surface(job.get(), &error);
    if (surface == nullptr) {
        PrintResult r{PrintStatus::Failed, error != nullptr && error->message != nullptr ? error->message : ""};
        if (error != nullptr) g_error_free(error);
        if (!r.detail.empty()) r.detail += "\n";
        return r;
    }
    cairo_t* cr = cairo_create(surface);
    for (int s = fromSheet; s <= toSheet; ++s) {
        cairo_save(cr);
        BeginSheet(surface, cr, setup.get());
        drawSheet(cr, s);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The spool file is complete only once the surface is finished; the job sends what it holds.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return PrintResult{PrintStatus::Failed, std::string(cairo_status_to_string(status)) + "\n"};
    ++Pending();
    GtkPrintJob* sent = job.release();
    gtk_print_job_send(sent, OnJobSent, new JobEnd{sent, std::move(done)}, FreeJobEnd);
    return PrintResult{PrintStatus::Sent, {}};
}

int PendingJobs() { return Pending(); }

}  // namespace tessaro::gtkprint
