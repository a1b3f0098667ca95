#include "frame/ui/MainFrame.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/combo.h>
#include <wx/display.h>
#include <wx/aui/dockart.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/CZ90417App.h"
#include "app/StartupRules.h"
#include "app/ui/AboutDlg.h"
#include "frame/ui/HelpDlg.h"
#include "frame/ui/KansetDlg.h"
#include "frame/ui/RecentDlg.h"
#include "app/ui/DocumentProgressBox.h"
#include "editors/ui/CGradeDlg.h"
#include "editors/ui/CNodeDlg.h"
#include "editors/ui/CTextDlg.h"
#include "editors/PlusCommands.h"
#include "editors/ui/CPlusDlg.h"
#include "frame/RecentFileList.h"
#include "frame/RibbonLayout.h"
#include "frame/SplitRows.h"
#include "frame/VisualStyle.h"
#include "frame/WindowPlacement.h"
#include "frame/ui/MainStatusBar.h"
#include "frame/ui/MyRibbonBar.h"
#include "frame/ui/MySplitterWnd.h"
#include "frame/ui/PageView.h"
#include "frame/ui/RibbonIcons.h"
#include "output/ui/WxOutputWindows.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/TempFolder.h"
#include "properties/ui/CPropertiesWnd.h"
#include "search/ui/CSearchWnd.h"
#include "view/ui/WxDesktopClipboard.h"
#include "view/InPlaceEditing.h"
#include "view/insertion/ObjectInsertion.h"
#include "view/ui/CZ90417View.h"
#include "view/ui/CommandBinding.h"
#include "view/ui/PopupMenu.h"

namespace tessaro::frame {
namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s); }
wxString U(const char* s) { return wxString::FromUTF8(s); }

// The work area of every screen (the screen less the desktop's panels), the primary one first.
std::vector<Rect> ScreenWorkAreas() {
    std::vector<Rect> areas;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i) {
        const wxDisplay display(i);
        const wxRect a = display.GetClientArea();
        if (a.width <= 0 || a.height <= 0) continue;
        const Rect area{a.x, a.y, a.x + a.width, a.y + a.height};
        if (display.IsPrimary())
            areas.insert(areas.begin(), area);
        else
            areas.push_back(area);
    }
    return areas;
}

wxColour FromRgb(std::uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

const char* const kDocumentFilter = "TessaroFiles (*.tqn)|*.tqn";

struct PaneSpec {
    const char* name;
    const char* caption;
    int id;
    wxSize initial;
    int icon;
};
// Created in this order: the search pane first, then the property pane.
const PaneSpec kPanes[] = {
    {"search", "検索・置換", kSearchPaneId, wxSize(100, 100), kSearchPaneIcon},
    {"properties", "プロパティ", kPropertyPaneId, wxSize(200, 200), kPropertyPaneIcon},
};

// Whether an open drop-down list has the keyboard: the list of a combo box (the property
// pane's colour rows are such boxes), which takes the keyboard focus into its pop-up while the
// key events still come through the box in the main window.
bool OpenListHasKeys(const wxKeyEvent& event) {
    for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent())
        if (dynamic_cast<wxPopupWindow*>(w) != nullptr) return w->IsShown();
    for (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject()); w != nullptr && !w->IsTopLevel(); w = w->GetParent())
        if (auto* combo = dynamic_cast<wxComboCtrl*>(w)) return combo->IsPopupShown();
    return false;
}

// Runs the window's own keys that reach a window of it while the mouse is captured: the toolkit
// skips the char hook then (the keyboard counts as captured with the mouse), so Esc during a drag
// on the canvas would otherwise never reach the command that cancels it.
class CapturedKeyFilter : public wxEventFilter {
public:
    CapturedKeyFilter(wxFrame* frame, int (*command)(const wxKeyEvent&)) : frame_(frame), command_(command) {}
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_KEY_DOWN || wxWindow::GetCapture() == nullptr) return Event_Skip;
        auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (target == nullptr || wxGetTopLevelParent(target) != frame_) return Event_Skip;
        const int command = command_(static_cast<wxKeyEvent&>(event));
        if (command == 0) return Event_Skip;
        wxCommandEvent menu(wxEVT_MENU, command);
        menu.SetEventObject(frame_);
        frame_->ProcessWindowEvent(menu);
        return Event_Processed;
    }

private:
    wxFrame* frame_;
    int (*command_)(const wxKeyEvent&);
};

}  // namespace

CMainFrame::CMainFrame() : informationTimer_(this), officeColour_(kOffice2007Blue) {
    theApp.AppLook = AppProfile().GetInt("Workspace", "ApplicationLook", kDefaultAppLook);
    Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        if (theApp.StatusPanes != nullptr) theApp.StatusPanes->SetInformation("");
    }, informationTimer_.GetId());
}

CMainFrame::~CMainFrame() {
    if (capturedKeys_) wxEvtHandler::RemoveFilter(capturedKeys_.get());
    informationTimer_.Stop();
    SaveStateOnDestroy();
    dock_.UnInit();
    // The windows use the editing core; they go before it does.
    DestroyChildren();
}

bool CMainFrame::CreateFrame() {
    // The size and place of the last run, or the default size, made to fit a screen.
    const WindowPlacement place =
        PlaceMainWindow(LoadMainWindowPlacement(AppProfile()), ScreenWorkAreas(), Size{kMinFrameWidth, kMinFrameHeight});
    normalRect_ = place.rect;
    const Rect& r = place.rect;
    if (!wxFrame::Create(nullptr, wxID_ANY, U(FrameTitle("")), wxPoint(r.left, r.top),
                         wxSize(r.right - r.left, r.bottom - r.top)))
        return false;
    if (place.maximized) Maximize(true);
    {
        wxIcon icon;
        icon.CopyFromBitmap(RibbonIcon(1662, 32));
        SetIcon(icon);
    }
    SetMinSize(wxSize(kMinFrameWidth, kMinFrameHeight));

    core_ = std::make_unique<EditorCore>(theApp);
    core_->ChooseImageFile = [this] {
        wxFileDialog dlg(this, U("追加するイメージを指定"), wxEmptyString, wxEmptyString,
                         U("イメージファイル(jpeg, gif, bmp, png, tiff) |*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.tif;*.tiff|"
                           "JPEGファイル(*.jpeg)|*.jpg;*.jpeg|GIFファイル(*.gif)|*.gif|"
                           "ビットマップファイル(*.bmp)|*.bmp|PNGファイル(*.png)|*.png|TIFFファイル(*.tiff)|*.tif;*.tiff"),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        return dlg.ShowModal() == wxID_OK ? dlg.GetPath().utf8_string() : std::string();
    };
    core_->ChooseSavePath = [this](const SaveDialogRequest& r) {
        wxFileDialog dlg(this, U(r.title.c_str()), wxEmptyString, U((r.defaultName + "." + r.defaultExtension).c_str()),
                         U(r.filter.c_str()), wxFD_SAVE);
        dlg.SetFilterIndex(r.filterIndex);
        if (dlg.ShowModal() != wxID_OK) return std::string();
        wxFileName name(dlg.GetPath());
        // A name typed without an extension takes the one of the chosen file type.
        if (!name.HasExt()) {
            const wxArrayString parts = wxSplit(U(r.filter.c_str()), '|');
            const std::size_t at = 2 * static_cast<std::size_t>(dlg.GetFilterIndex()) + 1;
            if (at < parts.size() && parts[at].StartsWith("*.")) name.SetExt(parts[at].Mid(2).BeforeFirst(';'));
        }
        return name.GetFullPath().utf8_string();
    };
    core_->ChooseOpenPath = [this](const SaveDialogRequest& r) {
        wxFileDialog dlg(this, U(r.title.c_str()), wxEmptyString, wxEmptyString, U(r.filter.c_str()),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        return dlg.ShowModal() == wxID_OK ? dlg.GetPath().utf8_string() : std::string();
    };
    InstallPlusObjectCatalogue(*core_);
    output_ = MakeOutputWindows(this, *core_);
    pageList_ = std::make_unique<PageListController>(*core_);
    ConnectWxDesktopClipboard(clipboard_);
    BuildMainCommandTable(commands_, *core_, *this, output_.get(), pageList_.get(), &clipboard_);

    CreateQuickAccessBar();

    ribbon_ = new CMyRibbonBar(this);
    ribbon_->Build(MainRibbonLayout(), commands_);
    ribbon_->onDropInsertButton = [this](int id, const wxPoint& screen) { return DropInsertButtonAt(id, screen); };
    ribbon_->SetRecentFiles(RecentFileList::Load(AppProfile()).Entries());
    ribbon_->onOpenRecent = [this](const std::string& path) {
        // Not a command: the open editor is ended here, before the question sees the document.
        if (EndOpenEditors(*core_) && SaveModified()) OpenDocumentFile(path);
    };

    statusBar_ = new CMainStatusBar(this);
    SetStatusBar(statusBar_);
    theApp.StatusPanes = statusBar_;

    dockHost_ = new wxPanel(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ribbon_, 0, wxEXPAND);
    sizer->Add(dockHost_, 1, wxEXPAND);
    SetSizer(sizer);
    // The docks take their widths from the first layout: the host must have its real size by
    // then, or the panes start at their minimum width.
    Layout();

    dock_.SetManagedWindow(dockHost_);
    if (!OnCreateClient()) return false;
    if (!CreateDockingWindows()) return false;

    OnApplicationLook(theApp.AppLook);
    dock_.Update();

    // The frame's Ctrl+A, C, X and V act on objects; while a text field has the keyboard focus
    // (the in-place editor, a cell, a pane's field) they belong to that field. The hook runs
    // after the hooks of the window that has the keys: the canvas and the search pane's phrase
    // boxes, whose keys work their own way, take them in their own hooks before this one. The
    // window's own keys come last, and not while an open drop-down list has the keyboard: the
    // list's keys are its own until it closes (Esc closes it).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (OpenListHasKeys(event)) {
            event.Skip();
            return;
        }
        auto* entry = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
        if (entry != nullptr && event.GetModifiers() == wxMOD_CONTROL) {
            switch (event.GetKeyCode()) {
                case 'A': entry->SelectAll(); return;
                case 'C': entry->Copy(); return;
                case 'X': entry->Cut(); return;
                case 'V': entry->Paste(); return;
                default: break;
            }
        }
        if (const int command = FrameKeyCommand(event); command != 0) {
            wxCommandEvent menu(wxEVT_MENU, command);
            menu.SetEventObject(this);
            ProcessWindowEvent(menu);
            return;
        }
        event.Skip();
    });
    capturedKeys_ = std::make_unique<CapturedKeyFilter>(this, &CMainFrame::FrameKeyCommand);
    wxEvtHandler::AddFilter(capturedKeys_.get());

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // Where the window goes once it is shown, and the place to open at next time: the one it
    // has when it is neither maximised nor minimised.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        if (e.IsShown() && placing_ == Placing::NotShown) placing_ = Placing::Shown;
        e.Skip();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        FinishPlacing();
        NoteNormalRect();
        e.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
        FinishPlacing();
        NoteNormalRect();
        e.Skip();
    });
    // Keys that went nowhere (their window closed under them) or to the ribbon (a click on its
    // tabs takes them, and it does nothing with them) go back to the canvas or its open editor.
    // A ribbon whose page is only shown for a moment keeps them while it is shown.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        e.Skip();
        auto* view = dynamic_cast<CZ90417View*>(Canvas());
        if (view == nullptr) return;
        const bool ribbonPinned = ribbon_ != nullptr && ribbon_->GetDisplayMode() == wxRIBBON_BAR_PINNED;
        view->ReclaimKeys(ribbonPinned ? ribbon_ : nullptr);
    });
    // Every command, from wherever it comes, runs through the table.
    BindCommandTable(*this, commands_);
    // Choosing another category leaves the insert mode.
    Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, [](wxRibbonBarEvent& e) {
        theApp.InsertKind = 0;
        e.Skip();
    });
    Layout();
    return true;
}

void CMainFrame::CreateQuickAccessBar() {
    wxToolBar* bar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    bar->SetToolBitmapSize(wxSize(16, 16));
    const RibbonLayout& layout = MainRibbonLayout();
    auto add = [this, bar](const RibbonElement& e) {
        const wxString tip = U(RibbonButtonLabel(e.tip));
        if (e.kind == RibbonElementKind::Dropdown) {
            bar->AddTool(e.id, U(RibbonButtonLabel(e.label)), RibbonIcon(e.id, 16), tip, wxITEM_DROPDOWN);
            // Its list opens through the pop-up helper, in the state the command table reports.
            bar->Bind(
                wxEVT_TOOL_DROPDOWN,
                [this, bar, &e](wxCommandEvent&) { PopupCommandMenu(*bar, wxDefaultPosition, RibbonMenuEntries(e), commands_); },
                e.id);
        } else {
            bar->AddTool(e.id, U(RibbonButtonLabel(e.label)), RibbonIcon(e.id, 16), tip,
                         e.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
        }
        bar->EnableTool(e.id, commands_.IsEnabled(e.id));
    };
    for (const auto& e : layout.quickAccess) add(e);
    bar->AddStretchableSpace();
    for (const auto& e : layout.besideTabs) add(e);
    bar->Realize();
    // Under a window manager the window is first mapped a few pixels wide, and GTK would lay the
    // bar out at that width, narrower than its own frame (logging a negative width): it shows
    // once GTK gives the window a width of its own.
    bar->Hide();
    g_signal_connect(GetHandle(), "size-allocate", G_CALLBACK(+[](GtkWidget*, GtkAllocation* a, gpointer self) {
                         auto* frame = static_cast<CMainFrame*>(self);
                         wxToolBar* hidden = frame->GetToolBar();
                         if (a->width < kMinFrameWidth / 2 || hidden == nullptr || hidden->IsShown()) return;
                         // Not while GTK is allocating sizes.
                         frame->CallAfter([frame] {
                             if (wxToolBar* b = frame->GetToolBar()) b->Show();
                         });
                     }),
                     this);
}

bool CMainFrame::OnCreateClient() {
    const int cyCur = AppProfile().GetInt("Last", "cyCur", kDefaultCanvasRowHeight);
    splitter_ = new CMySplitterWnd(dockHost_, wxID_ANY);
    // No initial sizes: a window's initial size is also its minimum, and the splitter honours
    // minimums, which would keep the page list from collapsing.
    wxWindow* canvas = CreateCanvasView(splitter_, *core_, &commands_);
    auto* pageList = new CPageView(splitter_, *pageList_, canvas, commands_);
    splitter_->SplitRowsWith(canvas, pageList, cyCur);
    splitter_->InitSplitterTooltip();
    dock_.AddPane(splitter_, wxAuiPaneInfo().Name("client").CenterPane().PaneBorder(false));
    return true;
}

bool CMainFrame::CreateDockingWindows() {
    for (const PaneSpec& spec : kPanes) {
        wxWindow* pane = nullptr;
        if (spec.id == kPropertyPaneId) {
            pane = CreatePropertiesPane(dockHost_, *core_, spec.id);
        } else if (spec.id == kSearchPaneId) {
            pane = searchWnd_ = new CSearchWnd(dockHost_, spec.id, *core_);
        }
        if (pane == nullptr) {
            ShowMessage(30038, nullptr, spec.caption, MB_ICONERROR);
            return false;
        }
        (spec.id == kSearchPaneId ? searchPane_ : propertiesPane_) = pane;
        wxAuiPaneInfo info;
        // The search pane's result lists need height below its controls: it takes two thirds
        // of the column it shares with the property pane.
        if (spec.id == kSearchPaneId) info.dock_proportion = 200000;
        // The pane's window is the dock's width less the gripper: the column is made wide
        // enough for the search pane's rows of controls at their full size, and no narrower.
        const int gripper = dock_.GetArtProvider() ? dock_.GetArtProvider()->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE) : 0;
        const int bestWidth = pane->GetBestSize().x + gripper;
        const int minWidth = spec.id == kSearchPaneId ? bestWidth : 160;
        dock_.AddPane(pane, info
                                .Name(spec.name)
                                .Caption(U(spec.caption))
                                .Right()
                                .Layer(1)
                                .Position(spec.id == kSearchPaneId ? 1 : 0)
                                .BestSize(std::max(260, bestWidth), 320)
                                .MinSize(minWidth, 120)
                                .Gripper(true)
                                .Floatable(false)
                                .CloseButton(false)
                                .MaximizeButton(false)
                                .MinimizeButton(false)
                                .PinButton(false)
                                .Dockable(true));
    }
    SetDockingWindowIcons();
    if (auto* properties = dynamic_cast<CPropertiesWnd*>(propertiesPane_)) {
        properties->Model().RunGradationDialog = [this](const GradationRequest& request) {
            return EditGradationInDialog(this, request.gradation, request.forPage, request.slotFolder);
        };
        // The button runs the command, as the context menu does: one way into the dialog.
        properties->Model().EditObjectText = [this] { return commands_.Execute(kCmdEditObjectText); };
        properties->ShowPaneRequest = [this] {
            wxAuiPaneInfo& info = dock_.GetPane(propertiesPane_);
            if (info.IsOk() && !info.IsShown()) {
                info.Show(true);
                dock_.Update();
            }
        };
        properties->CaptionChanged = [this](const std::string& caption) {
            wxAuiPaneInfo& info = dock_.GetPane(propertiesPane_);
            if (!info.IsOk() || info.caption == U(caption)) return;
            info.Caption(U(caption));
            dock_.Update();
        };
    }
    return true;
}

void CMainFrame::SetDockingWindowIcons() {
    for (const PaneSpec& spec : kPanes) {
        wxAuiPaneInfo& info = dock_.GetPane(spec.name);
        if (info.IsOk()) info.Icon(RibbonIcon(spec.icon, 16));
    }
}

void CMainFrame::OnApplicationLook(int id) {
    wxBusyCursor wait;
    theApp.AppLook = id;
    const VisualStyle style = VisualStyleFor(id, officeColour_);
    officeColour_ = OfficeColourAfter(id, officeColour_);
    if (ribbon_) ribbon_->ApplyStyle(style);
    if (searchWnd_) searchWnd_->ApplyControlFont();

    wxAuiDockArt* art = dock_.GetArtProvider();
    if (art) {
        const wxColour base = FromRgb(style.primary);
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, base.ChangeLightness(80));
        art->SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR, base);
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, base.ChangeLightness(115));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR, base.ChangeLightness(130));
        art->SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, *wxBLACK);
        art->SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, base.ChangeLightness(125));
        art->SetColour(wxAUI_DOCKART_SASH_COLOUR, base.ChangeLightness(125));
    }
    unsigned flags = wxAUI_MGR_LIVE_RESIZE;
    flags |= style.smartDocking ? (wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_HINT_FADE) : wxAUI_MGR_RECTANGLE_HINT;
    dock_.SetFlags(flags);
    if (dock_.GetManagedWindow()) dock_.Update();
    Refresh(true);
    Update();
    AppProfile().WriteInt("Workspace", "ApplicationLook", id);
}

void CMainFrame::UpdateTitle() { SetTitle(U(FrameTitle(theApp.Doc().GetPathName()))); }

int CMainFrame::RunPlusLibrary() {
    editors::CPlusDlg library(this, core_->Document());
    library.BeforeChange = [this] { BeginPlusLibraryChange(*core_); };
    library.AfterChange = [this](bool changed) { EndPlusLibraryChange(*core_, changed); };
    library.GoToObject = [this](int index) { ShowObjectInView(*core_, index); };
    if (library.ShowModal() != wxID_OK) return -1;
    return library.SelectedIndex();
}

bool CMainFrame::NewDocumentNow() {
    CZ90417Doc& doc = theApp.Doc();
    doc.SetMessageOwner(this);
    if (!doc.OnNewDocument()) return false;
    core_->OnDocumentLoaded(false);
    UpdateTitle();
    theApp.UpdateStatusBar(true);
    return true;
}

bool CMainFrame::OpenDocumentFile(const std::string& path) {
    CZ90417Doc& doc = theApp.Doc();
    doc.SetMessageOwner(this);
    DocumentProgressBox progress(this);
    doc.FileOptions().Progress = progress.Callback();
    const bool opened = doc.OnOpenDocument(path);
    doc.FileOptions().Progress = nullptr;
    if (!opened) return false;
    core_->OnDocumentLoaded(true);
    RememberRecentFile(path);
    UpdateTitle();
    theApp.UpdateStatusBar(false);
    return true;
}

bool CMainFrame::SaveDocumentAs(bool askForName) {
    CZ90417Doc& doc = theApp.Doc();
    std::string path = doc.GetPathName();
    if (askForName || path.empty()) {
        wxFileName suggested(U(path.empty() ? std::string(CZ90417Doc::kUntitled) + ".tqn" : path));
        wxFileDialog dlg(this, U("名前を付けて保存"), suggested.GetPath(), suggested.GetFullName(),
                         U(kDocumentFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dlg.ShowModal() != wxID_OK) return false;
        wxFileName chosen(dlg.GetPath());
        if (!chosen.HasExt()) chosen.SetExt("tqn");
        path = chosen.GetFullPath().utf8_string();
    }
    doc.SetMessageOwner(this);
    DocumentProgressBox progress(this);
    doc.FileOptions().Progress = progress.Callback();
    const bool saved = doc.OnSaveDocument(path);
    doc.FileOptions().Progress = nullptr;
    if (!saved) return false;
    RememberRecentFile(path);
    UpdateTitle();
    return true;
}

void CMainFrame::RememberRecentFile(const std::string& path) {
    // A profile that refuses the write costs only the list entry; the document is open or saved.
    NoteRecentFile(AppProfile(), path);
    if (ribbon_) ribbon_->SetRecentFiles(RecentFileList::Load(AppProfile()).Entries());
}

bool CMainFrame::SaveModified() {
    CZ90417Doc& doc = theApp.Doc();
    if (!doc.IsModified()) return true;
    wxMessageDialog ask(this, U(doc.GetTitle() + " への変更を保存しますか?"), U(std::string(kAppName)),
                        wxYES_NO | wxCANCEL | wxICON_QUESTION);
    ask.SetYesNoCancelLabels(U("はい"), U("いいえ"), U("キャンセル"));
    switch (ask.ShowModal()) {
        case wxID_YES: return SaveDocumentAs(false);
        case wxID_NO: return true;
        default: return false;
    }
}

wxWindow* CMainFrame::Canvas() const { return splitter_ ? splitter_->GetWindow1() : nullptr; }
wxWindow* CMainFrame::PageListView() const { return splitter_ ? splitter_->GetWindow2() : nullptr; }

wxWindow* CMainFrame::PaneWindow(Pane pane) const {
    return pane == Pane::Search ? searchPane_ : propertiesPane_;
}

int CMainFrame::FrameKeyCommand(const wxKeyEvent& event) {
    for (const Accelerator& a : MainAccelerators()) {
        int code = a.key;
        switch (a.key) {
            case Accelerator::kEscape: code = WXK_ESCAPE; break;
            case Accelerator::kF1: code = WXK_F1; break;
            case Accelerator::kF2: code = WXK_F2; break;
            case Accelerator::kF10: code = WXK_F10; break;
            default: break;
        }
        if (event.GetKeyCode() == code && event.GetModifiers() == (a.ctrl ? wxMOD_CONTROL : wxMOD_NONE)) return a.command;
    }
    return 0;
}

bool CMainFrame::DropInsertButtonAt(int commandId, const wxPoint& screen) {
    wxWindow* canvas = Canvas();
    if (!canvas) return false;
    const wxPoint client = canvas->ScreenToClient(screen);
    if (!wxRect(canvas->GetClientSize()).Contains(client)) return false;
    DropInsertButton(*core_, commandId, Point{client.x, client.y});
    return true;
}

void CMainFrame::NewDocument() {
    if (SaveModified()) NewDocumentNow();
}

void CMainFrame::OpenDocument() {
    if (!SaveModified()) return;
    wxFileDialog dlg(this, U("開く"), wxEmptyString, wxEmptyString, U(kDocumentFilter),
                     wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dlg.ShowModal() == wxID_OK) OpenDocumentFile(dlg.GetPath().utf8_string());
}

void CMainFrame::ShowAbout() {
    CAboutDlg about(this);
    about.ShowModal();
}

std::optional<std::string> CMainFrame::RunTextDialog(const std::string& text) {
    return editors::RunTextDialog(this, text);
}

void CMainFrame::RunNodeDialog(int objectIndex) {
    editors::CNodeDlg dlg(this, *core_, objectIndex);
    dlg.ShowModal();
}

void CMainFrame::ShowEnvironmentSettings() { RunEnvironmentSettings(this); }

void CMainFrame::ShowManual() { RunManual(this); }

void CMainFrame::ManageRecentFiles() {
    CRecentDlg dlg(this, AppProfile());
    dlg.ShowModal();
    ribbon_->SetRecentFiles(dlg.Files().Entries());
}

void CMainFrame::TogglePane(Pane which) {
    wxWindow* pane = PaneWindow(which);
    if (!pane) return;
    wxAuiPaneInfo& info = dock_.GetPane(pane);
    if (!info.IsOk()) return;
    info.Show(!info.IsShown());
    dock_.Update();
}

void CMainFrame::DockPane(Pane which, bool right) {
    wxWindow* pane = PaneWindow(which);
    if (!pane) return;
    wxAuiPaneInfo& info = dock_.GetPane(pane);
    if (!info.IsOk()) return;
    const int direction = right ? wxAUI_DOCK_RIGHT : wxAUI_DOCK_LEFT;
    // After the panes already docked at that edge.
    int position = 0;
    const wxAuiPaneInfoArray& all = dock_.GetAllPanes();
    for (std::size_t i = 0; i < all.GetCount(); ++i) {
        const wxAuiPaneInfo& other = all.Item(i);
        if (other.window != pane && other.IsDocked() && other.dock_direction == direction && other.dock_layer == info.dock_layer)
            position = std::max(position, other.dock_pos + 1);
    }
    info.Direction(direction).Position(position);
    dock_.Update();
}

void CMainFrame::ClearInformationLater(int milliseconds) { informationTimer_.StartOnce(milliseconds); }

bool CMainFrame::IsPaneShown(Pane which) {
    wxWindow* pane = PaneWindow(which);
    return pane && dock_.GetPane(pane).IsShown();
}

void CMainFrame::TogglePageList() {
    if (splitter_) splitter_->TogglePageList();
}

bool CMainFrame::IsPageListOpen() { return splitter_ && frame::IsPageListOpen(splitter_->Rows()); }

void CMainFrame::ToggleStatusBar() {
    if (!statusBar_) return;
    statusBar_->Show(!statusBar_->IsShown());
    SendSizeEvent();
}

bool CMainFrame::IsStatusBarShown() { return statusBar_ && statusBar_->IsShown(); }

void CMainFrame::ToggleRibbonPanels() {
    if (ribbon_) ribbon_->ShowPanels(!ribbon_->ArePanelsShown());
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // The window manager's close button is no command: what is typed in an open editor is
    // stored here, so that the question sees it. An editor that cannot close keeps the window.
    if (event.CanVeto() && (!EndOpenEditors(*core_) || !SaveModified())) {
        event.Veto();
        return;
    }
    // Settings go while every part of the window still exists.
    SaveStateOnDestroy();
    Destroy();
}

void CMainFrame::FinishPlacing() {
    if (placing_ == Placing::NotShown || placing_ == Placing::Done) return;
    // A window manager may map the window tiny in a corner and place it by its own rules
    // before it gets the size asked for; once it has that size, it goes where it belongs.
    // Opened maximised, it knows no normal place at all: the first restore puts it there.
    const wxRect wanted(normalRect_.left, normalRect_.top, normalRect_.right - normalRect_.left,
                        normalRect_.bottom - normalRect_.top);
    if (IsMaximized()) {
        placing_ = Placing::Maximized;
        return;
    }
    if (placing_ == Placing::Maximized) {
        placing_ = Placing::Done;
        if (GetRect() != wanted) CallAfter([this, wanted] { SetSize(wanted); });
        return;
    }
    // Mapped tiny, then at the minimum size, before the size asked for (or, under a manager
    // that changes it, its own) arrives.
    const wxSize now = GetSize();
    if (now != wanted.GetSize() && (now.x <= kMinFrameWidth || now.y <= kMinFrameHeight)) return;
    placing_ = Placing::Done;
    if (GetPosition() != wanted.GetPosition()) CallAfter([this, wanted] { Move(wanted.GetPosition()); });
}

void CMainFrame::NoteNormalRect() {
    if (placing_ != Placing::Done || !IsShown() || IsMaximized() || IsIconized() || IsFullScreen()) return;
    const wxRect r = GetRect();
    if (r.width > 0 && r.height > 0) normalRect_ = Rect{r.x, r.y, r.x + r.width, r.y + r.height};
}

void CMainFrame::SaveStateOnDestroy() {
    if (stateSaved_) return;
    stateSaved_ = true;
    if (splitter_) AppProfile().WriteInt("Last", "cyCur", splitter_->Rows().canvas);
    SaveMainWindowPlacement(AppProfile(), WindowPlacement{normalRect_, IsMaximized()});
    if (ribbon_) theApp.ActiveCategoryName = ribbon_->ActiveCategoryName();
    theApp.SaveDisplaySettings();
    // Only this process's own temporary files: undo snapshots and the like.
    TempFolder::RemoveProcessFolder();
    // Nothing may write into the panes of a window that is going.
    if (theApp.StatusPanes == statusBar_) theApp.StatusPanes = nullptr;
}

}  // namespace tessaro::frame
