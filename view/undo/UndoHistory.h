#pragma once
// Undo and redo work on whole-document snapshots: before a change the present document is
// recorded as the newest undo step; undo exchanges the present document with that step, which
// the present state replaces on the redo side, and redo does the same the other way. Nothing
// is recorded as a difference, so any edit at all can be undone by the same means.
//
// EditTransaction (view/EditTransaction.h) records the step; EditorCore::UndoRedo exchanges.
// SnapshotRing (view/undo/SnapshotRing.h) is the history the program uses.
#include "app/DocumentData.h"

namespace tessaro {

class UndoHistory {
public:
    virtual ~UndoHistory() = default;

    // Records the present document as the newest undo step and forgets every redo step. False
    // (after a notice) when it could not be recorded: the change that follows then cannot be
    // undone, but it still happens. `doc` is read only; it is not const because pictures are
    // taken out of the records for the moment the stream is written.
    virtual bool SaveSnapshot(DocumentData& doc) = 0;

    // A step recorded now and placed later, for an edit that may still come to nothing (a drag
    // that Esc cancels, a library import that finds nothing to add): HoldSnapshot records the
    // present document aside, leaving both sides as they are (false, after a notice, when it
    // could not); PlaceHeldSnapshot makes it the newest undo step as SaveSnapshot would, the
    // redo steps going; DropHeldSnapshot forgets it, so the history is as it was. At most one
    // step is held: holding again drops the older one, undo, redo and Clear drop it, and
    // SaveSnapshot meanwhile leaves it alone.
    virtual bool HoldSnapshot(DocumentData& doc) = 0;
    virtual bool PlaceHeldSnapshot() = 0;
    virtual void DropHeldSnapshot() = 0;

    virtual int UndoCount() const = 0;
    virtual int RedoCount() const = 0;

    enum class Exchange { Done, Empty, Failed };
    // Replaces the present document by the newest undo step (`undo`) or redo step, and keeps
    // the present document as the newest step of the other side. Empty: that side has no step,
    // nothing happens. Failed: the present document could not be kept or the step could not be
    // read back; after a notice the document is exactly as it was.
    virtual Exchange Restore(bool undo, DocumentData& doc) = 0;

    // Forgets every step (a new or opened document starts with nothing to undo).
    virtual void Clear() = 0;
};

}  // namespace tessaro
