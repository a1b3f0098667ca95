#include "view/TextCommands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "diagram/ObjectTextDraw.h"
#include "diagram/ObjectTextLayout.h"

#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/TableEditing.h"
#include "view/interaction/HitTests.h"

namespace tessaro {

namespace {

using Snapshot = EditTransaction::Snapshot;

ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }
ObjectWork& Wk(EditorCore& core, int i) { return core.Work()[static_cast<std::size_t>(i)]; }

bool ObjectFocused(EditorCore& core) {
    const int f = core.Header().FocusedObject;
    return f >= 0 && f < core.Document().ObjectsInUse();
}

// Calls `fn` for every selected object of the current page that has a text.
void ForSelectedTexts(EditorCore& core, const std::function<void(int, ObjectRecord&)>& fn) {
    const int page = core.Header().CurrentPage;
    const int n = core.Document().ObjectsInUse();
    for (int i = 0; i < n; ++i) {
        ObjectRecord& r = Rec(core, i);
        if (Wk(core, i).Selected != 0 && r.Page == page && r.HasText()) fn(i, r);
    }
}

int Mid(int a, int b) { return static_cast<int>((static_cast<long long>(a) + b) / 2); }

// The point a text is centred on: a node's centre, an arc's midpoint.
Point ObjectCentre(const ObjectRecord& r) {
    if (r.IsArc()) return {Mid(r.StartPoint.x, r.EndPoint.x), Mid(r.StartPoint.y, r.EndPoint.y)};
    return r.Centre;
}

bool Detached(const ObjectRecord& r) { return r.TextSeparated != 0; }

void OffsetTextRect(ObjectRecord& r, int dx, int dy) {
    r.TextRect.left = SatAdd(r.TextRect.left, dx);
    r.TextRect.right = SatAdd(r.TextRect.right, dx);
    r.TextRect.top = SatAdd(r.TextRect.top, dy);
    r.TextRect.bottom = SatAdd(r.TextRect.bottom, dy);
}

// Runs `change` in one edit with a snapshot; the refresh only when it reports a change.
bool Edit(EditorCore& core, EditTransaction::Snapshot snapshot, const std::function<bool(EditTransaction&)>& change,
          bool showProperties) {
    EditTransaction tx(core, snapshot);
    if (!change(tx)) {
        tx.Cancel();
        return false;
    }
    if (showProperties) core.ShowPropertiesFor(1);
    tx.Commit();
    return true;
}

// Runs `change` on every selected object of the current page that has a text, all in one edit;
// `change` says whether it changed the object. Nothing changed: the edit is dropped.
bool EditSelectedTexts(EditorCore& core, Snapshot snapshot, bool showProperties,
                       const std::function<bool(EditTransaction&, int, ObjectRecord&)>& change) {
    return Edit(
        core, snapshot,
        [&](EditTransaction& tx) {
            bool changed = false;
            ForSelectedTexts(core, [&](int i, ObjectRecord& r) {
                if (change(tx, i, r)) changed = true;
            });
            return changed;
        },
        showProperties);
}

// Moves a detached text's rectangle onto the centre of its object along the axes asked; whether
// it moved.
bool CentreDetachedTextOn(ObjectRecord& r, bool horizontal, bool vertical) {
    if (!Detached(r)) return false;
    const Point c = ObjectCentre(r);
    const int dx = horizontal ? c.x - Mid(r.TextRect.left, r.TextRect.right) : 0;
    const int dy = vertical ? c.y - Mid(r.TextRect.top, r.TextRect.bottom) : 0;
    if (dx == 0 && dy == 0) return false;
    OffsetTextRect(r, dx, dy);
    return true;
}

bool ToggleCellBold(EditorCore& core) {
    CTableSub& tables = TableEngine(core);
    const TableDocument view = CoreTableDocument(core);
    const auto range = tables.FullRange(view);
    if (!range) return false;
    TableRecord& t = core.Document().TableArray[static_cast<std::size_t>(tables.RangeTable)];
    const std::int32_t bold = t.Cell(range->firstColumn, range->firstRow).Bold != 0 ? 0 : 1;
    return Edit(
        core, EditTransaction::Snapshot::None,
        [&](EditTransaction&) {
            bool changed = false;
            for (int c = range->firstColumn; c <= range->lastColumn; ++c)
                for (int r = range->firstRow; r <= range->lastRow; ++r) {
                    TableCell& cell = t.Cell(c, r);
                    if ((cell.Bold != 0) == (bold != 0)) continue;
                    cell.Bold = bold;
                    changed = true;
                }
            return changed;
        },
        false);
}

}  // namespace

bool ToggleBold(EditorCore& core) {
    const int focused = core.Header().FocusedObject;
    if (focused == -1) return ToggleCellBold(core);
    if (!ObjectFocused(core)) return false;  // a table is focused
    const std::int32_t bold = Rec(core, focused).Bold != 0 ? 0 : 1;
    return EditSelectedTexts(core, Snapshot::Take, true, [&](EditTransaction&, int i, ObjectRecord& r) {
        if ((r.Bold != 0) == (bold != 0)) return false;
        r.Bold = bold;
        Wk(core, i).ResetTextLayout();
        return true;
    });
}

bool SetTextLeftTop(EditorCore& core) {
    if (!ObjectFocused(core)) return false;
    return EditSelectedTexts(core, Snapshot::Take, true, [&](EditTransaction&, int i, ObjectRecord& r) {
        if (r.AlignH == 0 && r.AlignV == 0) return false;
        r.AlignH = r.AlignV = 0;
        Wk(core, i).ResetTextLayout();
        return true;
    });
}

bool SetTextOnly(EditorCore& core) {
    if (!ObjectFocused(core)) return false;
    return EditSelectedTexts(core, Snapshot::Take, true, [](EditTransaction&, int, ObjectRecord& r) {
        std::int32_t& fill = Detached(r) ? r.TextRectFillColor : r.FillKind;
        std::int32_t& line = Detached(r) ? r.TextRectLineColor : r.LineColor;
        const std::int32_t noFill = Detached(r) ? -1 : 0;
        if (fill == noFill && line == -1) return false;
        fill = noFill;
        line = -1;
        return true;
    });
}

bool CentreTextOnObject(EditorCore& core, bool horizontal) {
    if (!ObjectFocused(core)) return false;
    return EditSelectedTexts(core, Snapshot::Take, false, [horizontal](EditTransaction&, int, ObjectRecord& r) {
        return CentreDetachedTextOn(r, horizontal, !horizontal);
    });
}

bool CentreDetachedText(EditorCore& core) {
    if (!ObjectFocused(core)) return false;
    bool any = false;
    ForSelectedTexts(core, [&](int, ObjectRecord& r) { any = any || Detached(r); });
    if (!any) return false;
    return EditSelectedTexts(core, Snapshot::Take, false, [](EditTransaction&, int, ObjectRecord& r) {
        return CentreDetachedTextOn(r, true, true);
    });
}

namespace {

// Whether the text laid out in `w` fits `r`'s text area whole at the zoom, along its lines (no
// line wraps again) and across them (every line has a slot and the lines' extent lies inside).
struct TextFit {
    bool along = false;
    bool across = false;
};
TextFit FitOfLaidOutText(const ObjectRecord& r, const ObjectWork& w, int extentAcross, double zoom) {
    const TextArea a = ComputeTextArea(r, zoom);
    const int n = std::clamp<int>(w.TextLayoutValid[kTargetCanvas], 0, kMaxTextLines);
    int widest = 0;
    for (int k = 0; k < n; ++k) widest = std::max<int>(widest, w.LineWidth[kTargetCanvas][static_cast<std::size_t>(k)]);
    const bool vertical = IsVerticalText(r);
    const int across = vertical ? a.availableWidth : a.availableHeight;
    const TextSlots slots = PlanTextSlots(n, w.TextLineHeight[kTargetCanvas], r.LineSpacing, zoom, across,
                                          vertical ? r.AlignH : r.AlignV, vertical ? r.TextDirection : kTextHorizontal);
    // Lines without a pitch are never shown, however large the area.
    const bool everyLine = slots.pitch <= 0 || static_cast<int>(slots.offsets.size()) >= n;
    return TextFit{a.lineLength >= widest, across >= extentAcross && everyLine};
}

// Pixels at the zoom in page units, rounded up: the page size that holds them.
int PageUnitsHolding(int pixels, double zoom) { return TruncToInt(std::ceil(pixels / zoom)); }

}  // namespace

bool FitToText(EditorCore& core) {
    if (!ObjectFocused(core)) return false;
    // The extents are those of the last canvas layout; lay the page out when it is stale.
    core.Canvas().EnsureHitGeometry();
    const double zoom = core.Canvas().Zoom();
    auto toPage = [zoom](int v) { return TruncToInt(v / zoom); };
    return EditSelectedTexts(core, Snapshot::Take, true, [&](EditTransaction& tx, int i, ObjectRecord& r) {
        const Rect& e = Wk(core, i).TextExtent[kTargetCanvas];
        if (e.right <= e.left || e.bottom <= e.top) return false;
        // The fit reads every line of the layout, not only those the paint showed.
        core.Canvas().EnsureWholeTextLayout(i);
        // The extent's size in page units is rounded up, and a node's box takes its odd unit
        // too: a box a unit smaller than its text wraps the text and loses its last line.
        const int w = PageUnitsHolding(e.right - e.left, zoom);
        const int h = PageUnitsHolding(e.bottom - e.top, zoom);
        const auto& m = r.TextMargins;
        const bool vertical = IsVerticalText(r);
        const int extentAcross = vertical ? e.right - e.left : e.bottom - e.top;
        // Whatever the truncations of the zoomed area take off is given back a step at a time
        // until the laid-out lines fit whole (a bounded search: an area that does not follow
        // the size, as a shape's own text rectangle does not, ends it at once).
        ObjectRecord probe = r;
        const int pixel = std::max(1, PageUnitsHolding(1, zoom));  // page units of one pixel
        auto grow = [&](auto widen, auto heighten) {
            for (int step = 0; step < 64; ++step) {
                const TextFit fit = FitOfLaidOutText(probe, Wk(core, i), extentAcross, zoom);
                const bool wideEnough = vertical ? fit.across : fit.along;
                const bool highEnough = vertical ? fit.along : fit.across;
                if (wideEnough && highEnough) return;
                const TextArea before = ComputeTextArea(probe, zoom);
                if (!wideEnough) widen();
                if (!highEnough) heighten();
                const TextArea after = ComputeTextArea(probe, zoom);
                if (after.width == before.width && after.height == before.height) return;
            }
        };
        if (Detached(r)) {
            const int left = SatSub(toPage(e.left), m[0]), top = SatSub(toPage(e.top), m[1]);
            probe.TextRect = {left, top, SatAdd(SatAdd(SatAdd(left, m[0]), w), m[2]),
                              SatAdd(SatAdd(SatAdd(top, m[1]), h), m[3])};
            grow([&] { probe.TextRect.right = SatAdd(probe.TextRect.right, pixel); },
                 [&] { probe.TextRect.bottom = SatAdd(probe.TextRect.bottom, pixel); });
            if (probe.TextRect == r.TextRect) return false;
            r.TextRect = probe.TextRect;
        } else {
            auto halfOf = [](long long v) { return static_cast<int>(std::clamp<long long>((v + 1) / 2, 0, std::numeric_limits<int>::max())); };
            probe.HalfSize = {halfOf(static_cast<long long>(w) + m[0] + m[2]), halfOf(static_cast<long long>(h) + m[1] + m[3])};
            grow([&] { probe.HalfSize.x = SatAdd(probe.HalfSize.x, (pixel + 1) / 2); },
                 [&] { probe.HalfSize.y = SatAdd(probe.HalfSize.y, (pixel + 1) / 2); });
            if (probe.HalfSize == r.HalfSize) return false;
            r.HalfSize = probe.HalfSize;
            tx.Touch(i);
        }
        Wk(core, i).ResetTextLayout();
        return true;
    });
}

bool StepFontSize(EditorCore& core, int delta) {
    if (!ObjectFocused(core)) return false;
    return EditSelectedTexts(core, Snapshot::None, false, [&](EditTransaction&, int i, ObjectRecord& r) {
        const int lo = std::min(r.FontSize, kMinStepFontSize);
        const int hi = std::max(r.FontSize, kMaxStepFontSize);
        const int size = std::clamp(SatAdd(r.FontSize, delta), lo, hi);
        if (size == r.FontSize) return false;
        r.FontSize = size;
        Wk(core, i).ResetTextLayout();
        return true;
    });
}

bool StepFontSizeAt(EditorCore& core, Point client, bool up) {
    if (!ObjectFocused(core) || core.Canvas().EditedObject >= 0) return false;
    const Point s = core.Canvas().ScrollPosition();
    const int i = HitTestNodeTextArea(MakeHitScene(core), Point{SatAdd(client.x, s.x), SatAdd(client.y, s.y)});
    if (i < 0 || Wk(core, i).Selected == 0) return false;
    StepFontSize(core, up ? 1 : -1);
    return true;
}

void RegisterTextCommands(CommandTable& table, EditorCore& core) {
    auto objectFocused = [&core] { return ObjectFocused(core) && core.Canvas().EditedObject < 0; };
    auto reg = [&](int id, std::function<void()> run, std::function<bool()> enabled, bool snapshot) {
        table.Register(Command{id, std::move(run), std::move(enabled), {}, snapshot});
    };
    reg(kCmdBold, [&core] { ToggleBold(core); },
        [&core] { return core.Canvas().EditedObject < 0 && core.Header().FocusedObject < kFocusedTableBase; }, true);
    reg(kCmdTextLeftTop, [&core] { SetTextLeftTop(core); }, objectFocused, true);
    reg(kCmdTextOnly, [&core] { SetTextOnly(core); }, objectFocused, true);
    reg(kCmdTextCentre, [&core] { CentreDetachedText(core); }, objectFocused, true);
    reg(kCmdTextCentreH, [&core] { CentreTextOnObject(core, true); }, objectFocused, true);
    reg(kCmdTextCentreV, [&core] { CentreTextOnObject(core, false); }, objectFocused, true);
    reg(kCmdFitToText, [&core] { FitToText(core); }, objectFocused, true);
}

}  // namespace tessaro
