#include "output/OutputCommands.h"

#include "output/ShowSetup.h"
#include "show/ShowEngine.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro {

bool CanPresent(const DocumentHeader& h) { return h.ObjectCount > 0 || h.TableCount > 0; }

void RegisterOutputCommands(CommandTable& table, EditorCore& core, OutputWindows& windows) {
    auto presentable = [&core] { return CanPresent(core.Header()); };
    const std::pair<int, int> shows[] = {
        {kCmdShowStart, show::kModeFromFirst},
        {kCmdShowFromCurrent, show::kModeFromCurrent},
        {kCmdRehearseAuto, show::kModeAutoRehearsal},
        {kCmdRehearseTimed, show::kModeRehearsal},
        // Setting the times opens the result chart alone.
        {kCmdShowAutoSettings, show::kModeResultOnly},
    };
    for (const auto& [id, mode] : shows)
        table.Register(Command{id, [&windows, mode = mode] { windows.RunSlideshow(mode); }, presentable, {}, false});
    // Printing and the page image change nothing in the document.
    table.Register(Command{kCmdFilePrint, [&windows] { windows.Print(); }, {}, {}, false});
    table.Register(Command{kCmdFileSaveImage, [&windows] { windows.SavePageAsImage(); }, {}, {}, false});
    // The group button of the show commands only opens its list.
    table.Register(Command{kCmdShowStartMenu, [] {}, presentable, {}, false});

    table.Register(Command{kCmdShowSettings, [&core, &windows] { EditSlideshowSettings(core, windows); }, presentable, {}, false});
    table.Register(Command{kCmdFileExportShow, [&windows] { windows.RunShowExport(); }, presentable, {}, false});
}

bool EditSlideshowSettings(EditorCore& core, OutputWindows& windows) {
    SlideshowSettings& stored = core.Header().SlideshowSettings;
    const std::optional<show::ShowSettings> chosen = windows.ChooseShowSettings(ShowSettingsOf(stored));
    if (!chosen) return false;
    // The settings are the document's: changing them marks it modified, with no undo step.
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    StoreShowSettings(*chosen, stored);
    // Nothing drawn depends on them.
    tx.SetChange(0);
    tx.Commit();
    return true;
}

}  // namespace tessaro
