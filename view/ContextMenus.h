#pragma once
// The context menus of the canvas. Releasing the right button first selects what lies under
// the pointer, as a left click would, then opens the menu that fits it. The menus hold only
// command ids; their grey and check states come from the command table, by the rules each menu
// has there (RegisterContextMenus), and their commands run through it.
#include <vector>

#include "app/Geometry.h"
#include "view/CommandTable.h"
#include "view/MenuEntry.h"
#include "view/TableCommands.h"

namespace tessaro {

class EditorCore;
struct DesktopClipboard;

enum class ContextMenu { None, View, Node, Image, Arc, Text, End, Cell, Table, Zoom };

// Chooses the menu for a right-button release at the client point and selects as it goes:
// the zoom console, then a table (a cell of the selected range keeps the selection), then an
// object (selected and focused as a click selects it; a separated text puts the canvas in text
// mode; an arc end becomes the focused part), else the empty page, where everything is
// deselected and no menu opens right of or below the page.
ContextMenu ChooseContextMenu(EditorCore& core, Point client);

// The items of a menu.
const std::vector<MenuEntry>& ContextMenuEntries(ContextMenu menu);

// The menu's number in the command table, under which its items' rules are kept.
MenuId ContextMenuId(ContextMenu menu);

// The view menu's own command (340 "プロパティ": the property pane shows the view) and the rules
// by which the menus grey their items as they open. VIEW: the page steps on the first and the
// last page, paste when the clipboard holds nothing to paste (`desktop`; null: the editor's
// buffers), select all without objects, the type selections when the current page holds no
// node, arc or table. NODE, IMAGE and ARC, while something is focused: the four attribute
// copies unless two nodes are selected, the swap unless exactly two items are selected, text
// centring unless the focused object's text is separated; IMAGE: clearing the see-through
// colour when there is none; ARC: applying end shapes unless some are held, making straight
// unless the arc is a curve through points. Every other item is offered whenever its command
// is built, as the menus are loaded.
void RegisterContextMenus(CommandTable& table, EditorCore& core, DesktopClipboard* desktop);

}  // namespace tessaro
