/*
 * Finds the manual's PDF beside the program, opens it, lays its pages out in one scrolling column
 * and searches their text. The layout works on page sizes alone and never touches the document
 * itself. A change of zoom mode, zoom or view size ends in Relayout, which renews scale_ and tops_
 * together and then puts the reading position back. The position queries read those two stored
 * values, so they agree with each other between relayouts. scrollY_ and requested_ together say
 * where the user is: the pixel offset, and the page last jumped to.
 */
#include "frame/ManualViewer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace tessaro::frame {

std::string ManualDocumentName() {
    // A null pointer must not reach std::string, so an absent message becomes an empty name.
    const char* name = MessageText(30174);
    return name ? name : "";
}

std::optional<std::string> ManualPathBeside(std::string_view programPath, std::string_view documentName) {
    const std::size_t slash = programPath.rfind('/');
    // A bare program name without a folder gives nothing, rather than a path relative to the
    // current directory. "/opt/app/run" with "Manual" gives "/opt/app/Manual.pdf".
    if (slash == std::string_view::npos) return std::nullopt;
    std::string path(programPath.substr(0, slash + 1));
    path += documentName;
    path += ".pdf";
    return path;
}

std::unique_ptr<ManualDocument> OpenManual(std::string_view programPath, std::string_view documentName,
                                           MessageOwner owner) {
    const std::optional<std::string> path = ManualPathBeside(programPath, documentName);
    if (!path) return nullptr;
    const std::string fileLine = std::string(documentName) + ".pdf\n";
    std::error_code ec;
    // The error_code overload does not throw: a missing file, a folder of that name and a failed
    // query all come out false and get the "missing" message.
    if (!std::filesystem::is_regular_file(*path, ec)) {
        ShowMessage(30173, owner, fileLine, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    std::unique_ptr<ManualDocument> manual = ManualDocument::Open(*path);
    if (!manual) ShowMessage(30045, owner, fileLine, MB_OK | MB_ICONERROR);
    return manual;
}

// --- layout --------------------------------------------------------------------------------

namespace {

// Must stay ascending, since ZoomIn takes the first larger step and ZoomOut the first smaller one
// from the back. The ends equal kMinZoom and kMaxZoom.
constexpr std::array<double, 9> kZoomSteps = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

}  // namespace

ManualLayout::ManualLayout(std::vector<PdfSize> pages) : pages_(std::move(pages)) {
    for (const PdfSize& p : pages_) widest_ = std::max(widest_, p.width);
    Relayout();
}

double ManualLayout::FitZoom() const {
    if (widest_ <= 0) return 1.0;
    // A gap is kept free on both sides. A view of 800 pixels and a widest page of 595 points give
    // 776 / 793.3, about 0.98. A view narrower than the two gaps gives a negative value, which the
    // clamp lifts to kMinZoom.
    const double zoom = (viewWidth_ - 2 * kGap) / (widest_ * kPixelsPerPoint);
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

double ManualLayout::Zoom() const { return fitWidth_ ? FitZoom() : zoom_; }

void ManualLayout::Relayout() {
    // Keep the page gone to, or else the point the user reads, at the top of the view.
    const int keep = requested_;
    // The anchor is measured with the old tops_ and scale_, so this must come before both are
    // replaced. In the gap above a page the fraction is negative, which is fine: the final
    // ScrollTo clamps the result. The first call, from the constructor, has no tops_ and so no
    // anchor.
    int anchorPage = -1;
    double fraction = 0;
    if (!tops_.empty()) {
        anchorPage = PageAt(scrollY_);
        const Box box = PageBox(anchorPage);
        if (box.height > 0) fraction = static_cast<double>(scrollY_ - box.top) / box.height;
    }
    // Stored rather than recomputed in the queries: when fitting the width, Scale() follows
    // viewWidth_ at once, while tops_ still belongs to the previous scale until this method has
    // run.
    scale_ = Scale();
    const double scale = scale_;
    tops_.assign(pages_.size(), 0);
    int y = kGap;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        tops_[i] = y;
        // Each height is rounded on its own, exactly as in PageBox, so the space between two boxes
        // is kGap pixels with no accumulated rounding.
        y += static_cast<int>(std::lround(pages_[i].height * scale)) + kGap;
    }
    if (keep >= 0) {
        GoToPage(keep);
        return;
    }
    if (anchorPage >= 0) {
        const Box box = PageBox(anchorPage);
        scrollY_ = box.top + static_cast<int>(std::lround(fraction * box.height));
    }
    ScrollTo(scrollY_);
}

void ManualLayout::SetFitWidth() {
    fitWidth_ = true;
    Relayout();
}

void ManualLayout::SetZoom(double zoom) {
    // A NaN compares false with both limits, so the clamp would not stop it and the box sizes
    // would be computed from it.
    if (!std::isfinite(zoom)) return;
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    fitWidth_ = false;
    Relayout();
}

// Starts from the zoom in use, so a fitted 0.98 goes to 1.0, and SetZoom then leaves the fit mode.
// The 1e-9 keeps a zoom that already sits on a step from selecting that step again.
void ManualLayout::ZoomIn() {
    const double now = Zoom();
    for (double step : kZoomSteps)
        if (step > now + 1e-9) return SetZoom(step);
    SetZoom(kMaxZoom);
}

void ManualLayout::ZoomOut() {
    const double now = Zoom();
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < now - 1e-9) return SetZoom(*it);
    SetZoom(kMinZoom);
}

void ManualLayout::SetViewSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == viewWidth_ && height == viewHeight_) return;
    viewWidth_ = width;
    viewHeight_ = height;
    Relayout();
}

ManualLayout::Box ManualLayout::PageBox(int page) const {
    if (page < 0 || page >= PageCount()) return {};
    const double scale = scale_;
    Box box;
    box.width = static_cast<int>(std::lround(pages_[static_cast<std::size_t>(page)].width * scale));
    box.height = static_cast<int>(std::lround(pages_[static_cast<std::size_t>(page)].height * scale));
    // Centres in the view or in the column, whichever is wider. In an 800 pixel view a 600 pixel
    // page starts at 100; in a column 1624 wide the widest page starts at 12 and an 800 pixel page
    // at 412.
    box.left = std::max(kGap, (std::max(viewWidth_, TotalWidth()) - box.width) / 2);
    box.top = tops_[static_cast<std::size_t>(page)];
    return box;
}

int ManualLayout::TotalWidth() const {
    return static_cast<int>(std::lround(widest_ * scale_)) + 2 * kGap;
}

int ManualLayout::TotalHeight() const {
    if (pages_.empty()) return 2 * kGap;
    const Box last = PageBox(PageCount() - 1);
    return last.top + last.height + kGap;
}

// With tops 12 and 824, y = 811 is still page 0 and y = 812, the start of the gap, is page 1.
// Positions above the first page give 0, those below the last page give the last one.
int ManualLayout::PageAt(int y) const {
    if (tops_.empty()) return -1;
    // The last page whose gap above starts at or before y.
    auto it = std::upper_bound(tops_.begin(), tops_.end(), y + kGap);
    if (it == tops_.begin()) return 0;
    return static_cast<int>(it - tops_.begin()) - 1;
}

ManualLayout::PagePoint ManualLayout::ToPage(int x, int y) const {
    const int page = PageAt(y);
    const Box box = PageBox(page);
    // PageAt also names a page for points in the gaps or beside the page, so the box decides; its
    // right and bottom edges are outside.
    if (page < 0 || x < box.left || x >= box.left + box.width || y < box.top || y >= box.top + box.height) return {};
    const double scale = scale_;
    return PagePoint{page, (x - box.left) / scale, (y - box.top) / scale};
}

int ManualLayout::ViewY(int page, double pointY) const {
    return PageBox(page).top + static_cast<int>(std::lround(pointY * scale_));
}

int ManualLayout::ViewX(int page, double pointX) const {
    return PageBox(page).left + static_cast<int>(std::lround(pointX * scale_));
}

void ManualLayout::ScrollTo(int y) {
    const int most = std::max(0, TotalHeight() - viewHeight_);
    const int clamped = std::clamp(y, 0, most);
    // Only a real move forgets the page gone to. Scrolling on at the end of the column changes
    // nothing and keeps it.
    if (clamped != scrollY_) requested_ = -1;
    scrollY_ = clamped;
}

int ManualLayout::CurrentPage() const {
    // Near the end several pages share one scroll position. Three 200 pixel pages in a 600 pixel
    // view scroll by at most 48, so pages 1 and 2 both land there; without requested_, NextPage
    // could not get from 1 to 2.
    if (requested_ >= 0) return requested_;
    return PageAt(scrollY_ + viewHeight_ / 3);
}

void ManualLayout::GoToPage(int page) {
    if (pages_.empty()) return;
    page = std::clamp(page, 0, PageCount() - 1);
    ScrollTo(PageBox(page).top - kGap);
    // Set after ScrollTo, which clears it when the position moves.
    requested_ = page;
}

void ManualLayout::NextPage() { GoToPage(CurrentPage() + 1); }
void ManualLayout::PreviousPage() { GoToPage(CurrentPage() - 1); }

// --- search --------------------------------------------------------------------------------

std::optional<ManualMatch> FindInManual(const ManualDocument& manual, const std::string& text,
                                        const ManualMatch& after) {
    const int pages = manual.PageCount();
    if (text.empty() || pages <= 0) return std::nullopt;
    const bool fromStart = after.page < 0 || after.page >= pages;
    const int start = fromStart ? 0 : after.page;
    // Once round: the rest of the start page, the pages after it, the pages before it, and
    // finally the start page's earlier occurrences.
    for (int step = 0; step <= pages; ++step) {
        // With three pages and a start on page 1 the order is 1, 2, 0, 1. The second visit to page
        // 1 stops at after.index, so a sole occurrence is found again.
        const int page = (start + step) % pages;
        const std::vector<PdfRect> found = manual.Find(page, text);
        int first = 0, last = static_cast<int>(found.size()) - 1;
        if (!fromStart && step == 0) first = after.index + 1;
        if (step == pages) {
            // Without a previous match the start page was already searched whole in step 0.
            if (fromStart) break;
            last = std::min(last, after.index);
        }
        if (first <= last) return ManualMatch{page, first, found[static_cast<std::size_t>(first)]};
    }
    return std::nullopt;
}

}  // namespace tessaro::frame
