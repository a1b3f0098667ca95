/*
 * Shows the document's plus-object definitions as a grid and turns buttons, menu picks, clicks and
 * arrow keys into calls on library_. Buttons and menu items meet in RunCommand, which ends with
 * RefreshLibrary, so the count, the enabled buttons and the grid follow the library after every
 * command. The grid keeps no picture of its own: a paint renders library_ at the present client
 * size, and mouse positions are tested against that same rectangle. New and modify lend the
 * library a CObjEditDlg built on the stack, and its contents go back to the library unless the
 * user cancels.
 */
#include "editors/ui/CPlusDlg.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "editors/PlusCatalog.h"
#include "editors/ui/CObjEditDlg.h"
#include "editors/ui/SurfaceBitmap.h"
#include "platform/ShiftJis.h"
#include "view/ui/PopupMenu.h"

namespace tessaro::editors {
namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s); }

}  // namespace

CPlusDlg::CPlusDlg(wxWindow* parent, DocumentData& doc)
    : wxDialog(parent, wxID_ANY, U("プラスオブジェクトの挿入・作成"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      library_(doc, this) {
    // The lambdas look at the dialog's own members when the library calls, not now, so the caller
    // may set BeforeChange and AfterChange after construction; one left unset is skipped.
    library_.BeforeChange = [this] {
        if (BeforeChange) BeforeChange();
    };
    library_.AfterChange = [this](bool changed) {
        if (AfterChange) AfterChange(changed);
    };
    RunEditor = [](CObjEditDlg& dlg) { return dlg.ShowModal(); };
    RegisterPlusImportMenu(importMenu_, [this](int id) { RunCommand(id); });

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The position in this table becomes the index in buttons_. The row layout, RefreshLibrary and
    // ShowImportMenu use those indexes as bare numbers, so reordering the table means changing
    // them too.
    struct Spec {
        int id;
        const char* text;
    } specs[] = {{kPlusExport, "エクスポート(&E)"}, {kPlusNew, "新規作成(&N)"}, {kPlusModify, "修正(&U)"},
                 {kPlusDelete, "削除(&D)"},         {kPlusDeleteAll, "すべて削除(&A)"}, {kPlusImport, "インポート(&I)"}};
    for (int k = 0; k < 6; ++k) {
        buttons_[k] = new wxButton(this, specs[k].id, U(specs[k].text));
        buttons_[k]->Bind(wxEVT_BUTTON, [this, id = specs[k].id](wxCommandEvent&) { RunCommand(id); });
    }
    // Import is last in the table but stands first in the row.
    row->Add(buttons_[5], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    for (int k = 0; k < 5; ++k) row->Add(buttons_[k], 0, wxALIGN_CENTER_VERTICAL);
    countLabel_ = new wxStaticText(this, 330, U(library_.CountLabel()));
    // As wide as the longest count from the start: the row has no room to spare at the dialog's
    // first size, and a count that grows would run under the button beside it.
    countLabel_->SetMinSize(wxSize(countLabel_->GetTextExtent(U(PlusLibrary::CountLabelFor(kMaxPlusObjects))).x, -1));
    row->Add(countLabel_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    row->AddStretchSpacer();
    auto* insert = new wxButton(this, wxID_OK, U("ビューへ挿入(&S)"));
    row->Add(insert, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxButton(this, wxID_CANCEL, U("閉じる(&C)")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 2);
    insert->SetDefault();
    grid_ = new wxPanel(this, 1008, wxDefaultPosition, wxSize(860, 640), wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
    top->Add(row, 0, wxEXPAND | wxTOP | wxBOTTOM, 2);
    top->Add(grid_, 1, wxEXPAND | wxALL, 2);
    // wxAutoBufferedPaintDC needs this style: the paint handler then draws the whole background,
    // and nothing erases the panel first, which would flicker.
    grid_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    grid_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(grid_);
        const wxSize s = grid_->GetClientSize();
        ImageSurface surface;
        library_.Render(surface, Rect{0, 0, s.x, s.y});
        if (surface.IsValid()) dc.DrawBitmap(ToBitmap(surface), 0, 0);
    });
    // The second press of a double click arrives as a DCLICK event instead of a DOWN event, so
    // both are bound.
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
        grid_->Bind(type, &CPlusDlg::OnGridMouse, this);
    grid_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        grid_->Refresh(false);
        e.Skip();
    });
    // The hook sees a key before the focused child does; otherwise the arrows would move the focus
    // between the buttons.
    Bind(wxEVT_CHAR_HOOK, &CPlusDlg::OnCharHook, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { RunCommand(e.GetId()); });
    SetSizerAndFit(top);
    SetMinSize(GetSize());
    RefreshLibrary();
}

wxWindow* CPlusDlg::GridWindow() const { return grid_; }

void CPlusDlg::RefreshLibrary() {
    countLabel_->SetLabel(U(library_.CountLabel()));
    // Export, modify, delete and delete all share one flag; new (1) and import (5) each have their
    // own condition.
    for (int k : {0, 2, 3, 4}) buttons_[k]->Enable(library_.SelectionButtons);
    buttons_[1]->Enable(library_.NewEnabled());
    buttons_[5]->Enable(library_.ImportEnabled);
    grid_->Refresh(false);
}

// Motion only changes the cursor. A press selects the definition under it, and a press on an empty
// place changes nothing.
void CPlusDlg::OnGridMouse(wxMouseEvent& event) {
    const wxSize s = grid_->GetClientSize();
    const int hit = library_.HitTest(Rect{0, 0, s.x, s.y}, Point{event.GetX(), event.GetY()});
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_MOTION) {
        grid_->SetCursor(wxCursor(hit >= 0 ? wxCURSOR_HAND : wxCURSOR_ARROW));
        return;
    }
    if (hit < 0) return;
    library_.Click(hit);
    RefreshLibrary();
    // The click was handled above, so SelectedIndex() already names this definition when the
    // caller sees wxID_OK.
    if (t == wxEVT_LEFT_DCLICK) EndModal(wxID_OK);
}

// Steps are counted in definitions: with ten to a row, up and down move by 10. Keys without a step
// are skipped on, so Enter and Escape keep working.
void CPlusDlg::OnCharHook(wxKeyEvent& event) {
    int step = 0;
    switch (event.GetKeyCode()) {
        case WXK_LEFT: step = -1; break;
        case WXK_RIGHT: step = 1; break;
        case WXK_UP: step = -10; break;
        case WXK_DOWN: step = 10; break;
        default: event.Skip(); return;
    }
    // The arrow is still consumed here, as there is nothing to move to.
    if (library_.Count() == 0) return;
    // With the focus on the insert button, Enter inserts what the arrows have just chosen.
    FindWindow(wxID_OK)->SetFocus();
    library_.MoveSelection(step);
    RefreshLibrary();
}

void CPlusDlg::ShowImportMenu() {
    // GetRect is relative to the dialog, the window the menu is opened on. The menu hangs from the
    // middle of the button's lower edge: x 2 and width 100 give 52.
    const wxRect r = buttons_[5]->GetRect();
    PopupCommandMenu(*this, wxPoint(r.x + r.width / 2, r.GetBottom()), PlusImportMenuEntries(), importMenu_);
}

// PrepareNew must fill the editor before it runs; cancelling leaves before AddNew, so the library
// gets no new definition.
void CPlusDlg::NewDefinition() {
    CObjEditDlg editor(this);
    library_.PrepareNew(editor.Editor());
    if (RunEditor(editor) == wxID_CANCEL) return;
    library_.AddNew(editor.Editor());
}

// When PrepareModify returns false the editor window is never shown.
void CPlusDlg::ModifyDefinition() {
    CObjEditDlg editor(this);
    if (!library_.PrepareModify(editor.Editor())) return;
    if (RunEditor(editor) == wxID_CANCEL) return;
    library_.ApplyModify(editor.Editor());
}

void CPlusDlg::RunCommand(int id) {
    switch (id) {
        case kPlusNew: NewDefinition(); break;
        case kPlusModify: ModifyDefinition(); break;
        case kPlusDelete: {
            // A result of 0 or more is the index of an object that still uses the definition, and
            // the caller is asked to show it.
            const int user = library_.DeleteSelected();
            if (user >= 0 && GoToObject) GoToObject(user);
            break;
        }
        case kPlusDeleteAll: library_.DeleteAllUnused(); break;
        case kPlusImport: ShowImportMenu(); break;
        case kPlusImportFile: {
            // A full library leaves before the file dialog opens.
            if (library_.Count() > kMaxPlusObjects - 1) break;
            wxFileDialog dlg(this, U("インポートするファイルを指定(複数選択可)"), wxEmptyString, wxEmptyString,
                             U("プラスオブジェクトファイル(*.plus)|*.plus"), wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
            if (dlg.ShowModal() != wxID_OK) break;
            wxArrayString chosen;
            dlg.GetPaths(chosen);
            std::vector<std::string> paths;
            for (const wxString& p : chosen) paths.push_back(p.utf8_string());
            library_.ImportFiles(paths);
            break;
        }
        case kPlusExport: {
            const PlusObjectDef* def = library_.Selected();
            if (!def) break;
            wxFileDialog dlg(this, U("エクスポートする場所を指定"), wxEmptyString, U(sjis::ToUtf8(def->NameString()) + ".plus"),
                             U("プラスオブジェクトファイル(*.plus)|*.plus"), wxFD_SAVE);
            if (dlg.ShowModal() != wxID_OK) break;
            std::string path = dlg.GetPath().utf8_string();
            // The size test comes first because size() - 5 would wrap around for a shorter path.
            // "a" becomes "a.plus", while "a.plus" stays.
            if (path.size() < 5 || path.compare(path.size() - 5, 5, ".plus") != 0) path += ".plus";
            library_.ExportSelected(path);
            break;
        }
        default:
            // Each category takes 31 command numbers: the first adds the whole category, the next
            // 30 its single entries. Offset 31 gives c = 1 and j = -1, the whole of category 1;
            // offset 33 gives c = 1 and j = 1, its second entry.
            if (id >= kPlusCatalogFirst && id < PlusCatalogCategoryCommand(kCatalogCategories)) {
                const int c = (id - kPlusCatalogFirst) / 31, j = (id - kPlusCatalogFirst) % 31 - 1;
                if (j < 0) library_.AddCatalogCategory(c);
                else library_.AddCatalogEntry(c, j);
            }
            break;
    }
    RefreshLibrary();
}

}  // namespace tessaro::editors
