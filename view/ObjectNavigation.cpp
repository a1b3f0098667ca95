#include "view/ObjectNavigation.h"

#include "app/Geometry.h"
#include "view/EditorCore.h"
#include "view/InPlaceEditing.h"
#include "view/TableEditing.h"

namespace tessaro {

namespace {

// The scroll position that puts the zoomed page point in the middle of the client area. An
// axis without a scroll bar (the page fits) stays at 0.
Point CentredScrollPosition(const CanvasController& canvas, Point zoomed) {
    const ScrollSizes s = canvas.CurrentScrollSizes();
    const Size client = canvas.ClientSize();
    return {s.total.cx > client.cx ? SatSub(zoomed.x, client.cx / 2) : 0,
            s.total.cy > client.cy ? SatSub(zoomed.y, client.cy / 2) : 0};
}

}  // namespace

int FindObjectByKey(const DocumentData& doc, int objectId) {
    if (objectId == -1) return -1;
    const int n = doc.ObjectsInUse();
    for (int i = 0; i < n; ++i)
        if (doc.ObjectArray[static_cast<std::size_t>(i)].ObjectId == objectId) return i;
    return -1;
}

bool GoToObject(EditorCore& core, int objectId) {
    DocumentData& doc = core.Document();
    const int index = FindObjectByKey(doc, objectId);
    if (index < 0) return false;
    // An open editor stores its text before the canvas leaves what it edits; one that must
    // stay open (its text cannot be stored) keeps the canvas where it is.
    if (!EndOpenEditors(core)) return false;
    const ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(index)];
    DocumentHeader& h = doc.DocumentHeader;
    CanvasController& canvas = core.Canvas();
    CZ90417App& app = core.App();

    // An object that names no page of the document is shown where the canvas is.
    const bool otherPage = r.Page != h.CurrentPage && r.Page >= 0 && r.Page < h.PageCount;
    if (otherPage) {
        h.CurrentPage = r.Page;
        if (app.ThePageList != nullptr) app.ThePageList->RedrawNow();
    }

    // An arc keeps no centre of its own: it is shown by the midpoint of its ends.
    const Point centre = r.ObjectType == kObjectTypeArc
                             ? Point{static_cast<int>((static_cast<long long>(r.StartPoint.x) + r.EndPoint.x) / 2),
                                     static_cast<int>((static_cast<long long>(r.StartPoint.y) + r.EndPoint.y) / 2)}
                             : r.Centre;
    core.DeselectAll();
    ObjectWorkArray& work = core.Work();
    if (static_cast<std::size_t>(index) < work.size()) work[static_cast<std::size_t>(index)].Selected = 1;
    h.FocusedObject = index;

    // A scroll draws the canvas; without one it is drawn here.
    const double zoom = canvas.Zoom();
    const Point before = canvas.ScrollPosition();
    canvas.ScrollTo(CentredScrollPosition(canvas, Point{TruncToInt(centre.x * zoom), TruncToInt(centre.y * zoom)}));
    if (canvas.ScrollPosition() == before) canvas.Redraw();
    // The status bar and the panes show what is focused now, not what was.
    app.UpdateStatusBar(false);
    app.Changes.Notify(DocumentChange{kChangeSelection | (otherPage ? kChangeView : 0u), h.CurrentPage, nullptr});
    return true;
}

}  // namespace tessaro
