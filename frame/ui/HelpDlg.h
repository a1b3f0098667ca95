#pragma once
// The manual viewer: the PDF manual beside the program, page under page, with its table of
// contents, page and zoom buttons, links and a text search.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <wx/dialog.h>

#include "frame/ManualViewer.h"

class wxBitmap;
class wxButton;
class wxStaticText;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

namespace tessaro::frame {

class CManualCanvas;

class CHelpDlg : public wxDialog {
public:
    enum : int {
        kIdPrevious = 1101,
        kIdNext,
        kIdZoomOut,
        kIdZoomIn,
        kIdFitWidth,
        kIdFindText,
        kIdFindNext,
        kIdContents,
        kIdPages,
    };

    explicit CHelpDlg(wxWindow* parent);
    ~CHelpDlg() override;

    // The manual's base name ("Manual"); the window's title once it is shown.
    std::string DocumentName;

    // Finds and opens the manual beside `programPath`. False after telling the user why it
    // cannot be shown; the dialog is then not to be shown.
    bool LoadManual(const std::string& programPath);

    const ManualDocument* Manual() const { return manual_.get(); }
    const ManualLayout& Layout() const { return *layout_; }
    wxTreeCtrl* ContentsTree() const { return contents_; }
    wxWindow* PageCanvas() const;
    wxStaticText* PageLabel() const { return pageLabel_; }
    wxTextCtrl* FindField() const { return findText_; }
    wxStaticText* FindStatus() const { return findStatus_; }
    // The search hit shown, if any.
    const std::optional<ManualMatch>& Hit() const { return hit_; }

    // What the canvas asks of the dialog.
    ManualLayout& MutableLayout() { return *layout_; }
    void LayoutChanged();
    void FollowLink(int page, double x, double y);

private:
    void FillContents();
    void OnContents(wxTreeEvent& e);
    void FindNext();

    std::unique_ptr<ManualDocument> manual_;
    std::unique_ptr<ManualLayout> layout_;
    CManualCanvas* canvas_ = nullptr;
    wxTreeCtrl* contents_ = nullptr;
    wxStaticText* pageLabel_ = nullptr;
    wxTextCtrl* findText_ = nullptr;
    wxStaticText* findStatus_ = nullptr;
    std::optional<ManualMatch> hit_;
    bool filling_ = false;
};

// The help command: shows the manual beside the running program, modally.
void RunManual(wxWindow* parent);

}  // namespace tessaro::frame
