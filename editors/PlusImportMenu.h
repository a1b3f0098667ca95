#pragma once
// The plus-object library's command ids and its import menu ("インポート"): import from files,
// then one submenu per catalogue category with the whole category and its entries, each entry
// named by its display name. The library window keeps a command table of its own built here;
// the menu opens through the pop-up helper with that table.
#include <functional>
#include <vector>

#include "editors/PlusCatalog.h"
#include "view/CommandTable.h"
#include "view/MenuEntry.h"

namespace tessaro::editors {

enum PlusDlgCommand : int {
    kPlusImport = 1007, kPlusExport = 1009, kPlusNew = 1004, kPlusModify = 1006, kPlusDelete = 1005,
    kPlusDeleteAll = 1010, kPlusImportFile = 32953,
    // First command of each catalogue popup: "一括インポート", then 30 entries.
    kPlusCatalogFirst = 32954,
};
// The command of catalogue entry j of category c, and of the whole category.
constexpr int PlusCatalogCommand(int category, int entry) { return kPlusCatalogFirst + 31 * category + 1 + entry; }
constexpr int PlusCatalogCategoryCommand(int category) { return kPlusCatalogFirst + 31 * category; }

// The import menu: "ファイルからインポート", a separator, then per category "一括インポート", a
// separator and its entries up to the category's end, as "<name>(&1)".."(&V)" (no F).
const std::vector<MenuEntry>& PlusImportMenuEntries();

// Every item of the import menu runs `run` with its id; all are offered (the commands refuse
// themselves at the library's limit, with their message).
void RegisterPlusImportMenu(CommandTable& table, std::function<void(int)> run);

}  // namespace tessaro::editors
