/*
 * Mirrors one ResultList of the controller in a list box. Refill copies the lines into rows, and a
 * selection made here is written back, so both sides refer to a line by the same index. Double
 * clicks and the context menu send their command to the controller together with this list's
 * index.
 */
#include "search/ui/CResultList.h"

#include "view/ui/PopupMenu.h"

namespace tessaro {

namespace {

// A hit line keeps the text's line breaks; a list row shows them as blanks.
wxString RowText(const std::string& line) {
    // Works on a copy, so the stored line keeps its breaks. CR and LF bytes never occur inside a
    // multi-byte UTF-8 character; CR LF gives two blanks.
    std::string row = line;
    for (char& c : row)
        if (c == '\r' || c == '\n') c = ' ';
    return wxString::FromUTF8(row);
}

}  // namespace

CResultList::CResultList(wxWindow* parent, int index, SearchController& controller)
    : wxListBox(parent, index + 2, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                wxLB_SINGLE | wxLB_HSCROLL | wxLB_ALWAYS_SB),
      index_(index),
      controller_(controller) {
    Bind(wxEVT_LISTBOX, &CResultList::OnSelect, this);
    Bind(wxEVT_LISTBOX_DCLICK, &CResultList::OnDoubleClick, this);
    Bind(wxEVT_RIGHT_UP, &CResultList::OnRightUp, this);
    // `id` is captured by value because the loop variable is gone when a menu command runs.
    for (int id : {kCmdShowCurrentHit, kCmdShowHitInFront, kCmdClearList})
        menu_.Register(tessaro::Command{id, [this, id] { controller_.OnListCommand(index_, id); }, {}, {}, false});
}

void CResultList::Refill() {
    const ResultList& list = controller_.List(index_);
    wxArrayString rows;
    rows.Alloc(list.Lines().size());
    for (const std::string& line : list.Lines()) rows.Add(RowText(line));
    Freeze();
    Set(rows);
    // Set leaves the box without a selection, so the one held by the controller is put back.
    if (list.Selection() >= 0) SetSelection(list.Selection());
    Thaw();
}

void CResultList::OnSelect(wxCommandEvent& event) {
    controller_.List(index_).Select(GetSelection());
    event.Skip();
}

void CResultList::OnDoubleClick(wxCommandEvent& event) {
    // Stored before the command runs, so that the command works on the clicked line.
    controller_.List(index_).Select(GetSelection());
    controller_.OnListCommand(index_, kCmdShowCurrentHit);
    event.Skip();
}

void CResultList::OnRightUp(wxMouseEvent& event) {
    const int line = HitTest(event.GetPosition());
    if (!controller_.List(index_).SelectForContextMenu(line)) return;
    SetSelection(line);
    static const std::vector<MenuEntry> entries = {
        MenuCommand(kCmdShowCurrentHit, "選択行表示(&N)"), MenuSeparator(),
        MenuCommand(kCmdShowHitInFront, "最前面に表示(&T)"), MenuSeparator(),
        MenuCommand(kCmdClearList, "クリア(&C)"),
    };
    PopupCommandMenu(*this, event.GetPosition(), entries, menu_);
}

}  // namespace tessaro
