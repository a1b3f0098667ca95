/*
 * Keeps and changes the selection of objects and tables on the current page, and deletes what is
 * selected. A press, a band, Tab or a command sets the Selected flags in the work entries, moves
 * FocusedObject and TextMode with them, then announces the change through SelectionChanged or
 * SelectionRedraw. Deletion reads the same flags: it closes up the record and work arrays in step,
 * so that index i names the same item in both. The band functions need the canvas's hit geometry,
 * which SelectInBand brings up to date before it calls them.
 */
#include "view/interaction/Selection.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "app/MathSub.h"
#include "diagram/ArcRouting.h"
#include "platform/Messages.h"
#include "view/EditTransaction.h"
#include "view/EditorCore.h"
#include "view/TableEditing.h"

namespace tessaro {
namespace {

// The smaller of the two sizes bounds each loop, so that an index below it is good for both the
// record array and the work array. With 12 records in use and 10 work entries the answer is 10.
int ObjectCount(EditorCore& core) { return std::min(core.Document().ObjectsInUse(), static_cast<int>(core.Work().size())); }
int TableCount(EditorCore& core) { return std::min(core.Document().TablesInUse(), static_cast<int>(core.TableWorks().size())); }

// Neither Rec nor Wk checks its index. Callers keep i between 0 and ObjectCount - 1; a table focus
// of 10,000 or more must not be passed.
ObjectRecord& Rec(EditorCore& core, int i) { return core.Document().ObjectArray[static_cast<std::size_t>(i)]; }
ObjectWork& Wk(EditorCore& core, int i) { return core.Work()[static_cast<std::size_t>(i)]; }

bool OnPage(EditorCore& core, int i) { return Rec(core, i).Page == core.Header().CurrentPage; }
bool TableOnPage(EditorCore& core, int t) {
    return core.Document().TableArray[static_cast<std::size_t>(t)].Page == core.Header().CurrentPage;
}

// Adds to the selection: the flags of other objects stay as they are, so a caller that wants a
// single selection clears them first. Nobody is notified here either; that is left to the caller.
void FocusAndSelect(EditorCore& core, int i, bool textHit) {
    core.Header().FocusedObject = i;
    Wk(core, i).Selected = 1;
    core.Canvas().TextMode = textHit;
}

// The edges count as inside on all four sides. For a band from 10 to 50, x = 50 is in and x = 51
// is out. A band with left greater than right would hold no point, hence the need for a normalised
// one.
bool InBand(const Rect& band, Point p) {
    return p.x >= band.left && p.x <= band.right && p.y >= band.top && p.y <= band.bottom;
}

// Testing corners is enough for a whole box, even a turned one, because the band is an upright
// rectangle: whatever lies between points inside it is inside too. The count must not exceed N,
// and a count of 0 gives true.
template <std::size_t N>
bool CornersInBand(const Rect& band, const std::array<Point, N>& points, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        if (!InBand(band, points[k])) return false;
    return true;
}

bool PolylineInBand(const Rect& band, const ObjectWork& w) {
    const int n = w.OutlineCount(kTargetCanvas);
    // Without this test an object that has no outline points would pass the loop below untested
    // and be selected by any band.
    if (n <= 0) return false;
    for (int k = 0; k < n; ++k)
        if (!InBand(band, w.Outline[kTargetCanvas][static_cast<std::size_t>(k)])) return false;
    return true;
}

// The object's own shape (not its text) lies wholly in the band.
bool ShapeInBand(const Rect& band, const ObjectRecord& r, const ObjectWork& w) {
    if (r.IsNode()) return CornersInBand(band, w.BoxCorners[kTargetCanvas], 4);
    return PolylineInBand(band, w);
}

// The redraw every selection command ends with; the panes hear of the new selection.
void SelectionRedraw(EditorCore& core) {
    core.Canvas().Redraw();
    core.App().Changes.Notify(DocumentChange{kChangeSelection, core.Header().CurrentPage, nullptr});
}

}  // namespace

int SelectedObjectCount(EditorCore& core) {
    int count = 0;
    for (int i = 0; i < ObjectCount(core); ++i)
        if (OnPage(core, i) && Wk(core, i).Selected != 0) ++count;
    return count;
}

int SelectedTableCount(EditorCore& core) {
    int count = 0;
    for (int t = 0; t < TableCount(core); ++t)
        if (TableOnPage(core, t) && core.TableWorks()[static_cast<std::size_t>(t)].Selected != 0) ++count;
    return count;
}

// Works in two steps: the chain of cases settles selection and focus, then the code after it picks
// the drag. Ctrl on an unselected object and Shift on a selected one return from inside the chain,
// so they start no drag. For an arc the caller must have stored the pressed part in FocusedPart
// beforehand, as the last step reads it.
PressDrag SelectForPress(EditorCore& core, int i, const Modifiers& m, bool textHit) {
    if (i < 0 || i >= ObjectCount(core)) return PressDrag::None;
    if (CanvasWindow* w = core.Window()) w->FocusCanvas();
    DocumentHeader& h = core.Header();
    // With both keys held the two flags are false, and the press is handled like a plain one.
    const bool ctrl = m.ctrl && !m.shift;
    const bool shift = m.shift && !m.ctrl;
    const bool selected = Wk(core, i).Selected != 0;

    // With no focus the modifiers make no difference: the object is selected, and the press can go
    // straight on into a drag even with Ctrl held.
    if (h.FocusedObject < 0) {
        FocusAndSelect(core, i, textHit);
        core.SelectionChanged(true);
    } else if (!selected && ctrl) {
        FocusAndSelect(core, i, textHit);
        core.SelectionChanged(true);
        return PressDrag::None;
    } else if (!selected) {
        // The old selection has to go before the new flag is set; in the other order the pressed
        // object would be deselected along with the rest.
        core.DeselectAll();
        FocusAndSelect(core, i, textHit);
        core.SelectionChanged(true);
    } else if (shift) {
        // Taking out an object that is not the focus leaves the focus where it is, and refill
        // stays false. With objects 2, 5 and 7 selected and 5 focused, Shift on 5 moves the focus
        // to 2, while Shift on 7 keeps it on 5.
        Wk(core, i).Selected = 0;
        bool refill = false;
        if (h.FocusedObject == i) {
            // The focus goes to the first selected object left on the page, if any.
            for (int k = 0; k < ObjectCount(core); ++k) {
                if (!OnPage(core, k) || Wk(core, k).Selected == 0) continue;
                h.FocusedObject = k;
                refill = true;
                break;
            }
        }
        core.SelectionChanged(refill);
        return PressDrag::None;
    } else {
        // The object is already selected, so the other flags are left alone and a group can be
        // dragged by any of its members. The change is announced only if the focus or the text
        // mode differs, or for an arc.
        bool changed = false;
        if (h.FocusedObject != i) {
            h.FocusedObject = i;
            changed = true;
        }
        // An arc's selected part may have changed with every click.
        if (core.Canvas().TextMode != textHit || Rec(core, i).IsArc()) {
            core.Canvas().TextMode = textHit;
            changed = true;
        }
        if (changed) core.SelectionChanged(true);
    }

    const ObjectRecord& r = Rec(core, i);
    // This comes before the test of Locked, so the separated text of a locked object can still be
    // dragged while the object itself stays put.
    if (textHit) return PressDrag::TextRect;
    if (r.Locked != 0) return PressDrag::None;
    if (r.IsNode()) return PressDrag::Node;
    // Parts 0 and 9 are the ones dragged as an arc end; a press on another part drags the arc as a
    // whole.
    if (r.IsArc()) return h.FocusedPart == 0 || h.FocusedPart == 9 ? PressDrag::ArcEnd : PressDrag::Arc;
    return PressDrag::None;
}

bool BandSelectTexts(EditorCore& core, const Rect& band) {
    // Flags are only set here, not cleared, so whatever was selected before stays selected. The
    // focus is dropped at once, even when the function goes on to return false.
    DocumentHeader& h = core.Header();
    h.FocusedObject = -1;
    int last = -1;
    for (int i = 0; i < ObjectCount(core); ++i) {
        const ObjectRecord& r = Rec(core, i);
        if (!OnPage(core, i) || !r.HasText() || r.TextSeparated == 0) continue;
        ObjectWork& w = Wk(core, i);
        // A text whose object is also wholly in the band is left to BandSelectObjects. With a node
        // spanning x 100 to 200 and its text 210 to 260, a band from 205 to 300 takes the text,
        // while one from 90 to 300 passes it over.
        if (!CornersInBand(band, w.TextRectCorners[kTargetCanvas], 4) || ShapeInBand(band, r, w)) continue;
        w.Selected = 1;
        last = i;
    }
    if (last < 0) return false;
    // TextMode changes only once a text was found; otherwise BandSelectObjects, which runs next,
    // turns it off.
    core.Canvas().TextMode = true;
    h.FocusedObject = last;
    return true;
}

void BandSelectObjects(EditorCore& core, const Rect& band) {
    DocumentHeader& h = core.Header();
    h.FocusedObject = -1;
    core.Canvas().TextMode = false;
    // Nodes and arcs are remembered apart because a node has precedence for the focus, whatever
    // the array order. With node 3 and arc 7 in the band, object 3 gets the focus; an arc gets it
    // only when no node was caught.
    int lastNode = -1, lastArc = -1;
    for (int i = 0; i < ObjectCount(core); ++i) {
        const ObjectRecord& r = Rec(core, i);
        if (!OnPage(core, i) || !(r.IsNode() || r.IsArc())) continue;
        ObjectWork& w = Wk(core, i);
        if (!ShapeInBand(band, r, w)) continue;
        w.Selected = 1;
        (r.IsNode() ? lastNode : lastArc) = i;
    }
    if (lastNode >= 0) h.FocusedObject = lastNode;
    else if (lastArc >= 0) h.FocusedObject = lastArc;
}

void BandSelectTables(EditorCore& core, const Rect& band) {
    // Table rectangles are stored in page units and the band is in zoomed pixels, so the corners
    // are scaled before they are compared.
    const double zoom = core.Canvas().Zoom();
    int last = -1;
    for (int t = 0; t < TableCount(core); ++t) {
        if (!TableOnPage(core, t)) continue;
        const Rect& r = core.Document().TableArray[static_cast<std::size_t>(t)].Rect;
        // The table's corners as the canvas draws them.
        const std::array<Point, 4> corners = {ZoomPoint({r.left, r.top}, zoom), ZoomPoint({r.right, r.top}, zoom),
                                              ZoomPoint({r.right, r.bottom}, zoom), ZoomPoint({r.left, r.bottom}, zoom)};
        if (!CornersInBand(band, corners, 4)) continue;
        core.TableWorks()[static_cast<std::size_t>(t)].Selected = 1;
        last = t;
    }
    // Runs after the objects, so a table in the band takes the focus from a node or arc. If table
    // 2 is the last one caught, the focus becomes 10,002. With no table caught, the focus already
    // set stays.
    if (last >= 0) core.Header().FocusedObject = kFocusedTableBase + last;
}

void SelectInBand(EditorCore& core, const Rect& band) {
    if (ObjectCount(core) == 0 && TableCount(core) == 0) return;
    // The box corners, text corners and outlines compared below come from this layout; stale ones
    // would select by where things used to be.
    core.Canvas().EnsureHitGeometry();
    // Texts and objects exclude each other because TextMode applies to the whole selection. One
    // text caught is enough to leave out the objects and tables.
    if (!BandSelectTexts(core, band)) {
        BandSelectObjects(core, band);
        BandSelectTables(core, band);
    }
    core.SelectionChanged(core.Header().FocusedObject >= 0);
    if (CanvasWindow* w = core.Window()) w->FocusCanvas();
}

void SelectNextObject(EditorCore& core, bool backward) {
    DocumentHeader& h = core.Header();
    const int n = ObjectCount(core);
    // A focused table has an index of 10,000 or more, so the upper bound sends it away here
    // together with the case of no focus.
    if (h.FocusedObject < 0 || h.FocusedObject >= n || n < 2) return;
    // At most one round: the focus may lie on another page, and the page may hold nothing.
    int next = -1;
    for (int step = 1, i = h.FocusedObject; step <= n; ++step) {
        // Wraps at both ends: with 5 objects, forward from 4 gives 0 and backward from 0 gives 4.
        // The last of the n steps comes back to the starting object, so one that is alone on its
        // page is chosen again.
        i = backward ? (i == 0 ? n - 1 : i - 1) : (i == n - 1 ? 0 : i + 1);
        if (OnPage(core, i)) {
            next = i;
            break;
        }
    }
    if (next < 0) return;
    for (int i = 0; i < n; ++i)
        if (OnPage(core, i)) Wk(core, i).Selected = 0;
    FocusAndSelect(core, next, false);
    const ObjectRecord& r = Rec(core, next);
    // An arc is centred by the point halfway between its two ends, other objects by their Centre.
    // Both are page units, so the point is zoomed before the view moves.
    const Point anchor = r.IsArc() ? CMathSub::MidPoint(r.StartPoint, r.EndPoint) : r.Centre;
    core.Canvas().CentreViewOnPoint(ZoomPoint(anchor, core.Canvas().Zoom()));
    core.SelectionChanged(true);
}

// Closes the gaps in one forward pass. With tables 0 to 4 and drop choosing 1 and 3, tables 2 and
// 4 move to slots 1 and 2, slots 3 and 4 are emptied and the count becomes 3.
void RemoveTables(EditorCore& core, const std::function<bool(int table)>& drop) {
    DocumentData& doc = core.Document();
    TableWorkArray& tableWork = core.TableWorks();
    const int tables = TableCount(core);
    int kept = 0;
    for (int t = 0; t < tables; ++t) {
        const std::size_t ts = static_cast<std::size_t>(t);
        // The question is asked for t before slot t can be overwritten, since kept never runs
        // ahead of t. This lets DeleteSelection pass a drop that reads the very flags being moved.
        if (drop(t)) continue;
        if (kept != t) {
            doc.TableArray[static_cast<std::size_t>(kept)] = std::move(doc.TableArray[ts]);
            tableWork[static_cast<std::size_t>(kept)] = tableWork[ts];
        }
        ++kept;
    }
    for (int t = kept; t < tables; ++t) {
        doc.TableArray[static_cast<std::size_t>(t)] = TableRecord{};
        tableWork[static_cast<std::size_t>(t)] = TableWork{};
    }
    doc.DocumentHeader.TableCount = kept;
    CTableSub& engine = TableEngine(core);
    // The range and the edited cell are stored as indices, which could now name a different table
    // or one that is gone.
    engine.ClearRange();
    engine.EditColumn = engine.EditRow = -1;
}

// Packs the arrays in the same way as RemoveTables, then repairs what referred to the removed
// objects. Arcs name their partners by ObjectId and not by index, so ends attached to objects that
// merely moved need no change.
void RemoveObjects(EditorCore& core, const std::function<bool(int object)>& drop) {
    DocumentData& doc = core.Document();
    DocumentHeader& h = doc.DocumentHeader;
    ObjectWorkArray& work = core.Work();
    const int n = ObjectCount(core);
    std::unordered_set<std::int32_t> removedIds;
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t is = static_cast<std::size_t>(i);
        if (drop(i)) {
            // The id is noted now because a later record may be moved into this slot, after which
            // it could no longer be read.
            removedIds.insert(doc.ObjectArray[is].ObjectId);
            continue;
        }
        // Until the first removal the indices are equal, and the test avoids moving a record onto
        // itself, which could lose its contents.
        if (kept != i) {
            doc.ObjectArray[static_cast<std::size_t>(kept)] = std::move(doc.ObjectArray[is]);
            work[static_cast<std::size_t>(kept)] = work[is];
        }
        ++kept;
    }
    // The slots left behind give up their texts and pictures (a picture shared by several
    // records goes with its last holder).
    for (int i = kept; i < n; ++i) {
        doc.ObjectArray[static_cast<std::size_t>(i)] = ObjectRecord{};
        work[static_cast<std::size_t>(i)] = ObjectWork{};
    }
    h.ObjectCount = kept;
    // Ends attached to what went come free where they are: left naming a removed id they
    // would be captured by the next object given that id.
    if (!removedIds.empty()) {
        // Runs after the packing, over the kept records only. An id of -1 marks an end attached to
        // nothing. If object 14 is removed, an arc from 14 to 20 loses its start attachment and
        // keeps its end at 20.
        for (int i = 0; i < kept; ++i) {
            ObjectRecord& r = doc.ObjectArray[static_cast<std::size_t>(i)];
            if (!r.IsArc()) continue;
            if (r.StartObjectId != -1 && removedIds.count(r.StartObjectId) != 0) {
                r.StartObjectId = -1;
                r.StartConnection = -2;
            }
            if (r.EndObjectId != -1 && removedIds.count(r.EndObjectId) != 0) {
                r.EndObjectId = -1;
                r.EndConnection = -2;
            }
        }
    }
    // Every work entry is reset, moved or not, and the renderer's caches are dropped below, so no
    // layout made for an object's former index is used again.
    for (int i = 0; i < kept; ++i) {
        work[static_cast<std::size_t>(i)].Selected = 0;
        work[static_cast<std::size_t>(i)].ResetTextLayout();
    }
    h.FocusedObject = -1;
    core.Canvas().TextMode = false;
    core.Canvas().Renderer().InvalidateLayoutCache();
    if (TextPainter* t = core.Canvas().Renderer().Text()) t->ResetLayouts();
}

bool DeleteSelection(EditorCore& core) {
    DocumentHeader& h = core.Document().DocumentHeader;
    const ObjectWorkArray& work = core.Work();
    const TableWorkArray& tableWork = core.TableWorks();
    const int n = ObjectCount(core);
    const int tables = TableCount(core);
    bool objectsSelected = false, tablesSelected = false;
    // Each search stops at the first selected item. Both answers are taken before anything is
    // removed, because RemoveTables and RemoveObjects change the flags they rest on.
    for (int i = 0; i < n && !objectsSelected; ++i) objectsSelected = work[static_cast<std::size_t>(i)].Selected != 0;
    for (int t = 0; t < tables && !tablesSelected; ++t) tablesSelected = tableWork[static_cast<std::size_t>(t)].Selected != 0;
    if (!objectsSelected && !tablesSelected) return false;

    // Opened only when there is something to delete. Both removals happen inside it and are
    // committed together, so one undo brings back tables and objects alike.
    EditTransaction tx(core);
    tx.AddChange(kChangeSelection);
    if (tablesSelected) {
        // The tables left keep their order; their work entries move with them.
        RemoveTables(core, [&tableWork](int t) { return tableWork[static_cast<std::size_t>(t)].Selected != 0; });
        // Table indices moved: a focus on a table, a cell range or an edited cell no longer
        // names the same one.
        if (h.FocusedObject >= kFocusedTableBase) h.FocusedObject = -1;
    }
    if (objectsSelected) {
        RemoveObjects(core, [&work](int i) { return work[static_cast<std::size_t>(i)].Selected != 0; });
        core.ShowPropertiesFor(1);
    }
    tx.Commit();
    return true;
}

void DeleteSelectedTexts(EditorCore& core) {
    // The targets are collected first so that no edit is opened when there are none. Their indices
    // stay good during the edit, since clearing a text removes no record.
    std::vector<int> targets;
    for (int i = 0; i < ObjectCount(core); ++i) {
        const ObjectRecord& r = Rec(core, i);
        if (OnPage(core, i) && Wk(core, i).Selected != 0 && r.TextSeparated != 0 && r.HasText()) targets.push_back(i);
    }
    if (targets.empty()) return;
    EditTransaction tx(core);
    for (int i : targets) {
        ObjectRecord& r = Rec(core, i);
        r.Text.clear();
        r.TextSeparated = 0;
        Wk(core, i).ResetTextLayout();
    }
    tx.Commit();
}

void OnDeleteCommand(EditorCore& core) {
    // The order of the tests decides what the key deletes. An open in-place editor stops it
    // altogether, a range of cells comes next, and the focused selection last.
    if (core.Canvas().EditedObject >= 0) return;
    // The hook may be unset. When it returns true it has dealt with the key, and the objects are
    // left alone.
    if (core.DeleteCellRangeText && core.DeleteCellRangeText()) return;
    if (core.Header().FocusedObject < 0) return;
    if (core.Canvas().TextMode) {
        DeleteSelectedTexts(core);
        return;
    }
    // Only a yes deletes: a box closed with Esc or its close button keeps everything.
    if (ShowMessage(30022, nullptr, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    core.HeldArcEnds.reset();
    DeleteSelection(core);
}

// ---- selection commands ------------------------------------------------------------------

void SelectAllItems(EditorCore& core) {
    // Each item takes the focus in turn, so the last one keeps it, and tables come after objects.
    // With objects 0 to 3 and table 0 on the page, the focus ends at 10,000.
    DocumentHeader& h = core.Header();
    for (int i = 0; i < ObjectCount(core); ++i) {
        if (!OnPage(core, i)) continue;
        Wk(core, i).Selected = 1;
        h.FocusedObject = i;
    }
    for (int t = 0; t < TableCount(core); ++t) {
        if (!TableOnPage(core, t)) continue;
        core.TableWorks()[static_cast<std::size_t>(t)].Selected = 1;
        h.FocusedObject = kFocusedTableBase + t;
    }
    core.Canvas().TextMode = false;
    SelectionRedraw(core);
}

void SelectAllObjectsOfType(EditorCore& core, int objectType) {
    DocumentHeader& h = core.Header();
    for (int i = 0; i < ObjectCount(core); ++i) {
        if (!OnPage(core, i)) continue;
        const bool wanted = Rec(core, i).ObjectType == objectType;
        // Written for both outcomes, so objects of the other type on this page lose their flag in
        // the same pass.
        Wk(core, i).Selected = wanted ? 1 : 0;
        if (wanted) h.FocusedObject = i;
    }
    core.Canvas().TextMode = false;
    for (TableWork& t : core.TableWorks()) t.Selected = 0;
    SelectionRedraw(core);
}

void SelectAllTables(EditorCore& core) {
    // Objects are deselected on every page, not just the current one, while tables are then
    // selected on the current page only.
    for (int i = 0; i < ObjectCount(core); ++i) Wk(core, i).Selected = 0;
    for (int t = 0; t < TableCount(core); ++t) {
        if (!TableOnPage(core, t)) continue;
        core.TableWorks()[static_cast<std::size_t>(t)].Selected = 1;
        core.Header().FocusedObject = kFocusedTableBase + t;
    }
    SelectionRedraw(core);
}

void SelectAllTextRects(EditorCore& core) {
    // Both kinds are cleared first because the flags are shared with ordinary selection: once
    // TextMode is on, a set flag stands for the object's text.
    for (int i = 0; i < ObjectCount(core); ++i) Wk(core, i).Selected = 0;
    for (TableWork& t : core.TableWorks()) t.Selected = 0;
    for (int i = 0; i < ObjectCount(core); ++i) {
        const ObjectRecord& r = Rec(core, i);
        if (!OnPage(core, i) || !r.HasText() || r.TextSeparated == 0) continue;
        Wk(core, i).Selected = 1;
        core.Header().FocusedObject = i;
    }
    core.Canvas().TextMode = true;
    SelectionRedraw(core);
}

void SelectObjectsNotTexts(EditorCore& core) {
    // The flags stay, so the objects whose texts were selected now become the selection
    // themselves.
    core.Canvas().TextMode = false;
    SelectionRedraw(core);
}

}  // namespace tessaro
