#pragma once
// The canvas's side of table editing: the host the table engine reports its edits to, and the
// editing of one cell in the in-place editor (which cell, where the editor goes, what it shows,
// and storing what was typed).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/Geometry.h"
#include "diagram/CTableSub.h"
#include "view/CanvasController.h"
#include "view/InPlaceTextEditor.h"

namespace tessaro {

// Table edits on the canvas: redraw, modified flag and status bar through the canvas. The undo
// snapshot is taken by whoever installs `snapshot` (the undo history); without it none is.
class CanvasTableEditHost : public TableEditHost {
public:
    explicit CanvasTableEditHost(CanvasController& view) : view_(view) {}
    std::function<void()> snapshot;
    std::function<void()> deselectObjects;

    void SaveUndoSnapshot() override {
        if (snapshot) snapshot();
    }
    void DeselectObjects() override;
    void Redraw() override { view_.Redraw(); }
    void MarkModified() override { view_.MarkModified(); }
    void UpdateStatusBar() override { view_.UpdateStatusBar(false); }

private:
    CanvasController& view_;
};

// The tables of the canvas's document at its zoom and current page.
TableDocument CanvasTableDocument(CanvasController& view, TableEditHost* host = nullptr);

// Editing one cell in place.
class CellEditSession {
public:
    explicit CellEditSession(CanvasController& view) : view_(view), host_(view) {}
    CanvasTableEditHost& Host() { return host_; }

    struct Opened {
        InPlaceEditorSetup setup;
        Rect client;  // the editor's rectangle in client pixels
    };
    // Opens cell (column, row) of the table: the engine's edit cell and the view's edited
    // object and editor rectangle are set. Nothing when the cell cannot be edited.
    std::optional<Opened> Begin(int table, int column, int row);

    enum class EndResult { Stored, Unchanged, Refused, NotOpen };
    // Stores the editor's text (UTF-8). A character the document cannot hold is refused with a
    // message and the cell stays open (nothing typed is lost); `refused` gets it.
    EndResult End(std::string_view editorUtf8, std::string* refused = nullptr);
    bool IsOpen() const;
    int Table() const { return table_; }

private:
    CanvasController& view_;
    CanvasTableEditHost host_;
    int table_ = -1;
};

}  // namespace tessaro
