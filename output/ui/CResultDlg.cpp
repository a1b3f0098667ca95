/*
 * Shows a SlideTimeChart in a captionless window and turns mouse and keyboard input into calls on
 * it. The chart holds the times, the page and the drag state; the dialog adds the window move, the
 * cached thumbnails and the painting. Handlers change the chart first and then call Repaint, which
 * says whether the thumbnails must be drawn again, and OnPaint rebuilds the picture from the
 * chart's state. RunResultChart owns the chart and copies its times back to the caller when the
 * dialog has closed.
 */
#include "output/ui/CResultDlg.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include "app/Utility.h"
#include "output/ui/CTimeSetDlg.h"
#include "platform/Messages.h"
#include "platform/Profile.h"

namespace tessaro {
namespace {

// These serve both as the default size and as the lower limit, for a size read from the profile as
// well as for resizing.
constexpr int kMinWidth = 478;
constexpr int kMinHeight = 508;

// Indexed by grid column for the thumbnails and by slide number modulo 5 for the strip. A slide
// has the same colour in both places as long as kSlidesPerTimePage is a multiple of 5.
const wxColour kColumnColours[5] = {wxColour(247, 8, 0), wxColour(255, 130, 0), wxColour(247, 247, 8),
                                    wxColour(16, 247, 16), wxColour(0, 49, 189)};

wxString U(const std::string& s) { return wxString::FromUTF8(s); }

// FormatSeconds gets an int, while the total may be a long long. The cap is below the largest
// 32-bit int, so a huge total shows as the cap and does not wrap to a negative number.
std::string Time(long long seconds) { return FormatSeconds(static_cast<int>(std::min<long long>(seconds, 2000000000))); }

wxRect R(const PaintRect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

// Looked up by the numeric value of ChartButton, so the order must follow that enum.
const char* const kButtonTips[5] = {
    "【次頁へ】\n次の頁を表示します",
    "【前頁へ】\n前の頁を表示します",
    "【時間セット】\n一覧表を表示して、\n時間をセットします\n※ スライド数が多く、\nドラッグ＆ドロップでは\nセットできないときに使用できます",
    "【保存】\n現在の各スライドの時間を\n自動切替えリハーサル時の\nスライド切替え時間\nとして保存します",
    "【終了】\n終了します",
};
const char* const kStripTip =
    "※ グラフ内の境界線をドラッグ＆ドロップして各スライドの時間を変更し、自動切替え時間として保存できます\n"
    "※ スライド数が多いときは右下のメニューで【時間セット】をクリックし、一覧表を表示して時間をセットすることができます";

}  // namespace

// The chart is held by reference and the source by pointer, so both must outlive the dialog. The
// source may be null: numbers and times are then drawn without thumbnails.
CResultDlg::CResultDlg(wxWindow* parent, show::SlideTimeChart& chart, show::SlideSource* source, StoreTimes store)
    : chart_(chart), source_(source), store_(std::move(store)) {
    const Profile& profile = AppProfile();
    const int w = std::max(profile.GetInt("ResultDlg", "SX", kMinWidth), kMinWidth);
    const int h = std::max(profile.GetInt("ResultDlg", "SY", kMinHeight), kMinHeight);
    // No caption: a window manager would add its title bar to any frame it draws (and wx then
    // loses the place given before the window is shown), so the chart has none and its own
    // outer pixels serve as its sizing border (OnMouse).
    Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(w, h), wxBORDER_NONE | wxRESIZE_BORDER);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The chart is drawn in a child that fills the window: a top-level window of the toolkit
    // never holds the keyboard focus itself, so without a child Esc would not reach it.
    surface_ = new wxWindow(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxWANTS_CHARS | wxBORDER_NONE);
    surface_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(surface_, 1, wxEXPAND);
    SetSizer(sizer);
    SetMinSize(wxSize(kMinWidth, kMinHeight));
    // Without a parent, or with one that is on no display, the first display is used.
    const int index = parent ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    const wxRect desk = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    // Centred before it is mapped, told to the toolkit itself: a dialog is otherwise centred
    // on its owner, which for the show is not on the screen yet when only the times are set.
    Move(desk.x + (desk.width - w) / 2, desk.y + (desk.height - h) / 2);
    gtk_window_set_position(GTK_WINDOW(GetHandle()), GTK_WIN_POS_NONE);
    gtk_window_move(GTK_WINDOW(GetHandle()), desk.x + (desk.width - w) / 2, desk.y + (desk.height - h) / 2);
    if (profile.GetInt("ResultDlg", "Zoomed", 0) == 1) Maximize(true);
    // The starting point for OnSize, taken after a possible Maximize.
    lastSize_ = GetClientSize();

    surface_->Bind(wxEVT_PAINT, &CResultDlg::OnPaint, this);
    Bind(wxEVT_SIZE, &CResultDlg::OnSize, this);
    // Keys come to the window from the focused child first.
    Bind(wxEVT_CHAR_HOOK, &CResultDlg::OnKey, this);
    // The surface covers the whole client area, so the mouse events arrive there and not at the
    // dialog.
    for (const wxEventTypeTag<wxMouseEvent>& t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
        surface_->Bind(t, &CResultDlg::OnMouse, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        // Undecorated, but one a window manager still lets resize and maximise (the toolkit
        // allows only moving a window it was told has no border).
        if (GdkWindow* window = e.IsShown() ? gtk_widget_get_window(GetHandle()) : nullptr)
            gdk_window_set_functions(window, static_cast<GdkWMFunction>(GDK_FUNC_RESIZE | GDK_FUNC_MOVE |
                                                                       GDK_FUNC_MAXIMIZE | GDK_FUNC_CLOSE));
        if (e.IsShown()) surface_->SetFocus();
        e.Skip();
    });
    // A close request from the window manager takes the same path as the close button, including
    // the question about unsaved times.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Close(); });
}

CResultDlg::~CResultDlg() {
    Profile& profile = AppProfile();
    const bool zoomed = IsMaximized();
    profile.WriteInt("ResultDlg", "Zoomed", zoomed ? 1 : 0);
    // A maximised window saves only its state. Its size would otherwise replace the normal one,
    // and the next run would have no smaller size to go back to.
    if (!zoomed) {
        const wxSize size = GetSize();
        profile.WriteInt("ResultDlg", "SX", size.x);
        profile.WriteInt("ResultDlg", "SY", size.y);
    }
}

void CResultDlg::Repaint(bool thumbnails) {
    // A pending request for new thumbnails must survive until the next paint. If Repaint(true) is
    // followed by Repaint(false) before that paint, they are still drawn again.
    renderThumbnails_ = renderThumbnails_ || thumbnails;
    surface_->Refresh(false);
}

void CResultDlg::Press(show::ChartButton button) {
    switch (button) {
        case show::ChartButton::NextPage:
            if (chart_.NextPage()) Repaint(true);
            break;
        case show::ChartButton::PreviousPage:
            if (chart_.PreviousPage()) Repaint(true);
            break;
        case show::ChartButton::TimeTable:
            // The table edits a copy: after 中止 the chart keeps the times it had.
            if (auto edited = RunTimeTable(this, chart_.Seconds(), chart_.Page())) {
                // Only times have changed, not the slides on the page, so the cached thumbnails
                // stay valid.
                chart_.ApplyTable(*edited);
                Repaint(false);
            }
            break;
        case show::ChartButton::Save:
            if (chart_.Save(store_)) ShowMessage(30489, this, {}, MB_OK | MB_ICONINFORMATION);
            else ShowMessage(30945, this, {}, MB_OK | MB_ICONERROR);
            Repaint(false);
            break;
        case show::ChartButton::Close: Close(); break;
    }
}

void CResultDlg::Close() {
    // Any answer but yes keeps the window open. The modal result is wxID_CANCEL however the window
    // closes; callers read the outcome from the chart.
    if (chart_.CloseNeedsQuestion() && ShowMessage(30452, this, {}, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (IsModal()) EndModal(wxID_CANCEL);
}

void CResultDlg::OnKey(wxKeyEvent& event) {
    // Escape closes at once, without the question; Enter does nothing.
    if (event.GetKeyCode() == WXK_ESCAPE) {
        if (IsModal()) EndModal(wxID_CANCEL);
        return;
    }
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) return;
    // Other keys must be passed on, or the hook would swallow them before the focused child sees
    // them.
    event.Skip();
}

void CResultDlg::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    // Small changes keep what is painted.
    if (std::abs(size.x - lastSize_.x) > 10 || std::abs(size.y - lastSize_.y) > 10) {
        // The size is remembered only when a repaint is asked for, so small steps add up. From a
        // width of 500, a step to 506 is ignored, but the next to 512 differs by 12 and repaints.
        lastSize_ = size;
        Repaint(true);
    }
    // The default handling runs the sizer, which keeps the surface as large as the window.
    event.Skip();
}

void CResultDlg::OnMouse(wxMouseEvent& event) {
    const wxSize size = GetClientSize();
    const int x = event.GetX(), y = event.GetY();
    const wxEventType t = event.GetEventType();
    // During a drag or a window move the edges are ignored. Otherwise a pointer passing over the
    // outer pixels would switch to sizing halfway through.
    const show::SizingEdge edge =
        chart_.Dragging() || moving_ ? show::SizingEdge::None : show::SizingEdgeAt(x, y, size.x, size.y);
    // kEdges is indexed by SizingEdge. Its first entry belongs to None, which this condition rules
    // out, and only fills the place. A maximised window has no sizing border, so its outer pixels
    // act like the rest of the surface.
    if (t == wxEVT_LEFT_DOWN && edge != show::SizingEdge::None && !IsMaximized()) {
        // The sizing border: the window manager (or the toolkit, without one) resizes.
        static constexpr GdkWindowEdge kEdges[] = {GDK_WINDOW_EDGE_WEST,       GDK_WINDOW_EDGE_WEST,
                                                   GDK_WINDOW_EDGE_NORTH,      GDK_WINDOW_EDGE_EAST,
                                                   GDK_WINDOW_EDGE_SOUTH,      GDK_WINDOW_EDGE_NORTH_WEST,
                                                   GDK_WINDOW_EDGE_NORTH_EAST, GDK_WINDOW_EDGE_SOUTH_WEST,
                                                   GDK_WINDOW_EDGE_SOUTH_EAST};
        // The resize needs the pointer for itself, so a capture still held here is given up first.
        if (surface_->HasCapture()) surface_->ReleaseMouse();
        const wxPoint screen = surface_->ClientToScreen(event.GetPosition());
        gtk_window_begin_resize_drag(GTK_WINDOW(GetHandle()), kEdges[static_cast<int>(edge)], 1, screen.x, screen.y,
                                     gtk_get_current_event_time());
        return;
    }
    if (t == wxEVT_MOTION && edge != show::SizingEdge::None && !IsMaximized()) {
        const bool across = edge == show::SizingEdge::Left || edge == show::SizingEdge::Right;
        const bool down = edge == show::SizingEdge::Top || edge == show::SizingEdge::Bottom;
        // The two corners on the falling diagonal share one cursor. The remaining two, top right
        // and bottom left, take the other diagonal.
        const bool falling = edge == show::SizingEdge::TopLeft || edge == show::SizingEdge::BottomRight;
        surface_->UnsetToolTip();
        surface_->SetCursor(wxCursor(across ? wxCURSOR_SIZEWE
                                            : down ? wxCURSOR_SIZENS : falling ? wxCURSOR_SIZENWSE : wxCURSOR_SIZENESW));
        return;
    }
    if (t == wxEVT_LEFT_DOWN) {
        // Borders are tested before buttons, and a press on neither starts moving the window,
        // since there is no caption to drag. The motion branch below tests in the same order, so
        // the cursor announces what a press would do.
        const int border = chart_.BorderAt(x, y, size.x, size.y);
        if (border >= 0) {
            chart_.BeginDrag(border, x);
            // Capture keeps motion and the release coming when the pointer leaves the window;
            // without it a drag could miss its end.
            if (!surface_->HasCapture()) surface_->CaptureMouse();
        } else if (auto button = chart_.ButtonAt(x, y, size.x, size.y)) {
            Press(*button);
        } else {
            moving_ = true;
            // The point inside the window that stays under the pointer while it moves.
            grip_ = event.GetPosition();
            if (!surface_->HasCapture()) surface_->CaptureMouse();
        }
    } else if (t == wxEVT_MOTION) {
        if (chart_.Dragging()) {
            // While a border is dragged the strip is not repainted here. The new time shows in the
            // tooltip, which is set only when the value differs, and the repaint waits for the
            // release.
            const int before = chart_.Seconds()[static_cast<std::size_t>(chart_.DragSlide())];
            const int value = chart_.DragTo(x, size.x);
            if (value != before) surface_->SetToolTip(U(Time(value)));
        } else if (moving_) {
            // The screen position is used because the window moves under the pointer, which shifts
            // the event's own coordinates. With a display starting at x = 1920, a grip of 30 and
            // the pointer at 2050, the window's place on that display is 2050 - 30 - 1920 = 100.
            // Unless the clamp changes it, Move gets 1920 + 100 = 2020.
            const wxPoint screen = wxGetMousePosition();
            const int index = wxDisplay::GetFromWindow(this);
            const wxRect desk = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
            const PaintPoint at = show::ClampToDesktop(PaintPoint{screen.x - grip_.x - desk.x, screen.y - grip_.y - desk.y},
                                                       size.x, size.y, desk.width, desk.height);
            Move(desk.x + at.x, desk.y + at.y);
        } else if (chart_.BorderAt(x, y, size.x, size.y) >= 0) {
            surface_->UnsetToolTip();
            surface_->SetCursor(wxCursor(wxCURSOR_SIZEWE));
        } else if (auto button = chart_.ButtonAt(x, y, size.x, size.y)) {
            surface_->SetToolTip(U(kButtonTips[static_cast<int>(*button)]));
            surface_->SetCursor(wxCursor(wxCURSOR_HAND));
        } else if (wxRect r = R(chart_.Strip(size.x, size.y).strip); r.Contains(x, y)) {
            surface_->SetToolTip(U(kStripTip));
            surface_->SetCursor(wxCursor(wxCURSOR_HAND));
        } else {
            surface_->UnsetToolTip();
            surface_->SetCursor(wxNullCursor);
        }
    } else if (t == wxEVT_LEFT_UP) {
        // Done for any release, whether a border drag, a window move or a plain click came before
        // it.
        if (surface_->HasCapture()) surface_->ReleaseMouse();
        moving_ = false;
        if (chart_.Dragging()) {
            const bool stored = chart_.EndDrag();
            surface_->UnsetToolTip();
            if (stored) Repaint(false);
        }
    } else if (t == wxEVT_LEFT_DCLICK) {
        Maximize(!IsMaximized());
    }
}

void CResultDlg::OnPaint(wxPaintEvent&) {
    // Everything goes into a buffer that appears in one piece, so the layers painted over each
    // other do not flicker.
    wxAutoBufferedPaintDC dc(surface_);
    const wxSize size = GetClientSize();
    const int W = size.x, H = size.y;
    // Light at the left edge, dark blue in the middle, light blue at the right edge.
    dc.GradientFillLinear(wxRect(0, 0, W / 2, H), wxColour(247, 243, 215), wxColour(0, 0, 66), wxRIGHT);
    // The second half takes the odd pixel: a width of 479 splits into 239 and 240, leaving no bare
    // column.
    dc.GradientFillLinear(wxRect(W / 2, 0, W - W / 2, H), wxColour(0, 0, 66), wxColour(173, 195, 255), wxRIGHT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBackgroundMode(wxTRANSPARENT);

    dc.SetFont(wxFontInfo(24).Bold().FaceName("Meiryo UI"));
    dc.SetTextForeground(wxColour(247, 247, 8));
    dc.DrawLabel(U(chart_.Mode() == show::kModeRehearsal ? "時間計測結果" : "自動切替え時間の設定"), wxRect(0, 0, W, 58),
                 wxALIGN_CENTER);
    dc.SetFont(wxFontInfo(W < 600 ? 9 : W < 1200 ? 10 : 11).Bold());
    const int th = dc.GetCharHeight();

    // Thumbnails.
    const int cw = (W - 108) / 5, ch = (H - 238) / 4;
    // The width left after six gaps of 18 pixels is shared by five columns. At the minimum client
    // size of 478 by 508 a cell is (478 - 108) / 5 = 74 wide and (508 - 238) / 4 = 67 high.
    const int n = chart_.SlidesOnPage();
    if (cw > 0 && ch > 0 && n > 0) {
        double scale = 0;
        int tw = 0, tht = 0;
        if (source_ != nullptr) {
            // Slide 0 sets the scale and the thumbnail size for all slides.
            const PaintRect b = source_->SlideBounds(0);
            if (b.Width() > 0 && b.Height() > 0) {
                // The smaller ratio makes the slide fit both ways. Bounds of 1024 by 768 in a cell
                // of 74 by 67 give 74 / 1024, so the thumbnail is 74 wide and 55 high, with the
                // fraction cut off.
                scale = std::min(static_cast<double>(cw) / b.Width(), static_cast<double>(ch) / b.Height());
                tw = static_cast<int>(b.Width() * scale);
                tht = static_cast<int>(b.Height() * scale);
            }
        }
        // The cache is emptied on request or when the thumbnail size has changed. A repaint after
        // a time change keeps the bitmaps and does not draw the slides again.
        if (renderThumbnails_ || thumbnailSize_ != wxSize(tw, tht)) {
            thumbnails_.clear();
            thumbnailSize_ = wxSize(tw, tht);
        }
        // Rounds up to whole rows: 5 slides need one row, 6 need two.
        const int rows = (n - 1) / 5 + 1;
        for (int k = 0; k < n; ++k) {
            const int r = k / 5, c = k % 5;
            const int slide = chart_.Page() * show::kSlidesPerTimePage + k;
            // A page with fewer than four rows is centred vertically. With two rows and ch = 67,
            // the first starts at (4 - 2) * 85 / 2 + 58 = 143.
            const int xc = 18 + c * (cw + 18), yr = (4 - rows) * (ch + 18) / 2 + 58 + r * (ch + 18);
            const wxColour colour = kColumnColours[c];
            if (tw > 0 && tht > 0) {
                auto it = thumbnails_.find(slide);
                if (it == thumbnails_.end()) {
                    ImageSurface image = ImageSurface::Create(tw, tht);
                    // wxImage starts out black, so if the surface could not be created the slide
                    // gets a black thumbnail, which is cached like the others.
                    wxImage img(tw, tht);
                    if (image.IsValid()) {
                        {
                            // The inner block ends the painter before the pixels are read back.
                            Painter p(image);
                            source_->DrawSlide(slide, p, show::SlideArea{scale, PaintRect{0, 0, tw, tht}});
                        }
                        for (int y = 0; y < tht; ++y)
                            for (int x = 0; x < tw; ++x) {
                                const ColorRef px = image.GetPixel(x, y);
                                img.SetRGB(x, y, static_cast<unsigned char>(ColorRefRed(px)),
                                           static_cast<unsigned char>(ColorRefGreen(px)),
                                           static_cast<unsigned char>(ColorRefBlue(px)));
                            }
                    }
                    it = thumbnails_.emplace(slide, wxBitmap(img)).first;
                }
                const int ox = (cw - tw) / 2, oy = (ch - tht) / 2;
                dc.DrawBitmap(it->second, xc + ox, yr + oy);
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.SetPen(wxPen(colour));
                // Two nested one-pixel outlines lie just outside the bitmap and cover none of it.
                dc.DrawRectangle(xc + ox - 1, yr + oy - 1, tw + 2, tht + 2);
                dc.DrawRectangle(xc + ox - 2, yr + oy - 2, tw + 4, tht + 4);
                dc.SetPen(*wxTRANSPARENT_PEN);
            }
            const wxString number = wxString::Format("%d", slide + 1);
            const int t = dc.GetTextExtent(number).x;
            dc.SetBrush(wxBrush(colour));
            dc.DrawRoundedRectangle(xc - 2, yr + ch + 1, 2 * (t / 2) + 4, 16, 3);
            // Yellow text would be lost on the yellow and green labels, so those two columns use
            // black.
            dc.SetTextForeground(c == 2 || c == 3 ? *wxBLACK : wxColour(247, 247, 8));
            dc.DrawLabel(number, wxRect(xc, yr + ch, cw, 18), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            dc.SetTextForeground(colour);
            dc.DrawLabel(U(Time(chart_.Seconds()[static_cast<std::size_t>(slide)])), wxRect(xc, yr + ch, cw, 18),
                         wxALIGN_CENTER);
        }
    }
    // The request has been met. If it stayed set, each later paint would draw the slides again.
    renderThumbnails_ = false;

    // The time strip: every slide, not only this page's.
    const show::TimeStrip strip = chart_.Strip(W, H);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(R(strip.strip));
    for (std::size_t i = 0; i < strip.bars.size(); ++i) {
        const wxRect bar = R(strip.bars[i]);
        dc.SetBrush(wxBrush(kColumnColours[i % 5]));
        dc.DrawRectangle(bar);
        const wxString time = U(Time(chart_.Seconds()[i]));
        dc.SetTextForeground(wxColour(66, 107, 154));
        // A bar no wider than its time text shows just the slide number.
        if (bar.width > dc.GetTextExtent(time).x)
            dc.DrawLabel(time, wxRect(bar.x, bar.y + th, bar.width, bar.height - th), wxALIGN_CENTER);
        dc.SetTextForeground(wxColour(66, 107, 156));
        // Number and time use boxes of equal height, the time's lying one text line lower, so they
        // stand as two lines around the middle of the bar. With a height of 60 and th = 14 their
        // centres are at 23 and 37.
        dc.DrawLabel(wxString::Format("%d", static_cast<int>(i) + 1),
                     wxRect(bar.x, bar.y, bar.width, bar.height - th), wxALIGN_CENTER);
    }
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(66, 107, 156)));
    wxRect frame = R(strip.strip);
    dc.DrawRectangle(frame);
    // Inflate enlarges the frame itself, so this second outline lies one pixel outside the first.
    dc.DrawRectangle(frame.Inflate(1));
    dc.SetPen(*wxTRANSPARENT_PEN);

    // Right panel: total, page, buttons.
    const int yt = strip.strip.top;
    dc.SetTextForeground(wxColour(16, 16, 222));
    dc.DrawLabel(U("Total-" + Time(chart_.Total())), wxRect(W - 160, yt, 142, 30), wxALIGN_CENTER);
    // Page() counts from 0, so 1 is added for display.
    dc.DrawLabel(wxString::Format("(%d/%d) ", chart_.Page() + 1, chart_.PageCount()), wxRect(W - 160, yt + 30, 142, 30),
                 wxALIGN_CENTER);
    dc.SetBrush(wxBrush(wxColour(66, 107, 156)));
    dc.DrawRectangle(W - 160, yt + 60, 142, 30);
    const char* const glyphs[5] = {"▶", "◀", "表", "保", "×"};
    // k is turned into a ChartButton, so the glyphs too must follow the order of that enum.
    for (int k = 0; k < 5; ++k) {
        const wxRect b = R(chart_.ButtonRect(static_cast<show::ChartButton>(k), W, H));
        dc.SetBrush(wxBrush(wxColour(230, 236, 255)));
        dc.DrawRectangle(b);
        dc.SetTextForeground(wxColour(16, 16, 222));
        dc.DrawLabel(U(glyphs[k]), b, wxALIGN_CENTER);
    }
}

void RunResultChart(wxWindow* parent, int mode, bool timesChanged, std::vector<int>& seconds,
                    show::SlideSource* source, const StoreTimes& store) {
    // Declared before the dialog, so it is destroyed after it; the dialog refers to it throughout.
    show::SlideTimeChart chart(mode, timesChanged, seconds);
    CResultDlg dlg(parent, chart, source, store);
    dlg.ShowModal();
    // The times are copied back however the window was closed, Escape included, and whether or not
    // they were saved.
    seconds = chart.Seconds();
}

}  // namespace tessaro
