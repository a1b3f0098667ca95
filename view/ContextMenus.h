#pragma once
// The context menus of the canvas. Releasing the right button first selects what lies under
// the pointer, as a left click would, then opens the menu that fits it. The menus hold only
// command ids: their grey and check states come from the command table like every other
// menu's, and their commands run through it.
#include <vector>

#include "app/Geometry.h"
#include "view/TableCommands.h"

namespace tessaro {

class EditorCore;

enum class ContextMenu { None, View, Node, Image, Arc, Text, End, Cell, Table, Zoom };

// Chooses the menu for a right-button release at the client point and selects as it goes:
// the zoom console, then a table (a cell of the selected range keeps the selection), then an
// object (selected and focused as a click selects it; a separated text puts the canvas in text
// mode; an arc end becomes the focused part), else the empty page, where everything is
// deselected and no menu opens right of or below the page.
ContextMenu ChooseContextMenu(EditorCore& core, Point client);

// The items of a menu (a separator is an entry without id and label).
const std::vector<MenuEntry>& ContextMenuEntries(ContextMenu menu);

}  // namespace tessaro
