/*
 * Keeps the commands and the per-menu rules in two maps and answers from them what may be chosen.
 * Both Execute overloads take the same path: the enabled test, the before-step, the enabled test
 * again, then Run, which tests nothing itself.
 */
#include "view/CommandTable.h"

namespace tessaro {

void CommandTable::Register(Command command) {
    // Copied out so that the key does not depend on a command that the next statement moves from.
    const int id = command.id;
    entries_[id] = std::move(command);
}

void CommandTable::Reserve(int id) {
    if (entries_.count(id) == 0) entries_[id] = Command{id, {}, {}, {}, false};
}

const Command* CommandTable::Find(int id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

bool CommandTable::IsEnabled(int id) const {
    const Command* c = Find(id);
    if (c == nullptr || !c->execute) return false;
    return !c->enabled || c->enabled();
}

std::optional<bool> CommandTable::Checked(int id) const {
    const Command* c = Find(id);
    if (c == nullptr || !c->checked) return std::nullopt;
    return c->checked();
}

bool CommandTable::Execute(int id) const {
    if (!IsEnabled(id)) return false;
    // The before-step can change the state a rule reads, so the rule is asked again after it.
    if (before_ && (!before_(id) || !IsEnabled(id))) return false;
    Run(id);
    return true;
}

// Callers must have had a true IsEnabled for this id: the result of Find is used without a null
// test.
void CommandTable::Run(int id) const {
    // Copies: the command may replace entries of the table while it runs.
    const Command* c = Find(id);
    const std::function<void()> run = c->execute;
    const bool changesView = c->changesView;
    run();
    if (changesView && afterViewChange_) afterViewChange_(id);
}

void CommandTable::SetMenuRule(MenuId menu, int id, std::function<bool()> enabled) {
    menuRules_[{menu, id}] = std::move(enabled);
}

bool CommandTable::IsEnabled(int id, MenuId menu) const {
    if (menu == kMainMenus) return IsEnabled(id);
    const Command* c = Find(id);
    if (c == nullptr || !c->execute) return false;
    // A menu rule replaces the command's own `enabled` function, which is not consulted here at
    // all.
    const auto rule = menuRules_.find({menu, id});
    return rule == menuRules_.end() || !rule->second || rule->second();
}

bool CommandTable::Execute(int id, MenuId menu) const {
    if (!IsEnabled(id, menu)) return false;
    if (before_ && (!before_(id) || !IsEnabled(id, menu))) return false;
    Run(id);
    return true;
}

std::vector<int> CommandTable::Ids() const {
    std::vector<int> ids;
    ids.reserve(entries_.size());
    for (const auto& [id, c] : entries_) ids.push_back(id);
    return ids;
}

}  // namespace tessaro
