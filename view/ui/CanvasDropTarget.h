#pragma once
// The canvas's drop target: files, links, pictures and text dragged from other programs are
// handed to HandleDrop (view/clipboard/Drops.h) as they arrive, never through the clipboard. An
// image named by a web address is downloaded on a thread of its own behind a progress box that
// can cancel it, once the drop itself has ended: the window never waits for a server.
#include <wx/dnd.h>

#include "view/clipboard/Drops.h"

namespace tessaro {

class EditorCore;

class CanvasDropTarget final : public wxDropTarget {
public:
    CanvasDropTarget(wxWindow* canvas, EditorCore& core);
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    // What downloads and decoders may take (tests shorten the time limits).
    void SetLimits(const DropLimits& limits) { limits_ = limits; }

private:
    void RunDownload(const ImageDownloadRequest& request);

    wxWindow* canvas_;
    EditorCore& core_;
    wxDataObjectComposite* data_;
    wxCustomDataObject* mozUrl_;
    wxCustomDataObject* uriList_;
    wxCustomDataObject* png_;
    wxTextDataObject* text_;
    DropLimits limits_;
    bool downloading_ = false;
};

}  // namespace tessaro
