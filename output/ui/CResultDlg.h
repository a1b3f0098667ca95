#pragma once
// The rehearsal chart: the show's slides as thumbnails, 20 to a page, each with its time, and
// below them a strip of bars proportional to the times whose right borders the user drags.
// Painted buttons page through the thumbnails, open the time table, save the times into the
// document and close the chart. The chart edits its own copy of the times; only Save writes
// the document.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "show/ShowEngine.h"
#include "show/SlideTimes.h"

namespace tessaro {

// Saves the chart's times into the document (one undo step); false when it could not.
using StoreTimes = std::function<bool(const std::vector<std::uint16_t>&)>;

class CResultDlg : public wxDialog {
public:
    // `source` draws the thumbnails (none when null).
    CResultDlg(wxWindow* parent, show::SlideTimeChart& chart, show::SlideSource* source, StoreTimes store);
    ~CResultDlg() override;

    show::SlideTimeChart& Chart() { return chart_; }
    // The child that draws the chart and takes the pointer and the keys.
    wxWindow* Surface() { return surface_; }
    // The painted buttons, as a click reaches them.
    void Press(show::ChartButton button);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void Close();
    void Repaint(bool thumbnails);

    show::SlideTimeChart& chart_;
    wxWindow* surface_ = nullptr;
    show::SlideSource* source_;
    StoreTimes store_;
    std::map<int, wxBitmap> thumbnails_;  // slide -> image of the current size
    wxSize thumbnailSize_;
    bool renderThumbnails_ = true;
    wxSize lastSize_;
    bool moving_ = false;
    wxPoint grip_;
};

// Runs the chart over `seconds` (edited in place), modally.
void RunResultChart(wxWindow* parent, int mode, bool timesChanged, std::vector<int>& seconds,
                    show::SlideSource* source, const StoreTimes& store);

}  // namespace tessaro
