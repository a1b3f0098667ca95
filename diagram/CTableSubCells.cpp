// Cell operations: the selected range, merging, cell texts (copy, delete, paste), inserting
// and deleting columns and rows, and the in-place editing of one cell.
#include <algorithm>
#include <optional>

#include "diagram/CTableSub.h"

namespace tessaro {

namespace {

// Calls one parameterless member of the canvas host through a member pointer, so an override in
// the derived host still runs. Without a host it does nothing, which lets the cell operations run
// headless.
void Host(TableDocument& doc, void (TableEditHost::*call)()) {
    if (doc.host) (doc.host->*call)();
}

void Refresh(TableDocument& doc) {
    Host(doc, &TableEditHost::Redraw);
    Host(doc, &TableEditHost::MarkModified);
    Host(doc, &TableEditHost::UpdateStatusBar);
}

// Copies the stretch before each hit, then the replacement, and goes on searching behind the hit,
// so inserted text is never scanned again. `from` must not be empty: the position would then never
// advance and the loop would not end.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t pos = 0;;) {
        const std::size_t hit = s.find(from, pos);
        out.append(s.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos));
        if (hit == std::string_view::npos) return out;
        out.append(to);
        pos = hit + from.size();
    }
}

// The column (row) whose span holds v: 0 before the first boundary, the last one beyond.
int SpanIndex(const std::array<int, kTableBoundaryCount>& b, int count, int v) {
    // A point left of (above) the table counts as the first column (row), so a drag that leaves
    // the table still gives a valid index.
    if (v < b[0]) return 0;
    // Both ends of a span are inclusive and the first match wins, so a point exactly on an inner
    // boundary belongs to the column before it: with boundaries 0, 40, 80 the value 40 gives 0.
    for (int k = 0; k < count; ++k)
        if (b[static_cast<std::size_t>(k)] <= v && v <= b[static_cast<std::size_t>(k + 1)]) return k;
    return count - 1;
}

// Per-mille shares of the remaining columns (rows) from their old shares: every one from the
// second on in proportion, the first the rest to 1000.
void Reshare(std::span<std::int32_t> shares, int count) {
    if (count <= 0) return;
    if (count == 1) {
        shares[0] = 1000;
        return;
    }
    // The sum is taken over the old shares before any of them is overwritten; the loop below needs
    // it unchanged. It normally falls short of 1000 here, by the shares of the columns or rows
    // just deleted.
    std::int64_t sum = 0;
    for (int k = 0; k < count; ++k) sum += shares[static_cast<std::size_t>(k)];
    // Shares a damaged file left at nothing are shared out evenly instead of divided by.
    if (sum <= 0) {
        SetEqualShares(shares, count);
        return;
    }
    // Division rounds down, so the shares from the second on may not add up exactly and the first
    // absorbs the difference. Old shares 250, 250, 250 have the sum 750: the second and third
    // become 333 each, and the first 1000 - 666 = 334.
    std::int64_t rest = 0;
    for (int k = 1; k < count; ++k) {
        const std::int32_t s = ClampToInt(static_cast<std::int64_t>(shares[static_cast<std::size_t>(k)]) * 1000 / sum);
        shares[static_cast<std::size_t>(k)] = s;
        rest += s;
    }
    shares[0] = ClampToInt(1000 - rest);
}

}  // namespace

// Hit-tests the drag start afresh on each call and builds the range from that anchor, not from the
// previous range, so the range shrinks again when the pointer comes back. A start that is not on a
// cell leaves the range as it was.
int CTableSub::TrackCellRangeSelection(TableDocument& doc, Point start, int x, int y) {
    const TableHit anchor = HitTestTable(doc, start.x, start.y);
    if (anchor.table < 0 || anchor.column < 0 || anchor.row < 0) return 0;
    const TableRecord& t = doc.Table(anchor.table);
    const TableWork& w = doc.Work(anchor.table);
    const int columns = TableColumns(t), rows = TableRows(t);
    // The end cell is looked up in the anchor's own table, using the boundaries kept in its work
    // entry, so a pointer beyond the table or over another one selects up to the nearest edge.
    const int c = SpanIndex(w.ColumnX, columns, x), r = SpanIndex(w.RowY, rows, y);
    CellSpan s{std::min(anchor.column, c), std::min(anchor.row, r), std::max(anchor.column, c), std::max(anchor.row, r)};
    // Twice over: a block reached by growing may reach further blocks.
    for (int pass = 0; pass < 2; ++pass) {
        // The loops run over a copy, since `s` grows while they look at the cells. Example: a drag
        // from (0, 0) to (1, 1), with cells (1, 1) and (2, 1) merged, widens the range to column 2
        // in the first pass; the second pass then also looks at the blocks of column 2.
        const CellSpan before = s;
        for (int rr = before.firstRow; rr <= before.lastRow; ++rr) {
            for (int cc = before.firstColumn; cc <= before.lastColumn; ++cc) {
                const CellSpan b = GetMergedCellSpan(t, cc, rr);
                s.firstColumn = std::min(s.firstColumn, b.firstColumn);
                s.firstRow = std::min(s.firstRow, b.firstRow);
                s.lastColumn = std::max(s.lastColumn, b.lastColumn);
                s.lastRow = std::max(s.lastRow, b.lastRow);
            }
        }
    }
    const bool changed = RangeTable != anchor.table || RangeFirstColumn != s.firstColumn ||
                         RangeLastColumn != s.lastColumn || RangeFirstRow != s.firstRow || RangeLastRow != s.lastRow;
    RangeTable = anchor.table;
    RangeFirstColumn = s.firstColumn;
    RangeLastColumn = s.lastColumn;
    RangeFirstRow = s.firstRow;
    RangeLastRow = s.lastRow;
    if (!changed) return 0;
    // Only the selection changed, not the document, so the modified flag is left alone and Refresh
    // is not used.
    Host(doc, &TableEditHost::Redraw);
    Host(doc, &TableEditHost::UpdateStatusBar);
    return 1;
}

// Joins the range into one block by setting its inner edges to -1 and gathers the texts, row by
// row and left to right, into the top-left cell. That is also the cell BeginCellEdit opens for a
// block.
int CTableSub::MergeCells(TableDocument& doc) {
    const auto range = FullRange(doc);
    if (!range) return 0;
    Host(doc, &TableEditHost::SaveUndoSnapshot);
    TableRecord& t = doc.Table(RangeTable);
    std::string merged;
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        for (int c = range->firstColumn; c <= range->lastColumn; ++c) {
            TableCell& cell = t.Cell(c, r);
            cell.DiagonalColor = -1;
            // The last column and the last row keep their outer edges, otherwise the block would
            // run on into its neighbours. For columns 1 to 2 and rows 0 to 1, column 1 loses its
            // right edges and row 0 its bottom edges.
            if (c != range->lastColumn) cell.RightColor = -1;
            if (r != range->lastRow) cell.BottomColor = -1;
            const std::string text = cell.TextString();
            if (!text.empty()) {
                merged += '\n';
                merged += text;
                cell.SetText("");
            }
        }
    }
    // Stored only after the loop, because the loop empties the top-left cell along with the
    // others.
    t.Cell(range->firstColumn, range->firstRow).SetText(merged);
    Refresh(doc);
    return 1;
}

// Line feeds inside a cell are written as "|@", since a bare line feed ends a row; PasteCellText
// turns them back. A row holding "a", line feed, "b" and then an empty cell becomes "a|@b", two
// tabs and a line feed. Without a full range the earlier copied text stays.
int CTableSub::CopyCellText(const TableDocument& doc) {
    const auto range = FullRange(doc);
    if (!range) return 0;
    const TableRecord& t = doc.Table(RangeTable);
    CopiedCells.clear();
    for (int r = range->firstRow; r <= range->lastRow; ++r) {
        for (int c = range->firstColumn; c <= range->lastColumn; ++c) {
            CopiedCells += ReplaceAll(t.Cell(c, r).TextString(), "\n", "|@");
            CopiedCells += '\t';
        }
        CopiedCells += '\n';
    }
    return 1;
}

int CTableSub::DeleteCellText(TableDocument& doc) {
    const auto range = FullRange(doc);
    if (!range) return 0;
    TableRecord& t = doc.Table(RangeTable);
    bool any = false;
    // Looks for a first non-empty text before anything is touched, so deleting from empty cells
    // adds no undo step and does not mark the document modified.
    for (int r = range->firstRow; r <= range->lastRow && !any; ++r)
        for (int c = range->firstColumn; c <= range->lastColumn && !any; ++c) any = t.Cell(c, r).Text[0] != '\0';
    if (!any) return 0;
    Host(doc, &TableEditHost::SaveUndoSnapshot);
    for (int r = range->firstRow; r <= range->lastRow; ++r)
        for (int c = range->firstColumn; c <= range->lastColumn; ++c) t.Cell(c, r).SetText("");
    // The texts are gone from the document: it must be saved again.
    Refresh(doc);
    return 1;
}

// Only the top-left corner of the range matters: the pieces are laid out from there, past the end
// of the range if there are more, and cut off at the table's last column and row.
int CTableSub::PasteCellText(TableDocument& doc) {
    if (!doc.IsTable(RangeTable) || RangeFirstColumn < 0 || RangeFirstRow < 0) return 0;
    // Places that get no piece are left alone (whatever text a copied cell held).
    std::array<std::array<std::optional<std::string>, kTableMaxColumns>, kTableMaxRows> grid{};
    std::string_view rest = CopiedCells;
    for (int i = 0; i < kTableMaxRows && !rest.empty(); ++i) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Only pieces followed by a tab count; a tab byte is never inside a double-byte character.
        for (int j = 0; j < kTableMaxColumns; ++j) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string_view::npos) break;
            // An empty piece between two tabs is still a piece and clears its target cell; only a
            // place without any piece stays unset and is skipped below.
            grid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = ReplaceAll(line.substr(0, tab), "|@", "\n");
            line.remove_prefix(tab + 1);
        }
    }
    Host(doc, &TableEditHost::SaveUndoSnapshot);
    TableRecord& t = doc.Table(RangeTable);
    const int columns = TableColumns(t), rows = TableRows(t);
    for (int r = RangeFirstRow; r < rows; ++r) {
        for (int c = RangeFirstColumn; c < columns; ++c) {
            // The grid is indexed relative to the range's corner. With the corner in column 3 of a
            // 4-column table, only the first piece of each line lands.
            const auto& piece = grid[static_cast<std::size_t>(r - RangeFirstRow)][static_cast<std::size_t>(c - RangeFirstColumn)];
            if (piece) t.Cell(c, r).SetText(*piece);
        }
    }
    Refresh(doc);
    return 1;
}

int CTableSub::DeleteColumnOrRow(TableDocument& doc, bool isRow) {
    if (!doc.IsTable(RangeTable) || RangeFirstColumn < 0 || RangeFirstRow < 0) return 0;
    TableRecord& t = doc.Table(RangeTable);
    const MessageOwner owner = doc.host ? doc.host->Owner() : nullptr;
    // The raw count is read here, not the one kept to at least 1, so that a record without columns
    // or rows reaches the message below.
    const int count = isRow ? t.Rows : t.Columns;
    if (count <= 0) {
        ShowMessage(kMsgCannotDeleteMore, owner, {}, MB_OK | MB_ICONERROR);
        return 0;
    }
    const int n = std::min(count, isRow ? kTableMaxRows : kTableMaxColumns);
    const int first = isRow ? RangeFirstRow : RangeFirstColumn;
    // A missing end bound means that only the first column or row is deleted.
    int last = isRow ? RangeLastRow : RangeLastColumn;
    if (last < first) last = first;
    if (first >= n) return 0;
    last = std::min(last, n - 1);
    // At least one column or row must remain, so a range covering all of them is refused before
    // the undo snapshot.
    if (first <= 0 && last >= n - 1) {
        ShowMessage(kMsgCannotDeleteAll, owner, {}, MB_OK | MB_ICONERROR);
        return 0;
    }
    Host(doc, &TableEditHost::SaveUndoSnapshot);

    // The neighbour before the range takes over the edge the range ended with.
    if (first > 0) {
        // This has to come before the shift, which may overwrite the cells at `last`. If columns 1
        // and 2 are merged and column 2 is deleted, column 1 still holds -1; taking column 2's
        // right edge closes the block there instead of joining it with the column that moves up.
        if (isRow) {
            for (int c = 0; c < kTableMaxColumns; ++c) {
                const TableCell& from = t.Cell(c, last);
                TableCell& to = t.Cell(c, first - 1);
                to.BottomColor = from.BottomColor;
                to.BottomWidth = from.BottomWidth;
                to.BottomStyle = from.BottomStyle;
            }
        } else {
            for (int r = 0; r < kTableMaxRows; ++r) {
                const TableCell& from = t.Cell(last, r);
                TableCell& to = t.Cell(first - 1, r);
                to.RightColor = from.RightColor;
                to.RightWidth = from.RightWidth;
                to.RightStyle = from.RightStyle;
            }
        }
    }
    auto& shares = isRow ? t.RowHeights : t.ColumnWidths;
    const int removed = last - first + 1;
    // Runs upward so that each source is read before it is overwritten. Deleting 1 to 2 out of 5
    // moves 3 to 1 and 4 to 2. The cells are moved over the full grid, not just its used part.
    for (int k = last + 1; k < n; ++k) {
        const int to = k - removed;
        shares[static_cast<std::size_t>(to)] = shares[static_cast<std::size_t>(k)];
        if (isRow) {
            for (int c = 0; c < kTableMaxColumns; ++c) t.Cell(c, to) = t.Cell(c, k);
        } else {
            for (int r = 0; r < kTableMaxRows; ++r) t.Cell(to, r) = t.Cell(k, r);
        }
    }
    const int remaining = n - removed;
    Reshare(shares, remaining);
    (isRow ? t.Rows : t.Columns) = remaining;
    // The range named columns or rows that are gone or now hold other cells.
    ClearRange();
    // Cells and sizes changed: the document must be saved again.
    Refresh(doc);
    return 1;
}

// Works in two ways: a range one row (column) thick gets a new one beside it, while a thicker
// range adds nothing and only has its inner edges set. `after` matters only in the first case.
int CTableSub::InsertColumnOrRow(TableDocument& doc, bool isRow, bool after) {
    if (!doc.IsTable(RangeTable) || RangeFirstColumn < 0 || RangeFirstRow < 0) return 0;
    TableRecord& t = doc.Table(RangeTable);
    const int n = isRow ? TableRows(t) : TableColumns(t);
    const int first = isRow ? RangeFirstRow : RangeFirstColumn;
    const int last = std::max(isRow ? RangeLastRow : RangeLastColumn, first);
    if (first >= n) return 0;
    if (first == last) {
        if (n >= (isRow ? kTableMaxRows : kTableMaxColumns)) {
            ShowMessage(kMsgCannotAddMore, doc.host ? doc.host->Owner() : nullptr, {}, MB_OK | MB_ICONERROR);
            return 0;
        }
        Host(doc, &TableEditHost::SaveUndoSnapshot);
        auto& shares = isRow ? t.RowHeights : t.ColumnWidths;
        // Runs downward so that nothing is overwritten before it has moved. It includes `first`
        // itself, which leaves two equal copies at `first` and `first + 1`, so the new column or
        // row starts with its neighbour's formatting.
        for (int k = n - 1; k >= first; --k) {
            shares[static_cast<std::size_t>(k + 1)] = shares[static_cast<std::size_t>(k)];
            if (isRow) {
                for (int c = 0; c < kTableMaxColumns; ++c) t.Cell(c, k + 1) = t.Cell(c, k);
            } else {
                for (int r = 0; r < kTableMaxRows; ++r) t.Cell(k + 1, r) = t.Cell(k, r);
            }
        }
        // The old share is split between the two copies and the other columns or rows keep their
        // size. Shares 334, 333, 333 with `first` at 1 become 334, 167, 166, 333: the half is
        // rounded down and `first` takes the rest to 1000.
        shares[static_cast<std::size_t>(first + 1)] = shares[static_cast<std::size_t>(first)] / 2;
        // The copies are equal, so before or after is decided merely by which of them loses its
        // texts.
        const int empty = after ? first + 1 : first;
        for (int o = 0; o < (isRow ? kTableMaxColumns : kTableMaxRows); ++o)
            (isRow ? t.Cell(o, empty) : t.Cell(empty, o)).SetText("");
        std::int64_t others = 0;
        for (int k = 0; k <= n; ++k)
            if (k != first) others += shares[static_cast<std::size_t>(k)];
        shares[static_cast<std::size_t>(first)] = ClampToInt(1000 - others);
        (isRow ? t.Rows : t.Columns) = n + 1;
        // The new count must already be stored, as the block is walked within the table's current
        // columns and rows. The range becomes the whole block at its old corner.
        const CellSpan s = GetMergedCellSpan(t, RangeFirstColumn, RangeFirstRow);
        RangeFirstColumn = s.firstColumn;
        RangeLastColumn = s.lastColumn;
        RangeFirstRow = s.firstRow;
        RangeLastRow = s.lastRow;
    } else {
        // Several rows (columns): split the merged blocks of the range between them instead.
        const auto range = FullRange(doc);
        if (!range) return 0;
        Host(doc, &TableEditHost::SaveUndoSnapshot);
        for (int r = range->firstRow; r <= range->lastRow; ++r) {
            for (int c = range->firstColumn; c <= range->lastColumn; ++c) {
                // Any colour other than -1 parts two cells. For rows 1 to 3, the bottom edges of
                // rows 1 and 2 are set, and row 3 keeps its own because it borders on cells
                // outside the range.
                if (isRow && r != range->lastRow) t.Cell(c, r).BottomColor = 0;
                if (!isRow && c != range->lastColumn) t.Cell(c, r).RightColor = 0;
            }
        }
    }
    Refresh(doc);
    return 1;
}

// Takes the boundaries from the table's work entry, so that entry must match the table as it is
// now drawn. The edit cell set here is the one EndCellEdit writes to.
std::optional<Rect> CTableSub::BeginCellEdit(TableDocument& doc, int table, int column, int row) {
    if (!doc.IsTable(table)) return std::nullopt;
    const TableRecord& t = doc.Table(table);
    if (column < 0 || row < 0 || column >= TableColumns(t) || row >= TableRows(t)) return std::nullopt;
    const CellSpan s = GetMergedCellSpan(t, column, row);
    const TableWork& w = doc.Work(table);
    // The far edge is the boundary after the block's last column or row. With column boundaries 0,
    // 40, 80, 120, a block of columns 1 to 2 spans 40 to 120, and the editor 42 to 118.
    Rect r{w.ColumnX[static_cast<std::size_t>(s.firstColumn)], w.RowY[static_cast<std::size_t>(s.firstRow)],
           w.ColumnX[static_cast<std::size_t>(s.lastColumn + 1)], w.RowY[static_cast<std::size_t>(s.lastRow + 1)]};
    r = {SatAdd(r.left, 2), SatAdd(r.top, 2), SatSub(r.right, 2), SatSub(r.bottom, 2)};
    EditColumn = s.firstColumn;
    EditRow = s.firstRow;
    Host(doc, &TableEditHost::Redraw);
    return r;
}

int CTableSub::EndCellEdit(TableDocument& doc, int table, std::string_view text) {
    int changed = 0;
    if (doc.IsTable(table) && EditColumn >= 0 && EditRow >= 0 && EditColumn < kTableMaxColumns &&
        EditRow < kTableMaxRows) {
        std::string clean;
        clean.reserve(text.size());
        // A tab ends a piece in the copied text, so one left inside a cell would split that cell
        // when pasted.
        for (char ch : text)
            if (ch != '\t') clean += ch;
        TableCell& cell = doc.Table(table).Cell(EditColumn, EditRow);
        // The text is first stored in a copy of the cell, so the comparison sees it as the cell
        // would hold it, after any cut. Typing that differs only beyond the cut counts as no
        // change and takes no undo snapshot.
        TableCell stored = cell;
        stored.SetText(clean);
        if (stored.Text != cell.Text) {
            Host(doc, &TableEditHost::SaveUndoSnapshot);
            cell.Text = stored.Text;
            changed = 1;
        }
    }
    // The edit cell is closed in every case, even when the table no longer exists or the text is
    // unchanged.
    EditColumn = EditRow = -1;
    Refresh(doc);
    return changed;
}

}  // namespace tessaro
