#include "editors/ObjectTextEdit.h"

#include "app/DocumentHeader.h"
#include "diagram/TableWork.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro::editors {
namespace {

// Objects and tables together, on every page: the question is about the whole selection.
int SelectedItemsAllPages(EditorCore& core) {
    int count = 0;
    const int objects = core.Header().ObjectCount;
    for (int i = 0; i < objects; ++i)
        if (core.Work()[static_cast<std::size_t>(i)].Selected != 0) ++count;
    const int tables = core.Header().TableCount;
    for (int i = 0; i < tables; ++i)
        if (core.TableWorks()[static_cast<std::size_t>(i)].Selected != 0) ++count;
    return count;
}

}  // namespace

bool EditObjectText(EditorCore& core, const TextDialogRunner& runDialog, MessageOwner owner) {
    const int focused = core.Header().FocusedObject;
    if (focused < 0 || focused >= kFocusedTableBase || focused >= core.Header().ObjectCount || !runDialog) return false;
    const std::optional<std::string> text =
        runDialog(core.Document().ObjectArray[static_cast<std::size_t>(focused)].Text);
    if (!text) return false;

    bool everySelected = false;
    if (SelectedItemsAllPages(core) > 1) {
        switch (ShowMessage(30099, owner, {}, MB_YESNOCANCEL | MB_ICONQUESTION)) {
            case IDYES: everySelected = true; break;
            case IDNO: break;
            default: return false;
        }
    }

    EditTransaction tx(core);
    const int page = core.Header().CurrentPage;
    const int objects = core.Header().ObjectCount;
    for (int i = 0; i < objects; ++i) {
        ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(i)];
        const bool target = i == focused ||
                            (everySelected && r.Page == page && core.Work()[static_cast<std::size_t>(i)].Selected != 0);
        if (!target) continue;
        r.Text = *text;
        if (r.Text.empty()) r.Text.shrink_to_fit();
        core.Work()[static_cast<std::size_t>(i)].ResetTextLayout();
    }
    tx.Commit();
    return true;
}

}  // namespace tessaro::editors
