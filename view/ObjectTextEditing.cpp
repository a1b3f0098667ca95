/*
 * Runs one in-place text edit on a diagram object, from the double-click to the stored record. The
 * canvas holds the shared state: which object is edited, the editor's rectangle in zoomed pixels
 * and in page units, and whether the user resized it. Opening fills that state, a frame drag
 * rewrites it, and closing reads the page-unit rectangle back into the record inside a
 * transaction. Zoomed pixels place the window, while page units are what gets stored, so the two
 * must not be mixed.
 */
#include "view/ObjectTextEditing.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "diagram/CNodeSub.h"
#include "diagram/ObjectTextLayout.h"
#include "view/DrawPage.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/InPlaceTextEditor.h"
#include "view/TableEditing.h"
#include "view/interaction/HitTests.h"

namespace tessaro {
namespace {

constexpr int kMinArcEditor = 100;
constexpr int kBottomGrowth = 5;

int Zoomed(int v, double zoom) { return TruncToInt(v * zoom); }
// A zoom of zero or less leaves the value as it is, which avoids a division by zero. Truncation
// makes the round trip lossy: 67 at zoom 1.5 becomes 100, and 100 comes back as 66.
int Unzoomed(int v, double zoom) { return zoom > 0.0 ? TruncToInt(v / zoom) : v; }

// A zoomed rectangle in page units (left and top divided, width and height divided and added),
// and back.
Rect PageRectOf(const Rect& z, double zoom) {
    const int left = Unzoomed(z.left, zoom), top = Unzoomed(z.top, zoom);
    return {left, top, SatAdd(left, Unzoomed(SatSub(z.right, z.left), zoom)),
            SatAdd(top, Unzoomed(SatSub(z.bottom, z.top), zoom))};
}
Rect ZoomedRectOf(const Rect& p, double zoom) {
    // The size is scaled apart from the corner, so a width gives the same pixels wherever it lies.
    // At zoom 1.5, left 1 and right 4 give 1 and 1 + 4 = 5, where scaling the right edge directly
    // would give 6.
    const int left = Zoomed(p.left, zoom), top = Zoomed(p.top, zoom);
    return {left, top, SatAdd(left, Zoomed(SatSub(p.right, p.left), zoom)),
            SatAdd(top, Zoomed(SatSub(p.bottom, p.top), zoom))};
}

Rect ToClient(EditorCore& core, const Rect& r) {
    const Point s = core.Canvas().ScrollPosition();
    return {SatSub(r.left, s.x), SatSub(r.top, s.y), SatSub(r.right, s.x), SatSub(r.bottom, s.y)};
}

}  // namespace

Rect InPlaceTextEditRect(EditorCore& core, int index) {
    const ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    const double zoom = core.Canvas().Zoom();
    Rect rect;
    // Tested before the kind of object, so a separated text uses its own rectangle on nodes and
    // arcs alike.
    if (r.TextSeparated != 0) {
        const int w = r.TextRect.right - r.TextRect.left, h = r.TextRect.bottom - r.TextRect.top;
        rect.left = Zoomed(r.TextRect.left, zoom);
        rect.top = Zoomed(r.TextRect.top, zoom);
        rect.right = SatAdd(rect.left, Zoomed(w, zoom));
        rect.bottom = SatAdd(rect.top, Zoomed(h, zoom));
    } else if (r.IsNode()) {
        rect = GetZoomedObjectRect(r, zoom);
    } else {
        // The minimum applies after zooming: a text 150 wide at zoom 0.5 is 75 pixels, raised to
        // 100. An empty text rectangle gets the minimum too.
        const int w = std::max(kMinArcEditor, Zoomed(r.TextRect.right - r.TextRect.left, zoom));
        const int h = std::max(kMinArcEditor, Zoomed(r.TextRect.bottom - r.TextRect.top, zoom));
        const Point c = GetObjectAnchorPoint(r, false, zoom);
        rect = {SatSub(c.x, w / 2), SatSub(c.y, h / 2), 0, 0};
        rect.right = SatAdd(rect.left, w);
        rect.bottom = SatAdd(rect.top, h);
    }
    // Added in zoomed pixels after all three cases, so the extra height on screen is the same at
    // every zoom.
    rect.bottom = SatAdd(rect.bottom, kBottomGrowth);
    return rect;
}

Rect ObjectEditorRectAtZoom(EditorCore& core) {
    CanvasController& canvas = core.Canvas();
    // After a drag the page-unit rectangle is the master copy. Otherwise the record is read
    // afresh, which needs EditedObject to be a valid object index, as nothing checks it here.
    if (canvas.InPlaceEditResized) return ZoomedRectOf(canvas.InPlaceEditPageRect, canvas.Zoom());
    return InPlaceTextEditRect(core, canvas.EditedObject);
}

std::optional<InPlaceEditorSetup> ObjectEditorSetup(EditorCore& core, int index, const Rect& rect) {
    const double zoom = core.Canvas().Zoom();
    // An empty setup means there is nothing to edit and is handed on unchanged. The placement
    // below depends on InPlaceEditResized, so callers set that flag before they call.
    auto setup = BeginInPlaceEdit(core.Document(), index, -1, -1, zoom);
    if (setup)
        setup->placement = InPlaceTextPlacementFor(core.Document().ObjectArray[static_cast<std::size_t>(index)], zoom,
                                                   rect, core.Canvas().InPlaceEditResized);
    return setup;
}

void ResizeObjectEditor(EditorCore& core, const Rect& rect) {
    CanvasController& canvas = core.Canvas();
    const int index = canvas.EditedObject;
    // Does nothing when no object is being edited, when the index belongs to the range from
    // kFocusedTableBase up, or when the object no longer exists.
    if (index < 0 || index >= kFocusedTableBase || index >= core.Header().ObjectCount) return;
    // Only the sides the user moved change: the others keep their page units, which a trip
    // through the pixels of a zoom could shift.
    const double zoom = canvas.Zoom();
    // A reference to the canvas's field, so the comparisons below must come before the new
    // rectangle is assigned to it.
    const Rect& was = canvas.InPlaceEditRect;
    const Rect wasPage = canvas.InPlaceEditPageRect;
    Rect page;
    page.left = rect.left == was.left ? wasPage.left : Unzoomed(rect.left, zoom);
    page.top = rect.top == was.top ? wasPage.top : Unzoomed(rect.top, zoom);
    // The size is added to the page-unit left just found. With page left 67 shown at 100 at zoom
    // 1.5, dragging only the right side to 250 keeps 67 and gives 67 + 100 = 167.
    page.right = rect.right == was.right ? wasPage.right : SatAdd(page.left, Unzoomed(SatSub(rect.right, rect.left), zoom));
    page.bottom = rect.bottom == was.bottom ? wasPage.bottom : SatAdd(page.top, Unzoomed(SatSub(rect.bottom, rect.top), zoom));
    canvas.InPlaceEditRect = rect;
    canvas.InPlaceEditZoom = zoom;
    canvas.InPlaceEditPageRect = page;
    canvas.InPlaceEditResized = true;
    canvas.Redraw();
    if (InPlaceEditorWindow* window = core.InPlaceEditor) {
        window->MoveTo(ToClient(core, rect));
        // The text is laid out in the editor's new rectangle, as it will be in the text rectangle.
        if (const auto setup = ObjectEditorSetup(core, index, rect)) window->Restyle(*setup);
        window->Focus();
    }
}

bool BeginInPlaceTextEdit(EditorCore& core, int index) {
    InPlaceEditorWindow* window = core.InPlaceEditor;
    if (window == nullptr || index < 0 || index >= core.Header().ObjectCount) return false;
    CanvasController& canvas = core.Canvas();
    // Closing comes before the new rectangle is computed because it may store a new text rectangle
    // in this same object. If the open editor refuses to close, it stays and nothing new is
    // opened.
    if (canvas.EditedObject >= 0 && !EndInPlaceEdit(core)) return false;
    const Rect rect = InPlaceTextEditRect(core, index);
    // Clears what an earlier drag left behind, before the setup reads it.
    canvas.InPlaceEditResized = false;
    const auto setup = ObjectEditorSetup(core, index, rect);
    if (!setup) return false;
    canvas.EditedObject = index;
    canvas.InPlaceEditRect = rect;
    canvas.InPlaceEditZoom = canvas.Zoom();
    canvas.InPlaceEditPageRect = PageRectOf(rect, canvas.Zoom());
    canvas.Redraw();
    if (!window->Open(*setup, ToClient(core, rect))) {
        // Without this, later resize and close calls would take the object as still being edited.
        canvas.EditedObject = -1;
        canvas.InPlaceEditRect = {};
        return false;
    }
    return true;
}

bool EndObjectTextEdit(EditorCore& core) {
    CanvasController& canvas = core.Canvas();
    const int index = canvas.EditedObject;
    if (index < 0 || index >= kFocusedTableBase) return true;
    InPlaceEditorWindow* window = core.InPlaceEditor;
    std::optional<std::string> text;
    if (window != nullptr) {
        std::string refused;
        // The text is read and checked before the window closes or any state changes, so a refusal
        // leaves the whole edit as it was.
        text = EditorTextToStored(window->Text(), false, &refused);
        if (!text) {
            ShowCharacterNotStorable(refused);
            window->Focus();
            return false;
        }
        window->Close();
    }
    // What the editor covers in page units: whatever the canvas's zoom did meanwhile, the
    // rectangle it opened on or the one the user dragged it to.
    const Rect textRect = canvas.InPlaceEditPageRect;
    // The editing state is cleared before the record is looked up, so it is also gone when the
    // object is.
    canvas.ClearDragFeedback();
    canvas.EditedObject = -1;
    canvas.InPlaceEditRect = {};
    canvas.InPlaceEditResized = false;
    if (index >= core.Header().ObjectCount) return true;  // the object went away meanwhile
    // Without the control nothing typed can be read back: the text stays as it is.
    const ObjectRecord& before = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    const bool changed = text && *text != before.Text;
    // Every stored change is a step the user can undo.
    const bool moved = textRect != before.TextRect;
    EditTransaction tx(core, changed || moved ? EditTransaction::Snapshot::Take : EditTransaction::Snapshot::None);
    // Looked up again once the transaction has begun, so the writes don't rely on the record
    // having kept its address.
    ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    if (changed) {
        const bool wasEmpty = r.Text.empty();
        // Emptied text also loses its separate rectangle, so the next edit opens on the node's box
        // or between the arc's ends.
        if (text->empty()) {
            r.Text.clear();
            r.TextSeparated = 0;
        } else {
            r.Text = *text;
            // An arc's first text is shown in a rectangle of its own.
            if (wasEmpty && r.IsArc()) r.TextSeparated = 1;
        }
    }
    r.TextRect = textRect;
    // The cached layout belongs to the old text and rectangle. The work array may be shorter than
    // the index, hence the check.
    ObjectWorkArray& work = core.Work();
    if (static_cast<std::size_t>(index) < work.size())
        ResetTextLayoutCache(std::span<ObjectWork>(work.data(), work.size()), index);
    tx.Commit();
    return true;
}

bool ObjectDoubleClick(EditorCore& core, Point z) {
    const ObjectHit hit = HitTestObject(MakeHitScene(core), false, false, z);
    if (!hit.Hit() || hit.index < 0) return false;
    core.DeselectAll();
    core.Header().FocusedObject = hit.index;
    core.Work()[hit.index].Selected = 1;
    core.Canvas().TextMode = hit.textHit;
    core.SelectionChanged(true);
    // The result is ignored: the return value tells whether an object was hit, even if its editor
    // could not open.
    BeginInPlaceTextEdit(core, hit.index);
    return true;
}

}  // namespace tessaro
