#pragma once
// The canvas's drop target: files, links, pictures and text dragged from other programs are
// handed to HandleDrop (view/clipboard/Drops.h) as they arrive, never through the clipboard.
#include <wx/dnd.h>

namespace tessaro {

class EditorCore;

class CanvasDropTarget final : public wxDropTarget {
public:
    CanvasDropTarget(wxWindow* canvas, EditorCore& core);
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

private:
    wxWindow* canvas_;
    EditorCore& core_;
    wxDataObjectComposite* data_;
    wxCustomDataObject* mozUrl_;
    wxCustomDataObject* uriList_;
    wxCustomDataObject* png_;
    wxTextDataObject* text_;
};

}  // namespace tessaro
