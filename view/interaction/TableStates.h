#pragma once
// The canvas's mouse editing of tables and of the in-place editor:
//  - a press on a table (TableMouseDown): on a handle of the focused table it resizes it, on the
//    frame of a table it moves the selected tables, on a border of a selected table it drags
//    that border, on a cell of a selected table it opens the cell in the in-place editor, and on
//    a cell of another table it starts selecting a range of cells;
//  - a double click on a table selects and focuses it and opens the cell under the pointer;
//  - while the in-place editor is open, a press takes a handle of its frame (and resizes the
//    editor) or closes the editor, storing the text.
// Each drag is a state of its own; all commit through the table engine and an edit
// transaction (view/TableEditing.h).
#include <optional>

#include "app/Geometry.h"
#include "view/InPlaceEditFrame.h"
#include "view/interaction/InteractionState.h"

namespace tessaro {

class EditorCore;

// The press of the standby state on a table; true when a table took it.
bool TableMouseDown(CanvasInteraction& machine, const PointerEvent& press);
// A double click on a table; true when a table took it.
bool TableDoubleClick(CanvasInteraction& machine, const PointerEvent& event);
// A press while a text is edited in place; true when it was taken (always, while an editor is
// open).
bool InPlaceEditorPress(CanvasInteraction& machine, const PointerEvent& press);
// The cursor over a table (handles, frame, borders, cells); nothing when no table is there.
std::optional<int> TableHoverCursor(EditorCore& core, Point client);

class TableResizeState final : public InteractionState {
public:
    TableResizeState(CanvasInteraction& machine, int table, int handle);
    const char* Name() const override { return "table resize"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    int table_;
    int handle_;
    std::optional<Rect> rect_;  // zoomed page pixels
};

class TableMoveState final : public InteractionState {
public:
    TableMoveState(CanvasInteraction& machine, int table, Point start);
    const char* Name() const override { return "table move"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    int table_;
    Point start_;  // zoomed page pixels
    Point grab_;   // the press relative to the table's centre
};

class TableBorderState final : public InteractionState {
public:
    TableBorderState(CanvasInteraction& machine, int table, bool isColumn, int border, Point start);
    const char* Name() const override { return "table border"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    int table_;
    bool isColumn_;
    int border_;
    int start_;     // the press along the axis, zoomed page pixels
    int position_;  // the border's clamped position
};

class CellRangeState final : public InteractionState {
public:
    CellRangeState(CanvasInteraction& machine, Point start);
    const char* Name() const override { return "cell range"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    Point start_;  // zoomed page pixels
};

class EditorFrameState final : public InteractionState {
public:
    EditorFrameState(CanvasInteraction& machine, InPlaceEditResize drag);
    const char* Name() const override { return "editor frame"; }
    void OnMove(const PointerEvent& event) override;
    void OnButtonUp(const PointerEvent& event) override;
    void OnCancel() override;

private:
    InPlaceEditResize drag_;
};

}  // namespace tessaro
