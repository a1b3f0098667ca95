#pragma once
// Small stateless services several subsystems call: colour shading and random colours, the
// font description every text drawing uses, number and time formatting, file-name checks,
// file sizes, the clipboard text and showing a folder.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "app/Geometry.h"
#include "platform/FontSpec.h"
#include "platform/MsvcRandom.h"
#include "platform/Shell.h"

namespace tessaro {

// ---- Colours (Windows colour values 0x00BBGGRR) -------------------------------------------

// Subtracts k from red, green and blue, each clamped to 0..255; a negative k lightens. Black
// darkened (k > 0) and white lightened (k < 0) would not change at all, so both give middle
// grey 0x808080 instead, which keeps side faces and shadows visible.
std::uint32_t DarkenColor(std::uint32_t color, int k);

// A light colour: red, green and blue each 248 - 8 * (rng.Next() % 8), i.e. 192..248 in steps
// of 8, then rng.Next() % 3 picks the channel (0 red, 1 green, 2 blue) set to `pin` (0 or 255).
// Callers seed rng with the object's id before a run of calls, so an object keeps its colours
// from one drawing to the next.
std::uint32_t MakeRandomColor(int pin, MsvcRandom& rng);

// ---- Fonts -----------------------------------------------------------------------------------

// The font of every text drawing. An empty face means "Meiryo UI"; sizes below 2 points are
// drawn at 2; height = -(points * dpi / 72) rounded to nearest; escapement in tenths of a
// degree.
FontSpec MakeFontSpec(std::string_view face, int points, bool italic, bool strikeout,
                      bool underline, int escapement_degrees, bool bold, int dpi = 96);

// a * b / c in 64 bits, rounded to nearest with halves away from zero; -1 when c is 0 or the
// result does not fit an int (the Windows rule the font heights were computed with).
int MulDiv(int a, int b, int c);

// ---- Text and numbers ------------------------------------------------------------------------

// "1234" -> "1,234", "1234567" -> "1,234,567": strings of 4 to 9 characters get their groups
// of three; shorter and longer ones come back unchanged.
std::string AddThousandsSeparators(std::string_view digits);

// "mm:ss" below one hour, "hh:mm:ss" from one hour on.
std::string FormatSeconds(int seconds);

// The first n characters as a binary number, the last of them the lowest bit; "1" sets a bit,
// anything else (including positions past the end of the text) is 0. Bits shifted out above
// 32 are lost.
int BinaryStringToInt(int n, std::string_view text);

// The text without any CR or LF.
std::string StripLineBreaks(std::string_view text);

// The first of \ / : * ? " < > | (checked in that order) that occurs in the CP932 name, as a
// one-character string; empty when the name is acceptable. The trail byte of a double-byte
// character never matches (the second byte of many kanji is 0x5C).
std::string FindForbiddenFileNameChar(std::string_view name);

// ---- Time ------------------------------------------------------------------------------------

// Today's date in local time with the clock set to `seconds` split into hours, minutes and
// seconds; for showing a number of seconds in a time picker. `now` picks "today" (tests).
std::tm MakeTimeOfDay(int seconds, std::time_t now);
std::tm MakeTimeOfDay(int seconds);

// ---- Files and folders -----------------------------------------------------------------------

// Size in bytes of a regular file that can be opened for reading; -1 otherwise.
std::int64_t GetFileSizeByName(const std::string& path);

using ShowFolderFn = bool (*)(const std::string& folder);

// Shows the folder that holds `path` (the part before its last '/'; "/" for a file in the
// root, "." for a bare name) in the file manager. On failure shows message 30048 and returns
// false. `show` is the launcher (the desktop's file manager unless a test passes its own).
bool OpenFolderInExplorer(const std::string& path, ShowFolderFn show);
inline bool OpenFolderInExplorer(const std::string& path) {
    return OpenFolderInExplorer(path, &shell::ShowFolder);
}

// ---- Points ----------------------------------------------------------------------------------

// True when points i, i + 1 and i + 2 all equal p: the block-end mark of plus-object
// outlines. False when the three do not all lie inside `points`.
bool ThreePointsEqual(std::span<const Point> points, int i, Point p);

// ---- Clipboard text --------------------------------------------------------------------------

// The system clipboard's plain text. Texts are CP932 bytes, as the document holds them; the
// window layer's implementation converts at the boundary.
class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    // The clipboard's text; empty when it cannot be read or holds no text.
    virtual std::string Get() = 0;
    // Puts the text on the clipboard, first emptying it unless keep_other_formats is set.
    // False when the clipboard cannot be opened or emptied (nothing changed then).
    virtual bool Set(const std::string& text, bool keep_other_formats) = 0;
};

// A clipboard in memory, for the tests and for running without a display.
class MemoryClipboardText final : public ClipboardText {
public:
    std::string Get() override;
    bool Set(const std::string& text, bool keep_other_formats) override;

    bool has_text = false;
    std::string text;
    // Stands for whatever else the clipboard holds (a picture, say); Set without
    // keep_other_formats drops it.
    bool has_other_formats = false;
    // Simulates a clipboard another program holds open: Get gives "" and Set fails.
    bool locked = false;
};

}  // namespace tessaro
