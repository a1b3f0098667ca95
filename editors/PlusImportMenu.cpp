#include "editors/PlusImportMenu.h"

#include <string>

namespace tessaro::editors {
namespace {

// The mnemonics of the 30 entries of a category: 1-9, A-E, G-V (no F).
std::string EntryKey(int j) {
    static const char kKeys[] = "123456789ABCDEGHIJKLMNOPQRSTUV";
    return std::string("(&") + kKeys[j] + ")";
}

std::vector<MenuEntry> MakeEntries() {
    std::vector<MenuEntry> menu = {MenuCommand(kPlusImportFile, "ファイルからインポート(&F)"), MenuSeparator()};
    for (int c = 0; c < kCatalogCategories; ++c) {
        std::vector<MenuEntry> items = {MenuCommand(PlusCatalogCategoryCommand(c), "一括インポート(&0)"), MenuSeparator()};
        for (int j = 0; j < CatalogEntryCount(c) && j < kCatalogMaxEntries; ++j)
            items.push_back(MenuCommand(PlusCatalogCommand(c, j), CatalogDisplayName(CatalogEntry(c, j)) + EntryKey(j)));
        menu.push_back(MenuSubmenu(CatalogMenuText(c), std::move(items)));
    }
    return menu;
}

}  // namespace

const std::vector<MenuEntry>& PlusImportMenuEntries() {
    static const std::vector<MenuEntry> entries = MakeEntries();
    return entries;
}

void RegisterPlusImportMenu(CommandTable& table, std::function<void(int)> run) {
    for (int id : MenuCommandIds(PlusImportMenuEntries())) table.Register(Command{id, [run, id] { run(id); }, {}, {}, false});
}

}  // namespace tessaro::editors
