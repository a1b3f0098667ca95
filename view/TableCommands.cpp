/*
 * Registers the commands for cell ranges and for whole tables, holds the entries of their two
 * context menus, and picks the menu for a right click. Cell commands mostly go to the table
 * engine, which works on the range it keeps itself; table commands work on the tables flagged
 * Selected in the renderer's work array. That array runs parallel to the document's table array,
 * so one index names a table in both and they must be moved together. Picking the TABLE menu also
 * selects and focuses the clicked table, which is what the commands of that menu then act on.
 */
#include "view/TableCommands.h"

#include <algorithm>

#include "view/CommandIds.h"
#include "view/EditTransaction.h"
#include "view/TableEditing.h"

namespace tessaro {
namespace {

// A command carried out by the table engine, which takes its snapshot (or none) itself.
void RegisterEngine(CommandTable& table, EditorCore& core, int id,
                    std::function<void(CTableSub&, TableDocument&)> run, std::function<bool()> enabled) {
    Command c;
    c.id = id;
    c.takesSnapshot = true;
    c.execute = [&core, run = std::move(run)] {
        // The host is declared before the document view so that it is destroyed last: its
        // destructor commits what the engine asked for, after the engine has finished.
        CoreTableEditHost host(core);
        TableDocument doc = CoreTableDocument(core, &host);
        run(TableEngine(core), doc);
    };
    c.enabled = std::move(enabled);
    table.Register(std::move(c));
}

// The focused table, or -1.
int FocusedTable(EditorCore& core) {
    // Objects and tables share the one focus number, tables counting from kFocusedTableBase. A
    // focus of kFocusedTableBase + 2 gives 2 if at least three tables are in use; a focused
    // object, or no focus, comes out negative and gives -1.
    const int t = core.Header().FocusedObject - kFocusedTableBase;
    return t >= 0 && t < core.Document().TablesInUse() ? t : -1;
}

bool AnyTableSelected(EditorCore& core) {
    const int n = core.Document().TablesInUse();
    const TableWorkArray& work = core.Canvas().Renderer().TableWorks();
    for (int t = 0; t < n; ++t)
        if (work[static_cast<std::size_t>(t)].Selected != 0) return true;
    return false;
}

// Equal column widths (or row heights) of every selected table, on any page.
bool EqualShares(EditorCore& core, bool rows) {
    DocumentData& doc = core.Document();
    const TableWorkArray& work = core.Canvas().Renderer().TableWorks();
    bool changed = false;
    for (int t = 0; t < doc.TablesInUse(); ++t) {
        if (work[static_cast<std::size_t>(t)].Selected == 0) continue;
        TableRecord& r = doc.TableArray[static_cast<std::size_t>(t)];
        SetEqualShares(rows ? r.RowHeights : r.ColumnWidths, rows ? TableRows(r) : TableColumns(r));
        // Set for a selected table without comparing the shares, so true means that one was found,
        // not that a size differed.
        changed = true;
    }
    return changed;
}

// Removes the selected tables, keeping the others in their order (their work entries move
// with them), and empties the table clipboard. The focus stays where it is; only a focus on a
// table that went is cleared (it would name another table, or none), and a focused table that
// stays keeps the focus at its new place.
bool RemoveSelectedTables(EditorCore& core) {
    DocumentData& doc = core.Document();
    TableWorkArray& work = core.Canvas().Renderer().TableWorks();
    core.TableClipboard.clear();
    const int n = doc.TablesInUse();
    std::int32_t& focus = doc.DocumentHeader.FocusedObject;
    // Taken before the tables move up, since the focus is stored by index and the indices are
    // about to change. It is -1 when an object or nothing is focused.
    const int focusedTable = focus >= kFocusedTableBase ? focus - kFocusedTableBase : -1;
    int kept = 0;
    int focusAfter = -1;
    // Closes the gaps in place. With four tables, table 1 selected and table 3 focused: 0 stays, 2
    // moves to 1, 3 moves to 2, so kept ends at 3 and focusAfter at 2. As kept never passes t, a
    // copy overwrites only a slot already dealt with.
    for (int t = 0; t < n; ++t) {
        if (work[static_cast<std::size_t>(t)].Selected != 0) continue;
        if (t == focusedTable) focusAfter = kept;
        if (kept != t) {
            doc.TableArray[static_cast<std::size_t>(kept)] = doc.TableArray[static_cast<std::size_t>(t)];
            work[static_cast<std::size_t>(kept)] = work[static_cast<std::size_t>(t)];
        }
        ++kept;
    }
    // No table was skipped, so none has moved: leave before the focus and the cell range are
    // touched.
    if (kept == n) return false;
    // The slots past the last kept table still hold old records and work entries, Selected flags
    // included; reset them so that nothing of a removed or moved table lingers there.
    for (int t = kept; t < n; ++t) {
        doc.TableArray[static_cast<std::size_t>(t)] = TableRecord{};
        work[static_cast<std::size_t>(t)] = TableWork{};
    }
    doc.DocumentHeader.TableCount = kept;
    // A focused object keeps its focus: focusedTable is -1 then and this is passed over.
    if (focusedTable >= 0) focus = focusAfter >= 0 ? kFocusedTableBase + focusAfter : -1;
    // No cells of a table that went stay selected.
    CTableSub& tables = TableEngine(core);
    // The range names its table by index, and the move may have given that index to another table,
    // so it is dropped even when its own table stayed.
    tables.ClearRange();
    tables.EditColumn = tables.EditRow = -1;
    return true;
}

}  // namespace

// The handlers keep a reference to the core, which must outlive the command table.
void RegisterTableCommands(CommandTable& table, EditorCore& core) {
    // A range counts as set once its table and first cell are known, its last cell may still be
    // negative. While a text is open in the in-place editor the answer is false, so the cell
    // commands are disabled.
    auto rangeSet = [&core] {
        const CTableSub& t = TableEngine(core);
        return core.Canvas().EditedObject < 0 && t.RangeTable >= 0 && t.RangeTable < core.Document().TablesInUse() &&
               t.RangeFirstColumn >= 0 && t.RangeFirstRow >= 0;
    };
    // For the commands that need both corners of the range, such as merging or deleting texts.
    auto fullRange = [&core, rangeSet] {
        const CTableSub& t = TableEngine(core);
        return rangeSet() && t.RangeLastColumn >= 0 && t.RangeLastRow >= 0;
    };

    RegisterEngine(table, core, kCmdCellMerge, [](CTableSub& t, TableDocument& d) { t.MergeCells(d); }, fullRange);
    struct Insert {
        int id;
        bool isRow;
        bool after;
    };
    // The handlers run long after this loop and its temporary list are gone, so each captures its
    // entry by value. The entry {kCmdCellRowAbove, true, false}, for example, becomes
    // InsertColumnOrRow(d, true, false).
    for (const Insert& i : {Insert{kCmdCellColumnLeft, false, false}, Insert{kCmdCellColumnRight, false, true},
                            Insert{kCmdCellRowAbove, true, false}, Insert{kCmdCellRowBelow, true, true}})
        RegisterEngine(
            table, core, i.id, [i](CTableSub& t, TableDocument& d) { t.InsertColumnOrRow(d, i.isRow, i.after); },
            rangeSet);
    RegisterEngine(table, core, kCmdCellDeleteColumns, [](CTableSub& t, TableDocument& d) { t.DeleteColumnOrRow(d, false); },
                   rangeSet);
    RegisterEngine(table, core, kCmdCellDeleteRows, [](CTableSub& t, TableDocument& d) { t.DeleteColumnOrRow(d, true); },
                   rangeSet);
    RegisterEngine(table, core, kCmdCellDeleteText, [](CTableSub& t, TableDocument& d) { t.DeleteCellText(d); },
                   fullRange);
    // The same as Ctrl+C, Ctrl+X and Ctrl+V on a selected range (view/clipboard/ObjectClipboard.h).
    table.Register(Command{kCmdCellPasteText, [&core] { PasteCellRangeText(core); },
                           [&core, rangeSet] { return rangeSet() && !TableEngine(core).CopiedCells.empty(); }, {},
                           true});
    table.Register(Command{kCmdCellCutText, [&core] { CutCellRangeText(core); }, fullRange, {}, true});
    // The last flag is false, as for selecting all cells: neither changes the document, while
    // cutting and pasting do.
    table.Register(Command{kCmdCellCopyText, [&core] { CopyCellRangeText(core); }, fullRange, {}, false});
    // Every row of the range's table fitted to its texts at the next paint.
    RegisterEdit(
        table, core, kCmdCellShowAllTexts, EditTransaction::Snapshot::Take,
        [&core](EditTransaction&) {
            // Only a mark for the layout; true reports a change although no record has been
            // altered yet.
            TableEngine(core).LayoutPending = 1;
            return true;
        },
        rangeSet);

    RegisterEdit(
        table, core, kCmdTableEqualWidths, EditTransaction::Snapshot::Take,
        [&core](EditTransaction&) { return EqualShares(core, false); }, [&core] { return AnyTableSelected(core); });
    RegisterEdit(
        table, core, kCmdTableEqualHeights, EditTransaction::Snapshot::Take,
        [&core](EditTransaction&) { return EqualShares(core, true); }, [&core] { return AnyTableSelected(core); });
    RegisterEdit(
        table, core, kCmdTableDelete, EditTransaction::Snapshot::Take,
        [&core](EditTransaction&) { return RemoveSelectedTables(core); }, [&core] { return AnyTableSelected(core); });
    table.Register(Command{kCmdTableSelectAllCells,
                           [&core] {
                               // Asked again although the command is enabled only with a focused
                               // table, because the result indexes the arrays below and must not
                               // be -1.
                               const int t = FocusedTable(core);
                               if (t < 0) return;
                               CTableSub& tables = TableEngine(core);
                               const TableRecord& r = core.Document().TableArray[static_cast<std::size_t>(t)];
                               tables.RangeTable = t;
                               tables.RangeFirstColumn = tables.RangeFirstRow = 0;
                               // The range's ends are inclusive: a table of 3 columns and 4 rows
                               // gets columns 0 to 2 and rows 0 to 3.
                               tables.RangeLastColumn = TableColumns(r) - 1;
                               tables.RangeLastRow = TableRows(r) - 1;
                               // The selection passes from the table to its cells. The focus must
                               // become -1 for that: ToggleBold, for one, turns to the cell range
                               // only when nothing is focused.
                               core.Canvas().Renderer().TableWorks()[static_cast<std::size_t>(t)].Selected = 0;
                               core.Header().FocusedObject = -1;
                               // The properties are still asked for by the table's number, kept in
                               // t, as the focus no longer names it.
                               core.ShowPropertiesFor(kFocusedTableBase + t);
                               // No transaction runs here, so the redraw, the status bar and the
                               // notice to the panes are done by hand.
                               core.Canvas().Redraw();
                               if (core.App().ThePageList != nullptr) core.App().UpdateStatusBar(false);
                               core.App().Changes.Notify(
                                   DocumentChange{kChangeSelection, core.Header().CurrentPage, nullptr});
                           },
                           [&core] { return FocusedTable(core) >= 0; }, {}, false});
    RegisterEdit(
        table, core, kCmdTablesInFront, EditTransaction::Snapshot::None,
        [&core](EditTransaction&) {
            DocumentHeader& h = core.Header();
            // 0 becomes 1, and any other value becomes 0.
            h.TablesInFront = h.TablesInFront != 0 ? 0 : 1;
            return true;
        },
        {}, [&core] { return core.Header().TablesInFront == 1; });
}

const std::vector<MenuEntry>& CellMenuEntries() {
    // Built on the first call and kept, so the returned reference stays valid. The entry with id 0
    // is no command of its own but carries the four insert commands as children.
    static const std::vector<MenuEntry> entries = {
        {kCmdCellMerge, "セル合併(&U)", {}},
        {},
        {kCmdCellCopyText, "セルテキストコピー(&C)\tCtrl+C", {}},
        {kCmdCellCutText, "セルテキスト切り取り(&X)\tCtrl+X", {}},
        {kCmdCellPasteText, "コピーしたセルテキスト貼り付け(&V)\tCtrl+V", {}},
        {kCmdCellDeleteText, "セルテキスト削除(&D)\tDelete", {}},
        {},
        {0,
         "列・行の追加(&A)",
         {{kCmdCellColumnLeft, "左に列を増やす(&L)", {}},
          {kCmdCellColumnRight, "右に列を増やす(&H)", {}},
          {kCmdCellRowAbove, "上に行を増やす(&V)", {}},
          {kCmdCellRowBelow, "下に行を増やす(&B)", {}}}},
        {kCmdCellDeleteColumns, "列を削除(&R)", {}},
        {kCmdCellDeleteRows, "行を削除(&G)", {}},
        {},
        {kCmdCellShowAllTexts, "すべてのテキスト表示(&T)", {}},
    };
    return entries;
}

// Deleting and equalising act on every selected table, selecting all cells on the focused one.
// ChooseTableMenu makes the clicked table both, so after a right click they all mean the same
// table.
const std::vector<MenuEntry>& TableMenuEntries() {
    static const std::vector<MenuEntry> entries = {
        {kCmdTableCopy, "コピー(&C)\tCtrl+C", {}},
        {kCmdTableCut, "切り取り(&X)\tCtrl+X", {}},
        {kCmdTableDelete, "削除(&D)\tDelete", {}},
        {},
        {kCmdTableEqualWidths, "セル幅均等(&W)", {}},
        {kCmdTableEqualHeights, "セル高さ均等(&H)", {}},
        {},
        {kCmdTableSelectAllCells, "すべてのセルを選択(&A)", {}},
    };
    return entries;
}

TableMenuChoice ChooseTableMenu(EditorCore& core, Point client) {
    const Point s = core.Canvas().ScrollPosition();
    TableDocument doc = CoreTableDocument(core);
    CTableSub& tables = TableEngine(core);
    // The hit test works in scrolled page pixels: a click at x 50 with the canvas scrolled by 200
    // is tested at 250.
    const TableHit hit = tables.HitTestTable(doc, SatAdd(client.x, s.x), SatAdd(client.y, s.y));
    if (hit.table < 0) return TableMenuChoice::None;
    // A cell of the range of this very table: the range stays.
    if (tables.HitIsInRange(hit)) return TableMenuChoice::Cell;
    // Must come before the new focus and selection are set, or it would clear them again.
    core.DeselectAll();
    core.Header().FocusedObject = kFocusedTableBase + hit.table;
    core.Canvas().Renderer().TableWorks()[static_cast<std::size_t>(hit.table)].Selected = 1;
    core.ShowPropertiesFor(kFocusedTableBase + hit.table);
    core.Canvas().Redraw();
    core.App().Changes.Notify(DocumentChange{kChangeSelection, core.Header().CurrentPage, nullptr});
    return TableMenuChoice::Table;
}

}  // namespace tessaro
