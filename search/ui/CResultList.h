#pragma once
// One of the search pane's ten result lists: shows the lines of its ResultList and reports
// selection, double clicks and the context menu to the pane's controller.
#include <wx/listbox.h>

#include "search/SearchController.h"
#include "view/CommandTable.h"

namespace tessaro {

class CResultList : public wxListBox {
public:
    // `index` 0..9; the window id is index + 2.
    CResultList(wxWindow* parent, int index, SearchController& controller);

    int Index() const { return index_; }
    // Shows the controller's lines again, keeping the selection it holds.
    void Refill();

private:
    void OnSelect(wxCommandEvent& event);
    void OnDoubleClick(wxCommandEvent& event);
    void OnRightUp(wxMouseEvent& event);

    int index_;
    SearchController& controller_;
    // The context menu's commands, run on this list.
    CommandTable menu_;
};

}  // namespace tessaro
