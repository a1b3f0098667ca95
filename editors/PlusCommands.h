#pragma once
// The plus objects in the main window: the library command (作成・挿入) runs the library dialog
// and inserts the chosen plus object in the middle of the visible canvas; a new document is
// given the built-in catalogue; changes made in the library reach the canvas.
#include <functional>

#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;

// Runs the library dialog over the core's document; the definition to insert, or -1.
using PlusLibraryRunner = std::function<int(EditorCore&)>;

// Registers the library command (kCmdInsertPlus).
void RegisterEditorCommands(CommandTable& table, EditorCore& core, PlusLibraryRunner runLibrary);

// Every new document of the core starts with the built-in catalogue (message box owner: the
// canvas window's, none without one).
void InstallPlusObjectCatalogue(EditorCore& core);

// Inserts a node of plus object `index` (kind 1000 + index) at the visible centre of the canvas
// in its default size, through the insert mode, which is 0 again afterwards. False when the
// index names no definition or nothing was inserted.
bool InsertPlusObject(EditorCore& core, int index);

// After the library changed the document (definitions added, changed or deleted, node kinds
// renumbered): modified, the canvas and every thumbnail drawn again. The library takes no undo
// step.
void PlusLibraryChanged(EditorCore& core);

// Shows object `index`: its page becomes the current page, the canvas is scrolled so that the
// object is in the middle, and it alone is selected and focused.
void ShowObjectInView(EditorCore& core, int index);

}  // namespace tessaro
