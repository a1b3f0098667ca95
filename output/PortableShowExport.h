#pragma once
// The portable show export: every page rendered at 100 % to a JPEG image, written after a copy
// of the player program with the show settings, the slide times and transitions, and the
// trailer (show/PortableShowFile.h). The result is a program of its own that plays the show on
// any desktop without the editor.
//
// The file is written whole to a temporary file beside the destination and renamed over it, so
// a failed export leaves no file (and an existing one as it was). A new file may be run by
// everyone the umask lets read it; a replaced one keeps its permissions and may be run by those
// who may read it. The document is not touched: pages are rendered with their page, zoom and
// frame colour as parameters.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/DocumentData.h"
#include "app/Utility.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "view/DrawPage.h"

namespace tessaro {

// The player program's file name; it is installed (and built) beside the editor.
inline constexpr std::string_view kPlayerProgramName = "roamshow";

// The player beside the running program (its folder + "roamshow").
std::string PlayerProgramPath();

// The export's progress: `position` of `range` steps (one per page, one for the player copy,
// one for the data block); position 0 again at the end.
using ExportProgress = std::function<void(int position, int range)>;

// ---- the dialog's rules -------------------------------------------------------------------

// The destination typed: 0 when it can be used, else the message to show (30467 none given,
// 30468 not ending in ".exe", any case).
int CheckShowDestination(std::string_view destination);

// The file name the browse dialog offers: the destination's name after its last '/', or the
// document's path when the destination holds none; its extension replaced by ".exe" (or
// ".exe" appended). Empty when there is no name at all.
std::string SuggestShowFileName(std::string_view destination, std::string_view documentPath);

// The settings the export dialog sums up (UTF-8), in the order of its labels.
struct ShowExportSummary {
    std::string slides;      // "%d 枚"
    std::string menu;        // "メニューを表示しない", "常に表示する", "最初の %d 秒間"
    std::string repeat;      // "%d 回のみ", "連続に繰り返す"
    std::string magnify;     // "拡大しない", "拡大する"
    std::string autoSwitch;  // "する", "しない"
    std::string endMessage;  // as stored, '@' included
};
ShowExportSummary SummarizeShowExport(const DocumentHeader& header);

// One row of the dialog's slide list: number, time, running total, transition name.
struct ShowExportRow {
    std::string number;
    std::string seconds;
    std::string total;
    std::string transition;
};
std::vector<ShowExportRow> ShowExportRows(const DocumentHeader& header);

// ---- writing ------------------------------------------------------------------------------

// The data block of the document: the settings, then per page its time, its transition and the
// page rendered at 100 % with a white frame as a JPEG of quality 100. False after message
// 30001 (a page that cannot be rendered or encoded).
bool BuildPortableShowData(DocumentData& doc, PageRenderer& renderer, std::vector<std::uint8_t>& block,
                           const ExportProgress& progress = {});

// Writes the portable show of the document to `destination`. On failure the reason was shown
// and nothing new is left at the destination:
//   the player is missing              "roamshow" + line break + 30173 (information)
//   the destination is the player      the path + line break + 30026
//   a page cannot be made              30001
//   the player cannot be read          its path + line break + 30026
//   the destination cannot be written  30026
bool WritePortableShow(DocumentData& doc, PageRenderer& renderer, const std::string& playerPath,
                       const std::string& destination, const ExportProgress& progress = {});

// What the export dialog's 作成実行 does with the destination typed, in this order: refuses an
// unusable one (30467, 30468), remembers it in `Last`/`WritePath`, asks before replacing an
// existing file (30056; No stops here), writes the show, and on success offers to show its
// folder (30069; Yes runs `showFolder`). True when the file was written: the dialog closes.
bool ExportPortableShow(DocumentData& doc, PageRenderer& renderer, const std::string& playerPath,
                        const std::string& destination, Profile& profile, const ExportProgress& progress = {},
                        MessageOwner owner = nullptr, ShowFolderFn showFolder = &shell::ShowFolder);

}  // namespace tessaro
