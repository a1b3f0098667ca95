#pragma once
// Copy, cut and paste of objects and tables on the canvas.
//
// The copied records are kept in the editing core (ObjectClipboard, TableClipboard) as deep
// copies: texts and links are owned strings and every picture is duplicated, so editing,
// deleting or undoing the source objects never changes what a later paste makes. The desktop
// clipboard carries the marker text ("[OBJ]" or "[TABLE]") and, so that another running
// editor can paste them too, the copied records as one payload (EncodeClipboardPayload).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/ObjectRecord.h"
#include "app/TableRecord.h"
#include "platform/ImageSurface.h"

namespace tessaro {

class CommandTable;
class EditorCore;

inline constexpr const char* kObjectMarker = "[OBJ]";
inline constexpr const char* kTableMarker = "[TABLE]";

// The records of one copy: objects or tables (one of the two is empty).
struct ClipboardPayload {
    std::vector<ObjectRecord> objects;
    std::vector<TableRecord> tables;
};

// The payload as bytes for the desktop clipboard: a tag, the counts, then each object's record
// image with its text, link and picture bytes, then each table's record image.
std::vector<std::uint8_t> EncodeClipboardPayload(const ClipboardPayload& payload);
// Reads bytes that another program put on the desktop clipboard. Every count and length is
// checked against the bytes that remain (and the document limits) before anything is
// allocated; nullopt for anything malformed.
std::optional<ClipboardPayload> DecodeClipboardPayload(std::span<const std::uint8_t> bytes);

// A record that shares nothing with its source: the picture's bytes are copied into a picture
// of its own (strings are owned already).
ObjectRecord DeepCopy(const ObjectRecord& record);

// Copies the selected objects (or, with a table focused, the selected tables) of the current
// page into the core's clipboard buffers and sets CopyPoint. False when nothing is selected
// (the buffer of that kind is then empty). `marker` receives "[OBJ]" or "[TABLE]".
bool CopyObjects(EditorCore& core);
bool CopyTables(EditorCore& core);
// Copy as the command does: tables when a table is focused, else objects; message 30003 when
// nothing could be copied. Returns the marker of what was copied, empty on failure.
std::string CopySelection(EditorCore& core);

// Pastes the object buffer into the current page, each record moved by (dx, dy) when it came
// from this page (the buffer moves along, so the next paste lands further on) and at its copied
// coordinates otherwise. Arcs come free at both ends. New ids; the pasted objects are
// selected and the first is focused. Stops with message 30163 at the object limit (what was
// pasted stays). One edit transaction with its undo snapshot. False when the buffer is empty.
bool PasteObjects(EditorCore& core, int dx, int dy);
// The same for tables (always moved by (dx, dy)); message 30052 at the table limit.
bool PasteTables(EditorCore& core, int dx, int dy);
// Paste by the desktop clipboard's marker text: "[OBJ]" objects, "[TABLE]" tables.
bool PasteByMarker(EditorCore& core, const std::string& marker, int dx, int dy);
// Replaces the object or table buffer with records another editor put on the clipboard.
void TakePayload(EditorCore& core, ClipboardPayload payload);

// The picture other programs paste after an object copy: the page drawn at zoom 1 as every
// output draws it, cut to the area the selected objects of the current page cover (grown by a
// small margin, within the page). An invalid surface when nothing is selected.
ImageSurface RenderSelectionPicture(EditorCore& core);

// The picture of one image node as the node shows it: scaled to its box at the zoom,
// mirrored by its flips and turned by its angle, the corners the turn uncovers in the canvas's
// key colour (kPictureDefaultKey). An invalid surface when the node has no picture.
ImageSurface RenderImageNodePicture(const ObjectRecord& record, double zoom);
// The picture of an object copy: the image node's own when the selected objects of the current
// page hold exactly one image node, the page area of RenderSelectionPicture otherwise.
ImageSurface RenderClipboardPicture(EditorCore& core);

// What the window side supplies: putting a copy on the desktop clipboard and reading the
// marker and payload of a paste. Empty functions: the buffers alone (headless).
struct DesktopClipboard {
    // The marker, the payload bytes of the copy and, for objects, their picture.
    std::function<void(const std::string& marker, const std::vector<std::uint8_t>& payload,
                       const ImageSurface& picture)>
        put;
    // The text on the clipboard (UTF-8; the marker after a copy), and the payload when another
    // editor put it there.
    std::function<std::string(std::vector<std::uint8_t>& payload)> get;
    // The picture on the clipboard as encoded image bytes (PNG), empty when there is none.
    std::function<std::vector<std::uint8_t>()> getImage;
};

// Paste as the command does, by what the clipboard holds: "[OBJ]" the object buffer, "[TABLE]"
// the table buffer, any other text text boxes (PasteTextAsNodes), no text but a picture an image
// node. Offsets as PasteObjects and PasteTables take them.
bool PasteFromClipboard(EditorCore& core, DesktopClipboard* desktop, int dx, int dy);

// What a paste would take: 1 the object marker "[OBJ]", 2 the table marker "[TABLE]", 3 any
// other text, 4 a picture and no text, -1 nothing that can be pasted. Without a desktop
// clipboard (headless) the buffers alone: 1 when objects are held, 2 when tables are.
int ClipboardContentKind(EditorCore& core, DesktopClipboard* desktop);

// Copy (Ctrl+C), cut (Ctrl+X), paste (Ctrl+V) and paste here, and the table menu's copy and cut.
void RegisterClipboardCommands(CommandTable& table, EditorCore& core, DesktopClipboard* desktop);

}  // namespace tessaro
