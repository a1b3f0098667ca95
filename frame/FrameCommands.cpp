#include "frame/FrameCommands.h"

#include <utility>

#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro::frame {

void RegisterFrameCommands(CommandTable& table, EditorCore& core) {
    using S = EditTransaction::Snapshot;
    auto toggle = [&core](EditTransaction& tx) {
        std::int32_t& mode = core.Header().GridMode;
        // A damaged or very old document may hold 0: switching on then gives the 10 spacing.
        mode = mode == 0 ? 1 : -mode;
        tx.SetChange(kChangeView);
        return true;
    };
    RegisterEdit(table, core, kCmdGridMenu, S::None, toggle, {}, [&core] { return core.Header().GridMode > 0; });
    RegisterEdit(table, core, kCmdGridNone, S::None, toggle, {}, [&core] { return core.Header().GridMode < 0; });
    const std::pair<int, int> modes[] = {{kCmdGridCross, 5}, {kCmdGrid10, 1}, {kCmdGrid40, 2}, {kCmdGrid70, 3}, {kCmdGrid100, 4}};
    for (const auto& [id, value] : modes) {
        RegisterEdit(
            table, core, id, S::None,
            [&core, value](EditTransaction& tx) {
                core.Header().GridMode = value;
                tx.SetChange(kChangeView);
                return true;
            },
            {}, [&core, value] { return core.Header().GridMode == value; });
    }
}

}  // namespace tessaro::frame
