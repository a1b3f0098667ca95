#pragma once
// Lining up, centring, spacing out and sizing the selected items of the current page: nodes,
// free arcs (both ends free, nothing attached), separated text rectangles while the canvas is
// in text mode, and tables. Attached arcs are never moved by these commands; they follow
// their nodes when the transaction commits.
//
// Every extent is taken in page units straight from the records (a turned box by its turned
// corners), so a command gives the same records at every zoom.
#include "app/Geometry.h"
#include "view/CommandTable.h"

namespace tessaro {

class EditorCore;
class EditTransaction;

enum class AlignSide { Left = 1, Right = 2, Top = 3, Bottom = 4 };

// Selected tables plus selected objects, over all pages (the enable rules count these).
int CountSelectedItems(EditorCore& core);
// Selected objects and selected tables, each over all pages.
int CountSelectedObjects(EditorCore& core);
int CountSelectedTables(EditorCore& core);

// The page-unit extent the arrange commands measure an object by (see above); for an arc
// that is not free, its bounds all the same (a focused arc is a valid reference).
Rect ArrangeExtent(EditorCore& core, int objectIndex);

// Each returns true when a record changed; the caller's transaction refreshes.
// Moves every other item so that the same edge as the focused item's lies on it.
bool AlignSelection(EditorCore& core, EditTransaction& tx, AlignSide side);
// Centres the items as one group on the page along one axis.
bool CentreSelection(EditorCore& core, EditTransaction& tx, bool vertical);
// Equal gaps between at least three items; the first and the last stay.
bool DistributeSelection(EditorCore& core, EditTransaction& tx, bool vertical);
// The focused item's width, height or both for every other item, top-left kept.
bool SameSizeSelection(EditorCore& core, EditTransaction& tx, bool width, bool both);
// Exchanges the records (and so the stacking places) of the two selected objects, or of the
// two selected tables, of the current page. False unless exactly two are selected.
bool SwapSelectedPair(EditorCore& core);

// Align 357-360, centre 361-362, distribute 363-364, same size 365-367 (each one undo step),
// and the stacking commands 558-560 (no undo step).
void RegisterArrangeCommands(CommandTable& table, EditorCore& core);

}  // namespace tessaro
