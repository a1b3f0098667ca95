/*
 * Turns the fixed-width text of a plus object into a definition in the document, and a definition
 * back into such text. An import reads the whole file, checks the PLUS mark and hands the count
 * and the remaining text to AddPlusObjectFromText, which builds the definition in a local variable
 * and changes the document only after the last check. ReadBodyNumber reads the numbers, so missing
 * or unreadable digits become 0 rather than errors. Export goes the other way through
 * FormatPlusObjectFile, whose field order and widths have to match what the import expects.
 */
#include "editors/PlusObjectFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/MultibyteText.h"
#include "app/Utility.h"
#include "editors/ObjectEditor.h"
#include "editors/PlusBlocks.h"
#include "platform/SafeFile.h"
#include "platform/InputFile.h"
#include "platform/MsvcRandom.h"
#include "platform/ShiftJis.h"

namespace tessaro {
namespace {

// The palettes of bodies without colours are drawn from one generator, as the C runtime's
// was: one sequence for the whole program run.
MsvcRandom& PaletteRandom() {
    static MsvcRandom rng;
    return rng;
}

// Returns 0, the result for nothing added, so that a caller can show the message and leave in one
// return statement.
int RefuseFormat(MessageOwner owner, std::string_view name) {
    ShowMessage(30071, owner, sjis::ToUtf8(name) + "\n", MB_OK | MB_ICONERROR);
    return 0;
}

}  // namespace

// The test on pos comes first because substr throws for a position past the end. Reading stops at
// the first character that is no digit: "-12" gives -12, " 7x" gives 7 and "x12" gives 0. Overflow
// is not checked, so len must stay small; the callers here pass 1 or 3.
int ReadBodyNumber(std::string_view text, std::size_t pos, std::size_t len) {
    if (pos >= text.size()) return 0;
    const std::string_view piece = text.substr(pos, len);
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || piece[i] == '\t')) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    int v = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) v = v * 10 + (piece[i] - '0');
    return negative ? -v : v;
}

int AddPlusObjectFromText(DocumentData& doc, MessageOwner owner, std::string_view name, int n,
                          std::string_view body) {
    const int c = doc.PlusObjectsInUse();
    if (c >= kMaxPlusObjects) {
        ShowMessage(30104, owner, {}, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // A count the record cannot hold would write past its 240 points.
    if (n < 0 || n > kPlusObjectMaxPoints) return RefuseFormat(owner, name);

    PlusObjectDef def;
    def.SetName(WrapTextByLength(name, kPlusNameMaxBytes));
    for (int i = 0; i < n; ++i) {
        const std::size_t at = 6 * static_cast<std::size_t>(i);
        def.Points[static_cast<std::size_t>(i)] = {std::clamp(ReadBodyNumber(body, at, 3), 0, 999),
                                                   std::clamp(ReadBodyNumber(body, at + 3, 3), 0, 999)};
    }
    def.PointCount = n;
    if (n % 3 != 0) {
        const int kept = n - n % 3;
        def.PointCount = kept;
        const auto& P = def.Points;
        // A count of 8 keeps 6 points. If the last three kept points are equal they are taken as
        // the end of a block, and no question is asked.
        const bool closed = kept > 0 && P[static_cast<std::size_t>(kept - 3)] == P[static_cast<std::size_t>(kept - 2)] &&
                            P[static_cast<std::size_t>(kept - 2)] == P[static_cast<std::size_t>(kept - 1)];
        if (!closed) {
            if (ShowMessage(30041, owner, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
            int s = 0;
            // Finds the start of the block left open. A block ends with a triple, at an index
            // divisible by 3, that repeats its first point three times, and the next block starts
            // right after it. With 9 points kept and points 3 to 5 equal to point 0, s moves to 6,
            // so point 6 becomes the closing point.
            for (int i = 0; i < kept;) {
                const Point ps = P[static_cast<std::size_t>(s)];
                if (i % 3 == 0 && i + 2 < kept && P[static_cast<std::size_t>(i)] == ps &&
                    P[static_cast<std::size_t>(i + 1)] == ps && P[static_cast<std::size_t>(i + 2)] == ps) {
                    s = i + 3;
                    i += 3;
                } else {
                    ++i;
                }
            }
            // s reaches kept only when kept is 0, that is for a count of 1 or 2; the first point
            // then closes the block. The three copies fit: the largest count that gets here is
            // 239, which keeps 237 points and ends at 240.
            const Point start = s < kept ? P[static_cast<std::size_t>(s)] : P[0];
            for (int k = 0; k < 3; ++k) def.Points[static_cast<std::size_t>(kept + k)] = start;
            def.PointCount = kept + 3;
        }
    }
    if (CountBlocks(std::span<const Point>(def.Points.data(), static_cast<std::size_t>(def.PointCount))) >
        kPlusObjectMaxBlocks)
        return RefuseFormat(owner, name);

    // Uses n, not PointCount, because the text holds n points however many were kept or added
    // above.
    const std::size_t restAt = 6 * static_cast<std::size_t>(n);
    const std::string_view rest = restAt < body.size() ? body.substr(restAt) : std::string_view();
    bool randomPalette = true;
    def.BlockFill.fill(0);
    if (rest.size() >= 30) {
        for (int i = 0; i < kPlusObjectMaxBlocks; ++i) {
            const int d = ReadBodyNumber(rest, static_cast<std::size_t>(i), 1);
            def.BlockFill[static_cast<std::size_t>(i)] = d >= 0 && d <= kPlusObjectPaletteSize ? d : 0;
        }
        const std::string_view colours = rest.substr(30);
        // The colours count only as a full set, 7 entries of 9 characters; with fewer the whole
        // palette is drawn at random.
        if (colours.size() >= 63) {
            randomPalette = false;
            for (int k = 0; k < kPlusObjectPaletteSize; ++k) {
                const std::size_t at = 9 * static_cast<std::size_t>(k);
                // The mask keeps the low byte, so 300 becomes 44 and -1 becomes 255.
                const int b = ReadBodyNumber(colours, at, 3) & 0xFF;
                const int g = ReadBodyNumber(colours, at + 3, 3) & 0xFF;
                const int r = ReadBodyNumber(colours, at + 6, 3) & 0xFF;
                def.Palette[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(MakeColorRef(r, g, b));
            }
        }
    }
    // Drawn after the last refusal, so a refused text does not advance the random sequence.
    if (randomPalette)
        for (auto& colour : def.Palette) colour = static_cast<std::int32_t>(MakeRandomColor(255, PaletteRandom()));

    doc.PlusObjectDefArray[static_cast<std::size_t>(c)] = def;
    doc.DocumentHeader.PlusObjectCount = c + 1;
    return 1;
}

int ImportPlusObjectFile(DocumentData& doc, const std::string& path, std::string_view name, MessageOwner owner) {
    std::vector<std::uint8_t> bytes;
    switch (ReadInputFile(path, bytes, kPlusFileMaxBytes)) {
        case InputFileStatus::Ok: break;
        case InputFileStatus::NoMemory: ShowMessage(30001, owner, {}, MB_OK | MB_ICONERROR); return 0;
        case InputFileStatus::TooLarge: return RefuseFormat(owner, name);
        default: ShowMessage(30026, owner, {}, MB_OK | MB_ICONERROR); return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // substr(0, 4) of a shorter text returns what there is, so a short file fails the comparison
    // instead of throwing.
    if (text.substr(0, 4) != "PLUS") return RefuseFormat(owner, name);
    const std::string_view body = text.size() > 7 ? text.substr(7) : std::string_view();
    return AddPlusObjectFromText(doc, owner, name, ReadBodyNumber(text, 4, 3), body);
}

std::optional<std::string> PlusNameFromPath(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string stem = path.substr(0, dot);
    const std::size_t slash = stem.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    return sjis::FromUtf8Lossy(stem.substr(slash + 1));
}

std::string FormatPlusObjectFile(const PlusObjectDef& def) {
    // The clamps keep each number at exactly three digits; a fourth digit or a minus sign would
    // shift everything after it. Three points give 7 + 18 + 30 + 63 = 118 characters.
    const int n = std::clamp(def.PointCount, 0, kPlusObjectMaxPoints);
    std::string out;
    char buf[32];
    std::snprintf(buf, sizeof buf, "PLUS%03d", n);
    out += buf;
    for (int i = 0; i < n; ++i) {
        const Point p = def.Points[static_cast<std::size_t>(i)];
        std::snprintf(buf, sizeof buf, "%03d%03d", std::clamp(p.x, 0, 999), std::clamp(p.y, 0, 999));
        out += buf;
    }
    for (std::int32_t f : def.BlockFill) out += static_cast<char>('0' + (f >= 0 && f <= 7 ? f : 0));
    for (std::int32_t c : def.Palette) {
        const ColorRef v = static_cast<ColorRef>(c);
        std::snprintf(buf, sizeof buf, "%03d%03d%03d", ColorRefBlue(v), ColorRefGreen(v), ColorRefRed(v));
        out += buf;
    }
    return out;
}

bool ExportPlusObjectFile(const PlusObjectDef& def, const std::string& path, MessageOwner owner) {
    // With ec, a failed test for the file does not throw but counts as no file: the question is
    // skipped and the write goes ahead.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && ShowMessage(30056, owner, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    const std::string text = FormatPlusObjectFile(def);
    const SafeWriteStatus written =
        WriteFileSafely(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (written == SafeWriteStatus::DiskFull) {
        ShowMessage(kMsgDiskFull, owner, path + "\n", MB_OK | MB_ICONERROR);
        return false;
    }
    if (written != SafeWriteStatus::Ok) {
        ShowMessage(30303, owner, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    if (ShowMessage(30069, owner, {}, MB_YESNO | MB_ICONQUESTION) == IDYES) OpenFolderInExplorer(path);
    return true;
}

}  // namespace tessaro
