#pragma once
// The main window's status bar: the information text at the left (guides and notices) and the
// seven panes OBJECT, POS, SIZE, CURSOR, OBJECT CNT, OBJECT CNT IN PAGE and ZOOM at the right,
// each centred, sized by a width template and explained by a tool tip.
#include <string>

#include <wx/statusbr.h>

#include "app/CZ90417App.h"

namespace tessaro::frame {

struct StatusPaneSpec {
    int id;
    const char* label;
    const char* initialText;
    const char* widthTemplate;
    const char* toolTip;
};

// The seven panes in creation order (index = StatusPane).
extern const StatusPaneSpec kStatusPaneSpecs[kStatusPaneCount];

class CMainStatusBar : public wxStatusBar, public StatusBarPanes {
public:
    explicit CMainStatusBar(wxWindow* parent);

    void SetPaneText(int pane, const std::string& text) override;
    void SetInformation(const std::string& text) override;

    std::string PaneText(int pane) const;
    std::string Information() const;
    static std::string PaneLabel(int pane);
    // Field of the wx status bar that shows `pane` (the information text is field 0).
    static constexpr int FieldOf(int pane) { return pane + 1; }

protected:
    void DrawFieldText(wxDC& dc, const wxRect& rc, int i, int textHeight) override;

private:
    void OnMotion(wxMouseEvent& event);
    int toolTipField_ = -1;
};

}  // namespace tessaro::frame
