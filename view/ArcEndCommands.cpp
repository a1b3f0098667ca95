/*
 * Edits the two end shapes of arcs and the direction an arc runs in, and puts these edits into the
 * command table. Holding keeps the focused arc's pair of end shapes in the core, and applying
 * later writes that pair to the selected arcs of the current page, so a hold has to come first.
 * Copying between the ends of one arc depends on FocusedPart, which selecting an end sets. The
 * edits to arcs run inside an EditTransaction that is committed when a record changed and
 * cancelled when the loop found nothing to change; the bool result tells which.
 */
#include "view/ArcEndCommands.h"

#include <utility>

#include "diagram/ArcKinds.h"
#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"

namespace tessaro {

namespace {

ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }

// The focused object when it is an arc, else -1.
int FocusedArc(EditorCore& core) {
    const int f = core.Header().FocusedObject;
    // A focus value can lie outside the object array, as when nothing or a table is focused, so
    // the range is tested before the record is read.
    if (f < 0 || f >= core.Document().ObjectsInUse()) return -1;
    return Rec(core, f).IsArc() ? f : -1;
}

bool SelectedOnPage(EditorCore& core, int i) {
    return core.Work()[static_cast<std::size_t>(i)].Selected != 0 && Rec(core, i).Page == core.Header().CurrentPage;
}

// Control point k (1-based) is KindParams[2k - 2], KindParams[2k - 1].
void SwapControlPoints(ObjectRecord& r, int a, int b) {
    std::swap(r.KindParams[static_cast<std::size_t>(2 * a - 2)], r.KindParams[static_cast<std::size_t>(2 * b - 2)]);
    std::swap(r.KindParams[static_cast<std::size_t>(2 * a - 1)], r.KindParams[static_cast<std::size_t>(2 * b - 1)]);
}

// Turns the arc round without moving its line: connections, end points and control points trade
// places, while StartArcEnd and EndArcEnd stay, so an arrowhead at the end appears at the opposite
// point.
void Reverse(ObjectRecord& r) {
    std::swap(r.StartObjectId, r.EndObjectId);
    std::swap(r.StartConnection, r.EndConnection);
    std::swap(r.StartPoint, r.EndPoint);
    switch (r.ArcKind) {
        // Of three control points the middle one keeps its place: KindParams[0] and [1] trade with
        // [4] and [5].
        case arc_kind::kCurve2: SwapControlPoints(r, 1, 3); break;
        case arc_kind::kCurve3:
        case arc_kind::kTrain:
        case arc_kind::kRail:
        case arc_kind::kBeads:
        case arc_kind::kWideCurve:
            // Five control points are put in reverse order, the third staying: indices 0, 1 trade
            // with 8, 9 and indices 2, 3 with 6, 7.
            SwapControlPoints(r, 1, 5);
            SwapControlPoints(r, 2, 4);
            break;
        default: break;  // a one-point curve is symmetric; the other kinds keep no control points
    }
}

}  // namespace

bool HoldArcEnds(EditorCore& core) {
    const int a = FocusedArc(core);
    if (a < 0) return false;
    const ObjectRecord& r = Rec(core, a);
    core.HeldArcEnds = EditorCore::HeldEnds{r.StartArcEnd, r.EndArcEnd};
    // Holding end shapes and holding objects exclude each other: a paste now pastes nothing.
    core.ObjectClipboard.clear();
    return true;
}

// Objects put on the clipboard after a hold block applying, even though the held pair is still
// there.
bool CanApplyArcEnds(EditorCore& core) { return core.HeldArcEnds.has_value() && core.ObjectClipboard.empty(); }

bool ApplyArcEnds(EditorCore& core) {
    if (!CanApplyArcEnds(core)) return false;
    const EditorCore::HeldEnds held = *core.HeldArcEnds;
    EditTransaction tx(core, EditTransaction::Snapshot::None);
    bool changed = false;
    for (int i = 0; i < core.Document().ObjectsInUse(); ++i) {
        ObjectRecord& r = Rec(core, i);
        if (!r.IsArc() || !SelectedOnPage(core, i)) continue;
        if (r.StartArcEnd == held.start && r.EndArcEnd == held.end) continue;
        r.StartArcEnd = held.start;
        r.EndArcEnd = held.end;
        changed = true;
    }
    // The held pair serves one application and is dropped even when no arc needed it.
    core.HeldArcEnds.reset();
    if (!changed) {
        tx.Cancel();
        return false;
    }
    tx.Commit();
    return true;
}

bool SelectArcEnd(EditorCore& core, int end) {
    if (FocusedArc(core) < 0) return false;
    DocumentHeader& h = core.Header();
    // A negative end toggles: 0 becomes 9, and any other part becomes 0.
    h.FocusedPart = end >= 0 ? end : (h.FocusedPart == 0 ? 9 : 0);
    core.SelectionChanged(true);
    return true;
}

bool CopyArcEnd(EditorCore& core, bool toOther) {
    const int a = FocusedArc(core);
    if (a < 0) return false;
    ObjectRecord& r = Rec(core, a);
    const bool atStart = core.Header().FocusedPart == 0;
    ArcEnd& here = atStart ? r.StartArcEnd : r.EndArcEnd;
    ArcEnd& other = atStart ? r.EndArcEnd : r.StartArcEnd;
    // Equal ends leave before the transaction is opened, so there is nothing to cancel here.
    if (here == other) return false;
    EditTransaction tx(core);
    if (toOther) other = here;
    else here = other;
    tx.Commit();
    return true;
}

bool SwapArcEnds(EditorCore& core, bool allOnPage) {
    const int focused = FocusedArc(core);
    // With allOnPage the focus plays no part, and neither does the selection: the loop takes the
    // arcs of the current page.
    if (!allOnPage && (focused < 0 || Rec(core, focused).Page != core.Header().CurrentPage)) return false;
    EditTransaction tx(core);
    bool changed = false;
    for (int i = 0; i < core.Document().ObjectsInUse(); ++i) {
        ObjectRecord& r = Rec(core, i);
        if (!r.IsArc() || r.Page != core.Header().CurrentPage || (!allOnPage && i != focused)) continue;
        if (r.StartArcEnd == r.EndArcEnd) continue;
        std::swap(r.StartArcEnd, r.EndArcEnd);
        changed = true;
    }
    if (!changed) {
        tx.Cancel();
        return false;
    }
    tx.Commit();
    return true;
}

bool ReverseArcDirection(EditorCore& core) {
    // The focus need not be an arc; the arcs to reverse come from the selection.
    if (core.Header().FocusedObject < 0) return false;
    EditTransaction tx(core);
    bool changed = false;
    for (int i = 0; i < core.Document().ObjectsInUse(); ++i) {
        ObjectRecord& r = Rec(core, i);
        if (!r.IsArc() || core.Work()[static_cast<std::size_t>(i)].Selected == 0) continue;
        Reverse(r);
        changed = true;
    }
    if (!changed) {
        tx.Cancel();
        return false;
    }
    tx.Commit();
    return true;
}

void RegisterArcEndCommands(CommandTable& table, EditorCore& core) {
    // The actions and conditions hold core by reference, so it must outlive their use through the
    // table. A non-negative EditedObject means an in-place edit is open, which disables these
    // commands.
    auto arcFocused = [&core] { return FocusedArc(core) >= 0 && core.Canvas().EditedObject < 0; };
    auto reg = [&](int id, std::function<void()> run, std::function<bool()> enabled, bool snapshot) {
        table.Register(Command{id, std::move(run), std::move(enabled), {}, snapshot});
    };
    reg(kCmdArcEndsHold, [&core] { HoldArcEnds(core); }, arcFocused, false);
    reg(kCmdArcEndsApply, [&core] { ApplyArcEnds(core); },
        [&core] { return CanApplyArcEnds(core) && core.Canvas().EditedObject < 0; }, false);
    reg(kCmdArcSelectStart, [&core] { SelectArcEnd(core, 0); }, arcFocused, false);
    reg(kCmdArcSelectEnd, [&core] { SelectArcEnd(core, 9); }, arcFocused, false);
    reg(kCmdArcSelectOtherEnd, [&core] { SelectArcEnd(core, -1); }, arcFocused, false);
    reg(kCmdArcEndCopyToOther, [&core] { CopyArcEnd(core, true); }, arcFocused, true);
    reg(kCmdArcEndCopyFromOther, [&core] { CopyArcEnd(core, false); }, arcFocused, true);
    reg(kCmdArcEndSwap, [&core] { SwapArcEnds(core, false); }, arcFocused, true);
    reg(kCmdArcEndSwapAll, [&core] { SwapArcEnds(core, true); }, [&core] { return core.Canvas().EditedObject < 0; },
        true);
    reg(kCmdArcReverse, [&core] { ReverseArcDirection(core); },
        [&core] { return core.Header().FocusedObject >= 0 && core.Canvas().EditedObject < 0; }, true);
}

}  // namespace tessaro
