#include "frame/ui/MyRibbonBar.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/ribbon/toolbar.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "frame/RibbonCategories.h"
#include "frame/ui/RibbonIcons.h"
#include "view/insertion/InsertKinds.h"
#include "view/ui/PopupMenu.h"

namespace tessaro::frame {
namespace {

wxString U(const std::string& s) { return wxString::FromUTF8(s); }

wxColour FromRgb(std::uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

wxRibbonButtonKind KindOf(const RibbonElement& e) {
    switch (e.kind) {
        case RibbonElementKind::Dropdown: return wxRIBBON_BUTTON_DROPDOWN;
        case RibbonElementKind::Hybrid: return wxRIBBON_BUTTON_HYBRID;
        default: return e.checkable ? wxRIBBON_BUTTON_TOGGLE : wxRIBBON_BUTTON_NORMAL;
    }
}

}  // namespace

CMyRibbonBar::CMyRibbonBar(wxWindow* parent)
    : wxRibbonBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                  wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS | wxRIBBON_BAR_SHOW_TOGGLE_BUTTON) {
    Bind(wxEVT_RIBBONBUTTONBAR_CLICKED, &CMyRibbonBar::OnButtonClicked, this);
    Bind(wxEVT_RIBBONBUTTONBAR_DROPDOWN_CLICKED, &CMyRibbonBar::OnDropdownClicked, this);
    Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, &CMyRibbonBar::OnPageChanged, this);
    Bind(wxEVT_RIBBONTOOLBAR_CLICKED, [this](wxRibbonToolBarEvent& e) {
        SendCommand(e.GetId());
        CloseFoldedPanelPopup(e.GetBar());
    });
}

CMyRibbonBar::~CMyRibbonBar() {
    if (closerInstalled_) wxEvtHandler::RemoveFilter(this);
}

void CMyRibbonBar::Build(const RibbonLayout& layout, const CommandTable& commands) {
    if (layout_) return;
    layout_ = &layout;
    commands_ = &commands;

    auto addPanel = [this, &commands](wxRibbonPage* page, const RibbonPanel& panel) {
        const int iconId = panel.elements.empty() ? 0 : panel.elements.front().id;
        auto* p = new wxRibbonPanel(page, wxID_ANY, U(panel.name), RibbonIcon(iconId, 16), wxDefaultPosition,
                                    wxDefaultSize, wxRIBBON_PANEL_DEFAULT_STYLE);
        // A click on a folded panel opens its pop-up sized to its buttons (OpenFoldedPanel); a
        // click on it while the pop-up is open closes the pop-up (wx does that).
        p->Bind(wxEVT_LEFT_DOWN, [this, p](wxMouseEvent& e) {
            if (p->IsMinimised() && p->GetExpandedPanel() == nullptr) {
                OpenFoldedPanel(p);
                return;
            }
            e.Skip();
        });
        // A click soon after the last one on the panel comes as a double click: it opens the
        // pop-up as well, and leaves an open one open.
        p->Bind(wxEVT_LEFT_DCLICK, [this, p](wxMouseEvent& e) {
            if (p->IsMinimised() && p->GetExpandedPanel() == nullptr) OpenFoldedPanel(p);
            e.Skip();
        });
        // Groups separated in the layout become bars of their own, side by side.
        // One bar per panel. A bar stacks medium and small buttons three high when it has no
        // large button, but next to a large one it may put a fourth below the panel's edge
        // (tall Japanese label fonts), so a panel that mixes them shows them all medium.
        bool hasLarge = false, hasStacked = false;
        for (const auto& e : panel.elements) (e.size == RibbonElementSize::Large ? hasLarge : hasStacked) = true;
        const bool mixed = hasLarge && hasStacked;
        std::vector<const RibbonElement*> elements;
        if (!hasLarge && std::all_of(panel.elements.begin(), panel.elements.end(),
                                     [](const RibbonElement& e) { return e.size == RibbonElementSize::Small; })) {
            // Icon-only choices (colours, options): a tool bar in rows of three, its groups
            // split where the layout separates them.
            auto* tools = new wxRibbonToolBar(p, wxID_ANY);
            int run = 0;
            for (const auto& e : panel.elements) {
                // Long runs are split too, so that they fill the rows.
                if (!elements.empty() && (e.separatorBefore || run == 7)) {
                    tools->AddSeparator();
                    run = 0;
                }
                ++run;
                elements.push_back(&e);
                tools->AddTool(e.id, RibbonIcon(e.id, 16), wxNullBitmap, U(RibbonButtonLabel(e.tip)), KindOf(e));
                tools->EnableTool(e.id, commands.IsEnabled(e.id));
            }
            tools->SetRows(3);
            bars_.push_back({tools, std::move(elements)});
            return p;
        }
        auto* bar = new wxRibbonButtonBar(p, wxID_ANY);
        for (const auto& e : panel.elements) {
            elements.push_back(&e);
            bar->AddButton(e.id, U(RibbonButtonLabel(e.label)), RibbonIcon(e.id, 32), RibbonIcon(e.id, 16),
                           wxNullBitmap, wxNullBitmap, KindOf(e), U(RibbonButtonLabel(e.tip)));
            RibbonElementSize size = e.size;
            if (mixed && size == RibbonElementSize::Large) size = RibbonElementSize::Medium;
            switch (size) {
                case RibbonElementSize::Large:
                    // A large button never falls back to the medium form: with a long label
                    // that form is wider, not narrower (the panel folds up instead).
                    bar->SetButtonMinSizeClass(e.id, wxRIBBON_BUTTONBAR_BUTTON_LARGE);
                    break;
                case RibbonElementSize::Medium:
                    bar->SetButtonMaxSizeClass(e.id, wxRIBBON_BUTTONBAR_BUTTON_MEDIUM);
                    break;
                case RibbonElementSize::Small:
                    bar->SetButtonMaxSizeClass(e.id, wxRIBBON_BUTTONBAR_BUTTON_SMALL);
                    break;
            }
            bar->EnableButton(e.id, commands.IsEnabled(e.id));
        }
        BindInsertDrag(bar);
        bars_.push_back({bar, std::move(elements)});
        return p;
    };

    auto* filePage = new wxRibbonPage(this, wxID_ANY, U(layout.applicationMenu.name));
    for (const auto& panel : layout.applicationMenu.panels) addPanel(filePage, panel);
    auto* recentPanel = new wxRibbonPanel(filePage, wxID_ANY, U(layout.recentFilesCaption), RibbonIcon(kCmdFileOpen, 16),
                                          wxDefaultPosition, wxDefaultSize, wxRIBBON_PANEL_NO_AUTO_MINIMISE);
    recent_ = new wxListBox(recentPanel, wxID_ANY, wxDefaultPosition, wxSize(layout.recentFilesWidth, 72));
    auto* recentSizer = new wxBoxSizer(wxVERTICAL);
    recentSizer->Add(recent_, 1, wxEXPAND);
    recentPanel->SetSizer(recentSizer);
    recent_->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
        const int n = e.GetSelection();
        if (n >= 0 && n < static_cast<int>(recentPaths_.size()) && onOpenRecent) onOpenRecent(recentPaths_[n]);
    });

    firstCategoryPage_ = 1;
    for (const auto& category : layout.categories) {
        auto* page = new wxRibbonPage(this, wxID_ANY, U(category.name));
        for (const auto& panel : category.panels) addPanel(page, panel);
        categoryNames_.push_back(category.name);
    }
    Realize();
    if (!categoryNames_.empty()) {
        SetActivePage(static_cast<size_t>(firstCategoryPage_));
        lastCategory_ = 0;
    }
}

bool CMyRibbonBar::CheckRibbonCategories() { return frame::CheckRibbonCategories(CategoryCount()); }

bool CMyRibbonBar::ActivateRibbonCategory(const std::string& savedPrefix) {
    const int index = FindCategoryByPrefix(categoryNames_, savedPrefix);
    if (index < 0) return false;
    if (GetDisplayMode() != wxRIBBON_BAR_PINNED) ShowPanels(wxRIBBON_BAR_PINNED);
    SetActivePage(static_cast<size_t>(firstCategoryPage_ + index));
    lastCategory_ = index;
    return true;
}

std::string CMyRibbonBar::ActiveCategoryName() const {
    if (lastCategory_ < 0 || lastCategory_ >= CategoryCount()) return {};
    return categoryNames_[lastCategory_];
}

void CMyRibbonBar::OnPageChanged(wxRibbonBarEvent& event) {
    const int page = GetActivePage();
    // The application page is a menu, not a category: the category in use stays the last one.
    if (page >= firstCategoryPage_ && page - firstCategoryPage_ < CategoryCount()) lastCategory_ = page - firstCategoryPage_;
    event.Skip();
}

void CMyRibbonBar::ApplyStyle(const VisualStyle& style) {
    wxRibbonArtProvider* art = style.art == RibbonArt::Flat ? static_cast<wxRibbonArtProvider*>(new wxRibbonAUIArtProvider)
                                                             : new wxRibbonMSWArtProvider;
    art->SetColourScheme(FromRgb(style.primary), FromRgb(style.secondary), FromRgb(style.tertiary));
    // The schemes give a disabled button's label the colour of an enabled one: only its icon
    // would show that it cannot be used.
    art->SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    SetArtProvider(art);
    Realize();
    Refresh();
}

void CMyRibbonBar::SetRecentFiles(const std::vector<std::string>& paths) {
    recentPaths_ = paths;
    if (!recent_) return;
    recent_->Clear();
    for (const auto& p : paths) {
        const std::size_t slash = p.rfind('/');
        recent_->Append(U(slash == std::string::npos ? p : p.substr(slash + 1)));
    }
}

const RibbonElement* CMyRibbonBar::ElementFor(wxObject* bar, int id) const {
    for (const auto& b : bars_) {
        if (b.bar != bar) continue;
        for (const RibbonElement* e : b.elements)
            if (e->id == id) return e;
    }
    return nullptr;
}

void CMyRibbonBar::SendCommand(int id) {
    wxWindow* top = wxGetTopLevelParent(this);
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    (top ? top : this)->GetEventHandler()->ProcessEvent(command);
}

void CMyRibbonBar::OnButtonClicked(wxRibbonButtonBarEvent& event) {
    const RibbonElement* e = ElementFor(event.GetEventObject(), event.GetId());
    if (e && e->kind == RibbonElementKind::Dropdown) {
        OnDropdownClicked(event);
        return;
    }
    SendCommand(event.GetId());
    CloseFoldedPanelPopup(event.GetBar());
}

void CMyRibbonBar::OnDropdownClicked(wxRibbonButtonBarEvent& event) {
    const RibbonElement* e = ElementFor(event.GetEventObject(), event.GetId());
    wxRibbonButtonBar* bar = event.GetBar();
    if (!e || e->menu.empty() || !bar || !commands_) return;
    // The list opens below its button, its items in the state the command table reports.
    const wxRect button = bar->GetItemRect(e->id);
    if (PopupCommandMenu(*bar, wxPoint(button.GetLeft(), button.GetBottom() + 1), RibbonMenuEntries(*e), *commands_) != 0)
        CloseFoldedPanelPopup(bar);
}

void CMyRibbonBar::OpenFoldedPanel(wxRibbonPanel* panel) {
    // wx opens the pop-up as a window of the panel's best size that cannot be resized: GTK maps
    // such a window at the size it was made with, and a size set once it is shown can leave it
    // at 1 x 1. So the size is settled before wx makes the window, from the buttons as they
    // are now (the best size remembered may be from before the style changed the fonts).
    for (wxWindow* child : panel->GetChildren()) child->InvalidateBestSize();
    panel->InvalidateBestSize();
    const wxSize size = panel->GetBestSize();
    panel->CacheBestSize(size);
    if (!panel->ShowExpanded()) return;
    wxRibbonPanel* shown = panel->GetExpandedPanel();
    wxWindow* popup = shown ? shown->GetParent() : nullptr;
    if (popup == nullptr) return;
    // Placed, not sized, at once: whole on the screen and inside the main window.
    const int display = wxDisplay::GetFromWindow(panel);
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
    const wxWindow* top = wxGetTopLevelParent(this);
    const wxRect window = top ? top->GetScreenRect() : screen;
    const auto rect = [](const wxRect& r) { return Rect{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1}; };
    const wxSize made = popup->GetSize();
    const Rect at = PlaceFoldedPanelPopup(rect(wxRect(panel->GetScreenPosition(), panel->GetSize())), Size{made.x, made.y},
                                          rect(window), rect(screen));
    if (popup->GetPosition() != wxPoint(at.left, at.top)) popup->Move(at.left, at.top);
    openPanel_ = panel;
    if (!closerInstalled_) {
        wxEvtHandler::AddFilter(this);
        closerInstalled_ = true;
    }
}

int CMyRibbonBar::FilterEvent(wxEvent& event) {
    if (openPanel_ == nullptr) return Event_Skip;
    wxRibbonPanel* panel = openPanel_;
    wxRibbonPanel* shown = panel->GetExpandedPanel();
    if (shown == nullptr) {
        openPanel_ = nullptr;
        return Event_Skip;
    }
    const wxEventType type = event.GetEventType();
    // The pop-up seldom has the keyboard (the window manager leaves it with the main window), so
    // its going does not follow the focus: a press anywhere else in the program closes it, and
    // so does Esc.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN || type == wxEVT_LEFT_DCLICK ||
        type == wxEVT_RIGHT_DCLICK) {
        auto* target = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (target != nullptr && target != panel && wxGetTopLevelParent(target) != shown->GetParent()) {
            openPanel_ = nullptr;
            // After the press is handled: it may be on a control the pop-up's going moves.
            CallAfter([panel] {
                if (panel->GetExpandedPanel() != nullptr) panel->HideExpanded();
            });
        }
        return Event_Skip;
    }
    if (type == wxEVT_CHAR_HOOK && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE) {
        openPanel_ = nullptr;
        // Not inside the key's own handling: the pop-up may be the window it came to.
        CallAfter([panel] {
            if (panel->GetExpandedPanel() != nullptr) panel->HideExpanded();
        });
        return Event_Processed;
    }
    return Event_Skip;
}

void CMyRibbonBar::CloseFoldedPanelPopup(wxWindow* control) {
    auto* panel = control ? wxDynamicCast(control->GetParent(), wxRibbonPanel) : nullptr;
    wxRibbonPanel* folded = panel ? panel->GetExpandedDummy() : nullptr;
    // After the choice has run: the pop-up's windows are still in use until then.
    if (folded) CallAfter([folded] { folded->HideExpanded(); });
}

void CMyRibbonBar::BindInsertDrag(wxRibbonButtonBar* bar) {
    bar->Bind(wxEVT_LEFT_DOWN, [this, bar](wxMouseEvent& e) {
        InsertButtonDown(bar, e.GetPosition());
        e.Skip();
    });
    bar->Bind(wxEVT_MOTION, [this, bar](wxMouseEvent& e) {
        if (e.LeftIsDown()) InsertButtonDrag(bar, e.GetPosition());
        e.Skip();
    });
    // The button bar sees the release too: off the button it fires nothing and only lets the
    // button go; on the button it is the click that selects the insert mode.
    bar->Bind(wxEVT_LEFT_UP, [this, bar](wxMouseEvent& e) {
        InsertButtonUp(bar, e.GetPosition());
        e.Skip();
    });
    bar->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndInsertDrag(); });
}

void CMyRibbonBar::InsertButtonDown(wxRibbonButtonBar* bar, const wxPoint& at) {
    drag_ = {};
    for (size_t i = 0; i < bar->GetButtonCount(); ++i) {
        const int id = bar->GetItemId(bar->GetItem(i));
        if (!bar->GetItemRect(id).Contains(at)) continue;
        // Only the buttons that insert something can be dragged (not edit mode, nothing that
        // is disabled).
        const std::optional<int> kind = InsertKindOfCommand(id);
        if (kind && *kind > 0 && commands_ && commands_->IsEnabled(id)) drag_ = {bar, id, at, false};
        return;
    }
}

void CMyRibbonBar::InsertButtonDrag(wxRibbonButtonBar* bar, const wxPoint& at) {
    if (drag_.bar != bar || drag_.active) return;
    const wxPoint d = at - drag_.pressedAt;
    const int slop = std::max(wxSystemSettings::GetMetric(wxSYS_DRAG_X), 3);
    if (std::abs(d.x) < slop && std::abs(d.y) < slop) return;
    drag_.active = true;
    if (!bar->HasCapture()) bar->CaptureMouse();
    bar->SetCursor(wxCursor(wxCURSOR_HAND));
}

bool CMyRibbonBar::InsertButtonUp(wxRibbonButtonBar* bar, const wxPoint& at) {
    if (drag_.bar != bar || !drag_.active) {
        drag_ = {};
        return false;
    }
    const int id = drag_.id;
    EndInsertDrag();
    // Released on the button itself, the bar treats it as a click.
    if (bar->GetItemRect(id).Contains(at)) return false;
    const bool dropped = onDropInsertButton && onDropInsertButton(id, bar->ClientToScreen(at));
    if (dropped) CloseFoldedPanelPopup(bar);
    return dropped;
}

void CMyRibbonBar::EndInsertDrag() {
    if (drag_.bar) {
        if (drag_.bar->HasCapture()) drag_.bar->ReleaseMouse();
        drag_.bar->SetCursor(wxNullCursor);
    }
    drag_ = {};
}

}  // namespace tessaro::frame
