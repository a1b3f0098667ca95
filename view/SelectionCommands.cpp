#include "view/SelectionCommands.h"

#include "view/CommandIds.h"
#include "view/EditorCore.h"
#include "view/interaction/CanvasInteraction.h"
#include "view/interaction/Selection.h"

namespace tessaro {

void RegisterSelectionCommands(CommandTable& table, EditorCore& core) {
    // None of them while a text is edited in place (its keys belong to the editor) or while a
    // drag runs (its commit follows with the release).
    auto notEditing = [&core] { return core.Canvas().EditedObject < 0 && core.Interaction().InStandby(); };
    auto reg = [&](int id, std::function<void()> run) { table.Register(Command{id, std::move(run), notEditing, {}, false}); };
    reg(kCmdSelectAll, [&core] { SelectAllItems(core); });
    reg(kCmdSelectAllNodes, [&core] { SelectAllObjectsOfType(core, kObjectTypeNode); });
    reg(kCmdSelectAllArcs, [&core] { SelectAllObjectsOfType(core, kObjectTypeArc); });
    reg(kCmdSelectAllTables, [&core] { SelectAllTables(core); });
    reg(kCmdSelectAllTextRects, [&core] { SelectAllTextRects(core); });
    reg(kCmdSelectObject, [&core] { SelectObjectsNotTexts(core); });
    // The delete commands take their undo snapshot inside, only when something goes.
    table.Register(Command{kCmdDelete, [&core] { OnDeleteCommand(core); }, notEditing, {}, true});
    table.Register(Command{kCmdDeleteText, [&core] { DeleteSelectedTexts(core); }, notEditing, {}, true});
}

const std::vector<CanvasAccelerator>& CanvasAccelerators() {
    static const std::vector<CanvasAccelerator> keys = {
        {'A', true, kCmdSelectAll},
        {'B', true, kCmdBold},
        {'C', true, kCmdEditCopy},
        {'E', true, kCmdSelectAllNodes},
        {'F', true, kCmdSelectAllArcs},
        {'G', true, kCmdSelectAllTables},
        {'M', true, kCmdFitToText},
        {'N', true, kCmdPageNext},
        {'P', true, kCmdPagePrevious},
        {'T', true, kCmdTextOnly},
        {'V', true, kCmdEditPaste},
        {'X', true, kCmdEditCut},
        {CanvasAccelerator::kDelete, false, kCmdDelete},
        {CanvasAccelerator::kHome, true, kCmdPageFirst},
        {CanvasAccelerator::kEnd, true, kCmdPageLast},
    };
    return keys;
}

}  // namespace tessaro
