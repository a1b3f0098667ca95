#pragma once
// The commands of tables and cells (the TABLE and CELL context menus, and the tables-in-front
// switch), and the choice of those menus for a right click on the canvas.
#include <string>
#include <vector>

#include "app/Geometry.h"
#include "view/CommandTable.h"
#include "view/EditorCore.h"
#include "view/MenuEntry.h"

namespace tessaro {

void RegisterTableCommands(CommandTable& table, EditorCore& core);

const std::vector<MenuEntry>& CellMenuEntries();
const std::vector<MenuEntry>& TableMenuEntries();

// The menu a right click at a client point opens over a table: CELL on a cell of the selected
// range (of that same table), which keeps the selection; TABLE elsewhere on a table, which
// selects and focuses that table alone. None when no table is there.
enum class TableMenuChoice { None, Cell, Table };
TableMenuChoice ChooseTableMenu(EditorCore& core, Point client);

}  // namespace tessaro
