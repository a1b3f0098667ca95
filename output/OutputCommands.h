#pragma once
// The slideshow's commands in the command table: the show from the first page (632) or from the
// page being edited (633), the rehearsal that measures slide times (634), the rehearsal with
// automatic switching (635), the chart that sets the slide times (630), the slideshow settings
// (631) and the portable show export (646). The rehearsal's chart saves its times with
// StoreSlideTimes.
#include <optional>

#include "app/DocumentHeader.h"
#include "show/ShowSettings.h"
#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;

// What only windows can do for these commands (output/ui implements it).
class OutputWindows {
public:
    virtual ~OutputWindows() = default;
    // Runs a show of the document in `mode` (show::kModeFromFirst ...) until it ends.
    virtual void RunSlideshow(int mode) = 0;
    // The settings dialog, filled from `current`: the settings to store, nothing on Cancel.
    virtual std::optional<show::ShowSettings> ChooseShowSettings(const show::ShowSettings& current) = 0;
    // The print dialog, run modally.
    virtual void Print() {}
    // Saves the current page as an image file, asking for the file and options.
    virtual void SavePageAsImage() {}
    // The portable show export dialog, until it closes.
    virtual void RunShowExport() = 0;
};

// The settings dialog on the document's slideshow settings; what it returns is stored and the
// document marked modified (no undo step: nothing drawn depends on them). False on Cancel.
bool EditSlideshowSettings(EditorCore& core, OutputWindows& windows);

// The slideshow commands are offered only for a document with an object or a table.
bool CanPresent(const DocumentHeader& header);

void RegisterOutputCommands(CommandTable& table, EditorCore& core, OutputWindows& windows);

}  // namespace tessaro
