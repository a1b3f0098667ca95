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
int Unzoomed(int v, double zoom) { return zoom > 0.0 ? TruncToInt(v / zoom) : v; }

}  // namespace

Rect InPlaceTextEditRect(EditorCore& core, int index) {
    const ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    const double zoom = core.Canvas().Zoom();
    Rect rect;
    if (r.TextSeparated != 0) {
        const int w = r.TextRect.right - r.TextRect.left, h = r.TextRect.bottom - r.TextRect.top;
        rect.left = Zoomed(r.TextRect.left, zoom);
        rect.top = Zoomed(r.TextRect.top, zoom);
        rect.right = SatAdd(rect.left, Zoomed(w, zoom));
        rect.bottom = SatAdd(rect.top, Zoomed(h, zoom));
    } else if (r.IsNode()) {
        rect = GetZoomedObjectRect(r, zoom);
    } else {
        const int w = std::max(kMinArcEditor, Zoomed(r.TextRect.right - r.TextRect.left, zoom));
        const int h = std::max(kMinArcEditor, Zoomed(r.TextRect.bottom - r.TextRect.top, zoom));
        const Point c = GetObjectAnchorPoint(r, false, zoom);
        rect = {SatSub(c.x, w / 2), SatSub(c.y, h / 2), 0, 0};
        rect.right = SatAdd(rect.left, w);
        rect.bottom = SatAdd(rect.top, h);
    }
    rect.bottom = SatAdd(rect.bottom, kBottomGrowth);
    return rect;
}

bool BeginInPlaceTextEdit(EditorCore& core, int index) {
    InPlaceEditorWindow* window = core.InPlaceEditor;
    if (window == nullptr || index < 0 || index >= core.Header().ObjectCount) return false;
    CanvasController& canvas = core.Canvas();
    if (canvas.EditedObject >= 0 && !EndInPlaceEdit(core)) return false;
    const auto setup = BeginInPlaceEdit(core.Document(), index, -1, -1, canvas.Zoom());
    if (!setup) return false;
    const Rect rect = InPlaceTextEditRect(core, index);
    const Point s = canvas.ScrollPosition();
    const Rect client{SatSub(rect.left, s.x), SatSub(rect.top, s.y), SatSub(rect.right, s.x),
                      SatSub(rect.bottom, s.y)};
    canvas.EditedObject = index;
    canvas.InPlaceEditRect = rect;
    canvas.InPlaceEditZoom = canvas.Zoom();
    canvas.Redraw();
    if (!window->Open(*setup, client)) {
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
        text = EditorTextToStored(window->Text(), false, &refused);
        if (!text) {
            ShowCharacterNotStorable(refused);
            window->Focus();
            return false;
        }
        window->Close();
    }
    const Rect editRect = canvas.InPlaceEditRect;
    // The rectangle is in pixels of the zoom it was measured at, whatever the canvas shows now.
    const double zoom = canvas.InPlaceEditZoom > 0.0 ? canvas.InPlaceEditZoom : canvas.Zoom();
    canvas.ClearDragFeedback();
    canvas.EditedObject = -1;
    canvas.InPlaceEditRect = {};
    if (index >= core.Header().ObjectCount) return true;  // the object went away meanwhile
    // Without the control nothing typed can be read back: the text stays as it is.
    const ObjectRecord& before = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    const bool changed = text && *text != before.Text;
    EditTransaction tx(core, changed ? EditTransaction::Snapshot::Take : EditTransaction::Snapshot::None);
    ObjectRecord& r = core.Document().ObjectArray[static_cast<std::size_t>(index)];
    if (changed) {
        const bool wasEmpty = r.Text.empty();
        if (text->empty()) {
            r.Text.clear();
            r.TextSeparated = 0;
        } else {
            r.Text = *text;
            // An arc's first text is shown in a rectangle of its own.
            if (wasEmpty && r.IsArc()) r.TextSeparated = 1;
        }
    }
    const int left = Unzoomed(editRect.left, zoom), top = Unzoomed(editRect.top, zoom);
    r.TextRect = {left, top, SatAdd(left, Unzoomed(editRect.right - editRect.left, zoom)),
                  SatAdd(top, Unzoomed(editRect.bottom - editRect.top, zoom))};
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
    BeginInPlaceTextEdit(core, hit.index);
    return true;
}

}  // namespace tessaro
