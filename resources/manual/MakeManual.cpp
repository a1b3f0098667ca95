// MakeManual: lays out the user manual (resources/manual/Manual.txt and its pictures) on A4
// pages with Pango and writes it as a PDF with an outline, for the help viewer (F1).
//
//     MakeManual MANUAL.txt PICTURE_FOLDER OUT.pdf
//
// The markup, one form per line:
//
//     @title TEXT          the title page's title (also the PDF's title)
//     @subtitle TEXT       a line under it on the title page (any number of them)
//     % TEXT               a comment, dropped
//     # TEXT               a chapter: starts a new page, numbered "1", "2", ...
//     ## TEXT              a section of the chapter, numbered "1.1", "1.2", ...
//     - TEXT               a bullet; lines that follow it without a blank line continue it
//     1. TEXT              a numbered step (any number; the text says it as written)
//     ![CAPTION](FILE)     a picture (a PNG in PICTURE_FOLDER), scaled to the text width,
//                          with its caption under it
//     | KEY | TEXT |       a row of a two-column table; consecutive rows make one table, and a
//     |---|---|            rule line right after the first row makes that row the header
//     (blank line)         ends a paragraph, a bullet or a table
//     anything else        text of a paragraph; consecutive lines are joined (with a space
//                          only between two Latin characters)
//
// Inside text, **...** is bold and `...` is set in the monospaced face. Lines starting with
// "#", "!", "|", "@" or "*" in any other form are errors, as is a picture that cannot be read:
// the tool stops with "FILE:LINE: what is wrong" and writes nothing, so a broken manual stops
// the build instead of shipping half a book.
//
// Every chapter and section gets an outline entry pointing at its page; the table of contents
// after the title page is laid out from a first pass over the whole book, so its page numbers
// are those of the second.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/SafeFile.h"

namespace {

// ---------------------------------------------------------------------------------------------
// The book as parsed.

struct Block {
    enum class Kind { Chapter, Section, Paragraph, Bullet, Numbered, Picture, Table };
    Kind kind = Kind::Paragraph;
    int line = 0;
    std::string text;  // heading, paragraph or bullet text; picture caption
    std::string file;  // picture file; the number of a numbered step
    std::vector<std::pair<std::string, std::string>> rows;
    bool headerRow = false;
    cairo_surface_t* picture = nullptr;  // loaded while parsing, so that a bad one stops early
};

struct Book {
    std::string title;
    std::vector<std::string> subtitles;
    std::vector<Block> blocks;
    ~Book() {
        for (Block& b : blocks)
            if (b.picture != nullptr) cairo_surface_destroy(b.picture);
    }
};

struct MarkupError {
    int line;
    std::string what;
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool IsAsciiWordChar(unsigned char c) { return c < 0x80 && c > ' '; }

// Joins a continuation line: a space only between two Latin characters, none in Japanese.
void Join(std::string& text, const std::string& more) {
    if (text.empty()) {
        text = more;
        return;
    }
    if (more.empty()) return;
    if (IsAsciiWordChar(static_cast<unsigned char>(text.back())) && IsAsciiWordChar(static_cast<unsigned char>(more.front())))
        text += ' ';
    text += more;
}

// Splits "| a | b |" into its two cells; false when the row has another form.
bool SplitRow(const std::string& line, std::string& a, std::string& b) {
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') return false;
    std::vector<std::string> cells;
    std::string cell;
    for (std::size_t i = 1; i + 1 < line.size(); ++i) {
        if (line[i] == '|') {
            cells.push_back(Trim(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    cells.push_back(Trim(cell));
    if (cells.size() != 2) return false;
    a = cells[0];
    b = cells[1];
    return true;
}

// The length of the digits of "12. text", 0 when the line is no numbered step.
std::size_t NumberedPrefix(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && i < 3 && line[i] >= '0' && line[i] <= '9') ++i;
    if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return 0;
    return i;
}

bool IsRuleRow(const std::string& line) {
    if (line.size() < 3 || line.front() != '|') return false;
    for (char c : line)
        if (c != '|' && c != '-' && c != ' ' && c != ':') return false;
    return line.find('-') != std::string::npos;
}

cairo_surface_t* LoadPicture(const std::string& folder, const std::string& file, int line) {
    if (file.empty() || file.find("..") != std::string::npos || file.front() == '/')
        throw MarkupError{line, "picture name \"" + file + "\" must name a file in the picture folder"};
    const std::string path = folder + "/" + file;
    if (!std::ifstream(path, std::ios::binary)) throw MarkupError{line, "picture \"" + file + "\" not found in " + folder};
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        const std::string why = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        throw MarkupError{line, "picture \"" + file + "\" is not a readable PNG (" + why + ")"};
    }
    return s;
}

void Parse(std::istream& in, const std::string& pictureFolder, Book& book) {
    std::string raw;
    int lineNo = 0;
    Block* open = nullptr;  // the paragraph, bullet or table that the next line may continue
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = Trim(raw);
        if (line.empty()) {
            open = nullptr;
            continue;
        }
        if (line[0] == '%') continue;
        auto add = [&](Block::Kind kind, std::string text) -> Block& {
            Block b;
            b.kind = kind;
            b.line = lineNo;
            b.text = std::move(text);
            book.blocks.push_back(std::move(b));
            return book.blocks.back();
        };
        if (line[0] == '@') {
            if (StartsWith(line, "@title ")) {
                book.title = Trim(line.substr(7));
            } else if (StartsWith(line, "@subtitle ")) {
                book.subtitles.push_back(Trim(line.substr(10)));
            } else {
                throw MarkupError{lineNo, "unknown directive \"" + line + "\" (use @title or @subtitle)"};
            }
            open = nullptr;
        } else if (line[0] == '#') {
            if (StartsWith(line, "# ") && !Trim(line.substr(2)).empty()) {
                add(Block::Kind::Chapter, Trim(line.substr(2)));
            } else if (StartsWith(line, "## ") && !Trim(line.substr(3)).empty()) {
                if (book.blocks.empty() || [&] {
                        for (const Block& b : book.blocks)
                            if (b.kind == Block::Kind::Chapter) return false;
                        return true;
                    }())
                    throw MarkupError{lineNo, "a section before the first chapter"};
                add(Block::Kind::Section, Trim(line.substr(3)));
            } else {
                throw MarkupError{lineNo, "unknown heading form \"" + line + "\" (use \"# \" or \"## \")"};
            }
            open = nullptr;
        } else if (line[0] == '!') {
            const auto close = line.find("](");
            if (!StartsWith(line, "![") || close == std::string::npos || line.back() != ')')
                throw MarkupError{lineNo, "unknown picture form \"" + line + "\" (use ![caption](file.png))"};
            Block& b = add(Block::Kind::Picture, Trim(line.substr(2, close - 2)));
            b.file = Trim(line.substr(close + 2, line.size() - close - 3));
            b.picture = LoadPicture(pictureFolder, b.file, lineNo);
            open = nullptr;
        } else if (line[0] == '|') {
            if (IsRuleRow(line)) {
                if (open == nullptr || open->kind != Block::Kind::Table || open->rows.size() != 1)
                    throw MarkupError{lineNo, "a table rule line must follow the first row of a table"};
                open->headerRow = true;
                continue;
            }
            std::string a, b;
            if (!SplitRow(line, a, b)) throw MarkupError{lineNo, "unknown table row \"" + line + "\" (use | key | text |)"};
            if (open == nullptr || open->kind != Block::Kind::Table) open = &add(Block::Kind::Table, {});
            open->rows.emplace_back(a, b);
        } else if (line[0] == '*' && !StartsWith(line, "**")) {
            throw MarkupError{lineNo, "unknown line form \"" + line + "\" (bullets start with \"- \")"};
        } else if (StartsWith(line, "- ")) {
            open = &add(Block::Kind::Bullet, Trim(line.substr(2)));
        } else if (const std::size_t dot = NumberedPrefix(line); dot != 0) {
            open = &add(Block::Kind::Numbered, Trim(line.substr(dot + 2)));
            open->file = line.substr(0, dot + 1);
        } else if (line == "-") {
            throw MarkupError{lineNo, "an empty bullet"};
        } else if (open != nullptr && (open->kind == Block::Kind::Paragraph || open->kind == Block::Kind::Bullet ||
                                     open->kind == Block::Kind::Numbered)) {
            Join(open->text, line);
        } else if (open != nullptr && open->kind == Block::Kind::Table) {
            throw MarkupError{lineNo, "text right after a table row (leave a blank line after the table)"};
        } else {
            open = &add(Block::Kind::Paragraph, line);
        }
    }
    if (book.title.empty()) throw MarkupError{lineNo, "the manual has no @title line"};
    bool anyChapter = false;
    for (const Block& b : book.blocks) anyChapter |= b.kind == Block::Kind::Chapter;
    if (!anyChapter) throw MarkupError{lineNo, "the manual has no chapter (\"# \" line)"};
}

// Pango markup of a text line: escaped, with **bold** and `code`.
std::string InlineMarkup(const std::string& text, int line) {
    std::string out;
    bool bold = false, code = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!code && text.compare(i, 2, "**") == 0) {
            out += bold ? "</b>" : "<b>";
            bold = !bold;
            ++i;
            continue;
        }
        if (text[i] == '`') {
            out += code ? "</span>" : "<span font_family=\"monospace\">";
            code = !code;
            continue;
        }
        char* esc = g_markup_escape_text(&text[i], 1);
        out += esc;
        g_free(esc);
    }
    if (bold || code) throw MarkupError{line, "unclosed ** or ` in \"" + text + "\""};
    return out;
}

// ---------------------------------------------------------------------------------------------
// Layout.

constexpr double kPageW = 595.28;  // A4 in points
constexpr double kPageH = 841.89;
constexpr double kLeft = 60, kRight = 60, kTop = 62, kBottom = 72;
constexpr double kTextW = kPageW - kLeft - kRight;
constexpr double kBodyBottom = kPageH - kBottom;
// Pictures are screen shots: one pixel is set at 0.56 point, so a dialog stays smaller than
// the main window, and nothing is wider than the text.
constexpr double kPointsPerPixel = 0.56;
constexpr double kBodySize = 9.5;
constexpr double kLineGap = 0.5;  // extra space between the lines of a paragraph, in font sizes
constexpr double kMaxPictureH = 330;

const double kAccent[3] = {0.13, 0.33, 0.58};

struct Heading {
    std::string title;  // numbered, as the outline and the contents show it
    int page = 0;
};

class Writer {
public:
    Writer(cairo_surface_t* surface, const Book& book, const std::string& family, const std::vector<Heading>& contents)
        : surface_(surface), book_(book), family_(family), contents_(contents) {
        cr_ = cairo_create(surface_);
    }
    ~Writer() { cairo_destroy(cr_); }

    // Lays out the whole book; `outline` adds the PDF outline (second pass only).
    std::vector<Heading> Run(bool outline) {
        outline_ = outline;
        TitlePage();
        ContentsPages();
        NewPage();
        int chapter = 0, section = 0, figure = 0;
        for (std::size_t i = 0; i < book_.blocks.size(); ++i) {
            const Block& b = book_.blocks[i];
            // What a heading needs below it so that it is not left alone at the foot of a page.
            const double keep = i + 1 < book_.blocks.size() && book_.blocks[i + 1].kind == Block::Kind::Picture
                                    ? PictureHeight(book_.blocks[i + 1]) + 40
                                    : 80;
            switch (b.kind) {
            case Block::Kind::Chapter:
                section = 0;
                ChapterHeading(std::to_string(++chapter) + "  " + b.text);
                break;
            case Block::Kind::Section:
                SectionHeading(std::to_string(chapter) + "." + std::to_string(++section) + "  " + b.text, keep);
                break;
            case Block::Kind::Paragraph:
                Text(InlineMarkup(b.text, b.line), 0, kBodySize, 7);
                break;
            case Block::Kind::Bullet:
                Bullet(InlineMarkup(b.text, b.line), {});
                break;
            case Block::Kind::Numbered:
                Bullet(InlineMarkup(b.text, b.line), b.file);
                break;
            case Block::Kind::Picture:
                Picture(b, ++figure);
                break;
            case Block::Kind::Table:
                Table(b);
                break;
            }
        }
        FinishPage();
        return headings_;
    }

    int Pages() const { return page_; }

private:
    PangoLayout* NewLayout(double size, double width, bool bold = false) {
        PangoLayout* l = pango_cairo_create_layout(cr_);
        PangoFontDescription* fd = pango_font_description_new();
        pango_font_description_set_family(fd, family_.c_str());
        pango_font_description_set_size(fd, static_cast<int>(size * PANGO_SCALE));
        if (bold) pango_font_description_set_weight(fd, PANGO_WEIGHT_BOLD);
        pango_layout_set_font_description(l, fd);
        pango_font_description_free(fd);
        pango_layout_set_width(l, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        return l;
    }

    void StartPage() {
        ++page_;
        y_ = kTop;
        pageHasBody_ = false;
    }

    void FinishPage() {
        if (page_ == 0) return;
        if (page_ > 1) Footer();
        cairo_show_page(cr_);
        onPage_ = false;
    }

    void EnsurePage() {
        if (!onPage_) {
            StartPage();
            onPage_ = true;
        }
    }

    void NewPage() {
        FinishPage();
        EnsurePage();
    }

    // Room for `h` points on this page, or a new page.
    void Need(double h) {
        EnsurePage();
        if (pageHasBody_ && y_ + h > kBodyBottom) NewPage();
    }

    void Footer() {
        cairo_save(cr_);
        cairo_set_source_rgb(cr_, 0.6, 0.6, 0.6);
        cairo_set_line_width(cr_, 0.5);
        cairo_move_to(cr_, kLeft, kPageH - 56);
        cairo_line_to(cr_, kPageW - kRight, kPageH - 56);
        cairo_stroke(cr_);
        PangoLayout* l = NewLayout(8.5, kTextW);
        cairo_set_source_rgb(cr_, 0.35, 0.35, 0.35);
        pango_layout_set_text(l, book_.title.c_str(), -1);
        cairo_move_to(cr_, kLeft, kPageH - 50);
        pango_cairo_show_layout(cr_, l);
        pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
        pango_layout_set_text(l, std::to_string(page_).c_str(), -1);
        cairo_move_to(cr_, kLeft, kPageH - 50);
        pango_cairo_show_layout(cr_, l);
        g_object_unref(l);
        cairo_restore(cr_);
    }

    // Draws a layout line by line from y_, breaking to a new page between lines.
    void Flow(PangoLayout* l, double x, double lineGap) {
        PangoLayoutIter* it = pango_layout_get_iter(l);
        double shift = 0;  // layout y that sits at the top of the current page part
        double partTop = y_;
        int lineIndex = 0;
        do {
            int y0, y1;
            pango_layout_iter_get_line_yrange(it, &y0, &y1);
            const double top = y0 / double(PANGO_SCALE) + lineIndex * lineGap;
            const double bottom = y1 / double(PANGO_SCALE) + lineIndex * lineGap;
            if (partTop + bottom - shift > kBodyBottom && (pageHasBody_ || lineIndex > 0)) {
                NewPage();
                partTop = y_;
                shift = top;
            }
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            const double baseline = pango_layout_iter_get_baseline(it) / double(PANGO_SCALE) + lineIndex * lineGap;
            cairo_move_to(cr_, x + logical.x / double(PANGO_SCALE), partTop + baseline - shift);
            pango_cairo_show_layout_line(cr_, pango_layout_iter_get_line_readonly(it));
            y_ = partTop + bottom - shift;
            pageHasBody_ = true;
            ++lineIndex;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    }

    void Text(const std::string& markup, double indent, double size, double after) {
        EnsurePage();
        PangoLayout* l = NewLayout(size, kTextW - indent);
        pango_layout_set_markup(l, markup.c_str(), -1);
        cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
        Flow(l, kLeft + indent, size * kLineGap);
        g_object_unref(l);
        y_ += after;
    }

    // A bullet, or a numbered step when `number` is set.
    void Bullet(const std::string& markup, const std::string& number) {
        EnsurePage();
        PangoLayout* l = NewLayout(kBodySize, kTextW - 18);
        pango_layout_set_markup(l, markup.c_str(), -1);
        // The mark goes beside the first line, wherever that line lands.
        int y0, y1;
        PangoLayoutIter* it = pango_layout_get_iter(l);
        pango_layout_iter_get_line_yrange(it, &y0, &y1);
        pango_layout_iter_free(it);
        Need((y1 - y0) / double(PANGO_SCALE));
        cairo_set_source_rgb(cr_, kAccent[0], kAccent[1], kAccent[2]);
        cairo_new_path(cr_);
        if (number.empty()) {
            cairo_arc(cr_, kLeft + 7, y_ + (y1 - y0) / double(PANGO_SCALE) / 2 + 0.5, 2.0, 0, 2 * M_PI);
            cairo_fill(cr_);
        } else {
            PangoLayout* n = NewLayout(kBodySize, 18, true);
            pango_layout_set_text(n, number.c_str(), -1);
            cairo_move_to(cr_, kLeft + 2, y_);
            pango_cairo_show_layout(cr_, n);
            g_object_unref(n);
        }
        cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
        Flow(l, kLeft + 18, kBodySize * kLineGap);
        g_object_unref(l);
        y_ += 4;
    }

    // The heading just added is a named destination ("h<n>", n counting the headings from 0)
    // that the lines of the table of contents link to. Named, because a link to a page number
    // on a page not yet written loses its target.
    void BeginDestination() {
        if (!outline_) return;
        const std::string attrs = "name='h" + std::to_string(headings_.size() - 1) + "'";
        cairo_tag_begin(cr_, CAIRO_TAG_DEST, attrs.c_str());
    }
    void EndDestination() {
        if (outline_) cairo_tag_end(cr_, CAIRO_TAG_DEST);
    }

    void AddOutline(int parent, const std::string& title, int* id) {
        if (!outline_) return;
        char attrs[96];
        std::snprintf(attrs, sizeof attrs, "page=%d pos=[%.1f %.1f]", page_, kLeft, std::max(0.0, y_ - 8));
        *id = cairo_pdf_surface_add_outline(surface_, parent, title.c_str(), attrs, CAIRO_PDF_OUTLINE_FLAG_OPEN);
    }

    // Sets the title of the heading just added at (x, y_) in the accent colour, as its named
    // destination, and moves below it by `after`.
    void SetHeadingTitle(const std::string& title, double size, double x, double after) {
        PangoLayout* l = NewLayout(size, kTextW, true);
        pango_layout_set_text(l, title.c_str(), -1);
        cairo_set_source_rgb(cr_, kAccent[0], kAccent[1], kAccent[2]);
        cairo_move_to(cr_, x, y_);
        BeginDestination();
        pango_cairo_show_layout(cr_, l);
        EndDestination();
        int w, h;
        pango_layout_get_size(l, &w, &h);
        g_object_unref(l);
        y_ += h / double(PANGO_SCALE) + after;
    }

    void ChapterHeading(const std::string& title) {
        // A chapter opens a page unless the page above still has room for a good start.
        EnsurePage();
        if (pageHasBody_ && y_ > kTop + (kBodyBottom - kTop) * 0.7) NewPage();
        else if (pageHasBody_) y_ += 26;
        headings_.push_back({title, page_});
        AddOutline(CAIRO_PDF_OUTLINE_ROOT, title, &chapterOutline_);
        SetHeadingTitle(title, 20, kLeft, 6);
        cairo_set_line_width(cr_, 1.6);
        cairo_move_to(cr_, kLeft, y_);
        cairo_line_to(cr_, kPageW - kRight, y_);
        cairo_stroke(cr_);
        y_ += 18;
        pageHasBody_ = true;
    }

    void SectionHeading(const std::string& title, double keep) {
        EnsurePage();
        if (y_ + 30 + keep > kBodyBottom) NewPage();
        else if (y_ > kTop + 30) y_ += 10;
        headings_.push_back({title, page_});
        int id = 0;
        AddOutline(chapterOutline_, title, &id);
        cairo_set_source_rgb(cr_, kAccent[0], kAccent[1], kAccent[2]);
        cairo_rectangle(cr_, kLeft, y_ + 2, 4, 16);
        cairo_fill(cr_);
        SetHeadingTitle(title, 13, kLeft + 10, 8);
        pageHasBody_ = true;
    }

    static double PictureScale(const Block& b) {
        const double pw = cairo_image_surface_get_width(b.picture);
        const double ph = cairo_image_surface_get_height(b.picture);
        return std::min({kPointsPerPixel, kTextW / pw, kMaxPictureH / ph});
    }
    static double PictureHeight(const Block& b) { return cairo_image_surface_get_height(b.picture) * PictureScale(b); }

    void Picture(const Block& b, int number) {
        const double pw = cairo_image_surface_get_width(b.picture);
        const double ph = cairo_image_surface_get_height(b.picture);
        const double scale = PictureScale(b);
        const double w = pw * scale, h = ph * scale;
        PangoLayout* cap = NewLayout(9, kTextW);
        pango_layout_set_alignment(cap, PANGO_ALIGN_CENTER);
        const std::string caption = "図" + std::to_string(number) + "  " + b.text;
        pango_layout_set_text(cap, caption.c_str(), -1);
        int cw, chh;
        pango_layout_get_size(cap, &cw, &chh);
        const double capH = chh / double(PANGO_SCALE);
        y_ += 4;
        Need(h + capH + 14);
        const double x = kLeft + (kTextW - w) / 2;
        cairo_save(cr_);
        cairo_translate(cr_, x, y_);
        cairo_scale(cr_, scale, scale);
        cairo_set_source_surface(cr_, b.picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
        cairo_paint(cr_);
        cairo_restore(cr_);
        cairo_set_source_rgb(cr_, 0.7, 0.7, 0.7);
        cairo_set_line_width(cr_, 0.6);
        cairo_rectangle(cr_, x, y_, w, h);
        cairo_stroke(cr_);
        y_ += h + 5;
        cairo_set_source_rgb(cr_, 0.3, 0.3, 0.3);
        cairo_move_to(cr_, kLeft, y_);
        pango_cairo_show_layout(cr_, cap);
        g_object_unref(cap);
        y_ += capH + 12;
        pageHasBody_ = true;
    }

    void Table(const Block& b) {
        EnsurePage();
        const double keyW = kTextW * 0.36, pad = 4;
        y_ += 2;
        for (std::size_t r = 0; r < b.rows.size(); ++r) {
            const bool header = b.headerRow && r == 0;
            PangoLayout* a = NewLayout(9.5, keyW - 2 * pad, header);
            PangoLayout* t = NewLayout(9.5, kTextW - keyW - 2 * pad, header);
            pango_layout_set_markup(a, InlineMarkup(b.rows[r].first, b.line + int(r)).c_str(), -1);
            pango_layout_set_markup(t, InlineMarkup(b.rows[r].second, b.line + int(r)).c_str(), -1);
            int w, ha, ht;
            pango_layout_get_size(a, &w, &ha);
            pango_layout_get_size(t, &w, &ht);
            const double h = std::max(ha, ht) / double(PANGO_SCALE) + 2 * pad;
            Need(h);
            if (header || r % 2 == 1) {
                if (header) cairo_set_source_rgb(cr_, 0.86, 0.9, 0.96);
                else cairo_set_source_rgb(cr_, 0.96, 0.97, 0.99);
                cairo_rectangle(cr_, kLeft, y_, kTextW, h);
                cairo_fill(cr_);
            }
            cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
            cairo_move_to(cr_, kLeft + pad, y_ + pad);
            pango_cairo_show_layout(cr_, a);
            cairo_move_to(cr_, kLeft + keyW + pad, y_ + pad);
            pango_cairo_show_layout(cr_, t);
            cairo_set_source_rgb(cr_, 0.75, 0.78, 0.84);
            cairo_set_line_width(cr_, 0.5);
            cairo_move_to(cr_, kLeft, y_ + h);
            cairo_line_to(cr_, kLeft + kTextW, y_ + h);
            cairo_stroke(cr_);
            y_ += h;
            pageHasBody_ = true;
            g_object_unref(a);
            g_object_unref(t);
        }
        y_ += 10;
    }

    void TitlePage() {
        EnsurePage();
        cairo_set_source_rgb(cr_, kAccent[0], kAccent[1], kAccent[2]);
        cairo_rectangle(cr_, 0, 250, kPageW, 6);
        cairo_fill(cr_);
        PangoLayout* l = NewLayout(32, kTextW, true);
        pango_layout_set_text(l, book_.title.c_str(), -1);
        cairo_move_to(cr_, kLeft, 280);
        pango_cairo_show_layout(cr_, l);
        g_object_unref(l);
        double y = 340;
        cairo_set_source_rgb(cr_, 0.25, 0.25, 0.25);
        for (const std::string& s : book_.subtitles) {
            PangoLayout* sl = NewLayout(13, kTextW);
            pango_layout_set_text(sl, s.c_str(), -1);
            cairo_move_to(cr_, kLeft, y);
            pango_cairo_show_layout(cr_, sl);
            int w, h;
            pango_layout_get_size(sl, &w, &h);
            y += h / double(PANGO_SCALE) + 6;
            g_object_unref(sl);
        }
        pageHasBody_ = true;
    }

    // The table of contents; page numbers come from the first pass (0 in the first pass itself,
    // which lays out the same lines).
    void ContentsPages() {
        NewPage();
        PangoLayout* h = NewLayout(20, kTextW, true);
        pango_layout_set_text(h, "目次", -1);
        cairo_set_source_rgb(cr_, kAccent[0], kAccent[1], kAccent[2]);
        cairo_move_to(cr_, kLeft, y_);
        pango_cairo_show_layout(cr_, h);
        g_object_unref(h);
        y_ += 44;
        pageHasBody_ = true;
        int chapter = 0, section = 0;
        std::size_t i = 0;
        for (const Block& b : book_.blocks) {
            if (b.kind != Block::Kind::Chapter && b.kind != Block::Kind::Section) continue;
            const bool isChapter = b.kind == Block::Kind::Chapter;
            if (isChapter) {
                section = 0;
                ++chapter;
            }
            const std::string title = isChapter ? std::to_string(chapter) + "  " + b.text
                                                : std::to_string(chapter) + "." + std::to_string(++section) + "  " + b.text;
            const int page = i < contents_.size() ? contents_[i].page : 0;
            ++i;
            const double size = isChapter ? 10.5 : 9.5;
            const double indent = isChapter ? 0 : 20;
            if (isChapter && y_ > kTop + 50) y_ += 6;
            Need(size * 1.9);
            PangoLayout* l = NewLayout(size, kTextW - indent - 40, isChapter);
            pango_layout_set_text(l, title.c_str(), -1);
            cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
            cairo_move_to(cr_, kLeft + indent, y_);
            pango_cairo_show_layout(cr_, l);
            int w, lh;
            pango_layout_get_size(l, &w, &lh);
            g_object_unref(l);
            PangoLayout* n = NewLayout(size, kTextW, isChapter);
            pango_layout_set_alignment(n, PANGO_ALIGN_RIGHT);
            pango_layout_set_text(n, std::to_string(page).c_str(), -1);
            cairo_move_to(cr_, kLeft, y_);
            pango_cairo_show_layout(cr_, n);
            g_object_unref(n);
            // The leader between the title and the number.
            cairo_set_source_rgb(cr_, 0.7, 0.7, 0.7);
            cairo_set_line_width(cr_, 0.6);
            const double dashes[] = {1, 3};
            cairo_set_dash(cr_, dashes, 2, 0);
            const double base = y_ + lh / double(PANGO_SCALE) - 4;
            cairo_move_to(cr_, kLeft + indent + w / double(PANGO_SCALE) + 6, base);
            cairo_line_to(cr_, kPageW - kRight - 24, base);
            cairo_stroke(cr_);
            cairo_set_dash(cr_, nullptr, 0, 0);
            if (outline_) {
                // The whole line, title to page number, leads to the heading.
                char attrs[128];
                std::snprintf(attrs, sizeof attrs, "rect=[%.1f %.1f %.1f %.1f] dest='h%zu'", kLeft + indent, y_,
                              kTextW - indent, lh / double(PANGO_SCALE), i - 1);
                cairo_tag_begin(cr_, CAIRO_TAG_LINK, attrs);
                cairo_tag_end(cr_, CAIRO_TAG_LINK);
            }
            y_ += lh / double(PANGO_SCALE) + (isChapter ? 3 : 1);
        }
    }

    cairo_surface_t* surface_;
    cairo_t* cr_;
    const Book& book_;
    std::string family_;
    const std::vector<Heading>& contents_;
    std::vector<Heading> headings_;
    bool outline_ = false;
    bool onPage_ = false;
    bool pageHasBody_ = false;
    int page_ = 0;
    double y_ = kTop;
    int chapterOutline_ = CAIRO_PDF_OUTLINE_ROOT;
};

// The Japanese face: the first of these that fontconfig knows.
std::string PickFamily() {
    static const char* const kWanted[] = {"Noto Sans CJK JP", "IPAGothic", "IPAPGothic", "VL Gothic", "TakaoGothic"};
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int n = 0;
    pango_font_map_list_families(map, &families, &n);
    std::string found;
    for (const char* want : kWanted) {
        for (int i = 0; i < n && found.empty(); ++i)
            if (g_ascii_strcasecmp(pango_font_family_get_name(families[i]), want) == 0) found = want;
        if (!found.empty()) break;
    }
    g_free(families);
    return found;
}

cairo_status_t Discard(void*, const unsigned char*, unsigned int) { return CAIRO_STATUS_SUCCESS; }

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::vector<std::uint8_t>*>(closure)->insert(static_cast<std::vector<std::uint8_t>*>(closure)->end(), data,
                                                           data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: MakeManual MANUAL.txt PICTURE_FOLDER OUT.pdf\n");
        return 2;
    }
    const std::string source = argv[1];
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the manual\n", source.c_str());
        return 1;
    }
    auto book = std::make_unique<Book>();
    std::vector<std::uint8_t> pdf;
    try {
        Parse(in, argv[2], *book);
        // Inline markup is checked before anything is laid out.
        for (const Block& b : book->blocks)
            if (b.kind == Block::Kind::Paragraph || b.kind == Block::Kind::Bullet || b.kind == Block::Kind::Numbered)
                InlineMarkup(b.text, b.line);

        const std::string family = PickFamily();
        if (family.empty()) {
            std::fprintf(stderr, "MakeManual: no Japanese font installed (Noto Sans CJK JP or IPAGothic)\n");
            return 1;
        }

        // First pass: where every heading lands.
        std::vector<Heading> none;
        cairo_surface_t* draft = cairo_pdf_surface_create_for_stream(Discard, nullptr, kPageW, kPageH);
        std::vector<Heading> headings;
        {
            Writer w(draft, *book, family, none);
            headings = w.Run(false);
        }
        cairo_surface_finish(draft);
        cairo_surface_destroy(draft);

        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Collect, &pdf, kPageW, kPageH);
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, book->title.c_str());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, "Tessaro");
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_SUBJECT, "Tessaro の使い方");
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "MakeManual");
        int pages = 0;
        {
            Writer w(surface, *book, family, headings);
            const std::vector<Heading> again = w.Run(true);
            pages = w.Pages();
            for (std::size_t i = 0; i < again.size() && i < headings.size(); ++i)
                if (again[i].page != headings[i].page) {
                    std::fprintf(stderr, "MakeManual: the two passes disagree on the page of \"%s\"\n", again[i].title.c_str());
                    return 1;
                }
        }
        cairo_surface_finish(surface);
        const cairo_status_t status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "MakeManual: cairo failed: %s\n", cairo_status_to_string(status));
            return 1;
        }
        if (tessaro::WriteFileSafely(argv[3], std::span<const std::uint8_t>(pdf.data(), pdf.size())) != tessaro::SafeWriteStatus::Ok) {
            std::fprintf(stderr, "%s: cannot write the manual\n", argv[3]);
            return 1;
        }
        std::printf("%s: %d pages, %zu bytes\n", argv[3], pages, pdf.size());
    } catch (const MarkupError& e) {
        std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), e.line, e.what.c_str());
        return 1;
    }
    return 0;
}
