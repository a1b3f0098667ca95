#pragma once
// Line layout of an object's text (a node's or an arc's, CP932 with CR LF line breaks): the
// text is broken into at most 100 lines that fit the available width (or height, for vertical
// text), with or without word wrap, and the result is cached per render target in the
// object's ObjectWork until ResetTextLayoutCache clears it.
//
// Per line the cache keeps three byte counts and widths:
//  - LineSourceLength: how far the line moves through the text (with word wrap the line
//    itself; without it the whole paragraph, of which only the part that fits is drawn);
//  - LineLength: the bytes drawn;
//  - LineWidth: their width in pixels.
// The text these offsets refer to is the object's text with every TAB as four blanks and the
// LF characters removed (ObjectDrawText). CRs stay in and count like any byte.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"
#include "diagram/ObjectTextMeasurer.h"
#include "diagram/ObjectWork.h"
#include "platform/FontSpec.h"

namespace tessaro {

// Text directions (`ObjectRecord::TextDirection`).
inline constexpr int kTextHorizontal = 0;
inline constexpr int kTextVerticalRightToLeft = 1;
inline constexpr int kTextVerticalLeftToRight = 2;

// The longest line the cache can describe (its byte counts are 16 bits).
inline constexpr int kMaxTextLineBytes = 0xFFFF;

// What the text step needs to know about the output besides the records.
struct TextRenderParams {
    double zoom = 1.0;
    int target = kTargetCanvas;
    // Raster printers set their fonts at the document's point sizes, not scaled by the zoom.
    bool printerFonts = false;
    // Lay out only what a paint of the text shows (LayoutObjectText).
    bool shownOnly = false;
};

inline bool IsVerticalText(const ObjectRecord& record) {
    return record.TextDirection == kTextVerticalRightToLeft ||
           record.TextDirection == kTextVerticalLeftToRight;
}

// The angle the text is drawn at, radians counter-clockwise: the text rectangle's own angle
// when the text is separated; the node's angle when the text turns with it (mirrored by each
// flip, then brought into 0 .. 2 pi); otherwise 0.
double ObjectTextAngle(const ObjectRecord& record);

// Whole degrees of an angle as fonts take it (truncated).
int TextAngleDegrees(double radians);

// The object's font: FontName (vertical text uses the face's vertical form, "@" in front),
// FontSize scaled by the zoom (truncated) unless printerFonts, bold, italic, strike-out and
// underline. The layout measures at escapement 0; drawing turns the font by the text angle,
// plus 270 degrees for vertical text so that its columns run down the page.
FontSpec ObjectTextFont(const ObjectRecord& record, const TextRenderParams& params,
                        bool forDrawing);

// Where the text goes, in device pixels of the target.
struct TextArea {
    Rect area;                  // the node box (rectangles) or the zoomed text rectangle
    int width = 0;              // W
    int height = 0;             // H
    std::array<int, 4> margins{};  // left, top, right, bottom, zoomed
    int availableWidth = 0;     // W - right - left
    int availableHeight = 0;    // H - bottom - top
    // The length of a line: the available width, or the available height for vertical text.
    int lineLength = 0;
};

// The text area: for a record of kind 2 whose text is not separated, the zoomed node box;
// otherwise the zoomed text rectangle (left and top scaled, width and height scaled and
// added). Margins and available sizes follow from it.
TextArea ComputeTextArea(const ObjectRecord& record, double zoom);

// The text the line offsets refer to: TABs as four blanks, LF characters removed; at most
// its first `limit` bytes (drawing needs it only as far as the laid-out lines reach).
std::string ObjectDrawText(std::string_view text, std::size_t limit = std::string::npos);

// Byte length of the longest leading run of whole characters whose width fits `width`,
// looking at no more than kMaxTextLineBytes bytes. Widths of growing runs are taken to grow
// (as advances do), so the run is found with a doubling then halving search: a long paragraph
// costs a few dozen measurements, not one per character.
int FitTextPrefix(TextMeasurer& measurer, std::string_view text, int width);

// Which side of the text area the lines start from, by the alignment across the lines (AlignV
// for horizontal text, AlignH for vertical text) and the direction: the start side (top, or
// the side columns begin), the centre, or the other side. Unknown values count as the start.
enum class TextSlotAnchor { Start, Centre, End };
TextSlotAnchor SlotAnchorOf(int align, int direction);

// Fills the layout cache of params.target: the lines, their byte counts and widths and the
// line height. The line count (TextLayoutValid) is the number of lines actually laid out, at
// most 100. The cost follows those lines: only as much of each paragraph is expanded and
// measured as its lines can show. Returns 1, or 0 (nothing changed) when the font cannot be
// made.
//
// With params.shownOnly the layout is made for painting alone (TextLayoutShownOnly is set):
// what a paint draws from it is exactly what it draws from the whole layout, but lines the
// text area cannot show are not measured. No line at all when no slot fits the area; from
// the start side only as many lines as there are slots; and, where the first line shown
// depends on the line count, the lines before it broken but not measured and those after it
// not laid out when the count is known without them (a text of 100 paragraphs or more; any
// text without word wrap, whose lines are its paragraphs). Line counts and byte counts of a
// partial layout say what painting needs: TextLayoutValid is then the count the slots are
// planned with (at least 1), not necessarily the number of lines the text makes.
int LayoutObjectText(TextMeasurer& measurer, const ObjectRecord& record, ObjectWork& work,
                     const TextRenderParams& params);

// A signature of everything in the record a layout is made from besides the text's bytes
// (font, sizes, margins, alignment, spacing, wrap, direction, the text's length): layouts kept
// from before are taken only while it stays the same, even where a change forgot to reset
// the cache.
std::uint64_t TextLayoutInputs(const ObjectRecord& record);

// Clears the text layout of both targets of work[objectIndex], or of every entry of `work`
// for -1 (callers pass the entries of the objects in use). Other indices are ignored.
void ResetTextLayoutCache(std::span<ObjectWork> work, int objectIndex);

// What a layout was made from: the object and the version of its text, the record's other
// inputs, the zoom and font scaling, the measuring context, and whether it is the whole
// layout or the part a paint shows.
struct TextLayoutKey {
    std::uint64_t stamp = 0;   // ObjectWork::TextLayoutStamp
    std::int32_t objectId = 0;
    std::uint64_t inputs = 0;  // TextLayoutInputs
    double zoom = 0.0;
    bool printerFonts = false;
    std::uint64_t context = 0;  // TextMeasurer::MeasureContext
    bool shownOnly = false;
    friend bool operator==(const TextLayoutKey&, const TextLayoutKey&) = default;
    // True when a layout made for `made` serves this request: the same, or the whole layout
    // where only the shown part is asked for.
    bool ServedBy(const TextLayoutKey& made) const;
};

TextLayoutKey MakeTextLayoutKey(const ObjectRecord& record, const ObjectWork& work,
                                const TextRenderParams& params, std::uint64_t context);

// Which layout each target's cache slot of each object holds. The outputs share one cache slot
// although they draw at different scales (a thumbnail, then an export at full size), so a
// layout is reused only for what it was made for.
class TextLayoutMemo {
public:
    // True when the layout of the target is cached and serves the key.
    bool IsCurrent(int index, int target, const TextLayoutKey& key, const ObjectWork& work) const;
    void Remember(int index, int target, const TextLayoutKey& key);
    void Clear() { keys_.clear(); }
    // Room for objects 0..count-1: remembering them then never moves the memo.
    void Reserve(int count);

private:
    struct Key {
        bool set = false;
        TextLayoutKey key;
    };
    std::vector<std::array<Key, kRenderTargetCount>> keys_;
};

}  // namespace tessaro
