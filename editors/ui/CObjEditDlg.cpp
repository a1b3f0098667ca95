/*
 * Runs the modal dialog that edits one shape made of points and blocks: it lays out the controls
 * and the canvas, and turns clicks, menu choices, keys, dropped files and timer ticks into calls
 * on editor_ and canvas_. The shape and its settings live in editor_, while canvas_ draws them and
 * interprets the mouse. Buttons, menus and nearly all handled keys meet in RunCommand, which ends
 * in RefreshEditor to bring labels, button states and canvas back in line. Build creates the
 * controls in the constructor; Opened fills them from the editor when ShowModal starts. OnOk and
 * OnCancel end the dialog, but either may leave it open.
 */
#include "editors/ui/CObjEditDlg.h"

#include <cairo.h>

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editors/BlockFile.h"
#include "editors/GlyphImport.h"
#include "editors/ui/CCharDlg.h"
#include "editors/ui/CSizeChangeDlg.h"
#include "editors/ui/SurfaceBitmap.h"
#include "platform/ShiftJis.h"
#include "view/ui/PopupMenu.h"

namespace tessaro::editors {
namespace {

constexpr int kCanvasId = 1008;

// Texts in this file are UTF-8 bytes. FromUTF8 returns an empty string for malformed bytes, so a
// label saved in another encoding would show up blank.
wxString U(const char* s) { return wxString::FromUTF8(s); }
wxString U(const std::string& s) { return wxString::FromUTF8(s); }

// Button texts stand in for the button pictures; the tool tips say what they do.
struct ButtonSpec {
    // Serves both as the wx control id and as the command passed to RunCommand, so a new button
    // needs a case there as well as a row in the table.
    int id;
    // An & makes the character after it the keyboard mnemonic and is not drawn.
    const char* text;
    const char* tip;
};
// Rows are looked up by id, so their order does not set the order on screen; Build does that. The
// first row is also what the lookup falls back to.
const ButtonSpec kButtons[] = {
    {kEdUndo, "↶", "【アンドゥ】元に戻す(Ctrl + Z)"},
    {kEdRedo, "↷", "【リドゥ】やり直し(Ctrl + Y)"},
    {kEdInsertBefore, "+◀", "主選択点の前に点を追加します"},
    {kEdInsertAfter, "▶+", "主選択点の後に点を追加します"},
    {kEdDelete, "✕", "主選択点を削除します"},
    {kEdAlignH, "━", "【ヨコ揃え】選択点の垂直位置を主選択に合せます"},
    {kEdAlignV, "┃", "【タテ揃え】選択点の水平位置を主選択に合せます"},
    {kEdStraight, "╱", "【直線揃え】選択点を直線上に揃えます"},
    {kEdBlockMenu, "▣", "右にチェックした種別の新規ブロックを追加します"},
    {kEdExpand, "⇱", "選択ブロック(なければ全体)を少し広げます"},
    {kEdContract, "⇲", "選択ブロック(なければ全体)を少し狭めます"},
    {kEdChars, "文字セット(&I)", "指定した文字のアウトラインをセットします"},
    {kEdCheck, "確認(&W)", "オブジェクトのアウトラインのみを表示します"},
};

}  // namespace

// The owner is set and the menu commands are registered before Build binds any control. The
// callback handed to the menus leads to RunCommand, the same route the buttons take. timer_ has
// this dialog as its owner, which is why its ticks reach the handler bound here.
CObjEditDlg::CObjEditDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, U("オブジェクト・エディタ"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      timer_(this) {
    editor_.Owner = this;
    RegisterObjectEditorMenus(menus_, canvas_, [this](int id) { RunCommand(id); });
    Build();
    Bind(wxEVT_TIMER, &CObjEditDlg::OnTimer, this);
}

// A one-shot may still be pending; stopping it keeps a tick from arriving while the dialog is
// being torn down.
CObjEditDlg::~CObjEditDlg() { timer_.Stop(); }

wxWindow* CObjEditDlg::CanvasWindow() const { return canvasWindow_; }

// Stacks two rows of controls above the canvas, which gets all spare height as the only item with
// a stretch factor. The controls are children of the dialog, so wx deletes them and the pointers
// kept in members do not own them. Values given here are placeholders until Opened loads the
// editor's own.
void CObjEditDlg::Build() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    const int gap = 4;
    auto label = [&](wxBoxSizer* row, const char* text) {
        row->Add(new wxStaticText(this, wxID_ANY, U(text)), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    };
    // Makes a button whose click runs its own id as a command. The id is copied into the handler,
    // which outlives this call. The button is returned because some callers keep it to enable or
    // disable it later.
    auto button = [&](wxBoxSizer* row, const ButtonSpec& b) {
        auto* w = new wxButton(this, b.id, U(b.text), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        w->SetToolTip(U(b.tip));
        w->Bind(wxEVT_BUTTON, [this, id = b.id](wxCommandEvent&) { RunCommand(id); });
        row->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 1);
        return w;
    };
    // An id without a row yields the first entry, undo, so the returned reference is valid for
    // every id.
    auto spec = [](int id) -> const ButtonSpec& {
        for (const ButtonSpec& b : kButtons)
            if (b.id == id) return b;
        return kButtons[0];
    };

    label(row1, "外周線：");
    lineWidth_ = new wxSpinCtrl(this, 1022, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 10, 1);
    row1->Add(lineWidth_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    lineColour_ = new wxColourPickerCtrl(this, 1024, *wxBLACK);
    row1->Add(lineColour_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    label(row1, "点サイズ：");
    pointSize_ = new wxSpinCtrl(this, 1033, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 3, 10, 6);
    row1->Add(pointSize_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    label(row1, "パレット：");
    // k counts from 0 as SetPaletteEntry expects, while the tool tip shows k + 1: the swatch
    // labelled 3 edits entry 2. The control ids run from 1025 to 1031.
    for (int k = 0; k < 7; ++k) {
        palette_[k] = new wxColourPickerCtrl(this, 1025 + k, *wxWHITE);
        palette_[k]->SetToolTip(U(std::to_string(k + 1)));
        palette_[k]->Bind(wxEVT_COLOURPICKER_CHANGED, [this, k](wxColourPickerEvent& e) {
            editor_.SetPaletteEntry(k, FromWxColour(e.GetColour()));
            RefreshEditor();
        });
        row1->Add(palette_[k], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 1);
    }
    countLabel_ = new wxStaticText(this, 330, U("(0 / 240)"), wxDefaultPosition, wxSize(80, -1));
    countLabel_->SetToolTip(U("現在の点の数と、セット可能な最大数を表示しています"));
    row1->Add(countLabel_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    undo_ = button(row1, spec(kEdUndo));
    redo_ = button(row1, spec(kEdRedo));
    row1->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, U("保存して終了(&S)"));
    ok->SetToolTip(U("編集内容を保存して終了します"));
    auto* cancel = new wxButton(this, wxID_CANCEL, U("中止(&C)"));
    cancel->SetToolTip(U("編集内容を保存しないで終了します"));
    row1->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    row1->Add(cancel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    // These handlers do not skip the event, so wxDialog's built-in handling of wxID_OK and
    // wxID_CANCEL does not run and OnOk and OnCancel alone decide whether the dialog ends.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });
    // Closing the window asks the same question as the cancel button. The event is not skipped, so
    // the dialog stays when the answer is to go on editing.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });

    label(row2, "名前：");
    name_ = new wxTextCtrl(this, 1000, wxEmptyString, wxDefaultPosition, wxSize(160, -1));
    row2->Add(name_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    row2->AddSpacer(gap * 2);
    pointButtons_[0] = button(row2, spec(kEdInsertBefore));
    pointButtons_[1] = button(row2, spec(kEdInsertAfter));
    pointButtons_[2] = button(row2, spec(kEdDelete));
    button(row2, spec(kEdAlignH));
    button(row2, spec(kEdAlignV));
    button(row2, spec(kEdStraight));
    label(row2, "ブロック：");
    button(row2, spec(kEdBlockMenu));
    blockLabel_ = new wxStaticText(this, 332, wxEmptyString, wxDefaultPosition, wxSize(40, -1));
    blockLabel_->SetToolTip(U("現在の選択ブロックの点の数を表示しています"));
    row2->Add(blockLabel_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    label(row2, "拡縮：");
    button(row2, spec(kEdExpand));
    button(row2, spec(kEdContract));
    const char* radios[3] = {"全体", "幅", "高さ"};
    const int radioIds[3] = {1004, 1005, 1011};
    for (int k = 0; k < 3; ++k) {
        // wxRB_GROUP on the first button starts the group; the next two join it, so choosing one
        // clears the others.
        expand_[k] = new wxRadioButton(this, radioIds[k], U(radios[k]), wxDefaultPosition, wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
        // The button's index is cast straight to ExpandMode, and Opened casts the other way to
        // pick the button. The order of the labels must therefore follow the order of the enum's
        // values.
        expand_[k]->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) { editor_.SetExpandMode(static_cast<ExpandMode>(k)); });
        row2->Add(expand_[k], 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    }
    row2->AddSpacer(gap * 2);
    button(row2, spec(kEdChars));
    check_ = button(row2, spec(kEdCheck));
    positionLabel_ = new wxStaticText(this, 331, wxEmptyString, wxDefaultPosition, wxSize(90, -1));
    positionLabel_->SetToolTip(U("現在の選択点の位置を表示しています"));
    row2->Add(positionLabel_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);

    lineWidth_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
        editor_.SetLineWidth(e.GetPosition());
        RefreshEditor();
    });
    pointSize_->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent& e) {
        editor_.SetPointSize(e.GetPosition());
        RefreshEditor();
    });
    lineColour_->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent& e) {
        editor_.SetLineColor(FromWxColour(e.GetColour()));
        RefreshEditor();
    });

    canvasWindow_ = new wxPanel(this, kCanvasId, wxDefaultPosition, wxSize(960, 600),
                                wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxBORDER_SIMPLE);
    // wxAutoBufferedPaintDC in OnCanvasPaint requires this style. It also stops the background
    // from being erased before each paint, which would flicker.
    canvasWindow_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    canvasWindow_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnCanvasPaint(); });
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION, wxEVT_RIGHT_UP, wxEVT_LEFT_DCLICK})
        canvasWindow_->Bind(type, &CObjEditDlg::OnCanvasMouse, this);
    // A drag whose capture is taken away ends where it is.
    canvasWindow_->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        // The capture-lost event carries no position, so the pointer is read from the screen and
        // converted to canvas coordinates. The mouse is not released here, because the capture is
        // already gone.
        const wxPoint at = canvasWindow_->ScreenToClient(wxGetMousePosition());
        canvas_.OnLeftUp(at.x, at.y);
        RefreshEditor();
    });
    canvasWindow_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        OnCanvasSize();
        // Skipping lets the panel's default size handling run too.
        e.Skip();
    });
    top->Add(row1, 0, wxEXPAND | wxTOP, 3);
    top->Add(row2, 0, wxEXPAND | wxTOP | wxBOTTOM, 3);
    top->Add(canvasWindow_, 1, wxEXPAND | wxALL, 2);
    SetSizerAndFit(top);

    Bind(wxEVT_CHAR_HOOK, &CObjEditDlg::OnCharHook, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent& e) { RunCommand(e.GetId()); });
    DragAcceptFiles(true);
    Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& e) {
        // Only the first file counts.
        if (e.GetNumberOfFiles() > 0) SetPicture(e.GetFiles()[0].utf8_string(), true);
    });
}

int CObjEditDlg::ShowModal() {
    Opened();
    return wxDialog::ShowModal();
}

// Loads the editor first and then copies its values into the controls, so the order matters:
// before Open the controls would show old values. The canvas size must also be known to the editor
// before the first RefreshEditor.
void CObjEditDlg::Opened() {
    editor_.Open();
    // The editor keeps the name in Shift-JIS, so it is converted to UTF-8 for the text field. OnOk
    // hands the field's text back as UTF-8.
    name_->ChangeValue(U(sjis::ToUtf8(editor_.Name)));
    lineWidth_->SetValue(editor_.LineWidth);
    pointSize_->SetValue(editor_.PointSize);
    lineColour_->SetColour(ToWxColour(editor_.LineColor));
    for (int k = 0; k < 7; ++k) palette_[k]->SetColour(ToWxColour(editor_.Palette[static_cast<std::size_t>(k)]));
    expand_[static_cast<int>(editor_.Expand)]->SetValue(true);
    // The window's size at opening is the smallest it may become.
    SetMinSize(GetSize());
    OnCanvasSize();
    RefreshEditor();
}

void CObjEditDlg::OnCanvasSize() {
    if (!canvasWindow_) return;
    const wxSize c = canvasWindow_->GetClientSize();
    // A window squeezed to nothing still gives a 1 by 1 rectangle, so the editor never receives an
    // empty canvas from here.
    editor_.CanvasRect = {0, 0, std::max(c.x, 1), std::max(c.y, 1)};
    canvasWindow_->Refresh(false);
}

// Pulls everything that depends on the editor's state in one go, so code that changes the editor
// must end up here. The name, the spin controls and the colour pickers are not touched; a command
// that changes one of those values must update its control itself. Refresh(false) only queues a
// repaint without erasing, so repeated calls are cheap.
void CObjEditDlg::RefreshEditor() {
    countLabel_->SetLabel(U(editor_.PointCountLabel()));
    positionLabel_->SetLabel(U(editor_.PositionLabel()));
    blockLabel_->SetLabel(U(editor_.BlockSizeLabel()));
    undo_->Enable(editor_.UndoCount() > 0);
    redo_->Enable(editor_.RedoCount() > 0);
    for (wxButton* b : pointButtons_) b->Enable(editor_.PointButtonsEnabled);
    canvasWindow_->Refresh(false);
}

// Renders the scene into rendered_ and, if a drag has feedback to show, draws that on a copy.
// rendered_ must stay free of feedback because the colour sampling commands read their pixels from
// it. The paint DC is created before the early return, since wx expects one in every paint
// handler.
void CObjEditDlg::OnCanvasPaint() {
    wxAutoBufferedPaintDC dc(canvasWindow_);
    canvas_.Render(rendered_);
    if (!rendered_.IsValid()) return;
    if (canvas_.Feedback().kind == EditorFeedback::Kind::None) {
        dc.DrawBitmap(ToBitmap(rendered_), 0, 0);
        return;
    }
    ImageSurface frame = rendered_.Clone();
    {
        // The inner scope finishes the painter before the frame is converted, so the bitmap holds
        // all of the overlay.
        Painter p(frame);
        canvas_.Overlay(p);
        p.Flush();
    }
    dc.DrawBitmap(ToBitmap(frame), 0, 0);
}

void CObjEditDlg::OnCanvasMouse(wxMouseEvent& event) {
    const wxEventType t = event.GetEventType();
    const int x = event.GetX(), y = event.GetY();
    // wx sends a double click in place of the second press, so it is treated as a press; otherwise
    // the second of two quick clicks would be lost.
    if (t == wxEVT_LEFT_DOWN || t == wxEVT_LEFT_DCLICK) {
        canvasWindow_->SetFocus();
        canvas_.OnLeftDown(x, y, event.ShiftDown(), event.ControlDown());
        // The capture is taken only when the press began a drag, so the release is seen even
        // outside the canvas. The HasCapture test prevents a second capture by the same window.
        if (canvas_.Drag() != EditorDrag::None && !canvasWindow_->HasCapture()) canvasWindow_->CaptureMouse();
        RefreshEditor();
    } else if (t == wxEVT_LEFT_UP) {
        if (canvasWindow_->HasCapture()) canvasWindow_->ReleaseMouse();
        canvas_.OnLeftUp(x, y);
        RefreshEditor();
    } else if (t == wxEVT_MOTION) {
        const EditorCanvas::MoveResult r = canvas_.OnMouseMove(x, y);
        // The canvas may ask for the pointer to be moved elsewhere, in canvas coordinates; warpTo
        // is empty when it does not.
        if (r.warpTo) canvasWindow_->WarpPointer(r.warpTo->x, r.warpTo->y);
        canvasWindow_->SetCursor(r.cursor == kEditorCursorTrim ? wxCursor(wxCURSOR_CROSS)
                                 : r.cursor == kCursorArrow   ? wxCursor(wxCURSOR_ARROW)
                                 : r.cursor == kCursorSizeNWSE ? wxCursor(wxCURSOR_SIZENWSE)
                                 : r.cursor == kCursorSizeNESW ? wxCursor(wxCURSOR_SIZENESW)
                                 : r.cursor == kCursorSizeNS   ? wxCursor(wxCURSOR_SIZENS)
                                 : r.cursor == kCursorSizeWE   ? wxCursor(wxCURSOR_SIZEWE)
                                 : r.cursor == kCursorMove     ? wxCursor(wxCURSOR_SIZING)
                                 : r.cursor == kCursorRotate   ? wxCursor(wxCURSOR_POINT_RIGHT)
                                                               : wxCursor(wxCURSOR_HAND));
        // During a drag only the canvas is repainted; the labels catch up in RefreshEditor when
        // the button is released.
        if (canvas_.Drag() != EditorDrag::None) canvasWindow_->Refresh(false);
    } else if (t == wxEVT_RIGHT_UP) {
        const EditorPopup which = canvas_.OnRightUp(x, y, event.ShiftDown(), event.ControlDown());
        RefreshEditor();
        ShowPopup(which, event.GetPosition());
    }
}

void CObjEditDlg::ShowPopup(EditorPopup which, const wxPoint& at) {
    PopupCommandMenu(*canvasWindow_, at, ObjectEditorMenuEntries(which), menus_, ObjectEditorMenuId(which));
}

// Opens the menu at the middle of the button's lower edge. The button's rectangle is relative to
// the dialog, its parent, so the menu is opened on the dialog too. With x 200, y 30, width 30 and
// height 24 the point is (215, 53), as GetBottom is y + height - 1.
void CObjEditDlg::ShowBlockMenu() {
    wxWindow* button = FindWindow(kEdBlockMenu);
    const wxRect r = button ? button->GetRect() : wxRect();
    PopupCommandMenu(*this, wxPoint(r.x + r.width / 2, r.GetBottom()), AddBlockMenuEntries(), menus_, kEditorAddBlockMenu);
}

// Returns false and leaves path untouched when the user cancels. The | binds tighter than the
// conditional, so the must-exist flag belongs to opening alone and a save may name a new file.
bool CObjEditDlg::ChooseFile(bool save, const char* title, const char* filter, const char* defaultName, std::string& path) {
    wxFileDialog dlg(this, U(title), wxEmptyString, U(defaultName), U(filter), save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() != wxID_OK) return false;
    path = dlg.GetPath().utf8_string();
    return true;
}

void CObjEditDlg::SetPicture(const std::string& path, bool remember) {
    editor_.LoadBackground(path, remember);
    RefreshEditor();
}

// Both the choice and the confirmation must succeed before anything in the editor changes.
// ImportCharacterOutline is given just the character, so face, bold and italic are stored in the
// editor first. The choice is held by reference, which works because chars lives to the end of the
// method.
void CObjEditDlg::ImportCharacter() {
    CCharDlg chars(this);
    if (chars.ShowModal() != wxID_OK) return;
    if (ShowMessage(30067, this, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const CharChoice& c = chars.Choice();
    editor_.CharFace = c.face;
    editor_.CharBold = c.bold;
    editor_.CharItalic = c.italic;
    wxBusyCursor wait;
    editor_.ImportCharacterOutline(c.character);
    RefreshEditor();
}

// Does not refresh, because RunCommand does so after each command.
void CObjEditDlg::ScaleByRatio() {
    CSizeChangeDlg ratio(this);
    if (ratio.ShowModal() != wxID_OK) return;
    editor_.ScaleShapeByRatio(ratio.RatioH, ratio.RatioV);
}

// Carries out one command by id. Several commands have one id for the button and another for the
// menu or key, and both lead to the same case. An id that matches nothing changes nothing and just
// refreshes.
void CObjEditDlg::RunCommand(int id) {
    ObjectEditor& e = editor_;
    switch (id) {
        case kEdInsertAfter: e.InsertSegmentPoints(true); break;
        case kEdInsertBefore: e.InsertSegmentPoints(false); break;
        case kEdDelete: e.DeleteDrawingPoints(); break;
        case kEdDeleteKey: e.DeleteKey(); break;
        case kEdDeleteBlock: e.DeleteSelectedBlock(); break;
        case kEdAlignH: case kEdAlignHMenu: e.AlignToCurrentPoint(true); break;
        case kEdAlignV: case kEdAlignVMenu: e.AlignToCurrentPoint(false); break;
        case kEdStraight: e.AlignOnStraightLine(); break;
        // No key event is at hand here, so the control key's state is read directly. OnCharHook
        // bypasses these cases and passes the state from its event.
        case kEdKeyLeft: e.MovePointsByKey(-1, 0, wxGetKeyState(WXK_CONTROL)); break;
        case kEdKeyRight: e.MovePointsByKey(1, 0, wxGetKeyState(WXK_CONTROL)); break;
        case kEdKeyUp: e.MovePointsByKey(0, -1, wxGetKeyState(WXK_CONTROL)); break;
        case kEdKeyDown: e.MovePointsByKey(0, 1, wxGetKeyState(WXK_CONTROL)); break;
        case kEdTab: e.NextPoint(); break;
        case kEdBackTab: e.PreviousPoint(); break;
        case kEdSelectAll: e.SelectAll(); break;
        case kEdCopy: {
            e.CopyBlock();
            wxBusyCursor wait;
            // The wait cursor lasts to the end of this block, so it shows for at least 100 ms,
            // during which the interface does not respond.
            wxMilliSleep(100);
            break;
        }
        case kEdPaste: e.PasteBlock(); break;
        case kEdBlockMenu: ShowBlockMenu(); break;
        case kEdAddMinimal: e.AddStockBlock(StockBlock::Minimal); break;
        case kEdAddSquare: e.AddStockBlock(StockBlock::Square); break;
        case kEdAddEllipse: e.AddStockBlock(StockBlock::Ellipse); break;
        case kEdAddFromFile: {
            // The limit is checked before the file dialog, so nobody picks a file for a block that
            // could not be added.
            if (e.CountBlocks() >= kPlusObjectMaxBlocks) {
                ShowMessage(30326, this, {}, MB_OK | MB_ICONERROR);
                break;
            }
            std::string path;
            if (ChooseFile(false, "ファイルを指定", "ブロックファイル(*.block)|*.block", "", path)) ImportBlockFile(e, path);
            break;
        }
        case kEdSaveBlock: {
            std::string path;
            if (!ChooseFile(true, "保存するファイルを指定", "ブロックファイル(*.block)|*.block", "無題.block", path)) break;
            // Adds the extension only when the file name has no dot. Searching after the last
            // slash ignores dots in folders: "/a.b/shape" becomes "/a.b/shape.block", while
            // "/a.b/shape.txt" stays. Without a slash, rfind gives npos, and adding 1 wraps to 0,
            // the start of the string.
            if (path.find('.', path.rfind('/') + 1) == std::string::npos) path += ".block";
            ExportBlockFile(e, path);
            break;
        }
        case kEdFront: e.MoveBlockToEnd(true); break;
        case kEdBack: e.MoveBlockToEnd(false); break;
        case kEdNextBlock: e.SelectNeighbourBlock(true); break;
        case kEdPrevBlock: e.SelectNeighbourBlock(false); break;
        case kEdCircle: e.ArrangeBlockOnCircle(); break;
        case kEdRotate90: e.RotateShapeQuarter(90); break;
        case kEdRotate180: e.RotateShapeQuarter(180); break;
        case kEdRotate270: e.RotateShapeQuarter(270); break;
        case kEdFlipH: e.FlipShape(true); break;
        case kEdFlipV: e.FlipShape(false); break;
        case kEdFit: e.FitShapeToGrid(ExpandMode::Whole); break;
        case kEdFitWidth: e.FitShapeToGrid(ExpandMode::Width); break;
        case kEdFitHeight: e.FitShapeToGrid(ExpandMode::Height); break;
        case kEdGrow: e.ScaleByStep(ExpandMode::Whole, true); break;
        case kEdGrowWidth: e.ScaleByStep(ExpandMode::Width, true); break;
        case kEdGrowHeight: e.ScaleByStep(ExpandMode::Height, true); break;
        case kEdShrink: e.ScaleByStep(ExpandMode::Whole, false); break;
        case kEdShrinkWidth: e.ScaleByStep(ExpandMode::Width, false); break;
        case kEdShrinkHeight: e.ScaleByStep(ExpandMode::Height, false); break;
        // The buttons scale in the direction chosen by the radio buttons, whereas the grow and
        // shrink commands above name theirs.
        case kEdExpand: e.ScaleByStep(e.Expand, true); break;
        case kEdContract: e.ScaleByStep(e.Expand, false); break;
        case kEdRatio: ScaleByRatio(); break;
        case kEdGridFront: e.GridFront = !e.GridFront; break;
        case kEdGridPause: e.GridPause = !e.GridPause; break;
        case kEdUndo: case kEdUndoKey: e.StepEditorUndo(true); break;
        case kEdRedo: case kEdRedoKey: e.StepEditorUndo(false); break;
        case kEdChars: ImportCharacter(); break;
        case kEdCheck:
            // The selection is parked here because the preview runs with none, and OnTimer puts it
            // back after 1.5 seconds. The button is disabled meanwhile, as a second click would
            // park -1 over the real block.
            previewBlock_ = e.SelectedBlock;
            e.SelectedBlock = -1;
            e.Preview = true;
            check_->Disable();
            imageOnlyTimer_ = false;
            timer_.StartOnce(1500);
            break;
        case kEdImageCheck:
            e.ImageOnly = true;
            imageOnlyTimer_ = true;
            timer_.StartOnce(1500);
            break;
        case kEdImageSet: {
            std::string path;
            if (ChooseFile(false, "追加するイメージを指定",
                           "イメージファイル(jpeg, gif, bmp, png, tiff) |*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.tif;*.tiff|"
                           "JPEGファイル(*.jpeg)|*.jpg;*.jpeg|GIFファイル(*.gif)|*.gif|ビットマップファイル(*.bmp)|*.bmp|"
                           "PNGファイル(*.png)|*.png|TIFFファイル(*.tiff)|*.tif;*.tiff",
                           "", path))
                SetPicture(path, true);
            break;
        }
        case kEdImageLast: e.LoadLastBackground(); break;
        case kEdImageClear: e.BackgroundImage.Clear(); break;
        case kEdTrim: e.TrimMode = true; break;
        case kEdBrighten: e.BackgroundImage.Brighten(); break;
        case kEdDarken: e.BackgroundImage.Darken(); break;
        case kEdInvert: e.ImageInverted = !e.ImageInverted; break;
        default:
            // The id is turned into a number by subtraction, so the seven fill ids must be
            // consecutive, as must the seven sample ids. Fills count from 1, with 0 as a separate
            // choice, but palette entries count from 0: kEdFill3 sets fill 3, while kEdSample3
            // writes entry 2.
            if (id >= kEdFill1 && id <= kEdFill7) e.SetSelectedBlockFill(id - kEdFill1 + 1);
            else if (id == kEdFill0) e.SetSelectedBlockFill(0);
            else if (id >= kEdSample1 && id <= kEdSample7) {
                const std::int32_t colour = canvas_.ColourAt(rendered_, canvas_.RightClickPoint());
                // A negative value means no colour was found at the point, and the palette is left
                // alone.
                if (colour >= 0) {
                    e.SetPaletteEntry(id - kEdSample1, colour);
                    // RefreshEditor does not update the pickers, so the swatch is set here to
                    // match the new entry.
                    palette_[id - kEdSample1]->SetColour(ToWxColour(colour));
                }
            }
            break;
    }
    RefreshEditor();
}

// Ends the timed view that was started last, as recorded in imageOnlyTimer_: either the
// picture-only view, or the outline check with its parked selection and disabled button.
void CObjEditDlg::OnTimer(wxTimerEvent&) {
    if (imageOnlyTimer_) {
        editor_.ImageOnly = false;
    } else {
        editor_.Preview = false;
        editor_.SelectedBlock = previewBlock_;
        check_->Enable();
    }
    RefreshEditor();
}

// Sees keys before the focused control does. A key that is skipped goes on to that control; a key
// that is used goes no further, which is why Tab steps through points instead of moving the focus.
// Escape is tested before the name field, so it cancels even while a name is being typed.
void CObjEditDlg::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        OnCancel();
        return;
    }
    // The editor's keys act on the shape, except while the name is being typed.
    if (FindFocus() == name_) {
        event.Skip();
        return;
    }
    const bool ctrl = event.ControlDown();
    int id = 0;
    switch (key) {
        // With the wrong control state a letter leaves id at 0 and is passed on: plain C or Ctrl+B
        // does nothing here.
        case 'C': if (ctrl) id = kEdCopy; break;
        case 'V': if (ctrl) id = kEdPaste; break;
        case 'Z': if (ctrl) id = kEdUndoKey; break;
        case 'Y': if (ctrl) id = kEdRedoKey; break;
        case 'A': if (ctrl) id = kEdSelectAll; break;
        case 'B': if (!ctrl) id = kEdBrighten; break;
        case 'D': if (!ctrl) id = kEdDarken; break;
        case WXK_DELETE: id = kEdDeleteKey; break;
        case WXK_LEFT: id = kEdKeyLeft; break;
        case WXK_RIGHT: id = kEdKeyRight; break;
        case WXK_UP: id = kEdKeyUp; break;
        case WXK_DOWN: id = kEdKeyDown; break;
        case WXK_TAB: id = event.ShiftDown() ? kEdBackTab : kEdTab; break;
        default: break;
    }
    if (id == 0) {
        event.Skip();
        return;
    }
    // The ids must be consecutive in the order left, right, up, down, since the offset indexes
    // both tables. Up is offset 2, giving dx 0 and dy -1.
    if (id >= kEdKeyLeft && id <= kEdKeyDown) {
        static const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
        editor_.MovePointsByKey(dx[id - kEdKeyLeft], dy[id - kEdKeyLeft], ctrl);
        RefreshEditor();
        return;
    }
    RunCommand(id);
}

// When the editor refuses the name, the dialog stays open and the timer keeps running. Only an
// accepted name stops the timer and ends the modal loop.
void CObjEditDlg::OnOk() {
    if (!editor_.AcceptNameText(name_->GetValue().utf8_string())) return;
    timer_.Stop();
    EndModal(wxID_OK);
}

void CObjEditDlg::OnCancel() {
    switch (editor_.AskCancel()) {
        // Choosing to save takes the normal path, so a refused name keeps the dialog open here as
        // well.
        case IDOK: OnOk(); return;
        case IDCANCEL:
            timer_.Stop();
            EndModal(wxID_CANCEL);
            return;
        default: return;
    }
}

}  // namespace tessaro::editors
