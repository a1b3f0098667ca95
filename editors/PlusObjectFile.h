#pragma once
// The text form of a plus object - its body - and the plus-object file (.plus) that carries
// one: fixed-width decimal digits, no separators.
//
//   body: point count n "%03d" | n x "%03d%03d" (x, y on 0..999) | 30 fill digits (0 none,
//         1..7 palette entry) | 7 x "%03d%03d%03d" (blue, green, red)      3 + 6n + 93 chars
//   file: "PLUS" followed by a body; the definition's name is the file's name
//
// Readers validate before they touch the library: a count below 0 or above 240, more than 30
// blocks, or a file larger than any plus object can be is refused with 30071, and a refused
// text leaves the library as it was.
#include <optional>
#include <string>
#include <string_view>

#include "app/DocumentData.h"
#include "app/PlusObjectDef.h"
#include "platform/Messages.h"

namespace tessaro {

// A .plus file of 240 points is 1,540 bytes; larger files are refused unread.
inline constexpr std::size_t kPlusFileMaxBytes = 4096;

// A decimal number from the start of `len` characters at `pos` (blanks, then an optional
// sign, then digits): what is missing or not a number reads as 0.
int ReadBodyNumber(std::string_view text, std::size_t pos, std::size_t len);

// Appends a definition made of `body` (the text after the three count digits) at index
// PlusObjectCount. `name` (CP932) is cut to 20 bytes on a character boundary. A count that is
// not a multiple of 3 is cut to one; when the last kept points do not end a block, 30041 asks
// whether to close the last block (No: nothing added). Returns 1 when a definition was
// appended, 0 otherwise.
int AddPlusObjectFromText(DocumentData& doc, MessageOwner owner, std::string_view name, int pointCount,
                          std::string_view body);

// Reads one .plus file and appends it under `name` (CP932). 30026 when it cannot be opened,
// 30001 without memory, 30071 (after the name) when it is no plus-object file.
int ImportPlusObjectFile(DocumentData& doc, const std::string& path, std::string_view name,
                         MessageOwner owner = nullptr);

// The definition's name for a file path: the file name without its extension, CP932; nothing
// for a path without an extension or without a folder.
std::optional<std::string> PlusNameFromPath(const std::string& path);

// The file text of a definition: coordinates held to 0..999, fill indices outside 0..7 as 0,
// a palette entry of -1 as white.
std::string FormatPlusObjectFile(const PlusObjectDef& def);

// Writes the definition to `path`: 30056 when the file exists (No: nothing written), 30303 when
// it cannot be written, 30069 when done (Yes shows the folder).
bool ExportPlusObjectFile(const PlusObjectDef& def, const std::string& path, MessageOwner owner = nullptr);

}  // namespace tessaro
