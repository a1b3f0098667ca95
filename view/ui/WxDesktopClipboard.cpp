/*
 * Fills the three function slots of a DesktopClipboard with lambdas over wxTheClipboard: put for a
 * copy, get for a paste of records, getImage for a picture. put and get share one byte buffer,
 * which lets get notice that the records on the clipboard are the ones put was last given. Each
 * function opens the clipboard for itself, returns early when that fails, and otherwise closes it
 * before it ends.
 */
#include "view/ui/WxDesktopClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include <memory>

#include "platform/Painter.h"

namespace tessaro {
namespace {

// Copies colour only, so the bitmap carries no transparency. The false leaves the new image's
// memory uncleared, which is enough because the loops set every pixel.
wxBitmap ToBitmap(const ImageSurface& s) {
    wxImage image(s.Width(), s.Height(), false);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const ColorRef c = s.GetPixel(x, y);
            image.SetRGB(x, y, ColorRefRed(c), ColorRefGreen(c), ColorRefBlue(c));
        }
    return wxBitmap(image);
}

}  // namespace

void ConnectWxDesktopClipboard(DesktopClipboard& desktop) {
    // The bytes of our own last copy, to tell it from another editor's.
    auto ours = std::make_shared<std::vector<std::uint8_t>>();
    desktop.put = [ours](const std::string& marker, const std::vector<std::uint8_t>& payload,
                         const ImageSurface& picture) {
        *ours = payload;
        if (!wxTheClipboard->Open()) return;
        auto* entry = new wxDataObjectComposite;
        entry->Add(new wxTextDataObject(wxString::FromUTF8(marker)), true);
        auto* records = new wxCustomDataObject(wxDataFormat(kClipboardRecordsFormat));
        records->SetData(payload.size(), payload.data());
        entry->Add(records);
        if (picture.IsValid()) entry->Add(new wxBitmapDataObject(ToBitmap(picture)));
        // SetData takes ownership of the composite, which already owns the objects added to it, so
        // nothing here is deleted.
        wxTheClipboard->SetData(entry);
        wxTheClipboard->Close();
    };
    desktop.get = [ours](std::vector<std::uint8_t>& payload) {
        std::string marker;
        if (!wxTheClipboard->Open()) return marker;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
            wxTextDataObject text;
            if (wxTheClipboard->GetData(text)) marker = text.GetText().utf8_string();
        }
        const wxDataFormat format(kClipboardRecordsFormat);
        // payload is written only when records were read; on the other paths it keeps what the
        // caller passed in. After our own copy it ends empty while the marker is still returned.
        if (wxTheClipboard->IsSupported(format)) {
            wxCustomDataObject records(format);
            if (wxTheClipboard->GetData(records)) {
                const auto* p = static_cast<const std::uint8_t*>(records.GetData());
                payload.assign(p, p + records.GetSize());
                if (payload == *ours) payload.clear();
            }
        }
        wxTheClipboard->Close();
        return marker;
    };
    desktop.getImage = [] {
        std::vector<std::uint8_t> bytes;
        if (!wxTheClipboard->Open()) return bytes;
        // The encoded picture is taken as it is and decoded by our own bounded decoders.
        const wxDataFormat png("image/png");
        if (wxTheClipboard->IsSupported(png)) {
            wxCustomDataObject data(png);
            if (wxTheClipboard->GetData(data) && data.GetSize() > 0) {
                const auto* p = static_cast<const std::uint8_t*>(data.GetData());
                bytes.assign(p, p + data.GetSize());
            }
        }
        wxTheClipboard->Close();
        return bytes;
    };
}

}  // namespace tessaro
