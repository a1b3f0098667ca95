#pragma once
// The commands of the object dialogs: the text dialog on the focused object and the image and
// node dialog ("プロパティ(&P)", 402) on the focused node. The dialogs are windows; the main
// window hands them in as runners.
#include <functional>

#include "editors/ObjectTextEdit.h"
#include "view/CommandTable.h"

namespace tessaro::editors {

// Runs the image and node dialog on the node `objectIndex` until the user closes it.
using NodeDialogRunner = std::function<void(int objectIndex)>;

// True when the focus is an object (not a table); the node dialog also wants a node.
bool CanEditObjectText(EditorCore& core);
bool CanOpenNodeDialog(EditorCore& core);

// The node dialog's command: one undo snapshot (also when the user changes nothing), then the
// dialog, whose changes show at once and belong to that step (its angle steps are their own).
void OpenNodeDialog(EditorCore& core, const NodeDialogRunner& run);

void RegisterObjectDialogCommands(CommandTable& table, EditorCore& core, TextDialogRunner text,
                                  NodeDialogRunner node, MessageOwner owner);

}  // namespace tessaro::editors
