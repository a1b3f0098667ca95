#include "editors/PlusCommands.h"

#include <algorithm>

#include "editors/PlusCatalog.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/insertion/ObjectInsertion.h"

namespace tessaro {

void RegisterEditorCommands(CommandTable& table, EditorCore& core, PlusLibraryRunner runLibrary) {
    table.Register(Command{kCmdInsertPlus,
                           [&core, run = std::move(runLibrary)] {
                               if (!run) return;
                               const int index = run(core);
                               InsertPlusObject(core, index);
                           },
                           {}, {}, false});
}

void InstallPlusObjectCatalogue(EditorCore& core) {
    core.LoadBuiltInPlusObjects = [](DocumentData& doc) { LoadBuiltInPlusObjects(doc, nullptr); };
}

bool InsertPlusObject(EditorCore& core, int index) {
    if (index < 0 || index >= core.Document().PlusObjectsInUse()) return false;
    core.SetInsertKind(kPlusObjectKindBase + index);
    const Point at = core.GetVisibleCentre();
    const bool inserted = InsertAtPoint(core, at.x, at.y, -1, -1);
    core.SetInsertKind(0);
    return inserted;
}

void BeginPlusLibraryChange(EditorCore& core) { core.Undo().HoldSnapshot(core.Document()); }

void EndPlusLibraryChange(EditorCore& core, bool changed) {
    if (!changed) {
        core.Undo().DropHeldSnapshot();
        return;
    }
    core.Undo().PlaceHeldSnapshot();
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    // Renumbered kinds change how nodes on any page are drawn.
    tx.SetScope(EditTransaction::Scope::AllPages);
    tx.Commit();
}

void ShowObjectInView(EditorCore& core, int index) {
    DocumentData& doc = core.Document();
    if (index < 0 || index >= doc.ObjectsInUse()) return;
    const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(index)];
    DocumentHeader& h = doc.DocumentHeader;
    core.DeselectAll();
    if (r.Page != h.CurrentPage && r.Page >= 0 && r.Page < h.PageCount) h.CurrentPage = r.Page;
    CanvasController& canvas = core.Canvas();
    const double zoom = canvas.Zoom();
    const Point centre = r.ObjectType == kObjectTypeArc
                             ? Point{(r.StartPoint.x + r.EndPoint.x) / 2, (r.StartPoint.y + r.EndPoint.y) / 2}
                             : r.Centre;
    const Size client = canvas.ClientSize();
    canvas.ScrollTo({TruncToInt(centre.x * zoom) - client.cx / 2, TruncToInt(centre.y * zoom) - client.cy / 2});
    ObjectWorkArray& work = core.Work();
    if (static_cast<std::size_t>(index) < work.size()) work[static_cast<std::size_t>(index)].Selected = 1;
    h.FocusedObject = index;
    // Showing an object changes what is seen, not the document.
    canvas.Redraw();
    if (core.App().ThePageList != nullptr) core.App().UpdateStatusBar(false);
    core.App().Changes.Notify(DocumentChange{kChangeSelection | kChangeView, h.CurrentPage, nullptr});
}

}  // namespace tessaro
