#pragma once
// Insertion of new objects. InsertAtPoint turns the current insert kind (InsertKinds.h) into
// new objects, at a point in their default size or over a dragged rectangle; every route that
// creates an object - insertion, drops, pastes, person icons - goes through CreateObjectRecord,
// the one routine that appends an ObjectRecord with the user's default attributes from the
// profile ("NODE", "ARC", "TEXT").
//
// The routines change records only; the refresh is the caller's edit transaction's
// (view/EditTransaction.h). InsertAtPoint and InsertImageFile open their own transaction.
#include <string>

#include "app/Geometry.h"
#include "app/ObjectRecord.h"

namespace tessaro {

class EditorCore;

// What CreateObjectRecord makes.
struct NewObject {
    int objectType = kObjectTypeNode;  // kObjectTypeNode or kObjectTypeArc
    std::string text;                  // initial text (CP932), empty for none
    int startIndex = -1;               // array index of the object the start end attaches to
    int endIndex = -1;                 // ... the end end
    int startConnection = -2;          // connection stored for an attached start
    int endConnection = -2;
    int kind = 0;                      // NodeKind or ArcKind (stored into both)
    PicturePtr picture;                // an image node's picture
    std::int32_t transparentColor = -1;
    // Half width and height of a node, 0 for the defaults 100 and 80; for a picture its full
    // size in pixels.
    int width = 0;
    int height = 0;
    bool focus = false;                // the new object becomes the focused object
    Point start;                       // StartPoint
    Point end;                         // EndPoint
    Point centre;                      // Centre of a node, anchor of the default text rectangle
};

// Appends the object at index ObjectCount (then ObjectCount - 1) and selects it. False, after
// message 30163, when the document already holds 10,000 objects; nothing changes then.
bool CreateObjectRecord(EditorCore& core, const NewObject& object);

// Inserts what the insert kind names (page units): at the point (x1, y1) in its default size
// when x2 and y2 are -1, else over the rectangle (x1, y1)-(x2, y2), which runs from the press
// to the release (normalised for every kind but 3 and 11 to 14). Clears the selection and takes
// an undo snapshot first (also when the object limit then refuses). Leaves InsertKind as it is.
// True when something was inserted.
bool InsertAtPoint(EditorCore& core, int x1, int y1, int x2, int y2);

// A note with its leader arc; two arcs forming a brace or a bracket (insert kinds 15 to 18).
// Composite insertions stop at the first refusal and keep what they made.
bool InsertComment(EditorCore& core, int x1, int y1, int x2, int y2);
bool InsertBracket(EditorCore& core, int insertKind, int x1, int y1, int x2, int y2);

// An image node from a file (type "jpeg", "gif", "bmp", "png" or "tiff"), centred on DropPoint
// when it is set (which is then used up) or in the visible centre; `link` (when not empty)
// becomes its hyperlink. False, after message 30029, when the file cannot be loaded.
bool InsertImageFile(EditorCore& core, const std::string& path, const std::string& type,
                     const std::string& link);

// An insert button of the ribbon dropped on the canvas at a client point: the object of its
// kind in its default size centred on the point (a table through the table engine), then
// InsertKind 0. Nothing for a command that selects no insert kind. True when something was
// inserted.
bool DropInsertButton(EditorCore& core, int commandId, Point client);

}  // namespace tessaro
