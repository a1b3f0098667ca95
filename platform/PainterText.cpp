// Text of Painter: Pango over the Painter's Cairo context.
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/FontFaces.h"
#include "platform/Painter.h"

namespace tessaro {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Pango's sizes are ints in 1/1024 units; a bound on the pixel size keeps them far from
// overflow whatever a document claims.
constexpr int kMaxFontPixels = 8192;

bool SameFont(const FontSpec& a, const FontSpec& b) {
    return a.face == b.face && a.height == b.height && a.weight == b.weight &&
           a.italic == b.italic && a.underline == b.underline && a.strikeout == b.strikeout &&
           a.vertical == b.vertical;  // the escapement is applied per call
}

// One line as TextOut shows it: valid UTF-8, no line breaks, tabs as blanks.
std::string CleanLine(std::string_view utf8, bool keepLineFeeds) {
    gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
    std::string out;
    for (const char* p = valid; *p != '\0'; ++p) {
        const char c = *p;
        if (c == '\r') continue;
        if (c == '\n') {
            if (keepLineFeeds) out += c;
            continue;
        }
        out += c == '\t' ? ' ' : c;
    }
    g_free(valid);
    return out;
}

void SetColor(cairo_t* cr, ColorRef c) {
    cairo_set_source_rgb(cr, ColorRefRed(c) / 255.0, ColorRefGreen(c) / 255.0,
                         ColorRefBlue(c) / 255.0);
}

}  // namespace

// Glyph runs of one shaped line; positions relative to the line's text cell (top-left 0, 0).
class ShapedText {
public:
    struct Run {
        cairo_scaled_font_t* font = nullptr;  // one reference held
        std::vector<cairo_glyph_t> glyphs;
        // The run's characters and which of them each group of glyphs shows: a PDF or
        // PostScript target keeps them, so that its text can be searched and copied. Glyphs
        // alone are mapped back to characters through the font's character map, which fails
        // for some fonts (digits of the CFF CJK faces come back as U+FFFD).
        std::string utf8;
        std::vector<cairo_text_cluster_t> clusters;
        cairo_text_cluster_flags_t clusterFlags = cairo_text_cluster_flags_t(0);
    };
    ShapedText() = default;
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;
    ~ShapedText() {
        for (Run& r : runs) cairo_scaled_font_destroy(r.font);
    }
    std::vector<Run> runs;
    TextExtent extent;
};

TextExtent ShapedTextExtent(const ShapedText& text) { return text.extent; }

struct Painter::TextEngine {
    PangoLayout* layout = nullptr;
    FontSpec applied;
    bool hasApplied = false;
    int ascent = 0;
    int height = 0;
    int averageWidth = 0;
    bool vertical = false;
};

void Painter::NoteTextInk(const PangoRectangle& ink, const PangoRectangle& logical) {
    if (ink_ == nullptr || !cairo_has_current_point(cr_)) return;
    double x = 0, y = 0;
    cairo_get_current_point(cr_, &x, &y);
    const double s = PANGO_SCALE;
    const double l = std::min(ink.x, logical.x) / s, t = std::min(ink.y, logical.y) / s;
    const double r = std::max(ink.x + ink.width, logical.x + logical.width) / s;
    const double b = std::max(ink.y + ink.height, logical.y + logical.height) / s;
    // Hinting and synthetic styles may put a glyph's pixels a little outside the font's own
    // figures: a generous margin costs only an object drawn in a band in vain.
    const double grow = std::max(2.0, (b - t) / 4.0);
    NoteUserBoxInk(x + l - grow, y + t - grow, x + r + grow, y + b + grow);
}

void Painter::DestroyText() {
    if (text_ != nullptr && text_->layout != nullptr) g_object_unref(text_->layout);
    delete text_;
    text_ = nullptr;
}

// Makes the layout and gives it the selected font; false when Pango is unusable.
bool Painter::PrepareText() {
    if (!IsValid()) return false;
    if (text_ == nullptr) {
        PangoLayout* layout = pango_cairo_create_layout(cr_);
        if (layout == nullptr) return false;
        PangoContext* ctx = pango_layout_get_context(layout);
        pango_context_set_language(ctx, pango_language_from_string("ja-jp"));
        pango_context_set_gravity_hint(ctx, PANGO_GRAVITY_HINT_NATURAL);
        text_ = new TextEngine;
        text_->layout = layout;
    }
    pango_cairo_update_layout(cr_, text_->layout);

    const FontSpec& font = states_.back().font;
    if (text_->hasApplied && SameFont(text_->applied, font)) return true;

    const FontFaceMapping face = MapFontFace(font.face);
    const bool vertical = font.vertical || face.vertical;
    PangoContext* ctx = pango_layout_get_context(text_->layout);
    // Vertical setting: the layout runs along its line as usual while wide (CJK) glyphs are
    // turned a quarter counter-clockwise and narrow ones keep lying along the line; turned by
    // an escapement of 2700 the column runs down with the CJK characters upright.
    pango_context_set_base_gravity(ctx, vertical ? PANGO_GRAVITY_EAST : PANGO_GRAVITY_SOUTH);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face.families.c_str());
    int weight = font.weight <= 0 ? 400 : std::clamp(font.weight, 100, 1000);
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // A negative height is the character (em) height; a positive one the cell height, which
    // is turned into an em height through the font's own proportions; 0 asks for the default.
    double em = font.height < 0 ? -static_cast<double>(font.height)
                                : (font.height == 0 ? 16.0 : static_cast<double>(font.height));
    em = std::clamp(em, 1.0, static_cast<double>(kMaxFontPixels));
    pango_font_description_set_absolute_size(desc, em * PANGO_SCALE);

    auto measure = [&](int& ascent, int& height, int& average) {
        PangoFont* f = pango_context_load_font(ctx, desc);
        ascent = height = average = 0;
        if (f == nullptr) return;
        PangoFontMetrics* m = pango_font_get_metrics(f, pango_context_get_language(ctx));
        const int a = pango_font_metrics_get_ascent(m), d = pango_font_metrics_get_descent(m);
        ascent = PANGO_PIXELS(a);
        height = PANGO_PIXELS(a + d);
        average = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(m));
        pango_font_metrics_unref(m);
        g_object_unref(f);
    };
    // A font loaded under the context's transformation reports its metrics in device units;
    // the figures are wanted in the units the text is laid out and drawn in (a print context
    // scaled to points, say), so they are measured without it.
    const PangoMatrix* transform = pango_context_get_matrix(ctx);
    const std::optional<PangoMatrix> saved =
        transform != nullptr ? std::optional<PangoMatrix>(*transform) : std::nullopt;
    pango_context_set_matrix(ctx, nullptr);
    int ascent, height, average;
    measure(ascent, height, average);
    if (font.height > 0 && height > 0 && height != font.height) {
        em = std::clamp(em * font.height / height, 1.0, static_cast<double>(kMaxFontPixels));
        pango_font_description_set_absolute_size(desc, em * PANGO_SCALE);
        measure(ascent, height, average);
    }
    pango_context_set_matrix(ctx, saved ? &*saved : nullptr);
    pango_layout_set_font_description(text_->layout, desc);
    pango_font_description_free(desc);

    PangoAttrList* attrs = pango_attr_list_new();
    if (font.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.strikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    // Pango does not pick the vertical glyph forms by itself under east gravity: brackets and
    // long vowel marks would keep their horizontal shapes in a column.
    if (vertical) pango_attr_list_insert(attrs, pango_attr_font_features_new("vert 1, vrt2 1"));
    pango_layout_set_attributes(text_->layout, attrs);
    pango_attr_list_unref(attrs);
    pango_layout_context_changed(text_->layout);

    text_->applied = font;
    text_->hasApplied = true;
    text_->ascent = ascent;
    text_->height = height;
    text_->averageWidth = average;
    text_->vertical = vertical;
    return true;
}

void Painter::SetFont(const FontSpec& font) { states_.back().font = font; }
const FontSpec& Painter::GetFont() const { return states_.back().font; }
void Painter::SetTextColor(ColorRef color) { states_.back().textColor = color; }
ColorRef Painter::GetTextColor() const { return states_.back().textColor; }
void Painter::SetTextAlign(TextHAlign h, TextVAlign v) {
    states_.back().hAlign = h;
    states_.back().vAlign = v;
}

TextExtent Painter::FontMetrics() {
    if (!PrepareText()) return {};
    return TextExtent{text_->averageWidth, text_->height, text_->ascent};
}

TextExtent Painter::MeasureText(std::string_view utf8) {
    if (!PrepareText()) return {};
    const std::string line = CleanLine(utf8, false);
    pango_layout_set_width(text_->layout, -1);
    pango_layout_set_text(text_->layout, line.c_str(), static_cast<int>(line.size()));
    PangoRectangle logical;
    pango_layout_get_pixel_extents(text_->layout, nullptr, &logical);
    return TextExtent{logical.width, text_->height, text_->ascent};
}

PaintRect Painter::TextOut(int x, int y, std::string_view utf8) {
    if (!PrepareText()) return PaintRect{x, y, x, y};
    const State& st = states_.back();
    const std::string line = CleanLine(utf8, false);
    const double angle = st.font.escapement / 1800.0 * kPi;  // counter-clockwise

    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    if (angle != 0.0) cairo_rotate(cr_, -angle);
    pango_cairo_update_layout(cr_, text_->layout);
    pango_layout_set_width(text_->layout, -1);
    pango_layout_set_text(text_->layout, line.c_str(), static_cast<int>(line.size()));
    PangoRectangle logical;
    pango_layout_get_pixel_extents(text_->layout, nullptr, &logical);
    const double baseline = pango_layout_get_baseline(text_->layout) / double(PANGO_SCALE);
    const int w = logical.width, h = text_->height, a = text_->ascent;

    const int dx = st.hAlign == TextHAlign::Left ? 0 : st.hAlign == TextHAlign::Center ? -w / 2 : -w;
    const int dy = st.vAlign == TextVAlign::Top ? 0 : st.vAlign == TextVAlign::Baseline ? -a : -h;
    if (st.bkMode == BackgroundMode::Opaque && st.bkColor != kColorRefNone && w > 0) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, dx, dy, w, h);
        SetColor(cr_, st.bkColor);
        NoteFillInk();
        cairo_fill(cr_);
    }
    if (st.textColor != kColorRefNone && !line.empty()) {
        cairo_new_path(cr_);
        SetColor(cr_, st.textColor);
        // A vertical layout's baseline is the centre line of its glyphs: it runs down the
        // middle of the column.
        const double baselineAt = text_->vertical ? dy + h / 2.0 : dy + a;
        cairo_move_to(cr_, dx - logical.x, baselineAt - baseline);
        if (ink_ != nullptr) {
            PangoRectangle inked, cell;
            pango_layout_get_extents(text_->layout, &inked, &cell);
            NoteTextInk(inked, cell);
        }
        pango_cairo_show_layout(cr_, text_->layout);
        cairo_new_path(cr_);
    }
    cairo_restore(cr_);

    // The turned cell's bounds in user space.
    const double c = std::cos(angle), s = std::sin(angle);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const double corners[4][2] = {{double(dx), double(dy)},
                                  {double(dx + w), double(dy)},
                                  {double(dx + w), double(dy + h)},
                                  {double(dx), double(dy + h)}};
    for (int i = 0; i < 4; ++i) {
        const double px = x + corners[i][0] * c + corners[i][1] * s;
        const double py = y - corners[i][0] * s + corners[i][1] * c;
        if (i == 0) {
            minX = maxX = px;
            minY = maxY = py;
        }
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    // Round away the floating noise of the turn before taking whole pixels outward.
    auto lo = [](double v) { return static_cast<int>(std::floor(v + 1e-6)); };
    auto hi = [](double v) { return static_cast<int>(std::ceil(v - 1e-6)); };
    return PaintRect{lo(minX), lo(minY), hi(maxX), hi(maxY)};
}

int Painter::DrawTextInRect(const PaintRect& rect, std::string_view utf8, unsigned flags) {
    if (!PrepareText()) return 0;
    const State& st = states_.back();
    const bool single = (flags & kDtSingleLine) != 0;
    const std::string text = CleanLine(utf8, !single);
    const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;

    PangoLayout* layout = text_->layout;
    if ((flags & kDtWordBreak) != 0 && !single && rw > 0) {
        pango_layout_set_width(layout, rw * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout, -1);
    }
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    PangoRectangle total;
    pango_layout_get_pixel_extents(layout, nullptr, &total);
    const int textHeight = single ? text_->height : total.height;

    int top = rect.top;
    if ((flags & kDtBottom) != 0)
        top = rect.bottom - textHeight;
    else if ((flags & kDtVCenter) != 0)
        top = rect.top + (rh - textHeight) / 2;

    cairo_save(cr_);
    if ((flags & kDtNoClip) == 0) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, rect.left, rect.top, rw, rh);
        cairo_clip(cr_);
    }
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        const int lw = PANGO_PIXELS(logical.width);
        const double lineTop = logical.y / double(PANGO_SCALE);
        const double lineHeight = single ? text_->height : logical.height / double(PANGO_SCALE);
        const double baseline = single ? text_->ascent
                                       : pango_layout_iter_get_baseline(it) / double(PANGO_SCALE);
        int x = rect.left;
        if ((flags & kDtRight) != 0)
            x = rect.right - lw;
        else if ((flags & kDtCenter) != 0)
            x = rect.left + (rw - lw) / 2;
        if (st.bkMode == BackgroundMode::Opaque && st.bkColor != kColorRefNone && lw > 0) {
            cairo_new_path(cr_);
            cairo_rectangle(cr_, x, top + (single ? 0 : lineTop), lw, lineHeight);
            SetColor(cr_, st.bkColor);
            NoteFillInk();
            cairo_fill(cr_);
        }
        if (st.textColor != kColorRefNone) {
            cairo_new_path(cr_);
            SetColor(cr_, st.textColor);
            cairo_move_to(cr_, x - logical.x / double(PANGO_SCALE), top + baseline);
            if (ink_ != nullptr) {
                PangoRectangle inked, cell;
                pango_layout_line_get_extents(line, &inked, &cell);
                NoteTextInk(inked, cell);
            }
            pango_cairo_show_layout_line(cr_, line);
            cairo_new_path(cr_);
        }
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    cairo_restore(cr_);
    pango_layout_set_width(layout, -1);
    return textHeight;
}

std::shared_ptr<const ShapedText> Painter::ShapeText(std::string_view utf8) {
    if (!PrepareText() || text_->vertical) return nullptr;
    const std::string line = CleanLine(utf8, false);
    PangoLayout* layout = text_->layout;
    pango_layout_set_width(layout, -1);
    pango_layout_set_text(layout, line.c_str(), static_cast<int>(line.size()));
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    auto out = std::make_shared<ShapedText>();
    out->extent = TextExtent{logical.width, text_->height, text_->ascent};
    // Where TextOut puts the glyphs: the layout moved left by its logical x, the baseline at
    // the font's ascent below the cell's top.
    double x = -logical.x;
    const double y = text_->ascent;
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
    if (first == nullptr) return out;
    for (GSList* l = first->runs; l != nullptr; l = l->next) {
        auto* run = static_cast<PangoGlyphItem*>(l->data);
        if (run == nullptr || run->glyphs == nullptr) continue;
        cairo_scaled_font_t* font = nullptr;
        if (run->item != nullptr && run->item->analysis.font != nullptr)
            font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
        ShapedText::Run r;
        if (font != nullptr) r.font = cairo_scaled_font_reference(font);
        const PangoGlyphString* gs = run->glyphs;
        // Empty glyphs take room only; a character without a glyph shows nothing.
        auto drawn = [&](int i) {
            const PangoGlyph g = gs->glyphs[i].glyph;
            return g != PANGO_GLYPH_EMPTY && (g & PANGO_GLYPH_UNKNOWN_FLAG) == 0 && font != nullptr;
        };
        for (int i = 0; i < gs->num_glyphs; ++i) {
            const PangoGlyphInfo& g = gs->glyphs[i];
            if (drawn(i))
                r.glyphs.push_back(cairo_glyph_t{g.glyph, x + g.geometry.x_offset / double(PANGO_SCALE),
                                                 y + g.geometry.y_offset / double(PANGO_SCALE)});
            x += g.geometry.width / double(PANGO_SCALE);
        }
        if (run->item != nullptr && !r.glyphs.empty()) {
            // The clusters as the layout formed them, counting only the glyphs kept above; a
            // right-to-left run lists its glyphs backwards.
            const bool backward = (run->item->analysis.level & 1) != 0;
            if (backward) r.clusterFlags = CAIRO_TEXT_CLUSTER_FLAG_BACKWARD;
            r.utf8.assign(line, static_cast<std::size_t>(run->item->offset), static_cast<std::size_t>(run->item->length));
            PangoGlyphItemIter it;
            for (gboolean more = pango_glyph_item_iter_init_start(&it, run, line.c_str()); more;
                 more = pango_glyph_item_iter_next_cluster(&it)) {
                const int lo = backward ? it.end_glyph + 1 : it.start_glyph;
                const int hi = backward ? it.start_glyph + 1 : it.end_glyph;
                int kept = 0;
                for (int i = lo; i < hi; ++i) kept += drawn(i) ? 1 : 0;
                r.clusters.push_back(cairo_text_cluster_t{it.end_index - it.start_index, kept});
            }
            // A mapping that does not cover both exactly would put the context in error.
            std::size_t bytes = 0, glyphs = 0;
            for (const cairo_text_cluster_t& c : r.clusters) {
                bytes += static_cast<std::size_t>(c.num_bytes);
                glyphs += static_cast<std::size_t>(c.num_glyphs);
            }
            if (bytes != r.utf8.size() || glyphs != r.glyphs.size()) r.clusters.clear();
        }
        if (r.font != nullptr && !r.glyphs.empty())
            out->runs.push_back(std::move(r));
        else if (r.font != nullptr)
            cairo_scaled_font_destroy(r.font);
    }
    return out;
}

void Painter::DrawShapedTexts(const ShapedTextPlacement* items, int count) {
    if (!IsValid() || items == nullptr || count <= 0) return;
    if (ink_ != nullptr) {
        for (int i = 0; i < count; ++i) {
            if (items[i].text == nullptr || items[i].color == kColorRefNone) continue;
            // The text cell; glyphs may reach a little beyond it (as NoteTextInk allows).
            const TextExtent e = items[i].text->extent;
            const double grow = std::max(2.0, e.height / 2.0);
            NoteUserBoxInk(items[i].x - grow, items[i].y - grow, items[i].x + e.width + grow, items[i].y + e.height + grow);
        }
    }
    cairo_save(cr_);
    cairo_new_path(cr_);
    std::vector<cairo_glyph_t> glyphs;
    if (cairo_surface_has_show_text_glyphs(cairo_get_target(cr_))) {
        // A target that keeps text (PDF): each run with its characters.
        for (int i = 0; i < count; ++i) {
            if (items[i].text == nullptr || items[i].color == kColorRefNone) continue;
            SetColor(cr_, items[i].color);
            for (const ShapedText::Run& r : items[i].text->runs) {
                glyphs.clear();
                for (const cairo_glyph_t& g : r.glyphs)
                    glyphs.push_back(cairo_glyph_t{g.index, g.x + items[i].x, g.y + items[i].y});
                cairo_set_scaled_font(cr_, r.font);
                if (r.clusters.empty())
                    cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
                else
                    cairo_show_text_glyphs(cr_, r.utf8.data(), static_cast<int>(r.utf8.size()), glyphs.data(),
                                           static_cast<int>(glyphs.size()), r.clusters.data(),
                                           static_cast<int>(r.clusters.size()), r.clusterFlags);
            }
        }
        cairo_restore(cr_);
        return;
    }
    std::vector<cairo_scaled_font_t*> fonts;
    for (int i = 0; i < count;) {
        const ColorRef color = items[i].color;
        int j = i;
        while (j < count && items[j].color == color) ++j;
        if (color != kColorRefNone) {
            SetColor(cr_, color);
            fonts.clear();
            for (int k = i; k < j; ++k)
                if (items[k].text != nullptr)
                    for (const ShapedText::Run& r : items[k].text->runs)
                        if (std::find(fonts.begin(), fonts.end(), r.font) == fonts.end()) fonts.push_back(r.font);
            // All glyphs of one font and colour in one call.
            for (cairo_scaled_font_t* font : fonts) {
                glyphs.clear();
                for (int k = i; k < j; ++k) {
                    if (items[k].text == nullptr) continue;
                    for (const ShapedText::Run& r : items[k].text->runs) {
                        if (r.font != font) continue;
                        for (const cairo_glyph_t& g : r.glyphs)
                            glyphs.push_back(cairo_glyph_t{g.index, g.x + items[k].x, g.y + items[k].y});
                    }
                }
                cairo_set_scaled_font(cr_, font);
                cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
            }
        }
        i = j;
    }
    cairo_restore(cr_);
}

std::vector<std::string> Painter::TextFontFamilies(std::string_view utf8) {
    std::vector<std::string> families;
    if (!PrepareText()) return families;
    const std::string line = CleanLine(utf8, false);
    pango_layout_set_width(text_->layout, -1);
    pango_layout_set_text(text_->layout, line.c_str(), static_cast<int>(line.size()));
    PangoLayoutLine* first = pango_layout_get_line_readonly(text_->layout, 0);
    if (first == nullptr) return families;
    for (GSList* l = first->runs; l != nullptr; l = l->next) {
        auto* run = static_cast<PangoGlyphItem*>(l->data);
        if (run == nullptr || run->item == nullptr || run->item->analysis.font == nullptr) continue;
        PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
        const char* family = pango_font_description_get_family(d);
        families.emplace_back(family != nullptr ? family : "");
        pango_font_description_free(d);
    }
    return families;
}

int Painter::UnknownGlyphCount(std::string_view utf8) {
    if (!PrepareText()) return 0;
    const std::string line = CleanLine(utf8, false);
    pango_layout_set_width(text_->layout, -1);
    pango_layout_set_text(text_->layout, line.c_str(), static_cast<int>(line.size()));
    return pango_layout_get_unknown_glyphs_count(text_->layout);
}

}  // namespace tessaro
