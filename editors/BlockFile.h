#pragma once
// Block files (.block): one block of a plus-object outline as plain digits, so that a part
// drawn in one plus object can be reused in another.
//
//   "nnn" (point count, three digits) then per point "xxxyyy" (three digits each)
//
// 3 + 6n bytes, no header, separators or line end. A file written here always holds complete
// blocks. The reader accepts exactly that - a UTF-8 byte-order mark before it and blanks or
// line ends after it are tolerated - and refuses everything else before anything is changed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Geometry.h"
#include "platform/Messages.h"

namespace tessaro {

class ObjectEditor;

// Larger files are refused unread: 240 points need 1,443 bytes.
inline constexpr std::size_t kBlockFileMaxBytes = 4096;

// The text of a block file for the points (each coordinate held to 0..999).
std::string FormatBlockFile(std::span<const Point> points);

// Why a block file is refused: the message id of the reason, shown before 30045.
inline constexpr int kBlockFileTooLarge = 30971;   // larger than kBlockFileMaxBytes
inline constexpr int kBlockFileNotDigits = 30972;  // anything but the digits
inline constexpr int kBlockFilePointCount = 30973; // a count of 0 or above 240
inline constexpr int kBlockFileLength = 30974;     // a length other than 3 + 6n
inline constexpr int kBlockFileOpenBlock = 30975;  // points that do not form complete blocks

// The points of a block file, or nothing with `reason` saying why (one of the ids above).
std::optional<std::vector<Point>> ParseBlockFile(std::string_view bytes, int* reason = nullptr);

// Writes the selected block to `path` (asking 30056 first when the file exists, 30303 when it
// cannot be written, 30069 when done: Yes shows the folder). False without a selected block,
// when the user declines or the file could not be written.
bool ExportBlockFile(ObjectEditor& editor, const std::string& path);

// Appends the block of the file at `path` (30326 at 30 blocks before reading; 30026, 30045
// and the reader's refusals with the reason; 30073 or 30326 when the blocks do not fit).
// Returns the number of points appended, 0 when nothing changed.
int ImportBlockFile(ObjectEditor& editor, const std::string& path);

}  // namespace tessaro
