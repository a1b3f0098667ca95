#pragma once
// The rows of the property pane as the headless model builds them: what one item shows (its
// kind, label, value, range, options, description) and how a committed value is written back
// into the document. The window side (properties/ui) turns each row into one item of its
// property grid and hands the user's commit back to the model by the row's name.
//
// Labels, descriptions, options and texts are UTF-8; the records keep CP932, converted by the
// builders and the write-back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessaro {

class PropertyModel;
class RowEdit;

// The property sets, numbered as the pane's captions (PropertyPaneTitles).
enum PropertySetType : int {
    kPropertySetNone = 0,    // nothing shown
    kPropertySetView = 1,    // the page
    kPropertySetNode = 2,
    kPropertySetArc = 3,
    kPropertySetArcEnd = 4,  // the arc, then the end named by FocusedPart
    kPropertySetTable = 5,
};

enum class PropertyKind {
    Number,        // an integer, typed or spun; the spin range only guides, the write-back clamps
    Check,         // two words: "する" / "しない"
    Color,         // a colour drop-down with "その他..." and, where named, an automatic (-1) choice
    TextChoice,    // one of fixed options, no typing
    ImageChoice,   // one of fixed options with a picture each
    ReadOnlyText,  // shown only
    Font,          // "face(points)", chosen in the font dialog
    TextButton,    // a read-only text with a button (the object text)
    LinkButton,    // a read-only text with a button (the hyperlink)
};

// The pictures of image choices, option i with picture i.
enum class PropertyImageList { None, LineStyles, ArcKinds, NodeKinds, EndKinds, Lights, TextRectLights };

// What the user committed.
struct PropertyInput {
    // Number: the value as typed (not clamped). Check: non-zero for on. Color: the colour value
    // 0x00BBGGRR, -1 for the automatic choice.
    std::int64_t number = 0;
    // Choices: the option chosen (-1 when none is).
    int index = -1;
    // Choices: the value text. Font: "face(points)". UTF-8.
    std::string text;
};

enum class RowResult {
    Unchanged,  // nothing stored: the value equals the stored one, or the row does not apply
    Changed,    // stored; the edit transaction refreshes
};

using RowApply = std::function<RowResult(RowEdit&, const PropertyInput&)>;

struct PropertyRow {
    std::string name;         // unique in the set, e.g. "view.width"
    std::string label;        // the item's name shown to the user
    std::string description;  // the text under the grid
    PropertyKind kind = PropertyKind::ReadOnlyText;

    // The value shown. Number, Check (0 or 1) and Color (-1 the automatic choice) use
    // `number`; the text kinds and Font use `text`; choices show `text`, and `index` is the
    // option it is, -1 when the value shown is none of the options (choosing any option is
    // then a change).
    std::int64_t number = 0;
    std::string text;
    int index = -1;

    int min = 0;  // Number: the spin range
    int max = 0;
    std::vector<std::string> options;  // TextChoice, ImageChoice
    PropertyImageList images = PropertyImageList::None;
    std::string automaticLabel;  // Color: the label of the -1 choice; empty: none
    bool visible = true;

    // The write-back; empty for rows that cannot be committed (read-only and button rows).
    RowApply apply;
    // The button of TextButton and LinkButton rows.
    std::function<void(PropertyModel&)> press;
};

struct PropertyGroup {
    std::string name;   // unique in the set, e.g. "view"
    std::string label;  // "ビュー"
    std::vector<PropertyRow> rows;
};

}  // namespace tessaro
