/*
 * Turns the open document into a runnable program: the player's bytes, then the data block, then a
 * trailer that tells where the block starts. ExportPortableShow checks and confirms the
 * destination and calls WritePortableShow, which has BuildPortableShowData render and encode the
 * pages before it reads the player. The whole file is put together in memory, so the destination
 * is not touched until every part exists. Failures are shown where they arise and callers just
 * pass false on. The renderer's text layouts are shared state, so they are reset around the
 * rendering.
 */
#include "output/PortableShowExport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>

#include "app/Utility.h"
#include "platform/ImageCodec.h"
#include "platform/ImageSurface.h"
#include "platform/Messages.h"
#include "platform/Painter.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "platform/ShiftJis.h"
#include "show/PortableShowFile.h"
#include "show/Transitions.h"

namespace tessaro {
namespace {

constexpr int kSlideJpegQuality = 100;
// The exported show is a program: a new file may be run by everyone the umask lets read it.
constexpr unsigned kNewShowFileMode = 0777;

// A replaced file keeps its permissions (a show kept private stays private) and may be run by
// exactly those who may read it.
unsigned RunnableMode(unsigned mode) { return mode | ((mode & 0444u) >> 2); }

// The result is cut at 63 bytes, so this suits short formats only; the longest one here, with its
// UTF-8 text and a full int, needs under 30.
std::string Format(const char* format, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Every loop over SlideTimes and SlideTransitions has to use this count, not PageCount, which
// comes from the document and may lie outside the arrays.
int SlideCountOf(const DocumentHeader& h) { return std::clamp(h.PageCount, 0, kMaxPages); }

// The stored end message up to its terminator, as CP932 bytes.
std::string_view StoredEndMessage(const SlideshowSettings& s) {
    // A message that fills the field without a terminator makes find return end(), and the whole
    // field counts. The view points into the settings and must not outlive them.
    const auto end = std::find(s.EndMessage.begin(), s.EndMessage.end(), '\0');
    return std::string_view(s.EndMessage.data(), static_cast<std::size_t>(end - s.EndMessage.begin()));
}

// stat follows links, so a link to a regular file passes, while a folder or a missing file does
// not. The filled `st` lets the caller compare file identities.
bool RegularFile(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Renders page `index` at 100 % and encodes it.
bool EncodePage(DocumentData& doc, PageRenderer& renderer, int index, ImageSurface& surface,
                std::vector<std::uint8_t>& jpeg) {
    {
        // The painter has its own scope so that drawing is flushed and finished before the
        // surface's rows are read below.
        Painter p(surface);
        renderer.DrawPage(p, OutputRenderParams(index, 1.0, 0xFFFFFF));
        p.Flush();
    }
    Raster raster;
    if (!RasterFromCairoData(raster, surface.Row(0), surface.Width(), surface.Height(), surface.Stride(), false))
        return false;
    // The buffer is reused from page to page and must be emptied first. An empty image counts as a
    // failure, and so does one whose length does not fit in 32 bits.
    jpeg.clear();
    return EncodeJpeg(raster, kSlideJpegQuality, jpeg) == CodecStatus::Ok && !jpeg.empty() &&
           jpeg.size() <= 0xFFFFFFFFu;
}

}  // namespace

std::string PlayerProgramPath() {
    // "/opt/app/editor" becomes "/opt/app/roamshow". Without a slash rfind gives npos, npos + 1
    // wraps to 0, and the whole name is replaced.
    std::string path = shell::OwnProgramPath();
    if (path.empty()) return std::string(kPlayerProgramName);
    path.erase(path.rfind('/') + 1);
    return path + std::string(kPlayerProgramName);
}

int CheckShowDestination(std::string_view destination) {
    if (destination.empty()) return 30467;
    if (destination.size() < 4) return 30468;
    std::string tail(destination.substr(destination.size() - 4));
    // Only ASCII letters are raised, so the comparison does not depend on the locale.
    for (char& c : tail)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return tail == ".EXE" ? 0 : 30468;
}

// "/out/a.b.exe" gives "a.b.exe", cut at its last dot to "a.b" and completed to "a.b.exe". A
// document path keeps its folders: "/x.y/doc" becomes "/x.y/doc.exe".
std::string SuggestShowFileName(std::string_view destination, std::string_view documentPath) {
    std::string name;
    const std::size_t slash = destination.rfind('/');
    if (slash != std::string_view::npos) name = std::string(destination.substr(slash + 1));
    else name = std::string(documentPath);
    if (name.empty()) return {};
    // Only a dot in the file's own name starts an extension.
    const std::size_t dot = name.rfind('.');
    const std::size_t lastSlash = name.rfind('/');
    if (dot != std::string::npos && (lastSlash == std::string::npos || dot > lastSlash)) name.erase(dot);
    return name + ".exe";
}

ShowExportSummary SummarizeShowExport(const DocumentHeader& h) {
    const SlideshowSettings& s = h.SlideshowSettings;
    ShowExportSummary out;
    out.slides = Format("%d 枚", h.PageCount);
    // 0 and 1 are codes here and any other value is a number of seconds, so 5 reads "最初の 5 秒間".
    // For Repeat, 0 stands for endless.
    if (s.MenuDisplay == 0) out.menu = "メニューを表示しない";
    else if (s.MenuDisplay == 1) out.menu = "常に表示する";
    else out.menu = Format("最初の %d 秒間", s.MenuDisplay);
    out.repeat = s.Repeat != 0 ? Format("%d 回のみ", s.Repeat) : "連続に繰り返す";
    out.magnify = s.NoMagnify != 0 ? "拡大しない" : "拡大する";
    out.autoSwitch = s.AutoSwitch != 0 ? "する" : "しない";
    out.endMessage = sjis::ToUtf8(StoredEndMessage(s));
    return out;
}

std::vector<ShowExportRow> ShowExportRows(const DocumentHeader& h) {
    std::vector<ShowExportRow> rows;
    int total = 0;
    for (int i = 0; i < SlideCountOf(h); ++i) {
        const int seconds = h.SlideTimes[static_cast<std::size_t>(i)];
        // The total includes the row's own time: slides of 5, 10 and 5 seconds show totals of 5,
        // 15 and 20.
        total += seconds;
        rows.push_back(ShowExportRow{Format("%d", i + 1), FormatSeconds(seconds), FormatSeconds(total),
                                     std::string(show::TransitionName(h.SlideTransitions[static_cast<std::size_t>(i)]))});
    }
    return rows;
}

bool BuildPortableShowData(DocumentData& doc, PageRenderer& renderer, std::vector<std::uint8_t>& block,
                           const ExportProgress& progress) {
    const DocumentHeader& h = doc.DocumentHeader;
    const int slides = SlideCountOf(h);
    // One surface of the page's size serves all pages in turn; at scale 1.0 a page fills it
    // exactly.
    ImageSurface surface = ImageSurface::Create(h.PageWidth, h.PageHeight, PixelFormat::Rgb24);
    if (!surface.IsValid()) {
        ShowMessage(30001, nullptr, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    show::ShowFileHeader header;
    header.slideCount = static_cast<std::uint32_t>(slides);
    header.menuDisplay = h.SlideshowSettings.MenuDisplay;
    header.repeat = h.SlideshowSettings.Repeat;
    header.noMagnify = h.SlideshowSettings.NoMagnify != 0;
    header.autoSwitch = h.SlideshowSettings.AutoSwitch != 0;
    header.endMessage = show::EndMessageField(StoredEndMessage(h.SlideshowSettings));

    // Texts are laid out for 100 % here and for their own scales again afterwards.
    TextPainter* text = renderer.Text();
    if (text != nullptr) text->ResetLayouts();
    bool ok = true;
    // The block grows here and is moved to the caller's `block` only on success, so a failure
    // leaves that vector as it was.
    std::vector<std::uint8_t> staged;
    try {
        show::AppendShowHeader(staged, header);
        std::vector<std::uint8_t> jpeg;
        for (int i = 0; i < slides && ok; ++i) {
            ok = EncodePage(doc, renderer, i, surface, jpeg);
            if (!ok) break;
            show::AppendShowSlide(staged, h.SlideTimes[static_cast<std::size_t>(i)],
                                  h.SlideTransitions[static_cast<std::size_t>(i)], jpeg);
            if (progress) progress(i + 1, slides + 2);
        }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    // Reached after a failure as well, because bad_alloc is caught above; otherwise layouts made
    // for 100 % would stay in the renderer.
    if (text != nullptr) text->ResetLayouts();
    if (!ok) {
        ShowMessage(30001, nullptr, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    block = std::move(staged);
    return true;
}

bool WritePortableShow(DocumentData& doc, PageRenderer& renderer, const std::string& playerPath,
                       const std::string& destination, const ExportProgress& progress) {
    struct stat player {};
    if (!RegularFile(playerPath, player)) {
        ShowMessage(30173, nullptr, std::string(kPlayerProgramName) + "\n", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Writing over the player would destroy the program every later export copies.
    struct stat target {};
    // Comparing device and inode also catches a link to the player or another spelling of its
    // path, which comparing the strings would miss.
    if (::stat(destination.c_str(), &target) == 0 && target.st_dev == player.st_dev && target.st_ino == player.st_ino) {
        ShowMessage(30026, nullptr, destination + "\n", MB_OK | MB_ICONERROR);
        return false;
    }
    const int slides = SlideCountOf(doc.DocumentHeader);
    // With 3 pages the range is 5: positions 1 to 3 for the pages, 4 once the player is read, 5
    // just before the write. Each exit after the first report goes back to 0.
    auto report = [&](int position) {
        if (progress) progress(position, slides + 2);
    };
    report(0);

    std::vector<std::uint8_t> block;
    if (!BuildPortableShowData(doc, renderer, block, progress)) {
        report(0);
        return false;
    }
    std::vector<std::uint8_t> file;
    // The limit keeps the player's size within 32 bits, as it becomes the offset stored in the
    // trailer.
    const CodecStatus read = ReadFileBytes(playerPath, file, std::size_t{0xFFFFFFFFu});
    if (read != CodecStatus::Ok || file.empty()) {
        ShowMessage(read == CodecStatus::NoMemory ? 30001 : 30026, nullptr,
                    read == CodecStatus::NoMemory ? std::string() : playerPath + "\n", MB_OK | MB_ICONERROR);
        report(0);
        return false;
    }
    // Must be taken before anything is appended: the player's size alone is where the data block
    // begins.
    const auto dataOffset = static_cast<std::uint32_t>(file.size());
    report(slides + 1);
    // The file this export replaces, if any: its permissions carry over.
    const SaveTarget replaced = ExamineSaveTarget(destination);
    bool written = false;
    SafeWriteStatus status = SafeWriteStatus::WriteFailed;
    try {
        // Reserving the full size first means the appends below need no further allocation, and a
        // shortage of memory shows before the destination is touched.
        file.reserve(file.size() + block.size() + show::kShowTrailerSize);
        file.insert(file.end(), block.begin(), block.end());
        const auto trailer = show::MakeShowTrailer(dataOffset);
        file.insert(file.end(), trailer.begin(), trailer.end());
        block = {};
        report(slides + 2);
        SafeWriteOptions options;
        options.newFileMode = kNewShowFileMode;
        status = WriteFileSafely(destination, file, options);
        written = status == SafeWriteStatus::Ok;
    } catch (const std::bad_alloc&) {
        ShowMessage(30001, nullptr, {}, MB_OK | MB_ICONERROR);
        report(0);
        return false;
    }
    // RunnableMode copies each read bit to the matching execute bit: 0640 has read bits 0440,
    // shifted to 0110, giving 0750. A mode that already has them needs no chmod.
    if (written && replaced.exists && RunnableMode(replaced.mode) != replaced.mode)
        written = ::chmod(replaced.path.c_str(), static_cast<mode_t>(RunnableMode(replaced.mode))) == 0;
    if (status == SafeWriteStatus::DiskFull)
        ShowMessage(kMsgDiskFull, nullptr, destination + "\n", MB_OK | MB_ICONERROR);
    else if (!written)
        ShowMessage(30026, nullptr, {}, MB_OK | MB_ICONERROR);
    report(0);
    return written;
}

bool ExportPortableShow(DocumentData& doc, PageRenderer& renderer, const std::string& playerPath,
                        const std::string& destination, Profile& profile, const ExportProgress& progress,
                        MessageOwner owner, ShowFolderFn showFolder) {
    // A nonzero result is itself the number of the message to show.
    if (const int refused = CheckShowDestination(destination)) {
        ShowMessage(refused, owner, {}, MB_OK | MB_ICONERROR);
        return false;
    }
    // Stored before the question below, so the path is remembered even when the user declines to
    // replace the file or the export fails.
    profile.WriteString("Last", "WritePath", destination);
    struct stat st {};
    if (::stat(destination.c_str(), &st) == 0 &&
        ShowMessage(30056, owner, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (!WritePortableShow(doc, renderer, playerPath, destination, progress)) return false;
    if (ShowMessage(30069, owner, {}, MB_YESNO | MB_ICONQUESTION) == IDYES) OpenFolderInExplorer(destination, showFolder);
    return true;
}

}  // namespace tessaro
