// The edit transaction: snapshot, change, refresh and one notice to the panes; commands that edit
// run inside one; the change notification survives listeners that come and go while it runs.
#include "view/EditTransaction.h"

#include <gtest/gtest.h>

#include "view/EditorFixture.h"
#include "view/insertion/ObjectInsertion.h"

namespace tessaro {
namespace {

class EditTransactionTest : public test::EditorFixture {};

TEST_F(EditTransactionTest, AnEditIsSnapshotChangeRefreshAndOneNotice) {
    App().Doc().SetModifiedFlag(false);
    listener_.changes.clear();
    window_.invalidated = 0;
    {
        EditTransaction tx(Core());
        EXPECT_TRUE(tx.SnapshotTaken());
        EXPECT_EQ(Core().Undo().UndoCount(), 1);
        Header().PageColor = 0x123456;
        tx.AddChange(kChangeSelection);
    }  // committed when it goes
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_GT(window_.invalidated, 0);
    ASSERT_EQ(listener_.changes.size(), 1u);
    EXPECT_EQ(listener_.changes[0].what, unsigned(kChangeObjects | kChangeSelection));
    EXPECT_EQ(listener_.changes[0].page, 0);

    // Cancelled: nothing refreshed, nothing told; the snapshot stays.
    App().Doc().SetModifiedFlag(false);
    {
        EditTransaction tx(Core());
        tx.Cancel();
        tx.Commit();
    }
    EXPECT_FALSE(App().Doc().IsModified());
    EXPECT_EQ(listener_.changes.size(), 1u);
    EXPECT_EQ(Core().Undo().UndoCount(), 2);

    // Without a snapshot: the same refresh, no undo step.
    {
        EditTransaction tx(Core(), EditTransaction::Snapshot::None);
        EXPECT_FALSE(tx.SnapshotTaken());
    }
    EXPECT_EQ(Core().Undo().UndoCount(), 2);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(listener_.changes.size(), 2u);
}

TEST_F(EditTransactionTest, StoredArcEndsFollowTheNodesTheyAreAttachedTo) {
    Core().SetInsertKind(31);
    ASSERT_TRUE(InsertAtPoint(Core(), 200, 200, -1, -1));
    Core().SetInsertKind(3);  // a comment: its leader ends on the note automatically
    ASSERT_TRUE(InsertAtPoint(Core(), 600, 600, -1, -1));
    Core().SetInsertKind(0);
    const int note = Count() - 1;
    const int leader = Count() - 2;
    {
        EditTransaction tx(Core());
        Doc().ObjectArray[note].Centre = {300, 700};
        tx.Touch(note);
    }
    EXPECT_EQ(Object(leader).EndPoint, (Point{300, 700}));
}

TEST_F(EditTransactionTest, EditCommandsRunInATransactionWithTheirSnapshotFlag) {
    CommandTable table;
    int runs = 0;
    RegisterEdit(table, Core(), 4711, EditTransaction::Snapshot::Take, [&](EditTransaction&) {
        ++runs;
        return true;
    });
    RegisterEdit(table, Core(), 4712, EditTransaction::Snapshot::None, [&](EditTransaction&) {
        ++runs;
        return false;  // nothing changed after all
    });
    EXPECT_TRUE(table.Find(4711)->takesSnapshot);
    EXPECT_FALSE(table.Find(4712)->takesSnapshot);
    App().Doc().SetModifiedFlag(false);
    table.Execute(4712);
    EXPECT_FALSE(App().Doc().IsModified());
    EXPECT_EQ(Core().Undo().UndoCount(), 0);
    table.Execute(4711);
    EXPECT_TRUE(App().Doc().IsModified());
    EXPECT_EQ(Core().Undo().UndoCount(), 1);
    EXPECT_EQ(runs, 2);

    // Disabled commands and unknown ids do not run.
    table.Register(Command{4713, [&] { ++runs; }, [] { return false; }});
    EXPECT_FALSE(table.Execute(4713));
    EXPECT_FALSE(table.Execute(4714));
    EXPECT_EQ(runs, 2);
}

TEST(DocumentChanges, ListenersMayLeaveOrCauseChangesWhileTheyAreTold) {
    DocumentChanges changes;
    struct Leaver : DocumentListener {
        DocumentChanges* changes = nullptr;
        DocumentListener* other = nullptr;
        int told = 0;
        void OnDocumentChanged(const DocumentChange& c) override {
            ++told;
            changes->Unsubscribe(this);
            changes->Unsubscribe(other);
            if (c.what == kChangeObjects) changes->Notify(DocumentChange{kChangeSelection});
        }
    };
    test::RecordingListener after;
    Leaver leaver;
    leaver.changes = &changes;
    leaver.other = &after;
    test::RecordingListener before;
    changes.Subscribe(&before);
    changes.Subscribe(&leaver);
    changes.Subscribe(&leaver);  // once only
    changes.Subscribe(&after);
    changes.Notify(DocumentChange{kChangeObjects});
    EXPECT_EQ(leaver.told, 1);
    // `before` heard the first change and the one the leaver caused; `after` left before its turn.
    ASSERT_EQ(before.changes.size(), 2u);
    EXPECT_EQ(before.changes[1].what, unsigned(kChangeSelection));
    EXPECT_TRUE(after.changes.empty());
    changes.Unsubscribe(&before);
    EXPECT_TRUE(changes.Empty());
}

}  // namespace
}  // namespace tessaro
