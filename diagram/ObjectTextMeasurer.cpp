#include "diagram/ObjectTextMeasurer.h"

#include <cairo.h>

#include <cstring>

#include "platform/ShiftJis.h"

namespace tessaro {

namespace {

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

std::uint64_t Bits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

// ---- the memo -------------------------------------------------------------------------------

int TextWidthMemo::Widths::Find(std::string_view cp932) const {
    std::lock_guard lock(mutex_);
    const auto it = widths_.find(cp932);
    return it == widths_.end() ? -1 : it->second;
}

void TextWidthMemo::Widths::Remember(std::string_view cp932, int width) {
    if (cp932.size() > kLongestKept || width < 0) return;
    // What a string costs in the table: its bytes and the node around them.
    const std::size_t cost = cp932.size() + 64;
    TextWidthMemo* owner = owner_.load();
    if (owner == nullptr || !owner->Grow(cost)) return;
    std::lock_guard lock(mutex_);
    if (widths_.emplace(std::string(cp932), width).second) bytes_ += cost;
}

TextWidthMemo::~TextWidthMemo() { Clear(); }

bool TextWidthMemo::Grow(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (bytes_ + bytes > kBytesKept) {
        // Full: start afresh. Measurers holding the old tables keep using them until they go;
        // what they add then is not counted, and goes with them.
        for (auto& [key, widths] : fonts_) widths->owner_ = nullptr;
        fonts_.clear();
        bytes_ = 0;
        return false;
    }
    bytes_ += bytes;
    return true;
}

std::shared_ptr<TextWidthMemo::Widths> TextWidthMemo::For(const FontSpec& font, std::uint64_t context) {
    FontKey key{font.face, font.height, font.weight, font.italic, font.underline, font.strikeout, font.vertical, context};
    std::lock_guard lock(mutex_);
    for (const auto& [k, widths] : fonts_)
        if (k == key) return widths;
    auto widths = std::make_shared<Widths>();
    widths->owner_ = this;
    fonts_.emplace_back(std::move(key), widths);
    return widths;
}

void TextWidthMemo::Clear() {
    std::lock_guard lock(mutex_);
    for (auto& [key, widths] : fonts_) widths->owner_ = nullptr;
    fonts_.clear();
    bytes_ = 0;
}

std::size_t TextWidthMemo::Size() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [key, widths] : fonts_) {
        std::lock_guard inner(widths->mutex_);
        n += widths->widths_.size();
    }
    return n;
}

// ---- measuring with a painter ---------------------------------------------------------------

std::uint64_t PainterMeasureContext(Painter& painter) {
    cairo_t* cr = painter.Cairo();
    if (cr == nullptr) return 0;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    std::uint64_t h = Mix(0, static_cast<std::uint64_t>(cairo_surface_get_type(cairo_get_target(cr))));
    h = Mix(h, Bits(m.xx));
    h = Mix(h, Bits(m.yx));
    h = Mix(h, Bits(m.xy));
    h = Mix(h, Bits(m.yy));
    // Pango takes the hinting from the surface's font options merged with the context's.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_get_font_options(cr, own);
    cairo_font_options_merge(options, own);
    h = Mix(h, cairo_font_options_hash(options));
    cairo_font_options_destroy(own);
    cairo_font_options_destroy(options);
    return h == 0 ? 1 : h;
}

PainterTextMeasurer::PainterTextMeasurer(Painter& painter, TextWidthMemo* memo)
    : painter_(painter), previous_(painter.GetFont()), memo_(memo) {}

PainterTextMeasurer::~PainterTextMeasurer() { painter_.SetFont(previous_); }

bool PainterTextMeasurer::SelectFont(const FontSpec& font) {
    widths_.reset();
    if (!painter_.IsValid()) return false;
    painter_.SetFont(font);
    if (painter_.FontMetrics().height <= 0) return false;
    if (memo_ != nullptr) widths_ = memo_->For(font, MeasureContext());
    return true;
}

int PainterTextMeasurer::TextWidth(std::string_view cp932) {
    if (cp932.empty()) return 0;
    if (widths_) {
        const int known = widths_->Find(cp932);
        if (known >= 0) return known;
    }
    // The painter drops CR and LF before shaping, so they take no room.
    const int width = painter_.MeasureText(sjis::ToUtf8(cp932)).width;
    if (widths_) widths_->Remember(cp932, width);
    return width;
}

// The cell height TextOut places lines by; MeasureText reports the same figure for any text.
int PainterTextMeasurer::LineHeight() { return painter_.FontMetrics().height; }

std::uint64_t PainterTextMeasurer::MeasureContext() { return PainterMeasureContext(painter_); }

}  // namespace tessaro
