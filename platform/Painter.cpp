/*
 * Draws Windows-style lines, shapes, gradients and images on a Cairo context. A shape method
 * builds a path in user coordinates, FillPathWith paints it with the current brush and StrokePath
 * then strokes it with the current pen and drops it. Pen, brush, modes and position live on the
 * states_ stack, whose entries above the first each stand for one cairo_save, so both must be
 * pushed and popped together. Integer coordinates follow the Windows pixel rules: StrokeOffset,
 * StrokeCap and ShapeBox turn them into Cairo geometry that covers whole pixels. When ink_ is set,
 * the device area touched is also recorded, which has to happen while the path still exists.
 */
#include "platform/Painter.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tessaro {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Replaces the context's source with an opaque colour. kColorRefNone is not recognised here: its
// low three bytes are all 255, so it would paint white. Visibility has to be decided before the
// call.
void SetSourceColor(cairo_t* cr, ColorRef c) {
    cairo_set_source_rgb(cr, ColorRefRed(c) / 255.0, ColorRefGreen(c) / 255.0,
                         ColorRefBlue(c) / 255.0);
}

// Puts swapped edges in order, so that left <= right and top <= bottom hold afterwards.
// PaintSurface keeps the unsorted destination as well, because the order of its edges tells
// whether the picture is mirrored.
PaintRect Normalised(const PaintRect& r) {
    return PaintRect{std::min(r.left, r.right), std::min(r.top, r.bottom),
                     std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// The linear part of the transform is the identity: whole user units are whole pixels, so the
// half-pixel rule of odd strokes applies.
bool PlainTranslation(cairo_t* cr) {
    // Only the linear part is compared, and exactly: a moved origin passes, while a scale of 2 or
    // a quarter turn does not. The half-pixel corrections make sense only while one user unit is
    // one pixel.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0;
}

// The width that StrokeOffset, StrokeCap and ApplyPen agree on. A cosmetic pen counts as 1
// whatever its width field says, and a geometric width of 0 or less becomes 1, so the result is at
// least 1.
int EffectiveWidth(const Pen& pen) {
    if (pen.kind == PenKind::Cosmetic) return 1;
    return pen.width <= 0 ? 1 : pen.width;
}

// The 8 x 8 tile of a hatch brush: the lines in the brush colour, the rest transparent.
cairo_surface_t* MakeHatchTile(HatchStyle style, ColorRef color) {
    // The caller owns the returned surface and must destroy it. On failure the error surface
    // itself is returned rather than null, so the caller can hand it to Cairo and release it in
    // the usual way.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Cairo's ARGB32 pixel is one native 32-bit word with alpha on top, so red and blue trade
    // places against ColorRef: 0x000000FF (red) becomes 0xFFFF0000. With alpha 255 the
    // premultiplied value equals the plain colour.
    const std::uint32_t px = 0xFF000000u | (static_cast<std::uint32_t>(ColorRefRed(color)) << 16) |
                             (static_cast<std::uint32_t>(ColorRefGreen(color)) << 8) |
                             static_cast<std::uint32_t>(ColorRefBlue(color));
    auto set = [&](int x, int y) { std::memcpy(data + y * stride + x * 4, &px, 4); };
    // Repeated tiles must join without a break. The falling diagonal ends at (7,7) and goes on at
    // (0,0) of the next tile; the rising one runs from (7,0) to (0,7). The straight lines sit on
    // row or column 3.
    for (int i = 0; i < 8; ++i) {
        switch (style) {
        case HatchStyle::Horizontal: set(i, 3); break;
        case HatchStyle::Vertical: set(3, i); break;
        case HatchStyle::FDiagonal: set(i, i); break;
        case HatchStyle::BDiagonal: set(7 - i, i); break;
        case HatchStyle::Cross: set(i, 3); set(3, i); break;
        case HatchStyle::DiagCross: set(i, i); set(7 - i, i); break;
        }
    }
    // The pixels were written behind Cairo's back, so it has to be told before the tile is used as
    // a source.
    cairo_surface_mark_dirty(s);
    return s;
}

// A pattern whose space is device space moved by `origin`, so tiles line up across shapes
// as the tiles of a Windows pattern brush do.
void AnchorToDevice(cairo_t* cr, cairo_pattern_t* pattern, PaintPoint origin) {
    // A pattern matrix leads from user space to pattern space. Applying the current transform
    // first and the shift second makes the transform cancel out when Cairo draws: with a
    // translation of 10 and an origin of 3, user x 5 is device x 15 and reads tile x 12, and
    // device x 15 reads 12 under any other translation too.
    cairo_matrix_t ctm, shift, m;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_init_translate(&shift, -origin.x, -origin.y);
    cairo_matrix_multiply(&m, &ctm, &shift);
    cairo_pattern_set_matrix(pattern, &m);
}

}  // namespace

void PaintInk::Add(double l, double t, double r, double b) {
    if (!(l <= r) || !(t <= b)) return;  // NaN or an inverted box adds nothing
    // The first box is taken as it stands. Merging it with whatever the edges held before would
    // stretch the area towards a place where nothing was drawn.
    if (!any) {
        left = l, top = t, right = r, bottom = b;
        any = true;
        return;
    }
    left = std::min(left, l);
    top = std::min(top, t);
    right = std::max(right, r);
    bottom = std::max(bottom, b);
}

// FillPathWith relies on this test before it uses the brush: a pattern brush that passes has a
// non-null, valid surface. A hatch without a colour counts as invisible as a whole, so its
// background is not painted either.
bool Brush::IsVisible() const {
    switch (kind) {
    case BrushKind::Solid:
    case BrushKind::Hatch: return color != kColorRefNone;
    case BrushKind::Pattern: return pattern != nullptr && pattern->IsValid();
    case BrushKind::Null: return false;
    }
    // Reached only when kind holds a value outside the enumerators.
    return false;
}


// ---- construction -----------------------------------------------------------------------

namespace {

// A context in an error state: every call on it is a no-op.
cairo_t* BrokenContext() {
    // The negative size makes Cairo return an error surface, and cairo_create turns that into an
    // error context instead of null. So cr_ can be used without null checks, and IsValid reports
    // the state.
    cairo_surface_t* broken = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, -1);
    cairo_t* cr = cairo_create(broken);
    cairo_surface_destroy(broken);
    return cr;
}

}  // namespace

// The context is created here, so the destructor only has to drop it. An invalid surface still
// gives a usable object whose drawing does nothing.
Painter::Painter(ImageSurface& surface) {
    cr_ = surface.IsValid() ? cairo_create(surface.CairoSurface()) : BrokenContext();
    ownsContext_ = true;
    Init();
}

Painter::Painter(cairo_t* cr) {
    if (cr == nullptr) {
        cr_ = BrokenContext();
        ownsContext_ = true;
    } else {
        // A borrowed context gets its own reference, so it outlives a release by the caller, and a
        // saved state, so the destructor can put back the caller's transform, clip and source.
        cr_ = cairo_reference(cr);
        cairo_save(cr_);
        ownsContext_ = false;
    }
    Init();
}

void Painter::Init() {
    // The base entry. Every accessor reads states_.back(), so the stack must not run empty;
    // Restore and the destructor both stop at this one.
    states_.emplace_back();
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    // The path is not part of what cairo_save keeps, so a path the caller of a borrowed context
    // had begun is gone after this.
    cairo_new_path(cr_);
}

Painter::~Painter() {
    DestroyText();
    // Undoes any Save or clip push left open, one cairo_restore for each entry above the base.
    // Only then does the extra restore for a borrowed context meet the cairo_save made in the
    // constructor.
    while (states_.size() > 1) {
        cairo_restore(cr_);
        states_.pop_back();
    }
    if (!ownsContext_) cairo_restore(cr_);
    cairo_destroy(cr_);
}

// Cairo errors stick to the context, so one check after a series of calls tells whether any of
// them broke it.
bool Painter::IsValid() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }

// Completes pending drawing on the target, which must come before its pixels are read or written
// directly.
void Painter::Flush() { cairo_surface_flush(cairo_get_target(cr_)); }

// ---- ink --------------------------------------------------------------------------------

void Painter::NoteUserBoxInk(double l, double t, double r, double b) {
    if (ink_ == nullptr) return;
    // All four corners are transformed, because two opposite ones do not bound a turned box. Turn
    // (0,0)-(10,10) by 45 degrees: these two corners land at x 0, while the other two lie at about
    // x 7.1 and -7.1.
    const double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr_, &x, &y);
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    // A pixel more each way for the antialiased edge, whose partly covered pixels may lie
    // outside the geometry's own box.
    ink_->Add(minX - 1.0, minY - 1.0, maxX + 1.0, maxY + 1.0);
}

void Painter::NotePathInk(double grow) {
    // An empty path reports extents of all zeros, which would mark the origin as drawn on; hence
    // the test for a current point. The extents ignore the clip, so the recorded area can be
    // larger than what really changes.
    if (ink_ == nullptr || !cairo_has_current_point(cr_)) return;
    double l = 0, t = 0, r = 0, b = 0;
    cairo_path_extents(cr_, &l, &t, &r, &b);
    NoteUserBoxInk(l - grow, t - grow, r + grow, b + grow);
}

void Painter::NoteStrokeInk() {
    // Line width, join and miter limit are read back from the context, so ApplyPen must have run,
    // and the path must not have been stroked yet, since stroking removes it.
    if (ink_ == nullptr) return;
    // Half the width reaches out from the path, a square end by the half diagonal of its
    // square. A mitred corner may reach out up to the miter limit times the half width: there
    // Cairo measures the stroke itself.
    if (cairo_get_line_join(cr_) == CAIRO_LINE_JOIN_MITER && cairo_get_miter_limit(cr_) > std::sqrt(2.0)) {
        if (!cairo_has_current_point(cr_)) return;
        double l = 0, t = 0, r = 0, b = 0;
        cairo_stroke_extents(cr_, &l, &t, &r, &b);
        NoteUserBoxInk(l, t, r, b);
        return;
    }
    // For a width of 4 the margin is 2 * 1.41, about 2.83 user units. It also covers a mitred
    // corner whose limit is at most the square root of 2, which is why only larger limits take the
    // branch above.
    NotePathInk(cairo_get_line_width(cr_) / 2.0 * std::sqrt(2.0));
}

// ---- state ------------------------------------------------------------------------------

void Painter::SetPen(const Pen& pen) { states_.back().pen = pen; }
const Pen& Painter::GetPen() const { return states_.back().pen; }
void Painter::SetBrush(const Brush& brush) { states_.back().brush = brush; }
const Brush& Painter::GetBrush() const { return states_.back().brush; }
// Only stored. FillPathWith hands it to Cairo at each fill, because the clip methods change
// Cairo's own fill rule in between.
void Painter::SetFillMode(FillMode mode) { states_.back().fillMode = mode; }
FillMode Painter::GetFillMode() const { return states_.back().fillMode; }

void Painter::SetAntialias(bool on) {
    // Kept twice, in the State and in Cairo. Cairo's setting is part of its saved state, so
    // Restore brings both back together.
    states_.back().antialias = on;
    cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}
bool Painter::GetAntialias() const { return states_.back().antialias; }

void Painter::SetBackgroundMode(BackgroundMode mode) { states_.back().bkMode = mode; }
BackgroundMode Painter::GetBackgroundMode() const { return states_.back().bkMode; }
void Painter::SetBackgroundColor(ColorRef color) { states_.back().bkColor = color; }
ColorRef Painter::GetBackgroundColor() const { return states_.back().bkColor; }

// Saves Cairo's state (transform, clip, source) and this class's own in step. The new top starts
// as a copy, line position included, so a LineTo made after Save does not move the position that
// Restore returns to.
void Painter::Save() {
    cairo_save(cr_);
    State copy = states_.back();
    states_.push_back(std::move(copy));
}

void Painter::Restore() {
    // An unmatched Restore is ignored. Passing it on would use up the save made for a borrowed
    // context or put the context into a lasting error state.
    if (states_.size() <= 1) return;
    cairo_restore(cr_);
    states_.pop_back();
}

// Cairo can only narrow a clip, so the rectangle is intersected with the clip already in force,
// and the state saved first is the way back. It is taken in the current user coordinates.
void Painter::PushClipRect(const PaintRect& rect) {
    Save();
    const PaintRect r = Normalised(rect);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr_);
}

void Painter::PushClipPolygon(const PaintPoint* points, int count, FillMode mode) {
    // Saved even when the points turn out to be unusable, so each push needs exactly one PopClip
    // whatever its input was.
    Save();
    cairo_new_path(cr_);
    if (points != nullptr && count >= 3) {
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (int i = 1; i < count; ++i) cairo_line_to(cr_, points[i].x, points[i].y);
        cairo_close_path(cr_);
    }
    // cairo_clip uses the context's fill rule, so the mode given here is set directly. The mode
    // from SetFillMode stays as it is and is applied again at the next fill.
    cairo_set_fill_rule(cr_, mode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                       : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);  // an empty path clips everything away
}

void Painter::PushClipPolyBezier(const PaintPoint* points, int count, FillMode mode) {
    Save();
    cairo_new_path(cr_);
    // One start point and three more for a curve make four the least that encloses anything. With
    // fewer the path stays empty, and so does the clip.
    if (points != nullptr && count >= 4) {
        AddBezierPath(points, count, 0.0);
        cairo_close_path(cr_);
    }
    cairo_set_fill_rule(cr_, mode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                       : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr_);
}

// A clip push is a full Save, so this also takes back pen, brush, mode and transform changes made
// since the push. Pushes and saves have to be undone in reverse order.
void Painter::PopClip() { Restore(); }

void Painter::Translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void Painter::Scale(double sx, double sy) {
    // A zero or non-finite factor would leave a transform without an inverse, which puts the
    // context into a lasting error state. Negative factors pass and mirror what follows.
    if (sx == 0.0 || sy == 0.0 || !std::isfinite(sx) || !std::isfinite(sy)) return;
    cairo_scale(cr_, sx, sy);
}
void Painter::Rotate(double radiansCounterClockwise) {
    if (!std::isfinite(radiansCounterClockwise)) return;
    // With y pointing down, a positive Cairo angle turns clockwise on the screen, hence the sign.
    // A quarter turn given here takes (1,0) to (0,-1), which is up.
    cairo_rotate(cr_, -radiansCounterClockwise);
}

// ---- pens and brushes -------------------------------------------------------------------

double Painter::StrokeOffset() const {
    // Cairo coordinates lie on pixel edges. A 1 wide line at y 5 would cover 4.5 to 5.5, two half
    // rows; moved by 0.5 it covers 5 to 6, exactly row 5. A 2 wide line covers rows 4 and 5
    // without help.
    const Pen& pen = states_.back().pen;
    return (EffectiveWidth(pen) % 2 == 1 && PlainTranslation(cr_)) ? 0.5 : 0.0;
}

// The ends the stroke gets. At one pixel a round end is a partly covered pixel where a Windows
// pen puts a whole one: solid lines get square ends, which cover it, and styled lines flat
// ends, so their dashes and dots fall on whole pixels.
LineCap Painter::StrokeCap() const {
    const Pen& pen = states_.back().pen;
    if (EffectiveWidth(pen) != 1 || !PlainTranslation(cr_) || pen.cap == LineCap::Flat)
        return pen.cap;
    return pen.style == PenStyle::Solid ? LineCap::Square : LineCap::Flat;
}

void Painter::ApplyPen() {
    // All line settings are written from the top State, so SetPen and Restore need not touch
    // Cairo's line settings themselves.
    const Pen& pen = states_.back().pen;
    const int w = EffectiveWidth(pen);
    cairo_set_line_width(cr_, w);
    const LineCap cap = StrokeCap();
    LineJoin join = pen.join;
    // Cairo's limit is the ratio of miter length to line width, which is at least 1. Smaller
    // values and NaN both end up as 1.
    double miterLimit = pen.miterLimit >= 1.0 ? pen.miterLimit : 1.0;
    // At one pixel a round corner is a partly covered pixel where a Windows pen puts a whole
    // one; a mitred corner (bevelled when sharp) gives the whole pixel.
    if (w == 1 && PlainTranslation(cr_) && join == LineJoin::Round) {
        // With a limit of 2, corners down to 60 degrees keep their point and sharper ones are
        // bevelled, so a one-pixel line does not grow long spikes.
        join = LineJoin::Miter;
        miterLimit = 2.0;
    }
    switch (cap) {
    case LineCap::Round: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND); break;
    case LineCap::Square: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE); break;
    case LineCap::Flat: cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT); break;
    }
    switch (join) {
    case LineJoin::Round: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND); break;
    case LineJoin::Bevel: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_BEVEL); break;
    case LineJoin::Miter: cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER); break;
    }
    cairo_set_miter_limit(cr_, miterLimit);

    // Dash patterns: cosmetic pens in pixels, geometric pens in units of the width, with the
    // lengths that Windows pens show. Caps are drawn on every dash, so with round or square
    // caps the dashes are shortened and the gaps widened by one width to keep what shows.
    static constexpr std::array<std::array<double, 6>, 4> kGeometric{{
        {3, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {3, 1, 1, 1, 0, 0}, {3, 1, 1, 1, 1, 1}}};
    static constexpr std::array<std::array<double, 6>, 4> kCosmetic{{
        {18, 6, 0, 0, 0, 0}, {3, 3, 0, 0, 0, 0}, {9, 6, 3, 6, 0, 0}, {9, 3, 3, 3, 3, 3}}};
    // The number of entries in use in the matching row of the tables above; the zeros after them
    // are padding and must not reach Cairo. Entries alternate dash and gap, starting with a dash.
    static constexpr std::array<int, 4> kLengths{2, 2, 4, 6};
    // The style's value picks table row s - 1, so the order of PenStyle and of the rows belongs
    // together. Values outside 1..4 are drawn as an unbroken line.
    const int s = static_cast<int>(pen.style);
    if (s >= 1 && s <= 4) {
        const bool cosmetic = pen.kind == PenKind::Cosmetic;
        const auto& pattern = cosmetic ? kCosmetic[s - 1] : kGeometric[s - 1];
        const double unit = cosmetic ? 1.0 : w;
        const bool capped = cap != LineCap::Flat;
        double dashes[6];
        const int n = kLengths[s - 1];
        for (int i = 0; i < n; ++i) {
            // Take a geometric pen of width 2 with round caps and the row {3, 1}: the lengths 6
            // and 2 become 4 and 4. The caps add 1 at both ends of the dash, so 6 drawn and 2
            // empty still show.
            double len = pattern[i] * unit;
            // (a dot keeps a sliver of length: Cairo skips zero-length dashes inside a line)
            if (capped) len = (i % 2 == 0) ? std::max(1.0 / 1024, len - w) : len + w;
            dashes[i] = len;
        }
        cairo_set_dash(cr_, dashes, n, 0.0);
    } else {
        // Dashes stay set in the context, so a solid pen after a dashed one has to clear them.
        cairo_set_dash(cr_, nullptr, 0, 0.0);
    }
    SetSourceColor(cr_, pen.color);
}

void Painter::StrokePath() {
    // An invisible pen still drops the path. Shape methods count on the path being gone after this
    // call, as it is after cairo_stroke.
    if (!states_.back().pen.IsVisible()) {
        cairo_new_path(cr_);
        return;
    }
    // The order matters: the ink measurement reads the settings ApplyPen makes, and cairo_stroke
    // removes the path it measures.
    ApplyPen();
    NoteStrokeInk();
    cairo_stroke(cr_);
}

void Painter::FillPathWith(const Brush& brush, bool preserve) {
    const State& st = states_.back();
    // Set before the visibility test and taken from the State, because the clip methods may have
    // left another rule in the context.
    cairo_set_fill_rule(cr_, st.fillMode == FillMode::Winding ? CAIRO_FILL_RULE_WINDING
                                                              : CAIRO_FILL_RULE_EVEN_ODD);
    // With preserve the path survives for the StrokePath that follows, even when there is nothing
    // to fill.
    if (!brush.IsVisible()) {
        if (!preserve) cairo_new_path(cr_);
        return;
    }
    NoteFillInk();
    switch (brush.kind) {
    case BrushKind::Solid:
        SetSourceColor(cr_, brush.color);
        cairo_fill_preserve(cr_);
        break;
    case BrushKind::Hatch: {
        // A hatch tile is transparent between its lines. In opaque mode the background colour is
        // laid under it first; otherwise what was drawn before shows through.
        if (st.bkMode == BackgroundMode::Opaque && st.bkColor != kColorRefNone) {
            SetSourceColor(cr_, st.bkColor);
            cairo_fill_preserve(cr_);
        }
        cairo_surface_t* tile = MakeHatchTile(brush.hatch, brush.color);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        // Nearest sampling keeps tile pixels hard; smoothing would blur the one-pixel lines.
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        AnchorToDevice(cr_, p, PaintPoint{});
        cairo_set_source(cr_, p);
        cairo_fill_preserve(cr_);
        // The context holds its own reference to the source pattern, and the pattern one to the
        // tile, so both local references can be dropped here.
        cairo_pattern_destroy(p);
        cairo_surface_destroy(tile);
        break;
    }
    case BrushKind::Pattern: {
        // The pointer is non-null here, since IsVisible has already refused an empty or invalid
        // pattern.
        cairo_pattern_t* p = cairo_pattern_create_for_surface(brush.pattern->CairoSurface());
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
        AnchorToDevice(cr_, p, brush.patternOrigin);
        cairo_set_source(cr_, p);
        cairo_fill_preserve(cr_);
        cairo_pattern_destroy(p);
        break;
    }
    case BrushKind::Null: break;
    }
    if (!preserve) cairo_new_path(cr_);
}

// ---- paths ------------------------------------------------------------------------------

void Painter::AddPolyPath(const PaintPoint* points, int count, double offset, bool close) {
    // Appends one figure to the path without clearing it, which lets PolyPolygon collect several.
    // points[0] is read unchecked, so count must be at least 1.
    cairo_move_to(cr_, points[0].x + offset, points[0].y + offset);
    for (int i = 1; i < count; ++i) cairo_line_to(cr_, points[i].x + offset, points[i].y + offset);
    if (close) cairo_close_path(cr_);
}

// An open line path for the pen. With flat ends, the first and the last point of an
// axis-aligned end segment move half a pixel back along the line, so a line covers its first
// pixel and stops before its last one, as a Windows line does.
void Painter::AddOpenStrokePath(const PaintPoint* points, int count) {
    const double o = StrokeOffset();
    std::vector<std::array<double, 2>> p(static_cast<std::size_t>(count));
    // Copied to doubles because the corrections are half pixels, which the integer points cannot
    // hold.
    for (int i = 0; i < count; ++i) p[i] = {points[i].x + o, points[i].y + o};
    if (o != 0.0 && StrokeCap() == LineCap::Flat && count >= 2) {
        // Take a 1 wide line from (2,5) to (6,5). The offset gives x 2.5 to 6.5, and moving both
        // ends back gives 2 to 6: pixels 2 to 5, without the last. Drawn from 6 to 2, it runs from
        // 7 to 3 and covers 6 down to 3. Slanting and zero-length segments are left alone.
        auto pull = [&](std::size_t at, std::size_t from, std::size_t to) {
            const double dx = p[to][0] - p[from][0], dy = p[to][1] - p[from][1];
            if (dx != 0.0 && dy == 0.0) p[at][0] -= dx > 0 ? 0.5 : -0.5;
            if (dy != 0.0 && dx == 0.0) p[at][1] -= dy > 0 ? 0.5 : -0.5;
        };
        const std::size_t n = p.size();
        pull(0, 0, 1);
        pull(n - 1, n - 2, n - 1);
    }
    cairo_move_to(cr_, p[0][0], p[0][1]);
    for (std::size_t i = 1; i < p.size(); ++i) cairo_line_to(cr_, p[i][0], p[i][1]);
}

void Painter::AddBezierPath(const PaintPoint* points, int count, double offset) {
    cairo_move_to(cr_, points[0].x + offset, points[0].y + offset);
    // After the start point, three points make a segment: two controls and an end, which is also
    // the next segment's start. Left-over points are ignored, so 8 points give 2 segments.
    const int segments = (count - 1) / 3;
    for (int s = 0; s < segments; ++s) {
        const PaintPoint* q = points + 1 + 3 * s;
        cairo_curve_to(cr_, q[0].x + offset, q[0].y + offset, q[1].x + offset, q[1].y + offset,
                       q[2].x + offset, q[2].y + offset);
    }
}

// ---- lines and shapes -------------------------------------------------------------------

void Painter::MoveTo(int x, int y) { states_.back().position = PaintPoint{x, y}; }

void Painter::LineTo(int x, int y) {
    const PaintPoint pts[2] = {states_.back().position, PaintPoint{x, y}};
    // The position moves on before drawing, so it advances even when the pen is invisible and
    // Polyline returns at once.
    states_.back().position = pts[1];
    Polyline(pts, 2);
}

PaintPoint Painter::CurrentPosition() const { return states_.back().position; }

void Painter::Line(int x1, int y1, int x2, int y2) {
    const PaintPoint pts[2] = {{x1, y1}, {x2, y2}};
    Polyline(pts, 2);
}

void Painter::Polyline(const PaintPoint* points, int count) {
    if (points == nullptr || count < 2 || !states_.back().pen.IsVisible()) return;
    cairo_new_path(cr_);
    AddOpenStrokePath(points, count);
    StrokePath();
}

void Painter::Polygon(const PaintPoint* points, int count) {
    // Two points are enough here, since the outline of such a polygon still shows as a line;
    // FillPolygon, which has no outline, asks for three.
    if (points == nullptr || count < 2) return;
    const State& st = states_.back();
    const bool pen = st.pen.IsVisible();
    cairo_new_path(cr_);
    // Fill and outline share one path, so the fill takes on the pen's half-pixel shift. Without a
    // pen its edges stay on pixel boundaries.
    AddPolyPath(points, count, pen ? StrokeOffset() : 0.0, true);
    // The fill goes first, because the pen straddles the path and a later fill would cover its
    // inner half.
    FillPathWith(st.brush, true);
    StrokePath();
}

void Painter::FillPolygon(const PaintPoint* points, int count) {
    if (points == nullptr || count < 3) return;
    cairo_new_path(cr_);
    AddPolyPath(points, count, 0.0, true);
    FillPathWith(states_.back().brush, false);
}

void Painter::PolyPolygon(const PaintPoint* points, const int* counts, int polygonCount) {
    if (points == nullptr || counts == nullptr || polygonCount <= 0) return;
    const State& st = states_.back();
    const double o = st.pen.IsVisible() ? StrokeOffset() : 0.0;
    cairo_new_path(cr_);
    const PaintPoint* p = points;
    for (int i = 0; i < polygonCount; ++i) {
        // A negative count makes the position of the following points unknown, so nothing is
        // painted at all.
        if (counts[i] < 0) return;
        // A figure of 0 or 1 points is left out, but its points are still stepped over so that the
        // next one starts at the right place.
        if (counts[i] >= 2) AddPolyPath(p, counts[i], o, true);
        p += counts[i];
    }
    // All figures are filled as one path, so the fill mode works across them: in alternate mode a
    // ring lying inside another one leaves a hole.
    FillPathWith(st.brush, true);
    StrokePath();
}

void Painter::PolyBezier(const PaintPoint* points, int count) {
    if (points == nullptr || count < 4 || !states_.back().pen.IsVisible()) return;
    cairo_new_path(cr_);
    AddBezierPath(points, count, StrokeOffset());
    StrokePath();
}

void Painter::FillPolyBezier(const PaintPoint* points, int count) {
    if (points == nullptr || count < 4) return;
    cairo_new_path(cr_);
    AddBezierPath(points, count, 0.0);
    // The curve's end is joined to its start, so the filled area has a definite border even when
    // the two differ.
    cairo_close_path(cr_);
    FillPathWith(states_.back().brush, false);
}

// The path box of a shape given by its bounding rectangle: with a pen, the line through the
// outermost pixels (right and bottom exclusive) moved by the stroke offset; without a pen,
// the rectangle itself, so the fill covers exactly its pixels.
Painter::Box Painter::ShapeBox(int left, int top, int right, int bottom) const {
    const PaintRect r = Normalised(PaintRect{left, top, right, bottom});
    if (states_.back().pen.IsVisible()) {
        // Rectangle(10, 10, 20, 20) with a 1 wide pen gives a path from 10.5 to 19.5, so the line
        // covers columns 10 and 19 and leaves 20 free. The maximum below keeps an empty rectangle
        // from turning inside out.
        const double o = StrokeOffset();
        // In double: a damaged record can put an edge at the very bottom of the int range.
        return Box{r.left + o, r.top + o, std::max<double>(r.left, r.right - 1.0) + o,
                   std::max<double>(r.top, r.bottom - 1.0) + o};
    }
    return Box{static_cast<double>(r.left), static_cast<double>(r.top),
               static_cast<double>(r.right), static_cast<double>(r.bottom)};
}

void Painter::FillAndStrokeCurrentPath() {
    FillPathWith(states_.back().brush, true);
    StrokePath();
}

void Painter::Rectangle(int left, int top, int right, int bottom) {
    const Box b = ShapeBox(left, top, right, bottom);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, b.l, b.t, b.r - b.l, b.b - b.t);
    FillAndStrokeCurrentPath();
}

void Painter::AddEllipsePath(const Box& b) {
    const double rx = (b.r - b.l) / 2, ry = (b.b - b.t) / 2;
    const double cx = b.l + rx, cy = b.t + ry;
    if (rx <= 0.0 || ry <= 0.0) {
        // A flat ellipse is a line; with round caps even a point shows as a dot.
        cairo_move_to(cr_, b.l, b.t);
        cairo_line_to(cr_, b.r, b.b);
        return;
    }
    // The ellipse is a unit circle under a temporary scale. The points are transformed as they are
    // added, so the path survives the restore, and the later stroke sees the normal transform;
    // otherwise rx and ry would distort the pen.
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    // Without a new sub-path, cairo_arc would draw a line from the current point to the start of
    // the circle.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Painter::Ellipse(int left, int top, int right, int bottom) {
    const Box b = ShapeBox(left, top, right, bottom);
    cairo_new_path(cr_);
    AddEllipsePath(b);
    FillAndStrokeCurrentPath();
}

void Painter::RoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight) {
    const Box b = ShapeBox(left, top, right, bottom);
    const double w = b.r - b.l, h = b.b - b.t;
    // The ellipse sizes are full widths and heights, of either sign, so half of each is the
    // radius. It is capped at half the box: a corner width of 30 in a box 20 wide gives 10, and
    // the two corners just meet.
    const double rx = std::min(std::abs(ellipseWidth) / 2.0, w / 2);
    const double ry = std::min(std::abs(ellipseHeight) / 2.0, h / 2);
    cairo_new_path(cr_);
    // With a radius of zero there is no rounding, and scaling by it would break the context, so a
    // plain rectangle is drawn.
    if (rx <= 0.0 || ry <= 0.0) {
        cairo_rectangle(cr_, b.l, b.t, w, h);
    } else {
        // The corners are added clockwise from the upper right. cairo_arc joins its start to the
        // current point, and that draws the straight sides between them.
        auto corner = [&](double cx, double cy, double a1, double a2) {
            cairo_save(cr_);
            cairo_translate(cr_, cx, cy);
            cairo_scale(cr_, rx, ry);
            cairo_arc(cr_, 0, 0, 1, a1, a2);
            cairo_restore(cr_);
        };
        cairo_new_sub_path(cr_);
        corner(b.r - rx, b.t + ry, -kPi / 2, 0);
        corner(b.r - rx, b.b - ry, 0, kPi / 2);
        corner(b.l + rx, b.b - ry, kPi / 2, kPi);
        corner(b.l + rx, b.t + ry, kPi, 3 * kPi / 2);
        cairo_close_path(cr_);
    }
    FillAndStrokeCurrentPath();
}

// The arc of the ellipse in box b, counter-clockwise on the screen from the start ray to the
// end ray, added to the path (a line to its start when the path has a current point).
void Painter::AddArcPath(const Box& b, int xStart, int yStart, int xEnd, int yEnd,
                         bool continuePath) {
    const double rx = (b.r - b.l) / 2, ry = (b.b - b.t) / 2;
    const double cx = b.l + rx, cy = b.t + ry;
    // Angles in Cairo's sense (y down) of the rays, measured on the unit circle the ellipse
    // is scaled from.
    const double sx = rx > 0 ? rx : 1.0, sy = ry > 0 ? ry : 1.0;
    // Dividing by the radii takes the ray into the space of the unit circle. With rx 20 and ry 10,
    // a point 20 right and 10 below the centre gives 45 degrees, and the ellipse point for that
    // angle lies on the ray.
    const double a1 = std::atan2((yStart - cy) / sy, (xStart - cx) / sx);
    // The loop below brings a2 under a1, as cairo_arc_negative expects. From the top (-90 degrees)
    // to the right (0), a2 becomes -360: three quarters of a turn by way of left and bottom.
    double a2 = std::atan2((yEnd - cy) / sy, (xEnd - cx) / sx);
    // Counter-clockwise on the screen is decreasing Cairo angle; equal rays: a full turn.
    while (a2 >= a1) a2 -= 2 * kPi;
    if (a1 - a2 > 2 * kPi) a2 += 2 * kPi;
    // A flat box cannot be drawn by scaling a circle, since a zero factor breaks the context. The
    // arc is followed in 64 straight steps instead, which fold onto a line.
    if (rx <= 0.0 || ry <= 0.0) {
        const int steps = 64;
        for (int i = 0; i <= steps; ++i) {
            const double a = a1 + (a2 - a1) * i / steps;
            const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
            // The first point starts a figure, or is joined to the current point when the path
            // goes on from the centre of a pie.
            if (i == 0 && !continuePath)
                cairo_move_to(cr_, x, y);
            else
                cairo_line_to(cr_, x, y);
        }
        return;
    }
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    if (!continuePath) cairo_new_sub_path(cr_);
    cairo_arc_negative(cr_, 0, 0, 1, a1, a2);
    cairo_restore(cr_);
}

void Painter::Arc(const PaintRect& bounds, int xStart, int yStart, int xEnd, int yEnd) {
    // An open arc has nothing to fill, so without a visible pen there is no work to do.
    if (!states_.back().pen.IsVisible()) return;
    const Box b = ShapeBox(bounds.left, bounds.top, bounds.right, bounds.bottom);
    cairo_new_path(cr_);
    AddArcPath(b, xStart, yStart, xEnd, yEnd, false);
    StrokePath();
}

void Painter::Chord(const PaintRect& bounds, int xStart, int yStart, int xEnd, int yEnd) {
    const Box b = ShapeBox(bounds.left, bounds.top, bounds.right, bounds.bottom);
    cairo_new_path(cr_);
    AddArcPath(b, xStart, yStart, xEnd, yEnd, false);
    // Closing joins the end of the arc straight to its start, which is the chord.
    cairo_close_path(cr_);
    FillAndStrokeCurrentPath();
}

void Painter::Pie(const PaintRect& bounds, int xStart, int yStart, int xEnd, int yEnd) {
    const Box b = ShapeBox(bounds.left, bounds.top, bounds.right, bounds.bottom);
    cairo_new_path(cr_);
    // Starting at the centre makes the arc draw the first radius by itself, and closing the path
    // draws the second.
    cairo_move_to(cr_, (b.l + b.r) / 2, (b.t + b.b) / 2);
    AddArcPath(b, xStart, yStart, xEnd, yEnd, true);
    cairo_close_path(cr_);
    FillAndStrokeCurrentPath();
}

void Painter::FillRect(const PaintRect& rect, ColorRef color) {
    FillRect(rect, Brush::Solid(color));
}

void Painter::FillRect(const PaintRect& rect, const Brush& brush) {
    // Uses the brush passed in and leaves the current one alone. No pen offset applies, so with an
    // unscaled transform the pixels from left to right - 1 are covered.
    const PaintRect r = Normalised(rect);
    if (r.Width() == 0 || r.Height() == 0) return;
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    FillPathWith(brush, false);
}

void Painter::ClearRect(const PaintRect& rect) {
    const PaintRect r = Normalised(rect);
    // The clear operator would erase with any later drawing too, so it is confined to this save
    // and restore.
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    // Sets the pixels, alpha included, to zero, where painting with a transparent colour would
    // change nothing. The current clip still limits it.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    NoteFillInk();
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Painter::FrameRect(const PaintRect& rect, ColorRef color) {
    const PaintRect r = Normalised(rect);
    if (r.Width() == 0 || r.Height() == 0 || color == kColorRefNone) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    // The second rectangle cuts the middle out under the even-odd rule: a 10 x 10 frame keeps 100
    // - 64 = 36 pixels. At 2 pixels or less there is no middle, so the whole area is filled.
    if (r.Width() > 2 && r.Height() > 2)
        cairo_rectangle(cr_, r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    SetSourceColor(cr_, color);
    NoteFillInk();
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// ---- gradients --------------------------------------------------------------------------

void Painter::GradientFillRects(const GradientVertex* vertices, int vertexCount,
                                const GradientRectIndex* rects, int rectCount,
                                GradientDirection direction) {
    if (vertices == nullptr || rects == nullptr) return;
    for (int i = 0; i < rectCount; ++i) {
        const int ia = rects[i].upperLeft, ib = rects[i].lowerRight;
        // A bad index drops only its own rectangle; the remaining ones are still drawn.
        if (ia < 0 || ib < 0 || ia >= vertexCount || ib >= vertexCount) continue;
        GradientVertex a = vertices[ia], b = vertices[ib];
        const bool horizontal = direction == GradientDirection::Horizontal;
        // The colour follows its vertex: the one further left (or up) gives the first edge.
        if (horizontal ? a.x > b.x : a.y > b.y) std::swap(a, b);
        // The swap above orders only the axis of the gradient; the other one may still run
        // backwards.
        const PaintRect r = Normalised(PaintRect{a.x, a.y, b.x, b.y});
        if (r.Width() == 0 || r.Height() == 0) continue;
        const int span = horizontal ? r.Width() : r.Height();
        cairo_new_path(cr_);
        cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
        NoteFillInk();
        // With one pixel across, both colour stops would fall on the same point, so the first
        // colour is used alone.
        if (span == 1) {
            SetSourceColor(cr_, a.color);
            cairo_fill(cr_);
            continue;
        }
        // Stops on the centres of the first and the last pixel: both ends show their vertex
        // colour exactly.
        cairo_pattern_t* p =
            horizontal ? cairo_pattern_create_linear(r.left + 0.5, 0, r.right - 0.5, 0)
                       : cairo_pattern_create_linear(0, r.top + 0.5, 0, r.bottom - 0.5);
        cairo_pattern_add_color_stop_rgb(p, 0.0, ColorRefRed(a.color) / 255.0,
                                         ColorRefGreen(a.color) / 255.0,
                                         ColorRefBlue(a.color) / 255.0);
        cairo_pattern_add_color_stop_rgb(p, 1.0, ColorRefRed(b.color) / 255.0,
                                         ColorRefGreen(b.color) / 255.0,
                                         ColorRefBlue(b.color) / 255.0);
        // The outer halves of the first and last pixel lie beyond the stops; padding gives them
        // the end colours instead of nothing.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_set_source(cr_, p);
        cairo_fill(cr_);
        cairo_pattern_destroy(p);
    }
}

void Painter::GradientFillTriangles(const GradientVertex* vertices, int vertexCount,
                                    const GradientTriangleIndex* triangles, int triangleCount) {
    if (vertices == nullptr || triangles == nullptr || triangleCount <= 0) return;
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    int patches = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < triangleCount; ++i) {
        const int idx[3] = {triangles[i].a, triangles[i].b, triangles[i].c};
        bool ok = true;
        for (int k : idx) ok = ok && k >= 0 && k < vertexCount;
        // A triangle with an index outside the vertices is left out before its patch is begun,
        // since a patch once begun has to be completed.
        if (!ok) continue;
        cairo_mesh_pattern_begin_patch(mesh);
        for (int k = 0; k < 3; ++k) {
            const GradientVertex& v = vertices[idx[k]];
            if (k == 0)
                cairo_mesh_pattern_move_to(mesh, v.x, v.y);
            else
                cairo_mesh_pattern_line_to(mesh, v.x, v.y);
            cairo_mesh_pattern_set_corner_color_rgb(mesh, k, ColorRefRed(v.color) / 255.0,
                                                    ColorRefGreen(v.color) / 255.0,
                                                    ColorRefBlue(v.color) / 255.0);
            // The box starts from the first vertex accepted, not from triangle 0, which may have
            // been skipped; starting from zero would drag the box to the origin.
            if (patches == 0 && k == 0) {
                minX = maxX = v.x;
                minY = maxY = v.y;
            }
            minX = std::min<double>(minX, v.x);
            maxX = std::max<double>(maxX, v.x);
            minY = std::min<double>(minY, v.y);
            maxY = std::max<double>(maxY, v.y);
        }
        cairo_mesh_pattern_end_patch(mesh);  // closes the triangle; corner 3 takes corner 0
        ++patches;
    }
    // With no accepted triangle, or with all corners on one horizontal or vertical line, there is
    // no area to paint.
    if (patches > 0 && maxX > minX && maxY > minY) {
        // Outside the patches the mesh is transparent, so painting its bounding box leaves
        // the rest untouched; one source for all triangles keeps shared edges seamless.
        cairo_new_path(cr_);
        cairo_rectangle(cr_, minX, minY, maxX - minX, maxY - minY);
        cairo_set_source(cr_, mesh);
        NoteFillInk();
        cairo_fill(cr_);
    }
    cairo_pattern_destroy(mesh);
}

// ---- images -----------------------------------------------------------------------------

bool Painter::PaintSurface(cairo_surface_t* surface, int surfaceWidth, int surfaceHeight,
                           const PaintRect& source, const PaintRect& destination,
                           ImageFilter filter, double opacity) {
    const PaintRect src = Normalised(source);
    // The source must lie entirely inside the surface. It is refused rather than trimmed, since
    // trimming would change the scale to the destination.
    if (src.Width() <= 0 || src.Height() <= 0 || src.left < 0 || src.top < 0 ||
        src.right > surfaceWidth || src.bottom > surfaceHeight)
        return false;
    const PaintRect clip = Normalised(destination);
    if (clip.Width() == 0 || clip.Height() == 0) return false;
    // Nothing to see is not a failure, so the answer is true. The negated test catches a NaN
    // opacity as well.
    if (!(opacity > 0.0)) return true;

    // A sub-surface makes the edge padding stop at the source rectangle.
    cairo_surface_t* part = surface;
    const bool whole = src.left == 0 && src.top == 0 && src.right == surfaceWidth &&
                       src.bottom == surfaceHeight;
    if (!whole)
        part = cairo_surface_create_for_rectangle(surface, src.left, src.top, src.Width(),
                                                  src.Height());
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, clip.left, clip.top, clip.Width(), clip.Height());
    // Noted here because cairo_clip uses up the path, and before the transform is changed for the
    // picture.
    NoteFillInk();
    // The padded source has no end, so it is this clip that confines the paint to the destination.
    cairo_clip(cr_);
    // A destination given right-to-left or bottom-to-top mirrors the picture, as a stretching
    // blit with negative extents does.
    cairo_translate(cr_, destination.left, destination.top);
    // The signed extents do the mirroring. For a destination from 100 to 50 and a source 25 wide
    // the factor is -2: source x 0 lands at 100 and x 25 at 50. The factors cannot be zero, as
    // empty rectangles were refused above.
    cairo_scale(cr_, static_cast<double>(destination.right - destination.left) / src.Width(),
                static_cast<double>(destination.bottom - destination.top) / src.Height());
    // Set after the transform, because Cairo ties a source to the transform in force at this
    // moment.
    cairo_set_source_surface(cr_, part, 0, 0);
    cairo_pattern_t* p = cairo_get_source(cr_);
    // When enlarging, the filter samples past the edge; padding repeats the border pixels there,
    // where the default would blend in transparency.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(p, filter == ImageFilter::Nearest ? CAIRO_FILTER_NEAREST
                                                               : CAIRO_FILTER_GOOD);
    if (opacity >= 1.0)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
    // Only a sub-surface made here is released; the surface passed in remains the caller's.
    if (part != surface) cairo_surface_destroy(part);
    return true;
}

bool Painter::DrawImage(const ImageSurface& image, const PaintRect& destination,
                        ImageFilter filter, double opacity) {
    if (!image.IsValid()) return false;
    return PaintSurface(image.CairoSurface(), image.Width(), image.Height(),
                        PaintRect{0, 0, image.Width(), image.Height()}, destination, filter,
                        opacity);
}

bool Painter::DrawImage(const ImageSurface& image, const PaintRect& source,
                        const PaintRect& destination, ImageFilter filter, double opacity) {
    if (!image.IsValid()) return false;
    return PaintSurface(image.CairoSurface(), image.Width(), image.Height(), source, destination,
                        filter, opacity);
}

bool Painter::DrawImage(const PixelImage& image, const PaintRect& destination,
                        ImageFilter filter, double opacity) {
    // Vector targets (PDF, print) may keep the source until the page ends, so they get a copy
    // that lives as long as Cairo needs it; image targets read the pixels in place.
    const bool inPlace =
        cairo_surface_get_type(cairo_get_target(cr_)) == CAIRO_SURFACE_TYPE_IMAGE &&
        image.width > 0 && image.height > 0 && image.width <= ImageSurface::kMaxSide &&
        image.height <= ImageSurface::kMaxSide && image.stride % 4 == 0 &&
        image.stride >= image.width * 4 &&
        image.pixels.size() >= static_cast<std::size_t>(image.stride) * image.height;
    // An image whose sizes do not agree also takes this way: FromPixelImage then gives an invalid
    // surface, and DrawImage answers false.
    if (!inPlace) {
        const ImageSurface copy = ImageSurface::FromPixelImage(image);
        return DrawImage(copy, destination, filter, opacity);
    }
    // Cairo asks for writable memory, but the surface serves only as a source, so the image's
    // pixels are not changed.
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        const_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32, image.width,
        image.height, image.stride);
    bool ok = false;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        ok = PaintSurface(s, image.width, image.height, PaintRect{0, 0, image.width, image.height},
                          destination, filter, opacity);
    // Finishing cuts the surface off from the image's buffer, so a reference still held by Cairo
    // cannot reach pixels the caller frees later.
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    return ok;
}

ColorRef Painter::GetPixel(int x, int y) const {
    // Counts each call, including those that find no pixel.
    ++pixelReads_;
    if (!IsValid()) return kColorRefNone;
    cairo_surface_t* target = cairo_get_target(cr_);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return kColorRefNone;
    const cairo_format_t f = cairo_image_surface_get_format(target);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return kColorRefNone;
    // The centre of the pixel is transformed, not its corner. Under a horizontal mirror, pixel 0
    // covers device -1 to 0: its centre gives -0.5 and rounds down to -1, while the corner would
    // give 0, the neighbour.
    double dx = x + 0.5, dy = y + 0.5;
    cairo_user_to_device(cr_, &dx, &dy);
    double ox = 0, oy = 0;
    // The transform leaves out the target's device offset, so it is added to get an index into the
    // pixel data.
    cairo_surface_get_device_offset(target, &ox, &oy);
    const double px = std::floor(dx + ox), py = std::floor(dy + oy);
    const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // Compared as doubles before any conversion, since casting a value beyond the int range is
    // undefined; the negated form refuses NaN too.
    if (!(px >= 0 && py >= 0 && px < w && py < h)) return kColorRefNone;
    // Pending drawing must reach memory before the bytes are read.
    cairo_surface_flush(target);
    const unsigned char* row =
        cairo_image_surface_get_data(target) +
        static_cast<std::size_t>(cairo_image_surface_get_stride(target)) * static_cast<int>(py);
    std::uint32_t v;
    std::memcpy(&v, row + static_cast<int>(px) * 4, 4);
    // Turns Cairo's 0xAARRGGBB word into 0x00BBGGRR: 0xFF102030 gives 0x00302010. Alpha is
    // dropped, and a partly transparent pixel returns its premultiplied colour.
    return ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
}

}  // namespace tessaro
