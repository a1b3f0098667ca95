/*
 * Turns a drop on the canvas into a DropData holding the drop point and the payload of the format
 * that arrived. It is then handled at once or, when it names an image to download, RunDownload is
 * queued on the canvas. downloading_ is set when the download is queued and cleared when
 * RunDownload ends; in between, both drag-over and drop are refused.
 */
#include "view/ui/CanvasDropTarget.h"

#include <wx/utils.h>

#include <string>
#include <vector>

#include "platform/UrlDownload.h"
#include "view/EditorCore.h"
#include "view/ui/DownloadProgressBox.h"

namespace tessaro {
namespace {

std::string Bytes(const wxCustomDataObject& d) {
    const auto* p = static_cast<const char*>(d.GetData());
    return p != nullptr ? std::string(p, d.GetSize()) : std::string();
}

// text/x-moz-url is UTF-16: the address, a line break, the title.
std::string MozUrl(const wxCustomDataObject& d) {
    const std::string raw = Bytes(d);
    wxString s(raw.data(), wxMBConvUTF16(), raw.size());
    // BeforeFirst gives the whole string when there is no line break, and Trim takes off the
    // carriage return that a CRLF leaves at the end.
    return s.BeforeFirst('\n').Trim().utf8_string();
}

}  // namespace

CanvasDropTarget::CanvasDropTarget(wxWindow* canvas, EditorCore& core)
    : canvas_(canvas), core_(core), data_(new wxDataObjectComposite) {
    mozUrl_ = new wxCustomDataObject(wxDataFormat("text/x-moz-url"));
    uriList_ = new wxCustomDataObject(wxDataFormat("text/uri-list"));
    png_ = new wxCustomDataObject(wxDataFormat("image/png"));
    text_ = new wxTextDataObject;
    // The composite owns the four objects and the drop target owns the composite, so none of these
    // pointers is deleted here.
    data_->Add(mozUrl_, true);
    data_->Add(uriList_);
    data_->Add(png_);
    data_->Add(text_);
    SetDataObject(data_);
}

wxDragResult CanvasDropTarget::OnDragOver(wxCoord, wxCoord, wxDragResult def) {
    if (downloading_) return wxDragNone;  // one download at a time
    return def == wxDragNone ? wxDragNone : wxDragCopy;
}

wxDragResult CanvasDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
    // GetData must come first: it fills data_, which GetReceivedFormat and the branches below
    // read.
    if (downloading_ || !GetData()) return wxDragNone;
    DropData drop;
    const Point s = core_.Canvas().ScrollPosition();
    // From window to canvas coordinates: x 40 with the view scrolled by 300 gives 340.
    drop.point = {x + s.x, y + s.y};
    const wxDataFormat format = data_->GetReceivedFormat();
    if (format == mozUrl_->GetFormat()) {
        drop.url = MozUrl(*mozUrl_);
    } else if (format == uriList_->GetFormat()) {
        std::vector<std::string> urls;
        ParseUriList(Bytes(*uriList_), drop.files, urls);
        if (!urls.empty()) drop.url = urls.front();
    } else if (format == png_->GetFormat()) {
        const std::string bytes = Bytes(*png_);
        drop.image.assign(bytes.begin(), bytes.end());
    } else {
        drop.text = text_->GetText().utf8_string();
    }
    if (const auto request = ImageDownloadOf(drop)) {
        // The drop ends now; the download starts once the desktop has been told so.
        downloading_ = true;
        // The lambda keeps its own copy of the request, as the optional is gone when it runs.
        canvas_->CallAfter([this, request = *request] { RunDownload(request); });
    } else {
        wxBusyCursor busy;  // decoding a large picture takes a moment
        HandleDrop(core_, drop, limits_);
    }
    return def == wxDragNone ? wxDragNone : wxDragCopy;
}

void CanvasDropTarget::RunDownload(const ImageDownloadRequest& request) {
    UrlDownload download(request.url, limits_.download);
    int answer = wxID_CANCEL;
    {
        // The inner block destroys the box, which refers to download, before the picture is
        // inserted.
        DownloadProgressBox box(wxGetTopLevelParent(canvas_), download, request.url);
        answer = box.Run();
    }
    // A cancelled download changes nothing; a finished one goes in on this, the window's,
    // thread.
    if (answer == wxID_OK) InsertDownloadedImage(core_, request, download.TakeResult(), limits_.decode);
    downloading_ = false;
}

}  // namespace tessaro
