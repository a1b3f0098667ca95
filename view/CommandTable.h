#pragma once
// The command table: one entry per command id (CommandIds.h) with what the command does, when
// it is enabled, whether it shows a check mark and whether it takes an undo snapshot. Every
// way of giving a command - ribbon, quick-access bar, menus, accelerators, context menus -
// ends in CommandTable::Execute, and every enabled and checked state the user sees comes from
// CommandTable::IsEnabled and CommandTable::Checked, so a command behaves the same wherever
// it is given.
//
// Each subsystem registers its own commands (view/ViewCommands.h, later properties/, search/,
// output/); the main window's part of the program (frame/MainCommands.h) assembles the full
// table and reserves every id that has no handler yet, so such a command is present and shown
// disabled.
//
// A pop-up menu can have rules of its own: the canvas's context menus and the page list's grey
// some items by what was right-clicked, and show every other item as it was loaded, enabled
// whenever its command is built. Such a menu is named by a MenuId, and its items are asked with
// IsEnabled(id, menu) and run with Execute(id, menu); kMainMenus are the main window's own
// menus (the ribbon, its drop-downs, the quick-access bar) and the keys, which follow each
// command's own rule.
//
// A command that changes the document is registered through RegisterEdit
// (view/EditTransaction.h), which runs it inside an edit transaction: the snapshot flag of the
// entry is the one the transaction obeys.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tessaro {

struct Command {
    int id = 0;
    // What the command does; empty while the command is not built (it then stays disabled).
    std::function<void()> execute;
    // Whether it may run now; empty: whenever it is built.
    std::function<bool()> enabled;
    // Its check mark; empty: the command shows none.
    std::function<bool()> checked;
    // True when the command changes the document and takes an undo snapshot first.
    bool takesSnapshot = false;
    // True when the command changes how the canvas draws the page without editing the document
    // (a display switch): the table repaints the canvas once the command ran, wherever it was
    // given from, so no such command can leave the page as it was drawn before.
    bool changesView = false;
};

// A pop-up menu with rules of its own (see above); the numbers are given where the menus are
// defined (view/ContextMenus.h, frame/PageListCommands.h, editors/ObjectEditorMenus.h).
using MenuId = int;
inline constexpr MenuId kMainMenus = 0;

class CommandTable {
public:
    // Adds the entry, replacing an earlier one of the same id (a subsystem that builds a
    // reserved command simply registers it).
    void Register(Command command);
    // Adds an entry without a handler unless the id has one already: present, never enabled.
    void Reserve(int id);

    const Command* Find(int id) const;
    bool Contains(int id) const { return Find(id) != nullptr; }
    // False for unknown ids and for commands that are not built.
    bool IsEnabled(int id) const;
    // The check mark, or nothing for commands that show none.
    std::optional<bool> Checked(int id) const;
    // Runs the command when it is present and enabled; false (nothing done) otherwise.
    bool Execute(int id) const;
    // A step every command takes before it runs (the main window ends its open text editors
    // there); the command runs only when it returns true and the command is still enabled.
    void SetBeforeExecute(std::function<bool(int id)> before) { before_ = std::move(before); }
    // What follows every command marked changesView (the main window repaints its canvas).
    void SetAfterViewChange(std::function<void(int id)> after) { afterViewChange_ = std::move(after); }

    // The rule of the item `id` in `menu` (not kMainMenus): enabled while `enabled` holds and
    // the command is built. Replaces an earlier rule of the same item.
    void SetMenuRule(MenuId menu, int id, std::function<bool()> enabled);
    // Whether the item `id` of `menu` can be chosen: by its rule in that menu, else whenever the
    // command is built; in kMainMenus by the command's own rule.
    bool IsEnabled(int id, MenuId menu) const;
    // Runs the item `id` chosen in `menu` when that menu offers it; false (nothing done)
    // otherwise.
    bool Execute(int id, MenuId menu) const;

    std::size_t Size() const { return entries_.size(); }
    std::vector<int> Ids() const;

private:
    void Run(int id) const;

    std::map<int, Command> entries_;
    std::function<bool(int)> before_;
    std::function<void(int)> afterViewChange_;
    std::map<std::pair<MenuId, int>, std::function<bool()>> menuRules_;
};

}  // namespace tessaro
