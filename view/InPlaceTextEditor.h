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

// What the editor window is set up with.
struct InPlaceEditorSetup {
    FontSpec font;                       // the text's font at the zoom (character height in pixels)
    ColorRef textColor = 0;
    ColorRef background = 0xFFFFFF;      // kColorRefNone: none (draw transparently)
    std::string text;                    // UTF-8, LF line breaks
    int alignH = 0;                      // 0 left, 1 centre, 2 right
    bool cell = false;                   // a table cell (else an object's text)
};

// The setup for `index`: an object 0..9,999, or 10,000 + t for the edit cell (editColumn,
// editRow) of table t. Nothing when there is nothing to edit (index -1, no such object or
// table, no edit cell). The font size is the text's points times the zoom, truncated but at
// least one point, at `dpi` pixels per inch.
std::optional<InPlaceEditorSetup> BeginInPlaceEdit(const DocumentData& doc, int index, int editColumn,
                                                   int editRow, double zoom, int dpi = 96);

// The editor's colours while `editedObject` is edited; nothing while nothing is (the toolkit's
// own colours stay). A background of kColorRefNone means "draw transparently".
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
