/*
 * Turns an option number and a framing into a grey person icon drawn with cairo, delivered as a
 * Raster whose white pixels are background. VariantOf translates the option into features and
 * LayoutOf supplies the positions, which most drawing steps scale by the head's radii. DrawOne
 * then paints one figure from back to front, so later parts hide earlier ones, and DrawMark goes
 * on top of it. The steps share one cairo context and its current path, so each must start a fresh
 * path and undo its clips and transforms. Flatten comes last: it turns the antialiased surface
 * into opaque pixels on white and has CloseSpecks fill tiny holes.
 */
#include "view/PersonFigures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tessaro {

namespace {

constexpr double kPi = 3.14159265358979323846;

// What a figure is made of. Options 6..46 combine a head style with glasses and moustaches;
// the others are the plain figure with a mark.
enum class HairStyle { Crop, SidePart, Long, Perm, Bob, Bun, TwinBuns };
enum class Hat { None, Cap, Beret, Bowler };
enum class Moustache { None, Toothbrush, Kaiser };
// Not every mark is painted by DrawMark. DrawOne handles Halo (a disc behind the figure) and
// Anonymous (the figure as a silhouette), DrawPersonFigure handles Several, and DrawMark covers
// the rest. A new value needs a branch in one of these places, or the figure comes out plain.
enum class Mark { None, Cross, Question, Anonymous, Key, Check, Arrow, Star, Halo, Crucifix, Target, Masked, Kome, Several };

// The defaults describe the plain figure: cropped hair, suit, nothing on the head or face.
// VariantOf starts from them and sets just the fields in which an option differs.
struct Variant {
    HairStyle hair = HairStyle::Crop;
    Hat hat = Hat::None;
    bool glasses = false;
    Moustache moustache = Moustache::None;
    Mark mark = Mark::None;
    bool blouse = false;  // the hair styles wear a blouse, the others a suit and tie
};

// Returns false for an option without a figure and leaves v untouched then. The existence check
// comes first because the tables below are indexed without further bounds checks.
bool VariantOf(int option, Variant& v) {
    if (!PersonFigureExists(option)) return false;
    v = Variant{};
    // Options 0..4 and those from 48 on index the two mark tables directly, for example 2 gives
    // Anonymous and 50 gives Halo (50 - 48 = 2). The second table has eight entries, so it covers
    // options up to 55 and has to grow along with kPersonFigureOptions.
    if (option <= 4 || option >= 48) {
        static constexpr Mark kMarks[] = {Mark::Cross, Mark::Question, Mark::Anonymous, Mark::Key, Mark::Check};
        static constexpr Mark kMoreMarks[] = {Mark::Arrow, Mark::Star, Mark::Halo, Mark::Crucifix,
                                              Mark::Target, Mark::Masked, Mark::Kome, Mark::Several};
        v.mark = option <= 4 ? kMarks[option] : kMoreMarks[option - 48];
        return true;
    }
    // For example option 21 gives group 15 / 6 = 2 and style 15 % 6 = 3: a beret and a toothbrush
    // moustache. Style 5 cannot occur, since PersonFigureExists has already refused those options;
    // the five-entry tables below depend on that.
    const int group = (option - 6) / 6;  // rows of five, each followed by an unused option
    const int style = (option - 6) % 6;
    if (group <= 4) {
        // Styles 0 and 1 are both bareheaded and differ in their hair, cropped or with a side
        // parting. The three hats always sit on cropped hair, so DrawHat need not allow for longer
        // styles.
        static constexpr Hat kHats[] = {Hat::None, Hat::None, Hat::Cap, Hat::Beret, Hat::Bowler};
        v.hat = kHats[style];
        v.hair = style == 1 ? HairStyle::SidePart : HairStyle::Crop;
        v.glasses = group == 1 || group == 3;
        v.moustache = group == 2 || group == 3 ? Moustache::Toothbrush : group == 4 ? Moustache::Kaiser : Moustache::None;
    } else {
        // Groups 5 and 6 hold the same five hair styles, without and with glasses. Option 43 gives
        // group 6, style 1: a perm with glasses.
        static constexpr HairStyle kStyles[] = {HairStyle::Long, HairStyle::Perm, HairStyle::Bob, HairStyle::Bun,
                                                HairStyle::TwinBuns};
        v.hair = kStyles[style];
        v.glasses = group == 6;
        v.blouse = true;
    }
    return true;
}

// Where the parts of a figure go in one framing: the head ellipse, the neck, and the body
// below the shoulders.
struct Layout {
    // One unit is one pixel of the finished icon, with y running down. LayoutOf fills these fields
    // by position, so their order here must match its lists.
    double width, height;
    double cx, cy, rx, ry;  // head
    double neckHalf;
    bool body;
    // The shoulder, side and sleeve fields count for nothing where body is false: DrawBody returns
    // at once, and the neck runs to the bottom edge instead.
    double shoulderY;  // where the neck meets the shoulders
    double dropY;      // where the shoulders reach their full width
    double left, right;
    bool arms;         // the upper body shows its sleeves
};

// The sides lie symmetrically about cx (6 and 84 around 45 for the upper body), which the sleeve
// seams rely on, as they are mirrored from the left distance. Head has its values after the
// switch, so any value without a case of its own gets them too.
Layout LayoutOf(PersonFraming f) {
    switch (f) {
        case PersonFraming::UpperBody: return {90, 145, 45, 34, 19, 23, 7.5, true, 62, 84, 6, 84, true};
        case PersonFraming::ShoulderUp: return {92, 92, 46, 35, 19, 23, 8, true, 64, 80, 4, 88, false};
        case PersonFraming::Head: break;
    }
    return {80, 94, 40, 47, 25, 30, 10, false, 94, 94, 0, 80, false};
}

// The greys of one figure (0..255 each).
struct Greys {
    // kFront and Darker list these values by position, so a grey added or moved here must be added
    // or moved in both.
    int skin, skinShade, eyes, hair, hairLight, suit, suitShade, shirt, tie, hat, hatBand, frame;
};
constexpr Greys kFront = {0xD2, 0xB4, 0x30, 0x38, 0x5C, 0x5C, 0x48, 0xE6, 0x2C, 0x44, 0x24, 0x1C};
constexpr int kMark = 0x28;
constexpr int kMarkRim = 0xEE;
constexpr int kHalo = 0xC8;
constexpr int kHaloRing = 0xA6;

Greys Darker(const Greys& g, double f) {
    const auto d = [f](int v) { return static_cast<int>(v * f); };
    return {d(g.skin), d(g.skinShade), d(g.eyes), d(g.hair), d(g.hairLight), d(g.suit), d(g.suitShade),
            d(g.shirt), d(g.tie), d(g.hat), d(g.hatBand), d(g.frame)};
}

// Sets the source colour for the next fill or stroke. Pure white is what CloseSpecks takes for
// background, so a figure part in that colour could be mistaken for a hole; hence the limit of
// 254.
void Grey(cairo_t* cr, int v) {
    const double g = std::clamp(v, 0, 254) / 255.0;  // never pure white
    cairo_set_source_rgb(cr, g, g, g);
}

// Adds an ellipse to the current path without painting it. Cairo keeps the path outside the saved
// state, so the ellipse survives the restore while the scaling does not; a later stroke therefore
// has the same width all round. The turn is in radians, and a negative one raises the right side.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double turn = 0.0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path cairo would draw a line from the current point to the start of the
    // arc, which would join the two lenses in DrawGlasses.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void FillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, int grey, double turn = 0.0) {
    cairo_new_path(cr);
    EllipsePath(cr, cx, cy, rx, ry, turn);
    Grey(cr, grey);
    cairo_fill(cr);
}

// Takes two opposite corners, not a corner and a size.
void FillRect(cairo_t* cr, double x0, double y0, double x1, double y1, int grey) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    Grey(cr, grey);
    cairo_fill(cr);
}

// Strokes the path the caller has built and uses it up. Width, cap and join stay set on the
// context, so code that strokes without this helper must set its own.
void Stroke(cairo_t* cr, int grey, double width) {
    Grey(cr, grey);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

struct P {
    double x, y;
};

// Hair inside the ellipse and above the curve from `a` through the control points to `b`
// (a fringe line running left to right).
void HairAbove(cairo_t* cr, const Layout& l, P a, P c1, P c2, P b, int grey, double grow = 1.06) {
    // The clip has to end with this call, otherwise everything drawn later would be cut to the
    // hair ellipse.
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip ellipse is slightly larger than the head and a little higher, so hair stands out
    // beyond the skin. In the Head framing its half width is 25 * 1.06 = 26.5, which leaves 1.5
    // pixels of hair on each side.
    EllipsePath(cr, l.cx, l.cy - 0.05 * l.ry, l.rx * grow, l.ry * 1.03);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, b.x, b.y);
    // From the ends of the curve the area runs on level for another rx and then up past the top
    // edge of the icon. These outer edges may be rough, as the clip gives the hair its visible
    // outline.
    cairo_line_to(cr, b.x + l.rx, b.y);
    cairo_line_to(cr, b.x + l.rx, -1);
    cairo_line_to(cr, a.x - l.rx, -1);
    cairo_line_to(cr, a.x - l.rx, a.y);
    cairo_close_path(cr);
    Grey(cr, grey);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Used for the Crop style and as the base of the perm. The curve ends outside the clip ellipse, so
// the hairline runs right to the edge of the hair. Its middle lies at 0.25 * 0.04 - 0.75 * 0.66 =
// -0.485 ry from the head's centre, about y = 32 in the Head framing.
void CropHair(cairo_t* cr, const Layout& l, const Greys& g) {
    const double cx = l.cx, cy = l.cy, rx = l.rx, ry = l.ry;
    // Short hair down to the tops of the ears, with a soft hairline.
    HairAbove(cr, l, {cx - 1.2 * rx, cy + 0.04 * ry}, {cx - 0.86 * rx, cy - 0.66 * ry}, {cx + 0.86 * rx, cy - 0.66 * ry},
              {cx + 1.2 * rx, cy + 0.04 * ry}, g.hair);
}

// Hair that lies behind the head and the body.
void BackHair(cairo_t* cr, const Layout& l, const Variant& v, const Greys& g) {
    const double cx = l.cx, cy = l.cy, rx = l.rx, ry = l.ry;
    switch (v.hair) {
        case HairStyle::Long: {
            FillEllipse(cr, cx, cy - 0.05 * ry, 1.2 * rx, 1.08 * ry, g.hair);
            // The hair ends just below the shoulder line (34 + 1.45 * 23 = 67.35 against 62 for
            // the upper body), and the body painted later covers what falls on it. The minimum
            // keeps the rounded ends inside the icon should a layout have less room below the
            // head.
            const double bottom = std::min(cy + 1.45 * ry, l.height - 1);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 1.2 * rx, cy - 0.05 * ry);
            cairo_line_to(cr, cx - 1.32 * rx, bottom - 0.25 * rx);
            cairo_curve_to(cr, cx - 1.3 * rx, bottom, cx - 0.9 * rx, bottom, cx - 0.6 * rx, bottom - 0.1 * rx);
            cairo_line_to(cr, cx + 0.6 * rx, bottom - 0.1 * rx);
            cairo_curve_to(cr, cx + 0.9 * rx, bottom, cx + 1.3 * rx, bottom, cx + 1.32 * rx, bottom - 0.25 * rx);
            cairo_line_to(cr, cx + 1.2 * rx, cy - 0.05 * ry);
            cairo_close_path(cr);
            Grey(cr, g.hair);
            cairo_fill(cr);
            break;
        }
        case HairStyle::Perm:
            // Thirteen curls run from -200 to 20 degrees, about 18 degrees apart. With y pointing
            // down, -90 degrees (k = 6) is the crown, so the row starts a little below the centre
            // on the left, passes over the top and ends level with its start on the right. Both
            // radii come from rx, which keeps the curls round.
            for (int k = 0; k <= 12; ++k) {
                const double t = (-200.0 + 220.0 * k / 12.0) * kPi / 180.0;
                FillEllipse(cr, cx + 1.0 * rx * std::cos(t), cy - 0.08 * ry + 0.98 * ry * std::sin(t), 0.36 * rx,
                            0.36 * rx, g.hair);
            }
            FillEllipse(cr, cx - 1.0 * rx, cy + 0.55 * ry, 0.34 * rx, 0.34 * rx, g.hair);
            FillEllipse(cr, cx + 1.0 * rx, cy + 0.55 * ry, 0.34 * rx, 0.34 * rx, g.hair);
            break;
        case HairStyle::Bob:
            FillEllipse(cr, cx, cy - 0.05 * ry, 1.16 * rx, 1.06 * ry, g.hair);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 1.16 * rx, cy - 0.05 * ry);
            cairo_line_to(cr, cx - 1.2 * rx, cy + 0.62 * ry);
            cairo_line_to(cr, cx + 1.2 * rx, cy + 0.62 * ry);
            cairo_line_to(cr, cx + 1.16 * rx, cy - 0.05 * ry);
            cairo_close_path(cr);
            Grey(cr, g.hair);
            cairo_fill(cr);
            break;
        case HairStyle::Bun:
            // The bun has little room above it: for the upper body its top is at 34 - 25.3 - 7.6 =
            // 1.1. A larger or higher one would be cut off. FrontHair outlines the same ellipse,
            // so the two sets of numbers must change together.
            FillEllipse(cr, cx, cy - 1.1 * ry, 0.46 * rx, 0.4 * rx, g.hair);
            break;
        case HairStyle::TwinBuns:
            for (const double side : {-1.0, 1.0}) FillEllipse(cr, cx + side * 0.8 * rx, cy - 0.86 * ry, 0.4 * rx, 0.4 * rx, g.hair);
            break;
        default:
            break;
    }
}

// Must run after DrawFace, because the fringe lies over the forehead.
void FrontHair(cairo_t* cr, const Layout& l, const Variant& v, const Greys& g) {
    const double cx = l.cx, cy = l.cy, rx = l.rx, ry = l.ry;
    switch (v.hair) {
        case HairStyle::Crop:
            CropHair(cr, l, g);
            break;
        case HairStyle::SidePart: {
            // The left end of the hairline is higher than the right, so the longer side falls to
            // the right of the parting at about -0.4 rx.
            HairAbove(cr, l, {cx - 1.2 * rx, cy - 0.12 * ry}, {cx - 0.9 * rx, cy - 0.78 * ry},
                      {cx + 0.2 * rx, cy - 0.86 * ry}, {cx + 1.2 * rx, cy - 0.02 * ry}, g.hair);
            // The parting, and the sweep of the longer side.
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 0.46 * rx, cy - 1.02 * ry);
            cairo_curve_to(cr, cx - 0.44 * rx, cy - 0.9 * ry, cx - 0.42 * rx, cy - 0.8 * ry, cx - 0.4 * rx, cy - 0.7 * ry);
            Stroke(cr, g.hairLight, std::max(1.2, 0.07 * rx));
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 0.25 * rx, cy - 0.88 * ry);
            cairo_curve_to(cr, cx + 0.2 * rx, cy - 0.92 * ry, cx + 0.6 * rx, cy - 0.7 * ry, cx + 0.8 * rx, cy - 0.45 * ry);
            Stroke(cr, g.hairLight, std::max(1.0, 0.05 * rx));
            break;
        }
        case HairStyle::Long:
            // The hair is drawn as two halves that share the point (cx, cy - 0.58 ry), so no gap
            // opens between them. Each outer end drops to 0.4 ry below the centre, where it frames
            // the cheeks and meets the hair behind the head.
            HairAbove(cr, l, {cx - 1.25 * rx, cy + 0.4 * ry}, {cx - 0.95 * rx, cy - 0.75 * ry},
                      {cx - 0.15 * rx, cy - 0.8 * ry}, {cx, cy - 0.58 * ry}, g.hair, 1.08);
            HairAbove(cr, l, {cx, cy - 0.58 * ry}, {cx + 0.15 * rx, cy - 0.8 * ry}, {cx + 0.95 * rx, cy - 0.75 * ry},
                      {cx + 1.25 * rx, cy + 0.4 * ry}, g.hair, 1.08);
            break;
        case HairStyle::Perm:
            CropHair(cr, l, g);
            // Seven curls along the hairline, spaced 0.25 rx from -0.75 to 0.75 rx, with every
            // second one 0.06 ry lower to break up the straight row.
            for (int k = 0; k <= 6; ++k)
                FillEllipse(cr, cx - 0.75 * rx + 0.25 * rx * k, cy - 0.58 * ry + (k % 2) * 0.06 * ry, 0.2 * rx, 0.2 * rx, g.hair);
            break;
        case HairStyle::Bob:
            // A nearly straight fringe: its middle is at -0.25 * 0.3 - 0.75 * 0.36 = -0.345 ry,
            // lower than that of the cropped hair but still above the eyes at +0.06 ry.
            HairAbove(cr, l, {cx - 1.2 * rx, cy - 0.3 * ry}, {cx - 0.6 * rx, cy - 0.36 * ry},
                      {cx + 0.6 * rx, cy - 0.36 * ry}, {cx + 1.2 * rx, cy - 0.3 * ry}, g.hair, 1.1);
            break;
        case HairStyle::Bun:
        case HairStyle::TwinBuns:
            HairAbove(cr, l, {cx - 1.2 * rx, cy - 0.1 * ry}, {cx - 0.7 * rx, cy - 0.7 * ry},
                      {cx - 0.1 * rx, cy - 0.72 * ry}, {cx, cy - 0.6 * ry}, g.hair);
            HairAbove(cr, l, {cx, cy - 0.6 * ry}, {cx + 0.1 * rx, cy - 0.72 * ry}, {cx + 0.7 * rx, cy - 0.7 * ry},
                      {cx + 1.2 * rx, cy - 0.1 * ry}, g.hair);
            // The buns were filled in BackHair with the same grey as the hair. Their outline is
            // drawn after the front hair, since it crosses the top of the head and would otherwise
            // be partly covered there.
            if (v.hair == HairStyle::Bun) {
                cairo_new_path(cr);
                EllipsePath(cr, cx, cy - 1.1 * ry, 0.46 * rx, 0.4 * rx);
                Stroke(cr, g.hairLight, std::max(1.0, 0.05 * rx));
            } else {
                for (const double side : {-1.0, 1.0}) {
                    cairo_new_path(cr);
                    EllipsePath(cr, cx + side * 0.8 * rx, cy - 0.86 * ry, 0.4 * rx, 0.4 * rx);
                    Stroke(cr, g.hairLight, std::max(1.0, 0.05 * rx));
                }
            }
            break;
    }
}

// Runs last in DrawOne, so a hat covers the hair beneath it. The crowns reach close to the top
// edge: the bowler's is at 34 - 1.34 * 23 = 3.2 for the upper body.
void DrawHat(cairo_t* cr, const Layout& l, Hat hat, const Greys& g) {
    const double cx = l.cx, cy = l.cy, rx = l.rx, ry = l.ry;
    switch (hat) {
        case Hat::Cap: {
            // A baseball cap seen from the front: the crown, its seams and button, the peak.
            cairo_save(cr);
            cairo_new_path(cr);
            // Cuts the crown off flat at 0.36 ry above the centre so that it does not cover the
            // face. The peak drawn below, centred at 0.34 ry, hides the straight cut.
            cairo_rectangle(cr, 0, 0, l.width, cy - 0.36 * ry);
            cairo_clip(cr);
            FillEllipse(cr, cx, cy - 0.25 * ry, 1.1 * rx, 0.98 * ry, g.hat);
            cairo_restore(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, cx, cy - 1.22 * ry);
            cairo_line_to(cr, cx, cy - 0.4 * ry);
            cairo_move_to(cr, cx - 0.5 * rx, cy - 1.1 * ry);
            cairo_curve_to(cr, cx - 0.62 * rx, cy - 0.8 * ry, cx - 0.64 * rx, cy - 0.6 * ry, cx - 0.62 * rx, cy - 0.4 * ry);
            cairo_move_to(cr, cx + 0.5 * rx, cy - 1.1 * ry);
            cairo_curve_to(cr, cx + 0.62 * rx, cy - 0.8 * ry, cx + 0.64 * rx, cy - 0.6 * ry, cx + 0.62 * rx, cy - 0.4 * ry);
            Stroke(cr, g.hatBand, std::max(1.0, 0.05 * rx));
            FillEllipse(cr, cx, cy - 1.22 * ry, 0.13 * rx, 0.1 * rx, g.hatBand);
            FillEllipse(cr, cx, cy - 0.34 * ry, 1.02 * rx, 0.17 * ry, g.hatBand);
            break;
        }
        case Hat::Beret:
            // A turn of -0.12 radians (about 7 degrees) raises the right side of the beret. The
            // outline further down repeats these numbers and has to change with them.
            FillEllipse(cr, cx + 0.14 * rx, cy - 0.74 * ry, 1.2 * rx, 0.42 * ry, g.hat, -0.12);
            FillRect(cr, cx + 0.06 * rx, cy - 1.28 * ry, cx + 0.2 * rx, cy - 1.08 * ry, g.hat);
            cairo_new_path(cr);
            EllipsePath(cr, cx + 0.14 * rx, cy - 0.74 * ry, 1.2 * rx, 0.42 * ry, -0.12);
            Stroke(cr, g.hatBand, std::max(1.0, 0.05 * rx));
            break;
        case Hat::Bowler: {
            const double brimY = cy - 0.55 * ry;
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 0.82 * rx, brimY);
            cairo_curve_to(cr, cx - 0.86 * rx, cy - 1.2 * ry, cx - 0.6 * rx, cy - 1.34 * ry, cx, cy - 1.34 * ry);
            cairo_curve_to(cr, cx + 0.6 * rx, cy - 1.34 * ry, cx + 0.86 * rx, cy - 1.2 * ry, cx + 0.82 * rx, brimY);
            cairo_close_path(cr);
            Grey(cr, g.hat);
            cairo_fill(cr);
            // The brim painted next covers the lower part of this band: it reaches 0.15 ry up at
            // the centre, so a strip of 0.05 ry stays visible there and slightly more towards the
            // sides.
            FillRect(cr, cx - 0.84 * rx, brimY - 0.2 * ry, cx + 0.84 * rx, brimY, g.hatBand);
            FillEllipse(cr, cx, brimY, 1.32 * rx, 0.15 * ry, g.hat);
            cairo_new_path(cr);
            EllipsePath(cr, cx, brimY, 1.32 * rx, 0.15 * ry);
            Stroke(cr, g.hatBand, std::max(1.0, 0.05 * rx));
            break;
        }
        case Hat::None:
            break;
    }
}

// The body below the neck: a suit with shirt and tie, or a blouse.
void DrawBody(cairo_t* cr, const Layout& l, const Variant& v, const Greys& g) {
    if (!l.body) return;
    // The body runs one unit past the bottom edge, so the last row of pixels is fully covered and
    // no half-transparent border arises there.
    const double cx = l.cx, top = l.shoulderY, drop = l.dropY, bottom = l.height + 1;
    // Half the width of the collar opening, 7.5 + 0.4 * 19 = 15.1 for the upper body. It is wider
    // than the neck, so shirt or blouse shows on both sides of it.
    const double inner = l.neckHalf + 0.4 * l.rx;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - inner, top);
    cairo_curve_to(cr, cx - inner - 0.8 * l.rx, top, l.left, top + 0.3 * (drop - top), l.left, drop);
    cairo_line_to(cr, l.left, bottom);
    cairo_line_to(cr, l.right, bottom);
    cairo_line_to(cr, l.right, drop);
    cairo_curve_to(cr, l.right, top + 0.3 * (drop - top), cx + inner + 0.8 * l.rx, top, cx + inner, top);
    cairo_close_path(cr);
    Grey(cr, v.blouse ? g.suit + 0x14 : g.suit);
    cairo_fill(cr);

    if (l.arms) {
        // Sleeve seams down to the bottom edge.
        cairo_new_path(cr);
        for (const double side : {-1.0, 1.0}) {
            // These distances are in pixels and fit the upper body, where the seams start at 45 -
            // 25 = 20 and 45 + 25 = 70. Another layout with arms would need them checked against
            // its own width.
            cairo_move_to(cr, cx + side * (cx - l.left - 14), drop + 4);
            cairo_curve_to(cr, cx + side * (cx - l.left - 15), drop + 30, cx + side * (cx - l.left - 17), bottom - 30,
                           cx + side * (cx - l.left - 16), bottom);
        }
        Stroke(cr, g.suitShade, 1.4);
    }

    // The point of the shirt's neckline: 62 + 42 = 104 with arms, 64 + 22 = 86 of 92 rows in the
    // shoulder framing. Tie and buttons are placed from it.
    const double vBottom = l.arms ? top + 42 : top + 22;
    if (v.blouse) {
        // A round neckline with a soft collar.
        cairo_new_path(cr);
        cairo_move_to(cr, cx - inner + 1, top - 1);
        cairo_curve_to(cr, cx - inner + 2, top + 10, cx + inner - 2, top + 10, cx + inner - 1, top - 1);
        cairo_close_path(cr);
        // The same grey as the neck, so neck and neckline read as one piece of skin. The path is
        // kept after the fill because the collar is stroked along it.
        Grey(cr, g.skinShade);
        cairo_fill_preserve(cr);
        Stroke(cr, g.shirt, 2.2);
        return;
    }
    // Shirt, lapels and tie.
    cairo_new_path(cr);
    // Starts one unit above the top edge of the suit, so no line of suit remains between collar
    // and neck.
    cairo_move_to(cr, cx - inner + 1, top - 1);
    cairo_line_to(cr, cx, vBottom);
    cairo_line_to(cr, cx + inner - 1, top - 1);
    cairo_close_path(cr);
    Grey(cr, g.shirt);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - inner - 2, top);
    cairo_line_to(cr, cx - 1, vBottom + 3);
    cairo_move_to(cr, cx + inner + 2, top);
    cairo_line_to(cr, cx + 1, vBottom + 3);
    Stroke(cr, g.suitShade, 1.6);
    const double knot = top + 0.05 * (vBottom - top) + 1;
    // Half the width of the knot; the tie widens to 1.3 times this and ends half a unit above the
    // point of the shirt. With rx = 19 it is 3.04, so the tie is at most about 8 units wide.
    const double tie = std::max(2.0, 0.16 * l.rx);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - tie, knot);
    cairo_line_to(cr, cx + tie, knot);
    cairo_line_to(cr, cx + 0.7 * tie, knot + 1.6 * tie);
    cairo_line_to(cr, cx + 1.3 * tie, vBottom - 2 * tie);
    cairo_line_to(cr, cx, vBottom - 0.5);
    cairo_line_to(cr, cx - 1.3 * tie, vBottom - 2 * tie);
    cairo_line_to(cr, cx - 0.7 * tie, knot + 1.6 * tie);
    cairo_close_path(cr);
    Grey(cr, g.tie);
    cairo_fill(cr);
    if (l.arms) {
        FillEllipse(cr, cx, vBottom + 12, 1.4, 1.4, g.suitShade);
        FillEllipse(cr, cx, vBottom + 26, 1.4, 1.4, g.suitShade);
    }
}

// Draws the neck, then the body over its lower end, then ears and head over both. A silhouette
// gets greys just above that of the hair (0x48 and 0x40 against 0x38) and no eyes, while its
// clothes keep their usual colours.
void DrawFace(cairo_t* cr, const Layout& l, const Variant& v, const Greys& g, bool silhouette) {
    const double cx = l.cx, cy = l.cy, rx = l.rx, ry = l.ry;
    const int skin = silhouette ? g.hair + 0x10 : g.skin;
    const int shade = silhouette ? g.hair + 0x08 : g.skinShade;
    // Neck, ears, head.
    FillRect(cr, cx - l.neckHalf, cy + 0.5 * ry, cx + l.neckHalf, l.body ? l.shoulderY + 2 : l.height + 1, shade);
    if (l.body) DrawBody(cr, l, v, g);
    for (const double side : {-1.0, 1.0}) FillEllipse(cr, cx + side * 0.98 * rx, cy + 0.06 * ry, 0.2 * rx, 0.28 * ry, shade);
    FillEllipse(cr, cx, cy, rx, ry, skin);
    if (silhouette) return;
    // Eyes.
    for (const double side : {-1.0, 1.0})
        FillEllipse(cr, cx + side * 0.4 * rx, cy + 0.06 * ry, std::max(1.0, 0.085 * rx), std::max(1.3, 0.1 * rx), g.eyes);
}

void DrawGlasses(cairo_t* cr, const Layout& l, const Greys& g) {
    // Here cy is the line of the eyes, not the centre of the head.
    const double cx = l.cx, cy = l.cy + 0.06 * l.ry, rx = l.rx;
    const double lens = 0.3 * rx;
    const double w = std::max(1.2, 0.075 * rx);
    cairo_new_path(cr);
    // Both lenses go into one path, so they are filled and framed together. The fill hides the
    // eyes DrawFace has painted, which is why they are drawn again on the glass.
    for (const double side : {-1.0, 1.0}) EllipsePath(cr, cx + side * 0.42 * rx, cy, lens, 0.82 * lens);
    Grey(cr, std::min(g.skin + 0x0C, 0xFE));
    cairo_fill_preserve(cr);
    Stroke(cr, g.frame, w);
    for (const double side : {-1.0, 1.0})
        FillEllipse(cr, cx + side * 0.42 * rx, cy, std::max(1.0, 0.085 * rx), std::max(1.3, 0.1 * rx), g.eyes);
    cairo_new_path(cr);
    // The bridge spans the gap between the lenses, from -0.12 rx to 0.12 rx (0.42 - 0.3). The side
    // pieces run from the outer edges at 0.72 rx to 0.97 rx, where the ears sit.
    cairo_move_to(cr, cx - 0.42 * rx + lens, cy - 0.1 * lens);
    cairo_curve_to(cr, cx - 0.1 * rx, cy - 0.45 * lens, cx + 0.1 * rx, cy - 0.45 * lens, cx + 0.42 * rx - lens, cy - 0.1 * lens);
    cairo_move_to(cr, cx - 0.42 * rx - lens, cy - 0.1 * lens);
    cairo_line_to(cr, cx - 0.97 * rx, cy - 0.2 * lens);
    cairo_move_to(cr, cx + 0.42 * rx + lens, cy - 0.1 * lens);
    cairo_line_to(cr, cx + 0.97 * rx, cy - 0.2 * lens);
    Stroke(cr, g.frame, w);
}

void DrawMoustache(cairo_t* cr, const Layout& l, Moustache m, const Greys& g) {
    const double cx = l.cx, cy = l.cy, rx = l.rx, ry = l.ry;
    if (m == Moustache::Toothbrush) {
        cairo_new_path(cr);
        const double w = 0.2 * rx, top = cy + 0.4 * ry, h = std::max(2.0, 0.15 * ry);
        cairo_move_to(cr, cx - w, top + h);
        cairo_line_to(cr, cx - w * 0.85, top);
        cairo_line_to(cr, cx + w * 0.85, top);
        cairo_line_to(cr, cx + w, top + h);
        cairo_close_path(cr);
        Grey(cr, g.hair);
        cairo_fill(cr);
    } else if (m == Moustache::Kaiser) {
        // Two sweeps from under the nose, their ends turned up.
        cairo_new_path(cr);
        // Both halves start at the same point under the nose and are stroked as one path. The
        // small ellipse afterwards thickens the middle where they meet.
        for (const double side : {-1.0, 1.0}) {
            cairo_move_to(cr, cx, cy + 0.44 * ry);
            cairo_curve_to(cr, cx + side * 0.3 * rx, cy + 0.6 * ry, cx + side * 0.72 * rx, cy + 0.56 * ry,
                           cx + side * 0.8 * rx, cy + 0.22 * ry);
            cairo_curve_to(cr, cx + side * 0.82 * rx, cy + 0.12 * ry, cx + side * 0.7 * rx, cy + 0.1 * ry,
                           cx + side * 0.68 * rx, cy + 0.18 * ry);
        }
        Stroke(cr, g.hair, std::max(1.6, 0.12 * rx));
        FillEllipse(cr, cx, cy + 0.46 * ry, 0.2 * rx, std::max(1.5, 0.08 * ry), g.hair);
    }
}

// A mark in the top-right corner (or on the figure), dark with a light rim so it reads on the
// figure and on whatever lies under the icon.
void DrawMark(cairo_t* cr, const Layout& l, Mark mark) {
    // Marks scale with the shorter side of the icon: 90 * 0.3 = 27 for the upper body, which
    // centres a corner mark at (73.26, 16.74). Its parts have to stay within 0.62 s of that
    // centre, rim included, or the edge of the icon cuts them.
    const double s = std::min(l.width, l.height) * 0.3;
    const double mx = l.width - 0.62 * s, my = 0.62 * s;
    const double w = std::max(2.0, 0.16 * s);
    // Strokes the same path twice, first light and 3 units wider, then dark, which leaves a rim of
    // 1.5 units on each side. The path is gone afterwards, so a mark of several pieces builds a
    // new one for each.
    const auto rimmed = [&](double width) {
        Grey(cr, kMarkRim);
        cairo_set_line_width(cr, width + 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        Stroke(cr, kMark, width);
    };
    // The counterpart for closed shapes: the fill covers the inner half of the 3 unit line, and
    // 1.5 units of rim remain outside.
    const auto filled = [&] {
        Grey(cr, kMarkRim);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        Grey(cr, kMark);
        cairo_fill(cr);
    };
    cairo_new_path(cr);
    switch (mark) {
        case Mark::Cross:
            cairo_move_to(cr, mx - s / 3, my - s / 3);
            cairo_line_to(cr, mx + s / 3, my + s / 3);
            cairo_move_to(cr, mx + s / 3, my - s / 3);
            cairo_line_to(cr, mx - s / 3, my + s / 3);
            rimmed(w);
            break;
        case Mark::Question:
            cairo_arc(cr, mx, my - 0.14 * s, 0.2 * s, kPi * 1.05, kPi * 2.3);
            cairo_curve_to(cr, mx + 0.05 * s, my + 0.0 * s, mx, my + 0.02 * s, mx, my + 0.14 * s);
            rimmed(w * 0.85);
            cairo_new_path(cr);
            cairo_arc(cr, mx, my + 0.34 * s, 0.08 * s + 1, 0, 2 * kPi);
            filled();
            break;
        case Mark::Key:
            cairo_arc(cr, mx - 0.2 * s, my - 0.2 * s, 0.16 * s, 0, 2 * kPi);
            // Lifts the pen after the ring, so the shank starts as a line of its own.
            cairo_new_sub_path(cr);
            cairo_move_to(cr, mx - 0.08 * s, my - 0.08 * s);
            cairo_line_to(cr, mx + 0.36 * s, my + 0.36 * s);
            cairo_move_to(cr, mx + 0.22 * s, my + 0.22 * s);
            cairo_line_to(cr, mx + 0.32 * s, my + 0.12 * s);
            cairo_move_to(cr, mx + 0.32 * s, my + 0.32 * s);
            cairo_line_to(cr, mx + 0.42 * s, my + 0.22 * s);
            rimmed(w * 0.75);
            break;
        case Mark::Check:
            cairo_move_to(cr, mx - 0.36 * s, my - 0.02 * s);
            cairo_line_to(cr, mx - 0.1 * s, my + 0.28 * s);
            cairo_line_to(cr, mx + 0.38 * s, my - 0.32 * s);
            rimmed(w);
            break;
        case Mark::Arrow: {
            // Pointing at the head from the corner.
            const P tip{mx - 0.3 * s, my + 0.3 * s};
            cairo_move_to(cr, mx + 0.36 * s, my - 0.36 * s);
            // The shaft stops short of the tip, so its round end stays under the arrowhead, which
            // is painted second.
            cairo_line_to(cr, tip.x + 0.12 * s, tip.y - 0.12 * s);
            rimmed(w * 0.8);
            cairo_new_path(cr);
            cairo_move_to(cr, tip.x, tip.y);
            cairo_line_to(cr, tip.x + 0.04 * s, tip.y - 0.34 * s);
            cairo_line_to(cr, tip.x + 0.34 * s, tip.y - 0.04 * s);
            cairo_close_path(cr);
            filled();
            break;
        }
        case Mark::Star:
            for (int k = 0; k < 10; ++k) {
                // Ten corners, 36 degrees apart, alternate between an outer radius of 0.44 s and
                // an inner one of 0.19 s. The first is at -90 degrees, so one point of the star
                // faces up.
                const double r = (k % 2 == 0 ? 0.44 : 0.19) * s;
                const double a = -kPi / 2 + k * kPi / 5;
                if (k == 0) cairo_move_to(cr, mx + r * std::cos(a), my + r * std::sin(a));
                else cairo_line_to(cr, mx + r * std::cos(a), my + r * std::sin(a));
            }
            cairo_close_path(cr);
            filled();
            break;
        case Mark::Crucifix:
            cairo_rectangle(cr, mx - 0.07 * s, my - 0.42 * s, 0.14 * s, 0.84 * s);
            cairo_rectangle(cr, mx - 0.27 * s, my - 0.22 * s, 0.54 * s, 0.14 * s);
            // The two bars overlap where they cross. The winding rule fills that square, while the
            // even-odd rule would leave it empty.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            filled();
            break;
        case Mark::Kome:
            cairo_move_to(cr, mx - 0.22 * s, my - 0.22 * s);
            cairo_line_to(cr, mx + 0.22 * s, my + 0.22 * s);
            cairo_move_to(cr, mx + 0.22 * s, my - 0.22 * s);
            cairo_line_to(cr, mx - 0.22 * s, my + 0.22 * s);
            rimmed(w * 0.7);
            for (const P d : {P{0, -0.36}, P{0.36, 0}, P{0, 0.36}, P{-0.36, 0}}) {
                cairo_new_path(cr);
                cairo_arc(cr, mx + d.x * s, my + d.y * s, 0.07 * s + 0.5, 0, 2 * kPi);
                filled();
            }
            break;
        case Mark::Target: {
            // On the chest where there is one.
            const double tx = l.body ? l.cx : mx;
            // Measured on at most 60 units below the shoulders: 62 + 0.42 * 60 = 87.2 for the
            // upper body, 64 + 0.42 * 28 = 75.8 where the picture ends sooner. In both cases the
            // whole target fits on the chest.
            const double ty = l.body ? l.shoulderY + 0.42 * (std::min(l.height, l.shoulderY + 60) - l.shoulderY) : my;
            const double r = l.body ? 0.42 * s : 0.4 * s;
            // Three discs, each painted over the last, at the full radius, two thirds and one
            // third: dark, light, dark. The largest must come first.
            for (int k = 0; k < 3; ++k) {
                cairo_new_path(cr);
                cairo_arc(cr, tx, ty, r * (3 - k) / 3.0, 0, 2 * kPi);
                Grey(cr, k % 2 == 0 ? kMark : kMarkRim - 0x10);
                cairo_fill(cr);
            }
            break;
        }
        case Mark::Masked:
            // The bar reaches from 0.12 ry above the centre to 0.24 ry below it, so its middle is
            // on the eyes at 0.06 ry, and it is slightly wider than the head.
            cairo_rectangle(cr, l.cx - 1.04 * l.rx, l.cy - 0.12 * l.ry, 2.08 * l.rx, 0.36 * l.ry);
            Grey(cr, kMark);
            cairo_fill(cr);
            break;
        default:
            break;
    }
}

// The order is the depth order and must be kept: halo, hair behind, body and face, hair in front,
// glasses, moustache, hat. The caller adds corner marks afterwards.
void DrawOne(cairo_t* cr, const Layout& l, const Variant& v, const Greys& g) {
    if (v.mark == Mark::Halo) {
        // The radius uses rx in both directions, which makes it a circle. In the Head framing it
        // is 37.5 of the 40 units available to each side, so there is hardly room for a wider one.
        FillEllipse(cr, l.cx, l.cy - 0.05 * l.ry, 1.5 * l.rx, 1.5 * l.rx, kHalo);
        cairo_new_path(cr);
        EllipsePath(cr, l.cx, l.cy - 0.05 * l.ry, 1.5 * l.rx, 1.5 * l.rx);
        Stroke(cr, kHaloRing, std::max(1.5, 0.1 * l.rx));
    }
    const bool silhouette = v.mark == Mark::Anonymous;
    BackHair(cr, l, v, g);
    DrawFace(cr, l, v, g, silhouette);
    FrontHair(cr, l, v, g);
    if (v.glasses && !silhouette) DrawGlasses(cr, l, g);
    if (!silhouette) DrawMoustache(cr, l, v.moustache, g);
    DrawHat(cr, l, v.hat, g);
}

// Specks of background enclosed by the figure (where two shapes almost meet) would be holes
// once white is transparent: they take the colour of a figure pixel beside them. Larger
// enclosed areas (the bow of a key, the gaps in a crowd) stay background.
void CloseSpecks(Raster& r) {
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
    constexpr std::size_t kSpeck = 16;
    const std::size_t n = r.argb.size();
    std::vector<std::uint8_t> seen(n, 0);
    std::vector<std::size_t> stack, region;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= r.width || y >= r.height) return;
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(x);
        if (seen[i] || r.argb[i] != kWhite) return;
        // Marked when pushed, not when popped, so a pixel enters the stack once at most.
        seen[i] = 1;
        stack.push_back(i);
    };
    const auto flood = [&] {
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            region.push_back(i);
            const int x = static_cast<int>(i % static_cast<std::size_t>(r.width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(r.width));
            visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
        }
    };
    // The outside comes first: all white that can be reached from the border is marked, and the
    // scan below then finds just enclosed areas. What this flood collects in region is thrown away
    // by the clear.
    for (int x = 0; x < r.width; ++x) visit(x, 0), visit(x, r.height - 1);
    for (int y = 0; y < r.height; ++y) visit(0, y), visit(r.width - 1, y);
    flood();
    for (std::size_t start = 0; start < n; ++start) {
        if (seen[start] || r.argb[start] != kWhite) continue;
        region.clear();
        visit(static_cast<int>(start % static_cast<std::size_t>(r.width)), static_cast<int>(start / static_cast<std::size_t>(r.width)));
        flood();
        // An area of exactly 16 pixels is still filled, one of 17 stays open. Its pixels are
        // already marked, so the scan does not visit it again.
        if (region.size() > kSpeck) continue;
        std::uint32_t colour = 0xFF808080u;
        for (const std::size_t i : region) {
            const int x = static_cast<int>(i % static_cast<std::size_t>(r.width));
            const int y = static_cast<int>(i / static_cast<std::size_t>(r.width));
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // The last neighbour that is not white decides the colour. Nothing is written
                // until the search is over, so the area's own white pixels cannot be picked. An
                // enclosed area has such a neighbour, and the grey set above is merely a starting
                // value.
                if (nx >= 0 && ny >= 0 && nx < r.width && ny < r.height && r.At(nx, ny) != kWhite) colour = r.At(nx, ny);
            }
        }
        for (const std::size_t i : region) r.argb[i] = colour;
    }
}

// Opaque figure pixels on white: a pixel covered at least half by the figure takes the
// figure's colour, any other is background.
void Flatten(const cairo_surface_t* surfaceConst, Raster& out) {
    auto* surface = const_cast<cairo_surface_t*>(surfaceConst);
    // Cairo may hold back drawing, so the surface must be flushed before its pixels are read
    // directly. The cast is needed because cairo's functions take a pointer that is not const.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    MakeRaster(out, w, h, 0xFFFFFFFFu);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the stride, since cairo may pad them beyond four bytes per pixel.
        // Each pixel is a 32-bit value with alpha in the top byte.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Pixels below half coverage keep the white that MakeRaster has filled in. The test
            // also rules out a division by zero in the next step.
            if (a < 128) continue;
            // Cairo stores colours multiplied by alpha, and this divides it out again with
            // rounding: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. The limit of 254 keeps
            // figure pixels distinct from the white background, on which CloseSpecks depends.
            const auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(254, (c * 255 + a / 2) / a); };
            out.At(x, y) = MakeArgb(255, un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF));
        }
    }
    CloseSpecks(out);
}

}  // namespace

// The layouts use whole numbers for width and height, so nothing is lost in the conversion, and
// the size matches the raster DrawPersonFigure makes.
PersonFigureSize PersonFigureSizeOf(PersonFraming framing) {
    const Layout l = LayoutOf(framing);
    return {static_cast<int>(l.width), static_cast<int>(l.height)};
}

// The gaps are 5, 11, 17 and so on up to 47. From 48 the options run without gaps, so 53 is not
// ruled out although 53 % 6 is 5.
bool PersonFigureExists(int option) {
    // Each row of five options of the ribbon is followed by one that names no figure.
    return option >= 0 && option < kPersonFigureOptions && !(option <= 47 && option % 6 == 5);
}

// Clears out before anything can fail, so a false result leaves an empty raster, not an old
// picture.
bool DrawPersonFigure(PersonFraming framing, int option, Raster& out) {
    out = Raster{};
    Variant v;
    if (!VariantOf(option, v)) return false;
    const Layout l = LayoutOf(framing);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(l.width),
                                                          static_cast<int>(l.height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns a surface object even when creation fails, and that object has to be
        // released as well.
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    // Smoothing matters inside the figure, where neighbouring greys blend. At the outer edge
    // Flatten turns the partial coverage into a hard border.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    if (v.mark == Mark::Several) {
        // Two people behind the one in front, a shade darker.
        Variant plain = v;
        plain.mark = Mark::None;
        const Greys back = Darker(kFront, 0.8);
        for (const double side : {-1.0, 1.0}) {
            cairo_save(cr);
            // Scales about the middle of the bottom edge, so the smaller people stand on the same
            // base line, shifted by 0.24 of the width. For the upper body the bottom centre moves
            // from 45 to 23.4 and 66.6, and the head centre from y = 34 to 145 - 0.8 * 111 = 56.2.
            cairo_translate(cr, l.width / 2 + side * 0.24 * l.width, l.height);
            cairo_scale(cr, 0.8, 0.8);
            cairo_translate(cr, -l.width / 2, -l.height);
            DrawOne(cr, l, plain, back);
            cairo_restore(cr);
        }
        // The person in front comes last and covers the inner halves of the others.
        DrawOne(cr, l, plain, kFront);
    } else {
        DrawOne(cr, l, v, kFront);
        // Drawn over the finished figure, as the mask and the target lie on it.
        DrawMark(cr, l, v.mark);
    }
    cairo_destroy(cr);
    Flatten(surface, out);
    cairo_surface_destroy(surface);
    return !out.Empty();
}

// An id is the base of its framing plus the option: 9821 is 9801 + 20, the shoulder framing with a
// cap and a toothbrush moustache. An id outside the blocks, or one that falls on an unused option
// such as 9706, gives false and an empty raster. The bases are 100 apart, so kPersonFigureOptions
// must not exceed that, or the blocks would overlap.
bool LoadPersonIconBitmap(int resourceId, Raster& out) {
    out = Raster{};
    static constexpr struct {
        int base;
        PersonFraming framing;
    } kBlocks[] = {{9701, PersonFraming::UpperBody}, {9801, PersonFraming::ShoulderUp}, {9901, PersonFraming::Head}};
    for (const auto& b : kBlocks)
        if (resourceId >= b.base && resourceId < b.base + kPersonFigureOptions)
            return DrawPersonFigure(b.framing, resourceId - b.base, out);
    return false;
}

}  // namespace tessaro
