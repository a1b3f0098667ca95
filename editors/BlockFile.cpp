/*
 * Converts plus-object points to and from a string of digits and connects that text to the editor.
 * Export takes the selected block's points, formats them and writes the file; import reads a file,
 * parses it completely and only then hands the points to AppendBlocks. A failure on the way shows
 * a message and leaves the editor's points alone.
 */
#include "editors/BlockFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/Utility.h"
#include "editors/ObjectEditor.h"
#include "editors/PlusBlocks.h"
#include "platform/SafeFile.h"
#include "platform/InputFile.h"

namespace tessaro {
namespace {

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Three(std::string_view s, std::size_t at) {
    // Does no checking of its own: the caller must have made sure that three digits start at `at`.
    // "045" gives 0 + 40 + 5 = 45.
    return (s[at] - '0') * 100 + (s[at + 1] - '0') * 10 + (s[at + 2] - '0');
}

std::optional<std::vector<Point>> Refuse(int* reason, int why) {
    if (reason) *reason = why;
    return std::nullopt;
}

// 30045 with the reason the file was refused on the line before it.
void ShowReadRefusal(const ObjectEditor& editor, int reason) {
    const char* why = MessageText(reason);
    ShowMessage(30045, editor.Owner, why ? std::string("[") + why + "]\n" : std::string(), MB_OK | MB_ICONERROR);
}

}  // namespace

std::string FormatBlockFile(std::span<const Point> points) {
    std::string out;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(std::min<std::size_t>(points.size(), 999)));
    out += buf;
    for (const Point& p : points) {
        // The clamp keeps each number at exactly three characters, on which the reader's offsets
        // depend: (7, 1200) becomes "007999", where an unclamped 1200 would take four.
        std::snprintf(buf, sizeof buf, "%03d%03d", std::clamp(p.x, 0, 999), std::clamp(p.y, 0, 999));
        out += buf;
    }
    return out;
}

std::optional<std::vector<Point>> ParseBlockFile(std::string_view s, int* reason) {
    if (s.size() > kBlockFileMaxBytes) return Refuse(reason, kBlockFileTooLarge);
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // The length test comes first because AllDigits accepts an empty string and Three needs three
    // characters.
    if (s.size() < 3 || !AllDigits(s)) return Refuse(reason, kBlockFileNotDigits);
    const int n = Three(s, 0);
    if (n == 0 || n > 240) return Refuse(reason, kBlockFilePointCount);
    // This bounds every offset used below: a count of 7 needs exactly 3 + 42 = 45 characters, with
    // the second point's x at 9 and its y at 12.
    if (s.size() != 3 + 6 * static_cast<std::size_t>(n)) return Refuse(reason, kBlockFileLength);
    std::vector<Point> points(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) points[static_cast<std::size_t>(k)] = {Three(s, 3 + 6 * static_cast<std::size_t>(k)),
                                                                       Three(s, 6 + 6 * static_cast<std::size_t>(k))};
    const std::vector<BlockSpan> blocks = ScanBlocks(points);
    // The last block has to end on the last point, so points left over after a complete block are
    // refused as well.
    if (blocks.empty() || blocks.back().End() != n) return Refuse(reason, kBlockFileOpenBlock);
    return points;
}

bool ExportBlockFile(ObjectEditor& editor, const std::string& path) {
    const std::vector<Point> points = editor.GetBlockPoints(editor.SelectedBlock);
    // Without a selected block there is nothing to write, and an empty file would be no block
    // file at all.
    if (points.empty()) return false;
    std::error_code ec;
    // With the error code overload a failed lookup counts as "not there" instead of throwing; the
    // write below then reports any real problem.
    if (std::filesystem::exists(path, ec) &&
        ShowMessage(30056, editor.Owner, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const std::string text = FormatBlockFile(points);
    const SafeWriteStatus written =
        WriteFileSafely(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (written == SafeWriteStatus::DiskFull) {
        ShowMessage(kMsgDiskFull, editor.Owner, path + "\n", MB_OK | MB_ICONERROR);
        return false;
    }
    if (written != SafeWriteStatus::Ok) {
        ShowMessage(30303, editor.Owner, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    // The file is already written, so the answer does not affect the result.
    if (ShowMessage(30069, editor.Owner, {}, MB_YESNO | MB_ICONQUESTION) == IDYES) OpenFolderInExplorer(path);
    return true;
}

int ImportBlockFile(ObjectEditor& editor, const std::string& path) {
    // Tested before reading, so a full object is reported without opening the file.
    if (editor.CountBlocks() >= kPlusObjectMaxBlocks) {
        ShowMessage(30326, editor.Owner, {}, MB_OK | MB_ICONERROR);
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    switch (ReadInputFile(path, bytes, kBlockFileMaxBytes)) {
        case InputFileStatus::Ok: break;
        case InputFileStatus::NoMemory: ShowMessage(30001, editor.Owner, {}, MB_OK | MB_ICONERROR); return 0;
        case InputFileStatus::TooLarge: ShowReadRefusal(editor, kBlockFileTooLarge); return 0;
        default: ShowMessage(30026, editor.Owner, {}, MB_OK | MB_ICONERROR); return 0;
    }
    int why = 0;
    // The view only borrows `bytes`; the parser returns a vector of its own.
    const auto points = ParseBlockFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
    if (!points) {
        ShowReadRefusal(editor, why);
        return 0;
    }
    return editor.AppendBlocks(*points) ? static_cast<int>(points->size()) : 0;
}

}  // namespace tessaro
