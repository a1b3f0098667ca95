/*
 * Decides when the object dialogs may open and enters their commands in the command table. Both
 * availability checks go through the same lookup of the focused object, and opening the node
 * dialog checks again before it takes the undo step and calls the runner.
 */
#include "editors/ObjectDialogCommands.h"

#include "app/DocumentHeader.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro::editors {
namespace {

const ObjectRecord* Focused(EditorCore& core) {
    const int f = core.Header().FocusedObject;
    // Values from kFocusedTableBase up stand for tables, so they must not be used as an index into
    // ObjectArray.
    if (f < 0 || f >= kFocusedTableBase || f >= core.Header().ObjectCount) return nullptr;
    return &core.Document().ObjectArray[static_cast<std::size_t>(f)];
}

}  // namespace

bool CanEditObjectText(EditorCore& core) { return Focused(core) != nullptr; }

bool CanOpenNodeDialog(EditorCore& core) {
    const ObjectRecord* r = Focused(core);
    return r != nullptr && r->IsNode();
}

void OpenNodeDialog(EditorCore& core, const NodeDialogRunner& run) {
    if (!CanOpenNodeDialog(core) || !run) return;
    {
        // The undo step comes before the dialog; the dialog's own changes refresh as they happen.
        EditTransaction tx(core);
        // The braces end this transaction before the runner starts, so it is not open around the
        // dialog's own edits.
        tx.Cancel();
    }
    run(core.Header().FocusedObject);
}

void RegisterObjectDialogCommands(CommandTable& table, EditorCore& core, TextDialogRunner text,
                                  NodeDialogRunner node, MessageOwner owner) {
    // The closures hold the core by reference, so it must outlive the table; the runners are moved
    // into them.
    table.Register(Command{kCmdEditObjectText,
                           [&core, text = std::move(text), owner] { EditObjectText(core, text, owner); },
                           [&core] { return CanEditObjectText(core); }, {}, true});
    table.Register(Command{kCmdObjectDialog, [&core, node = std::move(node)] { OpenNodeDialog(core, node); },
                           [&core] { return CanOpenNodeDialog(core); }, {}, true});
}

}  // namespace tessaro::editors
