#pragma once
// The plus objects in the main window: the library command (作成・挿入) runs the library dialog
// and inserts the chosen plus object in the middle of the visible canvas; a new document is
// given the built-in catalogue; changes made in the library reach the canvas and the undo
// history.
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

// A command of the library is an edit like any other, one undo step when it changes the
// document: BeginPlusLibraryChange before it changes anything records the document as it is;
// EndPlusLibraryChange after it, when it changed the document (definitions added, changed or
// deleted, node kinds renumbered), makes that the newest undo step and marks the document
// modified with the canvas and every thumbnail drawn again; when it did not, the undo history
// stays as it was.
void BeginPlusLibraryChange(EditorCore& core);
void EndPlusLibraryChange(EditorCore& core, bool changed);

// Shows object `index`: its page becomes the current page, the canvas is scrolled so that the
// object is in the middle, and it alone is selected and focused.
void ShowObjectInView(EditorCore& core, int index);

}  // namespace tessaro
