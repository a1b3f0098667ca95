/*
 * Carries an edit from the undo snapshot to the final notification. The constructor saves the
 * document before the caller changes any record, the caller then describes the change through the
 * setters, and Commit reads that description to choose what to recompute and repaint. A registered
 * command builds its transaction anew on each run.
 */
#include "view/EditTransaction.h"

#include "view/EditorCore.h"

namespace tessaro {

EditTransaction::EditTransaction(EditorCore& core, Snapshot snapshot) : core_(core) {
    if (snapshot == Snapshot::Take) snapshotTaken_ = core_.Undo().SaveSnapshot(core_.Document());
}

EditTransaction::~EditTransaction() { Commit(); }

void EditTransaction::Commit() {
    if (done_) return;
    // Set before the work starts, so a second Commit, or the destructor after an explicit one,
    // returns at once.
    done_ = true;
    CZ90417App& app = core_.App();
    DocumentData& doc = core_.Document();
    // Routes and outlines first, then the stored ends of the arcs on the objects that moved.
    if (what_ & kChangeObjects) {
        ArcDocument arcs = MakeArcDocument(doc, core_.Work());
        core_.Arcs().RecalcAllArcs(arcs);
        core_.Arcs().UpdateAttachedArcEnds(arcs, touched_);
    }
    if (scope_ == Scope::AllPages) {
        core_.RefreshAfterEdit();
        app.UpdateStatusBar(false);
    } else {
        core_.Canvas().Redraw();
        app.Doc().SetModifiedFlag(true);
        app.UpdateStatusBar(false);
    }
    // Page -1 stands for every page; otherwise the page is the one current at commit time, not at
    // construction.
    app.Changes.Notify(DocumentChange{what_, scope_ == Scope::AllPages ? -1 : doc.DocumentHeader.CurrentPage, origin_});
}

void EditTransaction::Cancel() { done_ = true; }

void RegisterEdit(CommandTable& table, EditorCore& core, int id, EditTransaction::Snapshot snapshot,
                  std::function<bool(EditTransaction&)> change, std::function<bool()> enabled,
                  std::function<bool()> checked) {
    Command c;
    c.id = id;
    c.takesSnapshot = snapshot == EditTransaction::Snapshot::Take;
    c.execute = [&core, snapshot, change = std::move(change)] {
        EditTransaction tx(core, snapshot);
        if (!change(tx)) tx.Cancel();
    };
    c.enabled = std::move(enabled);
    c.checked = std::move(checked);
    table.Register(std::move(c));
}

}  // namespace tessaro
