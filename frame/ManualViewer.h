#pragma once
// The manual viewer's rules, apart from its window: where the manual is looked for, what the
// user is told when it cannot be shown, and how its pages are laid out, zoomed, paged through,
// searched and followed by links.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/ManualDocument.h"
#include "platform/Messages.h"

namespace tessaro::frame {

// The manual's base name, from the message table (id 30174, "Manual"); empty without it.
std::string ManualDocumentName();

// The manual beside the program: the folder of `programPath` (up to and including its last
// '/'), the document name and ".pdf". Nothing when the program's path holds no folder.
std::optional<std::string> ManualPathBeside(std::string_view programPath, std::string_view documentName);

// Finds and opens the manual beside `programPath`. When it is missing the user is told so
// (the file name on the first line, then 30173, information icon); a file that cannot be read
// as a PDF gets 30045. Null in both cases and when the program's path holds no folder.
std::unique_ptr<ManualDocument> OpenManual(std::string_view programPath, std::string_view documentName,
                                           MessageOwner owner = nullptr);

// Lays the pages out one under the other, centred, for a view `viewWidth` pixels wide, and keeps
// the position the user reads at. All positions are in view pixels from the top of the first
// page's gap.
class ManualLayout {
public:
    static constexpr int kGap = 12;       // pixels around and between the pages
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 4.0;
    // Points to pixels at 100 %.
    static constexpr double kPixelsPerPoint = 96.0 / 72.0;

    explicit ManualLayout(std::vector<PdfSize> pages);

    // Fit the widest page to the view (the initial mode), or a fixed zoom (1.0 = 100 %),
    // clamped to kMinZoom..kMaxZoom.
    void SetFitWidth();
    void SetZoom(double zoom);
    bool FitsWidth() const { return fitWidth_; }
    // One step up or down the ladder 25, 50, 75, 100, 125, 150, 200, 300, 400 %.
    void ZoomIn();
    void ZoomOut();
    // The zoom in use (1.0 = 100 %), also when fitting the width.
    double Zoom() const;
    // Pixels per point.
    double Scale() const { return Zoom() * kPixelsPerPoint; }

    void SetViewSize(int width, int height);

    struct Box {
        int left = 0, top = 0, width = 0, height = 0;
    };
    int PageCount() const { return static_cast<int>(pages_.size()); }
    Box PageBox(int page) const;
    int TotalWidth() const;
    int TotalHeight() const;

    // The page at view height `y`: the one whose box (with the gap above it) holds y.
    int PageAt(int y) const;
    // A view point on a page: the page and the point in PDF points; -1 off every page.
    struct PagePoint {
        int page = -1;
        double x = 0, y = 0;
    };
    PagePoint ToPage(int x, int y) const;
    // The view position of a point on a page.
    int ViewY(int page, double pointY) const;
    int ViewX(int page, double pointX) const;

    // The reading position: the view's top edge. Kept within the pages.
    int ScrollY() const { return scrollY_; }
    void ScrollTo(int y);
    // The page the user reads: the one most of the view's upper half shows.
    int CurrentPage() const;
    void GoToPage(int page);
    void NextPage();
    void PreviousPage();

private:
    void Relayout();
    double FitZoom() const;

    std::vector<PdfSize> pages_;
    double widest_ = 0;  // the widest page's width in points
    std::vector<int> tops_;
    double scale_ = 1.0;  // pixels per point of the boxes laid out
    bool fitWidth_ = true;
    double zoom_ = 1.0;
    int viewWidth_ = 800;
    int viewHeight_ = 600;
    int scrollY_ = 0;
    // The page last gone to, while the user has not scrolled away from it.
    int requested_ = -1;
};

// Text search through the manual from a place onwards, wrapping round once.
struct ManualMatch {
    int page = -1;
    int index = 0;  // which occurrence on that page
    PdfRect area;
};
// The next occurrence of `text` after occurrence `after.index` of `after.page` (or from the
// first page when `after.page` is -1). Nothing when the text occurs nowhere.
std::optional<ManualMatch> FindInManual(const ManualDocument& manual, const std::string& text,
                                        const ManualMatch& after);

}  // namespace tessaro::frame
