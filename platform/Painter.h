#pragma once
// Painter: the drawing interface of the whole program, in the terms of a Windows device
// context (pens, brushes, polygons, ellipses, arcs, gradient fills, blits, text) over a Cairo
// context. The same Painter draws on an image surface (back buffers, thumbnails, exports,
// slides), on a PDF surface and on the print context.
//
// Pixel rules:
//  - Coordinates are integers in the Cairo context's user space (device pixels unless a
//    transform was set). Antialiasing is on by default.
//  - Filling a rectangle (l, t, r, b) covers pixels l..r-1 and t..b-1; polygons fill with
//    the left/top edges in and the right/bottom edges out.
//  - A stroke of odd width is moved by half a pixel inside Painter, so a 1-pixel line on row
//    y covers row y alone (while the transform is a plain translation).
//  - Rectangle, Ellipse, RoundRect, Arc, Chord and Pie take a bounding rectangle whose right
//    and bottom are exclusive: a 1-pixel outline of Rectangle(l, t, r, b) lies on columns l
//    and r-1 and rows t and b-1. Without a pen, the fill covers the whole rectangle.
//  - Colours are Windows colour values 0x00BBGGRR; kColorRefNone means none.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FontSpec.h"
#include "platform/ImageSurface.h"
#include "platform/Picture.h"

typedef struct _cairo cairo_t;
typedef struct _PangoRectangle PangoRectangle;

namespace tessaro {

struct PaintPoint {
    int x = 0;
    int y = 0;
};

// Right and bottom exclusive, as a Windows RECT.
struct PaintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// Copies any point type with int-convertible members x and y (e.g. the geometry code's own).
template <class P>
std::vector<PaintPoint> ToPaintPoints(const P* points, int count) {
    std::vector<PaintPoint> out;
    if (points == nullptr || count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(PaintPoint{static_cast<int>(points[i].x), static_cast<int>(points[i].y)});
    return out;
}

// Values as the Windows pen styles PS_SOLID .. PS_NULL.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };
enum class LineCap { Round, Square, Flat };
enum class LineJoin { Round, Bevel, Miter };

// Geometric pens scale their dash pattern with the width and carry caps and joins (what
// ExtCreatePen makes); cosmetic pens are 1 pixel wide with the fixed pixel patterns of a
// plain 1-pixel CreatePen, flat ends.
enum class PenKind { Geometric, Cosmetic };

struct Pen {
    ColorRef color = 0;  // kColorRefNone: no line
    int width = 1;       // 0 is drawn 1 wide
    PenStyle style = PenStyle::Solid;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    double miterLimit = 10.0;
    PenKind kind = PenKind::Geometric;

    static Pen Solid(ColorRef color, int width = 1) { return Styled(color, width, PenStyle::Solid); }
    static Pen Styled(ColorRef color, int width, PenStyle style) {
        Pen p;
        p.color = color;
        p.width = width;
        p.style = style;
        return p;
    }
    static Pen Cosmetic(ColorRef color, PenStyle style = PenStyle::Solid) {
        Pen p = Styled(color, 1, style);
        p.cap = LineCap::Flat;
        p.kind = PenKind::Cosmetic;
        return p;
    }
    static Pen None() { return Styled(kColorRefNone, 1, PenStyle::Null); }
    bool IsVisible() const { return style != PenStyle::Null && color != kColorRefNone; }
};

// Values as the Windows hatch styles HS_HORIZONTAL .. HS_DIAGCROSS.
enum class HatchStyle { Horizontal = 0, Vertical = 1, FDiagonal = 2, BDiagonal = 3, Cross = 4, DiagCross = 5 };

enum class BrushKind { Solid, Null, Hatch, Pattern };

struct Brush {
    BrushKind kind = BrushKind::Solid;
    ColorRef color = 0xFFFFFF;  // kColorRefNone makes a solid brush a null brush
    HatchStyle hatch = HatchStyle::Horizontal;
    // Pattern brush: the tile repeats from the pattern origin (device origin by default, as a
    // Windows pattern brush).
    std::shared_ptr<const ImageSurface> pattern;
    PaintPoint patternOrigin;

    static Brush Make(BrushKind kind, ColorRef color) {
        Brush b;
        b.kind = kind;
        b.color = color;
        return b;
    }
    static Brush Solid(ColorRef color) { return Make(BrushKind::Solid, color); }
    static Brush None() { return Make(BrushKind::Null, kColorRefNone); }
    static Brush Hatched(HatchStyle style, ColorRef color) {
        Brush b = Make(BrushKind::Hatch, color);
        b.hatch = style;
        return b;
    }
    static Brush Tiled(std::shared_ptr<const ImageSurface> tile, PaintPoint origin = {}) {
        Brush b = Make(BrushKind::Pattern, kColorRefNone);
        b.pattern = std::move(tile);
        b.patternOrigin = origin;
        return b;
    }
    bool IsVisible() const;
};

// Values as the Windows polygon fill modes.
enum class FillMode { Alternate = 1, Winding = 2 };
enum class BackgroundMode { Transparent = 1, Opaque = 2 };

// A gradient vertex: a position and its colour.
struct GradientVertex {
    int x = 0;
    int y = 0;
    ColorRef color = 0;
};
struct GradientRectIndex {
    int upperLeft = 0;
    int lowerRight = 0;
};
struct GradientTriangleIndex {
    int a = 0;
    int b = 0;
    int c = 0;
};
// Horizontal: the colour runs from the rectangle's left edge (first vertex's colour) to its
// right edge (second vertex's); vertical: from the top edge to the bottom edge.
enum class GradientDirection { Horizontal, Vertical };

enum class ImageFilter {
    Smooth,   // bilinear; for photos
    Nearest,  // keeps every pixel's exact colour; for keyed bitmaps and icons
};

// Reference point of TextOut: which point of the text cell lies at (x, y).
enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Baseline, Bottom };

// DrawTextInRect flags, with the values of the Windows DT_ flags.
inline constexpr unsigned kDtLeft = 0x0;
inline constexpr unsigned kDtCenter = 0x1;
inline constexpr unsigned kDtRight = 0x2;
inline constexpr unsigned kDtTop = 0x0;
inline constexpr unsigned kDtVCenter = 0x4;
inline constexpr unsigned kDtBottom = 0x8;
inline constexpr unsigned kDtWordBreak = 0x10;
inline constexpr unsigned kDtSingleLine = 0x20;
inline constexpr unsigned kDtNoClip = 0x100;

// Size of a text in the selected font, unrotated (the figures of GetTextExtentPoint32):
// width = advance along the line, height = the font's cell height (ascent + descent).
struct TextExtent {
    int width = 0;
    int height = 0;
    int ascent = 0;
};

// One line of text shaped once in a font: its glyphs and where they go. Drawing it again costs
// no shaping, and many of them are drawn in one call (DrawShapedTexts) - what a table with
// hundreds of short cell texts needs. Made by Painter::ShapeText; immutable and shareable
// between paints of the same kind of surface.
class ShapedText;
// Advance width and cell height of a shaped line (the figures of MeasureText).
TextExtent ShapedTextExtent(const ShapedText& text);

// A shaped line to draw with its text cell's top-left corner at (x, y).
struct ShapedTextPlacement {
    int x = 0;
    int y = 0;
    const ShapedText* text = nullptr;
    ColorRef color = 0;
};

// The device-space box that drawing may have changed: the drawn geometry grown by the pen and
// a pixel of antialiasing, whatever the clip and the size of the target. Device space is user
// space through the context's transform.
struct PaintInk {
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    void Add(double l, double t, double r, double b);
    // True when the box reaches into the rows [top, bottom).
    bool MeetsRows(double rowTop, double rowBottom) const { return any && top < rowBottom && bottom > rowTop; }
};

class Painter {
public:
    // Draws on the surface (keeps a reference to it while the Painter lives).
    explicit Painter(ImageSurface& surface);
    // Draws on a context owned by the caller (PDF, print, a window's paint context). The
    // context's state is saved here and restored by the destructor.
    explicit Painter(cairo_t* cr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    cairo_t* Cairo() const { return cr_; }
    bool IsValid() const;

    // ---- state --------------------------------------------------------------------------
    void SetPen(const Pen& pen);
    const Pen& GetPen() const;
    void SetBrush(const Brush& brush);
    const Brush& GetBrush() const;
    void SetFillMode(FillMode mode);
    FillMode GetFillMode() const;
    void SetAntialias(bool on);
    bool GetAntialias() const;
    // Background mode and colour: the gaps of hatch brushes and the cell behind TextOut.
    void SetBackgroundMode(BackgroundMode mode);
    BackgroundMode GetBackgroundMode() const;
    void SetBackgroundColor(ColorRef color);
    ColorRef GetBackgroundColor() const;

    // Saves pen, brush, font, text and fill settings, the transform and the clip.
    void Save();
    void Restore();
    // Clip to the intersection of the current clip and a rectangle or polygon; PopClip undoes
    // the most recent push (it is a Restore, so other settings made since then revert too).
    void PushClipRect(const PaintRect& rect);
    void PushClipPolygon(const PaintPoint* points, int count, FillMode mode = FillMode::Winding);
    // The closed cubic Bezier path (start + 3 points per segment) as the clip.
    void PushClipPolyBezier(const PaintPoint* points, int count,
                            FillMode mode = FillMode::Winding);
    void PopClip();

    // Transforms of user space (applied before what was set earlier, as Cairo does).
    void Translate(double dx, double dy);
    void Scale(double sx, double sy);
    // Radians; positive turns counter-clockwise on the screen (the sense of the program's
    // angles and of a font's escapement).
    void Rotate(double radiansCounterClockwise);

    // ---- lines and shapes ---------------------------------------------------------------
    void MoveTo(int x, int y);
    void LineTo(int x, int y);  // strokes from the current position, which then moves
    PaintPoint CurrentPosition() const;
    void Line(int x1, int y1, int x2, int y2);
    void Polyline(const PaintPoint* points, int count);
    // Closed polygon: filled with the brush (fill mode), outlined with the pen.
    void Polygon(const PaintPoint* points, int count);
    // Brush only / pen only variants (the filled path of a polygon; a closed outline).
    void FillPolygon(const PaintPoint* points, int count);
    // Several closed polygons filled and outlined as one shape (holes by the fill mode).
    void PolyPolygon(const PaintPoint* points, const int* counts, int polygonCount);
    // Cubic Bezier curve: start point plus 3 points per segment (count = 1 + 3n); stroked
    // with the pen, open.
    void PolyBezier(const PaintPoint* points, int count);
    // The same curve as a closed path filled with the brush (no outline).
    void FillPolyBezier(const PaintPoint* points, int count);

    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const PaintRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const PaintRect& r) { Ellipse(r.left, r.top, r.right, r.bottom); }
    // Elliptic arcs in the bounding rectangle, counter-clockwise from where the ray from the
    // centre through (xStart, yStart) meets the ellipse to where the ray through (xEnd, yEnd)
    // meets it; equal rays give the whole ellipse. Arc: pen only. Chord: closed by the chord,
    // filled and outlined. Pie: closed through the centre, filled and outlined.
    void Arc(const PaintRect& bounds, int xStart, int yStart, int xEnd, int yEnd);
    void Chord(const PaintRect& bounds, int xStart, int yStart, int xEnd, int yEnd);
    void Pie(const PaintRect& bounds, int xStart, int yStart, int xEnd, int yEnd);

    // Fills without pen, ignoring the selected brush.
    void FillRect(const PaintRect& rect, ColorRef color);
    void FillRect(const PaintRect& rect, const Brush& brush);
    // Sets the rectangle's pixels to transparent (ARGB32 surfaces: overlays, icons).
    void ClearRect(const PaintRect& rect);
    // The rectangle's 1-pixel border in the colour (FrameRect with a solid brush).
    void FrameRect(const PaintRect& rect, ColorRef color);

    // ---- gradient fills -----------------------------------------------------------------
    // Each rectangle runs from vertices[upperLeft] to vertices[lowerRight] and covers the
    // pixels of that rectangle (right and bottom exclusive); the left/top pixel takes the
    // first colour exactly and the right/bottom pixel the second. Indices out of range are
    // skipped.
    void GradientFillRects(const GradientVertex* vertices, int vertexCount,
                           const GradientRectIndex* rects, int rectCount,
                           GradientDirection direction);
    // Gouraud-shaded triangles (the colours blend between the three vertices), painted as one
    // mesh so the shared edges show no seams.
    void GradientFillTriangles(const GradientVertex* vertices, int vertexCount,
                               const GradientTriangleIndex* triangles, int triangleCount);

    // ---- images -------------------------------------------------------------------------
    // Draws the image scaled into the destination rectangle, compositing with its alpha.
    // False when the image is invalid or empty.
    bool DrawImage(const ImageSurface& image, const PaintRect& destination,
                   ImageFilter filter = ImageFilter::Smooth, double opacity = 1.0);
    bool DrawImage(const ImageSurface& image, const PaintRect& source,
                   const PaintRect& destination, ImageFilter filter = ImageFilter::Smooth,
                   double opacity = 1.0);
    bool DrawImage(const PixelImage& image, const PaintRect& destination,
                   ImageFilter filter = ImageFilter::Smooth, double opacity = 1.0);

    // The colour of the target's pixel under the user-space point (what GetPixel of a device
    // context gives), or kColorRefNone when the target is not an image surface or the point
    // lies outside it.
    ColorRef GetPixel(int x, int y) const;

    // ---- text (UTF-8) -------------------------------------------------------------------
    // The face name goes through the face substitution table; a face starting with '@' (or
    // FontSpec::vertical) selects vertical setting: CJK characters turn upright relative to a
    // line that the escapement (usually 2700) runs downwards.
    void SetFont(const FontSpec& font);
    const FontSpec& GetFont() const;
    void SetTextColor(ColorRef color);
    ColorRef GetTextColor() const;
    void SetTextAlign(TextHAlign h, TextVAlign v = TextVAlign::Top);

    // Draws one line of text (line breaks are not interpreted) with its reference point at
    // (x, y), turned by the font's escapement about that point. Returns the bounding box, in
    // user space, of the turned text cell.
    PaintRect TextOut(int x, int y, std::string_view utf8);
    // Width, height and ascent of one line in the selected font, unrotated.
    TextExtent MeasureText(std::string_view utf8);
    // The font's cell height and ascent (the figures TextOut places its reference point by).
    TextExtent FontMetrics();
    // Draws text in a rectangle by the kDt* flags: single line or lines broken at line
    // feeds (and at words with kDtWordBreak), clipped to the rectangle unless kDtNoClip.
    // Returns the height of the text drawn.
    int DrawTextInRect(const PaintRect& rect, std::string_view utf8, unsigned flags);

    // Diagnostics of font fallback for one line in the selected font: the families of the
    // fonts Pango chose, run by run, and the number of characters without a glyph.
    // One line in the selected font, shaped for drawing later (unturned; line breaks are not
    // interpreted). Null when no text can be shaped.
    std::shared_ptr<const ShapedText> ShapeText(std::string_view utf8);
    // Draws shaped lines, unturned and with transparent backgrounds; lines of one colour go
    // to the surface together. The selected font plays no part.
    void DrawShapedTexts(const ShapedTextPlacement* items, int count);

    std::vector<std::string> TextFontFamilies(std::string_view utf8);
    int UnknownGlyphCount(std::string_view utf8);

    void Flush();

    // While set, every drawing operation adds what it may change to `ink` (null stops it).
    // Outputs that draw a page in bands note once where each object draws.
    void SetInkRecorder(PaintInk* ink) { ink_ = ink; }
    // How many times GetPixel read the target: drawing that depends on what the target
    // already shows.
    int PixelReads() const { return pixelReads_; }

private:
    struct State {
        Pen pen = Pen::Cosmetic(0);  // the default pen of a device context
        Brush brush = Brush::Solid(0xFFFFFF);
        FillMode fillMode = FillMode::Alternate;
        bool antialias = true;
        BackgroundMode bkMode = BackgroundMode::Transparent;
        ColorRef bkColor = 0xFFFFFF;
        FontSpec font;
        ColorRef textColor = 0;
        TextHAlign hAlign = TextHAlign::Left;
        TextVAlign vAlign = TextVAlign::Top;
        PaintPoint position;
    };
    struct TextEngine;
    struct Box {
        double l, t, r, b;
    };
    void Init();
    double StrokeOffset() const;
    LineCap StrokeCap() const;
    void ApplyPen();
    void StrokePath();
    void FillPathWith(const Brush& brush, bool preserve);
    void FillAndStrokeCurrentPath();
    void AddPolyPath(const PaintPoint* points, int count, double offset, bool close);
    void AddOpenStrokePath(const PaintPoint* points, int count);
    void AddBezierPath(const PaintPoint* points, int count, double offset);
    Box ShapeBox(int left, int top, int right, int bottom) const;
    void AddEllipsePath(const Box& b);
    void AddArcPath(const Box& b, int xStart, int yStart, int xEnd, int yEnd, bool continuePath);
    bool PaintSurface(cairo_surface_t* surface, int surfaceWidth, int surfaceHeight,
                      const PaintRect& source, const PaintRect& destination, ImageFilter filter,
                      double opacity);
    bool PrepareText();
    void DestroyText();

    // Ink of the current path (grown by `grow` user units each way), of a user-space box, of a
    // stroke of the current path with the current pen, of text shown at the current point
    // (its ink and logical rectangles in Pango units relative to that point).
    void NotePathInk(double grow);
    void NoteUserBoxInk(double l, double t, double r, double b);
    void NoteStrokeInk();
    void NoteFillInk() { NotePathInk(0.0); }
    void NoteTextInk(const PangoRectangle& ink, const PangoRectangle& logical);

    cairo_t* cr_ = nullptr;
    PaintInk* ink_ = nullptr;
    mutable int pixelReads_ = 0;
    bool ownsContext_ = false;
    std::vector<State> states_;
    TextEngine* text_ = nullptr;  // made on first use of text (PainterText.cpp)
};

}  // namespace tessaro
