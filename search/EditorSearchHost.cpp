#include "search/EditorSearchHost.h"

#include <span>

#include "diagram/ObjectTextLayout.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/ObjectNavigation.h"
#include "view/StackingOrder.h"

namespace tessaro {

DocumentData& EditorSearchHost::Document() { return core_.Document(); }

void EditorSearchHost::ReplaceTexts(const std::function<bool()>& replace) {
    EditTransaction tx(core_);
    if (!replace()) {
        tx.Cancel();
        return;
    }
    // Replaced texts anywhere in the document are laid out again, and every page they are on
    // gets its thumbnail drawn again.
    ObjectWorkArray& work = core_.Work();
    ResetTextLayoutCache(std::span<ObjectWork>(work.data(), work.size()), -1);
    if (TextPainter* t = core_.Canvas().Renderer().Text()) t->ResetLayouts();
    tx.SetScope(EditTransaction::Scope::AllPages);
    tx.Commit();
}

void EditorSearchHost::SetSearchHighlight(const std::string& phraseCp932, bool matchCase) {
    CanvasController& canvas = core_.Canvas();
    if (canvas.SearchPhrase == phraseCp932 && canvas.SearchMatchCase == matchCase) return;
    canvas.SearchPhrase = phraseCp932;
    canvas.SearchMatchCase = matchCase;
    // Drawn with the next paint; the commands that must show it at once redraw.
    canvas.InvalidateFrame();
    core_.InvalidateAll();
}

void EditorSearchHost::RedrawCanvas() { core_.Canvas().Redraw(); }

void EditorSearchHost::GoToObject(int objectId) { tessaro::GoToObject(core_, objectId); }

void EditorSearchHost::BringSelectionToFront() { ChangeZOrder(core_, true); }

}  // namespace tessaro
