#pragma once
// What other programs hand over, pasted or dropped: text becomes text boxes, an encoded image
// becomes an image node, a link goes onto an object. Every route is one edit transaction.
#include <cstdint>
#include <span>
#include <string>

#include "app/Geometry.h"
#include "platform/ImageCodec.h"
#include "platform/Picture.h"

namespace tessaro {

class EditorCore;

inline constexpr int kMsgNoClipboardText = 30068;   // the clipboard holds no text
inline constexpr int kMsgTextHasLineBreaks = 30009; // one node, one per line, or cancel
inline constexpr int kMsgReplaceLink = 30017;       // overwrite the object's link?

// Gives object `index` an owned copy of `link` (CP932); an empty link changes nothing.
void SetObjectLink(EditorCore& core, int index, const std::string& link);

// The page point a paste or drop lands on: DropPoint divided by the zoom when it is set (it is
// then used up), else the centre of the visible area.
Point TakePastePosition(EditorCore& core);

// Text boxes of `text` (CP932; CR LF, LF or CR line breaks; one trailing break ignored). Text of
// several lines asks 30009: Yes one box of the whole text, No one box per line (each 15 units
// right of and below the one before; empty lines make none but still step), Cancel nothing.
// Tabs become line breaks inside a box. `link` (CP932), when not empty, becomes each box's
// link. Empty text: 30068. One undo step. True when a box was made.
bool PasteTextAsNodes(EditorCore& core, const std::string& text, const std::string& link);

// An image node of a picture at the paste position (TakePastePosition), its pixel size, no
// transparent colour; `link` (CP932) when not empty. One undo step. False at the object limit.
bool InsertPictureNode(EditorCore& core, PicturePtr picture, int width, int height,
                       const std::string& link);

// The picture of the desktop clipboard (encoded bytes, decoded by the bounded decoders) as an
// image node: drawn on white, saved as a JPEG file of quality 100 in the program's temporary
// folder and loaded back from it, so the node keeps exactly what that file holds. Message
// 30027 when the bytes are no picture we read or the file cannot be written. One undo step.
bool PasteBitmapAsImage(EditorCore& core, std::span<const std::uint8_t> bytes);

// An image node of encoded image bytes (PNG, JPEG, GIF, TIFF, BMP) from a drop. The bytes are
// decoded by the bounded decoders first and only a well-formed image within `limits` is
// inserted (kept as a JPEG of quality 100, drawn on white). Message 30029 when they are no
// image we read.
bool PasteImageBytes(EditorCore& core, std::span<const std::uint8_t> bytes, const std::string& link,
                     const DecodeLimits& limits = {});
// The same for pixels already in memory (a bitmap on the desktop clipboard).
bool PasteRaster(EditorCore& core, Raster raster, const std::string& link);

// A dropped link onto the node under DropPoint: asks 30017 when the node has a link already
// (No keeps it). True when the link was set (one undo step); false when no node is there.
bool SetLinkAtDropPoint(EditorCore& core, const std::string& link);

}  // namespace tessaro
