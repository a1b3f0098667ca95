#pragma once
// The in-place text editor without its window: what the editor shows for an object's text or a
// table cell (font at the zoom, colours, text, alignment), and the conversion of the text
// between the document and the editor.
//
// The document keeps CP932 with CR LF line breaks in object texts and LF in cell texts; the
// editor works in UTF-8 with LF line breaks. Texts go in and come back through the two
// conversions here, so a line break is never doubled on the way in or out, and a character
// CP932 cannot hold is refused where the user typed it instead of being lost on saving.
#include <optional>
#include <string>
#include <string_view>

#include "app/DocumentData.h"
#include "platform/FontSpec.h"
#include "platform/ImageSurface.h"

namespace tessaro {

// Message shown when the edited text holds a character the document cannot store.
inline constexpr int kMsgCharacterNotStorable = 30999;

// Where the editor lays the text inside its rectangle so that it lies where the canvas draws
// it: lines start `left` pixels in from the editor's left edge and end `right` pixels before
// its right edge (the canvas's line length), and the first line goes where the canvas's
// vertical alignment puts it in the text box, whose top is `top` pixels below the editor's.
struct InPlaceTextPlacement {
    bool set = false;        // false: the control's own (a table cell)
    int left = 0;
    int right = 0;
    int top = 0;
    int across = 0;          // the height the canvas aligns its lines in
    int lineHeight = 0;      // the canvas's line height in the text's font at the zoom
    int lineSpacing = 5;
    int alignV = 0;
    bool aligned = true;     // false (vertical text): the text starts at the top
    double zoom = 1.0;
    // Pixels from the editor's top to the top of the first of `lineCount` lines.
    int FirstLineTop(int lineCount) const;
};

// The placement for object `r` in an editor lying over `editorRect` (zoomed page pixels) at
// `zoom`. `ownRect`: the user gave the editor its rectangle (dragged its frame), which is then
// the text area, as the text rectangle it becomes; otherwise the text lies where the canvas
// draws it now. Horizontal lines, upright: an editor shows neither columns nor a turn.
InPlaceTextPlacement InPlaceTextPlacementFor(const ObjectRecord& r, double zoom, const Rect& editorRect,
                                             bool ownRect);

// What the editor window is set up with.
struct InPlaceEditorSetup {
    FontSpec font;                       // the text's font at the zoom (character height in pixels)
    ColorRef textColor = 0;
    ColorRef background = 0xFFFFFF;      // kColorRefNone: none (draw transparently)
    std::string text;                    // UTF-8, LF line breaks
    int alignH = 0;                      // 0 left, 1 centre, 2 right
    bool cell = false;                   // a table cell (else an object's text)
    InPlaceTextPlacement placement;      // set by the opener, which knows the rectangle
};

// The setup for `index`: an object 0..9,999, or 10,000 + t for the edit cell (editColumn,
// editRow) of table t. Nothing when there is nothing to edit (index -1, no such object or
// table, no edit cell). The font size is the text's points times the zoom, truncated but at
// least one point, at `dpi` pixels per inch.
std::optional<InPlaceEditorSetup> BeginInPlaceEdit(const DocumentData& doc, int index, int editColumn,
                                                   int editRow, double zoom, int dpi = 96);

// The editor's colours while `editedObject` is edited; nothing while nothing is (the toolkit's
// own colours stay). A background of kColorRefNone means "draw transparently".
//
// The background is what the canvas paints behind the text: a separated text's rectangle fill;
// a node's face as its fill kind paints it (its colour, its random colour, its gradation's
// colour at the middle); the page (its colour, or its gradation's colour where the text is)
// behind an arc's text, a node without fill and a text rectangle without fill.
struct InPlaceEditorColors {
    ColorRef text = 0;
    ColorRef background = 0xFFFFFF;
};
std::optional<InPlaceEditorColors> InPlaceEditorColorsFor(const DocumentData& doc, int editedObject,
                                                          int editColumn, int editRow);

// Stored text (CP932; CR LF or LF line breaks) as the editor shows it: UTF-8 with LF.
std::string StoredTextToEditor(std::string_view cp932);

// The editor's text (UTF-8; LF, CR LF or CR line breaks) as the document stores it: CP932
// with CR LF for objects, LF for cells. Nothing when a character cannot be stored in CP932;
// `refused` then gets that character (UTF-8).
std::optional<std::string> EditorTextToStored(std::string_view utf8, bool cell, std::string* refused = nullptr);

// Shows that a typed character cannot be stored (message 30999 with the character).
void ShowCharacterNotStorable(std::string_view character, void* owner = nullptr);

}  // namespace tessaro
