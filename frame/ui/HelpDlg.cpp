/*
 * Shows a paged document in a modal dialog: RunManual sets the name, LoadManual opens the document
 * and builds the controls around a canvas, and the modal loop then runs. The layout holds zoom,
 * vertical scroll and current page, the canvas holds the horizontal scroll, and the dialog holds
 * the search hit. Buttons, keys, wheel, contents tree, links and found text change that state and
 * then call LayoutChanged, which updates the page label and buttons and has the canvas set its
 * scroll bars and repaint. A layout change without that call leaves the label, the buttons and the
 * scroll bars out of date.
 */
#include "frame/ui/HelpDlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "editors/ui/SurfaceBitmap.h"
#include "platform/Shell.h"

namespace tessaro::frame {
namespace {

// The literals here are UTF-8 Japanese; a plain wxString conversion would read them in the current
// locale's encoding.
wxString U(const char* s) { return wxString::FromUTF8(s); }

constexpr int kLineStep = 40;  // pixels per arrow key or wheel notch
// Pages on either side of the visible ones whose bitmaps may stay cached: with pages 5 and 6 in
// view, those of 3 to 8 are kept. Each bitmap is a whole page at the current zoom, so a larger
// number costs memory.
constexpr int kKeepPagesAround = 2;

// The page a contents entry leads to. The tree control owns the object and deletes it with its
// item.
class PageItem : public wxTreeItemData {
public:
    explicit PageItem(int page) : page(page) {}
    int page;
};

}  // namespace

// The pages, one under the other, drawn from the layout; the dialog owns the document and the
// layout, the canvas only scrolls, zooms and clicks through them.
class CManualCanvas : public wxWindow {
public:
    // wxWANTS_CHARS lets the arrow keys reach OnKey instead of moving the focus between the
    // dialog's controls. The owner's layout must exist before the canvas is made, because the
    // handlers bound here use it unchecked.
    CManualCanvas(CHelpDlg* owner, const ManualDocument& manual)
        : wxWindow(owner, CHelpDlg::kIdPages, wxDefaultPosition, wxSize(600, 400),
                   wxVSCROLL | wxHSCROLL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxBORDER_SUNKEN),
          owner_(owner),
          manual_(manual) {
        // wxAutoBufferedPaintDC requires this style; OnPaint then has to fill the whole client
        // area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CManualCanvas::OnPaint, this);
        // The layout works with the client size, without border and scroll bars, so it has to be
        // told of each new one before the bars and the picture are brought up to date.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            const wxSize size = GetClientSize();
            owner_->MutableLayout().SetViewSize(size.x, size.y);
            owner_->LayoutChanged();
            e.Skip();
        });
        Bind(wxEVT_SCROLLWIN_TOP, &CManualCanvas::OnScroll, this);
        Bind(wxEVT_SCROLLWIN_BOTTOM, &CManualCanvas::OnScroll, this);
        Bind(wxEVT_SCROLLWIN_LINEUP, &CManualCanvas::OnScroll, this);
        Bind(wxEVT_SCROLLWIN_LINEDOWN, &CManualCanvas::OnScroll, this);
        Bind(wxEVT_SCROLLWIN_PAGEUP, &CManualCanvas::OnScroll, this);
        Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CManualCanvas::OnScroll, this);
        Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CManualCanvas::OnScroll, this);
        Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CManualCanvas::OnScroll, this);
        Bind(wxEVT_MOUSEWHEEL, &CManualCanvas::OnWheel, this);
        Bind(wxEVT_KEY_DOWN, &CManualCanvas::OnKey, this);
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            SetCursor(LinkAt(e.GetPosition()) ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
        });
        // The click takes the focus so that the keys scroll the pages afterwards. Adding both
        // scroll positions turns the window point into a layout point; a negative page means that
        // no page lies there.
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            SetFocus();
            const wxPoint p = e.GetPosition();
            const ManualLayout::PagePoint at = owner_->Layout().ToPage(p.x + scrollX_, p.y + owner_->Layout().ScrollY());
            if (at.page >= 0) owner_->FollowLink(at.page, at.x, at.y);
        });
    }

    int ScrollX() const { return scrollX_; }

    // Scroll bars and picture after the layout moved.
    void Sync() {
        // The horizontal position is limited here and nowhere else: with a layout 900 wide in a
        // view of 600 it stays within 0 to 300, and a layout narrower than the view gives 0. The
        // vertical position is taken from the layout as it is.
        const ManualLayout& layout = owner_->Layout();
        const wxSize size = GetClientSize();
        scrollX_ = std::clamp(scrollX_, 0, std::max(0, layout.TotalWidth() - size.x));
        SetScrollbar(wxVERTICAL, layout.ScrollY(), size.y, layout.TotalHeight());
        SetScrollbar(wxHORIZONTAL, scrollX_, size.x, layout.TotalWidth());
        Refresh(false);
    }

    // Checks the lower limit only. The caller must call LayoutChanged afterwards, so that Sync
    // applies the upper one and repaints.
    void ScrollXTo(int x) { scrollX_ = std::max(0, x); }

private:
    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(wxColour(160, 160, 160)));
        dc.Clear();
        const ManualLayout& layout = owner_->Layout();
        const wxSize size = GetClientSize();
        if (layout.PageCount() == 0) return;
        // The bitmaps fit one zoom only; after a change of scale they would have the wrong size
        // for their page boxes.
        if (cacheScale_ != layout.Scale()) {
            cache_.clear();
            cacheScale_ = layout.Scale();
        }
        const int top = layout.ScrollY();
        const int first = layout.PageAt(top), last = layout.PageAt(top + size.y);
        // erase returns the following entry, so the iterator is stepped by hand only when an entry
        // is kept.
        for (auto it = cache_.begin(); it != cache_.end();)
            it = (it->first < first - kKeepPagesAround || it->first > last + kKeepPagesAround) ? cache_.erase(it) : ++it;
        for (int page = first; page <= last; ++page) {
            const ManualLayout::Box box = layout.PageBox(page);
            const int x = box.left - scrollX_, y = box.top - top;
            auto found = cache_.find(page);
            if (found == cache_.end()) {
                const ImageSurface picture = manual_.Render(page, layout.Scale());
                // A page that fails to render is cached too, as an invalid bitmap. It is then not
                // rendered again at each paint, but shows as a blank sheet until it leaves the
                // cache.
                wxBitmap bitmap = picture.IsValid() ? editors::ToBitmap(picture) : wxBitmap();
                found = cache_.emplace(page, bitmap).first;
            }
            if (found->second.IsOk()) {
                dc.DrawBitmap(found->second, x, y, false);
            } else {
                dc.SetBrush(*wxWHITE_BRUSH);
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.DrawRectangle(x, y, box.width, box.height);
            }
            dc.SetPen(wxPen(wxColour(96, 96, 96)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // The outline lies one pixel outside the page box, so it covers nothing of the page.
            dc.DrawRectangle(x - 1, y - 1, box.width + 2, box.height + 2);
        }
        // Drawn after the pages, or they would cover it. The hit's area is in page coordinates and
        // is converted at each paint, so the frame follows both scrolling and zooming.
        if (const auto& hit = owner_->Hit(); hit && hit->page >= first && hit->page <= last) {
            const int l = layout.ViewX(hit->page, hit->area.left) - scrollX_;
            const int t = layout.ViewY(hit->page, hit->area.top) - top;
            const int r = layout.ViewX(hit->page, hit->area.right) - scrollX_;
            const int b = layout.ViewY(hit->page, hit->area.bottom) - top;
            dc.SetPen(wxPen(wxColour(255, 140, 0), 2));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(l - 2, t - 2, r - l + 4, b - t + 4);
        }
    }

    void OnScroll(wxScrollWinEvent& e) {
        const bool vertical = e.GetOrientation() == wxVERTICAL;
        const wxSize size = GetClientSize();
        const int now = vertical ? owner_->Layout().ScrollY() : scrollX_;
        // A page step leaves one line step of the old view visible: 560 pixels for a view 600
        // high. In a very small view it is still at least 40, so it never becomes zero or turns
        // back.
        const int pageStep = std::max(kLineStep, (vertical ? size.y : size.x) - kLineStep);
        int to = now;
        const wxEventType type = e.GetEventType();
        // Each event is first turned into a target position and then into a distance for ScrollBy.
        // The bottom target is simply larger than a real layout; for the horizontal bar, Sync cuts
        // it to the last valid position.
        if (type == wxEVT_SCROLLWIN_TOP) to = 0;
        else if (type == wxEVT_SCROLLWIN_BOTTOM) to = 1 << 30;
        else if (type == wxEVT_SCROLLWIN_LINEUP) to = now - kLineStep;
        else if (type == wxEVT_SCROLLWIN_LINEDOWN) to = now + kLineStep;
        else if (type == wxEVT_SCROLLWIN_PAGEUP) to = now - pageStep;
        else if (type == wxEVT_SCROLLWIN_PAGEDOWN) to = now + pageStep;
        else to = e.GetPosition();
        ScrollBy(vertical, to - now);
    }

    // The one place that knows where each direction is kept: vertical in the layout, horizontal in
    // scrollX_. The horizontal sum may leave the valid range until LayoutChanged reaches Sync.
    void ScrollBy(bool vertical, int delta) {
        if (vertical) owner_->MutableLayout().ScrollTo(owner_->Layout().ScrollY() + delta);
        else scrollX_ += delta;
        owner_->LayoutChanged();
    }

    void OnWheel(wxMouseEvent& e) {
        // Whole notches: a rotation of 240 with a delta of 120 gives 2. The test keeps a zero
        // delta out of the division.
        const int notches = e.GetWheelDelta() > 0 ? e.GetWheelRotation() / e.GetWheelDelta() : 0;
        if (notches == 0) return;
        if (e.ControlDown()) {
            // One zoom step per notch, but a single LayoutChanged after the loop, so a fast turn
            // does not update the controls for each step.
            for (int i = 0; i < std::abs(notches); ++i) {
                if (notches > 0) owner_->MutableLayout().ZoomIn();
                else owner_->MutableLayout().ZoomOut();
            }
            owner_->LayoutChanged();
            return;
        }
        // Turning the wheel up gives a positive count and must lower the scroll position, hence
        // the minus. One notch moves 60 pixels, one and a half times an arrow key's step.
        ScrollBy(e.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL, -notches * kLineStep * 3 / 2);
    }

    void OnKey(wxKeyEvent& e) {
        ManualLayout& layout = owner_->MutableLayout();
        const int view = GetClientSize().y;
        switch (e.GetKeyCode()) {
            case WXK_UP: ScrollBy(true, -kLineStep); break;
            case WXK_DOWN: ScrollBy(true, kLineStep); break;
            case WXK_LEFT: ScrollBy(false, -kLineStep); break;
            case WXK_RIGHT: ScrollBy(false, kLineStep); break;
            case WXK_PAGEUP: ScrollBy(true, -std::max(kLineStep, view - kLineStep)); break;
            case WXK_PAGEDOWN:
            case WXK_SPACE: ScrollBy(true, std::max(kLineStep, view - kLineStep)); break;
            case WXK_HOME: layout.GoToPage(0); owner_->LayoutChanged(); break;
            case WXK_END: layout.GoToPage(layout.PageCount() - 1); owner_->LayoutChanged(); break;
            case '+':
            case WXK_NUMPAD_ADD: layout.ZoomIn(); owner_->LayoutChanged(); break;
            case '-':
            case WXK_NUMPAD_SUBTRACT: layout.ZoomOut(); owner_->LayoutChanged(); break;
            // Keys not used here are passed on, so the default handling still gets them.
            default: e.Skip();
        }
    }

    // Runs at every mouse move, so the links are fetched only when the pointer enters another page
    // than the one last asked about.
    bool LinkAt(const wxPoint& p) const {
        const ManualLayout::PagePoint at =
            owner_->Layout().ToPage(p.x + scrollX_, p.y + owner_->Layout().ScrollY());
        if (at.page < 0) return false;
        if (at.page != linksPage_) {
            linksPage_ = at.page;
            links_ = manual_.Links(at.page);
        }
        return std::any_of(links_.begin(), links_.end(), [&at](const ManualLink& l) { return l.area.Contains(at.x, at.y); });
    }

    CHelpDlg* owner_;
    const ManualDocument& manual_;
    // Rendered pages by page number, all at cacheScale_; OnPaint alone fills and trims it.
    std::map<int, wxBitmap> cache_;
    double cacheScale_ = 0;
    int scrollX_ = 0;
    // Cache of LinkAt, mutable because that method is const; -1 matches no page, so the first
    // lookup fetches.
    mutable int linksPage_ = -1;
    mutable std::vector<ManualLink> links_;
};

// Makes the bare window only. The controls, the document and the layout come from LoadManual;
// until it succeeds, Layout and MutableLayout have nothing to return.
CHelpDlg::CHelpDlg(wxWindow* parent)
    : wxDialog(parent, 145, wxEmptyString, wxDefaultPosition, wxSize(980, 760),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX) {}

CHelpDlg::~CHelpDlg() = default;

// Defined here because the conversion to wxWindow needs the full canvas class, which the header
// only declares.
wxWindow* CHelpDlg::PageCanvas() const { return canvas_; }

// DocumentName must be set first. To be called once: a second call would create another set of
// controls.
bool CHelpDlg::LoadManual(const std::string& programPath) {
    manual_ = OpenManual(programPath, DocumentName, GetParent());
    if (!manual_) return false;
    // Must come before the canvas, whose size handler reaches for the layout as soon as it gets an
    // event.
    layout_ = std::make_unique<ManualLayout>(manual_->PageSizes());
    SetTitle(wxString::FromUTF8(DocumentName));

    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    bar->Add(new wxButton(this, kIdPrevious, U("◀ 前のページ")), 0, wxRIGHT, 4);
    bar->Add(new wxButton(this, kIdNext, U("次のページ ▶")), 0, wxRIGHT, 8);
    pageLabel_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(90, -1));
    bar->Add(pageLabel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    bar->Add(new wxButton(this, kIdZoomOut, U("縮小")), 0, wxRIGHT, 4);
    bar->Add(new wxButton(this, kIdZoomIn, U("拡大")), 0, wxRIGHT, 4);
    bar->Add(new wxButton(this, kIdFitWidth, U("幅に合わせる")), 0, wxRIGHT, 12);
    bar->AddStretchSpacer();
    // wxTE_PROCESS_ENTER makes Enter arrive as an event of this field, which starts the search,
    // instead of going to the dialog's default button.
    findText_ = new wxTextCtrl(this, kIdFindText, wxEmptyString, wxDefaultPosition, wxSize(180, -1), wxTE_PROCESS_ENTER);
    findText_->SetHint(U("マニュアル内を検索"));
    bar->Add(findText_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    bar->Add(new wxButton(this, kIdFindNext, U("次を検索")), 0, wxRIGHT, 4);
    findStatus_ = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1));
    bar->Add(findStatus_, 0, wxALIGN_CENTER_VERTICAL);
    body->Add(bar, 0, wxEXPAND | wxALL, 6);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    contents_ = new wxTreeCtrl(this, kIdContents, wxDefaultPosition, wxSize(230, -1),
                               wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    middle->Add(contents_, 0, wxEXPAND | wxRIGHT, 6);
    canvas_ = new CManualCanvas(this, *manual_);
    middle->Add(canvas_, 1, wxEXPAND);
    body->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 6);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, U("OK")), 0);
    body->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizer(body);
    SetMinSize(wxSize(520, 360));

    FillContents();
    // The sizer gives no room to a hidden window, so without contents the pages can take the full
    // width.
    if (manual_->Contents().empty()) contents_->Hide();

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { layout_->PreviousPage(); LayoutChanged(); }, kIdPrevious);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { layout_->NextPage(); LayoutChanged(); }, kIdNext);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { layout_->ZoomOut(); LayoutChanged(); }, kIdZoomOut);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { layout_->ZoomIn(); LayoutChanged(); }, kIdZoomIn);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { layout_->SetFitWidth(); LayoutChanged(); }, kIdFitWidth);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FindNext(); }, kIdFindNext);
    findText_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { FindNext(); });
    // Another text makes the old hit meaningless: without it, the next search starts from the
    // current page.
    findText_->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        hit_.reset();
        findStatus_->SetLabel(wxEmptyString);
        e.Skip();
    });
    // Selection reports only a change of item. Activation is bound as well, so that the item
    // already selected can bring its page back after the user has scrolled away.
    contents_->Bind(wxEVT_TREE_SEL_CHANGED, &CHelpDlg::OnContents, this);
    contents_->Bind(wxEVT_TREE_ITEM_ACTIVATED, &CHelpDlg::OnContents, this);

    Layout();
    const wxSize view = canvas_->GetClientSize();
    layout_->SetViewSize(view.x, view.y);
    CentreOnParent();
    canvas_->SetFocus();
    LayoutChanged();
    return true;
}

// filling_ keeps selection events raised while the tree is rebuilt from moving the pages.
void CHelpDlg::FillContents() {
    filling_ = true;
    contents_->DeleteAllItems();
    const wxTreeItemId root = contents_->AddRoot(wxEmptyString);
    std::vector<wxTreeItemId> parents{root};
    for (const ManualContentsEntry& e : manual_->Contents()) {
        // parents holds the root and the current branch, so an entry of depth d goes under
        // parents[d]. Depths 0, 1, 3 give A under the root, B under A, and the third under B,
        // since the depth is cut to the 2 available. A following 0 shortens the list to the root
        // again. Negative depths count as 0.
        const std::size_t depth = std::min<std::size_t>(static_cast<std::size_t>(std::max(e.depth, 0)), parents.size() - 1);
        parents.resize(depth + 1);
        const wxTreeItemId item = contents_->AppendItem(parents.back(), wxString::FromUTF8(e.title), -1, -1, new PageItem(e.page));
        parents.push_back(item);
    }
    contents_->ExpandAll();
    filling_ = false;
}

void CHelpDlg::OnContents(wxTreeEvent& e) {
    if (filling_ || !e.GetItem().IsOk()) return;
    const auto* item = dynamic_cast<PageItem*>(contents_->GetItemData(e.GetItem()));
    // An entry with a negative page has no target; choosing it leaves the view alone.
    if (item == nullptr || item->page < 0) return;
    layout_->GoToPage(item->page);
    LayoutChanged();
}

// Size events can arrive while the canvas is being constructed, before canvas_ is assigned; the
// first test ignores them. Once it is set, the label and both page buttons exist too. Pages count
// from 0 inside and from 1 in the label.
void CHelpDlg::LayoutChanged() {
    if (!layout_ || !canvas_) return;
    const int page = layout_->CurrentPage();
    pageLabel_->SetLabel(wxString::Format("%d / %d", page + 1, layout_->PageCount()));
    FindWindow(kIdPrevious)->Enable(page > 0);
    FindWindow(kIdNext)->Enable(page + 1 < layout_->PageCount());
    canvas_->Sync();
}

// The first link containing the point decides, even if it has no target. A page inside the
// document takes precedence over an address, which is handed to the system.
void CHelpDlg::FollowLink(int page, double x, double y) {
    for (const ManualLink& link : manual_->Links(page)) {
        if (!link.area.Contains(x, y)) continue;
        if (link.page >= 0) {
            layout_->GoToPage(link.page);
            LayoutChanged();
        } else if (!link.uri.empty()) {
            shell::Open(link.uri);
        }
        return;
    }
}

void CHelpDlg::FindNext() {
    const std::string text = findText_->GetValue().utf8_string();
    if (text.empty()) return;
    // A further search continues from the last hit, a new one from the page in view. A failed
    // search clears the hit, so the next attempt starts from the current page again.
    const ManualMatch after = hit_ ? *hit_ : ManualMatch{layout_->CurrentPage(), -1, {}};
    hit_ = FindInManual(*manual_, text, after);
    if (!hit_) {
        findStatus_->SetLabel(U("見つかりません"));
        canvas_->Refresh(false);
        return;
    }
    findStatus_->SetLabel(wxEmptyString);
    const wxSize view = canvas_->GetClientSize();
    const int y = layout_->ViewY(hit_->page, hit_->area.top);
    // A hit already in view does not move the pages. Otherwise it is placed a third of the way
    // down, with some text above it: at y 2000 in a view 600 high, the layout is scrolled to 1800.
    // The same is done sideways below.
    if (y < layout_->ScrollY() || y > layout_->ScrollY() + view.y - kLineStep) layout_->ScrollTo(y - view.y / 3);
    const int x = layout_->ViewX(hit_->page, hit_->area.left);
    if (x < canvas_->ScrollX() || x > canvas_->ScrollX() + view.x - kLineStep) canvas_->ScrollXTo(x - view.x / 3);
    LayoutChanged();
}

void RunManual(wxWindow* parent) {
    CHelpDlg dialog(parent);
    dialog.DocumentName = ManualDocumentName();
    if (!dialog.LoadManual(shell::OwnProgramPath())) return;
    dialog.ShowModal();
}

}  // namespace tessaro::frame
