/*
 * Draws the ribbon's pictures with vector calls, so that one description serves each icon size.
 * RibbonIcon prepares a transparent image, scales a graphics context to it and passes a Pen to
 * Draw, which picks the shapes by command id. The shapes come from Pen's primitives and from
 * helpers such as Star, Page or LetterArrow that several ids can share. Later shapes cover earlier
 * ones, so the order of calls within a picture is its stacking order. The finished pixels reach
 * the image when the context is destroyed, which has to happen before the bitmap is made.
 */
#include "frame/ui/RibbonIcons.h"

#include <cmath>
#include <memory>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

namespace tessaro::frame {
namespace {

// Every picture is drawn on a 32 x 32 grid and scaled to the requested size.
const wxColour kFill(91, 155, 213);
// The default outline of the Pen methods below: a change here recolours each shape that names no
// line colour of its own.
const wxColour kLine(31, 73, 125);
const wxColour kAccent(237, 125, 49);
const wxColour kGreen(84, 150, 60);
const wxColour kRed(200, 30, 30);
const wxColour kGrey(96, 96, 96);
const wxColour kPaper(255, 255, 255);
const wxColour kYellow(255, 200, 40);

// Sets pen and brush anew for each shape, so no shape depends on the one drawn before it. It holds
// the context by reference and must not be used after the context is gone.
class Pen {
public:
    explicit Pen(wxGraphicsContext& gc) : gc_(gc) {}

    // A null `fill` gives a transparent brush, so just the line shows. The width is in grid units
    // and shrinks with the picture: in a 16 pixel icon a width of 2 covers 1 pixel.
    void Style(const wxColour& line, double width, const wxColour* fill) {
        wxGraphicsPenInfo info(line, width);
        info.Join(wxJOIN_ROUND).Cap(wxCAP_ROUND);
        gc_.SetPen(gc_.CreatePen(info));
        if (fill)
            gc_.SetBrush(wxBrush(*fill));
        else
            gc_.SetBrush(*wxTRANSPARENT_BRUSH);
    }

    // Takes the points by value because it appends the first one again: DrawLines fills the area
    // but does not draw a closing edge by itself. The list must not be empty, since front() needs
    // a point.
    void Poly(std::vector<wxPoint2DDouble> pts, const wxColour& fill, const wxColour& line = kLine,
              double width = 1.5) {
        Style(line, width, &fill);
        pts.push_back(pts.front());
        gc_.DrawLines(pts.size(), pts.data());
    }
    // Leaves the line open and unfilled, unlike Poly. The round joins and caps set in Style soften
    // its corners and ends.
    void Lines(std::vector<wxPoint2DDouble> pts, const wxColour& line = kLine, double width = 2) {
        Style(line, width, nullptr);
        gc_.StrokeLines(pts.size(), pts.data());
    }
    // The outline straddles the edge: a rectangle at x 2 with a line of 1.5 begins at 1.25. A
    // shape flush with 0 or 32 loses the outer half of its line.
    void Rect(double x, double y, double w, double h, const wxColour& fill, const wxColour& line = kLine,
              double width = 1.5) {
        Style(line, width, &fill);
        gc_.DrawRectangle(x, y, w, h);
    }
    void RoundRect(double x, double y, double w, double h, double r, const wxColour& fill,
                   const wxColour& line = kLine) {
        Style(line, 1.5, &fill);
        gc_.DrawRoundedRectangle(x, y, w, h, r);
    }
    // x and y are the top left corner of the enclosing box, not the centre: (3, 3, 26, 26) is a
    // circle around (16, 16).
    void Ellipse(double x, double y, double w, double h, const wxColour& fill, const wxColour& line = kLine,
                 double width = 1.5) {
        Style(line, width, &fill);
        gc_.DrawEllipse(x, y, w, h);
    }
    void Ring(double x, double y, double w, double h, const wxColour& line = kLine, double width = 2) {
        Style(line, width, nullptr);
        gc_.DrawEllipse(x, y, w, h);
    }
    // The order is start, two control points, end. The line is drawn towards the control points
    // without normally touching them, so they may lie on or beyond the edge of the grid.
    void Curve(wxPoint2DDouble a, wxPoint2DDouble c1, wxPoint2DDouble c2, wxPoint2DDouble b,
               const wxColour& line = kLine, double width = 2) {
        Style(line, width, nullptr);
        wxGraphicsPath p = gc_.CreatePath();
        p.MoveToPoint(a);
        p.AddCurveToPoint(c1, c2, b);
        gc_.StrokePath(p);
    }
    // Angles start at the right and grow clockwise on screen, since y points down; the last
    // argument of AddArc selects that direction. From pi to 2 pi the arc therefore passes over the
    // top: centre (16, 14) and radius 7 go from (9, 14) through (16, 7) to (23, 14).
    void Arc(double cx, double cy, double r, double from, double to, const wxColour& line = kLine,
             double width = 2.5) {
        Style(line, width, nullptr);
        wxGraphicsPath p = gc_.CreatePath();
        p.AddArc(cx, cy, r, from, to, true);
        gc_.StrokePath(p);
    }
    // x and y are the centre of the text. The font has to be set before measuring; a text 20 wide
    // and 12 high at (16, 16) is then drawn from (6, 10).
    void Text(const wxString& s, double x, double y, double pt, const wxColour& colour, bool bold = true) {
        wxFont f(wxFontInfo(pt).Family(wxFONTFAMILY_SWISS).Bold(bold));
        gc_.SetFont(f, colour);
        double w = 0, h = 0;
        gc_.GetTextExtent(s, &w, &h);
        gc_.DrawText(s, x - w / 2, y - h / 2);
    }
    // A filled arrow head at `tip`, pointing along the angle (radians, screen y down).
    void Head(double tx, double ty, double angle, double len, const wxColour& fill) {
        // The two rear corners lie `len` from the tip, turned 0.82 pi (about 148 degrees) to
        // either side of the direction. With the tip at (31, 16), angle 0 and length 8 they fall
        // near (24.2, 11.7) and (24.2, 20.3), so the head is about 6.8 deep and 8.6 wide.
        const double a1 = angle + M_PI * 0.82, a2 = angle - M_PI * 0.82;
        Poly({{tx, ty}, {tx + len * std::cos(a1), ty + len * std::sin(a1)},
              {tx + len * std::cos(a2), ty + len * std::sin(a2)}},
             fill, fill, 1);
    }
    // For outlines that mix lines and arcs, which the methods above do not offer. The caller has
    // to call Style first, or the path is drawn with whatever pen and brush were set last.
    wxGraphicsContext& gc() { return gc_; }

private:
    wxGraphicsContext& gc_;
};

// Alternates between the outer and the inner radius, two corners per point, beginning straight up
// (-pi/2, as y points down). Five points give ten corners 36 degrees apart: around (16, 17) with
// radii 15 and 6 the first is (16, 2) and the second about (19.5, 12.1). An inner radius close to
// the outer one gives a toothed wheel instead of a star.
std::vector<wxPoint2DDouble> Star(double cx, double cy, double outer, double inner, int points) {
    std::vector<wxPoint2DDouble> v;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = -M_PI / 2 + i * M_PI / points;
        v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return v;
}

// Corners lie on a circle of radius r, the first straight up. With n 3, r 14 and centre (16, 19)
// they are (16, 5), about (28.1, 26) and (3.9, 26). The triangle reaches less far below its centre
// than above it, which is why Draw places that centre lower than 16.
std::vector<wxPoint2DDouble> Regular(double cx, double cy, double r, int n) {
    std::vector<wxPoint2DDouble> v;
    for (int i = 0; i < n; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / n;
        v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return v;
}

// A block arrow pointing right, with `heads` of 1 or 2 (both ends).
void BlockArrow(Pen& p, int heads, const wxColour& fill, bool narrowHead = false) {
    // Half the height of the head, measured from the middle line y 16: 12 spans y 4 to 28, 8 spans
    // 8 to 24. It has to stay above 5, half the thickness of the single arrow's shaft, for the
    // head to stand out.
    const double hw = narrowHead ? 8 : 12;
    if (heads == 2) {
        p.Poly({{2, 16}, {10, 16 - hw}, {10, 12}, {22, 12}, {22, 16 - hw}, {30, 16}, {22, 16 + hw}, {22, 20},
                {10, 20}, {10, 16 + hw}},
               fill);
    } else {
        p.Poly({{3, 11}, {18, 11}, {18, 16 - hw}, {30, 16}, {18, 16 + hw}, {18, 21}, {3, 21}}, fill);
    }
}

// A person seen from the front: head and shoulders.
void Person(Pen& p, const wxColour& c, double scale = 1.0, double dy = 0) {
    // `scale` works around x 16, while the tops of head and shoulders stay at y 4 and 17 plus
    // `dy`. At scale 1 the head covers x 10 to 22 and the shoulders x 5 to 27; a smaller scale
    // leaves a wider gap between them.
    const double cx = 16;
    p.Ellipse(cx - 6 * scale, 4 + dy, 12 * scale, 12 * scale, c, kGrey, 1);
    p.RoundRect(cx - 11 * scale, 17 + dy, 22 * scale, 14 * scale, 6 * scale, c, kGrey);
}

// A face with the accessories of a person-icon option value.
void PersonOption(Pen& p, int option) {
    const wxColour skin(250, 214, 170);
    p.Ellipse(7, 8, 18, 20, skin, kGrey, 1);
    // These options show a character on the face instead of hair or hats: 0 to 4 index `marks`,
    // and 48 onwards index `more`, where the remainder keeps the index within its 8 entries. The
    // characters are not ASCII, hence the conversion from UTF-8.
    if (option <= 4 || option >= 48) {
        static const char* marks[] = {"×", "?", "匿", "鍵", "✓"};
        static const char* more[] = {"矢", "★", "光", "十", "的", "匿", "※", "複"};
        const char* m = option <= 4 ? marks[option] : more[(option - 48) % 8];
        p.Text(wxString::FromUTF8(m), 16, 18, 11, kRed);
        return;
    }
    // Options 6 to 47 form 7 groups of 6 styles: 20 gives group 2, style 2, a cap with a
    // moustache, and 45 gives group 6, style 3, a bun with glasses. Option 5 lies just before
    // them. Integer division rounds towards zero, so it gets group 0 and style -1, which matches
    // no hat and leaves the plain face.
    const int group = (option - 6) / 6;  // 0..6
    const int style = (option - 6) % 6;  // 0 none, 1 parted hair, 2 cap, 3 beret, 4 bowler hat
    if (group == 5 || group == 6) {
        // Hair styles: long, permed, short, bun, Chinese.
        const wxColour hair(70, 45, 30);
        switch (style) {
            case 0: p.Rect(6, 6, 4, 20, hair, hair); p.Rect(22, 6, 4, 20, hair, hair); break;
            // The curls are 6 wide but set 4 apart, so they overlap into one band from x 6 to 28.
            case 1: for (int i = 0; i < 5; ++i) p.Ellipse(6 + i * 4, 4, 6, 6, hair, hair, 1); break;
            case 2: p.Rect(8, 6, 16, 4, hair, hair); break;
            case 3: p.Ellipse(12, 1, 8, 7, hair, hair, 1); break;
            default: p.Ellipse(4, 8, 6, 6, hair, hair, 1); p.Ellipse(22, 8, 6, 6, hair, hair, 1); break;
        }
    } else {
        const wxColour hat(60, 60, 110);
        switch (style) {
            case 1: p.Poly({{8, 12}, {16, 6}, {25, 10}, {25, 13}}, wxColour(70, 45, 30), wxColour(70, 45, 30)); break;
            case 2: p.Poly({{7, 12}, {9, 5}, {23, 5}, {25, 12}, {30, 13}, {7, 13}}, wxColour(30, 90, 180)); break;
            case 3: p.Ellipse(6, 4, 20, 8, kRed, kRed, 1); break;
            case 4: p.Rect(10, 2, 12, 9, hat, hat); p.Rect(5, 10, 22, 3, hat, hat); break;
            default: break;
        }
    }
    // The group decides what is added to the face: 1 and 6 glasses, 2 a moustache, 3 both, 4 the
    // curved one; 0 and 5 add nothing. These come last so that they lie over the face and hair.
    const bool glasses = group == 1 || group == 3 || group == 6;
    const bool moustache = group == 2 || group == 3;
    const bool kaiser = group == 4;
    if (glasses) {
        p.Ring(9, 15, 6, 5, kGrey, 1.2);
        p.Ring(17, 15, 6, 5, kGrey, 1.2);
    }
    if (moustache) p.Rect(13, 22, 6, 2, kGrey, kGrey, 1);
    if (kaiser) p.Curve({9, 21}, {12, 24}, {20, 24}, {23, 21}, kGrey, 1.8);
}

// The tinted bands go down before the grid lines, which would otherwise be covered. Their sizes
// follow those lines: the top band ends at y 12 and the left one at x 11, where the first lines
// run, so the numbers have to change together.
void Table(Pen& p, bool top, bool left) {
    p.Rect(3, 5, 26, 22, kPaper);
    if (top) p.Rect(3, 5, 26, 7, wxColour(189, 215, 238));
    if (left) p.Rect(3, 5, 8, 22, wxColour(189, 215, 238));
    p.Lines({{3, 12}, {29, 12}}, kLine, 1);
    p.Lines({{3, 19}, {29, 19}}, kLine, 1);
    p.Lines({{11, 5}, {11, 27}}, kLine, 1);
    p.Lines({{20, 5}, {20, 27}}, kLine, 1);
}

// The outline leaves out the top right corner from (20, 3) to (26, 9); the second call draws the
// folded edge with its bend at (20, 9).
void Page(Pen& p, const wxColour& fill = kPaper) {
    p.Poly({{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}}, fill, kGrey);
    p.Lines({{20, 3}, {20, 9}, {26, 9}}, kGrey, 1.2);
}

void Picture(Pen& p) {
    p.Rect(3, 6, 26, 20, wxColour(220, 238, 255), kGrey);
    p.Poly({{5, 24}, {13, 13}, {19, 21}, {22, 17}, {27, 24}}, kGreen, kGreen, 1);
    p.Ellipse(20, 8, 5, 5, kYellow, kYellow, 1);
}

// `heads` counts directions: 1 points right, 2 right and left, 3 adds up and 4 adds down. The
// extra heads are separate accent shapes with their tips at y 2 and y 30. The letter is converted
// from a plain char pointer, so it should stay ASCII; PersonOption shows the way for other
// characters.
void LetterArrow(Pen& p, const char* letter, int heads) {
    BlockArrow(p, heads == 1 ? 1 : 2, kFill);
    p.Text(letter, 13, 16, 9, kPaper);
    if (heads >= 3) p.Head(16, 2, -M_PI / 2, 8, kAccent);
    if (heads >= 4) p.Head(16, 30, M_PI / 2, 8, kAccent);
}

// Ids that share a picture share a case and test the id for the part that differs. kSearchPaneIcon
// and kPropertyPaneIcon are labels in the same switch, so their values must differ from each
// number used here.
void Draw(Pen& p, int id) {
    switch (id) {
        // ---- files and program ----
        case 57600: Page(p); break;
        case 57601:
            p.Poly({{2, 8}, {12, 8}, {14, 11}, {28, 11}, {28, 27}, {2, 27}}, kYellow, wxColour(160, 120, 20));
            p.Poly({{6, 15}, {31, 15}, {27, 27}, {2, 27}}, wxColour(255, 220, 110), wxColour(160, 120, 20));
            break;
        case 57603:
        case 417:
            p.Rect(4, 4, 24, 24, wxColour(70, 110, 180));
            p.Rect(9, 4, 14, 9, kPaper, kGrey, 1);
            p.Rect(8, 18, 16, 10, wxColour(220, 220, 220), kGrey, 1);
            if (id == 417) p.Lines({{18, 28}, {30, 16}}, kAccent, 3);
            break;
        case 57608:
        case 352:
            p.Rect(8, 3, 16, 10, kPaper, kGrey);
            p.RoundRect(3, 11, 26, 12, 3, wxColour(180, 180, 180), kGrey);
            p.Rect(8, 19, 16, 10, kPaper, kGrey);
            if (id == 57608) p.Ellipse(23, 14, 4, 4, kGreen, kGreen, 1);
            break;
        case 418:
            // Radii 14 and 10 over 8 points make a gear wheel. The hole is painted in paper
            // colour, so it is white and not transparent.
            p.Poly(Star(16, 16, 14, 10, 8), wxColour(150, 150, 150), kGrey);
            p.Ellipse(11, 11, 10, 10, kPaper, kGrey);
            break;
        case 57664:
            p.Ellipse(3, 3, 26, 26, kFill);
            p.Text("i", 16, 17, 14, kPaper);
            break;
        case 57665:
            p.Rect(6, 3, 16, 26, wxColour(200, 170, 130), kGrey);
            p.Lines({{16, 16}, {30, 16}}, kRed, 3);
            p.Head(31, 16, 0, 8, kRed);
            break;
        case 336:
            // The head sits at the arc's start, (7, 18), and points down, so the arrow appears to
            // run anticlockwise. Case 337 is its mirror image about x 16: its angles run from 0.8
            // pi to 2 pi, with the head at the end.
            p.Arc(16, 18, 9, M_PI * 1.0, M_PI * 2.2, wxColour(40, 110, 200), 3);
            p.Head(5, 19, M_PI / 2, 9, wxColour(40, 110, 200));
            break;
        case 337:
            p.Arc(16, 18, 9, M_PI * 0.8, M_PI * 2.0, wxColour(40, 110, 200), 3);
            p.Head(27, 19, M_PI / 2, 9, wxColour(40, 110, 200));
            break;
        case 698:
        case 310:
            p.Ellipse(3, 3, 26, 26, id == 310 ? kFill : kGreen);
            p.Text("?", 16, 16, 15, kPaper);
            break;
        case 699: p.Poly(Star(16, 16, 14, 6, 4), kYellow, kAccent); break;
        case 338:
            p.Rect(3, 6, 26, 20, kPaper, kGrey);
            p.Rect(3, 6, 26, 7, kFill);
            p.Lines({{11, 18}, {16, 22}, {21, 18}}, kLine, 2.5);
            break;
        case 32806:
            p.Ellipse(3, 5, 26, 22, wxColour(240, 220, 190), kGrey);
            p.Ellipse(8, 9, 5, 5, kRed, kRed, 1);
            p.Ellipse(15, 8, 5, 5, kGreen, kGreen, 1);
            p.Ellipse(21, 12, 5, 5, kFill, kFill, 1);
            p.Ellipse(9, 17, 5, 5, kYellow, kYellow, 1);
            break;
        case kSearchPaneIcon:
            p.Ring(4, 4, 17, 17, kLine, 3);
            p.Lines({{18, 18}, {28, 28}}, kLine, 4);
            break;
        case kPropertyPaneIcon:
            p.Rect(4, 3, 24, 26, kPaper, kGrey);
            for (int y : {9, 15, 21}) {
                p.Rect(7, y - 1, 3, 3, kFill, kFill, 1);
                // The casts are required: y is an int variable, and braces do not allow a
                // narrowing conversion to double.
                p.Lines({{13, static_cast<double>(y)}, {25, static_cast<double>(y)}}, kGrey, 2);
            }
            break;

        // ---- home ----
        case 32784:
            p.Rect(3, 4, 26, 24, kPaper, kGrey);
            p.Rect(20, 4, 9, 24, wxColour(189, 215, 238), kGrey);
            p.Rect(3, 22, 17, 6, wxColour(220, 220, 220), kGrey);
            break;
        case 555:
            p.RoundRect(3, 11, 15, 10, 5, wxColour(230, 230, 230), kGrey);
            p.RoundRect(14, 11, 15, 10, 5, wxColour(230, 230, 230), kGrey);
            break;
        case 557:
            p.Arc(16, 14, 7, M_PI, 2 * M_PI, kGrey, 3);
            p.Rect(7, 14, 18, 14, kYellow, wxColour(160, 120, 20));
            break;
        case 461:
            p.Ring(4, 4, 16, 16, kLine, 3);
            p.Lines({{17, 17}, {24, 24}}, kLine, 4);
            p.Lines({{21, 21}, {30, 30}}, kRed, 2.5);
            p.Lines({{30, 21}, {21, 30}}, kRed, 2.5);
            break;
        case 550:
            p.Rect(9, 11, 14, 14, kFill);
            p.Ring(3, 3, 26, 26, kAccent, 1.5);
            p.Ellipse(14, 1, 5, 5, kAccent, kAccent, 1);
            break;
        case 678:
            p.Rect(3, 3, 26, 26, kPaper, kGrey);
            for (int k = 1; k < 4; ++k) {
                // Lines at 9.5, 16 and 22.5 cut the 26 wide square into four equal parts of 6.5.
                const double v = 3 + k * 6.5;
                p.Lines({{v, 3}, {v, 29}}, wxColour(150, 180, 220), 1);
                p.Lines({{3, v}, {29, v}}, wxColour(150, 180, 220), 1);
            }
            break;
        case 553:
        case 554:
        case 556:
        case 432:
            // Four ids share this square. 554 has a white ground and the others a blue one; 553
            // moves the letter from the middle to the top left; 432 puts it into a smaller box at
            // the bottom right.
            p.Rect(3, 3, 26, 26, id == 554 ? kPaper : wxColour(189, 215, 238), kGrey);
            if (id == 432) {
                p.Rect(14, 16, 15, 13, kPaper, kAccent);
                p.Text("A", 21, 22, 9, kLine);
            } else {
                p.Text("A", id == 553 ? 10 : 16, id == 553 ? 10 : 16, 11, kLine);
            }
            break;
        case 558:
        case 560:
            // The second square lies over the first in both cases, so swapping the colours is what
            // moves the blue one: in front for 558, behind for 560.
            p.Rect(3, 3, 17, 17, id == 558 ? wxColour(200, 200, 200) : kFill);
            p.Rect(12, 12, 17, 17, id == 558 ? kFill : wxColour(200, 200, 200));
            break;
        case 559:
            p.Rect(2, 10, 10, 12, kFill);
            p.Rect(20, 10, 10, 12, kAccent);
            p.Curve({7, 8}, {10, 0}, {22, 0}, {25, 7}, kGrey, 2);
            p.Head(25, 8, M_PI / 2, 6, kGrey);
            break;
        case 433:
            p.Ellipse(10, 3, 12, 12, kRed, kRed, 1);
            p.Lines({{16, 15}, {16, 29}}, kGrey, 2.5);
            break;
        case 551:
            p.Rect(9, 9, 14, 14, kFill);
            p.Arc(16, 16, 13, M_PI * 1.2, M_PI * 1.9, kAccent, 2.5);
            p.Head(27, 10, M_PI * 0.35, 7, kAccent);
            break;
        case 552:
            p.Lines({{4, 3}, {4, 29}}, kGrey, 2);
            p.Rect(6, 6, 20, 6, kFill);
            p.Rect(6, 14, 14, 6, kFill);
            p.Rect(6, 22, 23, 6, kFill);
            break;
        case 629:
            p.Rect(2, 4, 28, 20, wxColour(40, 40, 40), kGrey);
            p.Poly({{12, 8}, {22, 14}, {12, 20}}, kGreen, kGreen, 1);
            p.Lines({{16, 24}, {16, 29}}, kGrey, 2);
            break;
        case 630:
            p.Ellipse(3, 3, 26, 26, kPaper, kGrey);
            p.Lines({{16, 16}, {16, 7}}, kLine, 2.5);
            p.Lines({{16, 16}, {23, 19}}, kLine, 2.5);
            break;
        case 631:
            p.Rect(2, 4, 28, 20, wxColour(40, 40, 40), kGrey);
            p.Poly(Star(16, 14, 7, 5, 8), wxColour(180, 180, 180), kPaper);
            break;

        // ---- person icons ----
        case 32846:
        case 1611: Picture(p); break;
        case 642: Person(p, kFill); break;
        // Two units lower than in case 642, with a paper-coloured strip over the shoulders from y
        // 27 so that the figure looks cut off.
        case 643: Person(p, kFill, 1.0, 2); p.Rect(3, 27, 26, 4, kPaper, kPaper, 1); break;
        case 644: p.Ellipse(7, 5, 18, 22, kFill, kGrey, 1); break;

        // ---- basic ----
        case 1610: p.Poly({{9, 3}, {9, 27}, {15, 21}, {19, 30}, {23, 28}, {19, 19}, {27, 19}}, kPaper, wxColour(0, 0, 0)); break;
        case 1612: p.Text("T", 16, 16, 20, kLine); break;
        case 1613:
            p.Rect(12, 3, 18, 14, kPaper, wxColour(0, 0, 0));
            p.Lines({{12, 16}, {5, 26}}, wxColour(0, 0, 0), 1.5);
            p.Ellipse(2, 24, 6, 6, kPaper, wxColour(0, 0, 0));
            break;
        case 1614:
            p.Text("A", 22, 9, 11, kLine);
            p.Lines({{17, 13}, {6, 26}}, kRed, 2);
            p.Rect(3, 24, 8, 6, kFill);
            break;
        case 1621: p.Lines({{4, 28}, {28, 4}}, kLine, 2.5); break;
        case 1622: p.Lines({{4, 28}, {25, 7}}, kLine, 2.5); p.Head(28, 4, -M_PI / 4, 9, kLine); break;
        case 1623: p.Lines({{4, 6}, {16, 6}, {16, 26}, {28, 26}}, kLine, 2.5); break;
        case 1624: p.Curve({3, 26}, {10, 0}, {22, 32}, {29, 6}); break;
        case 1625:
            // The two halves mirror each other about x 16 and meet in the point (16, 12). A change
            // to one needs the mirrored change in the other: x 3 here is x 29 there. Case 1626
            // does the same about y 16.
            p.Curve({3, 24}, {3, 16}, {16, 22}, {16, 12}, kLine, 2);
            p.Curve({29, 24}, {29, 16}, {16, 22}, {16, 12}, kLine, 2);
            break;
        case 1626:
            p.Curve({10, 3}, {18, 3}, {12, 16}, {22, 16}, kLine, 2);
            p.Curve({10, 29}, {18, 29}, {12, 16}, {22, 16}, kLine, 2);
            break;
        case 1627: p.Lines({{4, 22}, {4, 12}, {28, 12}, {28, 22}}, kLine, 2.5); break;
        case 1628: p.Lines({{22, 4}, {12, 4}, {12, 28}, {22, 28}}, kLine, 2.5); break;
        // The same curve as case 1624, drawn 6 wide in the fill colour; the two should change
        // together.
        case 1629: p.Curve({3, 26}, {10, 0}, {22, 32}, {29, 6}, kFill, 6); break;
        case 1641: p.Rect(3, 7, 26, 18, kFill); break;
        case 1642: p.Ellipse(3, 6, 26, 20, kFill); break;
        case 1643: p.Poly(Regular(16, 19, 14, 3), kFill); break;
        case 1644: p.Poly(Regular(16, 17, 14, 5), kFill); break;
        case 1645: p.Poly(Star(16, 16, 14, 10, 12), kFill); break;
        case 1646: p.Poly(Star(16, 17, 15, 6, 5), kYellow, kAccent); break;
        case 1647:
            p.Poly({{4, 4}, {28, 4}, {28, 21}, {21, 28}, {4, 28}}, kYellow, wxColour(160, 120, 20));
            p.Poly({{21, 28}, {21, 21}, {28, 21}}, wxColour(230, 170, 20), wxColour(160, 120, 20));
            break;
        case 1648:
            p.Rect(3, 7, 26, 18, kFill);
            p.Lines({{7, 7}, {7, 25}}, kLine, 1.5);
            p.Lines({{25, 7}, {25, 25}}, kLine, 1.5);
            break;
        case 1649: p.Poly({{8, 7}, {24, 7}, {29, 12}, {29, 25}, {3, 25}, {3, 12}}, kFill); break;
        case 1650: p.Poly({{9, 7}, {23, 7}, {29, 25}, {3, 25}}, kFill); break;
        case 1651: p.Poly({{3, 7}, {21, 7}, {29, 16}, {21, 25}, {3, 25}}, kFill); break;
        case 1652: p.Poly({{9, 7}, {29, 7}, {23, 25}, {3, 25}}, kFill); break;
        case 1653:
            // Built as a path because its lower edge is a curve. From (28, 23) the control points
            // pull it first up and then down to (4, 24), which makes the wave; closing the path
            // adds the left side.
            p.Style(kLine, 1.5, &kPaper);
            {
                wxGraphicsPath path = p.gc().CreatePath();
                path.MoveToPoint(4, 5);
                path.AddLineToPoint(28, 5);
                path.AddLineToPoint(28, 23);
                path.AddCurveToPoint(22, 18, 14, 30, 4, 24);
                path.CloseSubpath();
                p.gc().DrawPath(path);
            }
            break;
        case 1661:
            p.Rect(3, 7, 26, 18, wxColour(225, 225, 225), kGrey);
            p.Rect(6, 10, 20, 12, kFill, kFill, 1);
            break;
        case 1662:
            p.Poly({{4, 11}, {20, 11}, {20, 28}, {4, 28}}, kFill);
            p.Poly({{4, 11}, {11, 4}, {27, 4}, {20, 11}}, wxColour(150, 190, 230));
            p.Poly({{20, 11}, {27, 4}, {27, 21}, {20, 28}}, wxColour(60, 110, 170));
            break;
        case 1663:
            // The body's outline has the fill colour, so that no line crosses the ends; the sides
            // are drawn separately. Both ellipses are centred on the body's ends, y 26 and y 8,
            // and come last to cover its straight edges.
            p.Rect(5, 8, 22, 18, kFill, kFill, 1);
            p.Lines({{5, 8}, {5, 26}}, kLine, 1.5);
            p.Lines({{27, 8}, {27, 26}}, kLine, 1.5);
            p.Ellipse(5, 22, 22, 8, kFill);
            p.Ellipse(5, 4, 22, 8, wxColour(150, 190, 230));
            break;
        case 1664:
            p.Style(kLine, 1.5, &kFill);
            {
                wxGraphicsPath path = p.gc().CreatePath();
                // The upper half of a circle, from (3, 22) over (16, 9) to (29, 22); closing the
                // path draws the flat base. Case 1665 takes the angles from 0 to pi and so gets
                // the lower half.
                path.AddArc(16, 22, 13, M_PI, 2 * M_PI, true);
                path.CloseSubpath();
                p.gc().DrawPath(path);
            }
            break;
        case 1665:
            p.Style(kLine, 1.5, &kFill);
            {
                wxGraphicsPath path = p.gc().CreatePath();
                path.AddArc(16, 10, 13, 0, M_PI, true);
                path.CloseSubpath();
                p.gc().DrawPath(path);
            }
            break;
        case 1671:
            p.Poly({{3, 4}, {29, 4}, {29, 20}, {14, 20}, {7, 29}, {9, 20}, {3, 20}}, kPaper, kLine);
            break;
        case 1672:
            // Only the first pair spells out its type; the braced values after it convert to the
            // same pair of ints. The ellipses overlap and each has its own outline, so their order
            // decides which edges stay visible.
            for (auto [x, y] : {std::pair{3, 8}, {10, 4}, {18, 4}, {22, 9}, {16, 13}, {7, 12}})
                p.Ellipse(x, y, 10, 9, kPaper, kLine, 1.2);
            p.Ellipse(6, 22, 4, 4, kPaper, kLine, 1);
            p.Ellipse(3, 27, 3, 3, kPaper, kLine, 1);
            break;
        case 1673:
            p.Ellipse(4, 3, 24, 20, kPaper, kLine);
            p.Poly({{10, 20}, {7, 30}, {16, 22}}, kPaper, kLine);
            p.Ellipse(10, 9, 3, 3, kLine, kLine, 1);
            p.Ellipse(19, 9, 3, 3, kLine, kLine, 1);
            break;
        case 1676: Table(p, false, false); break;
        case 1677: Table(p, true, false); break;
        case 1678: Table(p, false, true); break;
        case 1679: Table(p, true, true); break;

        // ---- arrows ----
        case 1701: BlockArrow(p, 1, kFill); break;
        case 1702: BlockArrow(p, 1, kFill, true); break;
        case 1703:
            BlockArrow(p, 1, kFill);
            // Stripes made by painting over the shaft in paper colour: of x 3 to 18, the parts 5
            // to 8 and 11 to 18 stay blue. The gaps are white, not transparent.
            p.Rect(2, 10, 3, 12, kPaper, kPaper, 1);
            p.Rect(8, 10, 3, 12, kPaper, kPaper, 1);
            break;
        case 1704: LetterArrow(p, "E", 1); break;
        case 1705: LetterArrow(p, "F", 1); break;
        case 1706: LetterArrow(p, "H", 1); break;
        case 1707: LetterArrow(p, "L", 1); break;
        case 1708: LetterArrow(p, "T", 1); break;
        case 1709: LetterArrow(p, "U", 1); break;
        case 1710: LetterArrow(p, "X", 1); break;
        case 1711: LetterArrow(p, "Z", 1); break;
        case 1712:
            // The arc ends near (26.7, 18.6). The head is drawn after it and covers that end, so
            // the thick round cap does not show beyond the tip.
            p.Arc(16, 24, 12, M_PI * 1.05, M_PI * 1.85, kFill, 6);
            p.Head(28, 18, M_PI * 0.3, 11, kFill);
            break;
        case 1720: BlockArrow(p, 2, kFill); break;
        case 1721: LetterArrow(p, "L", 2); break;
        case 1722: LetterArrow(p, "U", 2); break;
        case 1723: LetterArrow(p, "Z", 2); break;
        case 1724:
            p.Arc(16, 24, 12, M_PI * 1.15, M_PI * 1.85, kFill, 6);
            p.Head(28, 18, M_PI * 0.3, 11, kFill);
            p.Head(4, 18, M_PI * 0.7, 11, kFill);
            break;
        case 1730: LetterArrow(p, "E", 3); break;
        case 1731: LetterArrow(p, "F", 3); break;
        case 1732: LetterArrow(p, "H", 3); break;
        case 1733: LetterArrow(p, "T", 3); break;
        case 1740: LetterArrow(p, "X", 4); break;

        // ---- others ----
        case 1801:
            for (auto [x, y] : {std::pair{10, 3}, {3, 10}, {17, 10}, {10, 17}})
                p.Ellipse(x, y, 12, 12, kGreen, wxColour(40, 100, 30));
            break;
        case 1802: p.Poly({{16, 2}, {29, 16}, {16, 30}, {3, 16}}, kRed, wxColour(130, 0, 0)); break;
        case 1803:
            p.Style(kLine, 1.5, &kFill);
            {
                wxGraphicsPath path = p.gc().CreatePath();
                path.MoveToPoint(2, 10);
                path.AddLineToPoint(30, 10);
                path.AddLineToPoint(30, 26);
                path.AddLineToPoint(25, 26);
                // Runs anticlockwise (false) from (25, 26) over (16, 17) to (7, 26) and so cuts a
                // notch into the lower edge. Clockwise it would bulge downwards to y 35, off the
                // grid.
                path.AddArc(16, 26, 9, 0, M_PI, false);
                path.AddLineToPoint(2, 26);
                path.CloseSubpath();
                p.gc().DrawPath(path);
            }
            break;
        case 1804:
            p.Rect(2, 12, 28, 9, kPaper, kGrey);
            for (int k = 0; k <= 6; ++k) {
                const double x = 4 + k * 4;
                // Ticks stand at x 4, 8 and so on to 28; the even ones are long (to y 18) and the
                // odd ones short (to y 15). The lengths are written as doubles because of the
                // braces.
                p.Lines({{x, 12}, {x, k % 2 ? 15.0 : 18.0}}, kGrey, 1);
            }
            break;
        case 1805: p.Poly({{12, 3}, {20, 3}, {20, 10}, {28, 10}, {28, 17}, {20, 17}, {20, 29}, {12, 29}, {12, 17}, {4, 17}, {4, 10}, {12, 10}}, kFill); break;
        case 1806:
            p.Poly({{16, 9}, {21, 28}, {16, 24}, {11, 28}}, kFill);
            p.Text("N", 16, 5, 8, kLine);
            break;
        case 565:
            p.Poly(Star(14, 18, 12, 7, 6), kFill);
            p.Lines({{25, 2}, {25, 12}}, kGreen, 3);
            p.Lines({{20, 7}, {30, 7}}, kGreen, 3);
            break;

        default:
            // The range and the colour table belong together: 901 takes entry 0 and 914 entry 13,
            // the last of 14. Widening the range needs more colours, or the index runs past the
            // table.
            if (id >= 901 && id <= 914) {
                static const wxColour colours[] = {
                    {30, 30, 30},   {220, 30, 30},  {245, 140, 30},  {250, 210, 30},  {50, 160, 60},
                    {40, 100, 220}, {20, 40, 120},  {130, 50, 170},  {245, 150, 190}, {30, 160, 160},
                    {150, 200, 40}, {200, 160, 40}, {200, 200, 200}, {110, 110, 110}};
                Person(p, colours[id - 901]);
            } else if (id >= 9601 && id <= 9648) {
                // Two id ranges feed one run of options: 9601 to 9648 become 0 to 47, and 9684 to
                // 9691 become 48 to 55. The ids between the ranges get the plain tile below, like
                // other ids without a picture.
                PersonOption(p, id - 9601);
            } else if (id >= 9684 && id <= 9691) {
                PersonOption(p, id - 9636);
            } else {
                p.RoundRect(5, 5, 22, 22, 4, wxColour(210, 220, 235), kGrey);
            }
            break;
    }
}

}  // namespace

// Draws the picture anew on each call; nothing is kept between calls. `size` is the side in pixels
// and must be positive. If no graphics context can be made, the result is a fully transparent
// bitmap.
wxBitmap RibbonIcon(int commandId, int size) {
    wxImage image(size, size);
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    // The new alpha plane is set to 0 throughout, so that places no shape touches stay
    // transparent.
    std::fill(alpha, alpha + size * size, 0);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
    if (gc) {
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        // Maps the grid to the image: at size 48 the factor is 1.5 and x 16 lands on pixel 24.
        // Dividing by 32.0 keeps the fraction; with an integer 32 a size of 16 would give 0.
        gc->Scale(size / 32.0, size / 32.0);
        Pen pen(*gc);
        Draw(pen, commandId);
        gc.reset();  // writes the drawing back into the image
    }
    // The depth of 32 bits keeps the alpha channel in the bitmap.
    return wxBitmap(image, 32);
}

}  // namespace tessaro::frame
