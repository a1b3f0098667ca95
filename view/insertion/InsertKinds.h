#pragma once
// The insert kinds: what the next press on the canvas inserts (CZ90417App::InsertKind; 0 is
// edit mode). Each ribbon insert button stands for one kind; this table says which object it
// makes, of which node or arc kind, with which initial text and in which size when it is
// inserted at a point.
//
//   1 image, 2 text, 3 comment, 4 annotation; 11..19 lines and brackets; 31..63 flat shapes,
//   solids and balloons; 66..69 tables; 101..140 block arrows; 201..206 other objects;
//   1000 + n plus object n; 2000, 2100, 2200 person icons.
#include <optional>

#include "app/Geometry.h"

namespace tessaro {

// How a kind is inserted.
enum class InsertRoute {
    Object,      // one node or arc of the table below
    Image,       // an image node from a file the user chooses
    Comment,     // a note node and its leader arc
    Bracket,     // two joined arcs
    Table,       // a table (the table engine inserts it)
    PlusObject,  // a node drawing plus object n
    PersonIcon,  // an image node composed from the person-icon settings
};

struct InsertKindInfo {
    int kind = 0;
    InsertRoute route = InsertRoute::Object;
    int objectType = 0;    // kObjectTypeNode or kObjectTypeArc (Object route)
    int shapeKind = 0;     // NodeKind or ArcKind (Object route)
    const char* text = ""; // initial text (UTF-8), empty for none
    Point halfSize{50, 40};  // half width and height at a point
};

// The kind's entry; nothing for values that insert nothing (0, the unused numbers).
std::optional<InsertKindInfo> FindInsertKind(int kind);

// Insert kinds 66 to 69.
constexpr bool IsTableInsertKind(int kind) { return kind >= 66 && kind <= 69; }
// Insert kinds 3 and 11 to 14: the object runs from the press to the release as dragged.
constexpr bool KeepsDragDirection(int kind) { return kind == 3 || (kind >= 11 && kind <= 14); }
// Kinds whose insertion band is drawn as a line (3, 11 to 14 and 19).
constexpr bool BandIsLine(int kind) { return KeepsDragDirection(kind) || kind == 19; }

// The insert kind a ribbon command selects: 0 for the edit-mode button, the button's kind for
// the insert buttons; nothing for other ids and for the reserved ids of the insert ranges that
// carry no button (their commands do nothing).
std::optional<int> InsertKindOfCommand(int commandId);

}  // namespace tessaro
