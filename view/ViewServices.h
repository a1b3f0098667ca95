#pragma once
// Small services of the canvas other parts share: the full refresh after a change that can
// touch every page, the colour picker on the focused image, the conversions between zoomed
// page coordinates and client coordinates, and the single-arc selection test.
#include <optional>

#include "app/DocumentData.h"
#include "app/WindowInterfaces.h"
#include "app/Geometry.h"
#include "diagram/ObjectWork.h"
#include "platform/ImageSurface.h"
#include "view/CanvasController.h"

namespace tessaro {

// The page list's thumbnails as the canvas renders them (the page list window's interface).
using PageThumbnails = PageListWindow;

// Below this height the page list is collapsed and its thumbnails are not rendered.
inline constexpr int kMinThumbnailPaneHeight = 50;

// Redraws the canvas, marks the document modified and renders every thumbnail again (page,
// zoom and frame colour are parameters of the render, so nothing of the header changes).
void RefreshAfterEdit(CanvasController& view, PageThumbnails* pageList);

// Dragging objects out of the canvas onto another page. Over a thumbnail of the page list (the
// canvas's client point `canvasClient`), that page becomes the current page; true then, and
// the caller erases its drag feedback. False when the point lies on no thumbnail.
bool TrackOverPageList(PageThumbnails* pageList, Point canvasClient);
// Where dragged objects land when released over a thumbnail: the same relative place of that
// page, in zoomed page pixels (the page is the current one already, made so while dragging).
// Nothing when the release is not over a thumbnail.
std::optional<Point> DropPointOnThumbnail(PageThumbnails* pageList, const DocumentHeader& header,
                                          double zoom, Point canvasClient);

// The focused image node of the current page under (x, y) (zoomed page coordinates) and the
// colour of the composed canvas frame there.
struct PickedColor {
    int object = -1;
    ColorRef color = 0;
};
std::optional<PickedColor> PickImageColorAt(CanvasController& view, int x, int y);

Point ZoomedToClient(const CanvasController& view, int x, int y);

// True when exactly one object of the current page is selected and it is an arc (tables do
// not count).
bool IsSingleArcSelection(const DocumentData& doc, const ObjectWorkArray& work);

}  // namespace tessaro
