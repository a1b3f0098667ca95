#pragma once
// The sequence every edit of the document repeats, in one object:
//
//   EditTransaction tx(core);     // 1. undo snapshot of the document as it is
//   ...change the records...      // 2. the change
//   tx.Touch(i);                  //    (objects moved: attached arc ends follow them)
//   tx.Commit();                  // 3. arcs recomputed, 4. redraw, 5. document modified,
//                                 // 6. status bar and current thumbnail, 7. panes told
//
// A transaction that is neither committed nor cancelled commits when it goes out of scope, so an
// early return after a change still refreshes everything. Cancel() says nothing changed: no
// refresh happens (a snapshot already taken stays, as an undo step that changes nothing).
//
// The commands that take no snapshot (bring to front, send to back, the selection commands,
// ...) pass Snapshot::None; they still refresh the same way. Mouse edits, commands, the
// property pane and the editors all use this; nothing repeats the steps by hand.
#include <functional>
#include <vector>

#include "app/DocumentChanges.h"
#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;

class EditTransaction {
public:
    enum class Snapshot { Take, None };
    // How far the change reaches: the current page (its thumbnail is rendered again), or every
    // page (every thumbnail, as after a page size change).
    enum class Scope { CurrentPage, AllPages };

    explicit EditTransaction(EditorCore& core, Snapshot snapshot = Snapshot::Take);
    ~EditTransaction();
    EditTransaction(const EditTransaction&) = delete;
    EditTransaction& operator=(const EditTransaction&) = delete;

    // An object whose place or shape the change moved: the stored ends of the arcs attached to
    // it are brought to it when the transaction commits.
    void Touch(int objectIndex) { touched_.push_back(objectIndex); }
    // What the change touched, for the listeners (kChangeObjects unless said otherwise).
    void SetChange(unsigned what) { what_ = what; }
    void AddChange(unsigned what) { what_ |= what; }
    void SetScope(Scope scope) { scope_ = scope; }
    // Who made the change (a listener may skip its own), null for the canvas.
    void SetOrigin(const void* origin) { origin_ = origin; }

    // Steps 3 to 7. Only the first Commit or Cancel counts.
    void Commit();
    void Cancel();
    bool SnapshotTaken() const { return snapshotTaken_; }

private:
    EditorCore& core_;
    unsigned what_ = kChangeObjects;
    Scope scope_ = Scope::CurrentPage;
    const void* origin_ = nullptr;
    std::vector<int> touched_;
    bool snapshotTaken_ = false;
    bool done_ = false;
};

// Registers a command that edits the document: it runs inside an edit transaction that takes a
// snapshot when `snapshot` is Take (the entry's takesSnapshot says the same). `change` returns
// false when it changed nothing after all, which cancels the refresh.
void RegisterEdit(CommandTable& table, EditorCore& core, int id, EditTransaction::Snapshot snapshot,
                  std::function<bool(EditTransaction&)> change, std::function<bool()> enabled = {},
                  std::function<bool()> checked = {});

}  // namespace tessaro
