#pragma once
// Drawing of an object's laid-out text: inside the node (or at an arc's midpoint) or, when the
// text is separated, in its own text rectangle with fill, frame and shadow. Lines run
// horizontally or as vertical columns (right to left or left to right), turned with the node
// or the text rectangle, aligned along and across the lines, with glyph shadows, a line
// background and, on the canvas, the highlight of lines holding the search phrase.
//
// Drawing is split in two: PlanObjectText works out everything from the records and the
// layout cache (corners, the frame, every line's point, bytes, colours and background) without
// touching pixels; PaintObjectTextPlan puts the plan on a Painter. The page renderer calls
// ObjectTextEngine::DrawObjectTextStep once per object, right after the node or arc itself.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "diagram/ObjectTextLayout.h"
#include "diagram/ObjectTextMeasurer.h"
#include "diagram/ObjectWork.h"
#include "diagram/TextLayoutStore.h"
#include "platform/FontSpec.h"
#include "platform/Painter.h"

namespace tessaro {

// Text never takes the key colour of the program's colour-keyed blits: that colour is drawn as
// black, and pure black as RGB(0, 1, 0), which looks the same.
// -1 (none) stays none.
inline constexpr ColorRef kTransparentKeyColor = 0xFFF7FF;
ColorRef DrawnTextColor(std::int32_t textColor);

// Background of a line holding the search phrase (yellow), and the one used instead when the
// text's own background is that yellow (red).
inline constexpr ColorRef kSearchHitBackground = 0x00F2FF;
inline constexpr ColorRef kSearchHitAlternative = 0x0000FF;

// CP932 lower case as the search compares without regard to case: ASCII A-Z and the
// full-width Latin capitals. Trail bytes of double-byte characters are never touched.
std::string LowerCaseCp932(std::string_view cp932);

// True when the line holds the phrase once full-width blanks, blanks, CR, LF and TAB are
// taken out of the line. Character by character: a match starts only where a character
// starts, so a double-byte character's trail byte is never matched on its own. With
// matchCase the comparison is exact, otherwise both sides go through LowerCaseCp932. An
// empty phrase matches nothing.
bool LineHoldsSearchPhrase(std::string_view line, std::string_view phrase, bool matchCase);

// Where the lines go across the text: the first laid-out line shown and each shown line's
// offset from the side where lines begin (the top for horizontal text, the right side for
// columns right to left, the left side for columns left to right).
struct TextSlots {
    int pitch = 0;
    int slots = 0;
    int first = 0;
    std::vector<int> offsets;  // one per shown line, first .. first + size - 1
};

// lineCount laid-out lines of height lineHeight in `across` pixels, spaced by lineSpacing
// (5 puts lines one line height apart) at the zoom, aligned by `align` (AlignV for horizontal
// text, AlignH for vertical text). No lines when the pitch is 0 or less.
TextSlots PlanTextSlots(int lineCount, int lineHeight, int lineSpacing, double zoom, int across,
                        int align, int direction);

// One line as it is painted.
struct PlannedTextLine {
    int line = 0;                       // index of the laid-out line
    Point at;                           // reference point (top-left of the turned text cell)
    std::string bytes;                  // CP932 bytes drawn
    ColorRef background = kColorRefNone;  // none: transparent
    bool searchHit = false;
    Rect cell;                          // bounds of the turned cell
};

// All lines of one paint of the text (the glyph shadows are painted the same way, shifted).
struct TextPass {
    ColorRef color = 0;
    std::vector<PlannedTextLine> lines;
    Rect extent;  // union of the lines' cells; empty when no line was drawn
};

// The canvas's state the text drawing depends on (ignored for other outputs).
struct ObjectTextView {
    std::string searchPhrase;  // CP932; empty: no highlight
    bool searchMatchCase = false;
    int editedObject = -1;     // the object open in the in-place editor
    bool textMode = false;     // the view edits text rectangles
    bool showRotationCircle = false;
    int focusedObject = -1;
    // Drawn instead of the text of editedObject.
    std::function<void(Painter&)> drawInPlaceEditFrame;
    // The rotation circle around a selected text rectangle in text mode.
    std::function<void(Painter&, int objectIndex)> drawTextRotationCircle;
};

struct ObjectTextPlan {
    bool drawable = false;              // false: the box could not be turned; nothing drawn
    FontSpec font;                      // the drawing font (escapement set)
    double angle = 0.0;                 // the text angle, radians
    std::array<Point, 4> box{};         // corners of the text box, turned
    std::array<Point, 4> area{};        // corners of the text area, turned
    // Separated text: the frame, a 25-point closed Bezier with the rectangle's roundness.
    bool separated = false;
    std::array<Point, 25> frame{};
    std::optional<std::array<Point, 25>> frameShadow;  // shifted frame, in the shadow colour
    ColorRef frameShadowColor = kColorRefNone;
    ColorRef frameFillColor = kColorRefNone;
    ColorRef frameLineColor = kColorRefNone;
    int frameLineStyle = 0;
    int frameLineWidth = 0;
    // Glyph shadows (text-rectangle shadow without a fill; node shadow without a fill), then
    // the text itself.
    std::optional<TextPass> rectShadowText;
    std::optional<TextPass> nodeShadowText;
    TextPass text;
};

// The text box before it is turned by the text angle (device pixels of the zoomed page): its
// top-left corner is where the lines start (the top one for horizontal text); the lines are
// aligned within the text area's available width and height.
Rect ObjectTextBox(const ObjectRecord& record, double zoom);

// Everything DrawObjectText paints, from the record and the target's layout cache.
ObjectTextPlan PlanObjectText(const ObjectRecord& record, const ObjectWork& work,
                              const TextRenderParams& params, const ObjectTextView& view);

// Paints a plan: glyph shadow, frame or node glyph shadow, then the text.
void PaintObjectTextPlan(Painter& painter, const ObjectTextPlan& plan, double zoom);

// Draws the object's text from the layout cache of params.target and stores the turned text
// area corners and the text extent in the work entry. Returns 1, or 0 when nothing was drawn
// (the object is being edited in place, or its box could not be turned).
int DrawObjectText(Painter& painter, const ObjectRecord& record, ObjectWork& work, int index,
                   const TextRenderParams& params, const ObjectTextView& view);

// The text step of the page renderer. One engine serves all paints: it remembers which layout
// each cache slot holds, keeps the layouts made at every zoom and output (TextLayoutStore), and
// the widths it measured (TextWidthMemo).
class ObjectTextEngine {
public:
    // Lays out the text of object `index` as far as painting it shows (TextRenderParams::
    // shownOnly) unless the target's slot or the store holds such a layout for these
    // settings, then draws it. Objects without text are left alone. When the font cannot be
    // made this object's text is skipped (0) and the page goes on.
    int DrawObjectTextStep(Painter& painter, TextMeasurer& measurer, const ObjectRecord& record,
                           ObjectWork& work, int index, const TextRenderParams& params,
                           const ObjectTextView& view);
    // The same, measuring with the painter's own fonts.
    int DrawObjectTextStep(Painter& painter, const ObjectRecord& record, ObjectWork& work,
                           int index, const TextRenderParams& params, const ObjectTextView& view);

    // Lays out when needed (the whole layout, or with params.shownOnly what painting shows);
    // 1 when a layout for these settings is in the target's slots afterwards.
    int EnsureLayout(TextMeasurer& measurer, const ObjectRecord& record, ObjectWork& work,
                     int index, const TextRenderParams& params);

    TextLayoutMemo& Memo() { return memo_; }
    TextLayoutStore& Store() { return store_; }
    TextWidthMemo& Widths() { return widths_; }

private:
    TextLayoutMemo memo_;
    TextLayoutStore store_;
    TextWidthMemo widths_;
};

}  // namespace tessaro
