#include "search/SearchCommands.h"

#include "view/CommandIds.h"
#include "view/EditorCore.h"

namespace tessaro {

void RegisterSearchCommands(CommandTable& table, EditorCore& core) {
    CZ90417App& app = core.App();
    for (const int id : {kCmdSearch, kCmdBulkReplace, kCmdDictionaryReplace, kCmdDictionaryManager, kCmdShowCurrentHit,
                         kCmdShowNextHit, kCmdShowPreviousHit, kCmdShowHitInFront, kCmdClearList, kCmdClearAllLists,
                         kCmdClearSearch}) {
        Command c;
        c.id = id;
        c.execute = [&app, id] {
            if (app.TheSearchPane != nullptr) app.TheSearchPane->RunCommand(id);
        };
        c.enabled = [&app, id] { return app.TheSearchPane != nullptr && app.TheSearchPane->IsCommandEnabled(id); };
        // The two replace commands change the document after one undo snapshot, which their
        // edit takes once the user has confirmed.
        c.takesSnapshot = id == kCmdBulkReplace || id == kCmdDictionaryReplace;
        table.Register(std::move(c));
    }
}

}  // namespace tessaro
